/*
 * Paints a rounded rectangle with an 8-pixel corner radius; each setter stores its value and
 * repaints.
 */
#include "components/shape.h"

#include <QPainter>

namespace {

// The corner radius of the rounded rectangle.
constexpr qreal kRadius = 8;

} // namespace

TShape::TShape(QWidget *parent)
    : QWidget(parent)
{
}

void TShape::setBrushColor(const QColor &c)
{
    m_brush = c;
    update();
}

void TShape::setPenColor(const QColor &c)
{
    m_pen = c;
    update();
}

void TShape::setPenWidth(int w)
{
    m_penWidth = w;
    update();
}

void TShape::setPenVisible(bool on)
{
    m_penVisible = on;
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset keeps the antialiased outline inside the widget: a 4-pixel pen gives an inset of
    // 2. Without a pen the inset is 0.5.
    const qreal half = m_penVisible ? m_penWidth / 2.0 : 0.5;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setBrush(m_brush);
    if (m_penVisible)
        p.setPen(QPen(m_pen, m_penWidth, Qt::SolidLine));
    else
        p.setPen(Qt::NoPen);
    p.drawRoundedRect(r, kRadius, kRadius);
}
