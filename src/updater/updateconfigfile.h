#pragma once

#include "version.h"

#include <QString>
#include <QStringList>

// The file "updateconfig.ini" through which a downloaded update is handed to
// the separate update program: which program to replace and restart, the old
// and new versions, the visual style and the files to install.
class TUpdateConfigFile {
public:
    explicit TUpdateConfigFile(QString fname);

    const QString &filename() const { return fFilename; }

    const QString &OldVersion() const { return fOldVersion; }
    void setOldVersion(const QString &v) { fOldVersion = v; }
    const QString &NewVersion() const { return fNewVersion; }
    void setNewVersion(const QString &v) { fNewVersion = v; }
    TVersionSource versionCheck() const { return fVersionCheck; }
    void setVersionCheck(TVersionSource vs) { fVersionCheck = vs; }
    const QString &versionCheckFile() const { return fVersionCheckFile; }
    void setVersionCheckFile(const QString &f) { fVersionCheckFile = f; }
    const QString &AppPath() const { return fAppPath; }
    void setAppPath(const QString &p) { fAppPath = p; }
    const QString &Appfile() const { return fAppfile; }
    void setAppfile(const QString &f) { fAppfile = f; }
    const QString &Appname() const { return fAppname; }
    void setAppname(const QString &n) { fAppname = n; }
    // Full paths of the files to install, in order.
    QStringList &Files() { return fFiles; }
    const QStringList &Files() const { return fFiles; }
    const QString &Updater() const { return fUpdater; }
    void setUpdater(const QString &u) { fUpdater = u; }
    const QString &Style() const { return fStyle; }
    void setStyle(const QString &s) { fStyle = s; }

    // Looks for the file in the working folder, then beside the running
    // executable, then under its name as given, and reads it. True when the
    // file was found and names both the executable and the program folder.
    bool load();
    // Writes every value key by key into one copy of the file, which then
    // replaces the file whole; keys of an existing file that are not written
    // keep their values. Raises platform::EInOutError when the file cannot
    // be written (or exists and cannot be read), leaving it as it was.
    void save();
    // Removes the file; a missing file is no error.
    void Delete();

private:
    QString fFilename;
    QString fOldVersion;
    QString fNewVersion;
    TVersionSource fVersionCheck = vsNone;
    QString fVersionCheckFile;
    QString fAppPath;
    QString fAppfile;
    QString fAppname;
    QStringList fFiles;
    QString fUpdater;
    QString fStyle;
};

namespace updateconfig {

// Whether a file of an update may have this name in the update folder: a
// plain name (no folder, no control character) that "tokens.ini" holds
// unchanged as a key and "updateconfig.ini" at the end of a value. INI files
// trim blanks, split a line at its first "=" and read a line that begins
// with ";", "#" or "[" as something else than a key, so such names are not
// plain. Names that differ only in letter case are one key to an INI file;
// the caller sees to that.
bool isStorableFileName(const QString &name);

} // namespace updateconfig
