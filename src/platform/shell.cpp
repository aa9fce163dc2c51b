#include "shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>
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

// Where a file to execute lies: a bare name is a program on the search path
// (the current folder is not searched). Gives 0 with the file found, else the
// shell's answer for a file that is not there.
int locate(const QString &file, QFileInfo &found)
{
    found.setFile(file);
    if (!file.contains(u'/') && !QDir::isAbsolutePath(file)) {
        const QString onPath = QStandardPaths::findExecutable(file);
        if (onPath.isEmpty())
            return shellanswer::FileNotFound;
        found.setFile(onPath);
    } else if (!found.exists()) {
        return QFileInfo(found.absolutePath()).isDir() ? shellanswer::FileNotFound : shellanswer::PathNotFound;
    }
    return 0;
}

// The most of a program's error output that a watch reads.
constexpr qint64 kErrorOutputRead = 16 * 1024;

// A program started under a StartWatch. Its error output goes to a
// temporary file rather than a pipe, so that nothing of it depends on this
// program once the watch is over. The object belongs to the application
// object and frees itself when the program has ended; one whose program
// still runs when this program ends lets it run on (QProcess would end it).
class WatchedProcess : public QProcess {
public:
    WatchedProcess(const StartWatch &watch, QObject *parent)
        : QProcess(parent),
          m_done(watch.done)
    {
        m_errors.setFileTemplate(QDir::tempPath() + QStringLiteral("/taviron-errors-XXXXXX"));
        // Input and output are the program's own, as for any started
        // program; only the error output is kept.
        setInputChannelMode(QProcess::ForwardedInputChannel);
        if (m_errors.open()) {
            setProcessChannelMode(QProcess::ForwardedOutputChannel);
            setStandardErrorFile(m_errors.fileName());
        } else {
            setProcessChannelMode(QProcess::ForwardedChannels);
        }
#ifndef Q_OS_WIN
        // A session of its own, as a program started on its own has: the
        // terminal's Ctrl+C or hang-up for this program does not reach it.
        setChildProcessModifier([] { ::setsid(); });
#endif
        connect(this, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            if (m_watching)
                report({.running = false,
                        .exitCode = code,
                        .crashed = status == QProcess::CrashExit,
                        .errorOutput = errorOutput()});
            deleteLater();
        });
        m_time.setSingleShot(true);
        m_time.setInterval(watch.within);
        connect(&m_time, &QTimer::timeout, this, [this] {
            if (!m_watching)
                return;
            report({.running = true});
            // The program may write on; the file's space is freed when it ends
            // (on Windows the file stays until then).
            m_errors.close();
            m_errors.remove();
        });
    }

    ~WatchedProcess() override
    {
        if (state() != QProcess::NotRunning)
            setProcessState(QProcess::NotRunning);
    }

    bool startWatched()
    {
        start();
        if (!waitForStarted())
            return false;
        m_time.start();
        return true;
    }

private:
    QString errorOutput()
    {
        if (!m_errors.isOpen() || !m_errors.seek(0))
            return {};
        return QString::fromLocal8Bit(m_errors.read(kErrorOutputRead));
    }

    // Tells the watcher once, after the signal that brought the news.
    void report(const StartOutcome &outcome)
    {
        m_watching = false;
        m_time.stop();
        if (m_done)
            QTimer::singleShot(0, QCoreApplication::instance(), [done = m_done, outcome] { done(outcome); });
    }

    std::function<void(const StartOutcome &)> m_done;
    QTemporaryFile m_errors;
    QTimer m_time;
    bool m_watching = true;
};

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

#ifdef Q_OS_WIN

int SystemShell::execute(const QString &file, const QStringList &args, const QString &workingDir, ShowMode mode)
{
    const std::wstring f = QDir::toNativeSeparators(file).toStdWString();
    const std::wstring p = windowsCommandLine(args).toStdWString();
    const std::wstring d = QDir::toNativeSeparators(workingDir).toStdWString();
    const HINSTANCE h = ShellExecuteW(nullptr, L"open", f.c_str(), args.isEmpty() ? nullptr : p.c_str(),
                                      workingDir.isEmpty() ? nullptr : d.c_str(),
                                      mode == ShowMode::Hidden ? SW_HIDE : SW_SHOW);
    return int(reinterpret_cast<INT_PTR>(h));
}

#else

int SystemShell::execute(const QString &file, const QStringList &args, const QString &workingDir, ShowMode)
{
    QFileInfo fi;
    if (const int missing = locate(file, fi))
        return missing;
    if (fi.isFile() && fi.isExecutable()) {
        const QString dir = workingDir.isEmpty() ? QDir::currentPath() : workingDir;
        return QProcess::startDetached(fi.absoluteFilePath(), args, dir) ? shellanswer::Started
                                                                         : shellanswer::BadFormat;
    }
    if (!args.isEmpty())
        return shellanswer::NoAssociation;
    return openWithDesktop(fi.absoluteFilePath()) ? shellanswer::Started : shellanswer::NoAssociation;
}

#endif

int SystemShell::executeWatched(const QString &file, const QStringList &args, const QString &workingDir,
                                const StartWatch &watch)
{
    QFileInfo fi;
    if (locate(file, fi) != 0 || !fi.isFile() || !fi.isExecutable() || !watch.done)
        return execute(file, args, workingDir, ShowMode::Normal);
    auto *p = new WatchedProcess(watch, QCoreApplication::instance());
    p->setProgram(fi.absoluteFilePath());
    p->setArguments(args);
    p->setWorkingDirectory(workingDir.isEmpty() ? QDir::currentPath() : workingDir);
    if (p->startWatched())
        return shellanswer::Started;
    delete p;
    return shellanswer::BadFormat;
}

QString windowsCommandLine(const QStringList &args)
{
    QStringList quoted;
    for (const QString &arg : args) {
        const bool plain = !arg.isEmpty()
                           && std::none_of(arg.begin(), arg.end(), [](QChar c) {
                                  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'"';
                              });
        if (plain) {
            quoted.append(arg);
            continue;
        }
        // Backslashes count only before a quote: there they are doubled,
        // and the quote itself is escaped.
        QString q = QStringLiteral("\"");
        qsizetype backslashes = 0;
        for (const QChar c : arg) {
            if (c == u'\\') {
                ++backslashes;
                continue;
            }
            if (c == u'"')
                q += QString(backslashes * 2 + 1, u'\\');
            else
                q += QString(backslashes, u'\\');
            backslashes = 0;
            q += c;
        }
        q += QString(backslashes * 2, u'\\');
        q += u'"';
        quoted.append(q);
    }
    return quoted.join(u' ');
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

#ifdef Q_OS_WIN

Elevation SystemShell::runElevated(const QString &program, const QStringList &args)
{
    const std::wstring file = QDir::toNativeSeparators(QFileInfo(program).absoluteFilePath()).toStdWString();
    const std::wstring params = windowsCommandLine(args).toStdWString();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = params.empty() ? nullptr : params.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) ? Elevation::TakenOver : Elevation::Failed;
}

#else

Elevation SystemShell::runElevated(const QString &program, const QStringList &args)
{
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    if (pkexec.isEmpty())
        return Elevation::Failed;
    QStringList all{QFileInfo(program).absoluteFilePath()};
    all += args;
    QProcess p;
    // pkexec's own messages, and its password question on a terminal when
    // the desktop has no agent to ask in a window.
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    p.start(pkexec, all);
    if (!p.waitForStarted())
        return Elevation::Failed;
    // The system asks for the password in a window of its own meanwhile;
    // ours keep painting but take no input.
    while (p.state() != QProcess::NotRunning) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        p.waitForFinished(100);
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? Elevation::Done : Elevation::Failed;
}

#endif

} // namespace platform
