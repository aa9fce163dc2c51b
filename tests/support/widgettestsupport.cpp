#include "widgettestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace testsupport {

QImage grab(QWidget *w)
{
    return w->grab().toImage();
}

double contrastRatio(const QColor &a, const QColor &b)
{
    auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](const QColor &c) {
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRect indicatorRect(QAbstractButton *b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
    const QRect r =
        b->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b);
    return QRect(b->mapTo(b->window(), r.topLeft()), r.size());
}

QColor indicatorBackground(const QImage &window, QAbstractButton *b)
{
    const QRect r = indicatorRect(b);
    return window.pixelColor(r.left() - 2, r.center().y());
}

double indicatorRimContrast(const QImage &window, QAbstractButton *b)
{
    const QRect r = indicatorRect(b);
    const QColor background = indicatorBackground(window, b);
    double best = 1;
    for (int x = r.left(); x <= r.center().x(); ++x)
        best = std::max(best, contrastRatio(window.pixelColor(x, r.center().y()), background));
    return best;
}

QPoint windowPoint(QWidget *w, QPoint local)
{
    if (local == QPoint(-1, -1))
        local = w->rect().center();
    return w->mapTo(w->window(), local);
}

namespace {

QWindow *handleOf(QWidget *w)
{
    QWindow *handle = w->window()->windowHandle();
    Q_ASSERT_X(handle, "testsupport", "the window must be shown");
    return handle;
}

} // namespace

void moveThroughWindow(QWidget *w, QPoint local)
{
    QTest::mouseMove(handleOf(w), windowPoint(w, local));
}

void pressThroughWindow(QWidget *w, QPoint local)
{
    QTest::mousePress(handleOf(w), Qt::LeftButton, {}, windowPoint(w, local));
}

void releaseThroughWindow(QWidget *w, QPoint local)
{
    QTest::mouseRelease(handleOf(w), Qt::LeftButton, {}, windowPoint(w, local));
}

void clickThroughWindow(QWidget *w, QPoint local)
{
    QTest::mouseClick(handleOf(w), Qt::LeftButton, {}, windowPoint(w, local));
}

QString hintThroughWindow(QWidget *w, QPoint local)
{
    moveThroughWindow(w, local);
    QWidget *top = w->window();
    const QPoint at = windowPoint(w, local);
    QWidget *under = top->childAt(at);
    if (!under)
        under = top;
    QToolTip::hideText();
    QHelpEvent e(QEvent::ToolTip, under->mapFrom(top, at), top->mapToGlobal(at));
    QApplication::sendEvent(under, &e);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace testsupport
