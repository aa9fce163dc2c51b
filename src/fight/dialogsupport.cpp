/*
 * Helpers shared by the fight tracker's dialogs and inline entries. Number fields get a
 * digits-only validator owned by the field, and readNumber converts the text, reporting a
 * conversion failure and handing the focus back. guardedEntry runs an entry's command through
 * platform::guarded and, on failure, refocuses the entry at once or through a queued call, with a
 * QPointer watching whether the entry still exists. ReleasedKeys keeps the set of watched keys
 * seen going down, so a release acts only for a press the dialog noted.
 */
#include "fight/dialogsupport.h"

#include "core/ownfiles.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace fight::dialogs {

void digitsOnly(QLineEdit *edit)
{
    // The validator is parented to the edit and goes with it; the pattern also accepts an empty
    // text.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

bool readNumber(QLineEdit *edit, int &value)
{
    try {
        value = platform::strToInt(edit->text());
        return true;
    } catch (const platform::EConvertError &e) {
        // value keeps what it held, since strToInt raised before the assignment; the message comes
        // before the focus moves back.
        platform::showException(e);
        focusField(edit);
        return false;
    }
}

bool mayWriteFile(const QString &fileName, QWidget *parent)
{
    namespace dlg = platform::dialogs;
    // Its exception is not caught here and reaches the caller.
    core::refuseOwnFile(fileName);
    // Short-circuit: the question is asked only when the file exists, and only mrYes allows the
    // overwrite; No gives false.
    return !QFileInfo::exists(fileName)
           || dlg::messageDlg(QStringLiteral("Die Datei \"%1\" existiert bereits. Überschreiben?")
                                  .arg(QFileInfo(fileName).fileName()),
                              dlg::MsgType::Confirmation, dlg::mbYesNo, parent)
                  == dlg::mrYes;
}

void focusField(QWidget *field)
{
    field->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

bool guardedEntry(QLineEdit *entry, const std::function<void()> &command, GiveBack when)
{
    // Becomes null if the command destroys the entry, so nothing later touches a deleted widget.
    const QPointer<QLineEdit> alive(entry);
    // done is true when the command ran through and false, the fallback, when it raised.
    const bool done = platform::guarded(
        [&] {
            command();
            return true;
        },
        false);
    if (done || !alive)
        return done;
    // Checks alive again because a queued call may run after the entry was deleted or hidden.
    const auto giveBack = [alive] {
        if (alive && alive->isVisible())
            focusField(alive);
    };
    if (when == GiveBack::AtOnce)
        giveBack();
    else
        QMetaObject::invokeMethod(alive, giveBack, Qt::QueuedConnection);
    return done;
}

QIcon okGlyph()
{
    return QApplication::style()->standardIcon(QStyle::SP_DialogOkButton);
}

QIcon cancelGlyph()
{
    return QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton);
}

bool isEnterKey(const QKeyEvent *e)
{
    // Also matching the typed text lets a key with another code that types CR or LF count as
    // Enter.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->text() == QLatin1String("\r")
           || e->text() == QLatin1String("\n");
}

namespace {

// Enter and Return count as one key.
int watchedKey(const QKeyEvent *e)
{
    // Enter and Return both map to Key_Return, so a press of one and a release of the other still
    // pair up.
    if (isEnterKey(e))
        return Qt::Key_Return;
    if (e->key() == Qt::Key_Escape)
        return Qt::Key_Escape;
    return 0;
}

} // namespace

bool ReleasedKeys::pressed(const QKeyEvent *e)
{
    const int key = watchedKey(e);
    if (!key)
        return false;
    m_down.insert(key);
    return true;
}

bool ReleasedKeys::released(const QKeyEvent *e)
{
    const int key = watchedKey(e);
    // Auto-repeat releases are ignored, so a held key stays noted until its real release.
    if (!key || e->isAutoRepeat())
        return false;
    // QSet::remove tells whether the key was noted, so a release without a noted press, such as
    // the Enter that opened the dialog, gives false.
    return m_down.remove(key);
}

} // namespace fight::dialogs
