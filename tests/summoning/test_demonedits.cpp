/*
 * Tests the editing of demons on working copies before any change reaches the database. It covers
 * the name a new demon gets and whether a typed name renames, is taken or is ignored.
 * DemonWorkingCopies clones the database's demons and adds, removes and restores on those clones,
 * and the database changes only on apply(). Each test builds the Local fixture, whose four demons
 * are Braggu, Eigenbau, Rudelbiest and zant, so the indexes and tags below follow that order. The
 * database's Save() then decides what the per-user file holds, which the last tests read back.
 */
#include "demoneditortestsupport.h"
#include "summoning/demonedits.h"

#include <gtest/gtest.h>

using demoneditortest::Db;
using summoning::Deletion;
using summoning::DemonWorkingCopies;
using summoning::Rename;

namespace {

// The names in the order the copies show them; a demon marked for deletion is left out, as the
// deletion test shows.
QStringList shownNames(const DemonWorkingCopies &c)
{
    QStringList r;
    for (TDemon *d : c.shown())
        r << d->Name();
    return r;
}

struct NameCase {
    QStringList shown;
    const char *expected;
};

// The base name is taken unless a shown name equals it ignoring case, umlauts included; otherwise
// the lowest free number in brackets, so a gap at (1) is filled although (2) is shown.
TEST(NewDemonName, TakesTheFirstNameNotShownCaseIgnored)
{
    const NameCase cases[] = {
        {{}, "Neuer Dämon"},
        {{QStringLiteral("Braggu")}, "Neuer Dämon"},
        {{QStringLiteral("Neuer Dämon")}, "Neuer Dämon (1)"},
        {{QStringLiteral("NEUER DÄMON"), QStringLiteral("neuer dämon (1)")}, "Neuer Dämon (2)"},
        {{QStringLiteral("Neuer Dämon"), QStringLiteral("Neuer Dämon (2)")}, "Neuer Dämon (1)"},
        {{QStringLiteral("Neuer Dämon (1)")}, "Neuer Dämon"},
    };
    for (const NameCase &c : cases)
        EXPECT_EQ(summoning::newDemonName(c.shown), QString::fromUtf8(c.expected)) << c.shown.join(u'|').toStdString();
}

struct RenameCase {
    const char *current;
    const char *typed;
    Rename expected;
};

// An empty or unchanged name is ignored. Changing only the letters A to Z of the own name renames.
// Any other name goes to the shown list, whose case-blind lookup finds a clash even with the demon
// itself, as for übel.
TEST(CheckRename, OwnNameInOtherAsciiCaseOnlyOtherwiseTheListDecides)
{
    const QStringList shown = {QStringLiteral("Braggu"), QStringLiteral("Übel"), QStringLiteral("Zant")};
    const RenameCase cases[] = {
        {"Braggu", "", Rename::Ignored},
        {"Braggu", "Braggu", Rename::Ignored},
        {"Braggu", "BRAGGU", Rename::Renamed},          // letters A to Z only
        {"Übel", "übel", Rename::Taken},               // an umlaut's case: the list finds the demon itself
        {"Braggu", "zant", Rename::Taken},             // another demon, other case
        {"Braggu", "Bragu", Rename::Renamed},
        {"Braggu", "Braggu ", Rename::Renamed},        // a blank makes another name
    };
    for (const RenameCase &c : cases)
        EXPECT_EQ(summoning::checkRename(QString::fromUtf8(c.current), QString::fromUtf8(c.typed), shown), c.expected)
            << c.current << " -> " << c.typed;
}

// Row i is the clone of database demon i: a new object, tagged with its index. Of the fixture's
// demons only Eigenbau may be deleted and only zant, a user edit of a shipped demon, restored.
TEST(WorkingCopies, CloneTheDatabaseInItsOrderAndKnowWhatMayBeDeletedOrRestored)
{
    Db db(Db::Local);
    ASSERT_EQ(db.names(), QStringList({"Braggu", "Eigenbau", "Rudelbiest", "zant"}));
    DemonWorkingCopies copies(db.db);
    EXPECT_EQ(copies.databaseCount(), 4);
    EXPECT_EQ(shownNames(copies), db.names());
    struct Row {
        int tag;
        bool deletable;
        bool restorable;
    };
    const Row rows[] = {{0, false, false}, {1, true, false}, {2, false, false}, {3, false, true}};
    for (int i = 0; i < 4; ++i) {
        const TDemon *c = copies.list()[size_t(i)].get();
        EXPECT_NE(c, db.db.DemonList()[size_t(i)].get());
        EXPECT_EQ(c->tag(), rows[i].tag);
        EXPECT_FALSE(c->UserEdited()) << "clones are not user-edited";
        EXPECT_EQ(copies.canDelete(c), rows[i].deletable) << i;
        EXPECT_EQ(copies.canRestore(c), rows[i].restorable) << i;
    }
    // A new demon takes the next tag after the clones, 4, and counts as user-edited, so it may be
    // deleted but has nothing to restore.
    TDemon *made = copies.addNew(QStringLiteral("Neuer Dämon"));
    EXPECT_EQ(made->tag(), 4);
    EXPECT_TRUE(made->UserEdited());
    EXPECT_TRUE(copies.canDelete(made));
    EXPECT_FALSE(copies.canRestore(made));
}

// New demons vanish from the list, and those behind them are tagged anew: with A, B and C tagged
// 4, 5 and 6, removing A and C leaves B at index 4 with tag 4. The user's own demon is only marked
// and leaves shown().
TEST(WorkingCopies, DeletingFreesNewDemonsMarksOwnOnesAndRefusesShippedOnes)
{
    Db db(Db::Local);
    DemonWorkingCopies copies(db.db);
    TDemon *a = copies.addNew(QStringLiteral("A"));
    copies.addNew(QStringLiteral("B"));
    TDemon *c = copies.addNew(QStringLiteral("C"));
    EXPECT_EQ(copies.remove(a), Deletion::Removed);
    EXPECT_EQ(copies.remove(c), Deletion::Removed);
    ASSERT_EQ(copies.list().size(), 5u);
    EXPECT_EQ(copies.list()[4]->Name(), QStringLiteral("B"));
    EXPECT_EQ(copies.list()[4]->tag(), 4) << "moved up and tagged anew";

    EXPECT_EQ(copies.remove(copies.list()[0].get()), Deletion::NotDeletable); // Braggu, shipped
    EXPECT_EQ(copies.remove(copies.list()[3].get()), Deletion::NotDeletable); // zant, edited from shipped
    EXPECT_EQ(copies.remove(copies.list()[1].get()), Deletion::Marked);       // Eigenbau, the user's own
    EXPECT_EQ(shownNames(copies), QStringList({"Braggu", "Rudelbiest", "zant", "B"}));
    EXPECT_EQ(db.names(), QStringList({"Braggu", "Eigenbau", "Rudelbiest", "zant"})) << "the database waits for apply";
}

// restore() returns a copy with the shipped values (name Zant, title Der Krieger, BS 5) and keeps
// the copy's tag 3. It returns nullptr for a demon without an original.
TEST(WorkingCopies, RestoreBringsBackTheShippedValues)
{
    Db db(Db::Local);
    DemonWorkingCopies copies(db.db);
    EXPECT_EQ(copies.restore(copies.list()[0].get()), nullptr) << "a shipped demon has no original";
    TDemon *restored = copies.restore(copies.list()[3].get());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Name(), QStringLiteral("Zant"));
    EXPECT_EQ(restored->Title(), QStringLiteral("Der Krieger"));
    EXPECT_EQ(restored->BS(), 5);
    EXPECT_EQ(restored->tag(), 3);
    EXPECT_TRUE(copies.canRestore(restored)) << "the database demon still has its original";
}

// The whole way: edits, deletions, a restore and new demons, applied and
// saved, as the per-user file then holds them.
TEST(WorkingCopies, ApplyAndSaveWriteWhatWasChanged)
{
    Db db(Db::Local);
    // Taken before any change, so the test can see that the save puts this very object back in
    // place of the edited zant.
    TDemon *const shippedZant = db.demon(QStringLiteral("zant"))->original();
    {
        DemonWorkingCopies copies(db.db);
        TDemon *braggu = copies.list()[0].get();
        braggu->setTitle(QStringLiteral("Der Meisterdieb"));
        braggu->setRudel(true);
        copies.remove(copies.list()[1].get()); // Eigenbau
        copies.restore(copies.list()[3].get()); // zant back to Zant
        TDemon *made = copies.addNew(QStringLiteral("Neuer Dämon"));
        made->setHorns(2);
        // The blank service stays on the copy but never reaches the file, as the count of dienst
        // elements below shows.
        made->Dienste() << QStringLiteral("Kampf") << QStringLiteral("   ");
        TDemon *dropped = copies.addNew(QStringLiteral("Neuer Dämon (1)"));
        copies.remove(dropped);
        // Where each database demon went: Eigenbau is deleted, the two behind it move up.
        EXPECT_EQ(copies.apply(), (std::vector<int>{0, -1, 1, 2}));
        // After apply() the copies have gone over to the database, so the working list is empty.
        EXPECT_TRUE(copies.list().empty());
    }
    // Apply alone leaves the edits in the database: Braggu keeps its shipped title in its
    // original, and the restored Zant stays the edited object until Save().
    EXPECT_EQ(db.names(), QStringList({"Braggu", "Rudelbiest", "Zant", "Neuer Dämon"}));
    TDemon *braggu = db.demon(QStringLiteral("Braggu"));
    EXPECT_TRUE(braggu->UserEdited());
    ASSERT_TRUE(braggu->original());
    EXPECT_EQ(braggu->original()->Title(), QStringLiteral("Der Dieb"));
    EXPECT_TRUE(db.demon(QStringLiteral("Zant"))->UserEdited()) << "still the edited demon until the save";

    // After Save() the restored Zant is again the shipped object, Rudelbiest holds no original,
    // and the file lists only Braggu and the new demon.
    db.db.Save();
    EXPECT_EQ(db.names(), QStringList({"Braggu", "Rudelbiest", "Zant", "Neuer Dämon"}));
    EXPECT_EQ(db.demon(QStringLiteral("Zant")), shippedZant) << "the save returned the shipped demon";
    EXPECT_FALSE(db.demon(QStringLiteral("Rudelbiest"))->original()) << "an unchanged demon goes back too";
    EXPECT_EQ(db.fileDemons(), QStringList({"Braggu", "Neuer Dämon"}));
    const QByteArray file = db.fileBytes();
    EXPECT_TRUE(file.contains("<demon name=\"Braggu\" title=\"Der Meisterdieb\" horns=\"0\" bs=\"2\" hs=\"4\" "
                              "basiskosten=\"10\" domain=\"Blakharaz\" rudel=\"1\">"))
        << file.toStdString();
    // The new demon's element ends at domain; unlike Braggu's, it carries no rudel attribute.
    EXPECT_TRUE(file.contains("<demon name=\"Neuer Dämon\" title=\"\" horns=\"2\" bs=\"0\" hs=\"0\" basiskosten=\"0\" "
                              "domain=\"\">"))
        << file.toStdString();
    EXPECT_EQ(file.count("<dienst>"), 3) << "Braggu's two and the new demon's one; the blank one is not written";
}

// Applying untouched copies maps each index to itself and changes neither the file nor zant's
// edited title Der Zornige.
TEST(WorkingCopies, ApplyingWithoutChangesKeepsTheDemons)
{
    Db db(Db::Local);
    const QStringList before = db.fileDemons();
    EXPECT_EQ(DemonWorkingCopies(db.db).apply(), (std::vector<int>{0, 1, 2, 3}));
    db.db.Save();
    EXPECT_EQ(db.names(), QStringList({"Braggu", "Eigenbau", "Rudelbiest", "zant"}));
    EXPECT_EQ(db.fileDemons(), before);
    EXPECT_EQ(db.demon(QStringLiteral("zant"))->Title(), QStringLiteral("Der Zornige"));
}

// An empty fixture file shows no demons; a first new demon gets the base name and is saved to the
// file.
TEST(WorkingCopies, AnEmptyDatabaseTakesANewDemon)
{
    Db db(Db::Local, false, QStringLiteral("demoneditor_empty.xml"));
    DemonWorkingCopies copies(db.db);
    EXPECT_TRUE(copies.shown().empty());
    copies.addNew(summoning::newDemonName({}));
    copies.apply();
    db.db.Save();
    EXPECT_EQ(db.names(), QStringList({"Neuer Dämon"}));
    EXPECT_EQ(db.fileDemons(), QStringList({"Neuer Dämon"}));
}

} // namespace
