#include "dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::dialogs {

namespace {

Interceptor &interceptor()
{
    static Interceptor i;
    return i;
}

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

int show(const Request &r, QWidget *parent)
{
    if (interceptor())
        return interceptor()(r);

    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(r.title.isEmpty() ? QApplication::applicationName() : r.title);
    box.setText(r.text);
    switch (r.type) {
    case MsgType::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgType::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgType::Information: box.setIcon(QMessageBox::Information); break;
    case MsgType::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MsgType::Custom: box.setIcon(QMessageBox::NoIcon); break;
    }
    QList<QPair<QPushButton *, int>> map;
    auto add = [&](int flag, const QString &caption, QMessageBox::ButtonRole role, int result) {
        if (r.buttons & flag)
            map.append({box.addButton(caption, role), result});
    };
    add(mbYes, QStringLiteral("&Ja"), QMessageBox::YesRole, mrYes);
    add(mbNo, QStringLiteral("&Nein"), QMessageBox::NoRole, mrNo);
    add(mbOK, QStringLiteral("OK"), QMessageBox::AcceptRole, mrOk);
    add(mbCancel, QStringLiteral("Abbrechen"), QMessageBox::RejectRole, mrCancel);
    if (map.isEmpty())
        map.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk});
    box.setDefaultButton(map.first().first);
    box.exec();
    for (const auto &[button, result] : map)
        if (box.clickedButton() == button)
            return result;
    // Closed with Escape or the close box.
    if (r.buttons & mbCancel)
        return mrCancel;
    if (r.buttons & mbNo)
        return mrNo;
    return mrOk;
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

Interceptor setInterceptor(Interceptor i)
{
    Interceptor previous = std::move(interceptor());
    interceptor() = std::move(i);
    return previous;
}

ScopedDialogRecorder::ScopedDialogRecorder()
{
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
