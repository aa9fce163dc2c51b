#pragma once

// The rules of the summoning tab for elementals ("Herbeirufung"), free of
// widgets: the kinds of being and the services they render as tables
// (herbeirufungtables.cpp), the tab's inputs as one struct, and compute(),
// which turns them into the modifiers of every row, their sums, the spell
// cost, the being's AsP volume and the service cost. The tab reads its
// controls into an Input, computes once and shows the Result.
//
// Modifiers follow the game's sign convention: positive makes a roll harder.

#include <QString>

#include <array>
#include <span>

namespace herbeirufung {

// A kind of being, in the order of the being buttons.
struct Wesen {
    QString name = {};       // caption of its button
    QString hint = {};       // hint of its button
    QString zauber = {};     // the summoning spell
    QString zauberHint = {}; // hint of the spell's name in the result panel
    int herbeirufung = 0; // modifier of the summoning roll
    int kontrolle = 0;    // modifier of the control roll
    int zauberAsp = 0;    // spell cost for one being
    int aspJeWesen = 0;   // spell cost per being when several come at once; 0: one at a time
    int wunschvolumen = 0; // AsP the being offers for services, before ZfP* are added
};

std::span<const Wesen> wesenTable();

// The rows a service shows besides "Gesinnung", "Dauer" and "Basiszeit", as
// flags of Dienst::rows.
namespace servicerow {
enum : unsigned {
    Zone = 0x01,             // a check box whose meaning the service gives
    Beratung = 0x02,         // the complexity of the counsel
    Menge = 0x04,            // amount of the element, -3 ... 5
    ReinheitMaterial = 0x08, // purity of the material made, -3 ... 3
    ReinheitAendern = 0x10,  // steps of purity changed, -7 ... 7
    Anzahl = 0x20,           // a number the service gives the unit of
    Staerke = 0x40,          // three buttons the service names
    Entfernung = 0x80,       // near, middle, far
};
} // namespace servicerow

struct Input;

// A service ("Dienst") an elemental can render, in the order of the service list.
struct Dienst {
    QString name = {};
    QString hint = {};
    int basiszeit = -1;        // own base time (0 "50KR" ... 8 "Perm."); -1: none
    int dauer = 0;             // duration the "Dauer" row starts at (-1 "Gebunden" ... 4 "Tag")
    bool sonderdienst = false; // marked "(Sonderdienst)"
    unsigned rows = 0;         // servicerow flags
    // The check box row.
    QString zoneTitle = {}, zoneCaption = {}, zoneHint = {};
    // The number row.
    QString anzahlTitle = {}, anzahlUnit = {}, anzahlHint = {};
    // The three-button row.
    QString staerkeTitle = {};
    std::array<QString, 3> staerkeButtons = {}, staerkeHints = {};
    // The cost before the modifications, f the base-time factor (1 for a
    // service without a base time).
    long double (*kosten)(const Input &v, long double f) = nullptr;
};

std::span<const Dienst> dienstTable();

// The service a being cannot render ("Beratung" by an Elementargeist).
bool dienstUnmoeglich(int wesen, int dienst);

// What the user has set; track bars by position, check boxes as flags.
struct Input {
    // Being
    int wesen = 0;  // index into wesenTable()
    int anzahl = 1; // number of beings; any int
    int wahrerName = 0; // 0 ... 7
    // Service
    int dienst = 0;     // index into dienstTable(); -1: none
    int gesinnung = 0;  // -3 ... 7
    int dauer = 0;      // -1 ... 4
    int basiszeit = 0;  // 0 ... 8
    bool zone = false;
    int beratung = 0;         // 0 ... 5
    int menge = 0;            // -3 ... 5
    int reinheitMaterial = 0; // -3 ... 3
    int reinheitAendern = 0;  // -7 ... 7
    int dienstAnzahl = 1;     // any int
    int staerke = 0;          // button 0 ... 2
    int entfernung = 0;       // button 0 ... 2
    // Modifications
    int hoehereKosten = 0; // 0 ... 3, +20 % each
    int zfpKontrolle = 0;  // 0 ... 7
    int zfpAsp = 0;        // 0 ... 24
    int zfpKosten = 0;     // 0 ... 5, -10 % each
    // Summoner
    bool affinitaet = false;
    bool passendBegabung = false, passendMerkmal = false;
    bool gegenBegabung = false, gegenMerkmal = false;
    bool daemonBegabung = false, daemonMerkmal = false;
    bool paktierer = false, verhuellteAura = false;
    int schwacheAusstrahlung = 0; // 0 ... 10
    int stigma = 0;               // 0 ... 3
    // Circumstances of the summoner
    int reinheit = 0; // -3 ... 3
    bool zehnfacheMenge = false;
    int kleidung = 0; // 0, -1, -2
    int geschenkHerbeirufung = 0; // -7 ... 7
    int geschenkKontrolle = 0;    // -7 ... 7
    bool beschwoerer = false;
    bool blutmagie = false;
    // Circumstances
    int zeit = 0; // -3 ... 7
    int ort = 0;  // -7 ... 7
};

// The modifier rows (Result::rows) in the order the tab shows and sums them.
namespace row {
enum : int {
    Wesen,
    AnzahlWesen,
    WahrerName,
    Gesinnung,
    Dauer,
    HoehereKosten,
    ZfpKontrolle,
    Affinitaet,
    PassendesElement,
    Gegenelement,
    Daemonisch,
    Rufer,
    SchwacheAusstrahlung,
    Stigma,
    Reinheit,
    ZehnfacheMenge,
    Kleidung,
    GeschenkHerbeirufung,
    GeschenkKontrolle,
    Beschwoerer,
    Blutmagie,
    Zeit,
    Ort,
    Count,
};
} // namespace row

struct Modifier {
    int herbeirufung = 0; // summoning roll
    int kontrolle = 0;    // control roll
    bool operator==(const Modifier &) const = default;
};

struct Result {
    std::array<Modifier, row::Count> rows = {};
    Modifier sum;             // over all rows
    int zauberAsp = 0;        // spell cost
    int wunschvolumen = 0;    // AsP the being offers
    int dienstKosten = 0;     // cost of the chosen service
    int zfp = 0;              // ZfP* the modifications need
    bool zuTeuer = false;     // the service costs more than the being offers
    bool unmoeglich = false;  // the being cannot render the service
};

Result compute(const Input &v);

// The AsP cost of the chosen service with all modifications; 0 without a
// service, at least 1 with one.
int dienstKosten(const Input &v);

} // namespace herbeirufung
