#pragma once

// The open and save dialogs for files, behind a seam like the message
// dialogs': the application object puts Qt's file dialog in place, a program
// without windows has none (every choice is cancelled), and tests answer the
// dialogs they expect with a ScopedFileDialogRecorder.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform::dialogs {

// Everything a file dialog shows.
struct FileRequest {
    enum Mode { Open, Save };
    Mode mode = Open;
    QString title;
    // In Qt's form, the first one chosen at the start:
    // "XML-Dateien (*.xml)", "Alle Dateien (*)".
    QStringList filters;
    // The file name (or path) the dialog starts with; may be empty.
    QString fileName;
    // The folder the dialog opens in. chooseFile fills it when it is empty:
    // the folder of the file last chosen in this run, else the user's
    // documents folder (paths::documentsDir).
    QString directory;
};

// What the user chose: the file's full name ("" when cancelled) and the
// index of the filter chosen at the end.
struct FileAnswer {
    QString fileName;
    int filterIndex = 0;
};

// Shows an open or save dialog, in the folder the request names or else
// where the user last chose a file in this run, at first in the documents
// folder; never in the program folder, whose files the user must not
// replace by accident. The open dialog accepts only an existing file;
// neither changes the working folder, and the save dialog asks nothing
// about overwriting (its caller asks in its own words).
FileAnswer chooseFile(const FileRequest &request, QWidget *parent = nullptr);
// Forgets the folder of the file last chosen, as at the start of a run.
void forgetLastFolder();

// How a file dialog reaches the user (the application object sets Qt's).
using FilePresenter = std::function<FileAnswer(const FileRequest &, QWidget *parent)>;
void setFilePresenter(FilePresenter presenter);

// Tests route every file dialog here; returns the interceptor set before.
using FileInterceptor = std::function<FileAnswer(const FileRequest &)>;
FileInterceptor setFileInterceptor(FileInterceptor interceptor);

// Records every file dialog while it lives and answers each with the next
// of `answers`, or cancels it when none is left.
class ScopedFileDialogRecorder {
public:
    ScopedFileDialogRecorder();
    ~ScopedFileDialogRecorder();
    ScopedFileDialogRecorder(const ScopedFileDialogRecorder &) = delete;
    ScopedFileDialogRecorder &operator=(const ScopedFileDialogRecorder &) = delete;
    QList<FileRequest> requests;
    QList<FileAnswer> answers;

private:
    FileInterceptor m_previous;
};

} // namespace platform::dialogs
