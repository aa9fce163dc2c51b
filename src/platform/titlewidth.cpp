/*
 * Measures a title in the system title-bar font, set bold, plus a fixed room, and raises a
 * window's minimum width to that measure, along with its maximum and current width where they are
 * smaller.
 */
#include "titlewidth.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

namespace platform {

int titleFitWidth(const QString &title)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom;
}

void fitToTitle(QWidget *window)
{
    const int needed = titleFitWidth(window->windowTitle());
    if (window->minimumWidth() >= needed)
        return;
    // Raised first so the new minimum never exceeds the maximum.
    if (window->maximumWidth() < needed)
        window->setMaximumWidth(needed);
    window->setMinimumWidth(needed);
    if (window->width() < needed)
        window->resize(needed, window->height());
}

} // namespace platform
