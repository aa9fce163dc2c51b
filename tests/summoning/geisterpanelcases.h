#pragma once

// The hand-worked cases of the spirit tab's summary, one table for the rules
// (every case, without a window) and the tab (the cases marked for it,
// driven as a user would). Each case is a list of steps the two drivers
// carry out alike: a service, or a row of the form put into a state (the
// index of a button, a number, a track bar position, 1 or 0 for a check box).
//
// Every case starts with "Alptraum" ("Alpdruck", 7 Asp), "Dauer" at 1SR, and
// the spirit's 30 AsP.

#include "panelcases.h"

#include <ostream>
#include <vector>

namespace geistercases {

struct Step {
    const char *service = nullptr; // a service to choose; else a row:
    const char *section = "";
    const char *title = "";
    int state = 0;
    int n = 0; // the n-th row of that title
};

inline Step service(const char *name)
{
    return {name};
}
inline Step row(const char *section, const char *title, int state, int n = 0)
{
    return {nullptr, section, title, state, n};
}

// The rows of the section "Dienst" without a title of their own.
inline Step fightEndless(int state)
{
    return row("Dienst", "", state, 0);
}
inline Step madnessDays(int days)
{
    return row("Dienst", "", days, 1);
}
inline Step madnessForGood(int state)
{
    return row("Dienst", "Dauer", state, 2);
}

struct SummaryCase {
    const char *name;
    std::vector<Step> steps;
    int b, k, cost, available, zfp;
    bool inWindow = false; // also driven through the tab
};
inline std::ostream &operator<<(std::ostream &os, const SummaryCase &c)
{
    return os << c.name;
}

inline const std::vector<SummaryCase> &summaryCases()
{
    static const std::vector<SummaryCase> cases = {
        {"Start", {}, 0, 1, 7, 30, 0},
        {"NightmareWorld", {row("Dienst", "Art", 1)}, 0, 1, 13, 30, 0},
        {"SpecialServiceDoubles", {row("Dienst", "Sonderdienst", 1)}, 0, 1, 14, 30, 0},
        {"SpecialNightmareWorld", {row("Dienst", "Art", 1), row("Dienst", "Sonderdienst", 1)}, 0, 1, 26, 30, 0, true},
        {"DurationADay", {row("Dienst", "Dauer", 4)}, 0, 4, 7, 30, 0},
        // The spirit's own difficulties.
        {"Difficulties", {row("Geist", "Beschwörung", 5), row("Geist", "Beherrschung", -4)}, 5, -3, 7, 30, 0},
        {"DifficultiesAndTrueName",
         {row("Geist", "Beschwörung", 4), row("Geist", "Beherrschung", -2), row("Geist", "Wahrer Name", 5)}, -1, -3,
         7, 30, 0, true},
        {"ParticularSpirit", {row("Geist", "Bestimmter Geist", 1)}, 7, 1, 7, 30, 0},
        // Fight: 13 per opponent, 49 for any number, doubled per step of base time.
        {"Fight", {service("Kampf")}, 0, 0, 13, 30, 0},
        {"FightEndless", {service("Kampf"), fightEndless(1)}, 0, 0, 49, 30, 0},
        {"FightThreeAStepLonger", {service("Kampf"), row("Dienst", "Gegner", 3), row("Dienst", "Basiszeit", 1)}, 0, 1,
         78, 30, 0},
        {"FightEndlessAStepLonger", {service("Kampf"), fightEndless(1), row("Dienst", "Basiszeit", 1)}, 0, 1, 98, 30,
         0, true},
        // Possession: 7 + 5 per hour.
        {"Possession", {service("Besessenheit")}, 0, 2, 12, 30, 0},
        {"Possession8Hours", {service("Besessenheit"), row("Dienst", "Basiszeit", 3)}, 0, 3, 17, 30, 0},
        {"PossessionAYear", {service("Besessenheit"), row("Dienst", "Basiszeit", 7)}, 0, 4, 167, 30, 0},
        // Combined services: each part on its own channel.
        {"PossessionAndSpying", {service("Besessenheit und Spionage")}, 0, 2, 26, 30, 0, true},
        {"SearchAndSteal", {service("Suchen und Stehlen")}, 0, 2, 18, 30, 0, true},
        {"SearchFarAndSteal",
         {service("Suchen und Stehlen"), row("Dienst", "Suchbereich", 2),
          row("Dienst", "Entfernung", 2, 1)}, // the first is "Bewegung"'s
         0, 2, 96, 30, 0},
        {"SeduceAndMadden", {service("Verführung und Wahnsinn")}, 0, 1, 18, 30, 0},
        // A permanent madness costs its permanent price alone, whatever the days say.
        {"SeduceAndMaddenForGood", {service("Verführung und Wahnsinn"), madnessDays(5), madnessForGood(1)}, 0, 1, 80,
         30, 0, true},
        {"MadnessForDays", {service("Wahnsinn"), madnessDays(3)}, 0, 1, 21, 30, 0},
        {"SeduceAndDestroy", {service("Verführung und Vernichtung")}, 0, 1, 38, 30, 0},
        {"ElementFarReaching",
         {service("Kontrolle über Element"), row("Dienst", "Stärke", 2), row("Dienst", "Reichweite", 1)}, 0, 1, 115,
         30, 0},
        {"Creatures", {service("Kontrolle über Wesen"), row("Dienst", "Anzahl", 2)}, 0, 1, 28, 30, 0},
        {"ProtectionFromTwo", {service("Schutz"), row("Dienst", "Angreifer", 2)}, 0, 0, 14, 30, 0},
        {"SendBack", {service("Zurückschicken")}, 0, 1, 0, 30, 0},
        // Modifications: 10 x 1.6 x 0.5 = 8.
        {"DearerAndCheaper",
         {service("Eigener..."), row("Dienst", "Kosten", 10), row("Modifikationen", "höhere Kosten", 3),
          row("Modifikationen", "ZfP* => Kosten", 5)},
         0, -2, 8, 30, 15, true},
        // 5 x 0.7 = 3.5 goes up, though binary arithmetic makes it 3.4999...
        {"ATrueHalfOfTheCost",
         {service("Eigener..."), row("Dienst", "Kosten", 5), row("Modifikationen", "ZfP* => Kosten", 3)}, 0, 1, 4, 30,
         9},
        {"MoreAsp", {row("Modifikationen", "ZfP* => Asp", 24)}, 0, 1, 7, 54, 24, true},
        {"EasierControl", {row("Modifikationen", "ZfP* => Kontrolle", 7)}, 0, -6, 7, 30, 21},
        // Cost against the spirit's AsP: equal stays in, one more is too much.
        {"ExactlyAffordable", {service("Eigener..."), row("Dienst", "Kosten", 30)}, 0, 1, 30, 30, 0},
        {"OneTooMany", {service("Eigener..."), row("Dienst", "Kosten", 31)}, 0, 1, 31, 30, 0},
        // Equipment, summoner, outside influences.
        {"ChalkM", {row("Ausrüstung", "Zauberkreide", 1)}, 3, 4, 7, 30, 0},
        {"ChalkFAndCandlesF", {row("Ausrüstung", "Zauberkreide", 7), row("Ausrüstung", "Beschwörungskerzen", 6)}, -6,
         -4, 7, 30, 0},
        {"BanSwordAndClothes", {row("Ausrüstung", "Bannschwert", 1), row("Ausrüstung", "Kleidung", 2)}, -3, -2, 7, 30,
         0},
        {"Gifts",
         {row("Ausrüstung", "Geschenk\r\n(Beschwörung)", -7), row("Ausrüstung", "Geschenk\r\n(Kontrolle)", 2)}, -7, 3,
         7, 30, 0},
        {"Summoner",
         {row("Beschwörer", "Affinität", 1), row("Beschwörer", "Blutmagie", 1), row("Beschwörer", "Dienst", 1)}, 3,
         0, 7, 30, 0},
        {"ByDay", {row("Äußere Einflüsse", "", 1)}, 7, 1, 7, 30, 0},
        {"StarsAndPlace", {row("Äußere Einflüsse", "Zeit (Sterne)", -3), row("Äußere Einflüsse", "Ort", 7)}, 4, 2, 7,
         30, 0},
        {"NodeOfStrength3", {row("Äußere Einflüsse", "Kraftlinien", 3)}, -2, 1, 7, 30, 0},
        {"EquipmentAndPlace",
         {row("Ausrüstung", "Zauberkreide", 1), row("Ausrüstung", "Kleidung", 2), row("Äußere Einflüsse", "", 1),
          row("Äußere Einflüsse", "Kraftlinien", 3)},
         3 - 2 + 7 - 2, 3 - 2 + 1, 7, 30, 0, true},
    };
    return cases;
}

// The cases driven through the tab.
inline std::vector<SummaryCase> windowCases()
{
    return paneltest::inWindow(summaryCases());
}

} // namespace geistercases
