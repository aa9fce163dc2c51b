/*
 * Stacks collapsible panels one above the other in a vertically scrolling area. Each
 * TMyCategoryPanel has a header that toggles it on a click and a client widget for its contents;
 * the group keeps one content widget inside the scroll area and places every panel on it.
 * setCollapsed and setExpandedHeight call the group's ReAlign, which lays the panels out top to
 * bottom and resizes the content so the scroll bar follows. RefreshStyle recolours the background
 * and panels at construction, after each added panel and on every style change.
 */
#include "components/categorypanelgroup.h"

#include "platform/application.h"
#include "platform/styles.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>

using platform::CategoryButtonElement;
using platform::StyleServices;
using platform::TStyleManager;

namespace {

// The rim around the panels and the gap between two of them.
constexpr int kRim = 1;
constexpr int kPanelGap = 1;

} // namespace

// The header: caption left, the arrow right; a click toggles the panel.
class TMyCategoryPanel::Header : public QWidget {
public:
    explicit Header(TMyCategoryPanel *panel) : QWidget(panel), m_panel(panel)
    {
        setObjectName(QStringLiteral("Header"));
        // WA_Hover repaints the header when the mouse enters or leaves it, so the hot look follows
        // the mouse; NoFocus keeps a click from taking the focus.
        setAttribute(Qt::WA_Hover);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // The panel toggles only when the left button is released inside the header, so pressing
        // and dragging off does nothing.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            platform::guarded([this] { m_panel->setCollapsed(!m_panel->Collapsed()); });
        e->accept();
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const bool hot = underMouse();
        const QRect r = rect();
        QColor text;
        // Under a custom style the header is drawn as a category button; without a valid text
        // colour from the style, the platform push-button bevel and ButtonText are used.
        if (TStyleManager::isCustomStyleActive()) {
            const auto element = hot ? CategoryButtonElement::ButtonHot : CategoryButtonElement::ButtonNormal;
            StyleServices().drawCategoryButton(p, r, element);
            text = StyleServices().categoryButtonColors(element).text;
        }
        if (!text.isValid()) {
            QStyleOptionButton o;
            o.initFrom(this);
            o.rect = r;
            o.state |= QStyle::State_Raised;
            if (hot)
                o.state |= QStyle::State_MouseOver;
            style()->drawControl(QStyle::CE_PushButtonBevel, &o, &p, this);
            text = palette().color(QPalette::ButtonText);
        }

        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(text);
        // The caption keeps 8 pixels from the left edge and leaves 24 on the right for the arrow.
        const QRect textRect = r.adjusted(8, 0, -24, 0);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, m_panel->Caption());

        // The arrow points the way the panel goes on a click.
        p.setRenderHint(QPainter::Antialiasing, true);
        const QPointF c(r.right() - 12, r.center().y() + 0.5);
        QPainterPath arrow;
        // d is positive when collapsed, so the middle point lies 2.5 pixels below the centre and
        // the ends 2.5 above: the arrow points down; expanded, it points up.
        const double d = m_panel->Collapsed() ? 2.5 : -2.5;
        arrow.moveTo(c.x() - 4, c.y() - d);
        arrow.lineTo(c.x(), c.y() + d);
        arrow.lineTo(c.x() + 4, c.y() - d);
        p.setPen(QPen(text, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
    }

private:
    TMyCategoryPanel *m_panel;
};

TMyCategoryPanel::TMyCategoryPanel(TMyCategoryPanelGroup *group, const QString &caption, int height)
    : QWidget(nullptr), m_group(group), m_header(new Header(this)), m_client(new QWidget(this)), m_caption(caption),
      m_expandedHeight(std::max(height, kHeaderHeight))
{
    m_client->setObjectName(QStringLiteral("Client"));
}

QWidget *TMyCategoryPanel::header() const
{
    return m_header;
}

void TMyCategoryPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    m_header->update();
}

void TMyCategoryPanel::setCollapsed(bool collapsed)
{
    // An unchanged value returns early, with no relayout and no event. The event fires last, once
    // the client is shown or hidden and the panels are laid out again.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_client->setVisible(!collapsed);
    m_header->update();
    m_group->ReAlign();
    const platform::TNotifyEvent &event = collapsed ? OnCollapse : OnExpand;
    if (event)
        event(this);
}

void TMyCategoryPanel::setExpandedHeight(int h)
{
    h = std::max(h, kHeaderHeight);
    if (h == m_expandedHeight)
        return;
    m_expandedHeight = h;
    m_group->ReAlign();
}

TMyCategoryPanelGroup::TMyCategoryPanelGroup(QWidget *parent) : QScrollArea(parent), m_content(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content is not resized by the scroll area; ReAlign sets its size itself.
    setWidgetResizable(false);
    m_content->setObjectName(QStringLiteral("Content"));
    setWidget(m_content);
    connect(&TStyleManager::instance(), &TStyleManager::styleChanged, this,
            [this] { platform::guarded([this] { RefreshStyle(); }); });
    RefreshStyle();
}

TMyCategoryPanel *TMyCategoryPanelGroup::addPanel(const QString &caption, int height)
{
    auto *panel = new TMyCategoryPanel(this, caption, height);
    panel->setParent(m_content);
    m_panels.append(panel);
    // Qt hides a widget whose parent changes, so the panel has to be shown again.
    panel->show();
    RefreshStyle();
    ReAlign();
    return panel;
}

void TMyCategoryPanelGroup::setAutoScroll(bool on)
{
    m_autoScroll = on;
    setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Switching scrolling off hides the bar and scrolls back to the top.
    if (!on)
        verticalScrollBar()->setValue(0);
    ReAlign();
}

void TMyCategoryPanelGroup::ReAlign()
{
    const bool bar = verticalScrollBar()->isVisibleTo(this);
    // The viewport's width is used once it has one; before that, the group's width less the scroll
    // bar, if shown.
    const int width =
        viewport()->width() > 0 ? viewport()->width() : this->width() - (bar ? verticalScrollBar()->width() : 0);
    // For panels of height 120 and 30: the first sits at y 1, the second at 122, y ends at 153,
    // and the content is 153 − 1 + 1 = 153 high.
    int y = kRim;
    for (TMyCategoryPanel *p : m_panels) {
        const int h = p->Collapsed() ? TMyCategoryPanel::kHeaderHeight : p->expandedHeight();
        p->setGeometry(kRim, y, std::max(0, width - 2 * kRim), h);
        p->m_header->setGeometry(0, 0, p->width(), TMyCategoryPanel::kHeaderHeight);
        p->m_client->setGeometry(0, TMyCategoryPanel::kHeaderHeight, p->width(),
                                 std::max(0, h - TMyCategoryPanel::kHeaderHeight));
        y += h + kPanelGap;
    }
    m_content->resize(std::max(0, width), y - kPanelGap + kRim);
}

void TMyCategoryPanelGroup::RefreshStyle()
{
    // The rim and what the panels leave free take the group's colour; the
    // panels' client areas keep the window colour.
    const QPalette app = QApplication::palette();
    QPalette back = app;
    if (TStyleManager::isCustomStyleActive()) {
        const QColor c = StyleServices().GetStyleColor(platform::scCategoryPanelGroup);
        if (c.isValid())
            back.setColor(QPalette::Window, c);
    }
    QPalette client = app;
    client.setColor(QPalette::Window, app.color(QPalette::Window));
    // Only the viewport fills itself with the group's colour; the panels' client areas fill
    // themselves with the window colour.
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(back);
    // The content lies on the viewport, which has filled it already.
    m_content->setAutoFillBackground(false);
    m_content->setPalette(back);
    for (TMyCategoryPanel *p : m_panels) {
        p->m_client->setAutoFillBackground(true);
        p->m_client->setPalette(client);
        p->m_header->update();
    }
}

void TMyCategoryPanelGroup::resizeEvent(QResizeEvent *e)
{
    QScrollArea::resizeEvent(e);
    // Laying out after the base class has resized the viewport makes ReAlign read the new width.
    ReAlign();
}
