/*
 * Draws and drives a horizontal slider on QAbstractSlider. positionX maps a value to an x inside
 * kThumbMargin from each edge, and valueAtX maps back. channelY and thumbRect place the groove and
 * the thumb according to the tick setting, and paintEvent draws from them. A press on the thumb
 * starts a drag that keeps the press offset, a press beside it pages, keys trigger slider actions,
 * the wheel is passed on, and every valueChanged calls OnChange.
 */
#include "components/trackbar.h"

#include "platform/application.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int kThumbHalf = 5; // the thumb is 11 pixels wide
} // namespace

TTrackBar::TTrackBar(QWidget *parent) : QAbstractSlider(parent)
{
    setOrientation(Qt::Horizontal);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // The range 0 to 10 with a page step of 2, and 150 x 30 as in sizeHint without ticks on both
    // sides.
    setRange(0, 10);
    setSingleStep(1);
    setPageStep(2);
    resize(150, 30);
    connect(this, &QAbstractSlider::valueChanged, this, [this] {
        platform::guarded([this] {
            if (OnChange)
                OnChange(this);
        });
    });
}

void TTrackBar::setTickMarks(TickMarks t)
{
    m_ticks = t;
    update();
}

int TTrackBar::positionX(int value) const
{
    const int span = maximum() - minimum();
    // An empty or inverted range puts every value at the left margin.
    if (span <= 0)
        return kThumbMargin;
    // The product w * i is computed in 64 bits so wide ranges cannot overflow. For example, the
    // value 5 in 0 to 10 lands at the margin plus half of w.
    const qint64 w = std::max(0, width() - 2 * kThumbMargin);
    const qint64 i = qint64(std::clamp(value, minimum(), maximum())) - minimum();
    return kThumbMargin + int(w * i / span);
}

QList<int> TTrackBar::tickPositions() const
{
    QList<int> xs;
    // A tick per value; a range too wide for its pixels gets one per pixel at most.
    const qint64 span = qint64(maximum()) - minimum();
    // For example, range 0 to 10000 on 150 pixels gives step 66. The loop's last tick is 9966, so
    // the tick for 10000 is added after it.
    const qint64 step = std::max<qint64>(1, span / std::max(1, width()));
    for (qint64 v = minimum(); v <= maximum(); v += step)
        xs.append(positionX(int(v)));
    // With step 1 the loop reaches the maximum itself; larger steps may stop short of it.
    if (step > 1 && (xs.isEmpty() || xs.last() != positionX(maximum())))
        xs.append(positionX(maximum()));
    return xs;
}

int TTrackBar::channelY() const
{
    // The channel is at y 11 when ticks are below, at 19 when they are above, and in the middle
    // when they are on both sides.
    switch (m_ticks) {
    case TickMarks::BottomRight:
        return 11;
    case TickMarks::TopLeft:
        return 19;
    case TickMarks::Both:
        break;
    }
    return height() / 2;
}

QRect TTrackBar::thumbRect() const
{
    const int cx = positionX(sliderPosition());
    switch (m_ticks) {
    case TickMarks::BottomRight:
        // The thumb is 11 wide and 20 high, starting at y 2 (ticks below) or 8 (ticks above). With
        // ticks on both sides it is 19 high and centred on the channel.
        return QRect(cx - kThumbHalf, 2, 2 * kThumbHalf + 1, 20);
    case TickMarks::TopLeft:
        return QRect(cx - kThumbHalf, 8, 2 * kThumbHalf + 1, 20);
    case TickMarks::Both:
        break;
    }
    const int cy = channelY();
    return QRect(cx - kThumbHalf, cy - 9, 2 * kThumbHalf + 1, 19);
}

QRect TTrackBar::channelRect() const
{
    // The channel reaches kThumbHalf beyond each end of the thumb centres' travel, so a thumb at
    // either end still covers groove.
    const int inset = kThumbMargin - kThumbHalf;
    return QRect(inset, channelY() - 2, std::max(0, width() - 2 * inset), 4);
}

int TTrackBar::valueAtX(int x) const
{
    const int span = maximum() - minimum();
    const int w = width() - 2 * kThumbMargin;
    if (span <= 0 || w <= 0)
        return minimum();
    // Rounds half away from zero. For example, range 0 to 10 with w 100: kThumbMargin + 47 gives t
    // = 4.7, which becomes 5; the result is then held inside the range.
    const double t = double(x - kThumbMargin) * span / w;
    const qint64 v = qint64(minimum()) + qint64(t >= 0 ? t + 0.5 : t - 0.5);
    return int(std::clamp<qint64>(v, minimum(), maximum()));
}

QSize TTrackBar::sizeHint() const
{
    // Ticks on both sides need 6 more pixels of height.
    return QSize(150, m_ticks == TickMarks::Both ? 36 : 30);
}

void TTrackBar::paintEvent(QPaintEvent *)
try {
    QPainter p(this);
    const QPalette &pal = palette();
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Normal : QPalette::Disabled;

    // The channel: a sunken groove across the thumb's travel.
    const QRect channel = channelRect();
    p.fillRect(channel, pal.color(group, QPalette::Base));
    // Dark top and left edges with light bottom and right edges make the groove look sunken.
    p.setPen(pal.color(group, QPalette::Dark));
    p.drawLine(channel.topLeft(), channel.topRight());
    p.drawLine(channel.topLeft(), channel.bottomLeft());
    p.setPen(pal.color(group, QPalette::Light));
    p.drawLine(channel.bottomLeft(), channel.bottomRight());
    p.drawLine(channel.topRight(), channel.bottomRight());

    // Ticks: the ends a little longer.
    p.setPen(pal.color(group, QPalette::WindowText));
    const QList<int> ticks = tickPositions();
    for (int i = 0; i < ticks.size(); ++i) {
        const int x = ticks[i];
        // The first and last ticks are one pixel longer.
        const int extra = (i == 0 || i == ticks.size() - 1) ? 1 : 0;
        if (m_ticks == TickMarks::BottomRight || m_ticks == TickMarks::Both) {
            // Bottom ticks run 3 pixels down from y 25, or from height - 6 when there are ticks on
            // both sides.
            const int y0 = m_ticks == TickMarks::Both ? height() - 6 : 25;
            p.drawLine(x, y0, x, y0 + 3 + extra);
        }
        if (m_ticks == TickMarks::TopLeft || m_ticks == TickMarks::Both) {
            // Top ticks run 3 pixels up, ending at y 4, or at 5 when there are ticks on both
            // sides.
            const int y1 = m_ticks == TickMarks::Both ? 5 : 4;
            p.drawLine(x, y1 - 3 - extra, x, y1);
        }
    }

    // The thumb: pointing at the ticks when they stand on one side only.
    const QRect r = thumbRect();
    QPainterPath path;
    // The half-pixel shift puts the 1-pixel outline on pixel centres.
    const double l = r.left() + 0.5, rt = r.right() + 0.5, t = r.top() + 0.5, b = r.bottom() + 0.5;
    const double mid = (l + rt) / 2;
    switch (m_ticks) {
    case TickMarks::BottomRight:
        // With ticks below, the sides stop kThumbHalf above the bottom and meet at the middle of
        // the bottom edge, so the thumb points down.
        path.moveTo(l, t);
        path.lineTo(rt, t);
        path.lineTo(rt, b - kThumbHalf);
        path.lineTo(mid, b);
        path.lineTo(l, b - kThumbHalf);
        break;
    case TickMarks::TopLeft:
        // With ticks above, the thumb points up the same way.
        path.moveTo(mid, t);
        path.lineTo(rt, t + kThumbHalf);
        path.lineTo(rt, b);
        path.lineTo(l, b);
        path.lineTo(l, t + kThumbHalf);
        break;
    case TickMarks::Both:
        path.addRect(QRectF(l, t, rt - l, b - t));
        break;
    }
    path.closeSubpath();
    QColor fill = pal.color(group, QPalette::Button);
    // A dragged or pressed thumb gets the highlight colour. A hovered one is lightened by 40% on a
    // dark fill or darkened by 10% on a light one.
    if (isEnabled() && (m_dragging || isSliderDown()))
        fill = pal.color(QPalette::Highlight);
    else if (isEnabled() && m_hot)
        fill = fill.lightness() < 128 ? fill.lighter(140) : fill.darker(110);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(pal.color(group, QPalette::Shadow), 1));
    p.setBrush(fill);
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, false);

    // With focus, a dotted frame is drawn around the whole widget.
    if (hasFocus()) {
        QPen pen(pal.color(QPalette::WindowText), 1, Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
} catch (...) {
    platform::showCurrentException();
}

void TTrackBar::mousePressEvent(QMouseEvent *e)
try {
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const QPoint pos = e->position().toPoint();
    // The hit area is one pixel wider and two pixels taller on each side than the thumb.
    if (thumbRect().adjusted(-1, -2, 1, 2).contains(pos)) {
        m_dragging = true;
        // The offset from the thumb's centre keeps the thumb from jumping to the pointer while
        // dragging.
        m_dragOffset = pos.x() - positionX(sliderPosition());
        setSliderDown(true);
    } else if (pos.x() < positionX(sliderPosition())) {
        triggerAction(SliderPageStepSub);
    } else {
        triggerAction(SliderPageStepAdd);
    }
    update();
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TTrackBar::mouseMoveEvent(QMouseEvent *e)
try {
    if (!m_dragging) {
        e->ignore();
        return;
    }
    // Removing the offset makes the thumb's centre follow the pointer as it moved at the press.
    setSliderPosition(valueAtX(int(e->position().x()) - m_dragOffset));
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TTrackBar::mouseReleaseEvent(QMouseEvent *e)
try {
    if (!m_dragging) {
        e->ignore();
        return;
    }
    m_dragging = false;
    // This ends QAbstractSlider's pressed state that was set when the drag began.
    setSliderDown(false);
    update();
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TTrackBar::keyPressEvent(QKeyEvent *e)
try {
    switch (e->key()) {
    // Left and Up move towards the minimum, Right and Down towards the maximum. Other keys are
    // ignored so they reach the parent.
    case Qt::Key_Left:
    case Qt::Key_Up:
        triggerAction(SliderSingleStepSub);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        triggerAction(SliderSingleStepAdd);
        break;
    case Qt::Key_PageUp:
        triggerAction(SliderPageStepSub);
        break;
    case Qt::Key_PageDown:
        triggerAction(SliderPageStepAdd);
        break;
    case Qt::Key_Home:
        triggerAction(SliderToMinimum);
        break;
    case Qt::Key_End:
        triggerAction(SliderToMaximum);
        break;
    default:
        e->ignore();
        return;
    }
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TTrackBar::wheelEvent(QWheelEvent *e)
try {
    // The wheel event is ignored so that the parent gets it.
    e->ignore();
} catch (...) {
    platform::showCurrentException();
}

void TTrackBar::enterEvent(QEnterEvent *e)
try {
    // The hot flag changes the thumb's fill in paintEvent.
    m_hot = true;
    update();
    QAbstractSlider::enterEvent(e);
} catch (...) {
    platform::showCurrentException();
}

void TTrackBar::leaveEvent(QEvent *e)
try {
    m_hot = false;
    update();
    QAbstractSlider::leaveEvent(e);
} catch (...) {
    platform::showCurrentException();
}
