/*
 * Derives the fight panels' text, background and selection-frame colours from a visual style.
 * styleColors picks them per style, with fixed choices for some style names; otherwise it takes
 * whichever candidate style colour lies farthest from the panel colour. panelColors then moves the
 * selection colour until it contrasts enough with the chosen background, and GetSelectionColors
 * applies all of this to the active style. The remaining functions are colour helpers: an RGB
 * distance, a black/white text choice, a highlight tint, hex formatting and the WCAG contrast
 * ratio.
 */
#include "fight/fightercolors.h"

#include "platform/styles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace fight {

int colorDistance(const QColor &a, const QColor &b)
{
    // Sum of per-channel differences, ranging from 0 to 765; for example, pure red against pure
    // blue gives 255 + 0 + 255 = 510.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

QColor contrastColor(const QColor &c)
{
    // Weighted brightness decides the text colour; for example, mid grey (128,128,128) scores
    // exactly 128 and gets black.
    return 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue() >= 128 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor highlightColor(const QColor &c)
{
    if (c.red() >= 128)
        return QColor(255, 255, 0);
    // Dark colours are pushed towards red and dimmed; for example, (0,200,40) becomes (191,50,10).
    return QColor((c.red() + 765) / 4, c.green() / 4, c.blue() / 4);
}

QString colorToHtml(const QColor &c)
{
    // Uppercase RRGGBB without a leading sign; for example, (255,128,0) gives "FF8000".
    return QStringLiteral("%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

double contrastRatio(const QColor &a, const QColor &b)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](const QColor &c) {
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    // WCAG ratio from 1 (same luminance) to 21; black against white gives (1 + 0.05) / (0 + 0.05)
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor standOut(const QColor &c, const QColor &background, double ratio)
{
    // Lighten (+1) when white contrasts better with the background, otherwise darken (-1).
    const int direction = contrastRatio(Qt::white, background) >= contrastRatio(Qt::black, background) ? 1 : -1;
    // At the end of the scale the colour is white or black, whichever
    // stands out more: by more than 4.5 from any background.
    constexpr int kLumaSteps = 240;
    QColor result = c.toRgb();
    // Each step adjusts the original colour by n rather than the previous result. A colour that
    // already meets the ratio comes back unchanged.
    for (int n = 1; n <= kLumaSteps && contrastRatio(result, background) < ratio; ++n)
        result = platform::colorAdjustLuma(c, direction * n);
    return result;
}

namespace {

PanelColors styleColors(const QString &styleName)
{
    using namespace platform;
    const TCustomStyle *style = TStyleManager::find(styleName);
    if (!style)
        style = &StyleServices();
    const QString name = styleName.toLower();
    PanelColors c;

    c.sel = style->GetStyleColor(scButtonHot);
    if (name == QLatin1String("windows"))
        c.sel = colorFromBGR(0xA0F090);
    else if (name == QLatin1String("golden graphite"))
        c.sel = style->GetStyleColor(scGenericGradientBase);

    // These two styles keep their selection colour but get a fixed white background with black
    // text.
    if (name == QLatin1String("iceberg classico") || name == QLatin1String("emerald light slate")) {
        c.back = Qt::white;
        c.fore = Qt::black;
        return c;
    }
    TStyleColor chosen;
    if (name == QLatin1String("cobalt xemedia")) {
        chosen = scCategoryButtonsGradientBase;
    } else if (name == QLatin1String("cyan dusk")) {
        chosen = scCategoryButtonsGradientEnd;
    } else {
        // The candidate that stands out most from the panel colour; a later
        // one wins only when it is strictly farther away.
        const QColor panel = style->GetStyleColor(scPanel);
        chosen = scButtonDisabled;
        int best = colorDistance(style->GetStyleColor(chosen), panel);
        for (TStyleColor candidate : {scCategoryButtonsGradientBase, scHintGradientEnd, scToolBarGradientBase}) {
            const int d = colorDistance(style->GetStyleColor(candidate), panel);
            if (d > best) {
                best = d;
                chosen = candidate;
            }
        }
    }
    c.back = style->GetStyleColor(chosen);
    // Text colour follows the chosen background: the style's own font colour for the button and
    // category-button backgrounds, otherwise black or white by brightness.
    if (chosen == scButtonDisabled)
        c.fore = style->GetStyleFontColor(sfButtonTextNormal);
    else if (chosen == scCategoryButtonsGradientBase || chosen == scCategoryButtonsGradientEnd)
        c.fore = style->GetStyleFontColor(sfCatgeoryButtonsNormal);
    else
        c.fore = contrastColor(c.back);
    return c;
}

} // namespace

PanelColors panelColors(const QString &styleName)
{
    PanelColors c = styleColors(styleName);
    // This runs after the background is settled, because the selection frame must stand out
    // against that final background.
    c.sel = standOut(c.sel, c.back, kSelectionContrast);
    return c;
}

void GetSelectionColors(QColor &fore, QColor &back, QColor &sel)
{
    const PanelColors c = panelColors(platform::TStyleManager::activeStyleName());
    fore = c.fore;
    back = c.back;
    sel = c.sel;
}

} // namespace fight
