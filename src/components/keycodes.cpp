#include "components/keycodes.h"

#include "platform/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

TUpDownKeyHook::TUpDownKeyHook(QObject *parent) : QObject(parent)
{
}

TUpDownKeyHook::~TUpDownKeyHook()
{
    setActive(false);
}

void TUpDownKeyHook::setActive(bool on)
{
    if (on == m_active || !QCoreApplication::instance())
        return;
    m_active = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

bool TUpDownKeyHook::eventFilter(QObject *watched, QEvent *e)
try {
    if (!m_active || e->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(e);
    if (key->key() != Qt::Key_Down && key->key() != Qt::Key_Up)
        return false;
    if (QApplication::activePopupWidget())
        return false;
    QKeyEvent focusKey(QEvent::KeyPress, key->key() == Qt::Key_Down ? kKeyFocusNext : kKeyFocusPrev,
                       key->modifiers(), QString(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &focusKey);
    key->accept();
    return true;
} catch (...) {
    platform::showCurrentException();
    return true;
}
