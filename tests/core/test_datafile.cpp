/*
 * Tests how TDatafile loads, merges, sorts and saves weapons, demons and fighter templates across
 * the shipped database and the user's file. Most tests write XML into a Db's temporary files, call
 * Load and inspect the lists. After Save, they compare the written bytes or the lists seen after a
 * fresh Load. Missing, broken or unreadable input and injected write faults check three things:
 * the error kind and message, which part of the data is still offered, and that a user file that
 * did not load is never overwritten.
 */
#include "core/datafile.h"
#include "datafiletestsupport.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "testsupport.h"

#include <QRandomGenerator>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using datafiletest::Db;
namespace dialogs = platform::dialogs;

namespace {

// An empty slot still yields an entry, "<leer>", so the name list always has one entry per slot.
QStringList names(const TDemonArray &list)
{
    QStringList r;
    for (const auto &d : list)
        r << (d ? d->Name() : QStringLiteral("<leer>"));
    return r;
}

QStringList names(const TWeaponDataArray &list)
{
    QStringList r;
    for (const auto &w : list)
        r << w.name;
    return r;
}

// Everything the lists hold, one line per entry; the demons sorted, since
// new demons stand at the end of the list until the next load.
QStringList dump(const TDatafile &df)
{
    QStringList out;
    for (const TWeaponData &w : df.weaponlist())
        out << QStringLiteral("W %1|%2").arg(w.name, w.tp);
    for (const auto &f : df.fighterlist()) {
        QStringList actions;
        for (int a : f->AdditionalActions())
            actions << QString::number(a);
        out << QStringLiteral("F %1|%2/%3/%4|%5 %6 %7 %8|%9 %10 %11|%12")
                   .arg(f->Name())
                   .arg(f->LepMax())
                   .arg(f->AuPMax())
                   .arg(f->AsPMax())
                   .arg(f->weapon().name, f->weapon().tp)
                   .arg(f->weapon().at)
                   .arg(f->weapon().pa)
                   .arg(f->ini())
                   .arg(f->RS())
                   .arg(f->Ws())
                   .arg(f->hasAdditionalActions() ? actions.join(u',') : QStringLiteral("-"));
    }
    QStringList demons;
    // Each demon line ends with its original's name, or "-" when it has none. A reload that loses
    // the link to the shipped demon therefore changes the dump.
    for (const auto &d : df.DemonList())
        demons << QStringLiteral("D %1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
                      .arg(d->Name(), d->Title(), d->Domain())
                      .arg(d->Horns())
                      .arg(d->BS())
                      .arg(d->HS())
                      .arg(d->Rudel())
                      .arg(d->BasisKosten())
                      .arg(d->Dienste().join(u';'))
                      .arg(d->UserEdited())
                      .arg(d->original() ? d->original()->Name() : QStringLiteral("-"));
    demons.sort();
    return out + demons;
}

// ---------------------------------------------------------------------------

TEST(DatafileFlag, TextOfFlags)
{
    struct Case {
        const char16_t *text;
        bool value;
    };
    // The cases expect only the exact text "0" to read as false. The empty text, "00", " 0" and
    // "false" all read as true.
    for (const Case &c : {Case{u"0", false}, Case{u"1", true}, Case{u"", true}, Case{u"00", true}, Case{u" 0", true},
                          Case{u"false", true}}) {
        EXPECT_EQ(strToFlag(QString::fromUtf16(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_EQ(flagToStr(true), QStringLiteral("1"));
    EXPECT_EQ(flagToStr(false), QStringLiteral("0"));
}

// The expected order compares UTF-16 code units. Upper-case ASCII letters sort below lower-case
// ones, and Ä (0xC4) and ä (0xE4) sort above 'z'. So "Ab" < "Z" < "Zeta" < "a" < "b" < "z" <
// "Äpfel" < "ä". Sorting an empty list leaves it empty.
TEST(DatafileSort, OrdinalOrderUpperBeforeLowerUmlautsLast)
{
    const QStringList input{"b", "Z", "ä", "a", "Äpfel", "Zeta", "Ab", "z"};
    const QStringList expected{"Ab", "Z", "Zeta", "a", "b", "z", "Äpfel", "ä"};

    TWeaponDataArray weapons;
    TDemonArray demons;
    for (const QString &n : input) {
        weapons.append(TWeaponData{n, QString()});
        demons.push_back(std::make_unique<TDemon>());
        demons.back()->setName(n);
    }
    sortWeapons(weapons);
    sortDemons(demons);
    EXPECT_EQ(names(weapons), expected);
    EXPECT_EQ(names(demons), expected);

    TWeaponDataArray empty;
    sortWeapons(empty);
    EXPECT_TRUE(empty.isEmpty());
}

// The reference is a stable sort with a case-sensitive QString::compare, which compares code
// units. The fixed seed makes every run draw the same 600 names. With alphabets this small, equal
// names are frequent, so the tags and weapon values, both set to the index, can check that the
// order among equals is kept.
TEST(DatafileSort, AgreesWithAReferenceSortOnManyNames)
{
    // Short names of Latin letters; long names that share their first
    // twelve code units; code units above Latin-1 (a kana, a surrogate pair,
    // the highest one) and empty names.
    struct Case {
        const char16_t *letters;
        int minLength;
        int maxLength;
        const char16_t *prefix;
    };
    const Case cases[] = {
        {u"aAbBzZäÄöÜß ", 1, 6, u""},
        {u"aAzZä ", 0, 4, u"Erzdämonenfü"},
        {u"a\u3042\u30a2\xff\U0001F600\uffffZ\u0100", 0, 12, u""},
    };
    for (const Case &c : cases) {
        QRandomGenerator rng(4711);
        const QString letters = QString::fromUtf16(c.letters);
        TWeaponDataArray weapons;
        TDemonArray demons;
        QStringList expected;
        for (int i = 0; i < 600; ++i) {
            QString n = QString::fromUtf16(c.prefix);
            // The length is drawn from minLength to maxLength inclusive. With minLength 0 a name
            // can be empty, or the bare prefix. Picking single code units from the third alphabet
            // can split its surrogate pair and leave lone surrogates in a name.
            for (int k = 0, len = c.minLength + int(rng.bounded(c.maxLength - c.minLength + 1)); k < len; ++k)
                n += letters.at(int(rng.bounded(int(letters.size()))));
            weapons.append(TWeaponData{n, QString::number(i)});
            demons.push_back(std::make_unique<TDemon>());
            demons.back()->setName(n);
            demons.back()->setTag(i);
            expected << n;
        }
        std::stable_sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseSensitive) < 0;
        });
        sortWeapons(weapons);
        sortDemons(demons);
        EXPECT_EQ(names(weapons), expected) << QString::fromUtf16(c.letters).toStdString();
        EXPECT_EQ(names(demons), expected) << QString::fromUtf16(c.letters).toStdString();
        // Equal names keep the order they had in the list.
        for (size_t i = 1; i < demons.size(); ++i) {
            if (demons[i]->Name() == demons[i - 1]->Name()) {
                EXPECT_LT(demons[i - 1]->tag(), demons[i]->tag()) << demons[i]->Name().toStdString();
                // Each weapon's tp holds its index as text, so equal weapon names are checked for
                // stability the same way as the demon tags.
                EXPECT_LT(weapons[qsizetype(i) - 1].tp.toInt(), weapons[qsizetype(i)].tp.toInt());
            }
        }
    }
}

// ---------------------------------------------------------------------------

class DatafileLoad : public ::testing::Test {
protected:
    // Writes the shipped and user fixtures before each test. db has already been built, with its
    // paths, before SetUp runs.
    void SetUp() override
    {
        Db::write(db.shipped, Db::fixture(QStringLiteral("datafile_shipped.xml")));
        Db::write(db.user, Db::fixture(QStringLiteral("datafile_user.xml")));
    }
    Db db;
};

TEST_F(DatafileLoad, MergesUserDemonsByNameAndSorts)
{
    dialogs::ScopedDialogRecorder rec;
    db.df->Load();
    EXPECT_TRUE(rec.requests.isEmpty());
    const TDatafile &df = *db.df;

    // ZORGASH replaces Zorgash (A to Z ignore case); "übel" does not match
    // "Übel" and is appended; the second "eigenbau" replaces the first.
    EXPECT_EQ(names(df.DemonList()),
              (QStringList{"Brask", "ZORGASH", "alrik", "eigenbau", "Ärgon", "Übel", "übel"}));

    // A user demon that replaces a shipped one keeps the shipped demon through original(). The
    // replacing demon is not deletable, while the user's own "übel", which has no original, is.
    TDemon *zorgash = db.demon(QStringLiteral("ZORGASH"));
    ASSERT_TRUE(zorgash && zorgash->original());
    EXPECT_EQ(zorgash->original()->Name(), QStringLiteral("Zorgash"));
    EXPECT_TRUE(zorgash->UserEdited());
    EXPECT_FALSE(zorgash->original()->UserEdited());
    EXPECT_FALSE(zorgash->isDeletable());
    EXPECT_EQ(zorgash->BS(), 6);
    EXPECT_EQ(zorgash->original()->Dienste(), (QStringList{"Kampf", "Schutz"}));

    TDemon *kleinesUebel = db.demon(QStringLiteral("übel"));
    EXPECT_TRUE(kleinesUebel->UserEdited());
    EXPECT_EQ(kleinesUebel->original(), nullptr);
    EXPECT_TRUE(kleinesUebel->isDeletable());
    EXPECT_FALSE(db.demon(QStringLiteral("Übel"))->UserEdited());

    TDemon *eigenbau = db.demon(QStringLiteral("eigenbau"));
    ASSERT_TRUE(eigenbau->original());
    EXPECT_EQ(eigenbau->original()->Title(), QStringLiteral("Erster"));
    EXPECT_EQ(eigenbau->Title(), QStringLiteral("Zweiter"));

    // Values as read: the pack flag texts, a negative number, untrimmed
    // services, children other than `dienst` ignored, `Demon` read.
    struct Expect {
        const char *name;
        bool rudel;
        int bs;
        QStringList dienste;
    };
    for (const Expect &e : {Expect{"alrik", false, 1, {}}, Expect{"Ärgon", true, 2, {" Warte "}},
                            Expect{"Brask", true, -2, {}}, Expect{"Übel", false, 3, {"Infektion"}},
                            Expect{"ZORGASH", true, 6, {"Kampf"}}}) {
        const TDemon *d = db.demon(QString::fromUtf8(e.name));
        ASSERT_TRUE(d) << e.name;
        EXPECT_EQ(d->Rudel(), e.rudel) << e.name;
        EXPECT_EQ(d->BS(), e.bs) << e.name;
        EXPECT_EQ(d->Dienste(), e.dienste) << e.name;
    }
    // The expectations treat knowDienst as case-insensitive ("kampf" is found). It consults only
    // the demon's own list: "Schutz" is in the original's list but not in ZORGASH's.
    EXPECT_TRUE(zorgash->knowDienst(QStringLiteral("kampf")));
    EXPECT_FALSE(zorgash->knowDienst(QStringLiteral("Schutz")));
}

// Demons read in one load share equal service lists; each list stays the
// demon's own: lists that differ only in how the texts are cut, in order or
// in length stay apart, and changing one demon's list changes no other.
TEST(DatafileServices, EqualListsAreReadOnceAndStayEachDemonsOwn)
{
    // No user file is written here, so Load builds the user side from the template written below.
    // That template has empty sections.
    Db db;
    Db::write(db.shipped, R"(<?xml version="1.0" encoding="utf-8"?>
<root><internal><weapons><weapon tp="1">Dolch</weapon></weapons></internal><demons>
<demon name="A" horns="0" bs="0" hs="0" basiskosten="1" domain="Agrimoth"><dienst>Kampf</dienst><dienst>Schutz</dienst></demon>
<demon name="B" horns="0" bs="0" hs="0" basiskosten="1" domain="Agrimoth"><dienst>Kampf</dienst><dienst>Schutz</dienst></demon>
<demon name="C" horns="0" bs="0" hs="0" basiskosten="1" domain="Agrimoth"><dienst>KampfSchutz</dienst></demon>
<demon name="D" horns="0" bs="0" hs="0" basiskosten="1" domain="Agrimoth"><dienst>Schutz</dienst><dienst>Kampf</dienst></demon>
<demon name="E" horns="0" bs="0" hs="0" basiskosten="1" domain="Agrimoth"><dienst>Kampf</dienst></demon>
<demon name="F" horns="0" bs="0" hs="0" basiskosten="1" domain="Agrimoth"><dienst>Kampf</dienst><dienst>Schutz</dienst><dienst/></demon>
<demon name="G" horns="0" bs="0" hs="0" basiskosten="1" domain="Agrimoth"><dienst>Kampf</dienst><dienst>Sch<!-- x -->utz</dienst></demon>
<demon name="H" horns="0" bs="0" hs="0" basiskosten="1" domain="Agrimoth"><dienst>Kampf</dienst><x/><dienst>Schutz</dienst></demon>
</demons></root>
)");
    Db::write(db.tmpl, "<root><internal><weapons/></internal><demons/><fighters/></root>");
    db.df->Load();
    const QStringList both{"Kampf", "Schutz"};
    // Compared with A and B: C joins the texts, D swaps their order, E is shorter, and F adds an
    // entry that an empty dienst element reads as "". G shows that a comment inside the text is
    // skipped, and H that a child other than dienst is ignored. G and H still equal A.
    const struct {
        const char *name;
        QStringList dienste;
    } expected[] = {{"A", both},
                    {"B", both},
                    {"C", {"KampfSchutz"}},
                    {"D", {"Schutz", "Kampf"}},
                    {"E", {"Kampf"}},
                    {"F", {"Kampf", "Schutz", ""}},
                    {"G", both},
                    {"H", both}};
    for (const auto &e : expected) {
        const TDemon *d = db.demon(QString::fromUtf8(e.name));
        ASSERT_TRUE(d) << e.name;
        EXPECT_EQ(d->Dienste(), e.dienste) << e.name;
        EXPECT_EQ(d->Domain(), QStringLiteral("Agrimoth")) << e.name;
    }
    // Dienste() hands out a list the caller can change in place. Rewriting an entry, appending and
    // changing the domain on A must leave B and H untouched, even though their lists were equal to
    // A's.
    db.demon(QStringLiteral("A"))->Dienste()[0] = QStringLiteral("Wache");
    db.demon(QStringLiteral("A"))->Dienste() << QStringLiteral("Suche");
    db.demon(QStringLiteral("A"))->setDomain(QStringLiteral("Belkelel"));
    EXPECT_EQ(db.demon(QStringLiteral("A"))->Dienste(), (QStringList{"Wache", "Schutz", "Suche"}));
    EXPECT_EQ(db.demon(QStringLiteral("B"))->Dienste(), both);
    EXPECT_EQ(db.demon(QStringLiteral("H"))->Dienste(), both);
    EXPECT_EQ(db.demon(QStringLiteral("B"))->Domain(), QStringLiteral("Agrimoth"));
}

// Texts that are alike in length, start and end, in every place a shared
// text could be told apart by: each demon keeps its own domain and services.
TEST(DatafileServices, AlikeTextsStayApart)
{
    const QStringList texts{"",
                            "a",
                            "b",
                            "ab",
                            "ba",
                            "abc",
                            "acb",
                            "axc",
                            "abcd",
                            "abdc",
                            "abcde",
                            "abxde",
                            "abcdefg",
                            "abcxefg",
                            "abcdefgh",
                            "abcdefgi",
                            "abcdefghi",
                            "abcdxfghi",
                            "abcdefghijklmnop",
                            "abcdefghXjklmnop",
                            "Bereitstellung von Fähigkeiten",
                            "Bereitstellung vom Fähigkeiten",
                            "Bereitstellung von Fähigkeiten ",
                            "äöü",
                            "äüö"};
    QString xml = QStringLiteral("<root><internal><weapons/></internal><demons>");
    // Demon i gets texts[i] as its domain and first service, and the next text as its second
    // service, wrapping at the end. For example, N24 gets "äüö" and then "".
    for (qsizetype i = 0; i < texts.size(); ++i)
        xml += QStringLiteral("<demon name=\"N%1\" horns=\"0\" bs=\"0\" hs=\"0\" basiskosten=\"1\" domain=\"%2\">"
                              "<dienst>%2</dienst><dienst>%3</dienst></demon>")
                   .arg(i)
                   .arg(texts[i], texts[(i + 1) % texts.size()]);
    xml += QStringLiteral("</demons></root>");
    Db db;
    Db::write(db.shipped, xml.toUtf8());
    Db::write(db.tmpl, "<root><internal><weapons/></internal><demons/><fighters/></root>");
    db.df->Load();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const TDemon *d = db.demon(QStringLiteral("N%1").arg(i));
        ASSERT_TRUE(d) << i;
        EXPECT_EQ(d->Domain(), texts[i]) << i;
        EXPECT_EQ(d->Dienste(), (QStringList{texts[i], texts[(i + 1) % texts.size()]})) << i;
    }
}

// Both Dolch entries are kept. Their order among themselves is not fixed, so their tp values are
// sorted before comparing.
TEST_F(DatafileLoad, WeaponsFromBothFilesAllKeptAndSorted)
{
    db.df->Load();
    const TWeaponDataArray &w = db.df->weaponlist();
    EXPECT_EQ(names(w), (QStringList{"Dolch", "Dolch", "Schwert", "Zweihänder"}));
    QStringList dolchTp{w[0].tp, w[1].tp};
    dolchTp.sort();
    EXPECT_EQ(dolchTp, (QStringList{"1W6+1", "1W6+2"}));
    EXPECT_EQ(w[3].tp, QStringLiteral("2W6+4")); // a child of any name counts
}

TEST_F(DatafileLoad, FighterTemplatesInFileOrder)
{
    db.df->Load();
    const TFighterDataArray &f = db.df->fighterlist();
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0]->Name(), QStringLiteral("Ork"));
    EXPECT_EQ(f[0]->AsPMax(), 0);
    EXPECT_FALSE(f[0]->hasAdditionalActions());
    EXPECT_EQ(f[0]->weapon(), (TFighterWeapon{"Schwert", "1W6+4", 12, 9}));
    EXPECT_EQ(f[1]->Name(), QStringLiteral("Wolf")); // element written "Fighter"
    EXPECT_EQ(f[1]->AdditionalActions(), (QList<int>{2, -3}));
    EXPECT_EQ(f[1]->Lep(), 20); // current points start at the maxima
    EXPECT_EQ(f[1]->AuP(), 40);
}

TEST_F(DatafileLoad, RoundTripGivesTheSameLists)
{
    // Edits every kind of entry, saves, and then reloads with fresh documents. The dump before and
    // after the reload must match, and a second save must write the same bytes.
    db.df->Load();
    TDatafile &df = *db.df;

    // Edit as the demon editor does: replace by the editable form and change.
    TDemonArray &list = df.DemonList();
    for (auto &slot : list) {
        if (slot->Name() == u"Brask") {
            // makeEditable takes the demon out of the slot and returns the editable form, which is
            // put back into the same slot.
            slot = TDemon::makeEditable(std::move(slot));
            slot->setTitle(QStringLiteral("Geändert"));
            slot->Dienste() << QStringLiteral("Wache");
        }
    }
    auto neu = std::make_unique<TDemon>();
    neu->setName(QStringLiteral("Neuer Dämon"));
    neu->setDomain(QStringLiteral("Agrimoth"));
    neu->setHorns(-1);
    neu->setRudel(true);
    neu->Dienste() << QStringLiteral("Kampf");
    neu->setUserEdited(true);
    list.push_back(std::move(neu));
    // Delete a demon of the user's own.
    const auto it = std::find_if(list.begin(), list.end(), [](const auto &d) { return d->Name() == u"übel"; });
    ASSERT_TRUE((*it)->isDeletable());
    (*it)->deleteFromFile();
    list.erase(it);

    auto f = std::make_unique<TFighterData>();
    f->setName(QStringLiteral("Magier"));
    f->setLepMax(25);
    f->setAuPMax(26);
    f->setAsPMax(30);
    f->setWeapon({QStringLiteral("Stab"), QStringLiteral("1W6+1"), 9, 9});
    f->setIni(10);
    f->addAction(-2);
    df.addFighter(std::move(f));
    // The fighter is changed on a copy, which updateFighter takes over in place of the entry at
    // index 0.
    auto ork = std::make_unique<TFighterData>(*df.fighterlist()[0]);
    ork->setRS(4);
    df.updateFighter(std::move(ork), 0);
    df.deleteFighter(1);

    df.Save();
    const QStringList before = dump(df);
    const QByteArray written = testsupport::readFile(db.user);

    // reset drops both documents, so the second Load sees only what Save put on disk.
    db.reset();
    db.df->Load();
    EXPECT_EQ(dump(*db.df), before);
    EXPECT_FALSE(written.contains("übel"));

    // Saving what was just loaded changes nothing.
    db.df->Save();
    EXPECT_EQ(testsupport::readFile(db.user), written);
}

TEST_F(DatafileLoad, ShippedFileIsNeverWritten)
{
    Db::write(db.shipped, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><internal><weapons/></internal></root>\n");
    const QByteArray noDemons = testsupport::readFile(db.shipped);
    // eigenbau is the one exception to the comment below: it still has an original, the first
    // "eigenbau" of the user file, which its second entry replaced.
    db.df->Load();
    // Without shipped demons every user demon is one of the user's own.
    EXPECT_EQ(names(db.df->DemonList()), (QStringList{"ZORGASH", "eigenbau", "übel"}));
    for (const auto &d : db.df->DemonList())
        EXPECT_EQ(d->original() == nullptr, d->Name() != u"eigenbau");
    EXPECT_TRUE(db.doc.documentElement().child("demons")); // added in memory
    db.df->Save();
    // The demons element added to the shipped document in memory never reaches the shipped file.
    EXPECT_EQ(testsupport::readFile(db.shipped), noDemons);
}

// ---------------------------------------------------------------------------
// Saving demons

class DatafileSave : public DatafileLoad {};

TEST_F(DatafileSave, DemonEqualToItsOriginalLeavesTheFile)
{
    // copyFrom makes the edited demon equal to its original before each change is applied. The
    // outcomes show what counts as a difference. Name, title and domain compare with case.
    // Services compare after trimming outer whitespace and dropping blank entries. Pack flag,
    // horns and base cost compare by value.
    struct Case {
        const char *what;
        std::function<void(TDemon &)> change;
        bool staysInFile;
    };
    const QList<Case> cases{
        {"unverändert", [](TDemon &) {}, false},
        {"Name in anderer Schreibung", [](TDemon &d) { d.setName(QStringLiteral("ZORGASH")); }, true},
        {"Titel klein", [](TDemon &d) { d.setTitle(QStringLiteral("der Erste")); }, true},
        {"Domäne klein", [](TDemon &d) { d.setDomain(QStringLiteral("belhalhar")); }, true},
        {"Leerraum außen", [](TDemon &d) { d.Dienste() = QStringList{" Kampf", "Schutz\t", "  "}; }, false},
        {"Dienst fehlt", [](TDemon &d) { d.Dienste() = QStringList{"Kampf"}; }, true},
        {"Rudel", [](TDemon &d) { d.setRudel(false); }, true},
        {"Hörner", [](TDemon &d) { d.setHorns(3); }, true},
        {"Basiskosten", [](TDemon &d) { d.setBasisKosten(21); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.reset();
        Db::write(db.user, Db::fixture(QStringLiteral("datafile_user.xml")));
        db.df->Load();
        TDemon *edited = db.demon(QStringLiteral("ZORGASH"));
        ASSERT_TRUE(edited);
        TDemon *original = edited->original();
        // watch is used as a pointer that reads as null once the demon it was given is freed.
        const core::DemonPointer watch(edited);
        edited->copyFrom(*original);
        c.change(*edited);

        db.df->Save();
        const QByteArray written = testsupport::readFile(db.user);
        EXPECT_EQ(written.toLower().contains("<demon name=\"zorgash\""), c.staysInFile);
        if (!c.staysInFile) {
            // The edited demon is freed; the shipped one is back in its place.
            EXPECT_TRUE(watch.isNull());
            // Index 1 is Zorgash's place in the sorted list, after "Brask".
            EXPECT_EQ(names(db.df->DemonList()).indexOf(QStringLiteral("Zorgash")), 1);
            EXPECT_EQ(db.demon(QStringLiteral("Zorgash")), original);
            EXPECT_FALSE(original->UserEdited());
        } else {
            EXPECT_FALSE(watch.isNull());
        }
    }
}

// Two equal user demons of one name: the second gives its place back to the
// first, which is written in the same save; the next save changes nothing.
TEST_F(DatafileSave, OneSaveSettlesEqualUserDemonsOfOneName)
{
    // The first element carries a note child and the second does not. Only one element may stay
    // after the save.
    Db::write(db.user, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n\t<demons>\n"
                       "\t\t<demon name=\"Neu\" title=\"T\" horns=\"1\" bs=\"1\" hs=\"1\" basiskosten=\"1\" "
                       "domain=\"D\"><note /></demon>\n"
                       "\t\t<demon name=\"Neu\" title=\"T\" horns=\"1\" bs=\"1\" hs=\"1\" basiskosten=\"1\" "
                       "domain=\"D\" />\n\t</demons>\n</root>\n");
    db.df->Load();
    db.df->Save();
    const QByteArray first = testsupport::readFile(db.user);
    EXPECT_EQ(first.count("<demon "), 1);
    // The surviving element lacks the note, so it was written anew rather than kept as it stood.
    EXPECT_FALSE(first.contains("<note")); // the remaining element was written
    db.reset();
    db.df->Load();
    db.df->Save();
    EXPECT_EQ(testsupport::readFile(db.user), first);
}

TEST_F(DatafileSave, NewDemonsGetAnElementWithTheAttributesInOrder)
{
    db.df->Load();
    auto d = std::make_unique<TDemon>();
    d->setName(QStringLiteral("Neu & <anders>"));
    d->setTitle(QStringLiteral("T"));
    d->setDomain(QStringLiteral("Namenloser"));
    d->setHorns(2);
    d->setBS(-3);
    d->setHS(4);
    d->setBasisKosten(15);
    d->setRudel(true);
    // The expected element drops the blank and empty services but keeps " Wache " untouched. It
    // escapes & and < but not >, and writes the attributes in a fixed order, with rudel="1" only
    // when the flag is set.
    d->Dienste() = QStringList{"Kampf", "   ", "", " Wache ", "\t"};
    d->setUserEdited(true);
    db.df->DemonList().push_back(std::move(d));
    // The pack flag of an edited demon is cleared: the attribute goes.
    db.demon(QStringLiteral("ZORGASH"))->setRudel(false);
    db.df->Save();

    const QByteArray written = testsupport::readFile(db.user);
    EXPECT_TRUE(written.contains("\t\t<demon name=\"Neu &amp; &lt;anders>\" title=\"T\" horns=\"2\" bs=\"-3\" hs=\"4\" "
                                 "basiskosten=\"15\" domain=\"Namenloser\" rudel=\"1\">\n"
                                 "\t\t\t<dienst>Kampf</dienst>\n"
                                 "\t\t\t<dienst> Wache </dienst>\n"
                                 "\t\t</demon>\n"))
        << written.toStdString();
    EXPECT_TRUE(written.contains("<demon name=\"ZORGASH\" title=\"Der Erste\" horns=\"2\" bs=\"6\" hs=\"5\" "
                                 "basiskosten=\"20\" domain=\"Belhalhar\">"))
        << written.toStdString();
}

TEST_F(DatafileSave, UnmanagedContentIsKeptByteForByte)
{
    // Loading and saving an unchanged file must give back the same bytes. After two edits, only
    // the changed title attribute and the lep element text may differ.
    const QByteArray original = Db::fixture(QStringLiteral("datafile_unmanaged.xml"));
    Db::write(db.user, original);
    db.df->Load();
    db.df->Save();
    EXPECT_EQ(testsupport::readFile(db.user), original);

    db.demon(QStringLiteral("Eigenbau"))->setTitle(QStringLiteral("Neu"));
    auto ork = std::make_unique<TFighterData>(*db.df->fighterlist()[0]);
    ork->setLepMax(32);
    db.df->updateFighter(std::move(ork), 0);
    db.df->Save();
    QByteArray expected = original;
    expected.replace("title=\"Alt\"", "title=\"Neu\"").replace("<lep>30</lep>", "<lep>32</lep>");
    EXPECT_EQ(testsupport::readFile(db.user), expected);
}

// A save that fails (a full disk, a folder that refuses new files) raises,
// leaves the file as it was and keeps the changes in memory for the next try.
TEST_F(DatafileSave, FailedSaveLeavesTheOldFileWhole)
{
    using platform::fileio::ScopedWriteFault;
    db.df->Load();
    const QByteArray before = testsupport::readFile(db.user);
    db.demon(QStringLiteral("ZORGASH"))->setTitle(QStringLiteral("Neu"));
    for (const ScopedWriteFault::Step step :
         {ScopedWriteFault::CreateTemp, ScopedWriteFault::Write, ScopedWriteFault::Flush, ScopedWriteFault::Rename}) {
        // Each pass fails a different stage of the write. After every failure the old file must be
        // intact, and the title change must still be in memory for the last, fault-free save.
        ScopedWriteFault fault(step, 100);
        EXPECT_THROW(db.df->Save(), platform::EInOutError) << step;
        EXPECT_EQ(testsupport::readFile(db.user), before) << step;
    }
    db.df->Save();
    EXPECT_TRUE(testsupport::readFile(db.user).contains("title=\"Neu\""));
}

// ---------------------------------------------------------------------------
// Missing files and elements

TEST(DatafileMissing, ElementsMissingFromTheUserFileAreAddedAndWritten)
{
    Db db;
    Db::write(db.shipped, Db::fixture(QStringLiteral("datafile_shipped.xml")));
    // A user file with only its root element lets the shipped demons stand. The save adds the
    // missing sections, tab-indented, in the order the expected text shows.
    Db::write(db.user, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root />\n");
    db.df->Load();
    EXPECT_EQ(db.df->DemonList().size(), 5u); // the shipped demons stay
    EXPECT_TRUE(db.df->fighterlist().empty());
    db.df->Save();
    EXPECT_EQ(testsupport::readFile(db.user), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                         "<root>\n"
                                                         "\t<internal>\n"
                                                         "\t\t<weapons />\n"
                                                         "\t</internal>\n"
                                                         "\t<fighters />\n"
                                                         "\t<demons />\n"
                                                         "</root>\n"));
}

// A missing shipped database is not an exception. It is recorded in loadWarnings, with the path in
// native separators, and the user's part loads in full. Save does not create the shipped file.
TEST(DatafileMissing, ShippedDatabaseMissingIsReportedAndLoadingGoesOn)
{
    Db db;
    Db::write(db.user, Db::fixture(QStringLiteral("datafile_user.xml")));
    dialogs::ScopedDialogRecorder rec;
    db.df->Load();
    EXPECT_TRUE(rec.requests.isEmpty()); // the window above shows it
    ASSERT_EQ(db.df->loadWarnings().size(), 1);
    EXPECT_EQ(db.df->loadWarnings()[0].title, QStringLiteral("Datenbank"));
    EXPECT_EQ(db.df->loadWarnings()[0].text,
              QStringLiteral("Datenbank wurde nicht gefunden (database.xml). \r\nGesucht wurde \"%1\".")
                  .arg(QDir::toNativeSeparators(db.shipped)));

    EXPECT_EQ(names(db.df->weaponlist()), QStringList{"Dolch"});
    EXPECT_EQ(names(db.df->DemonList()), (QStringList{"ZORGASH", "eigenbau", "übel"}));
    EXPECT_EQ(db.df->fighterlist().size(), 2u);
    db.df->Save();
    EXPECT_FALSE(QFile::exists(db.shipped));

    // a load that finds the database forgets the warning
    Db::write(db.shipped, Db::fixture(QStringLiteral("datafile_shipped.xml")));
    db.reset();
    db.df->Load();
    EXPECT_TRUE(db.df->loadWarnings().isEmpty());
}

// Something else in the database's place, say a fight saved over it, is
// reported for what it lacks (it was found and read); one demon or one weapon
// makes a database.
TEST(DatafileMissing, AShippedFileWithoutDemonsAndWeaponsIsReportedForWhatItLacks)
{
    struct Case {
        const char *shipped;
        bool reported;
    };
    // A fight document and a demons list holding only a note are reported. A single weapon, or a
    // single demon written "Demon", is enough to count as a database.
    for (const Case &c : {
             Case{"<fight kr=\"1\"><fighterdata name=\"Alrik\"/></fight>", true},
             Case{"<root><internal><weapons/></internal><demons><note/></demons></root>", true},
             Case{"<root><internal><weapons><w tp=\"1W6\">Dolch</w></weapons></internal></root>", false},
             Case{
                 "<root><demons><Demon name=\"Zant\" horns=\"1\" bs=\"2\" hs=\"3\" basiskosten=\"4\"/></demons></root>",
                 false},
         }) {
        Db db;
        Db::write(db.user, Db::fixture(QStringLiteral("datafile_user.xml")));
        Db::write(db.shipped, c.shipped);
        db.df->Load();
        const QStringList expected =
            c.reported ? QStringList{QStringLiteral("Datenbank | Die Datei \"%1\" enthält weder Dämonen noch Waffen.")
                                         .arg(QDir::toNativeSeparators(db.shipped))}
                       : QStringList();
        QStringList warnings;
        for (const core::DatafileWarning &w : db.df->loadWarnings())
            warnings << w.title + QStringLiteral(" | ") + w.text;
        EXPECT_EQ(warnings, expected) << c.shipped;
        EXPECT_FALSE(db.df->fighterlist().empty()); // the user's part is there all the same
    }
}

// A fresh account may lack every folder above the per-user one.
TEST(DatafileMissing, TemplateIsCopiedIntoANewUserFolder)
{
    Db db;
    // The user path sits under folders that do not exist yet, so Load has to create them all
    // before copying the template. The copy must equal the template byte for byte.
    db.user = db.dir.file(QStringLiteral("home/.local/share/Taviron/data.xml"));
    db.reset();
    Db::write(db.shipped, Db::fixture(QStringLiteral("datafile_shipped.xml")));
    Db::write(db.tmpl, Db::fixture(QStringLiteral("datafile_user.xml")));
    ASSERT_FALSE(QDir(db.dir.file(QStringLiteral("home"))).exists());
    db.df->Load();
    EXPECT_EQ(testsupport::readFile(db.user), Db::fixture(QStringLiteral("datafile_user.xml")));
    EXPECT_EQ(db.df->fighterlist().size(), 2u);
    // Changing the first demon's title does not reach the file, since the demon is not
    // user-edited. updateFighter is given the changed entry itself. The template stays untouched
    // by the save.
    db.df->DemonList().front()->setTitle(QStringLiteral("x")); // not user-edited: not saved
    db.df->fighterlist()[0]->setName(QStringLiteral("Orkin"));
    db.df->updateFighter(db.df->fighterlist()[0].get());
    db.df->Save();
    EXPECT_EQ(testsupport::readFile(db.tmpl), Db::fixture(QStringLiteral("datafile_user.xml")));
    EXPECT_TRUE(testsupport::readFile(db.user).contains("<fighter name=\"Orkin\">"));
}

// ---------------------------------------------------------------------------
// Bad input: the error is raised with the full path of the file at fault;
// when only the user's part is at fault the shipped demons and weapons are
// still offered; and a user file that did not load is never overwritten.

struct BadInput {
    const char *name;
    QByteArray shipped;  // empty: the fixture
    QByteArray user;     // empty: the fixture; "-": no user file
    QByteArray tmpl;     // the template; empty: none
    enum Setup { Plain, UserFileUnreadable, UserFolderBlocked, UserFolderReadOnly, DiskFull } setup;
    enum Kind { Xml, Convert, InOut } kind;
    // How the message begins; %S, %U, %T and %F stand for the full paths of
    // the shipped file, the user file, the template and the user's folder.
    const char *message;
    bool userPartOnly; // only the user's part is missing
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
std::ostream &operator<<(std::ostream &os, const BadInput &c)
{
    return os << c.name;
}

class DatafileBadInput : public ::testing::TestWithParam<BadInput> {};

// Writes the files for the case, applies the setup, and then runs Load and Save. Load's exception
// kind and message are recorded. Save must refuse with a message containing "nicht überschrieben".
// The recorded message must then start with the expected text, with placeholders replaced by full
// native paths, and the user file must be byte for byte what it was.
TEST_P(DatafileBadInput, ReportsAndKeepsTheUsersFile)
{
    const BadInput &c = GetParam();
    Db db;
    db.dir.openToOthers();
    Db::write(db.shipped, c.shipped.isEmpty() ? Db::fixture(QStringLiteral("datafile_shipped.xml")) : c.shipped);
    if (c.user != "-")
        Db::write(db.user, c.user.isEmpty() ? Db::fixture(QStringLiteral("datafile_user.xml")) : c.user);
    if (!c.tmpl.isEmpty())
        Db::write(db.tmpl, c.tmpl);
    const QString folder = QFileInfo(db.user).absolutePath();
    // A plain file at the folder's path makes the user folder impossible to create.
    if (c.setup == BadInput::UserFolderBlocked)
        Db::write(folder, "a file where the folder belongs");
    if (c.setup == BadInput::UserFileUnreadable)
        QFile::setPermissions(db.user, QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (c.setup == BadInput::UserFolderReadOnly) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::Permissions(0x5555)); // r-x for everyone
    }
    const QByteArray userBefore = testsupport::readFile(db.user);

    QString message;
    BadInput::Kind kind = BadInput::InOut;
    bool raised = false;
    {
        testsupport::AsOrdinaryUser user;
        // The fault exists only in the DiskFull case and lasts until the block ends, covering both
        // Load and Save.
        std::optional<platform::fileio::ScopedWriteFault> fault;
        if (c.setup == BadInput::DiskFull)
            fault.emplace(platform::fileio::ScopedWriteFault::Flush);
        try {
            db.df->Load();
        } catch (const platform::EXmlError &e) {
            raised = true;
            kind = BadInput::Xml;
            message = e.message();
        } catch (const platform::EConvertError &e) {
            raised = true;
            kind = BadInput::Convert;
            message = e.message();
        } catch (const platform::EInOutError &e) {
            raised = true;
            kind = BadInput::InOut;
            message = e.message();
        }
        EXPECT_FALSE(db.df->userFileLoaded());
        try {
            db.df->Save();
            ADD_FAILURE() << "Save wrote a user file that did not load";
        } catch (const platform::EInOutError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("nicht überschrieben"))) << e.message().toStdString();
        }
    }
    ASSERT_TRUE(raised);
    EXPECT_EQ(kind, c.kind);
    auto full = [](const QString &f) { return QDir::toNativeSeparators(QFileInfo(f).absoluteFilePath()); };
    const QString expected = QString::fromUtf8(c.message)
                                 .replace(QStringLiteral("%S"), full(db.shipped))
                                 .replace(QStringLiteral("%U"), full(db.user))
                                 .replace(QStringLiteral("%T"), full(db.tmpl))
                                 .replace(QStringLiteral("%F"), full(folder));
    EXPECT_TRUE(message.startsWith(expected)) << message.toStdString() << "\nexpected: " << expected.toStdString();

    // When only the user's part failed, the lists hold exactly the shipped demons and weapons, and
    // no demon is marked user-edited.
    if (c.userPartOnly) {
        EXPECT_TRUE(message.contains(QStringLiteral("Änderungen daran werden nicht gespeichert."))) << message.toStdString();
        EXPECT_EQ(names(db.df->DemonList()), (QStringList{"Brask", "Zorgash", "alrik", "Ärgon", "Übel"}));
        EXPECT_EQ(names(db.df->weaponlist()), (QStringList{"Dolch", "Schwert", "Zweihänder"}));
        for (const auto &d : db.df->DemonList())
            EXPECT_FALSE(d->UserEdited());
    }
    EXPECT_TRUE(db.df->fighterlist().empty());

    // Owner read permission is restored so the unreadable case can still be compared.
    QFile::setPermissions(db.user, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(testsupport::readFile(db.user), userBefore);
    // Cases without a user file must end without one, even when a template copy was tried.
    EXPECT_EQ(QFileInfo(db.user).isFile(), c.user != "-");
}

const QByteArray kBrokenXml = "<?xml version=\"1.0\"?>\n<root><demons><demon name=\"a\"></demons></root>\n";
// The text every error about the user's part must end with.
const char *const kUserNote = ".\r\nDie eigenen Dämonen, Waffen und Kämpfervorlagen fehlen deshalb; "
                              "Änderungen daran werden nicht gespeichert.";

INSTANTIATE_TEST_SUITE_P(
    Cases, DatafileBadInput,
    ::testing::Values(
        // the shipped file at fault
        BadInput{"ShippedNotWellFormed", kBrokenXml, {}, {}, BadInput::Plain, BadInput::Xml,
                 "Die XML-Datei \"%S\" ist fehlerhaft: Start- und End-Tag passen nicht zueinander (Zeile 2, ", false},
        BadInput{"ShippedDemonWithBadHorns",
                 "<root><internal><weapons><w tp=\"1\">Axt</w></weapons></internal><demons>"
                 "<demon name=\"Zorgash\" horns=\"x\" bs=\"1\" hs=\"1\" basiskosten=\"1\"/></demons></root>",
                 {}, {}, BadInput::Plain, BadInput::Convert,
                 "Die Datei \"%S\" enthält einen ungültigen Wert: Dämon \"Zorgash\", Attribut \"horns\": 'x'", false},
        // the user's part at fault: the shipped part is offered
        BadInput{"UserNotWellFormed", {}, kBrokenXml, {}, BadInput::Plain, BadInput::Xml,
                 "Die XML-Datei \"%U\" ist fehlerhaft: Start- und End-Tag passen nicht zueinander (Zeile 2, ", true},
        BadInput{"UserFileEmpty", {}, " ", {}, BadInput::Plain, BadInput::Xml,
                 "Die XML-Datei \"%U\" ist fehlerhaft: Kein Dokumentelement gefunden", true},
        BadInput{"UserFileUnreadable", {}, {}, {}, BadInput::UserFileUnreadable, BadInput::InOut,
                 "Die Datei \"%U\" kann nicht gelesen werden.", true},
        BadInput{"UserDemonWithBadValue", {},
                 "<root><demons><demon name=\"Eigen\" horns=\"1\" bs=\"1\" hs=\"1\" basiskosten=\"1\"/>"
                 "<demon name=\"ZORGASH\" horns=\"zwei\" bs=\"1\" hs=\"1\" basiskosten=\"1\"/></demons></root>",
                 {}, BadInput::Plain, BadInput::Convert,
                 "Die Datei \"%U\" enthält einen ungültigen Wert: Dämon \"ZORGASH\", Attribut \"horns\": 'zwei'", true},
        BadInput{"TemplateWithoutLep", {},
                 "<root><internal><weapons><w>Keule</w></weapons></internal><fighters>"
                 "<fighter name=\"Ork\"><aup>3</aup></fighter></fighters></root>",
                 {}, BadInput::Plain, BadInput::Convert,
                 "Die Datei \"%U\" enthält einen ungültigen Wert: Kämpfervorlage \"Ork\", Element \"lep\"", true},
        // the first start: no user file yet
        BadInput{"TemplateMissing", {}, "-", {}, BadInput::Plain, BadInput::InOut,
                 "Die Vorlage \"%T\" wurde nicht gefunden; aus ihr wird die Datei \"%U\" angelegt.", true},
        BadInput{"TemplateCopyOnAFullDisk", {}, "-", "<root/>", BadInput::DiskFull, BadInput::InOut,
                 "Die Vorlage \"%T\" kann nicht nach \"%U\" kopiert werden: Die Datei \"%U\" kann nicht geschrieben "
                 "werden. Auf dem Datenträger ist nicht genug Platz.",
                 true},
        // a folder the user may read but not write to
        BadInput{"UserFolderReadOnly", {}, "-", "<root/>", BadInput::UserFolderReadOnly, BadInput::InOut,
                 "Die Vorlage \"%T\" kann nicht nach \"%U\" kopiert werden: Die Datei \"%U\" kann nicht geschrieben "
                 "werden.",
                 true},
        BadInput{"UserFolderCannotBeMade", {}, "-", "<root/>", BadInput::UserFolderBlocked, BadInput::InOut,
                 "Der Ordner \"%F\" kann nicht angelegt werden.", true}),
    [](const ::testing::TestParamInfo<BadInput> &info) { return std::string(info.param.name); });

TEST(DatafileBadInputNote, TheUsersPartNamesWhatIsMissing)
{
    Db db;
    Db::write(db.shipped, Db::fixture(QStringLiteral("datafile_shipped.xml")));
    Db::write(db.user, kBrokenXml);
    try {
        db.df->Load();
        FAIL();
    } catch (const platform::EXmlError &e) {
        EXPECT_TRUE(e.message().endsWith(QString::fromUtf8(kUserNote).replace(
            QStringLiteral("%U"), QDir::toNativeSeparators(QFileInfo(db.user).absoluteFilePath()))))
            << e.message().toStdString();
    }
}

// A load that failed leaves nothing to save, also after a later good load
// of another database object; a good load after a failed one saves again.
TEST(DatafileBadInputNote, ALoadThatCompletesAllowsSavingAgain)
{
    // A fighter without lep makes Load throw EConvertError, after which Save must refuse.
    // Rewriting a good user file and building a new TDatafile with reset lets both Load and Save
    // succeed.
    Db db;
    Db::write(db.shipped, Db::fixture(QStringLiteral("datafile_shipped.xml")));
    Db::write(db.user, "<root><fighters><fighter name=\"x\"/></fighters></root>");
    EXPECT_THROW(db.df->Load(), platform::EConvertError);
    EXPECT_THROW(db.df->Save(), platform::EInOutError);
    Db::write(db.user, Db::fixture(QStringLiteral("datafile_user.xml")));
    db.reset();
    db.df->Load();
    EXPECT_TRUE(db.df->userFileLoaded());
    EXPECT_NO_THROW(db.df->Save());
}

} // namespace
