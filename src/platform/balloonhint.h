#pragma once

#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

// A balloon: a small pop-up with a bold title and a text below it, whose
// stem points at a place on the screen. ShowHint shows it after Delay
// milliseconds; it hides itself HideAfter milliseconds later, when it is
// clicked, or on HideHint. Title and text are plain text.
//
// The balloon is a window of its own; it belongs to its owner and goes with it.
class TBalloonHint : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Description READ Description WRITE setDescription)
    Q_PROPERTY(int Delay READ Delay WRITE setDelay)
    Q_PROPERTY(int HideAfter READ HideAfter WRITE setHideAfter)
    Q_PROPERTY(bool Showing READ Showing)
    Q_PROPERTY(QPoint Anchor READ Anchor)

public:
    explicit TBalloonHint(QWidget *owner = nullptr);

    const QString &Title() const { return m_title; }
    void setTitle(const QString &title);
    const QString &Description() const { return m_description; }
    void setDescription(const QString &description);
    int Delay() const { return m_delay; }
    void setDelay(int ms) { m_delay = ms; }
    int HideAfter() const { return m_hideAfter; }
    void setHideAfter(int ms) { m_hideAfter = ms; }

    // Shows the balloon with its stem at the screen point, after the delay.
    void ShowHint(QPoint screenPoint);
    // Shows the balloon with its stem at a point of the widget, after the
    // delay. It hides again as soon as the widget no longer stands where the
    // stem points or the point cannot be seen: when the widget or one of its
    // parents moves (the page it lies on scrolls) or is resized so, when one
    // is hidden, and when its window loses the focus (a dialog opens).
    void ShowHint(QWidget *at, QPoint local);
    void HideHint();

    // Shown, or waiting for its delay to pass.
    bool Showing() const { return isVisible() || m_showTimer.isActive(); }
    // Where the stem points, in screen coordinates.
    QPoint Anchor() const { return m_anchor; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void appear();
    void place();
    // The balloon with its stem, inset from the widget's edges.
    QPainterPath outline(qreal inset) const;
    QFont titleFont() const;
    QRect textRect(const QFont &f, const QString &text) const;
    // The widget the stem points at and its parents, up to its window.
    void watch(QWidget *at);
    void unwatch();
    // The widget the stem points at still shows the point it points at.
    bool anchorInView() const;

    QString m_title;
    QString m_description;
    int m_delay = 500;
    int m_hideAfter = 0;
    QPoint m_anchor;
    bool m_stemUp = true;
    QTimer m_showTimer;
    QTimer m_hideTimer;
    QList<QPointer<QWidget>> m_watched;
    QPointer<QWidget> m_at; // with ShowHint(at, local)
    QPoint m_local;
};

} // namespace platform
