// The edit style hook and the track bar hook of the Wine adjustments.
#include "components/advedit.h"
#include "components/adveditstylefix.h"
#include "components/trackbar.h"
#include "components/winefixes.h"
#include "platform/styles.h"
#include "platform/winefixes.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>
#include <climits>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

// Each instance registers the edit hook before its test. Afterwards it removes the hook for
// TAdvEdit and returns to the "Windows" style, so no later test starts with a hooked edit or a
// themed style.
class EditStyleHookTest : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override { RegisterEditStyleHook(); }
    void TearDown() override
    {
        TStyleEngine::UnRegisterStyleHook(TAdvEdit::staticMetaObject);
        TStyleManager::setStyle(QStringLiteral("Windows"));
    }
};

// The hook's brush and font colour must come from the active style's edit colours, not from the
// parent's palette. They must switch to the disabled colours as soon as enabled changes. This is
// checked on the hook, on the edit's palette and on the painted pixels.
TEST_P(EditStyleHookTest, EditColoursFollowTheStyleAndSwitchAtOnceWithEnabled)
{
    TStyleManager::setStyle(QString::fromLatin1(GetParam()));
    const TCustomStyle &style = StyleServices();
    // a panel that sets colours of its own, which the edit must not take
    QWidget window;
    // A child widget inherits its parent's palette, so without the hook the edit would show this
    // red base and green text.
    QPalette red = window.palette();
    red.setColor(QPalette::Base, Qt::red);
    red.setColor(QPalette::Text, Qt::green);
    window.setPalette(red);
    window.resize(200, 60);
    auto *edit = new TAdvEdit(&window);
    edit->setGeometry(10, 10, 150, 24);
    window.show();

    // qobject_cast gives null when no hook is attached or the attached hook is of another class,
    // and the ASSERT stops the test there.
    auto *hook = qobject_cast<TMyEditStyleHook *>(TStyleEngine::HookOf(edit));
    ASSERT_NE(hook, nullptr);
    // The edit is empty, so its centre pixel, (75, 12) for the 150×24 geometry, shows the
    // background fill.
    auto shown = [&] { return edit->grab().toImage().pixelColor(edit->width() / 2, edit->height() / 2); };
    EXPECT_EQ(hook->Brush(), style.GetStyleColor(scEdit));
    EXPECT_EQ(hook->FontColor(), style.GetStyleFontColor(sfEditBoxTextNormal));
    EXPECT_EQ(edit->palette().color(QPalette::Text), style.GetStyleFontColor(sfEditBoxTextNormal));
    EXPECT_EQ(shown(), style.GetStyleColor(scEdit));

    // disabled: the disabled colours, before anything is painted
    edit->setEnabled(false);
    EXPECT_EQ(hook->Brush(), style.GetStyleColor(scEditDisabled));
    EXPECT_EQ(hook->FontColor(), style.GetStyleFontColor(sfEditBoxTextDisabled));
    // The edit's own palette changes too, so code that reads the palette sees the disabled colours
    // as well.
    EXPECT_EQ(edit->palette().color(QPalette::Base), style.GetStyleColor(scEditDisabled));
    EXPECT_EQ(edit->palette().color(QPalette::Text), style.GetStyleFontColor(sfEditBoxTextDisabled));
    EXPECT_EQ(shown(), style.GetStyleColor(scEditDisabled));

    // disabled with its panel: the same
    edit->setEnabled(true);
    // Disabling the parent disables the edit implicitly, and the hook follows that as well.
    // Re-enabling the parent brings back scEdit.
    window.setEnabled(false);
    EXPECT_EQ(hook->Brush(), style.GetStyleColor(scEditDisabled));
    window.setEnabled(true);
    EXPECT_EQ(hook->Brush(), style.GetStyleColor(scEdit));
    EXPECT_EQ(shown(), style.GetStyleColor(scEdit));

    // under the system style there is no hook, and the panel's colours come through
    TStyleManager::setStyle(QStringLiteral("Windows"));
    EXPECT_EQ(TStyleEngine::HookOf(edit), nullptr);
    // With the hook gone, the edit's Base is the window's red again. The hook leaves no colour of
    // its own on the palette.
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(Qt::red));
}

// Each style name becomes one instance. gtest names allow only letters, digits and underscores, so
// the spaces are removed: "Golden Graphite 2" becomes "GoldenGraphite2".
INSTANTIATE_TEST_SUITE_P(Styles, EditStyleHookTest,
                         ::testing::Values("Golden Graphite 2", "Iceberg Classico", "Emerald Light Slate"),
                         [](const ::testing::TestParamInfo<const char *> &i) {
                             std::string s = i.param;
                             std::erase(s, ' ');
                             return s;
                         });

TEST(TrackBarStyleHook, ThumbPlacement)
{
    struct Case {
        int channelLeft, channelWidth, thumbWidth, position, min, max, left;
    };
    // The cases fit left = channelLeft + round(travel × (position − min) / (max − min)), with
    // travel = channelWidth − 2 × (thumbWidth / 2). For example, 0 in −7..7 gives 7/14 × 128 = 64.
    // In the widest range, 0 gives 2³¹/(2³² − 1) × 100 ≈ 50.
    const Case cases[] = {
        // -7 .. 7 at 0: the middle of a travel of 138 - 2 * 5 = 128
        {6, 138, 11, 0, -7, 7, 6 + 64},
        {6, 138, 11, -7, -7, 7, 6},
        {6, 138, 11, 7, -7, 7, 6 + 128},
        // halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2
        {0, 11, 10, 1, 0, 2, 0},
        {0, 13, 10, 1, 0, 2, 2},
        {0, 15, 10, 1, 0, 2, 2},
        // equal limits: at the channel's start, no division by zero
        {6, 138, 11, 3, 3, 3, 6},
        // the widest range does not overflow
        {0, 110, 10, 0, INT_MIN, INT_MAX, 50},
    };
    for (const Case &c : cases)
        EXPECT_EQ(winefixes::thumbLeft(c.channelLeft, c.channelWidth, c.thumbWidth, c.position, c.min, c.max), c.left)
            << c.position << " in " << c.min << ".." << c.max << ", channel " << c.channelWidth;
}

TEST(TrackBarStyleHook, TickPositions)
{
    struct Case {
        int p0, p1, n;
        QList<int> inner;
    };
    // The cases fit p0 + (p1 − p0) × i / (n − 1) for i = 1 … n − 1. The first tick, p0, is left
    // out and the last one, p1, is kept. For example, 128/4 = 32 gives 43, 75, 107, 139. With n =
    // 2 only p1 remains, and with n of 1 or 0 the list is empty.
    const Case cases[] = {
        // five ticks: a quarter, half, three quarters, and the end again
        {11, 139, 5, {43, 75, 107, 139}},
        // 1.5 -> 2, 4.5 -> 4
        {0, 6, 5, {2, 3, 4, 6}},
        {11, 139, 2, {139}},
        {11, 139, 1, {}},
        {11, 139, 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(winefixes::innerTickPositions(c.p0, c.p1, c.n), c.inner) << c.n << " ticks";
}

TEST(TrackBarStyleHook, ThumbElementByOrientationTicksAndState)
{
    struct ShapeCase {
        bool vertical, topLeft, both;
        ThumbShape shape;
    };
    // Horizontal bars point the thumb down, or up when ticks are on the top or left, and give
    // Plain with ticks on both sides. Vertical bars give Right or Left, and Vertical only for both
    // sides without topLeft; both sides with topLeft still give Left.
    const ShapeCase shapes[] = {
        {false, false, false, ThumbShape::Bottom}, {false, true, false, ThumbShape::Top},
        {false, false, true, ThumbShape::Plain},   {false, true, true, ThumbShape::Plain},
        {true, false, false, ThumbShape::Right},   {true, true, false, ThumbShape::Left},
        {true, false, true, ThumbShape::Vertical}, {true, true, true, ThumbShape::Left},
    };
    for (const ShapeCase &c : shapes)
        EXPECT_EQ(winefixes::thumbShape(c.vertical, c.topLeft, c.both), c.shape)
            << c.vertical << c.topLeft << c.both;

    struct StateCase {
        bool enabled, pressed, hot;
        ThumbState state;
    };
    // Disabled wins over everything, and Pressed wins over Hot. Normal is left only when the bar
    // is enabled, not pressed and not hot.
    const StateCase states[] = {
        {false, true, true, ThumbState::Disabled}, {true, true, true, ThumbState::Pressed},
        {true, true, false, ThumbState::Pressed},  {true, false, true, ThumbState::Hot},
        {true, false, false, ThumbState::Normal},
    };
    for (const StateCase &c : states)
        EXPECT_EQ(winefixes::thumbState(c.enabled, c.pressed, c.hot), c.state) << c.enabled << c.pressed << c.hot;
}

class WineTrackBarTest : public ::testing::Test {
protected:
    // The flag is set before InitWineStyleHooks so that the track bar hook gets registered.
    // TearDown removes the hook and clears the flag so that later tests see the plain platform.
    void SetUp() override
    {
        setIsWine(true);
        InitWineStyleHooks();
        TStyleManager::setStyle(QStringLiteral("Golden Graphite 2"));
    }
    void TearDown() override
    {
        TStyleEngine::UnRegisterStyleHook(TTrackBar::staticMetaObject);
        setIsWine(false);
        TStyleManager::setStyle(QStringLiteral("Windows"));
    }
};

TEST_F(WineTrackBarTest, OnlyUnderWineTheTrackBarsGetTheHook)
{
    // The hook that SetUp registered is removed first, so the unflagged call starts from no
    // registration.
    TStyleEngine::UnRegisterStyleHook(TTrackBar::staticMetaObject);
    setIsWine(false);
    InitWineStyleHooks();
    EXPECT_FALSE(TStyleEngine::IsHookRegistered(TTrackBar::staticMetaObject));
    setIsWine(true);
    InitWineStyleHooks();
    EXPECT_TRUE(TStyleEngine::IsHookRegistered(TTrackBar::staticMetaObject));
}

TEST_F(WineTrackBarTest, TheThumbIsHotUnderThePointerAndPressedOnlyWhenPressedOnIt)
{
    QWidget window;
    window.resize(200, 60);
    auto *tb = new TTrackBar(&window);
    tb->setGeometry(20, 10, 150, 30);
    tb->setRange(-7, 7);
    tb->setValue(0);
    window.show();
    auto *hook = qobject_cast<TMyTrackBarStyleHook *>(TStyleEngine::HookOf(tb));
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->CurrentThumbShape(), ThumbShape::Bottom);

    // Events go to the QWindow in window coordinates, so points inside the bar are mapped through
    // mapTo.
    QWindow *w = window.windowHandle();
    const QRect thumb = tb->thumbRect();
    const QPoint onThumb = tb->mapTo(&window, thumb.center());
    // Local x = 20 lies on the track, left of the centred thumb (value 0 in −7..7).
    const QPoint onTrack = tb->mapTo(&window, QPoint(20, thumb.center().y()));
    QTest::mouseMove(w, onTrack);
    EXPECT_EQ(hook->CurrentThumbState(), ThumbState::Normal);
    QTest::mouseMove(w, onThumb);
    EXPECT_TRUE(hook->MouseOnThumb());
    EXPECT_EQ(hook->CurrentThumbState(), ThumbState::Hot);

    // a press on the track moves the value a page but shows no pressed thumb
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, onTrack);
    EXPECT_FALSE(hook->ThumbPressed());
    // The press is left of the thumb, so the value drops from 0 to −2, and the thumb only moves.
    EXPECT_EQ(tb->value(), -2);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, onTrack);

    // The thumb moved with the value, so its centre is read again rather than reusing onThumb.
    const QPoint thumbNow = tb->mapTo(&window, tb->thumbRect().center());
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, thumbNow);
    EXPECT_TRUE(hook->ThumbPressed());
    EXPECT_EQ(hook->CurrentThumbState(), ThumbState::Pressed);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, thumbNow);
    EXPECT_FALSE(hook->ThumbPressed());

    tb->setEnabled(false);
    EXPECT_EQ(hook->CurrentThumbState(), ThumbState::Disabled);
}

TEST_F(WineTrackBarTest, TheHookPaintsTicksAndThumbInPlaceOfTheControl)
{
    QWidget window;
    window.resize(200, 60);
    auto *tb = new TTrackBar(&window);
    tb->setGeometry(20, 10, 150, 30);
    tb->setRange(-7, 7);
    tb->setValue(0);
    window.show();
    auto *hook = qobject_cast<TMyTrackBarStyleHook *>(TStyleEngine::HookOf(tb));
    ASSERT_NE(hook, nullptr);

    // the thumb from the control's values, in the middle of its travel
    const QRect c = tb->channelRect();
    // The offset 64 assumes the same 128-pixel travel as the first thumbLeft case: 0 in −7..7 is
    // half of it.
    EXPECT_EQ(hook->PaintedThumbRect().left(), c.left() + 64);

    const QImage img = tb->grab().toImage();
    // (2, 27) is taken as a spot that neither the track, the ticks nor the thumb paint over.
    const QColor background = img.pixelColor(2, 27);
    const QColor tick = StyleServices().GetSystemColor(clBtnText);
    // the first tick stands 3 to 6 pixels below the channel, at the thumb's half width
    const int p0 = c.left() + tb->thumbRect().width() / 2;
    const int below = c.top() + c.height();
    EXPECT_EQ(img.pixelColor(p0, below + 4), tick);
    EXPECT_EQ(img.pixelColor(p0, below + 2), background);
    // where the control would draw its own ticks, nothing
    EXPECT_EQ(img.pixelColor(p0, 26), background);
    // the thumb covers its middle
    const QRect t = hook->PaintedThumbRect();
    EXPECT_NE(img.pixelColor(t.center().x(), t.top() + 4), background);
}

TEST_F(WineTrackBarTest, AFocusFrameAroundTheFocusedBarAndAThumbWithoutARange)
{
    QWidget window;
    window.resize(200, 60);
    auto *tb = new TTrackBar(&window);
    tb->setGeometry(20, 10, 150, 30);
    // Equal limits: the thumb must go to the channel's start, the same case thumbLeft checks with
    // 3..3.
    tb->setRange(3, 3);
    tb->setValue(3);
    auto *other = new TTrackBar(&window);
    other->setGeometry(20, 40, 150, 30);
    window.show();
    // setFocus only makes hasFocus true once the window is active, so the test waits for
    // activation.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *hook = qobject_cast<TMyTrackBarStyleHook *>(TStyleEngine::HookOf(tb));
    ASSERT_NE(hook, nullptr);

    // minimum and maximum alike: the thumb at the channel's start
    const QRect c = tb->channelRect();
    EXPECT_EQ(hook->PaintedThumbRect().left(), c.left());

    const QColor frame = StyleServices().GetSystemColor(clBtnText);
    // dots along the top edge: every other pixel or so
    auto framePixels = [&] {
        const QImage img = tb->grab().toImage();
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += img.pixelColor(x, 0) == frame;
        return n;
    };
    other->setFocus();
    EXPECT_EQ(framePixels(), 0);
    tb->setFocus();
    ASSERT_TRUE(tb->hasFocus());
    // With dots on every other pixel, a 150-pixel bar gives about 75. At least 150 / 4 = 37 are
    // required.
    EXPECT_GE(framePixels(), tb->width() / 4);
    // the thumb stands at the start, painted over the track
    const QImage img = tb->grab().toImage();
    const QRect t = hook->PaintedThumbRect();
    // A pixel inside the thumb must differ from the track pixel 20 pixels to the right at the same
    // height.
    EXPECT_NE(img.pixelColor(t.center().x(), t.top() + 4), img.pixelColor(t.right() + 20, t.top() + 4));
}

} // namespace
