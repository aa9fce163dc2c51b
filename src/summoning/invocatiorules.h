#pragma once

// The rules of the invocation tab without its widgets. The tab's sections and
// rows, the services a demon can render and the archdemons' domains are
// tables; compute() turns what the user chose (the states of the rows, the
// spell, the demon and the service) into the modifiers and costs of the
// result panel, what each row shows beside its control, and which rows are
// enabled and shown.

#include "summoning/dienste.h"
#include "summoning/formrules.h"
#include "summoning/values.h"

#include <QList>
#include <QString>

class TDemon;

namespace invocation {

// The rows the rules read or change by name (RowDef::id): those of the
// service rows the tabs share (summoning::row), and the tab's own.
namespace row {
using namespace summoning::row;
enum : int {
    Zauber = FirstOwn, // the spell: Invocatio Minor, Maior, Integra
    Malen,             // the first preparation row
    Magie,             // the second preparation row
    Opfer,             // "Blutopfer"
    Daemon,            // "Dämon"
    Anzahl,            // the number of demons
    Rudel,             // the pack rule
    WahrerName,        // "Wahrer Name"
    Bindung,           // how the demon is bound
    HoehereBindung,    // "Höhere Dämonenbindung"
};
} // namespace row

// The row functions of the rows (RowDef::func): those of the rows the tabs
// share (summoning::func), and the tab's own (named after each in the
// comment); rows without one follow their factors. compute() calls them, the
// form builder never does.
namespace func {
using namespace summoning::func;
enum : int {
    RitualZfw = FirstOwn, // ritualZfwFunc: the spell's ZfW
    Vorbereitung,         // vorbereitungFunc: a preparation row
    Demon,                // demonFunc: the demon's difficulties and base cost
    Anzahl,               // anzahlFunc: the number of demons: spell cost, rolls, base cost
    Bindung,              // bindungFunc: a manifested demon's cheaper service
    Chimaeren,            // chimaerenFunc: "Chimären und Hybriden"
    Metaspekulativ,       // metaspekulativeFunc: "Metaspekulative Dämonologie"
    HoehereBindung,       // hoehereBindungFunc: "Höhere Dämonenbindung"
    Limbus,               // limbusFunc: "Limbus"
};
} // namespace func

// The tab as data: the sections "Ritual", "Wesen", "Dienst",
// "Modifikationen", "Ausrüstung", "Beschwörer" and "Äußere Einflüsse" in the
// order they are made and summed, and the services a demon can render. The
// rows of the section "Dienst" carry a tag: -3 for the service choice and
// "Bindung", -2 for "Gesinnung", -1 for "Basiszeit" and "Dauer", and the
// number of their service for the rows of each service.
const summoning::ServiceTab &tab();

// What the domain of a demon changes.
struct Domain {
    QString name = {};
    int pactControl = 7;     // "Paktvermittlung": how much harder the control is
    bool limbus = false;     // "Limbus": the summoning is 6 easier, not 2
    bool chimaeren = false;  // "Chimären und Hybriden" helps with these demons
    bool metaspekulativ = false; // "Metaspekulative Dämonologie" helps with these
};
const QList<Domain> &domains();
// The domain of that name (compared exactly); a domain nobody lists has the
// defaults.
const Domain &domain(const QString &name);

// The demon's values the rules read.
struct DemonStats {
    QString domain = {};
    int horns = 0;
    int bs = 0;
    int hs = 0;
    int basisKosten = 0;
    bool rudel = false;
};
DemonStats statsOf(const TDemon &demon);

// Everything the user chose; the service has SpecialHere set for the demon.
struct Input : summoning::ServiceInput {
    int zauber = 1;                   // 1 Minor, 2 Maior, 3 Integra
    DemonStats demon = {};

    // Every row at its default, Invocatio Minor, no demon, no service.
    Input();
};
using summoning::chooseService;

// What becomes of a row.
using RowOut = form::RowView;

struct Result {
    TValues values = {};
    int kontrollCount = 1;  // the number of control rolls
    int cost = 0;           // the service cost
    int total = 0;          // spell, base and service cost
    int preparation = 0;    // half the summoning difficulty, for the preparation captions
    QList<RowOut> rows = {};     // one per row of the tab
};

// The invocation with every row; needs a service (Input::dienst).
Result compute(const Input &in);

// The tab's own row functions, each with what it reads of the other rows in
// the input and what the rows above it have put into the sum v.
int ritualZfw(int val);                       // the spell's ZfW
void vorbereitung(int val, int &b, int &k);   // a preparation row
void demonRow(const Input &in, TValues &v, int &b, int &k);
// The number of demons: spell cost, rolls, base cost; returns the number of
// control rolls.
int anzahl(const Input &in, int val, TValues &v, int &b, int &k);
void chimaeren(const Input &in, int val, int &b, int &k);
void metaspekulativ(const Input &in, int val, int &b, int &k);
void limbus(const Input &in, int val, TValues &v, int &b, int &k);
form::RowResult zfpKosten(const Input &in, int val, TValues &v);
// The factor "Höhere Dämonenbindung" puts on the service cost (0: none).
float hoehereBindung(const Input &in, int val);
// The service row: the service's fixed costs, its special price, pact and manifestation.
form::RowResult dienst(const Input &in, TValues &v);
// The factor a manifested demon puts on the service cost (0: none).
float bindung(const Input &in, int val);
// The base time: factors on the base costs of both channels, and the control.
form::RowResult basiszeit(const Input &in, int position, TValues &v);

// What choosing another demon does: "Wahrer Name" and "Anzahl" start at
// their defaults, and a pack demon starts with the pack rule on.
void chooseDemon(Input &in, const DemonStats &demon);

// Whether the demon is offered the service: one it knows, one everybody
// offers, or a special service it does not know (then SpecialHere is set:
// the service costs double).
bool offer(const TDemon &demon, TDienst &dienst);

// The hint of the demon choice.
QString demonHint(const TDemon &demon);

} // namespace invocation
