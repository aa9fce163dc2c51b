#include "platform/errors.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "testsupport.h"

#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

using namespace platform;

namespace {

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
    for (const char *bad : {"", ".", "..", "../x", "a/b", "a\\b", "C:x", "/etc/passwd"})
        EXPECT_FALSE(paths::isPlainFileName(QString::fromUtf8(bad))) << bad;
}

TEST(Paths, FoldersEndWithSlash)
{
    EXPECT_TRUE(paths::userDataDir().endsWith(u'/'));
    EXPECT_TRUE(paths::tempDir().endsWith(u'/'));
    EXPECT_TRUE(paths::programDir().endsWith(u'/'));
    EXPECT_EQ(paths::join(QStringLiteral("/a/b"), QStringLiteral("c.ini")), QStringLiteral("/a/b/c.ini"));
    EXPECT_EQ(paths::join(QStringLiteral("/a/b/"), QStringLiteral("/x/c.ini")), QStringLiteral("/x/c.ini"));
}

TEST(SystemShell, RunAndWaitWaitsForTheProgram)
{
    testsupport::TempDir dir;
    const QString marker = dir.file(QStringLiteral("done"));
    const QString script = dir.write(QStringLiteral("afterupdate.exe"), "#!/bin/sh\nsleep 0.2\ntouch \"$1\"\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    SystemShell sh;
    EXPECT_TRUE(sh.runAndWait(script, {marker}));
    EXPECT_TRUE(QFile::exists(marker)); // it ran to its end before runAndWait returned
    EXPECT_FALSE(sh.runAndWait(dir.file(QStringLiteral("missing.exe")), {}));
}

TEST(SystemShell, ExecuteAnswersLikeTheWindowsShell)
{
    testsupport::TempDir dir;
    const QString document = dir.write(QStringLiteral("merithkaden.sh"), "#!/bin/sh\n");
    SystemShell system;
    Shell &sh = system;
    const QString folder = dir.path();
    EXPECT_EQ(sh.execute(QStringLiteral("taviron-no-such-program"), {}, folder), shellanswer::FileNotFound);
    EXPECT_EQ(sh.execute(dir.file(QStringLiteral("missing.jar")), {QStringLiteral("-x")}, folder),
              shellanswer::FileNotFound);
    EXPECT_EQ(sh.execute(dir.file(QStringLiteral("no/such/folder/tool.jar")), {}, folder), shellanswer::PathNotFound);
    // A file that is no program cannot take arguments.
    EXPECT_EQ(sh.execute(document, {QStringLiteral("-x")}, folder), shellanswer::NoAssociation);
    // A bare name is found on the search path.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("true")).isEmpty());
    EXPECT_GT(sh.execute(QStringLiteral("true"), {QStringLiteral("-x y")}, folder), 32);
}

TEST(SystemShell, WindowsCommandLineKeepsEachArgumentWhole)
{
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
    qputenv("PATH", dir.path().toUtf8());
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
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

} // namespace
