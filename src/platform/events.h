#pragma once

#include <QChar>
#include <QPoint>
#include <Qt>
#include <functional>

class QObject;

namespace platform {

// The common events of the program's own controls. Each is a plain callback
// that may be empty; the control calls it synchronously with itself as
// sender. In-out arguments are passed by reference.

// Something happened to the sender.
using TNotifyEvent = std::function<void(QObject *sender)>;

// A key went down (Qt key value); the handler may change the key, and 0
// means it has been dealt with.
using TKeyEvent = std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)>;

// A character was typed; the handler may change it, and a null character
// means it has been dealt with.
using TKeyPressEvent = std::function<void(QObject *sender, QChar &key)>;

// A mouse button went down or up at a point in client coordinates.
using TMouseEvent =
    std::function<void(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;

// The mouse moved to a point in client coordinates.
using TMouseMoveEvent = std::function<void(QObject *sender, Qt::KeyboardModifiers shift, int x, int y)>;

// The wheel turned by wheelDelta (120 per notch, positive away from the
// user) with the pointer at mousePos (screen coordinates); a handler that
// deals with it sets handled.
using TMouseWheelEvent = std::function<void(QObject *sender, Qt::KeyboardModifiers shift, int wheelDelta,
                                            QPoint mousePos, bool &handled)>;

// One notch of the wheel, towards (down) or away from (up) the user.
using TMouseWheelUpDownEvent =
    std::function<void(QObject *sender, Qt::KeyboardModifiers shift, QPoint mousePos, bool &handled)>;

} // namespace platform
