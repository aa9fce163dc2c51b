// The signed list of an update's files as text: what it reads, and that it
// takes exactly one spelling of each list.
#include "platform/errors.h"
#include "updater/filelist.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <gtest/gtest.h>

using updater::FileList;

namespace {

// Builds one file line: 128 copies of a hex digit make a 64-byte SHA-512 hash, then a blank, the
// rest (size and name) and a line feed; 'A' gives 64 bytes of 0xAA, as checked below.
QByteArray hashLine(char digit, const QByteArray &rest)
{
    return QByteArray(128, digit) + ' ' + rest + '\n';
}

// Parsing and then writing must give back the same bytes, so this text is also the one spelling
// that write produces.
TEST(FileList, ReadsWhatItWrites)
{
    // Edge values: 65535 is the largest 16-bit version part, 2147483647 is 2^31-1, and the last
    // name carries non-ASCII letters, a semicolon and brackets, all of which a name may hold.
    const QByteArray text = "version=1.0.300.65535\n" + hashLine('A', "3000 taviron") + hashLine('0', "0 leer.txt")
                            + hashLine('F', "2147483647 für;[1].dat");
    const FileList list = FileList::parse(text);
    EXPECT_EQ(list.version(), (TVersion{1, 0, 300, 65535}));
    ASSERT_EQ(list.entries().size(), 3);
    EXPECT_EQ(list.entries()[0].name, QStringLiteral("taviron"));
    EXPECT_EQ(list.entries()[0].size, 3000);
    EXPECT_EQ(list.entries()[0].sha512, QByteArray(64, char(0xAA)));
    EXPECT_EQ(list.entries()[2].name, QStringLiteral("für;[1].dat"));
    EXPECT_EQ(list.entries()[2].size, 2147483647);
    EXPECT_EQ(FileList::write(list.version(), list.entries()), text);

    // find matches names exactly, letter case included.
    EXPECT_NE(list.find(QStringLiteral("leer.txt")), nullptr);
    EXPECT_EQ(list.find(QStringLiteral("Leer.txt")), nullptr);
    // missing returns the entries whose names are not among those given, in the list's own order.
    EXPECT_EQ(list.missing({QStringLiteral("taviron")}), (QStringList{"leer.txt", "für;[1].dat"}));
    // the update program may be left out: the installation may have one
    const FileList withProgram =
        FileList::parse("version=1.0.0.0\n" + hashLine('A', "1 a") + hashLine('B', "2 updater.exe"));
    EXPECT_TRUE(withProgram.missing({QStringLiteral("a")}).isEmpty());

    // an entry from a file's content
    QByteArray content = "Inhalt";
    QBuffer b(&content);
    b.open(QIODevice::ReadOnly);
    // The buffer stands at offset 3, yet entryOf gives size 6 and the hash of all of "Inhalt", so
    // it reads the content from its start.
    b.seek(3);
    const updater::FileListEntry e = FileList::entryOf(QStringLiteral("x.dat"), b);
    EXPECT_EQ(e.size, 6);
    EXPECT_EQ(e.sha512, QCryptographicHash::hash("Inhalt", QCryptographicHash::Sha512));
}

TEST(FileList, RefusesEveryOtherSpelling)
{
    // A valid entry for "a.dat" of size 3; several cases chop its line feed or put other lines
    // around it.
    const QByteArray line = hashLine('A', "3 a.dat");
    struct Case {
        const char *why;
        QByteArray text;
    };
    // Each text differs from an accepted spelling in one point, the one its why names.
    const Case cases[] = {
        {"empty", ""},
        {"no file", "version=1.0.0.0\n"},
        {"no line feed at the end", "version=1.0.0.0\n" + line.chopped(1)},
        {"carriage returns", "version=1.0.0.0\r\n" + line.chopped(1) + "\r\n"},
        {"an empty line", "version=1.0.0.0\n\n" + line},
        {"version first", line + "version=1.0.0.0\n"},
        {"short version", "version=1.0.0\n" + line},
        {"version with a leading zero", "version=1.0.0.01\n" + line},
        {"version beyond 16 bits", "version=1.0.0.70000\n" + line},
        {"blank in the version", "version= 1.0.0.0\n" + line},
        {"lower-case hash", "version=1.0.0.0\n" + QByteArray(128, 'a') + " 3 a.dat\n"},
        {"short hash", "version=1.0.0.0\n" + QByteArray(126, 'A') + " 3 a.dat\n"},
        {"two blanks", "version=1.0.0.0\n" + QByteArray(128, 'A') + "  3 a.dat\n"},
        {"size with a leading zero", "version=1.0.0.0\n" + hashLine('A', "03 a.dat")},
        {"negative size", "version=1.0.0.0\n" + hashLine('A', "-3 a.dat")},
        {"no name", "version=1.0.0.0\n" + hashLine('A', "3 ")},
        {"name with a blank", "version=1.0.0.0\n" + hashLine('A', "3 a b.dat")},
        {"name with a folder", "version=1.0.0.0\n" + hashLine('A', "3 ../a.dat")},
        {"name of the list itself", "version=1.0.0.0\n" + hashLine('A', "3 Files.lst")},
        {"name of the tokens", "version=1.0.0.0\n" + hashLine('A', "3 tokens.ini")},
        {"name like a comment", "version=1.0.0.0\n" + hashLine('A', "3 ;a.dat")},
        {"name not UTF-8", "version=1.0.0.0\n" + hashLine('A', "3 \xff.dat")},
        {"names differing in case", "version=1.0.0.0\n" + line + hashLine('B', "4 A.DAT")},
    };
    // why is streamed into the failure message, so a text that parses without throwing shows which
    // case it was.
    for (const Case &c : cases)
        EXPECT_THROW(FileList::parse(c.text), platform::EConvertError) << c.why;
}

} // namespace
