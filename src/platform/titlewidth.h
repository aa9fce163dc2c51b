#pragma once

#include <QString>

class QWidget;

namespace platform {

// How wide a window must be for a window manager to show its whole title:
// the title in the title-bar font, set bold as most window managers draw the
// active window's title, plus the room their title bars take for the window
// icon, the minimise, maximise and close buttons and the margins
// (kTitleBarRoom). Openbox, for instance, gives even a short message box all
// four, and a window narrower than this shows "T..." for "Taviron".
constexpr int kTitleBarRoom = 128;
int titleFitWidth(const QString &title);

// Widens a window that is narrower than its title needs, also one of a fixed
// size; its contents keep their places. Call it after the window has its
// title and size.
void fitToTitle(QWidget *window);

} // namespace platform
