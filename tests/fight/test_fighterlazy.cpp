// The fight tab's panels are drawn from their combatants until they are
// first used: such a panel must look exactly like a built one, in every
// style and state, and the first hover, click or key through the window
// must reach it as it reaches a built one.

#include "components/flowscrollbox.h"
#include "components/htmlabel.h"
#include "fight/combatant.h"
#include "fight/fighter.h"
#include "fight/framekampf.h"
#include "fighttestsupport.h"
#include "platform/styles.h"
#include "widgettestsupport.h"

#include <QApplication>
#include <QScreen>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using fight::Combatant;
using fighttest::tmpl;

TStatus status(const QString &name, int actions, bool canFight = true)
{
    return TStatus{.name = name,
                   .aktionen = actions,
                   .inimod = 2,
                   .atmod = 1,
                   .pamod = 3,
                   .canfight = canFight,
                   .endmsg = QStringLiteral("Vorbei."),
                   .zfw = 0,
                   .zfp = 0};
}

// Combatants in the states a panel shows differently.
std::vector<TFighterInternalData> combatants()
{
    std::vector<TFighterInternalData> out;
    const auto add = [&](const TFighterData &t, const std::function<void(TFighterInternalData &)> &change) {
        Combatant c;
        c.LoadFromFighterData(t);
        TFighterInternalData d = c.CreateInternalData();
        change(d);
        out.push_back(d);
    };
    add(tmpl(QStringLiteral("Alrik"), 12), [](auto &) {});
    add(tmpl(QStringLiteral("Ungeheuer mit einem sehr langen Namen, länger als die Zeile"), 8, {-4, -8}),
        [](auto &d) { d.AsPMax = d.AsP = 40; });
    add(tmpl(QStringLiteral("Ork"), 10), [](auto &d) {
        d.LeP = -3;
        d.AuP = 2;
        d.Wunden = TWunden{1, 0, 2, 0, 3, 0, 0, 1};
    });
    add(tmpl(QStringLiteral("Hexe"), 14, {-4}, {.aup = 25, .asp = 30}), [](auto &d) {
        d.StatusArray = {status(QStringLiteral("Betäubt"), 3, false), status(QStringLiteral("Armatrutz"), 12)};
        d.Wunden = TWunden{0, 1, 0, 0, 0, 0, 1, 0};
        d.IniDice = 6;
        d.ActionArray[0].available = false;
    });
    return out;
}

class LazyPanels : public ::testing::Test {
protected:
    void TearDown() override
    {
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::TStyleManager::setStyle(QStringLiteral("Windows"));
    }

    void makeTab()
    {
        tab = std::make_unique<TframeKampf>();
        tab->resize(1100, 650);
        tab->show();
        QApplication::setActiveWindow(tab.get());
        for (const TFighterInternalData &d : combatants())
            tab->AddFighterSnapshot(&d);
        QApplication::processEvents();
    }

    // The panel at index as the tab holds it, not built by asking.
    TFighter *panel(int index) const { return static_cast<TFighter *>(tab->panels()[index]); }
    // The drawing panel, built: where a component of an unbuilt panel lies.
    TFighter *drawing() const { return tab->findChild<TFighter *>(QStringLiteral("drawingPanel")); }
    QPoint centreOf(const std::function<QWidget *(TFighter *)> &component) const
    {
        QWidget *w = component(drawing());
        return w->mapTo(drawing(), w->rect().center());
    }
    // What the window shows where the panel stands: what the window system
    // got from the window's own painting.
    QImage seen(TFighter *p) const
    {
        tab->repaint();
        const QRect r(p->mapTo(tab.get(), QPoint(0, 0)), p->size());
        return QGuiApplication::primaryScreen()->grabWindow(tab->winId(), r.x(), r.y(), r.width(), r.height()).toImage();
    }

    std::unique_ptr<TframeKampf> tab;
};

TEST_F(LazyPanels, AnUnbuiltPanelLooksAsABuiltOneInEveryStyle)
{
    for (const QString &style : platform::TStyleManager::styleNames()) {
        SCOPED_TRACE(style.toStdString());
        platform::TStyleManager::setStyle(style);
        makeTab();
        tab->FighterSelect(panel(1));
        for (int i = 0; i < tab->panelCount(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_FALSE(panel(i)->isBuilt());
            const QImage drawn = seen(panel(i));
            panel(i)->ensureBuilt();
            QApplication::processEvents();
            EXPECT_EQ(drawn, seen(panel(i)));
        }
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(LazyPanels, AfterAStyleChangeAndChangesOfTheCombatantStillAlike)
{
    platform::TStyleManager::setStyle(QStringLiteral("Iceberg Classico"));
    makeTab();
    // A twin of the tab whose panels are all built.
    TframeKampf twin;
    twin.resize(tab->size());
    twin.show();
    for (int i = 0; i < tab->panelCount(); ++i) {
        const TFighterInternalData d = panel(i)->CreateInternalData();
        twin.AddFighterSnapshot(&d);
        twin.panel(i)->ensureBuilt();
    }
    const auto alike = [&](const char *what) {
        QApplication::processEvents();
        for (int i = 0; i < tab->panelCount(); ++i) {
            ASSERT_FALSE(panel(i)->isBuilt()) << what;
            EXPECT_EQ(panel(i)->grab().toImage(), twin.panel(i)->grab().toImage()) << what << " " << i;
        }
    };
    for (const char *style : {"Golden Graphite 2", "Cobalt XEMedia", "Windows"}) {
        platform::TStyleManager::setStyle(QString::fromLatin1(style));
        tab->RefreshStyle();
        twin.RefreshStyle();
        alike(style);
    }
    // A panel that comes after the change has the style's colours too.
    for (TframeKampf *t : {tab.get(), &twin}) {
        const TFighterData d = tmpl(QStringLiteral("Neu"), 9);
        t->AddFighter(&d);
    }
    twin.panel(twin.panelCount() - 1)->ensureBuilt();
    alike("a panel added");
    // Changes the fight makes (edits, as the multi edit makes them) and a
    // selection.
    for (TframeKampf *t : {tab.get(), &twin}) {
        t->fight().edit(2, fight::commands::addStatus(status(QStringLiteral("Blitz"), 2)));
        t->fight().edit(3, fight::commands::setValues([](Combatant &c) { c.setLeP(c.LeP() - 9); }));
        t->FighterSelect(static_cast<TFighter *>(t->panels()[3]));
    }
    alike("after changes");
}

TEST_F(LazyPanels, TheFirstClickOnAToolButtonWorksAtOnce)
{
    makeTab();
    TFighter *hexe = panel(3);
    ASSERT_FALSE(hexe->isBuilt());
    tab->FighterSelect(panel(0));
    // "A-" counts the status effects down; the press builds the panel and
    // the click reaches the button under it.
    testsupport::clickThroughWindow(
        hexe, centreOf([](TFighter *f) -> QWidget * { return f->component<QToolButton>("ToolButton6"); }));
    EXPECT_TRUE(hexe->isBuilt());
    EXPECT_EQ(tab->selected(), hexe);
    ASSERT_EQ(hexe->statusList().size(), 2u);
    EXPECT_EQ(hexe->statusList()[0].aktionen, 2);
    EXPECT_FALSE(panel(1)->isBuilt());
    EXPECT_FALSE(panel(2)->isBuilt());

    // A press that reaches the panel itself before anything built it goes
    // on to the component under it: "TP" opens the damage entry.
    const QPoint tp = centreOf([](TFighter *f) -> QWidget * { return f->component<QToolButton>("ToolButton2"); });
    QTest::mouseClick(panel(1), Qt::LeftButton, Qt::NoModifier, tp);
    EXPECT_TRUE(panel(1)->isBuilt());
    ASSERT_NE(panel(1)->damageEntry(), nullptr);
    EXPECT_TRUE(panel(1)->damageEntry()->hasFocus());
}

TEST_F(LazyPanels, ADoubleClickOnAnUnbuiltPanelOpensTheEditorAsOnABuiltOne)
{
    makeTab();
    for (TFighter *p : {panel(0), panel(2)}) {
        if (p == panel(2))
            p->ensureBuilt();
        const QPoint lep = centreOf([](TFighter *f) -> QWidget * { return f->component<THTMLabel>("HTMLabel4"); });
        QTest::mouseDClick(tab->windowHandle(), Qt::LeftButton, Qt::NoModifier, p->mapTo(tab.get(), lep));
        QLineEdit *editor = p->labelEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->hasFocus());
        EXPECT_EQ(editor->property("Tag").toInt(), 4); // LeP
        QTest::keyClick(tab->windowHandle(), Qt::Key_Escape);
        QApplication::processEvents();
    }
}

TEST_F(LazyPanels, HoverAndHintsReachAnUnbuiltPanel)
{
    makeTab();
    TFighter *ork = panel(2);
    const QPoint wounds = centreOf([](TFighter *f) -> QWidget * { return f->component<THTMLabel>("HTMLabel10"); });
    const QString hint = testsupport::hintThroughWindow(ork, wounds);
    EXPECT_TRUE(ork->isBuilt());
    EXPECT_EQ(hint, ork->component<THTMLabel>("HTMLabel10")->toolTip());
    EXPECT_FALSE(hint.isEmpty());
    // A panel the mouse only passes over is built as well; the others not.
    testsupport::moveThroughWindow(panel(1), QPoint(5, 5));
    EXPECT_TRUE(panel(1)->isBuilt());
    EXPECT_FALSE(panel(0)->isBuilt());
}

TEST_F(LazyPanels, KeysReachTheSelectedUnbuiltPanel)
{
    makeTab();
    tab->FighterSelect(panel(3));
    tab->FlowScrollBox1->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(panel(3)->isBuilt());
    QTest::keyClick(tab->windowHandle(), Qt::Key_A);
    EXPECT_EQ(panel(3)->statusList()[0].aktionen, 2);
    QTest::keyClick(tab->windowHandle(), Qt::Key_Up);
    ASSERT_EQ(tab->selected(), panel(2));
    EXPECT_FALSE(panel(2)->isBuilt());
    QTest::keyClick(tab->windowHandle(), Qt::Key_T, Qt::ShiftModifier);
    ASSERT_NE(panel(2)->labelEditor(), nullptr);
    EXPECT_TRUE(panel(2)->labelEditor()->hasFocus());
}

} // namespace
