// The invocation tab as data: its sections and rows, the services a demon can
// render with their rows, and the archdemons' domains.

#include "summoning/dienste.h"
#include "summoning/inputlimits.h"
#include "summoning/invocatiorules.h"

#include <QStringList>

namespace invocation {

using namespace Qt::StringLiterals;
using form::Button;
using form::Control;
using form::Output;
using form::RowDef;
using form::TrackCaptions;
namespace limits = summoning::limits;

const QString kOwnService = u"Eigener..."_s;

namespace {

const QString kHintSpell = u"Der Zauber, mit dem der Dämon gerufen werden soll. \r\n"
                           "Invocatio Minor: 5Akt, nur niedere Dämonen \r\n"
                           "Invocatio Major: 40Akt, niedere und gehörnte Dämonen \r\n"
                           "Invocatio Integra: BS Stunden, ZfW+7 "_s;
const QString kHintPreparation = u"Beim Invocatio Integra kann der Beschwörungsplatz einen Tag lang vorbereitet "
                                 "werden. \r\nDie Beschwörung ist dann um TaP*/2 der Proben erleichtert. \r\n"
                                 "Achtung! Der wahre Name verändert die Erschwernis der Proben! "_s;
const QString kHintBlood = u"Beim Invocatio Integra können Blutopfer benutzt werden, die den ZfW erhöhen. \r\n"
                           "Tieropfer: ZfW+3 \r\nIntelligentes Wesen: ZfW+7"_s;
const QString kHintGift = u"Ein genehmes Geschenk bringt max. -2. Nicht genehme Geschenke erschweren die Probe um "
                          "max. +7. \r\nFür Beschwörung und Kontrolle werden verschiedene Geschenke benötigt. "_s;
const QString kHintClothes = u"Korrekte Kleidung je nach Tradition erleichtert die Proben um bis zu 2 Punkte. \r\n"
                             "(schwarze Beschwörerrobe und keine Schuhe bei Gildenmagiern) "_s;
const QString kHintBindung = u"Bindet einen Dämon, benötigt SF Dämonenbindung I/II \r\n"
                             "Gesinnung +3 bei Bindung an Ort \r\nGesinnung +6 bei Bindung an Person \r\n"
                             "Gesinnung +9 bei Bindung an Gegenstand \r\n2 Asp "_s;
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

// 0, step, 2 step, ... as captions.
QStringList multiples(int count, int step)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QString::number(i * step);
    return l;
}

QList<RowDef> ritualRows()
{
    return {
        {.hint = kHintSpell,
         .control = Control::BigButtons,
         .buttons = {{u"Invocatio Minor"_s, 1, u"Invocatio Minor (MU/MU/CH): 11 (9) Asp, 5Akt "_s},
                     {u"Invocatio Maior"_s, 2, u"Invocatio Major (MU/MU/CH): 19 (11) Asp, 40Akt "_s},
                     {u"Invocatio Integra"_s, 3, u"Invocatio Integra (MU/MU/CH): 19 (7) Asp, BS Stunden, ZfW+7 "_s}},
         .output = Output::Zfw,
         .func = RitualZfw,
         .id = Zauber},
        {.title = u"Vorbereitung (1 Tag)"_s,
         .hint = kHintPreparation,
         .control = Control::Spin,
         .min = -1,
         .max = limits::kTapStar,
         .sideCaption = u"TaP* Malen/Zeichnen +"_s,
         .output = Output::BK,
         .func = Vorbereitung,
         .id = Malen},
        {.hint = kHintPreparation,
         .control = Control::Spin,
         .min = -1,
         .max = limits::kTapStar,
         .sideCaption = u"TaP* Magiekunde +"_s,
         .output = Output::BK,
         .func = Vorbereitung,
         .id = Magie},
        {.title = u"Blutopfer"_s,
         .hint = kHintBlood,
         .control = Control::Buttons,
         .buttons = {{u"Keines"_s, 0}, {u"Tier"_s, 3}, {u"Intelligenter"_s, 7}},
         .output = Output::Zfw,
         .zfw = 1,
         .id = Opfer},
    };
}

QList<RowDef> wesenRows()
{
    return {
        {.title = u"Dämon"_s,
         .control = Control::Combo,
         .belowCaption = QString(),
         .output = Output::BK,
         .func = DemonRow,
         .id = Daemon},
        {.title = u"Anzahl"_s,
         .hint = u"Es können mehrere gleiche Wesen gerufen werden. Die Beschwörungsprobe ist dabei zusätzlich \r\n"
                 "um die Anzahl erschwert, jedes Wesen muss einzeln kontrolliert und bezahlt werden. "_s,
         .control = Control::Spin,
         .min = 1,
         .max = limits::kBeings,
         .value = 1,
         .output = Output::BK,
         .func = AnzahlRow,
         .id = Anzahl},
        {.title = u"Rudel"_s,
         .hint = u"Beim Beschwören mehrerer Dämonen sind nur eine Kontrollprobe und einfache Dienstkosten "
                 "erforderlich. \r\nKontrollprobe + Anzahl \r\nBasiskosten + 2*Anzahl "_s,
         .control = Control::Check,
         .caption = u"Eigenschaft Rudel benutzen"_s,
         .checked = 1,
         .id = Rudel},
        {.title = u"Wahrer Name"_s,
         .hint = u"Ein wahrer Name des zu rufenden Wesens. Ohne Name ist die Beschwörung \r\num 7 Punkte "
                 "erschwert, beim Integra nicht möglich. \r\nBeschwörung -Qualität \r\nKontrolle -1/3 Qualität"_s,
         .control = Control::Track,
         .min = 0,
         .max = 7,
         .captions = TrackCaptions::Numbers,
         .firstCaption = u"Keiner"_s,
         .firstValue = -7,
         .output = Output::BK,
         .linear = {.bf = -1, .kf = -0.334f, .kbl = -2, .kbh = 0},
         .id = WahrerName},
    };
}

// The rows every service shares, before the services' own rows.
QList<RowDef> generalServiceRows()
{
    return {
        {.title = u"Dienst"_s,
         .control = Control::Combo,
         .sideCaption = u"(Sonderdienst)"_s,
         .output = Output::Custom,
         .func = DienstRow,
         .id = Dienst,
         .tag = -3},
        {.title = u"Bindung"_s,
         .hint = kHintBindung,
         .control = Control::Buttons,
         .buttons = {{u"Normal"_s, 0}, {u"Gebunden"_s, 1}, {u"Manifestiert"_s, 2}},
         .output = Output::Asp,
         .func = BindungRow,
         .id = Bindung,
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
         .trackCaptions = basisdauerCaptions(),
         .bTable = positions(9),
         .kTable = positions(9),
         .output = Output::Custom,
         .func = BasiszeitRow,
         .id = Basiszeit,
         .tag = -1},
        {.title = u"Dauer"_s,
         .hint = u"Die Dauer des Dienstes erschwert die Kontrolle, wenn der Dämon nicht gebunden/manifestiert "
                 "ist "_s,
         .control = Control::Track,
         .min = 0,
         .max = 4,
         .value = 1,
         .captions = TrackCaptions::Custom,
         .trackCaptions = {u"50KR"_s, u"1SR"_s, u"1 Stunde"_s, u"8 Stunden"_s, u"1 Tag"_s},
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
    return {
        {.title = u"höhere Kosten"_s,
         .hint = u"Je 20% erhöhte Dienstkosten erleichtern die Kontrolle um 1. "_s,
         .control = Control::Track,
         .max = 3,
         .captions = TrackCaptions::Custom,
         .trackCaptions = {u"+0%"_s, u"+20%"_s, u"+40%"_s, u"+60%"_s},
         .bTable = positions(4),
         .kTable = positions(4),
         .output = Output::Custom,
         .func = HoehereKosten},
        {.title = u"ZfP* => Kontrolle"_s,
         .hint = u"Je 3 ZfP* erleichtert die Kontrolle für alle Dienste um 1, max. 7. "_s,
         .control = Control::Track,
         .max = 7,
         .captions = TrackCaptions::Custom,
         .trackCaptions = multiples(8, 3),
         .bTable = positions(8),
         .kTable = positions(8),
         .output = Output::Custom,
         .func = ZfpKontrolle},
        {.title = u"ZfP* => Kosten"_s,
         .hint = u"3 ZfP* senken die Kosten eines Dienstes um 10%. "_s,
         .control = Control::Track,
         .max = 5,
         .captions = TrackCaptions::Custom,
         .trackCaptions = multiples(6, 3),
         .bTable = positions(6),
         .kTable = positions(6),
         .output = Output::Custom,
         .func = ZfpKosten},
    };
}

// A book of the equipment: a check box without a title, ticked value 1.
RowDef book(const QString &caption, const QString &hint, form::Linear linear, int func = 0)
{
    return {.hint = hint,
            .control = Control::Check,
            .caption = caption,
            .checked = 1,
            .output = Output::BK,
            .linear = linear,
            .func = func};
}

QList<RowDef> equipmentRows()
{
    return {
        {.title = u"Bannschwert"_s,
         .hint = u"Ein Bannschwert erleichtert Beschwörung und Kontrolle um 1 "_s,
         .control = Control::Check,
         .caption = u"Bannschwert vorhanden"_s,
         .checked = -1,
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 1}},
        {.title = u"Beschwörungskerzen"_s,
         .hint = u"Beschwörungskerzen erleichtern Beschwörung und Kontrolle abhängig von ihrer Qualität. "_s,
         .control = Control::Track,
         .max = 6,
         .captions = TrackCaptions::Custom,
         .trackCaptions = {u"Keine"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s},
         .bTable = {0, 0, -1, 0, -1, -2, -3},
         .kTable = {0, 0, 0, -1, -1, -2, -3},
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 1}},
        {.title = u"Geschenk\r\n(Beschwörung)"_s,
         .hint = kHintGift,
         .control = Control::Track,
         .min = -7,
         .max = 7,
         .captions = TrackCaptions::SignedNumbers,
         .output = Output::BK,
         .linear = {.bf = 1}},
        {.title = u"Geschenk\r\n(Kontrolle)"_s,
         .hint = kHintGift,
         .control = Control::Track,
         .min = -7,
         .max = 7,
         .captions = TrackCaptions::SignedNumbers,
         .output = Output::BK,
         .linear = {.kf = 1}},
        {.title = u"Kleidung"_s,
         .hint = kHintClothes,
         .control = Control::Buttons,
         .buttons = {{u"-0"_s, 0}, {u"-1"_s, -1}, {u"-2"_s, -2}},
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 1}},
        {.title = u"Zauberkreide"_s,
         .hint = u"Zauberkreide erleichtert die Proben je nach Qualität. "_s,
         .control = Control::Track,
         .max = 7,
         .captions = TrackCaptions::Custom,
         .trackCaptions = {u"Keine"_s, u"M"_s, u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s},
         .bTable = {0, 3, -1, 0, -1, -1, -2, -3},
         .kTable = {0, 3, 0, 0, 0, -1, -1, -2},
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 1}},
        {.title = u"Bücher"_s,
         .hint = u"Beschwörung -1 "_s,
         .control = Control::Check,
         .caption = u"Das Arcanum"_s,
         .checked = 1,
         .output = Output::BK,
         .linear = {.bf = -1}},
        book(u"Chimären und Hybriden"_s,
             u"oder: \"Vom Leben in seinen natürlichen und übernatürlichen Formen\" \r\n"
             "Beschwörung -1, Beherrschung -1 für Asfalothdämonen "_s,
             {}, Chimaeren),
        book(u"Codex Daemonis"_s, u"Beschwörung, Beherrschung -1 "_s, {.bf = -1, .kf = -1}),
        book(u"Codex Dimensionis"_s, u"Beherrschung -1 bei gut erhaltenen Exemplaren "_s, {.kf = -1}),
        book(u"Ma\u2019zakaroth Schamaschtu"_s, u"Beschwörung -2, Beherrschung -1 "_s, {.bf = -2, .kf = -1}),
        book(u"Metaspekulative Dämonologie"_s, u"Beherrschung -2 für Asfaloth- und Amazerothdämonen "_s, {},
             Metaspekulativ),
        book(u"Philosophica Magica"_s,
             u"Beschwörung, Beherrschung -1, wenn der Beschwörer die Philosophie akzeptiert. "_s,
             {.bf = -1, .kf = -1}),
    };
}

QList<RowDef> summonerRows()
{
    return {
        {.title = u"Affinität"_s,
         .hint = u"Affinität zu Dämonen erleichtert die Kontrolle um 3 Punkte "_s,
         .control = Control::Check,
         .caption = u"Affinität zu Dämonen"_s,
         .checked = 3,
         .output = Output::BK,
         .linear = {.kf = -1}},
        {.title = u"Blutmagie"_s,
         .hint = u"Blutmagie erschwert die Kontrolle um 2 Punkte. "_s,
         .control = Control::Check,
         .caption = u"Beschwörer nutzt Blutmagie"_s,
         .checked = 2,
         .output = Output::BK,
         .linear = {.kf = 1}},
        {.title = u"Sonderfertigkeiten"_s,
         .hint = u"- Die Dienste von gebundenen oder manifestierten Dämonen sind verbilligt. \r\n"
                 "- Die Modifikation \"ZfP* => Kosten senken\" senkt auch die Basiskosten "_s,
         .control = Control::Check,
         .caption = u"Höhere Dämonenbindung"_s,
         .checked = 1,
         .output = Output::Asp,
         .func = HoehereBindungRow,
         .id = HoehereBindung},
        {.title = u"Paktierer (Kreis)"_s,
         .hint = u"Paktierer erhalten Erleichterungen, wenn sie einen Dämonen ihrer Domäne beschwören. \r\n"
                 "Beschwörung - Kreis der Verdammnis\r\nKontrolle - 3 - Kreis der Verdammnis"_s,
         .control = Control::Track,
         .max = 7,
         .captions = TrackCaptions::Numbers,
         .firstCaption = u"-"_s,
         .firstValue = -3,
         .output = Output::BK,
         .linear = {.bf = -1, .kf = -1, .ks = -3, .bbl = -7, .bbh = 0}},
    };
}

QList<RowDef> outsideRows()
{
    return {
        {.title = u"Zeit (Sterne)"_s,
         .hint = u"Sternenkonstellation, normalerweise zwischen -3 und +3 \r\n"
                 "Beschwörung +/-Wert, Kontrolle +/- 1/3 des Wertes\r\n\r\n"
                 "--- Auf Sternenkonstellation warten ---\r\ngelungene Sternkunde-Probe notwendig\r\n"
                 "1W20 Tage warten: -1\r\n3W20 Tage warten: -3"_s,
         .control = Control::Track,
         .min = -3,
         .max = 7,
         .captions = TrackCaptions::SignedNumbers,
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 0.334f}},
        {.title = u"Ort"_s,
         .hint = u"Dämonische Verseuchung / Reinheit / Kraftlinien usw. \r\nOrt elementarer Reinheit: +4\r\n"
                 "Passende Pforte des Grauens: -6"_s,
         .control = Control::Track,
         .min = -7,
         .max = 7,
         .captions = TrackCaptions::SignedNumbers,
         .output = Output::BK,
         .linear = {.bf = 1, .kf = 0.334f}},
        {.title = u"Kraftlinien"_s,
         .hint = u"Beschwörung - halbe Knotenstärke \r\northosphärischen Linien zählen doppelt "_s,
         .control = Control::Spin,
         .max = limits::kNodeStrength,
         .sideCaption = u"Knotenstärke (nur mit Kraftlinienmagie I)"_s,
         .output = Output::BK,
         .linear = {.bf = -0.5f}},
        {.title = u"Limbus"_s,
         .hint = u"Im Limbus ist Beschwörung und Beherrschung um 2 Punkte erleichtert. \r\n"
                 "Dämonen der Domänen Belhalhar, Charyptoroth, Thargunitoth, Belshirash, Asfaloth, Agrimoth und "
                 "Belkelel sind um 6 erleichtert. "_s,
         .control = Control::Check,
         .caption = u"Im Limbus beschwören"_s,
         .checked = 1,
         .output = Output::BK,
         .func = LimbusRow},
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
RowDef serviceSpin(const QString &title, const QString &hint, int value, int max, const QString &caption,
                    form::AspFactors asp)
{
    return {.title = title,
            .hint = hint,
            .control = Control::Spin,
            .min = 1,
            .max = max,
            .value = value,
            .sideCaption = caption,
            .output = Output::Asp,
            .asp = asp};
}

QList<Service> makeServices()
{
    const QString alptraum = summoning::commonHint(u"Alptraum");
    const QString bereitstellung = u"Das Wesen benutzt eine seiner Fähigkeiten. \r\n10 Asp für einmaligen Einsatz "
                                   "(Schreckgestalt) \r\n+11 Asp für aufrechtzuerhaltende Fähigkeiten "
                                   "(Untotenaktivierung) "_s;
    const QString bewegung = summoning::commonHint(u"Bewegung");
    const QString gefolgschaft = u"Zusätzliche Dienste für gebundene/manifestierte Wesen. \r\n+5 pro Dienst. \r\n"
                                 "6 Asp für niedere, 10 Asp für gehörnte Dämonen "_s;
    const QString infektion = summoning::commonHint(u"Infektion");
    const QString kampf = summoning::commonHint(u"Kampf");
    const QString element = summoning::commonHint(u"Kontrolle über Element");
    const QString wesen = u"Der Dämon kontrolliert andere Wesen \r\n"
                          "7 Asp + 7 Asp Basiskosten für TaW (Wesenskontrolle) Wesen "_s;
    const QString lasten = summoning::commonHint(u"Lastentransport");
    const QString schutz = summoning::commonHint(u"Schutz");
    const QString transport = u"Es können mehrere Personen transportiert werden falls das Wesen dazu körperlich in "
                              "der Lage ist \r\n11 Asp (19 Asp ohne Beschwörer) +4 AsP pro GS Meilen und Person"_s;
    const QString verfuehrung = u"Das Wesen benötigt eine Verführen-Probe +MR, um ein Opfer zu fast beliebigen "
                                "Aktionen zu bringen 7 Asp + 4 Asp pro W6 Tage "_s;
    const QString wahnsinn = summoning::commonHint(u"Wahnsinn");
    const QString zauber = summoning::commonHint(u"Zauber");
    const QString suchbereich = u"klein: 1 Rechtmeile, 4 Asp \r\nmittel: 9 Rechtmeilen, 15 Asp \r\n"
                                "kethmorweit: 62 Asp "_s;
    const QString entfernung = u"nah: 1 Meile, 7 Asp \r\nmittelfern: 10 Meilen, 17 Asp \r\n"
                               "fern: mehr als 10 Meilen, 27 Asp "_s;

    return {
        {.name = u"Alptraum"_s,
         .hint = alptraum,
         .special = true,
         .rows = {serviceButtons(
             u"Art"_s, u"Alpdruck: 7 Asp\r\nAlptraumwelt: 13 Asp"_s,
             {{u"Alpdruck"_s, 7, u"MR-Probe, sonst Regeneration -1, Talente/Zauber +3 am nächsten Morgen \r\n7 Asp"_s},
              {u"Alptraumwelt"_s, 13,
               u"Alptraumwelt nach Wunsch des Beschwörers, das Opfer muss bereits schlafen \r\n13 Asp"_s}},
             constant(1))}},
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
         .special = true,
         .fixkosten = 11,
         .basiskosten = 10,
         .rows = {{.title = u"Einsatz"_s,
                   .hint = bereitstellung,
                   .control = Control::Buttons,
                   .buttons = {{u"Einmalig"_s, 0}, {u"Aufrechterhalten"_s, 1}},
                   .id = Einsatz}}},
        {.name = u"Besessenheit"_s,
         .hint = summoning::commonHint(u"Besessenheit"),
         .basis = 2,
         .special = true,
         .fixkosten = 7,
         .basiskosten = 5},
        {.name = u"Bewegung"_s,
         .hint = bewegung,
         .special = true,
         .rows = {serviceSpin(u"Entfernung"_s, bewegung, 1, limits::kAsp, u"x GS Meilen"_s, constant(1))}},
        {.name = u"Bindung"_s,
         .hint = kHintBindung,
         .basis = 5,
         .noDauer = true,
         .noGesinnung = true,
         .special = true,
         .basiskosten = 2,
         .rows = {{.title = u"Bindung an"_s,
                   .hint = kHintBindung,
                   .control = Control::Buttons,
                   .buttons = {{u"Ort"_s, 3}, {u"Person"_s, 6}, {u"Gegenstand"_s, 9}},
                   .output = Output::BK,
                   .linear = {.kf = 1}}}},
        {.name = u"Diebstahl"_s,
         .hint = u"Wesen stiehlt ein Objekt. Muss das Objekt noch gesucht werden, siehe Suchen und Stehlen. \r\n"
                 "7 Asp "_s,
         .basis = 2,
         .basiskosten = 7},
        {.name = u"Gefolgschaft"_s,
         .hint = gefolgschaft,
         .rows = {{.title = u"Dienste"_s,
                   .hint = gefolgschaft,
                   .control = Control::Spin,
                   .min = 1,
                   .max = limits::kLevel,
                   .value = 2,
                   .output = Output::BK,
                   .linear = {.kf = 5}}}},
        {.name = u"Infektion"_s,
         .hint = infektion,
         .rows = {serviceSpin(u"Stufe"_s, infektion, 1, limits::kLevel, u"Stufe der Krankheit"_s, constant(1))}},
        {.name = u"Kampf"_s,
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
         .rows = {serviceSpin(u"Anzahl"_s, wesen, 1, limits::kCount, u"x TaW Wesen"_s, base(7))}},
        {.name = u"Kopfschmerzen"_s, .hint = summoning::commonHint(u"Kopfschmerzen"), .basis = 4, .basiskosten = 4},
        {.name = u"Körperliche Hilfe"_s,
         .hint = summoning::commonHint(u"Körperliche Hilfe"),
         .basis = 1,
         .special = true,
         .fixkosten = 4,
         .basiskosten = 3},
        {.name = u"Lastentransport"_s,
         .hint = lasten,
         .fixkosten = 7,
         .rows = {serviceSpin(u"Strecke"_s, lasten, 1, limits::kAsp, u"x GS Meilen"_s, constant(2))}},
        {.name = u"Manifestation"_s,
         .hint = u"Dämon wird manifestiert und verschwindet nicht nach Erfüllung der Dienste. \r\n"
                 "Benötigt SF Dämonenbindung I/II \r\n10 Asp"_s,
         .noDauer = true,
         .noGesinnung = true},
        {.name = u"Paktvermittlung"_s,
         .hint = u"Der Dämon stellt eine Verbindung zu seinem Erzdämon her. \r\n"
                 "Die Kontrolle ist je nach Erzdämon erschwert (siehe Regelwerk, Paktvermittlung) \r\n7 Asp "_s,
         .alwaysAvailable = true,
         .fixkosten = 7},
        {.name = u"Schutz"_s,
         .hint = schutz,
         .basis = 0,
         .basiskosten = 2,
         .rows = {serviceSpin(u"Angreifer"_s, schutz, 1, limits::kCount, u"Angreifer"_s, constant(6))}},
        {.name = u"Spionage"_s, .hint = summoning::commonHint(u"Spionage"), .basis = 1, .basiskosten = 7},
        {.name = u"Suche"_s,
         .hint = u"Suche nach einer bekannten Person oder Gegenstand \r\n4/15/62 AsP (klein/mittel/kethmorweit) \r\n"
                 "+7/17/27 AsP (nah/mittelfern/fern)"_s,
         .rows = {serviceButtons(u"Suchbereich"_s, suchbereich,
                                 {{u"klein"_s, 4}, {u"mittel"_s, 15}, {u"kethmorweit"_s, 62}}, constant(1)),
                  serviceButtons(u"Entfernung"_s, entfernung, {{u"nah"_s, 7}, {u"mittelfern"_s, 17}, {u"fern"_s, 27}},
                                 constant(1))}},
        {.name = u"Transport"_s,
         .hint = transport,
         .rows = {serviceButtons(u"Beschwörer"_s, transport, {{u"mit Beschwörer"_s, 11}, {u"ohne Beschwörer"_s, 19}},
                                 constant(1)),
                  serviceSpin(u"Anzahl"_s, transport, 1, limits::kAsp, u"GS Meilen * Personen"_s, constant(4))}},
        {.name = u"Verführung"_s,
         .hint = verfuehrung,
         .fixkosten = 7,
         .rows = {serviceSpin(u"Dauer"_s, verfuehrung, 1, limits::kCount, u"W6 Tage"_s, constant(4))}},
        {.name = u"Vernichtung"_s, .hint = summoning::commonHint(u"Vernichtung"), .fixkosten = 27},
        {.name = u"Wache"_s, .hint = summoning::commonHint(u"Wache"), .basis = 4, .special = true, .basiskosten = 15},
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
        {.name = u"Warte"_s, .hint = summoning::commonHint(u"Warte"), .basis = 2, .special = true, .basiskosten = 1},
        {.name = u"Zauber"_s,
         .hint = zauber,
         .rows = {serviceSpin(u"Zauberkosten"_s, zauber, 1, limits::kAsp, u"Asp"_s, constant(1))}},
        {.name = u"Zurückschicken"_s, .hint = summoning::commonHint(u"Zurückschicken"), .special = true},
        {.name = kOwnService,
         .hint = summoning::commonHint(kOwnService),
         .alwaysAvailable = true,
         .rows = {serviceSpin(u"Kosten"_s, summoning::commonHint(kOwnService), 1, limits::kAsp, u"Asp"_s,
                              constant(1))}},
    };
}

} // namespace

const QList<Service> &services()
{
    static const QList<Service> list = makeServices();
    return list;
}

const QList<Domain> &domains()
{
    // The archdemons' domains whose demons the rules treat apart; every other
    // domain has the defaults.
    static const QList<Domain> list = {
        {.name = u"Agrimoth"_s, .limbus = true},
        {.name = u"Amazeroth"_s, .pactControl = 5, .metaspekulativ = true},
        {.name = u"Asfaloth"_s, .limbus = true, .chimaeren = true, .metaspekulativ = true},
        {.name = u"Belhalhar"_s, .pactControl = 3, .limbus = true},
        {.name = u"Belkelel"_s, .pactControl = 3, .limbus = true},
        {.name = u"Belshirash"_s, .limbus = true},
        {.name = u"Belzhorash"_s, .pactControl = 5},
        {.name = u"Blakharaz"_s, .pactControl = 3},
        {.name = u"Charyptoroth"_s, .limbus = true},
        {.name = u"Lolgramoth"_s, .pactControl = 5},
        {.name = u"Tasfarelel"_s, .pactControl = 3},
        {.name = u"Thargunitoth"_s, .pactControl = 5, .limbus = true},
    };
    return list;
}

namespace {

struct Form {
    QList<Section> sections;
    QList<RowDef> rows;
};

const Form &form()
{
    static const Form f = [] {
        Form form;
        auto add = [&form](const QString &name, int capacity, const QList<RowDef> &rows) {
            form.sections.append({.name = name, .capacity = capacity, .firstRow = int(form.rows.size()),
                                  .rowCount = int(rows.size())});
            form.rows += rows;
        };
        add(u"Ritual"_s, 4, ritualRows());
        add(u"Wesen"_s, 4, wesenRows());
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
        add(u"Modifikationen"_s, 3, modificationRows());
        add(u"Ausrüstung"_s, 13, equipmentRows());
        add(u"Beschwörer"_s, 4, summonerRows());
        add(u"Äußere Einflüsse"_s, 4, outsideRows());
        return form;
    }();
    return f;
}

} // namespace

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
    return 2;
}

} // namespace invocation
