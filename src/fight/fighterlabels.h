#pragma once

// What a combatant panel shows, as texts: the markup of its rich labels with
// their hints, the start texts of its inline editors and the captions of its
// menus, built from a combatant without any widget. The panel writes these
// into its labels; tests read them from tables.
//
// Texts that come from outside (names, weapons, status effects) are
// HTML-escaped before they enter the markup; hints are plain text.

#include "fight/combatant.h"

#include <QString>

namespace fight {

// A label's markup and its hint (lines joined by CR LF).
struct LabelText {
    QString text;
    QString hint;

    friend bool operator==(const LabelText &, const LabelText &) = default;
};

// The name line: number, name and, when one applies, the state in italics
// (the last applicable of the arm, leg, LeP, status, head, chest, belly and
// dying conditions); the hint has one line per applicable condition.
LabelText nameLabel(const Combatant &c);

// "<b>LeP</b>" with the value at x 24: "value/max" (likewise AuP and AsP).
QString pointsText(const QString &caption, int value, int max);

// AT and PA: the weapon's values, or the actual ones in the highlight colour
// (six hex digits, RRGGBB) when wounds or status effects change them.
LabelText atPaLabel(const Combatant &c, const QString &highlightHex);
// The weapon's TP text and, small, its name.
LabelText weaponLabel(const TFighterWeapon &w);
// INI and INI base, highlighted like AT/PA when wounds or status effects
// change them.
LabelText iniLabel(const Combatant &c, const QString &highlightHex);
QString rsText(int rs);
QString wsText(int ws);
// The wounds line with its hint: the total, then one line per wounded zone
// with the penalty its wounds give.
LabelText woundsLabel(const Combatant &c);
// The status line: "> -" without effects, else each effect's name with its
// count small; the hint lists every effect with its modifiers.
LabelText statusLabel(const std::vector<TStatus> &list);

// Whole numbers with leading zeros for the fixed-position editors: two or
// three digits, a minus sign taking the first place ("-05", "-5").
QString padNumber2(int v);
QString padNumber3(int v);

// A fixed-position editor of two numbers (the LeP, AuP and AsP editors, AT
// and PA, INI): its mask in the edit-mask notation, its start text, and the
// places of each number in the text. Each number takes the places its mask
// gives it (two or three), padded with leading zeros; a value that needs
// more (INI -11, LeP 1200) gets as many as it needs, so that the editor
// shows the value whole and applies what it shows.
struct FixedEditor {
    QString mask;
    QString text;
    struct Group {
        int start = 0;
        int width = 0;
        friend bool operator==(const Group &, const Group &) = default;
    };
    QList<Group> groups;
};
// Value and maximum, three places each, a backslash between: "030\030".
FixedEditor pointsEditor(int value, int max);
// AT and PA, two places each: "12:12".
FixedEditor atPaEditor(int at, int pa);
// INI without dice and the INI base, two places each: "12 (10)".
FixedEditor iniEditor(int ini, int iniBasis);

// The caption of an extra action's menu item: "INI - &3" for -1 to -9,
// "INI - 12" below, "INI + 2" above 0.
QString extraActionCaption(int inimod);
// The caption of a status effect's item in the status menu: "&0: name (n)"
// for indexes below 10, "10: name (n)" from 10 on; an "&" of the name is
// doubled so that it shows as written.
QString statusMenuCaption(int index, const TStatus &s);

// A damage entry as typed: digits, with "s" for damage points (no armour)
// and "a" for endurance damage, in any place and number.
struct DamageEntry {
    QString number; // the text without its letters; empty: nothing to deal
    TtpKind kind = tpk_TP;
};
DamageEntry parseDamageEntry(const QString &text);

} // namespace fight
