// Dragging buttons and categories in the button list, the copy cursor, and
// editing a caption in place.

#include "buttonlines.h"

#include "components/pngfunctions.h"
#include "platform/application.h"
#include "platform/styles.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <iterator>

using platform::colorFromBGR;
using platform::StyleServices;

// ---- cursors ----------------------------------------------------------------

namespace {

// "CAT_DRAG_COPY": the arrow with the dragged button's frame and a plus in
// a box below it, hot spot at the arrow's tip.
QCursor makeDragCopyCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Antialiasing stays off so every line of the 32x32 cursor lands on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    // the arrow
    const QPoint arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 18}, {9, 17}, {6, 10}, {11, 10}};
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow, int(std::size(arrow)));
    // the dragged button: a dotted frame
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(9, 19, 12, 9);
    // the plus in its box
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(19, 21, 10, 10);
    p.drawLine(21, 26, 27, 26);
    p.drawLine(24, 23, 24, 29);
    p.end();
    return QCursor(pm, 0, 0);
}

} // namespace

// Maps a cursor index to a QCursor; any index other than the three handled here falls back to the
// plain arrow.
QCursor components::screenCursor(int index)
{
    switch (index) {
    case crButtonDragCopy: {
        // Made once, the first time it is needed, and kept until the program ends.
        static const QCursor *copy = new QCursor(makeDragCopyCursor());
        return *copy;
    }
    case crDrag:
        return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
        return QCursor(Qt::ForbiddenCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

// ---- dragging -------------------------------------------------------------

bool TButtonLines::CanReorder() const
{
    return m_buttonOptions.testFlag(boAllowReorder);
}

bool TButtonLines::copyMode() const
{
    // Copying needs both the option and Ctrl, read from the modifiers that dragTo last stored, so
    // the mode follows Ctrl as it goes down or up during one drag.
    return m_buttonOptions.testFlag(boAllowCopyingButtons) && (m_dragModifiers & Qt::ControlModifier);
}

// Starts at once from the last pointer position; with no button under it nothing starts. The
// threshold passed on is not used because the immediate path returns before reading it.
void TButtonLines::BeginAutoDrag()
{
    m_dragStartPos = m_pointerPos;
    m_dragButton = GetButtonAt(m_dragStartPos.x(), m_dragStartPos.y());
    if (!m_dragButton)
        return;
    m_dragStarted = true;
    BeginDragging(true, QApplication::startDragDistance());
}

void TButtonLines::BeginDragging(bool immediate, int threshold)
{
    // A second call while a drag runs is ignored.
    if (m_dragging)
        return;
    if (immediate) {
        startDragOperation();
        return;
    }
    m_dragPending = true;
    // A pending drag only records its threshold; a negative threshold means the system's start
    // distance.
    m_pendingThreshold = threshold < 0 ? QApplication::startDragDistance() : threshold;
}

void TButtonLines::startDragOperation()
{
    // The flags are reset before DoStartDrag so OnStartDrag sees a fresh drag.
    m_dragPending = false;
    m_dragging = true;
    m_dragInside = false;
    m_dragAccepted = false;
    m_dragCursor = crDrag;
    DoStartDrag();
    // The shown index is set to match the override cursor pushed next, so setShownDragCursor
    // compares against what is really on screen.
    m_shownDragCursor = crNoDrop;
    QApplication::setOverrideCursor(components::screenCursor(crNoDrop));
    // Grabbing the mouse keeps the moves coming when the pointer leaves the list.
    grabMouse();
    m_dragImageList->BeginDrag(mapToGlobal(m_dragStartPos + ClientOrigin()));
    // A first move at the start point works out the initial accept state and cursor.
    dragTo(m_dragStartPos, QApplication::keyboardModifiers());
}

void TButtonLines::DoStartDrag()
{
    GenerateDragImage();
    if (OnStartDrag)
        OnStartDrag(this);
}

void TButtonLines::GenerateDragImage()
{
    // Builds the one-image list for the dragged button or category. With neither set it returns
    // before the image list is touched.
    Q_ASSERT(m_dragButton || m_dragCategory);
    QRect r;
    QPixmap bitmap;
    const QColor face = StyleServices().GetSystemColor(platform::clBtnFace);
    if (m_dragButton) {
        r = GetButtonRect(m_dragButton);
        // Sizes are kept at least 1 pixel so an empty rectangle still gives a valid pixmap.
        bitmap = QPixmap(std::max(1, r.width()), std::max(1, r.height()));
        bitmap.fill(face);
        QPainter p(&bitmap);
        p.setFont(font());
        TButtonDrawState state = bdsDragged;
        if (m_dragButton == m_selectedItem)
            state |= bdsSelected;
        DrawButton(m_dragButton, p, QRect(0, 0, r.width(), r.height()), state);
    } else if (m_dragCategory) {
        r = GetCategoryRect(m_dragCategory, false);
        // A category's image is 3 pixels wider and 2 taller than its rectangle.
        bitmap = QPixmap(std::max(1, r.width() + 3), std::max(1, r.height() + 2));
        bitmap.fill(face);
        QPainter p(&bitmap);
        p.setFont(font());
        DrawCategory(m_dragCategory, p, 0);
    } else {
        return;
    }
    const int threshold = QApplication::startDragDistance();
    m_dragImageList->Clear();
    m_dragImageList->SetSize(bitmap.width(), bitmap.height());
    m_dragImageList->Add(bitmap);
    // The hot spot is the start point relative to the item, less the threshold; e.g. start
    // (50,30), item at (40,20), threshold 10 gives (0,0).
    m_dragImageList->SetDragImage(0, m_dragStartPos.x() - r.left() - threshold,
                                  m_dragStartPos.y() - r.top() - threshold);
}

void TButtonLines::setShownDragCursor(int index)
{
    if (index == m_shownDragCursor)
        return;
    m_shownDragCursor = index;
    // changeOverrideCursor replaces the top of the override stack instead of pushing, so the
    // single restoreOverrideCursor in finishDrag is enough.
    QApplication::changeOverrideCursor(components::screenCursor(index));
}

// The pointer moved (or Ctrl went down or up) during a drag.
void TButtonLines::dragTo(const QPoint &clientPos, Qt::KeyboardModifiers modifiers)
{
    m_dragPos = clientPos;
    m_dragModifiers = modifiers;
    m_dragImageList->DragMove(mapToGlobal(clientPos + ClientOrigin()));
    // clientPos is in client coordinates; adding ClientOrigin gives widget coordinates for the
    // rect() test.
    const bool inside = rect().contains(clientPos + ClientOrigin());
    bool accept = false;
    if (inside) {
        // The first inside move is an enter, later ones are moves; leaving sends one leave, clears
        // the marks and forces accept to false.
        const TDragState state = m_dragInside ? dsDragMove : dsDragEnter;
        m_dragInside = true;
        DragOver(this, clientPos.x(), clientPos.y(), state, accept);
    } else if (m_dragInside) {
        m_dragInside = false;
        DragOver(this, clientPos.x(), clientPos.y(), dsDragLeave, accept);
        accept = false;
        RemoveInsertionPoints();
    }
    // With no drag running only the enter and leave handling is done; the accepted flag and cursor
    // stay as they were.
    if (!m_dragging)
        return;
    m_dragAccepted = accept;
    setShownDragCursor(accept ? m_dragCursor : crNoDrop);
}

void TButtonLines::DragOver(QObject *source, int x, int y, TDragState state, bool &accept)
{
    if (!CanReorder() || source != this) {
        // For another source, or when reordering is off, the drop is accepted by default only if
        // OnDragOver exists, and that handler may change it.
        accept = bool(OnDragOver);
        if (OnDragOver)
            OnDragOver(this, source, x, y, state, accept);
        return;
    }

    int delay = 0;
    const QPoint pos(x, y);
    // Releasing always stops scrolling, a leave never scrolls, and scrolling down is checked
    // before scrolling up.
    if (m_releasing)
        stopAutoScroll();
    else if (state != dsDragLeave && ShouldScrollDown(pos, delay))
        AutoScroll(true);
    else if (state != dsDragLeave && ShouldScrollUp(pos, delay))
        AutoScroll(false);
    else
        stopAutoScroll();
    if (m_autoScrollTimer->isActive()) {
        // While it scrolls by itself no place is marked; the drop goes where
        // the pointer stands once it stops.
        accept = m_dragAccepted;
        return;
    }

    TBlButtonItem *targetButton = nullptr;
    TBlButtonCategory *targetCategory = nullptr;
    GetTargetAt(x, y, targetButton, targetCategory);

    if (copyMode()) {
        accept = m_dragButton != nullptr;
        m_dragCursor = crButtonDragCopy;
    } else {
        m_dragCursor = crDrag;
        accept = false;
        if (m_dragButton && targetCategory) {
            // A move is refused when the drop would keep the order; e.g. a button at index 2
            // dropped before itself or before index 3 stays where it is. With no target button it
            // goes to the category's end.
            accept = !targetButton || targetButton->Category() != m_dragButton->Category()
                     || (targetButton != m_dragButton && targetButton->Index() != m_dragButton->Index() + 1);
        }
    }
    if (!m_dragButton) {
        accept = false;
        // A category is accepted on any other category, or on empty space (its end) unless it is
        // already last.
        if (m_dragCategory) {
            if (targetCategory)
                accept = targetCategory != m_dragCategory;
            else
                accept = m_dragCategory->Index() != m_buttonCategories->Count() - 1;
        }
    }

    if (m_dragButton) {
        // Only button drags show insertion marks. The drag image is hidden around the repaint so
        // it is not painted into the list.
        if (accept && state != dsDragLeave) {
            SetInsertionButton(targetButton, targetCategory);
        } else {
            m_dragImageList->HideDragImage();
            RemoveInsertionPoints();
            repaint();
            m_dragImageList->ShowDragImage();
        }
    }
}

// Finds the button to insert before. A null button with a category means the category's end.
void TButtonLines::GetTargetAt(int x, int y, TBlButtonItem *&targetButton, TBlButtonCategory *&targetCategory)
{
    targetCategory = GetCategoryAt(x, y);
    targetButton = GetButtonAt(x, y, targetCategory);
    const bool oneColumn = m_buttonFlow == cbfVertical && CalcButtonsPerRow() == 1;
    if (targetButton) {
        const QRect r = GetButtonRect(targetButton);
        // Past the middle of a button the target becomes its next sibling; e.g. a button at left
        // 100, width 40 and x 125 (past 120) targets the one after it, or null after the last.
        const bool after = oneColumn ? y > r.top() + r.height() / 2 : x > r.left() + r.width() / 2;
        if (after)
            targetButton = static_cast<TBlButtonItem *>(targetButton->GetNextSibling(1));
    } else if (targetCategory && targetCategory->Items().Count() > 0) {
        bool first;
        // On empty space in a non-empty category, a single column compares the scrolled y with the
        // middle of the category's span; other layouts use the left half of the client width.
        // Either way the first half targets the first item.
        if (oneColumn) {
            const int pos = y + GetScrollOffset();
            first = pos < targetCategory->FStart + (targetCategory->FEnd - targetCategory->FStart) / 2;
        } else {
            first = x < ClientWidth() / 2;
        }
        if (first)
            targetButton = targetCategory->Items().GetItem(0);
    }
}

// Vertical flow uses the shared row count. Horizontal flow divides the category's width by the
// button width, e.g. 250 / 80 gives 3; with no category it is 1.
int TButtonLines::buttonsPerRowOf(TBlButtonCategory *category)
{
    if (m_buttonFlow == cbfVertical)
        return CalcButtonsPerRow();
    return category ? GetCategoryRect(category, false).width() / m_buttonWidth : 1;
}

void TButtonLines::SetInsertionButton(TBlButtonItem *insertionButton, TBlButtonCategory *insertionCategory)
{
    if (!m_dragButton)
        return;
    // Several buttons per row use left and right marks, one per row uses top and bottom marks.
    const bool sideMarks = buttonsPerRowOf(insertionCategory) > 1;
    TBlBaseItem *&before = sideMarks ? m_insertLeft : m_insertTop;
    TBlBaseItem *&after = sideMarks ? m_insertRight : m_insertBottom;
    if (insertionButton || !insertionCategory || insertionCategory->Items().Count() == 0) {
        // The leading mark goes on the insertion button and the trailing mark on the button before
        // it; e.g. inserting before B, which follows A, marks B's left and A's right.
        TBlBaseItem *previous = insertionButton ? insertionButton->GetPrevSibling(1) : nullptr;
        // The same marks again: nothing to do. (Compared in full, so that no
        // mark of the place before is left standing.)
        if (before == insertionButton && after == previous)
            return;
        m_dragImageList->HideDragImage();
        RemoveInsertionPoints();
        before = insertionButton;
        after = previous;
    } else {
        RemoveInsertionPoints();
        // Empty space at a category's end marks only the trailing side of its last item.
        after = insertionCategory->Items().GetItem(insertionCategory->Items().Count() - 1);
    }
    UpdateButton(before);
    UpdateButton(after);
    repaint();
    m_dragImageList->ShowDragImage();
}

void TButtonLines::RemoveInsertionPoints()
{
    for (TBlBaseItem **mark : {&m_insertLeft, &m_insertTop, &m_insertRight, &m_insertBottom}) {
        if (*mark) {
            TBlBaseItem *old = *mark;
            *mark = nullptr;
            UpdateButton(old);
        }
    }
}

int TButtonLines::GetAutoScrollZone() const
{
    // The scroll zone is twice the scroll size but never under 6 pixels; e.g. a size of 20 gives
    // 40.
    return std::max(6, 2 * m_scrollSize);
}

int TButtonLines::AutoScrollDelay(int distance, int zone)
{
    // The closer the pointer is to the edge, the faster the list scrolls: distance 0 gives 20 ms,
    // a full zone gives 420 ms, and 10 of 40 gives trunc(100) + 20 = 120 ms.
    return int(std::trunc(double(distance) / zone * 400)) + 20;
}

bool TButtonLines::ShouldScrollDown(const QPoint &pos, int &delay) const
{
    // "Along" follows the flow direction and "across" is the other axis. The pointer must be
    // within the widget across, and within the zone before the far edge along. delay is written
    // only when the result is true.
    const bool vertical = m_buttonFlow == cbfVertical;
    const int across = vertical ? pos.x() : pos.y();
    const int along = vertical ? pos.y() : pos.x();
    const int acrossExtent = vertical ? width() : height();
    const int extent = vertical ? height() : width();
    const int zone = GetAutoScrollZone();
    if (m_scrollBarPos >= m_scrollBarMax || across < 0 || across > acrossExtent || along < extent - zone
        || along > extent)
        return false;
    delay = AutoScrollDelay(extent - along, zone);
    return true;
}

bool TButtonLines::ShouldScrollUp(const QPoint &pos, int &delay) const
{
    const bool vertical = m_buttonFlow == cbfVertical;
    const int across = vertical ? pos.x() : pos.y();
    const int along = vertical ? pos.y() : pos.x();
    const int acrossExtent = vertical ? width() : height();
    const int zone = GetAutoScrollZone();
    // The mirror of ShouldScrollDown: the zone starts at the near edge, and the list must not
    // already be at position 0.
    if (m_scrollBarPos <= 0 || across < 0 || across > acrossExtent || along < 0 || along > zone)
        return false;
    delay = AutoScrollDelay(along, zone);
    return true;
}

void TButtonLines::AutoScroll(bool down)
{
    // The same direction already running is left alone, so its timer keeps its rhythm; a new or
    // reversed scroll clears the marks and takes its first step at once.
    if (m_autoScrollTimer->isActive() && m_autoScrollDown == down)
        return;
    m_autoScrollDown = down;
    m_dragImageList->HideDragImage();
    RemoveInsertionPoints();
    m_dragImageList->ShowDragImage();
    autoScrollStep();
}

// One line, then the next after the delay the pointer's place gives, for as
// long as the pointer rests in the zone and the list can scroll on.
void TButtonLines::autoScrollStep()
{
    int delay = 0;
    // The check is made against the stored pointer position, since the pointer may rest without
    // moving, and each step takes a fresh delay from it.
    const bool holds = m_dragging && (m_autoScrollDown ? ShouldScrollDown(m_dragPos, delay)
                                                       : ShouldScrollUp(m_dragPos, delay));
    if (!holds) {
        m_autoScrollTimer->stop();
        // The drop goes where the pointer rests now.
        if (m_dragging)
            dragTo(m_dragPos, m_dragModifiers);
        return;
    }
    m_dragImageList->HideDragImage();
    ScrollPosChanged(m_autoScrollDown ? scLineDown : scLineUp, 0);
    repaint();
    m_dragImageList->ShowDragImage();
    m_autoScrollTimer->start(delay);
}

void TButtonLines::stopAutoScroll()
{
    m_autoScrollTimer->stop();
}

void TButtonLines::DragDrop(QObject *source, int x, int y)
{
    // Other sources and disabled reordering go only to OnDragDrop.
    if (!CanReorder() || source != this) {
        if (OnDragDrop)
            OnDragDrop(this, source, x, y);
        return;
    }
    RemoveInsertionPoints();
    TBlButtonItem *targetButton = nullptr;
    TBlButtonCategory *targetCategory = nullptr;
    // The target is worked out again at the drop point after the marks are cleared. A button with
    // no target category changes nothing.
    GetTargetAt(x, y, targetButton, targetCategory);
    if (m_dragButton && targetCategory) {
        if (copyMode())
            DoCopyButton(m_dragButton, targetCategory, targetButton);
        else
            DoReorderButton(m_dragButton, targetCategory, targetButton);
    } else if (m_dragCategory) {
        DoReorderCategory(m_dragCategory, targetCategory);
    }
    m_dragButton = nullptr;
    m_dragCategory = nullptr;
}

void TButtonLines::EndDrag(bool drop)
{
    // A drag that was pending but never started is just dropped, with no end event.
    if (m_dragPending) {
        m_dragPending = false;
        return;
    }
    if (m_dragging)
        finishDrag(drop);
}

void TButtonLines::finishDrag(bool drop)
{
    stopAutoScroll();
    // The position and flags are read before the reset below; a drop happens only when it was
    // asked for, the pointer is inside and the last move was accepted.
    const QPoint p = m_dragPos;
    const bool dropHere = drop && m_dragInside && m_dragAccepted;
    const bool wasInside = m_dragInside;
    // The pointer and the cursor are given back first, whatever the handlers do.
    m_dragging = false;
    m_dragInside = false;
    m_dragStarted = false;
    releaseMouse();
    QApplication::restoreOverrideCursor();
    try {
        if (dropHere) {
            DragDrop(this, p.x(), p.y());
        } else if (wasInside) {
            bool accept = false;
            DragOver(this, p.x(), p.y(), dsDragLeave, accept);
        }
    } catch (...) {
        // If a handler throws, the drag is still ended and its pointers cleared before the
        // exception goes on.
        DoEndDrag(nullptr, p.x(), p.y());
        throw;
    }
    DoEndDrag(dropHere ? this : nullptr, p.x(), p.y());
    update();
}

void TButtonLines::DoEndDrag(QObject *target, int x, int y)
{
    // OnEndDrag runs while the dragged item pointers are still set; after that they are cleared.
    if (OnEndDrag)
        OnEndDrag(this, target, x, y);
    m_dragImageList->EndDrag();
    m_dragButton = nullptr;
    m_dragCategory = nullptr;
    RemoveInsertionPoints();
}

void TButtonLines::DoReorderButton(TBlButtonItem *button, TBlButtonCategory *targetCategory,
                                   TBlButtonItem *insertionButton)
{
    TBlButtonCategory *source = button->Category();
    // The flag stays set for all the moves and is reset even when one throws; the buttons are then
    // updated once.
    m_ignoreUpdate = true;
    try {
        if (insertionButton && insertionButton->Category() == source) {
            int index = insertionButton->Index();
            // Removing the button first shifts later ones down; e.g. a button at index 1 dropped
            // before index 4 ends at index 3.
            if (index > button->Index())
                --index;
            button->SetIndex(index);
        } else if (targetCategory) {
            if (source != targetCategory) {
                // Moving to another category inserts before the insertion button or appends with
                // -1, then resizes.
                targetCategory->Items().AddItem(button, insertionButton ? insertionButton->Index() : -1);
                Resize();
            } else {
                // In the same category with no insertion button the button moves to the end.
                button->SetIndex(targetCategory->Items().Count() - 1);
            }
        }
    } catch (...) {
        m_ignoreUpdate = false;
        throw;
    }
    m_ignoreUpdate = false;
    UpdateAllButtons();
    if (OnReorderButton)
        OnReorderButton(this, button, source, targetCategory);
}

void TButtonLines::DoCopyButton(TBlButtonItem *button, TBlButtonCategory *targetCategory,
                                TBlButtonItem *insertionButton)
{
    // The new item goes before the insertion button or is appended with -1, and then takes the
    // original's properties through Assign. DragDrop calls this only with a target category.
    TBlButtonItem *copy =
        targetCategory->Items().AddItem(nullptr, insertionButton ? insertionButton->Index() : -1);
    copy->Assign(*button);
    if (OnCopyButton)
        OnCopyButton(this, button, copy);
}

void TButtonLines::DoReorderCategory(TBlButtonCategory *sourceCategory, TBlButtonCategory *targetCategory)
{
    // The category takes the target's index, or moves last when dropped on empty space.
    sourceCategory->SetIndex(targetCategory ? targetCategory->Index() : m_buttonCategories->Count() - 1);
}

// ---- editing in place -------------------------------------------------------

bool TButtonLines::IsEditing() const
{
    // The editor is created on first use, so before any edit it is null.
    return m_inplaceEdit && m_inplaceEdit->isVisible();
}

bool TButtonLines::CanEditItem(TBlBaseItem *item)
{
    if (!item)
        return false;
    // Editing needs the list to really get focus; the focus is taken even if the edit is then
    // refused.
    setFocus();
    bool allow = hasFocus();
    // Buttons can be edited only when full-size buttons with captions are shown. OnEditing may
    // overrule the result either way.
    if (dynamic_cast<TBlButtonItem *>(item))
        allow = allow && m_buttonOptions.testFlag(boFullSize) && m_buttonOptions.testFlag(boShowCaptions);
    if (OnEditing)
        OnEditing(this, item, allow);
    return allow;
}

bool TButtonLines::EditItem(TBlBaseItem *item)
{
    // A running edit is kept and counted as success, even for another item.
    if (IsEditing())
        return true;
    if (!CanEditItem(item))
        return false;
    SetSelectedItem(item);
    // One editor is made and reused for every later edit.
    if (!m_inplaceEdit)
        m_inplaceEdit = new TInplaceEdit(this);
    m_inplaceEdit->Initialize(item, GetEditRect(item), m_selectedButtonColor, item->Caption());
    return true;
}

QRect TButtonLines::GetEditRect(TBlBaseItem *item)
{
    // A category's text box sits 3 pixels in from each side, 2 down and 14 more to the left.
    if (auto *c = dynamic_cast<TBlButtonCategory *>(item)) {
        QRect r = GetCategoryRect(c, true).adjusted(3, 1, -3, -1);
        r.setTop(r.top() + 1);
        r.setLeft(r.left() + 14);
        return r;
    }
    QRect r = GetButtonRect(item).adjusted(3, 3, -3, -3);
    r.setLeft(r.left() + 2);
    auto *b = dynamic_cast<TBlButtonItem *>(item);
    // A button's box is inset 3 and moved 2 right, plus the image width and 1 when its image index
    // is valid; e.g. width 16 gives 3 + 2 + 17 = 22.
    if (m_images && b && b->ImageIndex() >= 0 && b->ImageIndex() < m_images->Count())
        r.setLeft(r.left() + m_images->Width() + 1);
    return r;
}

void TButtonLines::EndEdit(bool cancel)
{
    if (!IsEditing())
        return;
    // Text and item are read before hiding, because hiding ends IsEditing, so nested calls (e.g.
    // from focus-out) return early.
    const QString text = m_inplaceEdit->text();
    TBlBaseItem *item = m_inplaceEdit->FItem;
    // The list keeps the focus the editor had.
    if (m_inplaceEdit->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_inplaceEdit->hide();
    // The item is detached before the handlers run, so they cannot reach it through the editor.
    m_inplaceEdit->FItem = nullptr;
    if (!item)
        return;
    if (!cancel) {
        QString s = text;
        // OnEdited may change the text before it becomes the caption.
        if (OnEdited)
            OnEdited(this, item, s);
        item->SetCaption(s);
    } else if (OnCancelEdit) {
        OnCancelEdit(this, item);
    }
}

void TButtonLines::focusLeft(QWidget *newFocus)
{
    // Focus moving to the list itself or to the editor keeps the edit open.
    if (IsEditing() && newFocus != this && newFocus != m_inplaceEdit)
        EndEdit(false);
}

bool TButtonLines::eventFilter(QObject *watched, QEvent *e)
try {
    // A press on the scroll bars ends a running edit, as one on the list does.
    if ((watched == m_vertBar || watched == m_horzBar)
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick))
        EndEdit(false);
    return QWidget::eventFilter(watched, e);
} catch (...) {
    platform::showCurrentException();
    // After an exception is shown the event is reported as handled.
    return true;
}

// ---- the in-place editor ----------------------------------------------------

TInplaceEdit::TInplaceEdit(TButtonLines *owner)
    : QLineEdit(owner),
      FCategoryButtons(owner)
{
    // With click focus only, Tab never reaches the editor; it stays hidden until Initialize.
    setObjectName(QStringLiteral("InplaceEdit"));
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void TInplaceEdit::Initialize(TBlBaseItem *item, const QRect &bounds, const QColor &color, const QString &text)
{
    FItem = item;
    // Only button captions get the drawn border.
    m_border = dynamic_cast<TBlButtonItem *>(item) != nullptr;
    // Bounds come in client coordinates and are shifted into widget coordinates.
    setGeometry(bounds.translated(FCategoryButtons->ClientOrigin()));
    show();
    raise();
    UpdateTextMargins();
    // The editor takes focus only if the list has it.
    if (FCategoryButtons->hasFocus())
        setFocus(Qt::OtherFocusReason);
    QPalette pal = palette();
    const QColor textColor = colorFromBGR(TextColorFor(platform::colorToBGR(color)));
    // Every color group is set so the colors stay the same when the window is inactive; the text
    // color is chosen from the BGR form of the background.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, color);
        pal.setColor(g, QPalette::Window, color);
        pal.setColor(g, QPalette::Text, textColor);
    }
    setPalette(pal);
    setText(text);
    selectAll();
}

void TInplaceEdit::UpdateTextMargins()
{
    // Text starts 2 pixels inside the editor's client area (the border excluded).
    const int b = m_border ? 1 : 0;
    setTextMargins(2 + b, 2 + b, 2 + b, b);
    // end(false) moves the cursor to the end without selecting.
    end(false);
}

void TInplaceEdit::keyPressEvent(QKeyEvent *e)
try {
    int key = e->key();
    // Return, Enter and Escape go to the list's handler instead of the line edit. Every key is
    // also passed to KeyDown and its first character to KeyPress, so the list's key handling sees
    // the typing.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        FCategoryButtons->handleNavigationKey(key);
    else
        QLineEdit::keyPressEvent(e);
    FCategoryButtons->KeyDown(key, e->modifiers());
    if (!e->text().isEmpty()) {
        QChar c = e->text().at(0);
        FCategoryButtons->KeyPress(c);
    }
    // Accepted so the key does not reach the parent as well.
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TInplaceEdit::keyReleaseEvent(QKeyEvent *e)
try {
    QLineEdit::keyReleaseEvent(e);
    int key = e->key();
    // Key releases and double clicks are passed on to the list's handlers after the default
    // handling.
    if (FCategoryButtons->OnKeyUp)
        FCategoryButtons->OnKeyUp(FCategoryButtons, key, e->modifiers());
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent *e)
try {
    QLineEdit::mouseDoubleClickEvent(e);
    if (FCategoryButtons->OnDblClick)
        FCategoryButtons->OnDblClick(FCategoryButtons);
} catch (...) {
    platform::showCurrentException();
}

void TInplaceEdit::focusOutEvent(QFocusEvent *e)
try {
    QLineEdit::focusOutEvent(e);
    // The widget now holding focus decides whether the edit ends.
    FCategoryButtons->focusLeft(QApplication::focusWidget());
} catch (...) {
    platform::showCurrentException();
}

void TInplaceEdit::paintEvent(QPaintEvent *e)
try {
    QLineEdit::paintEvent(e);
    if (!m_border)
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Text));
    p.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one so its right and bottom lines fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
} catch (...) {
    platform::showCurrentException();
}
