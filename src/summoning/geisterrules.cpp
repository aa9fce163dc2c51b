/*
 * Computes the spirit tab's results from an Input, without widgets. compute() copies the input and
 * lets the shared service code decide which rows show. It then resets rows that are switched off
 * to their defaults and sums the rows in table order through addRow, which picks the row function
 * named in the table. The service row sets the spirit's base AsP to 30 instead of adding to it, so
 * rows that add to AsPDBasis only count when they come after it.
 */
#include "summoning/geisterrules.h"

#include "core/numbers.h"

namespace geister {

using form::RowResult;
using form::RowView;

Input::Input() : summoning::ServiceInput(geister::tab()) {}

namespace {

RowResult addRow(const Input &in, int i, const RowView &o, TValues &v)
{
    // The value of row i in its current state, as form::rowValue reads it from the row's
    // definition.
    const int val = form::rowValue(tab().rows()[i], o.state).val;
    switch (tab().rows()[i].func) {
    case func::Dienst:
        return dienst(in, v);
    case func::Basiszeit:
        return summoning::baseTime(in.dienst, val, true, v);
    case func::ZfpAsp:
        return zfpAsp(val, v);
    default:
        // A spirit's ZfP* are spent once.
        return summoning::addServiceRow(in, i, o, 1, v);
    }
}

} // namespace

RowResult dienst(const Input &in, TValues &v)
{
    // The spirit offers 30 AsP; the improvements below may add to it.
    v.AsPDBasis = 30;
    const TDienst *d = in.dienst;
    if (!d)
        return {};
    // The fixed costs of the service and of its Second (0 when it has none) go into v through
    // summoning::fixedCosts, and the row shows what that returns.
    return {summoning::fixedCosts(d->Fixkosten(), d->Second() ? d->Second()->Fixkosten() : 0, v), {}};
}

RowResult zfpAsp(int val, TValues &v)
{
    // Each ZfP* spent here adds one AsP to what the spirit offers and one to the ZfP* needed.
    // satAdd keeps both sums from overflowing.
    v.AsPDBasis = numbers::satAdd(v.AsPDBasis, val);
    v.zfp = numbers::satAdd(v.zfp, val);
    return {numbers::signedText(val) + QStringLiteral(" Asp"), {}};
}

Result compute(const Input &in)
{
    Result r;
    r.rows.resize(tab().rows().size());
    // Works on a copy, so resizing the states and resetting switched-off rows leaves the caller's
    // input as it was.
    Input now = in;
    now.states.resize(r.rows.size());
    summoning::showService(now, r.rows);
    // A row switched off goes back to its default.
    form::resetSwitchedOff(tab().rows(), r.rows, now.before, now.states);
    r.values = form::addRows(now.states, r.rows,
                             [&now](int i, const RowView &o, TValues &v) { return addRow(now, i, o, v); });
    r.cost = serviceCost(r.values);
    r.available = r.values.AsPDBasis;
    // True only when the cost strictly exceeds what the spirit offers; a cost equal to the
    // available AsP still fits.
    r.zuTeuer = r.cost > r.available;
    return r;
}

} // namespace geister
