// The fight as a whole, without a window: combatants added, edited, removed
// and put back through undo and redo, combat rounds and the due action, the
// multi edit's steps, new, loaded and saved fights, and what the fight tells
// those who show it. Each scenario is a table of steps with the fight as it
// stands after each one.

#include "core/fighterdata.h"
#include "fight/fight.h"
#include "fight/fightfiles.h"
#include "fighttestsupport.h"
#include "platform/errors.h"
#include "testsupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using fight::Combatant;
using fight::Fight;
using fight::FightChange;

namespace {

using fight::commands::setValues;
using fighttest::tmpl;

// A change that writes the combatant as a program would.
fight::CombatantChange set(const std::function<void(Combatant &)> &write)
{
    return setValues(write);
}

// The fight as the user sees it: name and LeP of every combatant in order,
// the round, the due action (its combatant's name, and its number among the
// combatant's actions when it is not the first), how many steps undo can
// take back and whether redo has one, e.g.
// "A30 B12 | KR 1 | due B | undo 3 | redo -".
QString state(const Fight &f)
{
    QStringList names;
    for (int i = 0; i < f.count(); ++i)
        names.append(f.at(i).kname() + QString::number(f.at(i).LeP()));
    QString due = QStringLiteral("-");
    if (const TAktion *a = f.due()) {
        due = a->combatant->kname();
        if (a->number != 1)
            due += QStringLiteral("(%1)").arg(a->number);
    }
    return QStringLiteral("%1 | KR %2 | due %3 | undo %4 | redo %5")
        .arg(names.isEmpty() ? QStringLiteral("-") : names.join(u' '))
        .arg(f.round())
        .arg(due)
        .arg(f.history().Count())
        .arg(f.canRedo() ? QStringLiteral("+") : QStringLiteral("-"));
}

// What holds after every step: each combatant's number is its index, the
// order holds every action of every combatant once, and the due action is
// the first available one.
void checkInvariants(const Fight &f, const std::string &where)
{
    qsizetype actions = 0;
    for (int i = 0; i < f.count(); ++i) {
        EXPECT_EQ(f.at(i).number(), i) << where;
        actions += qsizetype(f.at(i).actionList().size());
    }
    EXPECT_EQ(f.actions().size(), actions) << where;
    EXPECT_EQ(f.due(), fight::firstAvailable(f.actions())) << where;
    for (const TAktion *a : f.actions())
        EXPECT_GE(f.indexOf(a->combatant), 0) << where;
}

// Steps as the tab forwards them.
using Act = std::function<void(Fight &)>;

Act add(const char *names, int ini = 10, QList<int> extra = {})
{
    return [=](Fight &f) {
        for (const char *c = names; *c; ++c)
            f.add(tmpl(QString(QLatin1Char(*c)), ini, extra));
    };
}

// One change of a combatant, as its panel's commands hand it over.
Act lep(int index, int value)
{
    return [=](Fight &f) { f.edit(index, set([value](Combatant &c) { c.setLeP(value); })); };
}

// A change that leaves the combatant as it was (a dialog cancelled).
Act unchanged(int index)
{
    return [=](Fight &f) { f.edit(index, set([](Combatant &c) { c.setLeP(c.LeP()); })); };
}

const Act undo = [](Fight &f) { f.undo(); };
const Act redo = [](Fight &f) { f.redo(); };
const Act next = [](Fight &f) { f.nextAction(); };

struct Step {
    const char *what;
    Act act;
    const char *state; // state() afterwards
};

struct Scenario {
    const char *name;
    std::vector<Step> steps;
};

std::ostream &operator<<(std::ostream &os, const Scenario &s)
{
    return os << s.name;
}

class Scenarios : public ::testing::TestWithParam<Scenario> {};

TEST_P(Scenarios, EachStepLeavesTheFightAsTheTableSays)
{
    Fight f;
    EXPECT_EQ(state(f), QStringLiteral("- | KR 1 | due - | undo 0 | redo -"));
    for (const Step &s : GetParam().steps) {
        s.act(f);
        EXPECT_EQ(state(f).toStdString(), s.state) << s.what;
        checkInvariants(f, s.what);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Scenarios, ::testing::Values(
    Scenario{"adding", {
        {"three added, each a step",    add("ABC"),  "A30 B30 C30 | KR 1 | due A | undo 3 | redo -"},
        {"undo removes the last",       undo,        "A30 B30 | KR 1 | due A | undo 2 | redo +"},
        {"redo adds it again",          redo,        "A30 B30 C30 | KR 1 | due A | undo 3 | redo -"},
        {"a late one joins the order",  add("D", 12), "A30 B30 C30 D30 | KR 1 | due D | undo 4 | redo -"},
    }},
    Scenario{"removing and putting back", {
        {"four added",                  add("ABCD"), "A30 B30 C30 D30 | KR 1 | due A | undo 4 | redo -"},
        {"the second removed",          [](Fight &f) { f.remove(1); }, "A30 C30 D30 | KR 1 | due A | undo 5 | redo -"},
        {"undo puts it back in place",  undo,        "A30 B30 C30 D30 | KR 1 | due A | undo 4 | redo +"},
        {"redo removes it again",       redo,        "A30 C30 D30 | KR 1 | due A | undo 5 | redo -"},
        {"the first removed unrecorded", [](Fight &f) { f.removeNoUndo(0); }, "C30 D30 | KR 1 | due C | undo 5 | redo -"},
        {"undo puts B back at 1",       undo,        "C30 B30 D30 | KR 1 | due C | undo 4 | redo +"},
        {"an index outside: nothing",   [](Fight &f) { f.remove(7); f.remove(-1); }, "C30 B30 D30 | KR 1 | due C | undo 4 | redo +"},
    }},
    Scenario{"editing", {
        {"three added",                 add("ABC"),  "A30 B30 C30 | KR 1 | due A | undo 3 | redo -"},
        {"C hit",                       lep(2, 12),  "A30 B30 C12 | KR 1 | due A | undo 4 | redo -"},
        {"undo restores",               undo,        "A30 B30 C30 | KR 1 | due A | undo 3 | redo +"},
        {"redo repeats",                redo,        "A30 B30 C12 | KR 1 | due A | undo 4 | redo -"},
        {"undo again",                  undo,        "A30 B30 C30 | KR 1 | due A | undo 3 | redo +"},
        {"a change records nothing when it changes nothing, and keeps redo",
                                        unchanged(1), "A30 B30 C30 | KR 1 | due A | undo 3 | redo +"},
        {"any change empties redo",     lep(0, 20),  "A20 B30 C30 | KR 1 | due A | undo 4 | redo -"},
        {"so redo does nothing",        redo,        "A20 B30 C30 | KR 1 | due A | undo 4 | redo -"},
        {"an index outside: nothing",   lep(3, 1),   "A20 B30 C30 | KR 1 | due A | undo 4 | redo -"},
    }},
    Scenario{"steps that no longer fit are dropped", {
        {"two added",                   add("AB"),   "A30 B30 | KR 1 | due A | undo 2 | redo -"},
        {"B hit",                       lep(1, 5),   "A30 B5 | KR 1 | due A | undo 3 | redo -"},
        {"B gone unrecorded",           [](Fight &f) { f.removeNoUndo(1); }, "A30 | KR 1 | due A | undo 3 | redo -"},
        {"B's edit is dropped",         undo,        "A30 | KR 1 | due A | undo 2 | redo -"},
        {"B's adding is dropped",       undo,        "A30 | KR 1 | due A | undo 1 | redo -"},
        {"A's adding is taken back",    undo,        "- | KR 1 | due - | undo 0 | redo +"},
        {"and done again",              redo,        "A30 | KR 1 | due A | undo 1 | redo -"},
        {"undo with nothing left",      [](Fight &f) { f.undo(); f.undo(); f.undo(); }, "- | KR 1 | due - | undo 0 | redo +"},
    }},
    // Alrik INI 14 with an extra action -8 (6), the Ork INI 10.
    Scenario{"rounds", {
        {"two added",                   [](Fight &f) { add("A", 14, {-8})(f); add("O")(f); },
                                                     "A30 O30 | KR 1 | due A | undo 2 | redo -"},
        {"the next step",               next,        "A30 O30 | KR 1 | due O | undo 2 | redo -"},
        {"and the next",                next,        "A30 O30 | KR 1 | due A(2) | undo 2 | redo -"},
        {"the last one starts a round", next,        "A30 O30 | KR 2 | due A | undo 2 | redo -"},
        {"the next step",               next,        "A30 O30 | KR 2 | due O | undo 2 | redo -"},
        {"a new round",                 [](Fight &f) { f.newRound(); }, "A30 O30 | KR 3 | due A | undo 2 | redo -"},
        {"the third row declared due",  [](Fight &f) { f.declareDue(2); }, "A30 O30 | KR 3 | due A(2) | undo 2 | redo -"},
        {"a row outside: nothing",      [](Fight &f) { f.declareDue(3); }, "A30 O30 | KR 3 | due A(2) | undo 2 | redo -"},
        {"the counter typed",           [](Fight &f) { f.setRound(12); }, "A30 O30 | KR 12 | due A(2) | undo 2 | redo -"},
        {"reset: round 1, all available", [](Fight &f) { f.resetRound(); }, "A30 O30 | KR 1 | due A | undo 2 | redo -"},
        {"A slowed: the Ork first",     [](Fight &f) { f.edit(0, set([](Combatant &c) { c.setIniMod(-5); })); },
                                                     "A30 O30 | KR 1 | due O | undo 3 | redo -"},
        {"undo moves it back",          undo,        "A30 O30 | KR 1 | due A | undo 2 | redo +"},
    }},
    // The due action is the last one still to come when the actions after
    // it were taken: the next step ends the round at once.
    Scenario{"the last available action", {
        {"the next step on no one",     next,        "- | KR 1 | due - | undo 0 | redo -"},
        {"two added",                   add("AB"),   "A30 B30 | KR 1 | due A | undo 2 | redo -"},
        {"B taken",                     [](Fight &f) { f.at(1).actionList()[0]->available = false; f.refreshInitiative(); },
                                                     "A30 B30 | KR 1 | due A | undo 2 | redo -"},
        {"A's step starts a round",     next,        "A30 B30 | KR 2 | due A | undo 2 | redo -"},
        {"A acts",                      next,        "A30 B30 | KR 2 | due B | undo 2 | redo -"},
        // A head wound's INI roll drops A behind B: A's taken action stands
        // below B's, the last one still to come.
        {"A's INI lowered after acting", [](Fight &f) { f.edit(0, set([](Combatant &c) { c.setIniMod(-5); })); },
                                                     "A30 B30 | KR 2 | due B | undo 3 | redo -"},
        {"one step on B starts a round", next,       "A30 B30 | KR 3 | due B | undo 3 | redo -"},
    }},
    // RS 2: 7 TP take 5 LeP.
    Scenario{"the multi edit", {
        {"five added",                  add("ABCDE"), "A30 B30 C30 D30 E30 | KR 1 | due A | undo 5 | redo -"},
        {"7 TP on 1 and 3",             [](Fight &f) {
                                            f.editEach({1, 3}, set([](Combatant &c) { c.hit(7, tpk_TP, true, 0); })); },
                                                      "A30 B25 C30 D25 E30 | KR 1 | due A | undo 7 | redo -"},
        {"undo: the last one first",    undo,         "A30 B25 C30 D30 E30 | KR 1 | due A | undo 6 | redo +"},
        {"undo: then the other",        undo,         "A30 B30 C30 D30 E30 | KR 1 | due A | undo 5 | redo +"},
        {"4, 1, 2, with 1 left alone",  [](Fight &f) {
                                            f.editEach({4, 1, 2}, set([](Combatant &c) { if (c.number() != 1) c.setLeP(c.LeP() - 1); })); },
                                                      "A30 B30 C29 D30 E29 | KR 1 | due A | undo 7 | redo -"},
        {"undo takes back 2",           undo,         "A30 B30 C30 D30 E29 | KR 1 | due A | undo 6 | redo +"},
    }},
    Scenario{"a new fight", {
        {"two added, a round on",       [](Fight &f) { add("AB")(f); f.newRound(); f.undo(); },
                                                      "A30 | KR 2 | due A | undo 1 | redo +"},
        {"everything goes",             [](Fight &f) { f.clear(); }, "- | KR 1 | due - | undo 0 | redo -"},
        {"numbers start at 0 again",    add("N"),     "N30 | KR 1 | due N | undo 1 | redo -"},
    }}
));
// clang-format on

// ---------------------------------------------------------------------------
// History

TEST(FightHistory, KeepsTheLast100StepsAndTakesThemBackOneByOne)
{
    Fight f;
    f.add(tmpl(QStringLiteral("A")));
    for (int i = 1; i <= 101; ++i)
        f.edit(0, set([i](Combatant &c) { c.setLeP(100 + i); }));
    EXPECT_EQ(f.history().Count(), 100);
    for (int i = 0; i < 100; ++i)
        f.undo();
    // The oldest step kept was the second edit: it restores the first
    // edit's value; adding A has gone from the history.
    EXPECT_EQ(state(f), QStringLiteral("A101 | KR 1 | due A | undo 0 | redo +"));

    // A step that changes nothing does not push the oldest one out.
    f.redo();
    for (int i = 0; i < 99; ++i)
        f.redo();
    ASSERT_EQ(f.history().Count(), 100);
    f.edit(0, set([](Combatant &) {}));
    EXPECT_EQ(f.history().Count(), 100);
    for (int i = 0; i < 100; ++i)
        f.undo();
    EXPECT_EQ(f.at(0).LeP(), 101);
}

// A change that raises: what it changed before is a step all the same, and
// the error reaches the caller; one that raises before changing anything
// leaves no step.
TEST(FightHistory, AChangeThatRaisesIsRecordedAsFarAsItGot)
{
    Fight f;
    f.add(tmpl(QStringLiteral("A")));
    ASSERT_EQ(state(f), QStringLiteral("A30 | KR 1 | due A | undo 1 | redo -"));

    EXPECT_THROW(f.edit(0, set([](Combatant &) { throw platform::EConvertError(QStringLiteral("x")); })),
                 platform::EConvertError);
    EXPECT_EQ(state(f), QStringLiteral("A30 | KR 1 | due A | undo 1 | redo -"));

    QList<FightChange::Kind> told;
    f.onChange = [&](const FightChange &c) { told.append(c.kind); };
    EXPECT_THROW(f.edit(0, set([](Combatant &c) {
                            c.setLeP(12);
                            throw platform::EConvertError(QStringLiteral("x"));
                        })),
                 platform::EConvertError);
    EXPECT_EQ(state(f), QStringLiteral("A12 | KR 1 | due A | undo 2 | redo -"));
    EXPECT_EQ(told, (QList<FightChange::Kind>{FightChange::History, FightChange::Edited, FightChange::Order}));
    f.undo();
    EXPECT_EQ(f.at(0).LeP(), 30);
}

// ---------------------------------------------------------------------------
// What the fight tells

QString told(const QList<FightChange> &changes)
{
    static const char *const names[] = {"Added", "Removed", "Edited", "Changing", "Reset", "Order", "Round", "History"};
    QStringList l;
    for (const FightChange &c : changes)
        l.append(c.index < 0    ? QString::fromLatin1(names[c.kind])
                 : c.count == 1 ? QStringLiteral("%1 %2").arg(QLatin1String(names[c.kind])).arg(c.index)
                                : QStringLiteral("%1 %2+%3").arg(QLatin1String(names[c.kind])).arg(c.index).arg(c.count));
    return l.join(QStringLiteral(", "));
}

struct TellCase {
    const char *what;
    Act act; // on the fight A B C, B with a status effect
    const char *told;
};

std::ostream &operator<<(std::ostream &os, const TellCase &c)
{
    return os << c.what;
}

class Telling : public ::testing::TestWithParam<TellCase> {};

TEST_P(Telling, EachStepTellsWhatChangedAndThenTheOrder)
{
    Fight f;
    add("ABC")(f);
    f.edit(1, set([](Combatant &c) { c.AddStatus(makeStatus(QStringLiteral("Blitz"), 3)); }));
    QList<FightChange> changes;
    f.onChange = [&](const FightChange &c) { changes.append(c); };
    GetParam().act(f);
    EXPECT_EQ(told(changes).toStdString(), GetParam().told);
}

const fightfiles::Fight &twoFromAFile()
{
    static const fightfiles::Fight file = [] {
        fightfiles::Fight f;
        f.kr = 4;
        for (const char *n : {"X", "Y"}) {
            Combatant c;
            c.LoadFromFighterData(tmpl(QString::fromLatin1(n)));
            f.fighters.push_back(std::make_unique<TFighterInternalData>(c.CreateInternalData()));
        }
        return f;
    }();
    return file;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Telling, ::testing::Values(
    TellCase{"adding",                  add("D"),                     "Added 3, Order, History"},
    TellCase{"putting in unrecorded",   [](Fight &f) { f.insert(0, f.at(2).CreateInternalData()); }, "Added 0, Order"},
    TellCase{"removing",                [](Fight &f) { f.remove(1); }, "History, Removed 1, Order"},
    TellCase{"an edit",                 lep(2, 3),                    "History, Edited 2, Order"},
    TellCase{"an edit of nothing",      unchanged(2),                 ""},
    TellCase{"the multi edit",          [](Fight &f) { f.editEach({0, 2}, set([](Combatant &c) { c.setAuP(1); })); },
                                        "History, Edited 0, Order, History, Edited 2, Order"},
    TellCase{"undo of an edit",         undo,                         "Edited 1, Order, History"},
    TellCase{"undo, then redo",         [](Fight &f) { f.undo(); f.redo(); },
                                        "Edited 1, Order, History, Edited 1, Order, History"},
    TellCase{"a new round",             [](Fight &f) { f.newRound(); }, "Round, Order"},
    TellCase{"the next step",           next,                         "Order"},
    TellCase{"a row declared due",      [](Fight &f) { f.declareDue(1); }, "Order"},
    TellCase{"the counter typed",       [](Fight &f) { f.setRound(5); }, "Round"},
    TellCase{"a new fight",             [](Fight &f) { f.clear(); },   "Reset, History, Round, Order"},
    TellCase{"a loaded fight",          [](Fight &f) { f.load(twoFromAFile()); }, "Reset, History, Round, Order"},
    TellCase{"a file's combatants added", [](Fight &f) { f.addFromFile(twoFromAFile()); },
                                        "Added 3+2, Order, History"}
));
// clang-format on

// Those who show the fight read the former order while they are told of a
// removal (the list still shows it): its actions are still there.
TEST(FightTelling, TheFormerOrderStaysReadableWhileARemovalIsTold)
{
    Fight f;
    add("ABC")(f);
    QList<TAktion *> former = f.actions();
    QStringList read;
    f.onChange = [&](const FightChange &c) {
        if (c.kind == FightChange::Removed || c.kind == FightChange::Reset)
            for (const TAktion *a : former)
                read.append(a->combatant->kname() + QString::number(a->ini()));
    };
    f.remove(1);
    EXPECT_EQ(read, (QStringList{"A10", "B10", "C10"}));
    read.clear();
    former = f.actions();
    f.clear();
    EXPECT_EQ(read, (QStringList{"A10", "C10"}));
}

// ---------------------------------------------------------------------------
// Fight files

QString goldenDir(const char *c)
{
    return testsupport::fixture(QStringLiteral("fightfiles/%1/").arg(QLatin1String(c)));
}

class FightGolden : public ::testing::TestWithParam<const char *> {};

// A fight loaded from a file the program wrote and saved again gives the
// same bytes as the file read and written without a fight.
TEST_P(FightGolden, LoadedAndSavedGivesTheExpectedFile)
{
    const fightfiles::Fight file = fightfiles::readFight(goldenDir(GetParam()) + QStringLiteral("input.xml"));
    Fight f;
    f.load(file);
    EXPECT_EQ(f.round(), file.kr.value_or(1));
    EXPECT_EQ(f.count(), int(file.fighters.size()));
    EXPECT_EQ(f.history().Count(), 0);
    EXPECT_EQ(f.saveBytes().toStdString(),
              testsupport::readFile(goldenDir(GetParam()) + QStringLiteral("expected.xml")).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Files, FightGolden, ::testing::Values("saved", "nested", "export", "tolerant"));

TEST(FightFiles, ASavedFightLoadsBackAsItWas)
{
    Fight f;
    add("A", 14, {-8})(f);
    add("O")(f);
    f.newRound();
    f.nextAction();
    f.edit(1, set([](Combatant &c) {
               c.setLeP(-4);
               c.setAuP(-2);
               c.addWounds(3, 2);
               c.AddStatus(makeStatus(QStringLiteral("Betäubt"), 2));
           }));
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("kampf.xml"));
    f.save(path);
    EXPECT_EQ(testsupport::readFile(path), f.saveBytes());

    Fight back;
    back.add(tmpl(QStringLiteral("Alt")));
    back.load(fightfiles::readFight(path));
    EXPECT_EQ(state(back), QStringLiteral("A30 O-4 | KR 2 | due O | undo 0 | redo -"));
    ASSERT_EQ(back.count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(back.at(i).CreateInternalData(), f.at(i).CreateInternalData()) << i;
    EXPECT_EQ(back.saveBytes(), f.saveBytes());

    // The combatants of a file added to a fight: numbered on, each a step,
    // the round as it was.
    back.addFromFile(fightfiles::readFight(path));
    EXPECT_EQ(state(back), QStringLiteral("A30 O-4 A30 O-4 | KR 2 | due O | undo 2 | redo -"));
    back.undo();
    EXPECT_EQ(back.count(), 3);
}

// Whether closing would lose the fight: any step since the fight was last
// saved or loaded counts; an empty fight never does.
TEST(FightFiles, AFightIsUnsavedFromItsFirstStepUntilItIsSavedOrLoaded)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("kampf.xml"));
    const struct {
        const char *what;
        Act act;
        bool unsaved;
    } steps[] = {
        {"a new fight", [](Fight &) {}, false},
        {"the counter of an empty fight", [](Fight &f) { f.setRound(3); }, false},
        {"one added", add("A"), true},
        {"saved", [&](Fight &f) { f.save(path); }, false},
        {"the next step", next, true},
        {"saved again", [&](Fight &f) { f.save(path); }, false},
        {"a change of nothing", unchanged(0), false},
        {"a change", lep(0, 3), true},
        {"taken back", undo, true},
        {"loaded", [&](Fight &f) { f.load(fightfiles::readFight(path)); }, false},
        {"a new round", [](Fight &f) { f.newRound(); }, true},
        {"loaded again", [&](Fight &f) { f.load(fightfiles::readFight(path)); }, false},
        {"the file's combatants added", [&](Fight &f) { f.addFromFile(fightfiles::readFight(path)); }, true},
        {"a new fight again", [](Fight &f) { f.clear(); }, false},
    };
    Fight f;
    for (const auto &s : steps) {
        s.act(f);
        EXPECT_EQ(f.unsaved(), s.unsaved) << s.what;
    }
}

// A save that fails leaves the fight unsaved.
TEST(FightFiles, AFailedSaveLeavesTheFightUnsaved)
{
    Fight f;
    add("A")(f);
    testsupport::TempDir dir;
    EXPECT_THROW(f.save(dir.file(QStringLiteral("no/such/folder/kampf.xml"))), platform::EInOutError);
    EXPECT_TRUE(f.unsaved());
}

TEST(FightFiles, AFileWithoutARoundCounterLoadsIntoRoundOne)
{
    Fight f;
    f.newRound();
    f.load(fightfiles::readFight(goldenDir("export") + QStringLiteral("input.xml")));
    EXPECT_EQ(state(f), QStringLiteral("Zwerg36 | KR 1 | due Zwerg | undo 0 | redo -"));
}

} // namespace
