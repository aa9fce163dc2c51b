// The combatant's rules without a panel: damage, derived values, wound
// texts, actions, status effects and snapshots of the model.

#include "fight/combatant.h"
#include "fight/fighterinternaldata.h"

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

using fight::Combatant;

namespace {

// The extremes of int, for the rows that expect sums and counts to stop at the range limits
// instead of wrapping around.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Lists the INI modifiers of the combatant's actions in the order actionList keeps them, so one
// comparison checks both the set and the sorting; a fresh combatant gives {0}, its main action.
QList<int> inimods(const Combatant &c)
{
    QList<int> l;
    for (const auto &a : c.actionList())
        l.append(a->inimod);
    return l;
}

// Renders each status effect as name, colon and actions left, such as "C:2", in list order, so one
// comparison covers both order and counts.
QStringList statusNames(const Combatant &c)
{
    QStringList l;
    for (const TStatus &s : c.statusList())
        l.append(s.name + QLatin1Char(':') + QString::number(s.aktionen));
    return l;
}

// Builds an effect through makeStatus and sets its end message; with the default empty message the
// effect adds nothing to a status end notice, as the EndNotice rows show.
TStatus effect(const char *name, int aktionen, const char *endmsg = "")
{
    TStatus s = makeStatus(QString::fromUtf8(name), aktionen);
    s.endmsg = QString::fromUtf8(endmsg);
    return s;
}

// ---------------------------------------------------------------------------
// Damage

struct HitCase {
    const char *what;
    // Selects how hp applies: TP and TPA first lose the armour value, while SP and SPA ignore it;
    // TPA and SPA take the full amount from AuP, not below 0, and half of it, rounded up, from
    // LeP, and for TPA that half is what wounds.
    TtpKind kind;
    int hp;
    int rs, ws, wsmod;
    // Whether wounds are asked for at all; false makes hit return 0 while LeP still drops by the
    // full amount.
    bool wunden;
    int lep, aup;           // before
    int lepAfter, aupAfter; // after
    // The wound count hit returns for the caller to place in zones.
    int wounds;             // to place
};

// Prints only the row's description, which gtest uses to name a failing case instead of dumping
// the struct's bytes.
std::ostream &operator<<(std::ostream &os, const HitCase &c)
{
    return os << c.what;
}

class Hit : public ::testing::TestWithParam<HitCase> {};

// Worked row: TP 9 against RS 2 lets 7 through, LeP 30 becomes 23, and with WS 6 the wounds are (7
// − 1) / 6 = 1; 6 points give (6 − 1) / 6 = 0 and 13 give 2. A wsmod adds to WS, so 13 against 6 +
// 6 gives 1, and 5 against 6 − 3 gives 1.
TEST_P(Hit, ArmourEnduranceHalvingAndWounds)
{
    const HitCase &c = GetParam();
    Combatant f;
    f.setRS(c.rs);
    f.setWS(c.ws);
    f.setLeP(c.lep);
    f.setAuP(c.aup);
    // hit changes LeP and AuP in place and returns the wound count, so the return value and the
    // two point values are checked separately.
    EXPECT_EQ(f.hit(c.hp, c.kind, c.wunden, c.wsmod), c.wounds);
    EXPECT_EQ(f.LeP(), c.lepAfter);
    EXPECT_EQ(f.AuP(), c.aupAfter);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Hit, ::testing::Values(
    //       what                              kind     hp  rs ws wsmod wunden lep aup  lep' aup' wounds
    HitCase{"TP below armour: nothing",        tpk_TP,   5, 7, 6, 0, true,  30, 20,  30, 20, 0},
    HitCase{"TP minus armour",                 tpk_TP,   9, 2, 6, 0, true,  30, 20,  23, 20, 1},
    HitCase{"TPA: AuP not below 0, LeP 2.5->3",tpk_TPA,  7, 2, 6, 0, true,  30,  3,  27,  0, 0},
    HitCase{"SPA 1: half rounds up to 1",      tpk_SPA,  1, 9, 6, 0, true,  30, 10,  29,  9, 0},
    HitCase{"SPA 3: 1.5 rounds to 2",          tpk_SPA,  3, 0, 6, 0, true,  30, 10,  28,  7, 0},
    HitCase{"SP ignores armour",               tpk_SP,   4, 9, 6, 0, true,  30, 20,  26, 20, 0},
    HitCase{"WS 6: 6 points no wound",         tpk_SP,   6, 0, 6, 0, true,  30, 20,  24, 20, 0},
    HitCase{"WS 6: 7 points one wound",        tpk_SP,   7, 0, 6, 0, true,  30, 20,  23, 20, 1},
    HitCase{"WS 6: 12 points one wound",       tpk_SP,  12, 0, 6, 0, true,  30, 20,  18, 20, 1},
    HitCase{"WS 6: 13 points two wounds",      tpk_SP,  13, 0, 6, 0, true,  30, 20,  17, 20, 2},
    HitCase{"TP: wounds from what passes RS",  tpk_TP,  15, 2, 6, 0, true,  30, 20,  17, 20, 2},
    HitCase{"TPA: the halved amount wounds",   tpk_TPA, 26, 0, 6, 0, true,  30, 40,  17, 14, 2},
    HitCase{"TPA 14: 7 after halving, 1 wound",tpk_TPA, 14, 0, 6, 0, true,  30, 40,  23, 26, 1},
    HitCase{"wsmod raises the threshold",      tpk_SP,  13, 0, 6, 6, true,  30, 20,  17, 20, 1},
    HitCase{"negative wsmod lowers it",        tpk_SP,   5, 0, 6,-3, true,  30, 20,  25, 20, 1},
    HitCase{"wsmod above the damage",          tpk_SP,   3, 0, 6,10, true,  30, 20,  27, 20, 0},
    HitCase{"wounds not asked for",            tpk_SP,  13, 0, 6, 0, false, 30, 20,  17, 20, 0},
    HitCase{"WS 0 never wounds",               tpk_SP,  40, 0, 0, 0, true,  30, 20, -10, 20, 0},
    HitCase{"WS below 0 never wounds",         tpk_SP,  40, 0,-2, 0, true,  30, 20, -10, 20, 0},
    HitCase{"LeP may go below 0",              tpk_SP,  10, 0, 0, 0, true,   3, 20,  -7, 20, 0},
    HitCase{"LeP stops at the int range",      tpk_SP, kMax, 0, 1, 0, true, -10, 20, kMin, 20, kMax - 1}));
// clang-format on

TEST(WoundsFromDamage, TruncatesTowardZeroAndNeverNegative)
{
    // woundsFromDamage takes damage, WS, wsmod and whether wounds count: here (13 − 1) / 6 = 2.
    EXPECT_EQ(fight::woundsFromDamage(13, 6, 0, true), 2);
    EXPECT_EQ(fight::woundsFromDamage(0, 6, 0, true), 0);   // (0 - 1) / 6 truncates to 0
    EXPECT_EQ(fight::woundsFromDamage(-20, 6, 0, true), 0); // not -3
    // With the most extreme arguments the count is expected to stay at kMax rather than overflow.
    EXPECT_EQ(fight::woundsFromDamage(kMax, 1, kMin, true), kMax);
}

// ---------------------------------------------------------------------------
// Derived values

struct DerivedCase {
    const char *what;
    // Wound counts per zone, index 0 first; zones 1 to 7 are the body parts zoneName names, while
    // zone 0 adds to the count but changes no derived value in these rows.
    TWunden wunden;
    int lep;
    QList<TStatus> status;
    // Expected derived values; ini equals actIniBasis + IniDice + actIniMod in every row, e.g. 10
    // + 5 + 1 = 16 unhurt, stopping at kMax in the last row.
    int at, pa, iniBasis, iniMod, ini, count;
    bool unableToFight;
};

std::ostream &operator<<(std::ostream &os, const DerivedCase &c)
{
    return os << c.what;
}

// A status with only its modifiers and fight flag set; its name and three actions do not affect
// the derived values.
TStatus mods(int inimod, int atmod, int pamod, bool canfight = true)
{
    TStatus s = makeStatus(QStringLiteral("X"), 3);
    s.inimod = inimod;
    s.atmod = atmod;
    s.pamod = pamod;
    s.canfight = canfight;
    return s;
}

class Derived : public ::testing::TestWithParam<DerivedCase> {};

// Weapon AT 12, PA 10; IniBasis 10, IniDice 5, IniMod 1.
TEST_P(Derived, WoundsCountAtMostTwicePerZone)
{
    // Each zone's wounds count at most twice: three in the left arm give 2 × −2, so AT 8 and PA 6.
    // The chest costs 1 per wound on AT and PA, the belly 1 on AT, PA and INI base, the head 2 on
    // INI base, a leg 2 on all three. Status modifiers add on top: inimods −3 + 1 on IniMod 1 give
    // −1.
    const DerivedCase &c = GetParam();
    Combatant f;
    f.setWeapon(TFighterWeapon{.name = QStringLiteral("Schwert"), .tp = QStringLiteral("1W6+4"), .at = 12, .pa = 10});
    f.setIniBasis(10);
    f.setIniDice(5);
    f.setIniMod(1);
    f.setLeP(c.lep);
    f.setWunden(c.wunden);
    for (const TStatus &s : c.status)
        f.AddStatus(s);
    EXPECT_EQ(f.actAT(), c.at);
    EXPECT_EQ(f.actPA(), c.pa);
    EXPECT_EQ(f.actIniBasis(), c.iniBasis);
    EXPECT_EQ(f.actIniMod(), c.iniMod);
    EXPECT_EQ(f.actIni(), c.ini);
    EXPECT_EQ(f.wundenCount(), c.count);
    // Three wounds in the head, the belly or a leg, LeP 5 rather than 6, or a status with canfight
    // false make the combatant unable to fight; three in one arm or in both arms do not.
    EXPECT_EQ(f.isKampfunfähig(), c.unableToFight);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Derived, ::testing::Values(
    //           what                         W0 W1 W2 W3 W4 W5 W6 W7   LeP status                        AT  PA  IB mod INI  n  unable
    DerivedCase{"unhurt",                     {0, 0, 0, 0, 0, 0, 0, 0}, 30, {},                           12, 10, 10, 1, 16,  0, false},
    DerivedCase{"one chest wound",            {0, 0, 1, 0, 0, 0, 0, 0}, 30, {},                           11,  9, 10, 1, 16,  1, false},
    DerivedCase{"three in the left arm",      {0, 0, 0, 0, 3, 0, 0, 0}, 30, {},                            8,  6, 10, 1, 16,  3, false},
    DerivedCase{"three in both arms",         {0, 0, 0, 0, 3, 3, 0, 0}, 30, {},                            4,  2, 10, 1, 16,  6, false},
    DerivedCase{"three head wounds",          {0, 3, 0, 0, 0, 0, 0, 0}, 30, {},                           12, 10,  6, 1, 12,  3, true},
    DerivedCase{"two belly wounds",           {0, 0, 0, 2, 0, 0, 0, 0}, 30, {},                           10,  8,  8, 1, 14,  2, false},
    DerivedCase{"three belly wounds",         {0, 0, 0, 3, 0, 0, 0, 0}, 30, {},                           10,  8,  8, 1, 14,  3, true},
    DerivedCase{"three in the right leg",     {0, 0, 0, 0, 0, 0, 0, 3}, 30, {},                            8,  6,  6, 1, 12,  3, true},
    DerivedCase{"mixed, zone 0 counted",      {4, 1, 5, 1, 0, 2, 0, 1}, 30, {},                            3,  1,  5, 1, 11, 14, true},
    DerivedCase{"zone 0 alone",               {200,0,0, 0, 0, 0, 0, 0}, 30, {},                           12, 10, 10, 1, 16,200, false},
    DerivedCase{"LeP 6 can fight",            {0, 0, 0, 0, 0, 0, 0, 0},  6, {},                           12, 10, 10, 1, 16,  0, false},
    DerivedCase{"LeP 5 cannot",               {0, 0, 0, 0, 0, 0, 0, 0},  5, {},                           12, 10, 10, 1, 16,  0, true},
    DerivedCase{"status modifiers add up",    {0, 0, 0, 0, 0, 0, 0, 0}, 30, {mods(-3, -2, -1), mods(1, 1, -1)}, 11, 8, 10,-1, 14, 0, false},
    DerivedCase{"status modifiers and wounds",{0, 1, 1, 0, 0, 0, 0, 0}, 30, {mods(-4, -4, -4)},            7,  5,  8,-3, 10,  2, false},
    DerivedCase{"a status that forbids it",   {0, 0, 0, 0, 0, 0, 0, 0}, 30, {mods(0, 0, 0, false)},       12, 10, 10, 1, 16,  0, true},
    DerivedCase{"sums stay in the int range", {0, 0, 0, 0, 0, 0, 0, 0}, 30, {mods(kMax, kMax, kMin), mods(kMax, kMax, kMin)},
                                                                                                     kMax, kMin, 10, kMax, kMax, 0, false}));
// clang-format on

// ---------------------------------------------------------------------------
// Wound texts

struct WoundTextCase {
    // Zone, wounds it already has, and wounds being added.
    int zone, existing, added;
    const char *text;
};

std::ostream &operator<<(std::ostream &os, const WoundTextCase &c)
{
    // Names a row by zone/existing/added, since this row type has no description.
    return os << c.zone << '/' << c.existing << '/' << c.added;
}

class WoundText : public ::testing::TestWithParam<WoundTextCase> {};

TEST_P(WoundText, ThirdWoundThenPenalty)
{
    const WoundTextCase &c = GetParam();
    // Penalties count only the wounds up to the second in the zone, and reaching the third adds
    // its own text: belly with 1 existing and 5 added counts one more wound, −1; left leg with 2
    // existing and 1 added gives only the third-wound text; with 3 or more existing, or outside
    // zones 1 to 7, the text is empty.
    EXPECT_EQ(WoundEffectText(c.zone, c.existing, c.added), QString::fromUtf8(c.text));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, WoundText, ::testing::Values(
    WoundTextCase{2, 0, 3, "Bewusstlos, Blutverlust, AT,PA,KO,KK -2"},
    WoundTextCase{4, 1, 1, "AT,PA,KK,FF -2"},
    WoundTextCase{4, 1, 2, "Arm handlungsunfähig, AT,PA,KK,FF -2"},
    WoundTextCase{6, 2, 1, "Sturz, kampfunfähig"},
    WoundTextCase{5, 2, 0, ""},
    WoundTextCase{1, 3, 1, ""},
    WoundTextCase{7, 9, 1, ""},
    WoundTextCase{1, 0, 1, "MU,KL,IN,INI-Basis -2"},
    WoundTextCase{1, 0, 2, "MU,KL,IN,INI-Basis -4"},
    WoundTextCase{3, 1, 5, "Bewusstlos, Blutverlust, AT,PA,KO,KK,GS,INI-Basis -1"},
    WoundTextCase{7, 0, 2, "AT,PA,GE,INI-Basis -4, GS-2"},
    WoundTextCase{5, 0, 3, "Arm handlungsunfähig, AT,PA,KK,FF -4"},
    WoundTextCase{2, 1, kMax, "Bewusstlos, Blutverlust, AT,PA,KO,KK -1"},
    WoundTextCase{0, 0, 1, ""},
    WoundTextCase{8, 0, 1, ""},
    WoundTextCase{-1, 0, 1, ""}));
// clang-format on

TEST(ZoneNames, OnePerZone)
{
    // Runs one step past each end so zones −1 and 8, as well as 0, are checked to give empty
    // names.
    QStringList names;
    for (int z = -1; z <= 8; ++z)
        names.append(fight::zoneName(z));
    EXPECT_EQ(names.join(u'|'), QStringLiteral("||Kopf|Brust|Bauch|l. Arm|r. Arm|l. Bein|r. Bein|"));
}

TEST(Wounds, CountsStayInsideOneByte)
{
    Combatant f;
    // Counts saturate between 0 and 255: adding 300 stops at 255, as does 250 + 10, while a
    // negative set or a sum below 0 gives 0, and zones outside 0 to 7 are ignored.
    f.addWounds(2, 300);
    f.setWound(3, 250);
    f.addWounds(3, 10);
    f.setWound(4, -5);
    f.setWound(5, 1);
    f.addWounds(5, -3);
    f.setWound(8, 1); // no such zone
    f.addWounds(-1, 1);
    EXPECT_EQ(f.Wunden(), (TWunden{0, 0, 255, 255, 0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// Actions

TEST(Actions, SortedLargestFirstWithoutDuplicates)
{
    Combatant f;
    // A fresh combatant already owns its main action with modifier 0.
    EXPECT_EQ(inimods(f), QList<int>{0});
    EXPECT_TRUE(f.AddAction(-8, true));
    EXPECT_TRUE(f.AddAction(-4, false));
    EXPECT_EQ(inimods(f), (QList<int>{0, -4, -8}));
    // A second action with a modifier that already exists is refused, whatever its available flag.
    EXPECT_FALSE(f.AddAction(-4, true));
    EXPECT_FALSE(f.findAction(-4)->available); // the first one stays as it was
    EXPECT_TRUE(f.AddAction(2, true));
    EXPECT_TRUE(f.AddAction(-12, true));
    EXPECT_EQ(inimods(f), (QList<int>{2, 0, -4, -8, -12}));
}

TEST(Actions, AddActionsAppendsAndNumbersNewKRMakesAvailable)
{
    Combatant a;
    Combatant b;
    a.AddAction(-4, false);
    b.setIniBasis(7);
    QList<TAktion *> list;
    // AddActions appends pointers to each of the combatant's actions, numbered from 1 per
    // combatant, each knowing its combatant; ini() reports b's main action at its base 7 and a's
    // −4 action at −4.
    a.AddActions(list);
    b.AddActions(list);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0]->number, 1);
    EXPECT_EQ(list[1]->number, 2);
    EXPECT_EQ(list[2]->number, 1);
    EXPECT_EQ(list[2]->combatant, &b);
    EXPECT_EQ(list[2]->ini(), 7);
    EXPECT_EQ(list[1]->ini(), -4);
    EXPECT_FALSE(list[1]->available);
    // NewKR makes the combatant's actions available again, seen through the pointer already handed
    // out.
    a.NewKR();
    EXPECT_TRUE(list[1]->available);
}

TEST(Actions, ARemovedActionStaysValidUntilTheNextCollectionAndIsNeverHandedOutAgain)
{
    Combatant f;
    f.AddAction(-4, true);
    f.AddAction(-8, true);
    QList<TAktion *> list;
    f.AddActions(list);
    TAktion *const taken = list[1];

    // removeAction marks the action removed instead of freeing it, so a pointer taken earlier
    // keeps its modifier and combatant; a second removal of the same modifier finds nothing and
    // returns false.
    EXPECT_TRUE(f.removeAction(-4));
    EXPECT_FALSE(f.removeAction(-4));
    // The initiative list may still hold it until its rebuild.
    EXPECT_TRUE(taken->isRemoved());
    EXPECT_EQ(taken->inimod, -4);
    EXPECT_EQ(taken->combatant, &f);
    EXPECT_EQ(inimods(f), (QList<int>{0, -8}));

    // A snapshot load takes out every action.
    TAktion *const main = list[0];
    TFighterInternalData d = f.CreateInternalData();
    // Replaces the actions with just the main one, unavailable, so the load has to drop and
    // replace every action the combatant had.
    d.ActionArray = {TAktionInternal{.inimod = 0, .available = false}};
    f.LoadFromInternalData(d);
    EXPECT_TRUE(main->isRemoved());
    EXPECT_NE(f.findAction(0), main);

    QList<TAktion *> rebuilt;
    // Only the actions created by the load are collected, so a removed one is not handed out
    // again.
    f.AddActions(rebuilt);
    ASSERT_EQ(rebuilt.size(), 1);
    EXPECT_FALSE(rebuilt[0]->isRemoved());
    EXPECT_FALSE(rebuilt[0]->available);
}

// ---------------------------------------------------------------------------
// Status effects

TEST(Status, OrderedByActionsLeftThenByName)
{
    // Fewer actions left sorts first; equal counts fall back to the name.
    EXPECT_LT(compareStatus(effect("B", 2), effect("A", 5)), 0);
    EXPECT_LT(compareStatus(effect("A", 5), effect("B", 5)), 0);
    EXPECT_LT(compareStatus(effect("Z", 5), effect("a", 5)), 0); // code units, case-sensitive
    EXPECT_EQ(compareStatus(effect("A", 5), effect("A", 5)), 0);

    Combatant f;
    for (const char *n : {"B", "A", "a"})
        f.AddStatus(effect(n, 5));
    // AddStatus keeps the list in compareStatus order whatever the insertion order, so "D" at −1
    // comes first and "a" follows "B".
    f.AddStatus(effect("C", 2));
    f.AddStatus(effect("D", -1));
    EXPECT_EQ(statusNames(f), (QStringList{"D:-1", "C:2", "A:5", "B:5", "a:5"}));

    // Edited in place, then put in order again.
    f.statusAt(1)->aktionen = 9;
    // Editing through statusAt does not reorder; only sortStatus moves C, now at 9 actions, to the
    // end.
    f.sortStatus();
    EXPECT_EQ(statusNames(f), (QStringList{"D:-1", "A:5", "B:5", "a:5", "C:9"}));
    // Indices outside 0 to size − 1 give nullptr for statusAt and false for deleteStatus; after
    // deleting index 0 four effects remain, so 4 is past the end.
    EXPECT_EQ(f.statusAt(5), nullptr);
    EXPECT_EQ(f.statusAt(-1), nullptr);
    EXPECT_TRUE(f.deleteStatus(0));
    EXPECT_FALSE(f.deleteStatus(4));
    EXPECT_EQ(statusNames(f), (QStringList{"A:5", "B:5", "a:5", "C:9"}));
}

TEST(Status, CountDownEndsEachEffectExactlyOnce)
{
    Combatant f;
    for (const TStatus &s : {effect("A", 1, "a"), effect("B", 1), effect("C", 1, "c"), effect("D", 2), effect("E", 0),
                             effect("F", -3)})
        f.AddStatus(s);

    // countDownStatus takes one action from each effect and returns, in list order, those that
    // went from 1 to 0, removing them from the combatant.
    const QList<TStatus> ended = f.countDownStatus();
    QStringList endedNames;
    for (const TStatus &s : ended)
        endedNames.append(s.name);
    EXPECT_EQ(endedNames, (QStringList{"A", "B", "C"}));
    // Counted once each; one that starts at 0 or below goes on below 0.
    EXPECT_EQ(statusNames(f), (QStringList{"F:-4", "E:-1", "D:1"}));

    // On the second call only D, now at 1, ends.
    EXPECT_EQ(f.countDownStatus().size(), 1);
    EXPECT_EQ(statusNames(f), (QStringList{"F:-5", "E:-2"}));
}

struct NoticeCase {
    const char *what;
    // The effects that ended, in the order their messages are joined.
    QList<TStatus> ended;
    const char *title;
    const char *message;
};

std::ostream &operator<<(std::ostream &os, const NoticeCase &c)
{
    return os << c.what;
}

class EndNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(EndNotice, FirstMessageNamesTheTitleFurtherOnesJoin)
{
    const NoticeCase &c = GetParam();
    // With no end messages the notice is empty; one message gives that effect's name as title; two
    // or more give the title "Statusänderungen" and the messages joined by CR LF, skipping effects
    // without one.
    EXPECT_EQ(fight::statusEndNotice(c.ended),
              (fight::StatusEndNotice{QString::fromUtf8(c.title), QString::fromUtf8(c.message)}));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, EndNotice, ::testing::Values(
    NoticeCase{"nothing ended",         {},                                          "",                 ""},
    NoticeCase{"no messages",           {effect("A", 0), effect("B", 0)},            "",                 ""},
    NoticeCase{"one message",           {effect("A", 0, "a ist vorbei")},            "A",                "a ist vorbei"},
    NoticeCase{"both have one",         {effect("A", 0, "a"), effect("B", 0, "b")},  "Statusänderungen", "a\r\nb"},
    NoticeCase{"only the second",       {effect("A", 0), effect("B", 0, "b")},       "B",                "b"},
    NoticeCase{"only the first",        {effect("A", 0, "a"), effect("B", 0)},       "A",                "a"},
    NoticeCase{"three, middle silent",  {effect("A", 0, "a"), effect("B", 0), effect("C", 0, "c")},
                                                                                     "Statusänderungen", "a\r\nc"}));
// clang-format on

// ---------------------------------------------------------------------------
// Templates and snapshots of the model

TEST(Combatant, FromATemplateTakesItsValuesAndExtraActions)
{
    TFighterData t;
    t.setName(QStringLiteral("Ork"));
    t.setLepMax(28);
    t.setLep(28);
    t.setAuPMax(31);
    t.setAuP(31);
    t.setWeapon(TFighterWeapon{.name = QStringLiteral("Skraja"), .tp = QStringLiteral("1W6+3"), .at = 11, .pa = 7});
    t.setIni(9);
    t.setRS(3);
    t.setWs(7);
    t.addAction(-8);
    t.addAction(-4);
    t.addAction(-8);

    Combatant f;
    // Three addAction calls with −8 given twice leave two extra actions, and LoadFromFighterData
    // returns 2; AsP is 0 because the template sets none, and the template's Ini becomes IniBasis.
    EXPECT_EQ(f.LoadFromFighterData(t), 2);
    EXPECT_EQ(f.kname(), QStringLiteral("Ork"));
    EXPECT_EQ(f.LeP(), 28);
    EXPECT_EQ(f.AuPMax(), 31);
    EXPECT_EQ(f.AsP(), 0);
    EXPECT_EQ(f.weapon().tp, QStringLiteral("1W6+3"));
    EXPECT_EQ(f.IniBasis(), 9);
    EXPECT_EQ(f.RS(), 3);
    EXPECT_EQ(f.WS(), 7);
    EXPECT_EQ(inimods(f), (QList<int>{0, -4, -8}));
}

TEST(Combatant, SnapshotsCarryEverythingAndLoadWithoutClamping)
{
    Combatant f;
    f.setNumber(3);
    f.setKname(QStringLiteral("Alrik"));
    f.setLeP(-4);
    f.setLePMax(30);
    f.setAuP(12);
    f.setAuPMax(33);
    f.setAsP(5);
    f.setAsPMax(20);
    f.setWeapon(TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+3"), .at = 13, .pa = 11});
    f.setIniBasis(11);
    f.setIniDice(7);
    f.setIniMod(-2);
    f.setRS(2);
    f.setWS(8);
    f.setWunden({1, 2, 0, 1, 0, 0, 3, 0});
    f.AddAction(-4, false);
    TStatus s = effect("Blitz", 3, "vorbei");
    s.inimod = -5;
    s.canfight = false;
    s.zfw = 5;
    s.zfp = 7;
    f.AddStatus(s);
    f.AddStatus(effect("am Boden", 2));

    // The snapshot keeps actions as modifier and available flag in list order and effects in
    // sorted order, so "am Boden" with 2 actions comes before "Blitz" with 3, which lands at index
    // 1.
    const TFighterInternalData d = f.CreateInternalData();
    EXPECT_EQ(d.Number, 3);
    EXPECT_EQ(d.ActionArray, (QList<TAktionInternal>{{0, true}, {-4, false}}));
    ASSERT_EQ(d.StatusArray.size(), 2);
    EXPECT_EQ(d.StatusArray[1], s);

    Combatant g;
    // Loading into a second combatant and taking a snapshot again gives back the same data.
    g.LoadFromInternalData(d);
    EXPECT_EQ(g.CreateInternalData(), d);

    // A copy of the model is the same combatant with its own actions.
    const Combatant copy = f;
    EXPECT_EQ(copy.CreateInternalData(), d);
    // The copy's actions point back at the copy, not at f.
    EXPECT_EQ(copy.actionList().front()->combatant, &copy);

    TFighterInternalData raw = d;
    raw.AuP = -2;
    raw.AsP = -9;
    raw.ActionArray = {{-3, true}, {0, true}, {-3, false}};
    // Loading keeps negative AuP and AsP as they are, sorts the actions largest first and drops a
    // repeated modifier.
    g.LoadFromInternalData(raw);
    EXPECT_EQ(g.AuP(), -2);
    EXPECT_EQ(g.AsP(), -9);
    EXPECT_EQ(inimods(g), (QList<int>{0, -3}));
    EXPECT_TRUE(g.findAction(-3)->available); // the first of a repeated inimod wins
}

} // namespace
