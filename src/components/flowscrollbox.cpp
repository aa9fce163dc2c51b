#include "flowscrollbox.h"

#include "platform/application.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>

namespace {
// The width given up for the vertical scroll bar when not all children fit.
constexpr int kScrollBarAllowance = 10;
} // namespace

TFlowScrollBox::TFlowScrollBox(QWidget *owner)
    : QScrollArea(owner),
      m_content(new QWidget)
{
    m_content->setObjectName(QStringLiteral("flowContent"));
    m_content->resize(0, 0);
    setWidget(m_content);
    setWidgetResizable(false);
    // The children stand on the box's own background.
    m_content->setAutoFillBackground(false);
    // The box takes the focus only by its own press handling: a press on a
    // child must not hand it the focus on the way up.
    setFocusPolicy(Qt::NoFocus);
    // A child that hands the focus to its parent (a combatant panel after a
    // click) hands it to the box, whose key events the caller handles.
    m_content->setFocusProxy(this);
    viewport()->installEventFilter(this);
    m_content->installEventFilter(this);
}

void TFlowScrollBox::AddChild(QWidget *child)
{
    if (m_childWidth == 0)
        m_childWidth = child->width();
    if (m_childHeight == 0)
        m_childHeight = child->height();
    m_children.append(child);
    child->setParent(m_content);
    child->show();
    ReAlign();
}

void TFlowScrollBox::AddChildren(const QList<QWidget *> &children)
{
    if (children.isEmpty())
        return;
    if (m_childWidth == 0)
        m_childWidth = children.first()->width();
    if (m_childHeight == 0)
        m_childHeight = children.first()->height();
    m_children.append(children);
    for (QWidget *child : children) {
        child->setParent(m_content);
        child->show();
    }
    ReAlign();
}

QRect TFlowScrollBox::Layout::place(int index) const
{
    return QRect(QPoint((index / rows) * cellWidth + spacing, (index % rows) * cellHeight + spacing), child);
}

TFlowScrollBox::Layout TFlowScrollBox::layoutFor(int n) const
{
    Layout l;
    l.cellWidth = m_childWidth + 2 * m_spacing;
    l.cellHeight = m_childHeight + 2 * m_spacing;
    l.spacing = m_spacing;
    l.child = QSize(m_childWidth, m_childHeight);
    if (m_childWidth == 0 || m_childHeight == 0 || l.cellWidth <= 0 || l.cellHeight <= 0)
        return l;
    int c = std::max(1, width() / l.cellWidth);
    int r = height() / l.cellHeight;
    if (n > r * c) {
        // Not all fit: a column gives way to the vertical scroll bar.
        c = std::max(1, (width() - kScrollBarAllowance) / l.cellWidth);
        r = (n + c - 1) / c;
    }
    l.rows = r;
    // The farthest children: the last of every column.
    for (int col = 0; r > 0 && col * r < n; ++col) {
        const QRect p = l.place(std::min(n - 1, col * r + r - 1));
        l.content = l.content.expandedTo(QSize(p.right() + 1, p.bottom() + 1));
    }
    return l;
}

void TFlowScrollBox::ReAlign()
{
    const Layout l = layoutFor(int(m_children.size()));
    if (l.child.isEmpty() || l.cellWidth <= 0 || l.cellHeight <= 0)
        return;
    int right = 0, bottom = 0;
    for (qsizetype i = 0; i < m_children.size(); ++i) {
        QWidget *child = m_children[i];
        child->move(l.place(int(i)).topLeft());
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    // The scroll range reaches to the farthest child.
    m_content->resize(right, bottom);
    m_rowCount = l.rows;
}

void TFlowScrollBox::scrollAsAdded(int from, int to)
{
    if (m_childWidth == 0 || m_childHeight == 0)
        return;
    // A stand-in for each child as it came, so that the box scrolls by its
    // own rules.
    QWidget probe(m_content);
    probe.hide();
    for (int n = from + 1; n <= to; ++n) {
        const Layout l = layoutFor(n);
        m_content->resize(l.content);
        probe.setGeometry(l.place(n - 1));
        ensureWidgetVisible(&probe, m_spacing, m_spacing);
    }
}

void TFlowScrollBox::HandleResize(QObject *sender)
{
    if (m_autoRealign)
        ReAlign();
    if (OnResize)
        OnResize(sender);
}

void TFlowScrollBox::HandleMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                     int y)
{
    setFocus(Qt::MouseFocusReason);
    if (OnMouseDown)
        OnMouseDown(sender, button, shift, x, y);
}

void TFlowScrollBox::resizeEvent(QResizeEvent *e)
try {
    QScrollArea::resizeEvent(e);
    platform::guarded([this] { HandleResize(this); });
} catch (...) {
    platform::showCurrentException();
}

bool TFlowScrollBox::eventFilter(QObject *watched, QEvent *e)
try {
    if ((watched == viewport() || watched == m_content)
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        auto *me = static_cast<QMouseEvent *>(e);
        const QPoint inViewport = watched == m_content ? m_content->mapToParent(me->position().toPoint())
                                                       : me->position().toPoint();
        // A press that a child ignored comes on to the box; it is the child's, not the box's.
        const QPoint inContent = m_content->mapFromParent(inViewport);
        if (m_content->rect().contains(inContent) && m_content->childAt(inContent))
            return QScrollArea::eventFilter(watched, e);
        platform::guarded([&] {
            HandleMouseDown(this, me->button(), me->modifiers(), inViewport.x(), inViewport.y());
        });
        return true;
    }
    return QScrollArea::eventFilter(watched, e);
} catch (...) {
    platform::showCurrentException();
    return true;
}

bool TFlowScrollBox::event(QEvent *e)
try {
    // Every key goes to the key events, Tab and Backtab included, which would
    // otherwise move the focus on.
    if (e->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent *>(e));
        return true;
    }
    return QScrollArea::event(e);
} catch (...) {
    platform::showCurrentException();
    return true;
}

void TFlowScrollBox::keyPressEvent(QKeyEvent *e)
try {
    int key = e->key();
    if (OnKeyDown)
        platform::guarded([&] { OnKeyDown(this, key, e->modifiers()); });
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TFlowScrollBox::keyReleaseEvent(QKeyEvent *e)
try {
    int key = e->key();
    if (OnKeyUp)
        platform::guarded([&] { OnKeyUp(this, key, e->modifiers()); });
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TFlowScrollBox::wheelEvent(QWheelEvent *e)
try {
    bool handled = false;
    if (OnMouseWheel) {
        int delta = e->angleDelta().y();
        if (delta == 0)
            delta = e->angleDelta().x();
        platform::guarded([&] {
            OnMouseWheel(this, e->modifiers(), delta, e->globalPosition().toPoint(), handled);
        });
    }
    if (handled)
        e->accept();
    else
        QScrollArea::wheelEvent(e);
} catch (...) {
    platform::showCurrentException();
}
