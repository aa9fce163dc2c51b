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

namespace geister {

// The rows the rules know by name (form::RowDef::id): those of the service
// rows the tabs share (summoning::row), and the tab's own.
namespace row {
using namespace summoning::row;
enum : int {
    Beschwoerung = FirstOwn, // the spirit's summoning difficulty: the first control of the tab
    Sonderdienst,            // a special service: double cost
};
} // namespace row

// The row functions (form::RowDef::func): the tab has none of its own, only
// those of the rows the tabs share (summoning::func).
namespace func {
using namespace summoning::func;
} // namespace func

// The tab as data: the sections "Geist", "Dienst", "Modifikationen",
// "Ausrüstung", "Beschwörer" and "Äußere Einflüsse" in the order they are
// made and summed, and the services a spirit renders. The rows of the section
// "Dienst" carry a tag: -3 for the service choice and "Sonderdienst", -2 for
// "Gesinnung", -1 for "Basiszeit" and "Dauer", and the number of their
// service for the rows of each service.
const summoning::ServiceTab &tab();

// Everything the user chose.
struct Input : summoning::ServiceInput {
    // Every row at its default, no service.
    Input();
};
using summoning::chooseService;

struct Result {
    TValues values = {};
    int cost = 0;          // the service cost
    int available = 0;     // the AsP the spirit offers
    bool zuTeuer = false;  // the service costs more than the spirit offers
    QList<form::RowView> rows = {}; // one per row of the tab
};

// The summoning with every row; without a service nothing of a service counts.
Result compute(const Input &in);

// The tab's own row functions, each with what the rows above it have put
// into the sum v: the service row (the spirit's 30 AsP and the service's
// fixed costs) and "ZfP* => Asp".
form::RowResult dienst(const Input &in, TValues &v);
form::RowResult zfpAsp(int val, TValues &v);

} // namespace geister
