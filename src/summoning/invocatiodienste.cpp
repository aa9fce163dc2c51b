// The invocation tab's service choice: which services a demon offers, the
// service chosen, the special price shown, and the check of the database's
// service names. The catalogue and the prices are the rules'.

#include "summoning/frameinvocatio.h"

#include "components/combobox.h"
#include "core/datafile.h"
#include "platform/dialogs.h"
#include "summoning/dienstetables.h"

#include <QLabel>

// Rebuilds the list for the current demon. invocation::offer decides each entry and also sets its
// SpecialHere mark, so the marks change whenever this runs. The previous choice stays selected if
// it is still offered; otherwise the first entry is taken.
void TframeInvocatio::offerServices()
{
    const int chosenIndex = diensteCombo->currentIndex();
    // Taken before clearing, since dienstItems is what maps a combo index to its service.
    const TDienst *chosen = chosenIndex >= 0 && chosenIndex < dienstItems.size() ? dienstItems[chosenIndex] : nullptr;
    diensteCombo->clear();
    dienstItems.clear();
    for (const auto &d : dienste) {
        if (!d || !invocation::offer(*demon, *d))
            continue;
        diensteCombo->addItem(d->Name());
        dienstItems.append(d.get());
        if (d.get() == chosen)
            diensteCombo->setCurrentIndex(int(dienstItems.size()) - 1);
    }
    if (diensteCombo->currentIndex() < 0 && diensteCombo->count() > 0)
        diensteCombo->setCurrentIndex(0);
    // The service shown is the service computed.
    const int index = diensteCombo->currentIndex();
    // An empty list leaves no service. A changed choice is recomputed through chooseDienst, while
    // an unchanged one skips it and keeps its row states.
    if (index < 0)
        dienst = nullptr;
    else if (dienstItems[index] != dienst)
        chooseDienst();
    // The demon decides whether the service is a special one.
    showSpecial();
}

void TframeInvocatio::showSpecial()
{
    const bool special = dienst && dienst->SpecialHere();
    diensteCaption->setVisible(special);
    QString hint;
    if (dienst)
        hint = dienst->Hint() + (special ? QStringLiteral("\r\nSonderdienst: doppelte Kosten ") : QString());
    diensteSec->Objects().first()->setHint(hint);
}

void TframeInvocatio::selectDienst(QObject *sender)
{
    if (chooseDienst())
        ChangeValues(sender);
}

// Returns false when otherService yields no choice, leaving dienst and the row states alone.
// Otherwise chooseService adjusts a copy of the states, those are written back quietly, and
// selectDienst then recomputes.
bool TframeInvocatio::chooseDienst()
{
    TDienst *chosen = otherService(diensteCombo, dienstItems, dienst);
    if (!chosen)
        return false;
    dienst = chosen;
    showSpecial();
    invocation::Input in = input();
    invocation::chooseService(in, dienst);
    container->setStatesQuietly(in.states);
    return true;
}

void TframeInvocatio::addServiceNames(QStringList &list) const
{
    for (const auto &d : dienste)
        if (d && d->Name() != summoning::kOwnService)
            list.append(d->Name());
}

void TframeInvocatio::checkUnknownServices()
{
    if (!datafile)
        return;
    QStringList names;
    for (const auto &d : invocation::tab().makeDienste())
        if (d)
            names.append(d->Name());
    for (const auto &demon : datafile->DemonList()) {
        if (!demon)
            continue;
        for (const QString &service : demon->Dienste()) {
            // Names are matched case-insensitively against a freshly built catalogue, and each
            // unknown service of each demon raises its own warning.
            if (names.contains(service, Qt::CaseInsensitive))
                continue;
            platform::dialogs::taskMessageDlg(demon->Name(),
                                              QStringLiteral("Unbekannter Dienst: \"") + service +
                                                  QStringLiteral("\" (") + demon->Name() + u')',
                                              platform::dialogs::MsgType::Warning, platform::dialogs::mbOK);
        }
    }
}
