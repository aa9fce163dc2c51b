// The undo list and the redo chain of combatant snapshots.

#include "fight/fightundostack.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TFighterInternalData> snap(const char *name)
{
    auto d = std::make_unique<TFighterInternalData>();
    d->kname = QString::fromUtf8(name);
    return d;
}

// Pops the undo list (or the redo chain) empty; each entry as name@number/mode.
QStringList drain(TFightUndoStack &s, bool redo = false)
{
    QStringList l;
    for (;;) {
        int number = 0;
        TUndoMode mode = umEdit;
        auto d = redo ? s.popRedo(number, mode) : s.pop(number, mode);
        if (!d)
            return l;
        l.append(QStringLiteral("%1@%2/%3").arg(d->kname).arg(number).arg(int(mode)));
    }
}

TEST(FightUndoStack, PopsNewestFirstAndEmptyPopsGiveNothing)
{
    TFightUndoStack s;
    EXPECT_EQ(s.MaxSteps(), 10);
    s.push(0, umNew, snap("A"));
    s.push(2, umDelete, snap("B"));
    s.push(1, umEdit, snap("C"));
    EXPECT_EQ(s.Count(), 3);
    // Each entry reads name@number/mode, with the mode as an int: "C@1/2" is C pushed with number
    // 1 and umEdit, and the entries come newest first.
    EXPECT_EQ(drain(s), (QStringList{"C@1/2", "B@2/1", "A@0/0"}));
    EXPECT_EQ(s.Count(), 0);

    int number = 5;
    TUndoMode mode = umDelete;
    // An empty list sets number to -1 but leaves mode as it was, so a caller must test the
    // returned pointer rather than mode.
    EXPECT_EQ(s.pop(number, mode), nullptr);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(mode, umDelete); // left as it was
    number = 5;
    EXPECT_EQ(s.popRedo(number, mode), nullptr);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(mode, umDelete);
}

TEST(FightUndoStack, TrimsTheOldestAtItsMaximum)
{
    TFightUndoStack s;
    s.setMaxSteps(100);
    // With a cap of 100, the 101st push drops the oldest entry, number 1, so the oldest one left
    // is number 2.
    for (int i = 1; i <= 101; ++i)
        s.push(i, umEdit, snap(QByteArray::number(i).constData()));
    EXPECT_EQ(s.Count(), 100);
    const QStringList all = drain(s);
    ASSERT_EQ(all.size(), 100);
    EXPECT_EQ(all.first(), QStringLiteral("101@101/2"));
    EXPECT_EQ(all.last(), QStringLiteral("2@2/2")); // entry 1 was dropped
}

TEST(FightUndoStack, MaxStepsBelowOneIsOneAndLoweringTrimsOnlyAtTheNextPush)
{
    TFightUndoStack s;
    // Zero and negative values are raised to 1, so the second push at 74 pushes A out and leaves
    // only B.
    for (int steps : {0, -7}) {
        s.setMaxSteps(steps);
        EXPECT_EQ(s.MaxSteps(), 1);
    }
    s.push(0, umEdit, snap("A"));
    s.push(0, umEdit, snap("B"));
    EXPECT_EQ(drain(s), QStringList{"B@0/2"});

    s.setMaxSteps(5);
    for (const char *n : {"A", "B", "C", "D"})
        s.push(0, umEdit, snap(n));
    // Lowering the cap to 2 keeps all four entries until the next push, which trims the list to E
    // and D.
    s.setMaxSteps(2);
    EXPECT_EQ(s.Count(), 4);
    s.push(0, umEdit, snap("E"));
    EXPECT_EQ(drain(s), (QStringList{"E@0/2", "D@0/2"}));
}

TEST(FightUndoStack, RedoIsAPlainStackApartFromTheUndoList)
{
    TFightUndoStack s;
    EXPECT_TRUE(s.RedoEmpty());
    for (const char *n : {"A", "B", "C"})
        s.pushRedo(3, umNew, snap(n));
    // A push to the undo list leaves the redo chain alone, and so does Clear below.
    s.push(1, umEdit, snap("U"));
    EXPECT_FALSE(s.RedoEmpty());

    s.Clear();
    EXPECT_EQ(s.Count(), 0);
    EXPECT_FALSE(s.RedoEmpty());
    EXPECT_EQ(drain(s, true), (QStringList{"C@3/0", "B@3/0", "A@3/0"}));
    EXPECT_TRUE(s.RedoEmpty());

    s.push(1, umEdit, snap("U"));
    s.pushRedo(2, umDelete, snap("R"));
    // ClearRedo empties only the redo chain, so U stays poppable.
    s.ClearRedo();
    EXPECT_TRUE(s.RedoEmpty());
    EXPECT_EQ(drain(s), QStringList{"U@1/2"});
}

TEST(FightUndoStack, FreesWhatItHoldsWhenDestroyed)
{
    // Entries in both lists at destruction; a sanitizer run reports any leak.
    TFightUndoStack s;
    // With a cap of 2, A is dropped during the pushes, which leaves B, C and the redo entry R for
    // the destructor to free.
    s.setMaxSteps(2);
    for (const char *n : {"A", "B", "C"})
        s.push(0, umEdit, snap(n));
    s.pushRedo(0, umNew, snap("R"));
    EXPECT_EQ(s.Count(), 2);
}

} // namespace
