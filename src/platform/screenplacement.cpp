#include "platform/screenplacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform {

QPoint fittedTopLeft(QPoint wanted, QSize frameSize, const QRect &area)
{
    const int x = std::max(area.left(), std::min(wanted.x(), area.right() + 1 - frameSize.width()));
    const int y = std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - frameSize.height()));
    return {x, y};
}

namespace {

QRect areaAt(QPoint p)
{
    QScreen *screen = QGuiApplication::screenAt(p);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The frame a window has around its client area, once it is framed.
QMargins frameOf(const QWidget *w)
{
    const QRect outer = w->frameGeometry();
    const QRect inner = w->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Places the window again once it shows, with the frame the window manager
// gave it (it may come a moment after the window is shown).
class Placer : public QObject {
public:
    Placer(QWidget *window, QPoint wanted)
        : QObject(window),
          m_window(window),
          m_wanted(wanted)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (m_window->isVisible())
                place();
            break;
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Hide:
            // The user works with the window now; where it stands is theirs.
            deleteLater();
            m_window->removeEventFilter(this);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place()
    {
        const QRect area = areaAt(m_wanted);
        if (area.isEmpty())
            return;
        const QPoint at = fittedTopLeft(m_wanted, m_window->frameGeometry().size(), area);
        if (at != m_window->pos())
            m_window->move(at);
    }

    QPointer<QWidget> m_window;
    QPoint m_wanted;
};

} // namespace

void openAt(QWidget *window, QPoint topLeft)
{
    const QRect area = areaAt(topLeft);
    QSize size = window->size();
    if (!window->testAttribute(Qt::WA_Resized))
        size = window->sizeHint().expandedTo(window->minimumSize());
    // Not yet framed: the frame of the window it opens over will be close.
    QMargins frame = frameOf(window);
    if (frame.isNull()) {
        const QWidget *over = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
        if (over && over != window)
            frame = frameOf(over);
    }
    const QSize outer = size.grownBy(frame);
    window->move(area.isEmpty() ? topLeft : fittedTopLeft(topLeft, outer, area));
    new Placer(window, topLeft);
}

} // namespace platform
