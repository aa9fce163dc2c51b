/*
 * Shows a Request as a modal Qt message box with a German-captioned button for each flag set in
 * its buttons, widens the box to fit its title, and maps the clicked button back to its mr result
 * code.
 */
#include "messagebox.h"

#include "titlewidth.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace platform::dialogs {

int showMessageBox(const Request &r, QWidget *parent)
{
    // With no parent given, the box sits over whichever window is active, if any.
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    // Plain text shows any markup-like characters in r.text literally.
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
    // Each button is paired with its result code, so that the click can be mapped back after
    // exec().
    auto add = [&](int flag, const QString &caption, QMessageBox::ButtonRole role, int result) {
        if (r.buttons & flag)
            map.append({box.addButton(caption, role), result});
    };
    add(mbYes, QStringLiteral("&Ja"), QMessageBox::YesRole, mrYes);
    add(mbNo, QStringLiteral("&Nein"), QMessageBox::NoRole, mrNo);
    add(mbOK, QStringLiteral("OK"), QMessageBox::AcceptRole, mrOk);
    add(mbCancel, QStringLiteral("Abbrechen"), QMessageBox::RejectRole, mrCancel);
    // With no button flag set, a lone OK button answers mrOk.
    if (map.isEmpty())
        map.append({box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole), mrOk});
    // The first button added becomes the default; for example, mbNo|mbCancel makes Nein the
    // default.
    box.setDefaultButton(map.first().first);
    // The box sizes itself to its text when it is shown, leaving it too
    // narrow for its title with a short text; a row of that width below its
    // contents widens it.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const QMargins m = grid->contentsMargins();
        // The grid lays its side margins around the spacer, so they are taken off the title's
        // width.
        const int width = titleFitWidth(box.windowTitle()) - m.left() - m.right();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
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
