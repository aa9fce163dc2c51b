/*
 * Tests the helper that starts the hero-info Java tool and the "Helden-Infos" tab that drives it.
 * Pure functions come first: building the tool's arguments, picking the program out of a
 * registered command, and the error texts. Then startCompanion runs against a recording shell,
 * whose configurable answer and handler steer each branch, natively and under Wine. Off Windows, a
 * fake `java` script put first on PATH checks that arguments arrive whole through the real system
 * shell. Last, the tab is clicked through in a full main window, with dialogs intercepted.
 */
#include "apptest.h"

#include "app/frameinfos.h"
#include "app/mainwindow.h"
#include "app/tabcontrol.h"
#include "app/textshowform.h"
#include "core/datafile.h"
#include "platform/winefixes.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>

using namespace platform;
using namespace apptest;
using testsupport::clickThroughWindow;
using testsupport::readFile;
using Call = RecordingShell::Call;
using Verb = RecordingShell::Verb;

namespace {

// Runs the events until the condition holds or a minute has passed, waiting
// for events in between.
bool runUntil(const std::function<bool()> &condition)
{
    // The single-shot timer's own timeout is an event, so it wakes the blocking processEvents call
    // and ends the loop even when nothing else happens. The condition is checked once more at the
    // end, so a last-moment success still counts.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(std::chrono::minutes(1));
    while (!condition() && deadline.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return condition();
}

// A check box or radio button takes a click only on its indicator and text;
// the rest of its row is empty.
void clickBox(QAbstractButton *b)
{
    // Eight pixels from the left at half height lands on the indicator; a click in the middle of a
    // wide button could hit the empty part of the row and change nothing.
    clickThroughWindow(b, QPoint(8, b->height() / 2));
}

// ---- the tool's parameters -------------------------------------------------

struct ParamsCase {
    // Printed by operator<< as the label of each parameterised case.
    const char *name;
    infos::CompanionChoice choice;
    // Sets the global Wine flag before the call, because companionParams converts paths only when
    // it is set.
    bool wine;
    // The exact argument list, each entry one process argument, in order.
    QStringList expected;
};

// Lets googletest name a failing case by its label instead of dumping the struct's bytes.
std::ostream &operator<<(std::ostream &os, const ParamsCase &c)
{
    return os << c.name;
}

class CompanionParamsTest : public ::testing::TestWithParam<ParamsCase> {
protected:
    // The Wine flag is global state, so it is reset after each case to keep it out of later tests.
    void TearDown() override { setIsWine(false); }
};

TEST_P(CompanionParamsTest, OneArgumentPerOption)
{
    const ParamsCase &c = GetParam();
    setIsWine(c.wine);
    EXPECT_EQ(infos::companionParams(c.choice), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CompanionParamsTest,
    ::testing::Values(
        ParamsCase{"all heroes, no options",
                   {.userFolder = "/home/held/.local/share/Taviron/", .databaseFile = "database.xml"},
                   false,
                   {"-db=/home/held/.local/share/Taviron/infodb.xml", "-db=database.xml",
                    "-unknown=/home/held/.local/share/Taviron/unknown.txt"}},
        // The file name is ignored unless a single file is chosen.
        ParamsCase{"all heroes with both options",
                   {.targetFile = "/tmp/x.xml", .forceDb = true, .sign = true, .userFolder = "/u/",
                    .databaseFile = "db.xml"},
                   false,
                   {"-db=/u/infodb.xml", "-db=db.xml", "-unknown=/u/unknown.txt", "-forceDB", "-sign"}},
        // Blanks, quotes and semicolons stay inside their one argument.
        ParamsCase{"single file with odd characters",
                   {.singleFile = true, .targetFile = "/home/held/Alrik \"der Rote\"; rm -rf ~.xml",
                    .forceDb = true, .userFolder = "/u/", .databaseFile = "database.xml"},
                   false,
                   {"-target=/home/held/Alrik \"der Rote\"; rm -rf ~.xml", "-db=/u/infodb.xml",
                    "-db=database.xml", "-unknown=/u/unknown.txt", "-forceDB"}},
        // Under Wine every path is converted for the Unix side.
        ParamsCase{"under Wine",
                   {.singleFile = true, .targetFile = "Z:\\home\\held\\Alrik.zip.hld",
                    .userFolder = "C:\\Taviron\\user\\", .databaseFile = "daten\\database.xml",
                    .programFolder = "C:\\Taviron\\"},
                   true,
                   {"-target=/home/held/Alrik.zip.hld", "-db=./user/infodb.xml", "-db=daten/database.xml",
                    "-unknown=./user/unknown.txt"}}));

struct TokenCase {
    const char *command;
    const char *token;
};

TEST(FirstCommandToken, EndsAtTheFirstBlankOutsideQuotes)
{
    // A quote turns blanks into part of the token. An unclosed quote runs to the end of the
    // string. A leading blank ends the token at once, so it is empty, and an empty command gives
    // an empty token. The quotes stay in the result.
    for (const TokenCase c : {TokenCase{"\"C:\\Program Files\\Java\\bin\\javaw.exe\" -jar \"%1\" %*",
                                        "\"C:\\Program Files\\Java\\bin\\javaw.exe\""},
                              TokenCase{"C:\\Java\\bin\\javaw.exe -jar \"%1\"", "C:\\Java\\bin\\javaw.exe"},
                              TokenCase{"C:\\\"Program Files\"\\javaw.exe -jar", "C:\\\"Program Files\"\\javaw.exe"},
                              TokenCase{"javaw.exe", "javaw.exe"},
                              TokenCase{"\"C:\\unclosed quote -jar", "\"C:\\unclosed quote -jar"},
                              TokenCase{" leading", ""},
                              TokenCase{"", ""}})
        EXPECT_EQ(firstCommandToken(QString::fromUtf8(c.command)), QString::fromUtf8(c.token)) << c.command;
}

struct ErrorCase {
    int answer;
    bool wine;
    const char *text;
};

// Codes 2 and 3 give the missing-Java text, with the code appended, whether or not Wine is set.
// Code 31 gets the script hint only under Wine, and any other pairing falls back to the generic
// text.
TEST(CompanionStartError, TextChosenByTheAnswer)
{
    // The text is built from javaRuntime(), so it names whatever runtime the platform uses.
    const QString noJava = QStringLiteral("Die Datei \"") + infos::javaRuntime()
                           + QStringLiteral("\" wurde nicht gefunden. \r\nDiese Funktion benötigt Java. Bitte "
                                            "installieren Sie eine aktuelle Java-Version.\r\nCode: ");
    const QString wineScript = QStringLiteral(
        "Java konnte nicht gestartet werden. \r\nDa Sie Wine verwenden, prüfen Sie bitte, ob die Datei "
        "\"merithkaden.sh\" im Programmordner ausführbar ist.\r\nCode: 31");
    EXPECT_EQ(infos::startErrorText(2, false), noJava + u'2');
    EXPECT_EQ(infos::startErrorText(3, true), noJava + u'3');
    EXPECT_EQ(infos::startErrorText(31, true), wineScript);
    EXPECT_EQ(infos::startErrorText(31, false), QStringLiteral("Unbekannter Fehler.\r\nCode: 31"));
    EXPECT_EQ(infos::startErrorText(11, true), QStringLiteral("Unbekannter Fehler.\r\nCode: 11"));
}

// A tool that ends right after its start is reported with how it ended and
// the first lines of its error output, as they are (plain text), without
// blank lines or control characters, each line and their number bounded.
TEST(CompanionEarlyEnd, TextNamesHowItEndedAndTheFirstErrorLines)
{
    // Longer than the 200-character limit that the third case expects each line to be cut to.
    const QString longLine = QString(250, u'x');
    struct Case {
        const char *name;
        StartOutcome outcome;
        QString text;
    };
    const Case cases[] = {
        {"exit code and output",
         {.exitCode = 1,
          .errorOutput = "Error: Invalid or corrupt jarfile /opt/taviron/merithkaden.jar\r\n\r\n<b>Keule</b> & Co\n"},
         "Das Hilfsprogramm \"merithkaden.jar\" wurde gleich nach dem Start mit dem Code 1 beendet.\r\n"
         "Seine Fehlerausgabe beginnt mit:\r\n"
         "Error: Invalid or corrupt jarfile /opt/taviron/merithkaden.jar\r\n<b>Keule</b> & Co"},
        {"crash without output",
         {.crashed = true, .errorOutput = " \n\t\n"},
         "Das Hilfsprogramm \"merithkaden.jar\" ist gleich nach dem Start abgestürzt.\r\n"
         "Es hat keine Fehlermeldung ausgegeben."},
        {"many and long lines",
         {.exitCode = 255,
          .errorOutput = "Exception in thread \"main\" java.lang.NoClassDefFoundError\n\tat a.b(C.java:1)\n"
                         "\x1b[31mred\x1b[0m\n4\n5\n"
                         + longLine + "\n7\n8\n"},
         "Das Hilfsprogramm \"merithkaden.jar\" wurde gleich nach dem Start mit dem Code 255 beendet.\r\n"
         "Seine Fehlerausgabe beginnt mit:\r\n"
         "Exception in thread \"main\" java.lang.NoClassDefFoundError\r\nat a.b(C.java:1)\r\n"
         "[31mred [0m\r\n4\r\n5\r\n"
             + QString(200, u'x') + "…\r\n…"},
    };
    // The case name is streamed into the failure message so a mismatch says which case broke.
    for (const Case &c : cases)
        EXPECT_EQ(infos::earlyEndText(c.outcome), c.text) << c.name;
}

// ---- starting the tool -------------------------------------------------------

// A program folder of its own, a recording stand-in for the Java runtime and
// the shell, and no Wine unless a test sets it.
class CompanionStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is pointed at a temporary directory so jar() and script() are known
        // paths. The old value is saved and put back in TearDown.
        m_saved = paths::programDir();
        paths::setProgramDir(m_prog.path());
    }
    void TearDown() override
    {
        paths::setProgramDir(m_saved);
        setIsWine(false);
    }
    QString jar() const { return m_prog.file(QStringLiteral("merithkaden.jar")); }
    QString script() const { return m_prog.file(QStringLiteral("merithkaden.sh")); }
    // Flattens a call to "program|args|working dir", so a whole call sequence compares as one
    // string list.
    static QString describe(const Call &c)
    {
        return c.program + u'|' + c.args.join(u',') + u'|' + c.workingDir;
    }
    QStringList calls() const
    {
        QStringList l;
        for (const Call &c : m_shell.calls)
            l.append(describe(c));
        return l;
    }

    const QStringList params{"-db=/u/infodb.xml", "-db=database.xml", "-unknown=/u/unknown.txt"};
    testsupport::TempDir m_prog;
    // Records each call startCompanion makes. Its answer function decides what each call returns,
    // and so which fallback runs next.
    ScopedRecordingShell m_shell;
    QString m_saved;
};

TEST_F(CompanionStartTest, NativelyTheJavaRuntimeRunsTheArchiveInTheProgramFolder)
{
    // The second argument looks up the registered command for a file extension; when the first
    // start succeeds it must not be consulted.
    const int answer = infos::startCompanion(params, [](const QString &) -> QString {
        ADD_FAILURE() << "the registration is read only when Java is missing";
        return {};
    });
    // These tests count any answer above 32 as a successful start.
    EXPECT_GT(answer, 32);
    // One call: the runtime with "-jar", the archive's full path and then the tool's parameters,
    // in the program folder.
    EXPECT_EQ(calls(), QStringList{infos::javaRuntime() + u'|' + QStringLiteral("-jar,") + jar() + u','
                                   + params.join(u',') + u'|' + m_prog.path()});
    EXPECT_EQ(m_shell.calls.first().verb, Verb::Execute);
}

TEST_F(CompanionStartTest, WithoutJavaOnThePathARegisteredJavaRuntimeIsTried)
{
    struct Case {
        const char *registered;
        int expectedCalls;
        const char *program;
    };
    // Both Java registrations are tried with the quotes stripped from the program, even in upper
    // case. A registration for another program, or none at all, brings no second call.
    for (const Case c : {Case{"\"C:\\Program Files\\Java\\bin\\javaw.exe\" -jar \"%1\" %*", 2,
                              "C:\\Program Files\\Java\\bin\\javaw.exe"},
                         Case{"C:\\JRE\\BIN\\JAVA.EXE -jar \"%1\"", 2, "C:\\JRE\\BIN\\JAVA.EXE"},
                         Case{"\"C:\\Programme\\WinRAR\\WinRAR.exe\" \"%1\"", 1, nullptr},
                         Case{"", 1, nullptr}}) {
        m_shell.calls.clear();
        // Only the runtime on the search path fails; any other program answers 77, so a result of
        // 77 proves the registered runtime was started.
        m_shell.answer = [](const Call &call) {
            return call.program == infos::javaRuntime() ? shellanswer::FileNotFound : 77;
        };
        QString askedFor;
        const int answer = infos::startCompanion(params, [&](const QString &ext) {
            askedFor = ext;
            return QString::fromUtf8(c.registered);
        });
        EXPECT_EQ(askedFor, QStringLiteral("jar"));
        ASSERT_EQ(m_shell.calls.size(), c.expectedCalls) << c.registered;
        if (c.program) {
            EXPECT_EQ(answer, 77);
            EXPECT_EQ(m_shell.calls[1].program, QString::fromUtf8(c.program));
            // The retry changes only the program; arguments and working directory are the same as
            // the first call.
            EXPECT_EQ(m_shell.calls[1].args, m_shell.calls[0].args);
            EXPECT_EQ(m_shell.calls[1].workingDir, m_prog.path());
        } else {
            // When no usable registration exists, the first failure is passed on unchanged.
            EXPECT_EQ(answer, shellanswer::FileNotFound);
        }
    }
}

TEST_F(CompanionStartTest, UnderWineTheArchiveIsOpenedDirectly)
{
    // Under Wine the archive itself is handed to the shell with the parameters, without "-jar" or
    // a runtime, and on success no script is written.
    setIsWine(true);
    EXPECT_GT(infos::startCompanion(params), 32);
    EXPECT_EQ(calls(), QStringList{jar() + u'|' + params.join(u',') + u'|' + m_prog.path()});
    EXPECT_FALSE(QFile::exists(script()));
}

TEST_F(CompanionStartTest, UnderWineTheScriptIsWrittenAndStartedWhenTheArchiveCannotBeOpened)
{
    setIsWine(true);
    // Opening the archive fails with NoAssociation, so the fallback script is written and started,
    // with the same parameters and an empty working directory.
    m_shell.answer = [this](const Call &c) { return c.program == jar() ? shellanswer::NoAssociation : 33; };
    EXPECT_EQ(infos::startCompanion(params), 33);
    EXPECT_EQ(calls(), (QStringList{jar() + u'|' + params.join(u',') + u'|' + m_prog.path(),
                                    script() + u'|' + params.join(u',') + u'|'}));
    // The script logs its first nine parameters to logfile.txt, makes the archive executable and
    // readable, and runs java with $1 to $9, each quoted so blanks stay inside one argument.
    EXPECT_EQ(readFile(script()),
              "#!/bin/sh\n"
              "echo Invoking java from $0\n"
              "echo Log from $(date +'%d.%m.%Y %H:%M:%S') > logfile.txt\n"
              "echo Param 0: $0 >> logfile.txt\n"
              "echo Param 1: $1 >> logfile.txt\n"
              "echo Param 2: $2 >> logfile.txt\n"
              "echo Param 3: $3 >> logfile.txt\n"
              "echo Param 4: $4 >> logfile.txt\n"
              "echo Param 5: $5 >> logfile.txt\n"
              "echo Param 6: $6 >> logfile.txt\n"
              "echo Param 7: $7 >> logfile.txt\n"
              "echo Param 8: $8 >> logfile.txt\n"
              "echo Param 9: $9 >> logfile.txt\n"
              "echo Invoking java. >> logfile.txt\n"
              "chmod +x+r merithkaden.jar >> logfile.txt\n"
              "java -jar merithkaden.jar \"$1\" \"$2\" \"$3\" \"$4\" \"$5\" \"$6\" \"$7\" \"$8\" \"$9\" >> logfile.txt\n");
}

TEST_F(CompanionStartTest, UnderWineAScriptTheShellCannotRunIsMadeExecutableAndStartedAgain)
{
    setIsWine(true);
    // A script already in place is kept as it is, as the last check shows.
    const QByteArray own = "#!/bin/sh\necho kept\n";
    m_prog.write(QStringLiteral("merithkaden.sh"), own);
    int scriptStarts = 0;
    // The first start of the script fails with NoAssociation and the second returns 2; every other
    // call, the archive included, fails.
    m_shell.answer = [&](const Call &c) {
        if (c.program == script())
            return ++scriptStarts == 1 ? shellanswer::NoAssociation : 2;
        return shellanswer::NoAssociation;
    };
    QByteArray chmodScript;
    // Acts as the run of the opened helper: it saves the helper's content, then deletes the file
    // as its "rm $0" line would.
    m_shell.handler = [&](const Call &c) {
        chmodScript = readFile(c.program);
        QFile::remove(c.program); // the script removes itself when it runs
        return true;
    };
    // The second answer counts, even when it is another failure.
    EXPECT_EQ(infos::startCompanion(params), 2);
    // Four calls: the archive, the script, the chmod helper, and the script again.
    ASSERT_EQ(m_shell.calls.size(), 4);
    EXPECT_EQ(m_shell.calls[2].verb, Verb::Open);
    EXPECT_EQ(m_shell.calls[2].program, m_prog.file(QStringLiteral("mychmod.sh.exe")));
    // The helper makes the start script executable and readable, then removes itself.
    EXPECT_EQ(chmodScript, QByteArray("#!/bin/sh\nchmod +x+r 'merithkaden.sh'\nrm $0"));
    // The second start of the script repeats the first exactly.
    EXPECT_EQ(describe(m_shell.calls[3]), describe(m_shell.calls[1]));
    EXPECT_EQ(readFile(script()), own); // an existing script is not written again
}

#ifndef Q_OS_WIN

// ---- through the system's shell, with a stand-in for the Java runtime --------

// A folder first on the search path, with a "java" that writes down where it
// was started and each argument it got, one a line, then "end"; or one that
// does what `body` says.
class JavaStandIn {
public:
    explicit JavaStandIn(const QString &body = {})
        : m_savedPath(qgetenv("PATH"))
    {
        // The default body records "pwd -P", which is the physical path with symlinks resolved,
        // then each argument in brackets so empty or blank-filled ones show, then "end" as the
        // mark of completion. %1 becomes the record file's path.
        const QString script = body.isEmpty()
                                   ? QStringLiteral("#!/bin/sh\n"
                                                    "{ pwd -P; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; "
                                                    "echo end; } > '%1'\n")
                                         .arg(record())
                                   : QStringLiteral("#!/bin/sh\n") + body;
        // Only the owner can read, write and run it, which is enough for the shell to execute it.
        QFile::setPermissions(m_bin.write(QStringLiteral("java"), script.toUtf8()),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // /usr/bin and /bin stay on the path after the script folder, so commands such as date and
        // chmod in the start script still resolve.
        qputenv("PATH", QFile::encodeName(m_bin.path() + QStringLiteral(":/usr/bin:/bin")));
    }
    // PATH is process-wide, so it is restored when the object goes away.
    ~JavaStandIn() { qputenv("PATH", m_savedPath); }
    // The search path holds nothing.
    void noJava() { qputenv("PATH", QFile::encodeName(m_empty.path())); }
    QString record() const { return m_bin.file(QStringLiteral("record.txt")); }
    // What the stand-in wrote, once it has written all of it.
    QStringList calls() const
    {
        // The java script runs on its own after the start returns, so this waits up to 20 seconds
        // for the "end" line; on timeout the empty list makes the comparison fail.
        const bool done = QTest::qWaitFor([this] { return readFile(record()).endsWith("end\n"); }, 20000);
        if (!done)
            return {};
        QStringList lines = QString::fromUtf8(readFile(record())).split(u'\n');
        // Splitting text that ends in a line feed leaves an empty last entry.
        lines.removeLast(); // after the last line feed
        lines.removeLast(); // "end"
        return lines;
    }

private:
    testsupport::TempDir m_bin;
    testsupport::TempDir m_empty;
    QByteArray m_savedPath;
};

class CompanionStandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = paths::programDir();
        paths::setProgramDir(m_prog.path());
        // The archive only needs to exist; its content is never read.
        m_prog.write(QStringLiteral("merithkaden.jar"), "PK\x03\x04");
    }
    void TearDown() override { paths::setProgramDir(m_saved); }
    // pwd -P in the java script reports the real path, so the expected folder is resolved the same
    // way.
    QString programFolder() const { return QDir(m_prog.path()).canonicalPath(); }

    // Blanks, quotes and what a command interpreter would act on stay
    // inside their one argument.
    const QStringList params{"-target=/home/held/Alrik \"der Rote\"; $(touch x) `touch y` 'z'.xml",
                             "-db=/home/held/.local/share/Taviron/infodb.xml", "-db=database.xml",
                             "-unknown=/home/held/.local/share/Taviron/unknown.txt", "-forceDB"};
    testsupport::TempDir m_prog;
    JavaStandIn m_java;
    QString m_saved;
};

TEST_F(CompanionStandInTest, TheJavaRuntimeGetsEveryArgumentWholeInTheProgramFolder)
{
    // No recording shell is active in this fixture, so the start goes through the real system
    // shell to the fake `java`.
    EXPECT_GT(infos::startCompanion(params), 32);
    QStringList expected{programFolder(), "[-jar]", u'[' + m_prog.file(QStringLiteral("merithkaden.jar")) + u']'};
    for (const QString &p : params)
        expected.append(u'[' + p + u']');
    EXPECT_EQ(m_java.calls(), expected);
    // If either file existed, a command substitution or backquote in the target argument would
    // have been run.
    EXPECT_FALSE(QFile::exists(m_prog.file(QStringLiteral("x"))));
    EXPECT_FALSE(QFile::exists(m_prog.file(QStringLiteral("y"))));

    // Without Java on the search path nothing starts, and the shell says
    // the file was not found.
    QFile::remove(m_java.record());
    m_java.noJava();
    // The fake `java` is no longer on PATH, so the start fails and nothing is recorded.
    const int answer = infos::startCompanion(params);
    EXPECT_EQ(answer, shellanswer::FileNotFound);
    // Here javaRuntime() is plain "java", which is the name the missing-Java text shows.
    EXPECT_TRUE(infos::startErrorText(answer, false)
                    .startsWith(QStringLiteral("Die Datei \"java\" wurde nicht gefunden. \r\n")));
    EXPECT_FALSE(QFile::exists(m_java.record()));
}

// Under Wine the shell hands the tool's arguments to the start script on the
// Unix side; the script passes each of them on whole, nine in all.
TEST_F(CompanionStandInTest, TheStartScriptHandsItsArgumentsToJava)
{
    // Writes merithkaden.sh into the program folder, which is then run directly with /bin/sh, as
    // the Unix side of Wine would.
    writeCompanionScript();
    QProcess sh;
    sh.setWorkingDirectory(m_prog.path());
    sh.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("merithkaden.sh")} + params);
    ASSERT_TRUE(sh.waitForFinished(20000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
    QStringList expected{programFolder(), "[-jar]", "[merithkaden.jar]"};
    for (const QString &p : params)
        expected.append(u'[' + p + u']');
    // The script always passes nine quoted arguments, so the four it lacks here arrive as empty
    // strings; 3 entries come before them.
    while (expected.size() < 3 + 9)
        expected.append(QStringLiteral("[]"));
    EXPECT_EQ(m_java.calls(), expected);
    const QString log = QString::fromUtf8(readFile(m_prog.file(QStringLiteral("logfile.txt"))));
    EXPECT_TRUE(log.startsWith(QStringLiteral("Log from "))) << log.toStdString();
    // $2 is the second tool parameter; the log writes it without quotes or brackets.
    EXPECT_TRUE(log.contains(QStringLiteral("Param 2: -db=/home/held/.local/share/Taviron/infodb.xml\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Invoking java.\n")));
    // Shows that the script's chmod line ran on the archive.
    EXPECT_TRUE(QFileInfo(m_prog.file(QStringLiteral("merithkaden.jar"))).isExecutable());
    EXPECT_FALSE(QFile::exists(m_prog.file(QStringLiteral("x"))));
}

#endif

TEST(TextFileDecoding, ByteOrderMarkElseUtf8ElseTheWindowsCodePage)
{
    const QString text = QStringLiteral("Dämon \"Xyz\" unbekannt\r\nZweite Zeile");
    // FF FE is the byte order mark for UTF-16 little-endian.
    QByteArray utf16 = QByteArray("\xFF\xFE");
    // Writes each character's low byte, then its high byte; the text has no characters outside the
    // Basic Multilingual Plane, so one QChar is one code unit.
    for (const QChar c : text)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    EXPECT_EQ(decodeTextFile(utf16), text);
    EXPECT_EQ(decodeTextFile("\xEF\xBB\xBF" + text.toUtf8()), text);
    EXPECT_EQ(decodeTextFile(text.toUtf8()), text);
    // These bytes are not valid UTF-8, so they are read with the Windows code page, as the
    // expected typographic quotes show.
    EXPECT_EQ(decodeTextFile("D\xE4mon \x84Xyz\x93"), QStringLiteral("Dämon „Xyz“"));
    // Empty input gives an empty string and picks no encoding.
    EXPECT_EQ(decodeTextFile({}), QString());
}

// ---- the tab -------------------------------------------------------------------

// The main window with the info tab: module flag 16 and a dummy archive.
class InfoTabTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The archive exists, so the tab's start path finds a file to hand over.
        m_prog.write(QStringLiteral("merithkaden.jar"), "PK\x03\x04");
    }
    void open(int moduleFlags = 16)
    {
        // The configuration is written before the window is built, so the window reads the module
        // flags as it opens.
        m_prog.write(QStringLiteral("cfg.ini"), QStringLiteral("[CONFIG]\r\nmodules=%1\r\n").arg(moduleFlags).toUtf8());
        w = std::make_unique<TForm1>(QStringList{});
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        auto *tabs = w->findChild<TTabControl *>(QStringLiteral("TabControl1"));
        // The tab is found by its caption, so its position among the other tabs does not matter;
        // it is opened by a real click on the tab bar.
        const int index = tabs->tabCaptions().indexOf(QStringLiteral("Helden-Infos"));
        ASSERT_GE(index, 0);
        clickThroughWindow(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
        frame = w->findChild<TframeInfos *>();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->isVisible());
    }
    template <class T>
    T *child(const char *name) const
    {
        return frame->findChild<T *>(QString::fromLatin1(name));
    }
    QString userDir() const { return paths::userDataDir(); }
    // The arguments companionParams gives for all heroes with no options, built on the real user
    // data folder.
    QStringList defaultParams() const
    {
        return {QStringLiteral("-db=") + userDir() + QStringLiteral("infodb.xml"), QStringLiteral("-db=database.xml"),
                QStringLiteral("-unknown=") + userDir() + QStringLiteral("unknown.txt")};
    }

    std::unique_ptr<TForm1> w;
    TframeInfos *frame = nullptr;
};

// Every text of the tab as it opens.
TEST_F(InfoTabTest, ShowsItsTexts)
{
    open();
    // Compares every visible text of the frame with a stored snapshot named "frameinfos".
    testsupport::expectSnapshot(QStringLiteral("frameinfos"), testsupport::visibleTexts(frame));
}

TEST_F(InfoTabTest, StartForAllHeroesHandsTheDatabasesToTheTool)
{
    open();
    auto *single = child<QRadioButton>("RadioButton2");
    // At first all heroes are chosen, so the file field and its browse button are disabled, and
    // the signature box is hidden without module flag 128.
    EXPECT_TRUE(child<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(child<QLineEdit>("Edit1")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("Button1")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("CheckBox2")->isHidden());

    // The user picks a single file and then all heroes again.
    clickBox(single);
    EXPECT_TRUE(single->isChecked());
    EXPECT_TRUE(child<QLineEdit>("Edit1")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("Button1")->isEnabled());
    clickBox(child<QRadioButton>("RadioButton1"));
    EXPECT_FALSE(child<QLineEdit>("Edit1")->isEnabled());

    // Button2 starts the tool; with the recording shell no process is run.
    clickThroughWindow(child<QPushButton>("Button2"));
    ASSERT_EQ(m_shell.calls.size(), 1);
    const Call &c = m_shell.calls.first();
    EXPECT_EQ(c.verb, Verb::Execute);
    EXPECT_EQ(c.program, infos::javaRuntime());
    EXPECT_EQ(c.args, QStringList({QStringLiteral("-jar"), m_prog.file(QStringLiteral("merithkaden.jar"))})
                          + defaultParams());
    EXPECT_EQ(c.workingDir, m_prog.path());
}

TEST_F(InfoTabTest, SingleFileMustExist)
{
    open();
    // From here message boxes are recorded as requests instead of being shown.
    expectDialogs();
    clickBox(child<QRadioButton>("RadioButton2"));
    auto *edit = child<QLineEdit>("Edit1");
    // A path relative to the program folder, which does not exist yet.
    QTest::keyClicks(edit, QStringLiteral("Helden/Alrik.xml"));
    clickThroughWindow(child<QPushButton>("Button2"));
    EXPECT_EQ(dialogTexts(), QStringList{"Fehler | Die Datei \"Helden/Alrik.xml\" wurde nicht gefunden."});
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Error);
    EXPECT_TRUE(m_shell.calls.isEmpty());

    // Once it is there (relative to the program folder), the tool gets it first.
    QDir(m_prog.path()).mkdir(QStringLiteral("Helden"));
    m_prog.write(QStringLiteral("Helden/Alrik.xml"), "<held/>");
    clickBox(child<QCheckBox>("CheckBox1"));
    clickThroughWindow(child<QPushButton>("Button2"));
    ASSERT_EQ(m_shell.calls.size(), 1);
    // mid(2) skips "-jar" and the archive path; the target comes first and the "-forceDB" that
    // CheckBox1 enables comes last.
    EXPECT_EQ(m_shell.calls.first().args.mid(2),
              QStringList{"-target=Helden/Alrik.xml"} + defaultParams() + QStringList{"-forceDB"});
}

TEST_F(InfoTabTest, MissingJavaIsReported)
{
    open();
    expectDialogs();
    // Every shell call fails, so both the runtime on PATH and the registration lookup give
    // nothing, and the message carries code 2.
    m_shell.answer = [](const Call &) { return shellanswer::FileNotFound; };
    clickThroughWindow(child<QPushButton>("Button2"));
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    EXPECT_EQ(m_dialogs->requests.first().title, QStringLiteral("Fehler"));
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Error);
    EXPECT_EQ(m_dialogs->requests.first().text, infos::startErrorText(2, false));
    EXPECT_TRUE(m_dialogs->requests.first().text.endsWith(QStringLiteral("\r\nCode: 2")));
}

// Only a tool that fails within its time brings a message: one that runs on
// or ends well brings none, nor one whose tab has gone meanwhile.
TEST_F(InfoTabTest, TheStartedToolIsWatchedForAFailureAtOnce)
{
    open();
    expectDialogs();
    clickThroughWindow(child<QPushButton>("Button2"));
    ASSERT_EQ(m_shell.calls.size(), 1);
    // The call carries a watch: a time window and a callback that the shell calls with how the
    // process ended.
    const StartWatch watch = m_shell.calls.first().watch;
    EXPECT_EQ(watch.within, infos::kStartWatchTime);
    ASSERT_TRUE(watch.done);
    // A process still running, or one that ended with code 0, brings no message even with error
    // output.
    watch.done({.running = true});
    watch.done({.exitCode = 0, .errorOutput = "Note: nothing to do"});
    EXPECT_TRUE(m_dialogs->requests.isEmpty());

    const StartOutcome failure{.exitCode = 1, .errorOutput = "Error: Invalid or corrupt jarfile"};
    watch.done(failure);
    EXPECT_EQ(dialogTexts(), QStringList{QStringLiteral("Fehler | ") + infos::earlyEndText(failure)});
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Error);
    // After the window is destroyed, calling the callback again must not show a message; it still
    // holds a copy of the callback and must not touch the freed tab.
    w.reset();
    watch.done(failure);
    EXPECT_EQ(m_dialogs->requests.size(), 1);
}

#ifndef Q_OS_WIN

// With a Java that fails at once, "Start!" brings the message with the first
// lines of its error output, in a message box over the window. When it has
// closed, the focus is back on the button, whose key starts the tool once
// more.
TEST_F(InfoTabTest, AJavaThatFailsAtOnceIsReportedWithItsFirstErrorLines)
{
    // A java that writes two lines to its error output and ends with code 1.
    JavaStandIn java(
        QStringLiteral("echo 'Error: Invalid or corrupt jarfile' >&2\necho '<b>kaputt</b>' >&2\nexit 1\n"));
    // The recording shell is taken out so the start goes through the system's shell; it is put
    // back at the end.
    setShell(nullptr);
    open();
    // An hour-long window, so even a slow start and end counts as a failure at once.
    frame->setStartWatchTime(std::chrono::hours(1));
    // With no interceptor a real QMessageBox appears; the earlier interceptor is saved and put
    // back at the end.
    auto previous = dialogs::setInterceptor({});
    QStringList shown;
    const auto answer = [&](QWidget *d) {
        auto *box = qobject_cast<QMessageBox *>(d);
        ASSERT_NE(box, nullptr);
        shown << box->windowTitle() + QStringLiteral(" | ") + box->text();
        // Plain-text format keeps "<b>kaputt</b>" from being rendered as markup.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        QTest::keyClick(box, Qt::Key_Return);
    };
    auto *start = child<QPushButton>("Button2");
    {
        // Answers the next modal widget; the scope limits it to this start.
        WhenModal box(answer);
        clickThroughWindow(start);
        EXPECT_TRUE(runUntil([&] { return shown.size() == 1; }));
    }
    const QString expected = QStringLiteral(
        "Fehler | Das Hilfsprogramm \"merithkaden.jar\" wurde gleich nach dem Start mit dem Code 1 beendet.\r\n"
        "Seine Fehlerausgabe beginnt mit:\r\nError: Invalid or corrupt jarfile\r\n<b>kaputt</b>");
    EXPECT_EQ(shown, QStringList{expected});

    // The focus returns to the window only once it has handled the close of the box.
    QCoreApplication::processEvents(); // the window takes note that the box has closed
    EXPECT_EQ(w->focusWidget(), start);
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    {
        WhenModal box(answer);
        // Space goes to the focused widget, which is the start button, so the tool starts a second
        // time.
        QTest::keyClick(w->windowHandle(), Qt::Key_Space);
        EXPECT_TRUE(runUntil([&] { return shown.size() == 2; }));
    }
    EXPECT_EQ(shown.last(), expected);
    dialogs::setInterceptor(std::move(previous));
    setShell(&m_shell);
}

#endif

TEST_F(InfoTabTest, SignaturesOnlyWithModuleFlag128)
{
    // Both flags together: 16 for the tab and 128 for the signature box.
    open(16 | 128);
    auto *sign = child<QCheckBox>("CheckBox2");
    ASSERT_FALSE(sign->isHidden());
    clickBox(sign);
    clickThroughWindow(child<QPushButton>("Button2"));
    ASSERT_EQ(m_shell.calls.size(), 1);
    // "-sign" comes after every other argument.
    EXPECT_EQ(m_shell.calls.first().args.last(), QStringLiteral("-sign"));

    // Without the flag a checked but hidden box adds nothing.
    m_shell.calls.clear();
    w.reset();
    open(16);
    // Checked by code, since a hidden box cannot be clicked.
    child<QCheckBox>("CheckBox2")->setChecked(true);
    clickThroughWindow(child<QPushButton>("Button2"));
    ASSERT_EQ(m_shell.calls.size(), 1);
    EXPECT_FALSE(m_shell.calls.first().args.contains(QStringLiteral("-sign")));
}

TEST_F(InfoTabTest, BrowseStartsAtTheTypedFileAndTakesAnExistingChoice)
{
    open();
    clickBox(child<QRadioButton>("RadioButton2"));
    // write returns the full path of the written file.
    const QString typed = m_prog.write(QStringLiteral("Alrik.xml"), "<held/>");
    const QString chosen = m_prog.write(QStringLiteral("Bosper.zip.hld"), "PK");
    child<QLineEdit>("Edit1")->setText(typed);

    QStringList preselected, filters;
    QString title;
    // Records what the file dialog shows, then picks another existing file and accepts.
    WhenModal pick([&](QWidget *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        preselected = dialog->selectedFiles();
        filters = dialog->nameFilters();
        dialog->selectFile(chosen);
        static_cast<QDialog *>(dialog)->accept();
    });
    clickThroughWindow(child<QPushButton>("Button1"));
    // seen holds the object name of the modal widget that appeared.
    EXPECT_EQ(pick.seen, QStringLiteral("OpenDialog1"));
    EXPECT_EQ(title, QStringLiteral("Heldendatei wählen"));
    EXPECT_EQ(preselected, QStringList{typed});
    // The first filter's name lists its patterns, and the dialog adds them again in brackets.
    EXPECT_EQ(filters, (QStringList{"Helden-Dateien (*.xml,*.zip.hld) (*.xml *.zip *.zip.hld)", "Alle Dateien (*)"}));
    // The chosen path is stored with the platform's native separators.
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), QDir::toNativeSeparators(chosen));

    // Cancelling keeps the text.
    WhenModal cancel([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
    clickThroughWindow(child<QPushButton>("Button1"));
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), QDir::toNativeSeparators(chosen));
}

TEST_F(InfoTabTest, UnknownEntries)
{
    open();
    auto *button = child<QPushButton>("Button3");
    const QString unknown = userDir() + QStringLiteral("unknown.txt");
    // Removed first, so the first click finds no file.
    QFile::remove(unknown);
    expectDialogs();

    // No file yet: a note, nothing opened.
    clickThroughWindow(button);
    EXPECT_EQ(dialogTexts(),
              QStringList{"Information | Es gibt keine unbekannten Einträge. Starten Sie den Vorgang. "});
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Information);
    EXPECT_TRUE(m_shell.calls.isEmpty());

    // The file opens with its program; an empty file too.
    m_dialogs->requests.clear();
    // Opening for writing creates an empty file.
    QFile f(unknown);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    clickThroughWindow(button);
    EXPECT_TRUE(m_dialogs->requests.isEmpty());
    ASSERT_EQ(m_shell.calls.size(), 1);
    EXPECT_EQ(m_shell.calls.first().verb, Verb::Open);
    EXPECT_EQ(m_shell.calls.first().program, unknown);

    // Without a program for it, the text dialog shows the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A UTF-8 byte order mark and CRLF line ends; the dialog shows the text without the mark and
    // with plain line feeds, and markup as typed.
    f.write("\xEF\xBB\xBFUnbekannter Dämon: Xyz\r\nUnbekannte Waffe: <b>Keule</b>\r\n");
    f.close();
    // The shell now reports failure when opening the file, so the tab falls back to its own text
    // dialog.
    m_shell.result = false;
    QString caption, shown;
    bool readOnly = false;
    WhenModal look([&](QWidget *d) {
        caption = d->windowTitle();
        auto *memo = d->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        shown = memo->toPlainText();
        readOnly = memo->isReadOnly();
        // Closing through its button ends the modal run.
        clickThroughWindow(d->findChild<QPushButton *>(QStringLiteral("Button1")));
    });
    clickThroughWindow(button);
    EXPECT_EQ(look.seen, QStringLiteral("frmTextShow"));
    EXPECT_EQ(caption, QStringLiteral("Unbekannte Einträge"));
    EXPECT_EQ(shown, QStringLiteral("Unbekannter Dämon: Xyz\nUnbekannte Waffe: <b>Keule</b>\n"));
    EXPECT_TRUE(readOnly);
    // The dialog deletes itself later, so posted deletions are run before checking that it is
    // gone.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->findChild<TfrmTextShow *>(), nullptr); // it freed itself
    EXPECT_TRUE(m_dialogs->requests.isEmpty());
}

TEST_F(InfoTabTest, TextDialogCaptionUnderWineAndAMemoThatGrowsWithTheWindow)
{
    // A one-character file is enough; the test checks only the caption and layout.
    const QString file = m_prog.write(QStringLiteral("t.txt"), "x");
    setIsWine(true);
    QString caption;
    QSize size;
    QSize memoGrowth;
    int buttonRightGap = -1;
    bool buttonBelowMemo = false;
    WhenModal look([&](QWidget *d) {
        caption = d->windowTitle();
        size = d->size();
        auto *memo = d->findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
        auto *close = d->findChild<QPushButton *>(QStringLiteral("Button1"));
        const QSize before = memo->size();
        // Grows the dialog by 200 by 100 so the memo must follow both edges.
        d->resize(size + QSize(200, 100));
        QCoreApplication::processEvents();
        memoGrowth = memo->size() - before;
        buttonRightGap = d->width() - close->geometry().right();
        buttonBelowMemo = close->geometry().top() > memo->geometry().bottom();
        clickThroughWindow(close);
    });
    (new TfrmTextShow)->ShowTextFile(QStringLiteral("Unbekannte Einträge"), file);
    setIsWine(false);
    // Under Wine the caption is shown with six leading blanks.
    EXPECT_EQ(caption, QStringLiteral("      Unbekannte Einträge"));
    EXPECT_EQ(size, QSize(698, 470));
    // The memo takes all the growth, and the close button stays at the right edge below it.
    EXPECT_EQ(memoGrowth, QSize(200, 100));
    EXPECT_LE(buttonRightGap, 12);
    EXPECT_TRUE(buttonBelowMemo);
}

} // namespace
