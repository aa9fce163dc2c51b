/*
 * Gathers every combatant's actions into one list ordered by INI, INI-Basis and combatant number,
 * and answers the questions the fight tab asks of that list: which action is due, which row stands
 * for a combatant, which row stays selected after a rebuild, and what the next step of the round
 * is. collectActions produces the list that the other functions take as their sorted argument. The
 * due action is the first one whose available flag is set, and declareDue rewrites those flags.
 * The functions keep no state of their own; they read and change only the actions passed in.
 */
#include "fight/initiative.h"

#include "fight/combatant.h"

#include <algorithm>

namespace fight {

namespace {

// The sort keys of one action, read once.
struct Keyed {
    int ini;
    int iniBasis;
    int number;
    TAktion *action;
};

// Returns -1, 0 or 1 so that CompareActions and the sort's less-than test share one ordering; INI
// 12 against INI 10 gives -1, so the INI 12 action comes first.
int compareKeys(int aIni, int aBasis, int aNumber, int bIni, int bBasis, int bNumber)
{
    if (aIni != bIni)
        return aIni > bIni ? -1 : 1;
    if (aBasis != bBasis)
        return aBasis > bBasis ? -1 : 1;
    if (aNumber != bNumber)
        return aNumber < bNumber ? -1 : 1;
    return 0;
}

} // namespace

int CompareActions(const TAktion &a, const TAktion &b)
{
    return compareKeys(a.ini(), a.iniBasis(), a.combatant->number(), b.ini(), b.iniBasis(), b.combatant->number());
}

QList<TAktion *> collectActions(const std::vector<Combatant *> &combatants)
{
    QList<TAktion *> all;
    for (Combatant *c : combatants)
        c->AddActions(all);

    // The keys are read once per action, not once per comparison.
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(all.size()));
    for (TAktion *a : std::as_const(all))
        keyed.push_back(Keyed{a->ini(), a->iniBasis(), a->combatant->number(), a});
    // stable_sort keeps actions with equal keys, such as two actions of one combatant with the
    // same INI, in the order AddActions gave them, so action 1 stays before action 2.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        return compareKeys(a.ini, a.iniBasis, a.number, b.ini, b.iniBasis, b.number) < 0;
    });
    for (qsizetype i = 0; i < all.size(); ++i)
        all[i] = keyed[size_t(i)].action;
    return all;
}

TAktion *firstAvailable(const QList<TAktion *> &sorted)
{
    for (TAktion *a : sorted)
        if (a->available)
            return a;
    return nullptr;
}

IniEntryParts iniEntryParts(int number, const QString &name, int actionNumber)
{
    IniEntryParts parts{.head = QString::number(number) + QStringLiteral(": "), .name = name, .tail = QString()};
    if (actionNumber != 1)
        parts.tail = QStringLiteral(" (") + QString::number(actionNumber) + u')';
    return parts;
}

IniEntryParts iniEntryParts(const TAktion &action)
{
    return iniEntryParts(action.combatant->number(), action.combatant->kname(), action.number);
}

QString iniEntryText(const TAktion &action)
{
    const IniEntryParts parts = iniEntryParts(action);
    return parts.head + parts.name + parts.tail;
}

int rowAfterRebuild(int oldRow, int count)
{
    if (oldRow < 0)
        return -1;
    // Worked: row 5 selected in a list that shrank to 3 rows gives 2; in an empty list count - 1
    // gives -1.
    return count > oldRow ? oldRow : count - 1;
}

int rowOfCombatant(const QList<TAktion *> &sorted, const TAktion *current, const Combatant *combatant)
{
    int first = -1;
    int firstAvailable = -1;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const TAktion *a = sorted[i];
        if (a->combatant != combatant)
            continue;
        // The due action wins at once, even when an earlier row of the same combatant was found;
        // otherwise the first available row, then the first row.
        if (a == current)
            return int(i);
        if (first < 0)
            first = int(i);
        if (firstAvailable < 0 && a->available)
            firstAvailable = int(i);
    }
    return firstAvailable >= 0 ? firstAvailable : first;
}

NextStep nextStep(const QList<TAktion *> &sorted, const TAktion *current)
{
    if (sorted.isEmpty())
        return NextStep::Nothing;
    if (!current)
        return NextStep::NewRound;
    // The due action is the last one still to come when every action after
    // it has been taken (an INI lowered after acting moves a taken action
    // behind it): the round ends with it.
    const qsizetype at = sorted.indexOf(current);
    // The i > 0 test covers a current that is not in the list: indexOf gives -1, i starts at 0,
    // the loop does not run and the step is NewRound.
    for (qsizetype i = at + 1; i > 0 && i < sorted.size(); ++i)
        if (sorted[i]->available)
            return NextStep::TakeCurrent;
    return NextStep::NewRound;
}

void declareDue(const QList<TAktion *> &sorted, int row)
{
    for (qsizetype i = 0; i < sorted.size(); ++i)
        sorted[i]->available = i >= row;
}

} // namespace fight
