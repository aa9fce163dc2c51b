// The fight tab: panels added, selected, deleted; the selection keys and
// typed numbers; undo and redo on the snapshot stack; the application
// shortcuts; the initiative list with its rounds, steps, clicks and colours.
// Driven offscreen with QTest, through the top-level window where the user
// clicks.

#include "components/categorypanelgroup.h"
#include "components/flowscrollbox.h"
#include "components/htmlabel.h"
#include "components/pngspeedbutton.h"
#include "components/w7progressbar.h"
#include "core/fighterdata.h"
#include "dialogtestsupport.h"
#include "fight/fighter.h"
#include "fight/framekampf.h"
#include "fight/inilistbox.h"
#include "fight/initiative.h"
#include "fighttestsupport.h"
#include "platform/balloonhint.h"
#include "platform/dialogs.h"
#include "platform/styles.h"
#include "scripteddialogs.h"
#include "widgettestsupport.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using fighttest::tmpl;

class FightTab : public ::testing::Test {
protected:
    void SetUp() override
    {
        tab = std::make_unique<TframeKampf>();
        tab->resize(1000, 600);
        tab->tickCount = [this] { return now; };
        tab->show();
        QApplication::setActiveWindow(tab.get());
    }

    void TearDown() override
    {
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Adds panels named by the letters of names, INI 10 each unless given.
    void add(const QString &names)
    {
        for (QChar c : names) {
            const TFighterData d = tmpl(QString(c), 10);
            tab->AddFighter(&d);
        }
    }

    // "number:name" of every panel, in display order.
    QString panels() const
    {
        QStringList l;
        for (int i = 0; i < tab->panelCount(); ++i)
            l.append(QStringLiteral("%1:%2").arg(tab->panel(i)->number()).arg(tab->panel(i)->kname()));
        return l.join(u' ');
    }

    QString selectedName() const { return tab->selected() ? tab->selected()->kname() : QStringLiteral("-"); }

    // Whether the whole panel lies in the visible part of the panels' box.
    bool panelInView(TFighter *panel) const
    {
        QWidget *view = tab->FlowScrollBox1->viewport();
        return view->rect().contains(QRect(panel->mapTo(view, QPoint(0, 0)), panel->size()));
    }
    // The initiative list's rows of a panel that the user sees whole.
    int listRowsInView(TFighter *panel) const
    {
        int n = 0;
        for (int row = 0; row < tab->ListBox2->count(); ++row)
            if (tab->ListBox2->action(row)->combatant == &panel->model() && tab->ListBox2->rowInView(row))
                ++n;
        return n;
    }
    // A key as the window system delivers it: to the widget with the focus.
    void windowKey(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(tab->windowHandle(), Qt::Key(k), m);
    }

    // How many panels are drawn as selected.
    int selectedMarks() const
    {
        int n = 0;
        for (int i = 0; i < tab->panelCount(); ++i)
            n += tab->panel(i)->Selected() ? 1 : 0;
        return n;
    }

    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::keyClick(tab->FlowScrollBox1, Qt::Key(k), m);
    }

    // A change of one panel as the panel's own commands make it.
    void edit(int index, int lep) { tab->panel(index)->setLeP(lep); }

    std::unique_ptr<TframeKampf> tab;
    quint32 now = 10000;
};

// ---------------------------------------------------------------------------
// Panels and selection

TEST_F(FightTab, StartsEmptyInRoundOneAndTheFirstPanelIsSelectedAndListed)
{
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 1"));
    EXPECT_EQ(tab->ListBox2->count(), 0);
    EXPECT_FALSE(tab->PngSpeedButton1->isEnabled());
    EXPECT_FALSE(tab->PngSpeedButton2->isEnabled());

    const TFighterData d = tmpl(QStringLiteral("Alrik"), 12, {-4});
    tab->AddFighter(&d);
    tab->AddFighter(nullptr);
    EXPECT_EQ(panels(), QStringLiteral("0:Alrik"));
    EXPECT_EQ(tab->panel(0)->objectName(), QStringLiteral("fighter0"));
    EXPECT_EQ(selectedName(), QStringLiteral("Alrik"));
    EXPECT_TRUE(tab->panel(0)->Selected());
    EXPECT_TRUE(tab->panel(0)->isVisible());
    EXPECT_EQ(tab->ListBox2->Items(), (QStringList{"0: Alrik", "0: Alrik (2)"}));
    EXPECT_EQ(tab->ListBox2->actualRow(), 0);
    EXPECT_TRUE(tab->PngSpeedButton1->isEnabled());
}

// The tab watches its controls with its event filter from the moment it
// makes them: every member it reads there must hold its value before the
// first event can arrive. The tab is built over memory filled with a
// pattern, and each event to one of its controls while it is being built
// must find no word of that pattern left in it.
TEST(FightTabBuild, EveryMemberIsSetBeforeAnEventCanReachTheTab)
{
    constexpr unsigned char kUnset = 0xA5;
    alignas(TframeKampf) static unsigned char storage[sizeof(TframeKampf)];
    std::memset(storage, kUnset, sizeof storage);
    const auto *tabObject = reinterpret_cast<const QObject *>(storage);

    class Watch : public QObject {
    public:
        explicit Watch(const QObject *tab)
            : m_tab(tab)
        {
        }
        QStringList unsetAt; // "receiver event: offset" of the words still unset
    protected:
        bool eventFilter(QObject *receiver, QEvent *e) override
        {
            bool inTab = false;
            for (const QObject *p = receiver->parent(); p && !inTab; p = p->parent())
                inTab = p == m_tab;
            if (!inTab || !unsetAt.isEmpty())
                return false;
            quint64 pattern;
            std::memset(&pattern, kUnset, sizeof pattern);
            for (size_t at = 0; at + sizeof pattern <= sizeof storage; at += alignof(void *)) {
                quint64 word;
                std::memcpy(&word, storage + at, sizeof word);
                if (word == pattern) {
                    unsetAt.append(QStringLiteral("%1 %2: %3").arg(receiver->objectName()).arg(int(e->type())).arg(at));
                    break;
                }
            }
            return false;
        }

    private:
        const QObject *m_tab;
    } watch(tabObject);

    qApp->installEventFilter(&watch);
    auto *tab = new (storage) TframeKampf();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.unsetAt, QStringList());
    tab->~TframeKampf();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct DeleteCase {
    const char *what;
    int select;           // then deleted
    const char *left;     // panels left
    const char *selected; // "-" for none
};

std::ostream &operator<<(std::ostream &os, const DeleteCase &c)
{
    return os << c.what;
}

class Deleting : public FightTab, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(Deleting, SelectsThePanelThatTakesItsPlaceAndRenumbers)
{
    const DeleteCase &c = GetParam();
    add(c.select < 0 ? QStringLiteral("A") : QStringLiteral("ABCD"));
    TFighter *victim = tab->panel(c.select < 0 ? 0 : c.select);
    tab->FighterSelect(victim);
    QPointer<TFighter> gone(victim);
    // The panel's own Del key: it is freed after the handler returned.
    victim->onDelete(victim);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(gone->isVisible());
    EXPECT_EQ(panels(), QString::fromUtf8(c.left));
    EXPECT_EQ(selectedName(), QString::fromUtf8(c.selected));
    EXPECT_EQ(tab->ListBox2->count(), tab->panelCount());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
}

INSTANTIATE_TEST_SUITE_P(Table, Deleting, ::testing::Values(
    DeleteCase{"in the middle", 1, "0:A 1:C 2:D", "C"},
    DeleteCase{"the last", 3, "0:A 1:B 2:C", "C"},
    DeleteCase{"the first", 0, "0:B 1:C 2:D", "B"},
    DeleteCase{"the only one", -1, "", "-"}));

TEST_F(FightTab, ArrowsMoveByRowsAndColumnsAndStopAtTheEnds)
{
    // With the management column hidden, the box holds two columns of four.
    testsupport::clickThroughWindow(tab->VertSpeedButton1);
    EXPECT_FALSE(tab->CategoryPanelGroup1->isVisible());
    add(QStringLiteral("ABCDEF"));
    ASSERT_EQ(tab->FlowScrollBox1->rowCount(), 4);
    EXPECT_GT(tab->panel(4)->x(), tab->panel(3)->x());

    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        const char *selected;
    };
    tab->FighterSelect(tab->panel(0));
    for (const Step s : {Step{Qt::Key_Up, {}, "A"}, Step{Qt::Key_Down, {}, "B"}, Step{Qt::Key_Right, {}, "F"},
                         Step{Qt::Key_Right, {}, "F"}, Step{Qt::Key_Left, {}, "B"}, Step{Qt::Key_Left, {}, "A"},
                         Step{Qt::Key_End, {}, "F"}, Step{Qt::Key_Down, {}, "F"}, Step{Qt::Key_Home, {}, "A"},
                         Step{Qt::Key_Down, Qt::ShiftModifier, "B"}, Step{Qt::Key_Down, Qt::ControlModifier, "B"},
                         Step{Qt::Key_Right, Qt::AltModifier, "F"}}) {
        key(s.key, s.mods);
        EXPECT_EQ(selectedName(), QString::fromUtf8(s.selected)) << QTest::toString(QKeySequence(s.key | s.mods));
        EXPECT_EQ(selectedMarks(), 1);
    }
}

TEST_F(FightTab, TypedDigitsSelectByNumberWithin800Milliseconds)
{
    add(QStringLiteral("ABCDEFGHIJKLMN")); // numbers 0 to 13
    key(Qt::Key_1);
    EXPECT_EQ(selectedName(), QStringLiteral("B"));
    now += 800 - 1;
    key(Qt::Key_2);
    EXPECT_EQ(selectedName(), QStringLiteral("M")); // panel 12

    now += 801;
    key(Qt::Key_1);
    now += 801;
    key(Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(selectedName(), QStringLiteral("C"));

    // 2 then 5: no panel 25; the number stays open for a further digit.
    now += 801;
    key(Qt::Key_5);
    key(Qt::Key_5);
    EXPECT_EQ(selectedName(), QStringLiteral("F"));
    // Ctrl with a digit does nothing.
    now += 801;
    key(Qt::Key_3, Qt::ControlModifier);
    EXPECT_EQ(selectedName(), QStringLiteral("F"));
    // A held digit: 1 and 11 select, the growing number after them neither
    // overflows nor selects.
    now += 801;
    for (int i = 0; i < 40; ++i)
        key(Qt::Key_1);
    EXPECT_EQ(selectedName(), QStringLiteral("L"));
}

TEST_F(FightTab, APanelGivingUpTheFocusHandsItToTheBoxWhoseKeysSelect)
{
    add(QStringLiteral("ABC"));
    TFighter *a = tab->panel(0);
    tab->FighterSelect(a);
    tab->ListBox2->setFocus();
    a->commonMouseHandling(); // a press on the selected panel A
    EXPECT_EQ(selectedName(), QStringLiteral("A"));
    EXPECT_TRUE(tab->FlowScrollBox1->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(selectedName(), QStringLiteral("B"));
}

TEST_F(FightTab, SelectingTheSelectedPanelAgainClearsOtherMarks)
{
    add(QStringLiteral("ABC"));
    tab->panel(0)->setSelected(true); // marked by the multi edit
    tab->panel(1)->setSelected(true);
    tab->FighterSelect(tab->panel(2)); // already selected
    EXPECT_EQ(selectedMarks(), 1);
    EXPECT_TRUE(tab->panel(2)->Selected());
}

TEST_F(FightTab, WheelScrollsThePanelsByItsDelta)
{
    add(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QScrollBar *bar = tab->FlowScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 200);
    bar->setValue(200);
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), tab->FlowScrollBox1->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(tab->FlowScrollBox1->viewport(), &e);
    };
    wheel(120);
    EXPECT_EQ(bar->value(), 80);
    wheel(120);
    EXPECT_EQ(bar->value(), 0);
    wheel(-240);
    EXPECT_EQ(bar->value(), 240);
}

// ---------------------------------------------------------------------------
// Undo and redo

TEST_F(FightTab, UndoAndRedoOfAddingDeletingAndEditing)
{
    add(QStringLiteral("ABC"));
    // Undo of an added panel removes it; redo brings it back in its place.
    tab->DoUndo();
    EXPECT_EQ(panels(), QStringLiteral("0:A 1:B"));
    EXPECT_TRUE(tab->PngSpeedButton2->isEnabled());
    tab->DoRedo();
    EXPECT_EQ(panels(), QStringLiteral("0:A 1:B 2:C"));
    EXPECT_FALSE(tab->PngSpeedButton2->isEnabled());

    // Undo of a deleted panel puts it back at its place, visible, with its
    // values and actions.
    TFighter *b = tab->panel(1);
    b->AddAction(-4, true);
    const TFighterInternalData before = b->CreateInternalData();
    b->onDelete(b);
    EXPECT_EQ(panels(), QStringLiteral("0:A 1:C"));
    tab->DoUndo();
    EXPECT_EQ(panels(), QStringLiteral("0:A 1:B 2:C"));
    TFighter *back = tab->panel(1);
    EXPECT_EQ(back->CreateInternalData(), before);
    EXPECT_TRUE(back->isVisible());
    EXPECT_LT(back->y(), tab->panel(2)->y());
    EXPECT_EQ(tab->ListBox2->count(), 4);
    tab->DoRedo();
    EXPECT_EQ(panels(), QStringLiteral("0:A 1:C"));
    tab->DoUndo();

    // An edit: undo restores, redo repeats.
    edit(2, 12);
    tab->DoUndo();
    EXPECT_EQ(tab->panel(2)->LeP(), 30);
    tab->DoRedo();
    EXPECT_EQ(tab->panel(2)->LeP(), 12);

    // Any change after an undo empties the redo chain.
    tab->DoUndo();
    EXPECT_TRUE(tab->PngSpeedButton2->isEnabled());
    edit(0, 20);
    EXPECT_FALSE(tab->PngSpeedButton2->isEnabled());
    tab->DoRedo();
    EXPECT_EQ(tab->panel(2)->LeP(), 30);
}

// The panels show the fight's combatants, one each, in the fight's order,
// through every step that adds, removes or replaces them.
TEST_F(FightTab, ThePanelsShowTheFightsCombatantsInItsOrder)
{
    const auto parallel = [&](const char *step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(tab->panelCount(), tab->fight().count());
        for (int i = 0; i < tab->panelCount(); ++i)
            EXPECT_EQ(&tab->panel(i)->model(), &tab->fight().at(i)) << i;
    };
    add(QStringLiteral("ABCD"));
    parallel("added");
    tab->FighterSelect(tab->panel(1));
    QTest::keyClick(tab->windowHandle(), Qt::Key_Delete);
    EXPECT_EQ(panels(), QStringLiteral("0:A 1:C 2:D"));
    parallel("the second deleted by its key");
    tab->DoUndo();
    parallel("put back");
    tab->DoRedo();
    tab->DoUndo();
    tab->DoUndo();
    parallel("undo and redo");
    EXPECT_EQ(panels(), QStringLiteral("0:A 1:B 2:C"));
    tab->fight().clear();
    parallel("a new fight");
    EXPECT_EQ(tab->selected(), nullptr);
    EXPECT_EQ(tab->ListBox2->count(), 0);
}

// With more panels than the box shows, the box turns to the panel the user
// gets: the one put back by undo, the one added, the one chosen by keys.
TEST_F(FightTab, TheBoxShowsTheRestoredTheAddedAndTheChosenPanel)
{
    add(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"));
    ASSERT_GT(tab->FlowScrollBox1->verticalScrollBar()->maximum(), 0);
    windowKey(Qt::Key_Home);
    // The user deletes number 3 with a click on its name and Del, and takes
    // it back with Ctrl+Z.
    testsupport::clickThroughWindow(tab->panel(3)->component<THTMLabel>("HTMLabel1"), QPoint(40, 8));
    ASSERT_EQ(selectedName(), QStringLiteral("D"));
    windowKey(Qt::Key_Delete);
    ASSERT_EQ(tab->panel(3)->kname(), QStringLiteral("E"));

    struct Step {
        const char *what;
        std::function<void()> act;
        const char *selected;
    };
    const TFighterData extra = tmpl(QStringLiteral("Neu"), 10);
    for (const Step &s : {
             Step{"undo of the deletion", [&] { windowKey(Qt::Key_Z, Qt::ControlModifier); }, "D"},
             Step{"the end", [&] { windowKey(Qt::Key_End); }, "d"},
             Step{"redo of the deletion", [&] { windowKey(Qt::Key_W, Qt::ControlModifier); }, "d"},
             Step{"undo again, from the end", [&] { windowKey(Qt::Key_Z, Qt::ControlModifier); }, "D"},
             Step{"an added panel", [&] { tab->AddFighter(&extra); }, "Neu"},
             Step{"the start", [&] { windowKey(Qt::Key_Home); }, "A"},
             Step{"typed 2 and 5", [&] { windowKey(Qt::Key_2), windowKey(Qt::Key_5); }, "Z"},
         }) {
        s.act();
        EXPECT_EQ(selectedName(), QString::fromUtf8(s.selected)) << s.what;
        ASSERT_NE(tab->selected(), nullptr) << s.what;
        EXPECT_TRUE(tab->selected()->Selected()) << s.what;
        EXPECT_TRUE(panelInView(tab->selected())) << s.what;
    }
}

TEST_F(FightTab, AChangeThatLeftThePanelAsItWasTakesItsEntryBack)
{
    const TFighterData d = tmpl(QStringLiteral("A"), 10);
    TFighter *f = tab->InsertFighter(0, nullptr);
    EXPECT_EQ(f, nullptr);
    const TFighterInternalData snap = [&] {
        TFighter probe;
        probe.LoadFromFighterData(d);
        return probe.CreateInternalData();
    }();
    f = tab->InsertFighter(0, &snap); // no undo entry of its own
    EXPECT_EQ(tab->undoStack().Count(), 0);
    f->setLeP(f->LeP()); // a change of nothing records nothing
    EXPECT_EQ(tab->undoStack().Count(), 0);
    EXPECT_FALSE(tab->PngSpeedButton1->isEnabled());
}

TEST_F(FightTab, TheHistoryKeepsTheLast100Changes)
{
    add(QStringLiteral("A"));
    for (int i = 1; i <= 101; ++i)
        edit(0, 100 + i);
    EXPECT_EQ(tab->undoStack().Count(), 100);
    for (int i = 0; i < 100; ++i)
        tab->DoUndo();
    // The oldest kept change was the second edit: its snapshot holds the
    // first edit's value; the panel's own addition is gone from history.
    EXPECT_EQ(tab->panel(0)->LeP(), 101);
    EXPECT_EQ(panels(), QStringLiteral("0:A"));
    EXPECT_FALSE(tab->PngSpeedButton1->isEnabled());
    tab->DoUndo(); // nothing left: nothing happens
    EXPECT_EQ(tab->panel(0)->LeP(), 101);
}

TEST_F(FightTab, ShortcutsActOnlyWithCtrlAloneWhileTheTabIsShownAndNoDialogOrMenuIsOpen)
{
    add(QStringLiteral("AB"));
    QWidget *focus = tab->ListBox2;
    focus->setFocus();

    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(tab->panelCount(), 2);
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tab->panelCount(), 1);
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(tab->panelCount(), 2);

    // A modal dialog open: its keys are its own.
    QDialog dialog(tab.get());
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Z, Qt::ControlModifier);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(tab->panelCount(), 2);

    // A menu open: its keys are its own too.
    QMenu *menu = tab->PopupMenu3;
    menu->popup(tab->mapToGlobal(QPoint(700, 300)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_EQ(QApplication::activePopupWidget(), menu);
    QTest::keyClick(menu, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tab->panelCount(), 2);
    menu->close();
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tab->panelCount(), 1);
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier);

    // Another tab shown: nothing here.
    QWidget other;
    other.show();
    tab->hide();
    QTest::keyClick(&other, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tab->panelCount(), 2);
}

// ---------------------------------------------------------------------------
// Initiative list and rounds

TEST_F(FightTab, TheNextStepTakesTheDueActionAndTheLastOneStartsARound)
{
    const TFighterData a = tmpl(QStringLiteral("Alrik"), 14, {-8});
    const TFighterData o = tmpl(QStringLiteral("Ork"), 10);
    tab->AddFighter(&a);
    tab->AddFighter(&o);
    // Alrik 14, Ork 10, Alrik (2) 6.
    EXPECT_EQ(tab->ListBox2->Items(), (QStringList{"0: Alrik", "1: Ork", "0: Alrik (2)"}));

    struct Step {
        int due;
        const char *selected;
        int round;
    };
    // Through the top-level window, as the user clicks "&Nächster"; then the
    // key N of the panels.
    testsupport::clickThroughWindow(tab->Button3);
    EXPECT_EQ(tab->ListBox2->actualRow(), 1);
    EXPECT_EQ(selectedName(), QStringLiteral("Ork"));
    for (const Step s : {Step{2, "Alrik", 1}, Step{0, "Alrik", 2}, Step{1, "Ork", 2}}) {
        key(Qt::Key_N);
        EXPECT_EQ(tab->ListBox2->actualRow(), s.due);
        EXPECT_EQ(selectedName(), QString::fromUtf8(s.selected));
        EXPECT_EQ(tab->krCounterValue(), s.round);
    }
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 2"));
    EXPECT_FALSE(tab->ListBox2->action(0)->available);
    EXPECT_TRUE(tab->ListBox2->action(2)->available);
}

// Thirty combatants in an INI order unlike their numbers: the list is
// longer than it shows. It keeps the due row in view through the round, and
// a row of a combatant chosen among the panels.
TEST_F(FightTab, TheListFollowsTheDueActionAndTheChosenCombatant)
{
    for (int i = 0; i < 30; ++i) {
        const TFighterData d = tmpl(QStringLiteral("K%1").arg(i), 5 + (i * 7) % 23);
        tab->AddFighter(&d);
    }
    ASSERT_LT(tab->ListBox2->viewport()->height(), 30 * fight::IniListBox::kItemHeight);
    windowKey(Qt::Key_Home);
    for (int step = 1; step <= 24; ++step) {
        testsupport::clickThroughWindow(tab->Button3);
        ASSERT_EQ(tab->ListBox2->actualRow(), step);
        EXPECT_TRUE(tab->ListBox2->rowInView(step)) << "step " << step;
        EXPECT_EQ(listRowsInView(tab->selected()), 1) << "step " << step;
    }
    // A combatant joining late in the round: its row at the end comes into
    // view beside the due one.
    const TFighterData late = tmpl(QStringLiteral("Neu"), 1);
    tab->AddFighter(&late);
    ASSERT_EQ(fight::iniEntryText(*tab->ListBox2->action(30)), QStringLiteral("30: Neu"));
    EXPECT_TRUE(tab->ListBox2->rowInView(30));
    EXPECT_TRUE(tab->ListBox2->rowInView(tab->ListBox2->actualRow()));
    // Combatants chosen by keys and by a click on a panel: the list turns to
    // one of their rows.
    for (const int k : {Qt::Key_Home, Qt::Key_End, Qt::Key_Up}) {
        windowKey(k);
        EXPECT_EQ(listRowsInView(tab->selected()), 1) << QTest::toString(QKeySequence(k));
    }
    windowKey(Qt::Key_Home);
    TFighter *second = tab->panel(1);
    testsupport::clickThroughWindow(second->component<THTMLabel>("HTMLabel1"), QPoint(40, 8));
    ASSERT_EQ(tab->selected(), second);
    EXPECT_EQ(listRowsInView(second), 1);
    // The next step brings the due row back.
    windowKey(Qt::Key_N);
    EXPECT_TRUE(tab->ListBox2->rowInView(tab->ListBox2->actualRow()));
}

TEST_F(FightTab, TheLastAvailableActionEndsTheRoundAndAnEmptyListStaysAsItIs)
{
    tab->NextActionClick(nullptr);
    EXPECT_EQ(tab->krCounterValue(), 1);

    add(QStringLiteral("AB")); // A due, then B; B selected as the last one added
    // B's action taken before A's: A's is the last one to come, and one
    // step on it begins the next round.
    tab->panel(1)->model().actionList()[0]->available = false;
    tab->IniListRefresh(nullptr);
    EXPECT_EQ(tab->ListBox2->actualRow(), 0);
    tab->NextActionClick(nullptr);
    EXPECT_EQ(tab->krCounterValue(), 2);
    EXPECT_EQ(tab->ListBox2->actualRow(), 0);
    EXPECT_EQ(selectedName(), QStringLiteral("A"));
}

TEST_F(FightTab, ClickAndDoubleClickOnTheListThroughTheWindow)
{
    add(QStringLiteral("ABCD"));
    QListView *list = tab->ListBox2;
    auto rowPoint = [&](int row) { return list->visualRect(list->model()->index(row, 0)).center(); };
    tab->FighterSelect(tab->panel(0));

    // A click selects the row's panel and the list keeps its row and focus.
    testsupport::clickThroughWindow(list->viewport(), rowPoint(2));
    EXPECT_EQ(selectedName(), QStringLiteral("C"));
    EXPECT_EQ(tab->ListBox2->ItemIndex(), 2);
    EXPECT_TRUE(list->hasFocus());

    // The arrow keys in the list move its row and select that row's panel.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(tab->ListBox2->ItemIndex(), 3);
    EXPECT_EQ(selectedName(), QStringLiteral("D"));

    // A double click declares the row due: those before it taken, even if
    // they were available, the rest available.
    tab->NextActionClick(nullptr);
    tab->NextActionClick(nullptr);
    tab->NextActionClick(nullptr); // D due
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowPoint(1));
    EXPECT_EQ(tab->ListBox2->actualRow(), 1);
    EXPECT_EQ(selectedName(), QStringLiteral("B"));
    EXPECT_FALSE(tab->ListBox2->action(0)->available);
    EXPECT_TRUE(tab->ListBox2->action(2)->available);
    EXPECT_TRUE(tab->ListBox2->action(3)->available);

    // After a rebuild the row stays; when the list is shorter, the last.
    tab->FighterDeleteNoUndo(tab->panel(3));
    EXPECT_EQ(tab->ListBox2->ItemIndex(), 1);
    tab->ListBox2->setItemIndex(2);
    tab->FighterDeleteNoUndo(tab->panel(2));
    EXPECT_EQ(tab->ListBox2->ItemIndex(), 1);
}

TEST_F(FightTab, RoundCounterEditorAndReset)
{
    add(QStringLiteral("AB"));
    tab->NextActionClick(nullptr);

    QTest::mouseDClick(tab->Label10, Qt::LeftButton);
    ASSERT_TRUE(tab->Edit4->isVisible());
    EXPECT_EQ(tab->Edit4->text(), QStringLiteral("1"));
    QTest::keyClicks(tab->Edit4, QStringLiteral("x2-"));
    EXPECT_EQ(tab->Edit4->text(), QStringLiteral("12"));
    QTest::keyClick(tab->Edit4, Qt::Key_Return);
    EXPECT_FALSE(tab->Edit4->isVisible());
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 12"));

    // Esc leaves the counter.
    tab->KREditStart();
    QTest::keyClicks(tab->Edit4, QStringLiteral("7"));
    QTest::keyClick(tab->Edit4, Qt::Key_Escape);
    EXPECT_FALSE(tab->Edit4->isVisible());
    EXPECT_EQ(tab->krCounterValue(), 12);

    // A number too large: the error, and counter and editor stay.
    tab->KREditStart();
    tab->Edit4->setText(QStringLiteral("99999999999"));
    {
        platform::dialogs::ScopedDialogRecorder dialogs;
        QTest::keyClick(tab->Edit4, Qt::Key_Return);
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].type, platform::dialogs::MsgType::Error);
    }
    EXPECT_TRUE(tab->Edit4->isVisible());
    EXPECT_EQ(tab->krCounterValue(), 12);

    // "&Zurücksetzen": round 1, every action available again.
    QAction *reset = tab->PopupMenu3->findChild<QAction *>(QStringLiteral("Zurcksetzen1"));
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->text(), QStringLiteral("&Zurücksetzen"));
    reset->trigger();
    EXPECT_EQ(tab->Label10->text(), QStringLiteral("Kampfrunde: 1"));
    EXPECT_EQ(tab->ListBox2->actualRow(), 0);
    EXPECT_TRUE(tab->ListBox2->action(0)->available);
}

TEST_F(FightTab, TheTogglesHideTheColumnAndTheListAndThePanelsTakeTheRoom)
{
    const int wide = tab->FlowScrollBox1->width();
    testsupport::clickThroughWindow(tab->VertSpeedButton2);
    EXPECT_FALSE(tab->VertSpeedButton2->Down());
    EXPECT_FALSE(tab->Panel2->isVisible());
    EXPECT_FALSE(tab->Bevel1->isVisible());
    EXPECT_EQ(tab->FlowScrollBox1->width(), wide + 230);
    testsupport::clickThroughWindow(tab->VertSpeedButton1);
    EXPECT_EQ(tab->FlowScrollBox1->geometry(), QRect(27 + 8, 8, 1000 - 35 - 8, 600 - 16));
    EXPECT_EQ(testsupport::hintThroughWindow(tab->PngSpeedButton1), QStringLiteral("Ctrl+Z: Rückgängig"));

    // Alt+H brings the column back.
    QTest::keyClick(tab->FlowScrollBox1, Qt::Key_H, Qt::AltModifier);
    EXPECT_TRUE(tab->VertSpeedButton1->Down());
    EXPECT_TRUE(tab->CategoryPanelGroup1->isVisible());
    EXPECT_EQ(tab->FlowScrollBox1->x(), 27 + 221 + 8);
}

// ---------------------------------------------------------------------------
// Drawing

TEST(IniRows, ColoursUnderThePlainAndAStyledLook)
{
    EXPECT_EQ(fight::shiftColor(Qt::white), QColor(215, 215, 215));
    EXPECT_EQ(fight::shiftColor(Qt::black), QColor(40, 40, 40));
    EXPECT_EQ(fight::shiftColor(QColor(128, 128, 128)), QColor(88, 88, 88)); // sum 384
    EXPECT_EQ(fight::shiftColor(QColor(250, 10, 123)), QColor(255, 50, 163)); // sum 383

    const platform::TCustomStyle &plain = *platform::TStyleManager::find(QStringLiteral("Windows"));
    EXPECT_EQ(fight::iniRowLook(plain, true, false, false).background, QColor(144, 240, 160));
    EXPECT_EQ(fight::iniRowLook(plain, false, false, false).background, QColor(Qt::white));
    EXPECT_EQ(fight::iniRowLook(plain, false, true, false).background, QColor(215, 215, 215));

    using namespace platform;
    const TCustomStyle &dark = *TStyleManager::find(QStringLiteral("Golden Graphite 2"));
    auto font = [&](TStyleFont f) { return dark.GetStyleFontColor(f); };
    struct Case {
        bool current, selected, faded;
        QColor background, value, entry;
    };
    const QColor hot = dark.GetStyleColor(scButtonHot), list = dark.GetStyleColor(scListBox);
    for (const Case &c : {
             Case{false, false, false, list, font(sfListItemTextNormal), font(sfListItemTextNormal)},
             Case{true, false, false, hot, font(sfButtonTextHot), font(sfButtonTextHot)},
             Case{false, true, false, fight::shiftColor(list), font(sfListItemTextSelected),
                  font(sfListItemTextSelected)},
             Case{false, false, true, list, font(sfListItemTextNormal), fight::shiftColor(font(sfListItemTextNormal))},
             Case{true, true, true, fight::shiftColor(hot), font(sfButtonTextHot), font(sfButtonTextHot)},
         }) {
        const fight::IniRowLook l = fight::iniRowLook(dark, c.current, c.selected, c.faded);
        EXPECT_EQ(l.background, c.background) << c.current << c.selected << c.faded;
        EXPECT_EQ(l.valueText, c.value) << c.current << c.selected << c.faded;
        EXPECT_EQ(l.entryText, c.entry) << c.current << c.selected << c.faded;
        EXPECT_EQ(l.faded, c.faded);
    }
}

// Damage without a wound that leaves a combatant dying: the initiative
// list shows its entries faded at once, as the panel shows the state, and
// looks as a list built anew would.
TEST_F(FightTab, TheListShowsACombatantsStateRightAfterTheDamage)
{
    add(QStringLiteral("AB"));
    TFighter *a = tab->panel(0);
    a->setLeP(7);
    a->setWS(20); // no wound: no dialog
    tab->FighterSelect(a);
    const int row = fight::rowOfCombatant(tab->ListBox2->actions(), nullptr, &a->model());
    ASSERT_GE(row, 0);
    ASSERT_FALSE(tab->ListBox2->rowFaded(row));
    const auto rowImage = [&] {
        QApplication::processEvents();
        const QRect r = tab->ListBox2->visualRect(tab->ListBox2->model()->index(row, 0));
        return tab->ListBox2->viewport()->grab(r).toImage();
    };

    // T 11 on RS 2: 9 points, LeP -2.
    windowKey(Qt::Key_T);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("11"));
    windowKey(Qt::Key_Return);
    ASSERT_EQ(a->LeP(), -2);
    EXPECT_TRUE(a->component<THTMLabel>("HTMLabel1")->plainText().contains(QStringLiteral("(sterbend)")));
    EXPECT_TRUE(tab->ListBox2->rowFaded(row));
    EXPECT_FALSE(tab->ListBox2->rowFaded(1 - row));
    const QImage shown = rowImage();
    tab->IniListRefresh(nullptr);
    EXPECT_EQ(rowImage(), shown);
}

// An INI lowered after acting puts the taken action behind the due one:
// one N on the last action still to come starts the next round.
TEST_F(FightTab, OneNextOnTheLastAvailableActionStartsTheRound)
{
    const TFighterData a = tmpl(QStringLiteral("Alrik"), 14);
    const TFighterData o = tmpl(QStringLiteral("Ork"), 10);
    tab->AddFighter(&a);
    tab->AddFighter(&o);
    windowKey(Qt::Key_N); // Alrik acts, the Ork is due
    ASSERT_EQ(selectedName(), QStringLiteral("Ork"));
    tab->panel(0)->setIniMod(-8); // Alrik 6, behind the Ork
    ASSERT_EQ(tab->ListBox2->Items(), (QStringList{"1: Ork", "0: Alrik"}));
    ASSERT_EQ(tab->ListBox2->actualRow(), 0);
    windowKey(Qt::Key_N);
    EXPECT_EQ(tab->krCounterValue(), 2);
    EXPECT_EQ(tab->ListBox2->actualRow(), 0);
    EXPECT_EQ(selectedName(), QStringLiteral("Ork"));
    EXPECT_TRUE(tab->ListBox2->action(1)->available);
}

// A name too long for the list is cut short with "…"; the number and the
// " (2)" of a second action stay whole, so that the entries differ.
TEST_F(FightTab, ALongNameIsCutAndTheEntriesStayDistinguishable)
{
    const TFighterData g = tmpl(QStringLiteral("Grimbald Sohn des Gröm aus dem Finsterkamm"), 12, {-4});
    tab->AddFighter(&g);
    QApplication::processEvents();
    ASSERT_EQ(tab->ListBox2->Items(), (QStringList{"0: Grimbald Sohn des Gröm aus dem Finsterkamm",
                                                   "0: Grimbald Sohn des Gröm aus dem Finsterkamm (2)"}));
    const QString first = tab->ListBox2->shownText(0);
    const QString second = tab->ListBox2->shownText(1);
    EXPECT_TRUE(first.startsWith(QStringLiteral("0: Grimbald"))) << first.toStdString();
    EXPECT_TRUE(first.endsWith(u'…')) << first.toStdString();
    EXPECT_TRUE(second.startsWith(QStringLiteral("0: Grimbald"))) << second.toStdString();
    EXPECT_TRUE(second.endsWith(QStringLiteral("… (2)"))) << second.toStdString();
    // A short name is shown whole.
    const TFighterData b = tmpl(QStringLiteral("Bosper"), 1);
    tab->AddFighter(&b);
    EXPECT_EQ(tab->ListBox2->shownText(2), QStringLiteral("1: Bosper"));

    // The rule: the whole text where it fits, else the name shortened.
    const QFontMetrics fm(tab->ListBox2->font());
    const fight::IniEntryParts parts{.head = QStringLiteral("12: "),
                                     .name = QStringLiteral("Grimbald Sohn des Gröm"),
                                     .tail = QStringLiteral(" (2)")};
    const QString whole = parts.head + parts.name + parts.tail;
    EXPECT_EQ(fight::elidedEntry(fm, parts, fm.horizontalAdvance(whole)), whole);
    for (const int width : {fm.horizontalAdvance(whole) - 1, fm.horizontalAdvance(whole) / 2}) {
        const QString cut = fight::elidedEntry(fm, parts, width);
        EXPECT_TRUE(cut.startsWith(parts.head) && cut.endsWith(QStringLiteral("… (2)"))) << cut.toStdString();
        EXPECT_LE(fm.horizontalAdvance(cut), width);
    }
}

// The balloon of a panel (a status effect's end message) goes as soon as
// the panels scroll: it would point at another combatant.
TEST_F(FightTab, APanelsBalloonGoesWhenThePanelsScroll)
{
    for (int i = 0; i < 24; ++i) {
        const TFighterData d = tmpl(QStringLiteral("K%1").arg(i));
        tab->AddFighter(&d);
    }
    QScrollBar *bar = tab->FlowScrollBox1->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    TFighter *a = tab->panel(0);
    TStatus zaubern = makeStatus(QStringLiteral("Zaubern"), 1);
    zaubern.endmsg = QStringLiteral("Zauber fertig gezaubert!");
    a->AddStatus(zaubern);
    tab->FighterSelect(a);
    windowKey(Qt::Key_A);
    ASSERT_TRUE(a->component<platform::TBalloonHint>("BalloonHint1")->Showing());
    EXPECT_EQ(a->component<platform::TBalloonHint>("BalloonHint1")->Description(),
              QStringLiteral("Zauber fertig gezaubert!  "));
    bar->setValue(bar->value() + 40);
    EXPECT_FALSE(a->component<platform::TBalloonHint>("BalloonHint1")->Showing());
}

TEST_F(FightTab, TheListDrawsTheDueRowHotAndTheOthersOnTheListColour)
{
    platform::TStyleManager::setStyle(QStringLiteral("Golden Graphite 2"));
    add(QStringLiteral("AB"));
    tab->ListBox2->setItemIndex(-1);
    tab->RefreshStyle();
    QApplication::processEvents(); // the list lays its rows out
    const QImage img = tab->ListBox2->viewport()->grab().toImage();
    const QColor hot = platform::StyleServices().GetStyleColor(platform::scButtonHot);
    const QColor list = platform::StyleServices().GetStyleColor(platform::scListBox);
    // Right of the texts, in the middle of each row.
    EXPECT_EQ(QColor(img.pixel(img.width() - 4, fight::IniListBox::kItemHeight / 2)), hot);
    EXPECT_EQ(QColor(img.pixel(img.width() - 4, fight::IniListBox::kItemHeight * 3 / 2)), list);
    // Below the rows as well.
    EXPECT_EQ(QColor(img.pixel(img.width() - 4, img.height() - 4)), list);
    platform::TStyleManager::setStyle(QStringLiteral("Windows"));
}

// ---------------------------------------------------------------------------
// The panels under every style, as the tab recolours them after a change

class PanelLook : public FightTab, public ::testing::WithParamInterface<const char *> {
protected:
    void TearDown() override
    {
        platform::TStyleManager::setStyle(QStringLiteral("Windows"));
        FightTab::TearDown();
    }
};

// The selection frame stands out from the panel (3 : 1 at least), the other
// panel has none; the empty part of a bar shows the panel's colour, and the
// filled part is lighter or darker than it.
TEST_P(PanelLook, TheSelectionShowsAndAnEmptyBarIsThePanel)
{
    platform::TStyleManager::setStyle(QString::fromLatin1(GetParam()));
    tab->RefreshStyle();
    add(QStringLiteral("AB")); // no AsP: 0/0
    TFighter *a = tab->panel(0);
    a->setLeP(15);
    tab->FighterSelect(a);

    const QImage selected = testsupport::grab(a);
    const QImage other = testsupport::grab(tab->panel(1));
    const int mid = selected.height() / 2;
    // Left of the labels: the frame's middle, then the panel inside it.
    const QColor panel = selected.pixelColor(6, mid);
    EXPECT_GE(testsupport::contrastRatio(selected.pixelColor(1, mid), panel), 3.0);
    EXPECT_EQ(other.pixelColor(6, mid), panel);
    EXPECT_EQ(other.pixelColor(1, mid), panel);

    const QImage asp = testsupport::grab(a->component<TW7ProgressBar>("W7ProgressBar3"));
    ASSERT_EQ(a->component<TW7ProgressBar>("W7ProgressBar3")->filledWidth(), 0);
    EXPECT_EQ(asp.pixelColor(asp.width() / 2, asp.height() / 2), panel);
    const QImage lep = testsupport::grab(a->component<TW7ProgressBar>("W7ProgressBar1"));
    const int filled = a->component<TW7ProgressBar>("W7ProgressBar1")->filledWidth();
    ASSERT_GT(filled, 10);
    ASSERT_LT(filled, lep.width() - 10);
    EXPECT_EQ(lep.pixelColor((filled + lep.width()) / 2, lep.height() / 2), panel);
    EXPECT_GE(testsupport::contrastRatio(lep.pixelColor(filled / 2, lep.height() / 2), panel), 1.5);
}

INSTANTIATE_TEST_SUITE_P(Styles, PanelLook,
                         ::testing::Values("Windows", "Cobalt XEMedia", "Cyan Dusk", "Emerald Light Slate",
                                           "Golden Graphite 2", "Iceberg Classico"),
                         [](const auto &info) {
                             std::string n = info.param;
                             std::erase(n, ' ');
                             return n;
                         });

// ---------------------------------------------------------------------------
// The selected panel's own commands, by keys pressed on the tab

struct PanelKeyCase {
    const char *what;
    Qt::Key key;
    const char *typed; // into the entry the key opens, then Enter; null: none
    const char *after; // the selected panel, see summary()
};

std::ostream &operator<<(std::ostream &os, const PanelKeyCase &c)
{
    return os << c.what;
}

class PanelKeys : public FightTab, public ::testing::WithParamInterface<PanelKeyCase> {
protected:
    // LeP/AuP wounds, then the status effects with their actions left.
    static QString summary(const TFighter *f)
    {
        QString s = QStringLiteral("%1/%2 W%3").arg(f->LeP()).arg(f->AuP()).arg(f->wundenCount());
        for (const TStatus &st : f->statusList())
            s += QStringLiteral(" %1(%2)").arg(st.name).arg(st.aktionen);
        return s;
    }
};

TEST_P(PanelKeys, ReachTheSelectedPanelOnly)
{
    const PanelKeyCase &c = GetParam();
    fighttest::ScriptedDialogs dialogs;
    dialogs.onWoundZone = [](fight::Combatant &f, int wcount) {
        f.addWounds(3, wcount);
        return 1;
    };
    dialogs.onStatus = [](TStatus &s) {
        s = makeStatus(QStringLiteral("Blitz"), 4);
        return int(platform::dialogs::mrOk);
    };
    add(QStringLiteral("ABC"));
    for (int i = 0; i < 3; ++i)
        tab->panel(i)->AddStatus(makeStatus(QStringLiteral("Zaubern"), 2));
    tab->FighterSelect(tab->panel(1));
    dialogtest::showActive(tab.get());
    const QString others = summary(tab->panel(0));
    const int entries = tab->undoStack().Count();

    dialogtest::key(tab.get(), c.key);
    if (c.typed) {
        dialogtest::type(tab.get(), QString::fromUtf8(c.typed));
        dialogtest::key(tab.get(), Qt::Key_Return);
    }
    EXPECT_EQ(summary(tab->panel(1)), QString::fromUtf8(c.after));
    EXPECT_EQ(summary(tab->panel(0)), others);
    EXPECT_EQ(summary(tab->panel(2)), others);
    EXPECT_EQ(tab->undoStack().Count(), entries + 1);
    EXPECT_TRUE(tab->FlowScrollBox1->hasFocus());
    // The step is undone by Ctrl+Z on the tab.
    dialogtest::key(tab.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(summary(tab->panel(1)), others);
}

// RS 2, WS 7, LeP and AuP 30, one status effect "Zaubern" with 2 actions.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, PanelKeys, ::testing::Values(
    PanelKeyCase{"W: one wound",            Qt::Key_W, nullptr, "30/30 W1 Zaubern(2)"},
    PanelKeyCase{"S: a status effect",      Qt::Key_S, nullptr, "30/30 W0 Zaubern(2) Blitz(4)"},
    PanelKeyCase{"A: count down",           Qt::Key_A, nullptr, "30/30 W0 Zaubern(1)"},
    PanelKeyCase{"T: endurance damage",     Qt::Key_T, "sa7",   "26/23 W0 Zaubern(2)"},
    PanelKeyCase{"T: hit points, a wound",  Qt::Key_T, "10",    "22/30 W1 Zaubern(2)"},
    PanelKeyCase{"U: AuP",                  Qt::Key_U, "5",     "30/25 W0 Zaubern(2)"}));
// clang-format on

} // namespace
