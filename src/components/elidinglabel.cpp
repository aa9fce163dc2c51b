#include "components/elidinglabel.h"

#include "platform/application.h"
#include "platform/hints.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace components {

QString wholeTextHint(const QString &whole, const QString &ownHint)
{
    return ownHint.isEmpty() ? whole : whole + QStringLiteral("\r\n") + ownHint;
}

ElidingLabel::ElidingLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void ElidingLabel::showText(const QString &text)
{
    setText(text);
    updateHint();
}

int ElidingLabel::textWidth() const
{
    return fontMetrics().horizontalAdvance(text());
}

bool ElidingLabel::elided() const
{
    return !text().isEmpty() && textWidth() > contentsRect().width();
}

void ElidingLabel::updateHint()
{
    const QString own = m_ownHint;
    m_settingHint = true;
    setToolTip(platform::hintToolTip(elided() ? wholeTextHint(text(), own) : own));
    m_settingHint = false;
}

void ElidingLabel::paintEvent(QPaintEvent *e)
try {
    if (!elided()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    const QRect r = contentsRect();
    const QString cut = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    style()->drawItemText(&p, r, int(alignment()), palette(), isEnabled(), cut, foregroundRole());
} catch (...) {
    platform::showCurrentException();
}

void ElidingLabel::resizeEvent(QResizeEvent *e)
try {
    QLabel::resizeEvent(e);
    updateHint();
} catch (...) {
    platform::showCurrentException();
}

void ElidingLabel::changeEvent(QEvent *e)
try {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        updateHint();
} catch (...) {
    platform::showCurrentException();
}

bool ElidingLabel::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTipChange && !m_settingHint) {
        // A hint from outside: the label's own, which follows the whole text.
        m_ownHint = platform::hint(this);
        if (m_ownHint.isEmpty())
            m_ownHint = toolTip();
        if (elided())
            platform::guarded([this] { updateHint(); });
    }
    return QLabel::event(e);
}

} // namespace components
