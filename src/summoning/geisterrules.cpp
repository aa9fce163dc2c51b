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
    TDienstArray list;
    const QList<Service> &catalogue = services();
    auto find = [&list](const QString &name) -> TDienst * {
        for (const auto &d : list)
            if (d->Name() == name)
                return d.get();
        return nullptr;
    };
    auto add = [&list](const Service &s) {
        auto d = std::make_unique<TDienst>();
        d->setNum(int(list.size()));
        d->setName(s.name);
        d->setName1(s.name);
        d->setBasis(s.basis);
        d->setBasiskosten(s.basiskosten);
        d->setFixkosten(s.fixkosten);
        d->setHint(s.hint + basisdauerText(s.basis));
        list.push_back(std::move(d));
    };
    for (int n = 0; n + 1 < catalogue.size(); ++n)
        add(catalogue[n]);
    for (const CombinedService &c : combinedServices()) {
        const TDienst *first = find(c.first);
        TDienst *second = find(c.second);
        auto d = std::make_unique<TDienst>();
        d->setNum(int(list.size()));
        if (first) {
            // It acts as its first service: the same rows, costs and base time.
            d->setNum(first->Num());
            d->setName1(first->Name1());
            d->setBasis(first->Basis());
            d->setBasiskosten(first->Basiskosten());
            d->setFixkosten(first->Fixkosten());
        }
        d->setName(c.name);
        d->setSecond(second);
        d->setShowName1(c.showName1);
        d->setShowName2(c.showName2);
        d->setHint(c.hint + basisdauerText(d->Basis()));
        list.push_back(std::move(d));
    }
    sortDienste(list, 0, int(list.size()) - 1);
    // The own service last, numbered after the combined services as its rows are tagged.
    add(catalogue.last());
    return list;
}

int baseTime(const TDienst *dienst)
{
    if (!dienst)
        return 0;
    int t = dienst->Basis();
    if (dienst->Second() && dienst->Second()->Basis() > t)
        t = dienst->Second()->Basis();
    return t;
}

void chooseService(Input &in, const TDienst *dienst)
{
    in.dienst = dienst;
    const Section &sec = sections()[serviceSection()];
    for (int i = sec.firstRow; i < sec.firstRow + sec.rowCount; ++i)
        if (rows()[i].tag >= -2)
            in.states[i] = form::defaultState(rows()[i]);
    if (dienst && (dienst->Basis() >= 0 || (dienst->Second() && dienst->Second()->Basis() >= 0)))
        in[Basiszeit] = baseTime(dienst);
}

namespace {

void sat(int &x, long long add)
{
    x = numbers::satAdd(x, add);
}

int valueOf(const Input &in, Row id)
{
    const int i = rowIndex(id);
    return form::rowValue(rows()[i], in.states.value(i)).val;
}

// Which rows of the section "Dienst" the service shows, in which channel,
// with which names in their titles.
void showServiceRows(const TDienst *d, QList<RowView> &out)
{
    const Section &sec = sections()[serviceSection()];
    const TDienst *second = d ? d->Second() : nullptr;
    const bool timed = d && (d->Basis() >= 0 || (second && second->Basis() >= 0));
    for (int i = sec.firstRow; i < sec.firstRow + sec.rowCount; ++i) {
        const RowDef &def = rows()[i];
        RowView &o = out[i];
        const int t = def.tag;
        o.visible = t < -2 || (t == -2 && !(d && d->noGesinnung())) || (t == -1 && timed);
        if (d && t == d->Num()) {
            o.visible = true;
            if (!def.title.isEmpty() && d->ShowName1())
                o.titleExt = QStringLiteral(" (") + d->Name1() + u')';
        }
        if (second && t == second->Num()) {
            o.visible = true;
            o.channel2 = true;
            if (!def.title.isEmpty() && d->ShowName2())
                o.titleExt = QStringLiteral(" (") + second->Name() + u')';
        }
    }
    // "Dauer" stands where "Basiszeit" does not.
    out[rowIndex(Dauer)].visible = !timed;
}

// The title extension of "Basiszeit": whose base time it is.
QString baseTimeOwner(const TDienst *d)
{
    if (!d)
        return {};
    const TDienst *second = d->Second();
    const bool secondTimed = second && second->Basis() >= 0;
    if (d->ShowName1() && d->Basis() >= 0 && !secondTimed)
        return QStringLiteral("\r\n(") + d->Name1() + u')';
    if (d->ShowName2() && secondTimed && d->Basis() < 0)
        return QStringLiteral("\r\n(") + second->Name1() + u')';
    return {};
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
    const TDienst *second = d->Second();
    const bool secondTimed = second && second->Basis() >= 0;

    // Each step of base time doubles or halves the base costs.
    const int d1 = p - d->Basis();
    const int d2 = p - (second ? second->Basis() : 0);
    v.C1BasisMod *= std::ldexp(1.0, d1);
    v.C2BasisMod *= std::ldexp(1.0, d2);
    const int b1 = d->Basiskosten();
    const int b2 = second ? second->Basiskosten() : 0;
    sat(v.C1BasisAsP, b1);
    sat(v.C2BasisAsP, b2);

    if (b1 > 0 || b2 > 0) {
        s.first = QString::number(numbers::roundHalfAway(std::ldexp(static_cast<long double>(b1), d1) +
                                                         std::ldexp(static_cast<long double>(b2), d2))) +
                  QStringLiteral(" Asp");
    } else {
        const int e = d->Basis() < 0 ? d2 : secondTimed ? std::max(d1, d2) : d1;
        s.first = e >= 0 ? QStringLiteral("Asp x") + QString::number(numbers::roundHalfAway(std::ldexp(1.0L, e)))
                         : QStringLiteral("Asp /") + QString::number(numbers::roundHalfAway(std::ldexp(1.0L, -e)));
    }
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
    showServiceRows(in.dienst, r.rows);
    r.rows[rowIndex(Basiszeit)].titleExt = baseTimeOwner(in.dienst);
    // A permanent madness costs its permanent price alone.
    r.rows[rowIndex(WahnsinnTage)].enabled = valueOf(now, WahnsinnPermanent) == 0;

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
