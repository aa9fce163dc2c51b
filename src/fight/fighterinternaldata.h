#pragma once

// A snapshot of a combatant: a plain copy of its values, wounds, actions and
// status effects. The undo stack keeps snapshots, fight files store one per
// combatant as an element "fighterdata", and the panel's export writes one
// to a file of its own. Qt Core only.

#include "fight/fightertypes.h"

#include <QList>
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <vector>

// The values (Number, kname, LeP, AuP, AsP, their maxima, weapon, IniBasis,
// IniDice, IniMod, RS, WS, Wunden) come from fight::CombatantValues.
struct TFighterInternalData : fight::CombatantValues {
    QList<TAktionInternal> ActionArray; // in the combatant's list order
    QList<TStatus> StatusArray;         // in the combatant's list order

    // One entry per action of the list: its inimod and availability.
    void setActionArray(const std::vector<std::unique_ptr<TAktion>> &list);
    // A copy of every status effect of the list.
    void setStatusArray(const std::vector<TStatus> &list);

    // Writes the snapshot into a "fighterdata" element: the attribute "name";
    // the children lep, aup, asp, weapon, ini, rs, ws, wunden taken where
    // they are (appended when missing) and given their values; then any
    // "aktionen" and "statuslist" child is replaced by a fresh one at the
    // end. Attributes that exist keep their place.
    void WriteToXML(pugi::xml_node xmlnode) const;

    // Fills the snapshot (all but Number) from a "fighterdata" element.
    // Children are found by their exact names, actions and status effects by
    // their local names in any case; a missing name, "tp", "msg" reads as
    // "", a missing "available" or "canfight" as true, a missing "aktionen"
    // or "statuslist" as an empty list, and a wound count outside 0 to 255 as
    // the nearest of the two. A missing child among lep to wunden, or a
    // missing or non-integer number raises EConvertError naming the combatant
    // and the place, and leaves the snapshot as it was.
    void ReadFromXML(pugi::xml_node xmlnode);

    friend bool operator==(const TFighterInternalData &, const TFighterInternalData &) = default;
};

// The first child element of that exact name, appended at the end when
// there is none.
pugi::xml_node getOrAddChild(pugi::xml_node node, const char *name);
