// The button list's keyboard, mouse, wheel, focus, hint and touch handling.

#include "buttonlines.h"

#include "platform/application.h"
#include "platform/hints.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGestureEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPanGesture>
#include <QScopedValueRollback>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kWheelDelta = 120;

} // namespace

// ---- keyboard -----------------------------------------------------------

TBlBaseItem *TButtonLines::currentItem() const
{
    return m_selectedItem ? m_selectedItem : m_focusedItem;
}

int TButtonLines::rowLength(const TBlButtonCategory *category)
{
    if (m_buttonFlow == cbfVertical)
        return CalcButtonsPerRow();
    return std::max(1, GetCategoryRect(category, false).width() / m_buttonWidth);
}

TBlBaseItem *TButtonLines::moveForward(TBlBaseItem *from, bool byRow)
{
    if (!from)
        return m_buttonCategories->Count() > 0 ? m_buttonCategories->GetItem(0) : nullptr;
    if (auto *b = dynamic_cast<TBlButtonItem *>(from)) {
        TBlButtonCategory *c = b->Category();
        if (!c)
            return nullptr;
        const int i = b->Index() + (byRow ? rowLength(c) : 1);
        if (i < c->Items().Count())
            return c->Items().GetItem(i);
        return c->GetNextSibling(1);
    }
    auto *c = static_cast<TBlButtonCategory *>(from);
    if (c->Items().Count() > 0)
        return c->Items().GetItem(0);
    return c->GetNextSibling(1);
}

TBlBaseItem *TButtonLines::moveBack(TBlBaseItem *from, bool byRow)
{
    if (!from)
        return m_buttonCategories->Count() > 0 ? m_buttonCategories->GetItem(0) : nullptr;
    if (auto *b = dynamic_cast<TBlButtonItem *>(from)) {
        TBlButtonCategory *c = b->Category();
        if (!c)
            return nullptr;
        const int i = b->Index() - (byRow ? rowLength(c) : 1);
        if (i >= 0)
            return c->Items().GetItem(i);
        return c;
    }
    auto *prev = static_cast<TBlButtonCategory *>(static_cast<TBlButtonCategory *>(from)->GetPrevSibling(1));
    if (!prev)
        return nullptr;
    if (prev->Items().Count() > 0)
        return prev->Items().GetItem(prev->Items().Count() - 1);
    return prev;
}

TBlBaseItem *TButtonLines::pageTarget(bool down)
{
    const int count = m_buttonCategories->Count();
    if (count == 0)
        return nullptr;
    TBlBaseItem *cur = currentItem();
    int target = cur ? GetButtonRect(cur).top() + GetScrollOffset() : 0;
    target += down ? ClientHeight() : -ClientHeight();
    if (target < 0)
        target = 0;
    const int lastEnd = m_buttonCategories->GetItem(count - 1)->FEnd;
    if (target > lastEnd)
        target = lastEnd - 1;
    for (int i = 0; i < count; ++i) {
        TBlButtonCategory *c = m_buttonCategories->GetItem(i);
        const int n = c->Items().Count();
        if (n == 0 || c->FEnd <= target)
            continue;
        const Area area = buttonArea(c, c->FStart);
        if (target < area.top)
            return c;
        const int d = target - area.top + 1;
        const int index = perRow(c, area) * (d / m_buttonHeight) + (d % m_buttonHeight ? 1 : 0);
        return c->Items().GetItem(std::clamp(index, 0, n - 1));
    }
    return nullptr;
}

bool TButtonLines::handleNavigationKey(int key)
{
    ensureLayout();
    TBlBaseItem *cur = currentItem();
    TBlBaseItem *next = nullptr;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (IsEditing()) {
            EndEdit(false);
        } else if (auto *b = dynamic_cast<TBlButtonItem *>(cur)) {
            SetSelectedItem(b);
            DoItemClicked(m_selectedItem);
        }
        return true;
    case Qt::Key_Escape:
        if (IsEditing())
            EndEdit(true);
        return true;
    case Qt::Key_PageUp:
        next = pageTarget(false);
        break;
    case Qt::Key_PageDown:
        next = pageTarget(true);
        break;
    case Qt::Key_End:
        if (const int n = m_buttonCategories->Count(); n > 0) {
            TBlButtonCategory *last = m_buttonCategories->GetItem(n - 1);
            const int buttons = last->Items().Count();
            next = buttons > 0 ? static_cast<TBlBaseItem *>(last->Items().GetItem(buttons - 1)) : last;
        }
        break;
    case Qt::Key_Home:
        if (m_buttonCategories->Count() > 0)
            next = m_buttonCategories->GetItem(0);
        break;
    case Qt::Key_Left:
        if (auto *b = dynamic_cast<TBlButtonItem *>(cur)) {
            TBlButtonCategory *c = b->Category();
            next = c && rowLength(c) > 1 ? moveBack(b, false) : c;
        } else if (cur) {
            next = cur;
        } else {
            next = moveBack(nullptr, false);
        }
        break;
    case Qt::Key_Up:
        next = moveBack(cur, true);
        break;
    case Qt::Key_Right:
        next = moveForward(cur, false);
        break;
    case Qt::Key_Down:
        next = moveForward(cur, true);
        break;
    default:
        return false;
    }
    if (next) {
        clearHotButton();
        SetSelectedItem(next);
    }
    return true;
}

void TButtonLines::keyPressEvent(QKeyEvent *e)
try {
    int key = e->key();
    if (m_dragging) {
        // Escape cancels the drag; Ctrl switches between moving and copying.
        if (key == Qt::Key_Escape)
            EndDrag(false);
        else if (key == Qt::Key_Control)
            dragTo(m_dragPos, e->modifiers() | Qt::ControlModifier);
        e->accept();
        return;
    }
    handleNavigationKey(key);
    KeyDown(key, e->modifiers());
    if (!e->text().isEmpty()) {
        QChar c = e->text().at(0);
        KeyPress(c);
    }
    // Enter and Escape go on to the dialog (default and cancel buttons)
    // unless the handler has dealt with them.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        e->ignore();
    else
        e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::keyReleaseEvent(QKeyEvent *e)
try {
    int key = e->key();
    if (m_dragging) {
        if (key == Qt::Key_Control)
            dragTo(m_dragPos, e->modifiers() & ~Qt::ControlModifier);
        e->accept();
        return;
    }
    if (OnKeyUp)
        OnKeyUp(this, key, e->modifiers());
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        e->ignore();
    else
        e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TButtonLines::KeyPress(QChar &key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

// ---- mouse --------------------------------------------------------------

QPoint TButtonLines::toClient(const QPointF &widgetPos) const
{
    return widgetPos.toPoint() - ClientOrigin();
}

void TButtonLines::mousePressEvent(QMouseEvent *e)
try {
    EndEdit(false);
    const QPoint p = toClient(e->position());
    m_pointerPos = p;
    if (m_dragging)
        return;
    if (e->button() == Qt::LeftButton && m_dragMode == dmAutomatic) {
        BeginAutoDrag();
        return;
    }
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), p.x(), p.y());
    if (e->button() != Qt::LeftButton)
        return;
    m_dragStarted = false;
    m_downButton = GetButtonAt(p.x(), p.y());
    if (!hasFocus() && isEnabled() && (focusPolicy() & Qt::ClickFocus))
        setFocus(Qt::MouseFocusReason);
    if (TBlButtonItem *b = m_downButton) {
        SetSelectedItem(b);
        m_dragButton = m_downButton;
        m_dragStartPos = p;
        UpdateButton(m_downButton);
    }
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::mouseMoveEvent(QMouseEvent *e)
try {
    const QPoint p = toClient(e->position());
    m_pointerPos = p;
    if (m_dragging) {
        dragTo(p, e->modifiers());
        return;
    }
    if (m_dragPending) {
        if (std::abs(p.x() - m_dragStartPos.x()) >= m_pendingThreshold
            || std::abs(p.y() - m_dragStartPos.y()) >= m_pendingThreshold) {
            m_dragStartPos = p;
            startDragOperation();
        }
        return;
    }
    if (OnMouseMove)
        OnMouseMove(this, e->modifiers(), p.x(), p.y());
    m_mouseInControl = true;
    if ((m_dragButton || m_dragCategory) && CanReorder() && !m_dragStarted && (e->buttons() & Qt::LeftButton)) {
        const int threshold = QApplication::startDragDistance();
        if (std::abs(p.x() - m_dragStartPos.x()) >= threshold || std::abs(p.y() - m_dragStartPos.y()) >= threshold) {
            m_dragStartPos = p;
            m_downButton = nullptr;
            if (m_hotButton) {
                clearHotButton();
                DoHotButton();
            }
            m_dragStarted = true;
            BeginDragging(true, -1);
            if (m_dragging)
                dragTo(p, e->modifiers());
            return;
        }
    }
    TBlButtonItem *b = GetButtonAt(p.x(), p.y());
    if (b != m_hotButton) {
        TBlButtonItem *old = m_hotButton;
        m_hotButton = b;
        UpdateButton(old);
        UpdateButton(b);
        DoHotButton();
    }
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::mouseReleaseEvent(QMouseEvent *e)
try {
    const QPoint p = toClient(e->position());
    m_pointerPos = p;
    if (m_dragging) {
        if (e->button() == Qt::LeftButton) {
            // Where the button goes down to, with the keys held then: the
            // list scrolls no further, and the place under the pointer
            // decides, also when it was scrolling by itself till now.
            stopAutoScroll();
            {
                const QScopedValueRollback<bool> releasing(m_releasing, true);
                dragTo(p, e->modifiers());
            }
            if (m_dragging)
                finishDrag(true);
        }
        return;
    }
    m_dragPending = false;
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
    if (e->button() == Qt::LeftButton && !m_dragStarted) {
        TBlButtonItem *released = m_downButton;
        m_downButton = nullptr;
        m_dragButton = nullptr;
        m_dragCategory = nullptr;
        UpdateButton(released);
        if (released && GetButtonAt(p.x(), p.y()) == released) {
            SetSelectedItem(released);
            DoItemClicked(m_selectedItem);
        }
        if (OnClick)
            OnClick(this);
    }
    m_dragStarted = false;
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::mouseDoubleClickEvent(QMouseEvent *e)
try {
    // A double click is a press as well, then the list's double-click event.
    mousePressEvent(e);
    if (e->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::leaveEvent(QEvent *e)
try {
    QWidget::leaveEvent(e);
    m_mouseInControl = false;
    if (m_hotButton) {
        clearHotButton();
        DoHotButton();
    }
    if (m_dragStarted)
        RemoveInsertionPoints();
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::wheelEvent(QWheelEvent *e)
try {
    EndEdit(false);
    int delta = e->angleDelta().y();
    if (delta == 0)
        delta = e->angleDelta().x();
    const Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
    const QPoint mousePos = e->globalPosition().toPoint();
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, delta, mousePos, handled);
    if (!handled) {
        // Whole notches only; the rest waits for the next turn.
        m_wheelButtons = e->buttons();
        m_wheelAccumulator += delta;
        while (std::abs(m_wheelAccumulator) >= kWheelDelta) {
            const bool down = m_wheelAccumulator < 0;
            m_wheelAccumulator = std::abs(m_wheelAccumulator) - kWheelDelta;
            if (down && m_wheelAccumulator != 0)
                m_wheelAccumulator = -m_wheelAccumulator;
            handled = down ? DoMouseWheelDown(shift, mousePos) : DoMouseWheelUp(shift, mousePos);
        }
    }
    e->setAccepted(handled);
} catch (...) {
    platform::showCurrentException();
}

bool TButtonLines::DoMouseWheelDown(Qt::KeyboardModifiers shift, QPoint mousePos)
{
    return doWheelNotch(true, shift, mousePos);
}

bool TButtonLines::DoMouseWheelUp(Qt::KeyboardModifiers shift, QPoint mousePos)
{
    return doWheelNotch(false, shift, mousePos);
}

bool TButtonLines::doWheelNotch(bool down, Qt::KeyboardModifiers shift, QPoint mousePos)
{
    bool handled = false;
    const platform::TMouseWheelUpDownEvent &event = down ? OnMouseWheelDown : OnMouseWheelUp;
    if (event)
        event(this, shift, mousePos, handled);
    if (handled)
        return true;
    clearHotButton();
    const bool plain = shift == Qt::NoModifier && m_wheelButtons == Qt::NoButton;
    if (m_scrollBarMax > 0 && plain) {
        ScrollPosChanged(down ? scLineDown : scLineUp, 0);
    } else if (m_scrollBarMax > 0 && (shift & Qt::ControlModifier)) {
        ScrollPosChanged(down ? scPageDown : scPageUp, 0);
    } else if (shift & Qt::ShiftModifier) {
        if (auto *b = dynamic_cast<TBlButtonItem *>(m_selectedItem))
            if (TBlButtonItem *next = GetNextButton(b, down))
                SetSelectedItem(next);
    }
    return true;
}

TBlButtonItem *TButtonLines::GetNextButton(TBlButtonItem *button, bool forward) const
{
    TBlButtonCategory *c = button->Category();
    if (!c)
        return nullptr;
    const int i = button->Index() + (forward ? 1 : -1);
    if (i >= 0 && i < c->Items().Count())
        return c->Items().GetItem(i);
    if (forward) {
        for (int k = c->Index() + 1; k < m_buttonCategories->Count(); ++k)
            if (TBlButtonCategory *n = m_buttonCategories->GetItem(k); n->Items().Count() > 0)
                return n->Items().GetItem(0);
    } else {
        for (int k = c->Index() - 1; k >= 0; --k)
            if (TBlButtonCategory *n = m_buttonCategories->GetItem(k); n->Items().Count() > 0)
                return n->Items().GetItem(n->Items().Count() - 1);
    }
    return nullptr;
}

// ---- focus, hints, gestures ---------------------------------------------

void TButtonLines::focusInEvent(QFocusEvent *e)
try {
    QWidget::focusInEvent(e);
    UpdateButton(m_focusedItem);
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::focusOutEvent(QFocusEvent *e)
try {
    QWidget::focusOutEvent(e);
    focusLeft(QApplication::focusWidget());
    UpdateButton(m_focusedItem);
} catch (...) {
    platform::showCurrentException();
}

bool TButtonLines::showHint(const QPoint &clientPos, const QPoint &globalPos)
{
    if (!m_showHint)
        return false;
    TBlButtonCategory *category = GetCategoryAt(clientPos.x(), clientPos.y());
    if (!category)
        return false;
    TBlButtonItem *button = GetButtonAt(clientPos.x(), clientPos.y(), category);
    QString hint;
    bool handled = false;
    if (OnGetHint)
        OnGetHint(this, button, category, hint, handled);
    QRect cursorRect;
    if (button) {
        if (!handled) {
            hint = button->Hint().isEmpty() ? button->Caption() : button->Hint();
            if (TBlButtonItemActionLink *link = button->ActionLink())
                link->DoShowHint(hint);
        }
        cursorRect = GetButtonRect(button);
    } else {
        if (!handled)
            hint = category->Caption();
        cursorRect = GetCategoryRect(category, false);
        cursorRect.setWidth(m_gutterSize);
    }
    if (hint.isEmpty())
        return false;
    QToolTip::showText(globalPos, platform::hintToolTip(hint), this, cursorRect.translated(ClientOrigin()));
    return true;
}

void TButtonLines::handlePan(QPanGesture *pan)
{
    const QPointF point = pan->hotSpot() + pan->offset();
    switch (pan->state()) {
    case Qt::GestureStarted:
        m_panPoint = point.toPoint();
        break;
    case Qt::GestureUpdated:
        ScrollPosChanged(point.y() > m_panPoint.y() ? scLineUp : scLineDown, 0);
        m_panPoint = point.toPoint();
        break;
    default:
        break;
    }
}

bool TButtonLines::event(QEvent *e)
try {
    switch (e->type()) {
    case QEvent::ToolTip: {
        auto *he = static_cast<QHelpEvent *>(e);
        // Only the buttons (and categories) show hints; the list's own never.
        if (!showHint(toClient(he->pos()), he->globalPos()))
            QToolTip::hideText();
        return true;
    }
    case QEvent::Gesture: {
        auto *ge = static_cast<QGestureEvent *>(e);
        if (QGesture *g = ge->gesture(Qt::PanGesture)) {
            handlePan(static_cast<QPanGesture *>(g));
            ge->accept(g);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(e);
} catch (...) {
    platform::showCurrentException();
    return true;
}
