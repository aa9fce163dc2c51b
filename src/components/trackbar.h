#pragma once

#include "platform/events.h"

#include <QAbstractSlider>
#include <QList>

// A horizontal track bar with a tick mark at every value. Its thumb stands at
// x = 11 for the minimum and at x = Width - 11 for the maximum, the other values
// spread evenly between, so captions can be placed under the ticks by pixel.
// Left and Up move it down by one, Right and Down up by one, Page Up and Page
// Down by the page size, Home and End to the ends; a click beside the thumb
// moves it one page towards the click, dragging the thumb moves it along. The
// mouse wheel never moves it: the wheel goes on to the parent, which scrolls.
class TTrackBar : public QAbstractSlider {
    Q_OBJECT
    Q_PROPERTY(TickMarks tickMarks READ tickMarks WRITE setTickMarks)

public:
    // Where the ticks stand: below the channel, above it, or on both sides.
    enum class TickMarks { BottomRight, TopLeft, Both };
    Q_ENUM(TickMarks)

    static constexpr int kThumbMargin = 11;

    explicit TTrackBar(QWidget *parent = nullptr);

    TickMarks tickMarks() const { return m_ticks; }
    void setTickMarks(TickMarks t);

    // The x of the thumb's centre for a value (clamped to the range).
    int positionX(int value) const;
    // The x of every tick, from the minimum to the maximum.
    QList<int> tickPositions() const;
    // The thumb's rectangle at the current value.
    QRect thumbRect() const;
    // The groove the thumb's centre runs along, from the minimum's x - 5 to
    // the maximum's x + 5.
    QRect channelRect() const;

    // Called after every change of the value, the program's own included.
    platform::TNotifyEvent OnChange;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    int valueAtX(int x) const;
    int channelY() const;

    TickMarks m_ticks = TickMarks::BottomRight;
    bool m_dragging = false;
    int m_dragOffset = 0;
    bool m_hot = false;
};
