#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#ifndef Q_OS_WIN
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace platform;

namespace {

// When ok is false, the text must be rejected and value is not used.
struct IntCase {
    const char *text;
    bool ok;
    int value;
};

std::ostream &operator<<(std::ostream &os, const IntCase &c)
{
    return os << '"' << c.text << '"';
}

class StrToIntTest : public ::testing::TestWithParam<IntCase> {};

// For text that must fail, strToInt throws EConvertError while strToIntDef returns the default it
// is given; -99 cannot come from any failing case.
TEST_P(StrToIntTest, ConvertsLikeWindows)
{
    const IntCase c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    if (c.ok) {
        EXPECT_EQ(strToInt(text), c.value);
    } else {
        EXPECT_THROW(strToInt(text), EConvertError);
        EXPECT_EQ(strToIntDef(text, -99), -99);
    }
}

// Hex text names a 32-bit pattern: "$FFFFFFFF" is read as signed -1, and "-$FFFFFFFF" negates that
// -1 to 1. Decimal text does not wrap, so "2147483648" fails. A leading blank is allowed, a
// trailing one is not.
INSTANTIATE_TEST_SUITE_P(Cases, StrToIntTest,
                         ::testing::Values(IntCase{"24", true, 24}, IntCase{"-3", true, -3}, IntCase{"+7", true, 7},
                                           IntCase{" 12", true, 12}, IntCase{"$1F", true, 31},
                                           IntCase{"0x10", true, 16}, IntCase{"2147483647", true, 2147483647},
                                           IntCase{"-2147483648", true, int(-2147483647 - 1)},
                                           IntCase{"2147483648", false, 0}, IntCase{"", false, 0},
                                           // hexadecimal names the 32-bit pattern, signed or not
                                           IntCase{"$FFFFFFFF", true, -1}, IntCase{"$80000000", true, int(-2147483647 - 1)},
                                           IntCase{"-$80000000", true, int(-2147483647 - 1)},
                                           IntCase{"-0x7FFFFFFF", true, -2147483647}, IntCase{"-$FFFFFFFF", true, 1},
                                           IntCase{"$100000000", false, 0},
                                           IntCase{"12 ", false, 0}, IntCase{"1a", false, 0},
                                           IntCase{"-", false, 0}, IntCase{"1,5", false, 0}));

TEST(Paths, PlainFileNames)
{
    EXPECT_TRUE(paths::isPlainFileName(QStringLiteral("updater.exe")));
    EXPECT_TRUE(paths::isPlainFileName(QStringLiteral("Taviron 1.0.zip")));
    // Each name here is rejected: it is empty, is a dot name, holds a separator of either kind or
    // a drive colon, or is absolute.
    for (const char *bad : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "/etc/passwd"})
        EXPECT_FALSE(paths::isPlainFileName(QString::fromUtf8(bad))) << bad;
}

TEST(Paths, FoldersEndWithSlash)
{
    EXPECT_TRUE(paths::userDataDir().endsWith(u'/'));
    EXPECT_TRUE(paths::tempDir().endsWith(u'/'));
    EXPECT_TRUE(paths::programDir().endsWith(u'/'));
    // join puts one slash between folder and name; a name that is itself absolute replaces the
    // folder, as "/x/c.ini" shows.
    EXPECT_EQ(paths::join(QStringLiteral("/a/b"), QStringLiteral("c.ini")), QStringLiteral("/a/b/c.ini"));
    EXPECT_EQ(paths::join(QStringLiteral("/a/b/"), QStringLiteral("/x/c.ini")), QStringLiteral("/x/c.ini"));
}

TEST(SystemShell, RunAndWaitWaitsForTheProgram)
{
    testsupport::TempDir dir;
    const QString marker = dir.file(QStringLiteral("done"));
    // The script sleeps 0.2 s before touching the marker, so the marker exists afterwards only if
    // runAndWait waited for the end; the .exe name does not decide how the file runs.
    const QString script = dir.write(QStringLiteral("afterupdate.exe"), "#!/bin/sh\nsleep 0.2\ntouch \"$1\"\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    SystemShell sh;
    EXPECT_TRUE(sh.runAndWait(script, {marker}));
    EXPECT_TRUE(QFile::exists(marker)); // it ran to its end before runAndWait returned
    // A missing program gives false, not an exception.
    EXPECT_FALSE(sh.runAndWait(dir.file(QStringLiteral("missing.exe")), {}));
}

TEST(SystemShell, ExecuteAnswersLikeTheWindowsShell)
{
    testsupport::TempDir dir;
    const QString document = dir.write(QStringLiteral("merithkaden.sh"), "#!/bin/sh\n");
    SystemShell system;
    // Called through the Shell base, so the answers come through the interface that callers use.
    Shell &sh = system;
    const QString folder = dir.path();
    // A bare name that is not on the search path, and a missing file in an existing folder, are
    // FileNotFound; a missing folder is PathNotFound.
    EXPECT_EQ(sh.execute(QStringLiteral("taviron-no-such-program"), {}, folder), shellanswer::FileNotFound);
    EXPECT_EQ(sh.execute(dir.file(QStringLiteral("missing.jar")), {QStringLiteral("-x")}, folder),
              shellanswer::FileNotFound);
    EXPECT_EQ(sh.execute(dir.file(QStringLiteral("no/such/folder/tool.jar")), {}, folder), shellanswer::PathNotFound);
    // A file that is no program cannot take arguments.
    EXPECT_EQ(sh.execute(document, {QStringLiteral("-x")}, folder), shellanswer::NoAssociation);
    // A bare name is found on the search path.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("true")).isEmpty());
    // "-x y" is passed as one argument; an answer above 32 means the start succeeded.
    EXPECT_GT(sh.execute(QStringLiteral("true"), {QStringLiteral("-x y")}, folder), 32);
}

#ifndef Q_OS_WIN

// A stand-in for the Java runtime: a script "java" in a folder first on the
// search path while the object lives.
class JavaOnPath {
public:
    explicit JavaOnPath(const QString &body)
        : m_savedPath(qgetenv("PATH"))
    {
        const QString script = m_bin.write(QStringLiteral("java"), (QStringLiteral("#!/bin/sh\n") + body).toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_bin.path() + QStringLiteral(":/usr/bin:/bin")));
    }
    // Restores PATH when the object dies, also when an assertion leaves the scope early.
    ~JavaOnPath() { qputenv("PATH", m_savedPath); }
    QString file(const QString &name) const { return m_bin.file(name); }

private:
    testsupport::TempDir m_bin;
    QByteArray m_savedPath;
};

// Runs the events until the condition holds or a minute has passed, waiting
// for events in between.
bool runUntil(const std::function<bool()> &condition)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(std::chrono::minutes(1));
    // WaitForMoreEvents has no timeout here; the single-shot timer firing is itself an event, so
    // it wakes the wait and ends the loop.
    while (!condition() && deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

// failed is the expected failed() of the outcome; %1 in errorOutput stands for the folder the
// program was started in.
struct WatchCase {
    const char *name;
    const char *script; // what the stand-in does; %1 is its folder
    bool failed;
    int exitCode;
    bool crashed;
    const char *errorOutput;
};

// A watched program that ends within its time tells how: its exit code, a
// crash, and what it wrote to its error output, from the folder it was
// started in with each argument whole.
TEST(SystemShell, AWatchedStartTellsHowTheProgramEndedWithinItsTime)
{
    // The first script prints its working folder and each argument in brackets to its error
    // output, showing where it ran and that "a b; $(touch x)" arrived as one argument; its "out"
    // on standard output must not appear.
    const WatchCase cases[] = {
        {"fails at once",
         "echo 'Error: Invalid or corrupt jarfile' >&2\npwd -P >&2\nprintf '[%s]\\n' \"$@\" >&2\necho out\nexit 1\n",
         true, 1, false, "Error: Invalid or corrupt jarfile\n%1\n[-jar]\n[a b; $(touch x)]\n"},
        {"ends well", "echo note >&2\n", false, 0, false, "note\n"},
        {"crashes", "kill -KILL $$\n", true, 0, true, ""},
    };
    for (const WatchCase &c : cases) {
        JavaOnPath java(QString::fromUtf8(c.script));
        testsupport::TempDir folder;
        // pwd -P prints the path with links resolved, so the expected text needs the canonical
        // form of the temporary folder.
        const QString canonical = QDir(folder.path()).canonicalPath();
        std::optional<StartOutcome> outcome;
        int reports = 0;
        // An hour is far longer than any of these scripts run, so no case ends as still running.
        const StartWatch watch{.within = std::chrono::hours(1), .done = [&](const StartOutcome &o) {
                                   outcome = o;
                                   ++reports;
                               }};
        SystemShell system;
        Shell &sh = system;
        EXPECT_GT(sh.executeWatched(QStringLiteral("java"), {QStringLiteral("-jar"), QStringLiteral("a b; $(touch x)")},
                                    folder.path(), watch),
                  32)
            << c.name;
        ASSERT_TRUE(runUntil([&] { return outcome.has_value(); })) << c.name;
        EXPECT_FALSE(outcome->running) << c.name;
        EXPECT_EQ(outcome->failed(), c.failed) << c.name;
        EXPECT_EQ(outcome->crashed, c.crashed) << c.name;
        // A killed program has no exit code worth checking, so the code is compared only for
        // programs that exited.
        if (!c.crashed) {
            EXPECT_EQ(outcome->exitCode, c.exitCode) << c.name;
        }
        EXPECT_EQ(outcome->errorOutput, QString::fromUtf8(c.errorOutput).replace(QStringLiteral("%1"), canonical))
            << c.name;
        // x would exist only if a shell had run the $(touch x) inside the argument.
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("x"))));
        // One more event pass makes sure that no second report arrives for the same start.
        QCoreApplication::processEvents();
        EXPECT_EQ(reports, 1) << c.name;
    }

    // What cannot be started, or is no program, answers as execute does and
    // is not watched.
    testsupport::TempDir dir;
    const QString document = dir.write(QStringLiteral("merithkaden.sh"), "#!/bin/sh\n");
    bool reported = false;
    const StartWatch watch{.within = std::chrono::hours(1), .done = [&](const StartOutcome &) { reported = true; }};
    SystemShell sh;
    // A start that fails answers as execute does and never calls done.
    EXPECT_EQ(sh.executeWatched(QStringLiteral("taviron-no-such-program"), {}, dir.path(), watch),
              shellanswer::FileNotFound);
    EXPECT_EQ(sh.executeWatched(document, {QStringLiteral("-x")}, dir.path(), watch), shellanswer::NoAssociation);
    QCoreApplication::processEvents();
    EXPECT_FALSE(reported);
}

// A program still running when its time is up is reported as running and
// left alone: it runs on, and how it ends later is not reported.
TEST(SystemShell, AWatchedProgramStillRunningWhenTheTimeIsUpIsLeftAlone)
{
    testsupport::TempDir fifoDir;
    const QString fifo = fifoDir.file(QStringLiteral("pid"));
    // A FIFO makes the test wait for the script: opening it for reading blocks until the script
    // opens it to write its pid.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    JavaOnPath java(QStringLiteral("echo $$ > '%1'\nexec sleep 600\n").arg(fifo));
    QList<StartOutcome> outcomes;
    // A time of zero makes the watch end right after the start, while the script still sleeps.
    const StartWatch watch{.within = std::chrono::milliseconds(0),
                           .done = [&](const StartOutcome &o) { outcomes.append(o); }};
    ASSERT_GT(SystemShell().executeWatched(QStringLiteral("java"), {}, fifoDir.path(), watch), 32);
    // The stand-in says who it is; reading waits for it.
    QFile pidFile(fifo);
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    // exec replaces the shell with sleep under the same pid, so $$ is the pid of the sleeping
    // program.
    const pid_t pid = pid_t(pidFile.readLine().trimmed().toLong());
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(runUntil([&] { return !outcomes.isEmpty(); }));
    EXPECT_TRUE(outcomes[0].running);
    EXPECT_FALSE(outcomes[0].failed());
    // Signal 0 only checks that the process exists.
    EXPECT_EQ(kill(pid, 0), 0); // still there

    // Killed now, it is a crash that nobody is told of.
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    // kill with signal 0 still succeeds on a child that has ended but was not reaped, so this loop
    // also shows that the child gets collected.
    ASSERT_TRUE(runUntil([&] { return kill(pid, 0) != 0; })); // ended and collected
    QCoreApplication::processEvents();
    // Still one outcome: the crash after the time was up is not reported.
    EXPECT_EQ(outcomes.size(), 1);
}

#endif

TEST(SystemShell, WindowsCommandLineKeepsEachArgumentWhole)
{
    // Arguments without blanks or quotes go bare; others are quoted, inner quotes get a backslash,
    // and backslashes are doubled only before a quote, so "C:\Eigene Helden\" ends in two
    // backslashes and the closing quote. An empty argument becomes "" and an empty list gives an
    // empty line.
    const struct {
        QStringList args;
        const char *line;
    } cases[] = {
        {{"-jar", "C:\\Taviron\\merithkaden.jar"}, "-jar C:\\Taviron\\merithkaden.jar"},
        {{"-target=C:\\Eigene Helden\\Alrik.xml"}, "\"-target=C:\\Eigene Helden\\Alrik.xml\""},
        {{""}, "\"\""},
        {{"Alrik \"der Rote\""}, "\"Alrik \\\"der Rote\\\"\""},
        {{"C:\\Eigene Helden\\"}, "\"C:\\Eigene Helden\\\\\""},
        {{"a\\\"b"}, "\"a\\\\\\\"b\""},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(windowsCommandLine(c.args), QString::fromUtf8(c.line)) << c.line;
}

// pkexec stands in as a script on the search path that notes its arguments
// and ends with the exit code the raised copy would have.
struct PkexecCase {
    const char *name;
    bool present;
    int exitCode;
    Elevation expected;
};

std::ostream &operator<<(std::ostream &os, const PkexecCase &c)
{
    return os << c.name;
}

class SystemShellElevationTest : public ::testing::TestWithParam<PkexecCase> {};

TEST_P(SystemShellElevationTest, WaitsForTheRaisedCopyAndReadsItsExitCode)
{
    const PkexecCase c = GetParam();
    testsupport::TempDir dir;
    if (c.present) {
        const QString script = dir.write(
            QStringLiteral("pkexec"),
            QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"%1\"\nexit %2\n")
                .arg(dir.file(QStringLiteral("args")))
                .arg(c.exitCode)
                .toUtf8());
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    }
    const QByteArray savedPath = qgetenv("PATH");
    // PATH holds only the temporary folder, so in the "no pkexec" case nothing can be found.
    qputenv("PATH", dir.path().toUtf8());
    // The first argument carries shell syntax; the args file shows that it reached pkexec as one
    // argument, unexpanded, after the program path.
    const Elevation result = SystemShell().runElevated(
        QStringLiteral("/opt/taviron/taviron"), {QStringLiteral("-channel=beta; rm -rf ~"), QStringLiteral("-channelforce")});
    qputenv("PATH", savedPath);

    EXPECT_EQ(result, c.expected);
    if (c.present) {
        EXPECT_EQ(testsupport::readFile(dir.file(QStringLiteral("args"))),
                  QByteArray("/opt/taviron/taviron\n-channel=beta; rm -rf ~\n-channelforce\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, SystemShellElevationTest,
    ::testing::Values(PkexecCase{"stored", true, 0, Elevation::Done},
                      PkexecCase{"write failed", true, 1, Elevation::Failed},
                      PkexecCase{"password dialog dismissed", true, 126, Elevation::Failed},
                      PkexecCase{"not authorized", true, 127, Elevation::Failed},
                      PkexecCase{"no pkexec", false, 0, Elevation::Failed}),
    [](const auto &info) {
        // Test names cannot hold blanks, so these become underscores.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

} // namespace
