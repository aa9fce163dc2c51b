/*
 * Builds each combatant command as a CombatantChange lambda that captures its arguments by value
 * and the FighterDialogs by reference, so the dialogs object must outlive every change built from
 * it. Building a command runs nothing; the fight later calls the lambda with the combatant and the
 * step. Commands that ask the user go through the dialogs object, and hit calls the step's
 * showSoFar before the wound zone dialog so that the damage already taken is on screen. editValue
 * parses text groups and loads each number through a fresh copy of the values, one at a time, so a
 * failed conversion leaves the earlier numbers loaded.
 */
#include "fight/combatantcommands.h"

#include "core/numbers.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

namespace fight {

FighterDialogs::~FighterDialogs() = default;

namespace commands {

CombatantChange hit(int hp, TtpKind kind, bool wunden, int wsmod, FighterDialogs &dialogs, QWidget *parent)
{
    return [=, &dialogs](Combatant &c, const Step &step) {
        // Combatant::hit returns the number of new wounds; below 1 the change ends here, so a hit
        // that only costs points never opens the wound zone dialog.
        const int wcount = c.hit(hp, kind, wunden, wsmod);
        if (wcount < 1)
            return;
        // The dialog opens over the points the damage took.
        if (step.showSoFar)
            step.showSoFar();
        // The dialog gets exactly the count hit returned: a hit causing 2 wounds asks for 2 zones.
        dialogs.woundZone(parent, c, wcount);
    };
}

CombatantChange damage(int amount, TtpKind kind, FighterDialogs &dialogs, QWidget *parent)
{
    // Differs from hit only in the two fixed arguments, wunden true and wsmod 0.
    return hit(amount, kind, true, 0, dialogs, parent);
}

CombatantChange loseAuP(int amount)
{
    // The amount is widened to long long before negation, so even INT_MIN negates without
    // overflow, and the sum goes through numbers::satAdd rather than plain int addition.
    return
        [amount](Combatant &c, const Step &) { c.setAuP(numbers::satAdd(c.AuP(), -static_cast<long long>(amount))); };
}

CombatantChange loseAsP(int amount)
{
    // Same widening and satAdd as loseAuP, applied to AsP.
    return
        [amount](Combatant &c, const Step &) { c.setAsP(numbers::satAdd(c.AsP(), -static_cast<long long>(amount))); };
}

CombatantChange wounds(int wcount, FighterDialogs &dialogs, QWidget *parent)
{
    return [=, &dialogs](Combatant &c, const Step &) {
        // A count below 1 leaves the combatant as it was, so the fight records no step for it.
        if (wcount >= 1)
            dialogs.woundZone(parent, c, wcount);
    };
}

CombatantChange editWounds(FighterDialogs &dialogs, QWidget *parent, QPoint topLeft)
{
    return [=, &dialogs](Combatant &c, const Step &) {
        // Only Yes (the "+" request) leads on to the wound zone dialog for a single wound; No and
        // Cancel end the change with whatever counts the first dialog wrote.
        if (dialogs.editWounds(parent, c, topLeft) == platform::dialogs::mrYes)
            dialogs.woundZone(parent, c, 1);
    };
}

CombatantChange newStatus(FighterDialogs &dialogs)
{
    return [&dialogs](Combatant &c, const Step &) {
        // A default-constructed record is handed to the dialog to fill; on cancel it is dropped.
        TStatus status;
        if (dialogs.addStatus(status) == platform::dialogs::mrOk)
            c.AddStatus(status);
    };
}

CombatantChange addStatus(const TStatus &status)
{
    return [status](Combatant &c, const Step &) { c.AddStatus(status); };
}

CombatantChange editStatus(int index, FighterDialogs &dialogs)
{
    return [index, &dialogs](Combatant &c, const Step &) {
        // An index with no status gives a null PStatus and the change does nothing.
        const PStatus status = c.statusAt(index);
        if (!status)
            return;
        // The dialog edits the record in place through the pointer and its result is ignored;
        // sortStatus runs either way so the list is back in order after the edit.
        dialogs.editStatus(*status);
        c.sortStatus();
    };
}

CombatantChange deleteStatus(int index)
{
    return [index](Combatant &c, const Step &) { c.deleteStatus(index); };
}

CombatantChange countDown(StatusEndNotice &notice)
{
    // notice is captured by reference and overwritten on every run, so run through editEach it
    // holds the last combatant's note; it must outlive the change.
    return [&notice](Combatant &c, const Step &) { notice = statusEndNotice(c.countDownStatus()); };
}

CombatantChange setIniDice(int dice)
{
    return [dice](Combatant &c, const Step &) { c.setIniDice(dice); };
}

CombatantChange toggleExtraAction(int tag, bool ticked)
{
    return [tag, ticked](Combatant &c, const Step &) {
        // A ticked item removes the action with that tag; an unticked one adds a new action whose
        // INI modifier is the tag.
        if (ticked)
            c.removeAction(tag);
        else
            c.AddAction(tag, true);
    };
}

CombatantChange newExtraAction(FighterDialogs &dialogs, QPoint topLeft)
{
    return [&dialogs, topLeft](Combatant &c, const Step &) {
        // Stays 0 when the dialog is cancelled, since the dialog sets it only with OK.
        int inimod = 0;
        if (dialogs.addAction(topLeft, inimod) == platform::dialogs::mrOk)
            c.AddAction(inimod, true);
    };
}

CombatantChange addExtraAction(int inimod)
{
    return [inimod](Combatant &c, const Step &) { c.AddAction(inimod, true); };
}

CombatantChange setValues(const std::function<void(Combatant &)> &write)
{
    // write is copied into the lambda, so the caller's function object need not outlive the
    // change.
    return [write](Combatant &c, const Step &) { write(c); };
}

CombatantChange editValue(ValueEditor editor, const QString &text, const QList<FixedEditor::Group> &groups)
{
    return [=](Combatant &c, const Step &) {
        // A group index past the list gives a default Group from QList::value, so text.mid then
        // reads from that default start and width.
        const auto part = [&](int group) {
            const FixedEditor::Group g = groups.value(group);
            return platform::strToInt(text.mid(g.start, g.width));
        };
        // Each number is written as soon as it is read.
        const auto write = [&c](const std::function<void(CombatantValues &)> &change) {
            // Reading values() afresh for every write means each field change starts from the
            // previous one already loaded.
            CombatantValues v = c.values();
            change(v);
            c.loadValues(v);
        };
        switch (editor) {
        case ValueEditor::Name:
            write([&](auto &v) { v.kname = text; });
            break;
        case ValueEditor::Number:
            write([&](auto &v) { v.Number = platform::strToInt(text); });
            break;
        case ValueEditor::LeP:
            write([&](auto &v) { v.LeP = part(0); });
            write([&](auto &v) { v.LePMax = part(1); });
            break;
        case ValueEditor::AuP:
            write([&](auto &v) { v.AuP = part(0); });
            write([&](auto &v) { v.AuPMax = part(1); });
            break;
        case ValueEditor::AsP:
            write([&](auto &v) { v.AsP = part(0); });
            write([&](auto &v) { v.AsPMax = part(1); });
            break;
        case ValueEditor::AtPa:
            write([&](auto &v) { v.weapon.at = part(0); });
            write([&](auto &v) { v.weapon.pa = part(1); });
            break;
        case ValueEditor::Ini: {
            // The base is read before either write: with INI without dice 15 and an old base 10,
            // IniMod becomes 5 even when the second number changes the base to 12.
            const int basisBefore = c.IniBasis();
            write([&](auto &v) { v.IniMod = numbers::satAdd(part(0), -static_cast<long long>(basisBefore)); });
            write([&](auto &v) { v.IniBasis = part(1); });
            break;
        }
        // RS and WS, like Name and Number, convert the whole text rather than groups.
        case ValueEditor::RS:
            write([&](auto &v) { v.RS = platform::strToInt(text); });
            break;
        case ValueEditor::WS:
            write([&](auto &v) { v.WS = platform::strToInt(text); });
            break;
        }
    };
}

} // namespace commands

} // namespace fight
