#pragma once

// What the tests of the fight tracker's dialogs share: showing a dialog as
// the user sees it, keys through its window, clicks at a control's place in
// its window, and steps run on modal dialogs that code under test opens.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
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

// Runs one step on each modal dialog that opens while it lives, in order.
// A step must close its dialog; one it leaves open fails the test and is
// closed, so that the code under test goes on.
class ModalSteps {
public:
    using Step = std::function<void(QDialog *)>;
    explicit ModalSteps(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    ~ModalSteps() { EXPECT_EQ(m_next, m_steps.size()) << "dialogs that did not open"; }

    QStringList titles; // of the dialogs in the order they opened

private:
    void poll()
    {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d || d == m_current || !d->isVisible())
            return;
        m_current = d;
        titles.append(d->windowTitle());
        if (m_next >= m_steps.size()) {
            ADD_FAILURE() << "unexpected dialog " << d->windowTitle().toStdString();
            d->reject();
            return;
        }
        m_steps[m_next++](d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the step left " << d->windowTitle().toStdString() << " open";
            d->reject();
        }
    }

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QPointer<QDialog> m_current;
    QTimer m_timer;
};

} // namespace dialogtest
