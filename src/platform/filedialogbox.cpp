/*
 * Builds a modal Qt file dialog from a FileRequest with German captions, seeds it with the
 * request's filters, folder and file name, and turns the outcome into a FileAnswer. A cancel, or
 * an accept with no file, gives the default answer: an empty name and filter index 0.
 */
#include "filedialogbox.h"

#include <QApplication>
#include <QFileDialog>
#include <algorithm>

namespace platform::dialogs {

FileAnswer showFileDialog(const FileRequest &request, QWidget *parent)
{
    const bool save = request.mode == FileRequest::Save;
    QFileDialog dlg(parent ? parent : QApplication::activeWindow(), request.title);
    dlg.setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open accepts only a file that exists; save may name a new one.
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's own dialog follows the visual style; it leaves the working
    // folder alone, on which the program's relative file names rest.
    dlg.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    // The captions the Windows dialogs use.
    dlg.setLabelText(QFileDialog::LookIn, save ? QStringLiteral("Speichern in:") : QStringLiteral("Suchen in:"));
    dlg.setLabelText(QFileDialog::FileName, QStringLiteral("Datei&name:"));
    dlg.setLabelText(QFileDialog::FileType, QStringLiteral("Dateityp:"));
    dlg.setLabelText(QFileDialog::Accept, save ? QStringLiteral("&Speichern") : QStringLiteral("Ö&ffnen"));
    dlg.setLabelText(QFileDialog::Reject, QStringLiteral("Abbrechen"));
    if (!request.filters.isEmpty()) {
        dlg.setNameFilters(request.filters);
        dlg.selectNameFilter(request.filters.first());
    }
    if (!request.directory.isEmpty())
        dlg.setDirectory(request.directory);
    if (!request.fileName.isEmpty())
        dlg.selectFile(request.fileName);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    // indexOf gives -1 for a filter not in the request's list, as when the list was empty, and
    // that is clamped to 0. With "XML-Dateien (*.xml)" and "Alle Dateien (*)", choosing the second
    // gives 1.
    return {.fileName = dlg.selectedFiles().constFirst(),
            .filterIndex = int(std::max<qsizetype>(0, request.filters.indexOf(dlg.selectedNameFilter())))};
}

} // namespace platform::dialogs
