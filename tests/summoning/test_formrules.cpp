// What a row of the form builder adds into the sum and shows, without its
// widgets: which rule a row follows (factors, row function, labels) and the
// hand-worked numbers of each.

#include "summoning/formrules.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct AddRowCase {
    const char *name;
    form::RowDef row;
    form::RowValue value;
    bool channel2;
    const char *first, *second;
    TValues expected;
};
std::ostream &operator<<(std::ostream &os, const AddRowCase &c)
{
    return os << c.name;
}

void expectValues(const TValues &v, const TValues &e)
{
    EXPECT_EQ(v.ZfWmod, e.ZfWmod);
    EXPECT_EQ(v.bProbe, e.bProbe);
    EXPECT_EQ(v.kProbe, e.kProbe);
    EXPECT_EQ(v.zauberAsp, e.zauberAsp);
    EXPECT_EQ(v.zfp, e.zfp);
    EXPECT_DOUBLE_EQ(v.AsPglobalFac, e.AsPglobalFac);
    EXPECT_DOUBLE_EQ(v.C1BasisMod, e.C1BasisMod);
    EXPECT_EQ(v.C1BasisAsP, e.C1BasisAsP);
    EXPECT_EQ(v.C1ConstAsP, e.C1ConstAsP);
    EXPECT_DOUBLE_EQ(v.C2BasisMod, e.C2BasisMod);
    EXPECT_EQ(v.C2BasisAsP, e.C2BasisAsP);
    EXPECT_EQ(v.C2ConstAsP, e.C2ConstAsP);
}

class AddRow : public testing::TestWithParam<AddRowCase> {};

TEST_P(AddRow, AddsItsFactorsIntoTheSumAndShowsThem)
{
    const AddRowCase &c = GetParam();
    TValues v;
    v.bProbe = 1; // what the rows above put there stays
    const form::RowResult r = form::addLinear(c.row, c.value, c.channel2, v);
    EXPECT_EQ(r.first, QString::fromUtf8(c.first));
    EXPECT_EQ(r.second, QString::fromUtf8(c.second));
    TValues e = c.expected;
    e.bProbe += 1;
    expectValues(v, e);
}

using form::Output;

INSTANTIATE_TEST_SUITE_P(
    Rules, AddRow,
    testing::Values(
        // 3 × 1 = +3; 3 × -0.334 = -1.002 → -1.
        AddRowCase{"LinearBK", {.output = Output::BK, .linear = {.bf = 1, .kf = -0.334f}}, {3, 3}, false, "+3", "-1",
                   {.bProbe = 3, .kProbe = -1}},
        // K reads the second value: 2 × 1 + 0.5 = 2.5 → 3 (half away from zero); -2.5 → -3.
        AddRowCase{"LinearBKHalvesAwayFromZero", {.output = Output::BK, .linear = {.bf = 0.5f, .kf = 1, .ks = 0.5f}},
                   {-5, 2}, false, "-3", "+3", {.bProbe = -3, .kProbe = 3}},
        // 5 × 1 = 5, held at 2; K 5 × -1 = -5 held at -4.
        AddRowCase{"LinearBKWithinItsBounds",
                   {.output = Output::BK, .linear = {.bf = 1, .kf = -1, .bbl = 0, .bbh = 2, .kbl = -4, .kbh = 0}},
                   {5, 5}, false, "+2", "-4", {.bProbe = 2, .kProbe = -4}},
        // 3 × 1.5 = 4.5 → 5.
        AddRowCase{"ZfwFactor", {.output = Output::Zfw, .zfw = 1.5f}, {3, 3}, false, "Zfw +5", "", {.ZfWmod = 5}},
        AddRowCase{"ZfwRowWithoutFactorAddsNothing", {.output = Output::Zfw}, {3, 3}, false, "", "", {}},
        AddRowCase{"RowWithoutOutputAddsNothing", {.output = Output::None, .linear = {.bf = 1}}, {3, 3}, false, "",
                   "", {}},
        AddRowCase{"CustomRowWithoutItsFunctionAddsNothing", {.output = Output::Custom, .linear = {.bf = 1}},
                   {3, 3}, false, "", "", {}},
        // 2 × 13 base AsP, in the channel of the row.
        AddRowCase{"AspFactorsFirstChannel", {.output = Output::Asp, .asp = {.basisasp = 13}}, {2, 2}, false,
                   "26 Asp", "", {.C1BasisAsP = 26}},
        AddRowCase{"AspFactorsSecondChannel", {.output = Output::Asp, .asp = {.basisasp = 13}}, {2, 2}, true,
                   "26 Asp", "", {.C2BasisAsP = 26}},
        // A factor of 2 on the whole cost.
        AddRowCase{"AspGlobalFactor", {.output = Output::Asp, .asp = {.globalmod = 1}}, {2, 2}, false, "Asp x2", "",
                   {.AsPglobalFac = 2}},
        // (10 × 2 + 3) × 0.5 = 11.5 → 12.
        AddRowCase{"AspAllParts",
                   {.output = Output::Asp, .asp = {.globalmod = 0.25f, .basismod = 1, .basisasp = 5, .constasp = 1.5f}},
                   {2, 2}, false, "12 Asp", "", {.AsPglobalFac = 0.5, .C1BasisMod = 2, .C1BasisAsP = 10, .C1ConstAsP = 3}}),
    [](const testing::TestParamInfo<AddRowCase> &info) { return std::string(info.param.name); });

// The sum over the rows: in their order, each enabled and shown row added
// with what the rows above it put; the others add nothing and keep their
// old result; every view gets its row's state.
TEST(AddRows, SumsTheComputedRowsInTheirOrder)
{
    const QList<int> states = {4, 5, 6, 7};
    QList<form::RowView> views(4);
    views[1].enabled = false;
    views[2].visible = false;
    views[2].result = {QStringLiteral("alt"), {}};
    QList<int> seen;
    const TValues v = form::addRows(states, views, [&](int row, const form::RowView &view, TValues &sum) {
        seen.append(row);
        // Each row sees the sum the rows above it left.
        const form::RowResult r = form::addBK(view.state, sum.bProbe, sum);
        return r;
    });
    EXPECT_EQ(seen, (QList<int>{0, 3}));
    EXPECT_EQ(v.bProbe, 11);
    EXPECT_EQ(v.kProbe, 4);
    EXPECT_DOUBLE_EQ(v.AsPglobalFac, 1.0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(views[i].state, states[i]) << i;
    EXPECT_TRUE(views[0].computed);
    EXPECT_FALSE(views[1].computed);
    EXPECT_FALSE(views[2].computed);
    EXPECT_EQ(views[2].result.first, u"alt");
    EXPECT_EQ(views[3].result.first, u"+7");
    EXPECT_EQ(views[3].result.second, u"+4");
}

// A form's table: sections in order, rows found by their id.
TEST(Table, FindsRowsAndSectionsAndItsDefaults)
{
    form::Table t;
    t.add(QStringLiteral("A"), 2, {{.control = form::Control::Spin, .value = 3, .id = 2}});
    t.add(QStringLiteral("B"), 3,
          {{.control = form::Control::Check, .checked = 9}, {.control = form::Control::Track, .min = 1, .max = 5, .value = 4, .id = 7}});
    ASSERT_EQ(t.sections().size(), 2);
    EXPECT_EQ(t.sections()[1].firstRow, 1);
    EXPECT_EQ(t.sections()[1].rowCount, 2);
    EXPECT_EQ(t.section(u"B"), 1);
    EXPECT_EQ(t.section(u"C"), -1);
    EXPECT_EQ(t.index(2), 0);
    EXPECT_EQ(t.index(7), 2);
    EXPECT_EQ(t.index(5), -1);
    EXPECT_EQ(t.index(99), -1);
    EXPECT_EQ(t.defaultStates(), (QList<int>{3, 0, 4}));
    EXPECT_EQ(t.value({3, 1, 2}, 7).val, 2);
    EXPECT_EQ(t.value({3, 1, 2}, 99).val, 0);
}

} // namespace
