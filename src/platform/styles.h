#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

class QPainter;
class QRect;

namespace platform {

// The named colours of a visual style (the names the controls ask for).
#define TAVIRON_STYLE_COLORS(X)                                                                          \
    X(scBorder) X(scButtonDisabled) X(scButtonFocused) X(scButtonHot) X(scButtonNormal) X(scButtonPressed) \
    X(scCategoryButtons) X(scCategoryButtonsGradientBase) X(scCategoryButtonsGradientEnd)                \
    X(scCategoryPanelGroup) X(scComboBox) X(scComboBoxDisabled) X(scEdit) X(scEditDisabled) X(scGrid)    \
    X(scGenericBackground) X(scGenericGradientBase) X(scGenericGradientEnd) X(scHintGradientBase)        \
    X(scHintGradientEnd) X(scListBox) X(scListBoxDisabled) X(scListView) X(scPanel) X(scPanelDisabled)   \
    X(scSplitter) X(scToolBarGradientBase) X(scToolBarGradientEnd) X(scTreeView) X(scWindow)

// The named font colours of a visual style ("Catgeory" is spelt as the name is given).
#define TAVIRON_STYLE_FONTS(X)                                                                           \
    X(sfButtonTextDisabled) X(sfButtonTextFocused) X(sfButtonTextHot) X(sfButtonTextNormal)              \
    X(sfButtonTextPressed) X(sfCaptionTextInactive) X(sfCaptionTextNormal) X(sfCatgeoryButtonsNormal)     \
    X(sfCatgeoryButtonsHot) X(sfCatgeoryButtonsSelected) X(sfCheckBoxTextDisabled) X(sfCheckBoxTextNormal) \
    X(sfComboBoxItemDisabled) X(sfComboBoxItemNormal) X(sfComboBoxItemSelected) X(sfEditBoxTextDisabled) \
    X(sfEditBoxTextFocused) X(sfEditBoxTextHot) X(sfEditBoxTextNormal) X(sfEditBoxTextSelected)          \
    X(sfGroupBoxTextDisabled) X(sfGroupBoxTextNormal) X(sfHintTextNormal) X(sfListItemTextDisabled)     \
    X(sfListItemTextFocused) X(sfListItemTextHot) X(sfListItemTextNormal) X(sfListItemTextSelected)      \
    X(sfPanelTextDisabled) X(sfPanelTextNormal) X(sfRadioButtonTextDisabled) X(sfRadioButtonTextNormal)  \
    X(sfTabTextActiveNormal) X(sfTabTextInactiveNormal) X(sfTextLabelDisabled) X(sfTextLabelNormal)      \
    X(sfWindowTextDisabled) X(sfWindowTextNormal)

// The system colours as the active style maps them.
#define TAVIRON_SYSTEM_COLORS(X)                                                                         \
    X(clBtnFace) X(clBtnHighlight) X(clBtnShadow) X(clBtnText) X(clGrayText) X(clHighlight)             \
    X(clHighlightText) X(clInfoBk) X(clInfoText) X(clWindow) X(clWindowText)

#define TAVIRON_ENUM_ENTRY(name) name,
enum TStyleColor { TAVIRON_STYLE_COLORS(TAVIRON_ENUM_ENTRY) StyleColorCount };
enum TStyleFont { TAVIRON_STYLE_FONTS(TAVIRON_ENUM_ENTRY) StyleFontCount };
enum TSystemColor { TAVIRON_SYSTEM_COLORS(TAVIRON_ENUM_ENTRY) SystemColorCount };
#undef TAVIRON_ENUM_ENTRY

QString styleColorName(TStyleColor c);
QString styleFontName(TStyleFont f);
QString systemColorName(TSystemColor c);

// The category buttons' style elements.
enum class CategoryButtonElement { Background, ButtonNormal, ButtonHot, ButtonSelected };

// The track bar's style elements: the track, and the thumb in its shapes
// (pointing at the ticks below, above, left or right of the track, or plain
// where ticks stand on both sides) and states.
enum class ThumbShape { Plain, Bottom, Top, Left, Right, Vertical };
enum class ThumbState { Normal, Hot, Pressed, Disabled };

// What a style element reports; an invalid colour means "none" (clNone).
struct ElementColors {
    QColor fill;
    QColor text;
    QColor border;
};

// The colours of radio and check indicators.
struct IndicatorColors {
    QColor rim;
    QColor fill;
    QColor mark;
};

// One visual style: a table of named colours and the looks drawn from them.
class TCustomStyle {
public:
    const QString &name() const { return m_name; }
    // The unstyled Windows look ("Windows").
    bool isSystemStyle() const { return m_system; }
    bool isDark() const { return m_dark; }

    QColor GetStyleColor(TStyleColor c) const { return m_colors[c]; }
    QColor GetStyleFontColor(TStyleFont f) const { return m_fonts[f]; }
    QColor GetSystemColor(TSystemColor c) const { return m_system_colors[c]; }

    // The colours of a category-buttons element; all none under the system style.
    ElementColors categoryButtonColors(CategoryButtonElement e) const;
    // Draws a category button element into the rectangle.
    void drawCategoryButton(QPainter &p, const QRect &r, CategoryButtonElement e) const;

    // Draws the track bar's track (the groove the thumb runs in) and its thumb.
    void drawTrackBarTrack(QPainter &p, const QRect &r, bool vertical) const;
    void drawTrackBarThumb(QPainter &p, const QRect &r, ThumbShape shape, ThumbState state) const;

    // The palette Qt's widgets are drawn with under this style.
    QPalette palette() const;

    // Radio and check indicators: rim, inside and checked mark.
    const IndicatorColors &indicatorColors() const { return m_indicator; }

    // Whether every named colour and font colour has a value (the table is complete).
    bool isComplete() const { return m_complete; }

private:
    friend class TStyleManager;
    friend class StyleBuilder;
    QString m_name;
    bool m_system = false;
    bool m_dark = false;
    bool m_complete = true;
    QColor m_colors[StyleColorCount];
    QColor m_fonts[StyleFontCount];
    QColor m_system_colors[SystemColorCount];
    IndicatorColors m_indicator;
};

// The style manager: knows the built-in styles, switches the application's
// look, and tells its listeners (the styleChanged signal of instance()).
class TStyleManager : public QObject {
    Q_OBJECT
public:
    static TStyleManager &instance();

    // All style names, "Windows" included, in table order.
    static QStringList styleNames();
    // The style of that name, compared without regard to case; nullptr when unknown.
    static const TCustomStyle *find(const QString &name);

    // Switches to the style; raises EStyleError for a name it does not know,
    // leaving the active style as it was.
    static void setStyle(const QString &name);
    // Like setStyle, but shows the error message itself and returns false.
    static bool trySetStyle(const QString &name);

    static const TCustomStyle &activeStyle();
    static QString activeStyleName();
    // True when a style other than the system style ("Windows") is active.
    static bool isCustomStyleActive();

signals:
    void styleChanged();

private:
    TStyleManager() = default;
    void apply(const TCustomStyle &style);
    const TCustomStyle *m_active = nullptr;
};

// The active style, as the controls read it.
inline const TCustomStyle &StyleServices() { return TStyleManager::activeStyle(); }

// Colour helpers the controls share.
// A colour given the Windows way (COLORREF, $BBGGRR) as a QColor.
QColor colorFromBGR(quint32 bgr);
quint32 colorToBGR(const QColor &c);
// The colour with its luminance in the hue-luminance-saturation model (0..240)
// moved by n: shadow(c, n) with a negative n darkens, highlight(c, n) lightens.
QColor colorAdjustLuma(const QColor &c, int n);

} // namespace platform
