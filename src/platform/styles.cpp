/*
 * Builds the visual styles from the style table when first asked for, paints several controls in a
 * style's colours, and turns a style into a QPalette. Each table entry names a slot; its name is
 * matched against the colour, font-colour and system-colour name lists, which come from the same
 * X-macro lists as the arrays they index. TStyleManager holds a pointer to the active style, and
 * the first table style stands in before one is set. apply stores that pointer, installs
 * TavironStyle (Fusion with its own indicators and tool panels) once along with the style's
 * palette, then emits styleChanged, which the hook engine listens for. Colour helpers at the end
 * convert BGR integers and shift luminance on a 0 to 240 HLS scale.
 */
#include "styles.h"

#include "dialogs.h"
#include "errors.h"
#include "styletable.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Each name of a list becomes its string, in list order; styleColorName and its kin index these
// arrays by enum value, so they rely on that order.
#define TAVIRON_NAME_ENTRY(name) #name,
const char *const kColorNames[] = {TAVIRON_STYLE_COLORS(TAVIRON_NAME_ENTRY)};
const char *const kFontNames[] = {TAVIRON_STYLE_FONTS(TAVIRON_NAME_ENTRY)};
const char *const kSystemNames[] = {TAVIRON_SYSTEM_COLORS(TAVIRON_NAME_ENTRY)};
#undef TAVIRON_NAME_ENTRY

// Reads 0xRRGGBB: 0x102030 gives red 16, green 32, blue 48.
QColor rgb(unsigned v)
{
    return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Exact, case-sensitive linear search; -1 when the name is in no slot of the list.
template <size_t N>
int indexOf(const char *const (&names)[N], const char *name)
{
    for (size_t i = 0; i < N; ++i)
        if (qstrcmp(names[i], name) == 0)
            return int(i);
    return -1;
}

} // namespace

QString styleColorName(TStyleColor c)
{
    return QString::fromLatin1(kColorNames[c]);
}

QString styleFontName(TStyleFont f)
{
    return QString::fromLatin1(kFontNames[f]);
}

QString systemColorName(TSystemColor c)
{
    return QString::fromLatin1(kSystemNames[c]);
}

// ---- the styles, built once from the table -------------------------------

class StyleBuilder {
public:
    // An entry whose name is in no list, or any slot that no entry sets, leaves the style marked
    // incomplete; a name given twice keeps its last value.
    static std::unique_ptr<TCustomStyle> build(const styletable::Style &def)
    {
        auto s = std::make_unique<TCustomStyle>();
        s->m_name = QString::fromUtf8(def.name);
        s->m_system = def.system;
        s->m_dark = def.dark;
        s->m_indicator = {rgb(def.indicator.rim), rgb(def.indicator.fill), rgb(def.indicator.mark)};
        bool colorSet[StyleColorCount] = {};
        bool fontSet[StyleFontCount] = {};
        bool sysSet[SystemColorCount] = {};
        for (int i = 0; i < def.count; ++i) {
            const auto &e = def.entries[i];
            // Colours are tried before font colours and font colours before system colours, so a
            // name in more than one list fills only the first.
            if (int c = indexOf(kColorNames, e.name); c >= 0) {
                s->m_colors[c] = rgb(e.rgb);
                colorSet[c] = true;
            } else if (int f = indexOf(kFontNames, e.name); f >= 0) {
                s->m_fonts[f] = rgb(e.rgb);
                fontSet[f] = true;
            } else if (int y = indexOf(kSystemNames, e.name); y >= 0) {
                s->m_system_colors[y] = rgb(e.rgb);
                sysSet[y] = true;
            } else {
                s->m_complete = false; // a name nobody knows
            }
        }
        s->m_complete = s->m_complete && std::all_of(std::begin(colorSet), std::end(colorSet), [](bool b) { return b; })
                        && std::all_of(std::begin(fontSet), std::end(fontSet), [](bool b) { return b; })
                        && std::all_of(std::begin(sysSet), std::end(sysSet), [](bool b) { return b; });
        return s;
    }
};

namespace {

// The styles in the table's order, each built when it is first asked for:
// a start-up needs the unstyled look and the user's style only.
const TCustomStyle &styleAt(int i)
{
    // The vector is sized once to the table's count, and each slot stays empty until its style is
    // first asked for; i must lie in 0..styleCount()-1. Built styles are never freed, so the
    // pointers that find and m_active hold stay valid.
    static std::vector<std::unique_ptr<TCustomStyle>> built(static_cast<size_t>(styletable::styleCount()));
    std::unique_ptr<TCustomStyle> &s = built[size_t(i)];
    if (!s)
        s = StyleBuilder::build(styletable::styles()[i]);
    return *s;
}

} // namespace

// ---- elements -----------------------------------------------------------

ElementColors TCustomStyle::categoryButtonColors(CategoryButtonElement e) const
{
    // The system style gives an invalid fill, which drawCategoryButton takes as the sign to draw
    // nothing.
    if (m_system)
        return {};
    switch (e) {
    case CategoryButtonElement::Background:
        return {m_colors[scCategoryButtons], QColor(), QColor()};
    case CategoryButtonElement::ButtonNormal:
        return {m_colors[scCategoryButtonsGradientBase], m_fonts[sfCatgeoryButtonsNormal], m_colors[scBorder]};
    case CategoryButtonElement::ButtonHot:
        return {m_colors[scButtonHot], m_fonts[sfCatgeoryButtonsHot], m_colors[scBorder].lighter(125)};
    case CategoryButtonElement::ButtonSelected:
        // the rim takes the selected text's accent, so the selected button
        // stands out even where its fill is close to the others'
        return {m_colors[scButtonPressed], m_fonts[sfCatgeoryButtonsSelected], m_fonts[sfCatgeoryButtonsSelected]};
    }
    return {};
}

void TCustomStyle::drawCategoryButton(QPainter &p, const QRect &r, CategoryButtonElement e) const
{
    const ElementColors c = categoryButtonColors(e);
    // Nothing is painted for the system style, so the control's own look stays.
    if (!c.fill.isValid())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QColor top = c.fill;
    QColor bottom = c.fill;
    // Normal buttons use the table's two gradient colours; hot and selected ones get a slight
    // sheen around their fill (115% lighter and 110% darker on dark styles, 104% each way on light
    // ones); the background stays flat.
    if (e == CategoryButtonElement::ButtonNormal) {
        top = m_colors[scCategoryButtonsGradientBase];
        bottom = m_colors[scCategoryButtonsGradientEnd];
    } else if (e != CategoryButtonElement::Background) {
        top = c.fill.lighter(m_dark ? 115 : 104);
        bottom = c.fill.darker(m_dark ? 110 : 104);
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // The half-pixel inset puts a one-pixel pen on pixel centres inside r, so the rim is crisp and
    // not clipped at the right and bottom.
    const QRectF rf = QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(g);
    if (e == CategoryButtonElement::Background) {
        p.setPen(Qt::NoPen);
        p.drawRect(r);
    } else {
        p.setPen(QPen(c.border, 1));
        p.drawRoundedRect(rf, 3, 3);
    }
    p.restore();
}

void TCustomStyle::drawTrackBarTrack(QPainter &p, const QRect &r, bool vertical) const
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    p.save();
    // The system style takes groove and rim from the system colours, any other style from its own.
    const QColor groove = m_system ? m_system_colors[clWindow] : m_colors[scEdit];
    const QColor rim = m_system ? m_system_colors[clBtnShadow] : m_colors[scBorder];
    // The gradient runs across the track, left to right when vertical and top to bottom when
    // horizontal, starting 130% darker on dark styles and 112% on light ones, so the groove looks
    // sunken.
    QLinearGradient g(r.topLeft(), vertical ? r.topRight() : r.bottomLeft());
    g.setColorAt(0, groove.darker(m_dark ? 130 : 112));
    g.setColorAt(1, groove);
    p.setPen(QPen(rim, 1));
    p.setBrush(g);
    p.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

void TCustomStyle::drawTrackBarThumb(QPainter &p, const QRect &r, ThumbShape shape, ThumbState state) const
{
    if (r.width() <= 0 || r.height() <= 0)
        return;
    // int(state) indexes both arrays, so ThumbState's values must follow this order of normal,
    // hot, pressed and disabled.
    const TStyleColor fills[] = {scButtonNormal, scButtonHot, scButtonPressed, scButtonDisabled};
    const TSystemColor systemFills[] = {clBtnFace, clBtnHighlight, clBtnShadow, clBtnFace};
    const QColor fill = m_system ? m_system_colors[systemFills[int(state)]] : m_colors[fills[int(state)]];
    QColor rim = m_system ? m_system_colors[clBtnShadow].darker(130) : m_colors[scBorder];
    // Under the mouse or pressed, the rim brightens on dark styles and darkens on light ones, so
    // it stands out against either.
    if (state == ThumbState::Hot || state == ThumbState::Pressed)
        rim = m_dark ? rim.lighter(160) : rim.darker(130);

    // The point towards the ticks takes half the thumb's width (or height).
    const double l = r.left() + 0.5, t = r.top() + 0.5;
    const double rt = r.left() + r.width() - 0.5, b = r.top() + r.height() - 0.5;
    const double midX = (l + rt) / 2, midY = (t + b) / 2;
    // For a thumb 20 wide at x 0: l is 0.5 and rt 19.5, so tipH is 9.5; a Bottom thumb's sides end
    // 9.5 above b and meet in a point at x 10.
    const double tipH = (rt - l) / 2, tipV = (b - t) / 2;
    QPainterPath path;
    switch (shape) {
    case ThumbShape::Bottom:
        path.moveTo(l, t);
        path.lineTo(rt, t);
        path.lineTo(rt, b - tipH);
        path.lineTo(midX, b);
        path.lineTo(l, b - tipH);
        break;
    case ThumbShape::Top:
        path.moveTo(midX, t);
        path.lineTo(rt, t + tipH);
        path.lineTo(rt, b);
        path.lineTo(l, b);
        path.lineTo(l, t + tipH);
        break;
    case ThumbShape::Left:
        path.moveTo(l, midY);
        path.lineTo(l + tipV, t);
        path.lineTo(rt, t);
        path.lineTo(rt, b);
        path.lineTo(l + tipV, b);
        break;
    case ThumbShape::Right:
        path.moveTo(l, t);
        path.lineTo(rt - tipV, t);
        path.lineTo(rt, midY);
        path.lineTo(rt - tipV, b);
        path.lineTo(l, b);
        break;
    case ThumbShape::Plain:
    // Plain and Vertical share a rounded rectangle; they differ only in the direction of the
    // gradient.
    case ThumbShape::Vertical:
        path.addRoundedRect(QRectF(l, t, rt - l, b - t), 2, 2);
        break;
    }
    path.closeSubpath();

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const bool vertical = shape == ThumbShape::Left || shape == ThumbShape::Right || shape == ThumbShape::Vertical;
    QLinearGradient g(r.topLeft(), vertical ? r.topRight() : r.bottomLeft());
    g.setColorAt(0, fill.lighter(m_dark ? 125 : 106));
    g.setColorAt(1, fill.darker(m_dark ? 105 : 106));
    p.setPen(QPen(rim, 1));
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

QPalette TCustomStyle::palette() const
{
    if (m_system) {
        // Fusion's own light palette.
        static const QPalette base = [] {
            std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
            return fusion ? fusion->standardPalette() : QPalette();
        }();
        return base;
    }
    QPalette pal;
    // both sets the Active and Inactive groups and leaves Disabled to the line after it; all sets
    // every group at once.
    auto both = [&](QPalette::ColorRole role, const QColor &c) {
        pal.setColor(QPalette::Active, role, c);
        pal.setColor(QPalette::Inactive, role, c);
    };
    auto all = [&](QPalette::ColorRole role, const QColor &c) { pal.setColor(QPalette::All, role, c); };

    all(QPalette::Window, m_colors[scWindow]);
    both(QPalette::WindowText, m_fonts[sfWindowTextNormal]);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, m_fonts[sfWindowTextDisabled]);
    both(QPalette::Base, m_colors[scEdit]);
    pal.setColor(QPalette::Disabled, QPalette::Base, m_colors[scEditDisabled]);
    all(QPalette::AlternateBase, m_colors[scListBox].lighter(m_dark ? 112 : 97));
    both(QPalette::Text, m_fonts[sfEditBoxTextNormal]);
    pal.setColor(QPalette::Disabled, QPalette::Text, m_fonts[sfEditBoxTextDisabled]);
    both(QPalette::Button, m_colors[scButtonNormal]);
    pal.setColor(QPalette::Disabled, QPalette::Button, m_colors[scButtonDisabled]);
    both(QPalette::ButtonText, m_fonts[sfButtonTextNormal]);
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, m_fonts[sfButtonTextDisabled]);
    all(QPalette::BrightText, m_fonts[sfButtonTextHot]);
    all(QPalette::Light, m_system_colors[clBtnHighlight]);
    all(QPalette::Midlight, m_colors[scButtonHot]);
    all(QPalette::Mid, m_colors[scBorder]);
    all(QPalette::Dark, m_system_colors[clBtnShadow]);
    // Dark styles take pure black for the shadow; light ones take the system button shadow
    // darkened to 150%.
    all(QPalette::Shadow, m_dark ? QColor(0, 0, 0) : m_system_colors[clBtnShadow].darker(150));
    both(QPalette::Highlight, m_system_colors[clHighlight]);
    pal.setColor(QPalette::Disabled, QPalette::Highlight, m_colors[scButtonDisabled]);
    all(QPalette::HighlightedText, m_system_colors[clHighlightText]);
    all(QPalette::ToolTipBase, m_system_colors[clInfoBk]);
    all(QPalette::ToolTipText, m_fonts[sfHintTextNormal]);
    all(QPalette::PlaceholderText, m_fonts[sfEditBoxTextDisabled]);
    // On dark styles links take the hot button colour lightened (160%, and 140% once visited); on
    // light ones they take the highlight colour.
    all(QPalette::Link, m_dark ? m_colors[scButtonHot].lighter(160) : m_system_colors[clHighlight]);
    all(QPalette::LinkVisited, m_dark ? m_colors[scButtonHot].lighter(140) : m_system_colors[clHighlight].darker(120));
    return pal;
}

// ---- the look of Qt's widgets --------------------------------------------

namespace {

// Per channel, a straight mix rounded to whole values, with alpha dropped: a red of 200 towards
// 100 at 0.2 gives 200 + (100 - 200) * 0.2 = 180.
QColor mixed(const QColor &a, const QColor &b, qreal towardsB)
{
    auto mix = [&](int x, int y) { return qRound(x + (y - x) * towardsB); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// Fusion with the active style's palette, and radio and check indicators of
// our own: Fusion draws their rim from the window colour made darker, which
// vanishes on dark panels.
class TavironStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style; the object name is how apply tells whether
    // this style is already installed.
    TavironStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
        setObjectName(QStringLiteral("TavironStyle"));
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // Every radio and check indicator is drawn here, whichever widget asks, from the active
        // style's indicator colours.
        if (element == PE_IndicatorRadioButton || element == PE_IndicatorCheckBox) {
            drawIndicator(element == PE_IndicatorRadioButton, option, painter);
            return;
        }
        // When drawToolPanel declines, Fusion draws the panel as usual.
        if (element == PE_PanelButtonTool && drawToolPanel(option, painter))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // The panel of a tool button (the speed buttons under the grey styles):
    // the style's hot colour under the mouse, its pressed colour with an
    // accent rim while held or down, its normal colour when not flat.
    static bool drawToolPanel(const QStyleOption *option, QPainter *p)
    {
        const TCustomStyle &s = TStyleManager::activeStyle();
        const State st = option->state;
        QColor fill, rim;
        // Disabled buttons get a panel only when raised or checked; flat disabled ones are left to
        // Fusion.
        if (!(st & State_Enabled)) {
            if (!(st & (State_Raised | State_On)))
                return false;
            fill = s.GetStyleColor(scButtonDisabled);
            rim = s.GetStyleColor(scBorder);
        } else if (st & (State_Sunken | State_On)) {
            fill = s.GetStyleColor(scButtonPressed);
            rim = s.GetStyleFontColor(sfButtonTextPressed);
        } else if (st & State_MouseOver) {
            fill = s.GetStyleColor(scButtonHot);
            rim = s.GetStyleColor(scBorder);
        } else if (st & State_Raised) {
            fill = s.GetStyleColor(scButtonNormal);
            rim = s.GetStyleColor(scBorder);
        } else {
            return false;
        }
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(QPen(rim, 1));
        p->setBrush(fill);
        p->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        p->restore();
        return true;
    }

    static void drawIndicator(bool radio, const QStyleOption *option, QPainter *p)
    {
        const IndicatorColors &look = TStyleManager::activeStyle().indicatorColors();
        const QColor background = option->palette.color(QPalette::Window);
        const bool enabled = option->state & State_Enabled;
        // Under the mouse an enabled indicator's rim takes the mark colour.
        QColor rim = enabled && (option->state & State_MouseOver) ? look.mark : look.rim;
        QColor fill = look.fill;
        QColor mark = look.mark;
        // While pressed, the fill moves a fifth of the way towards the mark.
        if (enabled && (option->state & State_Sunken))
            fill = mixed(fill, mark, 0.2);
        // Disabled indicators fade every colour halfway into the window background.
        if (!enabled) {
            rim = mixed(rim, background, 0.5);
            fill = mixed(fill, background, 0.5);
            mark = mixed(mark, background, 0.5);
        }

        // The indicator is a square centred in the option's rect: a 20 by 16 rect at 0,0 gives
        // side 16 and a box starting at x 2.
        const int side = qMin(option->rect.width(), option->rect.height());
        const QRect box(option->rect.x() + (option->rect.width() - side) / 2,
                        option->rect.y() + (option->rect.height() - side) / 2, side, side);
        p->save();
        p->setRenderHint(QPainter::Antialiasing, true);
        p->setPen(Qt::NoPen);
        if (radio) {
            const QRectF outer(box);
            p->setBrush(rim);
            p->drawEllipse(outer);
            p->setBrush(fill);
            // The 1.6 inset leaves a ring of the rim colour around the fill.
            p->drawEllipse(outer.adjusted(1.6, 1.6, -1.6, -1.6));
            if (option->state & State_On) {
                // The dot is inset by 27% of the side on each edge: side 16 gives an inset of 4.32
                // and a dot about 7.4 across.
                const qreal inset = side * 0.27;
                p->setBrush(mark);
                p->drawEllipse(outer.adjusted(inset, inset, -inset, -inset));
            }
        } else {
            // A crisp one-pixel rim and a tick of two-pixel strokes.
            p->fillRect(box, rim);
            p->fillRect(box.adjusted(1, 1, -1, -1), fill);
            // The mark area is the box less 3 on each edge: a 16 box gives a 10 by 10 area at 3,3.
            const QRectF in = QRectF(box).adjusted(3, 3, -3, -3);
            if (option->state & State_On) {
                QPainterPath tick;
                // The tick starts 55% down the left edge, dips to the bottom at 38% of the width
                // and rises to the top right corner.
                tick.moveTo(in.left(), in.top() + in.height() * 0.55);
                tick.lineTo(in.left() + in.width() * 0.38, in.bottom());
                tick.lineTo(in.right(), in.top());
                p->setPen(QPen(mark, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p->setBrush(Qt::NoBrush);
                p->drawPath(tick);
            } else if (option->state & State_NoChange) {
                p->fillRect(QRectF(in.left(), in.center().y() - 1, in.width(), 2), mark);
            }
        }
        p->restore();
    }
};

} // namespace

// ---- the manager --------------------------------------------------------

TStyleManager &TStyleManager::instance()
{
    static TStyleManager *manager = new TStyleManager; // lives until the program ends
    return *manager;
}

QStringList TStyleManager::styleNames()
{
    QStringList names;
    for (int i = 0; i < styletable::styleCount(); ++i)
        names.append(QString::fromUtf8(styletable::styles()[i].name));
    return names;
}

// Names match without regard to case and the first match in table order wins; the pointer refers
// to styleAt's storage, which stays valid.
const TCustomStyle *TStyleManager::find(const QString &name)
{
    for (int i = 0; i < styletable::styleCount(); ++i)
        if (QString::fromUtf8(styletable::styles()[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return &styleAt(i);
    return nullptr;
}

const TCustomStyle &TStyleManager::activeStyle()
{
    const TStyleManager &m = instance();
    // Before any style has been set, the first style of the table stands in.
    return m.m_active ? *m.m_active : styleAt(0);
}

QString TStyleManager::activeStyleName()
{
    return activeStyle().name();
}

bool TStyleManager::isCustomStyleActive()
{
    // False under the system style, which makes the hook engine attach nothing.
    return !activeStyle().isSystemStyle();
}

void TStyleManager::setStyle(const QString &name)
{
    const TCustomStyle *s = find(name);
    // An unknown name throws EStyleError and leaves the active style as it was.
    if (!s)
        throw EStyleError(QStringLiteral("Der Stil \"%1\" wurde nicht gefunden.").arg(name));
    instance().apply(*s);
}

bool TStyleManager::trySetStyle(const QString &name)
{
    // Only EStyleError becomes an error dialog and false; any other exception passes on to the
    // caller.
    try {
        setStyle(name);
        return true;
    } catch (const EStyleError &e) {
        dialogs::messageDlg(e.message(), dialogs::MsgType::Error, dialogs::mbOK);
        return false;
    }
}

void TStyleManager::apply(const TCustomStyle &style)
{
    // The pointer is set before styleChanged is emitted, so listeners such as the hook engine
    // already see the new style.
    m_active = &style;
    // Without a QApplication (a console run) no style or palette is set, but the signal still goes
    // out.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // TavironStyle is installed only once; later switches change only the palette, which it
        // reads from the active style.
        if (QApplication::style()->objectName() != u"TavironStyle")
            QApplication::setStyle(new TavironStyle);
        const QPalette pal = style.palette();
        QApplication::setPalette(pal);
        // Tooltips keep a palette of their own, so it is set apart from the application's.
        QToolTip::setPalette(pal);
    }
    emit styleChanged();
}

// ---- colour helpers -----------------------------------------------------

QColor colorFromBGR(quint32 bgr)
{
    // The low byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

quint32 colorToBGR(const QColor &c)
{
    // The inverse of colorFromBGR, with alpha dropped and the top byte left 0.
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

namespace {

// Hue, luminance and saturation run from 0 to 240, channels from 0 to 255.
constexpr int HLSMAX = 240;
constexpr int RGBMAX = 255;

void rgbToHls(const QColor &c, int &h, int &l, int &s)
{
    const int r = c.red(), g = c.green(), b = c.blue();
    const int cMax = std::max({r, g, b});
    const int cMin = std::min({r, g, b});
    // Adding RGBMAX before the division rounds: white gives (510 * 240 + 255) / 510, which is 240.
    l = ((cMax + cMin) * HLSMAX + RGBMAX) / (2 * RGBMAX);
    // A grey has no saturation, and its hue is set to 160, two thirds of the scale;
    // colorAdjustLuma keeps it, and it does not change the colour.
    if (cMax == cMin) {
        s = 0;
        h = HLSMAX * 2 / 3;
        return;
    }
    // Saturation divides by max plus min in the darker half and by its distance from 510 in the
    // lighter half; half the divisor is added to round.
    if (l <= HLSMAX / 2)
        s = ((cMax - cMin) * HLSMAX + (cMax + cMin) / 2) / (cMax + cMin);
    else
        s = ((cMax - cMin) * HLSMAX + (2 * RGBMAX - cMax - cMin) / 2) / (2 * RGBMAX - cMax - cMin);
    // The distance of each channel from the largest, scaled to 40 (a sixth of the hue scale) and
    // rounded; the divisor is never zero because greys returned above.
    const int rd = ((cMax - r) * (HLSMAX / 6) + (cMax - cMin) / 2) / (cMax - cMin);
    const int gd = ((cMax - g) * (HLSMAX / 6) + (cMax - cMin) / 2) / (cMax - cMin);
    const int bd = ((cMax - b) * (HLSMAX / 6) + (cMax - cMin) / 2) / (cMax - cMin);
    // The largest channel picks the sector: red centres on 0, green on 80, blue on 160.
    if (r == cMax)
        h = bd - gd;
    else if (g == cMax)
        h = HLSMAX / 3 + rd - bd;
    else
        h = 2 * HLSMAX / 3 + gd - rd;
    // Wraps the hue back into 0..240.
    if (h < 0)
        h += HLSMAX;
    if (h > HLSMAX)
        h -= HLSMAX;
}

// Piecewise channel level over the hue: rising from n1 to n2 in the first sixth, n2 up to half,
// falling back to n1 by two thirds, then n1.
int hueToRgb(int n1, int n2, int hue)
{
    if (hue < 0)
        hue += HLSMAX;
    if (hue > HLSMAX)
        hue -= HLSMAX;
    if (hue < HLSMAX / 6)
        return n1 + (((n2 - n1) * hue + HLSMAX / 12) / (HLSMAX / 6));
    if (hue < HLSMAX / 2)
        return n2;
    if (hue < HLSMAX * 2 / 3)
        return n1 + (((n2 - n1) * (HLSMAX * 2 / 3 - hue) + HLSMAX / 12) / (HLSMAX / 6));
    return n1;
}

QColor hlsToRgb(int h, int l, int s)
{
    // Without saturation the colour is grey: a luminance of 120 gives 120 * 255 / 240, which is
    // 127 for each channel.
    if (s == 0) {
        const int v = l * RGBMAX / HLSMAX;
        return QColor(v, v, v);
    }
    int m2;
    // m2 is the top of the channel range and m1 its bottom, placed so that they average to the
    // luminance.
    if (l <= HLSMAX / 2)
        m2 = (l * (HLSMAX + s) + HLSMAX / 2) / HLSMAX;
    else
        m2 = l + s - (l * s + HLSMAX / 2) / HLSMAX;
    const int m1 = 2 * l - m2;
    auto channel = [&](int hue) {
        return std::clamp((hueToRgb(m1, m2, hue) * RGBMAX + HLSMAX / 2) / HLSMAX, 0, 255);
    };
    // Red and blue are read a third of the hue scale (80) on either side of green.
    return QColor(channel(h + HLSMAX / 3), channel(h), channel(h - HLSMAX / 3));
}

} // namespace

// Adds n to the luminance on the 0..240 scale, clamped, and keeps hue and saturation: n of 24
// brightens by a tenth of the scale, and a negative n darkens.
QColor colorAdjustLuma(const QColor &c, int n)
{
    int h, l, s;
    rgbToHls(c, h, l, s);
    return hlsToRgb(h, std::clamp(l + n, 0, HLSMAX), s);
}

} // namespace platform
