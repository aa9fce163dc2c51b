/*
 * Computes the invocation tab's results from its inputs. compute copies the input, sizes the row
 * states to the tab, and lets enableRows switch rows by the values of the others. It then folds
 * every row through addRow into one TValues, from which come the service cost, the total AsP and
 * the preparation. Most row helpers set a pair of modifiers, b and k, which demonRow fills from
 * the demon's BS and HS; the others return their own RowResult.
 */
#include "summoning/invocatiorules.h"

#include "core/datafile.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace invocation {

using form::RowResult;

Input::Input() : summoning::ServiceInput(invocation::tab()) {}

const Domain &domain(const QString &name)
{
    static const Domain other;
    for (const Domain &d : domains())
        if (d.name == name)
            return d;
    return other;
}

DemonStats statsOf(const TDemon &demon)
{
    return {.domain = demon.Domain(),
            .horns = demon.Horns(),
            .bs = demon.BS(),
            .hs = demon.HS(),
            .basisKosten = demon.BasisKosten(),
            .rudel = demon.Rudel()};
}

QString demonHint(const TDemon &d)
{
    return d.Name() + QStringLiteral(" (") + QString::number(d.Horns()) + u' ' +
           (d.Horns() == 1 ? QStringLiteral("Horn") : QStringLiteral("Hörner")) + QStringLiteral(") \r\nDomäne: ") +
           d.Domain() + QStringLiteral("\r\nBeiname: ") + d.Title() + QStringLiteral(" \r\nBeschwörungsschwierigkeit: ") +
           QString::number(d.BS()) + QStringLiteral(" \r\nBeherrschungsschwierigkeit: ") + QString::number(d.HS()) +
           QStringLiteral(" \r\nBasiskosten: ") + QString::number(d.BasisKosten()) + QStringLiteral(" Asp ");
}

bool offer(const TDemon &demon, TDienst &dienst)
{
    // A service is special for this demon when the demon doesn't list it and it isn't always
    // available. It is offered when it is not special here, or when it may be given as a special
    // service.
    dienst.setSpecialHere(!knowsService(demon, dienst.Name()) && !dienst.AlwaysAvailable());
    return !dienst.SpecialHere() || dienst.Special();
}

void chooseDemon(Input &in, const DemonStats &demon)
{
    in.demon = demon;
    // Demons that come in packs start with the pack row on, and the true-name and count rows go
    // back to their defaults for each new demon.
    in[row::Rudel] = demon.rudel ? 1 : 0;
    for (int id : {row::WahrerName, row::Anzahl})
        in[id] = form::defaultState(tab().rows()[tab().rowIndex(id)]);
}

namespace {

// How many times the ZfP* of a modification are spent: once per demon, once
// for a pack.
int zfpCount(const Input &in)
{
    // With the pack row on, the ZfP* are spent once for the whole pack; otherwise once per demon,
    // so 3 demons spend them 3 times.
    if (in.demon.rudel && in.value(row::Rudel).val > 0)
        return 1;
    return in.value(row::Anzahl).val;
}

// Switches rows by the values of the others; in gets the states the rows are
// left in. "Basiszeit" goes to the service's base time when it is switched
// while it is shown, and stays there while it is disabled.
void enableRows(Input &in, QList<RowOut> &out)
{
    const TDienst *d = in.dienst;
    auto view = [&out](int id) -> RowOut & { return out[tab().rowIndex(id)]; };
    summoning::showService(in, out);
    for (int id : {row::Malen, row::Magie, row::Opfer})
        view(id).enabled = in.zauber == 3;
    view(row::Rudel).enabled = in.demon.rudel;
    view(row::Dauer).enabled = in.value(row::Bindung).val == 0 && (!d || !d->NoDauer());

    RowOut &basiszeit = view(row::Basiszeit);
    basiszeit.enabled = !view(row::Einsatz).visible || in.value(row::Einsatz).val == 1;
    // True only when the row's enabled state differs from the last pass and the row is shown. The
    // state is then written after resetSwitchedOff, so it ends at the service's base time.
    const bool moved = basiszeit.enabled != in.switchBefore(row::Basiszeit).enabled && basiszeit.visible;

    form::resetSwitchedOff(tab().rows(), out, in.before, in.states);
    if (moved)
        in[row::Basiszeit] = summoning::baseTime(d);
}

// One row's rule: what it adds into the sum and what it shows.
RowResult addRow(const Input &in, int i, const RowOut &o, TValues &v, int &kontrollCount)
{
    const int val = form::rowValue(tab().rows()[i], o.state).val;
    int b = 0, k = 0;
    // Rows whose rule sets only the two modifiers break to addBK at the end. The others return
    // their own result, and any func not listed goes to the shared service rows.
    switch (tab().rows()[i].func) {
    case func::RitualZfw:
        return form::addZfw(ritualZfw(val), v);
    case func::Vorbereitung:
        vorbereitung(val, b, k);
        break;
    case func::Demon:
        demonRow(in, v, b, k);
        break;
    case func::Anzahl:
        kontrollCount = anzahl(in, val, v, b, k);
        break;
    case func::Chimaeren:
        chimaeren(in, val, b, k);
        break;
    case func::Metaspekulativ:
        metaspekulativ(in, val, b, k);
        break;
    case func::Limbus:
        limbus(in, val, v, b, k);
        break;
    case func::Bindung:
        return form::addAsp({.globalmod = bindung(in, val)}, o.channel2, v);
    case func::HoehereBindung:
        return form::addAsp({.globalmod = hoehereBindung(in, val)}, o.channel2, v);
    case func::Dienst:
        return dienst(in, v);
    case func::Basiszeit:
        return basiszeit(in, val, v);
    case func::ZfpKosten:
        return zfpKosten(in, val, v);
    default:
        return summoning::addServiceRow(in, i, o, zfpCount(in), v);
    }
    return form::addBK(b, k, v);
}

} // namespace

int ritualZfw(int val)
{
    return val == 3 ? 7 : 0;
}

void vorbereitung(int val, int &b, int &k)
{
    // Negative values give 3; otherwise half the value is subtracted, rounded away from zero, so 5
    // gives -3 and 4 gives -2.
    b = val < 0 ? 3 : -numbers::roundHalfAway(static_cast<long double>(val) / 2);
    k = 0;
}

void demonRow(const Input &in, TValues &v, int &b, int &k)
{
    b = in.demon.bs;
    k = in.demon.hs;
    v.AsPDBasis = numbers::satAdd(v.AsPDBasis, in.demon.basisKosten);
}

int anzahl(const Input &in, int valB, TValues &v, int &b, int &k)
{
    const long long n = valB;
    // Spell cost by the spell chosen. Variant 1 costs 9 per demon, at least 11. Variant 2 costs 11
    // per demon, at least 19. Any other costs 19 for one demon and 7 each for more. So 3 demons
    // cost 27, 33 or 21.
    if (in.zauber == 1)
        v.zauberAsp = numbers::saturate(std::max(9 * n, 11LL));
    else if (in.zauber == 2)
        v.zauberAsp = numbers::saturate(std::max(11 * n, 19LL));
    else
        v.zauberAsp = n > 1 ? numbers::saturate(7 * n) : 19;
    if (n == 1) {
        b = 0;
        k = 0;
        return 1;
    }
    int count = 1;
    if (in.demon.rudel && in.value(row::Rudel).val == 1) {
        // A pack: one control roll, the base cost once plus 2 per demon.
        k = numbers::saturate(n);
        v.AsPDBasis = numbers::satAdd(v.AsPDBasis, 2 * n);
    } else {
        k = 0;
        count = numbers::saturate(n);
        // Without a pack each demon is paid for and controlled on its own: 3 demons triple the
        // base cost and the global factor, and count becomes 3.
        v.AsPDBasis = numbers::saturate(n * v.AsPDBasis);
        v.AsPglobalFac = double(n) * v.AsPglobalFac;
    }
    // With spell variant 2 the summoning modifier grows by the horns per demon, at least 1: 3
    // demons with 2 horns add 6.
    b = in.zauber == 2 ? numbers::saturate(n * std::max(in.demon.horns, 1)) : numbers::saturate(n);
    return count;
}

void chimaeren(const Input &in, int val, int &b, int &k)
{
    // Both modifiers drop by 1 only when the row is set and the domain has the chimaeren flag; an
    // unknown domain gets domain's default entry.
    b = k = val != 0 && domain(in.demon.domain).chimaeren ? -1 : 0;
}

void metaspekulativ(const Input &in, int val, int &b, int &k)
{
    b = 0;
    k = val != 0 && domain(in.demon.domain).metaspekulativ ? -2 : 0;
}

void limbus(const Input &in, int val, TValues &v, int &b, int &k)
{
    if (val == 0) {
        b = k = 0;
        return;
    }
    // A tenth of the spell cost, halves to the even number, at least 1.
    v.zauberAsp = std::max(1, numbers::saturate(static_cast<long long>(std::nearbyint(v.zauberAsp / 10.0))));
    b = domain(in.demon.domain).limbus ? -6 : -2;
    k = -2;
}

// With both binding rows on, each ZfP* lowers the base cost by a tenth, so 3 ZfP* turn 20 into 14.
// The rest goes to the shared rule with this tab's spend count.
RowResult zfpKosten(const Input &in, int val, TValues &v)
{
    // With "Höhere Dämonenbindung" a bound demon's base cost is lowered too.
    if (in.value(row::Bindung).val > 0 && in.value(row::HoehereBindung).val > 0)
        v.AsPDBasis = numbers::roundHalfAway((1 - 0.1L * val) * v.AsPDBasis);
    return summoning::zfpKosten(val, zfpCount(in), v);
}

float hoehereBindung(const Input &in, int val)
{
    return val == 1 && in.value(row::Bindung).val != 0 ? 0.6667f : 0.0f;
}

RowResult dienst(const Input &in, TValues &v)
{
    const TDienst *d = in.dienst;
    const DemonStats &demon = in.demon;
    RowResult s;
    if (!d)
        return s;
    if (d->SpecialHere()) {
        v.AsPglobalFac = 2 * v.AsPglobalFac;
        s.first = QStringLiteral("Asp x2");
    }
    if (d->Name() == QLatin1String("Manifestation")) {
        v.C1ConstAsP = numbers::satAdd(v.C1ConstAsP, 10);
        s.first = QStringLiteral("10 Asp");
        // Manifestation raises the control roll by half the control difficulty, rounded away from
        // zero, so 7 gives 4.
        const int k = numbers::roundHalfAway(static_cast<long double>(demon.hs) / 2);
        v.kProbe = numbers::satAdd(v.kProbe, k);
        s.second = QStringLiteral("+") + QString::number(k);
    } else if (d->Name() == QLatin1String("Paktvermittlung")) {
        v.C1ConstAsP = numbers::satAdd(v.C1ConstAsP, d->Fixkosten());
        s.first = QString::number(d->Fixkosten()) + QStringLiteral(" Asp");
        // How hard the archdemon makes the control.
        const int x = domain(demon.domain).pactControl;
        v.kProbe = numbers::satAdd(v.kProbe, x);
        s.second = QStringLiteral("+") + QString::number(x);
    } else {
        // A retinue costs what the demon's horns say.
        const int f1 = d->Name() == QLatin1String("Gefolgschaft") ? (demon.horns >= 1 ? 10 : 6) : d->Fixkosten();
        const QString fixed = summoning::fixedCosts(f1, d->Second() ? d->Second()->Fixkosten() : 0, v);
        if (!fixed.isEmpty())
            s.first = fixed;
    }
    return s;
}

float bindung(const Input &in, int val)
{
    // 0.9 only while the higher binding is off, and hoehereBindung needs it on, so the two factors
    // are never both nonzero.
    return in.value(row::HoehereBindung).val == 0 && val == 2 ? 0.9f : 0.0f;
}

RowResult basiszeit(const Input &in, int p, TValues &v)
{
    if (!in.dienst)
        return {};
    // Bound and manifested demons pay no control penalty for the base time.
    return summoning::baseTime(in.dienst, p, in.value(row::Bindung).val == 0, v);
}

Result compute(const Input &in)
{
    Result r;
    r.rows.resize(tab().rows().size());
    Input now = in;
    now.states.resize(r.rows.size());
    enableRows(now, r.rows);
    r.values = form::addRows(now.states, r.rows, [&now, &r](int i, const RowOut &o, TValues &v) {
        return addRow(now, i, o, v, r.kontrollCount);
    });

    const TValues &v = r.values;
    r.cost = serviceCost(v);
    // Summed in long long and saturated, so large counts cannot overflow the int total.
    r.total = numbers::saturate(static_cast<long long>(v.zauberAsp) + v.AsPDBasis + r.cost);
    // The preparation: half the summoning difficulty, 7 more without a true name.
    const long long x = static_cast<long long>(in.demon.bs) + (now.value(row::WahrerName).val < 0 ? 7 : 0);
    // For example, BS 9 without a true name gives (9 + 7) / 2 = 8; with a true name, 4.5 rounds to
    // 5.
    r.preparation = numbers::roundHalfAway(static_cast<long double>(x) / 2);
    return r;
}

} // namespace invocation
