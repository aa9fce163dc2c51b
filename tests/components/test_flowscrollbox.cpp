// The flowing scroll box: its column-first layout, focus, keys and events.
#include "components/flowscrollbox.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A window with a box and n children of one size in it.
struct BoxFixture {
    // Owns the whole widget tree: the box is parented to it and the children end up beneath the
    // box, so all of them go when the fixture does.
    std::unique_ptr<QWidget> window;
    TFlowScrollBox *box = nullptr;

    // Sizes the window 40 pixels larger than the box, so the box placed at (20, 20) has a 20 pixel
    // margin on every side. Spacing is set before any child is added, so the first layout already
    // uses it. With n of 0 and an empty childSize the box gets no cell size at all.
    BoxFixture(QSize boxSize, int spacing, QSize childSize, int n)
        : window(std::make_unique<QWidget>())
    {
        window->resize(boxSize.width() + 40, boxSize.height() + 40);
        box = new TFlowScrollBox(window.get());
        box->setObjectName(QStringLiteral("FlowScrollBox1"));
        box->setGeometry(QRect(QPoint(20, 20), boxSize));
        box->setSpacing(spacing);
        for (int i = 0; i < n; ++i)
            addChild(childSize);
        window->show();
    }

    // The label starts without a parent. AddChild takes it in and lays it out at once, as the
    // position checks right after adding show. Captions count up from the box's current child
    // count, so the first child reads 1.
    QLabel *addChild(QSize size)
    {
        auto *child = new QLabel(QStringLiteral("Kämpfer %1").arg(box->childrenCount() + 1));
        child->resize(size);
        box->AddChild(child);
        return child;
    }

    // Positions are each child's own pos(), relative to the widget that holds the children inside
    // the viewport rather than to the box. They follow the order of the box's child list, which is
    // the column-first fill order.
    std::vector<QPoint> positions() const
    {
        std::vector<QPoint> p;
        for (QWidget *c : box->children())
            p.push_back(c->pos());
        return p;
    }

    // Key and focus tests need this window to be the active one, or the focus checks that follow
    // would fail for an unrelated reason.
    void activate() const
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

using Points = std::vector<QPoint>;

// One layout case: the box size, how many 200 x 100 children go in, the rowCount the box must
// report and each child's expected position. The name becomes the test's suffix.
struct LayoutCase {
    const char *name;
    QSize box;
    int n;
    int rows;
    Points positions;
};

class FlowScrollBoxLayout : public ::testing::TestWithParam<LayoutCase> {};

// Children 200 x 100 with spacing 7: cells 214 x 114.
TEST_P(FlowScrollBoxLayout, ChildrenFillColumnsFromTheTop)
{
    // Spacing 7 shows as the 7 pixel offset of the first cell and as the 214 and 114 pixel pitch
    // between columns and rows.
    const LayoutCase &c = GetParam();
    BoxFixture f(c.box, 7, QSize(200, 100), c.n);
    EXPECT_EQ(f.box->rowCount(), c.rows);
    EXPECT_EQ(f.box->childrenCount(), c.n);
    EXPECT_EQ(f.positions(), c.positions);
    // an explicit layout gives the same
    f.box->ReAlign();
    EXPECT_EQ(f.positions(), c.positions);
}

// Rows are the box height div 114, and columns the width div 214, at least one. If all n fit into
// rows x columns, rowCount is that row count. Otherwise ten pixels are kept for the scroll bar and
// the columns take ceil(n / columns) rows. For 460 x 250 the box has 2 x 2 cells, so four fit.
// Five give (460 - 10) div 214 = 2 columns of three. At 437 wide, (437 - 10) div 214 = 1 column of
// five.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowScrollBoxLayout,
    ::testing::Values(
        // one column of two rows holds two; the third needs a column of three
        LayoutCase{"ThreeInOneColumn", {245, 269}, 3, 3, {{7, 7}, {7, 121}, {7, 235}}},
        // 2 x 2 hold four, a fifth makes columns of three
        LayoutCase{"FiveInTwoColumns", {460, 250}, 5, 3, {{7, 7}, {7, 121}, {7, 235}, {221, 7}, {221, 121}}},
        LayoutCase{"FourFitTwoByTwo", {460, 250}, 4, 2, {{7, 7}, {7, 121}, {221, 7}, {221, 121}}},
        // not all fit: the 10 pixels for the scroll bar cost the second column
        LayoutCase{"ScrollBarTakesAColumn",
                   {437, 250},
                   5,
                   5,
                   {{7, 7}, {7, 121}, {7, 235}, {7, 349}, {7, 463}}},
        // narrower than a cell: still one column
        LayoutCase{"NarrowerThanACell", {100, 300}, 3, 3, {{7, 7}, {7, 121}, {7, 235}}},
        LayoutCase{"NarrowAndAllFit", {100, 300}, 2, 2, {{7, 7}, {7, 121}}}),
    [](const ::testing::TestParamInfo<LayoutCase> &i) { return std::string(i.param.name); });

TEST(FlowScrollBox, RowsWithoutChildrenAndBeforeTheCellSizeIsKnown)
{
    // no cell size yet: nothing is laid out
    BoxFixture f(QSize(245, 269), 7, QSize(), 0);
    f.box->ReAlign();
    EXPECT_EQ(f.box->rowCount(), 0);
    // a box lower than one cell has no row
    f.box->setChildWidth(200);
    f.box->setChildHeight(100);
    // 100 is below the 114 pixel row pitch, so not one row fits.
    f.box->resize(245, 100);
    EXPECT_EQ(f.box->rowCount(), 0);
    // Resizing alone lays out again: 269 div 114 gives 2 rows, with no child needed.
    f.box->resize(245, 269);
    EXPECT_EQ(f.box->rowCount(), 2);
}

TEST(FlowScrollBox, TheFirstChildFixesTheCellSize)
{
    BoxFixture f(QSize(460, 250), 7, QSize(200, 100), 1);
    EXPECT_EQ(f.box->childWidth(), 200);
    EXPECT_EQ(f.box->childHeight(), 100);
    // This child is bigger than the cell, yet it is placed in the next cell down as if it were 200
    // x 100, because the cell size comes from the first child only.
    QLabel *big = f.addChild(QSize(300, 150));
    EXPECT_EQ(f.box->childWidth(), 200);
    EXPECT_EQ(big->size(), QSize(300, 150)); // sizes of children stay
    EXPECT_EQ(big->pos(), QPoint(7, 121));
    EXPECT_EQ(big->parentWidget()->parentWidget(), f.box->viewport());

    // sizes set beforehand are kept; spacing 10 by default
    TFlowScrollBox box;
    box.resize(300, 300);
    EXPECT_EQ(box.spacing(), 10);
    EXPECT_TRUE(box.autoRealignOnResize());
    box.setChildWidth(50);
    box.setChildHeight(40);
    auto *child = new QLabel;
    child->resize(80, 80);
    // A cell size set before the first child wins over the child's 80 x 80, and the child lands at
    // (10, 10), the default spacing.
    box.AddChild(child);
    EXPECT_EQ(box.childWidth(), 50);
    EXPECT_EQ(child->pos(), QPoint(10, 10));
}

TEST(FlowScrollBox, RemovingAChildAndLayingOutAgain)
{
    BoxFixture f(QSize(460, 250), 7, QSize(200, 100), 5);
    // The entry is taken out of the box's own list before the widget is deleted, so the list holds
    // no pointer to the freed child when ReAlign walks it.
    QWidget *second = f.box->children()[1];
    f.box->children().removeAt(1);
    delete second;
    // Four children now fit 2 x 2 in 460 x 250, so the rows drop back to 2 and the former third
    // child moves up into the second slot of the first column.
    f.box->ReAlign();
    EXPECT_EQ(f.box->childrenCount(), 4);
    EXPECT_EQ(f.box->rowCount(), 2);
    EXPECT_EQ(f.positions(), (Points{{7, 7}, {7, 121}, {221, 7}, {221, 121}}));
}

TEST(FlowScrollBox, ResizingLaysOutAgainBeforeOnResize)
{
    BoxFixture f(QSize(460, 250), 7, QSize(200, 100), 5);
    std::vector<int> rowsSeen;
    // OnResize sees rowCount after the new layout. At 700 wide, 700 div 214 = 3 columns of 2 rows
    // hold all 5, so it records 2, and the fifth child sits at 7 + 2 * 214 = 435 in the top row.
    f.box->OnResize = [&](QObject *sender) {
        EXPECT_EQ(sender, f.box);
        rowsSeen.push_back(f.box->rowCount());
    };
    f.box->resize(700, 250); // three columns of two
    EXPECT_EQ(rowsSeen, (std::vector<int>{2}));
    EXPECT_EQ(f.box->children()[4]->pos(), QPoint(435, 7));

    // With relayout on resize turned off, OnResize still fires, but rows and positions stay those
    // of the 700 wide layout.
    f.box->setAutoRealignOnResize(false);
    f.box->resize(245, 269);
    EXPECT_EQ(rowsSeen, (std::vector<int>{2, 2}));
    EXPECT_EQ(f.box->children()[4]->pos(), QPoint(435, 7));
}

TEST(FlowScrollBox, TheScrollRangeReachesTheLastChild)
{
    // One column of three in a box two cells high makes the content taller than the viewport, so
    // there is a range to scroll.
    BoxFixture f(QSize(245, 269), 7, QSize(200, 100), 3);
    QScrollBar *bar = f.box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // the last child's bottom stands at the bottom of the visible area
    QWidget *last = f.box->children()[2];
    const QPoint shown = last->mapTo(f.box->viewport(), QPoint(0, 0));
    // The child's viewport y is its layout y minus the scroll value. At the maximum its bottom
    // meets the viewport's bottom exactly, so no spacing is added below the last child.
    EXPECT_EQ(shown.y(), 235 - bar->value());
    EXPECT_EQ(shown.y() + last->height(), f.box->viewport()->height());
    EXPECT_EQ(f.box->horizontalScrollBar()->maximum(), 0);
}

TEST(FlowScrollBox, APressOnTheBoxFocusesItBeforeOnMouseDown)
{
    BoxFixture f(QSize(460, 250), 7, QSize(200, 100), 3);
    auto *other = new QPushButton(QStringLiteral("Anderes"), f.window.get());
    other->move(0, 0);
    other->show();
    f.activate();
    other->setFocus();
    std::vector<std::string> events;
    f.box->OnMouseDown = [&](QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
        EXPECT_EQ(sender, f.box);
        // The handler checks the focus, so the box must take the focus before it raises
        // OnMouseDown.
        EXPECT_TRUE(f.box->hasFocus());
        events.push_back(std::to_string(int(button)) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    QWindow *w = f.window->windowHandle();
    // Click points are given in viewport coordinates and mapped into the window, because the
    // clicks go to the QWindow. OnMouseDown reports x and y in those same viewport coordinates.
    const QPoint frame = f.box->viewport()->mapTo(f.window.get(), QPoint(0, 0));

    // on a child: the child's, not the box's
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, frame + QPoint(50, 50));
    // A press on the label at (50, 50) in the first cell neither reaches OnMouseDown nor moves the
    // focus.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(other->hasFocus());

    // between the children and beside them
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, frame + QPoint(3, 112));
    EXPECT_TRUE(f.box->hasFocus());
    // (3, 112) lies left of the first column's x of 7 and in the row gap from 107 to 121. (430,
    // 20) lies right of the second column, which ends at 221 + 200 = 421. Qt numbers the left and
    // right buttons 1 and 2, which gives the recorded strings.
    QTest::mouseClick(w, Qt::RightButton, Qt::NoModifier, frame + QPoint(430, 20));
    EXPECT_EQ(events, (std::vector<std::string>{"1 3,112", "2 430,20"}));
}

TEST(FlowScrollBox, EveryKeyReachesTheKeyEvents)
{
    // The dialog would give these keys their usual meaning: Return would click the default OK and
    // accept, Escape would reject, Tab would move the focus and the arrows would scroll.
    QDialog dialog;
    dialog.resize(500, 300);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto *box = new TFlowScrollBox(&dialog);
    box->setGeometry(10, 40, 460, 250);
    std::vector<int> down, up;
    box->OnKeyDown = [&](QObject *, int &key, Qt::KeyboardModifiers) { down.push_back(key); };
    box->OnKeyUp = [&](QObject *, int &key, Qt::KeyboardModifiers) { up.push_back(key); };
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // A click inside the childless viewport gives the box the focus before any key is sent.
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      box->viewport()->mapTo(&dialog, QPoint(100, 100)));
    ASSERT_TRUE(box->hasFocus());

    const std::vector<int> keys = {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Down, Qt::Key_Right,
                                   Qt::Key_5};
    for (int key : keys)
        QTest::keyClick(dialog.windowHandle(), Qt::Key(key));
    EXPECT_EQ(down, keys);
    EXPECT_EQ(up, keys);
    // neither the focus nor the dialog went anywhere, nothing scrolled
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
    // 0 is QDialog::Rejected, the result of a dialog that was never closed. An accept through OK
    // would have set 1.
    EXPECT_EQ(dialog.result(), 0);
}

TEST(FlowScrollBox, TheWheelScrollsUnlessHandled)
{
    BoxFixture f(QSize(245, 269), 7, QSize(200, 100), 3);
    bool handle = true;
    int turns = 0;
    // Setting handled to true keeps the box from scrolling. The wheel's vertical angle delta
    // arrives as delta.
    f.box->OnMouseWheel = [&](QObject *, Qt::KeyboardModifiers, int delta, QPoint, bool &handled) {
        EXPECT_EQ(delta, -120);
        ++turns;
        handled = handle;
    };
    auto turn = [&] {
        const QPoint p(100, 100);
        // One notch downward is an angle delta of -120 in y with no pixel delta. The event goes
        // straight to the viewport, where a scroll area receives its wheel events.
        QWheelEvent e(QPointF(p), QPointF(f.box->viewport()->mapToGlobal(p)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.box->viewport(), &e);
    };
    turn();
    EXPECT_EQ(f.box->verticalScrollBar()->value(), 0);
    handle = false;
    turn();
    // Left unhandled, the same turn scrolls the box down. The handler ran for both turns.
    EXPECT_GT(f.box->verticalScrollBar()->value(), 0);
    EXPECT_EQ(turns, 2);
}

} // namespace
