#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace platform::dialogs {

enum class MsgType { Warning, Error, Information, Confirmation, Custom };

// Buttons, combined with |.
enum Buttons : int { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8, mbYesNo = mbYes | mbNo, mbOKCancel = mbOK | mbCancel };

// What a dialog returns (the modal results of Windows dialogs).
enum Result : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Everything a message dialog shows; handed to an interceptor in tests.
struct Request {
    QString title;  // empty: the application's title
    QString text;   // always shown as plain text
    MsgType type = MsgType::Information;
    int buttons = mbOK;
    bool task = false; // a task dialog (title given by the caller)
};

// A message dialog with the application's title ("Taviron"); German buttons.
int messageDlg(const QString &text, MsgType type, int buttons, QWidget *parent = nullptr);
// A task dialog with its own title.
int taskMessageDlg(const QString &title, const QString &text, MsgType type, int buttons, QWidget *parent = nullptr);
// A plain message with one OK button.
void showMessage(const QString &text, QWidget *parent = nullptr);

// How a dialog reaches the user: the application object sets message boxes
// (messagebox.h). A program without windows has none; its dialogs are
// written to the log and answered with their first button.
using Presenter = std::function<int(const Request &, QWidget *parent)>;
void setPresenter(Presenter presenter);

// Tests route every dialog here instead of showing it: the interceptor sees
// the request and returns the button the "user" pressed. An empty function
// restores the real dialogs. Returns the interceptor that was set before.
using Interceptor = std::function<int(const Request &)>;
Interceptor setInterceptor(Interceptor interceptor);

// Records every dialog and answers with the first button of each, or with
// the answers queued in `answers`, for the lifetime of the object (tests).
class ScopedDialogRecorder {
public:
    ScopedDialogRecorder();
    ~ScopedDialogRecorder();
    ScopedDialogRecorder(const ScopedDialogRecorder &) = delete;
    ScopedDialogRecorder &operator=(const ScopedDialogRecorder &) = delete;
    QList<Request> requests;
    QList<int> answers;

private:
    Interceptor m_previous;
};

} // namespace platform::dialogs
