// The multi edit's rules: which panels a selection text marks, which
// characters its fields take, and what an amount means for each tool.

#include "fight/multiselect.h"
#include "platform/errors.h"

#include <gtest/gtest.h>
#include <ostream>

using fight::MultiAmount;
using fight::MultiAmountTool;

namespace {

// The marks as the panel numbers they mark, e.g. "1 2 4".
QString marked(const QList<bool> &marks)
{
    // Walks the marks by index, so the numbers come out ascending whatever order the text named
    // them in; no true mark gives the empty string, which the table uses for a text that names
    // nothing.
    QStringList l;
    for (qsizetype i = 0; i < marks.size(); ++i)
        if (marks[i])
            l.append(QString::number(i));
    return l.join(u' ');
}

// One table row: the selection text, how many panels exist (numbered from 0), and the expected
// marks as marked() writes them.
struct SelectionCase {
    const char *text;
    int panels;
    const char *marked;
};

// Lets gtest name a failing row by its text and panel count.
std::ostream &operator<<(std::ostream &os, const SelectionCase &c)
{
    return os << '"' << c.text << "\" of " << c.panels;
}

class Selection : public ::testing::TestWithParam<SelectionCase> {};

// The mark list must have one entry per panel even when the text names panels past the end: for
// "3-7" of 5 it is five long and only 3 and 4 are set, since 5 to 7 lie past panel 4.
TEST_P(Selection, MarksTheNamedPanels)
{
    const SelectionCase &c = GetParam();
    const QList<bool> marks = fight::selectionMarks(QString::fromUtf8(c.text), c.panels);
    EXPECT_EQ(marks.size(), c.panels);
    EXPECT_EQ(marked(marks), QString::fromUtf8(c.marked));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Selection, ::testing::Values(
    SelectionCase{"",               4, "0 1 2 3"},     // empty: every panel
    SelectionCase{"",               0, ""},
    SelectionCase{"1,2,4-5,8",     10, "1 2 4 5 8"},
    SelectionCase{"5-3",           10, "3 4 5"},       // either order
    SelectionCase{" 3 - 5 , 7 ",   10, "3 4 5 7"},     // blanks around numbers
    SelectionCase{"0,0,0",          3, "0"},
    SelectionCase{"3-",            10, ""},            // open ends, blanks inside,
    SelectionCase{"-3",            10, ""},            // empty items name nothing
    SelectionCase{"1 2",           10, ""},
    SelectionCase{",,",            10, ""},
    SelectionCase{"2,,x",          10, "2"},
    SelectionCase{"1--2",          10, ""},            // a negative end
    SelectionCase{"4,9,12",         5, "4"},           // past the last panel
    SelectionCase{"3-7",            5, "3 4"},
    SelectionCase{"0-2000000000",   3, "0 1 2"},
    SelectionCase{"99999999999",    3, ""},            // no Integer: names nothing
    SelectionCase{"7-9",            5, ""}));
// clang-format on

TEST(SelectionKeys, DigitsCommaBlankAndDashOnly)
{
    // Digits, comma, blank and dash must all pass, because ranges such as " 3 - 5 , 7 " use each
    // of them.
    for (QChar c : QStringLiteral("0123456789, -"))
        EXPECT_TRUE(fight::selectionCharAllowed(c)) << QString(c).toStdString();
    // Letters of either case, including the amount letters a and s, other separators, a non-ASCII
    // letter and a tab are refused.
    for (QChar c : QStringLiteral("aAsStT.;+xä\t"))
        EXPECT_FALSE(fight::selectionCharAllowed(c)) << QString(c).toStdString();
}

TEST(AmountKeys, LowerCaseAAndSOnlyForDamage)
{
    // Expected answers for Damage and Endurance; Astral is checked against the endurance column,
    // so both share one rule.
    struct Case {
        char c;
        bool damage, endurance;
    };
    // Digits pass for every tool, lower-case a and s only for Damage, and capitals, 't', the sign
    // and the blank for none.
    for (const Case k : {Case{'0', true, true}, Case{'9', true, true}, Case{'a', true, false}, Case{'s', true, false},
                         Case{'A', false, false}, Case{'S', false, false}, Case{'t', false, false},
                         Case{'-', false, false}, Case{' ', false, false}}) {
        EXPECT_EQ(fight::amountCharAllowed(QChar(k.c), MultiAmountTool::Damage), k.damage) << k.c;
        EXPECT_EQ(fight::amountCharAllowed(QChar(k.c), MultiAmountTool::Endurance), k.endurance) << k.c;
        EXPECT_EQ(fight::amountCharAllowed(QChar(k.c), MultiAmountTool::Astral), k.endurance) << k.c;
    }
}

// applies says whether parseMultiAmount returns a value; number and kind are compared only when it
// does.
struct AmountCase {
    const char *text;
    MultiAmountTool tool;
    bool applies;
    int number;
    TtpKind kind;
};

std::ostream &operator<<(std::ostream &os, const AmountCase &c)
{
    return os << '"' << c.text << "\" tool " << int(c.tool);
}

class Amount : public ::testing::TestWithParam<AmountCase> {};

// Letters may stand anywhere and are dropped from the digits: "7as" gives 7 like "sa7", and "1s2"
// gives 12 of kind SP; a text without a digit leaves the amount open instead of reading zero.
TEST_P(Amount, GivesTheNumberAndTheKindOfDamage)
{
    const AmountCase &c = GetParam();
    const std::optional<MultiAmount> a = fight::parseMultiAmount(QString::fromUtf8(c.text), c.tool);
    // ASSERT ends the row on a mismatch, so *a is never read from an empty optional.
    ASSERT_EQ(a.has_value(), c.applies);
    if (c.applies) {
        EXPECT_EQ(*a, (MultiAmount{.number = c.number, .kind = c.kind}));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Amount, ::testing::Values(
    AmountCase{"sa7",  MultiAmountTool::Damage,    true,  7, tpk_SPA},
    AmountCase{"7as",  MultiAmountTool::Damage,    true,  7, tpk_SPA},
    AmountCase{"s7",   MultiAmountTool::Damage,    true,  7, tpk_SP},
    AmountCase{"a7",   MultiAmountTool::Damage,    true,  7, tpk_TPA},
    AmountCase{"7",    MultiAmountTool::Damage,    true,  7, tpk_TP},
    AmountCase{"1s2",  MultiAmountTool::Damage,    true, 12, tpk_SP},
    AmountCase{"SA7",  MultiAmountTool::Damage,    true,  7, tpk_SPA},  // pasted in capitals
    AmountCase{"s",    MultiAmountTool::Damage,    false, 0, tpk_TP},   // no number: stays open
    AmountCase{"sa",   MultiAmountTool::Damage,    false, 0, tpk_TP},
    AmountCase{"",     MultiAmountTool::Damage,    false, 0, tpk_TP},
    AmountCase{"5",    MultiAmountTool::Endurance, true,  5, tpk_TP},
    AmountCase{"0",    MultiAmountTool::Astral,    true,  0, tpk_TP},
    AmountCase{"",     MultiAmountTool::Astral,    false, 0, tpk_TP},
    AmountCase{"2147483647", MultiAmountTool::Endurance, true, 2147483647, tpk_TP}));
// clang-format on

TEST(Amount, TooLargeForAnIntegerRaisesTheConversionError)
{
    // 2147483648 is one above the largest int, which the table accepts as 2147483647; letters in
    // front do not keep an overlong number from failing.
    for (const auto &[text, tool] :
         {std::pair{"2147483648", MultiAmountTool::Endurance}, std::pair{"sa99999999999", MultiAmountTool::Damage},
          std::pair{"99999999999", MultiAmountTool::Astral}}) {
        // ADD_FAILURE records the miss but lets the loop go on, so every text is tried.
        try {
            fight::parseMultiAmount(QString::fromUtf8(text), tool);
            ADD_FAILURE() << text << " raised nothing";
        } catch (const platform::EConvertError &e) {
            // Only the end of the message is checked, so what comes before that phrase may differ
            // between texts.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("ist kein gültiger Integerwert"))) << text;
        }
    }
}

} // namespace
