/*
 * A balloon pop-up with a bold title and a text, drawn with a stem pointing at a screen point.
 * ShowHint stores the anchor and either starts the show timer or appears at once. appear runs
 * place, which sizes the balloon, picks the side of the anchor, clamps it to the screen and masks
 * the window to the outline, then starts the hide timer. place sets m_stemUp from the anchor, and
 * outline and paintEvent both read it. With a widget anchor, event filters on the widget and its
 * parents hide the balloon once the point leaves view.
 */
#include "platform/balloonhint.h"

#include "platform/application.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>

#include <algorithm>

namespace platform {

namespace {

constexpr int kMargin = 10;     // inside the body, around the texts
constexpr int kGap = 4;         // between title and text
constexpr int kStem = 12;       // height of the stem
constexpr int kStemInset = 16;  // from the body's left edge to the stem's tip
constexpr int kRadius = 6;
// Texts wrap at this width; the 10000-high bounding box in textRect leaves their height free.
constexpr int kMaxTextWidth = 360;

// Each CR LF becomes a single line break for the text layout.
QString lines(const QString &s)
{
    QString t = s;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

} // namespace

TBalloonHint::TBalloonHint(QWidget *owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_showTimer.setSingleShot(true);
    m_hideTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, [this] { platform::guarded([this] { appear(); }); });
    connect(&m_hideTimer, &QTimer::timeout, this, [this] { platform::guarded([this] { HideHint(); }); });
}

void TBalloonHint::setTitle(const QString &title)
{
    m_title = title;
    // A visible balloon is placed again so its size and mask fit the new text.
    if (isVisible())
        place();
}

void TBalloonHint::setDescription(const QString &description)
{
    m_description = description;
    if (isVisible())
        place();
}

void TBalloonHint::ShowHint(QPoint screenPoint)
{
    // Drops any earlier widget anchor; the widget overload calls this first and sets m_at only
    // afterwards.
    unwatch();
    m_anchor = screenPoint;
    m_hideTimer.stop();
    // With a delay the current balloon hides and waits; with 0 it appears at once.
    if (m_delay > 0) {
        hide();
        m_showTimer.start(m_delay);
    } else {
        m_showTimer.stop();
        appear();
    }
}

void TBalloonHint::ShowHint(QWidget *at, QPoint local)
{
    // ShowHint clears m_at in unwatch, so m_at and the filters have to be set after it.
    ShowHint(at->mapToGlobal(local));
    m_at = at;
    m_local = local;
    watch(at);
}

bool TBalloonHint::anchorInView() const
{
    // The widget's point must still map to the same screen point; any shift of the widget on
    // screen fails this.
    if (!m_at || !m_at->isVisible() || m_at->mapToGlobal(m_local) != m_anchor)
        return false;
    // Seen through every parent up to the window.
    for (const QWidget *w = m_at; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->rect().contains(w->mapFromGlobal(m_anchor)))
            return false;
    return true;
}

void TBalloonHint::HideHint()
{
    unwatch();
    m_showTimer.stop();
    m_hideTimer.stop();
    hide();
}

void TBalloonHint::watch(QWidget *at)
{
    // From the widget up to and including its window; a parent outside it ends the walk.
    for (QWidget *w = at; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
    }
}

void TBalloonHint::unwatch()
{
    // QPointer skips widgets destroyed since they were watched.
    for (const QPointer<QWidget> &w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
    m_at = nullptr;
}

bool TBalloonHint::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    // Fires for the widget and each watched parent.
    case QEvent::Move:
    case QEvent::Resize:
        // A move that leaves the point where it was (a layout pass placing
        // a widget anew at its place) keeps the balloon.
        if (!anchorInView())
            platform::guarded([this] { HideHint(); });
        break;
    // Hiding or deactivation hides the balloon without the anchor check.
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        platform::guarded([this] { HideHint(); });
        break;
    default:
        break;
    }
    // The base result is returned, so the watched widgets still get their events.
    return QWidget::eventFilter(watched, e);
}

void TBalloonHint::appear()
{
    place();
    show();
    raise();
    // A HideAfter of 0 keeps the balloon until it is clicked or hidden.
    if (m_hideAfter > 0)
        m_hideTimer.start(m_hideAfter);
}

QFont TBalloonHint::titleFont() const
{
    QFont f = font();
    f.setBold(true);
    return f;
}

QRect TBalloonHint::textRect(const QFont &f, const QString &text) const
{
    if (text.isEmpty())
        return {};
    // An empty text gives an empty rectangle, which sizeHint reads to drop the gap.
    return QFontMetrics(f).boundingRect(QRect(0, 0, kMaxTextWidth, 10000), Qt::TextWordWrap, lines(text));
}

QSize TBalloonHint::sizeHint() const
{
    const QRect t = textRect(titleFont(), m_title);
    const QRect d = textRect(font(), m_description);
    // Example: title 100 wide and 16 high, text 200 wide and 32 high gives 220 by 16 + 32 + 4 + 20
    // = 72, plus the stem, 84. The width is never less than 2 * kStemInset + 2 * kMargin.
    const int w = std::max({t.width(), d.width(), 2 * kStemInset}) + 2 * kMargin;
    const int h = t.height() + d.height() + (t.isEmpty() || d.isEmpty() ? 0 : kGap) + 2 * kMargin;
    return {w, h + kStem};
}

void TBalloonHint::place()
{
    const QSize s = sizeHint();
    resize(s);
    const QScreen *screen = QGuiApplication::screenAt(m_anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(m_anchor, s);
    // Below the point with the stem pointing up, unless there is no room below.
    m_stemUp = m_anchor.y() + s.height() <= avail.bottom() + 1 || m_anchor.y() - s.height() < avail.top();
    int x = m_anchor.x() - kStemInset;
    // The upper bound is never less than the left edge, so a balloon wider than the screen starts
    // at the screen's left.
    x = std::clamp(x, avail.left(), std::max(avail.left(), avail.right() + 1 - s.width()));
    const int y = m_stemUp ? m_anchor.y() : m_anchor.y() - s.height();
    move(x, y);
    // Only the balloon and its stem are window; no compositor is needed to
    // see through the rest.
    setMask(QRegion(outline(0).toFillPolygon().toPolygon()));
    update();
}

QPainterPath TBalloonHint::outline(qreal inset) const
{
    const QRectF all = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    const QRectF body = m_stemUp ? all.adjusted(0, kStem, 0, 0) : all.adjusted(0, 0, 0, -kStem);
    // The tip is kept between the rounded corners so the stem, kStem wide, meets a straight part
    // of the body's edge.
    const qreal tipX = std::clamp<qreal>(m_anchor.x() - x(), kRadius + 1, width() - kStem - kRadius - 1);
    QPainterPath path;
    path.addRoundedRect(body, kRadius, kRadius);
    QPainterPath stem;
    if (m_stemUp) {
        stem.moveTo(tipX, all.top());
        // The triangle's base reaches one pixel into the body, so no seam is left where the two
        // paths join.
        stem.lineTo(tipX + kStem, body.top() + 1);
        stem.lineTo(tipX, body.top() + 1);
    } else {
        stem.moveTo(tipX, all.bottom());
        stem.lineTo(tipX + kStem, body.bottom() - 1);
        stem.lineTo(tipX, body.bottom() - 1);
    }
    stem.closeSubpath();
    return path.united(stem);
}

void TBalloonHint::paintEvent(QPaintEvent *)
try {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole rectangle is filled; the mask clips it to the balloon.
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawPath(outline(1.5));
    // The body lies below the stem when it points up, else above it.
    const QRectF body = m_stemUp ? QRectF(0, kStem, width(), height() - kStem) : QRectF(0, 0, width(), height() - kStem);

    p.setPen(palette().color(QPalette::ToolTipText));
    int y = int(body.top()) + kMargin;
    if (!m_title.isEmpty()) {
        p.setFont(titleFont());
        const QRect t = textRect(titleFont(), m_title);
        p.drawText(QRect(kMargin, y, t.width(), t.height()), Qt::TextWordWrap, lines(m_title));
        y += t.height() + kGap;
    }
    if (!m_description.isEmpty()) {
        p.setFont(font());
        const QRect d = textRect(font(), m_description);
        p.drawText(QRect(kMargin, y, d.width(), d.height()), Qt::TextWordWrap, lines(m_description));
    }
} catch (...) {
    platform::showCurrentException();
}

void TBalloonHint::mousePressEvent(QMouseEvent *e)
try {
    // Any click hides the balloon.
    HideHint();
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

} // namespace platform
