// A window opened at a point of the screen: moved up and left as far as
// needed to lie wholly on the screen, frame included.

#include "platform/screenplacement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ScreenPlacement, AWindowIsMovedUpAndLeftAsFarAsNeeded)
{
    const QRect area(0, 0, 1024, 740); // a screen above a task bar
    const QSize size(100, 200);
    const struct {
        QPoint wanted, expected;
    } cases[] = {
        {{300, 300}, {300, 300}},  // room enough
        {{924, 540}, {924, 540}},  // just fits at the bottom right
        {{925, 541}, {924, 540}},  // one pixel over each edge
        {{1000, 700}, {924, 540}}, // the lowest row of panels
        {{500, 900}, {500, 540}},  // below the screen
        {{-20, -5}, {0, 0}},       // never above or left of it
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::fittedTopLeft(c.wanted, size, area), c.expected) << c.wanted.x() << "," << c.wanted.y();
    // Taller than the screen: its top stays on it.
    EXPECT_EQ(platform::fittedTopLeft({10, 400}, QSize(100, 900), area), QPoint(10, 0));
}

TEST(ScreenPlacement, ADialogOpenedNearTheScreensCornerLiesOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dlg;
    dlg.setFixedSize(85, 180);
    platform::openAt(&dlg, area.bottomRight() - QPoint(10, 10));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(area.contains(dlg.frameGeometry())) << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y();
    EXPECT_EQ(dlg.frameGeometry().bottomRight(), area.bottomRight());

    // Where there is room it opens at the point.
    QDialog other;
    other.setFixedSize(85, 180);
    platform::openAt(&other, area.topLeft() + QPoint(40, 30));
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    EXPECT_EQ(other.frameGeometry().topLeft(), area.topLeft() + QPoint(40, 30));
}

} // namespace
