// The button list itself: creation, properties, layout, geometry, scrolling,
// selection and what the collections report.

#include "buttonlines.h"

#include "platform/application.h"
#include "platform/styles.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>

using platform::colorAdjustLuma;
using platform::colorFromBGR;
using platform::StyleServices;
using platform::TStyleManager;

namespace {

// Rounds a positive quotient up; 7 buttons at 3 per row give (7 + 2) / 3 = 3 rows. Callers pass b
// of at least 1, because the per-row and per-column counts are clamped with std::max(1, ...).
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
    // Inside the constructor this virtual call resolves to TButtonLines's own
    // CreateButtonCategories, not a subclass override, as C++ requires.
    m_buttonCategories = CreateButtonCategories();
    m_dragImageList = new TImageList(this);

    // The button face of Windows, not the visual style's: the list keeps the
    // same colours whichever style is active.
    const platform::TCustomStyle *system = TStyleManager::find(QStringLiteral("Windows"));
    const QColor face = system ? system->GetSystemColor(platform::clBtnFace) : QColor(240, 240, 240);
    m_hotButtonColor = colorFromBGR(0xEFD3C6);
    // The selected and regular colours come from that face colour with luma adjustments of -10 and
    // +15.
    m_selectedButtonColor = colorAdjustLuma(face, -10);
    m_regularButtonColor = colorAdjustLuma(face, 15);

    // Both bars exist from the start, but placeScrollBars shows at most the one for the current
    // flow and hides the other.
    m_vertBar = new QScrollBar(Qt::Vertical, this);
    m_horzBar = new QScrollBar(Qt::Horizontal, this);
    m_vertBar->hide();
    m_horzBar->hide();
    for (QScrollBar *bar : {m_vertBar, m_horzBar}) {
        bar->setFocusPolicy(Qt::NoFocus);
        // User moves of a bar arrive as scTrack, so m_scrollBarPos follows the thumb. The list's
        // own setValue calls run under a QSignalBlocker, so they do not loop back here.
        connect(bar, &QScrollBar::valueChanged, this, [this](int v) { platform::guarded([&] { ScrollPosChanged(scTrack, v); }); });
    }
    for (QScrollBar *bar : {m_vertBar, m_horzBar})
        bar->installEventFilter(this);
    m_autoScrollTimer = new QTimer(this);
    m_autoScrollTimer->setObjectName(QStringLiteral("autoScrollTimer"));
    // Single-shot: each start fires once, so each auto-scroll line can be started with its own
    // delay.
    m_autoScrollTimer->setSingleShot(true);
    connect(m_autoScrollTimer, &QTimer::timeout, this, [this] { platform::guarded([this] { autoScrollStep(); }); });
    grabGesture(Qt::PanGesture);
    connect(&TStyleManager::instance(), &TStyleManager::styleChanged, this,
            [this] { platform::guarded([this] { styleChanged(); }); });

    // UpdateSizes must run before Resize, because Resize lays out nothing while m_gutterSize is
    // still 0, its initial value.
    UpdateSizes();
    Resize();
}

TButtonLines::~TButtonLines()
{
    // The edit is ended while every item pointer is still valid. A running drag then gives back
    // the mouse grab and the override cursor it took.
    EndEdit(false);
    if (m_dragging) {
        m_dragging = false;
        releaseMouse();
        QApplication::restoreOverrideCursor();
    }
    // From here on, UpdateButton, SetSelectedItem's change event, DoItemNotify and DoItemUpdate
    // all return early, so tearing down the categories triggers no repaint or callback.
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
    // Self-assignment would copy the categories onto themselves, so it is skipped. Each setter
    // below ignores unchanged or non-positive values and re-lays out on its own.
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
    // Rejecting zero and negative widths keeps the divisions by m_buttonWidth in
    // CalcButtonsPerRow, perRow and GetButtonAt defined.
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
    // Scroll positions count in steps of one button height, so the step size changes with the
    // height.
    m_scrollSize = value;
    Resize();
    UpdateAllButtons();
}

void TButtonLines::SetButtonOptions(TCatButtonOptions value)
{
    if (value == m_buttonOptions)
        return;
    // Options can switch boFullSize (one button per row) or boCaptionOnlyBorder, which change row
    // counts and category bounds, so sizes and layout are redone.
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
    // A new flow starts unscrolled. Marking the bar hidden and placing the bars hides the old
    // axis's bar (now "the other") before Resize decides whether the new axis needs one.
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
    // An invalid colour is resolved at each call, so the list follows the current style's window
    // colour.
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
    // The old list's Change signal is cut before switching. m_images is a QPointer, so it reads as
    // null once the image list is destroyed.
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
    // Both the old and the new focused item are repainted so the focus mark moves.
    UpdateButton(m_focusedItem);
    m_focusedItem = value;
    UpdateButton(m_focusedItem);
}

void TButtonLines::SetDragButton(TBlButtonItem *value)
{
    m_dragButton = value;
    // The pointer position at this moment becomes the origin from which a drag threshold is
    // measured.
    m_dragStarted = true;
    m_dragStartPos = m_pointerPos;
}

TBlButtonCategory *TButtonLines::GetCurrentCategory() const
{
    // A selected category is its own current category, and a selected button gives its Category().
    // Nothing selected gives nullptr.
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
    // Buttons are listed category by category in collection order; categories add no entry.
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
    // The index is within the button's own category. It is -1 when a category or nothing is
    // selected.
    return b ? b->Index() : -1;
}

int TButtonLines::selectedTag() const
{
    // 0 both when nothing is selected and when the selected item's Tag is 0.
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
    // Empty categories take this line height for their extent. The gutter is one pixel more and
    // also serves Resize as the "sizes computed" mark.
    m_collapsedHeight = fm.height();
    m_gutterSize = m_collapsedHeight + 1;
    m_scrollSize = m_buttonHeight;
    m_sideBufferSize = 8;
}

QPoint TButtonLines::ClientOrigin() const
{
    // A single border takes 2 px per side plus BorderWidth; bsSingle with width 3 puts the client
    // origin at (5, 5).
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
    // In vertical flow, boFullSize gives every row one button. Otherwise, with a client width of
    // 484 and a button width of 67: (484 - 8) / 67 = 7 buttons per row.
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
    // An empty category has no rows, and categoryExtent gives it the collapsed height instead.
    if (n == 0)
        return 0;
    return ceilDiv(n, m_buttonFlow == cbfVertical ? CalcButtonsPerRow() : CalcButtonsPerColumn());
}

int TButtonLines::categoryExtent(const TBlButtonCategory *category) const
{
    // A one-row vertical category with 36 px buttons takes 1 * 36 + 5 = 41 px, so a borderless
    // list 41 px high shows it without a scroll bar.
    if (category->Items().Count() == 0)
        return m_collapsedHeight + 5;
    return rowsOf(category) * (m_buttonFlow == cbfVertical ? m_buttonHeight : m_buttonWidth) + 5;
}

TButtonLines::Area TButtonLines::categoryBounds(const TBlButtonCategory *category, int p) const
{
    const int extent = categoryExtent(category);
    if (m_buttonFlow == cbfVertical) {
        // With boCaptionOnlyBorder, a vertical category's bounds reach 3 px past its extent.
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
        // The width spans ClientWidth - 5 from x = 2, so in vertical flow the area's width is not
        // a multiple of the button width.
        return {2, top, ClientWidth() - 3, top + lines * m_buttonHeight};
    }
    const int left = p + 5;
    // The area is exactly lines * button width wide, so perRow gives back the line count here.
    // With 5 buttons and 2 per column: 3 columns, and button 4 sits at row 1, column 1.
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
    // In vertical flow with 7 per row, index 9 lands in row 9 / 7 = 1 and column 9 % 7 = 2.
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
    // Only a size change re-runs the layout here; property setters call Resize themselves.
    if (m_laidOutSize != size())
        Resize();
}

void TButtonLines::Resize()
{
    // A nested call, for example while showing a bar changes the client area, only asks the
    // running call for another pass instead of recursing.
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
        // A gutter of 0 means UpdateSizes has not run, so no layout is possible.
        if (m_gutterSize == 0)
            break;
        int pos = 0;
        for (int i = 0; i < m_buttonCategories->Count(); ++i) {
            TBlButtonCategory *c = m_buttonCategories->GetItem(i);
            // FStart and FEnd are unscrolled flow positions, with categories packed end to start;
            // two 41 px categories span 0..41 and 41..82.
            c->FStart = pos;
            c->FEnd = pos + categoryExtent(c);
            pos = c->FEnd;
        }
        const int total = pos;
        const int visible = m_buttonFlow == cbfVertical ? ClientHeight() : ClientWidth();
        QScrollBar *bar = ScrollBar();
        // The blocker keeps setRange and setValue from emitting valueChanged into ScrollPosChanged
        // while the layout is incomplete.
        const QSignalBlocker block(bar);
        if (visible >= total) {
            m_scrollBarPos = 0;
            m_scrollBarMax = 0;
            m_pageAmount = 0;
            bar->setRange(0, 0);
            ShowScrollBar(false);
        } else {
            // With a total of 205, a scroll size of 36 and 100 visible: steps = 5, page = 2, max =
            // 5 - 2 + 1 = 4. The current position is clamped to that max.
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
    // Showing or hiding the bar changes the client size across the flow, and with it the buttons
    // per row and the extents, so Resize must run another pass.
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
    // Only the current flow's bar may ever be visible.
    other->hide();
    if (m_buttonFlow == cbfVertical)
        bar->setGeometry(width() - b - ext, b, ext, std::max(0, height() - 2 * b));
    else
        bar->setGeometry(b, height() - b - ext, std::max(0, width() - 2 * b), ext);
    bar->setVisible(m_scrollBarShown);
}

void TButtonLines::resizeEvent(QResizeEvent *e)
try {
    // A resize commits a running edit (not cancelled) before the editor's place changes.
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
        // A font change alters the line height and with it the gutter and empty-category extents.
        // A style change can alter the scroll bar extent.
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

// ---- geometry -----------------------------------------------------------

QRect TButtonLines::GetButtonRect(const TBlBaseItem *item)
{
    // A null item, a button whose category belongs to no list or another list, and any other item
    // type all give noItemRect.
    if (!item)
        return components::noItemRect();
    ensureLayout();
    if (auto *b = dynamic_cast<const TBlButtonItem *>(item)) {
        TBlButtonCategory *c = b->Category();
        if (!c || c->CategoryButtons() != this)
            return components::noItemRect();
        // With FStart 41, scroll position 1 and a scroll size of 36, the category starts at client
        // position 41 - 36 = 5.
        return buttonRectAt(c, b->Index(), c->FStart - GetScrollOffset());
    }
    if (auto *c = dynamic_cast<const TBlButtonCategory *>(item))
        return GetCategoryRect(c, false);
    return components::noItemRect();
}

QRect TButtonLines::GetCategoryRect(const TBlButtonCategory *category, bool buttonOnly)
{
    if (!category || category->CategoryButtons() != this)
        return components::noItemRect();
    ensureLayout();
    Area a = categoryBounds(category, category->FStart - GetScrollOffset());
    if (buttonOnly && m_buttonFlow == cbfVertical && category->Items().Count() > 0)
        a.bottom = a.top + m_collapsedHeight + 3;
    return rectLTRB(a.left, a.top, a.right, a.bottom);
}

TBlButtonCategory *TButtonLines::GetCategoryAt(int x, int y)
{
    // Points outside the widget give null. Then the first category whose end reaches the scrolled
    // position wins, so a point exactly on a boundary belongs to the earlier category.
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
    // The point is moved into unscrolled flow positions so it can be compared with the area laid
    // out at FStart.
    if (m_buttonFlow == cbfVertical)
        y += GetScrollOffset();
    else
        x += GetScrollOffset();
    const Area area = buttonArea(category, category->FStart);
    // The area counts its right and bottom edges as inside.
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
    // In a partly filled last row, cells past the last button give null.
    return index < category->Items().Count() ? category->Items().GetItem(index) : nullptr;
}

int TButtonLines::GetIndexOfFirstCategory() const
{
    // This is the first category not wholly scrolled out, or -1 when there are no categories.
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
    // Items are aligned to the start; a null item does nothing.
    ScrollRectIntoView(GetButtonRect(item), true);
}

void TButtonLines::ScrollRectIntoView(const QRect &rect, bool alignStart)
{
    ensureLayout();
    const bool vertical = m_buttonFlow == cbfVertical;
    const int s = vertical ? rect.top() : rect.left();
    const int e = s + (vertical ? rect.height() : rect.width());
    const int v = vertical ? ClientHeight() : ClientWidth();
    // A rect that starts inside the visible span and ends by its far edge needs no scroll.
    if (s >= 0 && s <= v && e <= v)
        return;
    const auto stepsDown = [this](int x) { return x / m_scrollSize; };
    // A step more only for a remainder of more than 3 pixels.
    const auto stepsUp = [this](int x) { return x / m_scrollSize + (x % m_scrollSize > 3 ? 1 : 0); };
    int newPos;
    if (s >= 0) {
        // Without alignStart, a rect that fits scrolls just far enough for its end to show.
        // Otherwise its start is brought to the top in whole steps, rounded down. The result stays
        // within max.
        const int amount = (!alignStart && e - s <= v) ? stepsUp(e - v) : stepsDown(s);
        newPos = std::min(m_scrollBarPos + amount, m_scrollBarMax);
    } else {
        // A rect before the visible span scrolls back by rounded-up steps, not below 0.
        newPos = std::max(m_scrollBarPos - stepsUp(-s), 0);
    }
    // scPosition takes the position as given, so the clamping above is what keeps it in range.
    ScrollPosChanged(scPosition, newPos);
}

void TButtonLines::ScrollPosChanged(TScrollCode code, int pos)
{
    const int old = m_scrollBarPos;
    // Line and page codes clamp to 0..max. scPosition and scTrack take pos unchanged, and
    // scEndScroll changes nothing.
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
    // An unchanged position skips the bar update and the repaint.
    if (m_scrollBarPos == old)
        return;
    QScrollBar *bar = ScrollBar();
    // The blocker stops setValue from coming back here through valueChanged.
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
    // With boCaptionOnlyBorder, a category repaints just its caption strip.
    if (auto *c = dynamic_cast<const TBlButtonCategory *>(item); c && m_buttonOptions.testFlag(boCaptionOnlyBorder))
        r = GetCategoryRect(c, true);
    else
        r = GetButtonRect(item);
    // Item rects are client coordinates, so they are shifted by the client origin into widget
    // coordinates. Empty rects repaint nothing.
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
    // The old focused item is repainted only when it loses focus; the old selection only when it
    // was a button.
    if (m_focusedItem && m_focusedItem != value)
        UpdateButton(m_focusedItem);
    if (dynamic_cast<TBlButtonItem *>(m_selectedItem))
        UpdateButton(m_selectedItem);
    if (value) {
        auto *c = dynamic_cast<TBlButtonCategory *>(value);
        // The new item is scrolled into view before it is stored, with minimal movement. A
        // category uses only its caption strip.
        ScrollRectIntoView(c ? GetCategoryRect(c, true) : GetButtonRect(value), false);
    }
    m_selectedItem = value;
    // Clearing the selection leaves the focus where it was.
    if (value)
        m_focusedItem = value;
    UpdateButton(m_selectedItem);
    // Clearing also reports, and DoSelectedItemChange passes that null on to OnSelectedItemChange.
    if (!m_destroying)
        DoSelectedItemChange(m_selectedItem);
}

void TButtonLines::DoSelectedItemChange(TBlBaseItem *item)
{
    // Only categories reach OnSelectedCategoryChange. A button or null goes to
    // OnSelectedItemChange.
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
        // OnClick wins when the button has an Action whose link does not tie OnExecute. Otherwise
        // the link executes, then OnClick, then the list's OnButtonClicked. Only one of these runs
        // per click.
        if (b->OnClick && b->Action() && !(link && link->IsOnExecuteLinked()))
            b->OnClick(this);
        else if (link)
            link->Execute();
        else if (b->OnClick)
            b->OnClick(this);
        else if (OnButtonClicked)
            OnButtonClicked(this, b);
    } else if (auto *c = dynamic_cast<TBlButtonCategory *>(item)) {
        // Category clicks have only the list-level handler.
        if (OnCategoryClicked)
            OnCategoryClicked(this, c);
    }
}

void TButtonLines::DoHotButton()
{
    // The hot button passed on may be null once the pointer has left the buttons.
    if (OnHotButton)
        OnHotButton(this, m_hotButton);
}

void TButtonLines::clearHotButton()
{
    if (!m_hotButton)
        return;
    TBlButtonItem *old = m_hotButton;
    // The pointer is cleared before repainting, so the old button is drawn without the hot state.
    m_hotButton = nullptr;
    UpdateButton(old);
}

// ---- the collections' reports -------------------------------------------

void TButtonLines::DoItemNotify(TBlBaseItem *item, components::CollectionNotification action)
{
    if (m_destroying || !item)
        return;
    // Only extraction and deletion matter: each pointer the list keeps into the item is dropped so
    // none is left dangling.
    if (action != components::CollectionNotification::Extracting && action != components::CollectionNotification::Deleting)
        return;
    if (item == m_selectedItem)
        SetSelectedItem(nullptr);
    if (item == m_focusedItem) {
        // The focus mark is repainted while the item can still give its rect.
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
    // Insertion marks can point at the item too.
    for (TBlBaseItem **mark : {&m_insertLeft, &m_insertTop, &m_insertRight, &m_insertBottom})
        if (*mark == item)
            *mark = nullptr;
    // An item that goes while its caption is edited takes the edit with it.
    if (m_inplaceEdit && m_inplaceEdit->FItem == item) {
        m_inplaceEdit->FItem = nullptr;
        // The focus goes back to the list before the editor is hidden.
        if (m_inplaceEdit->hasFocus())
            setFocus(Qt::OtherFocusReason);
        m_inplaceEdit->hide();
    }
}

void TButtonLines::DoItemUpdate(TBlBaseItem *item)
{
    // m_ignoreUpdate holds reports back. A null item means the whole collection changed, so layout
    // and painting are redone. A single button is only repainted, and a category's own report is
    // ignored.
    if (m_ignoreUpdate || m_destroying)
        return;
    if (!item) {
        Resize();
        UpdateAllButtons();
    } else if (dynamic_cast<TBlButtonItem *>(item)) {
        UpdateButton(item);
    }
}
