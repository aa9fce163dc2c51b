// Snapshots in their XML element "fighterdata": golden files for writing
// and tolerant reading, the reader's errors, and the export's file name.

#include "fight/combatant.h"
#include "fight/fighterinternaldata.h"
#include "fight/fightfiles.h"
#include "platform/errors.h"
#include "platform/xmldoc.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Builds the fixture folder of one golden case under "fighterdata", with a trailing slash so that
// "input.xml" or "expected.xml" can be appended directly; for example "rewrite" gives the fixture
// path "fighterdata/rewrite/".
QString goldenDir(const char *c)
{
    return testsupport::fixture(QStringLiteral("fighterdata/%1/").arg(QLatin1String(c)));
}

// The first "fighterdata" element: the document element or its child.
pugi::xml_node fighterElement(const platform::XmlDocument &doc)
{
    // Only the root and its direct children are looked at; when the root has another name and no
    // child is called "fighterdata", child() gives a null node.
    const pugi::xml_node root = doc.documentElement();
    return QLatin1String(root.name()) == u"fighterdata" ? root : root.child("fighterdata");
}

// Counts only direct children of n that carry exactly this name, by walking next_sibling(name)
// from the first one; with no such child the loop never runs and the count is 0.
int childCount(pugi::xml_node n, const char *name)
{
    int k = 0;
    for (pugi::xml_node c = n.child(name); c; c = c.next_sibling(name))
        ++k;
    return k;
}

// ---------------------------------------------------------------------------
// Golden files: each folder holds input.xml and expected.xml.

enum class Write {
    InPlace, // the snapshot read is written back into its own element
    Export,  // the snapshot read is written as a fresh single-fighter file
};

// One row of the golden table: the folder under "fighterdata" that holds input.xml and
// expected.xml, and which of the two writers produces the output.
struct GoldenCase {
    const char *folder;
    Write write;
};

// Lets gtest print a case by its folder name in test names and failure messages.
std::ostream &operator<<(std::ostream &os, const GoldenCase &c)
{
    return os << c.folder;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

// Reads the snapshot from input.xml, writes it with the chosen writer, and compares the bytes with
// expected.xml. It then reads those bytes again and requires a snapshot equal to the first, so for
// these files reading and writing undo each other.
TEST_P(Golden, ReadThenWriteGivesTheExpectedFile)
{
    const GoldenCase &c = GetParam();
    platform::XmlDocument doc;
    doc.loadFromFile(goldenDir(c.folder) + QStringLiteral("input.xml"));
    TFighterInternalData d;
    d.ReadFromXML(fighterElement(doc));

    QByteArray written;
    if (c.write == Write::InPlace) {
        // The in-place branch writes into the same element it read from, so the bytes compared are
        // the whole input document after WriteToXML.
        d.WriteToXML(fighterElement(doc));
        written = doc.saveToBytes();
        // Writing the same snapshot again changes nothing: still one
        // "aktionen" and one "statuslist".
        d.WriteToXML(fighterElement(doc));
        // A second WriteToXML must replace the lists it wrote, not add to them; the child counts
        // of 1 below check this.
        EXPECT_EQ(doc.saveToBytes(), written);
        EXPECT_EQ(childCount(fighterElement(doc), "aktionen"), 1);
        EXPECT_EQ(childCount(fighterElement(doc), "statuslist"), 1);
    } else {
        platform::XmlDocument out;
        // The export branch starts from an empty document, so the output holds only what
        // writeExportDocument builds from the snapshot.
        fightfiles::writeExportDocument(out.doc(), d);
        written = out.saveToBytes();
    }
    // Both sides are compared as std::string, so a mismatch prints as text.
    EXPECT_EQ(written.toStdString(),
              testsupport::readFile(goldenDir(c.folder) + QStringLiteral("expected.xml")).toStdString());

    // What was written reads back as the same snapshot.
    platform::XmlDocument again;
    // The written bytes are decoded as UTF-8 and parsed again.
    again.loadFromString(QString::fromUtf8(written));
    TFighterInternalData back;
    back.ReadFromXML(fighterElement(again));
    EXPECT_EQ(back, d);
}

INSTANTIATE_TEST_SUITE_P(Files, Golden,
                         ::testing::Values(GoldenCase{"rewrite", Write::InPlace}, GoldenCase{"tolerant", Write::Export},
                                           GoldenCase{"escaping", Write::Export}));

TEST(FighterXml, TolerantReadingAsTheGoldenFileShows)
{
    // The values behind the "tolerant" golden file, spelled out.
    platform::XmlDocument doc;
    doc.loadFromFile(goldenDir("tolerant") + QStringLiteral("input.xml"));
    TFighterInternalData d;
    // Number is set before reading and checked afterwards, which shows that ReadFromXML leaves
    // fields outside the element untouched.
    d.Number = 6;
    d.ReadFromXML(fighterElement(doc));
    EXPECT_EQ(d.Number, 6); // not part of the element
    // A negative LeP is read as it stands.
    EXPECT_EQ(d.LeP, -3);
    EXPECT_EQ(d.LePMax, 28);
    EXPECT_EQ(d.weapon, (TFighterWeapon{.name = QStringLiteral("Skraja"), .tp = QString(), .at = 11, .pa = 7}));
    EXPECT_EQ(d.Wunden, (TWunden{0, 255, 0, 255, 1, 0, 0, 2}));
    // Actions keep their file order, each with its own "available" flag.
    EXPECT_EQ(d.ActionArray, (QList<TAktionInternal>{{0, true}, {-8, false}, {-4, true}}));
    ASSERT_EQ(d.StatusArray.size(), 3);
    EXPECT_TRUE(d.StatusArray[0].canfight);
    // A status without an end message reads as an empty string.
    EXPECT_EQ(d.StatusArray[0].endmsg, QString());
    EXPECT_TRUE(d.StatusArray[1].canfight); // "2"
    EXPECT_FALSE(d.StatusArray[2].canfight);
    EXPECT_EQ(d.StatusArray[2].zfp, 1);
}

// A combatant that has only been named writes its children in a fixed order, one available main
// action with the value 0, and an empty "statuslist".
TEST(FighterXml, AFreshCombatantWritesItsMainActionAndAnEmptyStatusList)
{
    fight::Combatant f;
    f.setKname(QStringLiteral("Alrik"));
    pugi::xml_document doc;
    pugi::xml_node e = doc.append_child("fighterdata");
    f.CreateInternalData().WriteToXML(e);
    QStringList children;
    for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
        children.append(QString::fromUtf8(c.name()));
    // The names are joined in document order, so writing any child in another order fails this
    // check.
    EXPECT_EQ(children.join(u' '), QStringLiteral("lep aup asp weapon ini rs ws wunden aktionen statuslist"));
    const pugi::xml_node aktion = e.child("aktionen").first_child();
    EXPECT_STREQ(aktion.child_value(), "0");
    EXPECT_STREQ(aktion.attribute("available").value(), "1");
    EXPECT_FALSE(aktion.next_sibling());
    EXPECT_FALSE(e.child("statuslist").first_child());
}

TEST(FighterXml, MissingListsReadAsEmpty)
{
    platform::XmlDocument doc;
    doc.loadFromString(QStringLiteral(
        "<fighterdata><lep max=\"1\">1</lep><aup max=\"1\">1</aup><asp max=\"0\">0</asp>"
        "<weapon at=\"1\" pa=\"1\"/><ini basis=\"1\" dice=\"0\" mod=\"0\"/><rs>0</rs><ws>1</ws>"
        "<wunden w0=\"0\" w1=\"0\" w2=\"0\" w3=\"0\" w4=\"0\" w5=\"0\" w6=\"0\" w7=\"0\"/></fighterdata>"));
    TFighterInternalData d;
    // The list is filled beforehand, so an empty result shows that reading replaces the list
    // rather than keeping the old one.
    d.ActionArray = {{0, true}};
    d.ReadFromXML(doc.documentElement());
    EXPECT_TRUE(d.ActionArray.isEmpty());
    EXPECT_TRUE(d.StatusArray.isEmpty());
    // Without a "name" attribute the name reads as empty.
    EXPECT_EQ(d.kname, QString());
}

// ---------------------------------------------------------------------------
// Errors: a clear message, and the snapshot stays as it was.

const char *const kValid =
    "<fighterdata name=\"Alrik\"><lep max=\"30\">25</lep><aup max=\"30\">30</aup><asp max=\"0\">0</asp>"
    "<weapon at=\"12\" pa=\"10\" tp=\"1W6+4\">Schwert</weapon><ini basis=\"10\" dice=\"0\" mod=\"0\"/>"
    "<rs>2</rs><ws>7</ws><wunden w0=\"0\" w1=\"0\" w2=\"0\" w3=\"0\" w4=\"0\" w5=\"0\" w6=\"0\" w7=\"0\"/>"
    "<aktionen><aktion available=\"1\">0</aktion><aktion>-4</aktion></aktionen>"
    "<statuslist><status aktionen=\"3\" inimod=\"0\" atmod=\"0\" pamod=\"0\" canfight=\"1\" msg=\"\" zfw=\"0\" "
    "zfp=\"0\">Blitz</status></statuslist></fighterdata>";

// One broken variant of kValid. The table shows the message rules: the fighter is named by its
// "name" attribute, and empty quotes appear when that attribute is gone. Then come the element,
// the attribute if there is one, and for list entries their place counted from 1. An element name
// in other capitals counts as missing, and a number beyond int range, such as 99999999999, is not
// a valid integer.
struct BadCase {
    const char *replace; // in kValid
    const char *with;
    const char *message;
};

std::ostream &operator<<(std::ostream &os, const BadCase &c)
{
    return os << c.replace << " -> " << c.with;
}

class BadElement : public ::testing::TestWithParam<BadCase> {};

// Reads a broken variant into a snapshot taken from a named combatant with LeP 17. It expects an
// EConvertError with the exact message, and a snapshot equal to the copy made before reading.
TEST_P(BadElement, NamesThePlaceAndChangesNothing)
{
    const BadCase &c = GetParam();
    QString xml = QString::fromUtf8(kValid);
    // This guard stops a row whose text is not in kValid from quietly testing the valid document.
    ASSERT_TRUE(xml.contains(QString::fromUtf8(c.replace)));
    // QString::replace changes every occurrence; each text in the table occurs once in kValid.
    xml.replace(QString::fromUtf8(c.replace), QString::fromUtf8(c.with));
    platform::XmlDocument doc;
    doc.loadFromString(xml);

    fight::Combatant before;
    before.setKname(QStringLiteral("Vorher"));
    before.setLeP(17);
    TFighterInternalData d = before.CreateInternalData();
    const TFighterInternalData kept = d;
    try {
        d.ReadFromXML(doc.documentElement());
        FAIL() << "no error";
    } catch (const platform::EConvertError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
    }
    // Several broken parts come after elements that read without trouble, such as "ws" after
    // "lep", so equality here shows that a failed read assigns nothing.
    EXPECT_EQ(d, kept);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, BadElement, ::testing::Values(
    BadCase{"<rs>2</rs>", "", "Kämpfer \"Alrik\": Das Element \"rs\" fehlt."},
    BadCase{"<wunden w0", "<Wunden w0", "Kämpfer \"Alrik\": Das Element \"wunden\" fehlt."},
    BadCase{"<lep max=\"30\">", "<lep>", "Kämpfer \"Alrik\", Element \"lep\": Das Attribut \"max\" fehlt."},
    BadCase{"max=\"30\">25", "max=\"x\">25", "Kämpfer \"Alrik\", Element \"lep\", Attribut \"max\": 'x' ist kein gültiger Integerwert"},
    BadCase{">25<", ">2 5<", "Kämpfer \"Alrik\", Element \"lep\": '2 5' ist kein gültiger Integerwert"},
    BadCase{" pa=\"10\"", "", "Kämpfer \"Alrik\", Element \"weapon\": Das Attribut \"pa\" fehlt."},
    BadCase{"dice=\"0\"", "dice=\"99999999999\"", "Kämpfer \"Alrik\", Element \"ini\", Attribut \"dice\": '99999999999' ist kein gültiger Integerwert"},
    BadCase{"<ws>7</ws>", "<ws/>", "Kämpfer \"Alrik\", Element \"ws\": '' ist kein gültiger Integerwert"},
    BadCase{"w3=\"0\"", "w3=\"drei\"", "Kämpfer \"Alrik\", Element \"wunden\", Attribut \"w3\": 'drei' ist kein gültiger Integerwert"},
    BadCase{"<aktion>-4</aktion>", "<aktion>-4a</aktion>", "Kämpfer \"Alrik\", Element \"aktion\" Nr. 2: '-4a' ist kein gültiger Integerwert"},
    BadCase{" zfp=\"0\"", "", "Kämpfer \"Alrik\", Element \"status\" Nr. 1: Das Attribut \"zfp\" fehlt."},
    BadCase{"name=\"Alrik\"><lep max=\"30\">25</lep>", "><lep max=\"30\">x</lep>", "Kämpfer \"\", Element \"lep\": 'x' ist kein gültiger Integerwert"}));
// clang-format on

// ---------------------------------------------------------------------------

struct ExportNameCase {
    // The name as given. In the table, filter 0 adds ".xml" and filter 1 keeps the name unchanged.
    const char *chosen;
    int filter;
    const char *written;
};

std::ostream &operator<<(std::ostream &os, const ExportNameCase &c)
{
    return os << c.chosen << " #" << c.filter;
}

class ExportName : public ::testing::TestWithParam<ExportNameCase> {};

// In the table, only the last part of the path counts. "Ork.XML" keeps its name because its ending
// is matched in any capitals, "Ork.txt" gets ".xml" added rather than replaced, and ".xml" in a
// folder name such as "a.xml.d" does not count.
TEST_P(ExportName, XmlFilterAppendsTheExtension)
{
    const ExportNameCase &c = GetParam();
    EXPECT_EQ(fightfiles::exportFileName(QString::fromUtf8(c.chosen), c.filter), QString::fromUtf8(c.written));
}

INSTANTIATE_TEST_SUITE_P(Table, ExportName,
                         ::testing::Values(ExportNameCase{"/tmp/kampf", 0, "/tmp/kampf.xml"},
                                           ExportNameCase{"/tmp/Ork.XML", 0, "/tmp/Ork.XML"},
                                           ExportNameCase{"/tmp/Ork.txt", 0, "/tmp/Ork.txt.xml"},
                                           ExportNameCase{"/tmp/a.xml.d/Ork", 0, "/tmp/a.xml.d/Ork.xml"},
                                           ExportNameCase{"/tmp/kampf", 1, "/tmp/kampf"},
                                           ExportNameCase{"/tmp/Ork.txt", 1, "/tmp/Ork.txt"}));

} // namespace
