// The combatant panel as the user meets it: its labels, bars and colours,
// its keys, inline editors, damage entries, mouse and menus, driven through
// the window with QTest.

#include "components/htmlabel.h"
#include "components/maskedit.h"
#include "components/shape.h"
#include "components/w7progressbar.h"
#include "fight/fightercolors.h"
#include "fight/fighter.h"
#include "platform/balloonhint.h"
#include "platform/dialogs.h"
#include "platform/hints.h"
#include "platform/styles.h"
#include "scripteddialogs.h"
#include "widgettestsupport.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using fighttest::ScriptedDialogs;
using platform::dialogs::mrCancel;
using platform::dialogs::mrOk;

namespace {

// The fight tab as far as a panel sees it: a box that takes the keyboard
// focus and hands its keys to the panel, and an edit elsewhere to move the
// focus to.
class Host : public QWidget {
public:
    // Parents the panel and a line edit to the host, so Qt deletes them with it. The edit starts
    // at y 150, below the panel's 128 pixels from y 10 (ending at 138), so a click on it never
    // lands on the panel.
    Host()
    {
        // Without a strong focus policy, host.setFocus() in the fixture would not take the focus,
        // and type() would find no focus widget to send keys to.
        setFocusPolicy(Qt::StrongFocus);
        resize(280, 190);
        panel = new TFighter(this);
        panel->move(10, 10);
        elsewhere = new QLineEdit(this);
        elsewhere->setObjectName(QStringLiteral("elsewhere"));
        elsewhere->setGeometry(10, 150, 100, 24);
    }

    // Raw pointers owned through the Qt parent; the fixture binds its reference p to this panel.
    TFighter *panel;
    QLineEdit *elsewhere;

protected:
    // Hands every press with its modifiers to the panel and names the host as sender;
    // AnUnselectedPanelHandsItsKeysBack checks that sender.
    void keyPressEvent(QKeyEvent *e) override
    {
        int key = e->key();
        panel->FrameKeyDown(this, key, e->modifiers());
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        if (e->isAutoRepeat())
            return;
        int key = e->key();
        panel->FrameKeyUp(this, key, e->modifiers());
    }
};

// Answers the next pop-up menu as a user would: clicks the items of the
// path in turn (an item with a submenu opens it) and notes the captions of
// every menu it saw; at the end of a path of submenus it closes them all.
class MenuScript : public QObject {
public:
    // A zero-interval timer fires on each pass of the event loop, including the loop a QMenu runs
    // while it is open, so step() can poll for the pop-up. The script starts in its constructor
    // and must therefore be made before the action that opens the menu.
    explicit MenuScript(QStringList path)
        : m_path(std::move(path))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.start();
    }

    // One entry per distinct pop-up seen, in order; ticked runs parallel to it, one flag per
    // action.
    QList<QStringList> seen; // the captions of each menu, separators as "-"
    QList<QList<bool>> ticked;
    // Kept so that a test can compare it with where a dialog was placed after the click.
    QPoint lastClick; // on the screen
    // The timer stops once an item without a submenu has been clicked, once the path has been used
    // up, or after a missing item, so done() is true after any of these.
    bool done() const { return !m_timer.isActive(); }

private:
    // The same open menu is polled again on every tick; skipping the one handled last keeps it
    // from being recorded or clicked twice.
    void step()
    {
        auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!m || m == m_last)
            return;
        m_last = m;
        QStringList captions;
        QList<bool> ticks;
        for (QAction *a : m->actions()) {
            captions.append(a->isSeparator() ? QStringLiteral("-") : a->text());
            ticks.append(a->isChecked());
        }
        seen.append(captions);
        ticked.append(ticks);
        // With the path used up, the menu is only recorded, then every open pop-up is closed, the
        // submenu and its parents alike. An empty path therefore closes the first menu that
        // appears, and the tests that expect no menu check that seen stayed empty.
        if (m_index >= m_path.size()) {
            m_timer.stop();
            while (QWidget *open = QApplication::activePopupWidget())
                open->close();
            return;
        }
        // Items are matched on their full text, ampersand included; the loop does not break, so
        // with equal texts the last one wins.
        QAction *item = nullptr;
        for (QAction *a : m->actions())
            if (a->text() == m_path[m_index])
                item = a;
        ++m_index;
        // An item that is not there fails the test and closes this menu, so the command under test
        // does not stay blocked in the menu's loop.
        if (!item) {
            ADD_FAILURE() << "no menu item " << m_path[m_index - 1].toStdString();
            m_timer.stop();
            m->close();
            return;
        }
        // The click on a plain item triggers it and ends the script; an item with a submenu keeps
        // the timer going so that the submenu it opens is handled next.
        if (!item->menu())
            m_timer.stop();
        // The mouse goes where the user clicks.
        const QPoint at = m->actionGeometry(item).center();
        // The cursor is moved to the click too, since the panel can place a dialog where the item
        // was chosen.
        lastClick = m->mapToGlobal(at);
        QCursor::setPos(lastClick);
        QTest::mouseClick(m, Qt::LeftButton, {}, at);
    }

    // The captions to click in turn, and the index of the next one.
    QStringList m_path;
    qsizetype m_index = 0;
    // The last menu handled, compared by address only.
    QMenu *m_last = nullptr;
    QTimer m_timer;
};

// A selected panel in its host with 30 LeP, 30 AuP, 10 AsP, a weapon of AT 12
// and PA 12, INI 10 and WS 6. Every event is logged; each onEdit also keeps
// the combatant as it was at that moment, then runs the change as an owner
// does and logs "edit" when it changed the combatant, "same" when not.
class PanelUi : public ::testing::Test {
protected:
    // Builds the combatant the class comment describes, then wires the callbacks before the host
    // is shown, so that no event of the panel is missed.
    void SetUp() override
    {
        p.setNumber(0);
        p.setKname(QStringLiteral("Alrik"));
        p.setLePMax(30);
        p.setLeP(30);
        p.setAuPMax(30);
        p.setAuP(30);
        p.setAsPMax(10);
        p.setAsP(10);
        p.setWeapon(TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+3"), .at = 12, .pa = 12});
        p.setIniBasis(10);
        p.setWS(6);
        // A selected panel runs its key commands itself; an unselected one hands them to
        // onExternalKeyDown and onExternalKeyUp.
        p.setSelected(true);
        p.onSelect = [this](TFighter *) { events.append(QStringLiteral("select")); };
        // The snapshot is taken before the change runs, so command() can check that onEdit came
        // before the panel changed anything itself.
        p.onEdit = [this](TFighter *, const fight::CombatantChange &change) {
            const TFighterInternalData before = p.CreateInternalData();
            atEdit.append(before);
            // As the fight does: what the change raises is passed on with
            // the combatant shown as far as it got.
            struct Show {
                TFighter &p;
                ~Show() { p.RefreshAllLabels(); }
            } show{p};
            // Applies the change to the panel's own model with a default Step, as the owner would.
            change(p.model(), fight::Step{});
            // Compares whole snapshots: a dialog that returns without changing anything logs
            // "same" and returns false, even though onEdit was called.
            const bool changed = !(p.CreateInternalData() == before);
            events.append(changed ? QStringLiteral("edit") : QStringLiteral("same"));
            return changed;
        };
        p.onDelete = [this](TFighter *) { events.append(QStringLiteral("delete")); };
        // The ASSERT aborts the test at setup if the window never becomes active; the host then
        // takes the focus so that the first type() reaches Host::keyPressEvent.
        host.show();
        QApplication::setActiveWindow(&host);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
        host.setFocus();
    }

    // Keys as the user types them: to whatever has the focus.
    void type(int key, Qt::KeyboardModifiers mods = {})
    {
        // The target is whatever has the focus at the moment: the host, or an editor or damage
        // entry the panel opened.
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key(key), mods);
        settle();
    }
    void typeText(const char *text)
    {
        // The focus widget is looked up again for each character, since a key can close an editor
        // and move the focus.
        for (const char *c = text; *c; ++c) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target, *c);
        }
        settle();
    }
    // Lets removed editors go.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The offscreen platform leaves no window active after a pop-up menu
    // closed; a window system gives the activation back.
    void afterMenu()
    {
        // Every command ends here, so a menu shown by it cannot leave the host inactive for the
        // next command.
        if (QApplication::activeWindow() != &host)
            QApplication::setActiveWindow(&host);
    }

    // Joins with spaces and empties the log, e.g. {"select", "edit"} gives "select edit"; an empty
    // log gives an empty string.
    QString takeEvents()
    {
        const QString s = events.join(u' ');
        events.clear();
        return s;
    }

    // The combatant now, to compare with what onEdit kept.
    TFighterInternalData now() const { return p.CreateInternalData(); }

    // Runs one command of the user and checks that it fired onEdit `edits`
    // times (0 or 1), before anything had changed.
    void command(const char *what, const std::function<void()> &act, int edits = 1)
    {
        // The snapshot and the cleared logs make atEdit and events hold only what this command
        // caused.
        const TFighterInternalData before = now();
        atEdit.clear();
        events.clear();
        act();
        // The count must match exactly, so a second onEdit for one command fails as well as a
        // missing one.
        EXPECT_EQ(atEdit.size(), edits) << what;
        if (!atEdit.isEmpty()) {
            // The first kept snapshot equal to the state before the command shows that nothing had
            // changed when onEdit was called.
            EXPECT_EQ(atEdit.first(), before) << what;
        }
        afterMenu();
    }

    // Presses and releases a tool button or double-clicks a label where the
    // user sees it, through the window.
    void dblClick(QWidget *w, QPoint local = QPoint(-1, -1))
    {
        // The double click goes to the window handle at the mapped point, so Qt finds the widget
        // under it as it would for a real mouse.
        QTest::mouseDClick(host.windowHandle(), Qt::LeftButton, {}, testsupport::windowPoint(w, local));
        settle();
    }
    void rightClick(QWidget *w, QPoint local = QPoint(-1, -1))
    {
        // A right click sent the same way; the tests use it to open the context menus.
        QTest::mouseClick(host.windowHandle(), Qt::RightButton, {}, testsupport::windowPoint(w, local));
        settle();
    }

    // Member order matters: the scripted dialogs are built before the host and outlive it, and p
    // can only be bound after host exists.
    ScriptedDialogs dialogs;
    Host host;
    TFighter &p = *host.panel;
    QStringList events;
    QList<TFighterInternalData> atEdit;
};

// ---------------------------------------------------------------------------
// Display

TEST_F(PanelUi, FormHasItsLayoutAndTheToolBarIsCentred)
{
    // The toolbar's x 17 and width 213 leave 17 pixels on each side of the 247-pixel panel, which
    // is how it is centred.
    EXPECT_EQ(p.size(), QSize(247, 128));
    EXPECT_EQ(p.component<QWidget>("ToolBar1")->geometry(), QRect(17, 102, 213, 20));
    // The last button ends at 184 + 28 = 212, inside the toolbar's 213 pixels.
    EXPECT_EQ(p.component<QToolButton>("ToolButton7")->geometry(), QRect(184, 0, 28, 19));
    const QStringList captions = {
        p.component<QToolButton>("ToolButton1")->text(), p.component<QToolButton>("ToolButton2")->text(),
        p.component<QToolButton>("ToolButton3")->text(), p.component<QToolButton>("ToolButton4")->text(),
        p.component<QToolButton>("ToolButton5")->text(), p.component<QToolButton>("ToolButton6")->text(),
        p.component<QToolButton>("ToolButton7")->text()};
    // The letters after the ampersands are the keys of the commands: I, T, U, E, W, A and S.
    EXPECT_EQ(captions, (QStringList{"&INI", "&TP", "A&U", "A&E", "&Wu", "&A-", "&S"}));
    // Hints are compared exactly, with their \r\n breaks and trailing spaces.
    EXPECT_EQ(platform::hint(p.component<QToolButton>("ToolButton2")),
              QStringLiteral("T: TP/SP zufügen. \r\na eingeben um Ausdauerschaden anzurichten \r\ns eingeben um "
                             "Schadenspunkte statt TP zu verursachen \r\nShift+T: LeP bearbeiten "));
    EXPECT_EQ(platform::hint(p.component<QToolButton>("ToolButton6")),
              QStringLiteral("A: Zählt eine Aktion herunter\r\nShift+A: AT/PA bearbeiten"));
    // The name line is one point larger than the status line.
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel1")->font().pointSize(), 9);
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel11")->font().pointSize(), 8);
    // The hint shows where the user rests the mouse, through the window.
    EXPECT_EQ(testsupport::hintThroughWindow(p.component<QToolButton>("ToolButton5")),
              platform::hintToolTip(QStringLiteral("W: Wunde verursachen\r\nShift+W: Wunden bearbeiten")));
}

// Four combatants as the panel shows them: every label at once, so that a
// slip in any of them shows here.
TEST_F(PanelUi, LabelsOfAHealthyAWoundedAStatusBearingAndADyingCombatant)
{
    // The labels in display order: name, LeP, AuP, AsP, AT/PA, TP, INI, RS, WS, wounds, status
    // effects.
    auto labels = [this] {
        QStringList l;
        for (THTMLabel *x : {p.component<THTMLabel>("HTMLabel1"), p.component<THTMLabel>("HTMLabel4"),
                             p.component<THTMLabel>("HTMLabel5"), p.component<THTMLabel>("HTMLabel6"),
                             p.component<THTMLabel>("HTMLabel2"), p.component<THTMLabel>("HTMLabel3"),
                             p.component<THTMLabel>("HTMLabel7"), p.component<THTMLabel>("HTMLabel8"),
                             p.component<THTMLabel>("HTMLabel9"), p.component<THTMLabel>("HTMLabel10"),
                             p.component<THTMLabel>("HTMLabel11")})
            l.append(x->HTMLText());
        return l;
    };
    // With a black foreground the highlight is highlightColor(Qt::black), (191, 0, 0), which the
    // labels below write as #BF0000.
    p.RefreshStyle(Qt::black, Qt::white, Qt::blue);
    EXPECT_EQ(labels(), (QStringList{
                            "<b>0:</b> Alrik",
                            "<b>LeP</b><IND x=\"24\">30/30",
                            "<b>AuP</b><IND x=\"24\">30/30",
                            "<b>AsP</b><IND x=\"24\">10/10",
                            "<B>AT/PA</B><IND x=\"40\">12 / 12",
                            "<b>TP</b> 1W6+3<IND x=\"60\"><FONT size=\"7\">(Säbel)</FONT>",
                            "<b>INI</b><IND x=\"40\">10 (10)",
                            "<b>RS</b> 0",
                            "<b>WS</b> 6",
                            "<b>Wunden</b> 0",
                            "> -",
                        }));
    EXPECT_EQ(platform::hint(p.component<THTMLabel>("HTMLabel11")), QStringLiteral("Keine Statuseffekte vorhanden "));

    // Wounded: a chest and a head wound, LeP down to 5.
    p.setWound(2, 1);
    // Per the hint below, zone 2 is the chest (AT, PA -1) and zone 1 the head (INI base -2): AT/PA
    // 12 becomes 11 and INI 10 becomes 8, both highlighted.
    p.setWound(1, 1);
    p.setLeP(5);
    p.RefreshAllLabels();
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel1")->HTMLText(),
              QStringLiteral("<b>0:</b> Alrik   <I>(Kampfunfähig)</I>"));
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel2")->HTMLText(),
              QStringLiteral("<B>AT/PA</B><IND x=\"40\"><FONT color=\"#BF0000\">11 / 11</FONT>"));
    EXPECT_EQ(platform::hint(p.component<THTMLabel>("HTMLabel2")),
              QStringLiteral("AT -1, PA -1\r\nVorher: AT: 12, PA: 12"));
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel7")->HTMLText(),
              QStringLiteral("<b>INI</b><IND x=\"40\"><FONT color=\"#BF0000\">8 (8)</FONT>"));
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel10")->HTMLText(), QStringLiteral("<b>Wunden</b> 2"));
    EXPECT_EQ(platform::hint(p.component<THTMLabel>("HTMLabel10")),
              QStringLiteral("2 Wunden: \r\n1: Kopf - MU,KL,IN,INI-Basis -2\r\n1: Brust - AT,PA,KO,KK -1"));
    // The point lies on the name text, so the window's tooltip is the label's hint.
    EXPECT_EQ(testsupport::hintThroughWindow(p.component<THTMLabel>("HTMLabel1"), QPoint(30, 8)),
              platform::hintToolTip(QStringLiteral("Kampfunfähig: LeP unter 5 ")));

    // Status-bearing: two effects, the shorter first, counts small.
    p.AddStatus(makeStatus(QStringLiteral("Zaubern"), 10));
    TStatus para = makeStatus(QStringLiteral("Paralysis"), 5);
    para.canfight = false;
    p.AddStatus(para);
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel11")->HTMLText(),
              QStringLiteral("> Paralysis <FONT size=\"7\">5</FONT>, Zaubern <FONT size=\"7\">10</FONT>"));
    EXPECT_EQ(platform::hint(p.component<THTMLabel>("HTMLabel1")),
              QStringLiteral("Kampfunfähig: LeP unter 5 \r\nKampfunfähig: Paralysis"));

    // Dying; removing the wounds empties the wounds hint.
    p.setWound(1, 0);
    p.setWound(2, 0);
    p.setLeP(-2);
    p.RefreshAllLabels();
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel1")->HTMLText(), QStringLiteral("<b>0:</b> Alrik   <I>(sterbend)</I>"));
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel4")->HTMLText(), QStringLiteral("<b>LeP</b><IND x=\"24\">-2/30"));
    EXPECT_EQ(platform::hint(p.component<THTMLabel>("HTMLabel10")), QString());
    // plainText gives the same line with the tags stripped.
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel1")->plainText(), QStringLiteral("0: Alrik   (sterbend)"));
}

TEST_F(PanelUi, BarsTakeAnyValueAndStayStillWithoutAMaximum)
{
    EXPECT_EQ(p.component<TW7ProgressBar>("W7ProgressBar1")->Max(), 30);
    EXPECT_EQ(p.component<TW7ProgressBar>("W7ProgressBar1")->Position(), 30);
    // The filled part is two pixels narrower than the bar at its fullest.
    const int full = p.component<TW7ProgressBar>("W7ProgressBar1")->width() - 2;
    EXPECT_EQ(p.component<TW7ProgressBar>("W7ProgressBar1")->filledWidth(), full);
    p.setAuP(15);
    // AuP 15 of 30 fills half, with integer division.
    EXPECT_EQ(p.component<TW7ProgressBar>("W7ProgressBar2")->filledWidth(), full / 2);
    // The position keeps -5 while the fill stops at 0; at 40 of 30 it stops at full.
    p.setLeP(-5);
    EXPECT_EQ(p.component<TW7ProgressBar>("W7ProgressBar1")->Position(), -5);
    EXPECT_EQ(p.component<TW7ProgressBar>("W7ProgressBar1")->filledWidth(), 0);
    p.setLeP(40);
    EXPECT_EQ(p.component<TW7ProgressBar>("W7ProgressBar1")->filledWidth(), full);
    // With a maximum of 0 nothing is filled.
    p.setAsPMax(0);
    EXPECT_EQ(p.component<TW7ProgressBar>("W7ProgressBar3")->filledWidth(), 0);

    // A bar without maximum is drawn the same every time: no busy animation.
    const QImage first = testsupport::grab(p.component<TW7ProgressBar>("W7ProgressBar3"));
    QTest::qWait(50);
    EXPECT_EQ(testsupport::grab(p.component<TW7ProgressBar>("W7ProgressBar3")), first);
}

TEST_F(PanelUi, ColoursFollowTheStyleAndTheSelection)
{
    // The wound makes AT/PA highlighted; with the white foreground the highlight is yellow rather
    // than #BF0000.
    p.setWound(2, 1);
    p.RefreshStyle(Qt::white, QColor(40, 40, 40), QColor(255, 128, 0));
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel1")->FontColor(), QColor(Qt::white));
    EXPECT_EQ(p.component<TShape>("Shape1")->BrushColor(), QColor(40, 40, 40));
    EXPECT_EQ(p.component<TW7ProgressBar>("W7ProgressBar2")->BackColor(), QColor(40, 40, 40));
    EXPECT_TRUE(p.component<THTMLabel>("HTMLabel2")->HTMLText().contains(QLatin1String("color=\"#FFFF00\"")));
    // The selection frame is a four-pixel pen in the selection colour.
    EXPECT_TRUE(p.component<TShape>("Shape1")->PenVisible());
    EXPECT_EQ(p.component<TShape>("Shape1")->PenWidth(), 4);
    EXPECT_EQ(p.component<TShape>("Shape1")->PenColor(), QColor(255, 128, 0));
    takeEvents();
    // setSelected changes frame and property only; onSelect is not called, so the log stays empty.
    p.setSelected(false);
    EXPECT_FALSE(p.component<TShape>("Shape1")->PenVisible());
    EXPECT_FALSE(p.property("Selected").toBool());
    EXPECT_EQ(takeEvents(), QString()); // selecting fires nothing

    // Going back to a black foreground brings back the dark red highlight.
    p.RefreshStyle(Qt::black, Qt::white, Qt::blue);
    EXPECT_TRUE(p.component<THTMLabel>("HTMLabel2")->HTMLText().contains(QLatin1String("color=\"#BF0000\"")));
}

TEST(PanelColours, Routines)
{
    // 110 is the sum of the channel differences: 10 + 100 + 0.
    EXPECT_EQ(fight::colorDistance(QColor(10, 200, 30), QColor(20, 100, 30)), 110);
    EXPECT_EQ(fight::contrastColor(QColor(130, 130, 130)), QColor(Qt::black));
    EXPECT_EQ(fight::contrastColor(QColor(0, 0, 255)), QColor(Qt::white));
    // The green channel alone, weighted 0.59, reaches 128.03, just above the threshold, so the
    // contrast colour is black.
    EXPECT_EQ(fight::contrastColor(QColor(0, 217, 0)), QColor(Qt::black)); // 0.59 x 217 = 128.03
    EXPECT_EQ(fight::highlightColor(Qt::black), QColor(191, 0, 0));
    EXPECT_EQ(fight::highlightColor(QColor(128, 0, 0)), QColor(255, 255, 0));
    EXPECT_EQ(fight::highlightColor(QColor(100, 40, 201)), QColor(216, 10, 50));
    // Upper-case hex without '#': 191, 0, 10 give BF, 00, 0A.
    EXPECT_EQ(fight::colorToHtml(QColor(191, 0, 10)), QStringLiteral("BF000A"));
}

TEST(PanelColours, EveryStyleGivesReadableLabelsAndAFrameThatShows)
{
    // Each style must reach 4.5 between text and background and 3.0 between frame and background,
    // the WCAG thresholds for text and for graphics.
    for (const QString &name : platform::TStyleManager::styleNames()) {
        const fight::PanelColors c = fight::panelColors(name);
        EXPECT_GE(testsupport::contrastRatio(c.fore, c.back), 4.5) << name.toStdString();
        EXPECT_GE(testsupport::contrastRatio(c.sel, c.back), 3.0) << name.toStdString();
    }
    const fight::PanelColors light = fight::panelColors(QStringLiteral("Iceberg Classico"));
    EXPECT_EQ(light.back, QColor(Qt::white));
    EXPECT_EQ(light.fore, QColor(Qt::black));
    // The plain look's light green, darkened until it shows on the pale panel.
    const QColor windows = fight::panelColors(QStringLiteral("Windows")).sel;
    // Hue kept within 2 degrees, lightness lower: darkened, not replaced.
    EXPECT_NEAR(windows.hslHue(), QColor(144, 240, 160).hslHue(), 2);
    EXPECT_LT(windows.lightness(), QColor(144, 240, 160).lightness());
}

// A colour moved just far enough from the background: lighter on dark
// backgrounds, darker on light ones, its hue kept; one that stands out
// already stays as it is.
TEST(PanelColours, StandOutMovesAColourJustFarEnough)
{
    struct Case {
        const char *what;
        QColor colour, background;
        // Sets which way the colour must move from the background to stand out.
        int direction; // 0 unchanged, 1 lighter, -1 darker
    };
    for (const Case &c : {
             Case{"black on white", Qt::black, Qt::white, 0},
             Case{"orange on charcoal (5.9)", QColor(255, 128, 0), QColor(40, 40, 40), 0},
             Case{"light green on pale yellow (1.4)", QColor(144, 240, 160), QColor(255, 255, 225), -1},
             Case{"bronze on dark grey (1.2)", QColor(90, 78, 50), QColor(69, 66, 60), 1},
             Case{"steel blue on navy (1.6)", QColor(61, 99, 160), QColor(43, 69, 112), 1},
             Case{"grey on the same grey", QColor(119, 119, 119), QColor(119, 119, 119), -1},
         }) {
        // Asks for a ratio of at least 3.0; any colour that already has it comes back unchanged.
        const QColor out = fight::standOut(c.colour, c.background, 3.0);
        EXPECT_GE(fight::contrastRatio(out, c.background), 3.0) << c.what;
        if (c.direction == 0) {
            EXPECT_EQ(out, c.colour) << c.what;
            continue;
        }
        // An upper bound of 3.3 checks that the colour moved only about as far as needed.
        EXPECT_LT(fight::contrastRatio(out, c.background), 3.3) << c.what << ": no farther than needed";
        EXPECT_EQ(out.lightness() > c.colour.lightness(), c.direction > 0) << c.what;
        // Qt gives achromatic colours a hue of -1, so the hue is compared only for colours with
        // saturation; the grey case is checked just for its direction.
        if (c.colour.hslSaturation() > 0) {
            EXPECT_NEAR(out.hslHue(), c.colour.hslHue(), 3) << c.what;
        }
    }
}

// ---------------------------------------------------------------------------
// Keys: every command fires onEdit exactly once, before anything changed.

// ---------------------------------------------------------------------------
// Keys and entries: each change preceded by exactly one onEdit.

TEST_F(PanelUi, PlainKeysGiveTheCommands)
{
    // Stands in for the wound zone dialog: it puts the n wounds in zone 2 and confirms.
    dialogs.onWoundZone = [](fight::Combatant &f, int n) {
        f.addWounds(2, n);
        return int(mrOk);
    };
    // Stands in for the status dialog: every new effect is "am Boden" with 2 actions.
    dialogs.onStatus = [](TStatus &s) {
        s = makeStatus(QStringLiteral("am Boden"), 2);
        return int(mrOk);
    };

    command("T: 5 endurance damage points", [&] {
        type(Qt::Key_T);
        ASSERT_NE(p.damageEntry(), nullptr);
        EXPECT_TRUE(p.damageEntry()->hasFocus());
        // The entry sits over the toolbar, 36 pixels in from the toolbar's x of 17.
        EXPECT_EQ(p.damageEntry()->geometry(), QRect(17 + 36, 102, 80, 21));
        EXPECT_EQ(platform::hint(p.damageEntry()),
                  QStringLiteral("a: Ausdauerschaden \r\ns: Schadenspunkte \r\nsa: Ausdauerschadenspunkte "));
        // Only digits and the lower-case s and a go in, so "5sSax-" leaves "5sa".
        typeText("5sSax-");
        EXPECT_EQ(p.damageEntry()->text(), QStringLiteral("5sa")); // upper case and others cannot be typed
        type(Qt::Key_Return);
    });
    // "sa" is endurance damage points: AuP 30 - 5 = 25 and LeP 30 - 3 = 27, half of 5 rounded away
    // from zero.
    EXPECT_EQ(p.AuP(), 25);
    EXPECT_EQ(p.LeP(), 27); // 2.5 rounded away from zero
    EXPECT_EQ(p.damageEntry(), nullptr);
    // Closing the entry gives the focus back to the host.
    EXPECT_TRUE(host.hasFocus());

    // Return on letters without a number keeps the entry open; Escape then closes it with no
    // onEdit.
    command("T: letters without a number", [&] {
        type(Qt::Key_T);
        typeText("sa");
        type(Qt::Key_Return);
        ASSERT_NE(p.damageEntry(), nullptr); // stays open
        type(Qt::Key_Escape);
    }, 0);
    EXPECT_EQ(p.damageEntry(), nullptr);

    // With RS 3, 13 TP give 10 damage points: LeP 27 - 10 = 17; one wound is due, so the zone
    // dialog opens once with 1 and puts it in zone 2.
    p.setRS(3);
    command("T: armour counts for TP; the damage wounds", [&] {
        type(Qt::Key_T);
        typeText("13");
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.LeP(), 17);
    EXPECT_EQ(p.Wunden()[2], 1); // (10 - 1) div 6
    EXPECT_EQ(dialogs.opened, QStringList{"zone 1"});

    // The AuP entry takes no 'a', so "4a" leaves "4": AuP 25 - 4 = 21.
    command("U: AuP loss, not below 0", [&] {
        type(Qt::Key_U);
        typeText("4a");
        EXPECT_EQ(p.damageEntry()->text(), QStringLiteral("4"));
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.AuP(), 21);
    // A loss of 30 from 10 AsP stops at 0.
    command("E: AsP loss", [&] {
        type(Qt::Key_E);
        typeText("30");
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.AsP(), 0);
    // Clicking elsewhere drops the entry with no onEdit; the click moved the focus, so the host
    // takes it back afterwards.
    command("E, then leaving the entry: nothing", [&] {
        type(Qt::Key_E);
        typeText("3");
        testsupport::clickThroughWindow(host.elsewhere);
        settle();
    }, 0);
    EXPECT_EQ(p.damageEntry(), nullptr);
    host.setFocus();

    // One wound through the zone dialog makes zone 2 hold 2.
    command("W: one more wound", [&] { type(Qt::Key_W); });
    EXPECT_EQ(p.Wunden()[2], 2);
    command("S: a new status effect", [&] { type(Qt::Key_S); });
    ASSERT_EQ(p.statusList().size(), 1u);
    // Counts the only effect from 2 down to 1.
    command("A: count-down", [&] { type(Qt::Key_A); });
    EXPECT_EQ(p.statusList()[0].aktionen, 1);
    command("I: the dice menu on release", [&] {
        MenuScript menu({QStringLiteral("&7")});
        QTest::keyPress(&host, Qt::Key_I);
        // The dice menu must not open on the press, only on the release.
        EXPECT_TRUE(menu.seen.isEmpty()); // not on the press
        QTest::keyRelease(&host, Qt::Key_I);
        ASSERT_EQ(menu.seen.size(), 1);
        EXPECT_EQ(menu.seen[0].first(), QStringLiteral("Würfel: "));
        EXPECT_EQ(menu.seen[0].size(), 14);
        // The tick sits on the current dice value, 0 at this point.
        EXPECT_EQ(menu.ticked[0][1], true); // "&0": the dice so far
    });
    // INI shows 10 + 7 = 17, with the base of 10 in brackets.
    EXPECT_EQ(p.IniDice(), 7);
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel7")->HTMLText(), QStringLiteral("<b>INI</b><IND x=\"40\">17 (10)"));
    command("Ctrl+T: nothing", [&] { type(Qt::Key_T, Qt::ControlModifier); }, 0);
    EXPECT_EQ(p.damageEntry(), nullptr);
    // Delete calls onDelete only, so no onEdit is expected.
    command("Del", [&] { type(Qt::Key_Delete); }, 0);
    EXPECT_EQ(events, QStringList{"delete"});
}

TEST_F(PanelUi, ShiftKeysOpenTheEditors)
{
    command("Shift+T: LeP, negative kept", [&] {
        type(Qt::Key_T, Qt::ShiftModifier);
        auto *ed = qobject_cast<TMaskEdit *>(p.labelEditor());
        ASSERT_NE(ed, nullptr);
        EXPECT_TRUE(p.editing);
        EXPECT_TRUE(ed->hasFocus());
        // LeP and its maximum in three places each, split by a backslash; the first place starts
        // selected, so typing overwrites from there.
        EXPECT_EQ(ed->text(), QStringLiteral("030\\030"));
        EXPECT_EQ(ed->selectedText(), QStringLiteral("0"));
        // The editor starts 3 pixels left of and above the value, which begins at the label's x
        // 175 plus its 24-pixel indent.
        EXPECT_EQ(ed->geometry(), QRect(175 + 24 - 3, 20 - 3, 50, 22));
        // "-05" overwrites the first field: LeP -5, the maximum of 30 stays, and the name line
        // shows "sterbend".
        typeText("-05");
        EXPECT_EQ(ed->text(), QStringLiteral("-05\\030"));
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.LeP(), -5);
    EXPECT_EQ(p.LePMax(), 30);
    EXPECT_FALSE(p.editing);
    EXPECT_EQ(p.labelEditor(), nullptr);
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel1")->HTMLText(), QStringLiteral("<b>0:</b> Alrik   <I>(sterbend)</I>"));

    command("Shift+U: AuP and maximum", [&] {
        type(Qt::Key_U, Qt::ShiftModifier);
        // Six digits fill both fields, 012 and 035; the mask skips the separator.
        typeText("012035");
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.AuP(), 12);
    EXPECT_EQ(p.AuPMax(), 35);
    command("Shift+E: no minus sign for AsP", [&] {
        type(Qt::Key_E, Qt::ShiftModifier);
        // The minus sign is refused and the 7 overwrites the first place, giving 710, kept even
        // though it is above the maximum of 10.
        typeText("-7");
        EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("710\\010"));
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.AsP(), 710);

    command("Shift+A: AT and PA", [&] {
        type(Qt::Key_A, Qt::ShiftModifier);
        // AT and PA in two places each, in a narrower 40-pixel editor; "1109" gives 11 and 9.
        EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("12:12"));
        EXPECT_EQ(p.labelEditor()->width(), 40);
        typeText("1109");
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.weapon().at, 11);
    EXPECT_EQ(p.weapon().pa, 9);
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel2")->HTMLText(), QStringLiteral("<B>AT/PA</B><IND x=\"40\">11 / 9"));

    // INI base 10 and modifier 2 start as 12 and 10; changing only the base
    // to 11 keeps the modifier: 13 without dice.
    p.setIniMod(2);
    command("Shift+I: INI on release", [&] {
        QTest::keyPress(&host, Qt::Key_I, Qt::ShiftModifier);
        EXPECT_EQ(p.labelEditor(), nullptr);
        QTest::keyRelease(&host, Qt::Key_I, Qt::ShiftModifier);
        ASSERT_NE(p.labelEditor(), nullptr);
        EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("12 (10)"));
        typeText("1211");
        EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("12 (11)"));
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.IniMod(), 2);
    EXPECT_EQ(p.IniBasis(), 11);
    EXPECT_EQ(p.actIni(), 13);

    // Whether Shift counts is decided when I goes down: Shift let go a
    // moment before I still opens the INI editor, and Shift pressed after I
    // went down alone does not.
    command(
        "Shift let go before I",
        [&] {
            MenuScript noMenu({});
            QTest::keyPress(&host, Qt::Key_I, Qt::ShiftModifier);
            QTest::keyRelease(&host, Qt::Key_I);
            EXPECT_TRUE(noMenu.seen.isEmpty());
            ASSERT_NE(p.labelEditor(), nullptr);
            EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("13 (11)"));
            type(Qt::Key_Escape);
        },
        0);
    EXPECT_EQ(p.labelEditor(), nullptr);
    // A press without Shift and a release with it still opens the dice menu; choosing 3 sets the
    // dice.
    command("Shift pressed after I", [&] {
        MenuScript menu({QStringLiteral("&3")});
        QTest::keyPress(&host, Qt::Key_I);
        QTest::keyRelease(&host, Qt::Key_I, Qt::ShiftModifier);
        EXPECT_EQ(menu.seen.size(), 1);
        EXPECT_EQ(p.labelEditor(), nullptr);
    });
    EXPECT_EQ(p.IniDice(), 3);
    // A press with Ctrl opens neither menu nor editor, even with Ctrl released first.
    command(
        "Ctrl+I, Ctrl let go first: nothing",
        [&] {
            MenuScript noMenu({});
            QTest::keyPress(&host, Qt::Key_I, Qt::ControlModifier);
            QTest::keyRelease(&host, Qt::Key_I);
            EXPECT_TRUE(noMenu.seen.isEmpty());
            EXPECT_EQ(p.labelEditor(), nullptr);
        },
        0);

    command("Shift+W: the wound counts at the wounds line", [&] {
        // The dialog changes a wound yet answers mrNo; the changed combatant still counts as one
        // edit.
        dialogs.onEditWounds = [](fight::Combatant &f) {
            f.setWound(4, 1);
            return int(platform::dialogs::mrNo);
        };
        type(Qt::Key_W, Qt::ShiftModifier);
    });
    // The wounds dialog is placed at the top-left corner of the wounds line on the screen.
    EXPECT_EQ(dialogs.lastPoint, p.component<THTMLabel>("HTMLabel10")->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(p.Wunden()[4], 1);
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel10")->HTMLText(), QStringLiteral("<b>Wunden</b> 1"));

    // With no effects there is nothing to choose, so no menu opens and no onEdit comes.
    command("Shift+S without effects: no menu", [&] { type(Qt::Key_S, Qt::ShiftModifier); }, 0);
}

// Values wider than an editor's usual places (INI far below 0 after head
// wounds, a giant's life points, AuP below 0 from a file) are shown whole,
// and leaving the editor without typing keeps them.
TEST_F(PanelUi, ValuesWiderThanTheirPlacesAreShownWholeAndKept)
{
    // Base 9 and modifier -20 give INI -11; the snapshot then loads values the setters are not
    // used for.
    p.setIniBasis(9);
    p.setIniMod(-20);
    TFighterInternalData d = now();
    d.LeP = 1200;
    d.LePMax = 1500;
    d.AuP = -2;
    p.LoadFromInternalData(d);
    auto leave = [&] {
        testsupport::clickThroughWindow(host.elsewhere);
        settle();
        host.setFocus();
    };

    // The base is padded to two places, "09", and the editor grows past its usual 50 pixels;
    // leaving it without typing still counts one onEdit and keeps both values.
    command("INI -11 (9): opened and left", [&] {
        QTest::keyClick(&host, Qt::Key_I, Qt::ShiftModifier);
        ASSERT_NE(p.labelEditor(), nullptr);
        EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("-11 (09)"));
        EXPECT_GT(p.labelEditor()->width(), 50);
        leave();
    });
    EXPECT_EQ(p.IniBasis(), 9);
    EXPECT_EQ(p.IniMod(), -20);
    command("INI typed over the wider places", [&] {
        QTest::keyClick(&host, Qt::Key_I, Qt::ShiftModifier);
        typeText("-1210");
        EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("-12 (10)"));
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.IniBasis(), 10);
    EXPECT_EQ(p.IniMod(), -21);

    // Four-place values are shown whole in both fields and kept when the editor is left.
    command("LeP 1200/1500", [&] {
        type(Qt::Key_T, Qt::ShiftModifier);
        EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("1200\\1500"));
        leave();
    });
    EXPECT_EQ(p.LeP(), 1200);
    EXPECT_EQ(p.LePMax(), 1500);
    // The AuP field shows -2 as "-02".
    command("AuP -2 from a file", [&] {
        type(Qt::Key_U, Qt::ShiftModifier);
        EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("-02\\030"));
        leave();
    });
    EXPECT_EQ(p.AuP(), -2);
    EXPECT_EQ(p.AuPMax(), 30);
}

TEST_F(PanelUi, EditorsCloseAsTheUserLeavesThem)
{
    // Escape drops what was typed: no onEdit, LeP still 30, editing off.
    command("Escape: no change", [&] {
        type(Qt::Key_T, Qt::ShiftModifier);
        typeText("111");
        type(Qt::Key_Escape);
    }, 0);
    EXPECT_EQ(p.LeP(), 30);
    EXPECT_FALSE(p.editing);
    EXPECT_EQ(p.labelEditor(), nullptr);

    command(
        "an emptied plain editor stays open",
        [&] {
            dblClick(p.component<THTMLabel>("HTMLabel8"));
            ASSERT_NE(p.labelEditor(), nullptr);
            // The RS editor starts 3 pixels left of and above x 96 + 20 and y 72.
            EXPECT_EQ(p.labelEditor()->geometry(), QRect(96 + 20 - 3, 72 - 3, 50, 22));
            EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("0"));
            // An emptied editor ignores Return and keeps the focus; the 'x' is refused, so only
            // the 4 remains.
            type(Qt::Key_Backspace);
            type(Qt::Key_Return);
            ASSERT_NE(p.labelEditor(), nullptr);
            EXPECT_TRUE(p.labelEditor()->hasFocus());
            typeText("x4");
            EXPECT_EQ(p.labelEditor()->text(), QStringLiteral("4")); // digits only
        },
        0);
    // Leaving the editor applies its text: one onEdit and RS 4.
    command("leaving applies", [&] {
        testsupport::clickThroughWindow(host.elsewhere);
        settle();
    });
    EXPECT_EQ(p.RS(), 4);
    EXPECT_EQ(p.labelEditor(), nullptr);

    // The name line: the number left of x 20, the name from there on.
    command("the number", [&] {
        // x 5 is left of x 20 on the name line, so the number editor opens, 24 pixels wide.
        dblClick(p.component<THTMLabel>("HTMLabel1"), QPoint(5, 8));
        ASSERT_NE(p.labelEditor(), nullptr);
        EXPECT_EQ(p.labelEditor()->geometry(), QRect(12 - 3, 1, 24, 22));
        type(Qt::Key_Backspace);
        typeText("7");
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.number(), 7);
    command("the name", [&] {
        dblClick(p.component<THTMLabel>("HTMLabel1"), QPoint(25, 8));
        ASSERT_NE(p.labelEditor(), nullptr);
        // The name editor starts 20 pixels further right and ends at 29 + 198 = 227, 20 pixels
        // short of the panel's right edge.
        EXPECT_EQ(p.labelEditor()->geometry(), QRect(12 - 3 + 20, 1, 247 - 29 - 20, 22));
        p.labelEditor()->selectAll();
        // The name is stored as typed; the label escapes its angle brackets.
        typeText("Ork <1>");
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.kname(), QStringLiteral("Ork <1>"));
    EXPECT_EQ(p.component<THTMLabel>("HTMLabel1")->HTMLText(), QStringLiteral("<b>7:</b> Ork &lt;1&gt;"));

    // Opening the editor of another label leaves the first one.
    command("WS, then AT/PA", [&] {
        dblClick(p.component<THTMLabel>("HTMLabel9"));
        p.labelEditor()->selectAll();
        typeText("5");
        dblClick(p.component<THTMLabel>("HTMLabel2"));
        EXPECT_EQ(p.WS(), 5);
        type(Qt::Key_Escape);
    });
    EXPECT_EQ(p.labelEditor(), nullptr);

    // The TP line opens no editor and fires no onEdit.
    command(
        "a label without editor", [&] { dblClick(p.component<THTMLabel>("HTMLabel3")); }, 0);
    EXPECT_EQ(p.labelEditor(), nullptr);
}

TEST_F(PanelUi, APastedTextThatIsNoNumberReportsAndKeepsTheEditorOpen)
{
    // The recorder catches the message requests, so the error is counted and not shown.
    platform::dialogs::ScopedDialogRecorder recorder;
    command("pasted number", [&] {
        dblClick(p.component<THTMLabel>("HTMLabel1"), QPoint(5, 8));
        // setText passes around the key filtering, as a paste would, so a non-number reaches
        // Return.
        p.labelEditor()->setText(QStringLiteral("1x")); // as the context menu's paste would
        type(Qt::Key_Return);
    });
    // Exactly one error, naming the text, and the editor stays open in editing state.
    ASSERT_EQ(recorder.requests.size(), 1);
    EXPECT_EQ(recorder.requests[0].type, platform::dialogs::MsgType::Error);
    EXPECT_TRUE(recorder.requests[0].text.contains(QLatin1String("1x")));
    EXPECT_NE(p.labelEditor(), nullptr);
    EXPECT_TRUE(p.editing);
}

TEST_F(PanelUi, AnUnselectedPanelHandsItsKeysBack)
{
    // An unselected panel hands each key on with the host as sender; the Shift key's own press and
    // release are left out of the log.
    p.setSelected(false);
    QStringList handed;
    p.onExternalKeyDown = [&](QObject *sender, int &key, Qt::KeyboardModifiers m) {
        EXPECT_EQ(sender, &host);
        if (key != Qt::Key_Shift)
            handed.append(QStringLiteral("down %1 %2").arg(key).arg(int(m)));
    };
    p.onExternalKeyUp = [&](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Shift)
            handed.append(QStringLiteral("up %1").arg(key));
    };
    command("keys of an unselected panel", [&] {
        type(Qt::Key_T, Qt::ShiftModifier);
        type(Qt::Key_Delete);
    }, 0);
    // Press and release of each key in order, the modifiers only with the press; Delete has none.
    EXPECT_EQ(handed, (QStringList{QStringLiteral("down %1 %2").arg(int(Qt::Key_T)).arg(int(Qt::ShiftModifier)),
                                   QStringLiteral("up %1").arg(int(Qt::Key_T)),
                                   QStringLiteral("down %1 0").arg(int(Qt::Key_Delete)),
                                   QStringLiteral("up %1").arg(int(Qt::Key_Delete))}));
    EXPECT_EQ(p.labelEditor(), nullptr);
    EXPECT_EQ(events, QStringList());
}

// ---------------------------------------------------------------------------
// Mouse and menus, through the window

TEST_F(PanelUi, ToolButtonsThroughTheWindow)
{
    // The zone dialog puts the wounds in zone 6 this time.
    dialogs.onWoundZone = [](fight::Combatant &f, int n) {
        f.addWounds(6, n);
        return int(mrOk);
    };
    // The effect ends after one action with a message, so counting it down shows the balloon.
    dialogs.onStatus = [](TStatus &s) {
        s = makeStatus(QStringLiteral("Blitz"), 1);
        s.endmsg = QStringLiteral("Blitz vorbei");
        return int(mrOk);
    };
    // The click first selects the panel and then runs the command, giving "select edit".
    p.setSelected(false);
    command("Wu on an unselected panel selects it first",
            [&] { testsupport::clickThroughWindow(p.component<QToolButton>("ToolButton5")); });
    EXPECT_EQ(events, (QStringList{"select", "edit"}));
    EXPECT_EQ(p.Wunden()[6], 1);
    // onSelect only logs, so the panel is selected by hand for the next commands.
    p.setSelected(true);
    command("S", [&] { testsupport::clickThroughWindow(p.component<QToolButton>("ToolButton7")); });
    command("A-: the ending effect's message in the balloon",
            [&] { testsupport::clickThroughWindow(p.component<QToolButton>("ToolButton6")); });
    EXPECT_TRUE(p.statusList().empty());
    EXPECT_TRUE(p.component<platform::TBalloonHint>("BalloonHint1")->Showing());
    // The balloon shows the effect's end message followed by two spaces.
    EXPECT_EQ(p.component<platform::TBalloonHint>("BalloonHint1")->Description(), QStringLiteral("Blitz vorbei  "));
    // (240, 115) lies outside the toolbar, which ends at x 230, so the click reaches the panel
    // itself and only hides the balloon.
    command(
        "a click on the panel hides the balloon",
        [&] { testsupport::clickThroughWindow(p.component<TShape>("Shape1"), QPoint(240, 115)); }, 0);
    EXPECT_FALSE(p.component<platform::TBalloonHint>("BalloonHint1")->Showing());

    // The TP entry opens on the press and already has the focus before the release; 2 TP with RS 0
    // leave LeP 28.
    command("TP: the entry opens on the press", [&] {
        testsupport::pressThroughWindow(p.component<QToolButton>("ToolButton2"));
        ASSERT_NE(p.damageEntry(), nullptr);
        EXPECT_TRUE(p.damageEntry()->hasFocus());
        testsupport::releaseThroughWindow(p.component<QToolButton>("ToolButton2"));
        typeText("2");
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.LeP(), 28);
    command("A&U opens the AuP entry at the same place", [&] {
        testsupport::pressThroughWindow(p.component<QToolButton>("ToolButton3"));
        testsupport::releaseThroughWindow(p.component<QToolButton>("ToolButton3"));
        ASSERT_NE(p.damageEntry(), nullptr);
        // The AuP entry opens at the same point as the TP entry, 36 pixels into the toolbar.
        EXPECT_EQ(p.damageEntry()->pos(), QPoint(17 + 36, 102));
        typeText("3a");
        type(Qt::Key_Return);
    });
    EXPECT_EQ(p.AuP(), 27);
    // The script ends on "12", an item without a submenu, so done() is true once the click
    // returns.
    command("INI: the dice menu", [&] {
        MenuScript menu({QStringLiteral("12")});
        testsupport::clickThroughWindow(p.component<QToolButton>("ToolButton1"));
        EXPECT_TRUE(menu.done());
    });
    EXPECT_EQ(p.IniDice(), 12);
}

TEST_F(PanelUi, LabelsThroughTheWindow)
{
    // Blitz, added second with 2 actions, is listed first in the menus below.
    p.AddStatus(makeStatus(QStringLiteral("Zaubern"), 4));
    p.AddStatus(makeStatus(QStringLiteral("Blitz"), 2));
    dialogs.onEditWounds = [](fight::Combatant &) { return int(platform::dialogs::mrNo); };
    // The dialog changes nothing, yet onEdit comes once and logs "same".
    command("double click on the wounds: the counts, nothing changed",
            [&] { dblClick(p.component<THTMLabel>("HTMLabel10")); });
    EXPECT_EQ(events, (QStringList{"same"}));
    EXPECT_EQ(dialogs.lastPoint, p.component<THTMLabel>("HTMLabel10")->mapToGlobal(QPoint(0, 0)));

    command("double click on the status line: delete the second", [&] {
        // "&Löschen" opens a submenu of the effects; "&1" is Zaubern, so Blitz stays.
        MenuScript menu({QStringLiteral("&Löschen"), QStringLiteral("&1: Zaubern (4)")});
        dblClick(p.component<THTMLabel>("HTMLabel11"));
        ASSERT_EQ(menu.seen.size(), 2);
        EXPECT_EQ(menu.seen[0], (QStringList{"&Löschen", "-", "&0: Blitz (2)", "&1: Zaubern (4)"}));
        EXPECT_EQ(menu.seen[1], (QStringList{"&0: Blitz (2)", "&1: Zaubern (4)"}));
    });
    ASSERT_EQ(p.statusList().size(), 1u);
    EXPECT_EQ(p.statusList()[0].name, QStringLiteral("Blitz"));

    // Any effect opened in the dialog comes back with 9 actions.
    dialogs.onStatus = [](TStatus &s) {
        s.aktionen = 9;
        return int(mrOk);
    };
    // With one effect left, Shift+S shows a menu of effects to edit; choosing it opens the status
    // dialog.
    command("Shift+S: edit", [&] {
        MenuScript menu({QStringLiteral("&0: Blitz (2)")});
        type(Qt::Key_S, Qt::ShiftModifier);
    });
    EXPECT_EQ(p.statusList()[0].aktionen, 9);
    EXPECT_EQ(dialogs.opened.last(), QStringLiteral("edit status Blitz"));

    // A click on a label of an unselected panel only selects it.
    p.setSelected(false);
    command(
        "a click on a label selects", [&] { testsupport::clickThroughWindow(p.component<THTMLabel>("HTMLabel3")); }, 0);
    EXPECT_EQ(events, QStringList{"select"});
}

TEST_F(PanelUi, ActionMenuShowsEachExtraActionOnceAndRunsItsItems)
{
    // Two ticked actions added: the menu lists them after -4 and -8, which start unticked.
    p.AddAction(-3, true);
    p.AddAction(-5, true);
    const QStringList expected = {"INI - &4", "INI - &8", "INI - &3", "INI - &5", "-", "&Hinzufügen"};
    // Run twice to show the added items are removed when the menu closes, so a second opening
    // lists each action once.
    for (int round = 0; round < 2; ++round) {
        command("right click, then Escape", [&] {
            MenuScript menu({QStringLiteral("Zusätzliche Aktionen")});
            rightClick(p.component<THTMLabel>("HTMLabel7"));
            ASSERT_EQ(menu.seen.size(), 2);
            EXPECT_EQ(menu.seen[0], (QStringList{"Zusätzliche Aktionen", "E&xportieren...", "&Entfernen"}));
            EXPECT_EQ(menu.seen[1], expected);
            EXPECT_EQ(menu.ticked[1], (QList<bool>{false, false, true, true, false, false}));
        }, 0);
        // Two of the six items were temporary: four actions remain, counting the separator.
        EXPECT_EQ(p.component<QMenu>("ZustzlicheAktionen1")->actions().size(), 4); // the temporary items are gone
    }
    // The label under the right click opens no editor once the menu is done.
    EXPECT_EQ(p.labelEditor(), nullptr); // a right click is done after the menu

    // The right click on the panel itself, outside the labels, opens the same menu.
    command("INI - 8 ticks on", [&] {
        MenuScript menu({QStringLiteral("Zusätzliche Aktionen"), QStringLiteral("INI - &8")});
        rightClick(p.component<TShape>("Shape1"), QPoint(240, 115));
    });
    EXPECT_NE(p.model().findAction(-8), nullptr);
    command("INI - 5 ticks off", [&] {
        MenuScript menu({QStringLiteral("Zusätzliche Aktionen"), QStringLiteral("INI - &5")});
        rightClick(p.component<THTMLabel>("HTMLabel2"));
        // Index 1 is INI - &8, ticked by the command before; choosing INI - &5 removes that
        // action.
        EXPECT_EQ(menu.ticked[1][1], true);
    });
    EXPECT_EQ(p.model().findAction(-5), nullptr);

    // The cursor is parked away from the menu so that the check below can tell the click point
    // from this position.
    QCursor::setPos(p.mapToGlobal(QPoint(100, 100)));
    dialogs.onAddAction = [](int &v) {
        v = -11;
        return int(mrOk);
    };
    QPoint chosenAt;
    command("Hinzufügen: the dialog where the item was chosen", [&] {
        MenuScript menu({QStringLiteral("Zusätzliche Aktionen"), QStringLiteral("&Hinzufügen")});
        // The Menu key through FrameKeyUp opens the same context menu from the keyboard.
        int key = Qt::Key_Menu;
        p.FrameKeyUp(&host, key, {});
        chosenAt = menu.lastClick;
    });
    EXPECT_NE(chosenAt, p.mapToGlobal(QPoint(100, 100)));
    // The add-action dialog appears 30 pixels above the point where the item was clicked.
    EXPECT_EQ(dialogs.lastPoint, chosenAt - QPoint(0, 30));
    EXPECT_NE(p.model().findAction(-11), nullptr);

    // Undo takes -4 back: its item shows unticked.
    const TFighterInternalData before = now();
    // Loading the earlier snapshot takes -4 back out, as an undo would.
    p.AddAction(-4, true);
    p.LoadFromInternalData(before);
    command("after undo", [&] {
        MenuScript menu({QStringLiteral("Zusätzliche Aktionen")});
        rightClick(p.component<THTMLabel>("HTMLabel2"));
        // -11 appears as "INI - 11", without an ampersand, while the one-digit values keep theirs.
        EXPECT_EQ(menu.seen[1], (QStringList{"INI - &4", "INI - &8", "INI - &3", "INI - 11", "-", "&Hinzufügen"}));
        EXPECT_EQ(menu.ticked[1][0], false);
    }, 0);

    // An empty file name cancels the export: no onEdit, and the save dialog was offered
    // "Alrik.xml".
    dialogs.onExportName = [](const QString &, int &) { return QString(); };
    command("Exportieren asks for the file", [&] {
        MenuScript menu({QStringLiteral("E&xportieren...")});
        rightClick(p.component<THTMLabel>("HTMLabel2"));
    }, 0);
    EXPECT_EQ(dialogs.opened.last(), QStringLiteral("save Alrik.xml"));

    // Entfernen calls onDelete only, so no onEdit is expected.
    command("Entfernen", [&] {
        MenuScript menu({QStringLiteral("&Entfernen")});
        rightClick(p.component<THTMLabel>("HTMLabel2"));
    }, 0);
    EXPECT_EQ(events, QStringList{"delete"});
}

} // namespace
