#include "platform/errors.h"
#include "platform/inifile.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using platform::IniFile;
using testsupport::TempDir;

namespace {

const QByteArray kSample = "; Taviron configuration\r\n"
                           "[VERSION]\r\n"
                           "version=1.0.4.0\r\n"
                           "Channel = beta \r\n"
                           "\r\n"
                           "[Config]\r\n"
                           "modules=24\r\n"
                           "path=C:\\Programme\\Taviron\\\r\n"
                           "list=a,b , c\r\n"
                           "ratio=50%;comment-like\r\n"
                           "quoted=\" padded \"\r\n"
                           "this line is not a key\r\n"
                           "hex=0x1F\r\n";

struct ReadCase {
    const char *section;
    const char *key;
    const char *expected;
};

std::ostream &operator<<(std::ostream &os, const ReadCase &c)
{
    return os << c.section << "/" << c.key;
}

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, ReadsWindowsStyle)
{
    TempDir dir;
    IniFile ini(dir.write(QStringLiteral("cfg.ini"), kSample));
    const ReadCase c = GetParam();
    EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<def>")),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(ReadCase{"VERSION", "version", "1.0.4.0"},
                      // names compare without regard to case, blanks around them and the value are dropped
                      ReadCase{"version", "CHANNEL", "beta"}, ReadCase{"CONFIG", "Modules", "24"},
                      // values are raw: backslashes, commas, percent signs and semicolons stay
                      ReadCase{"Config", "path", "C:\\Programme\\Taviron\\"},
                      ReadCase{"Config", "list", "a,b , c"}, ReadCase{"Config", "ratio", "50%;comment-like"},
                      // one pair of enclosing quotes goes, the blanks inside stay
                      ReadCase{"Config", "quoted", " padded "},
                      // missing section or key, comment and unknown lines: the default
                      ReadCase{"NONE", "version", "<def>"}, ReadCase{"VERSION", "modules", "<def>"},
                      ReadCase{"Config", "this line is not a key", "<def>"}));

TEST(IniFile, IntegersAndBooleans)
{
    TempDir dir;
    IniFile ini(dir.write(QStringLiteral("cfg.ini"), kSample));
    EXPECT_EQ(ini.readInteger("config", "modules", 0), 24);
    EXPECT_EQ(ini.readInteger("config", "hex", 0), 31);
    EXPECT_EQ(ini.readInteger("config", "list", -5), -5); // not a number: the default
    EXPECT_EQ(ini.readInteger("config", "missing", 7), 7);
    EXPECT_TRUE(ini.readBool("config", "modules", false));
    EXPECT_FALSE(ini.readBool("config", "missing", false));
}

TEST(IniFile, MissingFileGivesDefaults)
{
    TempDir dir;
    IniFile ini(dir.file(QStringLiteral("none.ini")));
    EXPECT_EQ(ini.readString("VERSION", "version", "0.0.0.0"), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(ini.readInteger("CONFIG", "modules", 0), 0);
    EXPECT_FALSE(ini.sectionExists("VERSION"));
    EXPECT_TRUE(ini.readSection("VERSION").isEmpty());
}

TEST(IniFile, WritesKeepEverythingElse)
{
    TempDir dir;
    const QString f = dir.write(QStringLiteral("cfg.ini"), kSample);
    IniFile ini(f);

    ini.writeString("version", "channel", "stable"); // existing key: replaced in place, its spelling kept
    ini.writeString("VERSION", "newkey", "x,y%z");   // new key: at the end of its own section
    ini.writeInteger("Update", "mode", 2);           // new section: at the end of the file

    const QByteArray expected = "; Taviron configuration\r\n"
                                "[VERSION]\r\n"
                                "version=1.0.4.0\r\n"
                                "Channel=stable\r\n"
                                "newkey=x,y%z\r\n"
                                "\r\n"
                                "[Config]\r\n"
                                "modules=24\r\n"
                                "path=C:\\Programme\\Taviron\\\r\n"
                                "list=a,b , c\r\n"
                                "ratio=50%;comment-like\r\n"
                                "quoted=\" padded \"\r\n"
                                "this line is not a key\r\n"
                                "hex=0x1F\r\n"
                                "[Update]\r\n"
                                "mode=2\r\n";
    EXPECT_EQ(testsupport::readFile(f), expected);
    // every write reaches the disk at once: a second object sees it
    EXPECT_EQ(IniFile(f).readString("VERSION", "NEWKEY", ""), QStringLiteral("x,y%z"));
    EXPECT_EQ(IniFile(f).readSection("version"), (QStringList{"version", "Channel", "newkey"}));
    EXPECT_EQ(IniFile(f).readSections(), (QStringList{"VERSION", "Config", "Update"}));
}

TEST(IniFile, NewFileAndDeletes)
{
    TempDir dir;
    const QString f = dir.file(QStringLiteral("new.ini"));
    IniFile ini(f);
    ini.writeString("DESIGN", "stylename", "Cyan Dusk");
    ini.writeInteger("UPDATE", "mode", 1);
    EXPECT_EQ(testsupport::readFile(f), QByteArray("[DESIGN]\r\nstylename=Cyan Dusk\r\n[UPDATE]\r\nmode=1\r\n"));
    ini.deleteKey("design", "STYLENAME");
    ini.eraseSection("update");
    EXPECT_EQ(testsupport::readFile(f), QByteArray("[DESIGN]\r\n"));
}

TEST(IniFile, KeepsUnixLineEndsOfAnExistingFile)
{
    TempDir dir;
    const QString f = dir.write(QStringLiteral("lf.ini"), "[A]\nx=1\n");
    IniFile(f).writeString("A", "y", "2");
    EXPECT_EQ(testsupport::readFile(f), QByteArray("[A]\nx=1\ny=2\n"));
}

TEST(IniFile, FailedWriteRaises)
{
    TempDir dir;
    IniFile ini(dir.file(QStringLiteral("no/such/folder/cfg.ini")));
    EXPECT_THROW(ini.writeString("VERSION", "channel", "beta"), platform::EInOutError);
}

} // namespace
