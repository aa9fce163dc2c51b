/*
 * Tests for TBalloonHint, a top-level balloon with a stem that points at a screen position or at a
 * place inside a widget. A fixture builds the balloon as a child of a plain owner widget, with a
 * title, a text and no delay. Each test then calls ShowHint and checks the balloon's geometry
 * against the point, and whether it stays up or goes away. Showing() reports a hint that is due,
 * while isVisible() becomes true only once the delay has passed.
 */
#include "platform/balloonhint.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class Balloon : public ::testing::Test {
protected:
    // A delay of zero lets ShowHint make the balloon visible at once, which most tests check right
    // after the call.
    Balloon()
    {
        balloon.setTitle(QStringLiteral("Fehler"));
        balloon.setDescription(QStringLiteral("Der Dienst Beratung ist nur Dschinnen und elementaren Meistern möglich!"));
        balloon.setDelay(0);
    }
    // Available geometry leaves out panels and taskbars, so every point the tests pick lies where
    // the balloon may go.
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QWidget owner;
    // Declared after owner, so it is destroyed first and the owner never deletes a member it does
    // not own.
    platform::TBalloonHint balloon{&owner};
};

TEST_F(Balloon, PointsAtThePlaceFromBelow)
{
    const QPoint at = screen().center();
    balloon.ShowHint(at);
    ASSERT_TRUE(balloon.isVisible());
    EXPECT_TRUE(balloon.isWindow());
    EXPECT_EQ(balloon.Anchor(), at);
    const QRect g = balloon.geometry();
    // The stem points up from below, so the balloon's top edge lies on the anchor's row.
    EXPECT_EQ(g.top(), at.y());
    EXPECT_LT(g.left(), at.x());
    EXPECT_GT(g.right(), at.x());
    // Room for the title and both lines of the text.
    EXPECT_GT(g.height(), 2 * QFontMetrics(balloon.font()).height());
}

TEST_F(Balloon, StandsAboveAPlaceAtTheBottomOfTheScreen)
{
    const QPoint at(screen().center().x(), screen().bottom() - 2);
    balloon.ShowHint(at);
    ASSERT_TRUE(balloon.isVisible());
    // QRect::bottom() is the last row inside, so a bottom one row above the point means the
    // balloon ends exactly at it.
    EXPECT_EQ(balloon.geometry().bottom() + 1, at.y());
}

TEST_F(Balloon, StaysOnTheScreenAtItsRightEdge)
{
    balloon.ShowHint(QPoint(screen().right(), screen().center().y()));
    EXPECT_LE(balloon.geometry().right(), screen().right());
}

TEST_F(Balloon, WaitsForItsDelayAndCanBeCalledOff)
{
    balloon.setDelay(200);
    balloon.ShowHint(screen().center());
    EXPECT_TRUE(balloon.Showing());
    // With 200 ms still to wait, the hint counts as showing but is not on screen yet.
    EXPECT_FALSE(balloon.isVisible());
    balloon.HideHint();
    EXPECT_FALSE(balloon.Showing());
}

TEST_F(Balloon, AClickPutsItAway)
{
    balloon.ShowHint(screen().center());
    ASSERT_TRUE(balloon.isVisible());
    QTest::mouseClick(&balloon, Qt::LeftButton, Qt::NoModifier, QPoint(balloon.width() / 2, balloon.height() / 2));
    EXPECT_FALSE(balloon.Showing());
}

// Pointing at a place of a widget: it stays while the widget shows that
// place where the stem points, and goes when the widget moves away, the
// place is cut off, the widget hides or its window loses the focus.
TEST_F(Balloon, PointingAtAWidgetGoesWhenThePlaceNoLongerShows)
{
    QWidget window;
    window.resize(300, 200);
    auto *page = new QWidget(&window);
    page->setGeometry(0, 0, 300, 200);
    auto *label = new QWidget(page);
    label->setGeometry(20, 100, 100, 20);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QPoint local(10, 4);
    const auto show = [&] {
        balloon.ShowHint(label, local);
        // True only if the balloon came up pointing at exactly the label's place in screen
        // coordinates.
        return balloon.isVisible() && balloon.Anchor() == label->mapToGlobal(local);
    };
    const struct {
        const char *what;
        std::function<void()> act;
        bool stays;
    } cases[] = {
        {"placed anew where it was", [&] { label->move(20, 100); }, true},
        {"the page grows", [&] { page->resize(300, 260); }, true},
        {"the label moves (its page scrolls)", [&] { label->move(20, 90); }, false},
        {"the page moves", [&] { page->move(0, -5); }, false},
        {"the page shrinks over the place", [&] { page->resize(300, 100); }, false},
        {"the label hides", [&] { label->hide(); }, false},
        {"the window loses the focus",
         [&] {
             // The other window is destroyed when this lambda ends, but the focus has already left
             // the test window.
             QWidget other;
             other.show();
             other.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
         },
         false},
    };
    for (const auto &c : cases) {
        // Each case starts from the same layout, a shown label and an active window, because the
        // case before may have changed all three.
        page->setGeometry(0, 0, 300, 200);
        label->setGeometry(20, 100, 100, 20);
        label->show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(show()) << c.what;
        c.act();
        EXPECT_EQ(balloon.Showing(), c.stays) << c.what;
    }
}

TEST_F(Balloon, GoesWithItsOwner)
{
    auto *owner = new QWidget;
    auto *b = new platform::TBalloonHint(owner);
    // A QPointer turns null when its object is deleted, so deleting the owner can be checked
    // without touching freed memory.
    QPointer<platform::TBalloonHint> watch(b);
    delete owner;
    EXPECT_TRUE(watch.isNull());
}

} // namespace
