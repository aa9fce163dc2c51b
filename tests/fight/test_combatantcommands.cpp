// Every change the panels and the multi edit make, as a step of the fight,
// without a window: one row per command and dialog outcome (changed,
// cancelled, OK without a change), with the combatant, the history and what
// the fight told afterwards. A step that leaves its combatant as it was
// records and tells nothing and keeps the redo chain.

#include "dialogscript.h"
#include "fight/combatantcommands.h"
#include "fight/fight.h"
#include "fighttestsupport.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using fight::Combatant;
using fight::Fight;
using fight::FightChange;
using fighttest::DialogScript;
namespace cmd = fight::commands;
using platform::dialogs::mrCancel;
using platform::dialogs::mrNo;
using platform::dialogs::mrOk;
using platform::dialogs::mrYes;

namespace {

// "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2
// WS 7 | 0,-4 | Zaubern 1, Blitz 3": name and number, points, the wounds of
// zones 1 to 7, INI base, dice and modifier, weapon, armour, wound
// threshold, the actions' INI modifiers, the status effects.
QString summary(const Combatant &c)
{
    // Gathers the wound counts of zones 1 to 7 as one digit string, leaving zone 0 out; a count
    // above 9 would take several digits.
    QString w;
    for (int zone = 1; zone <= 7; ++zone)
        w += QString::number(c.Wunden()[size_t(zone)]);
    // Action modifiers and status names with their actions left, both in list order, so an insert
    // in the wrong place shows up in the string.
    QStringList actions;
    for (const auto &a : c.actionList())
        actions.append(QString::number(a->inimod));
    QStringList status;
    for (const TStatus &s : c.statusList())
        status.append(s.name + u' ' + QString::number(s.aktionen));
    return QStringLiteral(
               "%1#%2 LeP %3/%4 AuP %5 AsP %6 | W %7 | INI %8 d%9 m%10 | AT %11/%12 RS %13 WS %14 | %15 | %16")
        .arg(c.kname())
        .arg(c.number())
        .arg(c.LeP())
        .arg(c.LePMax())
        .arg(c.AuP())
        .arg(c.AsP())
        .arg(w)
        .arg(c.IniBasis())
        .arg(c.IniDice())
        .arg(c.IniMod())
        .arg(c.weapon().at)
        .arg(c.weapon().pa)
        .arg(c.RS())
        .arg(c.WS())
        .arg(actions.join(u','))
        .arg(status.isEmpty() ? QStringLiteral("-") : status.join(QStringLiteral(", ")));
}

// Renders the fight's notices as names joined by commas, e.g. "History, Edited 0, Order".
QString told(const QList<FightChange> &changes)
{
    // Indexed by the change's kind, so the order of these names has to follow the numbering of the
    // kinds.
    static const char *const names[] = {"Added", "Removed", "Edited", "Changing", "Reset", "Order", "Round", "History"};
    QStringList l;
    // A change without a combatant index, such as History or Order, is told by kind alone; one
    // with an index gets it appended, as in "Edited 0".
    for (const FightChange &c : changes)
        l.append(c.index < 0 ? QString::fromLatin1(names[c.kind])
                             : QStringLiteral("%1 %2").arg(QLatin1String(names[c.kind])).arg(c.index));
    return l.join(QStringLiteral(", "));
}

// What the dialogs answer.
const auto placeIn = [](int zone) {
    // Answer for the wound zone dialog: puts all wcount wounds in the given zone and confirms with
    // mrOk.
    return [zone](Combatant &c, int wcount) {
        c.addWounds(zone, wcount);
        return int(mrOk);
    };
};
// Answers mrNo and places nothing, so the wounds stay unplaced.
const auto noZone = [](Combatant &, int) { return int(mrNo); };

struct CommandCase {
    const char *what;
    int index; // the combatant changed: 0 A, 1 B (no status effects)
    // Scripts the dialogs and makes the change.
    std::function<fight::CombatantChange(DialogScript &)> change;
    // Compared with summary() of the changed combatant, e.g. kA for a row that must leave A
    // untouched.
    const char *after;   // summary() of the combatant afterwards
    const char *history; // "undo 4 redo -" when recorded
    // Expected told() string of the notices the fight sent during the step, empty when it sent
    // none.
    const char *told;
    const char *opened = ""; // the dialogs, in order
};

std::ostream &operator<<(std::ostream &os, const CommandCase &c)
{
    return os << c.what;
}

// The fight: A (INI 10, extra action -4, AsP 10, status effects "Zaubern"
// with one action left and an end message, and "Blitz" with three) and B;
// a step on B taken back, so the redo chain holds one.
class Command : public ::testing::TestWithParam<CommandCase> {
protected:
    // Two adds and two status inserts make four steps; B's AuP loss, then undone, leaves one redo.
    // A recorded step clears that redo, giving "undo 5 redo -", while an unrecorded one keeps the
    // baseline "undo 4 redo +". onChange is set last so the setup sends no notices into changes.
    void SetUp() override
    {
        // A gets INI 10, an extra action −4, 30 AuP and 10 AsP; B keeps the template's defaults,
        // which kB shows.
        f.add(fighttest::tmpl(QStringLiteral("A"), 10, {-4}, {.aup = 30, .asp = 10}));
        f.add(fighttest::tmpl(QStringLiteral("B")));
        // Zaubern with one action left ends on the first count-down, and its end message is what
        // the notice test expects.
        TStatus zaubern = makeStatus(QStringLiteral("Zaubern"), 1);
        zaubern.endmsg = QStringLiteral("Zauber fertig gezaubert!");
        f.edit(0, cmd::addStatus(zaubern));
        f.edit(0, cmd::addStatus(makeStatus(QStringLiteral("Blitz"), 3)));
        f.edit(1, cmd::loseAuP(1));
        f.undo();
        ASSERT_EQ(summary(f.at(0)),
                  QStringLiteral("A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | "
                                 "Zaubern 1, Blitz 3"));
        ASSERT_EQ(history().toStdString(), "undo 4 redo +");
        f.onChange = [this](const FightChange &c) { changes.append(c); };
    }

    // Count of recorded steps and whether a redo is possible, the two facts that tell whether a
    // step was recorded.
    QString history() const
    {
        return QStringLiteral("undo %1 redo %2")
            .arg(f.history().Count())
            .arg(f.canRedo() ? QStringLiteral("+") : QStringLiteral("-"));
    }

    Fight f;
    // Holds the scripted answers for the dialogs a command opens and, in opened, the names of
    // those it opened, in order.
    DialogScript dialogs;
    QList<FightChange> changes;
};

// Worked rows on A with RS 2 and WS 7: 9 TP let 7 through, LeP 23 and (7 − 1) / 7 = 0 wounds; 15
// SP cost 15 and give (15 − 1) / 7 = 2 wounds, placed in the chest; 7 TPA let 5 through, AuP 30 −
// 5 = 25 and LeP 30 − 3 = 27.
TEST_P(Command, IsOneStepWhenItChangesTheCombatant)
{
    const CommandCase &c = GetParam();
    // Snapshot before the edit, so the undo below is checked against the whole combatant and not
    // only against summary().
    const TFighterInternalData before = f.at(c.index).CreateInternalData();
    // edit reports whether a step was recorded; the next checks tie that result to the history
    // leaving its baseline.
    const bool recorded = f.edit(c.index, c.change(dialogs));
    EXPECT_EQ(summary(f.at(c.index)).toStdString(), c.after);
    EXPECT_EQ(history().toStdString(), c.history);
    EXPECT_EQ(recorded, history() != QStringLiteral("undo 4 redo +"));
    EXPECT_EQ(told(changes).toStdString(), c.told);
    EXPECT_EQ(dialogs.opened.join(u'|').toStdString(), c.opened);
    // Undo takes a recorded step back whole.
    if (recorded) {
        // Only the recorded step is undone; the chain then offers redo again and the count is back
        // to 4.
        f.undo();
        EXPECT_EQ(f.at(c.index).CreateInternalData(), before);
        EXPECT_EQ(history().toStdString(), "undo 4 redo +");
    }
}

// A's summary as set up; the rows that must leave A unchanged expect exactly this.
constexpr const char *kA =
    "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3";
// B has no AsP and no effects, so losing AsP or counting down leaves it as it was.
constexpr const char *kB = "B#1 LeP 30/30 AuP 30 AsP 0 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0 | -";
// One more step and the redo chain gone; kNoStep is the setup's baseline.
constexpr const char *kStep = "undo 5 redo -";
constexpr const char *kNoStep = "undo 4 redo +";
// Notices of a recorded step on A, in the order the fight sends them.
constexpr const char *kEdited = "History, Edited 0, Order";
// A Changing notice comes first in the damage rows that open the zone dialog, but not in the wound
// rows that open it.
constexpr const char *kShownThenEdited = "Changing 0, History, Edited 0, Order";

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Command, ::testing::Values(
    // The damage entry ("&TP", T) and the multi edit's damage; RS 2, WS 7.
    CommandCase{"damage: 9 TP less the armour", 0, [](DialogScript &d) { return cmd::damage(9, tpk_TP, d, nullptr); },
                "A#0 LeP 23/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"damage the armour takes whole", 0, [](DialogScript &d) { return cmd::damage(2, tpk_TP, d, nullptr); },
                kA, kNoStep, ""},
    CommandCase{"damage with two wounds, placed in the chest", 0,
                [](DialogScript &d) { d.onWoundZone = placeIn(2); return cmd::damage(15, tpk_SP, d, nullptr); },
                "A#0 LeP 15/30 AuP 30 AsP 10 | W 0200000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kShownThenEdited, "zone 2"},
    CommandCase{"damage with a wound, no zone chosen", 0,
                [](DialogScript &d) { d.onWoundZone = noZone; return cmd::damage(8, tpk_SP, d, nullptr); },
                "A#0 LeP 22/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kShownThenEdited, "zone 1"},
    CommandCase{"endurance damage: 7 TPA", 0, [](DialogScript &d) { return cmd::damage(7, tpk_TPA, d, nullptr); },
                "A#0 LeP 27/30 AuP 25 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    // "A&U", "A&E".
    CommandCase{"AuP lost", 0, [](DialogScript &) { return cmd::loseAuP(5); },
                "A#0 LeP 30/30 AuP 25 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"more AuP lost than there are", 0, [](DialogScript &) { return cmd::loseAuP(50); },
                "A#0 LeP 30/30 AuP 0 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"AsP lost", 0, [](DialogScript &) { return cmd::loseAsP(4); },
                "A#0 LeP 30/30 AuP 30 AsP 6 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"AsP lost by one who has none", 1, [](DialogScript &) { return cmd::loseAsP(4); }, kB, kNoStep, ""},
    // "&Wu" (W), and the wound count dialog (Shift+W).
    CommandCase{"one more wound, placed in the head", 0,
                [](DialogScript &d) { d.onWoundZone = placeIn(1); return cmd::wounds(1, d, nullptr); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 1000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited, "zone 1"},
    CommandCase{"one more wound, no zone chosen", 0,
                [](DialogScript &d) { d.onWoundZone = noZone; return cmd::wounds(1, d, nullptr); },
                kA, kNoStep, "", "zone 1"},
    CommandCase{"one more wound, cancelled", 0,
                [](DialogScript &d) { d.onWoundZone = [](Combatant &, int) { return int(mrCancel); }; return cmd::wounds(1, d, nullptr); },
                kA, kNoStep, "", "zone 1"},
    CommandCase{"wound counts changed", 0,
                [](DialogScript &d) { d.onEditWounds = [](Combatant &c) { c.setWound(6, 2); return int(mrNo); };
                                      // mrNo from the count dialog still keeps the counts written
                                      // in it, so zone 6 holds 2 and the step is recorded.
                                      return cmd::editWounds(d, nullptr, QPoint(5, 5)); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000020 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited, "counts"},
    CommandCase{"wound counts confirmed as they were", 0,
                [](DialogScript &d) { d.onEditWounds = [](Combatant &c) { c.setWound(6, 0); return int(mrNo); };
                                      // Zone 6 is set to the 0 it already had, so the combatant is
                                      // unchanged and no step is recorded although the dialog was
                                      // answered.
                                      return cmd::editWounds(d, nullptr, QPoint(5, 5)); },
                kA, kNoStep, "", "counts"},
    CommandCase{"wound counts: plus, then placed", 0,
                [](DialogScript &d) { d.onEditWounds = [](Combatant &) { return int(mrYes); };
                                      // mrYes from the count dialog goes on to the zone dialog for
                                      // one wound, which this row puts in zone 7.
                                      d.onWoundZone = placeIn(7);
                                      return cmd::editWounds(d, nullptr, QPoint(5, 5)); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000001 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited, "counts|zone 1"},
    CommandCase{"wound counts: plus, then no zone", 0,
                [](DialogScript &d) { d.onEditWounds = [](Combatant &) { return int(mrYes); };
                                      // No zone chosen after the plus leaves the wounds as they
                                      // were, so no step is recorded.
                                      d.onWoundZone = noZone;
                                      return cmd::editWounds(d, nullptr, QPoint(5, 5)); },
                kA, kNoStep, "", "counts|zone 1"},
    // "&S" (S), and the status menu (Shift+S).
    CommandCase{"new status confirmed", 0,
                [](DialogScript &d) { d.onStatus = [](TStatus &s) { s = makeStatus(QStringLiteral("am Boden"), 2); return int(mrOk); };
                                      // The new effect with 2 actions is sorted between Zaubern 1
                                      // and Blitz 3.
                                      return cmd::newStatus(d); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, am Boden 2, Blitz 3",
                kStep, kEdited, "new status"},
    CommandCase{"new status cancelled", 0,
                [](DialogScript &d) { d.onStatus = [](TStatus &) { return int(mrCancel); }; return cmd::newStatus(d); },
                kA, kNoStep, "", "new status"},
    CommandCase{"status edited", 0,
                [](DialogScript &d) { d.onStatus = [](TStatus &s) { s.aktionen = 9; return int(mrOk); }; return cmd::editStatus(1, d); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 9",
                kStep, kEdited, "edit status Blitz"},
    CommandCase{"status edit confirmed without a change", 0,
                [](DialogScript &d) { d.onStatus = [](TStatus &) { return int(mrOk); }; return cmd::editStatus(1, d); },
                kA, kNoStep, "", "edit status Blitz"},
    CommandCase{"status edit cancelled", 0,
                [](DialogScript &d) { d.onStatus = [](TStatus &) { return int(mrCancel); }; return cmd::editStatus(1, d); },
                kA, kNoStep, "", "edit status Blitz"},
    CommandCase{"status edit of no effect", 0, [](DialogScript &d) { return cmd::editStatus(2, d); }, kA, kNoStep, ""},
    CommandCase{"status deleted", 0, [](DialogScript &) { return cmd::deleteStatus(1); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1",
                kStep, kEdited},
    CommandCase{"no effect deleted", 0, [](DialogScript &) { return cmd::deleteStatus(2); }, kA, kNoStep, ""},
    // "&A-" (A): "Zaubern" ends.
    CommandCase{"count-down", 0,
                [](DialogScript &) {
                    // countDown writes into the notice it gets when the change runs inside edit,
                    // after this lambda has returned, so the notice has to outlive the call;
                    // static gives it that.
                    static fight::StatusEndNotice notice;
                    return cmd::countDown(notice); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Blitz 2",
                kStep, kEdited},
    CommandCase{"count-down without effects", 1,
                [](DialogScript &) {
                    // B has no effects, so nothing ends and no step is recorded.
                    static fight::StatusEndNotice notice;
                    return cmd::countDown(notice); },
                kB, kNoStep, ""},
    // The dice menu ("&INI", I).
    CommandCase{"dice 5", 0, [](DialogScript &) { return cmd::setIniDice(5); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d5 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"the dice it has", 0, [](DialogScript &) { return cmd::setIniDice(0); }, kA, kNoStep, ""},
    // The action menu's "Zusätzliche Aktionen".
    CommandCase{"extra action ticked on", 0, [](DialogScript &) { return cmd::toggleExtraAction(-8, false); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4,-8 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"extra action ticked off", 0, [](DialogScript &) { return cmd::toggleExtraAction(-4, true); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"ticked off, but already gone", 0, [](DialogScript &) { return cmd::toggleExtraAction(-7, true); },
                kA, kNoStep, ""},
    CommandCase{"extra action from the dialog", 0,
                [](DialogScript &d) { d.onAddAction = [](int &v) { v = -3; return int(mrOk); }; return cmd::newExtraAction(d, QPoint()); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-3,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited, "action"},
    CommandCase{"extra action the combatant has", 0,
                [](DialogScript &d) { d.onAddAction = [](int &v) { v = -4; return int(mrOk); }; return cmd::newExtraAction(d, QPoint()); },
                kA, kNoStep, "", "action"},
    CommandCase{"extra action cancelled", 0,
                [](DialogScript &d) { d.onAddAction = [](int &) { return int(mrCancel); }; return cmd::newExtraAction(d, QPoint()); },
                kA, kNoStep, "", "action"},
    // The inline editors, with the texts they show.
    CommandCase{"name", 0, [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::Name, QStringLiteral("Alrik"), {}); },
                "Alrik#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"the name it has", 0, [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::Name, QStringLiteral("A"), {}); },
                kA, kNoStep, ""},
    CommandCase{"number", 0, [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::Number, QStringLiteral("7"), {}); },
                "A#7 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"LeP and maximum", 0,
                [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::LeP, QStringLiteral("025\\032"), fight::pointsEditor(30, 30).groups); },
                "A#0 LeP 25/32 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"LeP confirmed as they were", 0,
                [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::LeP, QStringLiteral("030\\030"), fight::pointsEditor(30, 30).groups); },
                kA, kNoStep, ""},
    CommandCase{"AuP", 0,
                [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::AuP, QStringLiteral("012\\030"), fight::pointsEditor(30, 30).groups); },
                "A#0 LeP 30/30 AuP 12 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"AsP", 0,
                [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::AsP, QStringLiteral("004\\010"), fight::pointsEditor(10, 10).groups); },
                "A#0 LeP 30/30 AuP 30 AsP 4 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"AT and PA", 0,
                [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::AtPa, QStringLiteral("11:09"), fight::atPaEditor(12, 10).groups); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 11/9 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    // INI without dice 12 on the former base 10: modifier 2; base 11.
    CommandCase{"INI and its base", 0,
                [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::Ini, QStringLiteral("12 (11)"), fight::iniEditor(10, 10).groups); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 11 d0 m2 | AT 12/10 RS 2 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"RS", 0, [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::RS, QStringLiteral("4"), {}); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 4 WS 7 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited},
    CommandCase{"WS", 0, [](DialogScript &) { return cmd::editValue(cmd::ValueEditor::WS, QStringLiteral("8"), {}); },
                "A#0 LeP 30/30 AuP 30 AsP 10 | W 0000000 | INI 10 d0 m0 | AT 12/10 RS 2 WS 8 | 0,-4 | Zaubern 1, Blitz 3",
                kStep, kEdited}
));
// clang-format on

// An editor whose second number does not convert: the first is written and
// is a step of its own, and the error reaches the caller.
TEST_F(Command, AValueThatDoesNotConvertKeepsWhatWasWrittenBefore)
{
    // The first group, 25, is written before the second, "0a0", fails to convert; the error leaves
    // edit, yet the written LeP is already a recorded step.
    EXPECT_THROW(f.edit(0, cmd::editValue(cmd::ValueEditor::LeP, QStringLiteral("025\\0a0"),
                                          fight::pointsEditor(30, 30).groups)),
                 platform::EConvertError);
    EXPECT_EQ(f.at(0).LeP(), 25);
    // LePMax keeps 30 because the conversion stopped before reaching it.
    EXPECT_EQ(f.at(0).LePMax(), 30);
    EXPECT_EQ(history().toStdString(), "undo 5 redo -");
    EXPECT_EQ(told(changes).toStdString(), kEdited);
}

// The count-down's note of the effects that ended.
TEST_F(Command, ACountDownNamesTheEffectsThatEnded)
{
    fight::StatusEndNotice notice;
    // Zaubern goes from 1 to 0 and ends, so the notice names it and carries its end message.
    f.edit(0, cmd::countDown(notice));
    EXPECT_EQ(notice, (fight::StatusEndNotice{.title = QStringLiteral("Zaubern"),
                                              .message = QStringLiteral("Zauber fertig gezaubert!")}));
    // Blitz only goes from 2 to 1; nothing ends, and the notice is reset to empty rather than
    // keeping the first one.
    f.edit(0, cmd::countDown(notice));
    EXPECT_EQ(notice, fight::StatusEndNotice{});
}

// The multi edit: one change for several combatants, each a step of its
// own, each with its own dialog, each told once.
TEST_F(Command, TheMultiEditMakesOneStepPerCombatantThatChanged)
{
    // Counts how often the zone dialog opens, once per combatant edited.
    int zone = 0;
    dialogs.onWoundZone = [&](Combatant &c, int wcount) {
        // A's wound goes to the chest, B's nowhere.
        if (c.kname() == QStringLiteral("A"))
            c.addWounds(2, wcount);
        ++zone;
        return int(mrOk);
    };
    // B's wound is not placed, so B stays unchanged; editEach returns 1 for A alone, yet the
    // dialog opened for both.
    EXPECT_EQ(f.editEach({1, 0}, cmd::wounds(1, dialogs, nullptr)), 1);
    EXPECT_EQ(zone, 2);
    EXPECT_EQ(history().toStdString(), "undo 5 redo -");
    EXPECT_EQ(told(changes).toStdString(), kEdited);

    changes.clear();
    // Both lose 7 past RS 2, so both change: two steps, each told with its own History, Edited and
    // Order.
    EXPECT_EQ(f.editEach({0, 1}, cmd::damage(9, tpk_TP, dialogs, nullptr)), 2);
    EXPECT_EQ(f.at(0).LeP(), 23);
    EXPECT_EQ(f.at(1).LeP(), 23);
    EXPECT_EQ(told(changes), QStringLiteral("History, Edited 0, Order, History, Edited 1, Order"));
    // Undo takes back only the last step, B's; A keeps its damage.
    f.undo();
    EXPECT_EQ(f.at(1).LeP(), 30);
    EXPECT_EQ(f.at(0).LeP(), 23);
}

} // namespace
