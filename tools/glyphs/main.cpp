// Draws the glyphs of the main window's tool buttons (24 x 24, with alpha)
// and saves them as PNG files into the folder given: glyphs OUTDIR. Beside
// them it writes "glyphpixels.inc", the same pixels as C++ arrays, which the
// program builds in: reading a PNG at start would load Qt's image plug-ins.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <QFile>
#include <cstdio>
#include <utility>

namespace {

constexpr int kSize = 24;

QImage canvas()
{
    QImage img(kSize, kSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    return img;
}

// A gear: a toothed wheel with a hole, blue-grey.
QImage options()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(12, 12);
    QPainterPath gear;
    const int teeth = 8;
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i - 0.5) * M_PI / teeth;
        const double a1 = (i + 0.5) * M_PI / teeth;
        const double r = (i % 2 == 0) ? 10.6 : 8.0;
        const QPointF p0 = c + QPointF(std::cos(a0) * r, std::sin(a0) * r);
        const QPointF p1 = c + QPointF(std::cos(a1) * r, std::sin(a1) * r);
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 3.4, 3.4);
    gear = gear.subtracted(hole);
    QLinearGradient g(0, 0, 0, kSize);
    g.setColorAt(0, QColor(0x9A, 0xB4, 0xCC));
    g.setColorAt(1, QColor(0x4E, 0x6A, 0x86));
    p.setPen(QPen(QColor(0x2C, 0x3E, 0x52), 1.2));
    p.setBrush(g);
    p.drawPath(gear);
    return img;
}

// Two arrows chasing each other round a circle, green.
QImage update()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(12, 12);
    const double r = 7.5;
    QPen pen(QColor(0x2E, 0x8B, 0x3E), 3.2, Qt::SolidLine, Qt::FlatCap);
    for (int k = 0; k < 2; ++k) {
        const double start = k * 180 + 20;
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(start * 16), int(125 * 16));
        // The arrow head at the arc's end, pointing on round the circle.
        const double end = qDegreesToRadians(start + 125);
        const QPointF tip = c + QPointF(std::cos(end) * r, -std::sin(end) * r);
        const QPointF tangent(-std::sin(end), -std::cos(end));
        const QPointF normal(std::cos(end), -std::sin(end));
        QPolygonF head;
        head << tip + tangent * 4.5 << tip + normal * 4.2 << tip - normal * 4.2;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x8B, 0x3E));
        p.drawPolygon(head);
    }
    return img;
}

// A pocket calculator: body, display and a grid of keys.
QImage calculator()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x3A, 0x3A, 0x40), 1));
    QLinearGradient g(0, 0, 0, kSize);
    g.setColorAt(0, QColor(0x8A, 0x8E, 0x98));
    g.setColorAt(1, QColor(0x5A, 0x5E, 0x68));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4.5, 1.5, 15, 21), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xE6, 0xB4));
    p.drawRect(QRectF(6.5, 3.5, 11, 4.5));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            p.setBrush(col == 2 && row == 2 ? QColor(0xF0, 0x9A, 0x3C) : QColor(0xF2, 0xF2, 0xF2));
            p.drawRect(QRectF(6.5 + col * 4, 10 + row * 4, 3, 3));
        }
    return img;
}

// An "i" on a blue disc.
QImage about()
{
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(9, 8), 14);
    g.setColorAt(0, QColor(0x6C, 0xA8, 0xE8));
    g.setColorAt(1, QColor(0x1E, 0x5A, 0xA8));
    p.setPen(QPen(QColor(0x14, 0x3C, 0x70), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10.4, 5.2, 3.2, 3.2));
    p.drawRoundedRect(QRectF(10.5, 9.8, 3, 9), 1, 1);
    return img;
}

// One array of ARGB values per glyph, row by row.
QByteArray pixelArrays(const std::initializer_list<std::pair<const char *, QImage>> &glyphs)
{
    QByteArray text = "// Written by tools/glyphs from its drawings (the PNGs beside it); do not edit.\n";
    for (const auto &[name, image] : glyphs) {
        const QImage img = image.convertToFormat(QImage::Format_ARGB32);
        text += QByteArray("static const quint32 ") + name + "[" + QByteArray::number(kSize * kSize) + "] = {";
        for (int i = 0; i < kSize * kSize; ++i) {
            if (i % 8 == 0)
                text += "\n   ";
            text += QByteArray(" 0x") + QByteArray::number(img.pixel(i % kSize, i / kSize), 16).rightJustified(8, '0')
                    + ',';
        }
        text += "\n};\n";
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: glyphs OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path()))
        return 1;
    const QImage o = options(), u = update(), c = calculator(), a = about();
    const bool ok = o.save(out.filePath(QStringLiteral("options.png")))
                    && u.save(out.filePath(QStringLiteral("update.png")))
                    && c.save(out.filePath(QStringLiteral("calculator.png")))
                    && a.save(out.filePath(QStringLiteral("about.png")));
    QFile inc(out.filePath(QStringLiteral("glyphpixels.inc")));
    const QByteArray text = pixelArrays({{"kOptionsGlyph", o}, {"kUpdateGlyph", u}, {"kCalculatorGlyph", c},
                                         {"kAboutGlyph", a}});
    return ok && inc.open(QIODevice::WriteOnly) && inc.write(text) == text.size() && inc.flush() ? 0 : 1;
}
