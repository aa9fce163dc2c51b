#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <pugixml.hpp>

// A weapon as a fighter carries it: name, damage text (TP), attack (AT) and
// parry (PA).
struct TFighterWeapon {
    QString name;
    QString tp;
    int at = 0;
    int pa = 0;

    friend bool operator==(const TFighterWeapon &, const TFighterWeapon &) = default;
};

// A fighter template: a stored combatant from which the fight tab makes
// combatant panels. It lives as a `fighter` element inside `fighters` of the
// per-user data file; the database owns the templates in its list.
class TFighterData {
public:
    TFighterData() = default;

    const QString &Name() const { return fName; }
    void setName(const QString &v) { fName = v; }
    // Current points; a template read from a file starts with its maxima.
    int Lep() const { return fLeP; }
    void setLep(int v) { fLeP = v; }
    int AuP() const { return fAuP; }
    void setAuP(int v) { fAuP = v; }
    int AsP() const { return fAsP; }
    void setAsP(int v) { fAsP = v; }
    int LepMax() const { return fLePMax; }
    void setLepMax(int v) { fLePMax = v; }
    int AuPMax() const { return fAuPMax; }
    void setAuPMax(int v) { fAuPMax = v; }
    // 0 for a fighter without astral energy.
    int AsPMax() const { return fAsPMax; }
    void setAsPMax(int v) { fAsPMax = v; }
    // The template's `fighter` element.
    pugi::xml_node Id() const { return fId; }
    void setId(pugi::xml_node n) { fId = n; }
    const TFighterWeapon &weapon() const { return fWeapon; }
    void setWeapon(const TFighterWeapon &w) { fWeapon = w; }
    int ini() const { return fIni; }
    void setIni(int v) { fIni = v; }
    int RS() const { return fRS; }
    void setRS(int v) { fRS = v; }
    int Ws() const { return fWS; }
    void setWs(int v) { fWS = v; }

    // The INI modifier of each extra action, in order; empty while the list
    // does not exist.
    const QList<int> &AdditionalActions() const;
    // The extra-action list exists (it may still be empty).
    bool hasAdditionalActions() const { return fadditionalActions.has_value(); }
    // Appends an extra action's INI modifier, creating the list first.
    void addAction(int inimod);

    // Fills every field from the element in Id. Raises EConvertError (naming
    // the template and the value) for a missing or non-integer number; a
    // missing child other than `asp` and `aktionen` is created empty first.
    void loadFromXml();

private:
    QString fName;
    int fLeP = 0;
    int fAuP = 0;
    int fAsP = 0;
    int fLePMax = 0;
    int fAuPMax = 0;
    int fAsPMax = 0;
    pugi::xml_node fId;
    TFighterWeapon fWeapon;
    int fIni = 0;
    int fRS = 0;
    int fWS = 0;
    std::optional<QList<int>> fadditionalActions;
};

// Appends the integers of a comma-separated text to the list. Blanks and
// control characters around an entry are skipped and also end an entry; an
// empty or non-integer entry (",," or a comma at the end) raises
// EConvertError. An empty text appends nothing.
void parseIntList(QList<int> &list, const QString &text);
// The entries as decimal numbers joined by ",".
QString joinIntList(const QList<int> &list);
// The child element of that exact name, appended at the end when missing.
pugi::xml_node findOrAddChild(pugi::xml_node parent, const QString &name);
