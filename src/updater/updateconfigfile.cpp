/*
 * Reads and writes the INI file that hands a downloaded update to the update program, and checks
 * which file names that file and "tokens.ini" can hold. load settles where the file is once, keeps
 * that path in fFilename and fills every field from the sections UPDATER, VERSION and FILES. save
 * writes the fields back under the same keys that load reads. Keys that are missing read as empty
 * strings.
 */
#include "updateconfigfile.h"

#include "platform/inifile.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kUpdater = QStringLiteral("UPDATER");
const QString kVersion = QStringLiteral("VERSION");
const QString kFiles = QStringLiteral("FILES");

bool fileExists(const QString &f)
{
    const QFileInfo fi(f);
    // A folder with the same name does not count as the file.
    return fi.exists() && fi.isFile();
}

} // namespace

TUpdateConfigFile::TUpdateConfigFile(QString fname)
    : fFilename(std::move(fname))
{
}

bool TUpdateConfigFile::load()
{
    // A bare name is looked for in the working folder first, then beside the
    // executable; a full path only where it points.
    QString found;
    // Only a relative name is tried in the two folders. For example, "updateconfig.ini" with the
    // working folder /home/u becomes /home/u/updateconfig.ini when that file exists, and the
    // folder of the executable is tried only when it does not.
    if (QFileInfo(fFilename).isRelative()) {
        const QString inWorkDir = QDir::currentPath() + u'/' + fFilename;
        const QString inExeDir = QCoreApplication::applicationDirPath() + u'/' + fFilename;
        if (fileExists(inWorkDir))
            found = inWorkDir;
        else if (fileExists(inExeDir))
            found = inExeDir;
    }
    if (found.isEmpty()) {
        if (!fileExists(fFilename))
            return false;
        found = fFilename;
    }
    // save and Delete use the resolved path afterwards, so they act on the same file that was
    // read.
    fFilename = found;

    // One read of the file; every value below comes from that copy.
    platform::IniFile ini(fFilename);
    ini.beginUpdate();
    const QString none;
    fAppname = ini.readString(kUpdater, QStringLiteral("appname"), none);
    fAppfile = ini.readString(kUpdater, QStringLiteral("appfile"), none);
    fAppPath = ini.readString(kUpdater, QStringLiteral("updatepath"), none);
    fStyle = ini.readString(kUpdater, QStringLiteral("style"), none);
    fUpdater = ini.readString(kUpdater, QStringLiteral("updater"), none);
    fOldVersion = ini.readString(kVersion, QStringLiteral("oldVersion"), none);
    fNewVersion = ini.readString(kVersion, QStringLiteral("newVersion"), none);
    fVersionCheck = StringToVersionSource(ini.readString(kVersion, QStringLiteral("versioncheck"), none));
    fVersionCheckFile = ini.readString(kVersion, QStringLiteral("checkfile"), none);

    // Both values are required. On this early return the FILES section is left unread and fFiles
    // keeps whatever it held.
    if (fAppfile.isEmpty() || fAppPath.isEmpty())
        return false;
    // Keys are read as 0, 1, 2, ... and the list ends at the first missing or empty key, so the
    // keys 0, 1, 3 load only the first two files. Entries are appended to what fFiles already
    // holds.
    for (int i = 0;; ++i) {
        const QString f = ini.readString(kFiles, QString::number(i), none);
        if (f.isEmpty())
            break;
        fFiles.append(f);
    }
    return true;
}

void TUpdateConfigFile::save()
{
    // One write of the whole file at the end, replacing it whole.
    platform::IniFile ini(fFilename);
    ini.beginUpdate();
    ini.writeString(kUpdater, QStringLiteral("appname"), fAppname);
    ini.writeString(kUpdater, QStringLiteral("appfile"), fAppfile);
    ini.writeString(kUpdater, QStringLiteral("updatepath"), fAppPath);
    // The update program, the style and the check file are written only when they are set.
    if (!fUpdater.isEmpty())
        ini.writeString(kUpdater, QStringLiteral("updater"), fUpdater);
    if (!fStyle.isEmpty())
        ini.writeString(kUpdater, QStringLiteral("style"), fStyle);
    ini.writeString(kVersion, QStringLiteral("oldVersion"), fOldVersion);
    ini.writeString(kVersion, QStringLiteral("newVersion"), fNewVersion);
    ini.writeString(kVersion, QStringLiteral("versioncheck"), VersionSourceToString(fVersionCheck));
    if (!fVersionCheckFile.isEmpty())
        ini.writeString(kVersion, QStringLiteral("checkfile"), fVersionCheckFile);
    // The indices match what load reads back: the first file goes under key 0, with no gaps.
    for (int i = 0; i < fFiles.size(); ++i)
        ini.writeString(kFiles, QString::number(i), fFiles[i]);
    ini.endUpdate();
}

void TUpdateConfigFile::Delete()
{
    QFile::remove(fFilename);
}

bool updateconfig::isStorableFileName(const QString &name)
{
    if (!platform::paths::isPlainFileName(name))
        return false;
    if (name.startsWith(u';') || name.startsWith(u'#') || name.startsWith(u'['))
        return false;
    for (const QChar c : name)
        if (c.isSpace() || c == u'=' || c.unicode() == 0x7F)
            return false;
    return true;
}
