#pragma once

// The tables the invocation and the spirit tab share: the services both
// offer with their rows, the combined services, and the rows of the section
// "Dienst", the modifications, the equipment, the summoner and the outside
// influences that both tabs show. Where the two tabs word a shared row or
// service differently, both wordings stand side by side in
// dienstetables.cpp.

#include "summoning/dienste.h"
#include "summoning/formrules.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace summoning {

// Whose words a shared row is given in: the invocation tab's, which calls
// demons, or the spirit tab's.
enum class Wording : std::uint8_t { Demons, Spirits };

// The service everybody can order at a price of their own; always the last.
extern const QString kOwnService;

// A check box whose tick counts its value into the rolls by linear.
form::RowDef checkRow(const QString &title, const QString &caption, const QString &hint, int checked,
                      form::Linear linear);

// The services both tabs offer, in name order, the own service last. The
// flags of the services offered as special services or always are the
// demons'; the spirit tab offers every service alike.
QList<Service> sharedServices(Wording w);
// The services made of two others, the same on both tabs.
const QList<CombinedService> &combinedServices();

// The general rows of the section "Dienst": the disposition (tag -2), the
// base time and the duration (tag -1).
form::RowDef gesinnungRow();
form::RowDef basiszeitRow();
form::RowDef dauerRow(Wording w);
// The section "Modifikationen" ("ZfP* => Asp" only for spirits).
QList<form::RowDef> modificationRows(Wording w);
// The section "Ausrüstung" from "Bannschwert" to "Zauberkreide".
QList<form::RowDef> equipmentRows(Wording w);
// "Affinität" and "Blutmagie", the first rows of the section "Beschwörer".
QList<form::RowDef> summonerRows(Wording w);
// Rows of the section "Äußere Einflüsse".
form::RowDef starsRow();
form::RowDef placeRow(Wording w);
form::RowDef leyLinesRow();
// "Wahrer Name": the summoning 1 easier per quality, the control a third.
form::RowDef trueNameRow(Wording w);

} // namespace summoning
