/*
 * Draws a row of text panels and reports clicks on it. setPanelWidths sets the panel count and
 * keeps one text for each panel. panelRect derives every position from those widths. paintEvent
 * and the text updates both rely on it. A left click released anywhere on the bar calls OnClick.
 */
#include "statusbar.h"

#include "platform/application.h"

#include <QMouseEvent>
#include <QPainter>

TStatusBar::TStatusBar(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(20);
}

void TStatusBar::setPanelWidths(const QList<int> &widths)
{
    m_widths = widths;
    // Texts stay by index: a bar growing from 2 to 3 panels gets an empty third text, and
    // shrinking drops the last ones.
    while (m_texts.size() < m_widths.size())
        m_texts.append(QString());
    while (m_texts.size() > m_widths.size())
        m_texts.removeLast();
    update();
}

QString TStatusBar::panelText(int index) const
{
    return index >= 0 && index < m_texts.size() ? m_texts[index] : QString();
}

void TStatusBar::setPanelText(int index, const QString &text)
{
    // Out-of-range indexes are ignored, including any before setPanelWidths.
    if (index < 0 || index >= m_texts.size())
        return;
    m_texts[index] = text;
    update(panelRect(index));
}

QRect TStatusBar::panelRect(int index) const
{
    if (index < 0 || index >= m_widths.size())
        return {};
    int left = 0;
    // Each earlier panel adds its width plus a 2-pixel gap. With widths {100, 150, 50}, panel 2
    // starts at 102 + 152 = 254.
    for (int i = 0; i < index; ++i)
        left += m_widths[i] + 2;
    // The last panel's own width is ignored: on a 400-pixel bar panel 2 is 400 - 254 = 146 wide,
    // and 0 when the bar is narrower than 254.
    const int w = index == m_widths.size() - 1 ? qMax(0, width() - left) : m_widths[index];
    // Starting at y 2 leaves the top line drawn at y 0 uncovered.
    return QRect(left, 2, w, height() - 2);
}

QSize TStatusBar::sizeHint() const
{
    return QSize(400, 20);
}

void TStatusBar::paintEvent(QPaintEvent *)
try {
    QPainter p(this);
    const QPalette &pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, 0, width(), 0);
    for (int i = 0; i < m_widths.size(); ++i) {
        const QRect r = panelRect(i);
        if (i < m_widths.size() - 1) {
            p.setPen(pal.color(QPalette::Mid));
            // The separator falls in the 2-pixel gap after each panel but the last.
            p.drawLine(r.right() + 1, r.top() + 1, r.right() + 1, r.bottom() - 1);
        }
        p.setPen(pal.color(QPalette::WindowText));
        // Text is inset 3 pixels on both sides and cut with an ellipsis when longer than that.
        const QRect tr = r.adjusted(3, 0, -3, 0);
        p.drawText(tr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fontMetrics().elidedText(m_texts[i], Qt::ElideRight, tr.width()));
    }
} catch (...) {
    platform::showCurrentException();
}

void TStatusBar::mouseReleaseEvent(QMouseEvent *event)
try {
    // The release must fall inside the bar, so pressing and then dragging off it does not count.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
    QWidget::mouseReleaseEvent(event);
} catch (...) {
    platform::showCurrentException();
}
