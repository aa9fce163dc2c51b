#pragma once

// The rules of the fight tab's "Neuer Kämpfer" panel, without widgets: a
// fighter template built from the panel's values (or the message that says
// why none can be built), the list of extra actions kept sorted, the items
// of the extra-action menu, the AT:PA text, and a template's values put back
// into the panel for editing.

#include "core/fighterdata.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace fight {

// What the "Neuer Kämpfer" panel holds. The defaults are the panel's start
// values.
struct NewFighterValues {
    QString name;
    int lep = 30;
    int aup = 40;
    int asp = 0;
    QString weapon;
    QString tp = QStringLiteral("1W6+2");
    // The AT:PA field's text: two places of AT, ":", two places of PA; a
    // place left empty is a blank.
    QString atPa = QStringLiteral("  :  ");
    int ini = 10;
    int rs = 1;
    int ws = 7;
    // The INI modifiers of the extra actions, highest first, no value twice.
    QList<int> actions;

    friend bool operator==(const NewFighterValues &, const NewFighterValues &) = default;
};

// A built fighter, or the German message that tells the user what is
// missing ("Name ist leer!", "Waffe ist leer!", "AT/PA ausfüllen!").
struct BuiltFighter {
    std::unique_ptr<TFighterData> fighter;
    QString error;
};

// Builds a template from the panel's values. The checks run in the order
// name, weapon, AT/PA; current points equal their maxima; the extra actions
// are added in the list's order.
BuiltFighter buildFighter(const NewFighterValues &v);

// Reads AT from the first two places of the AT:PA text and PA from the
// fourth and fifth. A half may have leading or trailing blanks; a half left
// blank, or anything but digits, gives false.
bool parseAtPa(const QString &text, int &at, int &pa);
// The AT:PA text of a weapon: both values with two digits, "08:12". Values
// the field cannot show are brought into 0 to 99.
QString atPaText(int at, int pa);

// Keeps the list sorted from the highest to the lowest value without
// duplicates: v goes before the first smaller value, or at the end; a value
// already listed, and 0 (no extra action), change nothing.
void addMainAction(QList<int> &list, int v);
// Removes the first entry equal to v; false when there is none.
bool removeMainAction(QList<int> &list, int v);

// One item of the extra-action menu before its separator.
struct ActionMenuItem {
    QString caption;
    int tag = 0;
    bool checked = false;
    bool fixed = false; // one of the two items that are always there

    friend bool operator==(const ActionMenuItem &, const ActionMenuItem &) = default;
};

// The caption of the menu item of an extra action: "INI - &4" for -1 to -9
// (the digit is the item's key), "INI - 12" below, "INI + 3" above 0.
QString actionCaption(int inimod);
// The items of the extra-action menu for the list: "INI - &4" and
// "INI - &8", ticked when the list holds -4 or -8, then one ticked item per
// other value except 0, in the list's order.
QList<ActionMenuItem> actionMenuItems(const QList<int> &list);

// The panel's values for editing a template: its maxima, weapon, AT:PA
// text, INI, RS, WS and its extra actions through addMainAction.
NewFighterValues valuesOf(const TFighterData &d);

// The index of the first name equal to name without regard to case, or -1.
int indexOfName(const QStringList &names, const QString &name);

} // namespace fight
