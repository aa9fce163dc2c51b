// What a row of the form builder adds into the sum and shows, without its
// widgets: which rule a row follows (factors, row function, labels) and the
// hand-worked numbers of each.

#include "summoning/formrules.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

struct AddRowCase {
    const char *name;
    std::function<form::RowRule()> rule;
    form::RowValue value;
    bool channel2;
    const char *first, *second;
    TValues expected;
};
std::ostream &operator<<(std::ostream &os, const AddRowCase &c)
{
    return os << c.name;
}

form::RowRule rule(int labels, std::function<void(form::RowRule &)> set = {})
{
    form::RowRule r;
    r.labels = labels;
    if (set)
        set(r);
    return r;
}

class AddRow : public testing::TestWithParam<AddRowCase> {};

TEST_P(AddRow, AddsItsRuleIntoTheSumAndShowsIt)
{
    const AddRowCase &c = GetParam();
    TValues v;
    v.bProbe = 1; // what the rows above put there stays
    const form::RowResult r = form::addRow(c.rule(), c.value, c.channel2, v);
    EXPECT_EQ(r.first, QString::fromUtf8(c.first));
    EXPECT_EQ(r.second, QString::fromUtf8(c.second));
    TValues e = c.expected;
    e.bProbe += 1;
    EXPECT_EQ(v.ZfWmod, e.ZfWmod);
    EXPECT_EQ(v.bProbe, e.bProbe);
    EXPECT_EQ(v.kProbe, e.kProbe);
    EXPECT_EQ(v.zauberAsp, e.zauberAsp);
    EXPECT_DOUBLE_EQ(v.AsPglobalFac, e.AsPglobalFac);
    EXPECT_DOUBLE_EQ(v.C1BasisMod, e.C1BasisMod);
    EXPECT_EQ(v.C1BasisAsP, e.C1BasisAsP);
    EXPECT_EQ(v.C1ConstAsP, e.C1ConstAsP);
    EXPECT_DOUBLE_EQ(v.C2BasisMod, e.C2BasisMod);
    EXPECT_EQ(v.C2BasisAsP, e.C2BasisAsP);
    EXPECT_EQ(v.C2ConstAsP, e.C2ConstAsP);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AddRow,
    testing::Values(
        // 3 × 1 = +3; 3 × -0.334 = -1.002 → -1.
        AddRowCase{"LinearBK", [] { return rule(2, [](auto &r) { r.linear = {.bf = 1, .kf = -0.334f}; }); },
                   {3, 3}, false, "+3", "-1", {.bProbe = 3, .kProbe = -1}},
        // K reads the second value: 2 × 1 + 0.5 = 2.5 → 3 (half away from zero); -2.5 → -3.
        AddRowCase{"LinearBKHalvesAwayFromZero",
                   [] { return rule(2, [](auto &r) { r.linear = {.bf = 0.5f, .kf = 1, .ks = 0.5f}; }); },
                   {-5, 2}, false, "-3", "+3", {.bProbe = -3, .kProbe = 3}},
        // 5 × 1 = 5, held at 2; K 5 × -1 = -5 held at -4.
        AddRowCase{"LinearBKWithinItsBounds",
                   [] {
                       return rule(2, [](auto &r) {
                           r.linear = {.bf = 1, .kf = -1, .bbl = 0, .bbh = 2, .kbl = -4, .kbh = 0};
                       });
                   },
                   {5, 5}, false, "+2", "-4", {.bProbe = 2, .kProbe = -4}},
        AddRowCase{"BKFunction",
                   [] { return rule(2, [](auto &r) { r.bk = [](int b, int k, int &ob, int &ok) { ob = b * 10, ok = k; }; }); },
                   {2, 7}, false, "+20", "+7", {.bProbe = 20, .kProbe = 7}},
        // A value function sees the sum so far and comes before a B/K function.
        AddRowCase{"ValueFunctionBeforeBKFunction",
                   [] {
                       return rule(2, [](auto &r) {
                           r.bk = [](int, int, int &b, int &) { b = 99; };
                           r.valFunc = [](int, int, PValues v, int &b, int &k) {
                               v->zauberAsp = 5;
                               b = v->bProbe;
                               k = 0;
                           };
                       });
                   },
                   {0, 0}, false, "+1", "+0", {.bProbe = 1, .zauberAsp = 5}},
        AddRowCase{"CustomFunctionShowsItsOwnTexts",
                   [] {
                       return rule(2, [](auto &r) {
                           r.custom = [](int val, int, PValues v, QString &s1, QString &s2) {
                               v->zfp = val;
                               s1 = QStringLiteral("a");
                               s2 = QStringLiteral("b");
                           };
                       });
                   },
                   {4, 4}, false, "a", "b", {.zfp = 4}},
        // 3 × 1.5 = 4.5 → 5.
        AddRowCase{"ZfwFactor", [] { return rule(1, [](auto &r) { r.zfw = 1.5f; }); }, {3, 3}, false, "Zfw +5",
                   "", {.ZfWmod = 5}},
        AddRowCase{"ZfwFunction", [] { return rule(1, [](auto &r) { r.zfwFunc = [](int v) { return -v; }; }); },
                   {3, 3}, false, "Zfw -3", "", {.ZfWmod = -3}},
        AddRowCase{"ZfwRowWithoutFactorAddsNothing", [] { return rule(1); }, {3, 3}, false, "", "", {}},
        AddRowCase{"RowWithoutLabelsAddsNothing", [] { return rule(0, [](auto &r) { r.linear.bf = 1; }); },
                   {3, 3}, false, "", "", {}},
        // 2 × 13 base AsP, in the channel of the row.
        AddRowCase{"AspFactorsFirstChannel", [] { return rule(1, [](auto &r) { r.asp.basisasp = 13; }); }, {2, 2},
                   false, "26 Asp", "", {.C1BasisAsP = 26}},
        AddRowCase{"AspFactorsSecondChannel", [] { return rule(1, [](auto &r) { r.asp.basisasp = 13; }); }, {2, 2},
                   true, "26 Asp", "", {.C2BasisAsP = 26}},
        // A factor of 2 on the whole cost.
        AddRowCase{"AspGlobalFactor", [] { return rule(1, [](auto &r) { r.asp.globalmod = 1; }); }, {2, 2}, false,
                   "Asp x2", "", {.AsPglobalFac = 2}},
        // An AsP function makes an AsP row even with two labels: (10 × 2 + 3) × 0.5 = 11.5 → 12.
        AddRowCase{"AspFunctionBeforeTheLabels",
                   [] {
                       return rule(2, [](auto &r) {
                           r.linear.bf = 1;
                           r.aspFunc = [](int, int, float &g, float &bm, int &basis, int &constant) {
                               g = 0.5f;
                               bm = 2;
                               basis = 10;
                               constant = 3;
                           };
                       });
                   },
                   {1, 1}, false, "12 Asp", "",
                   {.AsPglobalFac = 0.5, .C1BasisMod = 2, .C1BasisAsP = 10, .C1ConstAsP = 3}}),
    [](const testing::TestParamInfo<AddRowCase> &info) { return std::string(info.param.name); });

} // namespace
