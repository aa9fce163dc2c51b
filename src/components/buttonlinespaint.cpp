// How the button list paints its buttons.

#include "buttonlines.h"

#include "platform/application.h"
#include "platform/styles.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <qdrawutil.h>
#include <algorithm>

using platform::CategoryButtonElement;
using platform::colorAdjustLuma;
using platform::StyleServices;
using platform::TStyleManager;

namespace {

// Frames r with a one-pixel line just inside its edges.
void frameRect(QPainter &p, const QRect &r, const QColor &c)
{
    // Nothing is drawn for an empty rectangle or an invalid colour, so callers can pass a colour
    // that was never set and simply get no frame.
    if (r.width() <= 0 || r.height() <= 0 || !c.isValid())
        return;
    p.save();
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen QPainter's drawRect covers one pixel more than the rectangle in each
    // direction, so shrinking by one keeps the frame inside r: a 20×10 rectangle at (0,0) frames
    // columns 0 to 19 and rows 0 to 9.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

// A positive n lightens c and a negative n darkens it on the luma scale; the painting below uses
// -50 for a rim and -10 for a hot selected fill.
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
    // For "Save && &Quit" the loop keeps one "&" of the pair and drops the lone one before Q,
    // giving "Save & Quit"; a "&" at the very end is dropped too. The result is only used to
    // measure the caption's width.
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

} // namespace

// ---- painting -----------------------------------------------------------

void TButtonLines::paintEvent(QPaintEvent *)
try {
    // The painting reads each category's FStart, which the layout sets, so the layout has to be
    // current first.
    ensureLayout();
    QPainter p(this);
    const QPoint origin = ClientOrigin();
    const bool styled = TStyleManager::isCustomStyleActive();

    QColor background = Color();
    QColor gradient = m_backgroundGradientColor;
    // Under a custom style the style's background colour wins over the list's own, and the
    // gradient is dropped so that colour fills the client area flat.
    if (styled) {
        const QColor element = StyleServices().categoryButtonColors(CategoryButtonElement::Background).fill;
        if (element.isValid())
            background = element;
        gradient = QColor();
    }
    // The whole widget is filled only when the client area starts right of its left edge, so the
    // strip beside the client area gets the background too.
    if (!transparent && origin.x() > 0)
        p.fillRect(rect(), background);
    if (m_borderStyle == bsSingle)
        qDrawWinPanel(&p, rect(), palette(), true);

    const QRect client(origin, QSize(ClientWidth(), ClientHeight()));
    // From here on painting works in client coordinates: the clip keeps it inside the client area
    // and the translation lets category positions be used as they are.
    p.setClipRect(client);
    p.translate(origin);
    const QRect clientRect(0, 0, client.width(), client.height());
    if (!transparent) {
        if (gradient.isValid()) {
            // A horizontal gradient runs from the left edge to the right, otherwise from top to
            // bottom, always from the background colour to the gradient colour.
            const bool horizontal = m_backGradientDirection == gdHorizontal;
            QLinearGradient g(clientRect.topLeft(), horizontal ? clientRect.topRight() : clientRect.bottomLeft());
            g.setColorAt(0, background);
            g.setColorAt(1, gradient);
            p.fillRect(clientRect, g);
        } else {
            p.fillRect(clientRect, background);
        }
    }

    // A negative index ends painting once the background is done.
    const int first = GetIndexOfFirstCategory();
    if (first < 0)
        return;
    // A category is painted at FStart minus the scroll offset, e.g. FStart 300 with offset 250
    // lands at 50; the loop ends at the first category whose start lies past the client extent on
    // the flow axis.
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
    // In a vertical flow the loop ends at the first button whose top lies below the client area; a
    // button wholly above or left of it is skipped, but the buttons after it are still tried.
    const int n = category->Items().Count();
    const int clientHeight = ClientHeight();
    for (int i = 0; i < n; ++i) {
        TBlButtonItem *b = category->Items().GetItem(i);
        const QRect r = buttonRectAt(category, i, p);
        if (m_buttonFlow == cbfVertical && r.top() > clientHeight)
            break;
        if (r.top() + r.height() < 0 || r.left() + r.width() < 0)
            continue;
        // bdsDown is set only while the button is also hot, so a pressed button the mouse has left
        // is drawn unpressed. Selected beats focused, and the focus look needs the widget's focus
        // and no button held down. At most one insert mark is set, checked top, bottom, right,
        // left.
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
    // A set OnDrawButton replaces the whole default painting, the before and after hooks included.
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
    // Hot beats selected: a hot selected button fills 10 darker than the hot colour. The rim is
    // the fill darkened by 50, except that a focused regular button takes its rim from the
    // selected colour.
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
    // With no valid fill the rim falls back to the palette's Mid colour, or to the
    // selected-derived rim when focused.
    if (!fill.isValid())
        edge = (state & bdsFocused) ? shadow(m_selectedButtonColor, -50) : palette().color(QPalette::Mid);

    // The colour the next frame is drawn with: the fill, or the edge once
    // the button has been framed with it.
    QColor brush = fill;
    const bool styled = TStyleManager::isCustomStyleActive();
    // Under a custom style the style draws the button and may replace text and rim colours, and
    // the brush stays the fill. Unstyled with no valid fill, nothing is drawn and the brush stays
    // invalid, so frameRect skips the focus frame.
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
    // x centres the measured caption in work and y centres the font height without going above
    // work's top; e.g. work 100 wide starting at 1 with a 40-pixel caption gives x = 31.
    int x = (work.width() - fm.horizontalAdvance(shownCaption(caption))) / 2 + work.left();
    int y = std::max(work.top(), (work.height() - fm.height()) / 2 + work.top());
    if (m_buttonOptions.testFlag(boFullSize))
        x += 4;
    // A pressed button shifts its text, and below its image, one pixel right and down.
    if (state & bdsDown) {
        ++x;
        ++y;
    }

    int textOffset = 0;
    // OnDrawIcon can set textOffset to move the caption right; the default draws the image only
    // for an index inside Images and moves the text by the image width plus one.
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
        // Left and right marks are two-pixel strips just outside work; top and bottom marks are
        // two-pixel lines across its edge.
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
        // The text runs from x plus the icon offset to two pixels short of work's right and bottom
        // edges; a caption too wide for it is cut with an ellipsis on the right.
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
