// The style engine: which controls get a hook, when, and what a hook may do.
#include "platform/stylehooks.h"
#include "platform/styles.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace platform;

namespace {

// Paints its control red, and with swallowPresses keeps presses from it.
class RedHook : public TStyleHook {
public:
    // The hook is bound to the control it is made for; swallowPresses is fixed for each
    // registration by the factory in registerRed.
    explicit RedHook(QWidget *control, bool swallowPresses)
        : TStyleHook(control),
          m_swallow(swallowPresses)
    {
        // Turns on override painting so that the engine draws through Paint instead of the
        // control's own drawing; the painting test's red pixel depends on it.
        SetOverridePaint(true);
    }

protected:
    // Returning true takes the event away from the control; only presses are taken, so a mouse
    // click never completes and clicked is not emitted.
    bool WndProc(QEvent *e) override { return m_swallow && e->type() == QEvent::MouseButtonPress; }
    void Paint(QPainter &canvas) override { canvas.fillRect(Control()->rect(), Qt::red); }

private:
    bool m_swallow;
};

// Each test starts under a custom style, since the system style gets no hooks; TearDown
// unregisters before going back, so no hook carries over into the next test.
class StyleHooksTest : public ::testing::Test {
protected:
    void SetUp() override { TStyleManager::setStyle(QStringLiteral("Golden Graphite 2")); }
    void TearDown() override
    {
        TStyleEngine::UnRegisterStyleHook(QAbstractButton::staticMetaObject);
        TStyleManager::setStyle(QStringLiteral("Windows"));
    }
    static void registerRed(bool swallow = false)
    {
        TStyleEngine::RegisterStyleHook(QAbstractButton::staticMetaObject,
                                        [swallow](QWidget *c) { return new RedHook(c, swallow); });
    }
};

TEST_F(StyleHooksTest, ControlsOfTheClassAndItsSubclassesGetAHook)
{
    QWidget window;
    auto *before = new QPushButton(QStringLiteral("vorher"), &window);
    window.show();
    registerRed();
    EXPECT_TRUE(TStyleEngine::IsHookRegistered(QAbstractButton::staticMetaObject));
    // Registration is for the exact class: a subclass reports no registration of its own, even
    // though its controls get the base class's hook.
    EXPECT_FALSE(TStyleEngine::IsHookRegistered(QPushButton::staticMetaObject));
    // controls that existed before, and those made later once they are shown
    EXPECT_NE(TStyleEngine::HookOf(before), nullptr);
    auto *check = new QCheckBox(QStringLiteral("später"), &window);
    auto *label = new QLabel(QStringLiteral("Text"), &window);
    check->show();
    label->show();
    EXPECT_NE(TStyleEngine::HookOf(check), nullptr);
    EXPECT_EQ(TStyleEngine::HookOf(label), nullptr);
    EXPECT_EQ(TStyleEngine::HookOf(&window), nullptr);

    // a new style brings new hooks; the system style none
    const TStyleHook *old = TStyleEngine::HookOf(before);
    // Spying on the old hook's destroyed signal shows that a style switch deletes the existing
    // hooks and makes new ones, rather than keeping them.
    QSignalSpy gone(old, &QObject::destroyed);
    TStyleManager::setStyle(QStringLiteral("Iceberg Classico"));
    EXPECT_EQ(gone.count(), 1);
    EXPECT_NE(TStyleEngine::HookOf(before), nullptr);
    TStyleManager::setStyle(QStringLiteral("Windows"));
    EXPECT_EQ(TStyleEngine::HookOf(before), nullptr);
    auto *underSystem = new QPushButton(&window);
    underSystem->show();
    EXPECT_EQ(TStyleEngine::HookOf(underSystem), nullptr);

    TStyleManager::setStyle(QStringLiteral("Cyan Dusk"));
    EXPECT_NE(TStyleEngine::HookOf(underSystem), nullptr);
    // Unregistering drops the hooks from controls that already have them, with no style switch
    // needed.
    TStyleEngine::UnRegisterStyleHook(QAbstractButton::staticMetaObject);
    EXPECT_EQ(TStyleEngine::HookOf(underSystem), nullptr);
}

TEST_F(StyleHooksTest, AHookSeesEventsFirstAndMayPaintTheControl)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("Knopf"), &window);
    button->setGeometry(10, 10, 100, 30);
    window.show();
    QSignalSpy clicked(button, &QPushButton::clicked);

    registerRed(true);
    const QImage painted = button->grab().toImage();
    EXPECT_EQ(painted.pixelColor(50, 15), QColor(Qt::red));
    // mouseClick sends a press and then a release; with the press swallowed, no click is counted.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);

    // without its hook the button paints and clicks as ever
    TStyleEngine::UnRegisterStyleHook(QAbstractButton::staticMetaObject);
    EXPECT_NE(button->grab().toImage().pixelColor(50, 15), QColor(Qt::red));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
