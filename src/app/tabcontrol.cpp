#include "tabcontrol.h"

#include "platform/application.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <climits>

namespace {

constexpr int kFrame = 2;
// Between the last tab and what the owner placed on the strip.
constexpr int kStripGap = 8;

class FixedTabBar : public QTabBar {
public:
    explicit FixedTabBar(QWidget *parent)
        : QTabBar(parent)
    {
    }
    QSize tabSize{101, 31};

protected:
    // At least the fixed size; wider when a caption needs it in this font.
    QSize tabSizeHint(int index) const override { return tabSize.expandedTo(QSize(QTabBar::tabSizeHint(index).width(), 0)); }
    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
    // The tabs join the page frame below them, as in a tab widget.
    void initStyleOption(QStyleOptionTab *option, int tabIndex) const override
    {
        QTabBar::initStyleOption(option, tabIndex);
        option->features |= QStyleOptionTab::HasFrame;
    }
};

} // namespace

TTabControl::TTabControl(QWidget *parent)
    : QWidget(parent),
      m_bar(new FixedTabBar(this))
{
    m_bar->setObjectName(QStringLiteral("TabBar"));
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setUsesScrollButtons(true);
    m_bar->setElideMode(Qt::ElideRight);
    m_bar->setFocusPolicy(Qt::TabFocus);
    connect(m_bar, &QTabBar::currentChanged, this, [this](int) {
        platform::guarded([this] {
            if (!m_programmatic && OnChange)
                OnChange();
        });
    });
}

int TTabControl::addTab(const QString &caption)
{
    m_programmatic = true;
    const int i = m_bar->addTab(caption);
    m_programmatic = false;
    layoutChildren();
    return i;
}

QStringList TTabControl::tabCaptions() const
{
    QStringList l;
    for (int i = 0; i < m_bar->count(); ++i)
        l.append(m_bar->tabText(i));
    return l;
}

void TTabControl::SetTabIndex(int index)
{
    m_programmatic = true;
    m_bar->setCurrentIndex(index);
    m_programmatic = false;
}

void TTabControl::setTabSize(const QSize &size)
{
    static_cast<FixedTabBar *>(m_bar)->tabSize = size;
    layoutChildren();
}

QRect TTabControl::paneRect() const
{
    const int barBottom = 1 + static_cast<FixedTabBar *>(m_bar)->tabSize.height();
    const int top = barBottom - style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    return QRect(0, top, width(), qMax(0, height() - top));
}

QRect TTabControl::DisplayRect() const
{
    return paneRect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
}

void TTabControl::alignClient(QWidget *w)
{
    if (w->parentWidget() != this)
        w->setParent(this);
    m_clients.append(w);
    connect(w, &QObject::destroyed, this, [this, w] { m_clients.removeAll(w); });
    w->setGeometry(DisplayRect());
    updateGeometry();
    // The page lies under the tab strip, and the strip stays under whatever
    // the owner placed on it (the main window's tool buttons): raising the
    // strip would take their clicks and hover across its whole width.
    w->stackUnder(m_bar);
}

QSize TTabControl::minimumSizeHint() const
{
    // Every page, shown or not: the window must not shrink below what the
    // user finds on any tab.
    QSize page(0, 0);
    for (const QWidget *w : m_clients)
        page = page.expandedTo(w->minimumSize()).expandedTo(w->minimumSizeHint());
    const int chromeWidth = 2 * kFrame;
    const int chromeHeight = paneRect().top() + 2 * kFrame;
    // What the owner placed on the strip (the main window's tool buttons)
    // stands at its right end; the tabs end left of it, a small gap apart.
    int left = INT_MAX, right = INT_MIN;
    for (const QObject *o : children()) {
        const auto *w = qobject_cast<const QWidget *>(o);
        if (w && w != m_bar && !m_clients.contains(w) && !w->isHidden() && w->y() < m_bar->geometry().bottom()) {
            left = qMin(left, w->x());
            right = qMax(right, w->x() + w->width());
        }
    }
    const int onStrip = left < right ? kStripGap + right - left + kFrame : 0;
    return QSize(qMax(page.width() + chromeWidth, m_bar->x() + m_bar->sizeHint().width() + onStrip),
                 page.height() + chromeHeight);
}

void TTabControl::layoutChildren()
{
    const QSize ts = static_cast<FixedTabBar *>(m_bar)->tabSize;
    m_bar->setGeometry(kFrame, 1, qMax(0, width() - kFrame), ts.height());
    const QRect r = DisplayRect();
    for (QWidget *w : std::as_const(m_clients))
        w->setGeometry(r);
}

void TTabControl::resizeEvent(QResizeEvent *)
try {
    layoutChildren();
} catch (...) {
    platform::showCurrentException();
}

void TTabControl::paintEvent(QPaintEvent *)
try {
    QPainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    opt.rect = paneRect();
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = m_bar->sizeHint();
    opt.tabBarRect = QRect(QPoint(kFrame, 0), m_bar->sizeHint());
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
} catch (...) {
    platform::showCurrentException();
}
