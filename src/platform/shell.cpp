#include "shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

namespace platform {

namespace {
Shell *g_shell = nullptr;

// Hands a document or an address to the desktop's handler.
bool openWithDesktop(const QString &target)
{
#ifdef Q_OS_WIN
    const auto result = reinterpret_cast<quintptr>(
        ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()),
                      nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
#else
#ifdef Q_OS_MACOS
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("open"));
#else
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#endif
    return !opener.isEmpty() && QProcess::startDetached(opener, {target});
#endif
}
} // namespace

Shell &shell()
{
    static SystemShell system;
    return g_shell ? *g_shell : system;
}

void setShell(Shell *s)
{
    g_shell = s;
}

bool SystemShell::start(const QString &program, const QStringList &args, ShowMode)
{
    const QFileInfo fi(program);
    return QProcess::startDetached(fi.absoluteFilePath(), args, fi.absolutePath());
}

bool SystemShell::open(const QString &fileOrUrl, ShowMode mode)
{
    const QFileInfo fi(fileOrUrl);
    if (fi.exists()) {
        if (fi.isFile() && fi.isExecutable())
            return start(fi.absoluteFilePath(), {}, mode);
        return openWithDesktop(fi.absoluteFilePath());
    }
    const QUrl url(fileOrUrl);
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
        return openWithDesktop(url.toString());
    return false;
}

bool SystemShell::runAndWait(const QString &program, const QStringList &args)
{
    const QFileInfo fi(program);
    if (!fi.exists())
        return false;
    QProcess p;
    p.setWorkingDirectory(fi.absolutePath());
    p.start(fi.absoluteFilePath(), args);
    if (!p.waitForStarted())
        return false;
    while (p.state() != QProcess::NotRunning && !QCoreApplication::closingDown()) {
        QCoreApplication::processEvents();
        p.waitForFinished(100);
    }
    return true;
}

bool SystemShell::runElevated(const QString &program, const QStringList &args)
{
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return false;
    QStringList all{QFileInfo(program).absoluteFilePath()};
    all += args;
    return QProcess::startDetached(pkexec, all);
}

} // namespace platform
