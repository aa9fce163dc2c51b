/*
 * Tests XmlDocument, a pugixml document with loading and saving around it, and the xml helpers
 * that read and edit nodes through QString. The tests load a file or a string, edit it through the
 * helpers or through pugixml directly, and compare the saved bytes with exact expectations.
 * Content the program did not touch keeps its bytes, a file is written in the charset it was read
 * in, and characters that charset cannot hold become character references. Bad input raises
 * EXmlError with a German message naming the file, line and column, and a failed load leaves the
 * document empty; file problems raise EInOutError, and a failed save leaves the old file as it
 * was.
 */
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/xmldoc.h"
#include "testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

using platform::XmlDocument;
namespace xml = platform::xml;
using testsupport::TempDir;

namespace {

TEST(XmlDoc, SetAttributeKeepsOrder)
{
    XmlDocument d;
    d.loadFromString(QStringLiteral("<root><demon name=\"A\" title=\"t\" horns=\"2\"/></root>"));
    pugi::xml_node demon = d.documentElement().child("demon");
    // An existing attribute keeps its place when its value changes, and a new one goes to the end;
    // the int overload writes the number in decimal.
    xml::setAttr(demon, QStringLiteral("title"), QStringLiteral("neu"));
    xml::setAttr(demon, QStringLiteral("bs"), 5);
    xml::setAttr(demon, QStringLiteral("name"), QStringLiteral("B"));
    xml::setAttr(demon, QStringLiteral("hs"), QStringLiteral("-3"));
    QStringList names;
    for (pugi::xml_attribute a : demon.attributes())
        names << QString::fromUtf8(a.name()) + u'=' + QString::fromUtf8(a.value());
    EXPECT_EQ(names, (QStringList{"name=B", "title=neu", "horns=2", "bs=5", "hs=-3"}));
    // A missing attribute reads as an empty QString, and hasAttr answers whether it is there.
    EXPECT_EQ(xml::attr(demon, QStringLiteral("missing")), QString());
    EXPECT_FALSE(xml::hasAttr(demon, QStringLiteral("missing")));
}

TEST(XmlDoc, ChildByNameIsCreatedWhenMissing)
{
    XmlDocument d;
    d.loadFromString(QStringLiteral("<root><internal/></root>"));
    // childNode finds the named child or appends it when it is missing, and a second call returns
    // the same node; findChild only looks, and here returns a null node.
    pugi::xml_node internal = xml::childNode(d.documentElement(), QStringLiteral("internal"));
    pugi::xml_node weapons = xml::childNode(internal, QStringLiteral("weapons"));
    ASSERT_TRUE(weapons);
    EXPECT_EQ(xml::childNode(internal, QStringLiteral("weapons")), weapons); // found, not made twice
    EXPECT_FALSE(xml::findChild(d.documentElement(), QStringLiteral("demons")));
    // The new child has no content and is saved as a self-closing tag.
    EXPECT_TRUE(d.saveToBytes().contains("<weapons />"));
}

TEST(XmlDoc, UnmanagedContentSurvivesLoadAndSave)
{
    // The input mixes a declaration, a comment before the root, tab indentation, an escaped
    // ampersand, a nested comment and a processing instruction; the saved file must equal it byte
    // for byte.
    const QByteArray original = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<!-- shipped with Taviron -->\n"
                                "<root version=\"1.0\">\n"
                                "\t<internal>\n"
                                "\t\t<weapons>\n"
                                "\t\t\t<w tp=\"1W6+4\">Schwert</w>\n"
                                "\t\t</weapons>\n"
                                "\t\t<custom a=\"1\" b=\"2\">\n"
                                "\t\t\t<!-- kept -->\n"
                                "\t\t\t<deep>Text mit Ümlaut &amp; Zeichen</deep>\n"
                                "\t\t</custom>\n"
                                "\t</internal>\n"
                                "\t<?companion data?>\n"
                                "</root>\n";
    TempDir dir;
    const QString in = dir.write(QStringLiteral("in.xml"), original);
    XmlDocument d;
    d.loadFromFile(in);
    const QString out = dir.file(QStringLiteral("out.xml"));
    d.saveToFile(out);
    EXPECT_EQ(testsupport::readFile(out), original);
}

TEST(XmlDoc, DeclaredEncodingIsKept)
{
    TempDir dir;
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<root name=\"D\xe4mon\" />\n";
    const QString f = dir.write(QStringLiteral("latin1.xml"), latin1);
    XmlDocument d;
    d.loadFromFile(f);
    // encoding() gives the declared name as it is written in the file.
    EXPECT_EQ(d.encoding(), QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(xml::attr(d.documentElement(), QStringLiteral("name")), QStringLiteral("Dämon"));
    // The added value is written in the declared single-byte charset, not in UTF-8, and the
    // attributes keep their order.
    xml::setAttr(d.documentElement(), QStringLiteral("title"), QStringLiteral("Größe"));
    d.saveToFile(f);
    EXPECT_EQ(testsupport::readFile(f),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<root name=\"D\xe4mon\" title=\"Gr\xf6\xdf"
                         "e\" />\n"));

    XmlDocument u;
    // A document created in code gets a UTF-8 declaration.
    u.createDocument(QStringLiteral("root"));
    xml::setAttr(u.documentElement(), QStringLiteral("name"), QStringLiteral("Dämon"));
    EXPECT_EQ(u.saveToBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root name=\"D\xc3\xa4mon\" />\n"));
}

TEST(XmlDoc, TextsAndLocalNames)
{
    XmlDocument d;
    d.loadFromString(QStringLiteral("<root xmlns:x=\"urn:x\"><x:Demon> Blutdurst </x:Demon>frei</root>"));
    pugi::xml_node demon = d.documentElement().first_child();
    // localName drops the namespace prefix; text returns the element's text with its surrounding
    // blanks kept, and on a text node it returns that node's own value.
    EXPECT_EQ(xml::localName(demon), QStringLiteral("Demon"));
    EXPECT_EQ(xml::text(demon), QStringLiteral(" Blutdurst "));
    EXPECT_EQ(xml::text(demon.next_sibling()), QStringLiteral("frei")); // a text node's own value
    // setText stores the raw string, so the '<' reads back unchanged.
    xml::setText(demon, QStringLiteral("a<b"));
    EXPECT_EQ(xml::text(demon), QStringLiteral("a<b"));
}

// The errors a user sees: German, with the file's full path and the place.
struct BadXmlCase {
    // Also serves as the test instance's name, so it must be a valid identifier and unique among
    // the cases.
    const char *name;
    QByteArray content;
    const char *message; // after 'Die XML-Datei "<path>" ist fehlerhaft: '
};

std::ostream &operator<<(std::ostream &os, const BadXmlCase &c)
{
    return os << c.name;
}

class XmlBadInputTest : public ::testing::TestWithParam<BadXmlCase> {};

TEST_P(XmlBadInputTest, RaisesAGermanErrorNamingTheFile)
{
    const BadXmlCase &c = GetParam();
    TempDir dir;
    const QString f = dir.write(QStringLiteral("data.xml"), c.content);
    XmlDocument d;
    try {
        d.loadFromFile(f);
        FAIL() << "no error";
    } catch (const platform::EXmlError &e) {
        // The path in the message uses native separators, and the case's text follows the fixed
        // prefix.
        EXPECT_EQ(e.message(), QStringLiteral("Die XML-Datei \"%1\" ist fehlerhaft: %2")
                                   .arg(QDir::toNativeSeparators(f), QString::fromUtf8(c.message)));
    }
    // After the failed load the document is empty, not half filled.
    EXPECT_TRUE(d.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlBadInputTest,
    ::testing::Values(
        BadXmlCase{"Empty", "", "Kein Dokumentelement gefunden (die Datei ist leer oder enthält nur Kommentare) "
                                "(Zeile 1, Spalte 1)."},
        BadXmlCase{"TagsMismatch", "<root>\n<demon name=\"x\">\n</root>",
                   "Start- und End-Tag passen nicht zueinander (Zeile 3, Spalte 3)."},
        BadXmlCase{"BadAttribute", "<root>\n  <demon name=x/>\n</root>", "Fehlerhaftes Attribut (Zeile 2, Spalte 15)."},
        BadXmlCase{"CutShort", "<root>\n\t<demons>\n\t\t<demon name=\"a\" />\n",
                   "Die Datei endet, bevor alle Elemente geschlossen sind (Zeile 3, Spalte 21)."},
        BadXmlCase{"BadEndTag", "<root></root x>", "Fehlerhaftes End-Tag (Zeile 1, Spalte 14)."},
        // a comment that could not be written back unchanged
        BadXmlCase{"DoubleHyphenInComment", "<root>\n<weapons><!-- alt -- neu --></weapons>\n</root>",
                   "Ein Kommentar enthält \"--\" (Zeile 2, Spalte 14)."},
        BadXmlCase{"CommentEndingInHyphen", "<root><!-- x---></root>", "Ein Kommentar enthält \"--\" (Zeile 1, Spalte 11)."},
        BadXmlCase{"BadCommentFirstInTheFile", "<!-- a -- b --><root/>",
                   "Ein Kommentar enthält \"--\" (Zeile 1, Spalte 5)."},
        BadXmlCase{"BadCommentAfterExclamationMarks", "<root a=\"!\">Halt!!<!-- a -- b --></root>",
                   "Ein Kommentar enthält \"--\" (Zeile 1, Spalte 23)."},
        // a reference beyond Unicode, which Latin-1 could not write back
        BadXmlCase{"ReferenceToNoCharacter", "<?xml version=\"1.0\" encoding=\"latin1\"?>\n<root>\xe4&#99999999;</root>",
                   "Ein Zeichenverweis nennt kein gültiges Zeichen (Zeile 2, Spalte 7)."}),
    [](const ::testing::TestParamInfo<BadXmlCase> &info) { return std::string(info.param.name); });

// A missing file gets its own German message; a folder given as a file, and a save into a folder
// that does not exist, raise EInOutError too.
TEST(XmlDoc, MissingAndUnwritableFilesRaiseInOutErrors)
{
    TempDir dir;
    XmlDocument d;
    const QString missing = dir.file(QStringLiteral("missing.xml"));
    try {
        d.loadFromFile(missing);
        FAIL() << "no error";
    } catch (const platform::EInOutError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(QDir::toNativeSeparators(missing)));
    }
    EXPECT_THROW(d.loadFromFile(dir.path()), platform::EInOutError); // a folder
    d.loadFromString(QStringLiteral("<root/>"));
    EXPECT_THROW(d.saveToFile(dir.file(QStringLiteral("no/folder/x.xml"))), platform::EInOutError);
}

// A save that fails at any step leaves the old file whole.
TEST(XmlDoc, FailedSaveLeavesTheOldFileWhole)
{
    using platform::fileio::ScopedWriteFault;
    TempDir dir;
    const QByteArray old = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root a=\"1\" />\n";
    const QString f = dir.write(QStringLiteral("data.xml"), old);
    XmlDocument d;
    d.loadFromFile(f);
    xml::setAttr(d.documentElement(), QStringLiteral("a"), QString(4000, u'x'));
    // A fault is injected in turn when making the temporary file, writing, flushing and renaming;
    // after each one the old file must still read back unchanged.
    for (const ScopedWriteFault::Step step :
         {ScopedWriteFault::CreateTemp, ScopedWriteFault::Write, ScopedWriteFault::Flush, ScopedWriteFault::Rename}) {
        ScopedWriteFault fault(step, 1000);
        EXPECT_THROW(d.saveToFile(f), platform::EInOutError) << step;
        EXPECT_EQ(testsupport::readFile(f), old) << step;
    }
    dir.openToOthers();
    // 0x5555 leaves read and execute for every class of user but no write bit, so an ordinary user
    // cannot create or replace files in the folder; 0x7777 gives all the bits back before the old
    // file is read.
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x5555));
    {
        testsupport::AsOrdinaryUser user;
        EXPECT_THROW(d.saveToFile(f), platform::EInOutError);
    }
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    EXPECT_EQ(testsupport::readFile(f), old);
}

// 8-bit files are read in their declared encoding and written back in it;
// what the encoding cannot hold becomes a character reference. Byte for
// byte, and the same again after a second round.
struct EncodingCase {
    const char *declared;
    QByteArray name;    // the bytes of "Äsk" in that encoding
    QByteArray written; // the bytes of "Äsk €✓" in that encoding
};

std::ostream &operator<<(std::ostream &os, const EncodingCase &c)
{
    return os << c.declared;
}

class XmlEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(XmlEncodingTest, RoundTripsByteForByte)
{
    const EncodingCase &c = GetParam();
    // The declared name is written as given, so each spelling variant must come back verbatim in
    // the saved head.
    const QByteArray head = QByteArray("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?>\n";
    TempDir dir;
    const QString f = dir.write(QStringLiteral("data.xml"), head + "<root name=\"" + c.name + "\">" + c.name + "</root>\n");
    XmlDocument d;
    d.loadFromFile(f);
    EXPECT_EQ(xml::attr(d.documentElement(), QStringLiteral("name")), QStringLiteral("Äsk"));
    EXPECT_EQ(xml::text(d.documentElement()), QStringLiteral("Äsk"));

    xml::setAttr(d.documentElement(), QStringLiteral("name"), QStringLiteral("Äsk €✓"));
    xml::setText(d.documentElement(), QStringLiteral("Äsk €✓"));
    d.saveToFile(f);
    const QByteArray expected = head + "<root name=\"" + c.written + "\">" + c.written + "</root>\n";
    EXPECT_EQ(testsupport::readFile(f), expected);

    XmlDocument again;
    // Reading the references back and saving again must give the same bytes, so a second round
    // changes nothing.
    again.loadFromFile(f);
    EXPECT_EQ(xml::attr(again.documentElement(), QStringLiteral("name")), QStringLiteral("Äsk €✓"));
    again.saveToFile(f);
    EXPECT_EQ(testsupport::readFile(f), expected);
}

// windows-1252 has one byte for the euro sign, so only the check mark becomes a reference; the
// Latin-1 spellings need references for both, US-ASCII needs one for Ä as well, and UTF-8 needs
// none.
INSTANTIATE_TEST_SUITE_P(
    Declared, XmlEncodingTest,
    ::testing::Values(EncodingCase{"windows-1252", "\xc4sk", "\xc4sk \x80&#10003;"},
                      EncodingCase{"latin-1", "\xc4sk", "\xc4sk &#8364;&#10003;"},
                      EncodingCase{"iso8859-1", "\xc4sk", "\xc4sk &#8364;&#10003;"},
                      EncodingCase{"ISO-8859-1", "\xc4sk", "\xc4sk &#8364;&#10003;"},
                      EncodingCase{"us-ascii", "&#196;sk", "&#196;sk &#8364;&#10003;"},
                      EncodingCase{"utf-8", "\xc3\x84sk", "\xc3\x84sk \xe2\x82\xac\xe2\x9c\x93"}));

TEST(XmlDoc, CharactersOutsideTheEncodingInOtherPlaces)
{
    XmlDocument d;
    d.loadFromString(QStringLiteral("<?xml version=\"1.0\" encoding=\"latin1\"?><root><![CDATA[a]]></root>"));
    // The literal is split after \xac so that b is not read as part of the hex escape.
    d.documentElement().first_child().set_value("a\xe2\x82\xac" "b"); // "a€b" in a CDATA section
    // A CDATA section cannot hold a reference, so the save splits it and puts the reference
    // between the two halves.
    EXPECT_EQ(d.saveToBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"latin1\"?>\n"
                                          "<root><![CDATA[a]]>&#8364;<![CDATA[b]]></root>\n"));
    // a name or a comment cannot take a reference: the save refuses
    d.documentElement().append_child(pugi::node_comment).set_value("\xe2\x82\xac");
    EXPECT_THROW(d.saveToBytes(), platform::EXmlError);
}

// A carriage return in a text reads back as itself, not as a line feed.
TEST(XmlDoc, CarriageReturnInTextSurvivesASave)
{
    TempDir dir;
    // The carriage returns are written as &#13; because a literal one would turn into a line feed
    // on reading; the save must write them back as references.
    const QByteArray content = "<?xml version=\"1.0\"?>\n<root a=\"x&#13;y\">Ost&#13;station</root>\n";
    const QString f = dir.write(QStringLiteral("cr.xml"), content);
    XmlDocument d;
    d.loadFromFile(f);
    d.saveToFile(f);
    EXPECT_EQ(testsupport::readFile(f), content);
    d.loadFromFile(f);
    // After the second load the text holds a real carriage return.
    EXPECT_EQ(xml::text(d.documentElement()), QStringLiteral("Ost\rstation"));
}

TEST(XmlDoc, Utf16FileIsWrittenInUtf16)
{
    TempDir dir;
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<root name=\"Äsk\" />\n");
    // Builds UTF-16 little-endian by hand: the FF FE byte order mark, then each code unit as its
    // low byte followed by its high byte.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    const QString f = dir.write(QStringLiteral("utf16.xml"), bytes);
    XmlDocument d;
    d.loadFromFile(f);
    EXPECT_EQ(xml::attr(d.documentElement(), QStringLiteral("name")), QStringLiteral("Äsk"));
    d.saveToFile(f);
    // The saved file matches byte for byte, the byte order mark included.
    EXPECT_EQ(testsupport::readFile(f), bytes);
}

// What comes before the document element stays as it was: a byte order
// mark, or no declaration at all.
TEST(XmlDoc, ByteOrderMarkAndMissingDeclarationAreKept)
{
    TempDir dir;
    // One case has a UTF-8 byte order mark before the declaration; the other has no declaration
    // and UTF-8 content.
    for (const QByteArray &original : {QByteArray("\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root />\n"),
                                      QByteArray("<root a=\"\xc3\xa4\" />\n")}) {
        const QString f = dir.write(QStringLiteral("x.xml"), original);
        XmlDocument d;
        d.loadFromFile(f);
        d.saveToFile(f);
        EXPECT_EQ(testsupport::readFile(f), original);
    }
}

// The same encoding as the loop above, with the byte order mark optional so that a file without
// one can be built.
QByteArray utf16le(const QString &text, bool bom)
{
    QByteArray bytes = bom ? QByteArray("\xFF\xFE", 2) : QByteArray();
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// A file is written back in the charset it was read in, so that the next
// reading takes the same one: the charset comes from the declaration the
// parser found (an instruction that only looks like one names none), and a
// byte order mark outweighs what a declaration says. What the program did
// not change keeps its bytes, comments and instructions included, and a
// second round changes nothing.
TEST(XmlDoc, FilesKeepTheCharsetTheyWereReadIn)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        XmlDocument::Charset charset;
    };
    // Each case names the charset the load must report: a real declaration decides, a byte order
    // mark overrules it, UTF-16 is found without a mark, and a UTF-16 declaration over UTF-8 bytes
    // gives UTF-8.
    const Case cases[] = {
        {"Latin-1 declared",
         "<?xml version=\"1.0\" encoding=\"iso8859-1\"?>\n<!-- D\xe4mon -->\n<?pi \xe4?>\n<root name=\"\xc4sk\">\xc4sk</root>\n",
         XmlDocument::Charset::Latin1},
        {"an instruction that only looks like a declaration",
         "<?xml\x91\x91 encoding=\"iso8859-1\"?>\n<root name=\"\xc3\x84sk\">\xc3\x84sk</root>\n",
         XmlDocument::Charset::Utf8},
        {"a UTF-8 byte order mark before a Latin-1 declaration",
         "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"latin1\"?>\n<root name=\"\xc3\x84sk\">\xc3\x84sk</root>\n",
         XmlDocument::Charset::Utf8},
        {"UTF-16 without a byte order mark",
         utf16le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<root name=\"Äsk\">Äsk</root>\n"), false),
         XmlDocument::Charset::Utf16Le},
        {"UTF-16 declared but written in UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<root name=\"\xc3\x84sk\">\xc3\x84sk</root>\n",
         XmlDocument::Charset::Utf8},
    };
    TempDir dir;
    for (const Case &c : cases) {
        const QString f = dir.write(QStringLiteral("data.xml"), c.bytes);
        // The second round reads the file the first one wrote, so any drift in the bytes would
        // show.
        for (int round = 1; round <= 2; ++round) {
            XmlDocument d;
            d.loadFromFile(f);
            EXPECT_EQ(d.charset(), c.charset) << c.what;
            EXPECT_EQ(xml::attr(d.documentElement(), QStringLiteral("name")), QStringLiteral("Äsk")) << c.what;
            EXPECT_EQ(xml::text(d.documentElement()), QStringLiteral("Äsk")) << c.what;
            d.saveToFile(f);
            EXPECT_EQ(testsupport::readFile(f), c.bytes) << c.what << ", round " << round;
        }
    }
}

// A carriage return written as a reference in a text stays one, wherever
// the text stands: also behind a document type whose internal subset holds
// a comment with a quote in it, and between two top-level elements. Bytes
// that are no UTF-8 beside it stay as they are ("\xc0\x8d" is no carriage
// return).
TEST(XmlDoc, CarriageReturnReferencesSurvive)
{
    // The document-type cases check that a quote inside a comment in the internal subset, or "]>"
    // inside an entity value, does not end the subset early and hide the references after it.
    const char *const cases[] = {
        "<c>\xc0\x8d&#13;\xff</c>\n",
        "<!DOCTYPE b [<!-- ' -->]>\n<c>x&#13;y</c>\n",
        "<a />\n<!DOCTYPE b [<!-- ' -->]>\n<c>x&#13;y</c>\n",
        "<?xml version=\"1.0\" encoding=\"latin1\"?>\n<!DOCTYPE b [<!-- \" -->]>\n<c>\xe4&#13;&#8364;</c>\n",
        "<a />\n<!DOCTYPE b [<!ENTITY e \"]>\">]>\n<c a=\"&#13;\"><![CDATA[x]]>&#13;<![CDATA[y]]></c>\n",
    };
    TempDir dir;
    for (const char *original : cases) {
        const QString f = dir.write(QStringLiteral("cr.xml"), original);
        XmlDocument d;
        d.loadFromFile(f);
        d.saveToFile(f);
        EXPECT_EQ(testsupport::readFile(f), QByteArray(original));
    }
}

} // namespace
