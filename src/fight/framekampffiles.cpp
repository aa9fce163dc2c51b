// The fight tab's fight files: a new fight, loading a fight from a file and
// saving the fight to one.

#include "components/flowscrollbox.h"
#include "core/ownfiles.h"
#include "fight/fighter.h"
#include "fight/fightfiles.h"
#include "fight/framekampf.h"
#include "fight/inilistbox.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"

#include <QFileInfo>

namespace {

// A file dialog for fight files: the filters "XML-Dateien (*.xml)" (chosen
// at the start) and "Alle Dateien".
platform::dialogs::FileRequest fightFileRequest(platform::dialogs::FileRequest::Mode mode, const QString &title)
{
    platform::dialogs::FileRequest r;
    r.mode = mode;
    r.title = title;
    r.filters = {QStringLiteral("XML-Dateien (*.xml)"), QStringLiteral("Alle Dateien (*)")};
    return r;
}

} // namespace

bool TframeKampf::newFightStep()
{
    namespace dlg = platform::dialogs;
    if (fighterCount() > 0 && dlg::messageDlg(QStringLiteral("Alle aktuellen Kämpfer werden entfernt. Fortfahren?"),
                                              dlg::MsgType::Confirmation, dlg::mbYesNo, this) != dlg::mrYes)
        return false;

    // The initiative list shows the panels' actions: it goes first.
    ListBox2->setEntries({}, {}, nullptr);
    actualAction = nullptr;
    selectedFighter = nullptr;
    const QList<QWidget *> panels = FlowScrollBox1->children();
    FlowScrollBox1->children().clear();
    for (QWidget *w : panels) {
        // A panel may hold the focus of the key that started this: it is
        // freed once that key's handling has returned, and says nothing more.
        auto *panel = static_cast<TFighter *>(w);
        panel->onSelect = nullptr;
        panel->onExternalKeyDown = nullptr;
        panel->onExternalKeyUp = nullptr;
        panel->onDelete = nullptr;
        panel->onIniChange = nullptr;
        panel->onEdit = nullptr;
        panel->onLastUndoRemove = nullptr;
        panel->hide();
        panel->deleteLater();
    }
    FlowScrollBox1->ReAlign();

    undostack.Clear();
    undostack.ClearRedo();
    UpdateUndoButtons();

    krCounter = 0;
    NeueKRClick(this);
    return true;
}

void TframeKampf::BtnNeuerKampfClick()
{
    newFightStep();
}

void TframeKampf::BtnKampfLadenClick()
{
    namespace dlg = platform::dialogs;
    const dlg::FileAnswer chosen =
        dlg::chooseFile(fightFileRequest(dlg::FileRequest::Open, QStringLiteral("Kampf laden...")), this);
    if (chosen.fileName.isEmpty())
        return;

    // The whole file is read before the fight changes: a file that does not
    // read leaves the current fight as it was. Errors other than these
    // messages (broken markup, a number that does not convert) reach the
    // handler's error message.
    fightfiles::Fight fight;
    try {
        fight = fightfiles::readFight(chosen.fileName);
    } catch (const fightfiles::FileContentError &e) {
        dlg::showMessage(e.message(), this);
        return;
    }

    if (!newFightStep())
        return;
    if (fight.kr)
        krCounter = *fight.kr;
    appendLoadedFighters(fight.fighters);
}

void TframeKampf::appendLoadedFighters(const std::vector<std::unique_ptr<TFighterInternalData>> &snapshots)
{
    // As InsertFighter at the end for each snapshot, with the layout, the
    // selection and the initiative list brought up to date once at the end.
    QList<QWidget *> panels;
    panels.reserve(qsizetype(snapshots.size()));
    for (const auto &data : snapshots) {
        auto *panel = new TFighter(this);
        panel->LoadFromInternalData(*data);
        panel->setObjectName(QStringLiteral("fighter") + QString::number(fightercounter));
        bindEvents(panel);
        ++fightercounter;
        panels.append(panel);
    }
    FlowScrollBox1->AddChildren(panels);
    renumber();
    if (!panels.isEmpty())
        FighterSelect(static_cast<TFighter *>(panels.last()));
    IniListRefresh(this);
}

void TframeKampf::BtnKampfSpeichernClick()
{
    namespace dlg = platform::dialogs;
    const dlg::FileAnswer chosen =
        dlg::chooseFile(fightFileRequest(dlg::FileRequest::Save, QStringLiteral("Kampf speichern...")), this);
    if (chosen.fileName.isEmpty())
        return;
    const QString fileName = fightfiles::withXmlExtension(chosen.fileName, chosen.filterIndex == 0);
    // A file of the program's own is refused before any question about it.
    core::refuseOwnFile(fileName);
    if (QFileInfo::exists(fileName) &&
        dlg::messageDlg(
            QStringLiteral("Die Datei \"%1\" existiert bereits. Überschreiben?").arg(QFileInfo(fileName).fileName()),
            dlg::MsgType::Confirmation, dlg::mbYesNo, this) != dlg::mrYes)
        return;

    std::vector<TFighterInternalData> snapshots;
    snapshots.reserve(size_t(fighterCount()));
    for (QWidget *w : fighters())
        snapshots.push_back(static_cast<TFighter *>(w)->CreateInternalData());
    std::vector<const TFighterInternalData *> order;
    order.reserve(snapshots.size());
    for (const TFighterInternalData &s : snapshots)
        order.push_back(&s);
    fightfiles::writeFight(fileName, krCounter, order);
}
