#pragma once

// The changes the user makes on a combatant, without widgets: what each
// command of a combatant panel and each tool of the multi edit does to the
// combatant, the dialogs it opens included. Each is a CombatantChange that
// the fight runs as one step (fight::Fight::edit); whoever shows the
// combatant follows what the fight tells afterwards. A change may leave the
// combatant as it was (a dialog cancelled, OK without a change): the step
// then records nothing.
//
// The dialogs are reached through the FighterDialogs handed in; a parent is
// only passed on to them.

#include "fight/combatant.h"
#include "fight/commanddialogs.h"
#include "fight/fighterlabels.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>

class QWidget;

namespace fight {

// The step a change runs in. Before a change opens a dialog over its
// combatant it calls showSoFar, so that the combatant is seen as it is by
// then (the LeP the damage took, behind the wound zone dialog).
struct Step {
    std::function<void()> showSoFar;
};

// A change of one combatant as one step of the user. What it raises is
// passed on; what it changed before is kept.
using CombatantChange = std::function<void(Combatant &, const Step &)>;

namespace commands {

// Damage (Combatant::hit); the wounds it causes are placed in the wound
// zone dialog.
CombatantChange hit(int hp, TtpKind kind, bool wunden, int wsmod, FighterDialogs &dialogs, QWidget *parent);
// The damage entry "&TP" and the multi edit's damage: hit with wounds.
CombatantChange damage(int amount, TtpKind kind, FighterDialogs &dialogs, QWidget *parent);
// "A&U" and "A&E": the points lose the amount, not below 0.
CombatantChange loseAuP(int amount);
CombatantChange loseAsP(int amount);
// The wound zone dialog for wcount new wounds; nothing below 1. One more
// wound ("&Wu", W) is wounds(1).
CombatantChange wounds(int wcount, FighterDialogs &dialogs, QWidget *parent);
// The wound count dialog at a screen point; its "+" asks for one more wound
// in the wound zone dialog instead.
CombatantChange editWounds(FighterDialogs &dialogs, QWidget *parent, QPoint topLeft);

// A new status effect from the status dialog ("&S", S); nothing when it is
// cancelled.
CombatantChange newStatus(FighterDialogs &dialogs);
// A status effect added as it is (the multi edit asks the dialog once for
// all), edited in place in the status dialog, deleted, by its index.
CombatantChange addStatus(const TStatus &status);
CombatantChange editStatus(int index, FighterDialogs &dialogs);
CombatantChange deleteStatus(int index);
// Every status effect counted down by one action ("&A-", A); the note of
// the effects that ended goes to notice.
CombatantChange countDown(StatusEndNotice &notice);

// The dice menu: the initiative dice of this fight.
CombatantChange setIniDice(int dice);
// An extra-action menu item with that Tag (the INI modifier): an unticked
// one adds the action, a ticked one takes it back when the combatant has it.
CombatantChange toggleExtraAction(int tag, bool ticked);
// "&Hinzufügen": the action the extra-action dialog at a screen point
// returns; nothing when it is cancelled.
CombatantChange newExtraAction(FighterDialogs &dialogs, QPoint topLeft);
// An extra action with that INI modifier.
CombatantChange addExtraAction(int inimod);

// Any change of the values as a snapshot or a template holds them: for a
// combatant changed by a program rather than a command.
CombatantChange setValues(const std::function<void(Combatant &)> &write);

// The panel's inline editors, by the editor's Tag.
enum class ValueEditor {
    Number = -1, // the number before the name
    Name = 1,
    AtPa = 2,
    LeP = 4, // value and maximum
    AuP = 5,
    AsP = 6,
    Ini = 7, // INI without dice and the INI base
    RS = 8,
    WS = 9,
};
// What an inline editor applies: the typed text written directly, without
// the setters' clamping, each number as soon as it is read (groups: where
// the numbers of a fixed-position editor stand). A number that does not
// convert raises platform::EConvertError and leaves the ones read before it
// written. The INI editor's first number is INI without dice: IniMod
// becomes it less the INI base as it was before.
CombatantChange editValue(ValueEditor editor, const QString &text, const QList<FixedEditor::Group> &groups);

} // namespace commands

} // namespace fight
