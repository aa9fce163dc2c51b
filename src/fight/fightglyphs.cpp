/*
 * Draws the fight tab's tool button glyphs at run time with QPainter on 20 x 20 transparent
 * images, from one shared palette. The helpers canvas, sheet and arrow hold the shapes that
 * several glyphs share, and undo and redo are the same arrow, one of them mirrored. Each public
 * function returns the image that drawnOnce made on that glyph's first request.
 */
#include "fight/fightglyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace fight::glyphs {

namespace {

// Side length of every glyph; the drawers' coordinates are laid out for this size.
constexpr int kSize = 20;
const QColor kPaper(0xF4, 0xF4, 0xF0);
const QColor kInk(0x3A, 0x4A, 0x5E);
const QColor kFolder(0xE8, 0xB8, 0x4A);
const QColor kDisk(0x3C, 0x6E, 0xB4);
const QColor kArrow(0x2E, 0x8B, 0x57);

QImage canvas()
{
    // Filled transparent so that what a drawer leaves unpainted shows the button beneath.
    QImage img(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// A sheet with a folded corner.
void sheet(QPainter &p)
{
    QPainterPath path;
    // Half-pixel coordinates put the 1-pixel outline on pixel centres, so it is drawn sharp under
    // antialiasing.
    path.moveTo(4.5, 1.5);
    path.lineTo(12.5, 1.5);
    path.lineTo(16.5, 5.5);
    path.lineTo(16.5, 18.5);
    path.lineTo(4.5, 18.5);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(12.5, 1.5), QPointF(12.5, 5.5), QPointF(16.5, 5.5)}));
}

// A curved arrow, pointing left (back) or right (forward).
QImage arrow(bool back)
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Mirrors horizontally: x becomes 20 - x, so the head's tip at 18.5 lands at 1.5 for the back
    // arrow.
    if (back) {
        p.translate(kSize, 0);
        p.scale(-1, 1);
    }
    QPainterPath bend;
    bend.moveTo(3, 15);
    bend.cubicTo(3, 7, 9, 6, 14, 7);
    p.setPen(QPen(kArrow, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bend);
    p.setPen(Qt::NoPen);
    p.setBrush(kArrow);
    // Drawn without a pen as a filled triangle whose base spans the curve's end at (14, 7).
    p.drawPolygon(QPolygonF({QPointF(12, 2.5), QPointF(18.5, 7.5), QPointF(12, 12)}));
    return img;
}

QImage drawNewFight()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sheet(p);
    p.setPen(QPen(kArrow, 2));
    p.drawLine(QPointF(10.5, 8), QPointF(10.5, 15));
    p.drawLine(QPointF(7, 11.5), QPointF(14, 11.5));
    return img;
}

QImage drawLoadFight()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    // The folder's back is darker and is painted first; the front face drawn later covers its
    // lower part.
    p.setBrush(kFolder.darker(115));
    p.drawRect(QRectF(1.5, 4.5, 16, 12));
    p.drawRect(QRectF(1.5, 3.5, 6, 2));
    p.setBrush(kFolder);
    QPainterPath front;
    front.moveTo(1.5, 16.5);
    front.lineTo(4.5, 8.5);
    front.lineTo(19.5, 8.5);
    front.lineTo(17.5, 16.5);
    front.closeSubpath();
    p.drawPath(front);
    return img;
}

QImage drawSaveFight()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kDisk);
    p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 2.5, 9, 6));
    p.setBrush(kInk);
    p.drawRect(QRectF(5.5, 11.5, 9, 6));
    return img;
}

QImage drawUndo()
{
    return arrow(true);
}

QImage drawRedo()
{
    return arrow(false);
}

QImage drawMultiEdit()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Three figures, one behind the other.
    const QColor figures[] = {kInk.lighter(160), kInk.lighter(130), kInk};
    for (int i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the figures stand at x 4, 9 and 14 with heads at y 6, 7 and 8; each
        // later, darker one is painted over the one before.
        const qreal x = 4 + i * 5;
        p.setPen(Qt::NoPen);
        p.setBrush(figures[i]);
        p.drawEllipse(QPointF(x, 6 + i), 2.6, 2.6);
        QPainterPath body;
        body.moveTo(x - 4, 18);
        body.cubicTo(x - 4, 10 + i, x + 4, 10 + i, x + 4, 18);
        body.closeSubpath();
        p.drawPath(body);
    }
    return img;
}

// Each glyph is drawn once; every button gets a copy of the same image.
template <QImage (*Draw)()>
QImage drawnOnce()
{
    // Drawn on the first call for this Draw, not at start-up; later calls return the stored image.
    static const QImage image = Draw();
    return image;
}

} // namespace

QImage newFight()
{
    return drawnOnce<drawNewFight>();
}

QImage loadFight()
{
    return drawnOnce<drawLoadFight>();
}

QImage saveFight()
{
    return drawnOnce<drawSaveFight>();
}

QImage undo()
{
    return drawnOnce<drawUndo>();
}

QImage redo()
{
    return drawnOnce<drawRedo>();
}

QImage multiEdit()
{
    return drawnOnce<drawMultiEdit>();
}

} // namespace fight::glyphs
