/*
 * Supplies the wound dialog's data and rules without widgets: a static table of the eight zone
 * buttons in list order, the hint text built from a button's two result strings, and the dice a
 * placement calls for. The dialog walks woundZoneButtons to fill its list and calls woundRolls
 * each time a zone is chosen.
 */
#include "fight/woundzones.h"

namespace fight {

const std::array<WoundZoneButton, 8> &woundZoneButtons()
{
    // clang-format off
    static constexpr std::array<WoundZoneButton, 8> buttons = {{
        {.caption = "&0: Keine",        .tag = kNoZone, .w20 = nullptr,      .rider = nullptr},
        {.caption = "&1: Kopf",         .tag = 1,       .w20 = "19-20",      .rider = "17-20"},
        {.caption = "&2: Brust",        .tag = 2,       .w20 = "15-18",      .rider = "11-16"},
        {.caption = "&3: Bauch",        .tag = 3,       .w20 = "7-8",        .rider = "1-2"},
        {.caption = "&4: Linker Arm",   .tag = 4,       .w20 = "9, 11, 13",  .rider = "3, 5, 7, 9"},
        {.caption = "&5: Rechter Arm",  .tag = 5,       .w20 = "10, 12, 14", .rider = "4, 6, 8, 10"},
        {.caption = "&6: Linkes Bein",  .tag = 6,       .w20 = "1, 3, 5",    .rider = "-"},
        {.caption = "&7: Rechtes Bein", .tag = 7,       .w20 = "2, 4, 6",    .rider = "-"},
    }};
    // clang-format on
    return buttons;
}

QString woundZoneHint(const WoundZoneButton &button)
{
    // Only the kNoZone entry has a null w20.
    if (!button.w20)
        return QStringLiteral("Wunde ignorieren ");
    return QStringLiteral("W20: %1\r\nW20 (Reiter): %2 ")
        .arg(QString::fromUtf8(button.w20), QString::fromUtf8(button.rider));
}

WoundRolls woundRolls(int zone, int existing, int added)
{
    WoundRolls r;
    // kNoZone (8), any other tag outside 1 to 7, and a zone already at three or more wounds all
    // get two empty texts.
    if (zone < 1 || zone > 7 || existing >= 3)
        return r;
    // Widened so that c + w cannot overflow for a large added.
    const qint64 c = existing;
    const qint64 w = added;
    // Examples: existing 0, added 2 gives INI 4W6 and no SP (sum 2); existing 1, added 2 gives SP
    // 2W6 and INI 2W6; existing 2, added 1 gives SP 2W6 only.
    if (zone == 1) {
        if (c + w >= 3)
            r.sp = QStringLiteral("2W6");
        if (c == 0 && w >= 2)
            r.ini = QStringLiteral("4W6");
        else if (c <= 1)
            r.ini = QStringLiteral("2W6");
    } else if (zone == 2 || zone == 3) {
        if (c == 0 && w >= 2)
            r.sp = QStringLiteral("2W6");
        else if (c <= 1)
            r.sp = QStringLiteral("1W6");
    }
    return r;
}

} // namespace fight
