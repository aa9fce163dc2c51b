/*
 * Tests the invocation tab end to end through a Tab helper over a fixture database, driving it as
 * a user would by choosing a spell, a demon and a service and then setting rows through their own
 * controls. The Invocatio fixture holds the database and the tab, and most tests add only a short
 * sequence of tab actions before checking labels, row results, focus or scroll position. The panel
 * and row cases come from tables; one test also checks the panel against invocation::compute run
 * on the states the frame itself reports. Other groups cover which services a demon offers and
 * which are special, reset back to a fresh start on generated databases, the demon editor
 * callback, the startup warnings, and key and wheel handling.
 */
#include "invocatiopanelcases.h"
#include "invocatiotestsupport.h"

#include "components/keycodes.h"
#include "platform/hints.h"
#include "widgettestsupport.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>

using invocatiotest::line;
using invocatiotest::Tab;

namespace {

// Shared fixture: db is declared before tab, so it is built before the tab reads from it and
// destroyed after the tab is gone.
class Invocatio : public ::testing::Test {
protected:
    invocatiotest::FixtureDb db;
    Tab tab;

    // Converts UTF-8 literals such as "Äußere Einflüsse" to QString; n picks among rows that share
    // section and title, as with "Dauer" 1 and 2 of a combined service.
    TSectionObj *row(const char *section, const char *title, int n = 0) const
    {
        return tab.row(QString::fromUtf8(section), QString::fromUtf8(title), n);
    }
    // HTMLabel8 holds the service-cost line, in the form costLine builds.
    QString cost() const { return tab.html("HTMLabel8"); }
};

// Expected HTML of the service-cost label; costLine(14) is the "Dienstkosten" line with "14 Asp".
QString costLine(int asp)
{
    return line("Dienstkosten", QString::number(asp) + QStringLiteral(" Asp"));
}

// Every text of the tab: titles, captions, hints, the lists and the result
// panel, at the start and for Invocatio Integra with a horned demon and a
// combined service whose rows carry the names of its parts.
TEST_F(Invocatio, ShowsTheTextsOfItsRowsAndPanel)
{
    // Snapshot of the untouched tab, taken before the steps below change the spell, demon and
    // service.
    testsupport::expectSnapshot(QStringLiteral("invocatio_start"), testsupport::visibleTexts(tab.frame.get()));
    tab.spell(3);
    tab.demon(QStringLiteral("Zant"));
    tab.service(QStringLiteral("Verführung und Wahnsinn"));
    testsupport::expectSnapshot(QStringLiteral("invocatio_integra_combined"),
                                testsupport::visibleTexts(tab.frame.get()));
}

// ---------------------------------------------------------------------------
// The result panel

using invocatiocases::PanelCase;

// The tab as a case's steps change it, as the user would: a row is put into
// its state through its own control.
struct Driver {
    // Reference to the fixture's tab, so every step acts on the tab the test then reads.
    Tab &t;
    void spell(int tag) { t.spell(tag); }
    void demon(const char *name) { t.demon(QString::fromUtf8(name)); }
    void service(const char *name) { t.service(QString::fromUtf8(name)); }
    // A row step names section, title and the index among same-titled rows; setRow then puts that
    // row into the given state.
    void row(const char *section, const char *title, int state, int n)
    {
        summoningtest::setRow(t.row(QString::fromUtf8(section), QString::fromUtf8(title), n), state);
    }
};

// Panel cases run in the Invocatio fixture, one instance per PanelCase.
class Panel : public Invocatio, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(Panel, ShowsTheModifiersAndCostsOfTheChosenRows)
{
    const PanelCase &c = GetParam();
    // Every panel case starts from "Diebstahl", so the expected numbers in the table assume that
    // service before the case's own steps.
    tab.service(QStringLiteral("Diebstahl"));
    Driver d{tab};
    // act runs the case's steps in order through the Driver.
    invocatiocases::act(d, c.steps);
    EXPECT_EQ(tab.html("HTMLabel2"), line("ZfW", numbers::signedText(c.zfw)));
    EXPECT_EQ(tab.html("HTMLabel9"), line("Benötigt", QString::number(c.zfp) + QStringLiteral(" ZfP*")));
    EXPECT_EQ(tab.html("HTMLabel3"), line("Beschwörung", numbers::signedText(c.b)));
    // The control line carries the demon count after it in italics, such as "   <I>(1x)</I>".
    EXPECT_EQ(tab.html("HTMLabel4"), line("Kontrolle", numbers::signedText(c.k)) + QStringLiteral("   <I>(") +
                                         QString::number(c.count) + QStringLiteral("x)</I>"));
    // HTMLabel1 shows the spell's attribute check with the spell cost placed at an indent.
    EXPECT_EQ(tab.html("HTMLabel1"), QStringLiteral("(MU/MU/CH)<IND x=\"90\">%1 Asp").arg(c.zauber));
    EXPECT_EQ(tab.html("HTMLabel6"), line("Zauberkosten", QString::number(c.zauber) + QStringLiteral(" Asp")));
    EXPECT_EQ(tab.html("HTMLabel7"), line("Basiskosten", QString::number(c.basis) + QStringLiteral(" Asp")));
    EXPECT_EQ(tab.html("HTMLabel8"), costLine(c.cost));
    // The total is derived from the case by invocatiocases::total rather than stored as a field of
    // its own.
    EXPECT_EQ(tab.total(), QString::number(invocatiocases::total(c)) + QStringLiteral(" Asp"));
}

// The rules compute every case (test_invocatiorules.cpp); these are shown
// through the tab, with a step of each kind.
INSTANTIATE_TEST_SUITE_P(Cases, Panel, ::testing::ValuesIn(invocatiocases::windowCases()),
                         [](const ::testing::TestParamInfo<PanelCase> &info) { return std::string(info.param.name); });

// Sets one row of each kind (typed, button, tick, slider) so the comparison below covers every way
// a row reports its state.
TEST_F(Invocatio, ShowsWhatTheRulesComputeFromTheRowsItReports)
{
    tab.spell(2);
    tab.demon(QStringLiteral("Zant"));
    tab.service(QStringLiteral("Verführung und Wahnsinn"));
    tab.type(row("Wesen", "Anzahl"), 2);
    tab.pickButton(row("Dienst", "Bindung"), 2);
    tab.tick(row("Beschwörer", "Sonderfertigkeiten"));
    tab.tick(row("Äußere Einflüsse", "Limbus"));
    tab.slide(row("Modifikationen", "ZfP* => Kosten"), 2);
    tab.slide(row("Modifikationen", "höhere Kosten"), 1);
    // The panel labels are joined so one comparison shows every difference at once.
    const QString panel = tab.html("HTMLabel2") + tab.html("HTMLabel9") + tab.html("HTMLabel3") +
                          tab.html("HTMLabel4") + tab.html("HTMLabel6") + tab.html("HTMLabel7") + cost();

    // The rules alone, on the states the form builder reports.
    invocation::Input in;
    // The input is built only from what the frame reports, so this checks that the panel shows
    // what the rules compute from those reports.
    in.zauber = tab.frame->zauberChosen();
    in.demon = invocation::statsOf(*tab.frame->demonChosen());
    in.dienst = tab.frame->dienstChosen();
    in.states = tab.frame->Container()->states();
    const invocation::Result r = invocation::compute(in);
    const TValues &v = r.values;
    // The "(2x)" comes from the Anzahl of 2 typed above.
    EXPECT_EQ(panel, line("ZfW", numbers::signedText(v.ZfWmod)) +
                         line("Benötigt", QString::number(v.zfp) + QStringLiteral(" ZfP*")) +
                         line("Beschwörung", numbers::signedText(v.bProbe)) +
                         line("Kontrolle", numbers::signedText(v.kProbe)) + QStringLiteral("   <I>(2x)</I>") +
                         line("Zauberkosten", QString::number(v.zauberAsp) + QStringLiteral(" Asp")) +
                         line("Basiskosten", QString::number(v.AsPDBasis) + QStringLiteral(" Asp")) +
                         costLine(r.cost));
    // Every row's labels show that row's result.
    QStringList shown, computed;
    // i counts rows across all sections in container order; r.rows holds one view per row in that
    // same order.
    qsizetype i = 0;
    for (TSection *s : tab.frame->Container()->SectionArray())
        for (TSectionObj *o : s->Objects()) {
            // The index moves on before the computed check, so a skipped row still uses up its
            // view and the rows after it stay aligned.
            const form::RowView &view = r.rows[i++];
            // Rows the rules did not compute are left out of both lists.
            if (!view.computed)
                continue;
            // A row missing one of its labels adds an empty side to both lists, so only labels
            // that exist are compared.
            shown << (o->chLabel() ? o->chLabel()->text() : QString()) + u'|' +
                         (o->kLabel() ? o->kLabel()->text() : QString());
            computed << (o->chLabel() ? view.result.first : QString()) + u'|' +
                            (o->kLabel() ? view.result.second : QString());
        }
    EXPECT_EQ(shown, computed);
}

// ---------------------------------------------------------------------------
// Rows and their own results

struct RowCase {
    // Test instance name, also printed for the case by operator<<.
    const char *name;
    const char *section;
    const char *title;
    // Index among rows with the same section and title; the equipment rows with an empty title use
    // 0 and 4.
    int n;
    // Runs after "Diebstahl" is chosen and the row is found; it may change the spell, demon or
    // other rows before touching the row.
    std::function<void(Tab &, TSectionObj *)> act;
    // Expected text of tab.results for the row, with the two labels joined by '|'; an empty side
    // stands for an empty label.
    const char *results; // first label|second label
};
// gtest prints a parameter through this, so a failure names the case instead of dumping its bytes.
std::ostream &operator<<(std::ostream &os, const RowCase &c)
{
    return os << c.name;
}

class Rows : public Invocatio, public ::testing::WithParamInterface<RowCase> {};

// Every row case starts from "Diebstahl" at the default spell and demon, then looks up its row
// before acting.
TEST_P(Rows, ShowTheirOwnResults)
{
    const RowCase &c = GetParam();
    tab.service(QStringLiteral("Diebstahl"));
    TSectionObj *r = row(c.section, c.title, c.n);
    // Stops the case before act receives a null row.
    ASSERT_TRUE(r);
    c.act(tab, r);
    EXPECT_EQ(tab.results(r), QString::fromUtf8(c.results));
}

// Leaves the row at its default state; the expected results are then the row's results on a fresh
// tab.
const auto nothing = [](Tab &, TSectionObj *) {};
const auto tickIt = [](Tab &t, TSectionObj *r) { t.tick(r); };
// Switches to spell 2 first, since the spell-1 demon list holds only two hornless demons and Asfal
// is not one of them; then runs the given action.
auto asfaloth(std::function<void(Tab &, TSectionObj *)> then)
{
    return [then](Tab &t, TSectionObj *r) {
        t.spell(2);
        t.demon(QStringLiteral("Asfal"));
        then(t, r);
    };
}
// Like asfaloth, but with Amaz, so the Metaspekulativ cases can be compared across demons.
auto amazeroth(std::function<void(Tab &, TSectionObj *)> then)
{
    return [then](Tab &t, TSectionObj *r) {
        t.spell(2);
        t.demon(QStringLiteral("Amaz"));
        then(t, r);
    };
}
// Captures the slider position by value, so the returned action can be stored in the case table.
auto slideTo(int p)
{
    return [p](Tab &t, TSectionObj *r) { t.slide(r, p); };
}

// The cases without a demon change use the default Braggu, whose domain is Blakharaz, which is why
// their ticked equipment can still show +0|+0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rows,
    ::testing::Values(
        RowCase{"TrueNameNone", "Wesen", "Wahrer Name", 0, nothing, "+7|+0"},
        RowCase{"TrueNameQuality2", "Wesen", "Wahrer Name", 0, slideTo(2), "-2|-1"},
        RowCase{"TrueNameQuality7", "Wesen", "Wahrer Name", 0, slideTo(7), "-7|-2"},
        RowCase{"PactNone", "Beschwörer", "Paktierer (Kreis)", 0, nothing, "+0|+0"},
        RowCase{"PactCircle3", "Beschwörer", "Paktierer (Kreis)", 0, slideTo(3), "-3|-6"},
        RowCase{"ChimerasUntickedForAsfaloth", "Ausrüstung", "", 0, asfaloth(nothing), "+0|+0"},
        RowCase{"ChimerasTickedForAsfaloth", "Ausrüstung", "", 0, asfaloth(tickIt), "-1|-1"},
        RowCase{"ChimerasTickedForBlakharaz", "Ausrüstung", "", 0, tickIt, "+0|+0"},
        RowCase{"MetaspekulativUntickedForAmazeroth", "Ausrüstung", "", 4, amazeroth(nothing), "+0|+0"},
        RowCase{"MetaspekulativTickedForAmazeroth", "Ausrüstung", "", 4, amazeroth(tickIt), "+0|-2"},
        RowCase{"MetaspekulativTickedForAsfaloth", "Ausrüstung", "", 4, asfaloth(tickIt), "+0|-2"},
        RowCase{"MetaspekulativTickedForBlakharaz", "Ausrüstung", "", 4, tickIt, "+0|+0"},
        RowCase{"LimbusForBlakharaz", "Äußere Einflüsse", "Limbus", 0, tickIt, "-2|-2"},
        RowCase{"CandlesC", "Ausrüstung", "Beschwörungskerzen", 0, slideTo(3), "+0|-1"},
        RowCase{"ChalkM", "Ausrüstung", "Zauberkreide", 0, slideTo(1), "+3|+3"},
        RowCase{"HigherCosts", "Modifikationen", "höhere Kosten", 0, slideTo(3), "0|-3"},
        RowCase{"ZfpForCosts", "Modifikationen", "ZfP* => Kosten", 0, slideTo(2), "-20% Asp|"},
        RowCase{"HigherBindingWhenBound", "Beschwörer", "Sonderfertigkeiten", 0,
                [](Tab &t, TSectionObj *r) {
                    // A bound demon (Bindung button 1) is what makes the special-ability row show
                    // "Asp x0,67"; unbound, the same tick shows nothing.
                    t.pickButton(t.row(QStringLiteral("Dienst"), QStringLiteral("Bindung")), 1);
                    t.tick(r);
                },
                "Asp x0,67|"},
        RowCase{"HigherBindingWhenNotBound", "Beschwörer", "Sonderfertigkeiten", 0, tickIt, "|"},
        RowCase{"ManifestedWithoutHigherBinding", "Dienst", "Bindung", 0,
                [](Tab &t, TSectionObj *r) { t.pickButton(r, 2); }, "Asp x0,90|"},
        RowCase{"BaseTimeOfABoundDemonCostsNoControl", "Dienst", "Basiszeit", 0,
                [](Tab &t, TSectionObj *) {
                    // The Basiszeit row itself is not touched: binding alone gives "7 Asp" and no
                    // control part, against "14 Asp|+3" for a free demon at position 3.
                    t.pickButton(t.row(QStringLiteral("Dienst"), QStringLiteral("Bindung")), 1);
                },
                "7 Asp|"},
        RowCase{"BaseTimeOfAFreeDemon", "Dienst", "Basiszeit", 0, slideTo(3), "14 Asp|+3"},
        RowCase{"PreparationHalfTheTaP", "Ritual", "Vorbereitung (1 Tag)", 0,
                [](Tab &t, TSectionObj *r) {
                    // Spell 3 enables the preparation rows, which stay disabled under the other
                    // spells; TaP* 5 then gives -3.
                    t.spell(3);
                    t.type(r, 5);
                },
                "-3|+0"},
        RowCase{"PreparationFailed", "Ritual", "Vorbereitung (1 Tag)", 0,
                [](Tab &t, TSectionObj *r) {
                    t.spell(3);
                    // A typed -1 marks the preparation as failed and turns the modifier to +3.
                    t.type(r, -1);
                },
                "+3|+0"}),
    [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

TEST_F(Invocatio, PreparationRowsOnlyForIntegraWithHalfTheDifficultyInTheirCaptions)
{
    TSectionObj *malen = row("Ritual", "Vorbereitung (1 Tag)");
    TSectionObj *opfer = row("Ritual", "Blutopfer");
    auto *lblMalen = tab.frame->findChild<QLabel *>(QStringLiteral("lblMalen"));
    auto *lblMagie = tab.frame->findChild<QLabel *>(QStringLiteral("lblMagie"));
    // At the default spell both preparation rows are disabled.
    EXPECT_FALSE(malen->spin()->isEnabled());
    EXPECT_FALSE(opfer->bl()->isEnabled());

    tab.spell(3);
    EXPECT_TRUE(malen->spin()->isEnabled());
    EXPECT_TRUE(opfer->bl()->isEnabled());
    // Braggu: BS 2, +7 without a true name; half of 9 rounds to 5.
    EXPECT_EQ(lblMalen->text(), QStringLiteral("TaP* Malen/Zeichen-Probe +5"));
    EXPECT_EQ(lblMagie->text(), QStringLiteral("TaP* Magiekunde-Probe (Dämonologie) +5"));
    // The captions follow the true-name row: quality 1 takes the Malen caption from +5 to +1.
    tab.slide(row("Wesen", "Wahrer Name"), 1);
    EXPECT_EQ(lblMalen->text(), QStringLiteral("TaP* Malen/Zeichen-Probe +1"));

    tab.type(malen, 4);
    // Switching back to spell 1 disables the row and resets the 4 typed above to 0.
    tab.spell(1);
    EXPECT_FALSE(malen->spin()->isEnabled());
    EXPECT_EQ(malen->spin()->value(), 0); // a disabled row is back at its default
}

// ---------------------------------------------------------------------------
// Services

struct ServiceCase {
    const char *name;
    const char *service;
    std::function<void(Tab &)> act;
    // Expected service cost in Asp; sums such as 4 + 7 + 27 are the parts of a combined service
    // added up.
    int cost;
};
std::ostream &operator<<(std::ostream &os, const ServiceCase &c)
{
    return os << c.name;
}

class ServiceCosts : public Invocatio, public ::testing::WithParamInterface<ServiceCase> {};

// Zant (Invocatio Maior; one horn, HS 7, Lolgramoth) knows the services used here.
TEST_P(ServiceCosts, FollowTheirRowsChannelsAndBaseTime)
{
    const ServiceCase &c = GetParam();
    tab.spell(2);
    tab.demon(QStringLiteral("Zant"));
    tab.service(QString::fromUtf8(c.service));
    c.act(tab);
    EXPECT_EQ(cost(), costLine(c.cost));
}

// Looks up a row of the "Dienst" section; n picks among rows with the same title.
const auto dienstRow = [](Tab &t, const char *title, int n = 0) {
    return t.row(QStringLiteral("Dienst"), QString::fromUtf8(title), n);
};
// No extra step: the service is costed at its defaults.
const auto noAct = [](Tab &) {};

// Binding defaults to "1 Woche" (position 5) at 2 Asp; position 6 gives 4 and 4 gives 1. For
// Kampf, Basiszeit 1 doubles the cost: 39 becomes 78 and 49 becomes 98.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceCosts,
    ::testing::Values(
        ServiceCase{"BindungAtItsBaseTime", "Bindung", noAct, 2},
        ServiceCase{"BindungForAMonth", "Bindung", [](Tab &t) { t.slide(dienstRow(t, "Basiszeit"), 6); }, 4},
        ServiceCase{"BindungForADay", "Bindung", [](Tab &t) { t.slide(dienstRow(t, "Basiszeit"), 4); }, 1},
        ServiceCase{"KampfThreeOpponents", "Kampf", [](Tab &t) { t.type(dienstRow(t, "Gegner"), 3); }, 39},
        ServiceCase{"KampfUnlimited", "Kampf",
                    [](Tab &t) {
                        t.type(dienstRow(t, "Gegner"), 3);
                        t.tick(dienstRow(t, "", 0));
                    },
                    49},
        ServiceCase{"KampfThreeOpponentsForASR", "Kampf",
                    [](Tab &t) {
                        t.type(dienstRow(t, "Gegner"), 3);
                        t.slide(dienstRow(t, "Basiszeit"), 1);
                    },
                    78},
        ServiceCase{"KampfUnlimitedForASR", "Kampf",
                    [](Tab &t) {
                        t.tick(dienstRow(t, "", 0));
                        t.slide(dienstRow(t, "Basiszeit"), 1);
                    },
                    98},
        ServiceCase{"ElementHardAndFar", "Kontrolle über Element",
                    [](Tab &t) {
                        // Strength button 2 together with the range tick brings the element
                        // control to 115.
                        t.pickButton(dienstRow(t, "Stärke"), 2);
                        t.tick(dienstRow(t, "Reichweite"));
                    },
                    115},
        ServiceCase{"SearchAndDestroyBothChannels", "Suchen und Vernichten", noAct, 4 + 7 + 27},
        ServiceCase{"SearchFarAndDestroy", "Suchen und Vernichten",
                    [](Tab &t) { t.pickButton(dienstRow(t, "Entfernung", 1), 2); }, 4 + 27 + 27},
        ServiceCase{"AbilityOnce", "Bereitstellung von Fähigkeiten", noAct, 11},
        ServiceCase{"AbilityKept", "Bereitstellung von Fähigkeiten",
                    [](Tab &t) { t.pickButton(dienstRow(t, "Einsatz"), 1); }, 21},
        ServiceCase{"AbilityKeptForAnHour", "Bereitstellung von Fähigkeiten",
                    [](Tab &t) {
                        t.pickButton(dienstRow(t, "Einsatz"), 1);
                        t.slide(dienstRow(t, "Basiszeit"), 2);
                    },
                    31},
        ServiceCase{"PossessionAndSpyingAtTheLongerBaseTime", "Besessenheit und Spionage", noAct, 26},
        ServiceCase{"Manifestation", "Manifestation", noAct, 10},
        ServiceCase{"PactForLolgramoth", "Paktvermittlung", noAct, 7},
        ServiceCase{"RetinueOfAHornedDemon", "Gefolgschaft", noAct, 10},
        ServiceCase{"SeductionAndMadness", "Verführung und Wahnsinn", noAct, 7 + 4 + 7},
        ServiceCase{"SeductionAndPermanentMadness", "Verführung und Wahnsinn",
                    [](Tab &t) { t.tick(dienstRow(t, "Dauer", 2)); }, 7 + 4 + 69},
        ServiceCase{"OwnService", "Eigener...", [](Tab &t) { t.type(dienstRow(t, "Kosten"), 12); }, 12}),
    [](const ::testing::TestParamInfo<ServiceCase> &info) { return std::string(info.param.name); });

TEST_F(Invocatio, ChoosingAServiceShowsItsRowsAndTheGeneralOnesItNeeds)
{
    tab.spell(2);
    tab.demon(QStringLiteral("Zant"));
    // The rows are fetched once and checked again after each service change, so the same row
    // objects are reused while they are shown and hidden.
    TSectionObj *gesinnung = row("Dienst", "Gesinnung");
    TSectionObj *basiszeit = row("Dienst", "Basiszeit");
    TSectionObj *dauer = row("Dienst", "Dauer");

    tab.service(QStringLiteral("Bindung"));
    EXPECT_FALSE(gesinnung->Visible());
    EXPECT_TRUE(basiszeit->Visible());
    EXPECT_EQ(basiszeit->Trackbar()->value(), 5); // 1 Woche
    EXPECT_FALSE(dauer->Visible());
    EXPECT_TRUE(row("Dienst", "Bindung an")->Visible());
    EXPECT_FALSE(row("Dienst", "Gegner")->Visible());

    tab.service(QStringLiteral("Suchen und Vernichten"));
    EXPECT_TRUE(gesinnung->Visible());
    EXPECT_FALSE(basiszeit->Visible());
    EXPECT_TRUE(dauer->Visible());
    EXPECT_TRUE(row("Dienst", "Suchbereich")->Visible());
    EXPECT_FALSE(row("Dienst", "Bindung an")->Visible());
    EXPECT_EQ(tab.results(row("Dienst", "Dienst")), QStringLiteral("27 Asp|")); // Vernichtung's, in channel 2

    // The parts of a combined service name their rows where they share a title.
    tab.service(QStringLiteral("Verführung und Wahnsinn"));
    EXPECT_EQ(row("Dienst", "Dauer", 1)->lblTitle()->text(), QStringLiteral("Dauer (Verführung)"));
    EXPECT_EQ(row("Dienst", "Dauer", 2)->lblTitle()->text(), QStringLiteral("Dauer (Wahnsinn)"));
    tab.tick(row("Dienst", "Dauer", 2));
    EXPECT_FALSE(row("Dienst", "", 1)->spin()->isEnabled()); // the days of madness

    // A bound demon: "Dauer" is off.
    EXPECT_TRUE(dauer->Enabled());
    // Bindung button 1 disables "Dauer" and button 0 enables it again.
    tab.pickButton(row("Dienst", "Bindung"), 1);
    EXPECT_FALSE(dauer->Enabled());
    tab.pickButton(row("Dienst", "Bindung"), 0);
    EXPECT_TRUE(dauer->Enabled());

    // "Basiszeit" comes to life when the ability is kept up, at its base time.
    tab.service(QStringLiteral("Bereitstellung von Fähigkeiten"));
    EXPECT_FALSE(basiszeit->Enabled());
    tab.pickButton(row("Dienst", "Einsatz"), 1);
    EXPECT_TRUE(basiszeit->Enabled());
    // When enabled, Basiszeit starts at its base time, position 1.
    EXPECT_EQ(basiszeit->Trackbar()->value(), 1);
    // Used once again, it stays at its base time while other rows change.
    tab.slide(basiszeit, 3);
    tab.pickButton(row("Dienst", "Einsatz"), 0);
    tab.tick(row("Ausrüstung", "Bücher"));
    EXPECT_FALSE(basiszeit->Trackbar()->isEnabled());
    EXPECT_EQ(basiszeit->Trackbar()->value(), 1);
    // 11 Asp is the same cost as the AbilityOnce case, so the moved slider adds nothing.
    EXPECT_EQ(cost(), costLine(11));
}

TEST_F(Invocatio, ManifestationAndPactAddToTheControl)
{
    tab.spell(2);
    tab.demon(QStringLiteral("Zant"));
    tab.service(QStringLiteral("Manifestation"));
    // Manifestation shows 10 Asp and adds +4 to the control.
    EXPECT_EQ(tab.results(row("Dienst", "Dienst")), QStringLiteral("10 Asp|+4"));
    tab.service(QStringLiteral("Paktvermittlung"));
    EXPECT_EQ(tab.results(row("Dienst", "Dienst")), QStringLiteral("7 Asp|+5"));
    // HS 7, +5 for the pact, +1 for the duration "1SR".
    EXPECT_EQ(tab.html("HTMLabel4"), line("Kontrolle", QStringLiteral("+13")) + QStringLiteral("   <I>(1x)</I>"));
}

// ---------------------------------------------------------------------------
// What a demon offers

struct OfferCase {
    // Demon chosen from the list; it also names the instance.
    const char *demon;
    // Spell chosen before the demon, since horned demons appear only under spells 2 and 3.
    int spell;
    const char *services; // joined by "|"; "*" marks a special service
};
std::ostream &operator<<(std::ostream &os, const OfferCase &c)
{
    return os << c.demon;
}

class Offer : public Invocatio, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offer, KnownAlwaysAvailableAndSpecialServicesInOrder)
{
    const OfferCase &c = GetParam();
    tab.spell(c.spell);
    tab.demon(QString::fromUtf8(c.demon));
    QStringList offered;
    // Every combo entry has to be found among the frame's services by name, or the test stops.
    const TDienstArray &all = tab.frame->Dienste();
    TComboBox *combo = tab.combo("diensteCombo");
    for (int i = 0; i < combo->count(); ++i) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto &d) { return d->Name() == combo->itemText(i); });
        ASSERT_NE(it, all.end());
        // "*" marks an entry the frame flags as special for the current demon; the combo's order
        // is kept.
        offered << ((*it)->SpecialHere() ? QStringLiteral("*") : QString()) + combo->itemText(i);
    }
    EXPECT_EQ(offered.join(u'|'), QString::fromUtf8(c.services));
}

// Instances are named by demon, so each demon may appear only once here.
INSTANTIATE_TEST_SUITE_P(
    Demons, Offer,
    ::testing::Values(
        // Knows "Diebstahl": "Suchen und Stehlen" at the normal price.
        OfferCase{"Braggu", 1,
                  "*Alptraum|*Bereitstellung von Fähigkeiten|*Besessenheit|*Bewegung|Bindung|Diebstahl|Kampf|"
                  "*Körperliche Hilfe|Manifestation|Paktvermittlung|Spionage|Suchen und Stehlen|*Wache|*Warte|"
                  "*Zurückschicken|Eigener..."},
        // Knows neither "Diebstahl" nor "Suchen und Stehlen": neither is offered.
        OfferCase{"Rudelbiest", 1,
                  "*Alptraum|*Bereitstellung von Fähigkeiten|*Besessenheit|*Bewegung|*Bindung|Kampf|"
                  "*Körperliche Hilfe|Paktvermittlung|Wache|*Warte|*Zurückschicken|Eigener..."},
        // A service written in other case is known; a combined one is offered when known.
        OfferCase{"Asfal", 2,
                  "*Alptraum|*Bereitstellung von Fähigkeiten|*Besessenheit|*Bewegung|Bewegung und Beratung|*Bindung|"
                  "Kampf|*Körperliche Hilfe|Paktvermittlung|*Wache|*Warte|*Zurückschicken|Eigener..."}),
    [](const ::testing::TestParamInfo<OfferCase> &info) { return std::string(info.param.demon); });

// Alptraum is special for the default Braggu: the caption shows, the hint ends with the
// doubled-cost note, the row shows "Asp x2", and the cost is 14.
TEST_F(Invocatio, SpecialServiceCostsDoubleAndSaysSo)
{
    auto *caption = tab.frame->findChild<QLabel *>(QStringLiteral("diensteCaption"));
    TSectionObj *dienst = row("Dienst", "Dienst");
    tab.service(QStringLiteral("Alptraum"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->text(), QStringLiteral("(Sonderdienst)"));
    EXPECT_TRUE(platform::hint(dienst->combo())
                    .endsWith(QStringLiteral("\r\n7-13 Asp\r\nSonderdienst: doppelte Kosten ")));
    EXPECT_EQ(tab.results(dienst), QStringLiteral("Asp x2|"));
    EXPECT_EQ(cost(), costLine(14));

    // The service name is streamed into each failure so the message says which of the two went
    // wrong.
    for (const char *normal : {"Paktvermittlung", "Eigener..."}) {
        tab.service(QString::fromUtf8(normal));
        EXPECT_FALSE(caption->isVisible()) << normal;
        EXPECT_FALSE(platform::hint(dienst->combo()).contains(QStringLiteral("Sonderdienst"))) << normal;
    }
    // A normal service's hint ends with its cost and base duration and has no special-service
    // line.
    tab.service(QStringLiteral("Diebstahl"));
    EXPECT_EQ(platform::hint(dienst->combo()),
              QStringLiteral("Wesen stiehlt ein Objekt. Muss das Objekt noch gesucht werden, siehe Suchen und Stehlen. "
                             "\r\n7 Asp \r\nBasisdauer: 1 Stunde"));
}

TEST_F(Invocatio, TheSpecialMarkFollowsTheDemonWhenTheServiceStays)
{
    auto *caption = tab.frame->findChild<QLabel *>(QStringLiteral("diensteCaption"));
    // 30 Asp as a special service, twice the 15 it costs where it is known.
    tab.service(QStringLiteral("Wache")); // Braggu does not know it: special
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(cost(), costLine(30));

    tab.demon(QStringLiteral("Rudelbiest")); // knows it: the same service, normal price
    // The chosen service stays when the demon changes; only its special mark and price follow the
    // new demon.
    EXPECT_EQ(tab.combo("diensteCombo")->currentText(), QStringLiteral("Wache"));
    EXPECT_FALSE(caption->isVisible());
    EXPECT_FALSE(platform::hint(row("Dienst", "Dienst")->combo()).contains(QStringLiteral("Sonderdienst")));
    EXPECT_EQ(cost(), costLine(15));

    tab.demon(QStringLiteral("Braggu"));
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(cost(), costLine(30));
}

// ---------------------------------------------------------------------------
// Demons, reset and the demon editor

TEST_F(Invocatio, ADemonChoiceShowsTheDemonAndStartsAPackWithThePackRule)
{
    auto *caption = tab.frame->findChild<QLabel *>(QStringLiteral("DemonsCaption"));
    EXPECT_EQ(tab.combo("DemonsCombo")->count(), 2); // Invocatio Minor: hornless demons only
    EXPECT_EQ(caption->text(), QStringLiteral("Der Dieb (Blakharaz), Basiskosten: 10"));
    TSectionObj *rudel = row("Wesen", "Rudel");
    // Braggu is not a pack demon, so "Rudel" is disabled.
    EXPECT_FALSE(rudel->Enabled());

    // Anzahl and true name are moved off their defaults so the demon change below can be seen
    // resetting them.
    tab.type(row("Wesen", "Anzahl"), 3);
    tab.slide(row("Wesen", "Wahrer Name"), 4);
    tab.demon(QStringLiteral("Rudelbiest"));
    EXPECT_TRUE(rudel->Enabled());
    EXPECT_TRUE(rudel->Checkbox()->isChecked());
    // Choosing a pack demon ticks "Rudel" and puts Anzahl back to 1 and the true name back to 0.
    EXPECT_EQ(row("Wesen", "Anzahl")->spin()->value(), 1);
    EXPECT_EQ(row("Wesen", "Wahrer Name")->Trackbar()->value(), 0);
    EXPECT_EQ(platform::hint(row("Wesen", "Dämon")->combo()),
              QStringLiteral("Rudelbiest (0 Hörner) \r\nDomäne: Belkelel\r\nBeiname: Die Meute \r\n"
                             "Beschwörungsschwierigkeit: 1 \r\nBeherrschungsschwierigkeit: 3 \r\nBasiskosten: 8 Asp "));

    // Spell 2 adds the horned demons to the list and keeps Rudelbiest chosen.
    tab.spell(2);
    EXPECT_EQ(tab.combo("DemonsCombo")->count(), 6);
    EXPECT_EQ(tab.combo("DemonsCombo")->currentText(), QStringLiteral("Rudelbiest")); // kept
    tab.demon(QStringLiteral("Zant"));
    // Only the hint's first line, up to the first '\r', is compared.
    EXPECT_EQ(platform::hint(row("Wesen", "Dämon")->combo()).section(u'\r', 0, 0), QStringLiteral("Zant (1 Horn) "));
}

TEST_F(Invocatio, ResetShowsTheServiceItComputes)
{
    tab.service(QStringLiteral("Kampf"));
    tab.type(row("Wesen", "Anzahl"), 2);
    tab.tick(row("Ausrüstung", "Bannschwert"));
    // Button1 is the reset button.
    tab.frame->findChild<QPushButton *>(QStringLiteral("Button1"))->click();

    // The service list is back at its first entry, and that is what counts.
    EXPECT_EQ(tab.combo("diensteCombo")->currentText(), QStringLiteral("Alptraum"));
    ASSERT_TRUE(tab.frame->dienstChosen());
    EXPECT_EQ(tab.frame->dienstChosen()->Name(), QStringLiteral("Alptraum"));
    // The reset result is computed for Alptraum: 14 Asp and a summoning check of +9.
    EXPECT_EQ(cost(), costLine(14));
    EXPECT_EQ(tab.html("HTMLabel3"), line("Beschwörung", QStringLiteral("+9")));

    // From another spell and demon: Invocatio Minor and its first demon.
    tab.spell(2);
    tab.demon(QStringLiteral("Zant"));
    tab.service(QStringLiteral("Manifestation"));
    tab.frame->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    // Reset from spell 2 returns to spell 1, shown as "Invocatio Minor", and its first demon
    // Braggu.
    EXPECT_EQ(tab.frame->zauberChosen(), 1);
    EXPECT_EQ(tab.html("HTMLabel5"), QStringLiteral("Invocatio Minor"));
    EXPECT_EQ(tab.combo("DemonsCombo")->currentText(), QStringLiteral("Braggu"));
    EXPECT_EQ(tab.frame->demonChosen()->Name(), QStringLiteral("Braggu"));
    EXPECT_EQ(tab.frame->dienstChosen()->Name(), tab.combo("diensteCombo")->currentText());
}

// ---------------------------------------------------------------------------
// Reset: the tab of a fresh start, whatever was chosen

// Everything the tab shows and holds: its visible texts, what is chosen, and
// every row's state, switches and results.
QStringList tabState(TframeInvocatio *f)
{
    // Visible texts first, then the choices and one line per row, so a difference points at the
    // row that changed.
    QStringList s = testsupport::visibleTexts(f);
    s << QStringLiteral("spell %1").arg(f->zauberChosen());
    // A missing demon or service is written as "-" so the line is still comparable.
    s << QStringLiteral("demon ") + (f->demonChosen() ? f->demonChosen()->Name() : QStringLiteral("-"));
    s << QStringLiteral("service ") + (f->dienstChosen() ? f->dienstChosen()->Name() : QStringLiteral("-"));
    for (TSection *sec : f->Container()->SectionArray())
        for (TSectionObj *o : sec->Objects())
            s << QStringLiteral("%1: %2 %3 %4 %5 %6")
                     .arg(o->Title() + o->TitleExt())
                     .arg(o->state())
                     .arg(o->Enabled() ? "enabled" : "disabled", o->Visible() ? "shown" : "hidden")
                     .arg(o->channel2())
                     .arg(o->Enabled() && o->Visible() ? summoningtest::results(o) : QString());
    return s;
}

// The lines that differ, not the whole tab.
void expectSameLines(const QStringList &got, const QStringList &expected)
{
    // A size mismatch is reported here; the loop below compares only up to the shorter list.
    EXPECT_EQ(got.size(), expected.size());
    int reported = 0;
    // Stops after five differing lines so a broken reset does not flood the output.
    for (qsizetype i = 0; i < std::min(got.size(), expected.size()) && reported < 5; ++i)
        if (got[i] != expected[i]) {
            ADD_FAILURE() << got[i].toStdString() << "\n    instead of " << expected[i].toStdString();
            ++reported;
        }
}

struct ResetDemon {
    const char *name;
    // Also sets the generated values: BS horns+2, HS horns+3, base cost 10*horns+8.
    int horns;
    bool rudel;
    const char *dienst; // the one service it knows
};
struct ResetCase {
    const char *name;
    std::vector<ResetDemon> demons; // the database's, in its order (by name)
};
std::ostream &operator<<(std::ostream &os, const ResetCase &c)
{
    return os << c.name;
}

// Builds a database document from the list; a one-horned demon gets bs 3, hs 4 and basiskosten 18,
// all with domain Belkelel.
QByteArray databaseOf(const std::vector<ResetDemon> &demons)
{
    QByteArray xml = "<?xml version=\"1.0\"?><root><demons>";
    for (const ResetDemon &d : demons)
        xml +=
            QStringLiteral("<demon name=\"%1\" horns=\"%2\" bs=\"%3\" hs=\"%4\" basiskosten=\"%5\" domain=\"Belkelel\" "
                           "rudel=\"%6\"><dienst>%7</dienst></demon>")
                .arg(QString::fromUtf8(d.name))
                .arg(d.horns)
                .arg(d.horns + 2)
                .arg(d.horns + 3)
                .arg(10 * d.horns + 8)
                .arg(d.rudel ? 1 : 0)
                .arg(QString::fromUtf8(d.dienst))
                .toUtf8();
    return xml + "</demons></root>";
}

// Not the Invocatio fixture, because the database has to be built from the case before any tab
// exists.
class ResetToAFreshStart : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetToAFreshStart, WhateverWasChosenBefore)
{
    invocatiotest::FixtureDb db(invocatiotest::DatabaseXml{databaseOf(GetParam().demons)});
    // The reference state comes from a temporary tab built on the same database and dropped at
    // once.
    const QStringList fresh = tabState(Tab().frame.get());

    // The last entry of a list, when it has one.
    auto last = [](Tab &t, const char *combo) {
        TComboBox *c = t.combo(combo);
        if (c->count() > 0)
            t.choose(c, c->itemText(c->count() - 1));
    };
    auto row = [](Tab &t, const char *section, const char *title) {
        return t.row(QString::fromUtf8(section), QString::fromUtf8(title));
    };
    // The scenarios run one after another on the same tab, so each also starts from the state the
    // previous reset left.
    const std::function<void(Tab &)> before[] = {
        [](Tab &) {},
        [&](Tab &t) {
            // "Rudel" is ticked only when the current demon allows it.
            if (row(t, "Wesen", "Rudel")->Enabled())
                t.tick(row(t, "Wesen", "Rudel"));
            t.type(row(t, "Wesen", "Anzahl"), 4);
        },
        [&](Tab &t) {
            last(t, "DemonsCombo");
            t.slide(row(t, "Wesen", "Wahrer Name"), 3);
            last(t, "diensteCombo");
            t.tick(row(t, "Ausrüstung", "Bannschwert"));
        },
        [&](Tab &t) {
            t.spell(2);
            last(t, "DemonsCombo");
            t.type(row(t, "Wesen", "Anzahl"), 3);
            // Item 12 is chosen only when the demon offers that many services.
            if (t.combo("diensteCombo")->count() > 12)
                t.choose(t.combo("diensteCombo"), t.combo("diensteCombo")->itemText(12));
        },
        [&](Tab &t) {
            t.spell(3);
            last(t, "DemonsCombo");
            // The second row of the first section is set by position, not by title.
            t.type(t.frame->Container()->SectionArray().first()->Objects()[1], 4);
            t.pickButton(row(t, "Ritual", "Blutopfer"), 2);
        },
    };
    Tab tab;
    auto *reset = tab.frame->findChild<QPushButton *>(QStringLiteral("Button1"));
    for (size_t i = 0; i < std::size(before); ++i) {
        // The scenario index is added to every failure inside this iteration.
        SCOPED_TRACE(i);
        before[i](tab);
        // Reset is clicked through the window, as a user would.
        testsupport::clickThroughWindow(reset);
        expectSameLines(tabState(tab.frame.get()), fresh);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FirstDemons, ResetToAFreshStart,
    ::testing::Values(
        ResetCase{"Plain",
                  {{"Braggu", 0, false, "Diebstahl"}, {"Rudelbiest", 0, true, "Kampf"}, {"Zant", 1, false, "Kampf"}}},
        ResetCase{"Pack", {{"Brut", 0, true, "Kampf"}, {"Dieb", 0, false, "Diebstahl"}, {"Zant", 1, false, "Kampf"}}},
        ResetCase{"HornedBeforeAPack",
                  {{"Azur", 1, true, "Kampf"}, {"Brut", 0, true, "Kampf"}, {"Dieb", 0, false, "Diebstahl"}}},
        ResetCase{"PackThatKnowsTheFirstService", {{"Brut", 0, true, "Alptraum"}, {"Zant", 1, false, "Wache"}}},
        ResetCase{"OnlyHorned", {{"Amaz", 3, true, "Beratung"}, {"Zant", 1, false, "Kampf"}}},
        ResetCase{"NoDemons", {}}),
    [](const ::testing::TestParamInfo<ResetCase> &info) { return std::string(info.param.name); });

TEST_F(Invocatio, TheEditorGetsTheServiceNamesAndTheDemonListIsBuiltAgain)
{
    QStringList handed;
    // -2 differs from -1 and from every index, so it shows whether the callback ran and what it
    // received.
    int handedDemon = -2;
    tab.frame->OnEditDemons = [&](QWidget *, const QStringList &names, int &chosen) {
        handed = names;
        handedDemon = chosen;
        // The editor deletes the chosen demon.
        db.removeDemons([](const TDemon &d) { return d.Name() == QLatin1String("Braggu"); }, &chosen);
        EXPECT_EQ(chosen, -1);
    };
    tab.frame->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    // The editor gets the service names without "Eigener...", 37 of them.
    EXPECT_EQ(handed.size(), 37);
    EXPECT_FALSE(handed.contains(QStringLiteral("Eigener...")));
    EXPECT_EQ(handedDemon, 2); // Amaz, Asfal, Braggu, ...: the database sorts by name
    // After the rebuild the spell-1 list has only Rudelbiest left, and it is chosen.
    EXPECT_EQ(tab.combo("DemonsCombo")->count(), 1);
    EXPECT_EQ(tab.frame->demonChosen()->Name(), QStringLiteral("Rudelbiest"));
    EXPECT_EQ(tab.html("HTMLabel3"), line("Beschwörung", QStringLiteral("+8")));
}

TEST_F(Invocatio, WithoutADemonToChooseNothingIsComputed)
{
    // The service is chosen under spell 1, before the switch to Zant.
    tab.service(QStringLiteral("Diebstahl"));
    tab.spell(2);
    tab.demon(QStringLiteral("Zant"));
    // The editor takes every hornless demon away.
    tab.frame->OnEditDemons = [&](QWidget *, const QStringList &, int &chosen) {
        // Only horned demons survive, so Zant stays chosen under spell 2.
        db.removeDemons([](const TDemon &d) { return d.Horns() == 0; }, &chosen);
    };
    tab.frame->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    EXPECT_EQ(tab.frame->demonChosen()->Name(), QStringLiteral("Zant"));

    // Invocatio Minor has no demon left: none is chosen, nothing is shown.
    tab.spell(1);
    EXPECT_EQ(tab.combo("DemonsCombo")->count(), 0);
    EXPECT_EQ(tab.frame->demonChosen(), nullptr);
    EXPECT_EQ(tab.frame->dienstChosen(), nullptr);
    EXPECT_EQ(tab.combo("diensteCombo")->count(), 0);
    // The label shows only its caption, with no value after it.
    EXPECT_EQ(tab.html("HTMLabel3"), QStringLiteral("Beschwörung"));
    EXPECT_EQ(tab.html("HTMLabel8"), QStringLiteral("Dienstkosten"));
    EXPECT_EQ(tab.total(), QString());
    // Both result labels of the demon row are empty.
    EXPECT_EQ(tab.results(row("Wesen", "Dämon")), QStringLiteral("|"));
    tab.tick(row("Ausrüstung", "Bannschwert")); // a change computes nothing either
    EXPECT_EQ(tab.html("HTMLabel3"), QStringLiteral("Beschwörung"));

    tab.spell(3);
    // Spell 3 picks Amaz, the first demon its list offers, and computes again.
    EXPECT_EQ(tab.frame->demonChosen()->Name(), QStringLiteral("Amaz"));
    EXPECT_EQ(tab.html("HTMLabel3"), line("Beschwörung", QStringLiteral("+12"))); // BS 6, +7, -1
}

// Invocatio Minor calls only hornless demons: with none in the database it
// offers no demon, and every result is cleared, the preparation captions too.
TEST(InvocatioHornedOnly, MinorLeavesNoDemonAndClearsEveryResult)
{
    // A database with horned demons only, so the tab starts at spell 1 with no demon chosen.
    invocatiotest::FixtureDb db(QStringLiteral("invocatio_horned.xml"));
    Tab tab;
    auto *lblMalen = tab.frame->findChild<QLabel *>(QStringLiteral("lblMalen"));
    auto *lblMagie = tab.frame->findChild<QLabel *>(QStringLiteral("lblMagie"));
    EXPECT_EQ(tab.frame->demonChosen(), nullptr);
    // Without a demon the caption has no number and is worded differently from the computed
    // caption.
    EXPECT_EQ(lblMalen->text(), QStringLiteral("TaP* Malen/Zeichnen +"));

    tab.spell(3);
    ASSERT_TRUE(tab.frame->demonChosen());
    EXPECT_EQ(lblMalen->text(), QStringLiteral("TaP* Malen/Zeichen-Probe +7")); // Amaz: BS 6, +7
    tab.spell(2);
    // Moving to spell 2 keeps Amaz chosen.
    EXPECT_EQ(tab.frame->demonChosen()->Name(), QStringLiteral("Amaz"));

    tab.spell(1);
    EXPECT_EQ(tab.frame->demonChosen(), nullptr);
    EXPECT_EQ(tab.combo("DemonsCombo")->count(), 0);
    EXPECT_EQ(tab.html("HTMLabel3"), QStringLiteral("Beschwörung"));
    EXPECT_EQ(tab.total(), QString());
    // Going back to spell 1 clears both preparation captions.
    EXPECT_EQ(lblMalen->text(), QStringLiteral("TaP* Malen/Zeichnen +"));
    EXPECT_EQ(lblMagie->text(), QStringLiteral("TaP* Magiekunde +"));
}

TEST_F(Invocatio, AFreedDemonIsNeverUsed)
{
    tab.spell(2);
    tab.demon(QStringLiteral("Zant"));
    // Freed behind the tab's back (a save that drops an unchanged copy does so).
    db.removeDemons([](const TDemon &d) { return d.Name() == QLatin1String("Zant"); });
    // Any row change triggers that computation; the tab then drops Zant and shows nothing.
    tab.tick(row("Ausrüstung", "Bannschwert"));
    EXPECT_EQ(tab.frame->demonChosen(), nullptr);
    EXPECT_EQ(tab.html("HTMLabel3"), QStringLiteral("Beschwörung"));
}

// ---------------------------------------------------------------------------
// Start-up and the names for the editor

TEST_F(Invocatio, UnknownServicesOfTheDatabaseAreReportedAtStart)
{
    // Dialogs recorded while the tab was built; the fixture has two unknown services, reported in
    // demon order.
    const QList<platform::dialogs::Request> &dialogs = tab.startupDialogs;
    ASSERT_EQ(dialogs.size(), 2);
    const platform::dialogs::Request &first = dialogs[0];
    // The first request is checked in full; for the second, title and text are enough.
    EXPECT_TRUE(first.task);
    EXPECT_EQ(first.title, QStringLiteral("Amaz"));
    EXPECT_EQ(first.text, QStringLiteral("Unbekannter Dienst: \"Traumdeutung\" (Amaz)"));
    EXPECT_EQ(first.type, platform::dialogs::MsgType::Warning);
    EXPECT_EQ(first.buttons, platform::dialogs::mbOK);
    EXPECT_EQ(dialogs[1].title, QStringLiteral("Asfal"));
    EXPECT_EQ(dialogs[1].text, QStringLiteral("Unbekannter Dienst: \"Fliegen\" (Asfal)"));
}

TEST_F(Invocatio, ServiceNamesForTheEditorInTheirOrderWithoutTheOwnService)
{
    QStringList names;
    // addServiceNames appends to the list it is given.
    tab.frame->addServiceNames(names);
    EXPECT_EQ(names.join(u'|'),
              QStringLiteral("Alptraum|Beratung|Bereitstellung von Fähigkeiten|Besessenheit|Besessenheit und Spionage|"
                             "Bewegung|Bewegung und Beratung|Bewegung und Spionage|Bindung|Diebstahl|Gefolgschaft|"
                             "Infektion|Kampf|Kontrolle über Element|Kontrolle über Wesen|Kopfschmerzen|"
                             "Körperliche Hilfe|Lastentransport|Manifestation|Paktvermittlung|Schutz|Spionage|Suche|"
                             "Suchen und Besessenheit|Suchen und Infizieren|Suchen und Stehlen|Suchen und Vernichten|"
                             "Transport|Verführung|Verführung und Vernichtung|Verführung und Wahnsinn|Vernichtung|"
                             "Wache|Wahnsinn|Warte|Zauber|Zurückschicken"));
    // "Eigener..." is the last service of the frame, but it is not handed to the editor.
    EXPECT_EQ(tab.frame->Dienste().back()->Name(), QStringLiteral("Eigener..."));
}

// ---------------------------------------------------------------------------
// Keys and wheel

TEST_F(Invocatio, UpAndDownMoveTheFocusAndChangeNoValue)
{
    TSpinEdit *anzahl = row("Wesen", "Anzahl")->spin();
    TTrackBar *name = row("Wesen", "Wahrer Name")->Trackbar();
    TComboBox *demons = tab.combo("DemonsCombo");
    anzahl->setFocus();
    ASSERT_TRUE(anzahl->hasFocus());

    // Each key goes to whatever has the focus, just as it would for a user.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(name->hasFocus()); // "Rudel" is disabled for Braggu and skipped
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(tab.combo("diensteCombo")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(name->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(anzahl->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // Up from Anzahl goes back to the demon list.
    EXPECT_TRUE(demons->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(row("Ritual", "")->bl()->hasFocus()); // the spell row, past the disabled preparation rows
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(demons->hasFocus());

    // Walking the controls left every value at its default.
    EXPECT_EQ(anzahl->value(), 1);
    EXPECT_EQ(name->value(), 0);
    EXPECT_EQ(demons->currentText(), QStringLiteral("Braggu"));
    EXPECT_EQ(tab.frame->zauberChosen(), 1);

    // Space opens the demon list; its own arrow keys still walk it.
    QTest::keyClick(demons, Qt::Key_Space);
    ASSERT_TRUE(demons->view()->isVisible());
    const int current = demons->view()->currentIndex().row();
    QTest::keyClick(demons->view(), Qt::Key_Down);
    EXPECT_EQ(demons->view()->currentIndex().row(), current + 1);
    demons->hidePopup();

    // A hidden tab leaves the arrow keys alone.
    tab.frame->hide();
    QTest::keyClick(name, Qt::Key_Down);
    EXPECT_EQ(name->value(), 1);
}

TEST_F(Invocatio, KeysThatReachTheFrameMoveTheFocusToo)
{
    auto *button = tab.frame->findChild<QPushButton *>(QStringLiteral("Button2"));
    button->setFocus();
    // Down from Button2 moves the focus to Button1.
    QTest::keyClick(button, Qt::Key_Down);
    EXPECT_TRUE(tab.frame->findChild<QPushButton *>(QStringLiteral("Button1"))->hasFocus());

    // From the main window.
    row("Wesen", "Anzahl")->spin()->setFocus();
    // A focus code passed from the main window with no sender; key is set to 0 when the frame
    // handles it.
    int key = kKeyFocusNext;
    tab.frame->externalKeydown(nullptr, key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    // From Anzahl the next control is the true-name slider, since the disabled "Rudel" is skipped.
    EXPECT_TRUE(row("Wesen", "Wahrer Name")->Trackbar()->hasFocus());
}

// In the main window the tab has neighbours that take the focus (the tab
// strip): Up and Down go round the tab's own controls and never out to them.
TEST(InvocatioInTheWindow, UpAndDownGoRoundTheTabsOwnControls)
{
    invocatiotest::FixtureDb db;
    // Catches the startup warnings about the fixture's unknown services.
    platform::dialogs::ScopedDialogRecorder startup; // the fixture's unknown services
    summoningtest::TabInAWindow<TframeInvocatio> w;
    auto *frame = w.frame;
    auto *strip = w.strip;
    auto press = w.press;
    auto *reset = frame->findChild<QPushButton *>(QStringLiteral("Button1"));

    // Round the whole tab and back, each way.
    for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up}) {
        reset->setFocus();
        bool back = false;
        // At most 200 presses; the focus must stay inside the frame after every one, and the loop
        // ends once it is back on reset.
        for (int i = 0; i < 200 && !back; ++i) {
            press(k);
            ASSERT_TRUE(frame->isAncestorOf(QApplication::focusWidget())) << i;
            back = reset->hasFocus();
        }
        EXPECT_TRUE(back);
    }

    // A focus code that reaches the main window from the strip enters the tab.
    for (int code : {kKeyFocusNext, kKeyFocusPrev}) {
        strip->setFocus();
        int key = code;
        frame->externalKeydown(&w.window, key, Qt::NoModifier);
        EXPECT_EQ(key, 0);
        EXPECT_TRUE(frame->isAncestorOf(QApplication::focusWidget())) << code;
    }
}

struct WheelCase {
    const char *name;
    const char *section, *title;
    // Starting scroll value, wheel delta, and expected scroll value afterwards.
    int start, delta, expected;
};
std::ostream &operator<<(std::ostream &os, const WheelCase &c)
{
    return os << c.name;
}

class Wheel : public Invocatio, public ::testing::WithParamInterface<WheelCase> {};

// The wheel over a control of the page scrolls the page by its delta; the
// control keeps its value.
TEST_P(Wheel, ScrollsThePageByItsDelta)
{
    const WheelCase &c = GetParam();
    QScrollBar *bar = tab.frame->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"))->verticalScrollBar();
    // The page must scroll far enough that the values used here are not cut off at the bottom.
    ASSERT_GT(bar->maximum(), 1000);
    bar->setValue(c.start);
    TSectionObj *r = row(c.section, c.title);
    const int before = r->state();
    // The control's state is read before the wheel turns, to show the wheel changed the page and
    // not the control.
    summoningtest::turnWheel(summoningtest::controlOf(r), c.delta);
    EXPECT_EQ(bar->value(), c.expected);
    EXPECT_EQ(r->state(), before);
}

// A delta of -120 scrolls down 120 (300 to 420), +120 scrolls up, -60 moves 60, and from 50 a
// scroll up of 120 stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Controls, Wheel,
    ::testing::Values(WheelCase{"SpinEditDown", "Wesen", "Anzahl", 300, -120, 420},
                      WheelCase{"TrackBarUp", "Wesen", "Wahrer Name", 300, 120, 180},
                      WheelCase{"ButtonListDown", "Dienst", "Bindung", 300, -120, 420},
                      WheelCase{"ComboHalfNotch", "Wesen", "Dämon", 300, -60, 360},
                      WheelCase{"NotAboveTheTop", "Wesen", "Anzahl", 50, 120, 0}),
    [](const ::testing::TestParamInfo<WheelCase> &info) { return std::string(info.param.name); });

TEST_F(Invocatio, TheWheelOverTheResultPanelScrollsThePageToo)
{
    QScrollBar *bar = tab.frame->findChild<QScrollArea *>(QStringLiteral("ScrollBox1"))->verticalScrollBar();
    QWidget *panel = tab.frame->findChild<QWidget *>(QStringLiteral("Panel1"));
    // From the page's start, a delta of -240 over the panel scrolls down to 240.
    summoningtest::turnWheel(panel, -240, QPointF(20, 20));
    EXPECT_EQ(bar->value(), 240);
}

} // namespace
