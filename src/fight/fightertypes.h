#pragma once

// The plain types of the fight tracker's combatants, shared by the model,
// the panel, the dialogs, the snapshots and the fight files: damage kinds,
// wounds per body zone, status effects and actions as a snapshot keeps them,
// with the small rules on them (wound penalty texts, status order).
// Qt Core only.

#include "core/fighterdata.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

// The kind of a damage entry.
enum TtpKind {
    tpk_TP,  // hit points: the armour value RS is subtracted
    tpk_TPA, // endurance hit points: RS is subtracted; AuP lose the full amount, LeP half of it
    tpk_SP,  // damage points: RS is ignored
    tpk_SPA, // endurance damage points: RS is ignored; AuP lose the full amount, LeP half of it
};

// Wounds per body zone, index 0 to 7: 0 is no zone (it counts in the total
// and travels with snapshots, but no rule reads it), 1 Kopf, 2 Brust,
// 3 Bauch, 4 l. Arm, 5 r. Arm, 6 l. Bein, 7 r. Bein. A count is one byte:
// raising it stops at 255.
using TWunden = std::array<quint8, 8>;

// One status effect of a combatant.
struct TStatus {
    QString name;
    int aktionen = 0; // actions left until the effect ends
    int inimod = 0;   // modifiers of INI, AT and PA while the effect lasts
    int atmod = 0;
    int pamod = 0;
    bool canfight = true; // false makes the combatant unable to fight
    QString endmsg;       // shown when the effect ends; may be empty
    int zfw = 0;          // the spell values the status dialog computed the effect from;
    int zfp = 0;          // stored, read by no rule

    friend bool operator==(const TStatus &, const TStatus &) = default;
};

// A status record handed to a dialog that fills or edits it in place.
using PStatus = TStatus *;

// An action as a snapshot keeps it.
struct TAktionInternal {
    int inimod = 0;
    bool available = true;

    friend bool operator==(const TAktionInternal &, const TAktionInternal &) = default;
};

using InternalActionArray = QList<TAktionInternal>;
using StatusArray = QList<TStatus>;

namespace fight {
class Combatant;
}

// One action of a combatant in a combat round. The combatant owns its
// actions; the initiative order refers to them. ini and iniBasis read the
// combatant's values, so they are defined with the combatant.
class TAktion {
public:
    TAktion(int imod, fight::Combatant *f, bool available);
    TAktion(const TAktion &) = delete;
    TAktion &operator=(const TAktion &) = delete;

    int inimod;                // 0 for the main action, negative for extra actions
    fight::Combatant *combatant; // the combatant it belongs to
    bool available;            // not yet taken in the current combat round
    int number = 0;            // 1-based position in its combatant's list, set by AddActions

    // The effective initiative: the combatant's actIni plus inimod.
    int ini() const;
    // The combatant's actIniBasis.
    int iniBasis() const;

    // The action has left its combatant's list (extra action taken back,
    // snapshot loaded). It stays a valid object until the combatant next
    // hands out its actions (AddActions), which the next rebuild of the
    // initiative order does, or until the combatant is destroyed; it is
    // never handed out again.
    bool isRemoved() const { return m_removed; }

private:
    friend class fight::Combatant;
    bool m_removed = false;
};

// A status effect with that name and count; modifiers 0, able to fight, no
// end message, ZfW and ZfP* 0.
TStatus makeStatus(const QString &name, int aktionen);

// The order of status lists: fewer actions left first; equal counts by name,
// compared by UTF-16 code units, case-sensitive. Negative when a comes
// before b, 0 when they are equal in both, positive otherwise.
int compareStatus(const TStatus &a, const TStatus &b);

// The penalty text of `added` new wounds in a zone that has `existing`
// wounds: the third-wound effect when the zone reaches three, then the
// double penalty (two or more wounds on an unhurt zone) or the single one (a
// zone with at most one wound), joined by ", ". Empty for a zone that
// already has three wounds and for zone 0 or any other number.
QString WoundEffectText(int zone, int existing, int added);

namespace fight {

// A combatant's values without its actions and status effects: what the
// model holds and a snapshot copies. Written directly, these are not
// clamped (loading a snapshot restores AuP -2 as -2).
struct CombatantValues {
    int Number = 0; // the combatant's place in the fight: 0, 1, 2, ...
    QString kname;
    int LeP = 0; // current points; LeP may be below 0
    int AuP = 0;
    int AsP = 0;
    int LePMax = 0;
    int AuPMax = 0;
    int AsPMax = 0;
    TFighterWeapon weapon;
    int IniBasis = 0;
    int IniDice = 0; // the initiative dice of this fight (0 to 12 from the dice menu)
    int IniMod = 0;  // the wound zone dialog subtracts its INI rolls from it
    int RS = 0;
    int WS = 0;
    TWunden Wunden{};

    friend bool operator==(const CombatantValues &, const CombatantValues &) = default;
};

// The zone names: "" for zone 0, "Kopf", "Brust", "Bauch", "l. Arm",
// "r. Arm", "l. Bein", "r. Bein"; "" for any other number.
QString zoneName(int zone);

} // namespace fight
