#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QAbstractButton;
class QWidget;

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

} // namespace testsupport
