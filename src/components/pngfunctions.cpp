#include "pngfunctions.h"

#include <cstdlib>

namespace {

// 0.3 red + 0.59 green + 0.11 blue is light at 128 or more; worked out in
// hundredths so that a grey of 128 is exactly 128.
bool isLight(quint32 c)
{
    const int r = c & 0xFF;
    const int g = (c >> 8) & 0xFF;
    const int b = (c >> 16) & 0xFF;
    return 30 * r + 59 * g + 11 * b >= 12800;
}

bool isPaletteImage(QImage::Format f)
{
    return f == QImage::Format_Indexed8 || f == QImage::Format_Mono || f == QImage::Format_MonoLSB;
}

} // namespace

void HalvePngAlpha(QImage &png)
{
    if (png.isNull() || isPaletteImage(png.format()))
        return;
    // Greyscale and RGB images without alpha get an opaque alpha channel;
    // premultiplied or deeper formats are brought to plain 8-bit alpha.
    if (png.format() != QImage::Format_ARGB32)
        png = png.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < png.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(png.scanLine(y));
        for (int x = 0; x < png.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) >> 1);
    }
}

quint32 TextColorFor(quint32 c)
{
    return isLight(c) ? 0x000000 : 0xFFFFFF;
}

quint32 DisabledTextColorFor(quint32 c)
{
    return isLight(c) ? 0x808080 : 0xC0C0C0;
}

int ColorSaturation(quint32 c)
{
    const int r = c & 0xFF;
    const int g = (c >> 8) & 0xFF;
    const int b = (c >> 16) & 0xFF;
    const int m = (r + g + b) / 3;
    return std::abs(r - m) + std::abs(g - m) + std::abs(b - m);
}
