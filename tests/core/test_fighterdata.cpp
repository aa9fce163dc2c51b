/*
 * Tests how fighter templates are read from and written to XML. It covers parseIntList and
 * joinIntList, which read and write the `aktionen` action list, and the data file's fighter list,
 * whose TFighterData entries each point at a `fighter` element in the per-user document.
 * Parameterised cases run each list text through parseIntList directly and through a whole
 * template's loadFromXml, so both paths must accept and reject the same input. The fixture writes
 * a shipped file and a user file and loads them. It then adds, updates, replaces and deletes
 * templates, comparing elements verbatim through raw() so that child order and attributes are
 * checked exactly.
 */
#include "core/datafile.h"
#include "core/fighterdata.h"
#include "datafiletestsupport.h"
#include "platform/errors.h"
#include "platform/xmldoc.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using datafiletest::Db;

namespace {

// The element as one line, without indentation.
std::string raw(pugi::xml_node n)
{
    // Collects pugixml's output into one string; print may call write several times, so each chunk
    // is appended.
    struct Writer : pugi::xml_writer {
        std::string data;
        void write(const void *d, size_t size) override { data.append(static_cast<const char *>(d), size); }
    } w;
    // An empty indent with format_raw gives a single line without newlines, such as `<a><b/></a>`.
    n.print(w, "", pugi::format_raw);
    return w.data;
}

// ---------------------------------------------------------------------------

struct IntListCase {
    const char *text;
    QList<int> values; // ignored when bad
    bool bad;
};

// gtest prints a failing parameter with this, as its quoted text.
std::ostream &operator<<(std::ostream &os, const IntListCase &c)
{
    return os << '"' << c.text << '"';
}

class ParseIntList : public ::testing::TestWithParam<IntListCase> {};

TEST_P(ParseIntList, SplitsAtCommasAndBlanks)
{
    const IntListCase &c = GetParam();
    QList<int> list;
    if (c.bad) {
        // Bad input must throw EConvertError; the list's contents after the throw are not checked.
        EXPECT_THROW(parseIntList(list, QString::fromUtf8(c.text)), platform::EConvertError);
    } else {
        parseIntList(list, QString::fromUtf8(c.text));
        EXPECT_EQ(list, c.values);
        // Round trip: " 7 ,\t8 " parses to {7, 8}, joins to "7,8" and parses back to {7, 8}.
        if (!list.isEmpty()) {
            // Written back joined by commas, read back the same.
            QList<int> again;
            parseIntList(again, joinIntList(list));
            EXPECT_EQ(again, list);
        }
    }

    // A template's `aktionen` reads the same.
    platform::XmlDocument doc;
    // The text goes into `aktionen` of an otherwise complete template with every required element,
    // so only the list can make loading fail.
    doc.loadFromString(QStringLiteral("<fighter name=\"A\"><lep>1</lep><aup>1</aup><weapon at=\"1\" pa=\"1\"/>"
                                      "<ini>1</ini><rs>1</rs><ws>1</ws><aktionen>%1</aktionen></fighter>")
                           .arg(QString::fromUtf8(c.text)));
    TFighterData f;
    f.setId(doc.documentElement());
    if (c.bad) {
        EXPECT_THROW(f.loadFromXml(), platform::EConvertError);
    } else {
        f.loadFromXml();
        // A present but empty or blank `aktionen`, as in cases "" and " \t ", still sets
        // hasAdditionalActions.
        EXPECT_TRUE(f.hasAdditionalActions());
        EXPECT_EQ(f.AdditionalActions(), c.values);
    }
}

// Blanks and commas both separate, but each comma needs a number on both sides. A sign may only
// lead a number, and values must fit an int: 99999999999 is rejected while -1234567890 is
// accepted. "007,-0" reads as 7 and 0.
INSTANTIATE_TEST_SUITE_P(Cases, ParseIntList,
                         ::testing::Values(IntListCase{"2, -3", {2, -3}, false}, IntListCase{"", {}, false},
                                           IntListCase{" \t ", {}, false}, IntListCase{"4", {4}, false},
                                           IntListCase{" 7 ,\t8 ", {7, 8}, false}, IntListCase{"1 2", {1, 2}, false},
                                           IntListCase{"0,-12,+5", {0, -12, 5}, false}, IntListCase{"2,,3", {}, true},
                                           IntListCase{"2,", {}, true}, IntListCase{",2", {}, true},
                                           IntListCase{"2, x", {}, true}, IntListCase{"1;2", {}, true},
                                           IntListCase{"1,2,3", {1, 2, 3}, false}, IntListCase{"007,-0", {7, 0}, false},
                                           IntListCase{"123456789,-1234567890", {123456789, -1234567890}, false},
                                           IntListCase{"99999999999", {}, true}, IntListCase{"-", {}, true},
                                           IntListCase{"2,-", {}, true}, IntListCase{"--2", {}, true},
                                           IntListCase{"2-3", {}, true}));

TEST(JoinIntList, CommasWithoutBlanks)
{
    // Joined with bare commas; an empty list gives an empty string.
    EXPECT_EQ(joinIntList({2, -3, 0}), QStringLiteral("2,-3,0"));
    EXPECT_EQ(joinIntList({}), QString());
}

// ---------------------------------------------------------------------------

class FighterTemplates : public ::testing::Test {
protected:
    // Writes a shipped file with empty weapons and demons plus the test's own user file, then
    // loads both; each test calls this before using df.
    void load(const QByteArray &user)
    {
        Db::write(db.shipped, "<root><internal><weapons/></internal><demons/></root>");
        Db::write(db.user, user);
        db.df->Load();
    }
    // A complete template with AsP and two actions, so every optional child gets written.
    static std::unique_ptr<TFighterData> magier()
    {
        auto f = std::make_unique<TFighterData>();
        f->setName(QStringLiteral("Magier"));
        f->setLepMax(25);
        f->setAuPMax(26);
        f->setAsPMax(30);
        f->setWeapon({QStringLiteral("Stab"), QStringLiteral("1W6+1"), 9, 8});
        f->setIni(10);
        f->setRS(1);
        f->setWs(5);
        f->addAction(1);
        f->addAction(-2);
        return f;
    }
    Db db;
};

TEST_F(FighterTemplates, NewElementGetsItsChildrenInOrder)
{
    load("<root/>");
    db.df->addFighter(magier());
    db.df->addFighter(nullptr); // nothing happens
    ASSERT_EQ(db.df->fighterlist().size(), 1u);
    TFighterData *f = db.df->fighterlist()[0].get();
    // A new element gets its children in the fixed order lep, aup, asp, weapon, ini, rs, ws,
    // aktionen. The weapon's name is its text, and tp, at and pa are attributes.
    EXPECT_EQ(raw(f->Id()), std::string("<fighter name=\"Magier\"><lep>25</lep><aup>26</aup><asp>30</asp>"
                                       "<weapon at=\"9\" pa=\"8\" tp=\"1W6+1\">Stab</weapon>"
                                       "<ini>10</ini><rs>1</rs><ws>5</ws><aktionen>1,-2</aktionen></fighter>"));
    // New templates are placed under a `fighters` element of the user document.
    EXPECT_EQ(QString::fromUtf8(f->Id().parent().name()), QStringLiteral("fighters"));

    // AsP 0 removes `asp`; above 0 again appends it behind the others.
    f->setAsPMax(0);
    // updateFighter writes the object's fields back into the element it already points at.
    db.df->updateFighter(f);
    EXPECT_FALSE(f->Id().child("asp"));
    f->setAsPMax(5);
    db.df->updateFighter(f);
    EXPECT_EQ(raw(f->Id()), std::string("<fighter name=\"Magier\"><lep>25</lep><aup>26</aup>"
                                       "<weapon at=\"9\" pa=\"8\" tp=\"1W6+1\">Stab</weapon>"
                                       "<ini>10</ini><rs>1</rs><ws>5</ws><aktionen>1,-2</aktionen><asp>5</asp></fighter>"));
}

// A weapon name made of blanks is a name: saved into the per-user file and
// read back as written. Blanks alone in `weapons` are no weapon, and an
// element left empty across lines holds layout: templates added to it are
// laid out as any others.
TEST_F(FighterTemplates, WeaponNamesOfBlanksReadBackAsWritten)
{
    // An indented user file whose `weapons` holds one blank and whose `fighters` holds only
    // whitespace across lines.
    load("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n\t<internal>\n\t\t<weapons> </weapons>\n"
         "\t</internal>\n\t<fighters>\n\t</fighters>\n</root>\n");
    EXPECT_TRUE(db.df->weaponlist().isEmpty());
    const QStringList names = {QStringLiteral(" "), QStringLiteral("   "), QStringLiteral("\t"),
                               QStringLiteral(" Speer ")};
    for (const QString &name : names) {
        auto f = magier();
        f->setName(QStringLiteral("Magier %1").arg(names.indexOf(name)));
        f->setWeapon({name, QStringLiteral("1W6"), 9, 8});
        db.df->addFighter(std::move(f));
    }
    db.df->Save();
    // The added templates take the file's tab indentation, one level below `fighters`.
    EXPECT_TRUE(testsupport::readFile(db.user).contains("\t<fighters>\n\t\t<fighter name=\"Magier 0\">\n"));

    // Rereads the saved files into a fresh data file, so the names compared below come from disk.
    db.reset();
    db.df->Load();
    QStringList back;
    for (const auto &f : db.df->fighterlist())
        back << f->weapon().name;
    // Leading, trailing and all-blank names, a tab included, come back unchanged, so weapon text
    // is not trimmed on load.
    EXPECT_EQ(back, names);
    EXPECT_TRUE(db.df->weaponlist().isEmpty());
}

TEST_F(FighterTemplates, EmptyActionListWritesNoAktionen)
{
    load("<root><fighters><fighter name=\"Ork\" farbe=\"rot\"><lep>3</lep><aup>4</aup><weapon at=\"1\" pa=\"2\" "
         "tp=\"W\">Axt</weapon><ini>5</ini><rs>6</rs><ws>7</ws><aktionen></aktionen><notiz/></fighter>"
         "</fighters></root>");
    TFighterData *f = db.df->fighterlist()[0].get();
    // The empty `aktionen` counts as present but holds no actions.
    EXPECT_TRUE(f->hasAdditionalActions());
    EXPECT_TRUE(f->AdditionalActions().isEmpty());
    // With no actions, the update drops `aktionen` instead of writing it empty, while the unknown
    // `farbe` attribute and `notiz` child are kept.
    db.df->updateFighter(f);
    // Other children and attributes stay.
    EXPECT_EQ(raw(f->Id()), std::string("<fighter name=\"Ork\" farbe=\"rot\"><lep>3</lep><aup>4</aup>"
                                       "<weapon at=\"1\" pa=\"2\" tp=\"W\">Axt</weapon><ini>5</ini><rs>6</rs>"
                                       "<ws>7</ws><notiz/></fighter>"));
    // A fresh load of the updated element shows that `aktionen` is gone.
    TFighterData again;
    again.setId(f->Id());
    again.loadFromXml();
    EXPECT_FALSE(again.hasAdditionalActions());
}

TEST_F(FighterTemplates, FightersWithCapitalFIsNotFound)
{
    load("<root><Fighters><fighter name=\"A\"><lep>1</lep><aup>1</aup><weapon at=\"1\" pa=\"1\"/><ini>1</ini>"
         "<rs>1</rs><ws>1</ws></fighter></Fighters></root>");
    // Element names are case-sensitive: `Fighters` is ignored, an empty `fighters` is created
    // beside it, and the old element is left in place.
    EXPECT_TRUE(db.df->fighterlist().empty());
    EXPECT_EQ(raw(db.userdoc.documentElement().child("fighters")), std::string("<fighters/>"));
    EXPECT_TRUE(db.userdoc.documentElement().child("Fighters"));
}

TEST_F(FighterTemplates, BadValuesNameTheTemplate)
{
    struct Case {
        const char *xml;
        const char *message;
    };
    // Each message names the template, then the element or the weapon attribute, and quotes the
    // bad value; a missing `aup` is quoted as ''. Loading stops at the first bad value, so
    // template B fails at its empty `asp` before reaching the missing weapon.
    for (const Case &c :
         {Case{"<fighter name=\"A\"><lep>1</lep></fighter>", "Kämpfervorlage \"A\", Element \"aup\": ''"},
          Case{"<fighter name=\"B\"><lep>1</lep><aup>1</aup><asp></asp></fighter>", "Element \"asp\""},
          Case{"<fighter name=\"C\"><lep>1</lep><aup>1</aup><weapon at=\"1\" pa=\"x\"/></fighter>",
               "Kämpfervorlage \"C\", Attribut \"pa\" der Waffe: 'x'"},
          Case{"<fighter name=\"D\"><lep>1</lep><aup>1</aup><weapon at=\"1\" pa=\"1\"/><ini>1</ini><rs>1</rs>"
               "<ws>1</ws><aktionen>1,,2</aktionen></fighter>",
               "Kämpfervorlage \"D\", Element \"aktionen\""}}) {
        platform::XmlDocument doc;
        doc.loadFromString(QString::fromUtf8(c.xml));
        TFighterData f;
        f.setId(doc.documentElement());
        try {
            f.loadFromXml();
            // Reaching this line means loadFromXml threw nothing.
            ADD_FAILURE() << c.xml;
        } catch (const platform::EConvertError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

TEST_F(FighterTemplates, ReplaceAndDeleteKeepTheElementsInStep)
{
    load("<root><fighters>"
         "<fighter name=\"A\"><lep>1</lep><aup>1</aup><weapon at=\"1\" pa=\"1\"/><ini>1</ini><rs>1</rs><ws>1</ws></fighter>"
         "<fighter name=\"B\"><lep>2</lep><aup>2</aup><weapon at=\"2\" pa=\"2\"/><ini>2</ini><rs>2</rs><ws>2</ws></fighter>"
         "<fighter name=\"C\"><lep>3</lep><aup>3</aup><weapon at=\"3\" pa=\"3\"/><ini>3</ini><rs>3</rs><ws>3</ws></fighter>"
         "</fighters></root>");
    // B's element is kept so the test can check that replacing index 1 reuses it.
    const pugi::xml_node elementB = db.df->fighterlist()[1]->Id();

    auto f = magier();
    TFighterData *m = f.get();
    // The new object takes list slot 1 and B's element, and its data, including the name Magier,
    // is written into that element.
    db.df->updateFighter(std::move(f), 1);
    ASSERT_EQ(db.df->fighterlist()[1].get(), m);
    EXPECT_EQ(m->Id(), elementB);
    EXPECT_EQ(QString::fromUtf8(elementB.attribute("name").value()), QStringLiteral("Magier"));
    db.df->updateFighter(magier(), 7); // outside the list: nothing

    // Removes both the list entry and A's element, so the list and the file keep the same order.
    db.df->deleteFighter(0);
    ASSERT_EQ(db.df->fighterlist().size(), 2u);
    EXPECT_EQ(db.df->fighterlist()[0]->Name(), QStringLiteral("Magier"));
    EXPECT_EQ(db.df->fighterlist()[1]->Name(), QStringLiteral("C"));
    QStringList inFile;
    for (pugi::xml_node n : db.userdoc.documentElement().child("fighters").children())
        inFile << QString::fromUtf8(n.attribute("name").value());
    EXPECT_EQ(inFile, (QStringList{"Magier", "C"}));
}

} // namespace
