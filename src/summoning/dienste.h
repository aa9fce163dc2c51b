#pragma once

// The services ("Dienste") a summoned being can be commanded to render, as the
// calculator tabs list them: a service object with its costs, base duration
// and flags, the order the service lists are shown in, and the rules shared by
// the tabs that offer services.

#include "summoning/formrules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct TValues;
class TDemon;

class TDienst {
public:
    TDienst() = default;
    TDienst(const TDienst &) = delete;
    TDienst &operator=(const TDienst &) = delete;

    // The name in the service list.
    const QString &Name() const { return fName; }
    void setName(const QString &v) { fName = v; }
    // The name in row titles: the service's own, for a combined service its
    // first service's.
    const QString &Name1() const { return fName1; }
    void setName1(const QString &v) { fName1 = v; }
    // Index of the base duration 0 ... 8 (basisdauerText), -1 for none.
    int Basis() const { return fBasis; }
    void setBasis(int v) { fBasis = v; }
    // Base AsP, scaled by the base time.
    int Basiskosten() const { return fBasiskosten; }
    void setBasiskosten(int v) { fBasiskosten = v; }
    // Constant AsP.
    int Fixkosten() const { return fFixkosten; }
    void setFixkosten(int v) { fFixkosten = v; }
    // Hides the row "Gesinnung".
    bool noGesinnung() const { return fnoGesinnung; }
    void setNoGesinnung(bool v) { fnoGesinnung = v; }
    // Never lets the row "Dauer" be enabled.
    bool NoDauer() const { return fNoDauer; }
    void setNoDauer(bool v) { fNoDauer = v; }
    // Offered as a special service (double cost) to a being that does not know it.
    bool Special() const { return fSpecial; }
    void setSpecial(bool v) { fSpecial = v; }
    // For the chosen being: it does not know the service, which is not always
    // available, so it costs double.
    bool SpecialHere() const { return fSpecialHere; }
    void setSpecialHere(bool v) { fSpecialHere = v; }
    // Every being offers it.
    bool AlwaysAvailable() const { return fAlwaysAvailable; }
    void setAlwaysAvailable(bool v) { fAlwaysAvailable = v; }
    // The tag of the service's rows; a combined service has its first service's.
    int Num() const { return fNum; }
    void setNum(int v) { fNum = v; }
    // The second service of a combined service (not owned), else null.
    TDienst *Second() const { return fSecond; }
    void setSecond(TDienst *v) { fSecond = v; }
    // Whether rows of the first or second service show its name in their titles.
    bool ShowName1() const { return fShowName1; }
    void setShowName1(bool v) { fShowName1 = v; }
    bool ShowName2() const { return fShowName2; }
    void setShowName2(bool v) { fShowName2 = v; }
    // The hint of the service row while the service is chosen.
    const QString &Hint() const { return fHint; }
    void setHint(const QString &v) { fHint = v; }

private:
    QString fName;
    QString fName1;
    int fBasis = 0;
    int fBasiskosten = 0;
    int fFixkosten = 0;
    bool fnoGesinnung = false;
    bool fNoDauer = false;
    bool fSpecial = false;
    bool fSpecialHere = false;
    bool fAlwaysAvailable = false;
    int fNum = 0;
    TDienst *fSecond = nullptr;
    bool fShowName1 = false;
    bool fShowName2 = false;
    QString fHint;
};

// A tab's services; the list owns them.
using TDienstArray = std::vector<std::unique_ptr<TDienst>>;

// Sorts the entries lo ... hi by Name, comparing UTF-16 code units (case
// counts, umlauts after every ASCII letter). Empty entries are not allowed.
void sortDienste(TDienstArray &list, int lo, int hi);

// The hint line of a base duration ("\r\nBasisdauer: 1 SR"), empty for -1
// and any other index without one.
QString basisdauerText(int index);
// The captions of the nine base durations on the "Basiszeit" track bar.
QStringList basisdauerCaptions();

// Whether the demon renders the service of that name: it is in the demon's
// list (case ignored); "Suchen und Stehlen" also when it knows "Diebstahl",
// "Suchen und Spionage" also when it knows "Spionage".
bool knowsService(const TDemon &demon, const QString &name);

// The service cost of a summed record: both channels, each its base AsP times
// its base factor plus its constant AsP, times the global factor, rounded half
// away from zero and held in the int range.
int serviceCost(const TValues &v);

namespace summoning {

// Rows and row functions are named alike on every calculator tab: row::X is
// a row (form::RowDef::id; on the elemental tab the index of a modifier
// row), func::X the rule a row follows (form::RowDef::func). Here stand the
// ones both tabs with services share; the invocation and the spirit tab
// continue them from FirstOwn in their own row and func namespaces, which
// take these in with a using-directive, so that a tab names a shared row as
// it names its own.

// The rows the rules of both tabs with services read by name: the general
// rows of the section "Dienst" and rows of the services both tabs offer.
namespace row {
enum : int {
    None = 0,
    Dienst,            // the service choice
    Gesinnung,         // the service's disposition
    Basiszeit,         // the service's base time
    Dauer,             // the duration of a service without a base time
    Einsatz,           // "Bereitstellung von Fähigkeiten": once or kept up
    KampfGegner,       // "Kampf": the opponents
    KampfEndlos,       // "Kampf": any number of opponents
    WahnsinnPermanent, // "Wahnsinn": permanent
    WahnsinnTage,      // "Wahnsinn": days
    FirstOwn
};
} // namespace row

// The row functions of the rows both tabs share, each named after the tab's
// row function it stands for; rows without one (None) follow their factors.
namespace func {
enum : int {
    None = 0,
    Dienst,        // dienstFunc: the service row, each tab's own
    Basiszeit,     // basiszeitFunc: the base time: factors on the base costs, control
    KampfAsp,      // kampfAspFunc: "Kampf": 13 base AsP per opponent
    HoehereKosten, // hoehereKostenFunc: "höhere Kosten"
    ZfpKontrolle,  // zfpKontrolleFunc: "ZfP* => Kontrolle"
    ZfpAsp,        // zfpAspFunc: "ZfP* => Asp" (the spirit tab's)
    ZfpKosten,     // zfpKostenFunc: "ZfP* => Kosten"
    FirstOwn
};
} // namespace func

// A service of a tab's catalogue, in the order the services are numbered;
// its rows follow it in the section "Dienst".
struct Service {
    QString name = {};
    QString hint = {}; // without the base-duration line
    int basis = -1;    // base-duration index 0 ... 8, -1 for none
    bool noDauer = false;
    bool alwaysAvailable = false;
    bool noGesinnung = false;
    bool special = false;
    int fixkosten = 0;
    int basiskosten = 0;
    QList<form::RowDef> rows = {};
};

// A service made of two others: the rows of both, no rows of its own. The
// invocation and the spirit tab offer the same ones.
struct CombinedService {
    QString name = {};
    QString hint = {};
    QString first = {};
    QString second = {};
    bool showName1 = false;
    bool showName2 = false;
};

// A section of a tab's form with its rows, as its table gives them.
struct SectionRows {
    QString name = {};
    int capacity = 0;
    QList<form::RowDef> rows = {};
};

// A calculator tab that offers services, as its tables give it: its form,
// and the catalogue of its services in the order they are numbered, the own
// service last; the combined services are the ones both tabs offer. The
// section "Dienst" holds its general rows, then the rows of each service,
// tagged with its number (its place in the catalogue, the own service's
// after the combined ones).
class ServiceTab {
public:
    // The sections in their order; the one named "Dienst" with its general rows.
    ServiceTab(const QList<SectionRows> &sections, QList<Service> catalogue);
    ServiceTab(const ServiceTab &) = delete;
    ServiceTab &operator=(const ServiceTab &) = delete;

    const form::Table &form() const { return m_form; }
    const QList<form::Section> &sections() const { return m_form.sections(); }
    const QList<form::RowDef> &rows() const { return m_form.rows(); }
    int rowIndex(int id) const { return m_form.index(id); }
    // The index of the section "Dienst" in sections().
    int serviceSection() const { return m_serviceSection; }
    const form::ServiceRows &serviceRows() const { return m_serviceRows; }
    const QList<Service> &services() const { return m_services; }

    // The tab's service list: the services, then the combined ones, sorted
    // by name, then the own service; each numbered as its rows are tagged
    // (the own service after the combined ones), a combined service with its
    // first part's number, costs and base time.
    TDienstArray makeDienste() const;

private:
    form::Table m_form;
    int m_serviceSection = -1;
    QList<Service> m_services;
    form::ServiceRows m_serviceRows;
};

// Whether the service or its second part has a base time.
bool timed(const TDienst *dienst);
// The base time a service starts at: its own, or its second part's when that
// is longer; 0 without a service.
int baseTime(const TDienst *dienst);
// The title extension of "Basiszeit": whose base time it is, when only one
// part of a service that shows its names has one.
QString baseTimeOwner(const TDienst *dienst);
// What choosing a service does to the states of the rows: every row of the
// section but those tagged -3 starts at its default, "Basiszeit" at the
// service's base time when it has one.
void chooseService(const form::ServiceRows &s, const TDienst *dienst, QList<int> &states);
// Which rows of the section the service shows, in which channel (the rows of
// a combined service's second part count in the second), with which names in
// their titles; "Dauer" stands where "Basiszeit" does not.
void showServiceRows(const form::ServiceRows &s, const TDienst *dienst, QList<form::RowView> &out);

// What the user chose on a tab with services: the service and the state of
// every row.
struct ServiceInput {
    // Every row at its default, no service.
    explicit ServiceInput(const ServiceTab &tab);

    const TDienst *dienst = nullptr; // the chosen service
    QList<int> states = {};          // the state of every row, as form::defaultState
    // How every row stood before this computation (form::resetSwitchedOff);
    // empty: every row was on.
    QList<form::RowSwitch> before = {};

    int &operator[](int id) { return states[m_tab->rowIndex(id)]; }
    int operator[](int id) const { return states[m_tab->rowIndex(id)]; }
    // The value of a row as its control stands.
    form::RowValue value(int id) const { return m_tab->form().value(states, id); }
    // How a row stood before this computation.
    form::RowSwitch switchBefore(int id) const { return before.value(m_tab->rowIndex(id)); }
    const ServiceTab &tab() const { return *m_tab; }

private:
    const ServiceTab *m_tab;
};

// What choosing a service does to the rows: every row of the section
// "Dienst" but those tagged -3 (the service choice and what stands beside
// it) starts at its default, "Basiszeit" at the service's base time.
void chooseService(ServiceInput &in, const TDienst *dienst);

// The rows of the section "Dienst" as the chosen service shows them (which
// rows, in which channel, under which names), the days of a permanent
// madness switched off; the rows switched off go back to their defaults in
// the input's states. The tab then switches its own rows and resets the rows
// switched off once more (form::resetSwitchedOff).
void showService(ServiceInput &in, QList<form::RowView> &views);

// The rows both tabs compute alike: a row without a function by its
// factors, "Kampf", "höhere Kosten", "ZfP* => Kontrolle", "ZfP* => Kosten".
// The ZfP* of the modifications are spent times times.
form::RowResult addServiceRow(const ServiceInput &in, int row, const form::RowView &view, long long times,
                              TValues &v);

// The service row's fixed costs f1 and f2 of a service and its second part,
// each in its channel; the row's text ("7 Asp", "7+27 Asp"), empty when
// neither costs anything.
QString fixedCosts(int f1, int f2, TValues &v);

// The row "Basiszeit" at step p: the base costs of the service d
// (baseTimeCost) and, with control, the control penalty of the base time
// (longer ones make it harder, up to a day).
form::RowResult baseTime(const TDienst *d, int p, bool control, TValues &v);

// "ZfP* => Kosten": each step takes a tenth off the service cost for 3 ZfP*,
// spent times times.
form::RowResult zfpKosten(int val, long long times, TValues &v);

// The base AsP of service d (with its second service) at base-time step p:
// each step away from the service's own base time doubles or halves them.
// Adds the factors and base costs to v and returns the text of the row
// "Basiszeit" ("12 Asp", "Asp x4", "Asp /2").
QString baseTimeCost(const TDienst &d, int p, TValues &v);

} // namespace summoning
