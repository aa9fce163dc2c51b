/*
 * Holds the wound penalty table and the small rules for status effects and wound zones. kZones is
 * indexed directly by zone number, with an empty entry 0, and both WoundEffectText and
 * fight::zoneName read from it. compareStatus supplies the ordering used for status lists, and
 * makeStatus leaves every field but name and count at TStatus's defaults.
 */
#include "fight/fightertypes.h"

#include <QStringList>

namespace {

// What new wounds do to a zone: the effect of its third wound and the
// penalties of one wound and of two at once.
struct ZonePenalty {
    // Empty in entry 0, which exists only so that zone numbers index the table directly.
    const char *name;
    const char *thirdWound;
    const char *single;
    const char *twice;
};

// clang-format off
constexpr ZonePenalty kZones[8] = {
    {.name = "",        .thirdWound = "",                        .single = "",                             .twice = ""},
    {.name = "Kopf",    .thirdWound = "Bewusstlos, Blutverlust", .single = "MU,KL,IN,INI-Basis -2",        .twice = "MU,KL,IN,INI-Basis -4"},
    {.name = "Brust",   .thirdWound = "Bewusstlos, Blutverlust", .single = "AT,PA,KO,KK -1",               .twice = "AT,PA,KO,KK -2"},
    {.name = "Bauch",   .thirdWound = "Bewusstlos, Blutverlust", .single = "AT,PA,KO,KK,GS,INI-Basis -1",  .twice = "AT,PA,KO,KK,GS,INI-Basis -2"},
    {.name = "l. Arm",  .thirdWound = "Arm handlungsunfähig",    .single = "AT,PA,KK,FF -2",               .twice = "AT,PA,KK,FF -4"},
    {.name = "r. Arm",  .thirdWound = "Arm handlungsunfähig",    .single = "AT,PA,KK,FF -2",               .twice = "AT,PA,KK,FF -4"},
    {.name = "l. Bein", .thirdWound = "Sturz, kampfunfähig",     .single = "AT,PA,GE,INI-Basis -2, GS-1",  .twice = "AT,PA,GE,INI-Basis -4, GS-2"},
    {.name = "r. Bein", .thirdWound = "Sturz, kampfunfähig",     .single = "AT,PA,GE,INI-Basis -2, GS-1",  .twice = "AT,PA,GE,INI-Basis -4, GS-2"},
};
// clang-format on

} // namespace

TStatus makeStatus(const QString &name, int aktionen)
{
    TStatus s;
    s.name = name;
    s.aktionen = aktionen;
    return s;
}

int compareStatus(const TStatus &a, const TStatus &b)
{
    // Counts are compared with < rather than subtracted, so extreme counts cannot overflow the
    // result.
    if (a.aktionen != b.aktionen)
        return a.aktionen < b.aktionen ? -1 : 1;
    return QString::compare(a.name, b.name, Qt::CaseSensitive);
}

QString WoundEffectText(int zone, int existing, int added)
{
    // Zone 0 and out-of-range zones are refused before kZones is indexed. A zone that already has
    // three wounds gets no further penalty text.
    if (zone < 1 || zone > 7 || existing >= 3)
        return QString();
    const ZonePenalty &z = kZones[zone];
    QStringList parts;
    // The sum is taken in 64 bits, so a large added count cannot overflow. Example: existing 1 and
    // added 2 give the third-wound effect and the single penalty; existing 2 and added 1 give only
    // the third-wound effect.
    if (qint64(existing) + added >= 3)
        parts.append(QString::fromUtf8(z.thirdWound));
    // The double penalty needs an unhurt zone and at least two new wounds; a zone with one wound
    // gets only the single penalty.
    if (existing == 0 && added >= 2)
        parts.append(QString::fromUtf8(z.twice));
    else if (existing <= 1)
        parts.append(QString::fromUtf8(z.single));
    return parts.join(QStringLiteral(", "));
}

namespace fight {

QString zoneName(int zone)
{
    // Zone 0 reads its empty table entry; any number outside 0 to 7 returns an empty string
    // without touching the table.
    return zone >= 0 && zone < 8 ? QString::fromUtf8(kZones[zone].name) : QString();
}

} // namespace fight
