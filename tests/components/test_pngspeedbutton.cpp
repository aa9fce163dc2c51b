/*
 * Tests the PNG speed buttons and the colour routines they paint with. A parameterised suite
 * checks the text colour, disabled-text colour and saturation picked for a background, and a plain
 * test checks how alpha is halved for each image format. The fixture drives buttons through
 * normal, hot, held, down and disabled states under named styles and reads back grabbed pixels.
 * Styles are global, so the fixture's TearDown puts the Windows style back after each of its
 * tests. Hot and held states come only from sent enter and leave events and real mouse presses,
 * taken in that order before each grab.
 */
#include "components/pngfunctions.h"
#include "components/pngspeedbutton.h"
#include "platform/styles.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "testsupport.h"
#include "widgettestsupport.h"

using namespace platform;

namespace {

// ---- colour routines and the disabled glyph ------------------------------

struct ColorCase {
    // Background as a $BBGGRR value, the byte order the note in the instantiation spells out; the
    // other three fields are the results expected for it.
    quint32 color;
    quint32 text;
    quint32 disabledText;
    // Summed distance of each channel from the channel mean: for pure red the mean is 85, so 170 +
    // 85 + 85 = 340.
    int saturation;
};

std::ostream &operator<<(std::ostream &os, const ColorCase &c)
{
    return os << std::hex << "$" << c.color;
}

// Parameterised over ColorCase so every background runs the same three checks.
class ColorRoutinesTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorRoutinesTest, FollowLuminanceAndDistanceFromGrey)
{
    const ColorCase c = GetParam();
    // Black text on light backgrounds and white on dark ones; the 808080 and 7F7F7F cases pin the
    // split between grey 128 and 127.
    EXPECT_EQ(TextColorFor(c.color), c.text);
    // The disabled colour follows the same light and dark split as the text colour, with one fixed
    // grey for each side.
    EXPECT_EQ(DisabledTextColorFor(c.color), c.disabledText);
    EXPECT_EQ(ColorSaturation(c.color), c.saturation);
}

// Worked case $783C1E: red 30, green 60, blue 120 have mean 70, so saturation is 40 + 10 + 50 =
// 100. Its luminance, with the weights that 76.5 and 150.45 imply (0.3 and 0.59 of 255), stays far
// below 128, so its text is white.
INSTANTIATE_TEST_SUITE_P(
    Colors, ColorRoutinesTest,
    ::testing::Values(ColorCase{0xFFFFFF, 0x000000, 0x808080, 0}, ColorCase{0x000000, 0xFFFFFF, 0xC0C0C0, 0},
                      // pure red: luminance 76.5; saturation |255-85| + 85 + 85
                      ColorCase{0x0000FF, 0xFFFFFF, 0xC0C0C0, 340},
                      // pure green: luminance 150.45
                      ColorCase{0x00FF00, 0x000000, 0x808080, 340},
                      // the threshold: grey 128 is light, 127 dark
                      ColorCase{0x808080, 0x000000, 0x808080, 0}, ColorCase{0x7F7F7F, 0xFFFFFF, 0xC0C0C0, 0},
                      // byte order: $BBGGRR, so $783C1E is red 30, green 60, blue 120
                      ColorCase{0x783C1E, 0xFFFFFF, 0xC0C0C0, 100}, ColorCase{0xD2D2D2, 0x000000, 0x808080, 0}));

TEST(HalvePngAlpha, HalvesAlphaAndGivesOpaqueImagesAnAlphaChannel)
{
    // An opaque RGB32 image gains an alpha channel; full alpha 255 halves to 127, so the halving
    // rounds down.
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.setPixel(0, 0, qRgb(10, 20, 30));
    rgb.setPixel(1, 0, qRgb(200, 100, 50));
    HalvePngAlpha(rgb);
    EXPECT_TRUE(rgb.hasAlphaChannel());
    EXPECT_EQ(rgb.pixel(0, 0), qRgba(10, 20, 30, 127));
    EXPECT_EQ(rgb.pixel(1, 0), qRgba(200, 100, 50, 127));

    // Greyscale is converted as well: grey 90 becomes equal red, green and blue at half alpha.
    QImage grey(1, 1, QImage::Format_Grayscale8);
    grey.fill(90);
    HalvePngAlpha(grey);
    EXPECT_EQ(grey.pixel(0, 0), qRgba(90, 90, 90, 127));

    // 201 halves to 100 and 0 stays 0, the same rounding down as above.
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.setPixel(0, 0, qRgba(40, 50, 60, 201));
    argb.setPixel(1, 0, qRgba(40, 50, 60, 0));
    HalvePngAlpha(argb);
    EXPECT_EQ(argb.pixel(0, 0), qRgba(40, 50, 60, 100));
    EXPECT_EQ(qAlpha(argb.pixel(1, 0)), 0);

    // An indexed image keeps its format and its palette alpha of 200, so palette images are left
    // as they were.
    QImage palette(1, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(1, 2, 3, 200)});
    palette.fill(0);
    HalvePngAlpha(palette);
    EXPECT_EQ(palette.format(), QImage::Format_Indexed8);
    EXPECT_EQ(palette.pixel(0, 0), qRgba(1, 2, 3, 200));
}

// ---- painting -------------------------------------------------------------

class SpeedButtonTest : public ::testing::Test {
protected:
    // Every test of this fixture may switch the global style. Resetting it keeps later tests that
    // rely on the Windows style, such as the vertical grey test, from inheriting the last one.
    void TearDown() override { TStyleManager::setStyle(QStringLiteral("Windows")); }

    // Grabs the whole widget on each call, so the result reflects the state after the last event
    // sent.
    static QColor pixel(QWidget &w, int x, int y) { return w.grab().toImage().pixelColor(x, y); }
    static void enter(QWidget &w)
    {
        // Local, window and screen positions are all (4,4), which lies inside every button size
        // used here.
        QEnterEvent e(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QApplication::sendEvent(&w, &e);
    }
    static void leave(QWidget &w)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&w, &e);
    }
    // Read afresh on each call, so it gives the colours of whichever style was set last.
    static QColor style(TStyleColor c) { return StyleServices().GetStyleColor(c); }
};

// Fill in the middle and rim at the middle of the left edge, for each state.
struct StateLook {
    QColor fill;
    QColor rim;
};

TEST_F(SpeedButtonTest, ColourfulStylePaintsARoundedRectanglePerState)
{
    // Saturation above 50 selects the colourful painting; the grey-style test asserts the other
    // side of that same line.
    TStyleManager::setStyle(QStringLiteral("Cobalt XEMedia"));
    ASSERT_GT(ColorSaturation(colorToBGR(style(scButtonNormal))), 50);
    TPngSpeedButton b;
    b.resize(32, 32);
    auto look = [&] { return StateLook{pixel(b, 16, 16), pixel(b, 1, 16)}; };

    StateLook l = look();
    EXPECT_EQ(l.fill, style(scHintGradientEnd));
    EXPECT_EQ(l.rim, style(scHintGradientEnd));
    EXPECT_NE(pixel(b, 0, 16), style(scHintGradientEnd)); // 1 pixel left free

    enter(b);
    l = look();
    EXPECT_EQ(l.fill, style(scButtonNormal));
    EXPECT_EQ(l.rim, style(scButtonNormal));

    // Held: the fill turns to the gradient base while the rim keeps the gradient end.
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(16, 16));
    l = look();
    EXPECT_EQ(l.fill, style(scHintGradientBase));
    EXPECT_EQ(l.rim, style(scHintGradientEnd));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(16, 16));
    leave(b);

    // A grouped button can stay down, and down paints the same fill as held.
    b.SetGroupIndex(1);
    b.SetDown(true);
    EXPECT_EQ(look().fill, style(scHintGradientBase));

    // AllowAllUp lets the button go back up, so the disabled look is checked without the down
    // fill; disabled paints like normal.
    b.SetAllowAllUp(true);
    b.SetDown(false);
    b.setEnabled(false);
    l = look();
    EXPECT_EQ(l.fill, style(scHintGradientEnd));
    EXPECT_EQ(l.rim, style(scHintGradientEnd));
}

TEST_F(SpeedButtonTest, GreyStyleLooksLikeTheFlatButtonOfWindows)
{
    TStyleManager::setStyle(QStringLiteral("Golden Graphite 2"));
    ASSERT_LE(ColorSaturation(colorToBGR(style(scButtonNormal))), 50);
    QWidget parent;
    parent.resize(40, 40);
    auto *b = new TPngSpeedButton(&parent);
    b->setGeometry(4, 4, 32, 32);

    // Not hot: no frame, the parent shows through; hot: the frame Windows draws.
    const QColor background = parent.palette().color(QPalette::Window);
    // The parent's grab includes the button placed at (4,4), so (20,20) is the button's middle.
    EXPECT_EQ(pixel(parent, 20, 20), background);
    EXPECT_NE(pixel(parent, 20, 20), style(scHintGradientEnd));
    enter(*b);
    EXPECT_NE(pixel(parent, 20, 20), background);
}

// The best contrast between two pictures of the same place, pixel by pixel.
double clearestDifference(const QImage &a, const QImage &b)
{
    // Starts at 1, the ratio of identical colours, so two identical pictures yield 1 and fail
    // every step required below.
    double best = 1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            best = std::max(best, testsupport::contrastRatio(a.pixelColor(x, y), b.pixelColor(x, y)));
    return best;
}

// In every style a button shows whether it is hot, held with the mouse or
// down (a toggle), each plainly told from the others; the vertical toggles
// as well as the plain buttons.
TEST_F(SpeedButtonTest, HotHeldAndDownLooksInEveryStyle)
{
    QImage glyph(16, 16, QImage::Format_ARGB32);
    glyph.fill(QColor(200, 60, 40));
    for (const bool vertical : {false, true}) {
        for (const QString &name : TStyleManager::styleNames()) {
            TStyleManager::setStyle(name);
            const std::string what = name.toStdString() + (vertical ? " vertical" : "");
            QWidget parent;
            // The vertical kind is used through the base pointer, so the same calls drive both
            // kinds.
            TPngSpeedButton *b = vertical ? new TVertSpeedButton(&parent) : new TPngSpeedButton(&parent);
            b->setGeometry(4, 4, vertical ? 26 : 32, vertical ? 80 : 32);
            // A margin of 4 on every side lets each grab include the rim and what surrounds the
            // button.
            parent.resize(b->width() + 8, b->height() + 8);
            b->SetPngImage(glyph);
            if (vertical)
                b->setText(QStringLiteral("INI-Liste"));
            auto look = [&] { return testsupport::grab(&parent); };
            const QPoint middle = b->rect().center();

            const QImage normal = look();
            enter(*b);
            const QImage hot = look();
            QTest::mousePress(b, Qt::LeftButton, {}, middle);
            const QImage held = look();
            QTest::mouseRelease(b, Qt::LeftButton, {}, middle);
            leave(*b);
            // A group index is needed before SetDown can hold the button down; group 0 never stays
            // down, as the last test shows.
            b->SetGroupIndex(1);
            b->SetDown(true);
            const QImage down = look();
            enter(*b);
            const QImage downHot = look();

            // The vertical toggles keep their fixed greys under the system
            // style (white, $E6E6E6 hot, $D2D2D2 held or down): told apart,
            // if less plainly.
            const bool fixedGreys = vertical && name == u"Windows";
            // Minimum contrast asked between two states, lowered where only the fixed greys
            // differ, since white, E6E6E6 and D2D2D2 lie close together.
            const double hotStep = fixedGreys ? 1.15 : 1.3;
            const double pressedStep = fixedGreys ? 1.15 : 1.5;
            EXPECT_GE(clearestDifference(hot, normal), hotStep) << what;
            EXPECT_GE(clearestDifference(held, normal), pressedStep) << what;
            EXPECT_GE(clearestDifference(held, hot), pressedStep) << what;
            EXPECT_GE(clearestDifference(down, normal), pressedStep) << what;
            EXPECT_GE(clearestDifference(downHot, hot), pressedStep) << what;
        }
    }
}

TEST_F(SpeedButtonTest, VerticalButtonUnderTheSystemStyleUsesTheFixedGreys)
{
    TVertSpeedButton b;
    b.resize(26, 80);
    b.setText(QStringLiteral("INI-Liste"));
    // Fill at a point of the caption-free end, rim on the long edge.
    auto fill = [&] { return pixel(b, 13, 74); };
    auto rim = [&] { return pixel(b, 1, 74); };

    EXPECT_EQ(fill(), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(rim(), QColor(0x80, 0x80, 0x80));
    enter(b);
    EXPECT_EQ(fill(), QColor(0xE6, 0xE6, 0xE6));
    QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(13, 40));
    EXPECT_EQ(fill(), QColor(0xD2, 0xD2, 0xD2));
    // The rim stays the same grey whether the button is normal or held.
    EXPECT_EQ(rim(), QColor(0x80, 0x80, 0x80));
    QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(13, 40));
    leave(b);
    b.SetGroupIndex(2);
    b.SetDown(true);
    EXPECT_EQ(fill(), QColor(0xD2, 0xD2, 0xD2));

    // Black text on all three: the caption has dark pixels and no coloured ones.
    const QImage img = b.grab().toImage();
    int dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            dark += c.lightness() < 60;
            // Equal red and green in every pixel rules out coloured text and coloured edge
            // smoothing, while grey fills and black text all pass.
            EXPECT_EQ(c.red(), c.green());
        }
    // More than 10 dark pixels shows that a caption was drawn at all.
    EXPECT_GT(dark, 10);
}

TEST_F(SpeedButtonTest, VerticalButtonIsTheHorizontalOneTurnedUpward)
{
    TStyleManager::setStyle(QStringLiteral("Cobalt XEMedia"));
    // An asymmetric glyph: a red bar along its top, the rest blue.
    QImage glyph(10, 6, QImage::Format_ARGB32);
    glyph.fill(QColor(0, 0, 255));
    for (int x = 0; x < 10; ++x)
        glyph.setPixelColor(x, 0, QColor(255, 0, 0));

    TPngSpeedButton h;
    h.resize(80, 26);
    h.SetPngImage(glyph);
    TVertSpeedButton v;
    v.resize(26, 80);
    v.SetPngImage(glyph);

    // A rotation of -90 degrees turns the horizontal grab counter-clockwise on screen; it must
    // match the vertical grab pixel for pixel.
    const QImage turned = h.grab().toImage().transformed(QTransform().rotate(-90));
    const QImage vertical = v.grab().toImage();
    ASSERT_EQ(turned.size(), vertical.size());
    int differ = 0;
    for (int y = 0; y < vertical.height(); ++y)
        for (int x = 0; x < vertical.width(); ++x)
            differ += turned.pixel(x, y) != vertical.pixel(x, y);
    EXPECT_EQ(differ, 0);
    // The glyph's top now faces left: its red bar is a column.
    EXPECT_EQ(vertical.pixelColor(10, 40), QColor(255, 0, 0));
    EXPECT_EQ(vertical.pixelColor(11, 40), QColor(0, 0, 255));
}

TEST_F(SpeedButtonTest, AmpersandUnderlinesOnlyTheAcceleratorAndIsNotShown)
{
    TStyleManager::setStyle(QStringLiteral("Cobalt XEMedia"));
    TPngSpeedButton withAmp, plain;
    for (TPngSpeedButton *b : {&withAmp, &plain})
        b->resize(80, 26);
    withAmp.setText(QStringLiteral("&Neu"));
    plain.setText(QStringLiteral("Neu"));

    const QImage a = withAmp.grab().toImage();
    const QImage p = plain.grab().toImage();
    const QFontMetrics fm(plain.font());
    // Caption centred in the 80-pixel width plus 1; if "Neu" advanced 24 pixels, N would start at
    // 1 + 28 = 29 and end one N advance later.
    const int nLeft = 1 + (80 - fm.horizontalAdvance(QStringLiteral("Neu"))) / 2;
    const int nRight = nLeft + fm.horizontalAdvance(QStringLiteral("N"));
    // The text box is centred in the 26-pixel height and the ascent is added; rows below this
    // baseline can hold only the underline.
    const int baseline = 1 + (26 - fm.height()) / 2 + fm.ascent();
    int underline = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != p.pixel(x, y)) {
                // Only at the N (drawn twice there, once underlined).
                EXPECT_GE(x, nLeft - 1);
                EXPECT_LE(x, nRight);
                // Counting only changed pixels below the baseline separates the underline from any
                // change in the N glyph itself.
                underline += y > baseline;
            }
    EXPECT_GT(underline, 0);
}

TEST_F(SpeedButtonTest, DisabledButtonShowsItsGlyphAtHalfOpacity)
{
    TStyleManager::setStyle(QStringLiteral("Cobalt XEMedia"));
    QImage glyph(8, 8, QImage::Format_ARGB32);
    glyph.fill(QColor(255, 0, 0));
    TPngSpeedButton b;
    b.resize(32, 32);
    b.SetPngImage(glyph);
    // Normal fill of a colourful-style button, as the first painting test established.
    const QColor background = style(scHintGradientEnd);

    EXPECT_EQ(pixel(b, 16, 16), QColor(255, 0, 0));
    b.setEnabled(false);
    const QColor half = pixel(b, 16, 16);
    // Half opacity blends glyph and background evenly: red becomes (255 + background) / 2 and the
    // others background / 2, within 2 for rounding.
    EXPECT_NEAR(half.red(), (255 + background.red()) / 2, 2);
    EXPECT_NEAR(half.green(), background.green() / 2, 2);
    EXPECT_NEAR(half.blue(), background.blue() / 2, 2);
    // The halving affects only what is painted; the stored glyph keeps full alpha, so re-enabling
    // shows pure red again.
    EXPECT_EQ(qAlpha(b.PngImage().pixel(0, 0)), 255); // the stored glyph is untouched
    b.setEnabled(true);
    EXPECT_EQ(pixel(b, 16, 16), QColor(255, 0, 0));
}

// ---- behaviour ------------------------------------------------------------

TEST_F(SpeedButtonTest, MouseNotificationsSeeTheNewState)
{
    TPngSpeedButton b;
    b.resize(32, 32);
    QStringList log;
    // Each handler logs the state it sees, so the log shows whether hot and pressed are already
    // updated when it runs.
    b.onMouseEnter = [&](QObject *s) { log << QStringLiteral("enter %1 %2").arg(s == &b).arg(b.isHot()); };
    b.onMouseLeave = [&](QObject *) { log << QStringLiteral("leave %1").arg(b.isHot()); };
    // Button, modifiers and the local x, y of the press are passed through unchanged.
    b.onMouseDown = [&](QObject *, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        log << QStringLiteral("down %1 %2 %3 %4,%5")
                   .arg(b.isPressed())
                   .arg(button == Qt::RightButton)
                   .arg(shift == Qt::ShiftModifier)
                   .arg(x)
                   .arg(y);
    };
    b.onMouseUp = [&](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        log << QStringLiteral("up %1").arg(b.isPressed());
    };

    enter(b);
    QTest::mousePress(&b, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 7));
    QTest::mouseRelease(&b, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 7));
    leave(b);
    // Hot on enter, pressed during down, no longer pressed by the up handler, no longer hot on
    // leave.
    EXPECT_EQ(log, (QStringList{"enter 1 1", "down 1 1 1 5,7", "up 0", "leave 0"}));
}

TEST_F(SpeedButtonTest, GroupedButtonsGoDownOneAtATime)
{
    QWidget parent;
    auto *a = new TPngSpeedButton(&parent);
    auto *b = new TPngSpeedButton(&parent);
    auto *other = new TPngSpeedButton(&parent);
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    other->SetGroupIndex(2);
    other->SetDown(true);
    for (auto *x : {a, b, other})
        x->resize(20, 20);
    bool downWhenClicked = false;
    // Reads Down() inside the clicked handler to show that the group toggle is applied before
    // clicked fires.
    QObject::connect(a, &QAbstractButton::clicked, [&] { downWhenClicked = a->Down(); });

    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_TRUE(downWhenClicked);
    EXPECT_TRUE(a->Down());
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(a->Down());
    EXPECT_TRUE(b->Down());
    EXPECT_TRUE(other->Down()); // another group

    // Without AllowAllUp a click leaves a down button down; with it, it goes up.
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_TRUE(b->Down());
    b->SetAllowAllUp(true);
    EXPECT_TRUE(a->AllowAllUp()); // shared by the group
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_FALSE(b->Down());

    // Group 0 is never down, and clicking it still reports the click.
    TPngSpeedButton plain;
    plain.resize(20, 20);
    plain.SetDown(true);
    // SetDown has no effect on a button in group 0.
    EXPECT_FALSE(plain.Down());
    int clicks = 0;
    QObject::connect(&plain, &QAbstractButton::clicked, [&] { ++clicks; });
    QTest::mouseClick(&plain, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(plain.Down());
}

} // namespace
