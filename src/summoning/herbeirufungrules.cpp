/*
 * Computes the elemental summoning tab's results. compute() fills one Modifier per row from the
 * Input and the chosen being and sums the rows with saturating adds. It then derives the spell
 * cost, the AsP volume, the service cost through dienstKosten and the ZfP* needed. dienstKosten
 * scales a service's table cost by a base-time factor and by the payment and ZfP* modifications. A
 * being index out of range is clamped into the table; a service index out of range costs 0.
 */
#include "summoning/herbeirufungrules.h"

#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace herbeirufung {

namespace {

// The index of "Beratung" in the service table, as dienstUnmoeglich checks it.
constexpr int kBeratung = 1;

int ticks(bool a, bool b)
{
    return int(a) + int(b);
}

// A third of x, rounded half away from zero.
int third(int x)
{
    // For example, 7 gives 2.33, rounded to 2; -5 gives -1.67, rounded to -2.
    return numbers::roundHalfAway(static_cast<long double>(x) / 3);
}

} // namespace

bool dienstUnmoeglich(int wesen, int dienst)
{
    return wesen == 0 && dienst == kBeratung;
}

int dienstKosten(const Input &v)
{
    const auto dienste = dienstTable();
    if (v.dienst < 0 || v.dienst >= int(dienste.size()))
        return 0;
    const Dienst &d = dienste[std::size_t(v.dienst)];
    // Each step of the base time away from the service's own doubles or halves the price.
    const long double f = d.basiszeit >= 0 ? std::ldexp(1.0L, v.basiszeit - d.basiszeit) : 1;
    // +20 % per step of higher payment, -10 % per step of ZfP* spent on the
    // price: as whole fractions, so that a half stays a half.
    const long double c = d.kosten(v, f) * (5 + v.hoehereKosten) * (10 - v.zfpKosten) / 50;
    // Any result below 1, including zero or negative, becomes 1, so a valid service never costs
    // nothing.
    return c < 1 ? 1 : numbers::roundHalfAway(c);
}

Result compute(const Input &v)
{
    Result r;
    const auto beings = wesenTable();
    // The clamp maps an index out of range to the nearest end of the table; the table must not be
    // empty.
    const Wesen &w = beings[std::size_t(std::clamp(v.wesen, 0, int(beings.size()) - 1))];
    auto set = [&r](int i, int h, int k) { r.rows[std::size_t(i)] = {h, k}; };

    set(row::Wesen, w.herbeirufung, w.kontrolle);
    set(row::AnzahlWesen, v.anzahl > 1 ? v.anzahl : 0, 0);
    set(row::WahrerName, -v.wahrerName, -third(v.wahrerName));
    set(row::Gesinnung, 0, v.gesinnung);
    set(row::Dauer, 0, std::max(v.dauer, 0));
    set(row::HoehereKosten, 0, -v.hoehereKosten);
    set(row::ZfpKontrolle, 0, -v.zfpKontrolle);
    set(row::Affinitaet, 0, v.affinitaet ? -3 : 0);
    // Each ticked box counts. With both ticked, each roll gets -4.
    const int passend = ticks(v.passendBegabung, v.passendMerkmal);
    set(row::PassendesElement, -2 * passend, -2 * passend);
    const int gegen = ticks(v.gegenBegabung, v.gegenMerkmal);
    set(row::Gegenelement, 4 * gegen, 2 * gegen);
    const int daemonisch = ticks(v.daemonBegabung, v.daemonMerkmal);
    set(row::Daemonisch, 2 * daemonisch, 4 * daemonisch);
    set(row::Rufer, v.paktierer ? 6 : 0, (v.paktierer ? 9 : 0) + (v.verhuellteAura ? 1 : 0));
    set(row::SchwacheAusstrahlung, 0, v.schwacheAusstrahlung);
    set(row::Stigma, 0, v.stigma);
    // Purer material and a tenfold amount together ease the roll by at most 7.
    set(row::Reinheit, numbers::clamp(-2 * v.reinheit, v.zehnfacheMenge ? -5 : -7, 7), 0);
    set(row::ZehnfacheMenge, v.zehnfacheMenge ? -2 : 0, 0);
    set(row::Kleidung, v.kleidung, v.kleidung);
    set(row::GeschenkHerbeirufung, v.geschenkHerbeirufung, 0);
    set(row::GeschenkKontrolle, 0, v.geschenkKontrolle);
    set(row::Beschwoerer, 0, v.beschwoerer ? 4 : 0);
    set(row::Blutmagie, 0, v.blutmagie ? 12 : 0);
    set(row::Zeit, v.zeit, third(v.zeit));
    set(row::Ort, v.ort, third(v.ort));

    for (const Modifier &m : r.rows) {
        r.sum.herbeirufung = numbers::satAdd(r.sum.herbeirufung, m.herbeirufung);
        r.sum.kontrolle = numbers::satAdd(r.sum.kontrolle, m.kontrolle);
    }

    // Several beings cost aspJeWesen each, but never less than the single-being cost. For example,
    // 5 per being for 3 beings with zauberAsp 12 gives max(15, 12) = 15. The product is formed in
    // long long and saturated back to int.
    r.zauberAsp = w.aspJeWesen > 0
                      ? numbers::saturate(std::max<long long>(static_cast<long long>(w.aspJeWesen) * v.anzahl,
                                                              w.zauberAsp))
                      : w.zauberAsp;
    r.wunschvolumen = numbers::satAdd(w.wunschvolumen, v.zfpAsp);
    r.dienstKosten = dienstKosten(v);
    // Each ZfP* for control and for cost counts three times; those added to the AsP volume count
    // once.
    r.zfp = numbers::saturate(3LL * v.zfpKontrolle + v.zfpAsp + 3LL * v.zfpKosten);
    // True only when the cost strictly exceeds the volume.
    r.zuTeuer = r.wunschvolumen < r.dienstKosten;
    r.unmoeglich = dienstUnmoeglich(v.wesen, v.dienst);
    return r;
}

} // namespace herbeirufung
