/*
 * Checks a downloaded update against its signed file list and copies it into the program folder.
 * install wraps checkAndInstall, turns a platform exception into the error text and empties the
 * update folder whatever the outcome. restartArguments gives the old version only after a
 * successful install. The configuration is loaded from its absolute path, and the update folder is
 * the folder that holds it.
 */
#include "updateinstaller.h"

#include "filelist.h"
#include "filesigner.h"
#include "platform/errors.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

const QString kStaged = QStringLiteral(".update-new");

std::filesystem::path fsPath(const QString &p)
{
    // The path is built from UTF-16, so names outside the local 8-bit encoding survive the
    // conversion.
    return std::filesystem::path(p.toStdU16String());
}

} // namespace

// m_updateDir is derived from m_configFile, which is declared earlier and so is set first. It ends
// with "/" so that bare names can be appended to it.
updater::UpdateInstaller::UpdateInstaller(QString configFile, QString verificationKey)
    : m_configFile(QFileInfo(configFile).absoluteFilePath()), m_key(std::move(verificationKey)),
      m_updateDir(QFileInfo(m_configFile).absolutePath() + u'/'), m_config(m_configFile)
{
}

QStringList updater::UpdateInstaller::restartArguments() const
{
    if (!m_installed)
        return {};
    return {QStringLiteral("-updatefrom=") + m_config.OldVersion()};
}

bool updater::UpdateInstaller::install()
{
    m_installed = false;
    try {
        m_installed = checkAndInstall();
    } catch (const platform::Exception &e) {
        m_error = e.message();
    }
    emptyUpdateFolder();
    return m_installed;
}

bool updater::UpdateInstaller::checkAndInstall()
{
    if (!m_config.load()) {
        m_error = QStringLiteral("Update configuration incomplete");
        return false;
    }
    const TVersion oldVersion = StringToVersion(m_config.OldVersion());
    StringToVersion(m_config.NewVersion());
    if (m_config.Files().isEmpty()) {
        m_error = QStringLiteral("Update without files");
        return false;
    }

    TFileSigner signer;
    signer.setKey(m_key);
    updater::SignedUpdateFolder folder(m_updateDir, signer);
    if (!folder.loadList(oldVersion)) {
        m_error = QStringLiteral("Update invalid / not signed!");
        return false;
    }

    // Which file goes where; every one the signed list gives under its name,
    // none of another version, and none of the list left out. The version
    // the program then has is the list's: the configuration's own text is
    // not signed.
    QStringList names, sources, targets;
    const QString appPath = QDir::fromNativeSeparators(m_config.AppPath());
    // For example, "C:/Prog" becomes "C:/Prog/", so each target is programDir followed by the bare
    // name.
    const QString programDir = appPath.endsWith(u'/') ? appPath : appPath + u'/';
    for (const QString &file : m_config.Files()) {
        const QString name = QFileInfo(file).fileName();
        // An entry must be exactly the update folder followed by its name. "/tmp/u/a.dll" passes,
        // while "/tmp/u/sub/a.dll" or a path in another folder fails, so nothing is read from
        // outside the update folder or placed below the program folder.
        if (QDir::fromNativeSeparators(file) != m_updateDir + name || !updateconfig::isStorableFileName(name)) {
            m_error = QStringLiteral("Update file outside the update folder: ") + file;
            return false;
        }
        if (!folder.verify(name)) {
            m_error = QStringLiteral("Token verification failed: ") + name;
            return false;
        }
        names.append(name);
        sources.append(m_updateDir + name);
        targets.append(programDir + name);
    }
    if (const QStringList lacking = folder.list().missing(names); !lacking.isEmpty()) {
        m_error = QStringLiteral("Update incomplete, missing: ") + lacking.join(QStringLiteral(", "));
        return false;
    }

    // Every file is copied beside its target first; only when all are in
    // place do they replace the old ones.
    QStringList staged;
    auto unstage = [&staged] {
        for (const QString &s : staged)
            QFile::remove(s);
    };
    for (int i = 0; i < sources.size(); ++i) {
        // For example, the target "/opt/p/app" is staged as "/opt/p/app.update-new". A leftover
        // copy with that name is removed first, because QFile::copy does not overwrite an existing
        // file.
        const QString s = targets[i] + kStaged;
        QFile::remove(s);
        if (!QFile::copy(sources[i], s)) {
            unstage();
            m_error = QStringLiteral("Cannot write ") + s;
            return false;
        }
        staged.append(s);
        const QFileInfo old(targets[i]);
        // The staged copy takes the old file's permissions, so an executable stays executable. A
        // file that is new gets read and write for the owner and read for everyone else.
        QFile::setPermissions(s, old.exists() ? old.permissions()
                                              : QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                    | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    for (int i = 0; i < staged.size(); ++i) {
        std::error_code ec;
        // std::filesystem::rename replaces an existing target. When a rename fails, the staged
        // copies that remain are removed, but targets replaced before it stay replaced.
        std::filesystem::rename(fsPath(staged[i]), fsPath(targets[i]), ec);
        if (ec) {
            unstage();
            m_error = QStringLiteral("Cannot replace ") + targets[i];
            return false;
        }
    }

    if (m_config.versionCheck() == vsInifile && !m_config.versionCheckFile().isEmpty()) {
        platform::IniFile ini(m_config.versionCheckFile());
        ini.writeString(QStringLiteral("VERSION"), QStringLiteral("version"), VersionToString(folder.list().version()));
    }
    return true;
}

void updater::UpdateInstaller::emptyUpdateFolder()
{
    const QDir dir(m_updateDir);
    // Only files are removed, hidden ones included; subfolders stay.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries)
        QFile::remove(dir.filePath(e));
}
