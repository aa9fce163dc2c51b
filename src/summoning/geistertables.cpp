// The spirit tab as data: its sections and rows, and the services a spirit
// can render with their rows.

#include "summoning/geisterrules.h"
#include "summoning/inputlimits.h"

#include <QStringList>

namespace geister {

using namespace Qt::StringLiterals;
using form::Button;
using form::Control;
using form::Output;
using form::RowDef;
using form::TrackCaptions;
namespace limits = summoning::limits;

const QString kOwnService = u"Eigener..."_s;

namespace {

const QString kHintGift = u"Ein genehmes Geschenk bringt max. -2. Nicht genehme Geschenke erschweren die Probe um "
                          "max. +7. \r\nFür Beschwörung und Kontrolle werden verschiedene Geschenke benötigt. "_s;
const QString kHintUnclear = u"Achtung: Die Regeln lassen offen, wie weit dies bei Geistern hilft! \r\n"
                             "(siehe Wege der Zauberei, Beschwörungsutensilien)"_s;
const QString kHintBeratung = summoning::commonHint(u"Beratung");

// The rules of the service rows: AsP rows whose value counts as constant AsP,
// as base AsP (scaled by the base time) or as a factor on the base AsP.
constexpr form::AspFactors constant(float f)
{
    return {.constasp = f};
}
constexpr form::AspFactors base(float f)
{
    return {.basisasp = f};
}
constexpr form::AspFactors factor(float f)
{
    return {.basismod = f};
}

// 0, 1, ... count - 1.
QList<int> positions(int count)
{
    QList<int> l;
    for (int i = 0; i < count; ++i)
        l << i;
    return l;
}

// A track bar from 0 whose captions stand in one line under their ticks.
RowDef captionedTrack(const QString &title, const QString &hint, const QStringList &captions, int func)
{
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
    return {.title = title,
            .hint = hint,
            .control = Control::Track,
            .min = min,
            .max = max,
            .captions = TrackCaptions::SignedNumbers,
            .output = Output::BK,
            .linear = linear};
}

// A check box with its value when ticked.
RowDef check(const QString &title, const QString &caption, const QString &hint, int checked, form::Linear linear)
{
    return {.title = title,
            .hint = hint,
            .control = Control::Check,
            .caption = caption,
            .checked = checked,
            .output = Output::BK,
            .linear = linear};
}

QList<RowDef> geistRows()
{
    return {
        {.title = u"Beschwörung"_s,
         .hint = u"Die Beschwörungsschwierigkeit des gewünschten Geistes "_s,
         .control = Control::Spin,
         .min = -limits::kDifficulty,
         .max = limits::kDifficulty,
         .output = Output::BK,
         .linear = {.bf = 1},
         .id = Beschwoerung},
        {.title = u"Beherrschung"_s,
         .hint = u"Die Kontrollschwierigkeit des gewünschten Geistes "_s,
         .control = Control::Spin,
         .min = -limits::kDifficulty,
         .max = limits::kDifficulty,
         .output = Output::BK,
         .linear = {.kf = 1}},
        {.title = u"Wahrer Name"_s,
         .hint = u"Ein wahrer Name des zu rufenden Wesens. \r\nBeschwörung -Qualität \r\nKontrolle -1/3 Qualität"_s,
         .control = Control::Track,
         .max = 7,
         .captions = TrackCaptions::Numbers,
         .firstCaption = u"Keiner"_s,
         .output = Output::BK,
         .linear = {.bf = -1, .kf = -0.334f}},
        check(u"Bestimmter Geist"_s, u"bestimmter Geist ohne Fokus"_s,
              u"Ein bestimmter Geist soll gerufen werden: Beschwörung +7 \r\n"
              "Keine Erschwernis, wenn ein Fokus vorhanden ist, \r\n"
              "z.B. ein persönlicher Gegenstand oder Haare des Verstorbenen "_s,
              7, {.bf = 1}),
    };
}

QList<RowDef> generalServiceRows()
{
    QStringList basiszeit = basisdauerCaptions();
    return {
        {.title = u"Dienst"_s,
         .control = Control::Combo,
         .output = Output::Custom,
         .func = DienstRow,
         .id = Dienst,
         .tag = -3},
        {.title = u"Sonderdienst"_s,
         .control = Control::Check,
         .caption = u"Sonderdienst"_s,
         .checked = 2,
         .unchecked = 1,
         .output = Output::Asp,
         .asp = {.globalmod = 1},
         .id = Sonderdienst,
         .tag = -3},
        {.title = u"Gesinnung"_s,
         .hint = u"Die Gesinnung des Befehls. \r\nZant soll Lebewesen nur verletzen: +7 \r\n"
                 "Zant darf alle Anwesenden töten: -3"_s,
         .control = Control::Track,
         .min = -3,
         .max = 7,
         .captions = TrackCaptions::SignedNumbers,
         .output = Output::BK,
         .linear = {.kf = 1},
         .id = Gesinnung,
         .tag = -2},
        {.title = u"Basiszeit"_s,
         .hint = u"Jede Änderung der Basiszeit verdoppelt/halbiert die Dienstkosten "_s,
         .control = Control::Track,
         .min = 0,
         .max = 8,
         .captions = TrackCaptions::Alternating,
         .trackCaptions = basiszeit,
         .bTable = positions(9),
         .kTable = positions(9),
         .output = Output::Custom,
         .func = BasiszeitRow,
         .id = Basiszeit,
         .tag = -1},
        {.title = u"Dauer"_s,
         .hint = u"Die Dauer des Dienstes erschwert die Kontrolle "_s,
         .control = Control::Track,
         .min = 0,
         .max = 4,
         .value = 1,
         .captions = TrackCaptions::Custom,
         .trackCaptions = basiszeit.mid(0, 5),
         .bTable = positions(5),
         .kTable = positions(5),
         .output = Output::BK,
         .linear = {.kf = 1},
         .id = Dauer,
         .tag = -1},
    };
}

QList<RowDef> modificationRows()
{
    // "ZfP* => Asp" names every second tick.
    QStringList asp;
    for (int i = 0; i <= 24; ++i)
        asp << (i % 2 == 0 ? QString::number(i) : QString());
    return {
        captionedTrack(u"höhere Kosten"_s, u"Je 20% erhöhte Dienstkosten erleichtern die Kontrolle um 1. "_s,
                       {u"+0%"_s, u"+20%"_s, u"+40%"_s, u"+60%"_s}, HoehereKosten),
        captionedTrack(u"ZfP* => Kontrolle"_s, u"Je 3 ZfP* erleichtert die Kontrolle für alle Dienste um 1, max. 7. "_s,
                       {u"0"_s, u"3"_s, u"6"_s, u"9"_s, u"12"_s, u"15"_s, u"18"_s, u"21"_s}, ZfpKontrolle),
        captionedTrack(u"ZfP* => Asp"_s, u"Je 1 ZfP* erhöht den Asp-Vorrat des Geistes um 1 "_s, asp, ZfpAsp),
        captionedTrack(u"ZfP* => Kosten"_s, u"3 ZfP* senken die Kosten eines Dienstes um 10%. "_s,
                       {u"0"_s, u"3"_s, u"6"_s, u"9"_s, u"12"_s, u"15"_s}, ZfpKosten),
    };
}

QList<RowDef> equipmentRows()
{
    const QString clothes = u"Korrekte Kleidung je nach Tradition erleichtert die Proben um bis zu 2 Punkte. \r\n"
                            "(rote Robe und keine Schuhe bei Gildenmagiern) "_s;
    return {
        check(u"Bannschwert"_s, u"Bannschwert vorhanden"_s,
              u"Ein Bannschwert erleichtert Beschwörung und Kontrolle um 1 "_s, -1, {.bf = 1, .kf = 1}),
        {.title = u"Beschwörungskerzen"_s,
         .hint = u"Beschwörungskerzen erleichtern Beschwörung und Kontrolle abhängig von ihrer Qualität. \r\n"_s +
                 kHintUnclear,
         .control = Control::Track,
         .max = 6,
         .captions = TrackCaptions::Custom,
         .trackCaptions = {u"Keine"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s},
         .bTable = {0, 0, -1, 0, -1, -2, -3},
         .kTable = {0, 0, 0, -1, -1, -2, -3},
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 1}},
        signedTrack(u"Geschenk\r\n(Beschwörung)"_s, kHintGift, -7, 7, {.bf = 1}),
        signedTrack(u"Geschenk\r\n(Kontrolle)"_s, kHintGift, -7, 7, {.kf = 1}),
        {.title = u"Kleidung"_s,
         .hint = clothes,
         .control = Control::Buttons,
         .buttons = {{u"-0"_s, 0}, {u"-1"_s, -1}, {u"-2"_s, -2}},
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 1}},
        {.title = u"Zauberkreide"_s,
         .hint = u"Zauberkreide erleichtert Beschwörung und Kontrolle abhängig von ihrer Qualität. \r\n"_s +
                 kHintUnclear,
         .control = Control::Track,
         .max = 7,
         .captions = TrackCaptions::Custom,
         .trackCaptions = {u"Keine"_s, u"M"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s},
         .bTable = {0, 3, -1, 0, -1, -1, -2, -3},
         .kTable = {0, 3, 0, 0, 0, -1, -1, -2},
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 1}},
    };
}

QList<RowDef> summonerRows()
{
    return {
        check(u"Affinität"_s, u"Affinität zu Geistern"_s,
              u"Affinität zu Geistern erleichtert die Kontrolle um 3 Punkte "_s, 3, {.kf = -1}),
        check(u"Blutmagie"_s, u"Beschwörer nutzt Blutmagie"_s, u"Blutmagie erschwert die Kontrolle um 2 Punkte. "_s,
              2, {.kf = 1}),
        check(u"Dienst"_s, u"Ausstehender Dienst bei einem Geist"_s,
              u"Der Beschwörer hat einem Geist einen Dienst versprochen \r\n"
              "und ihn noch nicht geleistet \r\nBeschwörung +3"_s,
              3, {.bf = 1}),
    };
}

QList<RowDef> outsideRows()
{
    return {
        signedTrack(u"Zeit (Sterne)"_s,
                    u"Sternenkonstellation, normalerweise zwischen -3 und +3 \r\n"
                    "Beschwörung +/-Wert, Kontrolle +/- 1/3 des Wertes\r\n\r\n"
                    "--- Auf Sternenkonstellation warten ---\r\ngelungene Sternkunde-Probe notwendig\r\n"
                    "1W20 Tage warten: -1\r\n3W20 Tage warten: -3"_s,
                    -3, 7, {.bf = 1, .kf = 0.334f}),
        check(QString(), u"Tagsüber"_s, u"Am Tag sind Geisterbeschwörungen um 7 erschwert "_s, 7, {.bf = 1}),
        signedTrack(u"Ort"_s, u"Affinität des Ortes: Dämonische Verseuchung / Reinheit / Kraftlinien usw. "_s, -7, 7,
                    {.bf = 1, .kf = 0.334f}),
        {.title = u"Kraftlinien"_s,
         .hint = u"Beschwörung - halbe Knotenstärke \r\northosphärischen Linien zählen doppelt "_s,
         .control = Control::Spin,
         .max = limits::kNodeStrength,
         .sideCaption = u"Knotenstärke (nur mit Kraftlinienmagie I)"_s,
         .output = Output::BK,
         .linear = {.bf = -0.5f}},
    };
}

// A row of buttons of a service, the first button the default.
RowDef serviceButtons(const QString &title, const QString &hint, QList<Button> buttons, form::AspFactors asp)
{
    return {.title = title,
            .hint = hint,
            .control = Control::Buttons,
            .buttons = std::move(buttons),
            .output = Output::Asp,
            .asp = asp};
}

// A spin edit of a service from 1 up, with its caption on the right.
RowDef serviceSpin(const QString &title, const QString &hint, int max, const QString &caption,
                    form::AspFactors asp)
{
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

QList<Service> makeServices()
{
    const QString alptraum = summoning::commonHint(u"Alptraum");
    const QString bereitstellung = u"Das Wesen benutzt eine seiner Fähigkeiten. \r\n10 Asp für einmaligen Einsatz "
                                   "\r\n+11 Asp für aufrechtzuerhaltende Fähigkeiten "_s;
    const QString bewegung = summoning::commonHint(u"Bewegung");
    const QString infektion = summoning::commonHint(u"Infektion");
    const QString kampf = summoning::commonHint(u"Kampf");
    const QString element = summoning::commonHint(u"Kontrolle über Element");
    const QString wesen = u"Der Geist kontrolliert andere Wesen \r\n"
                          "7 Asp + 7 Asp Basiskosten für TaW (Wesenskontrolle) Wesen "_s;
    const QString lasten = summoning::commonHint(u"Lastentransport");
    const QString schutz = summoning::commonHint(u"Schutz");
    const QString transport = u"Es können mehrere Personen getragen werden, wenn das Wesen dazu körperlich in der Lage "
                              "ist \r\n11 Asp (19 ohne den Beschwörer) + 4 AsP pro GS Meilen und Person"_s;
    const QString verfuehrung = u"Das Wesen benötigt eine Verführen-Probe +MR, um ein Opfer zu fast beliebigen "
                                "Aktionen zu bringen \r\n7 Asp + 4 Asp pro W6 Tage "_s;
    const QString wahnsinn = summoning::commonHint(u"Wahnsinn");
    const QString zauber = summoning::commonHint(u"Zauber");
    const QString suche = u"Suche nach einer bekannten Person oder einem bekannten Gegenstand \r\n"
                          "4/15/62 AsP (klein/mittel/kethmorweit) \r\n+7/17/27 AsP (nah/mittelfern/fern)"_s;

    return {
        {.name = u"Alptraum"_s,
         .hint = alptraum,
         .rows = {serviceButtons(u"Art"_s, alptraum, {{u"Alpdruck"_s, 7}, {u"Alptraumwelt"_s, 13}}, constant(1))}},
        {.name = u"Beratung"_s,
         .hint = kHintBeratung,
         .basis = 2,
         .rows = {{.title = u"Komplexität"_s,
                   .hint = kHintBeratung,
                   .control = Control::Track,
                   .max = 5,
                   .captions = TrackCaptions::Alternating,
                   .trackCaptions = {u"Garadan"_s, u"Rätsel"_s, u"Milit. Rat"_s, u"Zwietracht säen"_s, u"Lehrmeister"_s,
                                     u"Geheimwissen"_s},
                   .bTable = {4, 6, 9, 12, 15, 17},
                   .kTable = {4, 6, 9, 12, 15, 17},
                   .output = Output::Asp,
                   .asp = base(1)}}},
        {.name = u"Bereitstellung von Fähigkeiten"_s,
         .hint = bereitstellung,
         .basis = 1,
         .fixkosten = 11,
         .basiskosten = 10,
         .rows = {{.title = u"Einsatz"_s,
                   .hint = bereitstellung,
                   .control = Control::Buttons,
                   .buttons = {{u"Einmalig"_s, 0}, {u"Aufrechterhalten"_s, 1}}}}},
        {.name = u"Besessenheit"_s,
         .hint = summoning::commonHint(u"Besessenheit"),
         .basis = 2,
         .fixkosten = 7,
         .basiskosten = 5},
        {.name = u"Bewegung"_s,
         .hint = bewegung,
         .rows = {serviceSpin(u"Entfernung"_s, bewegung, limits::kAsp, u"x GS Meilen"_s, constant(1))}},
        {.name = u"Diebstahl"_s,
         .hint = u"Wesen stiehlt ein Objekt. Muss das Objekt noch gesucht werden, siehe Suchen und Stehlen. \r\n"
                 "7 Asp "_s,
         .basis = 2,
         .basiskosten = 7},
        {.name = u"Infektion"_s,
         .hint = infektion,
         .rows = {serviceSpin(u"Stufe"_s, infektion, limits::kLevel, u"Stufe der Krankheit"_s, constant(1))}},
        {.name = u"Kampf"_s,
         .hint = kampf,
         .basis = 0,
         .rows = {{.title = u"Gegner"_s,
                   .hint = kampf,
                   .control = Control::Spin,
                   .min = 1,
                   .max = limits::kCount,
                   .value = 1,
                   .output = Output::Asp,
                   .func = KampfAsp,
                   .id = KampfGegner},
                  {.hint = kampf,
                   .control = Control::Check,
                   .caption = u"Unbegrenzt viele Gegner"_s,
                   .checked = 49,
                   .output = Output::Asp,
                   .asp = base(1),
                   .id = KampfEndlos}}},
        {.name = u"Kontrolle über Element"_s,
         .hint = element,
         .basis = 1,
         .rows = {serviceButtons(u"Stärke"_s, element, {{u"leicht"_s, 5}, {u"mittel"_s, 11}, {u"schwer"_s, 23}},
                                 base(1)),
                  {.title = u"Reichweite"_s,
                   .hint = element,
                   .control = Control::Check,
                   .caption = u"5 Rechtmeilen kontrollieren"_s,
                   .checked = 5,
                   .unchecked = 1,
                   .output = Output::Asp,
                   .asp = factor(1)}}},
        {.name = u"Kontrolle über Wesen"_s,
         .hint = wesen,
         .basis = 1,
         .fixkosten = 7,
         .basiskosten = 7,
         .rows = {serviceSpin(u"Anzahl"_s, wesen, limits::kCount, u"x TaW Wesen"_s, base(7))}},
        {.name = u"Kopfschmerzen"_s, .hint = summoning::commonHint(u"Kopfschmerzen"), .basis = 4, .basiskosten = 4},
        {.name = u"Körperliche Hilfe"_s,
         .hint = summoning::commonHint(u"Körperliche Hilfe"),
         .basis = 1,
         .fixkosten = 4,
         .basiskosten = 3},
        {.name = u"Lastentransport"_s,
         .hint = lasten,
         .fixkosten = 7,
         .rows = {serviceSpin(u"Strecke"_s, lasten, limits::kAsp, u"x GS Meilen"_s, constant(2))}},
        {.name = u"Schutz"_s,
         .hint = schutz,
         .basis = 0,
         .basiskosten = 2,
         .rows = {serviceSpin(u"Angreifer"_s, schutz, limits::kCount, u"Angreifer"_s, constant(6))}},
        {.name = u"Spionage"_s, .hint = summoning::commonHint(u"Spionage"), .basis = 1, .basiskosten = 7},
        {.name = u"Suche"_s,
         .hint = suche,
         .rows = {serviceButtons(u"Suchbereich"_s,
                                 u"klein: 1 Rechtmeile, 4 Asp \r\nmittel: 9 Rechtmeilen, 15 Asp \r\n"
                                 "kethmorweit: 62 Asp "_s,
                                 {{u"klein"_s, 4}, {u"mittel"_s, 15}, {u"kethmorweit"_s, 62}}, constant(1)),
                  serviceButtons(u"Entfernung"_s,
                                 u"nah: 1 Meile, 7 Asp \r\nmittelfern: 10 Meilen, 17 Asp \r\n"
                                 "fern: mehr als 10 Meilen, 27 Asp "_s,
                                 {{u"nah"_s, 7}, {u"mittelfern"_s, 17}, {u"fern"_s, 27}}, constant(1))}},
        {.name = u"Transport"_s,
         .hint = transport,
         .rows = {serviceButtons(u"Beschwörer"_s, transport, {{u"mit Beschwörer"_s, 11}, {u"ohne Beschwörer"_s, 19}},
                                 constant(1)),
                  serviceSpin(u"Anzahl"_s, transport, limits::kAsp, u"GS Meilen * Personen"_s, constant(4))}},
        {.name = u"Verführung"_s,
         .hint = verfuehrung,
         .fixkosten = 7,
         .rows = {serviceSpin(u"Dauer"_s, verfuehrung, limits::kCount, u"W6 Tage"_s, constant(4))}},
        {.name = u"Vernichtung"_s, .hint = summoning::commonHint(u"Vernichtung"), .fixkosten = 27},
        {.name = u"Wache"_s, .hint = summoning::commonHint(u"Wache"), .basis = 4, .basiskosten = 15},
        {.name = u"Wahnsinn"_s,
         .hint = wahnsinn,
         .rows = {{.title = u"Dauer"_s,
                   .hint = wahnsinn,
                   .control = Control::Check,
                   .caption = u"Permanente Wirkung"_s,
                   .checked = 69,
                   .output = Output::Asp,
                   .asp = constant(1),
                   .id = WahnsinnPermanent},
                  {.hint = wahnsinn,
                   .control = Control::Spin,
                   .min = 1,
                   .max = limits::kCount,
                   .value = 1,
                   .sideCaption = u"Tage"_s,
                   .output = Output::Asp,
                   .asp = constant(7),
                   .id = WahnsinnTage}}},
        {.name = u"Warte"_s, .hint = summoning::commonHint(u"Warte"), .basis = 2, .basiskosten = 1},
        {.name = u"Zauber"_s,
         .hint = zauber,
         .rows = {serviceSpin(u"Zauberkosten"_s, zauber, limits::kAsp, u"Asp"_s, constant(1))}},
        {.name = u"Zurückschicken"_s, .hint = summoning::commonHint(u"Zurückschicken")},
        {.name = kOwnService,
         .hint = summoning::commonHint(kOwnService),
         .rows = {serviceSpin(u"Kosten"_s, summoning::commonHint(kOwnService), limits::kAsp, u"Asp"_s, constant(1))}},
    };
}

struct Form {
    QList<Section> sections;
    QList<RowDef> rows;
};

const Form &form()
{
    static const Form f = [] {
        Form form;
        auto add = [&form](const QString &name, int capacity, const QList<RowDef> &rows) {
            form.sections.append({.name = name,
                                  .capacity = capacity,
                                  .firstRow = int(form.rows.size()),
                                  .rowCount = int(rows.size())});
            form.rows += rows;
        };
        add(u"Geist"_s, 4, geistRows());
        // Each service's rows follow the general ones and carry its number:
        // its place in the catalogue, the own service's after the combined ones.
        QList<RowDef> dienst = generalServiceRows();
        const QList<Service> &catalogue = services();
        for (int n = 0; n < catalogue.size(); ++n) {
            const bool own = n == catalogue.size() - 1;
            for (RowDef row : catalogue[n].rows) {
                row.tag = own ? n + int(combinedServices().size()) : n;
                dienst += row;
            }
        }
        add(u"Dienst"_s, 50, dienst);
        add(u"Modifikationen"_s, 4, modificationRows());
        add(u"Ausrüstung"_s, 11, equipmentRows());
        add(u"Beschwörer"_s, 4, summonerRows());
        add(u"Äußere Einflüsse"_s, 5, outsideRows());
        return form;
    }();
    return f;
}

} // namespace

const QList<Service> &services()
{
    static const QList<Service> list = makeServices();
    return list;
}

const QList<Section> &sections()
{
    return form().sections;
}

const QList<RowDef> &rows()
{
    return form().rows;
}

int serviceSection()
{
    return 1;
}

} // namespace geister
