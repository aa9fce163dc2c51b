/*
 * Every message dialog goes through one routing function that uses the interceptor when one is
 * set, otherwise the presenter the application installed, otherwise a log line answered with the
 * first button. Both hooks live in function-local statics. The recorder swaps its own interceptor
 * in for its lifetime and puts the previous one back.
 */
#include "dialogs.h"

#include <QtGlobal>

namespace platform::dialogs {

namespace {

Interceptor &interceptor()
{
    static Interceptor i;
    return i;
}

// Tried in the order OK, Yes, No: mbYesNo gives mrYes, mbOKCancel gives mrOk, and a value with
// none of these gives mrCancel.
int firstButtonResult(int buttons)
{
    if (buttons & mbOK)
        return mrOk;
    if (buttons & mbYes)
        return mrYes;
    if (buttons & mbNo)
        return mrNo;
    return mrCancel;
}

Presenter &presenter()
{
    static Presenter p;
    return p;
}

int show(const Request &r, QWidget *parent)
{
    if (interceptor())
        return interceptor()(r);
    if (presenter())
        return presenter()(r, parent);
    // A program without windows has nobody to ask.
    qWarning("%s: %s", qUtf8Printable(r.title), qUtf8Printable(r.text));
    return firstButtonResult(r.buttons);
}

} // namespace

int messageDlg(const QString &text, MsgType type, int buttons, QWidget *parent)
{
    return show({QString(), text, type, buttons, false}, parent);
}

int taskMessageDlg(const QString &title, const QString &text, MsgType type, int buttons, QWidget *parent)
{
    return show({title, text, type, buttons, true}, parent);
}

void showMessage(const QString &text, QWidget *parent)
{
    show({QString(), text, MsgType::Custom, mbOK, false}, parent);
}

void setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

Interceptor setInterceptor(Interceptor i)
{
    Interceptor previous = std::move(interceptor());
    interceptor() = std::move(i);
    return previous;
}

ScopedDialogRecorder::ScopedDialogRecorder()
{
    // The lambda captures this, so nested recorders must be destroyed in reverse order, since each
    // restores exactly the interceptor it replaced. Queued answers are used first, one per dialog.
    m_previous = setInterceptor([this](const Request &r) {
        requests.append(r);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return firstButtonResult(r.buttons);
    });
}

ScopedDialogRecorder::~ScopedDialogRecorder()
{
    setInterceptor(std::move(m_previous));
}

} // namespace platform::dialogs
