#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace platform::dialogs {

int showMessageBox(const Request &r, QWidget *parent)
{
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

} // namespace platform::dialogs
