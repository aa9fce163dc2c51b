#include "buttonlines.h"

#include "components/pngfunctions.h"
#include "platform/application.h"
#include "platform/hints.h"

#include "platform/styles.h"

#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGestureEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPanGesture>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>
#include <qdrawutil.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

using platform::CategoryButtonElement;
using platform::colorAdjustLuma;
using platform::colorFromBGR;
using platform::StyleServices;
using platform::TStyleManager;

namespace {

constexpr int kWheelDelta = 120;

QRect rectLTRB(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// Frames r with a one-pixel line just inside its edges.
void frameRect(QPainter &p, const QRect &r, const QColor &c)
{
    if (r.width() <= 0 || r.height() <= 0 || !c.isValid())
        return;
    p.save();
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

QColor shadow(const QColor &c, int n)
{
    return colorAdjustLuma(c, n);
}

// A caption as the button shows it: "&" marks the underlined letter, "&&"
// stands for itself.
QString shownCaption(const QString &caption)
{
    QString s;
    s.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                ++i;
            else
                continue;
        }
        s.append(caption[i]);
    }
    return s;
}

int ceilDiv(int a, int b)
{
    return (a + b - 1) / b;
}

} // namespace

// ---- creation -----------------------------------------------------------

TButtonLines::TButtonLines(QWidget *owner)
    : QWidget(owner)
{
    resize(100, 100);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    m_buttonCategories = CreateButtonCategories();
    m_dragImageList = new TImageList(this);

    // The button face of Windows, not the visual style's: the list keeps the
    // same colours whichever style is active.
    const platform::TCustomStyle *system = TStyleManager::find(QStringLiteral("Windows"));
    const QColor face = system ? system->GetSystemColor(platform::clBtnFace) : QColor(240, 240, 240);
    m_hotButtonColor = colorFromBGR(0xEFD3C6);
    m_selectedButtonColor = shadow(face, -10);
    m_regularButtonColor = colorAdjustLuma(face, 15);

    m_vertBar = new QScrollBar(Qt::Vertical, this);
    m_horzBar = new QScrollBar(Qt::Horizontal, this);
    m_vertBar->hide();
    m_horzBar->hide();
    for (QScrollBar *bar : {m_vertBar, m_horzBar}) {
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, this, [this](int v) { platform::guarded([&] { ScrollPosChanged(scTrack, v); }); });
    }
    for (QScrollBar *bar : {m_vertBar, m_horzBar})
        bar->installEventFilter(this);
    m_autoScrollTimer = new QTimer(this);
    m_autoScrollTimer->setObjectName(QStringLiteral("autoScrollTimer"));
    m_autoScrollTimer->setSingleShot(true);
    connect(m_autoScrollTimer, &QTimer::timeout, this, [this] { platform::guarded([this] { autoScrollStep(); }); });
    grabGesture(Qt::PanGesture);
    connect(&TStyleManager::instance(), &TStyleManager::styleChanged, this,
            [this] { platform::guarded([this] { styleChanged(); }); });

    UpdateSizes();
    Resize();
}

TButtonLines::~TButtonLines()
{
    EndEdit(false);
    if (m_dragging) {
        m_dragging = false;
        releaseMouse();
        QApplication::restoreOverrideCursor();
    }
    m_destroying = true;
    m_selectedItem = nullptr;
    m_focusedItem = nullptr;
    m_downButton = nullptr;
    m_dragButton = nullptr;
    m_hotButton = nullptr;
    m_dragCategory = nullptr;
    disconnect(m_imageChangeLink);
    // The categories and buttons go without telling the list.
    m_buttonCategories->m_categoryButtons = nullptr;
    m_buttonCategories.reset();
}

void TButtonLines::Assign(const TButtonLines &source)
{
    if (&source == this)
        return;
    SetCategories(source.Categories());
    SetButtonHeight(source.ButtonHeight());
    SetButtonWidth(source.ButtonWidth());
    SetButtonOptions(source.ButtonOptions());
}

std::unique_ptr<TBlButtonCategories> TButtonLines::CreateButtonCategories()
{
    return std::make_unique<TBlButtonCategories>(this);
}

TBlButtonCategory *TButtonLines::CreateButtonCategory()
{
    return new TBlButtonCategory;
}

TBlButtonItem *TButtonLines::CreateButtonItem()
{
    return new TBlButtonItem;
}

QSize TButtonLines::sizeHint() const
{
    return QSize(100, 100);
}

// ---- properties ---------------------------------------------------------

void TButtonLines::SetCategories(const TBlButtonCategories &value)
{
    m_buttonCategories->Assign(value);
}

void TButtonLines::SetButtonWidth(int value)
{
    if (value <= 0 || value == m_buttonWidth)
        return;
    m_buttonWidth = value;
    Resize();
    UpdateAllButtons();
}

void TButtonLines::SetButtonHeight(int value)
{
    if (value <= 0 || value == m_buttonHeight)
        return;
    m_buttonHeight = value;
    m_scrollSize = value;
    Resize();
    UpdateAllButtons();
}

void TButtonLines::SetButtonOptions(TCatButtonOptions value)
{
    if (value == m_buttonOptions)
        return;
    m_buttonOptions = value;
    UpdateSizes();
    Resize();
    UpdateAllButtons();
}

void TButtonLines::SetButtonFlow(TCatButtonFlow value)
{
    if (value == m_buttonFlow)
        return;
    m_buttonFlow = value;
    UpdateSizes();
    m_scrollBarPos = 0;
    if (m_scrollBarShown) {
        m_scrollBarShown = false;
        placeScrollBars();
    }
    Resize();
    UpdateAllButtons();
}

void TButtonLines::SetBorderStyle(TBorderStyle value)
{
    if (value == m_borderStyle)
        return;
    m_borderStyle = value;
    Resize();
    update();
}

void TButtonLines::SetBorderWidth(int value)
{
    value = std::max(0, value);
    if (value == m_borderWidth)
        return;
    m_borderWidth = value;
    Resize();
    update();
}

QColor TButtonLines::Color() const
{
    return m_color.isValid() ? m_color : StyleServices().GetSystemColor(platform::clWindow);
}

void TButtonLines::SetColor(const QColor &value)
{
    m_color = value;
    update();
}

void TButtonLines::SetBackgroundGradientColor(const QColor &value)
{
    m_backgroundGradientColor = value;
    update();
}

void TButtonLines::SetBackgroundGradientDirection(TGradientDirection value)
{
    m_backGradientDirection = value;
    update();
}

void TButtonLines::SetGradientDirection(TGradientDirection value)
{
    m_gradientDirection = value;
    update();
}

void TButtonLines::SetHotButtonColor(const QColor &value)
{
    m_hotButtonColor = value;
    update();
}

void TButtonLines::SetSelectedButtonColor(const QColor &value)
{
    m_selectedButtonColor = value;
    update();
}

void TButtonLines::SetRegularButtonColor(const QColor &value)
{
    m_regularButtonColor = value;
    update();
}

void TButtonLines::SetImages(TImageList *value)
{
    disconnect(m_imageChangeLink);
    m_images = value;
    if (value)
        m_imageChangeLink =
            connect(value, &TImageList::Change, this, [this] { platform::guarded([this] { UpdateAllButtons(); }); });
    UpdateAllButtons();
}

void TButtonLines::SetFocusedItem(TBlBaseItem *value)
{
    if (value == m_focusedItem)
        return;
    UpdateButton(m_focusedItem);
    m_focusedItem = value;
    UpdateButton(m_focusedItem);
}

void TButtonLines::SetDragButton(TBlButtonItem *value)
{
    m_dragButton = value;
    m_dragStarted = true;
    m_dragStartPos = m_pointerPos;
}

TBlButtonCategory *TButtonLines::GetCurrentCategory() const
{
    if (auto *c = dynamic_cast<TBlButtonCategory *>(m_selectedItem))
        return c;
    if (auto *b = dynamic_cast<TBlButtonItem *>(m_selectedItem))
        return b->Category();
    return nullptr;
}

QString TButtonLines::selectedCaption() const
{
    return m_selectedItem ? m_selectedItem->Caption() : QString();
}

QStringList TButtonLines::captions() const
{
    QStringList list;
    for (int c = 0; c < m_buttonCategories->Count(); ++c) {
        const TButtonCollection &items = m_buttonCategories->GetItem(c)->Items();
        for (int i = 0; i < items.Count(); ++i)
            list.append(items.Item(i)->Caption());
    }
    return list;
}

int TButtonLines::selectedIndex() const
{
    auto *b = dynamic_cast<TBlButtonItem *>(m_selectedItem);
    return b ? b->Index() : -1;
}

int TButtonLines::selectedTag() const
{
    return m_selectedItem ? m_selectedItem->Tag() : 0;
}

bool TButtonLines::categorySelected() const
{
    return dynamic_cast<TBlButtonCategory *>(m_selectedItem) != nullptr;
}

QString TButtonLines::hotCaption() const
{
    return m_hotButton ? m_hotButton->Caption() : QString();
}

// ---- sizes and layout ---------------------------------------------------

void TButtonLines::UpdateSizes()
{
    const QFontMetrics fm(font());
    m_collapsedHeight = fm.height();
    m_gutterSize = m_collapsedHeight + 1;
    m_scrollSize = m_buttonHeight;
    m_sideBufferSize = 8;
}

QPoint TButtonLines::ClientOrigin() const
{
    const int b = (m_borderStyle == bsSingle ? 2 : 0) + m_borderWidth;
    return QPoint(b, b);
}

int TButtonLines::ClientWidth() const
{
    int w = width() - 2 * ClientOrigin().x();
    if (m_scrollBarShown && m_buttonFlow == cbfVertical)
        w -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(0, w);
}

int TButtonLines::ClientHeight() const
{
    int h = height() - 2 * ClientOrigin().y();
    if (m_scrollBarShown && m_buttonFlow == cbfHorizontal)
        h -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return std::max(0, h);
}

int TButtonLines::CalcButtonsPerRow() const
{
    if (m_buttonOptions.testFlag(boFullSize))
        return 1;
    return std::max(1, (ClientWidth() - m_sideBufferSize) / m_buttonWidth);
}

int TButtonLines::CalcButtonsPerColumn() const
{
    return std::max(1, (ClientHeight() - m_sideBufferSize) / m_buttonHeight);
}

int TButtonLines::rowsOf(const TBlButtonCategory *category) const
{
    const int n = category->Items().Count();
    if (n == 0)
        return 0;
    return ceilDiv(n, m_buttonFlow == cbfVertical ? CalcButtonsPerRow() : CalcButtonsPerColumn());
}

int TButtonLines::categoryExtent(const TBlButtonCategory *category) const
{
    if (category->Items().Count() == 0)
        return m_collapsedHeight + 5;
    return rowsOf(category) * (m_buttonFlow == cbfVertical ? m_buttonHeight : m_buttonWidth) + 5;
}

TButtonLines::Area TButtonLines::categoryBounds(const TBlButtonCategory *category, int p) const
{
    const int extent = categoryExtent(category);
    if (m_buttonFlow == cbfVertical) {
        const int extra = m_buttonOptions.testFlag(boCaptionOnlyBorder) ? 3 : 0;
        return {2, p + 1, ClientWidth() - 2, p + extent - 1 + extra};
    }
    return {p + 1, 2, p + extent - 1, ClientHeight() - 3};
}

TButtonLines::Area TButtonLines::buttonArea(const TBlButtonCategory *category, int p) const
{
    const int lines = rowsOf(category);
    if (m_buttonFlow == cbfVertical) {
        // The area reaches down to the bottom of the last row of buttons.
        const int top = p + 3;
        return {2, top, ClientWidth() - 3, top + lines * m_buttonHeight};
    }
    const int left = p + 5;
    return {left, 4, left + lines * m_buttonWidth, ClientHeight() - 4};
}

int TButtonLines::perRow(const TBlButtonCategory *, const Area &area) const
{
    if (m_buttonFlow == cbfVertical)
        return CalcButtonsPerRow();
    return std::max(1, (area.right - area.left) / m_buttonWidth);
}

QRect TButtonLines::buttonRectAt(const TBlButtonCategory *category, int index, int p) const
{
    const Area area = buttonArea(category, p);
    const int pr = perRow(category, area);
    const int top = area.top + (index / pr) * m_buttonHeight;
    int left, right;
    if (m_buttonFlow == cbfVertical && m_buttonOptions.testFlag(boFullSize)) {
        left = area.left;
        right = area.right;
    } else {
        left = area.left + (index % pr) * m_buttonWidth;
        right = left + m_buttonWidth;
    }
    return rectLTRB(left, top, right, top + m_buttonHeight);
}

void TButtonLines::ensureLayout()
{
    if (m_laidOutSize != size())
        Resize();
}

void TButtonLines::Resize()
{
    if (m_inResize) {
        m_resizeAgain = true;
        return;
    }
    m_inResize = true;
    // Showing or hiding the scroll bar changes the client area; lay out
    // again then (it settles after one more pass).
    for (int pass = 0; pass < 4; ++pass) {
        m_resizeAgain = false;
        m_laidOutSize = size();
        if (m_gutterSize == 0)
            break;
        int pos = 0;
        for (int i = 0; i < m_buttonCategories->Count(); ++i) {
            TBlButtonCategory *c = m_buttonCategories->GetItem(i);
            c->FStart = pos;
            c->FEnd = pos + categoryExtent(c);
            pos = c->FEnd;
        }
        const int total = pos;
        const int visible = m_buttonFlow == cbfVertical ? ClientHeight() : ClientWidth();
        QScrollBar *bar = ScrollBar();
        const QSignalBlocker block(bar);
        if (visible >= total) {
            m_scrollBarPos = 0;
            m_scrollBarMax = 0;
            m_pageAmount = 0;
            bar->setRange(0, 0);
            ShowScrollBar(false);
        } else {
            const int steps = total / m_scrollSize;
            m_pageAmount = std::min(visible / m_scrollSize, steps);
            m_scrollBarMax = steps - m_pageAmount + 1;
            m_scrollBarPos = std::min(m_scrollBarPos, m_scrollBarMax);
            bar->setRange(0, m_scrollBarMax);
            bar->setPageStep(std::max(1, m_pageAmount));
            bar->setSingleStep(1);
            bar->setValue(m_scrollBarPos);
            ShowScrollBar(true);
        }
        if (!m_resizeAgain)
            break;
    }
    m_inResize = false;
    placeScrollBars();
}

void TButtonLines::ShowScrollBar(bool show)
{
    if (show == m_scrollBarShown)
        return;
    m_scrollBarShown = show;
    m_resizeAgain = true;
    placeScrollBars();
}

QScrollBar *TButtonLines::ScrollBar() const
{
    return m_buttonFlow == cbfVertical ? m_vertBar : m_horzBar;
}

void TButtonLines::placeScrollBars()
{
    const int b = ClientOrigin().x();
    const int ext = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    QScrollBar *bar = ScrollBar();
    QScrollBar *other = bar == m_vertBar ? m_horzBar : m_vertBar;
    other->hide();
    if (m_buttonFlow == cbfVertical)
        bar->setGeometry(width() - b - ext, b, ext, std::max(0, height() - 2 * b));
    else
        bar->setGeometry(b, height() - b - ext, std::max(0, width() - 2 * b), ext);
    bar->setVisible(m_scrollBarShown);
}

// ---- geometry -----------------------------------------------------------

QRect TButtonLines::GetButtonRect(const TBlBaseItem *item)
{
    if (!item)
        return noItemRect();
    ensureLayout();
    if (auto *b = dynamic_cast<const TBlButtonItem *>(item)) {
        TBlButtonCategory *c = b->Category();
        if (!c || c->CategoryButtons() != this)
            return noItemRect();
        return buttonRectAt(c, b->Index(), c->FStart - GetScrollOffset());
    }
    if (auto *c = dynamic_cast<const TBlButtonCategory *>(item))
        return GetCategoryRect(c, false);
    return noItemRect();
}

QRect TButtonLines::GetCategoryRect(const TBlButtonCategory *category, bool buttonOnly)
{
    if (!category || category->CategoryButtons() != this)
        return noItemRect();
    ensureLayout();
    Area a = categoryBounds(category, category->FStart - GetScrollOffset());
    if (buttonOnly && m_buttonFlow == cbfVertical && category->Items().Count() > 0)
        a.bottom = a.top + m_collapsedHeight + 3;
    return rectLTRB(a.left, a.top, a.right, a.bottom);
}

TBlButtonCategory *TButtonLines::GetCategoryAt(int x, int y)
{
    if (x < 0 || x >= width() || y < 0 || y >= height())
        return nullptr;
    ensureLayout();
    const int pos = (m_buttonFlow == cbfVertical ? y : x) + GetScrollOffset();
    for (int i = 0; i < m_buttonCategories->Count(); ++i) {
        TBlButtonCategory *c = m_buttonCategories->GetItem(i);
        if (c->FEnd >= pos)
            return c;
    }
    return nullptr;
}

TBlButtonItem *TButtonLines::GetButtonAt(int x, int y, TBlButtonCategory *category)
{
    if (!category)
        category = GetCategoryAt(x, y);
    if (!category || category->Items().Count() == 0)
        return nullptr;
    ensureLayout();
    if (m_buttonFlow == cbfVertical)
        y += GetScrollOffset();
    else
        x += GetScrollOffset();
    const Area area = buttonArea(category, category->FStart);
    if (x < area.left || x > area.right || y < area.top || y > area.bottom)
        return nullptr;
    const int pr = perRow(category, area);
    const int row = (y - area.top) / m_buttonHeight;
    const int column =
        m_buttonFlow == cbfVertical && m_buttonOptions.testFlag(boFullSize) ? 0 : (x - area.left) / m_buttonWidth;
    // A row holds as many buttons as the layout gave it, no more.
    if (column >= pr)
        return nullptr;
    const int index = column + row * pr;
    return index < category->Items().Count() ? category->Items().GetItem(index) : nullptr;
}

int TButtonLines::GetIndexOfFirstCategory() const
{
    const int offset = GetScrollOffset();
    for (int i = 0; i < m_buttonCategories->Count(); ++i)
        if (m_buttonCategories->GetItem(i)->FEnd >= offset)
            return i;
    return -1;
}

// ---- scrolling ----------------------------------------------------------

void TButtonLines::ScrollIntoView(const TBlBaseItem *item)
{
    if (!item)
        return;
    ScrollRectIntoView(GetButtonRect(item), true);
}

void TButtonLines::ScrollRectIntoView(const QRect &rect, bool alignStart)
{
    ensureLayout();
    const bool vertical = m_buttonFlow == cbfVertical;
    const int s = vertical ? rect.top() : rect.left();
    const int e = s + (vertical ? rect.height() : rect.width());
    const int v = vertical ? ClientHeight() : ClientWidth();
    if (s >= 0 && s <= v && e <= v)
        return;
    const auto stepsDown = [this](int x) { return x / m_scrollSize; };
    // A step more only for a remainder of more than 3 pixels.
    const auto stepsUp = [this](int x) { return x / m_scrollSize + (x % m_scrollSize > 3 ? 1 : 0); };
    int newPos;
    if (s >= 0) {
        const int amount = (!alignStart && e - s <= v) ? stepsUp(e - v) : stepsDown(s);
        newPos = std::min(m_scrollBarPos + amount, m_scrollBarMax);
    } else {
        newPos = std::max(m_scrollBarPos - stepsUp(-s), 0);
    }
    ScrollPosChanged(scPosition, newPos);
}

void TButtonLines::ScrollPosChanged(TScrollCode code, int pos)
{
    const int old = m_scrollBarPos;
    switch (code) {
    case scLineUp:
        if (m_scrollBarPos > 0)
            --m_scrollBarPos;
        break;
    case scLineDown:
        if (m_scrollBarPos < m_scrollBarMax)
            ++m_scrollBarPos;
        break;
    case scPageUp:
        m_scrollBarPos = std::max(0, m_scrollBarPos - m_pageAmount);
        break;
    case scPageDown:
        m_scrollBarPos = std::min(m_scrollBarMax, m_scrollBarPos + m_pageAmount);
        break;
    case scPosition:
    case scTrack:
        m_scrollBarPos = pos;
        break;
    case scTop:
        m_scrollBarPos = 0;
        break;
    case scBottom:
        m_scrollBarPos = m_scrollBarMax;
        break;
    case scEndScroll:
        break;
    }
    if (m_scrollBarPos == old)
        return;
    QScrollBar *bar = ScrollBar();
    const QSignalBlocker block(bar);
    bar->setValue(m_scrollBarPos);
    update();
}

// ---- repainting ---------------------------------------------------------

void TButtonLines::UpdateButton(const TBlBaseItem *item)
{
    if (!item || m_destroying)
        return;
    QRect r;
    if (auto *c = dynamic_cast<const TBlButtonCategory *>(item); c && m_buttonOptions.testFlag(boCaptionOnlyBorder))
        r = GetCategoryRect(c, true);
    else
        r = GetButtonRect(item);
    if (!r.isEmpty())
        update(r.translated(ClientOrigin()));
}

void TButtonLines::UpdateAllButtons()
{
    update();
}

void TButtonLines::styleChanged()
{
    // The scroll bar's size may differ under the new style.
    Resize();
    update();
}

// ---- selection ----------------------------------------------------------

void TButtonLines::SetSelectedItem(TBlBaseItem *value)
{
    if (value == m_selectedItem)
        return;
    if (m_focusedItem && m_focusedItem != value)
        UpdateButton(m_focusedItem);
    if (dynamic_cast<TBlButtonItem *>(m_selectedItem))
        UpdateButton(m_selectedItem);
    if (value) {
        auto *c = dynamic_cast<TBlButtonCategory *>(value);
        ScrollRectIntoView(c ? GetCategoryRect(c, true) : GetButtonRect(value), false);
    }
    m_selectedItem = value;
    if (value)
        m_focusedItem = value;
    UpdateButton(m_selectedItem);
    if (!m_destroying)
        DoSelectedItemChange(m_selectedItem);
}

void TButtonLines::DoSelectedItemChange(TBlBaseItem *item)
{
    if (auto *c = dynamic_cast<TBlButtonCategory *>(item)) {
        if (OnSelectedCategoryChange)
            OnSelectedCategoryChange(this, c);
        return;
    }
    if (OnSelectedItemChange)
        OnSelectedItemChange(this, dynamic_cast<TBlButtonItem *>(item));
}

void TButtonLines::DoItemClicked(TBlBaseItem *item)
{
    if (auto *b = dynamic_cast<TBlButtonItem *>(item)) {
        TBlButtonItemActionLink *link = b->ActionLink();
        if (b->OnClick && b->Action() && !(link && link->IsOnExecuteLinked()))
            b->OnClick(this);
        else if (link)
            link->Execute();
        else if (b->OnClick)
            b->OnClick(this);
        else if (OnButtonClicked)
            OnButtonClicked(this, b);
    } else if (auto *c = dynamic_cast<TBlButtonCategory *>(item)) {
        if (OnCategoryClicked)
            OnCategoryClicked(this, c);
    }
}

void TButtonLines::DoHotButton()
{
    if (OnHotButton)
        OnHotButton(this, m_hotButton);
}

void TButtonLines::clearHotButton()
{
    if (!m_hotButton)
        return;
    TBlButtonItem *old = m_hotButton;
    m_hotButton = nullptr;
    UpdateButton(old);
}

// ---- the collections' reports -------------------------------------------

void TButtonLines::DoItemNotify(TBlBaseItem *item, TCollectionNotification action)
{
    if (m_destroying || !item)
        return;
    if (action != TCollectionNotification::cnExtracting && action != TCollectionNotification::cnDeleting)
        return;
    if (item == m_selectedItem)
        SetSelectedItem(nullptr);
    if (item == m_focusedItem) {
        UpdateButton(m_focusedItem);
        m_focusedItem = nullptr;
    }
    if (item == m_downButton)
        m_downButton = nullptr;
    if (item == m_dragButton)
        m_dragButton = nullptr;
    if (item == m_hotButton)
        m_hotButton = nullptr;
    if (item == m_dragCategory)
        m_dragCategory = nullptr;
    for (TBlBaseItem **mark : {&m_insertLeft, &m_insertTop, &m_insertRight, &m_insertBottom})
        if (*mark == item)
            *mark = nullptr;
    // An item that goes while its caption is edited takes the edit with it.
    if (m_inplaceEdit && m_inplaceEdit->FItem == item) {
        m_inplaceEdit->FItem = nullptr;
        if (m_inplaceEdit->hasFocus())
            setFocus(Qt::OtherFocusReason);
        m_inplaceEdit->hide();
    }
}

void TButtonLines::DoItemUpdate(TBlBaseItem *item)
{
    if (m_ignoreUpdate || m_destroying)
        return;
    if (!item) {
        Resize();
        UpdateAllButtons();
    } else if (dynamic_cast<TBlButtonItem *>(item)) {
        UpdateButton(item);
    }
}

// ---- keyboard -----------------------------------------------------------

TBlBaseItem *TButtonLines::currentItem() const
{
    return m_selectedItem ? m_selectedItem : m_focusedItem;
}

int TButtonLines::rowLength(const TBlButtonCategory *category)
{
    if (m_buttonFlow == cbfVertical)
        return CalcButtonsPerRow();
    return std::max(1, GetCategoryRect(category, false).width() / m_buttonWidth);
}

TBlBaseItem *TButtonLines::moveForward(TBlBaseItem *from, bool byRow)
{
    if (!from)
        return m_buttonCategories->Count() > 0 ? m_buttonCategories->GetItem(0) : nullptr;
    if (auto *b = dynamic_cast<TBlButtonItem *>(from)) {
        TBlButtonCategory *c = b->Category();
        if (!c)
            return nullptr;
        const int i = b->Index() + (byRow ? rowLength(c) : 1);
        if (i < c->Items().Count())
            return c->Items().GetItem(i);
        return c->GetNextSibling(1);
    }
    auto *c = static_cast<TBlButtonCategory *>(from);
    if (c->Items().Count() > 0)
        return c->Items().GetItem(0);
    return c->GetNextSibling(1);
}

TBlBaseItem *TButtonLines::moveBack(TBlBaseItem *from, bool byRow)
{
    if (!from)
        return m_buttonCategories->Count() > 0 ? m_buttonCategories->GetItem(0) : nullptr;
    if (auto *b = dynamic_cast<TBlButtonItem *>(from)) {
        TBlButtonCategory *c = b->Category();
        if (!c)
            return nullptr;
        const int i = b->Index() - (byRow ? rowLength(c) : 1);
        if (i >= 0)
            return c->Items().GetItem(i);
        return c;
    }
    auto *prev = static_cast<TBlButtonCategory *>(static_cast<TBlButtonCategory *>(from)->GetPrevSibling(1));
    if (!prev)
        return nullptr;
    if (prev->Items().Count() > 0)
        return prev->Items().GetItem(prev->Items().Count() - 1);
    return prev;
}

TBlBaseItem *TButtonLines::pageTarget(bool down)
{
    const int count = m_buttonCategories->Count();
    if (count == 0)
        return nullptr;
    TBlBaseItem *cur = currentItem();
    int target = cur ? GetButtonRect(cur).top() + GetScrollOffset() : 0;
    target += down ? ClientHeight() : -ClientHeight();
    if (target < 0)
        target = 0;
    const int lastEnd = m_buttonCategories->GetItem(count - 1)->FEnd;
    if (target > lastEnd)
        target = lastEnd - 1;
    for (int i = 0; i < count; ++i) {
        TBlButtonCategory *c = m_buttonCategories->GetItem(i);
        const int n = c->Items().Count();
        if (n == 0 || c->FEnd <= target)
            continue;
        const Area area = buttonArea(c, c->FStart);
        if (target < area.top)
            return c;
        const int d = target - area.top + 1;
        const int index = perRow(c, area) * (d / m_buttonHeight) + (d % m_buttonHeight ? 1 : 0);
        return c->Items().GetItem(std::clamp(index, 0, n - 1));
    }
    return nullptr;
}

bool TButtonLines::handleNavigationKey(int key)
{
    ensureLayout();
    TBlBaseItem *cur = currentItem();
    TBlBaseItem *next = nullptr;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (IsEditing()) {
            EndEdit(false);
        } else if (auto *b = dynamic_cast<TBlButtonItem *>(cur)) {
            SetSelectedItem(b);
            DoItemClicked(m_selectedItem);
        }
        return true;
    case Qt::Key_Escape:
        if (IsEditing())
            EndEdit(true);
        return true;
    case Qt::Key_PageUp:
        next = pageTarget(false);
        break;
    case Qt::Key_PageDown:
        next = pageTarget(true);
        break;
    case Qt::Key_End:
        if (const int n = m_buttonCategories->Count(); n > 0) {
            TBlButtonCategory *last = m_buttonCategories->GetItem(n - 1);
            const int buttons = last->Items().Count();
            next = buttons > 0 ? static_cast<TBlBaseItem *>(last->Items().GetItem(buttons - 1)) : last;
        }
        break;
    case Qt::Key_Home:
        if (m_buttonCategories->Count() > 0)
            next = m_buttonCategories->GetItem(0);
        break;
    case Qt::Key_Left:
        if (auto *b = dynamic_cast<TBlButtonItem *>(cur)) {
            TBlButtonCategory *c = b->Category();
            next = c && rowLength(c) > 1 ? moveBack(b, false) : c;
        } else if (cur) {
            next = cur;
        } else {
            next = moveBack(nullptr, false);
        }
        break;
    case Qt::Key_Up:
        next = moveBack(cur, true);
        break;
    case Qt::Key_Right:
        next = moveForward(cur, false);
        break;
    case Qt::Key_Down:
        next = moveForward(cur, true);
        break;
    default:
        return false;
    }
    if (next) {
        clearHotButton();
        SetSelectedItem(next);
    }
    return true;
}

void TButtonLines::keyPressEvent(QKeyEvent *e)
try {
    int key = e->key();
    if (m_dragging) {
        // Escape cancels the drag; Ctrl switches between moving and copying.
        if (key == Qt::Key_Escape)
            EndDrag(false);
        else if (key == Qt::Key_Control)
            dragTo(m_dragPos, e->modifiers() | Qt::ControlModifier);
        e->accept();
        return;
    }
    handleNavigationKey(key);
    KeyDown(key, e->modifiers());
    if (!e->text().isEmpty()) {
        QChar c = e->text().at(0);
        KeyPress(c);
    }
    // Enter and Escape go on to the dialog (default and cancel buttons)
    // unless the handler has dealt with them.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        e->ignore();
    else
        e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::keyReleaseEvent(QKeyEvent *e)
try {
    int key = e->key();
    if (m_dragging) {
        if (key == Qt::Key_Control)
            dragTo(m_dragPos, e->modifiers() & ~Qt::ControlModifier);
        e->accept();
        return;
    }
    if (OnKeyUp)
        OnKeyUp(this, key, e->modifiers());
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        e->ignore();
    else
        e->accept();
} catch (...) {
    platform::showCurrentException();
}

// ---- mouse --------------------------------------------------------------

QPoint TButtonLines::toClient(const QPointF &widgetPos) const
{
    return widgetPos.toPoint() - ClientOrigin();
}

void TButtonLines::mousePressEvent(QMouseEvent *e)
try {
    EndEdit(false);
    const QPoint p = toClient(e->position());
    m_pointerPos = p;
    if (m_dragging)
        return;
    if (e->button() == Qt::LeftButton && m_dragMode == dmAutomatic) {
        BeginAutoDrag();
        return;
    }
    if (OnMouseDown)
        OnMouseDown(this, e->button(), e->modifiers(), p.x(), p.y());
    if (e->button() != Qt::LeftButton)
        return;
    m_dragStarted = false;
    m_downButton = GetButtonAt(p.x(), p.y());
    if (!hasFocus() && isEnabled() && (focusPolicy() & Qt::ClickFocus))
        setFocus(Qt::MouseFocusReason);
    if (TBlButtonItem *b = m_downButton) {
        SetSelectedItem(b);
        m_dragButton = m_downButton;
        m_dragStartPos = p;
        UpdateButton(m_downButton);
    }
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::mouseMoveEvent(QMouseEvent *e)
try {
    const QPoint p = toClient(e->position());
    m_pointerPos = p;
    if (m_dragging) {
        dragTo(p, e->modifiers());
        return;
    }
    if (m_dragPending) {
        if (std::abs(p.x() - m_dragStartPos.x()) >= m_pendingThreshold
            || std::abs(p.y() - m_dragStartPos.y()) >= m_pendingThreshold) {
            m_dragStartPos = p;
            startDragOperation();
        }
        return;
    }
    if (OnMouseMove)
        OnMouseMove(this, e->modifiers(), p.x(), p.y());
    m_mouseInControl = true;
    if ((m_dragButton || m_dragCategory) && CanReorder() && !m_dragStarted && (e->buttons() & Qt::LeftButton)) {
        const int threshold = QApplication::startDragDistance();
        if (std::abs(p.x() - m_dragStartPos.x()) >= threshold || std::abs(p.y() - m_dragStartPos.y()) >= threshold) {
            m_dragStartPos = p;
            m_downButton = nullptr;
            if (m_hotButton) {
                clearHotButton();
                DoHotButton();
            }
            m_dragStarted = true;
            BeginDragging(true, -1);
            if (m_dragging)
                dragTo(p, e->modifiers());
            return;
        }
    }
    TBlButtonItem *b = GetButtonAt(p.x(), p.y());
    if (b != m_hotButton) {
        TBlButtonItem *old = m_hotButton;
        m_hotButton = b;
        UpdateButton(old);
        UpdateButton(b);
        DoHotButton();
    }
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::mouseReleaseEvent(QMouseEvent *e)
try {
    const QPoint p = toClient(e->position());
    m_pointerPos = p;
    if (m_dragging) {
        if (e->button() == Qt::LeftButton) {
            // Where the button goes down to, with the keys held then: the
            // list scrolls no further, and the place under the pointer
            // decides, also when it was scrolling by itself till now.
            stopAutoScroll();
            {
                const QScopedValueRollback<bool> releasing(m_releasing, true);
                dragTo(p, e->modifiers());
            }
            if (m_dragging)
                finishDrag(true);
        }
        return;
    }
    m_dragPending = false;
    if (OnMouseUp)
        OnMouseUp(this, e->button(), e->modifiers(), p.x(), p.y());
    if (e->button() == Qt::LeftButton && !m_dragStarted) {
        TBlButtonItem *released = m_downButton;
        m_downButton = nullptr;
        m_dragButton = nullptr;
        m_dragCategory = nullptr;
        UpdateButton(released);
        if (released && GetButtonAt(p.x(), p.y()) == released) {
            SetSelectedItem(released);
            DoItemClicked(m_selectedItem);
        }
        if (OnClick)
            OnClick(this);
    }
    m_dragStarted = false;
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::mouseDoubleClickEvent(QMouseEvent *e)
try {
    // A double click is a press as well, then the list's double-click event.
    mousePressEvent(e);
    if (e->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::leaveEvent(QEvent *e)
try {
    QWidget::leaveEvent(e);
    m_mouseInControl = false;
    if (m_hotButton) {
        clearHotButton();
        DoHotButton();
    }
    if (m_dragStarted)
        RemoveInsertionPoints();
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::wheelEvent(QWheelEvent *e)
try {
    EndEdit(false);
    int delta = e->angleDelta().y();
    if (delta == 0)
        delta = e->angleDelta().x();
    const Qt::KeyboardModifiers shift = e->modifiers() & ~Qt::KeypadModifier;
    const QPoint mousePos = e->globalPosition().toPoint();
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, shift, delta, mousePos, handled);
    if (!handled) {
        // Whole notches only; the rest waits for the next turn.
        m_wheelButtons = e->buttons();
        m_wheelAccumulator += delta;
        while (std::abs(m_wheelAccumulator) >= kWheelDelta) {
            const bool down = m_wheelAccumulator < 0;
            m_wheelAccumulator = std::abs(m_wheelAccumulator) - kWheelDelta;
            if (down && m_wheelAccumulator != 0)
                m_wheelAccumulator = -m_wheelAccumulator;
            handled = down ? DoMouseWheelDown(shift, mousePos) : DoMouseWheelUp(shift, mousePos);
        }
    }
    e->setAccepted(handled);
} catch (...) {
    platform::showCurrentException();
}

bool TButtonLines::DoMouseWheelDown(Qt::KeyboardModifiers shift, QPoint mousePos)
{
    return doWheelNotch(true, shift, mousePos);
}

bool TButtonLines::DoMouseWheelUp(Qt::KeyboardModifiers shift, QPoint mousePos)
{
    return doWheelNotch(false, shift, mousePos);
}

bool TButtonLines::doWheelNotch(bool down, Qt::KeyboardModifiers shift, QPoint mousePos)
{
    bool handled = false;
    const platform::TMouseWheelUpDownEvent &event = down ? OnMouseWheelDown : OnMouseWheelUp;
    if (event)
        event(this, shift, mousePos, handled);
    if (handled)
        return true;
    clearHotButton();
    const bool plain = shift == Qt::NoModifier && m_wheelButtons == Qt::NoButton;
    if (m_scrollBarMax > 0 && plain) {
        ScrollPosChanged(down ? scLineDown : scLineUp, 0);
    } else if (m_scrollBarMax > 0 && (shift & Qt::ControlModifier)) {
        ScrollPosChanged(down ? scPageDown : scPageUp, 0);
    } else if (shift & Qt::ShiftModifier) {
        if (auto *b = dynamic_cast<TBlButtonItem *>(m_selectedItem))
            if (TBlButtonItem *next = GetNextButton(b, down))
                SetSelectedItem(next);
    }
    return true;
}

TBlButtonItem *TButtonLines::GetNextButton(TBlButtonItem *button, bool forward) const
{
    TBlButtonCategory *c = button->Category();
    if (!c)
        return nullptr;
    const int i = button->Index() + (forward ? 1 : -1);
    if (i >= 0 && i < c->Items().Count())
        return c->Items().GetItem(i);
    if (forward) {
        for (int k = c->Index() + 1; k < m_buttonCategories->Count(); ++k)
            if (TBlButtonCategory *n = m_buttonCategories->GetItem(k); n->Items().Count() > 0)
                return n->Items().GetItem(0);
    } else {
        for (int k = c->Index() - 1; k >= 0; --k)
            if (TBlButtonCategory *n = m_buttonCategories->GetItem(k); n->Items().Count() > 0)
                return n->Items().GetItem(n->Items().Count() - 1);
    }
    return nullptr;
}

// ---- focus, hints, gestures ---------------------------------------------

void TButtonLines::focusInEvent(QFocusEvent *e)
try {
    QWidget::focusInEvent(e);
    UpdateButton(m_focusedItem);
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::focusOutEvent(QFocusEvent *e)
try {
    QWidget::focusOutEvent(e);
    focusLeft(QApplication::focusWidget());
    UpdateButton(m_focusedItem);
} catch (...) {
    platform::showCurrentException();
}

bool TButtonLines::showHint(const QPoint &clientPos, const QPoint &globalPos)
{
    if (!m_showHint)
        return false;
    TBlButtonCategory *category = GetCategoryAt(clientPos.x(), clientPos.y());
    if (!category)
        return false;
    TBlButtonItem *button = GetButtonAt(clientPos.x(), clientPos.y(), category);
    QString hint;
    bool handled = false;
    if (OnGetHint)
        OnGetHint(this, button, category, hint, handled);
    QRect cursorRect;
    if (button) {
        if (!handled) {
            hint = button->Hint().isEmpty() ? button->Caption() : button->Hint();
            if (TBlButtonItemActionLink *link = button->ActionLink())
                link->DoShowHint(hint);
        }
        cursorRect = GetButtonRect(button);
    } else {
        if (!handled)
            hint = category->Caption();
        cursorRect = GetCategoryRect(category, false);
        cursorRect.setWidth(m_gutterSize);
    }
    if (hint.isEmpty())
        return false;
    QToolTip::showText(globalPos, platform::hintToolTip(hint), this, cursorRect.translated(ClientOrigin()));
    return true;
}

void TButtonLines::handlePan(QPanGesture *pan)
{
    const QPointF point = pan->hotSpot() + pan->offset();
    switch (pan->state()) {
    case Qt::GestureStarted:
        m_panPoint = point.toPoint();
        break;
    case Qt::GestureUpdated:
        ScrollPosChanged(point.y() > m_panPoint.y() ? scLineUp : scLineDown, 0);
        m_panPoint = point.toPoint();
        break;
    default:
        break;
    }
}

bool TButtonLines::event(QEvent *e)
try {
    switch (e->type()) {
    case QEvent::ToolTip: {
        auto *he = static_cast<QHelpEvent *>(e);
        // Only the buttons (and categories) show hints; the list's own never.
        if (!showHint(toClient(he->pos()), he->globalPos()))
            QToolTip::hideText();
        return true;
    }
    case QEvent::Gesture: {
        auto *ge = static_cast<QGestureEvent *>(e);
        if (QGesture *g = ge->gesture(Qt::PanGesture)) {
            handlePan(static_cast<QPanGesture *>(g));
            ge->accept(g);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(e);
} catch (...) {
    platform::showCurrentException();
    return true;
}

void TButtonLines::resizeEvent(QResizeEvent *e)
try {
    EndEdit(false);
    QWidget::resizeEvent(e);
    Resize();
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::changeEvent(QEvent *e)
try {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        UpdateSizes();
        Resize();
        update();
    } else if (e->type() == QEvent::StyleChange) {
        Resize();
        update();
    }
} catch (...) {
    platform::showCurrentException();
}

// ---- painting -----------------------------------------------------------

void TButtonLines::paintEvent(QPaintEvent *)
try {
    ensureLayout();
    QPainter p(this);
    const QPoint origin = ClientOrigin();
    const bool styled = TStyleManager::isCustomStyleActive();

    QColor background = Color();
    QColor gradient = m_backgroundGradientColor;
    if (styled) {
        const QColor element = StyleServices().categoryButtonColors(CategoryButtonElement::Background).fill;
        if (element.isValid())
            background = element;
        gradient = QColor();
    }
    if (!transparent && origin.x() > 0)
        p.fillRect(rect(), background);
    if (m_borderStyle == bsSingle)
        qDrawWinPanel(&p, rect(), palette(), true);

    const QRect client(origin, QSize(ClientWidth(), ClientHeight()));
    p.setClipRect(client);
    p.translate(origin);
    const QRect clientRect(0, 0, client.width(), client.height());
    if (!transparent) {
        if (gradient.isValid()) {
            const bool horizontal = m_backGradientDirection == gdHorizontal;
            QLinearGradient g(clientRect.topLeft(), horizontal ? clientRect.topRight() : clientRect.bottomLeft());
            g.setColorAt(0, background);
            g.setColorAt(1, gradient);
            p.fillRect(clientRect, g);
        } else {
            p.fillRect(clientRect, background);
        }
    }

    const int first = GetIndexOfFirstCategory();
    if (first < 0)
        return;
    const int limit = m_buttonFlow == cbfVertical ? client.height() : client.width();
    const int offset = GetScrollOffset();
    p.setFont(font());
    for (int i = first; i < m_buttonCategories->Count(); ++i) {
        TBlButtonCategory *c = m_buttonCategories->GetItem(i);
        const int pos = c->FStart - offset;
        if (pos > limit)
            break;
        DrawCategory(c, p, pos);
    }
} catch (...) {
    platform::showCurrentException();
}

void TButtonLines::DrawCategory(TBlButtonCategory *category, QPainter &canvas, int p)
{
    const int n = category->Items().Count();
    const int clientHeight = ClientHeight();
    for (int i = 0; i < n; ++i) {
        TBlButtonItem *b = category->Items().GetItem(i);
        const QRect r = buttonRectAt(category, i, p);
        if (m_buttonFlow == cbfVertical && r.top() > clientHeight)
            break;
        if (r.top() + r.height() < 0 || r.left() + r.width() < 0)
            continue;
        TButtonDrawState state;
        if (b == m_hotButton) {
            state |= bdsHot;
            if (b == m_downButton)
                state |= bdsDown;
        }
        if (b == m_selectedItem)
            state |= bdsSelected;
        else if (b == m_focusedItem && hasFocus() && !m_downButton)
            state |= bdsFocused;
        if (b == m_insertTop)
            state |= bdsInsertTop;
        else if (b == m_insertBottom)
            state |= bdsInsertBottom;
        else if (b == m_insertRight)
            state |= bdsInsertRight;
        else if (b == m_insertLeft)
            state |= bdsInsertLeft;
        DrawButton(b, canvas, r, state);
    }
}

void TButtonLines::DrawButton(TBlButtonItem *button, QPainter &canvas, const QRect &rect, TButtonDrawState state)
{
    if (OnDrawButton) {
        OnDrawButton(this, button, canvas, rect, state);
        return;
    }
    if (OnBeforeDrawButton)
        OnBeforeDrawButton(this, button, canvas, rect, state);

    const QRect work = rect.adjusted(1, 1, -1, -1);
    QColor text = palette().color(QPalette::WindowText);
    QColor fill;
    QColor edge;
    CategoryButtonElement element;
    if (state & bdsHot) {
        fill = (state & bdsSelected) ? shadow(m_hotButtonColor, -10) : m_hotButtonColor;
        edge = shadow(fill, -50);
        element = CategoryButtonElement::ButtonHot;
    } else if (state & bdsSelected) {
        fill = m_selectedButtonColor;
        edge = shadow(fill, -50);
        element = CategoryButtonElement::ButtonSelected;
    } else {
        fill = m_regularButtonColor;
        edge = (state & bdsFocused) ? shadow(m_selectedButtonColor, -50) : shadow(fill, -50);
        element = CategoryButtonElement::ButtonNormal;
    }
    if (!fill.isValid())
        edge = (state & bdsFocused) ? shadow(m_selectedButtonColor, -50) : palette().color(QPalette::Mid);

    // The colour the next frame is drawn with: the fill, or the edge once
    // the button has been framed with it.
    QColor brush = fill;
    const bool styled = TStyleManager::isCustomStyleActive();
    if (styled) {
        const platform::ElementColors ec = StyleServices().categoryButtonColors(element);
        if (ec.text.isValid())
            text = ec.text;
        if (ec.border.isValid())
            edge = ec.border;
        canvas.save();
        StyleServices().drawCategoryButton(canvas, work, element);
        canvas.restore();
    } else if (fill.isValid()) {
        canvas.fillRect(work, fill);
        frameRect(canvas, work, edge);
        brush = edge;
    }
    // a focused button gets a second frame inside the first
    if (state & bdsFocused)
        frameRect(canvas, work.adjusted(1, 1, -1, -1), brush);

    const QFontMetrics fm(canvas.font());
    const QString caption = button->Caption();
    int x = (work.width() - fm.horizontalAdvance(shownCaption(caption))) / 2 + work.left();
    int y = std::max(work.top(), (work.height() - fm.height()) / 2 + work.top());
    if (m_buttonOptions.testFlag(boFullSize))
        x += 4;
    if (state & bdsDown) {
        ++x;
        ++y;
    }

    int textOffset = 0;
    if (OnDrawIcon) {
        OnDrawIcon(this, button, canvas, rect, state, textOffset);
    } else if (m_images && button->ImageIndex() >= 0 && button->ImageIndex() < m_images->Count()) {
        int top = std::max(work.top(), (work.height() - m_images->Height()) / 2 + work.top());
        if (state & bdsDown)
            ++top;
        m_images->Draw(canvas, x - 1, top, button->ImageIndex());
        textOffset = m_images->Width() + 1;
    }

    if (state & (bdsInsertLeft | bdsInsertTop | bdsInsertRight | bdsInsertBottom)) {
        // One shade darker than the rim; under a dark style, whose rims are
        // dark already, one shade lighter, or the mark would not be seen.
        const bool dark = styled && StyleServices().isDark();
        const QColor mark = dark ? colorAdjustLuma(edge, 50) : shadow(edge, -50);
        const int l = work.left(), t = work.top();
        const int r = l + work.width(), b = t + work.height();
        if (state & bdsInsertLeft)
            canvas.fillRect(rectLTRB(l - 2, t, l, b), mark);
        if (state & bdsInsertTop)
            canvas.fillRect(rectLTRB(l, t - 1, r, t + 1), mark);
        if (state & bdsInsertRight)
            canvas.fillRect(rectLTRB(r, t, r + 2, b), mark);
        if (state & bdsInsertBottom)
            canvas.fillRect(rectLTRB(l, b - 1, r, b + 1), mark);
    }

    if (m_buttonOptions.testFlag(boShowCaptions)) {
        const QRect textRect =
            rectLTRB(x + textOffset, y, work.left() + work.width() - 2, work.top() + work.height() - 2);
        if (OnDrawText) {
            OnDrawText(this, button, canvas, textRect, state);
        } else if (textRect.width() > 0 && textRect.height() > 0) {
            const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
            const QString shown = fm.elidedText(caption, Qt::ElideRight, textRect.width(), Qt::TextShowMnemonic);
            canvas.save();
            canvas.setPen(text);
            canvas.drawText(textRect, flags, shown);
            canvas.restore();
        }
    }

    if (OnAfterDrawButton)
        OnAfterDrawButton(this, button, canvas, rect, state);
}

// ---- cursors ----------------------------------------------------------------

namespace {

// "CAT_DRAG_COPY": the arrow with the dragged button's frame and a plus in
// a box below it, hot spot at the arrow's tip.
QCursor makeDragCopyCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    // the arrow
    const QPoint arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 18}, {9, 17}, {6, 10}, {11, 10}};
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(arrow, int(std::size(arrow)));
    // the dragged button: a dotted frame
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.drawRect(9, 19, 12, 9);
    // the plus in its box
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(19, 21, 10, 10);
    p.drawLine(21, 26, 27, 26);
    p.drawLine(24, 23, 24, 29);
    p.end();
    return QCursor(pm, 0, 0);
}

} // namespace

QCursor screenCursor(int index)
{
    switch (index) {
    case crButtonDragCopy: {
        // Made once, the first time it is needed, and kept until the program ends.
        static const QCursor *copy = new QCursor(makeDragCopyCursor());
        return *copy;
    }
    case crDrag:
        return QCursor(Qt::DragMoveCursor);
    case crNoDrop:
        return QCursor(Qt::ForbiddenCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

// ---- dragging -------------------------------------------------------------

bool TButtonLines::CanReorder() const
{
    return m_buttonOptions.testFlag(boAllowReorder);
}

bool TButtonLines::copyMode() const
{
    return m_buttonOptions.testFlag(boAllowCopyingButtons) && (m_dragModifiers & Qt::ControlModifier);
}

void TButtonLines::BeginAutoDrag()
{
    m_dragStartPos = m_pointerPos;
    m_dragButton = GetButtonAt(m_dragStartPos.x(), m_dragStartPos.y());
    if (!m_dragButton)
        return;
    m_dragStarted = true;
    BeginDragging(true, QApplication::startDragDistance());
}

void TButtonLines::BeginDragging(bool immediate, int threshold)
{
    if (m_dragging)
        return;
    if (immediate) {
        startDragOperation();
        return;
    }
    m_dragPending = true;
    m_pendingThreshold = threshold < 0 ? QApplication::startDragDistance() : threshold;
}

void TButtonLines::startDragOperation()
{
    m_dragPending = false;
    m_dragging = true;
    m_dragInside = false;
    m_dragAccepted = false;
    m_dragCursor = crDrag;
    DoStartDrag();
    m_shownDragCursor = crNoDrop;
    QApplication::setOverrideCursor(screenCursor(crNoDrop));
    grabMouse();
    m_dragImageList->BeginDrag(mapToGlobal(m_dragStartPos + ClientOrigin()));
    dragTo(m_dragStartPos, QApplication::keyboardModifiers());
}

void TButtonLines::DoStartDrag()
{
    GenerateDragImage();
    if (OnStartDrag)
        OnStartDrag(this);
}

void TButtonLines::GenerateDragImage()
{
    Q_ASSERT(m_dragButton || m_dragCategory);
    QRect r;
    QPixmap bitmap;
    const QColor face = StyleServices().GetSystemColor(platform::clBtnFace);
    if (m_dragButton) {
        r = GetButtonRect(m_dragButton);
        bitmap = QPixmap(std::max(1, r.width()), std::max(1, r.height()));
        bitmap.fill(face);
        QPainter p(&bitmap);
        p.setFont(font());
        TButtonDrawState state = bdsDragged;
        if (m_dragButton == m_selectedItem)
            state |= bdsSelected;
        DrawButton(m_dragButton, p, QRect(0, 0, r.width(), r.height()), state);
    } else if (m_dragCategory) {
        r = GetCategoryRect(m_dragCategory, false);
        bitmap = QPixmap(std::max(1, r.width() + 3), std::max(1, r.height() + 2));
        bitmap.fill(face);
        QPainter p(&bitmap);
        p.setFont(font());
        DrawCategory(m_dragCategory, p, 0);
    } else {
        return;
    }
    const int threshold = QApplication::startDragDistance();
    m_dragImageList->Clear();
    m_dragImageList->SetSize(bitmap.width(), bitmap.height());
    m_dragImageList->Add(bitmap);
    m_dragImageList->SetDragImage(0, m_dragStartPos.x() - r.left() - threshold,
                                  m_dragStartPos.y() - r.top() - threshold);
}

void TButtonLines::setShownDragCursor(int index)
{
    if (index == m_shownDragCursor)
        return;
    m_shownDragCursor = index;
    QApplication::changeOverrideCursor(screenCursor(index));
}

// The pointer moved (or Ctrl went down or up) during a drag.
void TButtonLines::dragTo(const QPoint &clientPos, Qt::KeyboardModifiers modifiers)
{
    m_dragPos = clientPos;
    m_dragModifiers = modifiers;
    m_dragImageList->DragMove(mapToGlobal(clientPos + ClientOrigin()));
    const bool inside = rect().contains(clientPos + ClientOrigin());
    bool accept = false;
    if (inside) {
        const TDragState state = m_dragInside ? dsDragMove : dsDragEnter;
        m_dragInside = true;
        DragOver(this, clientPos.x(), clientPos.y(), state, accept);
    } else if (m_dragInside) {
        m_dragInside = false;
        DragOver(this, clientPos.x(), clientPos.y(), dsDragLeave, accept);
        accept = false;
        RemoveInsertionPoints();
    }
    if (!m_dragging)
        return;
    m_dragAccepted = accept;
    setShownDragCursor(accept ? m_dragCursor : crNoDrop);
}

void TButtonLines::DragOver(QObject *source, int x, int y, TDragState state, bool &accept)
{
    if (!CanReorder() || source != this) {
        accept = bool(OnDragOver);
        if (OnDragOver)
            OnDragOver(this, source, x, y, state, accept);
        return;
    }

    int delay = 0;
    const QPoint pos(x, y);
    if (m_releasing)
        stopAutoScroll();
    else if (state != dsDragLeave && ShouldScrollDown(pos, delay))
        AutoScroll(true);
    else if (state != dsDragLeave && ShouldScrollUp(pos, delay))
        AutoScroll(false);
    else
        stopAutoScroll();
    if (m_autoScrollTimer->isActive()) {
        // While it scrolls by itself no place is marked; the drop goes where
        // the pointer stands once it stops.
        accept = m_dragAccepted;
        return;
    }

    TBlButtonItem *targetButton = nullptr;
    TBlButtonCategory *targetCategory = nullptr;
    GetTargetAt(x, y, targetButton, targetCategory);

    if (copyMode()) {
        accept = m_dragButton != nullptr;
        m_dragCursor = crButtonDragCopy;
    } else {
        m_dragCursor = crDrag;
        accept = false;
        if (m_dragButton && targetCategory) {
            accept = !targetButton || targetButton->Category() != m_dragButton->Category()
                     || (targetButton != m_dragButton && targetButton->Index() != m_dragButton->Index() + 1);
        }
    }
    if (!m_dragButton) {
        accept = false;
        if (m_dragCategory) {
            if (targetCategory)
                accept = targetCategory != m_dragCategory;
            else
                accept = m_dragCategory->Index() != m_buttonCategories->Count() - 1;
        }
    }

    if (m_dragButton) {
        if (accept && state != dsDragLeave) {
            SetInsertionButton(targetButton, targetCategory);
        } else {
            m_dragImageList->HideDragImage();
            RemoveInsertionPoints();
            repaint();
            m_dragImageList->ShowDragImage();
        }
    }
}

void TButtonLines::GetTargetAt(int x, int y, TBlButtonItem *&targetButton, TBlButtonCategory *&targetCategory)
{
    targetCategory = GetCategoryAt(x, y);
    targetButton = GetButtonAt(x, y, targetCategory);
    const bool oneColumn = m_buttonFlow == cbfVertical && CalcButtonsPerRow() == 1;
    if (targetButton) {
        const QRect r = GetButtonRect(targetButton);
        const bool after = oneColumn ? y > r.top() + r.height() / 2 : x > r.left() + r.width() / 2;
        if (after)
            targetButton = static_cast<TBlButtonItem *>(targetButton->GetNextSibling(1));
    } else if (targetCategory && targetCategory->Items().Count() > 0) {
        bool first;
        if (oneColumn) {
            const int pos = y + GetScrollOffset();
            first = pos < targetCategory->FStart + (targetCategory->FEnd - targetCategory->FStart) / 2;
        } else {
            first = x < ClientWidth() / 2;
        }
        if (first)
            targetButton = targetCategory->Items().GetItem(0);
    }
}

int TButtonLines::buttonsPerRowOf(TBlButtonCategory *category)
{
    if (m_buttonFlow == cbfVertical)
        return CalcButtonsPerRow();
    return category ? GetCategoryRect(category, false).width() / m_buttonWidth : 1;
}

void TButtonLines::SetInsertionButton(TBlButtonItem *insertionButton, TBlButtonCategory *insertionCategory)
{
    if (!m_dragButton)
        return;
    const bool sideMarks = buttonsPerRowOf(insertionCategory) > 1;
    TBlBaseItem *&before = sideMarks ? m_insertLeft : m_insertTop;
    TBlBaseItem *&after = sideMarks ? m_insertRight : m_insertBottom;
    if (insertionButton || !insertionCategory || insertionCategory->Items().Count() == 0) {
        TBlBaseItem *previous = insertionButton ? insertionButton->GetPrevSibling(1) : nullptr;
        // The same marks again: nothing to do. (Compared in full, so that no
        // mark of the place before is left standing.)
        if (before == insertionButton && after == previous)
            return;
        m_dragImageList->HideDragImage();
        RemoveInsertionPoints();
        before = insertionButton;
        after = previous;
    } else {
        RemoveInsertionPoints();
        after = insertionCategory->Items().GetItem(insertionCategory->Items().Count() - 1);
    }
    UpdateButton(before);
    UpdateButton(after);
    repaint();
    m_dragImageList->ShowDragImage();
}

void TButtonLines::RemoveInsertionPoints()
{
    for (TBlBaseItem **mark : {&m_insertLeft, &m_insertTop, &m_insertRight, &m_insertBottom}) {
        if (*mark) {
            TBlBaseItem *old = *mark;
            *mark = nullptr;
            UpdateButton(old);
        }
    }
}

int TButtonLines::GetAutoScrollZone() const
{
    return std::max(6, 2 * m_scrollSize);
}

int TButtonLines::AutoScrollDelay(int distance, int zone)
{
    return int(std::trunc(double(distance) / zone * 400)) + 20;
}

bool TButtonLines::ShouldScrollDown(const QPoint &pos, int &delay) const
{
    const bool vertical = m_buttonFlow == cbfVertical;
    const int across = vertical ? pos.x() : pos.y();
    const int along = vertical ? pos.y() : pos.x();
    const int acrossExtent = vertical ? width() : height();
    const int extent = vertical ? height() : width();
    const int zone = GetAutoScrollZone();
    if (m_scrollBarPos >= m_scrollBarMax || across < 0 || across > acrossExtent || along < extent - zone
        || along > extent)
        return false;
    delay = AutoScrollDelay(extent - along, zone);
    return true;
}

bool TButtonLines::ShouldScrollUp(const QPoint &pos, int &delay) const
{
    const bool vertical = m_buttonFlow == cbfVertical;
    const int across = vertical ? pos.x() : pos.y();
    const int along = vertical ? pos.y() : pos.x();
    const int acrossExtent = vertical ? width() : height();
    const int zone = GetAutoScrollZone();
    if (m_scrollBarPos <= 0 || across < 0 || across > acrossExtent || along < 0 || along > zone)
        return false;
    delay = AutoScrollDelay(along, zone);
    return true;
}

void TButtonLines::AutoScroll(bool down)
{
    if (m_autoScrollTimer->isActive() && m_autoScrollDown == down)
        return;
    m_autoScrollDown = down;
    m_dragImageList->HideDragImage();
    RemoveInsertionPoints();
    m_dragImageList->ShowDragImage();
    autoScrollStep();
}

// One line, then the next after the delay the pointer's place gives, for as
// long as the pointer rests in the zone and the list can scroll on.
void TButtonLines::autoScrollStep()
{
    int delay = 0;
    const bool holds = m_dragging && (m_autoScrollDown ? ShouldScrollDown(m_dragPos, delay)
                                                       : ShouldScrollUp(m_dragPos, delay));
    if (!holds) {
        m_autoScrollTimer->stop();
        // The drop goes where the pointer rests now.
        if (m_dragging)
            dragTo(m_dragPos, m_dragModifiers);
        return;
    }
    m_dragImageList->HideDragImage();
    ScrollPosChanged(m_autoScrollDown ? scLineDown : scLineUp, 0);
    repaint();
    m_dragImageList->ShowDragImage();
    m_autoScrollTimer->start(delay);
}

void TButtonLines::stopAutoScroll()
{
    m_autoScrollTimer->stop();
}

void TButtonLines::DragDrop(QObject *source, int x, int y)
{
    if (!CanReorder() || source != this) {
        if (OnDragDrop)
            OnDragDrop(this, source, x, y);
        return;
    }
    RemoveInsertionPoints();
    TBlButtonItem *targetButton = nullptr;
    TBlButtonCategory *targetCategory = nullptr;
    GetTargetAt(x, y, targetButton, targetCategory);
    if (m_dragButton && targetCategory) {
        if (copyMode())
            DoCopyButton(m_dragButton, targetCategory, targetButton);
        else
            DoReorderButton(m_dragButton, targetCategory, targetButton);
    } else if (m_dragCategory) {
        DoReorderCategory(m_dragCategory, targetCategory);
    }
    m_dragButton = nullptr;
    m_dragCategory = nullptr;
}

void TButtonLines::EndDrag(bool drop)
{
    if (m_dragPending) {
        m_dragPending = false;
        return;
    }
    if (m_dragging)
        finishDrag(drop);
}

void TButtonLines::finishDrag(bool drop)
{
    stopAutoScroll();
    const QPoint p = m_dragPos;
    const bool dropHere = drop && m_dragInside && m_dragAccepted;
    const bool wasInside = m_dragInside;
    // The pointer and the cursor are given back first, whatever the handlers do.
    m_dragging = false;
    m_dragInside = false;
    m_dragStarted = false;
    releaseMouse();
    QApplication::restoreOverrideCursor();
    try {
        if (dropHere) {
            DragDrop(this, p.x(), p.y());
        } else if (wasInside) {
            bool accept = false;
            DragOver(this, p.x(), p.y(), dsDragLeave, accept);
        }
    } catch (...) {
        DoEndDrag(nullptr, p.x(), p.y());
        throw;
    }
    DoEndDrag(dropHere ? this : nullptr, p.x(), p.y());
    update();
}

void TButtonLines::DoEndDrag(QObject *target, int x, int y)
{
    if (OnEndDrag)
        OnEndDrag(this, target, x, y);
    m_dragImageList->EndDrag();
    m_dragButton = nullptr;
    m_dragCategory = nullptr;
    RemoveInsertionPoints();
}

void TButtonLines::DoReorderButton(TBlButtonItem *button, TBlButtonCategory *targetCategory,
                                   TBlButtonItem *insertionButton)
{
    TBlButtonCategory *source = button->Category();
    m_ignoreUpdate = true;
    try {
        if (insertionButton && insertionButton->Category() == source) {
            int index = insertionButton->Index();
            if (index > button->Index())
                --index;
            button->SetIndex(index);
        } else if (targetCategory) {
            if (source != targetCategory) {
                targetCategory->Items().AddItem(button, insertionButton ? insertionButton->Index() : -1);
                Resize();
            } else {
                button->SetIndex(targetCategory->Items().Count() - 1);
            }
        }
    } catch (...) {
        m_ignoreUpdate = false;
        throw;
    }
    m_ignoreUpdate = false;
    UpdateAllButtons();
    if (OnReorderButton)
        OnReorderButton(this, button, source, targetCategory);
}

void TButtonLines::DoCopyButton(TBlButtonItem *button, TBlButtonCategory *targetCategory,
                                TBlButtonItem *insertionButton)
{
    TBlButtonItem *copy =
        targetCategory->Items().AddItem(nullptr, insertionButton ? insertionButton->Index() : -1);
    copy->Assign(*button);
    if (OnCopyButton)
        OnCopyButton(this, button, copy);
}

void TButtonLines::DoReorderCategory(TBlButtonCategory *sourceCategory, TBlButtonCategory *targetCategory)
{
    sourceCategory->SetIndex(targetCategory ? targetCategory->Index() : m_buttonCategories->Count() - 1);
}

// ---- editing in place -------------------------------------------------------

bool TButtonLines::IsEditing() const
{
    return m_inplaceEdit && m_inplaceEdit->isVisible();
}

bool TButtonLines::CanEditItem(TBlBaseItem *item)
{
    if (!item)
        return false;
    setFocus();
    bool allow = hasFocus();
    if (dynamic_cast<TBlButtonItem *>(item))
        allow = allow && m_buttonOptions.testFlag(boFullSize) && m_buttonOptions.testFlag(boShowCaptions);
    if (OnEditing)
        OnEditing(this, item, allow);
    return allow;
}

bool TButtonLines::EditItem(TBlBaseItem *item)
{
    if (IsEditing())
        return true;
    if (!CanEditItem(item))
        return false;
    SetSelectedItem(item);
    if (!m_inplaceEdit)
        m_inplaceEdit = new TInplaceEdit(this);
    m_inplaceEdit->Initialize(item, GetEditRect(item), m_selectedButtonColor, item->Caption());
    return true;
}

QRect TButtonLines::GetEditRect(TBlBaseItem *item)
{
    if (auto *c = dynamic_cast<TBlButtonCategory *>(item)) {
        QRect r = GetCategoryRect(c, true).adjusted(3, 1, -3, -1);
        r.setTop(r.top() + 1);
        r.setLeft(r.left() + 14);
        return r;
    }
    QRect r = GetButtonRect(item).adjusted(3, 3, -3, -3);
    r.setLeft(r.left() + 2);
    auto *b = dynamic_cast<TBlButtonItem *>(item);
    if (m_images && b && b->ImageIndex() >= 0 && b->ImageIndex() < m_images->Count())
        r.setLeft(r.left() + m_images->Width() + 1);
    return r;
}

void TButtonLines::EndEdit(bool cancel)
{
    if (!IsEditing())
        return;
    const QString text = m_inplaceEdit->text();
    TBlBaseItem *item = m_inplaceEdit->FItem;
    // The list keeps the focus the editor had.
    if (m_inplaceEdit->hasFocus())
        setFocus(Qt::OtherFocusReason);
    m_inplaceEdit->hide();
    m_inplaceEdit->FItem = nullptr;
    if (!item)
        return;
    if (!cancel) {
        QString s = text;
        if (OnEdited)
            OnEdited(this, item, s);
        item->SetCaption(s);
    } else if (OnCancelEdit) {
        OnCancelEdit(this, item);
    }
}

void TButtonLines::focusLeft(QWidget *newFocus)
{
    if (IsEditing() && newFocus != this && newFocus != m_inplaceEdit)
        EndEdit(false);
}

void TButtonLines::KeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TButtonLines::KeyPress(QChar &key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

bool TButtonLines::eventFilter(QObject *watched, QEvent *e)
try {
    // A press on the scroll bars ends a running edit, as one on the list does.
    if ((watched == m_vertBar || watched == m_horzBar)
        && (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick))
        EndEdit(false);
    return QWidget::eventFilter(watched, e);
} catch (...) {
    platform::showCurrentException();
    return true;
}

// ---- the in-place editor ----------------------------------------------------

TInplaceEdit::TInplaceEdit(TButtonLines *owner)
    : QLineEdit(owner),
      FCategoryButtons(owner)
{
    setObjectName(QStringLiteral("InplaceEdit"));
    setFrame(false);
    setFocusPolicy(Qt::ClickFocus);
    hide();
}

void TInplaceEdit::Initialize(TBlBaseItem *item, const QRect &bounds, const QColor &color, const QString &text)
{
    FItem = item;
    m_border = dynamic_cast<TBlButtonItem *>(item) != nullptr;
    setGeometry(bounds.translated(FCategoryButtons->ClientOrigin()));
    show();
    raise();
    UpdateTextMargins();
    if (FCategoryButtons->hasFocus())
        setFocus(Qt::OtherFocusReason);
    QPalette pal = palette();
    const QColor textColor = colorFromBGR(TextColorFor(platform::colorToBGR(color)));
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base, color);
        pal.setColor(g, QPalette::Window, color);
        pal.setColor(g, QPalette::Text, textColor);
    }
    setPalette(pal);
    setText(text);
    selectAll();
}

void TInplaceEdit::UpdateTextMargins()
{
    // Text starts 2 pixels inside the editor's client area (the border excluded).
    const int b = m_border ? 1 : 0;
    setTextMargins(2 + b, 2 + b, 2 + b, b);
    end(false);
}

void TInplaceEdit::keyPressEvent(QKeyEvent *e)
try {
    int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
        FCategoryButtons->handleNavigationKey(key);
    else
        QLineEdit::keyPressEvent(e);
    FCategoryButtons->KeyDown(key, e->modifiers());
    if (!e->text().isEmpty()) {
        QChar c = e->text().at(0);
        FCategoryButtons->KeyPress(c);
    }
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TInplaceEdit::keyReleaseEvent(QKeyEvent *e)
try {
    QLineEdit::keyReleaseEvent(e);
    int key = e->key();
    if (FCategoryButtons->OnKeyUp)
        FCategoryButtons->OnKeyUp(FCategoryButtons, key, e->modifiers());
    e->accept();
} catch (...) {
    platform::showCurrentException();
}

void TInplaceEdit::mouseDoubleClickEvent(QMouseEvent *e)
try {
    QLineEdit::mouseDoubleClickEvent(e);
    if (FCategoryButtons->OnDblClick)
        FCategoryButtons->OnDblClick(FCategoryButtons);
} catch (...) {
    platform::showCurrentException();
}

void TInplaceEdit::focusOutEvent(QFocusEvent *e)
try {
    QLineEdit::focusOutEvent(e);
    FCategoryButtons->focusLeft(QApplication::focusWidget());
} catch (...) {
    platform::showCurrentException();
}

void TInplaceEdit::paintEvent(QPaintEvent *e)
try {
    QLineEdit::paintEvent(e);
    if (!m_border)
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Text));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
} catch (...) {
    platform::showCurrentException();
}
