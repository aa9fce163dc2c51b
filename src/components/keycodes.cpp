#include "components/keycodes.h"

#include "platform/application.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QWidget>

TUpDownKeyHook::TUpDownKeyHook(QWidget *owner)
    : m_owner(owner)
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
    // Only the owner's window: a dialog above it, or an open pop-up list,
    // is a window of its own. The window is asked at each key, since the
    // tab may have moved into another window since the hook was made.
    if (!m_owner || static_cast<QWidget *>(watched)->window() != m_owner->window())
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

namespace components {

void selectNext(QWidget *frame, QObject *from, bool forward)
{
    if (!frame)
        return;
    QWidget *start = QApplication::focusWidget();
    if (!start || !frame->isAncestorOf(start)) {
        auto *w = qobject_cast<QWidget *>(from);
        start = w && frame->isAncestorOf(w) ? w : frame;
    }
    QWidget *w = start;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            return;
        // The parts of a control (a spin edit's line) and widgets that hand
        // their focus on are no stops of their own.
        if (!frame->isAncestorOf(w) || (start != frame && start->isAncestorOf(w)) || w->focusProxy())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(frame)) {
            // A focus moved by keys: the styles mark the control as after Tab.
            w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            // The control comes into view in its scroll box, with room for
            // the captions below it.
            for (QWidget *p = w->parentWidget(); p && p != frame; p = p->parentWidget())
                if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
                    scroll->ensureWidgetVisible(w, 0, 50);
                    break;
                }
            return;
        }
    }
}

} // namespace components
