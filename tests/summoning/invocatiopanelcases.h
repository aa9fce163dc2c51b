#pragma once

// The hand-worked cases of the invocation tab's result panel, one table for
// the rules (every case, without a window) and the tab (the cases marked for
// it, driven as a user would). Each case is a list of steps the two drivers
// carry out alike: a spell, a demon, a service, or a row of the form put into
// a state (the index of a button, a number, a track bar position, 1 or 0 for
// a check box).
//
// Every case starts with Invocatio Minor, the demon Braggu (BS 2, HS 4, base
// cost 10, Blakharaz) and the service "Diebstahl" (7 base AsP at 1 Stunde,
// which puts +2 on the control while the demon is not bound). "Wahrer Name"
// stands at "Keiner": B +7.

#include "panelcases.h"

#include <limits>
#include <ostream>
#include <vector>

namespace invocatiocases {

struct Step {
    enum class Kind { Spell, Demon, Service, Row };
    Kind kind;
    const char *name = "";  // Demon, Service: its name; Row: its section
    const char *title = ""; // Row: its title
    int value = 0;          // Spell: 1 Minor, 2 Maior, 3 Integra; Row: its state
    int n = 0;              // Row: the n-th of that title
};

inline Step spell(int tag)
{
    return {Step::Kind::Spell, "", "", tag};
}
inline Step demon(const char *name)
{
    return {Step::Kind::Demon, name};
}
inline Step service(const char *name)
{
    return {Step::Kind::Service, name};
}
inline Step row(const char *section, const char *title, int state, int n = 0)
{
    return {Step::Kind::Row, section, title, state, n};
}
inline Step count(int demons)
{
    return row("Wesen", "Anzahl", demons);
}

struct PanelCase {
    const char *name;
    std::vector<Step> steps;
    int zfw, zfp, b, k, count, zauber, basis, cost;
    bool inWindow = false; // also driven through the tab
};
inline std::ostream &operator<<(std::ostream &os, const PanelCase &c)
{
    return os << c.name;
}

// The total the panel shows: spell, base and service cost, held in range.
inline long long total(const PanelCase &c)
{
    const long long t = static_cast<long long>(c.zauber) + c.basis + c.cost;
    return t > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : t;
}

inline const std::vector<PanelCase> &panelCases()
{
    static const std::vector<PanelCase> cases = {
        {"OneDemon", {}, 0, 0, 9, 6, 1, 11, 10, 7, true},
        {"MinorTwoDemons", {count(2)}, 0, 0, 11, 6, 2, 18, 20, 14},
        {"ThreeDemonsWithoutPackTripleTheCostsAndRolls", {count(3)}, 0, 0, 12, 6, 3, 27, 30, 21},
        {"PackOfFourOneControlRoll", {demon("Rudelbiest"), service("Kampf"), count(4)}, 0, 0, 1 + 7 + 4, 3 + 4, 1,
         36, 8 + 2 * 4, 13, true},
        {"PackRuleUntickedCountsEveryDemon",
         {demon("Rudelbiest"), service("Kampf"), row("Wesen", "Rudel", 0), count(4)}, 0, 0, 1 + 7 + 4, 3, 4, 36,
         32, 52},
        {"MaiorOneDemon", {spell(2)}, 0, 0, 9, 6, 1, 19, 10, 7},
        {"MaiorTwoDemons", {spell(2), count(2)}, 0, 0, 11, 6, 2, 22, 20, 14},
        {"MaiorHornlessCountsAtLeastOneHorn", {spell(2), count(3)}, 0, 0, 9 + 3, 6, 3, 33, 30, 21},
        {"MaiorThreeTwoHornedDemons", {spell(2), demon("Asfal"), service("Kampf"), count(3)}, 0, 0, 4 + 7 + 3 * 2, 6,
         3, 33, 45, 39, true},
        {"IntegraOneDemon", {spell(3)}, 7, 0, 9, 6, 1, 19, 10, 7},
        {"IntegraTwoDemons", {spell(3), count(2)}, 7, 0, 11, 6, 2, 14, 20, 14},
        {"IntegraBloodSacrifice", {spell(3), row("Ritual", "Blutopfer", 2)}, 14, 0, 9, 6, 1, 19, 10, 7, true},
        {"BloodSacrificeCountsOnlyForIntegra", {row("Ritual", "Blutopfer", 2)}, 0, 0, 9, 6, 1, 11, 10, 7},
        {"LimbusTenthOf45IsFourHalfToEven", {count(5), row("Äußere Einflüsse", "Limbus", 1)}, 0, 0, 9 + 5 - 2, 6 - 2,
         5, 4, 50, 35, true},
        {"LimbusTenthOf105IsTen", {spell(3), count(15), row("Äußere Einflüsse", "Limbus", 1)}, 7, 0, 9 + 15 - 2,
         6 - 2, 15, 10, 150, 105},
        {"LimbusTenthOf19IsTwo", {spell(3), row("Äußere Einflüsse", "Limbus", 1)}, 7, 0, 9 - 2, 6 - 2, 1, 2, 10, 7},
        {"LimbusBelkelelDemon", {demon("Rudelbiest"), service("Kampf"), row("Äußere Einflüsse", "Limbus", 1)}, 0, 0,
         1 + 7 - 6, 3 - 2, 1, 1, 8, 13},
        {"TrueNameQuality2", {row("Wesen", "Wahrer Name", 2)}, 0, 0, 2 - 2, 4 - 1 + 2, 1, 11, 10, 7, true},
        {"PactCircle3", {row("Beschwörer", "Paktierer (Kreis)", 3)}, 0, 0, 9 - 3, 6 - 6, 1, 11, 10, 7},
        {"HigherCosts40Percent", {row("Modifikationen", "höhere Kosten", 2)}, 0, 0, 9, 6 - 2, 1, 11, 10, 10},
        {"ZfpForControlTimesTheDemons", {count(2), row("Modifikationen", "ZfP* => Kontrolle", 3)}, 0, 18, 11, 6 - 3,
         2, 18, 20, 14},
        {"ZfpForControlOnceForAPack",
         {demon("Rudelbiest"), service("Kampf"), count(2), row("Modifikationen", "ZfP* => Kontrolle", 3)}, 0, 9,
         1 + 7 + 2, 3 + 2 - 3, 1, 18, 12, 13},
        {"ZfpForCosts", {row("Modifikationen", "ZfP* => Kosten", 2)}, 0, 6, 9, 6, 1, 11, 10, 6},
        {"BoundWithHigherBindingAndZfpForCosts",
         {row("Dienst", "Bindung", 1), row("Beschwörer", "Sonderfertigkeiten", 1),
          row("Modifikationen", "ZfP* => Kosten", 2)},
         0, 6, 9, 4, 1, 11, 8, 4, true},
        {"ManifestedWithoutHigherBinding", {row("Dienst", "Bindung", 2)}, 0, 0, 9, 4, 1, 11, 10, 6},
        {"LeyLinesHalfTheNodeStrength", {row("Äußere Einflüsse", "Kraftlinien", 3)}, 0, 0, 9 - 2, 6, 1, 11, 10, 7,
         true},
        {"StarsAThirdOnTheControl", {row("Äußere Einflüsse", "Zeit (Sterne)", 3)}, 0, 0, 9 + 3, 6 + 1, 1, 11, 10, 7},
        {"PlaceMinusSeven", {row("Äußere Einflüsse", "Ort", -7)}, 0, 0, 9 - 7, 6 - 2, 1, 11, 10, 7},
        {"CandlesAndChalkByTheirTables",
         {row("Ausrüstung", "Beschwörungskerzen", 6), row("Ausrüstung", "Zauberkreide", 1)}, 0, 0, 9 - 3 + 3,
         6 - 3 + 3, 1, 11, 10, 7},
        {"EveryBookForAnAsfalothDemon",
         {spell(2), demon("Asfal"), service("Kampf"), row("Ausrüstung", "Bücher", 1), row("Ausrüstung", "", 1, 0),
          row("Ausrüstung", "", 1, 1), row("Ausrüstung", "", 1, 2), row("Ausrüstung", "", 1, 3),
          row("Ausrüstung", "", 1, 4), row("Ausrüstung", "", 1, 5)},
         0, 0, 4 + 7 - 1 - 1 - 1 - 2 - 1, 6 - 1 - 1 - 1 - 1 - 2 - 1, 1, 19, 15, 13},
        // As many demons as the tab's spin edit takes, and far more.
        {"HugeCostsAreHeldInRange", {spell(2), demon("Gigant"), service("Kampf"), count(999)}, 0, 0, 1 + 7 + 999 * 5,
         1, 999, 10989, std::numeric_limits<int>::max(), 12987, true},
        {"HugerCostsAreHeldInRange", {spell(2), demon("Gigant"), service("Kampf"), count(100000)}, 0, 0,
         1 + 7 + 100000 * 5, 1, 100000, 1100000, std::numeric_limits<int>::max(), 1300000},
    };
    return cases;
}

// The cases driven through the tab.
inline std::vector<PanelCase> windowCases()
{
    return paneltest::inWindow(panelCases());
}

// Carries out a case's steps with a driver that has spell(tag), demon(name),
// service(name) and row(section, title, state, n).
template <class Driver>
void act(Driver &d, const std::vector<Step> &steps)
{
    for (const Step &s : steps)
        switch (s.kind) {
        case Step::Kind::Spell:
            d.spell(s.value);
            break;
        case Step::Kind::Demon:
            d.demon(s.name);
            break;
        case Step::Kind::Service:
            d.service(s.name);
            break;
        case Step::Kind::Row:
            d.row(s.name, s.title, s.value, s.n);
            break;
        }
}

} // namespace invocatiocases
