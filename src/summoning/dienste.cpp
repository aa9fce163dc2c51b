/*
 * Builds a services tab from its tables and holds the rules its rows follow. ServiceTab lays out
 * the form and tags each service's rows in the section "Dienst" with that service's number;
 * makeDienste numbers the service list to match those tags. When a service is chosen,
 * chooseService resets the section's states, and showServiceRows decides what each row shows by
 * comparing row tags with the service's Num. addServiceRow, fixedCosts, baseTime and zfpKosten
 * then add each row's share to one TValues, which serviceCost turns into AsP.
 */
#include "summoning/dienste.h"

#include "core/datafile.h"
#include "core/numbers.h"
#include "summoning/dienstetables.h"
#include "summoning/values.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

#include <utility>

void sortDienste(TDienstArray &list, int lo, int hi)
{
    // An empty list passes this test with hi -1, and the loop below then does nothing.
    if (lo < 0 || hi >= int(list.size()))
        return;
    // Quicksort on the middle element, as the demon list is sorted.
    while (lo < hi) {
        int i = lo, j = hi;
        const QString pivot = list[size_t(lo + (hi - lo) / 2)]->Name();
        do {
            while (QString::compare(list[size_t(i)]->Name(), pivot) < 0)
                ++i;
            while (QString::compare(list[size_t(j)]->Name(), pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(list[size_t(i)], list[size_t(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurse into the smaller part, loop over the larger one.
        if (j - lo < hi - i) {
            // Recursing only into the smaller part keeps the stack depth logarithmic in the number
            // of entries.
            if (lo < j)
                sortDienste(list, lo, j);
            lo = i;
        } else {
            if (i < hi)
                sortDienste(list, i, hi);
            hi = j;
        }
    }
}

QString basisdauerText(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("\r\nBasisdauer: 50 KR");
    case 1:
        return QStringLiteral("\r\nBasisdauer: 1 SR");
    case 2:
        return QStringLiteral("\r\nBasisdauer: 1 Stunde");
    case 3:
        return QStringLiteral("\r\nBasisdauer: 8 Stunden");
    case 4:
        return QStringLiteral("\r\nBasisdauer: 1 Tag");
    case 5:
        return QStringLiteral("\r\nBasisdauer: 1 Woche");
    case 6:
        return QStringLiteral("\r\nBasisdauer: 1 Monat");
    case 7:
        return QStringLiteral("\r\nBasisdauer: 1 Jahr");
    case 8:
        return QStringLiteral("\r\nBasisdauer: permanent");
    default:
        return QString();
    }
}

QStringList basisdauerCaptions()
{
    return {QStringLiteral("50KR"),  QStringLiteral("1SR"),   QStringLiteral("1 Stunde"),
            QStringLiteral("8 Stunden"), QStringLiteral("1 Tag"), QStringLiteral("Woche"),
            QStringLiteral("Monat"), QStringLiteral("Jahr"),  QStringLiteral("perm.")};
}

bool knowsService(const TDemon &demon, const QString &name)
{
    if (demon.knowDienst(name))
        return true;
    // The aliases are compared in lower case, so any spelling of the two combined names finds its
    // single service.
    const QString lower = name.toLower();
    if (lower == QLatin1String("suchen und stehlen"))
        return demon.knowDienst(QStringLiteral("Diebstahl"));
    if (lower == QLatin1String("suchen und spionage"))
        return demon.knowDienst(QStringLiteral("Spionage"));
    return false;
}

int serviceCost(const TValues &v)
{
    // Summed as long double so no product overflows first. Example: channel 1 with 10 base AsP at
    // factor 2 plus 5 constant, channel 2 empty, global factor 1.2 gives 25 × 1.2 = 30.
    const long double sum = static_cast<long double>(v.C1BasisAsP) * v.C1BasisMod + v.C1ConstAsP +
                            static_cast<long double>(v.C2BasisAsP) * v.C2BasisMod + v.C2ConstAsP;
    return numbers::roundHalfAwayDecimal(sum * v.AsPglobalFac);
}

namespace summoning {

namespace {

constexpr QStringView kServiceSection = u"Dienst";

// The form with the section "Dienst": its general rows, then each service's
// rows with its number.
form::Table buildForm(const QList<SectionRows> &sections, const QList<Service> &catalogue)
{
    form::Table t;
    const int combined = int(combinedServices().size());
    for (const SectionRows &s : sections) {
        QList<form::RowDef> rows = s.rows;
        if (s.name == kServiceSection)
            for (int n = 0; n < catalogue.size(); ++n) {
                // The own service is the catalogue's last entry, and its tag skips past the
                // combined services to match the number makeDienste gives it. With five services
                // and three combined ones, services 0 to 3 are tagged 0 to 3 and the own one 7.
                const bool own = n == catalogue.size() - 1;
                for (form::RowDef row : catalogue[n].rows) {
                    row.tag = own ? n + combined : n;
                    rows += row;
                }
            }
        t.add(s.name, s.capacity, rows);
    }
    return t;
}

} // namespace

// The initializers run in declaration order: the form is built from catalogue before m_services
// takes it by move, and the section index and service rows read m_form only after it exists.
ServiceTab::ServiceTab(const QList<SectionRows> &sections, QList<Service> catalogue)
    : m_form(buildForm(sections, catalogue)), m_serviceSection(m_form.section(kServiceSection)),
      m_services(std::move(catalogue)),
      m_serviceRows(form::serviceRows(m_form.rows(), m_form.sections()[m_serviceSection]))
{
}

TDienstArray ServiceTab::makeDienste() const
{
    const QList<Service> &catalogue = m_services;
    TDienstArray list;
    // Searches only the entries added so far, so a combined service finds only catalogue services
    // as its parts; a name that is not found gives null.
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
        d->setNoDauer(s.noDauer);
        d->setAlwaysAvailable(s.alwaysAvailable);
        d->setNoGesinnung(s.noGesinnung);
        d->setSpecial(s.special);
        d->setHint(s.hint + basisdauerText(s.basis));
        list.push_back(std::move(d));
    };
    // An empty catalogue stops here, because catalogue.last() below needs an entry.
    if (catalogue.isEmpty())
        return list;
    for (int n = 0; n + 1 < catalogue.size(); ++n)
        add(catalogue[n]);
    for (const CombinedService &c : combinedServices()) {
        const TDienst *first = find(c.first);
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
        // Second points at an object this list owns; the sort below only swaps the owning
        // pointers, so the object stays where Second points.
        d->setSecond(find(c.second));
        d->setShowName1(c.showName1);
        d->setShowName2(c.showName2);
        d->setHint(c.hint + basisdauerText(d->Basis()));
        list.push_back(std::move(d));
    }
    // Sorting before the own service is appended keeps the own service last.
    sortDienste(list, 0, int(list.size()) - 1);
    add(catalogue.last());
    return list;
}

bool timed(const TDienst *d)
{
    return d && (d->Basis() >= 0 || (d->Second() && d->Second()->Basis() >= 0));
}

int baseTime(const TDienst *d)
{
    if (!d)
        return 0;
    // Example: own base time 1 and second 3 give 3. Without a second part, a service with no base
    // time gives -1, which is why chooseService checks timed first.
    int t = d->Basis();
    if (d->Second() && d->Second()->Basis() > t)
        t = d->Second()->Basis();
    return t;
}

QString baseTimeOwner(const TDienst *d)
{
    if (!d)
        return {};
    const TDienst *second = d->Second();
    const bool secondTimed = second && second->Basis() >= 0;
    // A name is added only when exactly that part is timed: the own base time with a second part
    // that is untimed or missing, or a timed second part with no own base time.
    if (d->ShowName1() && d->Basis() >= 0 && !secondTimed)
        return QStringLiteral("\r\n(") + d->Name1() + u')';
    if (d->ShowName2() && secondTimed && d->Basis() < 0)
        return QStringLiteral("\r\n(") + second->Name1() + u')';
    return {};
}

void chooseService(const form::ServiceRows &s, const TDienst *dienst, QList<int> &states)
{
    const form::Section &sec = s.section;
    // Rows tagged -3 keep their state, and every other row of the section returns to its default.
    // The states are indexed by the row's place in the whole form.
    for (int i = sec.firstRow; i < sec.firstRow + sec.rowCount; ++i)
        if (s.rows[i].tag >= -2)
            states[i] = form::defaultState(s.rows[i]);
    if (timed(dienst))
        states[s.basiszeit] = baseTime(dienst);
}

void showServiceRows(const form::ServiceRows &s, const TDienst *d, QList<form::RowView> &out)
{
    const form::Section &sec = s.section;
    const TDienst *second = d ? d->Second() : nullptr;
    const bool hasTime = timed(d);
    for (int i = sec.firstRow; i < sec.firstRow + sec.rowCount; ++i) {
        const form::RowDef &def = s.rows[i];
        form::RowView &o = out[i];
        const int t = def.tag;
        // Tags below -2 always show, -2 shows unless the service has no Gesinnung, and -1 shows
        // only with a base time. Rows tagged with a service number show only when the service or
        // its second part carries that number.
        o.visible = t < -2 || (t == -2 && !(d && d->noGesinnung())) || (t == -1 && hasTime);
        if (d && t == d->Num()) {
            o.visible = true;
            if (!def.title.isEmpty() && d->ShowName1())
                o.titleExt = QStringLiteral(" (") + d->Name1() + u')';
        }
        // A row of the second part counts in channel 2; when both parts share a number, this match
        // comes last and its title extension wins.
        if (second && t == second->Num()) {
            o.visible = true;
            o.channel2 = true;
            if (!def.title.isEmpty() && d->ShowName2())
                o.titleExt = QStringLiteral(" (") + second->Name() + u')';
        }
    }
    // Set after the loop so "Dauer" shows exactly where "Basiszeit" does not, whatever its tag
    // gave.
    out[s.dauer].visible = !hasTime;
}

ServiceInput::ServiceInput(const ServiceTab &tab) : states(tab.form().defaultStates()), m_tab(&tab) {}

void chooseService(ServiceInput &in, const TDienst *dienst)
{
    in.dienst = dienst;
    chooseService(in.tab().serviceRows(), dienst, in.states);
}

void showService(ServiceInput &in, QList<form::RowView> &views)
{
    const ServiceTab &tab = in.tab();
    // Visibility is settled first, so the reset that follows returns the rows this service hides
    // to their defaults before the days row reads the permanent switch.
    showServiceRows(tab.serviceRows(), in.dienst, views);
    views[tab.rowIndex(row::Basiszeit)].titleExt = baseTimeOwner(in.dienst);
    // The rows that decide about others count as they stand once hidden ones
    // are reset.
    form::resetSwitchedOff(tab.rows(), views, in.before, in.states);
    // A permanent madness costs its permanent price alone.
    views[tab.rowIndex(row::WahnsinnTage)].enabled = in.value(row::WahnsinnPermanent).val == 0;
}

form::RowResult addServiceRow(const ServiceInput &in, int row, const form::RowView &view, long long times,
                              TValues &v)
{
    const form::RowDef &def = in.tab().rows()[row];
    const form::RowValue value = form::rowValue(def, view.state);
    const int val = value.val;
    switch (def.func) {
    case func::KampfAsp: {
        // 13 base AsP per opponent; any number of them costs the check box's AsP.
        const bool endless = in.value(row::KampfEndlos).val != 0;
        // Three opponents give 39 base AsP; with the endless box the row adds no base AsP.
        return form::addAsp({.basisasp = endless ? 0 : numbers::saturate(13LL * val)}, view.channel2, v);
    }
    case func::HoehereKosten:
        v.kProbe = numbers::satAdd(v.kProbe, -static_cast<long long>(val));
        // Two steps lower the check by 2 and multiply the global factor by 1.4.
        v.AsPglobalFac = (1 + 0.2 * val) * v.AsPglobalFac;
        return {QStringLiteral("0"), numbers::signedText(-val)};
    case func::ZfpKontrolle:
        // Two steps spent once add 6 ZfP* and lower the check by 2.
        v.zfp = numbers::saturate(v.zfp + 3LL * val * times);
        v.kProbe = numbers::satAdd(v.kProbe, -static_cast<long long>(val));
        return {QStringLiteral("0"), numbers::signedText(-val)};
    case func::ZfpKosten:
        return zfpKosten(val, times, v);
    default:
        return form::addLinear(def, value, view.channel2, v);
    }
}

QString fixedCosts(int f1, int f2, TValues &v)
{
    v.C1ConstAsP = numbers::satAdd(v.C1ConstAsP, f1);
    v.C2ConstAsP = numbers::satAdd(v.C2ConstAsP, f2);
    // Costs of 7 and 27 read "7+27 Asp"; a part costing 0 is left out of the text.
    if (f1 > 0 && f2 > 0)
        return QString::number(f1) + u'+' + QString::number(f2) + QStringLiteral(" Asp");
    if (f1 > 0)
        return QString::number(f1) + QStringLiteral(" Asp");
    if (f2 > 0)
        return QString::number(f2) + QStringLiteral(" Asp");
    return {};
}

form::RowResult baseTime(const TDienst *d, int p, bool control, TValues &v)
{
    form::RowResult s;
    if (control) {
        // Longer base times make the control harder, up to a day.
        const int k = numbers::clamp(p, 0, 4);
        v.kProbe = numbers::satAdd(v.kProbe, k);
        s.second = numbers::signedText(k);
    }
    if (d)
        s.first = baseTimeCost(*d, p, v);
    return s;
}

form::RowResult zfpKosten(int val, long long times, TValues &v)
{
    // Three steps multiply the global factor by 0.7, add 9 ZfP* per time and read "-30% Asp".
    v.AsPglobalFac = (1 - 0.1 * val) * v.AsPglobalFac;
    v.zfp = numbers::saturate(v.zfp + 3LL * val * times);
    return {QStringLiteral("-") + QString::number(10 * val) + QStringLiteral("% Asp"), {}};
}

QString baseTimeCost(const TDienst &d, int p, TValues &v)
{
    const TDienst *second = d.Second();
    const bool secondTimed = second && second->Basis() >= 0;

    // Each step of base time doubles or halves the base costs.
    const int d1 = p - d.Basis();
    const int d2 = p - (second ? second->Basis() : 0);
    // ldexp(1, d) is 2 to the power d: a service with base time 1 and 6 base AsP at step 3 gets
    // factor 4 and reads "24 Asp".
    v.C1BasisMod *= std::ldexp(1.0, d1);
    v.C2BasisMod *= std::ldexp(1.0, d2);
    const int b1 = d.Basiskosten();
    const int b2 = second ? second->Basiskosten() : 0;
    v.C1BasisAsP = numbers::satAdd(v.C1BasisAsP, b1);
    v.C2BasisAsP = numbers::satAdd(v.C2BasisAsP, b2);

    if (b1 > 0 || b2 > 0)
        return QString::number(numbers::roundHalfAway(std::ldexp(static_cast<long double>(b1), d1) +
                                                      std::ldexp(static_cast<long double>(b2), d2))) +
               QStringLiteral(" Asp");
    // Without base costs, the text shows the factor of the timed part, or the larger factor when
    // both parts are timed. Own base time -1 and a second part at 2, at step 0, give d2 -2 and
    // "Asp /4".
    const int e = d.Basis() < 0 ? d2 : secondTimed ? std::max(d1, d2) : d1;
    return e >= 0 ? QStringLiteral("Asp x") + QString::number(numbers::roundHalfAway(std::ldexp(1.0L, e)))
                  : QStringLiteral("Asp /") + QString::number(numbers::roundHalfAway(std::ldexp(1.0L, -e)));
}

} // namespace summoning
