// The fight tab's fight files: a new fight, loading a fight from a file and
// saving the fight to one.

#include "components/flowscrollbox.h"
#include "fight/dialogsupport.h"
#include "fight/fighter.h"
#include "fight/fightfiles.h"
#include "fight/framekampf.h"
#include "fight/inilistbox.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"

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

bool TframeKampf::mayReplaceFight()
{
    namespace dlg = platform::dialogs;
    return panelCount() == 0
           || dlg::messageDlg(QStringLiteral("Alle aktuellen Kämpfer werden entfernt. Fortfahren?"),
                              dlg::MsgType::Confirmation, dlg::mbYesNo, this)
                  == dlg::mrYes;
}

bool TframeKampf::mayClose()
{
    namespace dlg = platform::dialogs;
    return !m_fight.unsaved()
           || dlg::messageDlg(QStringLiteral("Der Kampf wurde nicht gespeichert. Trotzdem beenden?"),
                              dlg::MsgType::Confirmation, dlg::mbYesNo, this)
                  == dlg::mrYes;
}

void TframeKampf::BtnNeuerKampfClick()
{
    if (!mayReplaceFight())
        return;
    m_fight.clear();
    FlowScrollBox1->setFocus();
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

    if (!mayReplaceFight())
        return;
    FlowScrollBox1->setFocus();
    m_fight.load(fight);
}

void TframeKampf::BtnKampfSpeichernClick()
{
    namespace dlg = platform::dialogs;
    const dlg::FileAnswer chosen =
        dlg::chooseFile(fightFileRequest(dlg::FileRequest::Save, QStringLiteral("Kampf speichern...")), this);
    if (chosen.fileName.isEmpty())
        return;
    const QString fileName = fightfiles::withXmlExtension(chosen.fileName, chosen.filterIndex == 0);
    if (!fight::dialogs::mayWriteFile(fileName, this))
        return;

    m_fight.save(fileName);
}
