#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

// A status bar of text panels side by side; the last panel reaches the
// right edge.
class TStatusBar : public QWidget {
    Q_OBJECT
    // What the panels show, for tests and tools reading the bar from outside.
    Q_PROPERTY(QStringList panelTexts READ panelTexts)
public:
    explicit TStatusBar(QWidget *parent = nullptr);

    void setPanelWidths(const QList<int> &widths);
    int panelCount() const { return int(m_widths.size()); }
    QString panelText(int index) const;
    QStringList panelTexts() const { return m_texts; }
    void setPanelText(int index, const QString &text);
    // The rectangle of a panel in the bar's coordinates.
    QRect panelRect(int index) const;

    QSize sizeHint() const override;

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<int> m_widths;
    QStringList m_texts;
};
