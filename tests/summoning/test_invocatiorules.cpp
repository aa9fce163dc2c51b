// The invocation rules without a window: the tab's hand-worked cases, every
// service's price, every domain's effects, and which rows a choice switches.

#include "core/numbers.h"
#include "invocatiopanelcases.h"
#include "rulestestsupport.h"
#include "summoning/dienste.h"
#include "summoning/invocatiorules.h"
#include "testsupport.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

using namespace invocation;
using namespace Qt::StringLiterals;

namespace {

// The demons of the tab tests' database.
const DemonStats kBraggu{.domain = u"Blakharaz"_s, .bs = 2, .hs = 4, .basisKosten = 10};
// The only demon here that sets the pack flag; RowSwitches uses it to switch the pack rule's row
// on.
const DemonStats kRudelbiest{.domain = u"Belkelel"_s, .bs = 1, .hs = 3, .basisKosten = 8, .rudel = true};
// The one-horned demon used for the service costs and the domain walk, summoned there under spell
// 2.
const DemonStats kZant{.domain = u"Lolgramoth"_s, .horns = 1, .bs = 5, .hs = 7, .basisKosten = 20};
const DemonStats kAsfal{.domain = u"Asfaloth"_s, .horns = 2, .bs = 4, .hs = 6, .basisKosten = 15};
const DemonStats kAmaz{.domain = u"Amazeroth"_s, .horns = 3, .bs = 6, .hs = 8, .basisKosten = 30};
// Its base cost lies close to the largest 32-bit int, 2,147,483,647, for the panel cases that pick
// it by the name "Gigant".
const DemonStats kGigant{.domain = u"Belhalhar"_s, .horns = 5, .bs = 1, .hs = 1, .basisKosten = 2000000000};

// The service list and what the user chose, as the tab keeps them.
class World {
public:
    // Every test starts from spell 1, Braggu and "Diebstahl". The "nothing" row cases read exactly
    // this state, e.g. the true name row of Braggu showing "+7|+0".
    World()
    {
        spell(1);
        demon(kBraggu);
        service("Diebstahl");
    }

    // Looks the name up in this World's own service list, so the pointer handed to chooseService
    // belongs to this World.
    const TDienst *find(const char *name) const { return rulestest::findService(dienste, name); }
    // The row of a section with that title (n: the n-th of that title).
    static int row(const char *section, const char *title, int n = 0)
    {
        // Static, so tests can find a row index without a World, as the domain test does. The
        // index comes from the tab's section and row tables and matches the positions in
        // Input::states and Result::rows.
        return rulestest::findRow(tab().sections(), tab().rows(), section, title, n);
    }

    // The spell is kept twice: as its tag in in.zauber and as a zero-based index in the Zauber
    // row. Tag 3 stores 2, and only tag 3 switches on the Malen, Magie and Opfer rows.
    void spell(int tag)
    {
        in.zauber = tag;
        in[row::Zauber] = tag - 1;
    }
    // Goes through chooseDemon, which sets the true name, number and pack rows again; assigning
    // in.demon directly would keep them.
    void demon(const DemonStats &d) { chooseDemon(in, d); }
    void service(const char *name) { chooseService(in, find(name)); }
    // Writes a raw state without computing. A row that is switched off keeps the written value in
    // the input until a step copies the computed state back.
    void set(const char *section, const char *title, int state, int n = 0) { in.states[row(section, title, n)] = state; }
    // Leaves the input untouched, so calling it twice on the same World gives the same result.
    Result compute() const { return invocation::compute(in); }
    // Computes as the tab does, and leaves every row as the tab then shows
    // it: the next computation starts from there.
    Result step()
    {
        // One computation, as the tab runs it after a change.
        Result r = compute();
        // The list is rebuilt from scratch so that it holds exactly one entry per row of this
        // result, in row order.
        in.before.clear();
        for (qsizetype i = 0; i < r.rows.size(); ++i) {
            // Feeds each computed state back, e.g. a disabled "Basiszeit" reset to the service's
            // base time, so the next step starts from what the user would see.
            in.states[i] = r.rows[i].state;
            // Records each row's enabling and visibility. The next computation compares against
            // this, which is how a disabled row stays put until its own enabling changes.
            in.before.append({.enabled = r.rows[i].enabled, .visible = r.rows[i].visible});
        }
        return r;
    }
    QString results(const char *section, const char *title, int n = 0) const
    {
        // Formats the row's two labels as "first|second", or "(not computed)", which is what
        // RowCase::results is compared against.
        return rulestest::shows(compute().rows[row(section, title, n)]);
    }

    // A fresh list for each World, so that flags set on a service, such as setSpecialHere, never
    // reach another test.
    std::vector<std::unique_ptr<TDienst>> dienste = tab().makeDienste();
    // The complete input to invocation::compute: spell, demon, chosen service, row states and the
    // previous enabling.
    Input in;
};

// ---------------------------------------------------------------------------
// The result panel

using invocatiocases::PanelCase;

// The demons of the cases by name.
const DemonStats &demonNamed(const std::string &name)
{
    // Built once. A case naming an unknown demon makes at() throw std::out_of_range, which fails
    // that case.
    static const std::map<std::string, DemonStats> demons = {{"Braggu", kBraggu}, {"Rudelbiest", kRudelbiest},
                                                             {"Zant", kZant},     {"Asfal", kAsfal},
                                                             {"Amaz", kAmaz},     {"Gigant", kGigant}};
    // Returns a reference into the static map, valid for the whole run.
    return demons.at(name);
}

// The input as a case's steps change it, as the tab would.
struct Driver {
    // Only refers to the World, so a Driver must not outlive it. It turns the steps of a panel
    // case into calls on the World.
    World &w;
    void spell(int tag) { w.spell(tag); }
    void demon(const char *name) { w.demon(demonNamed(name)); }
    void service(const char *name) { w.service(name); }
    // Same argument order as World::set; n picks among rows that share a title.
    void row(const char *section, const char *title, int state, int n) { w.set(section, title, state, n); }
};

class Panel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(Panel, ModifiersAndCostsOfTheChosenRows)
{
    const PanelCase &c = GetParam();
    // A fresh World per case, so every case starts from spell 1, Braggu and "Diebstahl".
    World w;
    Driver d{w};
    // Replays the case's steps in order, each one changing the input as the tab would.
    invocatiocases::act(d, c.steps);
    const Result r = w.compute();
    EXPECT_EQ(r.values.ZfWmod, c.zfw);
    EXPECT_EQ(r.values.zfp, c.zfp);
    EXPECT_EQ(r.values.bProbe, c.b);
    EXPECT_EQ(r.values.kProbe, c.k);
    EXPECT_EQ(r.kontrollCount, c.count);
    EXPECT_EQ(r.values.zauberAsp, c.zauber);
    EXPECT_EQ(r.values.AsPDBasis, c.basis);
    EXPECT_EQ(r.cost, c.cost);
    // The expected total is derived from the case's own numbers by invocatiocases::total, not
    // stored in the case.
    EXPECT_EQ(r.total, invocatiocases::total(c));
}

// gtest accepts only letters, digits and underscores in these names, and each case's name must be
// unique.
INSTANTIATE_TEST_SUITE_P(Cases, Panel, ::testing::ValuesIn(invocatiocases::panelCases()),
                         [](const ::testing::TestParamInfo<PanelCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// What rows show beside their controls

struct RowCase {
    const char *name;
    const char *section;
    const char *title;
    // Which of several rows with the same title: for "Ausrüstung" with an empty title, 0 is the
    // chimera book and 4 the metaspeculative one.
    int n;
    // Changes a fresh World before the row is read.
    std::function<void(World &)> act;
    const char *results; // first label|second label
};
// Makes gtest print a failing case by its name instead of its raw bytes.
std::ostream &operator<<(std::ostream &os, const RowCase &c)
{
    return os << c.name;
}

class Rows : public ::testing::TestWithParam<RowCase> {
protected:
    // Under the German locale decimal factors print with a comma, as in "Asp x0,67" and "Asp
    // x0,90".
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // m_locale was default-constructed with the fixture, before SetUp, so this puts back the
    // default that held before the case.
    void TearDown() override { QLocale::setDefault(m_locale); }

private:
    // The default locale as it was when the fixture was built.
    QLocale m_locale;
};

TEST_P(Rows, ShowTheirOwnResults)
{
    const RowCase &c = GetParam();
    World w;
    c.act(w);
    EXPECT_EQ(w.results(c.section, c.title, c.n), QString::fromUtf8(c.results));
}

// Keeps the constructor's state: spell 1, Braggu, "Diebstahl".
const auto nothing = [](World &) {};
auto at(const char *section, const char *title, int state, int n = 0)
{
    // Captures by value. The string literals live for the whole program, so the lambda can run
    // after at() returns.
    return [=](World &w) { w.set(section, title, state, n); };
}
auto asDemon(const DemonStats &d, std::function<void(World &)> then)
{
    // Switches to spell 2 before choosing the demon, as the service costs do for Zant, and then
    // applies the given change.
    return [d, then](World &w) {
        w.spell(2);
        w.demon(d);
        then(w);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rows,
    ::testing::Values(
        RowCase{"TrueNameNone", "Wesen", "Wahrer Name", 0, nothing, "+7|+0"},
        RowCase{"TrueNameQuality2", "Wesen", "Wahrer Name", 0, at("Wesen", "Wahrer Name", 2), "-2|-1"},
        RowCase{"TrueNameQuality7", "Wesen", "Wahrer Name", 0, at("Wesen", "Wahrer Name", 7), "-7|-2"},
        RowCase{"PactNone", "Beschwörer", "Paktierer (Kreis)", 0, nothing, "+0|+0"},
        RowCase{"PactCircle3", "Beschwörer", "Paktierer (Kreis)", 0, at("Beschwörer", "Paktierer (Kreis)", 3),
                "-3|-6"},
        RowCase{"PactCircle7IsBoundedOnTheSummoning", "Beschwörer", "Paktierer (Kreis)", 0,
                at("Beschwörer", "Paktierer (Kreis)", 7), "-7|-10"},
        RowCase{"ChimerasUntickedForAsfaloth", "Ausrüstung", "", 0, asDemon(kAsfal, nothing), "+0|+0"},
        RowCase{"ChimerasTickedForAsfaloth", "Ausrüstung", "", 0, asDemon(kAsfal, at("Ausrüstung", "", 1)), "-1|-1"},
        RowCase{"ChimerasTickedForBlakharaz", "Ausrüstung", "", 0, at("Ausrüstung", "", 1), "+0|+0"},
        RowCase{"MetaspekulativTickedForAmazeroth", "Ausrüstung", "", 4, asDemon(kAmaz, at("Ausrüstung", "", 1, 4)),
                "+0|-2"},
        RowCase{"MetaspekulativTickedForAsfaloth", "Ausrüstung", "", 4, asDemon(kAsfal, at("Ausrüstung", "", 1, 4)),
                "+0|-2"},
        RowCase{"MetaspekulativTickedForBlakharaz", "Ausrüstung", "", 4, at("Ausrüstung", "", 1, 4), "+0|+0"},
        RowCase{"LimbusForBlakharaz", "Äußere Einflüsse", "Limbus", 0, at("Äußere Einflüsse", "Limbus", 1),
                "-2|-2"},
        RowCase{"CandlesC", "Ausrüstung", "Beschwörungskerzen", 0, at("Ausrüstung", "Beschwörungskerzen", 3),
                "+0|-1"},
        RowCase{"ChalkM", "Ausrüstung", "Zauberkreide", 0, at("Ausrüstung", "Zauberkreide", 1), "+3|+3"},
        RowCase{"ClothesMinusTwo", "Ausrüstung", "Kleidung", 0, at("Ausrüstung", "Kleidung", 2), "-2|-2"},
        RowCase{"HigherCosts", "Modifikationen", "höhere Kosten", 0, at("Modifikationen", "höhere Kosten", 3),
                "0|-3"},
        RowCase{"ZfpForCosts", "Modifikationen", "ZfP* => Kosten", 0, at("Modifikationen", "ZfP* => Kosten", 2),
                "-20% Asp|"},
        RowCase{"HigherBindingWhenBound", "Beschwörer", "Sonderfertigkeiten", 0,
                [](World &w) {
                    // A bound demon with higher binding: the service row shows the factor 0.67.
                    w.in[row::Bindung] = 1;
                    w.in[row::HoehereBindung] = 1;
                },
                "Asp x0,67|"},
        RowCase{"HigherBindingWhenNotBound", "Beschwörer", "Sonderfertigkeiten", 0,
                [](World &w) { w.in[row::HoehereBindung] = 1; }, "|"},
        RowCase{"ManifestedWithoutHigherBinding", "Dienst", "Bindung", 0, [](World &w) { w.in[row::Bindung] = 2; },
                "Asp x0,90|"},
        RowCase{"ManifestedWithHigherBinding", "Dienst", "Bindung", 0,
                [](World &w) {
                    // With higher binding the manifested binding's 0.9 factor is no longer shown.
                    w.in[row::Bindung] = 2;
                    w.in[row::HoehereBindung] = 1;
                },
                "|"},
        RowCase{"BaseTimeOfABoundDemonCostsNoControl", "Dienst", "Basiszeit", 0, [](World &w) { w.in[row::Bindung] = 1; },
                "7 Asp|"},
        RowCase{"BaseTimeOfAFreeDemon", "Dienst", "Basiszeit", 0, [](World &w) { w.in[row::Basiszeit] = 3; },
                "14 Asp|+3"},
        RowCase{"BaseTimeWithoutBaseCostShowsItsFactor", "Dienst", "Basiszeit", 0,
                [](World &w) {
                    // "Beratung" at base time 0 shows its factor, "Asp /4", instead of a cost.
                    w.service("Beratung");
                    w.in[row::Basiszeit] = 0;
                },
                "Asp /4|+0"},
        RowCase{"BaseTimeControlStopsAtFour", "Dienst", "Basiszeit", 0, [](World &w) { w.in[row::Basiszeit] = 8; },
                "448 Asp|+4"},
        RowCase{"SpecialServiceDoubles", "Dienst", "Dienst", 0,
                [](World &w) {
                    // Sets the flag in this World's own list before choosing the service; the
                    // service row then shows "Asp x2".
                    for (auto &d : w.dienste)
                        if (d->Name() == u"Kampf")
                            d->setSpecialHere(true);
                    w.service("Kampf");
                },
                "Asp x2|"},
        RowCase{"ManifestationHalfTheControlDifficulty", "Dienst", "Dienst", 0,
                [](World &w) {
                    // Zant first, so that "Manifestation" is computed for a horned demon.
                    w.demon(kZant);
                    w.service("Manifestation");
                },
                "10 Asp|+4"},
        RowCase{"RetinueOfAHornlessDemon", "Dienst", "Dienst", 0, [](World &w) { w.service("Gefolgschaft"); },
                "6 Asp|"},
        RowCase{"BothFixedCostsOfACombinedService", "Dienst", "Dienst", 0,
                [](World &w) { w.service("Verführung und Vernichtung"); }, "7+27 Asp|"},
        RowCase{"OnlyTheSecondFixedCost", "Dienst", "Dienst", 0, [](World &w) { w.service("Suchen und Vernichten"); },
                "27 Asp|"},
        RowCase{"ServiceRowWithItsRule", "Dienst", "Suchbereich", 0,
                [](World &w) {
                    // The "Suchbereich" row only computes while a searching service is chosen;
                    // with "Diebstahl" it stays "(not computed)".
                    w.service("Suche");
                    w.set("Dienst", "Suchbereich", 2);
                },
                "62 Asp|"},
        RowCase{"RowOfAServiceNotChosen", "Dienst", "Suchbereich", 0, nothing, "(not computed)"},
        RowCase{"PreparationHalfTheTaP", "Ritual", "Vorbereitung (1 Tag)", 0,
                [](World &w) {
                    // Malen is only read under spell 3. A result of 5 gives -3, half rounded up,
                    // and a failed -1 gives +3. Under spell 1 the row shows "(not computed)".
                    w.spell(3);
                    w.in[row::Malen] = 5;
                },
                "-3|+0"},
        RowCase{"PreparationFailed", "Ritual", "Vorbereitung (1 Tag)", 0,
                [](World &w) {
                    w.spell(3);
                    w.in[row::Malen] = -1;
                },
                "+3|+0"},
        RowCase{"PreparationOutsideIntegra", "Ritual", "Vorbereitung (1 Tag)", 0, [](World &w) { w.in[row::Malen] = 5; },
                "(not computed)"}),
    [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

TEST(Preparation, HalfTheSummoningDifficultySevenMoreWithoutATrueName)
{
    World w;
    w.spell(3);
    // After the true name row is set to 1 the seven points for a missing true name no longer
    // apply.
    EXPECT_EQ(w.compute().preparation, 5); // Braggu: BS 2, +7, half of 9 rounds up
    w.in[row::WahrerName] = 1;
    EXPECT_EQ(w.compute().preparation, 1);
}

// ---------------------------------------------------------------------------
// The catalogue: every service's price with its rows at their defaults, at
// its base time, for a demon that knows it

TEST(Catalogue, EveryServiceAtItsDefaults)
{
    // One entry per service in the tab's list, at its default rows and base time, for Braggu under
    // spell 1. Combined services add their parts, e.g. "Suchen und Vernichten" is 4 + 7 + 27.
    const std::map<QString, int> expected{
        {u"Alptraum"_s, 7},
        {u"Beratung"_s, 4},
        {u"Bereitstellung von Fähigkeiten"_s, 11},
        {u"Besessenheit"_s, 7 + 5},
        {u"Besessenheit und Spionage"_s, 7 + 5 + 7 * 2},
        {u"Bewegung"_s, 1},
        {u"Bewegung und Beratung"_s, 1 + 4},
        {u"Bewegung und Spionage"_s, 1 + 7},
        {u"Bindung"_s, 2},
        {u"Diebstahl"_s, 7},
        {u"Gefolgschaft"_s, 6},
        {u"Infektion"_s, 1},
        {u"Kampf"_s, 13},
        {u"Kontrolle über Element"_s, 5},
        {u"Kontrolle über Wesen"_s, 7 + 7 + 7},
        {u"Kopfschmerzen"_s, 4},
        {u"Körperliche Hilfe"_s, 4 + 3},
        {u"Lastentransport"_s, 7 + 2},
        {u"Manifestation"_s, 10},
        {u"Paktvermittlung"_s, 7},
        {u"Schutz"_s, 2 + 6},
        {u"Spionage"_s, 7},
        {u"Suche"_s, 4 + 7},
        {u"Suchen und Besessenheit"_s, 4 + 7 + 7 + 5},
        {u"Suchen und Infizieren"_s, 4 + 7 + 1},
        {u"Suchen und Stehlen"_s, 4 + 7 + 7},
        {u"Suchen und Vernichten"_s, 4 + 7 + 27},
        {u"Transport"_s, 11 + 4},
        {u"Verführung"_s, 7 + 4},
        {u"Verführung und Vernichtung"_s, 7 + 4 + 27},
        {u"Verführung und Wahnsinn"_s, 7 + 4 + 7},
        {u"Vernichtung"_s, 27},
        {u"Wache"_s, 15},
        {u"Wahnsinn"_s, 7},
        {u"Warte"_s, 1},
        {u"Zauber"_s, 1},
        {u"Zurückschicken"_s, 0},
        {u"Eigener..."_s, 1},
    };
    World w;
    // Counting both sides makes a service added to the tab without an entry here fail, instead of
    // being skipped.
    ASSERT_EQ(w.dienste.size(), expected.size());
    for (const auto &d : w.dienste) {
        SCOPED_TRACE(d->Name().toStdString());
        ASSERT_TRUE(expected.count(d->Name()));
        // Choosing a service resets its rows (see ChoosingAService), so each service is priced
        // from its own defaults even on one shared World.
        chooseService(w.in, d.get());
        EXPECT_EQ(w.compute().cost, expected.at(d->Name()));
    }
}

struct ServiceCase {
    const char *name;
    const char *service;
    std::function<void(World &)> act;
    int cost;
};
std::ostream &operator<<(std::ostream &os, const ServiceCase &c)
{
    return os << c.name;
}

class ServiceCosts : public ::testing::TestWithParam<ServiceCase> {};

// Zant (Invocatio Maior; one horn, HS 7, Lolgramoth) knows the services used here.
TEST_P(ServiceCosts, FollowTheirRowsChannelsAndBaseTime)
{
    const ServiceCase &c = GetParam();
    World w;
    // Spell 2 before choosing Zant, as the row cases do for their horned demons.
    w.spell(2);
    w.demon(kZant);
    w.service(c.service);
    // The case's change runs after the service is chosen, because choosing a service resets its
    // rows.
    c.act(w);
    EXPECT_EQ(w.compute().cost, c.cost);
}

const auto noAct = [](World &) {};
auto baseTimeAt(int p)
{
    return [p](World &w) { w.in[row::Basiszeit] = p; };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceCosts,
    ::testing::Values(
        ServiceCase{"BindungForAMonth", "Bindung", baseTimeAt(6), 4},
        ServiceCase{"BindungForADay", "Bindung", baseTimeAt(4), 1},
        ServiceCase{"KampfThreeOpponents", "Kampf", [](World &w) { w.in[row::KampfGegner] = 3; }, 39},
        ServiceCase{"KampfUnlimited", "Kampf",
                    [](World &w) {
                        w.in[row::KampfGegner] = 3;
                        w.in[row::KampfEndlos] = 1;
                    },
                    49},
        ServiceCase{"KampfThreeOpponentsForASR", "Kampf",
                    [](World &w) {
                        w.in[row::KampfGegner] = 3;
                        w.in[row::Basiszeit] = 1;
                    },
                    78},
        ServiceCase{"KampfUnlimitedForASR", "Kampf",
                    [](World &w) {
                        w.in[row::KampfEndlos] = 1;
                        w.in[row::Basiszeit] = 1;
                    },
                    98},
        ServiceCase{"ElementHardAndFar", "Kontrolle über Element",
                    [](World &w) {
                        // Raising both rows takes the element control from the catalogue's 5 to
                        // 115.
                        w.set("Dienst", "Stärke", 2);
                        w.set("Dienst", "Reichweite", 1);
                    },
                    115},
        ServiceCase{"SearchFarAndDestroy", "Suchen und Vernichten", [](World &w) { w.set("Dienst", "Entfernung", 2, 1); },
                    4 + 27 + 27},
        ServiceCase{"AbilityKept", "Bereitstellung von Fähigkeiten", [](World &w) { w.in[row::Einsatz] = 1; }, 21},
        ServiceCase{"AbilityKeptForAnHour", "Bereitstellung von Fähigkeiten",
                    [](World &w) {
                        w.in[row::Einsatz] = 1;
                        w.in[row::Basiszeit] = 2;
                    },
                    31},
        ServiceCase{"RetinueOfAHornedDemon", "Gefolgschaft", noAct, 10},
        ServiceCase{"SeductionAndPermanentMadness", "Verführung und Wahnsinn",
                    [](World &w) { w.in[row::WahnsinnPermanent] = 1; }, 7 + 4 + 69},
        ServiceCase{"OwnService", "Eigener...", [](World &w) { w.set("Dienst", "Kosten", 12); }, 12},
        ServiceCase{"ManifestedAndBound", "Kampf", [](World &w) { w.in[row::Bindung] = 2; }, 12},
        ServiceCase{"HigherBindingForABoundDemon", "Kampf",
                    [](World &w) {
                        w.in[row::Bindung] = 1;
                        w.in[row::HoehereBindung] = 1;
                    },
                    9}),
    [](const ::testing::TestParamInfo<ServiceCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The domains: every group's pact, Limbus and book effects

struct DomainEffects {
    // The pact service row's second label, compared with a leading '+', so the expected values are
    // positive.
    int pactControl; // "Paktvermittlung": K
    int limbusB;     // "Limbus": B
    int chimaerenK;  // "Chimären und Hybriden": K
    int metaK;       // "Metaspekulative Dämonologie": K
};

TEST(Domains, EveryDomainsEffectsOnThePactTheLimbusAndTheBooks)
{
    // Each entry pairs a domain with the expected pact control, Limbus B and the two books' K
    // modifiers.
    const std::map<QString, DomainEffects> expected{
        {u"Agrimoth"_s, {7, -6, 0, 0}},    {u"Amazeroth"_s, {5, -2, 0, -2}},  {u"Asfaloth"_s, {7, -6, -1, -2}},
        {u"Belhalhar"_s, {3, -6, 0, 0}},   {u"Belkelel"_s, {3, -6, 0, 0}},    {u"Belshirash"_s, {7, -6, 0, 0}},
        {u"Belzhorash"_s, {5, -2, 0, 0}},  {u"Blakharaz"_s, {3, -2, 0, 0}},   {u"Charyptoroth"_s, {7, -6, 0, 0}},
        {u"Lolgramoth"_s, {5, -2, 0, 0}},  {u"Tasfarelel"_s, {3, -2, 0, 0}},  {u"Thargunitoth"_s, {5, -6, 0, 0}},
        // Any other domain, and names in another case, have no group.
        {u"Nagrach"_s, {7, -2, 0, 0}},     {u"asfaloth"_s, {7, -2, 0, 0}},
    };
    // Every domain that domains() returns, plus two names the list lacks.
    QStringList walked;
    for (const Domain &d : domains())
        walked << d.name;
    walked << u"Nagrach"_s << u"asfaloth"_s;
    // Matching sizes mean the table holds no domain the list lacks other than the two added by
    // hand.
    ASSERT_EQ(size_t(walked.size()), expected.size());
    for (const QString &name : walked) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(expected.count(name));
        const DomainEffects &e = expected.at(name);
        World w;
        w.spell(2);
        // Zant's stats with only the domain replaced, so that the domain alone causes any
        // difference between entries.
        DemonStats d = kZant;
        d.domain = name;
        w.demon(d);
        w.service("Paktvermittlung");
        // Limbus on and both books ticked (n 0 and 4), so that one computation shows all four
        // effects.
        w.set("Äußere Einflüsse", "Limbus", 1);
        w.set("Ausrüstung", "", 1, 0);
        w.set("Ausrüstung", "", 1, 4);
        const Result r = w.compute();
        // The pact label is built here with a '+' rather than through signedText.
        EXPECT_EQ(r.rows[World::row("Dienst", "Dienst")].result.second, u'+' + QString::number(e.pactControl));
        EXPECT_EQ(r.rows[World::row("Äußere Einflüsse", "Limbus")].result.first, numbers::signedText(e.limbusB));
        EXPECT_EQ(r.rows[World::row("Ausrüstung", "", 0)].result.second, numbers::signedText(e.chimaerenK));
        EXPECT_EQ(r.rows[World::row("Ausrüstung", "", 4)].result.second, numbers::signedText(e.metaK));
    }
}

// ---------------------------------------------------------------------------
// Which rows a choice switches

TEST(RowSwitches, PreparationAndBloodOnlyForIntegraPackRuleOnlyForAPack)
{
    World w;
    // Only spell 3 switches the Malen, Magie and Opfer rows on; the streamed spell names the
    // failing iteration.
    for (int spell : {1, 2, 3}) {
        w.spell(spell);
        const Result r = w.compute();
        for (int id : {row::Malen, row::Magie, row::Opfer})
            EXPECT_EQ(r.rows[tab().rowIndex(id)].enabled, spell == 3) << spell;
    }
    // Braggu has no pack flag, so the pack rule's row starts switched off.
    EXPECT_FALSE(w.compute().rows[tab().rowIndex(row::Rudel)].enabled);
    w.demon(kRudelbiest);
    EXPECT_TRUE(w.compute().rows[tab().rowIndex(row::Rudel)].enabled);
    EXPECT_EQ(w.in[row::Rudel], 1); // a pack demon starts with the pack rule on
}

TEST(RowSwitches, ASwitchedOffRowIsLeftAtItsDefault)
{
    World w;
    // Both rows are off under the constructor's spell 1.
    w.in[row::Malen] = 4;
    w.in[row::Opfer] = 2;
    const Result r = w.compute();
    // The result reports the default 0 while w.in still holds 4 and 2, because compute never
    // writes back into the input.
    EXPECT_EQ(r.rows[tab().rowIndex(row::Malen)].state, 0);
    EXPECT_EQ(r.rows[tab().rowIndex(row::Opfer)].state, 0);
}

// Whatever the rows hold, under every spell, for a demon with and without
// the pack property and every service: each row switched off is at its
// default.
TEST(RowSwitches, EveryRowSwitchedOffIsAtItsDefault)
{
    World w;
    for (int spell : {1, 2, 3})
        for (const DemonStats &demon : {kBraggu, kRudelbiest})
            for (const auto &d : w.dienste) {
                SCOPED_TRACE(d->Name().toStdString() + " " + demon.domain.toStdString() + " " + std::to_string(spell));
                // Every row is reset to a value other than its default before each combination.
                w.in.states = rulestest::statesOffDefault(tab().rows());
                // The spell is set after the reset, otherwise the reset would overwrite the spell
                // row.
                w.spell(spell);
                // Assigned directly rather than through chooseDemon and chooseService, which reset
                // rows and would hide any switched-off row that keeps a non-default value.
                w.in.demon = demon;
                w.in.dienst = d.get();
                rulestest::expectSwitchedOffRowsAtTheirDefault(tab().rows(), w.compute().rows);
            }
}

TEST(RowSwitches, ServiceRowsTheirChannelsAndNames)
{
    World w;
    w.service("Verführung und Wahnsinn");
    const Result r = w.compute();
    // Looks up a row of the "Dienst" section in this result by title and index.
    auto view = [&r](const char *title, int n = 0) { return r.rows[World::row("Dienst", title, n)]; };
    // Neither part has a base time: "Dauer" instead of "Basiszeit".
    EXPECT_FALSE(view("Basiszeit").visible);
    EXPECT_TRUE(view("Dauer").visible);
    EXPECT_TRUE(view("Gesinnung").visible);
    // "Dauer" of "Verführung" in channel 1, "Dauer" of "Wahnsinn" in channel 2.
    EXPECT_TRUE(view("Dauer", 1).visible);
    // The first "Dauer" belongs to the first part and the second to channel 2, each named by its
    // title extension.
    EXPECT_FALSE(view("Dauer", 1).channel2);
    EXPECT_EQ(view("Dauer", 1).titleExt, u" (Verführung)"_s);
    EXPECT_TRUE(view("Dauer", 2).visible);
    EXPECT_TRUE(view("Dauer", 2).channel2);
    EXPECT_EQ(view("Dauer", 2).titleExt, u" (Wahnsinn)"_s);
    EXPECT_FALSE(view("Gegner").visible);

    w.service("Bindung");
    const Result b = w.compute();
    EXPECT_FALSE(b.rows[World::row("Dienst", "Gesinnung")].visible);
    EXPECT_TRUE(b.rows[World::row("Dienst", "Basiszeit")].visible);
    EXPECT_FALSE(b.rows[World::row("Dienst", "Dauer")].visible);
    EXPECT_FALSE(b.rows[tab().rowIndex(row::Dauer)].enabled); // a binding service never lets "Dauer" count

    w.service("Suchen und Stehlen");
    // This extension starts with a line break rather than the space used by the "Dauer" rows.
    EXPECT_EQ(w.compute().rows[tab().rowIndex(row::Basiszeit)].titleExt, u"\r\n(Diebstahl)"_s);
}

TEST(RowSwitches, DurationOnlyForAFreeDemonDaysOnlyWithoutPermanentMadness)
{
    World w;
    w.service("Wahnsinn");
    EXPECT_TRUE(w.compute().rows[tab().rowIndex(row::Dauer)].enabled);
    // Binding the demon switches "Dauer" off, the same as for a binding service.
    w.in[row::Bindung] = 1;
    EXPECT_FALSE(w.compute().rows[tab().rowIndex(row::Dauer)].enabled);

    // The binding stays on here, and the days row stays enabled, since only permanent madness
    // switches it off.
    EXPECT_TRUE(w.compute().rows[tab().rowIndex(row::WahnsinnTage)].enabled);
    w.in[row::WahnsinnPermanent] = 1;
    w.in[row::WahnsinnTage] = 5;
    const Result r = w.compute();
    EXPECT_FALSE(r.rows[tab().rowIndex(row::WahnsinnTage)].enabled);
    // Switched off, the days row falls back to its default 1, not 0, and ignores the 5 written
    // above.
    EXPECT_EQ(r.rows[tab().rowIndex(row::WahnsinnTage)].state, 1);
}

TEST(RowSwitches, BaseTimeFollowsTheAbilitysUseAndStartsAtTheServicesBaseTime)
{
    World w;
    w.service("Bereitstellung von Fähigkeiten");
    // Used once: no base time; it stands at the service's (1 SR).
    w.in[row::Basiszeit] = 5;
    // step, not compute, so that each result's states carry into the next computation as they
    // would in the tab.
    Result r = w.step();
    EXPECT_FALSE(r.rows[tab().rowIndex(row::Basiszeit)].enabled);
    EXPECT_EQ(r.rows[tab().rowIndex(row::Basiszeit)].state, 1);
    EXPECT_EQ(r.cost, 11);

    // Kept up: the base time counts again, from the service's.
    w.in[row::Einsatz] = 1;
    r = w.step();
    EXPECT_TRUE(r.rows[tab().rowIndex(row::Basiszeit)].enabled);
    EXPECT_EQ(r.rows[tab().rowIndex(row::Basiszeit)].state, 1);
    EXPECT_EQ(r.cost, 21);

    // Set longer, then used once again: back at the service's base time.
    w.in[row::Basiszeit] = 3;
    // At state 3 the kept ability costs 11 + 10 × 2^(3 − 1) = 51.
    EXPECT_EQ(w.step().cost, 11 + 10 * 4);
    w.in[row::Einsatz] = 0;
    // Going back to a single use disables the row again and resets it to the service's base time,
    // 1, although it stood at 3.
    r = w.step();
    EXPECT_FALSE(r.rows[tab().rowIndex(row::Basiszeit)].enabled);
    EXPECT_EQ(r.rows[tab().rowIndex(row::Basiszeit)].state, 1);
}

// A disabled row moves only when its enabling changes: "Basiszeit" of an
// ability used once stays at the service's base time, whatever else the user
// changes, however often.
TEST(RowSwitches, ADisabledBaseTimeStaysWhileOtherRowsChange)
{
    const std::vector<std::pair<const char *, std::function<void(World &)>>> changes = {
        {"a book", [](World &w) { w.set("Ausrüstung", "Bücher", 1); }},
        {"the spell", [](World &w) { w.spell(3); }},
        {"the number of demons", [](World &w) { w.in[row::Anzahl] = 3; }},
        {"the true name", [](World &w) { w.in[row::WahrerName] = 4; }},
        {"the binding", [](World &w) { w.in[row::Bindung] = 1; }},
        {"Limbus", [](World &w) { w.set("Äußere Einflüsse", "Limbus", 1); }},
    };
    // Each change gets a fresh World and service, so that one change cannot affect another.
    for (const auto &[what, change] : changes) {
        SCOPED_TRACE(what);
        World w;
        w.service("Bereitstellung von Fähigkeiten");
        // This first step records the disabled base time as the previous enabling.
        ASSERT_EQ(w.step().rows[tab().rowIndex(row::Basiszeit)].state, 1);
        change(w);
        // Two steps: the first runs right after the change, the second after the previous enabling
        // has absorbed it. The row must hold 1 both times.
        for (int i = 0; i < 2; ++i) {
            const Result r = w.step();
            EXPECT_FALSE(r.rows[tab().rowIndex(row::Basiszeit)].enabled);
            EXPECT_EQ(r.rows[tab().rowIndex(row::Basiszeit)].state, 1);
        }
    }
}

TEST(ChoosingAService, StartsItsRowsAgainAndKeepsTheBinding)
{
    World w;
    // The binding row is set before the service is chosen, and choosing must keep it.
    w.in[row::Bindung] = 2;
    w.service("Kampf");
    w.in[row::KampfGegner] = 4;
    w.set("Dienst", "Gesinnung", 5);
    w.service("Wache");
    EXPECT_EQ(w.in[row::Bindung], 2);
    // "Kampf"'s opponent count returns to 1, "Wache"'s base time state 4 replaces the old one, and
    // "Gesinnung" returns to 0.
    EXPECT_EQ(w.in[row::KampfGegner], 1);
    EXPECT_EQ(w.in[row::Basiszeit], 4);
    EXPECT_EQ(w.in.states[World::row("Dienst", "Gesinnung")], 0);
    w.service("Besessenheit und Spionage"); // the longer base time of both parts
    EXPECT_EQ(w.in[row::Basiszeit], 2);
}

TEST(ChoosingADemon, StartsTheTrueNameAndTheNumberAgain)
{
    World w;
    w.in[row::WahrerName] = 3;
    w.in[row::Anzahl] = 5;
    // chooseDemon resets the true name to 0 and the number to 1, and leaves the pack rule off for
    // Zant, who has no pack flag.
    w.demon(kZant);
    EXPECT_EQ(w.in[row::WahrerName], 0);
    EXPECT_EQ(w.in[row::Anzahl], 1);
    EXPECT_EQ(w.in[row::Rudel], 0);
}

} // namespace
