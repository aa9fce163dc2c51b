#pragma once

// One combatant of a fight without its panel: its values, wounds, actions
// and status effects, and the game's rules on them (damage, derived values,
// unable to fight, actions, status count-down). Plain C++ on Qt Core: no
// widget, no dialog, no event. The fight (fight::Fight) owns its
// Combatants and changes them step by step; a panel (TFighter) shows one;
// snapshots, undo, fight files and the initiative list work on Combatants.
//
// Invariants: the action list is sorted by inimod, largest first, without
// two actions of one inimod, and holds the main action (inimod 0) unless a
// snapshot without it was loaded; the status list is sorted by
// compareStatus. The AuP and AsP setters never store a value below 0 (LeP
// may be negative); loading a snapshot writes every value as it is.

#include "core/fighterdata.h"
#include "fight/fightertypes.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

struct TFighterInternalData;

namespace fight {

class Combatant;

// The balloon note of a status count-down: the ending effects' messages.
struct StatusEndNotice {
    QString title;   // the first ending effect's name, or "Statusänderungen" for several messages
    QString message; // the end messages joined by CR LF; empty: nothing to show

    friend bool operator==(const StatusEndNotice &, const StatusEndNotice &) = default;
};

// The note for the effects that ended in one count-down, in list order: the
// first effect gives message and title; every further effect with an end
// message adds CR LF and its message, and the title becomes
// "Statusänderungen".
StatusEndNotice statusEndNotice(const QList<TStatus> &ended);

// The wounds that damage causes: none unless wounds count (wunden) and the
// wound threshold ws is above 0; otherwise (hp - wsmod - 1) / ws, truncated
// toward zero and at least 0. hp is the damage after armour and halving.
int woundsFromDamage(int hp, int ws, int wsmod, bool wunden);

} // namespace fight

namespace fight {

class Combatant {
public:
    // All values 0 or empty, no wounds, no status effects, and the main
    // action (inimod 0, available).
    Combatant();
    ~Combatant();
    // A deep copy: its own actions (without removed ones) and status
    // effects.
    Combatant(const Combatant &other);
    Combatant &operator=(const Combatant &other);

    // All values at once.
    const CombatantValues &values() const { return m_values; }

    // Values. The setters store as given, except AuP and AsP, which store a
    // value below 0 as 0.
    int number() const { return m_values.Number; }
    void setNumber(int v) { m_values.Number = v; }
    const QString &kname() const { return m_values.kname; }
    void setKname(const QString &v) { m_values.kname = v; }
    int LeP() const { return m_values.LeP; }
    void setLeP(int v) { m_values.LeP = v; }
    int AuP() const { return m_values.AuP; }
    void setAuP(int v) { m_values.AuP = v < 0 ? 0 : v; }
    int AsP() const { return m_values.AsP; }
    void setAsP(int v) { m_values.AsP = v < 0 ? 0 : v; }
    int LePMax() const { return m_values.LePMax; }
    void setLePMax(int v) { m_values.LePMax = v; }
    int AuPMax() const { return m_values.AuPMax; }
    void setAuPMax(int v) { m_values.AuPMax = v; }
    int AsPMax() const { return m_values.AsPMax; }
    void setAsPMax(int v) { m_values.AsPMax = v; }
    const TFighterWeapon &weapon() const { return m_values.weapon; }
    void setWeapon(const TFighterWeapon &w) { m_values.weapon = w; }
    int IniBasis() const { return m_values.IniBasis; }
    void setIniBasis(int v) { m_values.IniBasis = v; }
    // The initiative dice of this fight (0 to 12 from the dice menu).
    int IniDice() const { return m_values.IniDice; }
    void setIniDice(int v) { m_values.IniDice = v; }
    // The INI modifier; the wound zone dialog subtracts its INI rolls from it.
    int IniMod() const { return m_values.IniMod; }
    void setIniMod(int v) { m_values.IniMod = v; }
    int RS() const { return m_values.RS; }
    void setRS(int v) { m_values.RS = v; }
    int WS() const { return m_values.WS; }
    void setWS(int v) { m_values.WS = v; }

    // Wounds per zone.
    const TWunden &Wunden() const { return m_values.Wunden; }
    void setWunden(const TWunden &w) { m_values.Wunden = w; }
    // Sets one zone's count, held inside 0 to 255; nothing for a zone
    // outside 0 to 7.
    void setWound(int zone, int count);
    // Adds to one zone's count, held inside 0 to 255.
    void addWounds(int zone, int count);

    // Takes name, points (current ones equal to the maxima, as a template
    // has them), weapon, INI as IniBasis, RS and WS from a template, and adds
    // its extra actions. Returns how many actions were inserted.
    int LoadFromFighterData(const TFighterData &data);

    // Derived values. Each zone counts with at most 2 wounds (Wk below).
    // AT and PA: the weapon's value - W2 - W3 - 2 x (W4 + W5 + W6 + W7) +
    // the status effects' atmod (pamod).
    int actAT() const;
    int actPA() const;
    // IniBasis - 2 x W1 - W3 - 2 x (W6 + W7); status effects do not count.
    int actIniBasis() const;
    // IniMod + the status effects' inimod.
    int actIniMod() const;
    // actIniBasis + IniDice + actIniMod.
    int actIni() const;
    // All eight zones' wounds, zone 0 included.
    int wundenCount() const;
    // Three wounds in a leg, the head, the chest or the belly, LeP below 6,
    // or a status effect that forbids fighting. Arm wounds never count.
    bool isKampfunfähig() const;

    // Applies damage: for TP and TPA the armour RS is subtracted (not below
    // 0); for TPA and SPA the AuP lose the amount and it is halved (rounded
    // half away from zero); the LeP lose the rest. Returns the wounds the
    // damage causes (woundsFromDamage with this combatant's WS), which the
    // caller places; 0 when wunden is false or WS is 0 or less.
    int hit(int hp, TtpKind dk, bool wunden, int wsmod);

    // Actions, sorted by inimod, largest first.
    const std::vector<std::unique_ptr<TAktion>> &actionList() const { return m_actions; }
    // Inserts an action before the first one with a smaller inimod, or at
    // the end. Returns false, changing nothing, when the combatant has an
    // action of that inimod already.
    bool AddAction(int inimod, bool available);
    // Appends every action to the list in this combatant's order and numbers
    // them 1, 2, 3, ... Frees the actions removed since the last call.
    void AddActions(QList<TAktion *> &list);
    // Every action becomes available again.
    void NewKR();
    // The action with that inimod, or null.
    TAktion *findAction(int inimod) const;
    // Takes the action with that inimod out of the list (see
    // TAktion::isRemoved). Returns false when there is none.
    bool removeAction(int inimod);
    // Takes every action out of the list.
    void clearActions();

    // Status effects, sorted by compareStatus.
    const std::vector<TStatus> &statusList() const { return m_status; }
    // Adds a copy at its place in the order.
    void AddStatus(const TStatus &status);
    // The effect at that index for editing in place (sortStatus afterwards),
    // or null outside the list.
    PStatus statusAt(qsizetype index);
    // Puts the list in order again after an effect was edited.
    void sortStatus();
    // Removes the effect at that index; false outside the list.
    bool deleteStatus(qsizetype index);
    void clearStatus();
    // Counts every effect down by one action, each exactly once, in list
    // order; an effect whose count becomes exactly 0 ends and leaves the
    // list. Returns the ended effects in list order. An effect that started
    // at 0 or below never ends this way.
    QList<TStatus> countDownStatus();

    // A snapshot of everything above.
    TFighterInternalData CreateInternalData() const;
    // Writes the snapshot's values directly (no clamping), then replaces the
    // actions (AddAction for each entry, so a repeated inimod is dropped) and
    // the status effects (AddStatus for each).
    void LoadFromInternalData(const TFighterInternalData &data);
    // Writes all values directly, as a snapshot or an inline editor has
    // them.
    void loadValues(const CombatantValues &values) { m_values = values; }

private:
    void copyFrom(const Combatant &other);
    // A weapon value less the wound penalties plus the status effects' mod.
    int weaponValue(int base, int TStatus::*mod) const;
    void freeRemoved();

    CombatantValues m_values;
    std::vector<std::unique_ptr<TAktion>> m_actions;
    // Actions taken out of the list, kept valid until the next AddActions.
    std::vector<std::unique_ptr<TAktion>> m_removed;
    std::vector<TStatus> m_status;
};

} // namespace fight
