/*
 * Builds the program's folder names as texts with forward slashes and a trailing "/", from the
 * working folder, Qt's standard locations and a per-user override. The program folder is the
 * working folder itself, so setProgramDir() changes both at once. userDataDir() gives the override
 * when one is set, else the generic data location (or the home folder) plus "Taviron/".
 */
#include "paths.h"

#include "errors.h"

#include <QDir>
#include <QStandardPaths>

namespace platform::paths {

namespace {

QString withSlash(QString dir)
{
    dir = QDir::fromNativeSeparators(dir);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

// A function-local static, built on first use and empty until setUserDataDir() is called.
QString &userDirOverride()
{
    static QString dir;
    return dir;
}

} // namespace

QString programDir()
{
    return withSlash(QDir::currentPath());
}

void setProgramDir(const QString &dir)
{
    if (!QDir::setCurrent(dir))
        throw EInOutError(QStringLiteral("Der Ordner \"%1\" kann nicht geöffnet werden.").arg(dir));
}

QString userDataDir()
{
    if (!userDirOverride().isEmpty())
        return userDirOverride();
    // Qt gives an empty text when it knows no such location.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return withSlash(base) + QStringLiteral("Taviron/");
}

void setUserDataDir(const QString &dir)
{
    userDirOverride() = dir.isEmpty() ? QString() : withSlash(dir);
}

QString tempDir()
{
    return withSlash(QDir::tempPath());
}

QString documentsDir()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents folder that is named but does not exist also falls back to the home folder.
    return withSlash(!docs.isEmpty() && QDir(docs).exists() ? docs : QDir::homePath());
}

QString join(const QString &dir, const QString &name)
{
    // dir is ignored here: join("/a", "/b/c") gives "/b/c".
    if (QDir::isAbsolutePath(name))
        return name;
    return withSlash(dir) + name;
}

bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    // Slashes, backslashes, colons and control characters are refused, so "a:b" or "x/y" gives
    // false.
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    return true;
}

} // namespace platform::paths
