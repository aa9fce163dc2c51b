// The fight tab's multi edit, driven as a user drives it: Ctrl+M, the
// selection typed into Edit2, the tools by their keys and through the
// window, the amount typed into Edit3; the panels' marks, values and undo
// entries read back.

#include "components/flowscrollbox.h"
#include "components/pngspeedbutton.h"
#include "core/fighterdata.h"
#include "dialogtestsupport.h"
#include "fight/fighter.h"
#include "fight/framekampf.h"
#include "fighttestsupport.h"
#include "fight/inilistbox.h"
#include "platform/dialogs.h"
#include "platform/hints.h"
#include "scripteddialogs.h"
#include "widgettestsupport.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

using fighttest::tmpl;

class MultiEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        tab = std::make_unique<TframeKampf>();
        tab->resize(1100, 650);
        for (QChar c : QStringLiteral("ABCDE")) {
            const TFighterData d = tmpl(QString(c), 10, {}, {.asp = 10});
            tab->AddFighter(&d);
        }
        tab->FighterSelect(tab->panel(0));
        dialogtest::showActive(tab.get());
        entries = tab->undoStack().Count();
    }

    void TearDown() override
    {
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { dialogtest::key(tab.get(), k, m); }
    void type(const QString &text) { dialogtest::type(tab.get(), text); }

    // Ctrl+M, then the selection typed.
    void open(const QString &selection = QString())
    {
        key(Qt::Key_M, Qt::ControlModifier);
        ASSERT_TRUE(tab->AdvPanel1->isVisible());
        ASSERT_TRUE(tab->Edit2->hasFocus());
        type(selection);
    }

    // The numbers of the panels drawn as selected, e.g. "1 3 4".
    QString marks() const
    {
        QStringList l;
        for (int i = 0; i < tab->panelCount(); ++i)
            if (tab->panel(i)->Selected())
                l.append(QString::number(i));
        return l.join(u' ');
    }

    // LeP/AuP/AsP of every panel, e.g. "30/30/10 26/23/10 ...".
    QString points() const
    {
        QStringList l;
        for (int i = 0; i < tab->panelCount(); ++i) {
            const TFighter *f = tab->panel(i);
            l.append(QStringLiteral("%1/%2/%3").arg(f->LeP()).arg(f->AuP()).arg(f->AsP()));
        }
        return l.join(u' ');
    }

    int newEntries() const { return tab->undoStack().Count() - entries; }

    std::unique_ptr<TframeKampf> tab;
    int entries = 0;
};

constexpr auto kFull = "30/30/10";

// ---------------------------------------------------------------------------
// Opening, the selection, closing

TEST_F(MultiEdit, CtrlMOpensAboveThePanelsAndTheTypedSelectionMarksThem)
{
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
    EXPECT_FALSE(tab->Bevel3->isVisible());
    EXPECT_EQ(tab->FlowScrollBox1->y(), 8);

    open();
    EXPECT_EQ(tab->AdvPanel1Caption->text(), QStringLiteral("Mehrere Kämpfer bearbeiten..."));
    EXPECT_EQ(tab->AdvPanel1Caption->height(), 28);
    EXPECT_EQ(tab->Label12->text(), QStringLiteral("Kämpfer"));
    EXPECT_EQ(platform::hint(tab->Edit2), QStringLiteral("z.B. 1,2,4-5,8, leer für alle"));
    EXPECT_FALSE(tab->Edit3->isVisible());
    // Above the panels' box, one pixel inside its edges, framed by the bevel.
    EXPECT_TRUE(tab->Bevel3->isVisible());
    EXPECT_EQ(tab->AdvPanel1->x(), tab->FlowScrollBox1->x() + 1);
    EXPECT_EQ(tab->AdvPanel1->width(), tab->FlowScrollBox1->width() - 2);
    EXPECT_EQ(tab->FlowScrollBox1->y(), tab->AdvPanel1->height() + 8);
    EXPECT_EQ(tab->Bevel3->geometry(), tab->AdvPanel1->geometry().adjusted(-1, 0, 1, 1));
    EXPECT_EQ(tab->Edit2->width(), tab->ToolBar1->width());
    // An empty selection is every panel.
    EXPECT_EQ(marks(), QStringLiteral("0 1 2 3 4"));

    type(QStringLiteral("1,3-4"));
    EXPECT_EQ(marks(), QStringLiteral("1 3 4"));
    // Letters and other characters are not taken; their keys run no tool
    // unless they are a tool's.
    type(QStringLiteral(".x+"));
    EXPECT_EQ(tab->Edit2->text(), QStringLiteral("1,3-4"));
    QTest::keyClick(tab->Edit2, Qt::Key_Backspace);
    EXPECT_EQ(marks(), QStringLiteral("1")); // "3-" names nothing
    type(QStringLiteral("4,9,4-2"));
    EXPECT_EQ(marks(), QStringLiteral("1 2 3 4"));
    tab->Edit2->clear();
    EXPECT_EQ(marks(), QStringLiteral("0 1 2 3 4"));
    EXPECT_EQ(newEntries(), 0);
}

TEST_F(MultiEdit, EveryToolStaysInsideThePanelAtTheWidthsOfTheWindow)
{
    open();
    // 1100: one row; 934 (the main window's first size) and 800: the tools
    // below the selection.
    for (int width : {1100, 934, 800}) {
        tab->resize(width, 650);
        const QRect tools(tab->ToolBar1->mapTo(tab->AdvPanel1, QPoint(0, 0)), tab->ToolBar1->size());
        EXPECT_TRUE(tab->AdvPanel1->rect().contains(tools)) << width;
        EXPECT_TRUE(tab->AdvPanel1->rect().contains(tab->Edit2->geometry())) << width;
        EXPECT_EQ(tab->ToolBar1->y() == tab->Edit2->y(), width == 1100) << width;
        EXPECT_EQ(tab->FlowScrollBox1->y(), tab->AdvPanel1->height() + 8) << width;
    }
    // The amount field still covers the tools.
    key(Qt::Key_E);
    EXPECT_EQ(tab->Edit3->geometry(), QRect(tab->ToolBar1->pos(), QSize(tab->ToolBar1->width(), tab->Edit3->height())));
}

TEST_F(MultiEdit, TheButtonOpensItAgainWithAnEmptySelection)
{
    open(QStringLiteral("2"));
    key(Qt::Key_Escape);
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
    testsupport::clickThroughWindow(tab->PngSpeedButton3);
    EXPECT_TRUE(tab->AdvPanel1->isVisible());
    EXPECT_TRUE(tab->Edit2->hasFocus());
    EXPECT_EQ(tab->Edit2->text(), QString());
    EXPECT_EQ(marks(), QStringLiteral("0 1 2 3 4"));
}

struct EndCase {
    const char *what;
    int selectedBefore;
    const char *selection;
    int selectedAfter;
};

std::ostream &operator<<(std::ostream &os, const EndCase &c)
{
    return os << c.what;
}

class Ending : public MultiEdit, public ::testing::WithParamInterface<EndCase> {};

TEST_P(Ending, EscSelectsTheFirstMarkedPanelAndClearsTheOtherMarks)
{
    const EndCase &c = GetParam();
    tab->FighterSelect(tab->panel(c.selectedBefore));
    open(QString::fromUtf8(c.selection));
    key(Qt::Key_Escape);
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
    EXPECT_FALSE(tab->Bevel3->isVisible());
    EXPECT_EQ(tab->FlowScrollBox1->y(), 8);
    EXPECT_EQ(tab->selectedIndex(), c.selectedAfter);
    EXPECT_EQ(marks(), QString::number(c.selectedAfter));
    EXPECT_TRUE(tab->FlowScrollBox1->hasFocus());
    EXPECT_EQ(newEntries(), 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Ending, ::testing::Values(
    EndCase{"another panel",      0, "3,2", 2},
    // Selecting the panel that was selected still takes the marks off the others.
    EndCase{"the selected panel", 1, "1,3", 1},
    EndCase{"nothing marked",     3, "9",   0},
    EndCase{"everything marked",  4, "",    0}));
// clang-format on

TEST_F(MultiEdit, LeavingThePanelHidesItAndTheMarksStay)
{
    open(QStringLiteral("0,2"));
    tab->ListBox2->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
    EXPECT_EQ(tab->FlowScrollBox1->y(), 8);
    EXPECT_EQ(marks(), QStringLiteral("0 2"));
    // Until a panel is selected.
    testsupport::clickThroughWindow(tab->panel(1), QPoint(12, 40));
    EXPECT_EQ(marks(), QStringLiteral("1"));

    // Leaving the amount field ends the multi edit as well.
    open(QStringLiteral("3"));
    key(Qt::Key_U);
    ASSERT_TRUE(tab->Edit3->hasFocus());
    testsupport::clickThroughWindow(tab->Edit2);
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
    EXPECT_EQ(tab->selectedIndex(), 3);
    EXPECT_EQ(points(), QStringLiteral("30/30/10 30/30/10 30/30/10 30/30/10 30/30/10"));
}

// ---------------------------------------------------------------------------
// The amount tools

struct AmountCase {
    const char *what;
    Qt::Key tool;
    const char *amount;
    const char *points; // of every panel afterwards; the selection is "1,3"
};

std::ostream &operator<<(std::ostream &os, const AmountCase &c)
{
    return os << c.what;
}

class Amounts : public MultiEdit, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(Amounts, ChangeEveryMarkedPanelWithAnUndoEntryEach)
{
    const AmountCase &c = GetParam();
    open(QStringLiteral("1,3"));
    key(c.tool);
    ASSERT_TRUE(tab->Edit3->isVisible());
    EXPECT_TRUE(tab->Edit3->hasFocus());
    // Over the tool bar's buttons.
    EXPECT_EQ(tab->Edit3->pos(), tab->ToolBar1->pos() + tab->ToolButton2->pos());
    type(QString::fromUtf8(c.amount));
    EXPECT_EQ(tab->Edit3->text(), QString::fromUtf8(c.amount));
    key(Qt::Key_Return);
    EXPECT_EQ(points(), QString::fromUtf8(c.points));
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
    EXPECT_EQ(tab->selectedIndex(), 1);
    EXPECT_EQ(marks(), QStringLiteral("1"));
    EXPECT_EQ(newEntries(), 2);

    // Undo takes the change back one panel at a time, the last one first.
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(points().split(u' ')[3], QString::fromUtf8(kFull));
    EXPECT_EQ(points().split(u' ')[1], QString::fromUtf8(c.points).split(u' ')[1]);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(points(), QStringLiteral("30/30/10 30/30/10 30/30/10 30/30/10 30/30/10"));
}

// RS 2; "a" halves what reaches LeP (rounded away from zero) after AuP
// took all of it; "s" ignores RS.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Amounts, ::testing::Values(
    AmountCase{"endurance damage points",  Qt::Key_T, "sa7", "30/30/10 26/23/10 30/30/10 26/23/10 30/30/10"},
    AmountCase{"damage points",            Qt::Key_T, "s7",  "30/30/10 23/30/10 30/30/10 23/30/10 30/30/10"},
    AmountCase{"endurance hit points",     Qt::Key_T, "a7",  "30/30/10 27/25/10 30/30/10 27/25/10 30/30/10"},
    AmountCase{"hit points",               Qt::Key_T, "7",   "30/30/10 25/30/10 30/30/10 25/30/10 30/30/10"},
    AmountCase{"AuP",                      Qt::Key_U, "5",   "30/30/10 30/25/10 30/30/10 30/25/10 30/30/10"},
    AmountCase{"AuP not below 0",          Qt::Key_U, "45",  "30/30/10 30/0/10 30/30/10 30/0/10 30/30/10"},
    AmountCase{"AsP",                      Qt::Key_E, "4",   "30/30/10 30/30/6 30/30/10 30/30/6 30/30/10"},
    AmountCase{"AsP not below 0",          Qt::Key_E, "12",  "30/30/10 30/30/0 30/30/10 30/30/0 30/30/10"}));
// clang-format on

TEST_F(MultiEdit, TheDamageFieldTakesItsLettersAndWaitsForANumber)
{
    open(QStringLiteral("0"));
    key(Qt::Key_T);
    EXPECT_EQ(platform::hint(tab->Edit3),
              QStringLiteral("a: Ausdauerschaden \r\ns: Schadenspunkte \r\nsa: Ausdauerschadenspunkte "));
    type(QStringLiteral("SAxs"));
    EXPECT_EQ(tab->Edit3->text(), QStringLiteral("s"));
    key(Qt::Key_Return);
    EXPECT_TRUE(tab->Edit3->isVisible());
    EXPECT_EQ(newEntries(), 0);
    key(Qt::Key_Escape);
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
    EXPECT_EQ(newEntries(), 0);

    // The AuP field takes digits only and has no hint.
    open(QStringLiteral("0"));
    key(Qt::Key_U);
    EXPECT_EQ(platform::hint(tab->Edit3), QString());
    type(QStringLiteral("as3"));
    EXPECT_EQ(tab->Edit3->text(), QStringLiteral("3"));
}

TEST_F(MultiEdit, AnAmountTooLargeShowsTheErrorAndChangesNoOne)
{
    open(QStringLiteral("1,3"));
    key(Qt::Key_U);
    type(QStringLiteral("99999999999"));
    {
        platform::dialogs::ScopedDialogRecorder dialogs;
        key(Qt::Key_Return);
        ASSERT_EQ(dialogs.requests.size(), 1);
        EXPECT_EQ(dialogs.requests[0].type, platform::dialogs::MsgType::Error);
        EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("'99999999999' ist kein gültiger Integerwert."));
    }
    EXPECT_EQ(points(), QStringLiteral("30/30/10 30/30/10 30/30/10 30/30/10 30/30/10"));
    EXPECT_EQ(newEntries(), 0);
    EXPECT_TRUE(tab->Edit3->isVisible());
}

TEST_F(MultiEdit, DamageCausingWoundsOpensTheWoundDialogForEachMarkedPanel)
{
    fighttest::ScriptedDialogs dialogs;
    dialogs.onWoundZone = [](fight::Combatant &f, int wcount) {
        f.addWounds(2, wcount);
        return 1;
    };
    open(QStringLiteral("0,4"));
    key(Qt::Key_T);
    type(QStringLiteral("s9")); // WS 7: one wound
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.opened, (QStringList{"zone 1", "zone 1"}));
    EXPECT_EQ(tab->panel(0)->Wunden()[2], 1);
    EXPECT_EQ(tab->panel(4)->Wunden()[2], 1);
    EXPECT_EQ(tab->panel(4)->LeP(), 21);
    EXPECT_EQ(newEntries(), 2);
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
}

// ---------------------------------------------------------------------------
// Wounds, count-down and status

TEST_F(MultiEdit, OneWoundEachThroughTheWoundDialogThenTheFirstMarkedIsSelected)
{
    fighttest::ScriptedDialogs dialogs;
    int asked = 0;
    dialogs.onWoundZone = [&](fight::Combatant &f, int wcount) {
        // The second panel's dialog is closed without a wound.
        if (++asked != 2)
            f.addWounds(6, wcount);
        return 1;
    };
    open(QStringLiteral("4,1,2"));
    key(Qt::Key_W);
    EXPECT_EQ(dialogs.opened, (QStringList{"zone 1", "zone 1", "zone 1"}));
    EXPECT_EQ(tab->panel(1)->Wunden()[6], 1);
    EXPECT_EQ(tab->panel(2)->Wunden()[6], 0);
    EXPECT_EQ(tab->panel(4)->Wunden()[6], 1);
    EXPECT_EQ(tab->panel(0)->Wunden()[6], 0);
    // No entry for the panel that stayed as it was.
    EXPECT_EQ(newEntries(), 2);
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
    EXPECT_EQ(tab->selectedIndex(), 1);
    EXPECT_EQ(marks(), QStringLiteral("1"));
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(tab->panel(4)->Wunden()[6], 0);
    EXPECT_EQ(tab->panel(1)->Wunden()[6], 1);
}

TEST_F(MultiEdit, StatusFromOneDialogForEveryMarkedPanel)
{
    fighttest::ScriptedDialogs dialogs;
    dialogs.onStatus = [](TStatus &s) {
        s = makeStatus(QStringLiteral("Blitz"), 3);
        s.inimod = -5;
        return int(platform::dialogs::mrOk);
    };
    open(QStringLiteral("2-3"));
    key(Qt::Key_S);
    EXPECT_EQ(dialogs.opened, QStringList{"new status"});
    for (int i = 0; i < tab->panelCount(); ++i) {
        const bool marked = i == 2 || i == 3;
        ASSERT_EQ(tab->panel(i)->statusList().size(), marked ? 1u : 0u) << i;
        if (marked) {
            EXPECT_EQ(tab->panel(i)->actIniMod(), -5);
        }
    }
    EXPECT_EQ(newEntries(), 2);
    EXPECT_EQ(tab->selectedIndex(), 2);
    EXPECT_FALSE(tab->AdvPanel1->isVisible());

    // Cancelled: nothing changes, and the multi edit ends all the same.
    dialogs.onStatus = [](TStatus &) { return int(platform::dialogs::mrCancel); };
    open(QStringLiteral("0"));
    key(Qt::Key_S);
    EXPECT_EQ(tab->panel(0)->statusList().size(), 0u);
    EXPECT_EQ(newEntries(), 2);
    EXPECT_FALSE(tab->AdvPanel1->isVisible());
    EXPECT_EQ(tab->selectedIndex(), 0);
}

TEST_F(MultiEdit, CountDownThroughTheWindowKeepsThePanelOpen)
{
    for (int i : {0, 2, 3})
        tab->panel(i)->AddStatus(makeStatus(QStringLiteral("am Boden"), 2));
    entries = tab->undoStack().Count();
    open(QStringLiteral("0-2"));

    // The hint where the user rests the mouse, and the click there.
    EXPECT_EQ(testsupport::hintThroughWindow(tab->ToolButton6), QStringLiteral("A: Zählt eine Aktion herunter"));
    EXPECT_EQ(testsupport::hintThroughWindow(tab->ToolButton2), QStringLiteral("T: TP/SP zufügen. "));
    testsupport::clickThroughWindow(tab->ToolButton6);
    EXPECT_EQ(tab->panel(0)->statusList().at(0).aktionen, 1);
    EXPECT_EQ(tab->panel(2)->statusList().at(0).aktionen, 1);
    EXPECT_EQ(tab->panel(3)->statusList().at(0).aktionen, 2); // not marked
    // Panel 1 has nothing to count down and takes no entry.
    EXPECT_EQ(newEntries(), 2);
    EXPECT_TRUE(tab->AdvPanel1->isVisible());
    EXPECT_TRUE(tab->Edit2->hasFocus());
    EXPECT_EQ(marks(), QStringLiteral("0 1 2"));

    // The key A again: both effects end.
    key(Qt::Key_A);
    EXPECT_TRUE(tab->panel(0)->statusList().empty());
    EXPECT_TRUE(tab->panel(2)->statusList().empty());
    EXPECT_EQ(newEntries(), 4);
    EXPECT_TRUE(tab->AdvPanel1->isVisible());

    // A tool through the window: the damage field opens over the tool bar.
    testsupport::clickThroughWindow(tab->ToolButton4);
    EXPECT_TRUE(tab->Edit3->hasFocus());
}

TEST_F(MultiEdit, ToolKeysWithCtrlOrAltRunNoTool)
{
    open(QStringLiteral("1"));
    // Ctrl+S is the fight tab's save; its release opens no status dialog.
    fighttest::ScriptedDialogs dialogs; // any dialog would fail the test
    QTest::keyRelease(tab->Edit2, Qt::Key_S, Qt::ControlModifier);
    QTest::keyRelease(tab->Edit2, Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_TRUE(tab->AdvPanel1->isVisible());
}

} // namespace
