#pragma once

// TFlowScrollBox: a scroll box that lays out equally sized children in a grid,
// filling each column from the top before it starts the next, and lays them
// out again whenever it is resized. rowCount tells how many children stand in
// a column, so a caller can move through them by rows and columns:
//
//   auto *box = new TFlowScrollBox(parent);
//   box->setSpacing(7);
//   box->AddChild(panel);            // the first child fixes the cell size
//   ... box->children().removeOne(panel); delete panel; box->ReAlign();
//
// A press on the box itself (not on a child) gives it the input focus, and
// every key, arrows, Tab, Enter and Escape included, goes to its key events.

#include "platform/events.h"

#include <QList>
#include <QRect>
#include <QScrollArea>
#include <QSize>

class TFlowScrollBox : public QScrollArea {
    Q_OBJECT
    Q_PROPERTY(int childWidth READ childWidth WRITE setChildWidth)
    Q_PROPERTY(int childHeight READ childHeight WRITE setChildHeight)
    Q_PROPERTY(bool autoRealignOnResize READ autoRealignOnResize WRITE setAutoRealignOnResize)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(int childrenCount READ childrenCount)
    Q_PROPERTY(int rowCount READ rowCount)

public:
    explicit TFlowScrollBox(QWidget *owner = nullptr);

    // The size of a cell's content; 0 until the first child gives it.
    int childWidth() const { return m_childWidth; }
    void setChildWidth(int value) { m_childWidth = value; }
    int childHeight() const { return m_childHeight; }
    void setChildHeight(int value) { m_childHeight = value; }
    // Lay the children out again on every resize (default true).
    bool autoRealignOnResize() const { return m_autoRealign; }
    void setAutoRealignOnResize(bool value) { m_autoRealign = value; }
    // The margin on each side of a cell, in pixels (default 10).
    int spacing() const { return m_spacing; }
    void setSpacing(int value) { m_spacing = value; }

    // The laid-out children in layout order. Callers remove a child from
    // this list themselves and call ReAlign. (Hides QObject::children: the
    // box's own object children are not what its callers ask for.)
    QList<QWidget *> &children() { return m_children; }
    const QList<QWidget *> &children() const { return m_children; }
    int childrenCount() const { return GetChildrenCount(); }
    int GetChildrenCount() const { return int(m_children.size()); }
    // Children per column in the last layout.
    int rowCount() const { return m_rowCount; }

    // Appends the child (its size fixes the cell size while that is 0),
    // puts it into the box and lays all children out.
    void AddChild(QWidget *child);
    // The same for many children at once, laid out once at the end.
    void AddChildren(const QList<QWidget *> &children);
    // Places every child in its cell and sets rowCount.
    void ReAlign();

    // Where n children of the cell size would stand in the box as it is
    // now: children per column, each child's place, and the size of the
    // scrolled area (to the farthest child). ReAlign lays out by it.
    struct Layout {
        int rows = 0;
        int cellWidth = 0; // the cell with its spacing
        int cellHeight = 0;
        int spacing = 0;
        QSize child; // a child's size
        QSize content;
        QRect place(int index) const;
    };
    Layout layoutFor(int n) const;
    // Scrolls as adding children one at a time from from + 1 to `to` would
    // have scrolled, each shown when it came (ensureWidgetVisible with the
    // spacing as margins) in the layout of its time: for many children
    // added at once that should look as if added one by one. Needs the cell
    // size; lays nothing out.
    void scrollAsAdded(int from, int to);

    // The box's own events, after its own handling: a resize, and a press on
    // the box (client coordinates of its visible area).
    platform::TNotifyEvent OnResize;
    platform::TMouseEvent OnMouseDown;
    platform::TKeyEvent OnKeyDown;
    platform::TKeyEvent OnKeyUp;
    platform::TMouseWheelEvent OnMouseWheel;

protected:
    void HandleResize(QObject *sender);
    void HandleMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private:
    QWidget *m_content;
    QList<QWidget *> m_children;
    int m_childWidth = 0;
    int m_childHeight = 0;
    bool m_autoRealign = true;
    int m_spacing = 10;
    int m_rowCount = 0;
};
