#pragma once

#include <QColor>
#include <QWidget>

// A rounded rectangle: filled with BrushColor and, while the pen is shown,
// outlined PenWidth pixels wide in PenColor inside its edges.
class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BrushColor READ BrushColor WRITE setBrushColor)
    Q_PROPERTY(QColor PenColor READ PenColor WRITE setPenColor)
    Q_PROPERTY(int PenWidth READ PenWidth WRITE setPenWidth)
    Q_PROPERTY(bool PenVisible READ PenVisible WRITE setPenVisible)

public:
    explicit TShape(QWidget *parent = nullptr);

    QColor BrushColor() const { return m_brush; }
    void setBrushColor(const QColor &c);
    QColor PenColor() const { return m_pen; }
    void setPenColor(const QColor &c);
    int PenWidth() const { return m_penWidth; }
    void setPenWidth(int w);
    bool PenVisible() const { return m_penVisible; }
    void setPenVisible(bool on);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
    int m_penWidth = 1;
    bool m_penVisible = true;
};
