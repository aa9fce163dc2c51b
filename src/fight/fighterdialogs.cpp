#include "fight/fighterdialogs.h"

#include "fight/addstatus.h"
#include "fight/editwunden.h"
#include "fight/fighteraddaction.h"
#include "fight/wunden.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "platform/screenplacement.h"

#include <QApplication>

namespace fight {

namespace {

// The program's own dialogs, each made for one opening and gone when it
// closes. They belong to the window the user works in: the panel's, else
// the active one, on which the wound zone and status dialogs are centred.
class ProgramDialogs : public FighterDialogs {
public:
    int woundZone(QWidget *parent, Combatant &combatant, int wcount) override
    {
        TfrmWunden dlg(parent ? parent->window() : nullptr);
        dlg.Init(&combatant, wcount);
        return dlg.exec();
    }
    int editWounds(QWidget *parent, Combatant &combatant, QPoint topLeft) override
    {
        TfrmEditWunden dlg(parent ? parent->window() : nullptr);
        dlg.init(&combatant, topLeft);
        // At the wounds line, but wholly on the screen (a panel of the
        // lowest row would let it run off the bottom).
        platform::openAt(&dlg, topLeft);
        return dlg.exec();
    }
    int addStatus(TStatus &status) override
    {
        TfrmAddStatus dlg(QApplication::activeWindow());
        dlg.Init(&status);
        return dlg.exec();
    }
    int editStatus(TStatus &status) override
    {
        TfrmAddStatus dlg(QApplication::activeWindow());
        dlg.InitEdit(&status);
        return dlg.exec();
    }
    int addAction(QPoint topLeft, int &inimod) override
    {
        TfrmFighterAddAction dlg(QApplication::activeWindow());
        dlg.pTarget = &inimod;
        platform::openAt(&dlg, topLeft);
        return dlg.exec();
    }

    QString exportFileName(QWidget *parent, const QString &suggested, int &filterIndex) override
    {
        // The platform's save dialog: it starts where the user last chose a
        // file, at first in the documents folder, and leaves the working
        // folder alone. Overwriting is asked by the caller, in its own words.
        platform::dialogs::FileRequest request;
        request.mode = platform::dialogs::FileRequest::Save;
        request.title = QStringLiteral("Speichern unter");
        request.filters = {QStringLiteral("XML-Dateien (*.xml)"), QStringLiteral("Alle Dateien (*)")};
        request.fileName = suggested;
        const platform::dialogs::FileAnswer answer = platform::dialogs::chooseFile(request, parent);
        filterIndex = answer.filterIndex;
        return answer.fileName;
    }
};

ProgramDialogs &programDialogs()
{
    static ProgramDialogs dialogs;
    return dialogs;
}

FighterDialogs *current = nullptr;

} // namespace

FighterDialogs &fighterDialogs()
{
    return current ? *current : programDialogs();
}

FighterDialogs *setFighterDialogs(FighterDialogs *dialogs)
{
    FighterDialogs *before = current;
    current = dialogs;
    return before;
}

} // namespace fight
