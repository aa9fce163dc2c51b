// Layout, hit testing and scrolling of the button list.
#include "buttonlinestestutil.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <ostream>

using namespace blt;

namespace {

struct RowCase {
    const char *name;
    int width, height;           // the list's size
    int borderWidth;             // inside the (absent) border
    int buttonWidth, buttonHeight;
    int buttons;
    int perRow;                  // buttons the layout puts in a row
    QPoint first;                // top-left of button 0 (client coordinates)
    bool scrollBar;
};

std::ostream &operator<<(std::ostream &os, const RowCase &c)
{
    return os << c.name;
}

class RowGeometry : public ::testing::TestWithParam<RowCase> {};

// Every button sits at its place in the grid, is hit there up to its last
// pixel row and column, and nothing is hit just past the last row.
TEST_P(RowGeometry, ButtonsSitInTheGridAndAreHitWhereTheyAre)
{
    const RowCase &c = GetParam();
    ListFixture f = plainList(c.width, c.height, c.buttonWidth, c.buttonHeight, c.buttons);
    f.list->SetBorderWidth(c.borderWidth);

    EXPECT_EQ(f.list->CalcButtonsPerRow(), c.perRow);
    EXPECT_EQ(f.list->ScrollBarShown(), c.scrollBar);
    for (int i = 0; i < c.buttons; ++i) {
        const QRect expected(c.first.x() + (i % c.perRow) * c.buttonWidth,
                             c.first.y() + (i / c.perRow) * c.buttonHeight, c.buttonWidth, c.buttonHeight);
        ASSERT_EQ(f.list->GetButtonRect(f.button(i)), expected) << "button " << i;
        EXPECT_EQ(f.list->GetButtonAt(expected.center().x(), expected.center().y()), f.button(i)) << i;
        EXPECT_EQ(f.list->GetButtonAt(expected.left(), expected.top()), f.button(i)) << i;
        // the lowest pixel row of every button, the last row's included
        EXPECT_EQ(f.list->GetButtonAt(expected.right(), expected.bottom()), f.button(i)) << i;
    }
    const int rows = (c.buttons + c.perRow - 1) / c.perRow;
    const int below = c.first.y() + rows * c.buttonHeight;
    EXPECT_EQ(f.list->GetButtonAt(c.first.x() + 1, below), nullptr);
    EXPECT_EQ(f.list->GetButtonAt(c.first.x() + 1, c.first.y() - 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    FormRows, RowGeometry,
    ::testing::Values(
        // the summoning tab's being row: 462 x 46 inside a 1-pixel border width
        RowCase{"BeingRow", 462, 46, 1, 150, 36, 3, 3, QPoint(2, 3), false},
        // the wound dialog: too narrow for 160 + 8, still one button per row
        RowCase{"WoundZones", 166, 329, 0, 160, 40, 8, 1, QPoint(2, 3), false},
        // the form builder's large row of three and small row of five
        RowCase{"LargeRow", 484, 41, 0, (484 - 15) / 3, 36, 3, 3, QPoint(2, 3), false},
        RowCase{"SmallRow", 350, 29, 0, (350 - 15) / 5, 24, 5, 5, QPoint(2, 3), false},
        // a narrow list wraps its buttons into rows
        RowCase{"TwoPerRow", 305, 100, 0, 100, 24, 5, 2, QPoint(2, 3), false}));

TEST(ButtonLinesGeometry, FormRuleKeepsEveryButtonInOneRow)
{
    // (W - 15) div n leaves every button of the row beside the others
    for (int n = 1; n <= 8; ++n) {
        std::vector<QString> captions;
        for (int i = 0; i < n; ++i)
            captions.push_back(QString::number(i));
        for (int width : {350, 484}) {
            ListFixture f = formRow(width, width == 484 ? 36 : 24, captions);
            EXPECT_EQ(f.list->ButtonWidth(), (width - 15) / n);
            EXPECT_LE(n, (width - 8) / f.list->ButtonWidth());
            EXPECT_FALSE(f.list->ScrollBarShown()) << n;
            EXPECT_EQ(f.list->GetButtonRect(f.button(n - 1)).top(), 3) << n << " buttons in " << width;
            EXPECT_EQ(f.category()->FEnd, f.list->ButtonHeight() + 5);
        }
    }
}

TEST(ButtonLinesGeometry, CategoriesStackAndAnEmptyOneTakesATextLine)
{
    ListFixture f = plainList(200, 300, 50, 24, 5);
    TBlButtonCategory *empty = f.list->Categories().Add();
    TBlButtonCategory *third = f.list->Categories().Add();
    third->Items().Add()->SetCaption(QStringLiteral("x"));

    const int textHeight = QFontMetrics(f.list->font()).height();
    // (200 - 8) div 50 = 3 per row: 5 buttons take 2 rows
    EXPECT_EQ(f.category(0)->FStart, 0);
    EXPECT_EQ(f.category(0)->FEnd, 2 * 24 + 5);
    EXPECT_EQ(empty->FStart, 53);
    EXPECT_EQ(empty->FEnd - empty->FStart, textHeight + 5);
    EXPECT_EQ(third->FStart, empty->FEnd);
    EXPECT_EQ(f.list->GetButtonRect(third->Items()[0]), QRect(2, third->FStart + 3, 50, 24));
    EXPECT_EQ(f.list->GetCategoryRect(third, false), QRect(2, third->FStart + 1, 196, 24 + 5 - 2));
    // the gap between the categories belongs to the category, not to a button
    EXPECT_EQ(f.list->GetCategoryAt(10, empty->FStart + 2), empty);
    EXPECT_EQ(f.list->GetButtonAt(10, empty->FStart + 2), nullptr);
    EXPECT_EQ(f.list->GetCategoryAt(10, 290), nullptr);
    EXPECT_EQ(f.list->GetCategoryAt(-1, 10), nullptr);
}

TEST(ButtonLinesGeometry, ButtonSizeChangesReLayOutAndBadSizesAreIgnored)
{
    ListFixture f = plainList(200, 300, 50, 24, 5);
    f.list->SetButtonHeight(0);
    f.list->SetButtonWidth(-3);
    EXPECT_EQ(f.list->ButtonHeight(), 24);
    EXPECT_EQ(f.list->ButtonWidth(), 50);

    f.list->SetButtonWidth(100); // (200 - 8) div 100 = 1 per row
    EXPECT_EQ(f.category()->FEnd, 5 * 24 + 5);
    f.list->SetButtonOptions(f.list->ButtonOptions() | boFullSize);
    EXPECT_EQ(f.list->GetButtonRect(f.button(1)), QRect(2, 27, 200 - 5, 24));
    EXPECT_EQ(f.list->GetButtonAt(190, 30), f.button(1));

    f.list->resize(400, 300);
    f.list->SetButtonOptions(boShowCaptions);
    EXPECT_EQ(f.list->CalcButtonsPerRow(), 3);
    EXPECT_EQ(f.category()->FEnd, 2 * 24 + 5);
}

TEST(ButtonLinesGeometry, FontChangeResizesEmptyCategories)
{
    ListFixture f = plainList(200, 300, 50, 24, 0);
    QFont font = f.list->font();
    font.setPixelSize(30);
    f.list->setFont(font);
    EXPECT_EQ(f.category()->FEnd, QFontMetrics(font).height() + 5);
    EXPECT_GE(f.category()->FEnd, 35);
}

TEST(ButtonLinesGeometry, HorizontalFlowLaysCategoriesSideBySide)
{
    ListFixture f = plainList(300, 100, 60, 24, 5);
    f.list->SetButtonFlow(cbfHorizontal);
    TBlButtonCategory *second = f.list->Categories().Add();
    second->Items().Add();
    // (100 - 8) div 24 = 3 buttons to a column: 5 buttons take 2 columns
    EXPECT_EQ(f.list->CalcButtonsPerColumn(), 3);
    EXPECT_EQ(f.category()->FEnd, 2 * 60 + 5);
    EXPECT_EQ(second->FStart, 125);
    EXPECT_EQ(f.list->GetButtonRect(f.button(3)), QRect(65, 28, 60, 24));
    EXPECT_EQ(f.list->GetButtonRect(second->Items()[0]), QRect(125 + 5, 4, 60, 24));
    EXPECT_EQ(f.list->GetButtonAt(70, 30), f.button(3));
    EXPECT_EQ(f.list->GetCategoryAt(140, 10), second);
    EXPECT_FALSE(f.list->ScrollBarShown());

    // wider than the list: a scroll bar along the bottom
    for (int i = 0; i < 10; ++i)
        second->Items().Add();
    EXPECT_TRUE(f.list->ScrollBarShown());
    EXPECT_EQ(f.list->ScrollBar()->orientation(), Qt::Horizontal);
    f.list->ScrollPosChanged(TButtonLines::scLineDown, 0);
    EXPECT_EQ(f.list->GetButtonRect(second->Items()[0]).left(), 130 - 24);
}

// ---- scrolling -------------------------------------------------------

TEST(ButtonLinesScrolling, RangeAndPageFollowTheContent)
{
    // 8 rows of 40 + 5 = 325 pixels in a 200-pixel list
    ListFixture f = plainList(166, 200, 160, 40, 8);
    EXPECT_TRUE(f.list->ScrollBarShown());
    EXPECT_EQ(f.list->PageAmount(), 5);  // 200 div 40, at most 325 div 40 = 8
    EXPECT_EQ(f.list->ScrollMax(), 4);   // 8 - 5 + 1
    EXPECT_EQ(f.list->ScrollBar()->maximum(), 4);
    EXPECT_TRUE(f.list->ScrollBar()->isVisible());
    EXPECT_LT(f.list->ClientWidth(), 166);

    f.list->ScrollPosChanged(TButtonLines::scPageDown, 0);
    EXPECT_EQ(f.list->ScrollPosition(), 4);
    EXPECT_EQ(f.list->GetButtonRect(f.button(4)).top(), 3 + 4 * 40 - 4 * 40);
    EXPECT_EQ(f.list->GetButtonAt(20, 10), f.button(4));
    f.list->ScrollPosChanged(TButtonLines::scLineUp, 0);
    EXPECT_EQ(f.list->ScrollPosition(), 3);
    f.list->ScrollBar()->setValue(1); // the user drags the thumb
    EXPECT_EQ(f.list->ScrollPosition(), 1);

    // taller: everything fits, the bar goes and the position returns to 0
    f.list->resize(166, 329);
    EXPECT_FALSE(f.list->ScrollBarShown());
    EXPECT_EQ(f.list->ScrollPosition(), 0);
    EXPECT_EQ(f.list->ScrollMax(), 0);
    EXPECT_EQ(f.list->ClientWidth(), 166);
}

struct IntoViewCase {
    const char *name;
    int start;        // scroll position before
    int top, bottom;  // rectangle on the flow axis, client coordinates
    bool alignStart;
    int expected;     // scroll position after
};

std::ostream &operator<<(std::ostream &os, const IntoViewCase &c)
{
    return os << c.name;
}

class IntoView : public ::testing::TestWithParam<IntoViewCase> {};

TEST_P(IntoView, ScrollsByWholeStepsRoundingUpOnlyPastThreePixels)
{
    const IntoViewCase &c = GetParam();
    // 30 rows of 40: 1205 pixels, 30 steps, a page of 5, positions 0..26
    ListFixture f = plainList(166, 200, 160, 40, 30);
    ASSERT_EQ(f.list->ScrollMax(), 26);
    f.list->ScrollPosChanged(TButtonLines::scPosition, c.start);
    f.list->ScrollRectIntoView(QRect(0, c.top, 10, c.bottom - c.top), c.alignStart);
    EXPECT_EQ(f.list->ScrollPosition(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IntoView,
    ::testing::Values(IntoViewCase{"Visible", 5, 0, 200, false, 5},
                      IntoViewCase{"BelowByThree", 5, 163, 203, false, 5},
                      IntoViewCase{"BelowByFour", 5, 164, 204, false, 6},
                      IntoViewCase{"BelowByStepAndThree", 5, 203, 243, false, 6},
                      IntoViewCase{"BelowByStepAndFour", 5, 204, 244, false, 7},
                      IntoViewCase{"AboveByThree", 5, -3, 37, false, 5},
                      IntoViewCase{"AboveByFour", 5, -4, 36, false, 4},
                      IntoViewCase{"AboveByStepAndFour", 5, -44, -4, false, 3},
                      IntoViewCase{"AboveNeverBelowZero", 1, -400, -360, false, 0},
                      IntoViewCase{"AlignStartRoundsDown", 5, 279, 319, true, 11},
                      IntoViewCase{"TallerThanViewAlignsStart", 5, 250, 700, false, 11},
                      IntoViewCase{"NeverPastTheEnd", 20, 1000, 1040, false, 26}));

TEST(ButtonLinesScrolling, SelectingAButtonScrollsItIntoView)
{
    ListFixture f = plainList(166, 200, 160, 40, 30);
    f.list->SetSelectedItem(f.button(10)); // top 403, bottom 443: (443 - 200) = 6 steps + 3 pixels
    EXPECT_EQ(f.list->ScrollPosition(), 6);
    const QRect r = f.list->GetButtonRect(f.button(10));
    EXPECT_EQ(r.top() + r.height(), 203);
    f.list->SetSelectedItem(f.button(0));
    EXPECT_EQ(f.list->ScrollPosition(), 0);
}

struct WheelCase {
    const char *name;
    int buttons;                 // a long list scrolls, a short one does not
    Qt::KeyboardModifiers mods;
    Qt::MouseButtons mouse;
    int delta;
    int expectedPos;
    int expectedSelected;        // index of the selected button afterwards
};

std::ostream &operator<<(std::ostream &os, const WheelCase &c)
{
    return os << c.name;
}

class Wheel : public ::testing::TestWithParam<WheelCase> {};

TEST_P(Wheel, ScrollsLinesPagesOrMovesTheSelection)
{
    const WheelCase &c = GetParam();
    ListFixture f = plainList(166, 200, 160, 40, c.buttons);
    f.list->SetSelectedItem(f.button(2));
    const int startPos = c.buttons > 5 ? 3 : 0;
    f.list->ScrollPosChanged(TButtonLines::scPosition, startPos);
    wheel(f.list, QPoint(20, 20), c.delta, c.mods, c.mouse);
    EXPECT_EQ(f.list->ScrollPosition(), c.expectedPos);
    EXPECT_EQ(f.list->selectedIndex(), c.expectedSelected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Wheel,
    ::testing::Values(WheelCase{"PlainDownScrollsALine", 30, Qt::NoModifier, Qt::NoButton, -120, 4, 2},
                      WheelCase{"PlainUpScrollsALine", 30, Qt::NoModifier, Qt::NoButton, 120, 2, 2},
                      WheelCase{"TwoNotchesTwoLines", 30, Qt::NoModifier, Qt::NoButton, -240, 5, 2},
                      WheelCase{"CtrlScrollsAPage", 30, Qt::ControlModifier, Qt::NoButton, -120, 8, 2},
                      WheelCase{"CtrlShiftStillAPage", 30, Qt::ControlModifier | Qt::ShiftModifier, Qt::NoButton,
                                120, 0, 2},
                      WheelCase{"ShiftMovesTheSelection", 30, Qt::ShiftModifier, Qt::NoButton, -120, 3, 3},
                      WheelCase{"ShiftUpMovesBack", 4, Qt::ShiftModifier, Qt::NoButton, 120, 0, 1},
                      WheelCase{"ShortListIgnoresPlainWheel", 4, Qt::NoModifier, Qt::NoButton, -120, 0, 2},
                      WheelCase{"HeldMouseButtonDoesNotScroll", 30, Qt::NoModifier, Qt::RightButton, -120, 3, 2},
                      WheelCase{"HalfANotchDoesNothing", 30, Qt::NoModifier, Qt::NoButton, -60, 3, 2}));

TEST(ButtonLinesScrolling, WheelHalfNotchesAddUpAndHandlersComeFirst)
{
    ListFixture f = plainList(166, 200, 160, 40, 30);
    blt::wheel(f.list, QPoint(20, 20), -60);
    EXPECT_EQ(f.list->ScrollPosition(), 0);
    blt::wheel(f.list, QPoint(20, 20), -60);
    EXPECT_EQ(f.list->ScrollPosition(), 1);

    // a form that takes the wheel for itself: the list does not scroll
    int seen = 0;
    f.list->OnMouseWheel = [&](QObject *sender, Qt::KeyboardModifiers, int delta, QPoint, bool &handled) {
        EXPECT_EQ(sender, f.list);
        EXPECT_EQ(delta, -120);
        ++seen;
        handled = true;
    };
    blt::wheel(f.list, QPoint(20, 20), -120);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(f.list->ScrollPosition(), 1);

    // the per-notch handler may take it too
    f.list->OnMouseWheel = nullptr;
    f.list->OnMouseWheelDown = [](QObject *, Qt::KeyboardModifiers, QPoint, bool &handled) { handled = true; };
    blt::wheel(f.list, QPoint(20, 20), -120);
    EXPECT_EQ(f.list->ScrollPosition(), 1);
    blt::wheel(f.list, QPoint(20, 20), 120);
    EXPECT_EQ(f.list->ScrollPosition(), 0);
}

} // namespace
