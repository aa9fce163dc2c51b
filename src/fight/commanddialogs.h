#pragma once

// The modal dialogs a command on a combatant opens, behind one small
// interface: the commands (fight/combatantcommands.h) call them here, the
// fight tracker supplies the program's dialogs (fight/fighterdialogs.h), and
// tests put scripted answers in their place. Each call returns the dialog's
// modal result (platform::dialogs::Result values: 1 OK, 2 cancel, 6 yes,
// 7 no). Qt Core only: the parent is only handed on.

#include "fight/fightertypes.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace fight {

class Combatant;

class FighterDialogs {
public:
    virtual ~FighterDialogs();

    // The wound zone dialog (TfrmWunden) over the window of parent, for
    // wcount new wounds of the combatant: the user picks the zone, whose
    // count grows by wcount (Combatant::addWounds); it may lower IniMod by
    // its INI roll and deal its SP roll with hit(roll, tpk_SP, false, 0).
    // The commands do not use the result.
    virtual int woundZone(QWidget *parent, Combatant &combatant, int wcount) = 0;
    // The wound count dialog (TfrmEditWunden) with its top-left corner at
    // the screen point: writes the counts of zones 1 to 7
    // (Combatant::setWound) and returns 7, or returns 6 without writing when
    // the user asks for one more wound instead.
    virtual int editWounds(QWidget *parent, Combatant &combatant, QPoint topLeft) = 0;
    // The status dialog (TfrmAddStatus) for a new effect (Init) or for
    // editing one in place (InitEdit): 1 when the record holds the result,
    // 2 when it is unchanged.
    virtual int addStatus(TStatus &status) = 0;
    virtual int editStatus(TStatus &status) = 0;
    // The extra-action dialog (TfrmFighterAddAction) with its top-left
    // corner at the screen point: 1 with inimod set to minus the number
    // entered, or 2 with inimod untouched.
    virtual int addAction(QPoint topLeft, int &inimod) = 0;
    // The export's save dialog, starting with the suggested file name and
    // the filters "XML-Dateien (*.xml)" (index 0) and "Alle Dateien"
    // (index 1). Returns the chosen file name, or "" when cancelled, and the
    // chosen filter's index.
    virtual QString exportFileName(QWidget *parent, const QString &suggested, int &filterIndex) = 0;
};

} // namespace fight
