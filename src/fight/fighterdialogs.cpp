#include "fight/fighterdialogs.h"

#include "platform/dialogs.h"

#include <QFileDialog>

namespace fight {

namespace {

// The program's own dialogs. The wound, extra-action and status dialogs
// are built on the panel; until they are, their calls answer as a user who
// cancels, which leaves the combatant unchanged.
class ProgramDialogs : public FighterDialogs {
public:
    int woundZone(TFighter &, int) override { return platform::dialogs::mrCancel; }
    int editWounds(TFighter &, QPoint) override { return platform::dialogs::mrNo; }
    int addStatus(TStatus &) override { return platform::dialogs::mrCancel; }
    int editStatus(TStatus &) override { return platform::dialogs::mrCancel; }
    int addAction(QPoint, int &) override { return platform::dialogs::mrCancel; }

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
