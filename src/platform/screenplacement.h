#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Where a window of that size (frame included) goes when it is to open with
// its top-left corner at a point: moved up and left as far as needed to lie
// wholly within the area, but not above or left of it.
QPoint fittedTopLeft(QPoint wanted, QSize frameSize, const QRect &area);

// Opens a window (before it is shown) with its top-left corner at a screen
// point, moved up and left as far as needed to lie wholly on the screen that
// holds the point (its available area, without task bars), frame included.
// Until the window manager has framed it, its frame is taken to be the one
// of the window it belongs to; once it shows, it is placed again with its
// own frame.
void openAt(QWidget *window, QPoint topLeft);

} // namespace platform
