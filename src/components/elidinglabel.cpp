/*
 * Draws one line of plain text cut off with an ellipsis when it is wider than the contents
 * rectangle, and keeps the tooltip in step through CutTextHint. Each change of text, size or font
 * calls updateHint, which sets the tooltip to the label's own hint, or, while the text is cut, to
 * the whole text followed by that hint. CutTextHint tells its own tooltip changes from outside
 * ones by a flag held during its setToolTip call.
 */
#include "components/elidinglabel.h"

#include "platform/application.h"
#include "platform/hints.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace components {

bool CutTextHint::takeOwnHint(const QWidget *label)
{
    // A change raised by show's own setToolTip is no outside hint, so the own hint is kept.
    if (m_setting)
        return false;
    m_own = platform::hint(label);
    if (m_own.isEmpty())
        m_own = label->toolTip();
    return true;
}

void CutTextHint::show(QWidget *label, bool cut, const QString &wholeText)
{
    const QString own = m_own;
    // Example: own hint "Total" and a cut text "1234567" give "1234567", a line break, then
    // "Total"; with no own hint the whole text stands alone.
    const QString shown = !cut ? own : own.isEmpty() ? wholeText : wholeText + QStringLiteral("\r\n") + own;
    m_setting = true;
    label->setToolTip(platform::hintToolTip(shown));
    m_setting = false;
}

ElidingLabel::ElidingLabel(QWidget *parent)
    : QLabel(parent)
{
    // The width test measures text() as characters, which matches what is drawn only for plain
    // text.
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
    // An empty text is never elided, whatever the width.
    return !text().isEmpty() && textWidth() > contentsRect().width();
}

void ElidingLabel::updateHint()
{
    m_hint.show(this, elided(), text());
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
    // A hint from outside is the label's own, which follows the whole text.
    if (e->type() == QEvent::ToolTipChange && m_hint.takeOwnHint(this) && elided())
        platform::guarded([this] { updateHint(); });
    return QLabel::event(e);
}

} // namespace components
