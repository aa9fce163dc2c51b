// The initiative list's rules without a window: the order of the actions,
// the entry texts, the due action and the steps of a combat round.

#include "fight/combatant.h"
#include "fight/initiative.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using fight::Combatant;

namespace {

// A combatant with the given number and INI parts; extra actions by their
// modifiers.
struct Fighter {
    const char *name;
    int iniBasis;
    int dice;
    int headWounds = 0; // each lowers INI-Basis by 2
    QList<int> extra = {};
};

std::vector<Combatant> makeFight(const QList<Fighter> &list)
{
    std::vector<Combatant> fight(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        Combatant &c = fight[size_t(i)];
        c.setNumber(int(i));
        c.setKname(QString::fromUtf8(list[i].name));
        c.setIniBasis(list[i].iniBasis);
        c.setIniDice(list[i].dice);
        c.setWound(1, list[i].headWounds);
        for (int m : list[i].extra)
            c.AddAction(m, true);
    }
    return fight;
}

std::vector<Combatant *> pointers(std::vector<Combatant> &fight)
{
    std::vector<Combatant *> p;
    for (Combatant &c : fight)
        p.push_back(&c);
    return p;
}

QStringList texts(const QList<TAktion *> &sorted)
{
    QStringList l;
    for (const TAktion *a : sorted)
        l.append(fight::iniEntryText(*a));
    return l;
}

// ---------------------------------------------------------------------------
// Order

struct OrderCase {
    const char *what;
    QList<Fighter> fighters;
    const char *expected; // entry texts joined by " | "
};

std::ostream &operator<<(std::ostream &os, const OrderCase &c)
{
    return os << c.what;
}

class Order : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Order, HigherIniThenHigherBasisThenLowerNumber)
{
    std::vector<Combatant> fight = makeFight(GetParam().fighters);
    const QList<TAktion *> sorted = fight::collectActions(pointers(fight));
    EXPECT_EQ(texts(sorted).join(QStringLiteral(" | ")), QString::fromUtf8(GetParam().expected));
    for (qsizetype i = 1; i < sorted.size(); ++i)
        EXPECT_LE(fight::CompareActions(*sorted[i - 1], *sorted[i]), 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Table, Order, ::testing::Values(
    OrderCase{"higher INI first", {{"Alrik", 10, 3}, {"Ork", 12, 4}}, "1: Ork | 0: Alrik"},
    // Both 15: Ork's basis 12 beats Alrik's 10.
    OrderCase{"equal INI: higher basis", {{"Alrik", 10, 5}, {"Ork", 12, 3}}, "1: Ork | 0: Alrik"},
    OrderCase{"equal INI and basis: lower number", {{"Alrik", 10, 5}, {"Ork", 10, 5}}, "0: Alrik | 1: Ork"},
    // The basis that counts is the current one: two head wounds take 4.
    OrderCase{"wounds lower the basis", {{"Alrik", 14, 1, 2}, {"Ork", 11, 0}}, "1: Ork | 0: Alrik"},
    // Extra actions: INI 20, 16 (-4) and 12 (-8) between the others' 18 and 14.
    OrderCase{"extra actions numbered in the panel's order",
              {{"Alrik", 10, 10, 0, {-8, -4}}, {"Ork", 12, 6}, {"Goblin", 9, 5}},
              "0: Alrik | 1: Ork | 0: Alrik (2) | 2: Goblin | 0: Alrik (3)"},
    // An extra action with the same INI as another combatant's main action:
    // the basis decides between them, not the kind of action.
    OrderCase{"an extra action against a main action", {{"Alrik", 13, 5, 0, {-4}}, {"Ork", 11, 3}},
              "0: Alrik | 0: Alrik (2) | 1: Ork"},
    OrderCase{"no combatants", {}, ""}));

// ---------------------------------------------------------------------------
// Rebuild, due action, steps

TEST(IniList, RowAfterRebuildKeepsThePlaceOrTakesTheLast)
{
    struct Case {
        int old, count, expected;
    };
    for (const Case c : {Case{2, 5, 2}, Case{4, 5, 4}, Case{5, 5, 4}, Case{7, 3, 2}, Case{0, 0, -1}, Case{3, 0, -1},
                         Case{-1, 5, -1}, Case{-1, 0, -1}})
        EXPECT_EQ(fight::rowAfterRebuild(c.old, c.count), c.expected) << c.old << " of " << c.count;
}

TEST(IniList, StepsThroughARound)
{
    std::vector<Combatant> fight = makeFight({{"Alrik", 10, 10, 0, {-8}}, {"Ork", 12, 3}});
    QList<TAktion *> sorted = fight::collectActions(pointers(fight)); // Alrik 20, Ork 15, Alrik 12
    ASSERT_EQ(sorted.size(), 3);
    EXPECT_EQ(fight::nextStep({}, nullptr), fight::NextStep::Nothing);

    // Taking the due action makes the next available one due.
    TAktion *due = fight::firstAvailable(sorted);
    EXPECT_EQ(due, sorted[0]);
    EXPECT_EQ(fight::nextStep(sorted, due), fight::NextStep::TakeCurrent);
    due->available = false;
    EXPECT_EQ(fight::firstAvailable(sorted), sorted[1]);

    // The last entry due: the next step begins a new round.
    EXPECT_EQ(fight::nextStep(sorted, sorted[2]), fight::NextStep::NewRound);
    // So does the last one still available, with taken ones behind it.
    sorted[2]->available = false;
    EXPECT_EQ(fight::nextStep(sorted, sorted[1]), fight::NextStep::NewRound);
    sorted[2]->available = true;
    EXPECT_EQ(fight::nextStep(sorted, sorted[1]), fight::NextStep::TakeCurrent);
    // Nothing due (every action taken): a new round as well.
    for (TAktion *a : sorted)
        a->available = false;
    EXPECT_EQ(fight::firstAvailable(sorted), nullptr);
    EXPECT_EQ(fight::nextStep(sorted, nullptr), fight::NextStep::NewRound);

    // Declaring the third entry due: the first two taken, even if they were
    // available, the rest available, even if taken.
    sorted[0]->available = true;
    fight::declareDue(sorted, 2);
    EXPECT_FALSE(sorted[0]->available);
    EXPECT_FALSE(sorted[1]->available);
    EXPECT_TRUE(sorted[2]->available);
    EXPECT_EQ(fight::firstAvailable(sorted), sorted[2]);
}

// The row shown for a chosen combatant: Alrik 20 (row 0), Ork 15 (row 1),
// Alrik (2) 12 (row 2); Goblin is not in the list.
TEST(IniList, TheRowOfACombatantIsItsDueThenItsNextThenItsFirstAction)
{
    std::vector<Combatant> fight = makeFight({{"Alrik", 10, 10, 0, {-8}}, {"Ork", 12, 3}, {"Goblin", 9, 2}});
    const QList<TAktion *> sorted = fight::collectActions({&fight[0], &fight[1]});
    ASSERT_EQ(texts(sorted), (QStringList{"0: Alrik", "1: Ork", "0: Alrik (2)"}));
    struct Case {
        const char *what;
        QList<int> taken; // rows no longer available
        int due;          // -1: none
        int combatant;
        int expected;
    };
    for (const Case &c : {
             Case{"its action is due", {}, 0, 0, 0},
             Case{"its second action is due", {0, 1}, 2, 0, 2},
             Case{"another's action is due: its first available", {0}, 1, 0, 2},
             Case{"before its turn: its first action", {}, 1, 0, 0},
             Case{"all its actions taken: its first row", {0, 2}, 1, 0, 0},
             Case{"nothing due", {0, 1, 2}, -1, 1, 1},
             Case{"not in the list", {}, 0, 2, -1},
         }) {
        for (TAktion *a : sorted)
            a->available = !c.taken.contains(int(sorted.indexOf(a)));
        const TAktion *due = c.due >= 0 ? sorted[c.due] : nullptr;
        EXPECT_EQ(fight::rowOfCombatant(sorted, due, &fight[size_t(c.combatant)]), c.expected) << c.what;
    }
}

TEST(IniList, EachCollectionNumbersAnewAndLeavesRemovedActionsOut)
{
    std::vector<Combatant> fight = makeFight({{"Alrik", 10, 0, 0, {-4, -8}}});
    QList<TAktion *> sorted = fight::collectActions(pointers(fight));
    EXPECT_EQ(texts(sorted), (QStringList{"0: Alrik", "0: Alrik (2)", "0: Alrik (3)"}));
    fight[0].removeAction(-4);
    sorted = fight::collectActions(pointers(fight));
    EXPECT_EQ(texts(sorted), (QStringList{"0: Alrik", "0: Alrik (2)"}));
    EXPECT_EQ(sorted[1]->inimod, -8);
}

} // namespace
