/*
 * Paints and drives the program's speed button and its turned variant. Each mouse event first sets
 * the hot or pressed flag and calls the matching user callback, then hands on to QAbstractButton
 * and repaints. A left click released on a grouped button flips its Down state, and
 * UpdateExclusive then raises the other down buttons with the same parent and index and copies
 * AllowAllUp to them. Painting goes through Paint: the style-drawn tool button is used when the
 * style's button colour is nearly grey, the own rounded drawing otherwise, and the glyph is laid
 * on top, half transparent when disabled. The vertical button turns the painter and calls Paint
 * with the transposed size.
 */
#include "pngspeedbutton.h"

#include "platform/application.h"
#include "platform/styles.h"
#include "pngfunctions.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

using namespace platform;

TPngSpeedButton::TPngSpeedButton(QWidget *owner)
    : QAbstractButton(owner)
{
    // A speed button never takes the focus.
    setFocusPolicy(Qt::NoFocus);
    // Hover events make Qt repaint the button as the pointer enters and leaves.
    setAttribute(Qt::WA_Hover, true);
    // This is the same 23 x 22 that sizeHint never goes below.
    resize(23, 22);
}

void TPngSpeedButton::SetPngImage(const QImage &png)
{
    // copy() detaches the image, so later writes to the caller's image do not reach the stored
    // glyph.
    FPngImage = png.copy();
    update();
}

void TPngSpeedButton::SetDown(bool down)
{
    // A button outside any group (index 0) cannot be down, so a request to go down becomes a
    // request to go up. If the button is already up, the next check returns early.
    if (m_groupIndex == 0)
        down = false;
    if (down == m_down)
        return;
    // Without AllowAllUp a down button is not raised here. It goes up only when another button of
    // its group goes down (UpdateExclusive clears it directly) or when it leaves its group.
    if (m_down && !m_allowAllUp)
        return;
    m_down = down;
    update();
    // Only going down has to raise the rest of the group.
    if (down)
        UpdateExclusive();
}

void TPngSpeedButton::SetGroupIndex(int index)
{
    if (m_groupIndex == index)
        return;
    m_groupIndex = index;
    // Index 0 cannot be down, so leaving every group also raises the button.
    if (m_groupIndex == 0 && m_down) {
        m_down = false;
        update();
    }
    // On joining a group, this button's AllowAllUp overwrites that of its new siblings. If this
    // button is down, the siblings that are down go up.
    UpdateExclusive();
}

void TPngSpeedButton::SetAllowAllUp(bool allow)
{
    if (m_allowAllUp == allow)
        return;
    m_allowAllUp = allow;
    // AllowAllUp is shared by the whole group, so the change spreads to the siblings.
    UpdateExclusive();
}

void TPngSpeedButton::SetFlat(bool flat)
{
    m_flat = flat;
    update();
}

// The other buttons of the group go up and share the group's AllowAllUp.
void TPngSpeedButton::UpdateExclusive()
{
    // Only direct children of one parent can form a group, so a button without a parent has no
    // siblings to update.
    if (m_groupIndex == 0 || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TPngSpeedButton *>(Qt::FindDirectChildrenOnly);
    for (TPngSpeedButton *b : siblings) {
        if (b == this || b->m_groupIndex != m_groupIndex)
            continue;
        // Siblings are changed by writing their fields, not through SetDown, so their own
        // AllowAllUp check cannot keep them down and no recursion starts.
        if (m_down && b->m_down) {
            b->m_down = false;
            b->update();
        }
        // The siblings only get the new AllowAllUp; they do not call UpdateExclusive themselves.
        b->m_allowAllUp = m_allowAllUp;
    }
}

QSize TPngSpeedButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // A caption adds its width plus a 4-pixel gap, and 8 pixels of margin are added around
    // everything. For example, a 16 x 16 glyph without text and a font 13 pixels high gives 24 x
    // 24. An empty glyph with no text falls back to 23 x 22.
    const int w = FPngImage.width() + (text().isEmpty() ? 0 : fm.horizontalAdvance(text()) + 4) + 8;
    const int h = qMax(FPngImage.height(), fm.height()) + 8;
    return QSize(qMax(w, 23), qMax(h, 22));
}

// ---- mouse --------------------------------------------------------------

void TPngSpeedButton::ButtonMouseEnter(QObject *sender)
{
    // The hot flag chooses the colours in paintBase and paintOwn.
    fIsHot = true;
    if (onMouseEnter)
        onMouseEnter(sender);
}

void TPngSpeedButton::ButtonMouseLeave(QObject *sender)
{
    fIsHot = false;
    if (onMouseLeave)
        onMouseLeave(sender);
}

void TPngSpeedButton::ButtonMouseDown(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                      int y)
{
    // The pressed flag is set for any mouse button, not just the left one.
    fIsPressed = true;
    if (onMouseDown)
        onMouseDown(sender, button, shift, x, y);
}

void TPngSpeedButton::ButtonMouseUp(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x,
                                    int y)
{
    fIsPressed = false;
    if (onMouseUp)
        onMouseUp(sender, button, shift, x, y);
}

void TPngSpeedButton::enterEvent(QEnterEvent *event)
try {
    // The user callback runs before Qt's own handling. An exception from either is shown instead
    // of leaving the event handler.
    ButtonMouseEnter(this);
    QAbstractButton::enterEvent(event);
    update();
} catch (...) {
    platform::showCurrentException();
}

void TPngSpeedButton::leaveEvent(QEvent *event)
try {
    ButtonMouseLeave(this);
    QAbstractButton::leaveEvent(event);
    update();
} catch (...) {
    platform::showCurrentException();
}

void TPngSpeedButton::mousePressEvent(QMouseEvent *event)
try {
    const QPoint pos = event->position().toPoint();
    ButtonMouseDown(this, event->button(), event->modifiers(), pos.x(), pos.y());
    QAbstractButton::mousePressEvent(event);
    update();
} catch (...) {
    platform::showCurrentException();
}

void TPngSpeedButton::mouseReleaseEvent(QMouseEvent *event)
try {
    const QPoint pos = event->position().toPoint();
    ButtonMouseUp(this, event->button(), event->modifiers(), pos.x(), pos.y());
    // A click on a grouped button changes its Down state before the click
    // is reported.
    if (event->button() == Qt::LeftButton && isDown() && hitButton(pos) && m_groupIndex != 0)
        SetDown(!m_down);
    // The base class reports the click only after Down has changed.
    QAbstractButton::mouseReleaseEvent(event);
    update();
} catch (...) {
    platform::showCurrentException();
}

// ---- painting -----------------------------------------------------------

void TPngSpeedButton::paintEvent(QPaintEvent *)
try {
    QPainter p(this);
    Paint(p, size());
} catch (...) {
    platform::showCurrentException();
}

void TPngSpeedButton::Paint(QPainter &p, const QSize &size)
{
    // The drawn area is the button inset by one pixel on every side; paintOwn draws its rounded
    // rectangle inside it.
    const QRect r = QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1);
    // Saturation is the sum of the channels' distances from their mean. A grey like (192,192,192)
    // gives 0, while pure red (255,0,0) has mean 85 and gives 170+85+85 = 340. Values up to 50
    // count as grey.
    const bool grey = ColorSaturation(colorToBGR(StyleServices().GetStyleColor(scButtonNormal))) <= 50;
    if (!forcemypaintcolors && grey)
        paintBase(p, size);
    else
        paintOwn(p, size, r);

    if (!FPngImage.isNull()) {
        // The glyph is centred together with the caption's width, so a caption pushes it left. For
        // example, width 60, glyph 16 and text 24 give x = 10.
        const int x = (size.width() - FPngImage.width() - p.fontMetrics().horizontalAdvance(text())) / 2;
        const int y = (size.height() - FPngImage.height()) / 2;
        if (isEnabled()) {
            p.drawImage(QPoint(x, y), FPngImage);
        } else {
            // The alpha is halved on a local image, so the stored glyph keeps its full alpha for
            // the enabled state.
            QImage half = FPngImage;
            HalvePngAlpha(half);
            p.drawImage(QPoint(x, y), half);
        }
    }
}

// The speed button as Windows draws it: a flat tool button, framed when hot, pressed
// or down, with its caption centred.
void TPngSpeedButton::paintBase(QPainter &p, const QSize &size)
{
    QStyleOptionToolButton opt;
    opt.initFrom(this);
    // The rectangle comes from the given size, not from rect(), so the turned button can pass a
    // transposed size.
    opt.rect = QRect(QPoint(0, 0), size);
    // States that initFrom may have copied from the widget are cleared, so only the button's own
    // flags below decide how it looks.
    opt.state &= ~(QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised
                   | QStyle::State_HasFocus);
    // With AutoRaise the style draws the frame only while the button is hot, sunken or on.
    if (m_flat)
        opt.state |= QStyle::State_AutoRaise;
    if (isEnabled() && fIsHot)
        opt.state |= QStyle::State_MouseOver;
    // The button is held while a press stays over it or while QAbstractButton reports it down.
    // Being held outranks Down, and Down outranks the raised look.
    const bool held = isEnabled() && ((fIsPressed && fIsHot) || isDown());
    if (held)
        opt.state |= QStyle::State_Sunken;
    else if (m_down)
        opt.state |= QStyle::State_On;
    else
        opt.state |= QStyle::State_Raised;
    opt.subControls = QStyle::SC_ToolButton;
    // The style draws a tool button sunken only while its button part is
    // the active one; without it a held flat button loses even its frame.
    opt.activeSubControls = held ? QStyle::SC_ToolButton : QStyle::SC_None;
    // The tool button is drawn text-only because Paint adds the glyph afterwards.
    opt.toolButtonStyle = Qt::ToolButtonTextOnly;
    opt.text = text();
    opt.font = font();
    style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, this);
}

namespace {

// A rounded rectangle over r (right and bottom edge exclusive) with corners
// of 5 x 5 pixels, drawn pixel by pixel so that it looks the same when the
// drawing is turned.
void drawRoundRect(QPainter &p, const QRect &r, const QColor &brush, const QColor &pen)
{
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    // A rectangle narrower or lower than 6 pixels has no room for the corners, so it is simply
    // filled.
    if (w < 6 || h < 6) {
        p.fillRect(r, brush);
        return;
    }
    // The body is inset by 1 pixel horizontally and 2 vertically. The next two fills add the rows
    // next to the top and bottom edges, shortened by 2 at each end.
    p.fillRect(QRect(l + 1, t + 2, w - 2, h - 4), brush);
    p.fillRect(QRect(l + 2, t + 1, w - 4, 1), brush);
    p.fillRect(QRect(l + 2, t + h - 2, w - 4, 1), brush);
    // The four pen edges stop 2 pixels short of each corner. For example, with r at (1,1) and 21 x
    // 20 the top edge covers x 3 to 19.
    p.fillRect(QRect(l + 2, t, w - 4, 1), pen);
    p.fillRect(QRect(l + 2, t + h - 1, w - 4, 1), pen);
    p.fillRect(QRect(l, t + 2, 1, h - 4), pen);
    p.fillRect(QRect(l + w - 1, t + 2, 1, h - 4), pen);
    // One pen pixel sits diagonally inside each corner, and the outermost corner pixels stay
    // unpainted so the background shows there.
    for (const QPoint &c : {QPoint(l + 1, t + 1), QPoint(l + w - 2, t + 1), QPoint(l + 1, t + h - 2),
                            QPoint(l + w - 2, t + h - 2)})
        p.fillRect(QRect(c, QSize(1, 1)), pen);
}

} // namespace

void TPngSpeedButton::paintOwn(QPainter &p, const QSize &size, const QRect &r)
{
    const TCustomStyle &s = StyleServices();
    const bool forced = forcemypaintcolors;
    QColor brush, pen;
    quint32 textColor;
    // Pressed or down wins over hot. With forced colours the fill is a fixed grey; otherwise it
    // uses the style's hint colours.
    if (isEnabled() && (fIsPressed || m_down)) {
        brush = forced ? colorFromBGR(0xD2D2D2) : s.GetStyleColor(scHintGradientBase);
        pen = forced ? colorFromBGR(0x808080) : s.GetStyleColor(scHintGradientEnd);
        textColor = TextColorFor(colorToBGR(brush));
    } else if (!isEnabled() || !fIsHot) {
        brush = forced ? colorFromBGR(0xFFFFFF) : s.GetStyleColor(scHintGradientEnd);
        pen = forced ? colorFromBGR(0x808080) : s.GetStyleColor(scHintGradientEnd);
        textColor = isEnabled() ? TextColorFor(colorToBGR(brush)) : DisabledTextColorFor(colorToBGR(brush));
    } else {
        // The hot state uses the style's own button colours, including its text colour, unless
        // colours are forced.
        brush = forced ? colorFromBGR(0xE6E6E6) : s.GetStyleColor(scButtonNormal);
        pen = forced ? colorFromBGR(0x808080) : s.GetStyleColor(scButtonNormal);
        textColor = forced ? TextColorFor(colorToBGR(brush)) : colorToBGR(s.GetStyleFontColor(sfButtonTextNormal));
    }

    drawRoundRect(p, r, brush, pen);

    const QString caption = text();
    if (caption.isEmpty())
        return;

    // save and restore keep the clip and pen local, so Paint's glyph drawing afterwards is not
    // clipped.
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(colorFromBGR(textColor));
    p.setBrush(Qt::NoBrush);
    const QFontMetrics fm = p.fontMetrics();
    // Only the first & marks the mnemonic. It is removed from the measured text, so centring uses
    // the width that is actually shown.
    const int amp = caption.indexOf(u'&');
    QString shown = caption;
    if (amp >= 0)
        shown.remove(amp, 1);
    const int x = (size.width() - fm.horizontalAdvance(shown)) / 2;
    const int y = (size.height() - fm.height()) / 2;
    // Positions are centred in the full size and then offset by r's top-left corner.
    const int baseline = r.top() + y + fm.ascent();
    if (amp >= 0) {
        const QString before = caption.left(amp);
        p.drawText(r.left() + x, baseline, before);
        const int x2 = x + fm.horizontalAdvance(before);
        // A trailing & has no character to underline.
        if (amp + 1 < caption.size()) {
            QFont underlined = p.font();
            underlined.setUnderline(true);
            p.save();
            p.setFont(underlined);
            // The character after & is drawn with an underlined font. The next call draws it
            // again, plain, at the same x as the start of the rest, so the underline stays under
            // it. For example, "&Open" gives an underlined O followed by "Open".
            p.drawText(r.left() + x2, baseline, caption.mid(amp + 1, 1));
            p.restore();
        }
        p.drawText(r.left() + x2, baseline, caption.mid(amp + 1));
    } else {
        p.drawText(r.left() + x, baseline, caption);
    }
    p.restore();
}

// ---- the vertical button ------------------------------------------------

TVertSpeedButton::TVertSpeedButton(QWidget *owner)
    : TPngSpeedButton(owner)
{
}

QSize TVertSpeedButton::sizeHint() const
{
    // The width of the horizontal drawing becomes the height.
    return TPngSpeedButton::sizeHint().transposed();
}

void TVertSpeedButton::paintEvent(QPaintEvent *)
try {
    QPainter p(this);
    // A point (x, y) of the horizontal drawing lands at (y, height - x).
    p.setTransform(QTransform(0, -1, 1, 0, 0, height()));
    // The flag is set again on every paint from the active style's name, compared without case, so
    // a change of style takes effect at the next repaint.
    forcemypaintcolors = TStyleManager::activeStyleName().toLower() == u"windows";
    // For example, a 22 x 80 button is painted as an 80 x 22 horizontal one. Drawing x 0 to 80
    // lands at device y 80 to 0, so the left end of the drawing shows at the bottom.
    Paint(p, size().transposed());
} catch (...) {
    platform::showCurrentException();
}
