// The column of collapsible panels: panels stacked in their heights, a click
// on a header collapses and expands, the events, the scroll bar only with
// automatic scrolling, and headers in the visual style's colours.

#include "components/categorypanelgroup.h"
#include "platform/styles.h"
#include "widgettestsupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QStringList>
#include <QtTest/QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Colours within a few steps of each other: the header's gradient moves
// away from its base colour from the first row on.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

class PanelGroup : public ::testing::Test {
protected:
    void SetUp() override
    {
        group.resize(200, 300);
        first = group.addPanel(QStringLiteral("&Erstes"), 120);
        second = group.addPanel(QStringLiteral("Zweites"), 100);
        first->OnCollapse = [this](QObject *s) { events << QStringLiteral("collapse ") + s->objectName(); };
        first->OnExpand = [this](QObject *s) { events << QStringLiteral("expand ") + s->objectName(); };
        first->setObjectName(QStringLiteral("first"));
        group.show();
        QApplication::setActiveWindow(&group);
    }

    TMyCategoryPanelGroup group;
    TMyCategoryPanel *first = nullptr;
    TMyCategoryPanel *second = nullptr;
    QStringList events;
};

TEST_F(PanelGroup, PanelsStackInTheirHeightsAndAHeaderClickFoldsThem)
{
    EXPECT_EQ(first->geometry(), QRect(1, 1, 198, 120));
    EXPECT_EQ(second->geometry(), QRect(1, 122, 198, 100));
    EXPECT_EQ(first->client()->geometry(),
              QRect(0, TMyCategoryPanel::kHeaderHeight, 198, 120 - TMyCategoryPanel::kHeaderHeight));

    testsupport::clickThroughWindow(first->header());
    EXPECT_TRUE(first->Collapsed());
    EXPECT_FALSE(first->client()->isVisible());
    EXPECT_EQ(first->height(), TMyCategoryPanel::kHeaderHeight);
    EXPECT_EQ(second->y(), 1 + TMyCategoryPanel::kHeaderHeight + 1);
    // A click on the client area of the second panel folds nothing.
    testsupport::clickThroughWindow(second->client());
    EXPECT_FALSE(second->Collapsed());

    testsupport::clickThroughWindow(first->header());
    first->Expand(); // already open: no second event
    EXPECT_EQ(events, (QStringList{"collapse first", "expand first"}));
    EXPECT_EQ(second->y(), 122);

    second->setExpandedHeight(300 - 120 - 3);
    EXPECT_EQ(second->geometry().bottom() + 1 + 1, 300);
}

TEST_F(PanelGroup, ScrollsOnlyWithAutomaticScrolling)
{
    second->setExpandedHeight(400);
    QApplication::processEvents();
    EXPECT_TRUE(group.AutoScroll());
    EXPECT_TRUE(group.verticalScrollBar()->isVisible());
    group.setAutoScroll(false);
    QApplication::processEvents();
    EXPECT_FALSE(group.verticalScrollBar()->isVisible());
    EXPECT_EQ(first->width(), 198);
}

TEST_F(PanelGroup, HeadersTakeTheStylesCategoryColoursAndHotUnderTheMouse)
{
    platform::TStyleManager::setStyle(QStringLiteral("Golden Graphite 2"));
    const platform::TCustomStyle &s = platform::StyleServices();
    const QColor normal = s.GetStyleColor(platform::scCategoryButtonsGradientBase);
    const QColor hot = s.GetStyleColor(platform::scButtonHot).lighter(115);
    ASSERT_FALSE(near(normal, hot));
    QImage img = testsupport::grab(first->header());
    // Near the top edge, inside the rounded rim, the gradient starts.
    EXPECT_TRUE(near(img.pixelColor(img.width() / 2, 2), normal))
        << img.pixelColor(img.width() / 2, 2).name().toStdString();

    testsupport::moveThroughWindow(first->header());
    EXPECT_TRUE(first->header()->underMouse());
    img = testsupport::grab(first->header());
    EXPECT_TRUE(near(img.pixelColor(img.width() / 2, 2), hot))
        << img.pixelColor(img.width() / 2, 2).name().toStdString();
    platform::TStyleManager::setStyle(QStringLiteral("Windows"));
}

} // namespace
