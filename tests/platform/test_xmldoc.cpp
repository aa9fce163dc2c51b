#include "platform/errors.h"
#include "platform/xmldoc.h"
#include "testsupport.h"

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
    xml::setAttr(demon, QStringLiteral("title"), QStringLiteral("neu"));
    xml::setAttr(demon, QStringLiteral("bs"), 5);
    xml::setAttr(demon, QStringLiteral("name"), QStringLiteral("B"));
    xml::setAttr(demon, QStringLiteral("hs"), QStringLiteral("-3"));
    QStringList names;
    for (pugi::xml_attribute a : demon.attributes())
        names << QString::fromUtf8(a.name()) + u'=' + QString::fromUtf8(a.value());
    EXPECT_EQ(names, (QStringList{"name=B", "title=neu", "horns=2", "bs=5", "hs=-3"}));
    EXPECT_EQ(xml::attr(demon, QStringLiteral("missing")), QString());
    EXPECT_FALSE(xml::hasAttr(demon, QStringLiteral("missing")));
}

TEST(XmlDoc, ChildByNameIsCreatedWhenMissing)
{
    XmlDocument d;
    d.loadFromString(QStringLiteral("<root><internal/></root>"));
    pugi::xml_node internal = xml::childNode(d.documentElement(), QStringLiteral("internal"));
    pugi::xml_node weapons = xml::childNode(internal, QStringLiteral("weapons"));
    ASSERT_TRUE(weapons);
    EXPECT_EQ(xml::childNode(internal, QStringLiteral("weapons")), weapons); // found, not made twice
    EXPECT_FALSE(xml::findChild(d.documentElement(), QStringLiteral("demons")));
    EXPECT_TRUE(d.saveToBytes().contains("<weapons />"));
}

TEST(XmlDoc, UnmanagedContentSurvivesLoadAndSave)
{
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
    EXPECT_EQ(d.encoding(), QStringLiteral("ISO-8859-1"));
    EXPECT_EQ(xml::attr(d.documentElement(), QStringLiteral("name")), QStringLiteral("Dämon"));
    xml::setAttr(d.documentElement(), QStringLiteral("title"), QStringLiteral("Größe"));
    d.saveToFile(f);
    EXPECT_EQ(testsupport::readFile(f),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<root name=\"D\xe4mon\" title=\"Gr\xf6\xdf"
                         "e\" />\n"));

    XmlDocument u;
    u.createDocument(QStringLiteral("root"));
    xml::setAttr(u.documentElement(), QStringLiteral("name"), QStringLiteral("Dämon"));
    EXPECT_EQ(u.saveToBytes(), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root name=\"D\xc3\xa4mon\" />\n"));
}

TEST(XmlDoc, TextsAndLocalNames)
{
    XmlDocument d;
    d.loadFromString(QStringLiteral("<root xmlns:x=\"urn:x\"><x:Demon> Blutdurst </x:Demon>frei</root>"));
    pugi::xml_node demon = d.documentElement().first_child();
    EXPECT_EQ(xml::localName(demon), QStringLiteral("Demon"));
    EXPECT_EQ(xml::text(demon), QStringLiteral(" Blutdurst "));
    EXPECT_EQ(xml::text(demon.next_sibling()), QStringLiteral("frei")); // a text node's own value
    xml::setText(demon, QStringLiteral("a<b"));
    EXPECT_EQ(xml::text(demon), QStringLiteral("a<b"));
}

TEST(XmlDoc, BadInputRaisesClearErrors)
{
    TempDir dir;
    XmlDocument d;
    try {
        d.loadFromFile(dir.write(QStringLiteral("broken.xml"), "<root>\n<demon name=\"x\">\n</root>"));
        FAIL() << "no error";
    } catch (const platform::EXmlError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("broken.xml")));
        EXPECT_TRUE(e.message().contains(QStringLiteral("Zeile 3")));
    }
    EXPECT_TRUE(d.isEmpty());
    EXPECT_THROW(d.loadFromFile(dir.file(QStringLiteral("missing.xml"))), platform::EInOutError);
    EXPECT_THROW(d.saveToFile(dir.file(QStringLiteral("no/folder/x.xml"))), platform::EInOutError);
}

} // namespace
