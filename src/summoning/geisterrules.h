#pragma once

// The rules of the spirit tab ("Geisterruf") without its widgets. The tab's
// sections and rows and the services a spirit can render are tables
// (geistertables.cpp); compute() turns the states of the rows and the chosen
// service into the modifiers of the summoning and the control roll, the
// service cost against the AsP the spirit offers, the ZfP* the improvements
// need, what each row shows beside its control, and which rows are shown.

#include "summoning/dienste.h"
#include "summoning/formrules.h"
#include "summoning/values.h"

#include <QList>
#include <QString>

namespace geister {

// The rows the rules read or change by name (RowDef::id).
enum Row : int {
    NoRow = 0,
    Beschwoerung,      // the spirit's summoning difficulty: the first control of the tab
    Dienst,            // the service choice
    Sonderdienst,      // a special service: double cost
    Gesinnung,         // the service's disposition
    Basiszeit,         // the service's base time
    Dauer,             // the duration of a service without a base time
    KampfGegner,       // "Kampf": the opponents
    KampfEndlos,       // "Kampf": any number of opponents
    WahnsinnPermanent, // "Wahnsinn": permanent
    WahnsinnTage,      // "Wahnsinn": days
    RowIdCount
};

// The row functions (RowDef::func); rows without one follow their factors.
enum Func : int {
    NoFunc = 0,
    DienstRow,     // dienstFunc: the service's fixed costs and the spirit's AsP
    BasiszeitRow,  // basiszeitFunc: the base time: factors on the base costs, control
    KampfAsp,      // kampfAspFunc: "Kampf": 13 base AsP per opponent
    HoehereKosten, // hoehereKostenFunc: "höhere Kosten"
    ZfpKontrolle,  // zfpKontrolleFunc: "ZfP* => Kontrolle"
    ZfpAsp,        // zfpAspFunc: "ZfP* => Asp"
    ZfpKosten,     // zfpKostenFunc: "ZfP* => Kosten"
};

// The sections of the tab in the order they are made and summed; the rows of
// the section "Dienst" carry a tag: -3 for the service choice and
// "Sonderdienst", -2 for "Gesinnung", -1 for "Basiszeit" and "Dauer", and the
// number of their service for the rows of each service.
using form::Section;
const QList<Section> &sections();
// Every row of every section in that order.
const QList<form::RowDef> &rows();
// The index of a named row in rows().
int rowIndex(Row id);
// The index of the section "Dienst" in sections().
int serviceSection();

// The services of the catalogue, in the order services are numbered; the own
// service ("Eigener...") is the last.
using summoning::Service;
const QList<Service> &services();
using summoning::CombinedService;
using summoning::combinedServices;

// The service with a price of the user's own; always last in the list.
extern const QString kOwnService;

// The tab's service list: the services, then the combined ones, sorted by
// name, then the own service; each numbered as its rows are tagged.
TDienstArray makeDienste();

// Everything the user chose.
struct Input {
    const TDienst *dienst = nullptr; // the chosen service
    QList<int> states = {};          // the state of every row of rows(), as form::defaultState

    // Every row at its default, no service.
    Input();
    int &operator[](Row id) { return states[rowIndex(id)]; }
    int operator[](Row id) const { return states[rowIndex(id)]; }
};

struct Result {
    TValues values = {};
    int cost = 0;          // the service cost
    int available = 0;     // the AsP the spirit offers
    bool zuTeuer = false;  // the service costs more than the spirit offers
    QList<form::RowView> rows = {}; // one per row of rows()
};

// The summoning with every row; without a service nothing of a service counts.
Result compute(const Input &in);

// What choosing a service does to the rows: every row of the section
// "Dienst" but the service choice and "Sonderdienst" starts at its default,
// "Basiszeit" at the service's base time.
void chooseService(Input &in, const TDienst *dienst);

// The row functions, each with what it reads of the other rows in the input
// and what the rows above it have put into the sum v.
form::RowResult dienst(const Input &in, TValues &v);
form::RowResult basiszeit(const Input &in, int position, TValues &v);
form::RowResult hoehereKosten(int val, TValues &v);
form::RowResult zfpKontrolle(int val, TValues &v);
form::RowResult zfpAsp(int val, TValues &v);
form::RowResult zfpKosten(int val, TValues &v);
// The base AsP of a fight against that many opponents.
int kampfAsp(const Input &in, int opponents);

} // namespace geister
