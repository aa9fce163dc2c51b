// The rules of the "Neuer Kämpfer" panel without a window: what a fighter
// built from the panel's values holds and when none can be built, the
// sorted list of extra actions, the captions and ticks of the extra-action
// menu, and a template put back into the panel.

#include "fight/newfighter.h"

#include "testsupport.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Values that pass all three checks of buildFighter; each test overwrites only the fields it
// probes and leaves the rest at their defaults.
fight::NewFighterValues filled()
{
    fight::NewFighterValues v;
    v.name = QStringLiteral("Ork");
    v.weapon = QStringLiteral("Säbel");
    v.atPa = QStringLiteral("12:10");
    return v;
}

// ---------------------------------------------------------------------------
// Building

struct BuildCase {
    // The panel texts, the expected error message, and the AT and PA the built weapon must hold
    // when no error is expected.
    const char *what;
    const char *name;
    const char *weapon;
    const char *atPa;
    const char *error; // "" when a fighter is built
    int at;
    int pa;
};

std::ostream &operator<<(std::ostream &os, const BuildCase &c)
{
    return os << c.what;
}

class Building : public ::testing::TestWithParam<BuildCase> {};

// Blanks beside a digit are accepted (" 8: 3", "8 :3 "); a blank between two digits, a sign or an
// empty half is not, while "12:1" still builds with PA 1.
TEST_P(Building, ChecksNameWeaponAndAtPaInThisOrder)
{
    const BuildCase &c = GetParam();
    fight::NewFighterValues v = filled();
    v.name = QString::fromUtf8(c.name);
    v.weapon = QString::fromUtf8(c.weapon);
    v.atPa = QString::fromUtf8(c.atPa);
    const fight::BuiltFighter b = fight::buildFighter(v);
    EXPECT_EQ(b.error, QString::fromUtf8(c.error));
    // A fighter must exist exactly when the expected error is empty; ASSERT stops the row before
    // weapon() is read through a null pointer.
    ASSERT_EQ(b.fighter != nullptr, *c.error == 0);
    if (b.fighter) {
        EXPECT_EQ(b.fighter->weapon().at, c.at);
        EXPECT_EQ(b.fighter->weapon().pa, c.pa);
    }
}

// The last two rows leave several fields bad at once, so the message shows the name is checked
// before the weapon and the weapon before AT/PA.
INSTANTIATE_TEST_SUITE_P(
    NewFighter, Building,
    ::testing::Values(BuildCase{"both halves full", "Ork", "Säbel", "12:10", "", 12, 10},
                      BuildCase{"single digits with leading blanks", "Ork", "Säbel", " 8: 3", "", 8, 3},
                      BuildCase{"single digits still at the left while typing", "Ork", "Säbel", "8 :3 ", "", 8, 3},
                      BuildCase{"leading zeros", "Ork", "Säbel", "08:09", "", 8, 9},
                      BuildCase{"PA left blank", "Ork", "Säbel", "12:  ", "AT/PA ausfüllen!", 0, 0},
                      BuildCase{"AT left blank", "Ork", "Säbel", "  :10", "AT/PA ausfüllen!", 0, 0},
                      BuildCase{"blank field", "Ork", "Säbel", "  :  ", "AT/PA ausfüllen!", 0, 0},
                      BuildCase{"blank inside a half", "Ork", "Säbel", "1 2:10", "AT/PA ausfüllen!", 0, 0},
                      BuildCase{"a sign is no digit", "Ork", "Säbel", "-1:10", "AT/PA ausfüllen!", 0, 0},
                      BuildCase{"text too short", "Ork", "Säbel", "12:1", "", 12, 1},
                      BuildCase{"empty text", "Ork", "Säbel", "", "AT/PA ausfüllen!", 0, 0},
                      BuildCase{"no name comes first", "", "", "  :  ", "Name ist leer!", 0, 0},
                      BuildCase{"no weapon before AT/PA", "Ork", "", "  :  ", "Waffe ist leer!", 0, 0}));

TEST(NewFighter, TheBuiltFighterStartsWithFullPointsAndTheListsActions)
{
    fight::NewFighterValues v = filled();
    v.lep = 25;
    v.aup = 33;
    v.asp = 12;
    v.tp = QStringLiteral("1W6+4");
    v.ini = 14;
    v.rs = 3;
    v.ws = 6;
    v.actions = {2, -4, -12};
    const std::unique_ptr<TFighterData> f = fight::buildFighter(v).fighter;
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Name(), QStringLiteral("Ork"));
    // Current LeP, AuP and AsP start equal to their maximum.
    EXPECT_EQ((QList<int>{f->LepMax(), f->Lep(), f->AuPMax(), f->AuP(), f->AsPMax(), f->AsP()}),
              (QList<int>{25, 25, 33, 33, 12, 12}));
    // The weapon joins the panel's weapon name, its TP text and the two halves of the AT/PA field.
    EXPECT_EQ(f->weapon(),
              (TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+4"), .at = 12, .pa = 10}));
    EXPECT_EQ((QList<int>{f->ini(), f->RS(), f->Ws()}), (QList<int>{14, 3, 6}));
    EXPECT_EQ(f->AdditionalActions(), (QList<int>{2, -4, -12}));

    // Without extra actions the template has no list, so none is written.
    EXPECT_FALSE(fight::buildFighter(filled()).fighter->hasAdditionalActions());
}

// ---------------------------------------------------------------------------
// Extra actions

TEST(NewFighter, AddMainActionKeepsTheListDescendingWithoutDuplicatesOrZero)
{
    struct Step {
        int add;
        QList<int> after;
    };
    // The steps cover a value between two others (-2), a duplicate (-4) that changes nothing, a
    // positive value going to the front, zero being ignored, and -6 falling between -4 and -8.
    const Step steps[] = {
        {-4, {-4}},
        {-8, {-4, -8}},
        {-2, {-2, -4, -8}},
        {-4, {-2, -4, -8}},
        {3, {3, -2, -4, -8}},
        {-12, {3, -2, -4, -8, -12}},
        {0, {3, -2, -4, -8, -12}},
        {-6, {3, -2, -4, -6, -8, -12}},
    };
    QList<int> list;
    for (const Step &s : steps) {
        fight::addMainAction(list, s.add);
        EXPECT_EQ(list, s.after) << "after adding " << s.add;
    }
    // The result tells whether anything was removed: a second removal of -6 gives false and leaves
    // the list as it was.
    EXPECT_TRUE(fight::removeMainAction(list, -6));
    EXPECT_FALSE(fight::removeMainAction(list, -6));
    EXPECT_EQ(list, (QList<int>{3, -2, -4, -8, -12}));
}

TEST(NewFighter, ActionCaptionsCarryAKeyDigitOnlyForOneToNine)
{
    // Of these values only -1 and -9 get an & before the digit, marking the menu's key; two-digit
    // and positive values show the plain number after "- " or "+ ".
    const std::pair<int, const char *> cases[] = {
        {-1, "INI - &1"}, {-9, "INI - &9"}, {-10, "INI - 10"}, {-12, "INI - 12"}, {3, "INI + 3"}, {15, "INI + 15"},
    };
    for (const auto &[v, caption] : cases)
        EXPECT_EQ(fight::actionCaption(v), QString::fromUtf8(caption)) << v;
}

// In each case INI - 4 and INI - 8 come first, fixed and ticked only when the list holds them; the
// other values follow in list order, ticked and not fixed, with zero left out, as {3, 0, -8}
// shows.
TEST(NewFighter, TheMenuTicksItsFixedItemsAndListsTheOtherValuesInOrder)
{
    using Item = fight::ActionMenuItem;
    const Item ini4{.caption = QStringLiteral("INI - &4"), .tag = -4, .checked = true, .fixed = true};
    const Item ini8{.caption = QStringLiteral("INI - &8"), .tag = -8, .checked = false, .fixed = true};
    EXPECT_EQ(fight::actionMenuItems({-2, -4, -12}), (QList<Item>{ini4,
                                                                  ini8,
                                                                  {QStringLiteral("INI - &2"), -2, true, false},
                                                                  {QStringLiteral("INI - 12"), -12, true, false}}));

    // Copies of the fixed items with the tick flipped, for lists that lack -4 or hold -8.
    Item ini4off = ini4;
    ini4off.checked = false;
    Item ini8on = ini8;
    ini8on.checked = true;
    EXPECT_EQ(fight::actionMenuItems({3, 0, -8}),
              (QList<Item>{ini4off, ini8on, {QStringLiteral("INI + 3"), 3, true, false}}));
    // An empty list still yields the two fixed items, both unticked.
    EXPECT_EQ(fight::actionMenuItems({}), (QList<Item>{ini4off, ini8}));
}

// ---------------------------------------------------------------------------
// Editing a template

TEST(NewFighter, ATemplateFillsThePanelWithTwoDigitAtPa)
{
    TFighterData d;
    d.setName(QStringLiteral("Goblin"));
    d.setLepMax(18);
    d.setLep(5); // current points do not matter
    d.setAuPMax(22);
    d.setAsPMax(0);
    d.setWeapon(TFighterWeapon{.name = QStringLiteral("Knüppel"), .tp = QStringLiteral("1W6+1"), .at = 8, .pa = 12});
    d.setIni(9);
    d.setRS(1);
    d.setWs(5);
    // Zero and the second -4 are dropped and the rest sorted descending, so the panel gets {-4,
    // -12}.
    d.addAction(-12);
    d.addAction(0);
    d.addAction(-4);
    d.addAction(-4);

    const fight::NewFighterValues v = fight::valuesOf(d);
    // AT 8 gets a leading zero, filling two places per half.
    EXPECT_EQ(v.atPa, QStringLiteral("08:12"));
    EXPECT_EQ(v.actions, (QList<int>{-4, -12}));
    // LeP comes from the maximum 18, not the current 5.
    EXPECT_EQ((QList<int>{v.lep, v.aup, v.asp, v.ini, v.rs, v.ws}), (QList<int>{18, 22, 0, 9, 1, 5}));
    EXPECT_EQ(v.weapon, QStringLiteral("Knüppel"));
    EXPECT_EQ(v.tp, QStringLiteral("1W6+1"));

    // Built again from those values, the template comes back.
    const std::unique_ptr<TFighterData> back = fight::buildFighter(v).fighter;
    // Round trip: the values from valuesOf build a fighter again with the same weapon and the
    // cleaned list of extra actions.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->weapon(), d.weapon());
    EXPECT_EQ(back->AdditionalActions(), (QList<int>{-4, -12}));
}

TEST(NewFighter, AtPaTextShowsTwoPlacesPerValue)
{
    // Each value is held to 0 to 99 and padded to two places: 120 shows as 99 and -3 as 00.
    EXPECT_EQ(fight::atPaText(8, 12), QStringLiteral("08:12"));
    EXPECT_EQ(fight::atPaText(0, 9), QStringLiteral("00:09"));
    EXPECT_EQ(fight::atPaText(120, -3), QStringLiteral("99:00"));
}

TEST(NewFighter, NamesAreFoundWithoutRegardToCase)
{
    // The list holds the same word twice in different case, so the search must return the first
    // match, index 0.
    const QStringList names = {QStringLiteral("Ork"), QStringLiteral("Ätzschleim"), QStringLiteral("ork")};
    EXPECT_EQ(fight::indexOfName(names, QStringLiteral("ORK")), 0);
    // Case is ignored for non-ASCII letters too, part of a name does not match, and an empty list
    // gives -1.
    EXPECT_EQ(fight::indexOfName(names, QStringLiteral("ätzSCHLEIM")), 1);
    EXPECT_EQ(fight::indexOfName(names, QStringLiteral("Or")), -1);
    EXPECT_EQ(fight::indexOfName({}, QString()), -1);
}

} // namespace
