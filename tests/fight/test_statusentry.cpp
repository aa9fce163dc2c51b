// The predefined status effects: what each gives for entered spell values,
// worked out by hand from the game's formulas. A new effect is one row in
// BuildStatusList and one row in kEntries below.

#include "fight/statusentry.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

// What an entry gives: actions, INI, AT, PA.
struct Values {
    int aktionen, ini, at, pa;
    friend bool operator==(const Values &, const Values &) = default;
};

// One row per predefined effect, in the order the dialog lists them: its
// name there, the created effect's name, whether it needs ZfW and ZfP*,
// whether the user enters the duration (then an end message is preset),
// whether the combatant may fight on, and what it gives for ZfW 5 / ZfP* 7
// and for ZfW 4 / ZfP* 3. R is rounding half away from zero; AT and PA of a
// spread entry share an odd total with the larger half on the side the
// entry names.
struct EntryRow {
    const char *name;
    const char *effect;
    bool zfw, zfp, entered, canfight;
    Values w5p7, w4p3;
};

std::ostream &operator<<(std::ostream &os, const EntryRow &r)
{
    return os << r.name;
}

// clang-format off
const EntryRow kEntries[] = {
    {"Am Boden",                   "am Boden",     false, false, false, true,  {2, 0, 0, 0},    {2, 0, 0, 0}},
    // R(2.5) = 3 actions, INI -W; AT total R(-7) = -7: AT -4, PA -3; with
    // ZfW 4 / ZfP* 3: R(2) = 2, AT total -3: AT -2, PA -1.
    {"Blitz dich find",            "Blitz",        true,  true,  false, true,  {3, -5, -4, -3}, {2, -4, -2, -1}},
    {"Böser Blick",                "Böser Blick",  false, true,  false, true,  {280, 0, 0, 0},  {120, 0, 0, 0}},
    {"Corpofesso Gliederschmerz",  "Corpofesso",   false, true,  false, true,  {70, 0, 0, 0},   {30, 0, 0, 0}},
    {"Corpofrigo Kälteschock",     "Corpofrigo",   false, true,  false, true,  {14, -4, -4, -4}, {6, -4, -4, -4}},
    // PA total R(-3.5 - 7) = R(-10.5) = -11: AT -5, PA -6; R(-8.5) = -9: AT -4, PA -5.
    {"Dunkelheit",                 "Dunkelheit",   false, true,  false, true,  {200, 0, -5, -6}, {200, 0, -4, -5}},
    {"Duplicatus Doppelbild",      "Duplicatus",   false, true,  false, true,  {28, 0, 0, 0},   {12, 0, 0, 0}},
    {"Höllenpein zerreiße dich",   "Höllenpein",   false, true,  false, false, {42, 0, 0, 0},   {18, 0, 0, 0}},
    {"Horriphobus Schreckgestalt", "Horriphobus",  false, true,  false, true,  {700, 0, 0, 0},  {300, 0, 0, 0}},
    {"Karnifilo Raserei",          "Karnifilo",    false, true,  false, true,  {70, 0, 5, -5},  {30, 0, 5, -5}},
    {"Paralysis starr wie Stein",  "Paralysis",    false, true,  false, false, {1400, 0, 0, 0}, {600, 0, 0, 0}},
    {"Plumbumbarum schwerer Arm",  "Plumbumbarum", false, true,  false, true,  {10, -7, -7, 0}, {10, -3, -3, 0}},
    {"Somnigravis (Ohnmacht)",     "Somnigravis",  false, true,  false, false, {14, 0, 0, 0},   {6, 0, 0, 0}},
    {"Umgefallen",                 "am Boden",     false, false, false, true,  {2, 0, 0, 0},    {2, 0, 0, 0}},
    // The duration is the user's.
    {"Zauber sprechen",            "Zaubern",      false, false, true,  false, {0, 0, 0, 0},    {0, 0, 0, 0}},
    {"Zwingtanz",                  "Zwingtanz",    false, true,  false, false, {700, 0, 0, 0},  {300, 0, 0, 0}},
};
// clang-format on

const TStatusEntry *find(const std::vector<TStatusEntry> &list, const char *name)
{
    for (const TStatusEntry &e : list)
        if (e.name == QString::fromUtf8(name))
            return &e;
    return nullptr;
}

Values valuesOf(const TStatusEntry &e, int zfw, int zfp, bool canfight)
{
    const fight::StatusValues v = fight::CalcStatus(e, zfw, zfp);
    EXPECT_EQ(v.canfight, canfight);
    return Values{v.aktionen, v.inimod, v.atmod, v.pamod};
}

class StatusEntries : public ::testing::TestWithParam<EntryRow> {};

TEST_P(StatusEntries, GiveWhatTheSpellValuesMakeOfThem)
{
    const EntryRow &r = GetParam();
    const std::vector<TStatusEntry> list = BuildStatusList();
    const TStatusEntry *e = find(list, r.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->effectName(), QString::fromUtf8(r.effect));
    EXPECT_EQ(e->needZfW(), r.zfw);
    EXPECT_EQ(e->needZfP(), r.zfp);
    EXPECT_EQ(e->entersAktionen(), r.entered);
    // Only the spell being cast presets an end message.
    EXPECT_EQ(!e->msgText.isEmpty(), r.entered);
    EXPECT_EQ(valuesOf(*e, 5, 7, r.canfight), r.w5p7);
    EXPECT_EQ(valuesOf(*e, 4, 3, r.canfight), r.w4p3);
}

INSTANTIATE_TEST_SUITE_P(Table, StatusEntries, ::testing::ValuesIn(kEntries));

// The dialog lists the entries of the table, in its order.
TEST(StatusList, HoldsTheEntriesOfTheTableInItsOrder)
{
    QStringList listed, table;
    for (const TStatusEntry &e : BuildStatusList())
        listed.append(e.name);
    for (const EntryRow &r : kEntries)
        table.append(QString::fromUtf8(r.name));
    EXPECT_EQ(listed, table);
}

// Spell values the pairs above do not reach.
TEST(StatusEntry, EdgesOfTheSpellValues)
{
    const std::vector<TStatusEntry> list = BuildStatusList();
    const struct {
        const char *name;
        int zfw, zfp;
        Values values;
        bool canfight;
    } cases[] = {
        // No ZfP*: R(-7) = -7: AT -3, PA -4.
        {"Dunkelheit", 0, 0, {200, 0, -3, -4}, true},
        {"Karnifilo Raserei", 0, 2, {20, 0, 5, -5}, true},
        // A ZfP* no duration can hold: the count stops at the largest int.
        {"Paralysis starr wie Stein", 0, kMax, {kMax, 0, 0, 0}, false},
    };
    for (const auto &c : cases) {
        const TStatusEntry *e = find(list, c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(valuesOf(*e, c.zfw, c.zfp, c.canfight), c.values) << c.name;
    }
    // The spell's end message: its placeholder is selected, so that the
    // spell's name is typed over it.
    const TStatusEntry *zauber = find(list, "Zauber sprechen");
    ASSERT_NE(zauber, nullptr);
    EXPECT_EQ(zauber->msgText, QStringLiteral("Zauber <zaubername> fertig gezaubert!"));
    EXPECT_EQ(zauber->msgText.mid(zauber->msgSelStart, zauber->msgSelEnd), QStringLiteral("<zaubername>"));
}

TEST(StatusEntry, ShortNameStandsForTheNameWhenGiven)
{
    EXPECT_EQ((TStatusEntry{.name = QStringLiteral("Eigen")}).effectName(), QStringLiteral("Eigen"));
    EXPECT_EQ((TStatusEntry{.name = QStringLiteral("Umgefallen"), .shortname = QStringLiteral("am Boden")}).effectName(),
              QStringLiteral("am Boden"));
}

TEST(StatusEntry, SpreadSplitsOddTotalsTowardZero)
{
    // An entry with a PA modifier only: AT gets the smaller half.
    const TStatusEntry paOnly{.name = QStringLiteral("x"), .pa = -1, .spreadAtPA = true};
    EXPECT_EQ(paOnly.getAtMod(0, 0), 0);
    EXPECT_EQ(paOnly.getPaMod(0, 0), -1);
    // Positive totals split the same way round.
    const TStatusEntry atOnly{.name = QStringLiteral("x"), .at = 5, .spreadAtPA = true};
    EXPECT_EQ(atOnly.getAtMod(0, 0), 3);
    EXPECT_EQ(atOnly.getPaMod(0, 0), 2);
    // Modifiers on both sides are not spread.
    const TStatusEntry both{.name = QStringLiteral("x"), .at = 5, .pa = -3, .spreadAtPA = true};
    EXPECT_EQ(both.getAtMod(0, 0), 5);
    EXPECT_EQ(both.getPaMod(0, 0), -3);
}

} // namespace
