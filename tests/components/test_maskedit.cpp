// The fixed-position digit editor: typing overwrites digit by digit past
// the fixed characters, nothing can break the shape of the text.

#include "components/maskedit.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class MaskEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        e.setEditMask(QStringLiteral("!999\\\\999;1;0"));
        e.setMaskedText(QStringLiteral("030\\030"));
        e.show();
        QApplication::setActiveWindow(&e);
        e.setFocus();
        e.setSelection(0, 1);
    }
    void type(const char *keys)
    {
        for (const char *c = keys; *c; ++c)
            QTest::keyClick(&e, *c);
    }

    TMaskEdit e;
};

TEST_F(MaskEdit, DigitsOverwriteAndSkipTheFixedCharacter)
{
    EXPECT_EQ(e.text(), QStringLiteral("030\\030"));
    type("0254");
    EXPECT_EQ(e.text(), QStringLiteral("025\\430"));
    EXPECT_EQ(e.selectedText(), QStringLiteral("3")); // the next place, as overwrite shows it
    type("x-.\\ 99");
    EXPECT_EQ(e.text(), QStringLiteral("025\\499")); // only digits count, the last one stays put
    type("7");
    EXPECT_EQ(e.text(), QStringLiteral("025\\499"));
}

TEST_F(MaskEdit, BackspaceAndDeleteLeaveZeros)
{
    e.setMaskedText(QStringLiteral("123\\456"));
    e.setCursorPosition(7);
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.text(), QStringLiteral("123\\450"));
    e.setCursorPosition(4);
    QTest::keyClick(&e, Qt::Key_Backspace); // over the backslash to the digit before it
    EXPECT_EQ(e.text(), QStringLiteral("120\\450"));
    e.setCursorPosition(1);
    QTest::keyClick(&e, Qt::Key_Delete);
    EXPECT_EQ(e.text(), QStringLiteral("100\\450"));
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_X, Qt::ControlModifier); // cut changes nothing
    EXPECT_EQ(e.text(), QStringLiteral("100\\450"));
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.text(), QStringLiteral("000\\000"));
}

TEST_F(MaskEdit, AMinusOnlyAtTheStartOfAGroupWhenSigned)
{
    type("-");
    EXPECT_EQ(e.text(), QStringLiteral("030\\030"));
    e.setSignedGroups(true);
    e.setSelection(0, 1);
    type("-5-");
    EXPECT_EQ(e.text(), QStringLiteral("-50\\030"));
    e.setCursorPosition(4);
    type("-1");
    EXPECT_EQ(e.text(), QStringLiteral("-50\\-10"));
    e.setMaskedText(QStringLiteral("1-2\\-03"));
    EXPECT_EQ(e.text(), QStringLiteral("102\\-03"));
}

TEST_F(MaskEdit, PasteFillsDigitsFromTheCursor)
{
    QApplication::clipboard()->setText(QStringLiteral("4a2"));
    e.setCursorPosition(1);
    QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.text(), QStringLiteral("042\\030"));
}

TEST(MaskEditMasks, OtherMasksKeepTheirFixedCharacters)
{
    TMaskEdit e;
    e.setEditMask(QStringLiteral("!99 (99);1;0"));
    e.setMaskedText(QStringLiteral("1"));
    EXPECT_EQ(e.text(), QStringLiteral("10 (00)"));
    e.setEditMask(QStringLiteral("!99:99;1;0"));
    e.setMaskedText(QStringLiteral("12:05"));
    EXPECT_EQ(e.text(), QStringLiteral("12:05"));
    EXPECT_EQ(e.maxLength(), 5);
}

TEST(MaskEditBlanks, PlacesMayStayEmptyAndGroupsLineUpAtTheRightWhenLeft)
{
    QWidget window;
    TMaskEdit e(&window);
    QLineEdit other(&window);
    e.setEditMask(QStringLiteral("!99:99;1;_"));
    e.setMaskedText(QStringLiteral("  :  "));
    EXPECT_EQ(e.text(), QStringLiteral("__:__"));
    EXPECT_EQ(e.valueText(), QStringLiteral("  :  "));
    window.show();
    QApplication::setActiveWindow(&window);
    // A click anywhere into the empty field starts at its first place.
    QTest::mouseClick(&e, Qt::LeftButton, {}, QPoint(e.width() - 4, e.height() / 2));
    EXPECT_EQ(e.selectionStart(), 0);

    // The fixed colon moves on to PA; a colon behind the cursor is dropped.
    QTest::keyClicks(&e, QStringLiteral("8:3:"));
    EXPECT_EQ(e.text(), QStringLiteral("8_:3_"));
    EXPECT_EQ(e.valueText(), QStringLiteral(" 8: 3"));
    other.setFocus();
    EXPECT_EQ(e.text(), QStringLiteral("_8:_3"));

    // Backspace and Delete empty a place instead of writing 0.
    e.setFocus();
    e.setCursorPosition(5);
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.text(), QStringLiteral("_8:__"));
    e.setCursorPosition(1);
    QTest::keyClick(&e, Qt::Key_Delete);
    EXPECT_EQ(e.valueText(), QStringLiteral("  :  "));

    e.setMaskedText(QStringLiteral("08:12"));
    EXPECT_EQ(e.valueText(), QStringLiteral("08:12"));
    e.setMaskedText(QStringLiteral("1x:-2"));
    EXPECT_EQ(e.text(), QStringLiteral("1_:_2"));
    EXPECT_EQ(e.valueText(), QStringLiteral(" 1: 2"));
}

} // namespace
