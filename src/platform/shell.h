#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>

namespace platform {

// How a started program's window is shown.
enum class ShowMode { Normal, Hidden };

// The answers of Shell::execute, as the Windows shell gives them: a value
// above 32 means the program was started; the failures the program tells
// apart have these values.
namespace shellanswer {
constexpr int FileNotFound = 2;   // no such file, nor on the search path
constexpr int PathNotFound = 3;   // its folder does not exist
constexpr int BadFormat = 11;     // the file could not be run
constexpr int NoAssociation = 31; // no program that opens this file with arguments
constexpr int Started = 42;       // any value above 32 means success
} // namespace shellanswer

// What became of a start with raised rights.
enum class Elevation {
    // Not started, refused by the user or the system, or the raised copy
    // could not do its work.
    Failed,
    // The raised copy runs on as the program (Windows): this one should end.
    TakenOver,
    // The raised copy did its work without a window and has ended (pkexec):
    // this one goes on.
    Done,
};

// How a watched start went (Shell::executeWatched).
struct StartOutcome {
    bool running = false;     // still running when its time was up; left alone
    int exitCode = 0;         // when it has ended by itself
    bool crashed = false;     // ended by a signal or a crash
    QString errorOutput = {}; // the start of what it wrote to its error output
    // It has ended within its time, and not well.
    bool failed() const { return !running && (crashed || exitCode != 0); }
};

// A watch over a started program for the first moments after its start.
// `done` is called once, later, on the main thread: when the program ends
// within `within`, or with `running` when the time is up. A program still
// running then is left alone: it runs on, also after this program has
// ended, and nothing more is said about it.
struct StartWatch {
    std::chrono::milliseconds within{std::chrono::seconds(5)};
    std::function<void(const StartOutcome &)> done;
};

// Starting programs and opening documents. Programs always get their
// arguments as a list; nothing is ever handed to a command interpreter as
// one string. The program uses the object that shell() returns, which tests
// replace by a RecordingShell.
class Shell {
public:
    virtual ~Shell() = default;

    // Starts a program with its arguments; true when it was started.
    virtual bool start(const QString &program, const QStringList &args, ShowMode mode = ShowMode::Normal) = 0;
    // Opens a file or an address with its associated program (the "open"
    // verb): an executable file is started, a document or web address goes to
    // the desktop's handler. True when that succeeded.
    virtual bool open(const QString &fileOrUrl, ShowMode mode = ShowMode::Normal) = 0;
    // Opens a file with the "open" verb and hands it the arguments, the
    // started program working in workingDir (empty: the current folder), and
    // answers as the Windows shell does (shellanswer). A bare program name is
    // looked up on the search path. On Linux an executable file is started;
    // another file opens with the desktop's handler only without arguments,
    // since that handler cannot pass them on (NoAssociation).
    virtual int execute(const QString &file, const QStringList &args, const QString &workingDir,
                        ShowMode mode = ShowMode::Normal) = 0;
    // execute, and the started program is watched (StartWatch). A file that
    // is no program of its own (a document, a script the desktop opens) is
    // opened as by execute and not watched; neither is anything on a shell
    // that cannot watch.
    virtual int executeWatched(const QString &file, const QStringList &args, const QString &workingDir,
                               const StartWatch &watch)
    {
        (void)watch;
        return execute(file, args, workingDir);
    }
    // Starts the program when the file exists and waits for it to end while
    // the interface keeps working; returns whether it was started.
    virtual bool runAndWait(const QString &program, const QStringList &args) = 0;
    // Starts the program with raised rights; the user is asked by the system.
    // On Windows the raised copy takes over. On Linux it goes through pkexec
    // and waits for the raised copy, which does its one write without a
    // window (pkexec gives it no display) and ends; without pkexec the start
    // fails.
    virtual Elevation runElevated(const QString &program, const QStringList &args) = 0;
};

// The shell the program uses.
Shell &shell();
// Replaces the shell (tests); nullptr restores the system shell.
void setShell(Shell *s);

// The real shell of this system.
class SystemShell : public Shell {
public:
    bool start(const QString &program, const QStringList &args, ShowMode mode) override;
    bool open(const QString &fileOrUrl, ShowMode mode) override;
    int execute(const QString &file, const QStringList &args, const QString &workingDir, ShowMode mode) override;
    int executeWatched(const QString &file, const QStringList &args, const QString &workingDir,
                       const StartWatch &watch) override;
    bool runAndWait(const QString &program, const QStringList &args) override;
    Elevation runElevated(const QString &program, const QStringList &args) override;
};

// The arguments as one Windows command line, each quoted where needed so
// that the started program's runtime splits them back into the same list.
QString windowsCommandLine(const QStringList &args);

// A shell that only records what it was asked to do, for tests. Each call
// answers with `result`, or with what `handler` returns when one is set; a
// start with raised rights that succeeds ends as `elevation` says; execute
// answers with what `answer` returns, else Started or FileNotFound by
// `result`. A watched execute is recorded as an execute with its watch,
// which the test ends by calling its `done`.
class RecordingShell : public Shell {
public:
    enum class Verb { Start, Open, Execute, RunAndWait, RunElevated };
    struct Call {
        Verb verb;
        QString program;
        QStringList args;
        ShowMode mode;
        QString workingDir = {};
        StartWatch watch = {};
    };

    bool start(const QString &program, const QStringList &args, ShowMode mode) override
    {
        return record({Verb::Start, program, args, mode});
    }
    bool open(const QString &fileOrUrl, ShowMode mode) override
    {
        return record({Verb::Open, fileOrUrl, {}, mode});
    }
    int execute(const QString &file, const QStringList &args, const QString &workingDir, ShowMode mode) override
    {
        return recordExecute({Verb::Execute, file, args, mode, workingDir});
    }
    int executeWatched(const QString &file, const QStringList &args, const QString &workingDir,
                       const StartWatch &watch) override
    {
        return recordExecute({Verb::Execute, file, args, ShowMode::Normal, workingDir, watch});
    }
    bool runAndWait(const QString &program, const QStringList &args) override
    {
        return record({Verb::RunAndWait, program, args, ShowMode::Normal});
    }
    Elevation runElevated(const QString &program, const QStringList &args) override
    {
        return record({Verb::RunElevated, program, args, ShowMode::Normal}) ? elevation : Elevation::Failed;
    }

    QList<Call> calls;
    bool result = true;
    Elevation elevation = Elevation::TakenOver;
    std::function<bool(const Call &)> handler;
    std::function<int(const Call &)> answer;

private:
    bool record(const Call &c)
    {
        calls.append(c);
        return handler ? handler(c) : result;
    }
    int recordExecute(const Call &c)
    {
        calls.append(c);
        if (answer)
            return answer(c);
        return result ? shellanswer::Started : shellanswer::FileNotFound;
    }
};

// Installs a RecordingShell for the lifetime of the object (tests).
class ScopedRecordingShell : public RecordingShell {
public:
    ScopedRecordingShell() { setShell(this); }
    ~ScopedRecordingShell() override { setShell(nullptr); }
};

} // namespace platform
