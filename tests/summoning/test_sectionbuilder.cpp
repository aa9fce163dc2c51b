/*
 * Checks the number helpers, form::rowValue and the section builder. The Builder fixture builds a
 * TContainer from a form::Table and copies what a tab does after each change: read the rows'
 * states, sum them into a TValues record with linear factors or per-row functions, then apply the
 * views so each row shows its result. Tests check the sums, the result label texts, quiet state
 * changes that fire no OnChange, key and wheel routing to the owner, track bar caption markup and
 * pixel layout. Two pieces of state are shared: the default QLocale, which LocaleScope sets, and
 * TSection's section counter for the whole program.
 */
#include "core/numbers.h"
#include "summoning/sectionbuilder.h"

#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "platform/hints.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QSet>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <ostream>

namespace {

// Expected results where a sum or a rounding would leave the int range; the routines saturate at
// these values instead of wrapping.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Sets the default number format for one test.
class LocaleScope {
public:
    // m_old takes the default in force before the new one is set, and the destructor puts it back,
    // so German number formatting stays inside the test that asked for it.
    explicit LocaleScope(const QLocale &l) : m_old(QLocale()) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// ---------------------------------------------------------------------------
// Number routines

struct RoundCase {
    // Kept as long double so a product such as 7 * 0.334L reaches the routine without first being
    // rounded to double.
    long double x;
    int expected;
};
std::ostream &operator<<(std::ostream &os, const RoundCase &c)
{
    // Gives parametrised failures a readable "input -> expected" label; the input is printed as
    // double.
    return os << double(c.x) << " -> " << c.expected;
}

class RoundHalfAway : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfAway, RoundsHalvesAwayFromZeroForBothSigns)
{
    // roundHalfAway returns an int, so values beyond int range come back as kIntMax or kIntMin.
    EXPECT_EQ(numbers::roundHalfAway(GetParam().x), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, RoundHalfAway,
                         testing::Values(RoundCase{2.5L, 3}, RoundCase{-2.5L, -3}, RoundCase{-0.5L, -1},
                                         RoundCase{0.5L, 1}, RoundCase{1.5L, 2}, RoundCase{-1.5L, -2},
                                         RoundCase{0.4999L, 0}, RoundCase{-0.4999L, 0}, RoundCase{0.0L, 0},
                                         RoundCase{-3 * 0.334L, -1}, RoundCase{7 * 0.334L, 2},
                                         RoundCase{1e12L, kIntMax}, RoundCase{-1e12L, kIntMin}));

// Products of decimal factors: true halves go up, near halves stay.
TEST(RoundHalfAwayDecimal, RoundsTheTrueHalvesOfDecimalProducts)
{
    // Computed in double at run time, so 5 * fac lands just under 3.5 rather than on it.
    const double fac = 1 - 0.1 * 3; // a hair below 0.7
    // 27 * 0.5 = 13.5 is a true half and goes to 14. 2.4999999 and 0.4999 are near halves and must
    // not be rounded up.
    const RoundCase cases[] = {{5 * (long double)fac, 4}, {-5 * (long double)fac, -4},
                               {27 * 0.5L, 14},           {0.4999L, 0},
                               {2.4999999L, 2},           {7 * 0.334L, 2},
                               {1e12L, kIntMax},          {-1e12L, kIntMin}};
    // Shows the case really separates the two routines: plain rounding sees 3.4999... and gives 3,
    // and roundHalfAwayDecimal must give 4. If the product came out as exactly 3.5 this assert
    // would fail, instead of the decimal check passing for nothing.
    ASSERT_EQ(numbers::roundHalfAway(5 * (long double)fac), 3); // what plain rounding makes of it
    for (const RoundCase &c : cases)
        EXPECT_EQ(numbers::roundHalfAwayDecimal(c.x), c.expected) << c;
}

struct FactorCase {
    // A float input, so 1.6f * 0.5f is formed in float precision before factorText formats it.
    float f;
    const char *german;
};
std::ostream &operator<<(std::ostream &os, const FactorCase &c)
{
    return os << c.f << " -> " << c.german;
}

class FactorText : public testing::TestWithParam<FactorCase> {};

TEST_P(FactorText, WholeFactorsPlainOthersWithTwoGermanDecimals)
{
    // German locale gives the comma as decimal mark and the point as group separator, as in
    // "1.234,50".
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(numbers::factorText(GetParam().f), QString::fromUtf8(GetParam().german));
}

// Whole values (1.0, 2.0) print with no decimals. Every other value gets exactly two decimals,
// rounded (0.6667 -> "0,67"), padded (0.9 -> "0,90") and signed when negative.
INSTANTIATE_TEST_SUITE_P(Table, FactorText,
                         testing::Values(FactorCase{0.6667f, "0,67"}, FactorCase{0.9f, "0,90"}, FactorCase{2.0f, "2"},
                                         FactorCase{1.0f, "1"}, FactorCase{0.5f, "0,50"}, FactorCase{2.5f, "2,50"},
                                         FactorCase{1.6f * 0.5f, "0,80"}, FactorCase{1234.5f, "1.234,50"},
                                         FactorCase{-0.25f, "-0,25"}));

TEST(NumberRoutines, SignedTextClampAndTextIf)
{
    // Zero and positive values get an explicit plus sign.
    EXPECT_EQ(numbers::signedText(0), QStringLiteral("+0"));
    EXPECT_EQ(numbers::signedText(7), QStringLiteral("+7"));
    EXPECT_EQ(numbers::signedText(-3), QStringLiteral("-3"));
    // The int minimum is printed just as QString::number prints it, with one minus sign.
    EXPECT_EQ(numbers::signedText(kIntMin), QString::number(kIntMin));

    EXPECT_EQ(numbers::clamp(5, 0, 3), 3);
    EXPECT_EQ(numbers::clamp(-1, 0, 3), 0);
    EXPECT_EQ(numbers::clamp(2, 0, 3), 2);
    // When lo exceeds hi the result is lo, so callers get the lower bound, not the upper.
    EXPECT_EQ(numbers::clamp(2, 5, 1), 5); // lo wins when the bounds cross

    EXPECT_EQ(numbers::textIf(true, QStringLiteral("x")), QStringLiteral("x"));
    // A false condition yields a null QString, not the given text.
    EXPECT_EQ(numbers::textIf(false, QStringLiteral("x")), QString());

    // Each field is first given a non-default value so that the reset can be seen. Sums return to
    // 0 and multiplicative factors return to 1.0.
    TValues v;
    v.bProbe = 4;
    v.AsPglobalFac = 3;
    v.C2BasisMod = 0.5;
    v.C1ConstAsP = 9;
    resetValues(v);
    EXPECT_EQ(v.bProbe, 0);
    EXPECT_EQ(v.C1ConstAsP, 0);
    EXPECT_EQ(v.AsPglobalFac, 1.0);
    // C1BasisMod was never set above; it is checked to confirm that its default after reset is
    // also 1.0.
    EXPECT_EQ(v.C1BasisMod, 1.0);
    EXPECT_EQ(v.C2BasisMod, 1.0);
}

// ---------------------------------------------------------------------------
// What a row reports for a state of its control

TEST(RowValue, TrackBarValueTablesOfTheWrongLengthReportThePosition)
{
    using form::Control;
    // Seven positions (-3 to 3). The B table has only 2 entries and the K table has 7. At state 1
    // the K index is 1 - (-3) = 4, which gives 5. B cannot be looked up, so it reports the
    // position, 1.
    const form::RowDef wrong{.control = Control::Track, .min = -3, .max = 3, .captions = form::TrackCaptions::Custom,
                             .trackCaptions = {"x", "y", "z"}, .bTable = {10, 20}, .kTable = {1, 2, 3, 4, 5, 6, 7}};
    // With no number captions, the minimum reports 0 (state 2 -> 0) and every other position
    // reports itself (4 -> 4).
    const form::RowDef plain{.control = Control::Track, .min = 2, .max = 5, .value = 2};
    // With signed number captions the minimum is a real value: state -3 reports -3.
    const form::RowDef numbers{.control = Control::Track, .min = -3, .max = 7,
                               .captions = form::TrackCaptions::SignedNumbers};
    EXPECT_EQ(form::rowValue(wrong, 1).val, 1);  // B table has 2 entries, not 7
    EXPECT_EQ(form::rowValue(wrong, 1).valK, 5); // K table fits
    EXPECT_EQ(form::rowValue(wrong, -3).val, 0); // the minimum without a number caption reports 0
    EXPECT_EQ(form::rowValue(plain, 2).val, 0);
    EXPECT_EQ(form::rowValue(plain, 4).val, 4);
    EXPECT_EQ(form::rowValue(numbers, -3).val, -3); // an empty first caption stands for the minimum
}

// ---------------------------------------------------------------------------
// A small calculator built from a table

using form::Control;
using form::Output;
using form::RowDef;
using form::TrackCaptions;

// Each test gets a fresh 800x600 parent and container. OnChange collects every sender into
// changes, so tests can check which controls fired and that the quiet paths fire nothing.
class Builder : public testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        parent->resize(800, 600);
        // container is declared after parent, so it is destroyed before the widget that parents
        // it.
        container = std::make_unique<TContainer>(parent.get(), 4);
        container->OnChange = [this](QObject *sender) { changes << sender; };
    }

    // Makes the form of the table; done: stacks its sections.
    void make(bool done = true)
    {
        // rows lists every row of every section in table order. Those indices key channel2, funcs
        // and the views. make(false) leaves the sections unstacked, so a test can set a fixed
        // height or read caption markup before Done.
        rows = container->makeForm(table);
        if (done)
            container->Done();
    }
    // What a tab does after a change: reads the rows' states, sums the rows
    // (by their factors or by the row functions given in funcs) and shows
    // every row's view.
    TValues compute()
    {
        // One view per row, from the row's current enabled and visible flags and from whether the
        // test routed it to the second Asp channel.
        QList<form::RowView> views(rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            views[i].enabled = rows[i]->Enabled();
            views[i].visible = rows[i]->Visible();
            views[i].channel2 = channel2.contains(i);
        }
        // The callback reads each row's state through view.state and adds that row's share to sum.
        // Rows are visited in order, so a row function sees what the earlier rows have put in.
        const TValues v = form::addRows(container->states(), views, [&](int i, const form::RowView &view, TValues &sum) {
            const form::RowValue value = form::rowValue(table.rows()[i], view.state);
            // A function in funcs replaces the linear sum for that row entirely, even when the
            // RowDef also carries linear factors.
            if (const auto f = funcs.find(i); f != funcs.end())
                return f.value()(value, sum);
            return form::addLinear(table.rows()[i], value, view.channel2, sum);
        });
        // Applied after summing, so the labels show this pass's results. Apply must not raise
        // OnChange; RowFunctionsShowTheirResults checks that.
        container->apply(views);
        return v;
    }
    // The value a row reports as its control stands.
    form::RowValue value(int row) const { return form::rowValue(table.rows()[row], rows[row]->state()); }

    std::unique_ptr<QWidget> parent;
    std::unique_ptr<TContainer> container;
    form::Table table;
    QList<TSectionObj *> rows;
    QSet<int> channel2;
    // Keyed by row index, not by RowDef::func; funcs[0] serves the first row, whatever its func
    // number.
    QHash<int, std::function<form::RowResult(form::RowValue, TValues &)>> funcs;
    QList<QObject *> changes;
};

TEST_F(Builder, LinearRowsWithBoundsAndValueTables)
{
    // "Keiner" at position 0 stands for -7, so bf = -1 turns it into B +7. Its K of +2.338 is held
    // at kbh 0. The Pakt row's "-" stands for -3: B +3 is held at bbh 0, and K = +3 + ks(-3) = 0.
    table.add(QStringLiteral("Wesen"), 4,
              {{.title = "Wahrer Name", .control = Control::Track, .min = 0, .max = 7,
                .captions = TrackCaptions::Numbers, .firstCaption = "Keiner", .firstValue = -7, .output = Output::BK,
                .linear = {.bf = -1, .kf = -0.334f, .kbl = -2, .kbh = 0}},
               {.title = "Paktierer (Kreis)", .control = Control::Track, .min = 0, .max = 7,
                .captions = TrackCaptions::Numbers, .firstCaption = "-", .firstValue = -3, .output = Output::BK,
                .linear = {.bf = -1, .kf = -1, .ks = -3, .bbl = -7, .bbh = 0}}});
    // A ticked sword is worth -1 on both probes. Chalk uses value tables (M: B +3, K +3; F: B -3,
    // K -2). Each Kraftlinie costs half a point, rounded half away: 3 -> -1.5 -> -2, 1 -> -0.5 ->
    // -1.
    table.add(QStringLiteral("Ausrüstung"), 4,
              {{.title = "Bannschwert", .control = Control::Check, .caption = "Bannschwert vorhanden", .checked = -1,
                .output = Output::BK, .linear = {.bf = 1, .kf = 1}},
               {.title = "Zauberkreide", .control = Control::Track, .min = 0, .max = 7,
                .captions = TrackCaptions::Custom, .trackCaptions = {"Keine", "M", "A", "B", "C", "D", "E", "F"},
                .bTable = {0, 3, -1, 0, -1, -1, -2, -3}, .kTable = {0, 3, 0, 0, 0, -1, -1, -2}, .output = Output::BK,
                .linear = {.bf = 1, .kf = 1}},
               {.title = "Kraftlinien", .control = Control::Spin, .min = 0, .max = 100000, .output = Output::BK,
                .linear = {.bf = -0.5f}}});
    make();
    TSectionObj *nameRow = rows[0], *paktRow = rows[1], *chalkRow = rows[3], *linesRow = rows[4];

    struct Step {
        int name, pakt;
        bool sword;
        int chalk, lines;
        int B, K;
        QString nameB, nameK, paktB, paktK, chalkB, linesB;
    };
    // Second step: name 2 gives B -2 and K -0.668 -> -1; Kreis 3 gives B -3 and K -3 - 3 = -6.
    // Third step: name 7 gives K -2.338, held at kbl -2; Kreis 7 gives K -10.
    const Step steps[] = {
        {0, 0, false, 0, 0, 7 + 0 + 0 + 0 + 0, 0, "+7", "+0", "+0", "+0", "+0", "+0"}, // "Keiner", "-"
        {2, 3, true, 1, 3, -2 - 3 - 1 + 3 - 2, -1 - 6 - 1 + 3, "-2", "-1", "-3", "-6", "+3", "-2"},
        {7, 7, false, 7, 1, -7 - 7 - 3 - 1, -2 - 10 - 2, "-7", "-2", "-7", "-10", "-3", "-1"},
    };
    // The controls are set through their normal setters, so each change reaches OnChange just as a
    // user's would.
    for (const Step &s : steps) {
        nameRow->Trackbar()->setValue(s.name);
        paktRow->Trackbar()->setValue(s.pakt);
        rows[2]->Checkbox()->setChecked(s.sword);
        chalkRow->Trackbar()->setValue(s.chalk);
        linesRow->spin()->setValue(s.lines);
        const TValues v = compute();
        EXPECT_EQ(v.bProbe, s.B) << s.name;
        EXPECT_EQ(v.kProbe, s.K) << s.name;
        EXPECT_EQ(nameRow->chLabel()->text(), s.nameB);
        EXPECT_EQ(nameRow->kLabel()->text(), s.nameK);
        EXPECT_EQ(paktRow->chLabel()->text(), s.paktB);
        EXPECT_EQ(paktRow->kLabel()->text(), s.paktK);
        EXPECT_EQ(chalkRow->chLabel()->text(), s.chalkB);
        EXPECT_EQ(linesRow->chLabel()->text(), s.linesB);
    }
    // Each change of a control told the container, with the control as sender.
    EXPECT_TRUE(changes.contains(nameRow->Trackbar()));
    EXPECT_TRUE(changes.contains(rows[2]->Checkbox()));
    EXPECT_TRUE(changes.contains(linesRow->spin()));
}

TEST_F(Builder, AspRowsFactorsChannelsAndTheirLabels)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    table.add(QStringLiteral("Dienst"), 10,
              {{.title = "Sonderdienst", .hint = "HINT", .control = Control::Check, .caption = "Sonderdienst",
                .checked = 2, .unchecked = 1, .output = Output::Asp, .asp = {.globalmod = 1}},
               {.title = "Manifestiert", .control = Control::Check, .caption = "x", .checked = 1,
                .output = Output::Asp, .asp = {.globalmod = 0.9f}},
               {.title = "Gegner", .control = Control::Spin, .min = 1, .max = 10000, .value = 1,
                .output = Output::Asp, .asp = {.basisasp = 13}},
               {.control = Control::Check, .caption = "Unbegrenzt viele Gegner", .checked = 49, .output = Output::Asp,
                .asp = {.basisasp = 1}},
               {.title = "Reichweite", .control = Control::Check, .caption = "5 Rechtmeilen", .checked = 5,
                .unchecked = 1, .output = Output::Asp, .asp = {.basismod = 1}},
               {.title = "Strecke", .control = Control::Spin, .min = 1, .max = 10000, .value = 1,
                .output = Output::Asp, .asp = {.constasp = 2}},
               {.title = "Basis", .control = Control::Spin, .min = 1, .max = 100, .value = 7, .output = Output::Asp,
                .asp = {.basismod = 4.0f / 7, .basisasp = 1}}});
    make();
    // Row 4 (Reichweite) feeds the second channel's basis factor. It must be set before compute(),
    // because the views are built from channel2.
    channel2 = {4};
    TSectionObj *specialRow = rows[0], *boundRow = rows[1], *opponentsRow = rows[2], *reachRow = rows[4],
                *distanceRow = rows[5], *baseRow = rows[6];

    // Untouched state: opponents 1 x 13 Asp, plus Basis 7 x basisasp 1, gives C1BasisAsP 20. Basis
    // 7 x 4/7 gives C1BasisMod 4, and its label shows 7 x 4 = 28 Asp.
    TValues v = compute();
    EXPECT_EQ(v.AsPglobalFac, 1.0); // unticked: value 1 times factor 1
    EXPECT_EQ(specialRow->chLabel()->text(), QString());
    // An unticked check whose value is 0 leaves the global factor alone instead of multiplying it
    // by 0.
    EXPECT_EQ(boundRow->chLabel()->text(), QString()); // unticked with value 0 changes nothing
    EXPECT_EQ(v.C1BasisAsP, 13 + 7);
    EXPECT_EQ(opponentsRow->chLabel()->text(), QStringLiteral("13 Asp"));
    EXPECT_EQ(v.C1ConstAsP, 2);
    EXPECT_EQ(distanceRow->chLabel()->text(), QStringLiteral("2 Asp"));
    EXPECT_EQ(v.C2BasisMod, 1.0);
    EXPECT_FLOAT_EQ(float(v.C1BasisMod), 4.0f);
    EXPECT_EQ(baseRow->chLabel()->text(), QStringLiteral("28 Asp"));

    // Ticking the special service gives value 2 (x2). Ticking "Manifestiert" gives 1 x 0.9. Three
    // opponents give 39 Asp, unlimited opponents add 49, and ticked reach puts 5 into channel 2.
    specialRow->Checkbox()->setChecked(true);
    boundRow->Checkbox()->setChecked(true);
    rows[3]->Checkbox()->setChecked(true);
    reachRow->Checkbox()->setChecked(true);
    opponentsRow->spin()->setValue(3);
    v = compute();
    EXPECT_FLOAT_EQ(float(v.AsPglobalFac), 2 * 0.9f);
    EXPECT_EQ(specialRow->chLabel()->text(), QStringLiteral("Asp x2"));
    EXPECT_EQ(boundRow->chLabel()->text(), QStringLiteral("Asp x0,90"));
    EXPECT_EQ(v.C1BasisAsP, 39 + 49 + 7);
    EXPECT_EQ(opponentsRow->chLabel()->text(), QStringLiteral("39 Asp"));
    EXPECT_EQ(v.C2BasisMod, 5.0); // the second channel's factor
    EXPECT_FLOAT_EQ(float(v.C1BasisMod), 4.0f);
    EXPECT_EQ(reachRow->chLabel()->text(), QStringLiteral("Asp x5"));

    // The tabs' cost formula on the summed record.
    const int cost = numbers::roundHalfAway((v.C1BasisAsP * v.C1BasisMod + v.C1ConstAsP + v.C2BasisAsP * v.C2BasisMod +
                                             v.C2ConstAsP) *
                                            v.AsPglobalFac);
    // C2BasisAsP and C2ConstAsP stay 0, so only the first channel and the global factor
    // contribute: 95 x 4 + 2 = 382, and 382 x 1.8 = 687.6 rounds to 688.
    EXPECT_EQ(cost, 688); // ((39 + 49 + 7) x 4 + 2) x 1.8
}

// A row with a row function shows what the function gives, a custom row
// both its texts; a function sees what the rows above it put.
TEST_F(Builder, RowFunctionsShowTheirResultsAndSeeTheRowsAboveThem)
{
    // A Custom row shows both texts its function returns. A BK row with a function shows the B
    // text of its addBK result.
    table.add(QStringLiteral("Modifikationen"), 4,
              {{.title = "höhere Kosten", .control = Control::Track, .min = 0, .max = 3,
                .captions = TrackCaptions::Custom, .trackCaptions = {"+0%", "+20%", "+40%", "+60%"},
                .output = Output::Custom, .func = 1},
               {.title = "Anzahl", .control = Control::Spin, .min = 1, .max = 100, .value = 1, .output = Output::BK,
                .func = 2}});
    make();
    // Lowers K by the position and raises the global Asp factor by 20 % per step: position 2 gives
    // K -2 and factor 1.4.
    funcs[0] = [](form::RowValue value, TValues &v) {
        v.kProbe -= value.val;
        v.AsPglobalFac *= 1 + 0.2 * value.val;
        return form::RowResult{QStringLiteral("0"), numbers::signedText(-value.val)};
    };
    // 99 can never come from the sum, so a leftover 99 would show that the second function never
    // ran.
    int seenK = 99;
    // Records K as the function sees it on entry. -2 proves the earlier row's function had already
    // run.
    funcs[1] = [&](form::RowValue value, TValues &v) {
        seenK = v.kProbe;
        return form::addBK(value.val, 0, v);
    };

    rows[0]->Trackbar()->setValue(2);
    // Cleared after the setup change, so only events raised by compute() itself would be counted.
    changes.clear();
    const TValues v = compute();
    EXPECT_TRUE(changes.isEmpty()); // showing fires no change event
    EXPECT_EQ(v.kProbe, -2);
    EXPECT_EQ(seenK, -2);
    EXPECT_EQ(v.bProbe, 1);
    EXPECT_DOUBLE_EQ(v.AsPglobalFac, 1.4);
    EXPECT_EQ(rows[0]->chLabel()->text(), QStringLiteral("0"));
    EXPECT_EQ(rows[0]->kLabel()->text(), QStringLiteral("-2"));
    EXPECT_EQ(rows[1]->chLabel()->text(), QStringLiteral("+1"));
}

TEST_F(Builder, DisabledOrHiddenRowsAddNothingShowNoResultAndReturnToTheirDefault)
{
    // One spin row worth +1 B per being, default 1, with a side caption so that hiding can be
    // checked on more than the control.
    table.add(QStringLiteral("S"), 4,
              {{.title = "Anzahl", .control = Control::Spin, .min = 1, .max = 100, .value = 1, .sideCaption = "Wesen",
                .output = Output::BK, .linear = {.bf = 1, .kf = 1}}});
    make();
    TSectionObj *row = rows[0];
    TSpinEdit *count = row->spin();

    count->setValue(4);
    EXPECT_EQ(compute().bProbe, 4);

    // The same sequence is run twice: once switching the row off by disabling it, once by hiding
    // it.
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "disabled");
        count->setValue(4);
        changes.clear();
        if (hide)
            row->setVisible(false);
        else
            row->setEnabled(false);
        // Switching a row off puts its control back to its default. The reset goes through the
        // control, so exactly one change event follows.
        EXPECT_EQ(count->value(), 1); // reset to the default
        EXPECT_EQ(changes.size(), 1); // through the control's own change event
        EXPECT_EQ(compute().bProbe, 0);
        EXPECT_TRUE(row->chLabel()->isHidden());
        EXPECT_TRUE(row->kLabel()->isHidden());
        // Only hiding removes the title and side caption. A disabled row keeps them and greys the
        // control, so the spin stays enabled only in the hidden case.
        EXPECT_EQ(row->lblTitle()->isHidden(), hide);
        EXPECT_EQ(row->horzCaption()->isHidden(), hide);
        EXPECT_EQ(count->isEnabled(), hide);
        if (hide)
            row->setVisible(true);
        else
            row->setEnabled(true);
        // Switching back on shows the result again, and the sum now counts the default value 1.
        EXPECT_FALSE(row->chLabel()->isHidden());
        EXPECT_EQ(compute().bProbe, 1);
    }

    // Switching on while the other state is off keeps the result labels hidden.
    row->setEnabled(false);
    // Enabled and visible are tracked separately. Enabling a row that is still hidden must not
    // bring its results back.
    row->setVisible(false);
    row->setEnabled(true);
    EXPECT_TRUE(row->chLabel()->isHidden());
    EXPECT_EQ(compute().bProbe, 0);
}

// A view switches a row and puts its control into the view's state, all
// without a change event.
TEST_F(Builder, ViewsSwitchRowsAndSetTheirStatesQuietly)
{
    table.add(QStringLiteral("S"), 4,
              {{.title = "Anzahl", .control = Control::Spin, .min = 1, .max = 100, .value = 1, .output = Output::BK},
               {.title = "Dauer", .control = Control::Track, .min = 0, .max = 4, .value = 1, .output = Output::Asp}});
    make();
    // Height with both rows visible, to compare against after a view hides one.
    const int open = container->SectionArray()[0]->Groupbox()->height();
    rows[0]->spin()->setValue(5);
    rows[1]->Trackbar()->setValue(3);
    changes.clear();

    QList<form::RowView> views(2);
    // Designated fields in RowView's declared order; anything not named keeps its default.
    views[0] = {.enabled = false, .state = 1};
    views[1] = {.visible = false, .channel2 = true, .titleExt = "\r\n(A)", .state = 1};
    // Apply disables row 0, hides row 1, marks it for channel 2, extends its title and sets both
    // controls to state 1, all without a change event.
    container->apply(views);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(rows[0]->spin()->value(), 1);
    EXPECT_FALSE(rows[0]->spin()->isEnabled());
    EXPECT_EQ(rows[1]->Trackbar()->value(), 1);
    EXPECT_TRUE(rows[1]->Trackbar()->isHidden());
    EXPECT_TRUE(rows[1]->channel2());
    EXPECT_EQ(rows[1]->TitleExt(), QStringLiteral("\r\n(A)"));
    // The section was laid out again without the hidden row.
    EXPECT_LT(container->SectionArray()[0]->Groupbox()->height(), open);

    EXPECT_EQ(container->states(), (QList<int>{1, 1}));
    // States are given in row order and must lie in each control's range (spin 1..100, track
    // 0..4).
    container->setStatesQuietly({7, 2});
    EXPECT_EQ(container->states(), (QList<int>{7, 2}));
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(Builder, ResetReturnsEveryRowToItsDefaultQuietly)
{
    // Defaults: track at 1, check unticked, spin at 2. The combo has no items until after
    // makeForm.
    table.add(QStringLiteral("S"), 4,
              {{.title = "Dauer", .control = Control::Track, .min = 0, .max = 4, .value = 1},
               {.title = "Rudel", .control = Control::Check, .caption = "x", .checked = 1},
               {.title = "Dienst", .control = Control::Combo}});
    table.add(QStringLiteral("T"), 4,
              {{.title = "Anzahl", .control = Control::Spin, .min = 1, .max = 100, .value = 2}});
    make();
    TTrackBar *tb = rows[0]->Trackbar();
    QCheckBox *cb = rows[1]->Checkbox();
    TComboBox *combo = rows[2]->combo();
    TSpinEdit *spin = rows[3]->spin();
    combo->addItems({QStringLiteral("Alptraum"), QStringLiteral("Beratung")});
    // Items added after building do not select anything by themselves.
    EXPECT_EQ(combo->currentIndex(), -1); // nothing chosen until someone chooses

    tb->setValue(4);
    cb->setChecked(true);
    combo->setCurrentIndex(1);
    spin->setValue(50);
    changes.clear();
    // A combo's default state is index 0. After the reset, states() equals the defaults derived
    // from the table.
    container->resetQuietly();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(tb->value(), 1);
    EXPECT_FALSE(cb->isChecked());
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(spin->value(), 2);
    EXPECT_EQ(container->states(), table.defaultStates());
}

TEST_F(Builder, RowsPassKeysToTheOwnerFirst)
{
    QList<int> keys;
    // key comes by reference: setting it to 0 swallows the key before the control handles it. Only
    // spin and combo rows forward keys here.
    container->OnKeyDown = [&](QObject *sender, int &key, Qt::KeyboardModifiers) {
        keys << key;
        EXPECT_TRUE(qobject_cast<TSpinEdit *>(sender) || qobject_cast<TComboBox *>(sender));
        if (key == Qt::Key_Up)
            key = 0; // handled: the control never sees it
    };
    table.add(QStringLiteral("S"), 4,
              {{.title = "Anzahl", .control = Control::Spin, .min = 1, .max = 100, .value = 5},
               {.title = "Dämon", .control = Control::Combo}});
    make();
    TSpinEdit *spin = rows[0]->spin();
    TComboBox *combo = rows[1]->combo();
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});

    // Up is swallowed, so the spin stays at 5. Down is let through and steps it to 4.
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 5);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->value(), 4);
    changes.clear();
    // Down moves the combo from no choice (-1) to the first item. It is both forwarded to
    // OnKeyDown and reported as a change with the combo as sender.
    QTest::keyClick(combo, Qt::Key_Down); // the user's choice reaches the owner
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(changes, QList<QObject *>{combo});
    EXPECT_EQ(keys, (QList<int>{Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}));
}

TEST_F(Builder, HintsTitleExtensionsAndRowState)
{
    // The hint is passed on as given, angle brackets included. The second row carries an explicit
    // tag to compare with the default tag 0.
    table.add(QStringLiteral("Dienst"), 4,
              {{.title = "Basiszeit", .hint = "Jede Änderung <verdoppelt>", .control = Control::Track, .min = 0,
                .max = 8, .captions = TrackCaptions::Numbers, .output = Output::BK, .linear = {.kf = 1}},
               {.title = "x", .control = Control::Spin, .min = 1, .max = 2, .value = 1, .tag = -2}});
    make();
    TSectionObj *row = rows[0];
    const int oneLine = row->lblTitle()->height();

    // Title() keeps the plain title. The label joins title and extension and shows the "\r\n" as a
    // single line break, so the label grows taller.
    row->setTitleExt(QStringLiteral("\r\n(Diebstahl)"));
    EXPECT_EQ(row->Title(), QStringLiteral("Basiszeit"));
    EXPECT_EQ(row->TitleExt(), QStringLiteral("\r\n(Diebstahl)"));
    EXPECT_EQ(row->lblTitle()->text(), QStringLiteral("Basiszeit\n(Diebstahl)"));
    EXPECT_GT(row->lblTitle()->height(), oneLine);

    // The row's hint is copied onto its title, control, caption and result labels. setHint
    // replaces it on every one of them.
    for (QWidget *w : {static_cast<QWidget *>(row->lblTitle()), static_cast<QWidget *>(row->Trackbar()),
                       static_cast<QWidget *>(row->tbcaption()), static_cast<QWidget *>(row->kLabel())})
        EXPECT_EQ(platform::hint(w), QStringLiteral("Jede Änderung <verdoppelt>"));
    row->setHint(QStringLiteral("neu"));
    for (QWidget *w : {static_cast<QWidget *>(row->lblTitle()), static_cast<QWidget *>(row->Trackbar()),
                       static_cast<QWidget *>(row->tbcaption()), static_cast<QWidget *>(row->chLabel())})
        EXPECT_EQ(platform::hint(w), QStringLiteral("neu"));

    EXPECT_EQ(row->Tag(), 0);
    EXPECT_EQ(rows[1]->Tag(), -2);
    EXPECT_FALSE(rows[1]->channel2());
}

TEST_F(Builder, ArithmeticThatWouldOverflowSaturates)
{
    // min and max both 0 means the spin has no limits, so it accepts the int extremes.
    const RowDef unlimited{.control = Control::Spin}; // 0 to 0: no limits
    RowDef a = unlimited, b = unlimited, c = unlimited, d = unlimited;
    a.output = b.output = Output::Asp;
    a.asp.constasp = 7;
    b.asp.constasp = 1;
    c.output = d.output = Output::BK;
    c.linear = {.bf = 5, .kf = 5};
    d.func = 1;
    table.add(QStringLiteral("S"), 4, {a, b, c, d});
    make();
    // The fourth row (index 3) adds its value to both probes, so kIntMin is added on top of the
    // third row's already negative share.
    funcs[3] = [](form::RowValue value, TValues &v) { return form::addBK(value.val, value.val, v); };

    rows[0]->spin()->setValue(kIntMax);
    rows[1]->spin()->setValue(kIntMax);
    rows[2]->spin()->setValue(kIntMin);
    rows[3]->spin()->setValue(kIntMin);
    const TValues v = compute();
    // 7 x kIntMax + 1 x kIntMax would overflow an int; the sum and the label both stop at kIntMax.
    EXPECT_EQ(v.C1ConstAsP, kIntMax);
    EXPECT_EQ(rows[0]->chLabel()->text(), QString::number(kIntMax) + QStringLiteral(" Asp"));
    EXPECT_EQ(v.bProbe, kIntMin); // -2048 (bounds) plus the function's minimum
    EXPECT_EQ(v.kProbe, kIntMin);
}

TEST_F(Builder, ButtonRowsReportTheSelectedTagAndAlwaysHoldAButton)
{
    QList<QObject *> wheels;
    // handled is set so the button list does nothing more with the wheel. Each step must arrive as
    // delta -120.
    container->OnMouseWheel = [&](QObject *sender, Qt::KeyboardModifiers, int delta, QPoint, bool &handled) {
        wheels << sender;
        EXPECT_EQ(delta, -120);
        handled = true;
    };
    // Buttons are given as caption, tag and optional hint. A row reports the tag of its selected
    // button, and the first button is the default.
    table.add(QStringLiteral("Ritual"), 4,
              {{.hint = "Der Zauber",
                .control = Control::BigButtons,
                .buttons = {{"Invocatio Minor", 1, "5Akt"}, {"Invocatio Maior", 2, "40Akt"},
                            {"Invocatio Integra", 3, "BS Stunden"}},
                .output = Output::Zfw,
                .func = 1},
               {.title = "Kleidung",
                .control = Control::Buttons,
                .buttons = {{"-1", -1}, {"-0", 0}, {"-2", -2}},
                .output = Output::BK,
                .linear = {.bf = 1, .kf = 1}}});
    make();
    // Only Invocatio Integra (tag 3) gives ZfW +7.
    funcs[0] = [](form::RowValue value, TValues &v) { return form::addZfw(value.val == 3 ? 7 : 0, v); };
    TSectionObj *spellRow = rows[0], *clothesRow = rows[1];
    TButtonLines *spell = spellRow->bl(), *clothes = clothesRow->bl();
    // Shown, so geometry, focus and key presses behave as they would in a window.
    parent->show();

    // The big buttons have no title, so they start at the title column, 26. Width 484 holds three
    // buttons: (484 - 15) / 3 = 156 each. The height is the 36 px button plus 5.
    EXPECT_EQ(spell->geometry(), QRect(26, 45, 484, 36 + 5));
    EXPECT_EQ(spell->ButtonHeight(), 36);
    EXPECT_EQ(spell->ButtonWidth(), (484 - 15) / 3);
    EXPECT_EQ(spell->BorderStyle(), TButtonLines::bsNone);
    EXPECT_TRUE(spell->transparent);
    EXPECT_EQ(spell->Categories().Count(), 1);
    EXPECT_EQ(spell->font().pointSize(), QApplication::font().pointSize()); // not the rows' size 10
    EXPECT_EQ(spell->Hint(), QStringLiteral("Der Zauber"));
    EXPECT_EQ(spell->Categories()[0]->Items()[1]->Hint(), QStringLiteral("40Akt"));
    // The Kleidung row sits one row gap (27) below the 41 px spell row, at 45 + 41 + 27 = 113, in
    // the control column at 350 wide with 24 px buttons.
    EXPECT_EQ(clothes->geometry(), QRect(160, 45 + 41 + 27, 350, 24 + 5));
    EXPECT_EQ(clothes->ButtonWidth(), (350 - 15) / 3);
    EXPECT_EQ(clothesRow->lblTitle()->buddy(), clothes);

    EXPECT_EQ(value(0).val, 1);
    EXPECT_EQ(value(1).val, -1);
    TValues v = compute();
    EXPECT_EQ(v.ZfWmod, 0);
    EXPECT_EQ(v.bProbe, -1);

    // The user picks a button: the owner hears of it with the list as sender.
    changes.clear();
    spell->setFocus();
    // Two steps right move from Minor (tag 1) to Integra (tag 3). The user's choice reaches the
    // owner as a change from the list.
    QTest::keyClick(spell, Qt::Key_Right);
    QTest::keyClick(spell, Qt::Key_Right);
    EXPECT_EQ(value(0).val, 3);
    EXPECT_EQ(changes.last(), spell);
    EXPECT_EQ(compute().ZfWmod, 7);
    EXPECT_EQ(spellRow->chLabel()->text(), QStringLiteral("Zfw +7"));

    // Home selects the category; the row takes its first button again.
    QTest::keyClick(spell, Qt::Key_Home);
    // Home leaves the category selected for a moment. The row then takes its first button again,
    // so a button list always reports a tag.
    EXPECT_FALSE(spell->categorySelected());
    EXPECT_EQ(value(0).val, 1);

    // Only button lists hand the wheel to the owner.
    const QPoint at(spell->width() / 2, spell->height() / 2);
    // Sent to the list's centre with one notch down; the handler checks the delta and records the
    // sender.
    QWheelEvent e(QPointF(at), QPointF(spell->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(spell, &e);
    EXPECT_EQ(wheels, QList<QObject *>{spell});

    clothes->SetSelectedItem(clothes->Categories()[0]->Items()[2]);
    spell->SetSelectedItem(spell->Categories()[0]->Items()[2]);
    // Both lists go back to their first button, and nothing reports it.
    container->resetQuietly();
    EXPECT_EQ(value(0).val, 1);
    EXPECT_EQ(value(1).val, -1); // the default button

    clothes->SetSelectedItem(clothes->Categories()[0]->Items()[2]);
    // Disabling, like the other rows, returns the list to its default button and greys it.
    clothesRow->setEnabled(false);
    EXPECT_EQ(value(1).val, -1);
    EXPECT_FALSE(clothes->isEnabled());
}

// ---------------------------------------------------------------------------
// Captions under and around the track bars

TEST_F(Builder, NumberCaptionMarkup)
{
    // Three caption styles. Numbers with a first word: "Keiner" stands for -7. Signed numbers from
    // -3 to +7. Plain numbers from 0.
    table.add(QStringLiteral("S"), 4,
              {{.title = "Wahrer Name", .control = Control::Track, .min = 0, .max = 7,
                .captions = TrackCaptions::Numbers, .firstCaption = "Keiner", .firstValue = -7},
               {.title = "Zeit (Sterne)", .control = Control::Track, .min = -3, .max = 7,
                .captions = TrackCaptions::SignedNumbers},
               {.title = "Stigma", .control = Control::Track, .min = 0, .max = 3, .captions = TrackCaptions::Numbers}});
    // The markup is complete before the sections are stacked.
    make(false);
    TSectionObj *name = rows[0], *time = rows[1], *stigma = rows[2];

    // Track bars 350 wide: the ticks spread over 328 pixels.
    EXPECT_EQ(name->tbcaption()->HTMLText(),
              QStringLiteral("Keiner<IND x=\"53\">1<IND x=\"100\">2<IND x=\"147\">3<IND x=\"194\">4"
                             "<IND x=\"241\">5<IND x=\"288\">6<IND x=\"335\">7"));
    EXPECT_EQ(time->tbcaption()->HTMLText(),
              QStringLiteral("<IND x=\"5\">-3<IND x=\"37\">-2<IND x=\"70\">-1<IND x=\"103\">+0<IND x=\"136\">+1"
                             "<IND x=\"169\">+2<IND x=\"201\">+3<IND x=\"234\">+4<IND x=\"267\">+5<IND x=\"300\">+6"
                             "<IND x=\"333\">+7"));
    EXPECT_EQ(stigma->tbcaption()->HTMLText(),
              QStringLiteral("<IND x=\"8\">0<IND x=\"116\">1<IND x=\"225\">2<IND x=\"335\">3"));
    // The caption label starts in the control column and is 10 px wider than the 350 px bar, so
    // the last caption has room past the final tick.
    EXPECT_EQ(name->tbcaption()->geometry().left(), 160);
    EXPECT_EQ(name->tbcaption()->width(), 360);
    EXPECT_EQ(name->tbcaption()->font().pointSize(), 10);
}

TEST_F(Builder, CustomCaptionMarkupInOneLine)
{
    // Custom captions: "Keine" stands unindented at the start like a first word, and
    // multi-character captions such as "12" are centred as wholes.
    table.add(QStringLiteral("S"), 4,
              {{.title = "Beschwörungskerzen", .control = Control::Track, .min = 0, .max = 6,
                .captions = TrackCaptions::Custom, .trackCaptions = {"Keine", "A", "B", "C", "D", "E", "F"}},
               {.title = "ZfP* => Kosten", .control = Control::Track, .min = 0, .max = 5,
                .captions = TrackCaptions::Custom, .trackCaptions = {"0", "3", "6", "9", "12", "15"},
                .bTable = {0, 1, 2, 3, 4, 5}, .kTable = {0, 1, 2, 3, 4, 5}}});
    make(false);
    TSectionObj *candles = rows[0], *zfp = rows[1];

    EXPECT_EQ(candles->tbcaption()->HTMLText(),
              QStringLiteral("Keine<IND x=\"62\">A<IND x=\"117\">B<IND x=\"172\">C<IND x=\"226\">D"
                             "<IND x=\"281\">E<IND x=\"336\">F"));
    EXPECT_EQ(zfp->tbcaption()->HTMLText(),
              QStringLiteral("<IND x=\"8\">0<IND x=\"73\">3<IND x=\"139\">6<IND x=\"204\">9"
                             "<IND x=\"267\">12<IND x=\"333\">15"));
    // Custom caption labels are 370 wide, 20 px more than the bar.
    EXPECT_EQ(candles->tbcaption()->width(), 370);
    // Each caption is centred under its tick (6 pixels a character assumed).
    const TTrackBar *tb = candles->Trackbar();
    const auto runs = candles->tbcaption()->runs();
    ASSERT_EQ(runs.size(), 7);
    // Each later caption is one character, assumed 6 px wide. Its run starts 3 px left of its
    // tick, which puts its centre on the tick.
    for (int i = 1; i < 7; ++i)
        EXPECT_EQ(runs[i].x + 3, tb->positionX(i)) << i;
}

TEST_F(Builder, AlternatingCaptionsStandAboveAndBelowTheirTicks)
{
    // Nine captions for positions 0 to 8. Odd ones go above the bar and even ones below, so long
    // neighbours do not collide.
    const QStringList c{"50KR", "1SR", "1 Stunde", "8 Stunden", "1 Tag", "Woche", "Monat", "Jahr", "perm."};
    table.add(QStringLiteral("Dienst"), 4,
              {{.title = "Basiszeit", .control = Control::Track, .min = 0, .max = 8,
                .captions = TrackCaptions::Alternating, .trackCaptions = c}});
    make();
    TSectionObj *row = rows[0];
    TTrackBar *tb = row->Trackbar();

    // Alternating rows have no single caption label. The bar gets ticks on both sides and is 36 px
    // tall instead of 30.
    EXPECT_EQ(row->tbcaption(), nullptr);
    EXPECT_EQ(tb->tickMarks(), TTrackBar::TickMarks::Both);
    EXPECT_EQ(tb->height(), 36);
    const QList<QLabel *> labels = row->mixedcaption();
    ASSERT_EQ(labels.size(), 9);
    const int L = labels[0]->height();
    const int y = 45;
    // The bar sits below the upper caption line: line height L plus 2 px.
    EXPECT_EQ(tb->y(), y + L + 2);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        QLabel *l = labels[i];
        EXPECT_EQ(l->text(), c[i]);
        // 350 - 328 leaves 11 px of margin on each side, so each middle label is placed with its
        // centre at tick + 11. For example, i = 4 gives tick 160 + 164 = 324.
        const int tick = 160 + 328 * i / 8;
        // The end labels are aligned to the bar's edges instead of centred, so they do not stick
        // out past it.
        if (i == 0)
            EXPECT_EQ(l->x(), 160); // left-aligned with the bar
        else if (i == 8)
            EXPECT_EQ(l->x() + l->width(), 160 + 350); // right-aligned with the bar
        else
            EXPECT_EQ(l->x(), tick - (l->width() / 2 - 11));
        // The lower line starts below the bar at y + 36 + L + 4.
        EXPECT_EQ(l->y(), i % 2 == 1 ? y : y + 36 + L + 4);
    }
    // The row takes the bar, both caption lines and the gaps.
    EXPECT_EQ(container->SectionArray()[0]->Groupbox()->height(), y + (36 + 2 * L + 4) + 27 + 13);
}

// ---------------------------------------------------------------------------
// Names and layout

TEST(BuilderNames, GroupBoxesAreNumberedAcrossTheWholeProgram)
{
    // Section numbers come from one counter for the whole program, not per container, so the test
    // works from whatever value other tests have left.
    QWidget parent;
    const int first = TSection::nextSectionNumber();
    TContainer a(&parent, 2);
    TContainer b(&parent, 2);
    a.makeSection(QStringLiteral("Ritual"), 1);
    a.makeSection(QStringLiteral("Wesen"), 1);
    b.makeSection(QStringLiteral("Geist"), 1);
    EXPECT_EQ(a.SectionArray()[0]->Groupbox()->objectName(), QStringLiteral("gb%1").arg(first));
    EXPECT_EQ(a.SectionArray()[1]->Groupbox()->objectName(), QStringLiteral("gb%1").arg(first + 1));
    EXPECT_EQ(b.SectionArray()[0]->Groupbox()->objectName(), QStringLiteral("gb%1").arg(first + 2));
    EXPECT_EQ(a.SectionArray()[1]->Groupbox()->title(), QStringLiteral("Wesen"));
    // Reading the counter does not advance it: three sections were made between the two reads, and
    // it moved by exactly three.
    EXPECT_EQ(TSection::nextSectionNumber(), first + 3);
}

TEST_F(Builder, SectionsAndRowsAreStackedByTheLayoutRules)
{
    // One row of each control kind: a check, a two-line track bar title with signed captions, a
    // combo with a caption below, and a spin with a caption beside it.
    table.add(QStringLiteral("Wesen"), 4,
              {{.title = "Rudel", .control = Control::Check, .caption = "Rudel benutzen", .checked = 1},
               {.title = "Geschenk\r\n(Beschwörung)", .control = Control::Track, .min = -7, .max = 7,
                .captions = TrackCaptions::SignedNumbers, .output = Output::BK, .linear = {.bf = 1}},
               {.title = "Dämon", .control = Control::Combo, .belowCaption = "Titel (Domäne), Basiskosten: 7"},
               {.title = "Kraftlinien", .control = Control::Spin, .min = 0, .max = 100000,
                .sideCaption = "Knotenstärke", .output = Output::BK, .linear = {.bf = -0.5f}}});
    // An empty section, and one whose height is fixed before stacking. Done() must keep that fixed
    // height.
    table.add(QStringLiteral("Leer"), 1, {});
    table.add(QStringLiteral("Fest"), 2, {{.title = "a", .control = Control::Spin, .min = 1, .max = 2, .value = 1}});
    make(false);
    TSection *s1 = container->SectionArray()[0], *s2 = container->SectionArray()[1], *s3 = container->SectionArray()[2];
    // Set between makeForm and Done, so the stacking sees it.
    s3->setFixedHeight(100);
    container->Done();
    TSectionObj *cbRow = rows[0], *tbRow = rows[1], *comboRow = rows[2], *spinRow = rows[3];
    QCheckBox *cb = cbRow->Checkbox();
    TTrackBar *tb = tbRow->Trackbar();
    TComboBox *combo = comboRow->combo();
    QLabel *below = comboRow->caption();
    TSpinEdit *spin = spinRow->spin();
    QLabel *beside = spinRow->horzCaption();

    // Controls and labels at the columns of the form.
    EXPECT_EQ(cbRow->lblTitle()->x(), 26);
    EXPECT_EQ(cb->geometry(), QRect(160, 45, 350, cb->height()));
    EXPECT_EQ(tb->geometry().left(), 160);
    EXPECT_EQ(tb->size(), QSize(350, 30));
    EXPECT_EQ(combo->x(), 160);
    EXPECT_EQ(combo->width(), 200);
    EXPECT_EQ(spin->x(), 160);
    EXPECT_EQ(spin->width(), 80);
    EXPECT_EQ(beside->x(), 160 + 80 + 20);
    EXPECT_EQ(below->x(), 160);
    EXPECT_EQ(spinRow->chLabel()->x(), 550);
    EXPECT_EQ(spinRow->kLabel()->x(), 605);
    for (QWidget *w : {static_cast<QWidget *>(cb), static_cast<QWidget *>(combo), static_cast<QWidget *>(spin),
                       static_cast<QWidget *>(below), static_cast<QWidget *>(cbRow->lblTitle())})
        EXPECT_EQ(w->font().pointSize(), 10);

    // Rows from y = 45 on, each followed by 27 pixels.
    int y = 45;
    const int hCb = cb->height();
    EXPECT_EQ(cb->y(), y);
    // Each title is centred vertically on its row's full height, caption lines included.
    EXPECT_EQ(cbRow->lblTitle()->y(), y + (hCb - cbRow->lblTitle()->height()) / 2);
    y += hCb + 27;

    const int capH = tbRow->tbcaption()->height();
    // A track row is its 30 px bar, a 2 px gap and the caption label below.
    const int hTb = 30 + 2 + capH;
    EXPECT_EQ(tb->y(), y);
    EXPECT_EQ(tbRow->tbcaption()->y(), y + 30 + 2);
    EXPECT_EQ(tbRow->lblTitle()->y(), y + (hTb - tbRow->lblTitle()->height()) / 2);
    EXPECT_EQ(tbRow->chLabel()->y(), tbRow->lblTitle()->y());
    EXPECT_EQ(tbRow->kLabel()->y(), tbRow->lblTitle()->y());
    y += hTb + 27;

    const int hCombo = combo->height() + 4 + below->height();
    EXPECT_EQ(combo->y(), y);
    EXPECT_EQ(below->y(), y + combo->height() + 4);
    EXPECT_EQ(comboRow->lblTitle()->y(), y + (hCombo - comboRow->lblTitle()->height()) / 2);
    y += hCombo + 27;

    EXPECT_EQ(spin->y(), y);
    EXPECT_EQ(beside->y(), spinRow->lblTitle()->y());
    y += spin->height() + 27;

    // The group box runs from y = 27, is 660 wide, and is 13 px taller than the last row's end.
    EXPECT_EQ(s1->Groupbox()->geometry(), QRect(28, 27, 660, y + 13));
    EXPECT_EQ(s2->Groupbox()->y(), 27 + (y + 13) + 27);
    // A section without rows still takes 58 px.
    EXPECT_EQ(s2->Groupbox()->height(), 58); // no rows
    EXPECT_EQ(s3->Groupbox()->y(), s2->Groupbox()->y() + 58 + 27);
    EXPECT_EQ(s3->Groupbox()->height(), 100); // fixed
    const int end = s3->Groupbox()->y() + 100 + 27;
    // The height label is the spacer after the last section plus its gap. The parent's minimum
    // height reaches at least to it, so scrolling can show everything.
    EXPECT_EQ(container->heightLabel()->y(), end);
    EXPECT_GE(parent->minimumHeight(), end); // the scroll range reaches the spacer

    // Hidden rows take no room, disabled rows do; a fixed height stays.
    cbRow->setEnabled(false);
    s1->AlignHeight();
    EXPECT_EQ(s1->Groupbox()->height(), y + 13);
    // Hidden rows give up their height and the 27 px gap after them, and the rows below move up:
    // the combo now starts at 45.
    cbRow->setVisible(false);
    tbRow->setVisible(false);
    s1->AlignHeight();
    EXPECT_EQ(s1->Groupbox()->height(), y + 13 - (hCb + 27) - (hTb + 27));
    EXPECT_EQ(combo->y(), 45);
    // Hiding the only row of the fixed section still leaves it at 100 px.
    rows[4]->setVisible(false);
    s3->AlignHeight();
    EXPECT_EQ(s3->Groupbox()->height(), 100);
    // Sections are not moved again afterwards.
    EXPECT_EQ(s2->Groupbox()->y(), 27 + (y + 13) + 27);
}

} // namespace
