// What a row of the form builder adds into the sum and shows, without its
// widgets: which rule a row follows (factors, row function, labels) and the
// hand-worked numbers of each.

#include "summoning/dienste.h"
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

// ---------------------------------------------------------------------------
// The section "Dienst" as the chosen service shows it

struct ServiceRowsCase {
    const char *name;
    // The chosen service: "A" (rows tagged 0), "B" (rows tagged 1) or "A+B",
    // a service made of both; "" for none.
    const char *service;
    int basisA, basisB;
    bool noGesinnung, showName1, showName2;
    const char *shown;    // per row "1" shown or "0" hidden, "2" shown in the second channel
    const char *titleExt; // the extensions of the titled rows of A and B, "|"-joined
    const char *owner;    // the title extension of "Basiszeit"
    int baseTime;
};
std::ostream &operator<<(std::ostream &os, const ServiceRowsCase &c)
{
    return os << c.name;
}

class ServiceRows : public testing::TestWithParam<ServiceRowsCase> {};

// The rows: the choice (-3), "Gesinnung" (-2), "Basiszeit" and "Dauer" (-1),
// a titled row of A, a titled and an untitled row of B.
TEST_P(ServiceRows, FollowTheChosenServiceAndItsParts)
{
    const ServiceRowsCase &c = GetParam();
    const QList<form::RowDef> rows = {
        {.title = "Dienst", .tag = -3}, {.title = "Gesinnung", .tag = -2}, {.title = "Basiszeit", .tag = -1},
        {.title = "Dauer", .tag = -1},  {.title = "Art", .tag = 0},        {.title = "Dauer", .tag = 1},
        {.title = "", .tag = 1}};
    const form::ServiceRows section = form::serviceRows(rows, {.rowCount = 7});
    ASSERT_EQ(section.basiszeit, 2);
    ASSERT_EQ(section.dauer, 3);
    TDienst a, b, both;
    a.setNum(0);
    a.setName1(QStringLiteral("A"));
    a.setBasis(c.basisA);
    a.setNoGesinnung(c.noGesinnung);
    b.setNum(1);
    b.setName(QStringLiteral("B"));
    b.setName1(QStringLiteral("B"));
    b.setBasis(c.basisB);
    both.setNum(0);
    both.setName1(QStringLiteral("A"));
    both.setBasis(c.basisA);
    both.setSecond(&b);
    both.setShowName1(c.showName1);
    both.setShowName2(c.showName2);
    const QString chosen = QString::fromUtf8(c.service);
    const TDienst *d = chosen == u"A" ? &a : chosen == u"B" ? &b : chosen == u"A+B" ? &both : nullptr;

    QList<form::RowView> out(rows.size());
    form::showServiceRows(section, d, out);
    QString shown;
    for (const form::RowView &o : out)
        shown += !o.visible ? u'0' : o.channel2 ? u'2' : u'1';
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    EXPECT_EQ(out[4].titleExt + u'|' + out[5].titleExt + out[6].titleExt, QString::fromUtf8(c.titleExt));
    EXPECT_EQ(form::baseTimeOwner(d), QString::fromUtf8(c.owner));
    EXPECT_EQ(form::baseTime(d), c.baseTime);

    // Choosing the service starts the rows afresh, "Basiszeit" at its base time.
    QList<int> states(rows.size(), 5);
    form::chooseService(section, d, states);
    EXPECT_EQ(states[0], 5);
    EXPECT_EQ(states[1], 0);
    EXPECT_EQ(states[2], form::timed(d) ? c.baseTime : 0);
    EXPECT_EQ(states[6], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceRows,
    ::testing::Values(
        ServiceRowsCase{"NoService", "", -1, -1, false, false, false, "1101000", "|", "", 0},
        ServiceRowsCase{"WithoutBaseTime", "A", -1, -1, false, false, false, "1101100", "|", "", -1},
        ServiceRowsCase{"WithBaseTime", "A", 2, -1, false, false, false, "1110100", "|", "", 2},
        ServiceRowsCase{"WithoutGesinnung", "A", 2, -1, true, false, false, "1010100", "|", "", 2},
        ServiceRowsCase{"TheOtherService", "B", -1, 3, false, false, false, "1110011", "|", "", 3},
        ServiceRowsCase{"BothPartsUnnamed", "A+B", 1, 3, false, false, false, "1110122", "|", "", 3},
        ServiceRowsCase{"BothPartsNamed", "A+B", -1, -1, false, true, true, "1101122", " (A)| (B)", "", -1},
        ServiceRowsCase{"OnlyTheFirstPartTimed", "A+B", 2, -1, false, true, false, "1110122", " (A)|", "\r\n(A)", 2},
        ServiceRowsCase{"OnlyTheSecondPartTimed", "A+B", -1, 4, false, false, true, "1110122", "| (B)", "\r\n(B)", 4},
        ServiceRowsCase{"BothTimedNamesNoOwner", "A+B", 2, 4, false, true, true, "1110122", " (A)| (B)", "", 4}),
    [](const ::testing::TestParamInfo<ServiceRowsCase> &info) { return std::string(info.param.name); });

} // namespace
