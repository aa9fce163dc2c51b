#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QAbstractButton;
class QWidget;

class QDialog;

namespace testsupport {

// Renders a widget (and its children) into an image of its size.
QImage grab(QWidget *w);

// The contrast ratio of two colours, 1 to 21, from their relative luminance.
double contrastRatio(const QColor &a, const QColor &b);

// The indicator of a radio button or check box in a picture of its top-level
// window (taken with grab): its rectangle there, the background just left of
// it, and the best contrast to that background on its middle row up to its
// centre, which is where its rim lies.
QRect indicatorRect(QAbstractButton *b);
QColor indicatorBackground(const QImage &window, QAbstractButton *b);
double indicatorRimContrast(const QImage &window, QAbstractButton *b);

// Mouse input as the window system delivers it: to the widget's top-level
// window, at the point where the user sees the given point of the widget
// (its centre by default), so that whatever lies on top there takes it. The
// window must be shown.
QPoint windowPoint(QWidget *w, QPoint local = QPoint(-1, -1));
void moveThroughWindow(QWidget *w, QPoint local = QPoint(-1, -1));
void pressThroughWindow(QWidget *w, QPoint local = QPoint(-1, -1));
void releaseThroughWindow(QWidget *w, QPoint local = QPoint(-1, -1));
void clickThroughWindow(QWidget *w, QPoint local = QPoint(-1, -1));
// The hint the user gets after resting the mouse there: the tool-tip request
// goes to the widget the window finds under that point, as Qt's tool-tip
// timer does; returns the text shown, empty when none.
QString hintThroughWindow(QWidget *w, QPoint local = QPoint(-1, -1));

// The narrowest width at which a window manager shows the whole title: the
// title in the title-bar font, bold, plus 128 pixels for the window icon, the
// minimise, maximise and close buttons and the margins (openbox draws all four
// even on a message box).
int titleWidthNeeded(const QString &title);

// What a user can read on a form, one line per text, in the order the
// widgets were made: window title, group titles, labels, check boxes and
// radio buttons with their marks, buttons, tab captions, the current text and
// every item of a combo box, list items, edit texts, track bar positions, the
// markup of rich labels (HTMLText) and the captions of button lists. A
// widget's hint follows it when it differs from the last one listed. Hidden
// widgets and what they hold are left out; texts are quoted, with line
// breaks, tabs, quotes and backslashes written as escapes.
QStringList visibleTexts(QWidget *root);

// Compares texts with the checked-in snapshot tests/fixtures/snapshots/<name>.txt
// and fails the test with the lines that differ. With the environment
// variable TAVIRON_UPDATE_SNAPSHOTS=1 it writes the snapshot instead (look
// at the change before committing it).
void expectSnapshot(const QString &name, const QStringList &texts);

// Runs one step on each modal dialog that opens while it lives, in order,
// as the code under test opens them with exec(). A step must close its
// dialog; one it leaves open fails the test and is closed, and so is a
// dialog nobody expected, so that the code under test goes on. Steps given
// at the start or added with expect(); those left over when it goes fail
// the test.
class ModalSteps {
public:
    using Step = std::function<void(QDialog *)>;
    explicit ModalSteps(QList<Step> steps = {});
    ~ModalSteps();
    void expect(QList<Step> steps) { m_steps += std::move(steps); }

    QStringList titles; // of the dialogs in the order they opened

private:
    void poll();

    QList<Step> m_steps;
    qsizetype m_next = 0;
    QPointer<QDialog> m_current;
    QTimer m_timer;
};

} // namespace testsupport
