#pragma once

// The initiative list's rules, without widgets: every action of every
// combatant in one order, the action that is due, the entry texts, and the
// steps of a combat round. The fight tab shows what these give.

#include <QList>
#include <QString>
#include <vector>

class TAktion;

namespace fight {

class Combatant;

// The order of the list: higher ini first; on equal ini the higher
// iniBasis; then the combatant with the lower number. Negative when a comes
// before b, 0 when neither does.
int CompareActions(const TAktion &a, const TAktion &b);

// Every action of the combatants, collected combatant by combatant with
// AddActions (which numbers each one's actions 1, 2, 3, ...) and sorted by
// CompareActions.
QList<TAktion *> collectActions(const std::vector<Combatant *> &combatants);

// The action that is due: the first available one, or null.
TAktion *firstAvailable(const QList<TAktion *> &sorted);

// An entry's text: the combatant's number, ": ", its name, and for any but
// its first action " (", the action's number, ")".
QString iniEntryText(const TAktion &action);
// The same in its three parts: "3: ", the name, and " (2)" or "". A list too
// narrow for the whole text shortens the name only.
struct IniEntryParts {
    QString head;
    QString name;
    QString tail;
};
IniEntryParts iniEntryParts(const TAktion &action);
// The same of the combatant numbered number, named name, for its action
// numbered actionNumber.
IniEntryParts iniEntryParts(int number, const QString &name, int actionNumber);

// The row selected after a rebuild: the old one while the list still has
// it, else the last row (-1 for an empty list or when none was selected).
int rowAfterRebuild(int oldRow, int count);

// The row that stands for a combatant when it is chosen: its due action
// when the due action is its own, else its first action still available in
// this round, else its first row; -1 when it has none.
int rowOfCombatant(const QList<TAktion *> &sorted, const TAktion *current, const Combatant *combatant);

// What the next-action step does.
enum class NextStep {
    Nothing,     // the list is empty
    NewRound,    // the due action is the last available one, or no action is due
    TakeCurrent, // the due action has been taken
};
NextStep nextStep(const QList<TAktion *> &sorted, const TAktion *current);

// The user declares the action in that row the due one: every action
// before it becomes unavailable, it and all after it available.
void declareDue(const QList<TAktion *> &sorted, int row);

} // namespace fight
