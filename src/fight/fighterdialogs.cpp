#include "fight/fighterdialogs.h"

#include "fight/addstatus.h"
#include "fight/editwunden.h"
#include "fight/fighter.h"
#include "fight/fighteraddaction.h"
#include "fight/wunden.h"
#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace fight {

namespace {

// The program's own dialogs, each made for one opening and gone when it
// closes. They belong to the window the user works in: the panel's, else
// the active one, on which the wound zone and status dialogs are centred.
class ProgramDialogs : public FighterDialogs {
public:
    int woundZone(TFighter &fighter, int wcount) override
    {
        TfrmWunden dlg(fighter.window());
        dlg.Init(&fighter, wcount);
        return dlg.exec();
    }
    int editWounds(TFighter &fighter, QPoint topLeft) override
    {
        TfrmEditWunden dlg(fighter.window());
        dlg.init(&fighter, topLeft);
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
        dlg.move(topLeft);
        return dlg.exec();
    }

    QString exportFileName(QWidget *parent, const QString &suggested, int &filterIndex) override
    {
        const QStringList filters = {QStringLiteral("XML-Dateien (*.xml)"), QStringLiteral("Alle Dateien (*)")};
        // Qt's own dialog follows the program's visual style; it does not
        // change the working folder, on which the program's relative file
        // names rest. Overwriting is asked by the caller, in its own words.
        QFileDialog dlg(parent, QStringLiteral("Speichern unter"));
        dlg.setObjectName(QStringLiteral("SaveDialog1"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
        // The program loads no translation of Qt's own texts.
        dlg.setLabelText(QFileDialog::LookIn, QStringLiteral("Speichern in:"));
        dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Datei&name:"));
        dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
        dlg.setLabelText(QFileDialog::Accept, QStringLiteral("&Speichern"));
        dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.first());
        dlg.selectFile(suggested);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return QString();
        filterIndex = int(filters.indexOf(dlg.selectedNameFilter()));
        return dlg.selectedFiles().first();
    }
};

ProgramDialogs &programDialogs()
{
    static ProgramDialogs dialogs;
    return dialogs;
}

FighterDialogs *current = nullptr;

} // namespace

FighterDialogs::~FighterDialogs() = default;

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
