// The button list's keyboard: the key table, the category selections and
// the key event that every key reaches.
#include "buttonlinestestutil.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace blt;

namespace {

// The three layouts the key table runs against, each built by makeShape.
enum Shape { OneRow, Column, Grid };
constexpr int kCategory = -1; // the category is selected
constexpr int kNothing = -2;  // nothing is selected

// One table row: the selection before, the key pressed and the selection expected afterwards.
struct KeyCase {
    const char *name;
    Shape shape;
    int start;    // selected before: a button index, kCategory or kNothing
    int key;
    int expected; // selected after
};

// gtest prints the parameter through this, so a failing row is shown by its name.
std::ostream &operator<<(std::ostream &os, const KeyCase &c)
{
    return os << c.name;
}

ListFixture makeShape(Shape s)
{
    switch (s) {
    case OneRow: // three large buttons in one row
        // Three 150-wide buttons fit on one row of 462.
        return plainList(462, 41, 150, 36, 3);
    case Column: // the wound dialog: eight buttons under each other
        return plainList(166, 329, 160, 40, 8);
    case Grid: // seven buttons, three to a row
        return plainList(320, 200, 100, 24, 7);
    }
    // Reached only for a value outside Shape; returns an empty fixture so every path returns.
    return {};
}

// A selected category also gives a non-null SelectedItem, so the null check must come first to
// keep kNothing apart from kCategory.
int selectedOf(const ListFixture &f)
{
    if (f.list->SelectedItem() == nullptr)
        return kNothing;
    if (f.list->categorySelected())
        return kCategory;
    return f.list->selectedIndex();
}

class KeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyTable, MovesTheSelectionAndStillReachesOnKeyDown)
{
    const KeyCase &c = GetParam();
    ListFixture f = makeShape(c.shape);
    if (c.start >= 0)
        f.list->SetSelectedItem(f.button(c.start));
    else if (c.start == kCategory)
        f.list->SetSelectedItem(f.category());
    f.list->setFocus();

    std::vector<int> keysSeen;
    // OnKeyDown must see each key exactly once, whether or not the key moved the selection.
    f.list->OnKeyDown = [&](QObject *sender, int &key, Qt::KeyboardModifiers) {
        EXPECT_EQ(sender, f.list);
        keysSeen.push_back(key);
    };
    QTest::keyClick(f.list, Qt::Key(c.key));
    EXPECT_EQ(selectedOf(f), c.expected);
    EXPECT_EQ(keysSeen, std::vector<int>{c.key});
}

// Grid rows are 0-2, 3-5 and 6: Down from 3 reaches 6, Down from 4 stays because there is no
// button 7, and Left and Right cross row ends; in one row, Up, Home, PageUp and Left from 0 all
// reach the category.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTable,
    ::testing::Values(
        // one row of three
        KeyCase{"RowRight", OneRow, 1, Qt::Key_Right, 2},
        KeyCase{"RowRightAtEnd", OneRow, 2, Qt::Key_Right, 2},
        KeyCase{"RowLeft", OneRow, 2, Qt::Key_Left, 1},
        KeyCase{"RowLeftAtStartSelectsCategory", OneRow, 0, Qt::Key_Left, kCategory},
        KeyCase{"RowUpSelectsCategory", OneRow, 2, Qt::Key_Up, kCategory},
        KeyCase{"RowDownDoesNothing", OneRow, 1, Qt::Key_Down, 1},
        KeyCase{"RowHomeSelectsCategory", OneRow, 2, Qt::Key_Home, kCategory},
        KeyCase{"RowEnd", OneRow, 0, Qt::Key_End, 2},
        KeyCase{"RowPageDown", OneRow, 0, Qt::Key_PageDown, 2},
        KeyCase{"RowPageUpSelectsCategory", OneRow, 2, Qt::Key_PageUp, kCategory},
        KeyCase{"RowEnterKeepsTheButton", OneRow, 1, Qt::Key_Return, 1},
        KeyCase{"RowOtherKeyNothing", OneRow, 1, Qt::Key_A, 1},
        KeyCase{"RowFromCategoryRight", OneRow, kCategory, Qt::Key_Right, 0},
        KeyCase{"RowFromCategoryDown", OneRow, kCategory, Qt::Key_Down, 0},
        KeyCase{"RowFromCategoryLeftStays", OneRow, kCategory, Qt::Key_Left, kCategory},
        KeyCase{"RowFromCategoryUpNothing", OneRow, kCategory, Qt::Key_Up, kCategory},
        KeyCase{"NothingSelectedDownTakesCategory", OneRow, kNothing, Qt::Key_Down, kCategory},
        KeyCase{"NothingSelectedEnd", OneRow, kNothing, Qt::Key_End, 2},
        // one button per row
        KeyCase{"ColumnDown", Column, 0, Qt::Key_Down, 1},
        KeyCase{"ColumnUp", Column, 5, Qt::Key_Up, 4},
        KeyCase{"ColumnUpAtTopSelectsCategory", Column, 0, Qt::Key_Up, kCategory},
        KeyCase{"ColumnDownAtEnd", Column, 7, Qt::Key_Down, 7},
        KeyCase{"ColumnLeftSelectsCategory", Column, 3, Qt::Key_Left, kCategory},
        KeyCase{"ColumnRight", Column, 3, Qt::Key_Right, 4},
        KeyCase{"ColumnPageDown", Column, 0, Qt::Key_PageDown, 7},
        KeyCase{"ColumnPageUp", Column, 7, Qt::Key_PageUp, kCategory},
        // three to a row
        KeyCase{"GridDownByARow", Grid, 1, Qt::Key_Down, 4},
        KeyCase{"GridDownIntoShortRow", Grid, 3, Qt::Key_Down, 6},
        KeyCase{"GridDownPastTheEnd", Grid, 4, Qt::Key_Down, 4},
        KeyCase{"GridUpByARow", Grid, 5, Qt::Key_Up, 2},
        KeyCase{"GridLeftWithinRow", Grid, 4, Qt::Key_Left, 3},
        KeyCase{"GridLeftAcrossRows", Grid, 3, Qt::Key_Left, 2},
        KeyCase{"GridRightAcrossRows", Grid, 2, Qt::Key_Right, 3}));

TEST(ButtonLinesKeys, ModifiersAndTheirKeysAllReachTheHandler)
{
    ListFixture f = plainList(462, 41, 150, 36, 3);
    f.list->SetSelectedItem(f.button(0));
    f.list->setFocus();
    std::vector<int> keys;
    f.list->OnKeyDown = [&](QObject *, int &key, Qt::KeyboardModifiers mods) {
        keys.push_back(key);
        EXPECT_TRUE(mods & Qt::ShiftModifier);
    };
    // With a modifier, QTest presses Shift before the key, so each click gives Shift and then the
    // key.
    QTest::keyClick(f.list, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(f.list, Qt::Key_F5, Qt::ShiftModifier);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Shift, Qt::Key_Right, Qt::Key_Shift, Qt::Key_F5}));
    // Shift+Right still moves the selection from 0 to 1.
    EXPECT_EQ(f.list->selectedIndex(), 1);
}

TEST(ButtonLinesKeys, EnterClicksAndGoesOnToTheDialogUnlessHandled)
{
    QWidget window;
    auto *list = new TButtonLines(&window);
    list->SetButtonWidth(60);
    TBlButtonCategory *c = list->Categories().Add();
    c->Items().Add()->SetCaption(QStringLiteral("a"));
    c->Items().Add()->SetCaption(QStringLiteral("b"));
    list->SetSelectedItem(c->Items()[1]);

    std::vector<QString> clicked;
    list->OnButtonClicked = [&](QObject *, TBlButtonItem *b) { clicked.push_back(b->Caption()); };
    // A QKeyEvent is sent directly so its accepted flag can be read afterwards.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_EQ(clicked, std::vector<QString>{QStringLiteral("b")});
    EXPECT_FALSE(enter.isAccepted()); // the dialog's default button may take it

    // Setting key to 0 in OnKeyDown marks Return as handled, and the event is then accepted.
    list->OnKeyDown = [](QObject *, int &key, Qt::KeyboardModifiers) { key = 0; };
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list, &again);
    EXPECT_TRUE(again.isAccepted());

    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    QApplication::sendEvent(list, &letter);
    EXPECT_TRUE(letter.isAccepted()); // ordinary keys stay with the list
}

// The forms select button 0 whenever a category becomes selected; the
// handler runs inside the key handling and the row ends on button 0.
TEST(ButtonLinesKeys, CategoryHandlerMaySelectFromInside)
{
    ListFixture f = formRow(484, 36, {QStringLiteral("Minor"), QStringLiteral("Maior"), QStringLiteral("Integra")}, 2);
    std::vector<std::string> events;
    // The handler calls SetSelectedItem while the key is still being handled; the expected
    // sequence shows the inner selection is reported once, after the category event.
    f.list->OnSelectedCategoryChange = [&](QObject *sender, TBlButtonCategory *cat) {
        events.push_back("category");
        auto *list = static_cast<TButtonLines *>(sender);
        list->SetSelectedItem(list->Categories()[0]->Items()[0]);
        EXPECT_EQ(cat, list->Categories()[0]);
    };
    f.list->OnSelectedItemChange = [&](QObject *, TBlButtonItem *b) {
        events.push_back("item " + b->Caption().toStdString());
    };
    f.list->setFocus();
    QTest::keyClick(f.list, Qt::Key_Home);
    EXPECT_EQ(events, (std::vector<std::string>{"category", "item Minor"}));
    EXPECT_EQ(f.list->selectedTag(), 1);

    events.clear();
    // Up and Left from Minor both select the category again, and each time the handler brings the
    // selection back to Minor.
    QTest::keyClick(f.list, Qt::Key_Up);
    QTest::keyClick(f.list, Qt::Key_Left);
    EXPECT_EQ(events, (std::vector<std::string>{"category", "item Minor", "category", "item Minor"}));
    EXPECT_EQ(f.list->selectedCaption(), QStringLiteral("Minor"));
}

TEST(ButtonLinesKeys, EmptyListIgnoresTheKeys)
{
    QWidget window;
    auto *list = new TButtonLines(&window);
    int keys = 0;
    list->OnKeyDown = [&](QObject *, int &, Qt::KeyboardModifiers) { ++keys; };
    // With no categories the navigation keys have nothing to select, yet each still reaches
    // OnKeyDown: six keys, six calls.
    for (Qt::Key k : {Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_Left})
        QTest::keyClick(list, k);
    EXPECT_EQ(list->SelectedItem(), nullptr);
    EXPECT_EQ(keys, 6);
}

} // namespace
