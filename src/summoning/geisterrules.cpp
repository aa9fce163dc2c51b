#include "summoning/geisterrules.h"

#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace geister {

using form::RowResult;
using form::RowDef;
using form::RowView;

int rowIndex(Row id)
{
    static const QList<int> index = [] {
        QList<int> l(RowIdCount, -1);
        const QList<RowDef> &all = rows();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].id > 0 && all[i].id < l.size())
                l[all[i].id] = i;
        return l;
    }();
    return index.value(id, -1);
}

Input::Input()
{
    for (const RowDef &row : rows())
        states.append(form::defaultState(row));
}

TDienstArray makeDienste()
{
    return summoning::makeDienste(services());
}

namespace {

void sat(int &x, long long add)
{
    x = numbers::satAdd(x, add);
}

// The section "Dienst", found once.
const form::ServiceRows &serviceRows()
{
    static const form::ServiceRows s = form::serviceRows(rows(), sections()[serviceSection()]);
    return s;
}

int valueOf(const Input &in, Row id)
{
    const int i = rowIndex(id);
    return form::rowValue(rows()[i], in.states.value(i)).val;
}

RowResult addRow(const Input &in, int i, const RowView &o, TValues &v)
{
    const RowDef &def = rows()[i];
    const form::RowValue value = form::rowValue(def, in.states[i]);
    switch (Func(def.func)) {
    case NoFunc:
        break;
    case DienstRow:
        return dienst(in, v);
    case BasiszeitRow:
        return basiszeit(in, value.val, v);
    case KampfAsp:
        return form::addAsp({.basisasp = kampfAsp(in, value.val)}, o.channel2, v);
    case HoehereKosten:
        return hoehereKosten(value.val, v);
    case ZfpKontrolle:
        return zfpKontrolle(value.val, v);
    case ZfpAsp:
        return zfpAsp(value.val, v);
    case ZfpKosten:
        return zfpKosten(value.val, v);
    }
    return form::addLinear(def, value, o.channel2, v);
}

} // namespace

void chooseService(Input &in, const TDienst *dienst)
{
    form::chooseService(serviceRows(), in, dienst);
}

RowResult dienst(const Input &in, TValues &v)
{
    // The spirit offers 30 AsP; the improvements below may add to it.
    v.AsPDBasis = 30;
    const TDienst *d = in.dienst;
    if (!d)
        return {};
    const int f1 = d->Fixkosten();
    const int f2 = d->Second() ? d->Second()->Fixkosten() : 0;
    sat(v.C1ConstAsP, f1);
    sat(v.C2ConstAsP, f2);
    if (f1 > 0 && f2 > 0)
        return {QString::number(f1) + u'+' + QString::number(f2) + QStringLiteral(" Asp"), {}};
    if (f1 > 0)
        return {QString::number(f1) + QStringLiteral(" Asp"), {}};
    if (f2 > 0)
        return {QString::number(f2) + QStringLiteral(" Asp"), {}};
    return {};
}

RowResult basiszeit(const Input &in, int p, TValues &v)
{
    RowResult s;
    // Longer base times make the control harder, up to a day.
    const int k = numbers::clamp(p, 0, 4);
    sat(v.kProbe, k);
    s.second = numbers::signedText(k);

    const TDienst *d = in.dienst;
    if (!d)
        return s;
    s.first = summoning::baseTimeCost(*d, p, v);
    return s;
}

RowResult hoehereKosten(int val, TValues &v)
{
    sat(v.kProbe, -static_cast<long long>(val));
    v.AsPglobalFac = (1 + 0.2 * val) * v.AsPglobalFac;
    return {QStringLiteral("0"), numbers::signedText(-val)};
}

RowResult zfpKontrolle(int val, TValues &v)
{
    sat(v.zfp, 3LL * val);
    sat(v.kProbe, -static_cast<long long>(val));
    return {QStringLiteral("0"), numbers::signedText(-val)};
}

RowResult zfpAsp(int val, TValues &v)
{
    sat(v.AsPDBasis, val);
    sat(v.zfp, val);
    return {numbers::signedText(val) + QStringLiteral(" Asp"), {}};
}

RowResult zfpKosten(int val, TValues &v)
{
    v.AsPglobalFac = (1 - 0.1 * val) * v.AsPglobalFac;
    sat(v.zfp, 3LL * val);
    return {QStringLiteral("-") + QString::number(10 * val) + QStringLiteral("% Asp"), {}};
}

int kampfAsp(const Input &in, int opponents)
{
    return valueOf(in, KampfEndlos) == 0 ? numbers::saturate(13LL * opponents) : 0;
}

Result compute(const Input &in)
{
    Result r;
    const QList<RowDef> &defs = rows();
    r.rows.resize(defs.size());
    Input now = in;
    now.states.resize(defs.size());
    form::showServiceRows(serviceRows(), in.dienst, r.rows);
    r.rows[rowIndex(Basiszeit)].titleExt = form::baseTimeOwner(in.dienst);
    // The rows that decide about others count as they stand once hidden ones
    // are reset; a row switched off goes back to its default.
    form::resetSwitchedOff(defs, r.rows, now.states);
    // A permanent madness costs its permanent price alone.
    r.rows[rowIndex(WahnsinnTage)].enabled = valueOf(now, WahnsinnPermanent) == 0;
    form::resetSwitchedOff(defs, r.rows, now.states);

    TValues &v = r.values;
    resetValues(v);
    for (int i = 0; i < defs.size(); ++i) {
        RowView &o = r.rows[i];
        o.state = now.states[i];
        o.computed = o.enabled && o.visible;
        if (o.computed)
            o.result = addRow(now, i, o, v);
    }
    r.cost = serviceCost(v);
    r.available = v.AsPDBasis;
    r.zuTeuer = r.cost > r.available;
    return r;
}

} // namespace geister
