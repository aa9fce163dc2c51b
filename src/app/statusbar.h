#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

// A status bar of text panels side by side; the last panel reaches the
// right edge.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget *parent = nullptr);

    void setPanelWidths(const QList<int> &widths);
    int panelCount() const { return int(m_widths.size()); }
    QString panelText(int index) const;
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
