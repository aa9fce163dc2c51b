// The summoning tab for elementals as data: the kinds of being and the
// services they render, with their rows and prices.
#include "summoning/herbeirufungrules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace herbeirufung {

namespace {

// Three kinds of elemental, ordered by rising summoning and control modifiers, spell AsP and wish
// volume. Each hint restates the numbers of its own entry, so changing a number needs the same
// change in its hint. Only the Elementargeist sets aspJeWesen: 10 AsP per being when several are
// called, against 12 for one. The other two leave that member at its default. wesenTable hands out
// this array unchanged and in this order.
const std::array<Wesen, 3> kWesen{{
    {.name = QStringLiteral("Elementargeist"),
     .hint = QStringLiteral("Zauber: Elementarer Diener, 12 Asp (10 für mehrere) \r\nHerbeirufung +4, Kontrolle +2\r\n"
                            "Wunschvolumen: 15 Asp"),
     .zauber = QStringLiteral("Elementarer Diener"),
     .zauberHint = QStringLiteral("Zauber: Elementarer Diener \r\nZauberdauer: 1SR\r\n"
                                  "Material: eine Handvoll des Elements (Manifesto: 12ZfP*) "),
     .herbeirufung = 4,
     .kontrolle = 2,
     .zauberAsp = 12,
     .aspJeWesen = 10,
     .wunschvolumen = 15},
    {.name = QStringLiteral("Dschinn"),
     .hint = QStringLiteral("Zauber: Dschinnenruf, 30 Asp \r\nHerbeirufung +8, Kontrolle +4\r\nWunschvolumen: 30 Asp"),
     .zauber = QStringLiteral("Dschinnenruf"),
     .zauberHint = QStringLiteral("Zauber: Dschinnenruf \r\nZauberdauer: 6SR\r\n"
                                  "Material: 1/2 Stein des Elements (Manifesto: 24ZfP*) "),
     .herbeirufung = 8,
     .kontrolle = 4,
     .zauberAsp = 30,
     .wunschvolumen = 30},
    {.name = QStringLiteral("Elementarer Meister"),
     .hint = QStringLiteral("Zauber: Meister der Elemente, 48 Asp \r\nHerbeirufung +12, Kontrolle +8\r\n"
                            "Wunschvolumen: 50 Asp"),
     .zauber = QStringLiteral("Meister der Elemente"),
     .zauberHint = QStringLiteral("Zauber: Meister der Elemente \r\nZauberdauer: 12SR\r\n"
                                  "Material: größere Menge des Elements (Manifesto nicht ausreichend) "),
     .herbeirufung = 12,
     .kontrolle = 8,
     .zauberAsp = 48,
     .wunschvolumen = 50},
}};

// Prefixed to the hints of the two services whose names carry "(Hausregel)", Suche and Wache, so
// both open with the same notice. It ends in \r\n like the other hint lines, so the service's own
// text starts on a new line.
const QString kHausregel = QStringLiteral("Hausregel: Nach dem Regelwerk können Elementare diesen Dienst nicht "
                                          "leisten \r\n");

// Powers of two for the steps of amount and purity.
long double pow2(int e)
{
    // std::ldexp scales 1 by 2^e exactly, so negative steps halve: pow2(-2) is 0.25, pow2(3) is 8
    // and pow2(0) is 1, which leaves a price unchanged at the middle step. Elementare
    // Manifestation multiplies 3 by pow2 of purity and of amount, so purity -1 and amount 2 give 3
    // · 0.5 · 4 = 6 before f.
    return std::ldexp(1.0L, e);
}

// One entry per service, in alphabetical order. rows is a bitwise OR of servicerow flags, and each
// kosten lambda reads only the Input fields its flags name. The second argument f scales most
// prices, but Bewegung, Heilung, Zauber and both Transport entries ignore it. In Besondere
// Fähigkeiten, Körperliche Hilfe and Schutz only one part is scaled: Schutz with 3 attackers and f
// = 1 costs 6 · 3 + 2 = 20. Kampf and Warte are the only entries with sonderdienst set.
const std::array<Dienst, 20> kDienste{{
    {.name = QStringLiteral("Bann des Elements"),
     .hint = QStringLiteral("Verhindert, dass das Element in eine Zone eindringt oder darin entsteht \r\n"
                            "Zauber des Elements sind in der Zone um 12 erschwert, in die Zone hinein um weitere 7\r\n"
                            "11 AsP (19 AsP für eine bewegliche Zone) pro Schritt Radius\r\nBasiszeit 1 SR"),
     .basiszeit = 1,
     .dauer = 1,
     .rows = servicerow::Zone,
     .zoneTitle = QStringLiteral("Zone"),
     .zoneCaption = QStringLiteral("bewegliche Zone"),
     .zoneHint = QStringLiteral("Soll die Zone nach ihrer Entstehung beweglich sein, so kostet der Dienst 19 Asp "),
     .kosten = [](const Input &v, long double f) { return (v.zone ? 19 : 11) * f; }},
    {.name = QStringLiteral("Beratung"),
     .hint = QStringLiteral("nur Dschinne und elementare Meister \r\n4-17 Asp je nach Komplexität"),
     .basiszeit = 2,
     .dauer = 2,
     .rows = servicerow::Beratung,
     // The whole price of the counsel follows the base time, so that a more
     // complex counsel never costs less than a simpler one.
     .kosten =
         [](const Input &v, long double f) {
             // Index 0 to 5 picks a base price from 4 to 17 AsP, the range the hint names. The
             // clamp keeps any beratung inside the table, so -1 reads 4 and 9 reads 17.
             static constexpr int price[] = {4, 6, 9, 12, 15, 17};
             // The table price is then multiplied by f: beratung 2 with f = 2 gives 9 · 2 = 18.
             return price[std::clamp(v.beratung, 0, 5)] * f;
         }},
    {.name = QStringLiteral("Besondere Fähigkeiten einsetzen "),
     .hint = QStringLiteral("z.B. elementare Hellsicht\r\n11 AsP (einmalig), 11 +10 AsP (aufrechterhalten)\r\n"
                            "Basiszeit 1 SR"),
     .basiszeit = 1,
     .dauer = 1,
     .rows = servicerow::Zone,
     .zoneTitle = QStringLiteral("Aufrechthalten"),
     .zoneCaption = QStringLiteral("Fähigkeit wird aufrechterhalten"),
     .zoneHint = QStringLiteral("Muss die Fähigkeit aufrechterhalten werden, so kostet der Dienst 23 Asp "),
     .kosten = [](const Input &v, long double f) { return v.zone ? 10 * f + 11 : 11.0L; }},
    {.name = QStringLiteral("Bewegung"),
     .hint = QStringLiteral("Ist bereits Bestandteil von Diebstahl, Suche, Spionage, Transport. \r\n"
                            "1 AsP pro GS Meilen"),
     .dauer = 2,
     .rows = servicerow::Anzahl,
     .anzahlTitle = QStringLiteral("Strecke"),
     .anzahlUnit = QStringLiteral("x GS Meilen"),
     .anzahlHint = QStringLiteral("Bewegung kostet 1 Asp pro GS Meilen "),
     .kosten = [](const Input &v, long double) { return static_cast<long double>(v.dienstAnzahl); }},
    {.name = QStringLiteral("Bindung"),
     .hint = QStringLiteral("Bindet das Wesen an einen Ort oder Gegenstand \r\n"
                            "Elementargeister bis zu 366 Tage, Dschinne und elementare Meister bis zu 12 Jahre\r\n"
                            "2 Asp\r\nBasiszeit: 1 Woche"),
     .basiszeit = 5,
     .dauer = 0,
     .kosten = [](const Input &, long double f) { return 2 * f; }},
    {.name = QStringLiteral("Elementare Manifestation"),
     .hint = QStringLiteral("Erschafft das eigene Element, der TaW Elementares Handwerk ist zu beachten \r\n"
                            "1 KR pro Stein\r\n"
                            "3 AsP, je Stufe Abweichung von rein und je Stufe der Menge halbiert oder verdoppelt\r\n"
                            "Basiszeit: 1 Stunde"),
     .basiszeit = 2,
     .dauer = 0,
     .rows = servicerow::Menge | servicerow::ReinheitMaterial,
     .kosten =
         [](const Input &v, long double f) { return 3 * pow2(v.reinheitMaterial) * pow2(v.menge) * f; }},
    {.name = QStringLiteral("Elementare Reinheit ändern"),
     .hint = QStringLiteral("Der TaW Elementares Handwerk ist zu beachten, 1 KR pro Stein und Stufe \r\n"
                            "Erhöhen 4 AsP, Erniedrigen 2 AsP pro Stein, mehrere Stufen verdoppeln die Kosten\r\n"
                            "Basiszeit: 1 Tag"),
     .basiszeit = 4,
     .dauer = 0,
     .rows = servicerow::Menge | servicerow::ReinheitAendern,
     // The base time does not enter this price.
     .kosten =
         [](const Input &v, long double) {
             // Each level of change, up or down, doubles the price, as does each step of amount,
             // so menge -1 halves it.
             const long double c = pow2(std::abs(v.reinheitAendern)) * pow2(v.menge);
             // Raising costs twice as much as lowering: one level up at menge 0 gives 2 · 2 = 4,
             // one level down gives 2, matching the hint's 4 and 2 per Stein. Two levels up at
             // menge 1 give 2 · 4 · 2 = 16.
             return v.reinheitAendern > 0 ? 2 * c : c;
         }},
    {.name = QStringLiteral("Heilung"),
     .hint = QStringLiteral("Jeder Lep unter 0 zählt dreifach, 24Lep / SR, max. 3SR am Tag"),
     .dauer = 1,
     .rows = servicerow::Anzahl,
     .anzahlTitle = QStringLiteral("Heilung"),
     .anzahlUnit = QStringLiteral("Lep"),
     .anzahlHint = QStringLiteral("Heilung kostet 1 Asp pro Lep "),
     .kosten = [](const Input &v, long double) { return static_cast<long double>(v.dienstAnzahl); }},
    {.name = QStringLiteral("Kampf"),
     .hint = QStringLiteral("(Sonderdienst)\r\nKampf gegen einen festgelegten Gegner, nach 50 KR ist eine neue "
                            "Kontrollprobe nötig\r\n26 AsP pro Gegner\r\nBasiszeit: 50KR"),
     .basiszeit = 0,
     .dauer = 0,
     .sonderdienst = true,
     .rows = servicerow::Anzahl,
     .anzahlTitle = QStringLiteral("Gegner"),
     .anzahlUnit = QStringLiteral("Gegner"),
     .anzahlHint = QStringLiteral("Kampf kostet 26 AsP pro Gegner "),
     .kosten = [](const Input &v, long double f) { return 26.0L * v.dienstAnzahl * f; }},
    {.name = QStringLiteral("Kampf gegen Dämonen"),
     .hint = QStringLiteral("Kampf gegen einen festgelegten Dämon, nach 50 KR ist eine neue Kontrollprobe nötig\r\n"
                            "13 AsP pro Gegner\r\nBasiszeit: 50KR"),
     .basiszeit = 0,
     .dauer = 0,
     .rows = servicerow::Anzahl,
     .anzahlTitle = QStringLiteral("Gegner"),
     .anzahlUnit = QStringLiteral("Gegner"),
     .anzahlHint = QStringLiteral("Kampf gegen Dämonen kostet 13 AsP pro Gegner "),
     .kosten = [](const Input &v, long double f) { return 13.0L * v.dienstAnzahl * f; }},
    {.name = QStringLiteral("Kontrolle über das Element"),
     .hint = QStringLiteral("leicht: frische Brise; mittel: Eisskulptur formen; schwer: Erdbeben \r\n"
                            "Radius 3 Schritt (Elementargeist), 12 Schritt (Dschinn), 21 Schritt (Meister)\r\n"
                            "5/11/23 AsP\r\nBasiszeit: 1 SR"),
     .basiszeit = 1,
     .dauer = 1,
     .rows = servicerow::Staerke,
     .staerkeTitle = QStringLiteral("Stärke"),
     .staerkeButtons = {QStringLiteral("leicht"), QStringLiteral("mittel"), QStringLiteral("schwer")},
     .staerkeHints = {QStringLiteral("Leicht, 5 AsP: frische Brise, Pflanze um einige Tage reifen lassen "),
                      QStringLiteral("Mittel, 11 AsP: Eisskulptur formen, großes Feuer legen und unterhalten "),
                      QStringLiteral("Schwer, 23 AsP: Erdbeben, Sturmflut")},
     .kosten =
         [](const Input &v, long double f) {
             // Light, medium and heavy cost 5, 11 and 23 AsP, the prices the staerkeHints list.
             // Clamping makes staerke below 0 count as light and above 2 as heavy.
             static constexpr int price[] = {5, 11, 23};
             // f multiplies the chosen price, so medium with f = 3 costs 33.
             return price[std::clamp(v.staerke, 0, 2)] * f;
         }},
    {.name = QStringLiteral("Körperliche Hilfe"),
     .hint = QStringLiteral("4 +3 AsP\r\nBasiszeit: 1 SR"),
     .basiszeit = 1,
     .dauer = 1,
     .kosten = [](const Input &, long double f) { return 3 * f + 4; }},
    {.name = QStringLiteral("Schutz"),
     .hint = QStringLiteral("2 AsP für die Basiszeit + 6 AsP pro Angreifer\r\nBasiszeit: 50KR"),
     .basiszeit = 0,
     .dauer = 0,
     .rows = servicerow::Anzahl,
     .anzahlTitle = QStringLiteral("Angreifer"),
     .anzahlUnit = QStringLiteral("Angreifer"),
     .anzahlHint = QStringLiteral("Schutz kostet 2 + 6*Angreifer AsP "),
     .kosten = [](const Input &v, long double f) { return 6.0L * v.dienstAnzahl + 2 * f; }},
    {.name = QStringLiteral("Suche (Hausregel)"),
     .hint = kHausregel + QStringLiteral("Suche nach einer bekannten Person oder einem bekannten Gegenstand\r\n"
                                         "4/15/62 AsP für etwa 1 oder 9 Rechtmeilen oder kethmorweit\r\n"
                                         "zuzüglich 7/17/27 AsP für nah, mittelfern oder fern"),
     .dauer = 2,
     .rows = servicerow::Staerke | servicerow::Entfernung,
     .staerkeTitle = QStringLiteral("Suchbereich"),
     .staerkeButtons = {QStringLiteral("klein"), QStringLiteral("groß"), QStringLiteral("kethmorweit")},
     .staerkeHints = {QStringLiteral("etwa eine Rechtmeile (4 Asp)"), QStringLiteral("etwa 8 Rechtmeilen (15 AsP)"),
                      QStringLiteral("kethmorweit (62 AsP)")},
     .kosten =
         [](const Input &v, long double f) {
             // Surcharge for near, medium and far, indexed by entfernung after clamping it to 0 to
             // 2.
             static constexpr int weg[] = {7, 17, 27};
             // staerke 0 or below is the small area at 4 AsP and 1 the large one at 15; any other
             // value takes the kethmorweit branch.
             const long double bereich = v.staerke <= 0 ? 4 : v.staerke == 1 ? 15 : 62 * f;
             // The distance surcharge is added as it stands: a large area searched far away costs
             // 15 + 27 = 42 AsP.
             return bereich + weg[std::clamp(v.entfernung, 0, 2)];
         }},
    {.name = QStringLiteral("Transport"),
     .hint = QStringLiteral("Es können mehrere Personen getragen werden, wenn das Wesen dazu körperlich in der Lage "
                            "ist \r\n11 Asp (19 ohne den Beschwörer) + 4 AsP pro GS Meilen und Person"),
     .dauer = 1,
     .rows = servicerow::Zone | servicerow::Anzahl,
     .zoneTitle = QStringLiteral("Personen"),
     .zoneCaption = QStringLiteral("ohne Beschwörer"),
     .zoneHint = QStringLiteral("Wird der Beschwörer nicht mittransportiert, so kostet der Dienst 19 Asp "),
     .anzahlTitle = QStringLiteral("Strecke"),
     .anzahlUnit = QStringLiteral("GS Meilen * Personen"),
     .anzahlHint = QStringLiteral("Transport kostet zusätzlich 4 Asp pro GS Meilen und Person "),
     .kosten = [](const Input &v, long double) { return 4.0L * v.dienstAnzahl + (v.zone ? 19 : 11); }},
    {.name = QStringLiteral("Transport durchs Element"),
     .hint = QStringLiteral("Die getragenen Personen nehmen keinen Schaden durch das Element \r\n"
                            "12 AsP (24 ohne den Beschwörer) + 3 AsP pro GS Meilen und Person"),
     .dauer = 1,
     .rows = servicerow::Zone | servicerow::Anzahl,
     .zoneTitle = QStringLiteral("Personen"),
     .zoneCaption = QStringLiteral("ohne Beschwörer"),
     .zoneHint = QStringLiteral("Wird der Beschwörer nicht mittransportiert, so kostet der Dienst 24 Asp "),
     .anzahlTitle = QStringLiteral("Strecke"),
     .anzahlUnit = QStringLiteral("GS Meilen * Personen"),
     .anzahlHint = QStringLiteral("Transport durch ein Element kostet zusätzlich 3 Asp pro GS Meilen und Person "),
     .kosten = [](const Input &v, long double) { return 3.0L * v.dienstAnzahl + (v.zone ? 24 : 12); }},
    {.name = QStringLiteral("Wache (Hausregel)"),
     .hint = kHausregel + QStringLiteral("Das Wesen lässt nur den Beschwörer und bis zu 7 weitere Personen passieren, "
                                         "alle anderen greift es an oder vertreibt sie\r\n15 AsP\r\nBasiszeit: 1 Tag"),
     .basiszeit = 4,
     .dauer = 4,
     .kosten = [](const Input &, long double f) { return 15 * f; }},
    {.name = QStringLiteral("Warte"),
     .hint = QStringLiteral("(Sonderdienst)\r\n2 AsP\r\nBasiszeit: 1 Stunde"),
     .basiszeit = 2,
     .dauer = 2,
     .sonderdienst = true,
     .kosten = [](const Input &, long double f) { return 2 * f; }},
    {.name = QStringLiteral("Zauber"),
     .hint = QStringLiteral("Dschinne wirken alle Zauber ihres Elements bis Komplexität D mit ZfW 12, \r\n"
                            "elementare Meister alle Zauber ihres Elements mit ZfW 20\r\n"
                            "Kosten: die AsP des Zaubers"),
     .dauer = 0,
     .rows = servicerow::Anzahl,
     .anzahlTitle = QStringLiteral("Zauber"),
     .anzahlUnit = QStringLiteral("AsP"),
     .anzahlHint = QStringLiteral("Der Dienst Zauber kostet die AsP des Zaubers "),
     .kosten = [](const Input &v, long double) { return static_cast<long double>(v.dienstAnzahl); }},
    {.name = QStringLiteral("Zurückschicken"),
     .hint = QStringLiteral("Entlässt den Elementar aus den Diensten des Beschwörers\r\nkeine Kosten"),
     .dauer = 0,
     .kosten = [](const Input &, long double) { return 0.0L; }},
}};

} // namespace

// Read-only view of the elemental kinds. The span points into a namespace-level array with static
// storage, so it stays valid for the whole run.
std::span<const Wesen> wesenTable()
{
    // The std::array converts implicitly to a span over its three elements.
    return kWesen;
}

// The same for the service catalogue: a span over all twenty entries in the alphabetical order
// above.
std::span<const Dienst> dienstTable()
{
    return kDienste;
}

} // namespace herbeirufung
