// The invocation tab as data: its own rows beside the ones it shares with the
// spirit tab, the services a demon can render, and the archdemons' domains.

#include "summoning/dienstetables.h"
#include "summoning/inputlimits.h"
#include "summoning/invocatiorules.h"

#include <algorithm>

namespace invocation {

using namespace Qt::StringLiterals;
using form::Control;
using form::Output;
using form::RowDef;
using summoning::Service;
using summoning::Wording;
namespace limits = summoning::limits;

namespace {

// Shared by the spell row and the preparation rows' neighbours only as the row's hint; each spell
// button carries its own hint, which the section builder prefers over the row's.
const QString kHintSpell = u"Der Zauber, mit dem der Dämon gerufen werden soll. \r\n"
                           "Invocatio Minor: 5Akt, nur niedere Dämonen \r\n"
                           "Invocatio Major: 40Akt, niedere und gehörnte Dämonen \r\n"
                           "Invocatio Integra: BS Stunden, ZfW+7 "_s;
const QString kHintPreparation = u"Beim Invocatio Integra kann der Beschwörungsplatz einen Tag lang vorbereitet "
                                 "werden. \r\nDie Beschwörung ist dann um TaP*/2 der Proben erleichtert. \r\n"
                                 "Achtung! Der wahre Name verändert die Erschwernis der Proben! "_s;
const QString kHintBlood = u"Beim Invocatio Integra können Blutopfer benutzt werden, die den ZfW erhöhen. \r\n"
                           "Tieropfer: ZfW+3 \r\nIntelligentes Wesen: ZfW+7"_s;
const QString kHintBindung = u"Bindet einen Dämon, benötigt SF Dämonenbindung I/II \r\n"
                             "Gesinnung +3 bei Bindung an Ort \r\nGesinnung +6 bei Bindung an Person \r\n"
                             "Gesinnung +9 bei Bindung an Gegenstand \r\n2 Asp "_s;

// The four rows of the section "Ritual". compute() finds them by their id, not by position, so
// their order here only decides what the user sees.
QList<RowDef> ritualRows()
{
    // The preparation rows share one row function and are told apart by their ids (Malen, Magie).
    // The second row has no title, so it reads as a continuation of the first. "Blutopfer" has no
    // row function: per the header, a row without one follows its factors, here zfw 1 on the
    // chosen button's value (0, 3 or 7).
    return {
        {.hint = kHintSpell,
         .control = Control::BigButtons,
         .buttons = {{u"Invocatio Minor"_s, 1, u"Invocatio Minor (MU/MU/CH): 11 (9) Asp, 5Akt "_s},
                     {u"Invocatio Maior"_s, 2, u"Invocatio Major (MU/MU/CH): 19 (11) Asp, 40Akt "_s},
                     {u"Invocatio Integra"_s, 3, u"Invocatio Integra (MU/MU/CH): 19 (7) Asp, BS Stunden, ZfW+7 "_s}},
         .output = Output::Zfw,
         .func = func::RitualZfw,
         .id = row::Zauber},
        {.title = u"Vorbereitung (1 Tag)"_s,
         .hint = kHintPreparation,
         .control = Control::Spin,
         .min = -1,
         .max = limits::kTapStar,
         .sideCaption = u"TaP* Malen/Zeichnen +"_s,
         .output = Output::BK,
         .func = func::Vorbereitung,
         .id = row::Malen},
        {.hint = kHintPreparation,
         .control = Control::Spin,
         .min = -1,
         .max = limits::kTapStar,
         .sideCaption = u"TaP* Magiekunde +"_s,
         .output = Output::BK,
         .func = func::Vorbereitung,
         .id = row::Magie},
        {.title = u"Blutopfer"_s,
         .hint = kHintBlood,
         .control = Control::Buttons,
         .buttons = {{u"Keines"_s, 0}, {u"Tier"_s, 3}, {u"Intelligenter"_s, 7}},
         .output = Output::Zfw,
         .zfw = 1,
         .id = row::Opfer},
    };
}

// "Wahrer Name", which the rules read.
RowDef trueName()
{
    // The shared row gets this tab's id so that compute() and chooseDemon() can find it and reset
    // it when another demon is chosen.
    RowDef def = summoning::trueNameRow(Wording::Demons);
    def.id = row::WahrerName;
    return def;
}

// The demon combo sets belowCaption to an empty but present string. The builder then still makes a
// caption label below the combo, one line high, for compute() to fill. "Rudel" is ticked as 1 and
// has no row function of its own.
QList<RowDef> wesenRows()
{
    return {
        {.title = u"Dämon"_s,
         .control = Control::Combo,
         .belowCaption = QString(),
         .output = Output::BK,
         .func = func::Demon,
         .id = row::Daemon},
        {.title = u"Anzahl"_s,
         .hint = u"Es können mehrere gleiche Wesen gerufen werden. Die Beschwörungsprobe ist dabei zusätzlich \r\n"
                 "um die Anzahl erschwert, jedes Wesen muss einzeln kontrolliert und bezahlt werden. "_s,
         .control = Control::Spin,
         .min = 1,
         .max = limits::kBeings,
         .value = 1,
         .output = Output::BK,
         .func = func::Anzahl,
         .id = row::Anzahl},
        {.title = u"Rudel"_s,
         .hint = u"Beim Beschwören mehrerer Dämonen sind nur eine Kontrollprobe und einfache Dienstkosten "
                 "erforderlich. \r\nKontrollprobe + Anzahl \r\nBasiskosten + 2*Anzahl "_s,
         .control = Control::Check,
         .caption = u"Eigenschaft Rudel benutzen"_s,
         .checked = 1,
         .id = row::Rudel},
        trueName(),
    };
}

// The rows every service shares, before the services' own rows.
QList<RowDef> generalServiceRows()
{
    // Both rows carry tag -3, which marks the service choice and "Bindung" among the section's
    // rows. The service row's Output::Custom gives it two result labels, like Output::BK. The
    // "Bindung" buttons' tags are 0, 1 and 2, while the control's state is the button's index.
    return {
        {.title = u"Dienst"_s,
         .control = Control::Combo,
         .sideCaption = u"(Sonderdienst)"_s,
         .output = Output::Custom,
         .func = func::Dienst,
         .id = row::Dienst,
         .tag = -3},
        {.title = u"Bindung"_s,
         .hint = kHintBindung,
         .control = Control::Buttons,
         .buttons = {{u"Normal"_s, 0}, {u"Gebunden"_s, 1}, {u"Manifestiert"_s, 2}},
         .output = Output::Asp,
         .func = func::Bindung,
         .id = row::Bindung,
         .tag = -3},
        summoning::gesinnungRow(),
        summoning::basiszeitRow(),
        summoning::dauerRow(Wording::Demons),
    };
}

// A book of the equipment: a check box without a title, ticked value 1.
RowDef book(const QString &caption, const QString &hint, form::Linear linear, int func = 0)
{
    // A book has no title, so its check box lines up under the "Bücher" row. A book whose effect
    // depends on the demon passes empty factors and names a row function instead.
    return {.hint = hint,
            .control = Control::Check,
            .caption = caption,
            .checked = 1,
            .output = Output::BK,
            .linear = linear,
            .func = func};
}

// The equipment the tabs share, then the books, check boxes without a title.
QList<RowDef> equipmentRows()
{
    // The shared equipment comes first, then the seven books. "Chimären und Hybriden" and
    // "Metaspekulative Dämonologie" leave their effect to their row functions, which read the
    // demon's Domain flags.
    return summoning::equipmentRows(Wording::Demons) + QList<RowDef>{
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
             {}, func::Chimaeren),
        book(u"Codex Daemonis"_s, u"Beschwörung, Beherrschung -1 "_s, {.bf = -1, .kf = -1}),
        book(u"Codex Dimensionis"_s, u"Beherrschung -1 bei gut erhaltenen Exemplaren "_s, {.kf = -1}),
        book(u"Ma\u2019zakaroth Schamaschtu"_s, u"Beschwörung -2, Beherrschung -1 "_s, {.bf = -2, .kf = -1}),
        book(u"Metaspekulative Dämonologie"_s, u"Beherrschung -2 für Asfaloth- und Amazerothdämonen "_s, {},
             func::Metaspekulativ),
        book(u"Philosophica Magica"_s,
             u"Beschwörung, Beherrschung -1, wenn der Beschwörer die Philosophie akzeptiert. "_s,
             {.bf = -1, .kf = -1}),
    };
}

QList<RowDef> summonerRows()
{
    // "Höhere Dämonenbindung" has an id because the rules read it by name. Its row function yields
    // the factor on the service cost. "Paktierer" is a track bar with numbered captions; its
    // lowest position is captioned "-" instead of a number.
    return summoning::summonerRows(Wording::Demons) + QList<RowDef>{
        {.title = u"Sonderfertigkeiten"_s,
         .hint = u"- Die Dienste von gebundenen oder manifestierten Dämonen sind verbilligt. \r\n"
                 "- Die Modifikation \"ZfP* => Kosten senken\" senkt auch die Basiskosten "_s,
         .control = Control::Check,
         .caption = u"Höhere Dämonenbindung"_s,
         .checked = 1,
         .output = Output::Asp,
         .func = func::HoehereBindung,
         .id = row::HoehereBindung},
        {.title = u"Paktierer (Kreis)"_s,
         .hint = u"Paktierer erhalten Erleichterungen, wenn sie einen Dämonen ihrer Domäne beschwören. \r\n"
                 "Beschwörung - Kreis der Verdammnis\r\nKontrolle - 3 - Kreis der Verdammnis"_s,
         .control = Control::Track,
         .max = 7,
         .captions = form::TrackCaptions::Numbers,
         .firstCaption = u"-"_s,
         .firstValue = -3,
         .output = Output::BK,
         .linear = {.bf = -1, .kf = -1, .ks = -3, .bbl = -7, .bbh = 0}},
    };
}

QList<RowDef> outsideRows()
{
    // The shared rows come first, then "Limbus". Its row function chooses the easing by
    // Domain::limbus. The seven domains in its hint are exactly those that domains() marks with
    // limbus = true.
    return {
        summoning::starsRow(),
        summoning::placeRow(Wording::Demons),
        summoning::leyLinesRow(),
        {.title = u"Limbus"_s,
         .hint = u"Im Limbus ist Beschwörung und Beherrschung um 2 Punkte erleichtert. \r\n"
                 "Dämonen der Domänen Belhalhar, Charyptoroth, Thargunitoth, Belshirash, Asfaloth, Agrimoth und "
                 "Belkelel sind um 6 erleichtert. "_s,
         .control = Control::Check,
         .caption = u"Im Limbus beschwören"_s,
         .checked = 1,
         .output = Output::BK,
         .func = func::Limbus},
    };
}

// The services a demon renders and no spirit does.
QList<Service> demonServices()
{
    // "Bindung" is marked special, so a demon that does not know it is offered it at double cost
    // (see offer()). "Paktvermittlung" is always available, so every demon is offered it.
    // "Gefolgschaft" starts at 2 services.
    const QString gefolgschaft = u"Zusätzliche Dienste für gebundene/manifestierte Wesen. \r\n+5 pro Dienst. \r\n"
                                 "6 Asp für niedere, 10 Asp für gehörnte Dämonen "_s;
    return {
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
    };
}

// Every service, in name order, the own service last.
QList<Service> services()
{
    // The shared services end with the tab's own one. It is taken out so that sorting cannot move
    // it, and appended again after the sort.
    QList<Service> list = summoning::sharedServices(Wording::Demons);
    const Service own = list.takeLast();
    list.append(demonServices());
    // QString::compare without a case flag compares case-sensitively by UTF-16 code units, not by
    // locale.
    std::sort(list.begin(), list.end(),
              [](const Service &a, const Service &b) { return QString::compare(a.name, b.name) < 0; });
    list.append(own);
    return list;
}

} // namespace

// The list is built on the first call and lives for the whole program. Any field a domain leaves
// out keeps the Domain default. Agrimoth, for instance, keeps pactControl 7 and only sets limbus.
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

// The tab is built once on the first call. The sections keep this order both for building and for
// summing. The number after each name is the section's capacity, which the section builder uses
// only to reserve room for rows.
const summoning::ServiceTab &tab()
{
    static const summoning::ServiceTab t(
        {
            {u"Ritual"_s, 4, ritualRows()},
            {u"Wesen"_s, 4, wesenRows()},
            {u"Dienst"_s, 50, generalServiceRows()},
            {u"Modifikationen"_s, 3, summoning::modificationRows(Wording::Demons)},
            {u"Ausrüstung"_s, 13, equipmentRows()},
            {u"Beschwörer"_s, 4, summonerRows()},
            {u"Äußere Einflüsse"_s, 4, outsideRows()},
        },
        services());
    return t;
}

} // namespace invocation
