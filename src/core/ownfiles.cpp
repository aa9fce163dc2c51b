#include "core/ownfiles.h"

#include "core/datafile.h"
#include "core/options.h"
#include "platform/errors.h"
#include "platform/netmodule.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace core {

namespace {

namespace fs = std::filesystem;

// The update component's folders, as the main window sets it up: its
// application name followed by "-update" in the temporary folder, or its
// folder "update" in the program folder.
const char *const kUpdateFolderInTemp = "taviron-update";
const char *const kUpdateFolderInProgram = "update";

// The program folder's files by name.
const char *const kProgramFiles[] = {"cfg.ini",         "database.xml",   "default.xml",    "updater.exe",
                                     "afterupdate.exe", "Calculator.exe", "mychmod.sh.exe", "merithkaden.jar"};
// The per-user folder's files by name.
const char *const kUserFiles[] = {"config.ini", "data.xml", "infodb.xml", "unknown.txt"};

// The path as the file system resolves it: absolute, without "." and "..",
// links followed as far as they lead to something that exists.
fs::path resolved(const QString &path)
{
    const fs::path p = QFileInfo(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).filesystemFilePath();
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : r;
}

bool present(const fs::path &p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

bool sameName(const fs::path &a, const fs::path &b)
{
    return QString::fromStdU16String(a.filename().u16string())
               .compare(QString::fromStdU16String(b.filename().u16string()), Qt::CaseInsensitive)
           == 0;
}

// Two folders are the same when the file system says so; one that does not
// exist is the same only by its resolved name.
bool sameFolder(const fs::path &a, const fs::path &b)
{
    std::error_code ec;
    if (present(a) && present(b))
        return fs::equivalent(a, b, ec) && !ec;
#ifdef Q_OS_WIN
    return QString::fromStdU16String(a.u16string())
               .compare(QString::fromStdU16String(b.u16string()), Qt::CaseInsensitive)
           == 0;
#else
    return a == b;
#endif
}

// Two existing files are the same when the file system says so (a link, a
// name in other capitals on a file system that ignores case); otherwise the
// names count, in any case, in the same folder.
bool sameFile(const fs::path &target, const fs::path &own)
{
    std::error_code ec;
    if (present(target) && present(own))
        return fs::equivalent(target, own, ec) && !ec;
    return sameName(target, own) && sameFolder(target.parent_path(), own.parent_path());
}

QStringList ownFileNames(const QString &programDir)
{
    QStringList files;
    for (const char *name : kProgramFiles)
        files << programDir + QLatin1String(name);
    // Also while it is missing: a file saved under its name would be loaded.
    files << programDir + platform::netmodule::fileName();
    if (QCoreApplication::instance())
        files << QCoreApplication::applicationFilePath();
    if (datafile) {
        // Relative names rest on the program folder, the working folder.
        files << platform::paths::join(programDir, datafile->XmlFile())
              << platform::paths::join(programDir, datafile->defaultUserfile()) << datafile->XmlUserFile();
    }
    const QString userDir = platform::paths::userDataDir();
    for (const char *name : kUserFiles)
        files << userDir + QLatin1String(name);
    if (options)
        files << options->configfile();
    files.removeAll(QString());
    return files;
}

} // namespace

bool isOwnFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const fs::path target = resolved(path);
    const QString programDir = platform::paths::programDir();
    for (const QString &own : ownFileNames(programDir))
        if (sameFile(target, resolved(own)))
            return true;

    const fs::path folder = target.parent_path();
    for (const QString &updateDir : {platform::paths::tempDir() + QLatin1String(kUpdateFolderInTemp),
                                     programDir + QLatin1String(kUpdateFolderInProgram)})
        if (sameFolder(folder, resolved(updateDir)))
            return true;

    // Programs and libraries beside the program are its helpers.
    if (sameFolder(folder, resolved(programDir))) {
        const QFileInfo info(target);
        if (info.isFile() && (info.isExecutable() || QLibrary::isLibrary(info.fileName())))
            return true;
    }
    return false;
}

void refuseOwnFile(const QString &path)
{
    if (isOwnFile(path))
        throw platform::EInOutError(
            QStringLiteral("\"%1\" ist eine Datei des Programms und kann nicht überschrieben werden. "
                           "Bitte einen anderen Namen oder Ordner wählen.")
                .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

} // namespace core
