/*
 * Paints TTrackBar under Wine through a style hook. The free functions in winefixes compute the
 * tick positions, the thumb's left edge and the thumb element and state from plain numbers.
 * TMyTrackBarStyleHook watches mouse and hover events to keep its pressed and on-thumb flags,
 * invalidating only when a flag changes. Paint then draws the track, the ticks, the thumb and the
 * focus rectangle with StyleServices(), reading everything else from the control.
 * InitWineStyleHooks registers the hook for TTrackBar only when platform::isWine() is true.
 */
#include "winefixes.h"

#include "components/trackbar.h"
#include "platform/winefixes.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using platform::StyleServices;
using platform::ThumbShape;
using platform::ThumbState;

namespace winefixes {

namespace {
int roundHalfEven(double x)
{
    // Under the default rounding mode std::nearbyint rounds ties to even, so 2.5 gives 2 and 3.5
    // gives 4.
    return int(std::nearbyint(x));
}
} // namespace

QList<int> innerTickPositions(int p0, int p1, int n)
{
    QList<int> xs;
    // For n of 1 or less the loop never runs, so n - 1 is never zero here. Example: p0 = 10, p1 =
    // 15, n = 3, i = 1: 0.5 * 5 = 2.5, which rounds to 2, giving x = 12.
    for (int i = 1; i <= n - 1; ++i)
        xs.append(p0 + roundHalfEven(double(i) / (n - 1) * (p1 - p0)));
    return xs;
}

int thumbLeft(int channelLeft, int channelWidth, int thumbWidth, int position, int min, int max)
{
    // Avoids dividing by zero when the range is a single value.
    if (max == min)
        return channelLeft;
    // Example: a channel 100 wide and a thumb 11 wide give 100 - 10 = 90; position 5 in 0..10 then
    // puts the left edge at channelLeft + 45.
    const int travel = channelWidth - 2 * (thumbWidth / 2);
    // The qint64 and double arithmetic keep position - min and max - min from overflowing int at
    // extreme ranges.
    return channelLeft + roundHalfEven(double(qint64(position) - min) * travel / (double(max) - min));
}

ThumbShape thumbShape(bool vertical, bool topLeft, bool both)
{
    if (!vertical) {
        if (both)
            return ThumbShape::Plain;
        return topLeft ? ThumbShape::Top : ThumbShape::Bottom;
    }
    if (topLeft)
        return ThumbShape::Left;
    return both ? ThumbShape::Vertical : ThumbShape::Right;
}

ThumbState thumbState(bool enabled, bool pressed, bool hot)
{
    // A disabled look outranks pressed, and pressed outranks hot.
    if (!enabled)
        return ThumbState::Disabled;
    if (pressed)
        return ThumbState::Pressed;
    return hot ? ThumbState::Hot : ThumbState::Normal;
}

} // namespace winefixes

namespace {

bool ticksTopLeft(const TTrackBar *t)
{
    return t->tickMarks() == TTrackBar::TickMarks::TopLeft;
}

bool ticksBoth(const TTrackBar *t)
{
    return t->tickMarks() == TTrackBar::TickMarks::Both;
}

// A tick as the system draws a line: from y0 up to, not including, y1.
void tick(QPainter &p, bool vertical, int pos, int from, int to)
{
    if (vertical)
        p.drawLine(from, pos, to - 1, pos);
    else
        p.drawLine(pos, from, pos, to - 1);
}

} // namespace

TMyTrackBarStyleHook::TMyTrackBarStyleHook(QWidget *control)
    : TStyleHook(control),
      fControl(qobject_cast<TTrackBar *>(control))
{
    SetOverridePaint(true);
    // Without WA_Hover the control gets no HoverMove or HoverLeave events, so the hot look would
    // not follow the pointer.
    control->setAttribute(Qt::WA_Hover);
}

bool TMyTrackBarStyleHook::thumbHit(const QPoint &p) const
{
    return fControl->thumbRect().contains(p);
}

bool TMyTrackBarStyleHook::WndProc(QEvent *e)
{
    if (!fControl)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            // Only a press on the thumb sets the pressed look, though every left press repaints.
            if (thumbHit(static_cast<QMouseEvent *>(e)->position().toPoint()))
                FThumbPressed = true;
            Invalidate();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            // A release anywhere clears the pressed look.
            FThumbPressed = false;
            Invalidate();
        }
        break;
    case QEvent::MouseMove:
    case QEvent::HoverMove: {
        const QPoint p = e->type() == QEvent::MouseMove ? static_cast<QMouseEvent *>(e)->position().toPoint()
                                                         : static_cast<QHoverEvent *>(e)->position().toPoint();
        const bool onThumb = thumbHit(p);
        if (onThumb != FMouseOnThumb) {
            FMouseOnThumb = onThumb;
            Invalidate();
        }
        break;
    }
    case QEvent::HoverLeave:
        // The pointer left the control: nothing is under it any more.
        if (FMouseOnThumb) {
            FMouseOnThumb = false;
            Invalidate();
        }
        break;
    default:
        break;
    }
    return false;
}

ThumbShape TMyTrackBarStyleHook::CurrentThumbShape() const
{
    return winefixes::thumbShape(fControl->orientation() == Qt::Vertical, ticksTopLeft(fControl), ticksBoth(fControl));
}

ThumbState TMyTrackBarStyleHook::CurrentThumbState() const
{
    return winefixes::thumbState(fControl->isEnabled(), FThumbPressed, FMouseOnThumb);
}

QRect TMyTrackBarStyleHook::PaintedThumbRect() const
{
    QRect t = fControl->thumbRect();
    if (fControl->orientation() == Qt::Horizontal) {
        const QRect c = fControl->channelRect();
        // Only a horizontal thumb is moved to the edge computed from sliderPosition; a vertical
        // one keeps the control's rectangle.
        t.moveLeft(winefixes::thumbLeft(c.left(), c.width(), t.width(), fControl->sliderPosition(),
                                        fControl->minimum(), fControl->maximum()));
    }
    return t;
}

void TMyTrackBarStyleHook::Paint(QPainter &canvas)
{
    if (!fControl)
        return;
    const platform::TCustomStyle &style = StyleServices();
    const bool vertical = fControl->orientation() == Qt::Vertical;
    QRect c = fControl->channelRect();

    // The track; a vertical bar reports its channel lying across.
    if (vertical)
        style.drawTrackBarTrack(canvas, QRect(c.top(), c.left(), c.height(), c.width()), true);
    else
        style.drawTrackBarTrack(canvas, c, false);

    c = fControl->channelRect();
    QRect t = fControl->thumbRect();

    // Ticks: the end ticks one pixel longer than the inner ones.
    const int n = int(fControl->tickPositions().size());
    canvas.save();
    canvas.setPen(QPen(style.GetSystemColor(platform::clBtnText), 1));
    const int half = (vertical ? t.height() : t.width()) / 2;
    const int cLeft = c.left(), cRight = c.left() + c.width();
    const int cTop = c.top(), cBottom = c.top() + c.height();
    // The end ticks sit half a thumb inside the channel's ends, under the thumb's centre at the
    // minimum and maximum.
    const int p0 = cLeft + half;
    const int p1 = cRight - half;
    const bool top = ticksTopLeft(fControl) || ticksBoth(fControl);
    // Ticks go below unless only TopLeft is set, and above for TopLeft or Both.
    const bool bottom = !(ticksTopLeft(fControl) && !ticksBoth(fControl));
    auto ticksAt = [&](int pos, int shorter) {
        if (top)
            tick(canvas, vertical, pos, cTop - 7 + shorter, cTop - 3);
        if (bottom)
            tick(canvas, vertical, pos, cBottom + 3, cBottom + 7 - shorter);
    };
    ticksAt(p0, 0);
    ticksAt(p1, 0);
    for (int pos : winefixes::innerTickPositions(p0, p1, n))
        ticksAt(pos, 1);
    canvas.restore();

    // The thumb, placed from the control's values.
    style.drawTrackBarThumb(canvas, PaintedThumbRect(), CurrentThumbShape(), CurrentThumbState());

    // The dotted focus frame spans the whole control, one pixel in from its right and bottom
    // edges.
    if (fControl->hasFocus()) {
        canvas.save();
        QPen pen(style.GetSystemColor(platform::clBtnText), 1, Qt::DotLine);
        canvas.setPen(pen);
        canvas.setBrush(Qt::NoBrush);
        canvas.drawRect(QRect(0, 0, fControl->width(), fControl->height()).adjusted(0, 0, -1, -1));
        canvas.restore();
    }
}

void InitWineStyleHooks()
{
    if (!platform::isWine())
        return;
    platform::TStyleEngine::RegisterStyleHook(TTrackBar::staticMetaObject,
                                              [](QWidget *c) { return new TMyTrackBarStyleHook(c); });
}
