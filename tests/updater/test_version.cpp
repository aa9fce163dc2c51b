/*
 * Tests the updater's version helpers. They cover parsing four-part dotted text into TVersion,
 * formatting it back, ordering and equality, mapping version-source names, and reading versions
 * from an ini file and from an executable. Parameterised suites feed each text through
 * StringToVersion. The comparison cases parse both sides before comparing them. The file-based
 * tests write their inputs into a TempDir.
 */
#include "platform/errors.h"
#include "platform/versioninfo.h"
#include "testsupport.h"
#include "updater/version.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// One parse case: the input text and the four parts it must yield.
struct ParseCase {
    const char *text;
    TVersion expected;
};

// Prints the input in quotes, so a failing parameter is reported by its text.
std::ostream &operator<<(std::ostream &os, const ParseCase &c)
{
    return os << '"' << c.text << '"';
}

class VersionParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(VersionParseTest, Parses)
{
    EXPECT_EQ(StringToVersion(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// Worked wrap-around values: 70000 − 65536 = 4464, 65536 becomes 0, 65537 becomes 1, and −1
// becomes 65535.
INSTANTIATE_TEST_SUITE_P(
    Texts, VersionParseTest,
    ::testing::Values(ParseCase{"1.0.3.15", {1, 0, 3, 15}}, ParseCase{"0.0.0.0", {0, 0, 0, 0}},
                      ParseCase{"65535.65535.65535.65535", {65535, 65535, 65535, 65535}},
                      // each part keeps its low 16 bits
                      ParseCase{"1.70000.0.0", {1, 4464, 0, 0}}, ParseCase{"65536.0.0.65537", {0, 0, 0, 1}},
                      ParseCase{"-1.0.0.0", {65535, 0, 0, 0}},
                      // the integer conversion of Windows: leading blanks, hexadecimal
                      ParseCase{" 1. 2. 3. 4", {1, 2, 3, 4}}, ParseCase{"$10.0.0.0x1F", {16, 0, 0, 31}}));

class VersionParseFailTest : public ::testing::TestWithParam<const char *> {};

// Every rejected text must raise EConvertError rather than return a zero version.
TEST_P(VersionParseFailTest, RaisesConversionError)
{
    EXPECT_THROW(StringToVersion(QString::fromUtf8(GetParam())), platform::EConvertError);
}

// Rejected texts include too few or too many parts, empty parts, a non-numeric part, a prefix and
// a trailing blank. Leading blanks are accepted, but trailing ones are not. A part above the
// signed 32-bit range fails instead of keeping its low 16 bits.
INSTANTIATE_TEST_SUITE_P(Texts, VersionParseFailTest,
                         ::testing::Values("1.0.3", "1.0..3", "1.0.3.4.5", "", "1.0.3.", ".1.0.3", "1", "1.0.3.x",
                                           "v1.0.3.4", "1.0.3.4 ", "2147483648.0.0.0"));

TEST(Version, TextFormRoundTrips)
{
    EXPECT_EQ(VersionToString({1, 0, 3, 15}), QStringLiteral("1.0.3.15"));
    EXPECT_EQ(VersionToString({65535, 0, 10, 0}), QStringLiteral("65535.0.10.0"));
    // Formatting then parsing must give back the same four parts, including 256, which needs more
    // than 8 bits.
    for (const TVersion &v : {TVersion{1, 0, 3, 15}, TVersion{0, 0, 0, 0}, TVersion{65535, 1, 256, 9}})
        EXPECT_EQ(StringToVersion(VersionToString(v)), v);
}

// Holds a pair of texts and whether VersionGreater(a, b) is expected.
struct CompareCase {
    const char *a;
    const char *b;
    bool greater;
};

std::ostream &operator<<(std::ostream &os, const CompareCase &c)
{
    return os << c.a << " > " << c.b;
}

class VersionCompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(VersionCompareTest, ComparesNumbersFromMajorOn)
{
    const TVersion a = StringToVersion(QString::fromUtf8(GetParam().a));
    const TVersion b = StringToVersion(QString::fromUtf8(GetParam().b));
    EXPECT_EQ(VersionGreater(a, b), GetParam().greater);
    // All case texts are canonical, so equal versions exactly match identical texts.
    EXPECT_EQ(VersionEqual(a, b), QByteArray(GetParam().a) == GetParam().b);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, VersionCompareTest,
    ::testing::Values(CompareCase{"1.0.3.15", "1.0.3.15", false}, CompareCase{"1.1.0.0", "1.0.9.9", true},
                      CompareCase{"1.0.9.9", "1.1.0.0", false},
                      // numbers, not texts
                      CompareCase{"2.0.0.0", "10.0.0.0", false}, CompareCase{"10.0.0.0", "2.0.0.0", true},
                      CompareCase{"1.0.3.10", "1.0.3.9", true}, CompareCase{"1.0.4.0", "1.0.3.65535", true},
                      CompareCase{"1.0.3.6", "1.0.3.7", false}));

TEST(VersionSource, TextForms)
{
    // Names match without regard to case. Anything else, including "ini" or a leading blank, maps
    // to vsNone.
    struct {
        const char *text;
        TVersionSource vs;
    } const cases[] = {{"Application", vsApplication}, {"APPLICATION", vsApplication}, {"inifile", vsInifile},
                       {"INIFILE", vsInifile}, {"IniFile", vsInifile}, {"ini", vsNone},
                       {"None", vsNone}, {"", vsNone}, {" inifile", vsNone}};
    for (const auto &c : cases)
        EXPECT_EQ(StringToVersionSource(QString::fromUtf8(c.text)), c.vs) << '"' << c.text << '"';

    EXPECT_EQ(VersionSourceToString(vsNone), QStringLiteral("None"));
    EXPECT_EQ(VersionSourceToString(vsApplication), QStringLiteral("Application"));
    EXPECT_EQ(VersionSourceToString(vsInifile), QStringLiteral("Inifile"));
    // An enum value outside the known ones formats as "None".
    EXPECT_EQ(VersionSourceToString(static_cast<TVersionSource>(7)), QStringLiteral("None"));
}

TEST(ReadIniVersion, ReadsTheVersionSection)
{
    TempDir dir;
    EXPECT_EQ(ReadIniVersion(dir.write("cfg.ini", "[VERSION]\r\nversion=1.0.3.15\r\nchannel=beta\r\n")),
              (TVersion{1, 0, 3, 15}));
    // Section and key match without regard to case, and blanks around the value are dropped.
    EXPECT_EQ(ReadIniVersion(dir.write("case.ini", "[version]\r\nVERSION = 2.1.0.7 \r\n")), (TVersion{2, 1, 0, 7}));
    // missing file or key: 0.0.0.0
    EXPECT_EQ(ReadIniVersion(dir.file("none.ini")), (TVersion{0, 0, 0, 0}));
    // A version key under another section is ignored.
    EXPECT_EQ(ReadIniVersion(dir.write("nokey.ini", "[VERSION]\r\nchannel=beta\r\n[CONFIG]\r\nversion=3.0.0.0\r\n")),
              (TVersion{0, 0, 0, 0}));
    // A malformed value raises EConvertError; it does not fall back to 0.0.0.0.
    EXPECT_THROW(ReadIniVersion(dir.write("bad.ini", "[VERSION]\r\nversion=1.0.3\r\n")), platform::EConvertError);
}

TEST(GetExeFileVersion, OwnExecutableCarriesTheBuildVersion)
{
    // Takes the expected build version from the platform version info.
    const TVersion built = StringToVersion(platform::versioninfo::fileVersion());
    EXPECT_EQ(VersionToString(built), QStringLiteral("1.0.4.0"));
    EXPECT_EQ(GetExeFileVersion(QCoreApplication::applicationFilePath()), built);

    TempDir dir;
    // A file holding only "MZ", and a missing file, both give 0.0.0.0.
    EXPECT_EQ(GetExeFileVersion(dir.write("other.exe", "MZ")), (TVersion{0, 0, 0, 0}));
    EXPECT_EQ(GetExeFileVersion(dir.file("missing.exe")), (TVersion{0, 0, 0, 0}));
}

} // namespace
