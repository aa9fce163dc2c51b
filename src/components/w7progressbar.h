#pragma once

#include <QColor>
#include <QWidget>

// A painted progress bar for a value such as a combatant's life points: the
// filled part is Position / Max of the width in the bar colour, the rest
// shows the background colour. Unlike QProgressBar it takes any numbers: a
// position below 0 shows an empty bar, one above Max a full one, and a Max of
// 0 or less an empty, still bar (never the busy animation).
class TW7ProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int Max READ Max WRITE setMax)
    Q_PROPERTY(int Position READ Position WRITE setPosition)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(int filledWidth READ filledWidth)

public:
    explicit TW7ProgressBar(QWidget *parent = nullptr);

    int Max() const { return m_max; }
    void setMax(int v);
    int Position() const { return m_position; }
    void setPosition(int v);
    // The colour of the filled part.
    QColor Color() const { return m_color; }
    void setColor(const QColor &c);
    // The colour behind the bar, which its empty part shows too; invalid: a
    // light grey.
    QColor BackColor() const { return m_back; }
    void setBackColor(const QColor &c);

    // The width of the filled part inside the frame, in pixels.
    int filledWidth() const;

    QSize sizeHint() const override { return {161, 11}; }

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    int m_max = 100;
    int m_position = 0;
    QColor m_color = Qt::green;
    QColor m_back;
};
