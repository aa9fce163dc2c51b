#pragma once

#include <QImage>
#include <QtGlobal>

// Makes the glyph of a disabled button: an image without alpha channel first
// gets one (fully opaque), then every pixel's alpha is halved. Palette
// images stay as they are.
void HalvePngAlpha(QImage &png);

// Colours here are colour values the Windows way (COLORREF): red in the lowest
// byte, then green, then blue ($BBGGRR).

// Black ($000000) on a light background, white ($FFFFFF) on a dark one.
quint32 TextColorFor(quint32 c);
// The grey of a disabled text on that background: $808080 on light,
// $C0C0C0 on dark.
quint32 DisabledTextColorFor(quint32 c);
// How far the colour is from grey: the sum of the three channels' distances
// from their mean.
int ColorSaturation(quint32 c);
