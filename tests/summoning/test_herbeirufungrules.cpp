// The rules of the summoning tab for elementals, without a window: the
// modifiers of every row, the results of the panel and the price of every
// service, each from hand-worked cases.
#include "summoning/herbeirufungrules.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

using namespace herbeirufung;

namespace {

// The largest int, used by the cases that expect results to saturate at this value instead of
// overflowing.
constexpr int kMax = std::numeric_limits<int>::max();

// ---------------------------------------------------------------------------
// Modifier rows

struct RowCase {
    // Shows in failure messages through the operator<< below. The instantiations give no name
    // generator, so the test names are only indices.
    const char *name;
    // Each case uses designated initializers, so any field it leaves out keeps Input's default.
    Input values;
    // Used as an index into Result::rows, so it must be a valid row position of the tab.
    int row; // a row:: of the tab
    // The pair is {summoning roll, control roll}. For example, GeschenkHerbeirufung moves only the
    // first value and GeschenkKontrolle only the second.
    Modifier expected;
};
// Prints only the case's name, so a failing parameter is reported by that name and not as raw
// bytes.
std::ostream &operator<<(std::ostream &os, const RowCase &c)
{
    return os << c.name;
}

// Each case checks one row of the Result in isolation. The sums over all rows are checked by
// ElementalPanel below.
class ElementalRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(ElementalRows, GiveTheModifiersOfBothRolls)
{
    const RowCase &c = GetParam();
    // compute works on the whole Input, so the other rows are filled too. Only the row under test
    // is compared.
    const Result r = compute(c.values);
    // Modifier is compared as a whole, so both rolls must match.
    EXPECT_EQ(r.rows[std::size_t(c.row)], c.expected);
}

// Two pairs of cases show the expected rounding. For the true name, the control share is a third
// of the summoning share, rounded to the nearest whole number: 2 → -1 (0.67), 4 → -1 (1.33), 5 →
// -2 (1.67). The stars and the place follow the same rule: -2 → -1, -1 → 0, 7 → 2, 4 → 1, 5 → 2.
// Reinheit 3 gives -6, but only -5 with a tenfold amount, while Reinheit 2 tenfold keeps -4.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementalRows,
    ::testing::Values(
        RowCase{"Elementargeist", {.wesen = 0}, row::Wesen, {4, 2}},
        RowCase{"Dschinn", {.wesen = 1}, row::Wesen, {8, 4}},
        RowCase{"ElementarerMeister", {.wesen = 2}, row::Wesen, {12, 8}},
        RowCase{"OneBeingAddsNothing", {.anzahl = 1}, row::AnzahlWesen, {0, 0}},
        RowCase{"TwoBeingsAddTwo", {.anzahl = 2}, row::AnzahlWesen, {2, 0}},
        RowCase{"NoBeingsAddNothing", {.anzahl = 0}, row::AnzahlWesen, {0, 0}},
        RowCase{"NegativeCountAddsNothing", {.anzahl = -4}, row::AnzahlWesen, {0, 0}},
        RowCase{"TrueName1", {.wahrerName = 1}, row::WahrerName, {-1, 0}},
        RowCase{"TrueName2", {.wahrerName = 2}, row::WahrerName, {-2, -1}},
        RowCase{"TrueName3", {.wahrerName = 3}, row::WahrerName, {-3, -1}},
        RowCase{"TrueName4", {.wahrerName = 4}, row::WahrerName, {-4, -1}},
        RowCase{"TrueName5", {.wahrerName = 5}, row::WahrerName, {-5, -2}},
        RowCase{"TrueName7", {.wahrerName = 7}, row::WahrerName, {-7, -2}},
        RowCase{"AlignmentEases", {.gesinnung = -3}, row::Gesinnung, {0, -3}},
        RowCase{"AlignmentHardens", {.gesinnung = 7}, row::Gesinnung, {0, 7}},
        RowCase{"BoundCountsNoDuration", {.dauer = -1}, row::Dauer, {0, 0}},
        RowCase{"ADay", {.dauer = 4}, row::Dauer, {0, 4}},
        RowCase{"HigherPayment", {.hoehereKosten = 3}, row::HoehereKosten, {0, -3}},
        RowCase{"ZfpForControl", {.zfpKontrolle = 7}, row::ZfpKontrolle, {0, -7}},
        RowCase{"Affinity", {.affinitaet = true}, row::Affinitaet, {0, -3}},
        RowCase{"MatchingTalent", {.passendBegabung = true}, row::PassendesElement, {-2, -2}},
        RowCase{"MatchingTalentAndKnowledge", {.passendBegabung = true, .passendMerkmal = true},
                row::PassendesElement, {-4, -4}},
        RowCase{"OpposedKnowledge", {.gegenMerkmal = true}, row::Gegenelement, {4, 2}},
        RowCase{"OpposedTalentAndKnowledge", {.gegenBegabung = true, .gegenMerkmal = true}, row::Gegenelement,
                {8, 4}},
        RowCase{"DemonicTalentAndKnowledge", {.daemonBegabung = true, .daemonMerkmal = true}, row::Daemonisch,
                {4, 8}},
        RowCase{"PactAndVeiledAura", {.paktierer = true, .verhuellteAura = true}, row::Rufer, {6, 10}},
        RowCase{"VeiledAuraAlone", {.verhuellteAura = true}, row::Rufer, {0, 1}},
        RowCase{"WeakPresence", {.schwacheAusstrahlung = 10}, row::SchwacheAusstrahlung, {0, 10}},
        RowCase{"Stigma", {.stigma = 3}, row::Stigma, {0, 3}},
        RowCase{"NoblestMaterial", {.reinheit = 3}, row::Reinheit, {-6, 0}},
        RowCase{"NoblestMaterialTenfoldIsHeldAtMinus5", {.reinheit = 3, .zehnfacheMenge = true}, row::Reinheit,
                {-5, 0}},
        RowCase{"NobleMaterialTenfoldIsNotHeld", {.reinheit = 2, .zehnfacheMenge = true}, row::Reinheit, {-4, 0}},
        RowCase{"BaseMaterialTenfold", {.reinheit = -3, .zehnfacheMenge = true}, row::Reinheit, {6, 0}},
        RowCase{"TenfoldAmount", {.zehnfacheMenge = true}, row::ZehnfacheMenge, {-2, 0}},
        RowCase{"Clothing", {.kleidung = -2}, row::Kleidung, {-2, -2}},
        RowCase{"GiftForTheSummoning", {.geschenkHerbeirufung = -7}, row::GeschenkHerbeirufung, {-7, 0}},
        RowCase{"GiftForTheControl", {.geschenkKontrolle = 5}, row::GeschenkKontrolle, {0, 5}},
        RowCase{"RecentDemon", {.beschwoerer = true}, row::Beschwoerer, {0, 4}},
        RowCase{"BloodMagic", {.blutmagie = true}, row::Blutmagie, {0, 12}},
        RowCase{"StarsMinus3", {.zeit = -3}, row::Zeit, {-3, -1}},
        RowCase{"StarsMinus2", {.zeit = -2}, row::Zeit, {-2, -1}},
        RowCase{"StarsMinus1", {.zeit = -1}, row::Zeit, {-1, 0}},
        RowCase{"Stars7", {.zeit = 7}, row::Zeit, {7, 2}},
        RowCase{"PlaceMinus7", {.ort = -7}, row::Ort, {-7, -2}},
        RowCase{"Place4", {.ort = 4}, row::Ort, {4, 1}},
        RowCase{"Place5", {.ort = 5}, row::Ort, {5, 2}}));

// ---------------------------------------------------------------------------
// The result panel

struct PanelCase {
    // The field order must match the aggregate initializers in the cases: sum, then zauberAsp,
    // volumen, kosten, zfp, zuTeuer, unmoeglich.
    const char *name;
    Input values;
    // Expected total of all rows as {summoning, control}. For example, AtStart is the being's {4,
    // 2} plus 1 on control for a duration of 1, giving {4, 3}.
    Modifier sum;
    // volumen is compared with Result::wunschvolumen, and kosten with Result::dienstKosten.
    int zauberAsp, volumen, kosten, zfp;
    // zuTeuer means the service costs more than the volume. unmoeglich means the chosen being
    // cannot perform the service at all.
    bool zuTeuer, unmoeglich;
};
// Prints only the case's name so that failures name the hand-worked case.
std::ostream &operator<<(std::ostream &os, const PanelCase &c)
{
    return os << c.name;
}

// Checks every panel field at once for each Input.
class ElementalPanel : public ::testing::TestWithParam<PanelCase> {};

TEST_P(ElementalPanel, SumsTheRowsAndWeighsTheServiceAgainstTheVolume)
{
    const PanelCase &c = GetParam();
    // A single compute call yields both the row sums and the affordability verdict, so every
    // expectation below comes from one Result.
    const Result r = compute(c.values);
    // In SumOfZeroIsNoEase, a true name of 4 ({-4, -1}) cancels the spirit's {4, 2}, leaving {0,
    // 1}. zauberAsp stays at 12 all the same.
    EXPECT_EQ(r.sum, c.sum);
    EXPECT_EQ(r.zauberAsp, c.zauberAsp);
    EXPECT_EQ(r.wunschvolumen, c.volumen);
    EXPECT_EQ(r.dienstKosten, c.kosten);
    EXPECT_EQ(r.zfp, c.zfp);
    // The boundary is strict. In the Heilung cases, a cost of 15 against a volume of 15 passes, 16
    // fails, and one point of zfpAsp raises the volume to 16 so it passes again.
    EXPECT_EQ(r.zuTeuer, c.zuTeuer);
    // Only CounselIsBeyondASpirit expects true: counsel (dienst 1) asked of an Elementargeist. The
    // same service from a Dschinn is possible.
    EXPECT_EQ(r.unmoeglich, c.unmoeglich);
}

// "Bann des Elements" at its own base time (1 SR) and duration (1 SR) unless given.
INSTANTIATE_TEST_SUITE_P(
    Cases, ElementalPanel,
    ::testing::Values(
        PanelCase{"AtStart", {.dauer = 1, .basiszeit = 1}, {4, 3}, 12, 15, 11, 0, false, false},
        PanelCase{"TwoSpirits", {.anzahl = 2, .dauer = 1, .basiszeit = 1}, {6, 3}, 20, 15, 11, 0, false, false},
        PanelCase{"NoSpiritStillCostsTheSpell", {.anzahl = 0, .dauer = 1, .basiszeit = 1}, {4, 3}, 12, 15, 11, 0,
                  false, false},
        PanelCase{"Dschinn", {.wesen = 1, .dauer = 1, .basiszeit = 1}, {8, 5}, 30, 30, 11, 0, false, false},
        PanelCase{"ElementarerMeister", {.wesen = 2, .dauer = 1, .basiszeit = 1}, {12, 9}, 48, 50, 11, 0, false,
                  false},
        PanelCase{"ZfpForEverything",
                  {.dauer = 1, .basiszeit = 1, .zfpKontrolle = 7, .zfpAsp = 24, .zfpKosten = 5},
                  {4, 3 - 7},
                  12,
                  39,
                  6,
                  60,
                  false,
                  false},
        PanelCase{"SumOfZeroIsNoEase", {.wahrerName = 4, .basiszeit = 1}, {0, 1}, 12, 15, 11, 0, false, false},
        // "Heilung" costs 1 AsP per LeP.
        PanelCase{"CostEqualToTheVolume", {.dienst = 7, .dienstAnzahl = 15}, {4, 2}, 12, 15, 15, 0, false, false},
        PanelCase{"OneAspShort", {.dienst = 7, .dienstAnzahl = 16}, {4, 2}, 12, 15, 16, 0, true, false},
        PanelCase{"MoreAspMakeItAffordable", {.dienst = 7, .dienstAnzahl = 16, .zfpAsp = 1}, {4, 2}, 12, 16, 16, 1,
                  false, false},
        PanelCase{"CounselIsBeyondASpirit", {.dienst = 1, .dauer = 2, .basiszeit = 2}, {4, 4}, 12, 15, 4, 0, false,
                  true},
        PanelCase{"ADschinnCounsels", {.wesen = 1, .dienst = 1, .dauer = 2, .basiszeit = 2}, {8, 6}, 30, 30, 4, 0,
                  false, false},
        PanelCase{"NoService", {.dienst = -1}, {4, 2}, 12, 15, 0, 0, false, false},
        PanelCase{"CountBeyondTheIntRangeSaturates", {.anzahl = kMax, .basiszeit = 1}, {kMax, 2}, kMax, 15, 11, 0, false, false}));

// ---------------------------------------------------------------------------
// Service costs

struct CostCase {
    // Reported through the operator<< below.
    const char *name;
    Input values;
    // The expected result of dienstKosten alone. The rolls and the volume play no part.
    int cost;
};
std::ostream &operator<<(std::ostream &os, const CostCase &c)
{
    return os << c.name;
}

// One suite instantiated twice, as Services and as Modifications, so both sets run the same test
// body.
class ElementalCosts : public ::testing::TestWithParam<CostCase> {};

// Calls dienstKosten directly instead of compute, so each case exercises only the price rules.
TEST_P(ElementalCosts, FollowTheServiceTheBaseTimeAndTheModifications)
{
    const CostCase &c = GetParam();
    // The worked cases show the base time scaling most prices. Bann costs 11 at 1 SR and 44 at 8
    // h, and Beratung 2 costs 9 at 1 h and 18 at 8 h. Movement, Purity and Healing ignore the base
    // time, and the results are held at a minimum of 1.
    EXPECT_EQ(dienstKosten(c.values), c.cost);
}

// Base-time positions: 0 50KR, 1 1SR, 2 1h, 3 8h, 4 Tag, 5 Woche, 6 Monat, 7 Jahr, 8 Perm.
INSTANTIATE_TEST_SUITE_P(
    Services, ElementalCosts,
    ::testing::Values(
        CostCase{"Bann", {.dienst = 0, .basiszeit = 1}, 11},
        CostCase{"BannMovingZone", {.dienst = 0, .basiszeit = 1, .zone = true}, 19},
        CostCase{"BannFor8Hours", {.dienst = 0, .basiszeit = 3}, 44},
        CostCase{"BannMovingZoneFor8Hours", {.dienst = 0, .basiszeit = 3, .zone = true}, 76},
        CostCase{"Beratung0", {.dienst = 1, .basiszeit = 2, .beratung = 0}, 4},
        CostCase{"Beratung1", {.dienst = 1, .basiszeit = 2, .beratung = 1}, 6},
        CostCase{"Beratung2", {.dienst = 1, .basiszeit = 2, .beratung = 2}, 9},
        CostCase{"Beratung3", {.dienst = 1, .basiszeit = 2, .beratung = 3}, 12},
        CostCase{"Beratung4", {.dienst = 1, .basiszeit = 2, .beratung = 4}, 15},
        CostCase{"Beratung5", {.dienst = 1, .basiszeit = 2, .beratung = 5}, 17},
        // The whole price follows the base time: 9 x 2, 15 x 1/4 = 3.75, 17 x 1/4 = 4.25.
        CostCase{"Beratung2For8Hours", {.dienst = 1, .basiszeit = 3, .beratung = 2}, 18},
        CostCase{"Beratung4For50KR", {.dienst = 1, .basiszeit = 0, .beratung = 4}, 4},
        CostCase{"Beratung5For50KR", {.dienst = 1, .basiszeit = 0, .beratung = 5}, 4},
        CostCase{"AbilityOnce", {.dienst = 2, .basiszeit = 1}, 11},
        CostCase{"AbilityOnceAtAnyBaseTime", {.dienst = 2, .basiszeit = 6}, 11},
        CostCase{"AbilitySustained", {.dienst = 2, .basiszeit = 1, .zone = true}, 21},
        CostCase{"AbilitySustainedAnHour", {.dienst = 2, .basiszeit = 2, .zone = true}, 31},
        CostCase{"Movement", {.dienst = 3, .dienstAnzahl = 7}, 7},
        CostCase{"MovementIgnoresTheBaseTime", {.dienst = 3, .basiszeit = 8, .dienstAnzahl = 7}, 7},
        CostCase{"Binding", {.dienst = 4, .basiszeit = 5}, 2},
        CostCase{"BindingAMonth", {.dienst = 4, .basiszeit = 6}, 4},
        CostCase{"ManifestationPure", {.dienst = 5, .basiszeit = 2}, 3},
        CostCase{"ManifestationVeryBaseIsAtLeastOne", {.dienst = 5, .basiszeit = 2, .reinheitMaterial = -3}, 1},
        CostCase{"ManifestationBaseRoundsHalfUp", {.dienst = 5, .basiszeit = 2, .reinheitMaterial = -1}, 2},
        CostCase{"ManifestationConcentratedAndMore",
                 {.dienst = 5, .basiszeit = 3, .menge = 2, .reinheitMaterial = 1},
                 48},
        CostCase{"PurityUpOneStep", {.dienst = 6, .basiszeit = 4, .reinheitAendern = 1}, 4},
        CostCase{"PurityDownOneStep", {.dienst = 6, .basiszeit = 4, .reinheitAendern = -1}, 2},
        CostCase{"PurityUpThreeSteps", {.dienst = 6, .basiszeit = 4, .reinheitAendern = 3}, 16},
        CostCase{"PurityIgnoresTheBaseTime", {.dienst = 6, .basiszeit = 8, .reinheitAendern = 1}, 4},
        CostCase{"PurityDownMuchOfMuch", {.dienst = 6, .basiszeit = 4, .menge = 5, .reinheitAendern = -7}, 4096},
        CostCase{"PurityLittleOfLittle", {.dienst = 6, .basiszeit = 4, .menge = -3, .reinheitAendern = 2}, 1},
        CostCase{"Healing", {.dienst = 7, .dienstAnzahl = 24}, 24},
        CostCase{"HealingNothingIsAtLeastOne", {.dienst = 7, .dienstAnzahl = 0}, 1},
        CostCase{"Fight", {.dienst = 8, .basiszeit = 0, .dienstAnzahl = 2}, 52},
        CostCase{"FightForOneSR", {.dienst = 8, .basiszeit = 1, .dienstAnzahl = 2}, 104},
        CostCase{"FightDemons", {.dienst = 9, .basiszeit = 0, .dienstAnzahl = 3}, 39},
        CostCase{"ControlLight", {.dienst = 10, .basiszeit = 1, .staerke = 0}, 5},
        CostCase{"ControlMedium", {.dienst = 10, .basiszeit = 1, .staerke = 1}, 11},
        CostCase{"ControlHeavy", {.dienst = 10, .basiszeit = 1, .staerke = 2}, 23},
        CostCase{"ControlHeavyAnHour", {.dienst = 10, .basiszeit = 2, .staerke = 2}, 46},
        CostCase{"BodilyHelp", {.dienst = 11, .basiszeit = 1}, 7},
        CostCase{"BodilyHelpAnHour", {.dienst = 11, .basiszeit = 2}, 10},
        CostCase{"ProtectionFromTwo", {.dienst = 12, .basiszeit = 0, .dienstAnzahl = 2}, 14},
        CostCase{"ProtectionFromTwoForOneSR", {.dienst = 12, .basiszeit = 1, .dienstAnzahl = 2}, 16},
        CostCase{"SearchSmallNear", {.dienst = 13, .staerke = 0, .entfernung = 0}, 11},
        CostCase{"SearchLargeMiddle", {.dienst = 13, .staerke = 1, .entfernung = 1}, 32},
        CostCase{"SearchWideFar", {.dienst = 13, .staerke = 2, .entfernung = 2}, 89},
        CostCase{"Transport", {.dienst = 14, .dienstAnzahl = 2}, 19},
        CostCase{"TransportWithoutSummoner", {.dienst = 14, .zone = true, .dienstAnzahl = 2}, 27},
        CostCase{"TransportThroughTheElement", {.dienst = 15, .dienstAnzahl = 2}, 18},
        CostCase{"TransportThroughTheElementWithoutSummoner", {.dienst = 15, .zone = true, .dienstAnzahl = 2}, 30},
        CostCase{"Guard", {.dienst = 16, .basiszeit = 4}, 15},
        CostCase{"GuardAWeek", {.dienst = 16, .basiszeit = 5}, 30},
        CostCase{"Wait", {.dienst = 17, .basiszeit = 2}, 2},
        CostCase{"WaitAQuarterIsAtLeastOne", {.dienst = 17, .basiszeit = 0}, 1},
        CostCase{"Spell", {.dienst = 18, .dienstAnzahl = 9}, 9},
        CostCase{"SpellOfNoAspIsAtLeastOne", {.dienst = 18, .dienstAnzahl = -3}, 1},
        CostCase{"SendingBackIsAtLeastOne", {.dienst = 19}, 1},
        CostCase{"NoService", {.dienst = -1}, 0}));

// The cases below work out the multiplier each step applies. Each step of hoehereKosten adds 20%:
// 10 → 12 for one step, and × 1.4 for two steps. Each point of zfpKosten removes 10%: × 0.9 for
// one point, × 0.5 for five. So 10 × 1.6 × 0.5 = 8. Halves round up, and a minimum of 1 survives
// every reduction.
INSTANTIATE_TEST_SUITE_P(
    Modifications, ElementalCosts,
    ::testing::Values(
        // "Schutz" from one attacker for one SR: 6 + 2 x 2 = 10.
        CostCase{"HigherPaymentAndZfpOnTen",
                 {.dienst = 12, .basiszeit = 1, .dienstAnzahl = 1, .hoehereKosten = 3, .zfpKosten = 5},
                 8},
        CostCase{"HigherPaymentOnTen", {.dienst = 12, .basiszeit = 1, .dienstAnzahl = 1, .hoehereKosten = 1}, 12},
        // 25 x 1.4 x 0.9 = 31.5 and 15 x 0.9 = 13.5: halves go up.
        CostCase{"HalfOf63GoesUp", {.dienst = 3, .dienstAnzahl = 25, .hoehereKosten = 2, .zfpKosten = 1}, 32},
        CostCase{"HalfOf27GoesUp", {.dienst = 16, .basiszeit = 4, .zfpKosten = 1}, 14},
        CostCase{"ZfpNeverTakeTheMinimum", {.dienst = 19, .hoehereKosten = 3, .zfpKosten = 5}, 1},
        CostCase{"ProductsBeyondTheIntRangeSaturate",
                 {.dienst = 8, .basiszeit = 8, .dienstAnzahl = kMax, .hoehereKosten = 3},
                 kMax},
        CostCase{"NegativeProductsBeyondTheIntRangeTakeTheMinimum",
                 {.dienst = 12, .dienstAnzahl = std::numeric_limits<int>::min()},
                 1}));

// Checks each pair of neighbouring counsel levels 0 to 5 at all nine base-time positions, 45
// comparisons in all. This catches rounding that would make a harder question cheaper, as happens
// when 15 × 1/4 and 17 × 1/4 both land at 4.
TEST(ElementalCounselCosts, NeverFallAsTheQuestionGetsHarder)
{
    // Base-time positions 0 to 8 match the list above the Services instantiation.
    for (int basiszeit = 0; basiszeit <= 8; ++basiszeit)
        for (int level = 1; level <= 5; ++level)
            EXPECT_GE(dienstKosten({.dienst = 1, .basiszeit = basiszeit, .beratung = level}),
                      dienstKosten({.dienst = 1, .basiszeit = basiszeit, .beratung = level - 1}))
                << "base time " << basiszeit << ", level " << level;
}

// ---------------------------------------------------------------------------
// The catalogues

TEST(ElementalCatalogues, BeingsInTheOrderOfTheirButtons)
{
    // The position in this table is the value Input::wesen takes: 0, 1 and 2 in the row and panel
    // cases.
    ASSERT_EQ(wesenTable().size(), 3u);
    EXPECT_EQ(wesenTable()[0].name, QStringLiteral("Elementargeist"));
    EXPECT_EQ(wesenTable()[1].name, QStringLiteral("Dschinn"));
    EXPECT_EQ(wesenTable()[2].name, QStringLiteral("Elementarer Meister"));
}

TEST(ElementalCatalogues, EveryServiceHasAPrice)
{
    // 20 entries, so valid dienst values run from 0 to 19. The cases use -1 for no service.
    ASSERT_EQ(dienstTable().size(), 20u);
    // Each entry's kosten is a pointer-like member. It must not be null, which indicates it is
    // used to price that service.
    for (const Dienst &d : dienstTable())
        EXPECT_NE(d.kosten, nullptr) << d.name.toStdString();
}

// Goes through every pairing of the three beings with services -1 to 19, so that exactly one
// pairing is refused.
TEST(ElementalCatalogues, OnlyASpiritCannotCounsel)
{
    // Dienst -1 is included, so having no service must never count as impossible.
    for (int wesen = 0; wesen < 3; ++wesen)
        for (int dienst = -1; dienst < 20; ++dienst)
            EXPECT_EQ(dienstUnmoeglich(wesen, dienst), wesen == 0 && dienst == 1) << wesen << " " << dienst;
}

} // namespace
