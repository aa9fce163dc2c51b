#pragma once

// The colours of the combatant panels: which foreground, background and
// selection colours a visual style gives them, and the colour routines the
// panel's labels use.

#include <QColor>
#include <QString>

namespace fight {

// |Ra - Rb| + |Ga - Gb| + |Ba - Bb|.
int colorDistance(const QColor &a, const QColor &b);
// Black on light colours (0.3 R + 0.59 G + 0.11 B >= 128), else white.
QColor contrastColor(const QColor &c);
// The colour of changed values on labels with the font colour c: yellow on
// light text (R >= 128), else a red mixed from the text colour (black gives
// red 191).
QColor highlightColor(const QColor &c);
// "RRGGBB" in upper-case hex.
QString colorToHtml(const QColor &c);

// The contrast ratio of two colours, 1 to 21, from their relative luminance
// (sRGB, as the accessibility guidelines define it).
double contrastRatio(const QColor &a, const QColor &b);
// The colour, its luminance moved in the hue-luminance-saturation model just
// far enough to stand out from the background by the ratio: lighter on a
// background that white stands out from better, else darker. A colour that
// stands out enough already comes back unchanged.
QColor standOut(const QColor &c, const QColor &background, double ratio);
// The contrast the selection frame keeps to the panel: what the parts of a
// control need to be told apart.
constexpr double kSelectionContrast = 3.0;

// The panels' colours under the active visual style: label text (fore),
// panel background (back) and selection frame (sel). The frame is the
// style's colour for it, made to stand out from the panel (a dark frame on a
// dark panel would hardly show which panel is selected).
struct PanelColors {
    QColor fore;
    QColor back;
    QColor sel;
};
PanelColors panelColors(const QString &styleName);
// The same, in the in-out form the fight tab calls: each argument receives
// its colour.
void GetSelectionColors(QColor &fore, QColor &back, QColor &sel);

} // namespace fight
