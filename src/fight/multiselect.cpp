/*
 * Parses the multi edit's selection text into one mark per panel and its amount field into a
 * MultiAmount, and filters the characters typed into both fields. selectionMarks splits the text
 * and hands each item to markSelectionItem, which writes into the shared marks list.
 * parseMultiAmount leans on parseDamageEntry for the damage tool, so that "s" and "a" are read as
 * the panels read them.
 */
#include "fight/multiselect.h"

#include "fight/fighterlabels.h"
#include "platform/errors.h"

#include <algorithm>

namespace fight {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A whole number as the selection text means it: blanks around it are
// allowed, anything else in it makes the item name nothing.
std::optional<int> itemNumber(const QString &text)
{
    int v = 0;
    // A failed conversion gives no number, so the item marks nothing.
    if (!platform::tryStrToInt(text.trimmed(), v))
        return std::nullopt;
    return v;
}

} // namespace

void markSelectionItem(const QString &item, QList<bool> &marks)
{
    const int count = int(marks.size());
    const qsizetype dash = item.indexOf(u'-');
    if (dash < 0) {
        const std::optional<int> n = itemNumber(item);
        if (n && *n >= 0 && *n < count)
            marks[*n] = true;
        return;
    }
    const std::optional<int> a = itemNumber(item.left(dash));
    const std::optional<int> b = itemNumber(item.mid(dash + 1));
    if (!a || !b || *a < 0 || *b < 0)
        return;
    // A range reaching far past the last panel stops there.
    const int last = std::min(std::max(*a, *b), count - 1);
    for (int i = std::min(*a, *b); i <= last; ++i)
        marks[i] = true;
}

QList<bool> selectionMarks(const QString &text, int panelCount)
{
    // The marks start true only for an empty text, which selects every panel; a negative panel
    // count gives an empty list.
    QList<bool> marks(std::max(panelCount, 0), text.isEmpty());
    if (text.isEmpty())
        return marks;
    for (const QString &item : text.split(u','))
        markSelectionItem(item, marks);
    return marks;
}

bool selectionCharAllowed(QChar c)
{
    return isDigit(c) || c == u',' || c == u' ' || c == u'-';
}

bool amountCharAllowed(QChar c, MultiAmountTool tool)
{
    return isDigit(c) || (tool == MultiAmountTool::Damage && (c == u'a' || c == u's'));
}

std::optional<MultiAmount> parseMultiAmount(const QString &text, MultiAmountTool tool)
{
    if (tool == MultiAmountTool::Damage) {
        const DamageEntry d = parseDamageEntry(text);
        if (d.number.isEmpty())
            return std::nullopt;
        return MultiAmount{.number = platform::strToInt(d.number), .kind = d.kind};
    }
    if (text.isEmpty())
        return std::nullopt;
    // The other tools take no letters, so the whole text is read as the number.
    return MultiAmount{.number = platform::strToInt(text)};
}

} // namespace fight
