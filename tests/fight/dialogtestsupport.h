#pragma once

// What the tests of the fight tracker's dialogs share: showing a dialog as
// the user sees it, keys through its window, clicks at a control's place in
// its window, and steps run on modal dialogs that code under test opens.

#include "widgettestsupport.h"

#include <QApplication>
#include <QDialog>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

namespace dialogtest {

// Shows the dialog and makes it the active window.
inline void showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// A key pressed and released in the window, reaching its focused control.
inline void key(QWidget *window, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), k, mods);
}

// Only the press, or only the release.
inline void keyDown(QWidget *window, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyPress(window->windowHandle(), k, mods);
}
inline void keyUp(QWidget *window, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyRelease(window->windowHandle(), k, mods);
}

// Text typed into the window's focused control.
inline void type(QWidget *window, const QString &text)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClicks(target, text);
}

// The control holds the window's focus (itself or an edit inside it).
inline bool hasFocusIn(const QWidget *control)
{
    const QWidget *f = control->window()->focusWidget();
    return f && (f == control || control->isAncestorOf(f));
}

// A click where the control shows in its window, so that whatever lies on
// top at that point takes it.
inline void clickAt(QWidget *control, QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = control->rect().center();
    QWidget *window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, control->mapTo(window, at));
}

inline void hoverAt(QWidget *control, QPoint at)
{
    QWidget *window = control->window();
    QTest::mouseMove(window->windowHandle(), control->mapTo(window, at));
}

// Steps run on modal dialogs that the code under test opens.
using testsupport::ModalSteps;

} // namespace dialogtest
