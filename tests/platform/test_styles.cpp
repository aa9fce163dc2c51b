/*
 * Checks the style manager, which holds one process-wide active style chosen by name through
 * setStyle. The tests cover the list of style names, that every style defines all its colours and
 * keeps text readable on its backgrounds, and lookup that ignores case and raises an error for
 * unknown names. They also cover the application palette and styleChanged signal on a switch,
 * category-button colours, the rim and mark of check and radio indicators, and the byte-order and
 * luma helpers for colours. Because the active style outlives a test, the fixture puts the system
 * style back after each one.
 */
#include "platform/errors.h"
#include "platform/styles.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "testsupport.h"
#include "widgettestsupport.h"

using namespace platform;

namespace {

// A weighted sum on the 0..255 scale: white gives 255, pure red 76.5 and pure green about 150; the
// tests below use 128 to split light from dark.
double luminance(const QColor &c)
{
    return 0.3 * c.red() + 0.59 * c.green() + 0.11 * c.blue();
}

// Restores the system style after each test.
class StylesTest : public ::testing::Test {
protected:
    void TearDown() override { TStyleManager::setStyle(QStringLiteral("Windows")); }
};

// The list is compared including its order, so the system style must stay first.
TEST_F(StylesTest, KnowsTheSixStyles)
{
    EXPECT_EQ(TStyleManager::styleNames(),
              (QStringList{"Windows", "Cobalt XEMedia", "Cyan Dusk", "Emerald Light Slate", "Golden Graphite 2",
                           "Iceberg Classico"}));
}

TEST_F(StylesTest, EveryStyleNamesEveryColour)
{
    for (const QString &name : TStyleManager::styleNames()) {
        const TCustomStyle *s = TStyleManager::find(name);
        ASSERT_NE(s, nullptr);
        // isComplete and the per-index checks must agree; each loop casts every index below the
        // count into its enum.
        EXPECT_TRUE(s->isComplete()) << name.toStdString();
        for (int c = 0; c < StyleColorCount; ++c)
            EXPECT_TRUE(s->GetStyleColor(TStyleColor(c)).isValid()) << name.toStdString();
        for (int f = 0; f < StyleFontCount; ++f)
            EXPECT_TRUE(s->GetStyleFontColor(TStyleFont(f)).isValid()) << name.toStdString();
    }
}

TEST_F(StylesTest, LightStylesAreLightAndDarkStylesDark)
{
    for (const QString &name : TStyleManager::styleNames()) {
        const TCustomStyle *s = TStyleManager::find(name);
        const double panel = luminance(s->GetStyleColor(scPanel));
        const double text = luminance(s->GetStyleFontColor(sfTextLabelNormal));
        // The light set is written out here, and isDark must say the opposite of membership for
        // every style.
        const bool light = name == u"Windows" || name == u"Iceberg Classico" || name == u"Emerald Light Slate";
        EXPECT_EQ(light, !s->isDark()) << name.toStdString();
        if (light)
            EXPECT_GT(panel, 128) << name.toStdString();
        else
            EXPECT_LT(panel, 128) << name.toStdString();
        // text stands out from its panel, and from the edit and list backgrounds
        EXPECT_GT(std::abs(panel - text), 100) << name.toStdString();
        // A luminance gap above 100 is the bar for readable text, here for edit boxes and then for
        // list boxes.
        EXPECT_GT(std::abs(luminance(s->GetStyleColor(scEdit)) - luminance(s->GetStyleFontColor(sfEditBoxTextNormal))),
                  100)
            << name.toStdString();
        EXPECT_GT(std::abs(luminance(s->GetStyleColor(scListBox))
                           - luminance(s->GetStyleFontColor(sfListItemTextNormal))),
                  100)
            << name.toStdString();
    }
}

TEST_F(StylesTest, LookupIgnoresCaseAndUnknownNamesRaise)
{
    // Lookup ignores case, but the active name comes back in the list's own spelling.
    TStyleManager::setStyle(QStringLiteral("cyan dusk"));
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Cyan Dusk"));
    EXPECT_TRUE(TStyleManager::isCustomStyleActive());

    try {
        // A name that is only a prefix of a known one is not matched: it raises EStyleError naming
        // it and leaves the active style as it was.
        TStyleManager::setStyle(QStringLiteral("Golden Graphite"));
        FAIL() << "no error";
    } catch (const EStyleError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Golden Graphite")));
    }
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Cyan Dusk")); // unchanged

    TStyleManager::setStyle(QStringLiteral("WINDOWS"));
    EXPECT_FALSE(TStyleManager::isCustomStyleActive());
}

TEST_F(StylesTest, SwitchingRepaintsTheApplication)
{
    QSignalSpy spy(&TStyleManager::instance(), &TStyleManager::styleChanged);
    TStyleManager::setStyle(QStringLiteral("Golden Graphite 2"));
    // One switch emits styleChanged exactly once, and the application palette then carries the
    // style's window, edit and disabled-edit colours.
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), StyleServices().GetStyleColor(scWindow));
    EXPECT_EQ(QApplication::palette().color(QPalette::Active, QPalette::Base), StyleServices().GetStyleColor(scEdit));
    EXPECT_EQ(QApplication::palette().color(QPalette::Disabled, QPalette::Base),
              StyleServices().GetStyleColor(scEditDisabled));
}

TEST_F(StylesTest, CategoryButtonElementsOnlyUnderCustomStyles)
{
    // Under the system style the category-button colours are invalid, so callers must check
    // isValid before painting with them.
    const ElementColors none = TStyleManager::find("Windows")->categoryButtonColors(CategoryButtonElement::ButtonHot);
    EXPECT_FALSE(none.fill.isValid());
    const ElementColors hot = TStyleManager::find("Iceberg Classico")->categoryButtonColors(CategoryButtonElement::ButtonHot);
    EXPECT_TRUE(hot.fill.isValid());
    EXPECT_TRUE(hot.text.isValid());
}

// Plain, hot and selected category buttons look different in every style.
TEST_F(StylesTest, CategoryButtonStatesAreToldApart)
{
    for (const QString &name : TStyleManager::styleNames()) {
        const TCustomStyle *s = TStyleManager::find(name);
        // The system style is skipped: its fills are invalid, as the test above shows, and would
        // compare equal to one another.
        if (s->isSystemStyle())
            continue;
        const ElementColors normal = s->categoryButtonColors(CategoryButtonElement::ButtonNormal);
        const ElementColors hot = s->categoryButtonColors(CategoryButtonElement::ButtonHot);
        const ElementColors selected = s->categoryButtonColors(CategoryButtonElement::ButtonSelected);
        EXPECT_NE(hot.fill, normal.fill) << name.toStdString();
        EXPECT_NE(selected.fill, normal.fill) << name.toStdString();
        EXPECT_NE(selected.fill, hot.fill) << name.toStdString();
        // the selected rim stands out from the plain one
        EXPECT_GT(std::abs(luminance(selected.border) - luminance(normal.border)), 40) << name.toStdString();
    }
}

// Before any style is chosen the application has the unstyled look, drawn
// as the styles draw it (the unstyled look is a style like the others).
TEST(StyleStart, TheApplicationStartsInTheUnstyledLook)
{
    // This test has no fixture; it holds whether it runs first or after StylesTest cases, whose
    // TearDown restores the system style.
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Windows"));
    QWidget window;
    window.resize(220, 40);
    auto *radio = new QRadioButton(QStringLiteral("Manuell suchen"), &window);
    radio->move(20, 10);
    EXPECT_GE(testsupport::indicatorRimContrast(testsupport::grab(&window), radio), 3.0);
}

// Radio buttons and check boxes show a rim that stands out from the window
// behind them, and a checked mark that stands out from their inside, in
// every style; Fusion's own rim nearly vanishes on dark panels.
TEST_F(StylesTest, IndicatorsShowTheirRimAndMarkInEveryStyle)
{
    for (const QString &name : TStyleManager::styleNames()) {
        TStyleManager::setStyle(name);
        QWidget window;
        window.resize(220, 80);
        auto *radio = new QRadioButton(QStringLiteral("Manuell suchen"), &window);
        radio->move(20, 10);
        auto *check = new QCheckBox(QStringLiteral("Limbus"), &window);
        check->move(20, 44);
        // Both are cast to the common base so the braced list has one element type.
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(radio), static_cast<QAbstractButton *>(check)}) {
            const std::string what = name.toStdString() + (b == radio ? " radio" : " check");
            b->setChecked(false);
            const QImage unchecked = testsupport::grab(&window);
            // An unchecked indicator must show the window colour behind it, not a plate of its
            // own.
            EXPECT_EQ(testsupport::indicatorBackground(unchecked, b), window.palette().color(QPalette::Window)) << what;
            EXPECT_GE(testsupport::indicatorRimContrast(unchecked, b), 3.0) << what;

            b->setChecked(true);
            const QImage checked = testsupport::grab(&window);
            const QRect r = testsupport::indicatorRect(b);
            // The mark is the highest contrast between any pixel of the indicator before and after
            // checking; starting at 1 means that no changed pixel leaves it under the 3.0 bar.
            double mark = 1;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    mark = std::max(mark, testsupport::contrastRatio(checked.pixelColor(x, y), unchecked.pixelColor(x, y)));
            EXPECT_GE(mark, 3.0) << what;

            // Disabled, the rim fades but is still there.
            b->setEnabled(false);
            // A disabled rim needs only 1.5 against the enabled 3.0.
            EXPECT_GE(testsupport::indicatorRimContrast(testsupport::grab(&window), b), 1.5) << what;
            b->setEnabled(true);
        }
    }
}

TEST(StyleColours, ByteOrderAndLuma)
{
    // The low byte is red: 0xEFD3C6 gives red 0xC6, green 0xD3 and blue 0xEF; going back, red 144,
    // green 240 and blue 160 pack to 0xA0F090.
    EXPECT_EQ(colorFromBGR(0xEFD3C6), QColor(0xC6, 0xD3, 0xEF));
    EXPECT_EQ(colorToBGR(QColor(144, 240, 160)), 0xA0F090u);
    // Lowering luma by 10 takes a 240 grey to 229, not 230, so the step is no plain per-channel
    // subtraction; white and black stay as they are when pushed past their end.
    EXPECT_EQ(colorAdjustLuma(QColor(240, 240, 240), -10), QColor(229, 229, 229));
    EXPECT_EQ(colorAdjustLuma(QColor(255, 255, 255), 15), QColor(255, 255, 255));
    const QColor hot = colorFromBGR(0xEFD3C6);
    EXPECT_LT(luminance(colorAdjustLuma(hot, -50)), luminance(hot));
    EXPECT_EQ(colorAdjustLuma(QColor(0, 0, 0), -50), QColor(0, 0, 0));
}

} // namespace
