#include "components/w7progressbar.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// The frame takes one pixel on each side.
constexpr int kFrame = 1;

} // namespace

TW7ProgressBar::TW7ProgressBar(QWidget *parent)
    : QWidget(parent)
{
}

void TW7ProgressBar::setMax(int v)
{
    if (v == m_max)
        return;
    m_max = v;
    update();
}

void TW7ProgressBar::setPosition(int v)
{
    if (v == m_position)
        return;
    m_position = v;
    update();
}

void TW7ProgressBar::setColor(const QColor &c)
{
    m_color = c;
    update();
}

void TW7ProgressBar::setBackColor(const QColor &c)
{
    m_back = c;
    update();
}

int TW7ProgressBar::filledWidth() const
{
    const int inner = width() - 2 * kFrame;
    if (m_max <= 0 || m_position <= 0 || inner <= 0)
        return 0;
    if (m_position >= m_max)
        return inner;
    return int((long long)inner * m_position / m_max);
}

void TW7ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // The empty part is the colour behind the bar, so that an empty bar (AsP
    // 0/0) is no bright stripe on a dark panel; without one, a light well.
    const QColor trough = m_back.isValid() ? m_back : QColor(235, 235, 235);
    p.fillRect(r, trough);
    const QRect inner = r.adjusted(kFrame, kFrame, -kFrame, -kFrame);

    const int filled = filledWidth();
    if (filled > 0) {
        const QRect bar(inner.left(), inner.top(), filled, inner.height());
        QLinearGradient g(bar.topLeft(), bar.bottomLeft());
        g.setColorAt(0, m_color.lighter(150));
        g.setColorAt(0.45, m_color);
        g.setColorAt(1, m_color.darker(130));
        p.fillRect(bar, g);
    }
    p.setPen(QColor(128, 128, 128));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}
