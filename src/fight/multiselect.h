#pragma once

// The rules of the fight tab's multi edit, without widgets: which panels a
// selection text such as "1,2,4-5,8" marks, which characters its two fields
// take, and what an amount typed for a tool means. Qt Core only.

#include "fight/fightertypes.h"

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

namespace fight {

// The tools of the multi edit that take an amount, by their buttons' Tag.
enum class MultiAmountTool {
    Damage = 2,
    Endurance = 3,
    Astral = 4
};

// The marks of a selection text, one per panel, indexed by the panel's
// number. An empty text marks every panel; otherwise the text is split at
// every "," and each item marks what markSelectionItem says.
QList<bool> selectionMarks(const QString &text, int panelCount);

// Marks the panels one item of a selection text names: "n" marks panel n,
// "a-b" every panel from the smaller to the larger of the two (either order;
// the parts around the first "-" are trimmed). An item that is not a
// number or such a range, has a negative end, or names no panel marks
// nothing; numbers past the last panel are left out.
void markSelectionItem(const QString &item, QList<bool> &marks);

// Whether a typed character goes into the selection text: the digits,
// ",", blank and "-".
bool selectionCharAllowed(QChar c);
// Whether a typed character goes into the amount field: the digits, and for
// damage also the lower-case "a" (endurance) and "s" (damage points).
bool amountCharAllowed(QChar c, MultiAmountTool tool);

// An amount as a tool applies it.
struct MultiAmount {
    int number = 0;
    TtpKind kind = tpk_TP; // damage only
    friend bool operator==(const MultiAmount &, const MultiAmount &) = default;
};

// Reads the amount field's text for a tool. Damage takes "s" and "a" in any
// place, as the panels' damage entry does ("sa7" is 7 endurance damage
// points). Nothing (std::nullopt) when no number remains, as for "s" alone
// or an empty text. Raises platform::EConvertError, with the German
// conversion message, for a number an Integer cannot hold, so that the
// caller applies nothing at all.
std::optional<MultiAmount> parseMultiAmount(const QString &text, MultiAmountTool tool);

} // namespace fight
