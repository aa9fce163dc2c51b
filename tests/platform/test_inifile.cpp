#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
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

// Byte round trips: what a write leaves in the file, down to the line ends
// and the encoding of every line. "\xe9" and "\xe4" are windows-1252 (é, ä),
// "\xc3\xa9" is UTF-8 (é).
struct BytesCase {
    const char *name;
    QByteArray before;
    const char *section;
    const char *key;
    const char16_t *value;
    QByteArray after;
};

std::ostream &operator<<(std::ostream &os, const BytesCase &c)
{
    return os << c.name;
}

class IniBytesTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(IniBytesTest, UntouchedLinesKeepTheirBytes)
{
    const BytesCase &c = GetParam();
    TempDir dir;
    const QString f = dir.write(QStringLiteral("x.ini"), c.before);
    IniFile(f).writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf16(c.value));
    EXPECT_EQ(testsupport::readFile(f), c.after);
    EXPECT_EQ(IniFile(f).readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), {}),
              QString::fromUtf16(c.value));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniBytesTest,
    ::testing::Values(
        // a file of mixed line ends: the LF lines stay LF, the CR LF lines CR LF
        BytesCase{"MixedLineEnds", "[VERSION]\nversion=1.0.4.0\r\nchannel=beta\n[CONFIG]\r\nmodules=0\n", "CONFIG",
                  "modules", u"24", "[VERSION]\nversion=1.0.4.0\r\nchannel=beta\n[CONFIG]\r\nmodules=24\n"},
        BytesCase{"NewKeyTakesTheFilesFirstLineEnd", "[VERSION]\r\nversion=1.0.4.0\n\n[CONFIG]\r\n", "VERSION",
                  "channel", u"beta", "[VERSION]\r\nversion=1.0.4.0\nchannel=beta\r\n\n[CONFIG]\r\n"},
        // an 8-bit last line without a line end is neither cut nor dropped
        BytesCase{"EightBitLastLineWithoutLineEnd", "[DESIGN]\r\nstylename=Caf\xe9", "UPDATE", "mode", u"1",
                  "[DESIGN]\r\nstylename=Caf\xe9\r\n[UPDATE]\r\nmode=1\r\n"},
        // a file mixing UTF-8 and 8-bit lines: only the line written changes
        BytesCase{"MixedEncodings", "[A]\r\nu=Caf\xc3\xa9\r\nw=Caf\xe9\r\nx=1\r\n", "A", "x", u"2",
                  "[A]\r\nu=Caf\xc3\xa9\r\nw=Caf\xe9\r\nx=2\r\n"},
        BytesCase{"EightBitLineStaysEightBit", "[A]\r\nu=Caf\xc3\xa9\r\nw=Caf\xe9\r\n", "A", "w", u"M\u00fcll \u20ac",
                  "[A]\r\nu=Caf\xc3\xa9\r\nw=M\xfcll \x80\r\n"},
        // a text the code page cannot hold goes out in UTF-8
        // 8-bit bytes that would read back as UTF-8 ("Ã¤" would become "ä") go out in UTF-8
        BytesCase{"EightBitThatWouldReadAsUtf8", "[A]\r\nw=Caf\xe9\r\n", "A", "w", u"\u00c3\u00a4",
                  "[A]\r\nw=\xc3\x83\xc2\xa4\r\n"},
        BytesCase{"EightBitLineTooNarrow", "[A]\r\nw=Caf\xe9\r\n", "A", "w", u"\u2713", "[A]\r\nw=\xe2\x9c\x93\r\n"},
        // new lines follow the file: 8-bit in an 8-bit file, UTF-8 otherwise
        BytesCase{"NewKeyInAnEightBitFile", "[A]\r\nw=Caf\xe9\r\n", "A", "n", u"\u00e4", "[A]\r\nw=Caf\xe9\r\nn=\xe4\r\n"},
        BytesCase{"NewKeyInAUtf8File", "[A]\r\nu=Caf\xc3\xa9\r\n", "A", "n", u"\u00e4",
                  "[A]\r\nu=Caf\xc3\xa9\r\nn=\xc3\xa4\r\n"},
        BytesCase{"NewKeyInAnAsciiFile", "[A]\nx=1\n", "A", "n", u"\u00e4", "[A]\nx=1\nn=\xc3\xa4\n"},
        BytesCase{"ByteOrderMarkKept", "\xef\xbb\xbf[A]\r\nx=1\r\n", "a", "X", u"\u00e4",
                  "\xef\xbb\xbf[A]\r\nx=\xc3\xa4\r\n"}),
    [](const ::testing::TestParamInfo<BytesCase> &info) { return std::string(info.param.name); });

TEST(IniFile, EightBitTextReadsAsWindows1252)
{
    TempDir dir;
    const QString f = dir.write(QStringLiteral("x.ini"), "[DESIGN]\r\nstylename=Caf\xe9\r\neuro=\x80\r\nutf=\xc3\xa4");
    IniFile ini(f);
    EXPECT_EQ(ini.readString("DESIGN", "stylename", {}), QStringLiteral("Café"));
    EXPECT_EQ(ini.readString("DESIGN", "euro", {}), QStringLiteral("€"));
    EXPECT_EQ(ini.readString("DESIGN", "utf", {}), QStringLiteral("ä"));
}

// A file that exists but cannot be read is never replaced by a write.
TEST(IniFile, UnreadableFileIsNotOverwritten)
{
    TempDir dir;
    dir.openToOthers();
    const QByteArray content = "; mine\r\n[DESIGN]\r\nstylename=Cyan Dusk\r\n";
    const QString f = dir.write(QStringLiteral("config.ini"), content);
    QFile::setPermissions(f, QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteOther);
    {
        testsupport::AsOrdinaryUser user;
        IniFile ini(f);
        EXPECT_EQ(ini.readString("DESIGN", "stylename", "def"), QStringLiteral("def"));
        try {
            ini.writeInteger("UPDATE", "mode", 1);
            FAIL() << "an unreadable file was written";
        } catch (const platform::EInOutError &e) {
            EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(f))) << e.message().toStdString();
        }
        EXPECT_THROW(ini.deleteKey("DESIGN", "stylename"), platform::EInOutError);
    }
    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(testsupport::readFile(f), content);
}

// A write that fails at any step, in a folder that refuses new files or on a
// full disk, leaves the old file whole.
TEST(IniFile, FailedWriteLeavesTheOldFileWhole)
{
    using platform::fileio::ScopedWriteFault;
    TempDir dir;
    const QString f = dir.write(QStringLiteral("config.ini"), kSample);
    for (const ScopedWriteFault::Step step :
         {ScopedWriteFault::CreateTemp, ScopedWriteFault::Write, ScopedWriteFault::Flush, ScopedWriteFault::Rename}) {
        ScopedWriteFault fault(step, 20);
        EXPECT_THROW(IniFile(f).writeString("VERSION", "channel", "stable"), platform::EInOutError) << step;
        EXPECT_EQ(testsupport::readFile(f), kSample) << step;
    }
    dir.openToOthers();
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x5555));
    {
        testsupport::AsOrdinaryUser user;
        EXPECT_THROW(IniFile(f).writeString("VERSION", "channel", "stable"), platform::EInOutError);
    }
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    EXPECT_EQ(testsupport::readFile(f), kSample);
}

TEST(IniFile, UpdateReadsAndWritesOnce)
{
    TempDir dir;
    const QString f = dir.write(QStringLiteral("u.ini"), "[FILES]\r\n0=a\r\n");
    IniFile ini(f);
    ini.beginUpdate();
    for (int i = 0; i < 300; ++i)
        ini.writeString("FILES", QString::number(i), QStringLiteral("f%1").arg(i));
    ini.deleteKey("FILES", "299");
    // reads see the batch, the disk does not yet
    EXPECT_EQ(ini.readString("files", "0", {}), QStringLiteral("f0"));
    EXPECT_FALSE(ini.valueExists("FILES", "299"));
    EXPECT_EQ(testsupport::readFile(f), QByteArray("[FILES]\r\n0=a\r\n"));
    // ... until the batch ends; a failed end leaves the old file whole
    {
        platform::fileio::ScopedWriteFault fault(platform::fileio::ScopedWriteFault::Flush);
        IniFile failing(f);
        failing.beginUpdate();
        failing.writeString("FILES", "0", "lost");
        EXPECT_THROW(failing.endUpdate(), platform::EInOutError);
    }
    EXPECT_EQ(testsupport::readFile(f), QByteArray("[FILES]\r\n0=a\r\n"));
    ini.endUpdate();
    const IniFile after(f);
    EXPECT_EQ(after.readSection("FILES").size(), 299);
    EXPECT_EQ(after.readString("FILES", "298", {}), QStringLiteral("f298"));
}

} // namespace
