/*
 * Keeps a process-wide Wine flag, set by initWineFixes from detectWine or by setIsWine, that the
 * caption and path helpers read. toUnixPath hands drive-C paths to relativePath, which compares
 * split path segments without regard to case. wineChmod writes a self-deleting shell script
 * through TWineShellScript, starts it hidden and polls for its removal. TWineShellScript owns its
 * QFile and throws EInOutError when opening, writing, flushing or closing fails.
 */
#include "winefixes.h"

#include "errors.h"
#include "paths.h"
#include "shell.h"

#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

namespace {
// False until initWineFixes or setIsWine runs.
bool g_isWine = false;

// Both separators count and empty segments are dropped, so "C:\a\\b\" gives C:, a, b.
QStringList splitPath(const QString &p)
{
    QString s = p;
    s.replace(u'/', u'\\');
    QStringList parts = s.split(u'\\', Qt::SkipEmptyParts);
    return parts;
}
} // namespace

bool isWine()
{
    return g_isWine;
}

void setIsWine(bool wine)
{
    g_isWine = wine;
}

bool detectWine()
{
#ifdef Q_OS_WIN
    HMODULE h = LoadLibraryW(L"ntdll.dll");
    if (reinterpret_cast<quintptr>(h) <= 32)
        return false;
    const bool wine = GetProcAddress(h, "wine_get_version") != nullptr;
    FreeLibrary(h);
    return wine;
#else
    return false;
#endif
}

void initWineFixes()
{
    g_isWine = detectWine();
    // Under Wine the track bars get the controls' own style hook, registered
    // by InitWineStyleHooks (components/winefixes.h) once the application
    // object exists. The combo box needs none: the Qt styles draw it whole.
}

QString wineCaption(const QString &caption)
{
    return g_isWine ? QStringLiteral("      ") + caption : caption;
}

QString relativePath(const QString &path, const QString &baseFolder)
{
    const QStringList from = splitPath(baseFolder);
    const QStringList to = splitPath(path);
    if (from.isEmpty() || to.isEmpty())
        return path;
    // Both must start at the same root (drive letter or top folder).
    const bool fromRooted = baseFolder.startsWith(u'\\') || baseFolder.startsWith(u'/');
    const bool toRooted = path.startsWith(u'\\') || path.startsWith(u'/');
    if (fromRooted != toRooted || from.first().compare(to.first(), Qt::CaseInsensitive) != 0)
        return path;
    // Example: base C:\prog\bin and path C:\prog\data\x.xml share two segments, giving one ".."
    // then data and x.xml: ..\data\x.xml.
    qsizetype common = 0;
    while (common < from.size() && common < to.size()
           && from[common].compare(to[common], Qt::CaseInsensitive) == 0)
        ++common;
    QStringList result;
    // A path inside the base starts with ".", e.g. .\data; a path equal to the base gives just
    // ".".
    if (common == from.size())
        result.append(QStringLiteral("."));
    for (qsizetype i = common; i < from.size(); ++i)
        result.append(QStringLiteral(".."));
    for (qsizetype i = common; i < to.size(); ++i)
        result.append(to[i]);
    const QString r = result.join(u'\\');
    if (r.trimmed().isEmpty())
        return path;
    return r;
}

QString toUnixPath(const QString &path)
{
    return toUnixPath(path, paths::programDir());
}

QString toUnixPath(const QString &path, const QString &programFolder)
{
    if (!g_isWine)
        return path;
    QString result = path;
    if (path.size() >= 2 && path[1] == u':') {
        const QChar drive = path[0].toUpper();
        if (drive == u'C')
            result = relativePath(path, programFolder);
        else if (drive == u'Z')
            result = u'/' + path.mid(3);
    }
    result.replace(u'\\', u'/');
    return result;
}

QString shellQuote(const QString &text)
{
    QString q = text;
    // Each quote closes the quoted run, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    q.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + q + u'\'';
}

bool wineChmod(const QString &fileName)
{
    const QString script = paths::programDir() + QStringLiteral("mychmod.sh.exe");
    {
        // The block ends the object before the shell starts the script; close() reports a failed
        // close as EInOutError first.
        TWineShellScript s(script, true);
        s.writeln(QStringLiteral("chmod +x+r ") + shellQuote(fileName));
        s.write(QStringLiteral("rm $0"));
        s.close();
    }
    if (!shell().open(script, ShowMode::Hidden))
        return false;
    // Sixteen waits of 100 ms, then one last look before the leftover script is removed and false
    // returned.
    for (int i = 0; i < 16; ++i) {
        if (!QFile::exists(script))
            return true;
        QThread::msleep(100);
    }
    if (!QFile::exists(script))
        return true;
    QFile::remove(script);
    return false;
}

TWineShellScript::TWineShellScript(const QString &fName, bool header)
    : fname(fName)
{
    f.setFileName(fName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden.").arg(fName));
    open = true;
    if (header)
        writeln(QStringLiteral("#!/bin/sh"));
}

TWineShellScript::~TWineShellScript()
{
    if (open)
        f.close();
}

void TWineShellScript::write(const QString &s)
{
    const QByteArray b = s.toLocal8Bit();
    // Flushing after each write reports a failure at the line that caused it; writing after
    // close() throws too.
    if (!open || f.write(b) != b.size() || !f.flush())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(fname));
}

void TWineShellScript::writeln(const QString &s)
{
    write(s + u'\n');
}

void TWineShellScript::close()
{
    if (!open)
        return;
    f.close();
    open = false;
    if (f.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschlossen werden.").arg(fname));
}

} // namespace platform
