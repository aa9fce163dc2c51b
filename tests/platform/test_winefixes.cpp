/*
 * Tests the helpers used when the program runs under Wine: converting Windows paths to Unix ones,
 * relative paths, padded captions, writing shell scripts, and making a file executable through a
 * script that deletes itself. It also tests probes for whether a file can be written or created,
 * and the elevated start. The Wine flag and the program folder are process-wide, so each test sets
 * them through a scoped helper or a fixture that puts them back. Shell calls go to a recording
 * shell, which logs each call and answers with a preset result or handler.
 */
#include "platform/errors.h"
#include "platform/filepermissions.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/winefixes.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::TempDir;

namespace {

// Sets the Wine flag for one test.
struct WineFlag {
    // The destructor always clears the flag rather than restoring its old value, so the tests
    // assume it starts off.
    explicit WineFlag(bool on) { setIsWine(on); }
    ~WineFlag() { setIsWine(false); }
};

struct PathCase {
    bool wine;
    const char *path;
    const char *expected;
};

// Lets googletest print a failing case as its mode and input path.
std::ostream &operator<<(std::ostream &os, const PathCase &c)
{
    return os << (c.wine ? "wine " : "native ") << c.path;
}

class ToUnixPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ToUnixPathTest, Converts)
{
    const PathCase c = GetParam();
    WineFlag wine(c.wine);
    EXPECT_EQ(toUnixPath(QString::fromUtf8(c.path), QStringLiteral("C:\\Programme\\Taviron\\")),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToUnixPathTest,
    ::testing::Values(
        // natively every path stays as it is, slashes included
        PathCase{false, "C:\\Programme\\Taviron\\data\\infodb.xml", "C:\\Programme\\Taviron\\data\\infodb.xml"},
        PathCase{false, "Z:/root/held.xml", "Z:/root/held.xml"},
        // drive C: relative to the program folder
        PathCase{true, "C:\\Programme\\Taviron\\data\\infodb.xml", "./data/infodb.xml"},
        PathCase{true, "c:\\programme\\taviron\\x.jar", "./x.jar"},
        PathCase{true, "C:\\users\\held\\Helden\\a.xml", "../../users/held/Helden/a.xml"},
        // drive Z: the Unix path from the root
        PathCase{true, "Z:\\root\\Helden", "/root/Helden"}, PathCase{true, "z:\\home\\x y\\h.xml", "/home/x y/h.xml"},
        // other drives keep their letter; paths without a drive stay
        PathCase{true, "D:\\Helden\\a.xml", "D:/Helden/a.xml"}, PathCase{true, "Helden\\a.xml", "Helden/a.xml"},
        PathCase{true, "C", "C"}));

TEST(WineFixes, RelativePathFallsBackToThePath)
{
    // A path on another drive than the base comes back unchanged; the base may end with a
    // backslash or not, and C:\x\b.txt seen from C:\a\c climbs two folders.
    EXPECT_EQ(relativePath(QStringLiteral("D:\\a\\b.txt"), QStringLiteral("C:\\a")), QStringLiteral("D:\\a\\b.txt"));
    EXPECT_EQ(relativePath(QStringLiteral("C:\\a\\b.txt"), QStringLiteral("C:\\a\\")), QStringLiteral(".\\b.txt"));
    EXPECT_EQ(relativePath(QStringLiteral("C:\\x\\b.txt"), QStringLiteral("C:\\a\\c")),
              QStringLiteral("..\\..\\x\\b.txt"));
}

TEST(WineFixes, CaptionsGetSixBlanksUnderWine)
{
    EXPECT_EQ(wineCaption(QStringLiteral("Optionen")), QStringLiteral("Optionen"));
    // The flag is set only after the native check, so the same call shows both results.
    WineFlag wine(true);
    EXPECT_EQ(wineCaption(QStringLiteral("Optionen")), QStringLiteral("      Optionen"));
}

TEST(WineFixes, NativeBuildIsNotWine)
{
    EXPECT_FALSE(detectWine());
}

TEST(WineShellScript, WritesLinesEndedByLineFeedOnly)
{
    TempDir dir;
    const QString f = dir.file(QStringLiteral("run.sh"));
    {
        // With true, the script opens with a #!/bin/sh line; writeln ends each line with a lone
        // line feed and write adds none, so the file has no final newline.
        TWineShellScript s(f, true);
        EXPECT_TRUE(s.isOpen());
        s.writeln(QStringLiteral("cd /tmp"));
        s.writeln(QStringLiteral("java -jar x.jar"));
        s.write(QStringLiteral("rm $0"));
        s.close();
        EXPECT_FALSE(s.isOpen());
    }
    EXPECT_EQ(testsupport::readFile(f), QByteArray("#!/bin/sh\ncd /tmp\njava -jar x.jar\nrm $0"));
    // A folder that does not exist makes the constructor throw EInOutError instead of leaving an
    // unopened script.
    EXPECT_THROW(TWineShellScript(dir.file(QStringLiteral("no/dir/x.sh")), false), EInOutError);
}

// wineChmod writes its script into the program folder, so the fixture points that folder at a
// temporary one and restores the old folder afterwards.
class WineChmodTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = paths::programDir();
        paths::setProgramDir(dir.path());
    }
    void TearDown() override { paths::setProgramDir(saved); }
    QString script() const { return dir.file(QStringLiteral("mychmod.sh.exe")); }

    TempDir dir;
    QString saved;
    ScopedRecordingShell shell;
};

TEST_F(WineChmodTest, ScriptQuotesTheNameAndDeletesItself)
{
    QByteArray written;
    // Stands in for running the script: it reads the script while it still exists, then removes it
    // as the script's last line would.
    shell.handler = [&](const RecordingShell::Call &c) {
        written = testsupport::readFile(c.program);
        QFile::remove(c.program); // the script removes itself when it runs
        return true;
    };
    EXPECT_TRUE(wineChmod(QStringLiteral("/home/held/it's here.sh")));
    // A single quote inside the name becomes '\'' : close the quoted word, add an escaped quote,
    // then reopen.
    EXPECT_EQ(written, QByteArray("#!/bin/sh\nchmod +x+r '/home/held/it'\\''s here.sh'\nrm $0"));
    ASSERT_EQ(shell.calls.size(), 1);
    EXPECT_EQ(shell.calls[0].verb, RecordingShell::Verb::Open);
    EXPECT_EQ(shell.calls[0].mode, ShowMode::Hidden);
}

TEST_F(WineChmodTest, FailedStartLeavesTheScript)
{
    shell.result = false;
    EXPECT_FALSE(wineChmod(QStringLiteral("x.sh")));
    // When the shell cannot start the script, wineChmod reports false and leaves the script
    // behind.
    EXPECT_TRUE(QFile::exists(script()));
}

TEST_F(WineChmodTest, ScriptThatNeverEndsIsRemoved)
{
    shell.result = true; // started, but the script stays
    // A start that succeeds but whose script never removes itself still counts as a failure, and
    // wineChmod deletes the script itself.
    EXPECT_FALSE(wineChmod(QStringLiteral("x.sh")));
    EXPECT_FALSE(QFile::exists(script()));
}

TEST(FilePermissions, CanWriteFile)
{
    TempDir dir;
    const QString writable = dir.write(QStringLiteral("cfg.ini"), "[VERSION]\r\n");
    const QString readOnly = dir.write(QStringLiteral("ro.ini"), "[VERSION]\r\n");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    EXPECT_TRUE(canWriteFile(writable));
    EXPECT_FALSE(canWriteFile(readOnly));
    EXPECT_FALSE(canWriteFile(dir.file(QStringLiteral("missing.ini"))));
    // Read access is still granted on the read-only file; only writing is refused.
    EXPECT_TRUE(checkFileAccess(GENERIC_READ, readOnly));
}

// A missing file needs no raised rights when its folder lets the user create it.
TEST(FilePermissions, CanCreateFile)
{
    TempDir dir;
    const QString existing = dir.write(QStringLiteral("cfg.ini"), "[VERSION]\r\n");
    QDir(dir.path()).mkdir(QStringLiteral("locked"));
    const QString locked = dir.file(QStringLiteral("locked"));
    // The folder keeps read and execute but loses every write bit, so nothing can be created
    // inside it.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                      | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);

    EXPECT_TRUE(canCreateFile(dir.file(QStringLiteral("missing.ini"))));
    EXPECT_FALSE(canCreateFile(existing));
    EXPECT_FALSE(canCreateFile(locked + QStringLiteral("/cfg.ini")));
    EXPECT_FALSE(canCreateFile(dir.file(QStringLiteral("no/such/folder/cfg.ini"))));
}

TEST(FilePermissions, RunElevatedGoesThroughTheShellWithArguments)
{
    ScopedRecordingShell shell;
    shell.result = false; // declined
    // An argument with shell characters reaches the shell unchanged as one list item; a declined
    // request maps to Elevation::Failed.
    EXPECT_EQ(runElevated(QStringLiteral("/opt/taviron/taviron"),
                          {QStringLiteral("-channel=beta; rm -rf ~"), QStringLiteral("-channelforce")}),
              Elevation::Failed);
    ASSERT_EQ(shell.calls.size(), 1);
    EXPECT_EQ(shell.calls[0].verb, RecordingShell::Verb::RunElevated);
    EXPECT_EQ(shell.calls[0].args, (QStringList{"-channel=beta; rm -rf ~", "-channelforce"}));
}

} // namespace
