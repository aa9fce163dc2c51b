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

#include <memory>
#include <vector>

class TDemon;

namespace invocation {

// The rows the rules read or change by name (RowDef::id).
enum Row : int {
    NoRow = 0,
    Zauber,          // the spell: Invocatio Minor, Maior, Integra
    Malen,           // the first preparation row
    Magie,           // the second preparation row
    Opfer,           // "Blutopfer"
    Daemon,          // "Dämon"
    Anzahl,          // the number of demons
    Rudel,           // the pack rule
    WahrerName,      // "Wahrer Name"
    Dienst,          // the service choice
    Bindung,         // how the demon is bound
    Gesinnung,       // the service's disposition
    Basiszeit,       // the service's base time
    Dauer,           // the service's duration
    Einsatz,         // "Bereitstellung von Fähigkeiten": once or kept up
    KampfGegner,     // "Kampf": the opponents
    KampfEndlos,     // "Kampf": any number of opponents
    WahnsinnPermanent, // "Wahnsinn": permanent
    WahnsinnTage,    // "Wahnsinn": days
    HoehereBindung,  // "Höhere Dämonenbindung"
};

// The row functions of the rows (RowDef::func); rows without one follow
// their factors. These are the tab's row functions (named after each in
// the comment); compute() calls them, the form builder never does.
enum Func : int {
    NoFunc = 0,
    RitualZfw,         // ritualZfwFunc: the spell's ZfW
    Vorbereitung,      // vorbereitungFunc: a preparation row
    DemonRow,          // demonFunc: the demon's difficulties and base cost
    AnzahlRow,         // anzahlFunc: the number of demons: spell cost, rolls, base cost
    DienstRow,         // dienstFunc: the service's fixed costs, special price, pact, manifestation
    BindungRow,        // bindungFunc: a manifested demon's cheaper service
    BasiszeitRow,      // basiszeitFunc: the base time: factors on the base costs, control
    KampfAsp,          // kampfAspFunc: "Kampf": 13 base AsP per opponent
    HoehereKosten,     // hoehereKostenFunc: "höhere Kosten"
    ZfpKontrolle,      // zfpKontrolleFunc: "ZfP* => Kontrolle"
    ZfpKosten,         // zfpKostenFunc: "ZfP* => Kosten"
    Chimaeren,         // chimaerenFunc: "Chimären und Hybriden"
    Metaspekulativ,    // metaspekulativeFunc: "Metaspekulative Dämonologie"
    HoehereBindungRow, // hoehereBindungFunc: "Höhere Dämonenbindung"
    LimbusRow,         // limbusFunc: "Limbus"
};

// The sections of the tab and their rows, in the order they are made; the
// rows of the section "Dienst" carry a tag: -3 for the service choice and
// "Bindung", -2 for "Gesinnung", -1 for "Basiszeit" and "Dauer", and the
// number of their service for the rows of each service.
using form::Section;
const QList<Section> &sections();
// Every row of every section in that order.
const QList<form::RowDef> &rows();
// The index of a named row in rows().
int rowIndex(Row id);
// The index of the section "Dienst" in sections().
int serviceSection();

// The services of the catalogue, in the order services are numbered; the
// own service ("Eigener...") is the last.
using summoning::Service;
const QList<Service> &services();
using summoning::CombinedService;
using summoning::combinedServices;

// The service everybody can order at a price of their own; always last.
extern const QString kOwnService;

// The tab's service list: the services, then the combined ones, sorted by
// name, then the own service; each numbered as its rows are tagged.
std::vector<std::unique_ptr<TDienst>> makeDienste();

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

// Everything the user chose.
struct Input {
    int zauber = 1;                   // 1 Minor, 2 Maior, 3 Integra
    DemonStats demon = {};
    const TDienst *dienst = nullptr;  // the chosen service (SpecialHere set for the demon)
    QList<int> states = {};                // the state of every row of rows(), as form::defaultState
    bool basiszeitWasEnabled = true;  // whether "Basiszeit" was enabled before this computation

    // Every row at its default, Invocatio Minor, no demon, no service.
    Input();
    int &operator[](Row id) { return states[rowIndex(id)]; }
    int operator[](Row id) const { return states[rowIndex(id)]; }
};

// What becomes of a row.
using RowOut = form::RowView;

struct Result {
    TValues values = {};
    int kontrollCount = 1;  // the number of control rolls
    int cost = 0;           // the service cost
    int total = 0;          // spell, base and service cost
    int preparation = 0;    // half the summoning difficulty, for the preparation captions
    QList<RowOut> rows = {};     // one per row of rows()
};

// The invocation with every row; needs a service (Input::dienst).
Result compute(const Input &in);

// The row functions, each with what it reads of the other rows in the input
// and what the rows above it have put into the sum v.
int ritualZfw(int val);                       // the spell's ZfW
void vorbereitung(int val, int &b, int &k);   // a preparation row
void demonRow(const Input &in, TValues &v, int &b, int &k);
// The number of demons: spell cost, rolls, base cost; returns the number of
// control rolls.
int anzahl(const Input &in, int val, TValues &v, int &b, int &k);
void chimaeren(const Input &in, int val, int &b, int &k);
void metaspekulativ(const Input &in, int val, int &b, int &k);
void limbus(const Input &in, int val, TValues &v, int &b, int &k);
form::RowResult hoehereKosten(int val, TValues &v);
form::RowResult zfpKontrolle(const Input &in, int val, TValues &v);
form::RowResult zfpKosten(const Input &in, int val, TValues &v);
// The factor "Höhere Dämonenbindung" puts on the service cost (0: none).
float hoehereBindung(const Input &in, int val);
// The service row: the service's fixed costs, its special price, pact and manifestation.
form::RowResult dienst(const Input &in, TValues &v);
// The factor a manifested demon puts on the service cost (0: none).
float bindung(const Input &in, int val);
// The base time: factors on the base costs of both channels, and the control.
form::RowResult basiszeit(const Input &in, int position, TValues &v);
// The base AsP of a fight against that many opponents.
int kampfAsp(const Input &in, int opponents);

// What choosing a service does to the rows: the service's own rows and the
// general ones but the service choice and "Bindung" start at their
// defaults, "Basiszeit" at the service's base time.
void chooseService(Input &in, const TDienst *dienst);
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
