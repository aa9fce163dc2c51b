/*
 * Fight owns the combatants as unique_ptrs in display order, keeps each one's number equal to its
 * index, and records undo and redo steps as snapshots of single combatants. Changes follow one
 * order: alter the list or the combatant, call changed, tell listeners through onChange, then
 * rebuild the initiative order with refreshInitiative, which itself notifies Order. Removed
 * combatants are held in a local until the notices are sent, so listeners can still read them.
 * Undo and redo pop a step and push the opposite one, skipping a position that no longer fits the
 * list. m_savedRevision takes m_revision on load and save.
 */
#include "fight/fight.h"

#include "core/fighterdata.h"
#include "fight/fightfiles.h"

#include <algorithm>

namespace fight {

namespace {

// How many steps the history keeps.
constexpr int kHistorySteps = 100;

} // namespace

Fight::Fight()
{
    m_history.setMaxSteps(kHistorySteps);
}

Fight::~Fight() = default;

int Fight::indexOf(const Combatant *combatant) const
{
    // Linear search by pointer identity; -1 when the combatant is not in this fight.
    for (size_t i = 0; i < m_combatants.size(); ++i)
        if (m_combatants[i].get() == combatant)
            return int(i);
    return -1;
}

std::vector<TFighterInternalData> Fight::snapshots() const
{
    std::vector<TFighterInternalData> out;
    out.reserve(m_combatants.size());
    for (const auto &c : m_combatants)
        out.push_back(c->CreateInternalData());
    return out;
}

void Fight::notify(FightChange::Kind kind, int index, int count)
{
    // Without a listener the changes happen unannounced.
    if (onChange)
        onChange(FightChange{.kind = kind, .index = index, .count = count});
}

// ---------------------------------------------------------------------------
// Combatants

void Fight::renumberFrom(int index)
{
    // Numbers from index on are rewritten to equal their positions; a negative index starts at 0.
    for (size_t i = size_t(std::max(index, 0)); i < m_combatants.size(); ++i)
        m_combatants[i]->setNumber(int(i));
}

int Fight::putIn(int index, std::unique_ptr<Combatant> combatant)
{
    // Out-of-range indexes are clamped: -3 inserts at the front, count() + 5 at the end; the
    // position used is returned.
    const int at = std::clamp(index, 0, count());
    m_combatants.insert(m_combatants.begin() + at, std::move(combatant));
    renumberFrom(at);
    return at;
}

std::unique_ptr<Combatant> Fight::takeOut(int index)
{
    // index must be a valid position; the callers check it first.
    std::unique_ptr<Combatant> gone = std::move(m_combatants[size_t(index)]);
    m_combatants.erase(m_combatants.begin() + index);
    renumberFrom(index);
    return gone;
}

std::unique_ptr<TFighterInternalData> Fight::snapshotOf(int index) const
{
    return std::make_unique<TFighterInternalData>(at(index).CreateInternalData());
}

void Fight::record(int index, TUndoMode mode, bool clearRedo)
{
    if (clearRedo)
        m_history.ClearRedo();
    // clearRedo is true for a new user step and false when redo rebuilds the undo side, so redoing
    // keeps the remaining redo steps.
    m_history.push(index, mode, snapshotOf(index));
}

void Fight::recordRedo(int index, TUndoMode mode)
{
    m_history.pushRedo(index, mode, snapshotOf(index));
}

int Fight::add(const TFighterData &tmpl)
{
    auto c = std::make_unique<Combatant>();
    c->LoadFromFighterData(tmpl);
    // Appended at the end; its umNew step holds its snapshot, which redo inserts again after an
    // undo removed it.
    const int at = putIn(count(), std::move(c));
    changed();
    notify(FightChange::Added, at);
    refreshInitiative();
    record(at, umNew, true);
    notify(FightChange::History);
    return at;
}

int Fight::insert(int index, const TFighterInternalData &snapshot)
{
    auto c = std::make_unique<Combatant>();
    // insert records no step; its callers add the one they need.
    c->LoadFromInternalData(snapshot);
    const int at = putIn(index, std::move(c));
    changed();
    notify(FightChange::Added, at);
    refreshInitiative();
    return at;
}

int Fight::addSnapshot(const TFighterInternalData &snapshot)
{
    const int at = insert(count(), snapshot);
    record(at, umNew, true);
    notify(FightChange::History);
    return at;
}

void Fight::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    // Recorded before the removal, because the snapshot is read from the live combatant.
    record(index, umDelete, true);
    notify(FightChange::History);
    removeNoUndo(index);
}

void Fight::removeNoUndo(int index)
{
    if (index < 0 || index >= count())
        return;
    // Those who show the fight may still read the former order, which
    // refers to the combatant's actions: it goes once they were told.
    const std::unique_ptr<Combatant> gone = takeOut(index);
    changed();
    notify(FightChange::Removed, index);
    refreshInitiative();
}

// ---------------------------------------------------------------------------
// Changes

bool Fight::edit(int index, const CombatantChange &change)
{
    if (index < 0 || index >= count())
        return false;
    Combatant &c = at(index);
    // Compared with the state after the change: an unchanged combatant records nothing, sends no
    // notices and gives false.
    std::unique_ptr<TFighterInternalData> before = snapshotOf(index);
    bool recorded = false;
    const auto finish = [&] {
        if (c.CreateInternalData() == *before)
            return;
        m_history.ClearRedo();
        m_history.push(index, umEdit, std::move(before));
        recorded = true;
        changed();
        notify(FightChange::History);
        notify(FightChange::Edited, index);
        refreshInitiative();
    };
    // showSoFar lets a change send Changing for this index before it opens a dialog.
    const Step step{.showSoFar = [this, index] { notify(FightChange::Changing, index); }};
    try {
        change(c, step);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return recorded;
}

int Fight::editEach(const QList<int> &indexes, const CombatantChange &change)
{
    int recorded = 0;
    // Each index becomes its own undo step; the number of combatants actually changed is returned,
    // and an invalid index counts 0.
    for (int i : indexes)
        recorded += edit(i, change) ? 1 : 0;
    return recorded;
}

void Fight::undo()
{
    if (!canUndo())
        return;
    int p = 0;
    TUndoMode m = umEdit;
    const std::unique_ptr<TFighterInternalData> s = m_history.pop(p, m);
    const int n = count();
    switch (m) {
    case umEdit:
        // A step whose position no longer fits is dropped; History is still notified below.
        if (p >= 0 && p < n) {
            // The current state goes to redo before the old snapshot is loaded, so redo can
            // restore it.
            recordRedo(p, umEdit);
            at(p).LoadFromInternalData(*s);
            changed();
            notify(FightChange::Edited, p);
            refreshInitiative();
        }
        break;
    case umNew:
        if (p >= 0 && p < n) {
            recordRedo(p, umNew);
            removeNoUndo(p);
        }
        break;
    case umDelete:
        // p may equal n: a deleted combatant that was last goes back in at the end.
        if (p >= 0 && p <= n)
            recordRedo(insert(p, *s), umDelete);
        break;
    }
    notify(FightChange::History);
}

void Fight::redo()
{
    if (!canRedo())
        return;
    int p = 0;
    TUndoMode m = umEdit;
    const std::unique_ptr<TFighterInternalData> s = m_history.popRedo(p, m);
    const int n = count();
    switch (m) {
    case umEdit:
        if (p >= 0 && p < n) {
            // false keeps the remaining redo steps while this one returns to the undo side.
            record(p, umEdit, false);
            at(p).LoadFromInternalData(*s);
            changed();
            notify(FightChange::Edited, p);
            refreshInitiative();
        }
        break;
    case umNew:
        if (p >= 0 && p <= n)
            record(insert(p, *s), umNew, false);
        break;
    case umDelete:
        if (p >= 0 && p < n) {
            record(p, umDelete, false);
            removeNoUndo(p);
        }
        break;
    }
    notify(FightChange::History);
}

// ---------------------------------------------------------------------------
// Combat rounds

void Fight::newRound()
{
    for (const auto &c : m_combatants)
        c->NewKR();
    // NewKR runs on every combatant before the round counter rises.
    ++m_round;
    changed();
    notify(FightChange::Round);
    refreshInitiative();
}

void Fight::resetRound()
{
    // Set to 0 so that newRound's increment leaves round 1.
    m_round = 0;
    newRound();
}

void Fight::setRound(int round)
{
    // Only the counter changes; combatants are not touched and the order is not rebuilt.
    m_round = round;
    changed();
    notify(FightChange::Round);
}

void Fight::refreshInitiative()
{
    std::vector<Combatant *> combatants;
    combatants.reserve(m_combatants.size());
    for (const auto &c : m_combatants)
        combatants.push_back(c.get());
    // The order is rebuilt from plain pointers to the owned combatants, and m_due is taken anew
    // from the new list.
    m_actions = collectActions(combatants);
    m_due = firstAvailable(m_actions);
    notify(FightChange::Order);
}

NextStep Fight::nextAction()
{
    const NextStep step = nextStep(m_actions, m_due);
    switch (step) {
    case NextStep::Nothing:
        return step;
    case NextStep::NewRound:
        newRound(); // builds the order anew
        return step;
    case NextStep::TakeCurrent:
        // The due action is marked unavailable, then the order is rebuilt below.
        m_due->available = false;
        changed();
        break;
    }
    refreshInitiative();
    return step;
}

void Fight::declareDue(int row)
{
    // A row outside the current order is ignored.
    if (row < 0 || row >= m_actions.size())
        return;
    fight::declareDue(m_actions, row);
    changed();
    refreshInitiative();
}

// ---------------------------------------------------------------------------
// The fight as a whole

void Fight::clear()
{
    // As with a removal, the former combatants stay until all were told.
    const std::vector<std::unique_ptr<Combatant>> gone = std::move(m_combatants);
    // Cleared explicitly, since a moved-from vector is only left valid, not guaranteed empty.
    m_combatants.clear();
    m_history.Clear();
    m_history.ClearRedo();
    // A cleared fight starts at round 1 without newRound, so no NewKR runs.
    m_round = 1;
    changed();
    notify(FightChange::Reset);
    notify(FightChange::History);
    notify(FightChange::Round);
    refreshInitiative();
}

void Fight::load(const fightfiles::Fight &file)
{
    const std::vector<std::unique_ptr<Combatant>> gone = std::move(m_combatants);
    m_combatants.clear();
    m_combatants.reserve(file.fighters.size());
    for (const auto &snapshot : file.fighters) {
        auto c = std::make_unique<Combatant>();
        c->LoadFromInternalData(*snapshot);
        m_combatants.push_back(std::move(c));
    }
    renumberFrom(0);
    m_history.Clear();
    m_history.ClearRedo();
    // A file without a round number starts at round 1.
    m_round = file.kr.value_or(1);
    changed();
    // Set after changed() so that the revision the load produced counts as the saved one.
    m_savedRevision = m_revision;
    notify(FightChange::Reset);
    notify(FightChange::History);
    notify(FightChange::Round);
    refreshInitiative();
}

void Fight::addFromFile(const fightfiles::Fight &file)
{
    if (file.fighters.empty())
        return;
    // All of them go in first and are told once: those who show the fight
    // follow a thousand combatants at once, not one by one.
    const int first = count();
    for (const auto &snapshot : file.fighters) {
        auto c = std::make_unique<Combatant>();
        c->LoadFromInternalData(*snapshot);
        putIn(count(), std::move(c));
    }
    changed();
    // Each added combatant gets its own umNew step, so undo takes them out one at a time.
    for (int i = first; i < count(); ++i)
        record(i, umNew, true);
    // One Added notice covers the range: first and how many were added.
    notify(FightChange::Added, first, count() - first);
    refreshInitiative();
    notify(FightChange::History);
}

namespace {

// The pointers refer into snapshots, so that vector must outlive their use; save and saveBytes
// keep it in a local during the write.
std::vector<const TFighterInternalData *> pointers(const std::vector<TFighterInternalData> &snapshots)
{
    std::vector<const TFighterInternalData *> out;
    out.reserve(snapshots.size());
    for (const TFighterInternalData &s : snapshots)
        out.push_back(&s);
    return out;
}

} // namespace

void Fight::save(const QString &path)
{
    const std::vector<TFighterInternalData> all = snapshots();
    fightfiles::writeFight(path, m_round, pointers(all));
    // Reached only when writeFight returned; if it raises, the saved revision stays as it was.
    m_savedRevision = m_revision;
}

QByteArray Fight::saveBytes() const
{
    const std::vector<TFighterInternalData> all = snapshots();
    return fightfiles::fightBytes(m_round, pointers(all));
}

} // namespace fight
