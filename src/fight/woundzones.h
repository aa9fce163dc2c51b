#pragma once

// The rules of the wound zone dialog without its widgets: the zone buttons
// with their hit-zone hints, and which dice the rules demand when new wounds
// reach a zone. Qt Core only.

#include <QString>
#include <array>

namespace fight {

// The Tag of the button that places no wound.
constexpr int kNoZone = 8;

// One button of the zone list.
struct WoundZoneButton {
    const char *caption; // with its digit as mnemonic: "&1: Kopf"
    int tag;             // the zone 1 to 7, or kNoZone
    const char *w20;     // the results of a W20 that hit the zone; null for kNoZone
    const char *rider;   // the same for a rider
};

// The eight buttons in list order: "&0: Keine" first, then the zones 1 to 7.
const std::array<WoundZoneButton, 8> &woundZoneButtons();

// A zone button's hint: "W20: ", the W20 results, CR LF, "W20 (Reiter): ",
// the rider's results and a blank; "Wunde ignorieren " for kNoZone.
QString woundZoneHint(const WoundZoneButton &button);

// The rolls that `added` new wounds in a zone with `existing` wounds call
// for: the dice text of the INI loss and of the extra damage points ("2W6",
// "4W6", "1W6"), "" where no roll is due. Only the head, the chest and the
// belly roll, and only while the zone has fewer than three wounds.
struct WoundRolls {
    QString ini;
    QString sp;

    friend bool operator==(const WoundRolls &, const WoundRolls &) = default;
};

WoundRolls woundRolls(int zone, int existing, int added);

} // namespace fight
