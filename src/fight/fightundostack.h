#pragma once

// The fight's history of combatant snapshots: a bounded undo list, oldest
// to newest, and an unbounded redo chain. Each entry says where the
// combatant stood in the fight and what kind of change it takes back; which
// snapshot is pushed when, and how an entry is applied, is the fight's
// business (fight::Fight). The stack owns every entry's snapshot until pop or popRedo
// hands it to the caller. Qt Core only.

#include "fight/fighterinternaldata.h"

#include <deque>
#include <memory>
#include <vector>

enum TUndoMode {
    umNew,    // the combatant was added; undoing removes it again
    umDelete, // the combatant was removed; undoing puts the snapshot back at its position
    umEdit,   // the combatant's values were changed; undoing loads the snapshot into it
};

// One entry: the combatant's position in the fight (0-based) when the
// snapshot was taken, the kind of change, and the snapshot.
struct TUndoElement {
    int number = 0;
    TUndoMode mode = umEdit;
    std::unique_ptr<TFighterInternalData> data;
};

class TFightUndoStack {
public:
    // Both lists empty, MaxSteps 10.
    TFightUndoStack();
    ~TFightUndoStack();
    TFightUndoStack(const TFightUndoStack &) = delete;
    TFightUndoStack &operator=(const TFightUndoStack &) = delete;

    // Entries in the undo list.
    int Count() const { return int(m_undo.size()); }
    // The largest number of undo entries kept after a push. A value below 1
    // is stored as 1; lowering it trims the list only at the next push.
    int MaxSteps() const { return m_maxSteps; }
    void setMaxSteps(int steps);

    // Appends a newest entry that owns data, then drops the oldest entries
    // (with their snapshots) while there are more than MaxSteps. The redo
    // chain is not touched.
    void push(int number, TUndoMode mode, std::unique_ptr<TFighterInternalData> data);
    // Takes the newest entry: sets number and mode from it and hands over
    // its snapshot. On an empty list: number -1, mode unchanged, null.
    std::unique_ptr<TFighterInternalData> pop(int &number, TUndoMode &mode);
    // Frees every undo entry; the redo chain stays.
    void Clear();

    // The redo chain is a plain stack: pushRedo puts an entry on top,
    // popRedo takes the top one (null and number -1 when it is empty).
    void pushRedo(int number, TUndoMode mode, std::unique_ptr<TFighterInternalData> data);
    std::unique_ptr<TFighterInternalData> popRedo(int &number, TUndoMode &mode);
    // Frees every redo entry; the undo list stays.
    void ClearRedo();
    bool RedoEmpty() const { return m_redo.empty(); }

private:
    std::deque<TUndoElement> m_undo;  // front: oldest
    std::vector<TUndoElement> m_redo; // back: the entry redone next
    int m_maxSteps = 10;
};
