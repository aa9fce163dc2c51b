#pragma once

// The fight as a whole, without widgets: the combatants in display order,
// the combat round, the initiative order with the action that is due, and
// the history of changes for undo and redo. Every step the user takes on a
// fight is one operation here; the fight tab and its panels show what this
// holds, forward the user's steps to it and follow its notifications. No
// object here knows a widget. Qt Core only.
//
// Numbers: a combatant's number is its index, 0 for the first; adding and
// removing renumber the combatants behind.
//
// History: each step that changes a combatant leaves a snapshot of it on the
// undo list (at most 100 steps), and every such step empties the redo chain;
// a step that leaves its combatant as it was (a dialog cancelled, OK without
// a change) records nothing and tells nothing. Undo and redo take one step
// back or forward; a step whose position no longer fits the combatants is
// dropped without effect. Every change of a combatant, whoever asks for it
// (a panel's command, editor or dialog, the multi edit, a program), is one
// call of edit().
//
// Initiative: after every step that can move an action the order is built
// anew: every action of every combatant, sorted (fight::CompareActions),
// with the first available one due. The actions belong to their combatants;
// the order refers to them until it is next built.

#include "fight/combatant.h"
#include "fight/combatantcommands.h"
#include "fight/fightundostack.h"
#include "fight/initiative.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TFighterData;

namespace fightfiles {
struct Fight;
}

namespace fight {

// What changed in a fight; told after the change was made.
struct FightChange {
    enum Kind {
        Added,    // count combatants were put in from index on; those behind them moved up and were renumbered
        Removed,  // the combatant at index left; those behind it moved down and were renumbered
        Edited,   // the combatant at index changed (values, wounds, actions or status effects)
        Changing, // the combatant at index changed while its step goes on (a dialog of the step opens)
        Reset,    // the combatants were replaced as a whole (a new or a loaded fight)
        Order,    // the initiative order was built anew: its actions, their availability, the due action
        Round,    // the round counter changed
        History,  // the undo list or the redo chain changed
    };
    Kind kind;
    int index = -1; // Added, Removed, Edited
    int count = 1;  // Added: how many, at index and after it

    friend bool operator==(const FightChange &, const FightChange &) = default;
};

class Fight {
public:
    // No combatants, round 1, an empty initiative order and history.
    Fight();
    ~Fight();
    Fight(const Fight &) = delete;
    Fight &operator=(const Fight &) = delete;

    // Told of every change, synchronously, after the fight is consistent
    // again; may be empty. A structural change (Added, Removed, Edited,
    // Reset) is told before the Order it causes, so that until then the
    // former order's actions are still valid.
    std::function<void(const FightChange &)> onChange;

    // The combatants in display order.
    int count() const { return int(m_combatants.size()); }
    Combatant &at(int index) { return *m_combatants[size_t(index)]; }
    const Combatant &at(int index) const { return *m_combatants[size_t(index)]; }
    // The index of a combatant of this fight, or -1.
    int indexOf(const Combatant *combatant) const;
    // A snapshot of every combatant, in display order.
    std::vector<TFighterInternalData> snapshots() const;

    // The number of the current combat round.
    int round() const { return m_round; }
    // Every action of the round in initiative order, and the one that is
    // due: the first available one, or null when none is.
    const QList<TAktion *> &actions() const { return m_actions; }
    TAktion *due() const { return m_due; }

    // The undo list and the redo chain.
    const TFightUndoStack &history() const { return m_history; }
    bool canUndo() const { return m_history.Count() > 0; }
    bool canRedo() const { return !m_history.RedoEmpty(); }

    // --- Combatants
    // Appends a combatant made from a template and records the step.
    // Returns its index.
    int add(const TFighterData &tmpl);
    // Puts a combatant made from a snapshot in at index (held inside 0 to
    // count) without recording a step. Returns its index.
    int insert(int index, const TFighterInternalData &snapshot);
    // Appends a combatant made from a snapshot and records the step.
    // Returns its index.
    int addSnapshot(const TFighterInternalData &snapshot);
    // Removes the combatant at index and records the step; nothing for an
    // index outside the fight.
    void remove(int index);
    // Removes it without recording a step.
    void removeNoUndo(int index);

    // --- Changes
    // Applies a change to the combatant at index as one step: its snapshot
    // is taken first, then the change runs (it may open dialogs and have
    // the combatant shown as it is so far: Changing). When it left the
    // combatant other than it was, the snapshot goes on the undo list
    // (emptying the redo chain), the combatant is told as Edited once and
    // the order is built anew; otherwise nothing is recorded or told. When
    // the change raises, what it changed before is a step all the same and
    // the error is passed on. Returns whether a step was recorded; false for
    // an index outside the fight.
    bool edit(int index, const CombatantChange &change);
    // The same change applied to several combatants, each as a step of its
    // own, in the order given (the multi edit's tools). Returns how many
    // steps were recorded.
    int editEach(const QList<int> &indexes, const CombatantChange &change);

    // Takes the newest step back, or does the newest step taken back again;
    // nothing when there is none.
    void undo();
    void redo();

    // --- Combat rounds
    // A new round: every action available again, the counter one up.
    void newRound();
    // Round 0, then a new round: the counter shows 1.
    void resetRound();
    // Sets the counter as the user typed it; the actions stay as they are.
    void setRound(int round);
    // Builds the initiative order anew.
    void refreshInitiative();
    // The next-action step: the due action is taken, or, when no action
    // after it is still available (or none is due), a new round begins.
    // Returns what it did; Nothing on an empty order.
    NextStep nextAction();
    // The action in that row of the order becomes the due one: the actions
    // before it taken, it and those after it available.
    void declareDue(int row);

    // --- The fight as a whole
    // A new fight: no combatants, empty history, round 1.
    void clear();
    // A new fight with the combatants of a fight file, numbered in file
    // order, and its round counter (round 1 when it has none). Records no
    // steps.
    void load(const fightfiles::Fight &file);
    // Appends the combatants of a fight file, each as a recorded step; the
    // round stays. They are told as one Added of all of them, followed by
    // one Order.
    void addFromFile(const fightfiles::Fight &file);
    // Writes the fight file: the round counter and every combatant in
    // display order (fightfiles::writeFight, with its errors). The fight
    // counts as saved from then on.
    void save(const QString &path);
    // The same file as bytes.
    QByteArray saveBytes() const;
    // Whether the fight holds combatants and changed since it was last
    // saved or loaded (or was never saved): closing would lose it. Any step
    // counts, also one taken back again.
    bool unsaved() const { return !m_combatants.empty() && m_revision != m_savedRevision; }

private:
    void notify(FightChange::Kind kind, int index = -1, int count = 1);
    int putIn(int index, std::unique_ptr<Combatant> combatant);
    std::unique_ptr<Combatant> takeOut(int index);
    void renumberFrom(int index);
    std::unique_ptr<TFighterInternalData> snapshotOf(int index) const;
    void record(int index, TUndoMode mode, bool clearRedo);
    void recordRedo(int index, TUndoMode mode);
    // Something a fight file holds changed.
    void changed() { ++m_revision; }

    std::vector<std::unique_ptr<Combatant>> m_combatants;
    TFightUndoStack m_history;
    int m_round = 1;
    QList<TAktion *> m_actions;
    TAktion *m_due = nullptr;
    // Counts the changes; the count when the fight was last saved or loaded.
    quint64 m_revision = 0;
    quint64 m_savedRevision = 0;
};

} // namespace fight
