#pragma once

// The services ("Dienste") a summoned being can be commanded to render, as the
// calculator tabs list them: a service object with its costs, base duration
// and flags, the order the service lists are shown in, and the rules shared by
// the tabs that offer services.

#include "summoning/formrules.h"

#include <QList>
#include <QString>
#include <QStringView>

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
const QList<CombinedService> &combinedServices();

// The hint of a service that the invocation and the spirit tab word alike
// (without the base-duration line). Throws std::out_of_range for a service
// whose hint is not shared.
const QString &commonHint(QStringView name);

// The base AsP of service d (with its second service) at base-time step p:
// each step away from the service's own base time doubles or halves them.
// Adds the factors and base costs to v and returns the text of the row
// "Basiszeit" ("12 Asp", "Asp x4", "Asp /2").
QString baseTimeCost(const TDienst &d, int p, TValues &v);

// A tab's service list from its catalogue (the own service last): the
// services, then the combined ones, sorted by name, then the own service;
// each numbered as its rows are tagged (the own service after the combined
// ones), a combined service with its first part's number, costs and base
// time.
TDienstArray makeDienste(const QList<Service> &catalogue);

} // namespace summoning
