// The predefined status effects: what each gives for entered spell values,
// worked out by hand from the game's formulas.

#include "fight/statusentry.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

struct EntryCase {
    const char *name; // as listed
    int zfw, zfp;
    int aktionen, ini, at, pa;
    bool canfight;
    const char *effect; // the created effect's name
};

std::ostream &operator<<(std::ostream &os, const EntryCase &c)
{
    return os << c.name << " W" << c.zfw << " P" << c.zfp;
}

// Every entry twice: ZfW 5 / ZfP* 7 and ZfW 4 / ZfP* 3. R is rounding half
// away from zero; AT and PA of a spread entry share an odd total with the
// larger half on the side the entry names.
// clang-format off
const EntryCase kEntries[] = {
    {"Am Boden",                   5, 7,    2,  0,  0,  0, true,  "am Boden"},
    {"Am Boden",                   4, 3,    2,  0,  0,  0, true,  "am Boden"},
    // R(2.5) = 3 actions, INI -W; AT total R(-7) = -7: AT -4, PA -3.
    {"Blitz dich find",            5, 7,    3, -5, -4, -3, true,  "Blitz"},
    // R(2) = 2; AT total -3: AT -2, PA -1.
    {"Blitz dich find",            4, 3,    2, -4, -2, -1, true,  "Blitz"},
    {"Böser Blick",                5, 7,  280,  0,  0,  0, true,  "Böser Blick"},
    {"Böser Blick",                4, 3,  120,  0,  0,  0, true,  "Böser Blick"},
    {"Corpofesso Gliederschmerz",  5, 7,   70,  0,  0,  0, true,  "Corpofesso"},
    {"Corpofesso Gliederschmerz",  4, 3,   30,  0,  0,  0, true,  "Corpofesso"},
    {"Corpofrigo Kälteschock",     5, 7,   14, -4, -4, -4, true,  "Corpofrigo"},
    {"Corpofrigo Kälteschock",     4, 3,    6, -4, -4, -4, true,  "Corpofrigo"},
    // PA total R(-3.5 - 7) = R(-10.5) = -11: AT -5, PA -6.
    {"Dunkelheit",                 5, 7,  200,  0, -5, -6, true,  "Dunkelheit"},
    // R(-8.5) = -9: AT -4, PA -5.
    {"Dunkelheit",                 4, 3,  200,  0, -4, -5, true,  "Dunkelheit"},
    // No ZfP*: R(-7) = -7: AT -3, PA -4.
    {"Dunkelheit",                 0, 0,  200,  0, -3, -4, true,  "Dunkelheit"},
    {"Duplicatus Doppelbild",      5, 7,   28,  0,  0,  0, true,  "Duplicatus"},
    {"Duplicatus Doppelbild",      4, 3,   12,  0,  0,  0, true,  "Duplicatus"},
    {"Höllenpein zerreiße dich",   5, 7,   42,  0,  0,  0, false, "Höllenpein"},
    {"Höllenpein zerreiße dich",   4, 3,   18,  0,  0,  0, false, "Höllenpein"},
    {"Horriphobus Schreckgestalt", 5, 7,  700,  0,  0,  0, true,  "Horriphobus"},
    {"Horriphobus Schreckgestalt", 4, 3,  300,  0,  0,  0, true,  "Horriphobus"},
    {"Karnifilo Raserei",          5, 7,   70,  0,  5, -5, true,  "Karnifilo"},
    {"Karnifilo Raserei",          0, 2,   20,  0,  5, -5, true,  "Karnifilo"},
    {"Paralysis starr wie Stein",  5, 7, 1400,  0,  0,  0, false, "Paralysis"},
    {"Paralysis starr wie Stein",  4, 3,  600,  0,  0,  0, false, "Paralysis"},
    // A ZfP* no duration can hold: the count stops at the largest int.
    {"Paralysis starr wie Stein",  0, kMax, kMax, 0, 0, 0, false, "Paralysis"},
    {"Plumbumbarum schwerer Arm",  5, 7,   10, -7, -7,  0, true,  "Plumbumbarum"},
    {"Plumbumbarum schwerer Arm",  4, 3,   10, -3, -3,  0, true,  "Plumbumbarum"},
    {"Somnigravis (Ohnmacht)",     5, 7,   14,  0,  0,  0, false, "Somnigravis"},
    {"Somnigravis (Ohnmacht)",     4, 3,    6,  0,  0,  0, false, "Somnigravis"},
    {"Umgefallen",                 5, 7,    2,  0,  0,  0, true,  "am Boden"},
    {"Umgefallen",                 4, 3,    2,  0,  0,  0, true,  "am Boden"},
    // The duration is the user's.
    {"Zauber sprechen",            5, 7,    0,  0,  0,  0, false, "Zaubern"},
    {"Zauber sprechen",            4, 3,    0,  0,  0,  0, false, "Zaubern"},
    {"Zwingtanz",                  5, 7,  700,  0,  0,  0, false, "Zwingtanz"},
    {"Zwingtanz",                  4, 3,  300,  0,  0,  0, false, "Zwingtanz"},
};
// clang-format on

const TStatusEntry *find(const std::vector<TStatusEntry> &list, const char *name)
{
    for (const TStatusEntry &e : list)
        if (e.name == QString::fromUtf8(name))
            return &e;
    return nullptr;
}

class StatusEntryValues : public ::testing::TestWithParam<EntryCase> {};

TEST_P(StatusEntryValues, FollowFromTheSpellValues)
{
    const EntryCase &c = GetParam();
    const std::vector<TStatusEntry> list = BuildStatusList();
    const TStatusEntry *e = find(list, c.name);
    ASSERT_NE(e, nullptr);
    const fight::StatusValues v = fight::CalcStatus(*e, c.zfw, c.zfp);
    EXPECT_EQ(v, (fight::StatusValues{.aktionen = c.aktionen, .inimod = c.ini, .atmod = c.at, .pamod = c.pa,
                                      .canfight = c.canfight}));
    EXPECT_EQ(e->effectName(), QString::fromUtf8(c.effect));
}

INSTANTIATE_TEST_SUITE_P(AllEntries, StatusEntryValues, ::testing::ValuesIn(kEntries));

TEST(StatusList, SixteenEntriesInListOrderWithWhatTheyNeed)
{
    // name, needs ZfW, needs ZfP*, the user enters the duration
    struct Row {
        const char *name;
        bool zfw, zfp, entered;
    };
    // clang-format off
    const Row rows[] = {
        {"Am Boden", false, false, false},                  {"Blitz dich find", true, true, false},
        {"Böser Blick", false, true, false},                {"Corpofesso Gliederschmerz", false, true, false},
        {"Corpofrigo Kälteschock", false, true, false},     {"Dunkelheit", false, true, false},
        {"Duplicatus Doppelbild", false, true, false},      {"Höllenpein zerreiße dich", false, true, false},
        {"Horriphobus Schreckgestalt", false, true, false}, {"Karnifilo Raserei", false, true, false},
        {"Paralysis starr wie Stein", false, true, false},  {"Plumbumbarum schwerer Arm", false, true, false},
        {"Somnigravis (Ohnmacht)", false, true, false},     {"Umgefallen", false, false, false},
        {"Zauber sprechen", false, false, true},            {"Zwingtanz", false, true, false},
    };
    // clang-format on
    const std::vector<TStatusEntry> list = BuildStatusList();
    ASSERT_EQ(list.size(), std::size(rows));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(list[i].name, QString::fromUtf8(rows[i].name));
        EXPECT_EQ(list[i].needZfW(), rows[i].zfw);
        EXPECT_EQ(list[i].needZfP(), rows[i].zfp);
        EXPECT_EQ(list[i].entersAktionen(), rows[i].entered);
        // Only the spell being cast presets an end message.
        const bool message = rows[i].entered;
        EXPECT_EQ(!list[i].msgText.isEmpty(), message);
    }
    // Its placeholder is selected, so that the spell's name is typed over it.
    const TStatusEntry &zauber = list[14];
    EXPECT_EQ(zauber.msgText.mid(zauber.msgSelStart, zauber.msgSelEnd), QStringLiteral("<zaubername>"));
    EXPECT_EQ(zauber.msgText, QStringLiteral("Zauber <zaubername> fertig gezaubert!"));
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
