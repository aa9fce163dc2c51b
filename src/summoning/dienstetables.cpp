// The tables the invocation and the spirit tab share: the services both
// offer with their rows, the combined services, and the rows both forms show.
// A row or service the tabs word differently carries both wordings.

#include "summoning/dienstetables.h"

#include "summoning/inputlimits.h"

#include <QStringList>

#include <utility>

namespace summoning {

using namespace Qt::StringLiterals;
using form::Button;
using form::Control;
using form::Output;
using form::RowDef;
using form::TrackCaptions;

// Builds the tables the two summoning tabs share as Qt lists of form::RowDef and Service values.
// The shared services live once in a function-local static list of SharedService entries.
// sharedServices copies that list for a Wording: it clears special and alwaysAvailable for spirits
// and swaps in the demon hint or rows for demons. Small helpers such as serviceSpin, modification
// and quality fill RowDef through designated initialisers, so each table entry states only its
// title, hint and numbers. The row builders that take a Wording use pick to choose between two
// texts, and combinedServices names its two parts by the same strings the shared list uses as
// names.
const QString kOwnService = u"Eigener..."_s;

// Builds a check row that feeds the BK output. checked is the value the row takes when ticked, and
// unchecked keeps RowDef's default. The caller's linear factors then scale that value: Bannschwert
// passes -1 with bf and kf 1, matching its hint of easing both summoning and control by 1.
RowDef checkRow(const QString &title, const QString &caption, const QString &hint, int checked, form::Linear linear)
{
    // Designated initialisers must follow the order in which RowDef declares its members, so a
    // field added here goes in that order and not at the end. The same holds for every RowDef and
    // Service built below.
    return {.title = title,
            .hint = hint,
            .control = Control::Check,
            .caption = caption,
            .checked = checked,
            .output = Output::BK,
            .linear = linear};
}

namespace {

// Returns a reference to one of its arguments. Callers pass temporary literals, which live only
// until the end of the full expression, so each caller here copies the result into a QString or a
// RowDef within that same expression.
const QString &pick(Wording w, const QString &demons, const QString &spirits)
{
    // Only Demons selects the first text; any other Wording gets the spirit one.
    return w == Wording::Demons ? demons : spirits;
}

// Serves as the hint of the Beratung service, of its Komplexität track and, with a prefix, of the
// combined Bewegung und Beratung. Its AsP steps are the same 4, 6, 9, 12, 15 and 17 that the
// track's tables hold.
const QString kHintBeratung = u"4 Asp: Garadanspiel \r\n6 Asp: Rätsellösung \r\n9 Asp: militärischer Ratschlag \r\n"
                              "12 Asp: Zwietracht säen \r\n15 Asp: Lehrmeister \r\n17 Asp: Geheimwissen "_s;
// Also forms the start of the Suchen und Infizieren hint, which appends "+Suchkosten", so the
// trailing space keeps the words apart.
const QString kHintInfektion = u"Infiziert ein Opfer mit einer beherrschten Krankheit oder hebt sie auf. \r\n"
                               "Stufe der Krankheit in Asp "_s;
// One hint serves both gift tracks, each ranging from -7 to +7. The summoning track works through
// bf and the control track through kf.
const QString kHintGift = u"Ein genehmes Geschenk bringt max. -2. Nicht genehme Geschenke erschweren die Probe um "
                          "max. +7. \r\nFür Beschwörung und Kontrolle werden verschiedene Geschenke benötigt. "_s;
// What the spirit tab adds to the hints of candles and chalk.
const QString kHintUnclear = u"Achtung: Die Regeln lassen offen, wie weit dies bei Geistern hilft! \r\n"
                             "(siehe Wege der Zauberei, Beschwörungsutensilien)"_s;

// The rules of the service rows: AsP rows whose value counts as constant AsP,
// as base AsP (scaled by the base time) or as a factor on the base AsP.
constexpr form::AspFactors constant(float f)
{
    // Each of these three helpers sets a single field of AspFactors and leaves the others at their
    // defaults, so a row counts its value under exactly one rule. Lastentransport's constant(2)
    // matches its hint of 2 AsP per GS mile beside its fixed 7.
    return {.constasp = f};
}
constexpr form::AspFactors base(float f)
{
    return {.basisasp = f};
}
constexpr form::AspFactors factor(float f)
{
    // factor(1) is used by the Reichweite check of Kontrolle über Element. Its checked value 5 and
    // unchecked value 1 match the hint "Asp*5".
    return {.basismod = f};
}

// 0, 1, ... count - 1.
QList<int> positions(int count)
{
    // Builds identity tables for bTable and kTable, so the value a track reports equals its
    // position and the row's func works from that. A count of 0 gives an empty list.
    QList<int> l;
    for (int i = 0; i < count; ++i)
        l << i;
    return l;
}

// 0, step, 2 step, ... as captions.
QStringList multiples(int count, int step)
{
    // multiples(8, 3) gives "0", "3", ... "21" for the eight ZfP* => Kontrolle steps, and
    // multiples(6, 3) gives "0" to "15".
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QString::number(i * step);
    return l;
}

// A row of buttons of a service, the first button the default.
RowDef serviceButtons(const QString &title, const QString &hint, QList<Button> buttons, form::AspFactors asp)
{
    // The buttons are moved in, and each button's number is the value the row reports. Alptraum's
    // Alpdruck 7 and Alptraumwelt 13 with constant(1) therefore count as 7 or 13 AsP.
    return {.title = title,
            .hint = hint,
            .control = Control::Buttons,
            .buttons = std::move(buttons),
            .output = Output::Asp,
            .asp = asp};
}

// A spin edit of a service from 1 up, with its caption on the right.
RowDef serviceSpin(const QString &title, const QString &hint, int max, const QString &caption, form::AspFactors asp)
{
    // min and value are both 1, so the spin starts on one unit and never goes down to 0. max comes
    // from a constant in limits, such as kAsp or kCount.
    return {.title = title,
            .hint = hint,
            .control = Control::Spin,
            .min = 1,
            .max = max,
            .value = 1,
            .sideCaption = caption,
            .output = Output::Asp,
            .asp = asp};
}

// A track bar from 0 of a modification, its captions in one line under the
// ticks, its row function computing from the position.
RowDef modification(const QString &title, const QString &hint, const QStringList &captions, int func)
{
    // The track runs from 0 to n - 1, one position per caption. höhere Kosten passes four
    // captions, which gives positions 0 to 3 for +0% to +60%. Both tables are identities, so the
    // chosen func sees the raw position.
    const int n = int(captions.size());
    return {.title = title,
            .hint = hint,
            .control = Control::Track,
            .max = n - 1,
            .captions = TrackCaptions::Custom,
            .trackCaptions = captions,
            .bTable = positions(n),
            .kTable = positions(n),
            .output = Output::Custom,
            .func = func};
}

// A track bar of the signed numbers from min to max.
RowDef signedTrack(const QString &title, const QString &hint, int min, int max, form::Linear linear)
{
    // Leaves value and tables at RowDef's defaults. The caller's linear chooses whether the number
    // goes through bf, kf or both, as the two gift tracks and the stars and place rows show.
    return {.title = title,
            .hint = hint,
            .control = Control::Track,
            .min = min,
            .max = max,
            .captions = TrackCaptions::SignedNumbers,
            .output = Output::BK,
            .linear = linear};
}

// A track bar of a quality: its captions in one line, a value of each
// position for each roll.
RowDef quality(const QString &title, const QString &hint, const QStringList &captions, QList<int> b, QList<int> k)
{
    // b and k must each hold one entry per caption, because the track's positions 0 to size - 1
    // index them. Beschwörungskerzen passes seven captions and seven entries per table, so quality
    // C at position 3 gives 0 to b and -1 to k.
    return {.title = title,
            .hint = hint,
            .control = Control::Track,
            .max = int(captions.size()) - 1,
            .captions = TrackCaptions::Custom,
            .trackCaptions = captions,
            .bTable = std::move(b),
            .kTable = std::move(k),
            .output = Output::BK,
            .linear = {.bf = 1, .kf = 1}};
}

// A service both tabs offer: as the spirit tab words it, with the demons'
// flags; the invocation tab's hint where it differs (it stands for the
// spirit tab's in the rows too), or rows of its own.
struct SharedService {
    // The service as the spirit tab words it, which is also the base for the demon version.
    Service service;
    // Empty when both tabs share the hint. Otherwise it replaces the service hint and every row
    // hint equal to that service hint.
    QString demonHint = {};
    // When not empty, these rows replace all of the rows for demons, and sharedServices then
    // ignores demonHint.
    QList<RowDef> demonRows = {};
};

// Called only from sharedServices through its static local, so the list is built once. Its order
// is the order sharedServices returns, with the kOwnService entry last.
QList<SharedService> makeSharedServices()
{
    // These hints get names because each serves as both a service hint and a row hint.
    // sharedServices swaps a row hint for demonHint only where it equals the service hint, and
    // sharing one string keeps the two in step.
    const QString alptraum = u"Erzeugt einen Alptraum oder eine Alptraumwelt. \r\n7-13 Asp"_s;
    // Bereitstellung takes its 11 and 10 from fixkosten and basiskosten. Its Einsatz buttons
    // report 0 or 1, carry no output or AsP factors, and are marked with row::Einsatz.
    const QString bereitstellung = u"Das Wesen benutzt eine seiner Fähigkeiten. \r\n10 Asp für einmaligen Einsatz "
                                   "\r\n+11 Asp für aufrechtzuerhaltende Fähigkeiten "_s;
    // Bewegung's spin counts GS miles from 1 up to limits::kAsp with constant(1), so each step is
    // one AsP.
    const QString bewegung = u"Das Wesen kann in Asp x GS Meilen einen Dienst ausführen. \r\n"
                             "Nicht benötigt für Diebstahl, Suche, Spionage, Transport "_s;
    // Kampf's Gegner spin reports through func::KampfAsp rather than through AsP factors. Its
    // second, untitled row is a check worth 49 with base(1), for any number of opponents.
    const QString kampf = u"Das Wesen kämpft gegen einen Gegner. \r\n13 Asp pro Gegner oder \r\n"
                          "49 Asp für beliebig viele Gegner "_s;
    // Kontrolle über Element's buttons give 5, 11 or 23 as base AsP. Its Reichweite check reports
    // 5 when ticked and 1 when not, as a factor on the base AsP, so ticking it multiplies that
    // base by five.
    const QString element = u"Kontrolle über ein Element. Reichweite: 3*Hörner Schritt \r\n"
                            "Leicht: frische Brise, Pflanze um einige Tage reifen lassen\r\n"
                            "Mittel: Eisskulptur formen, großes Feuer legen und unterhalten\r\n"
                            "Schwer: Erdbeben, Sturmflut\r\n5/11/23 AsP (leicht/mittel/schwer) \r\n"
                            "Asp*5: 5 Rechtmeilen Reichweite "_s;
    // Kontrolle über Wesen keeps 7 in both fixkosten and basiskosten and counts its spin with
    // base(7). For demons, only the first sentence of this hint changes.
    const QString wesen = u"Der Geist kontrolliert andere Wesen \r\n"
                          "7 Asp + 7 Asp Basiskosten für TaW (Wesenskontrolle) Wesen "_s;
    // Lastentransport takes 7 AsP from fixkosten and adds constant(2) for each GS mile on the
    // spin.
    const QString lasten = u"Wesen transportiert Lasten \r\n7 Asp + 2 Asp pro GS Meilen "_s;
    // Schutz holds the 2 in basiskosten and counts 6 AsP per attacker through constant(6).
    const QString schutz = u"Das Wesen beschützt den Beschwörer \r\n2 Asp Basiskosten + 6 Asp pro Angreifer "_s;
    // Transport combines a button row worth 11 or 19 with a spin counting 4 AsP per GS mile and
    // person through constant(4). Both rows carry this hint, so for demons the demon hint replaces
    // all three texts.
    const QString transport = u"Es können mehrere Personen getragen werden, wenn das Wesen dazu körperlich in der Lage "
                              "ist \r\n11 Asp (19 ohne den Beschwörer) + 4 AsP pro GS Meilen und Person"_s;
    // Verführung takes 7 from fixkosten and adds constant(4) for each W6 days on the spin.
    const QString verfuehrung = u"Das Wesen benötigt eine Verführen-Probe +MR, um ein Opfer zu fast beliebigen "
                                "Aktionen zu bringen \r\n7 Asp + 4 Asp pro W6 Tage "_s;
    // Wahnsinn's check reports 69 when ticked, and its untitled spin counts 7 AsP per day. The two
    // rows carry row::WahnsinnPermanent and row::WahnsinnTage.
    const QString wahnsinn = u"Erzeugt Einbildungen, Wahnvorstellungen oder kompletter Wahnsinn \r\n"
                             "7 Asp pro Tag oder 69 Asp für permanente Dauer "_s;
    // Zauber counts its spin as one AsP per point through constant(1).
    const QString zauber = u"Kosten des Zaubers in Asp, 1 pAsp = 20 Asp "_s;
    // This is the hint of the entry named kOwnService, the only one here with alwaysAvailable set;
    // sharedServices clears that flag again for spirits.
    const QString eigener = u"Ein eigener Dienst... "_s;

    // Fields left out keep Service's defaults, so entries with only a name, hint and costs, such
    // as Diebstahl or Vernichtung, have no rows at all. Alptraum is the one entry with demonRows,
    // which give each button its own hint on the invocation tab.
    return {
        {.service = {.name = u"Alptraum"_s,
                     .hint = alptraum,
                     .special = true,
                     .rows = {serviceButtons(u"Art"_s, alptraum, {{u"Alpdruck"_s, 7}, {u"Alptraumwelt"_s, 13}},
                                             constant(1))}},
         .demonRows = {serviceButtons(
             u"Art"_s, u"Alpdruck: 7 Asp\r\nAlptraumwelt: 13 Asp"_s,
             {{u"Alpdruck"_s, 7, u"MR-Probe, sonst Regeneration -1, Talente/Zauber +3 am nächsten Morgen \r\n7 Asp"_s},
              {u"Alptraumwelt"_s, 13,
               u"Alptraumwelt nach Wunsch des Beschwörers, das Opfer muss bereits schlafen \r\n13 Asp"_s}},
             constant(1))}},
        {.service = {.name = u"Beratung"_s,
                     .hint = kHintBeratung,
                     .basis = 2,
                     .rows = {{.title = u"Komplexität"_s,
                               .hint = kHintBeratung,
                               .control = Control::Track,
                               .max = 5,
                               .captions = TrackCaptions::Alternating,
                               .trackCaptions = {u"Garadan"_s, u"Rätsel"_s, u"Milit. Rat"_s, u"Zwietracht säen"_s,
                                                 u"Lehrmeister"_s, u"Geheimwissen"_s},
                               .bTable = {4, 6, 9, 12, 15, 17},
                               .kTable = {4, 6, 9, 12, 15, 17},
                               .output = Output::Asp,
                               .asp = base(1)}}}},
        {.service = {.name = u"Bereitstellung von Fähigkeiten"_s,
                     .hint = bereitstellung,
                     .basis = 1,
                     .special = true,
                     .fixkosten = 11,
                     .basiskosten = 10,
                     .rows = {{.title = u"Einsatz"_s,
                               .hint = bereitstellung,
                               .control = Control::Buttons,
                               .buttons = {{u"Einmalig"_s, 0}, {u"Aufrechterhalten"_s, 1}},
                               .id = row::Einsatz}}},
         .demonHint = u"Das Wesen benutzt eine seiner Fähigkeiten. \r\n10 Asp für einmaligen Einsatz "
                      "(Schreckgestalt) \r\n+11 Asp für aufrechtzuerhaltende Fähigkeiten (Untotenaktivierung) "_s},
        {.service = {.name = u"Besessenheit"_s,
                     .hint = u"7 Asp + 5 Asp Basiskosten "_s,
                     .basis = 2,
                     .special = true,
                     .fixkosten = 7,
                     .basiskosten = 5}},
        {.service = {.name = u"Bewegung"_s,
                     .hint = bewegung,
                     .special = true,
                     .rows = {serviceSpin(u"Entfernung"_s, bewegung, limits::kAsp, u"x GS Meilen"_s, constant(1))}}},
        {.service = {.name = u"Diebstahl"_s,
                     .hint = u"Wesen stiehlt ein Objekt. Muss das Objekt noch gesucht werden, siehe Suchen und "
                             "Stehlen. \r\n7 Asp "_s,
                     .basis = 2,
                     .basiskosten = 7}},
        {.service = {.name = u"Infektion"_s,
                     .hint = kHintInfektion,
                     .rows = {serviceSpin(u"Stufe"_s, kHintInfektion, limits::kLevel, u"Stufe der Krankheit"_s,
                                          constant(1))}}},
        {.service = {.name = u"Kampf"_s,
                     .hint = kampf,
                     .basis = 0,
                     .special = true,
                     .rows = {{.title = u"Gegner"_s,
                               .hint = kampf,
                               .control = Control::Spin,
                               .min = 1,
                               .max = limits::kCount,
                               .value = 1,
                               .output = Output::Asp,
                               .func = func::KampfAsp,
                               .id = row::KampfGegner},
                              {.hint = kampf,
                               .control = Control::Check,
                               .caption = u"Unbegrenzt viele Gegner"_s,
                               .checked = 49,
                               .output = Output::Asp,
                               .asp = base(1),
                               .id = row::KampfEndlos}}}},
        {.service = {.name = u"Kontrolle über Element"_s,
                     .hint = element,
                     .basis = 1,
                     .rows = {serviceButtons(u"Stärke"_s, element,
                                             {{u"leicht"_s, 5}, {u"mittel"_s, 11}, {u"schwer"_s, 23}}, base(1)),
                              {.title = u"Reichweite"_s,
                               .hint = element,
                               .control = Control::Check,
                               .caption = u"5 Rechtmeilen kontrollieren"_s,
                               .checked = 5,
                               .unchecked = 1,
                               .output = Output::Asp,
                               .asp = factor(1)}}}},
        {.service = {.name = u"Kontrolle über Wesen"_s,
                     .hint = wesen,
                     .basis = 1,
                     .fixkosten = 7,
                     .basiskosten = 7,
                     .rows = {serviceSpin(u"Anzahl"_s, wesen, limits::kCount, u"x TaW Wesen"_s, base(7))}},
         .demonHint = u"Der Dämon kontrolliert andere Wesen \r\n"
                      "7 Asp + 7 Asp Basiskosten für TaW (Wesenskontrolle) Wesen "_s},
        {.service = {.name = u"Kopfschmerzen"_s, .hint = u"KL,IN-3, 4 Asp "_s, .basis = 4, .basiskosten = 4}},
        {.service = {.name = u"Körperliche Hilfe"_s,
                     .hint = u"Wesen führt körperlichen Dienst aus \r\n4 Asp + 3 Asp Basiskosten "_s,
                     .basis = 1,
                     .special = true,
                     .fixkosten = 4,
                     .basiskosten = 3}},
        {.service = {.name = u"Lastentransport"_s,
                     .hint = lasten,
                     .fixkosten = 7,
                     .rows = {serviceSpin(u"Strecke"_s, lasten, limits::kAsp, u"x GS Meilen"_s, constant(2))}}},
        {.service = {.name = u"Schutz"_s,
                     .hint = schutz,
                     .basis = 0,
                     .basiskosten = 2,
                     .rows = {serviceSpin(u"Angreifer"_s, schutz, limits::kCount, u"Angreifer"_s, constant(6))}}},
        {.service = {.name = u"Spionage"_s,
                     .hint = u"Das Wesen beobachtet ein Ziel. Muss das Ziel gesucht werden verwende Suche und "
                             "Spionage \r\n7 Asp "_s,
                     .basis = 1,
                     .basiskosten = 7}},
        {.service = {.name = u"Suche"_s,
                     .hint = u"Suche nach einer bekannten Person oder einem bekannten Gegenstand \r\n"
                             "4/15/62 AsP (klein/mittel/kethmorweit) \r\n+7/17/27 AsP (nah/mittelfern/fern)"_s,
                     .rows = {serviceButtons(u"Suchbereich"_s,
                                             u"klein: 1 Rechtmeile, 4 Asp \r\nmittel: 9 Rechtmeilen, 15 Asp \r\n"
                                             "kethmorweit: 62 Asp "_s,
                                             {{u"klein"_s, 4}, {u"mittel"_s, 15}, {u"kethmorweit"_s, 62}}, constant(1)),
                              serviceButtons(u"Entfernung"_s,
                                             u"nah: 1 Meile, 7 Asp \r\nmittelfern: 10 Meilen, 17 Asp \r\n"
                                             "fern: mehr als 10 Meilen, 27 Asp "_s,
                                             {{u"nah"_s, 7}, {u"mittelfern"_s, 17}, {u"fern"_s, 27}}, constant(1))}},
         .demonHint = u"Suche nach einer bekannten Person oder Gegenstand \r\n4/15/62 AsP (klein/mittel/kethmorweit) "
                      "\r\n+7/17/27 AsP (nah/mittelfern/fern)"_s},
        {.service = {.name = u"Transport"_s,
                     .hint = transport,
                     .rows = {serviceButtons(u"Beschwörer"_s, transport,
                                             {{u"mit Beschwörer"_s, 11}, {u"ohne Beschwörer"_s, 19}}, constant(1)),
                              serviceSpin(u"Anzahl"_s, transport, limits::kAsp, u"GS Meilen * Personen"_s,
                                          constant(4))}},
         .demonHint = u"Es können mehrere Personen transportiert werden falls das Wesen dazu körperlich in der Lage "
                      "ist \r\n11 Asp (19 Asp ohne Beschwörer) +4 AsP pro GS Meilen und Person"_s},
        {.service = {.name = u"Verführung"_s,
                     .hint = verfuehrung,
                     .fixkosten = 7,
                     .rows = {serviceSpin(u"Dauer"_s, verfuehrung, limits::kCount, u"W6 Tage"_s, constant(4))}},
         .demonHint = u"Das Wesen benötigt eine Verführen-Probe +MR, um ein Opfer zu fast beliebigen Aktionen zu "
                      "bringen 7 Asp + 4 Asp pro W6 Tage "_s},
        {.service = {.name = u"Vernichtung"_s, .hint = u"Das Wesen vernichtet ein Opfer \r\n27 Asp "_s, .fixkosten = 27}},
        {.service = {.name = u"Wache"_s,
                     .hint = u"Wesen bewacht Ort und lässt nur genannte Personen passieren \r\n15 Asp "_s,
                     .basis = 4,
                     .special = true,
                     .basiskosten = 15}},
        {.service = {.name = u"Wahnsinn"_s,
                     .hint = wahnsinn,
                     .rows = {{.title = u"Dauer"_s,
                               .hint = wahnsinn,
                               .control = Control::Check,
                               .caption = u"Permanente Wirkung"_s,
                               .checked = 69,
                               .output = Output::Asp,
                               .asp = constant(1),
                               .id = row::WahnsinnPermanent},
                              {.hint = wahnsinn,
                               .control = Control::Spin,
                               .min = 1,
                               .max = limits::kCount,
                               .value = 1,
                               .sideCaption = u"Tage"_s,
                               .output = Output::Asp,
                               .asp = constant(7),
                               .id = row::WahnsinnTage}}}},
        {.service = {.name = u"Warte"_s, .hint = u"1 Asp "_s, .basis = 2, .special = true, .basiskosten = 1}},
        {.service = {.name = u"Zauber"_s,
                     .hint = zauber,
                     .rows = {serviceSpin(u"Zauberkosten"_s, zauber, limits::kAsp, u"Asp"_s, constant(1))}}},
        {.service = {.name = u"Zurückschicken"_s, .hint = u"Das Wesen verschwindet "_s, .special = true}},
        {.service = {.name = kOwnService,
                     .hint = eigener,
                     .alwaysAvailable = true,
                     .rows = {serviceSpin(u"Kosten"_s, eigener, limits::kAsp, u"Asp"_s, constant(1))}}},
    };
}

} // namespace

// Copies each entry into a fresh Service on every call. For spirits, special and alwaysAvailable
// are cleared and the demon fields are ignored. For demons, rows come from demonRows when set;
// otherwise demonHint replaces the service hint and each row hint equal to it. Bereitstellung's
// single row shares its service's hint, so both become the demon text, while Suche's rows carry
// their own hints and keep them.
QList<Service> sharedServices(Wording w)
{
    // Built on the first call and kept for the rest of the program; C++ runs this initialisation
    // only once.
    static const QList<SharedService> shared = makeSharedServices();
    QList<Service> list;
    for (const SharedService &s : shared) {
        Service service = s.service;
        if (w == Wording::Spirits) {
            // These flags are cleared even where the entry sets them, so on the spirit tab no
            // shared service is special and kOwnService is not always available.
            service.special = false;
            service.alwaysAvailable = false;
        } else if (!s.demonRows.isEmpty()) {
            // demonRows take precedence over demonHint; no entry here sets both.
            service.rows = s.demonRows;
        } else if (!s.demonHint.isEmpty()) {
            // Rows are matched against the old service hint, so this loop must run before the
            // service hint is overwritten below. If the order were reversed, no row would match.
            for (RowDef &row : service.rows)
                if (row.hint == service.hint)
                    row.hint = s.demonHint;
            service.hint = s.demonHint;
        }
        list.append(service);
    }
    return list;
}

// The list is a function-local static built once, so the returned reference stays valid for the
// rest of the program. first and second carry the same strings that makeSharedServices uses as
// names, for example Suche and Diebstahl for Suchen und Stehlen. showName1 and showName2 are set
// only on some entries.
const QList<CombinedService> &combinedServices()
{
    static const QList<CombinedService> list = {
        {.name = u"Besessenheit und Spionage"_s,
         .hint = u"7 Asp + 19 Asp Basiskosten "_s,
         .first = u"Besessenheit"_s,
         .second = u"Spionage"_s},
        {.name = u"Bewegung und Beratung"_s,
         .hint = u"Beratung in GS x Asp Meilen \r\n"_s + kHintBeratung,
         .first = u"Bewegung"_s,
         .second = u"Beratung"_s},
        {.name = u"Bewegung und Spionage"_s,
         .hint = u"Spionage in GS x Asp Meilen, 7 Asp Basiskosten "_s,
         .first = u"Bewegung"_s,
         .second = u"Spionage"_s},
        {.name = u"Suchen und Besessenheit"_s,
         .hint = u"Wesen sucht eine Person und ergreift von ihr Besitz \r\n7 Asp + 5 Asp Basiskosten + Suchkosten "_s,
         .first = u"Suche"_s,
         .second = u"Besessenheit"_s,
         .showName2 = true},
        {.name = u"Suchen und Stehlen"_s,
         .hint = u"Wesen sucht und stiehlt ein Objekt \r\n7 Asp + Suchkosten "_s,
         .first = u"Suche"_s,
         .second = u"Diebstahl"_s,
         .showName2 = true},
        {.name = u"Suchen und Infizieren"_s,
         .hint = kHintInfektion + u"+Suchkosten "_s,
         .first = u"Suche"_s,
         .second = u"Infektion"_s},
        {.name = u"Suchen und Vernichten"_s,
         .hint = u"Das Wesen sucht und vernichtet ein Opfer \r\n27 Asp + Suchkosten"_s,
         .first = u"Suche"_s,
         .second = u"Vernichtung"_s},
        {.name = u"Verführung und Vernichtung"_s,
         .hint = u"Das Wesen verführt ein Opfer, um es anschließend zu vernichten \r\n34 Asp + 4 Asp pro W6 Tage "_s,
         .first = u"Verführung"_s,
         .second = u"Vernichtung"_s,
         .showName1 = true},
        {.name = u"Verführung und Wahnsinn"_s,
         .hint = u"Das Wesen verführt ein Opfer, um es in den Wahnsinn zu treiben \r\n"
                 "Verführung: 7 Asp + 4 Asp pro W6 Tage \r\n"
                 "Wahnsinn: 7 Asp pro Tag oder 69 Asp für permanente Dauer "_s,
         .first = u"Verführung"_s,
         .second = u"Wahnsinn"_s,
         .showName1 = true,
         .showName2 = true},
    };
    return list;
}

// Builds a signed track from -3 to +7 that counts only through kf 1, matching the hint's +7 for
// merely wounding and -3 for killing everyone present. It starts at RowDef's default value and
// carries row::Gesinnung and tag -2.
RowDef gesinnungRow()
{
    return {.title = u"Gesinnung"_s,
            .hint = u"Die Gesinnung des Befehls. \r\nZant soll Lebewesen nur verletzen: +7 \r\n"
                    "Zant darf alle Anwesenden töten: -3"_s,
            .control = Control::Track,
            .min = -3,
            .max = 7,
            .captions = TrackCaptions::SignedNumbers,
            .output = Output::BK,
            .linear = {.kf = 1},
            .id = row::Gesinnung,
            .tag = -2};
}

// Gives nine positions, 0 to 8, labelled by basisdauerCaptions(). The identity tables hand the raw
// position to func::Basiszeit, and per the hint each step doubles or halves the service cost. It
// carries tag -1, as dauerRow does.
RowDef basiszeitRow()
{
    return {.title = u"Basiszeit"_s,
            .hint = u"Jede Änderung der Basiszeit verdoppelt/halbiert die Dienstkosten "_s,
            .control = Control::Track,
            .min = 0,
            .max = 8,
            .captions = TrackCaptions::Alternating,
            .trackCaptions = basisdauerCaptions(),
            .bTable = positions(9),
            .kTable = positions(9),
            .output = Output::Custom,
            .func = func::Basiszeit,
            .id = row::Basiszeit,
            .tag = -1};
}

// Uses the first five of the same captions for positions 0 to 4 and starts on position 1. With
// identity tables and kf 1, the default position counts as 1 toward the BK output.
RowDef dauerRow(Wording w)
{
    return {.title = u"Dauer"_s,
            .hint = pick(w,
                         u"Die Dauer des Dienstes erschwert die Kontrolle, wenn der Dämon nicht "
                         "gebunden/manifestiert ist "_s,
                         u"Die Dauer des Dienstes erschwert die Kontrolle "_s),
            .control = Control::Track,
            .min = 0,
            .max = 4,
            .value = 1,
            .captions = TrackCaptions::Custom,
            .trackCaptions = basisdauerCaptions().mid(0, 5),
            .bTable = positions(5),
            .kTable = positions(5),
            .output = Output::BK,
            .linear = {.kf = 1},
            .id = row::Dauer,
            .tag = -1};
}

// Builds three modification tracks for both tabs, each handing its position to its own func.
QList<RowDef> modificationRows(Wording w)
{
    QList<RowDef> rows = {
        modification(u"höhere Kosten"_s, u"Je 20% erhöhte Dienstkosten erleichtern die Kontrolle um 1. "_s,
                     {u"+0%"_s, u"+20%"_s, u"+40%"_s, u"+60%"_s}, func::HoehereKosten),
        modification(u"ZfP* => Kontrolle"_s, u"Je 3 ZfP* erleichtert die Kontrolle für alle Dienste um 1, max. 7. "_s,
                     multiples(8, 3), func::ZfpKontrolle),
        modification(u"ZfP* => Kosten"_s, u"3 ZfP* senken die Kosten eines Dienstes um 10%. "_s, multiples(6, 3),
                     func::ZfpKosten),
    };
    // For spirits, a fourth track, ZfP* => Asp, is inserted at index 2, between ZfP* => Kontrolle
    // and ZfP* => Kosten.
    if (w == Wording::Spirits) {
        // A spirit's AsP: every second tick named.
        QStringList asp;
        // Twenty-five captions make that track run from 0 to 24, one ZfP* per step.
        for (int i = 0; i <= 24; ++i)
            asp << (i % 2 == 0 ? QString::number(i) : QString());
        rows.insert(2, modification(u"ZfP* => Asp"_s, u"Je 1 ZfP* erhöht den Asp-Vorrat des Geistes um 1 "_s, asp,
                                    func::ZfpAsp));
    }
    return rows;
}

// Returns five kinds of rows in a fixed order: Bannschwert, candles, the two gift tracks, clothing
// and chalk. For spirits, the candle and chalk hints gain kHintUnclear. Clothing's buttons report
// 0, -1 or -2 through bf and kf 1. In the chalk tables, M at position 1 gives +3 to both, while F
// gives -3 and -2.
QList<RowDef> equipmentRows(Wording w)
{
    const QString demonCandles = u"Beschwörungskerzen erleichtern Beschwörung und Kontrolle abhängig von ihrer "
                                 "Qualität. "_s;
    return {
        checkRow(u"Bannschwert"_s, u"Bannschwert vorhanden"_s,
              u"Ein Bannschwert erleichtert Beschwörung und Kontrolle um 1 "_s, -1, {.bf = 1, .kf = 1}),
        quality(u"Beschwörungskerzen"_s, pick(w, demonCandles, demonCandles + u"\r\n"_s + kHintUnclear),
                {u"Keine"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s}, {0, 0, -1, 0, -1, -2, -3},
                {0, 0, 0, -1, -1, -2, -3}),
        signedTrack(u"Geschenk\r\n(Beschwörung)"_s, kHintGift, -7, 7, {.bf = 1}),
        signedTrack(u"Geschenk\r\n(Kontrolle)"_s, kHintGift, -7, 7, {.kf = 1}),
        {.title = u"Kleidung"_s,
         .hint = u"Korrekte Kleidung je nach Tradition erleichtert die Proben um bis zu 2 Punkte. \r\n"_s +
                 pick(w, u"(schwarze Beschwörerrobe und keine Schuhe bei Gildenmagiern) "_s,
                      u"(rote Robe und keine Schuhe bei Gildenmagiern) "_s),
         .control = Control::Buttons,
         .buttons = {{u"-0"_s, 0}, {u"-1"_s, -1}, {u"-2"_s, -2}},
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 1}},
        quality(u"Zauberkreide"_s,
                pick(w, u"Zauberkreide erleichtert die Proben je nach Qualität. "_s,
                     u"Zauberkreide erleichtert Beschwörung und Kontrolle abhängig von ihrer Qualität. \r\n"_s +
                         kHintUnclear),
                {u"Keine"_s, u"M"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s}, {0, 3, -1, 0, -1, -1, -2, -3},
                {0, 3, 0, 0, 0, -1, -1, -2}),
    };
}

// Both rows are checks. Affinität reports 3 with kf -1, matching the hint's easing of the control
// by 3, and Blutmagie reports 2 with kf 1. Only the affinity's caption and hint depend on the
// Wording.
QList<RowDef> summonerRows(Wording w)
{
    const QString affinity = pick(w, u"Affinität zu Dämonen"_s, u"Affinität zu Geistern"_s);
    return {
        checkRow(u"Affinität"_s, affinity, affinity + u" erleichtert die Kontrolle um 3 Punkte "_s, 3, {.kf = -1}),
        checkRow(u"Blutmagie"_s, u"Beschwörer nutzt Blutmagie"_s, u"Blutmagie erschwert die Kontrolle um 2 Punkte. "_s,
              2, {.kf = 1}),
    };
}

// The track runs from -3 to +7, although the hint names -3 to +3 as usual. kf 0.334 stands for the
// hint's third, so a value of +3 counts as +3 through bf and about 1.0 through kf.
RowDef starsRow()
{
    return signedTrack(u"Zeit (Sterne)"_s,
                       u"Sternenkonstellation, normalerweise zwischen -3 und +3 \r\n"
                       "Beschwörung +/-Wert, Kontrolle +/- 1/3 des Wertes\r\n\r\n"
                       "--- Auf Sternenkonstellation warten ---\r\ngelungene Sternkunde-Probe notwendig\r\n"
                       "1W20 Tage warten: -1\r\n3W20 Tage warten: -3"_s,
                       -3, 7, {.bf = 1, .kf = 0.334f});
}

// Ranges from -7 to +7 with the same split as the stars row, so the hint's -6 for a fitting gate
// counts as -6 through bf and about -2.0 through kf.
RowDef placeRow(Wording w)
{
    return signedTrack(u"Ort"_s,
                       pick(w,
                            u"Dämonische Verseuchung / Reinheit / Kraftlinien usw. \r\n"
                            "Ort elementarer Reinheit: +4\r\nPassende Pforte des Grauens: -6"_s,
                            u"Affinität des Ortes: Dämonische Verseuchung / Reinheit / Kraftlinien usw. "_s),
                       -7, 7, {.bf = 1, .kf = 0.334f});
}

// A spin whose min and value stay at RowDef's defaults and whose max is limits::kNodeStrength. bf
// -0.5 halves the node strength, so a strength of 4 counts as -2.
RowDef leyLinesRow()
{
    return {.title = u"Kraftlinien"_s,
            .hint = u"Beschwörung - halbe Knotenstärke \r\northosphärischen Linien zählen doppelt "_s,
            .control = Control::Spin,
            .max = limits::kNodeStrength,
            .sideCaption = u"Knotenstärke (nur mit Kraftlinienmagie I)"_s,
            .output = Output::BK,
            .linear = {.bf = -0.5f}};
}

// Positions run from 0 to 7, with position 0 captioned Keiner. bf -1 and kf -0.334 take the full
// quality and a third of it, so quality 6 gives -6 and about -2.0.
RowDef trueNameRow(Wording w)
{
    RowDef row = {.title = u"Wahrer Name"_s,
                  .hint = u"Ein wahrer Name des zu rufenden Wesens. \r\nBeschwörung -Qualität \r\n"
                          "Kontrolle -1/3 Qualität"_s,
                  .control = Control::Track,
                  .min = 0,
                  .max = 7,
                  .captions = TrackCaptions::Numbers,
                  .firstCaption = u"Keiner"_s,
                  .output = Output::BK,
                  .linear = {.bf = -1, .kf = -0.334f}};
    // For demons, firstValue -7 times bf -1 makes position 0, no name, count as +7 on the
    // summoning.
    if (w == Wording::Demons) {
        // Without a name the summoning is 7 harder; the control never gets harder.
        row.hint = u"Ein wahrer Name des zu rufenden Wesens. Ohne Name ist die Beschwörung \r\num 7 Punkte "
                   "erschwert, beim Integra nicht möglich. \r\nBeschwörung -Qualität \r\nKontrolle -1/3 Qualität"_s;
        row.firstValue = -7;
        row.linear.kbl = -2;
        row.linear.kbh = 0;
    }
    return row;
}

} // namespace summoning
