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
