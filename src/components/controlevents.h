#pragma once

#include <QPoint>
#include <Qt>
#include <functional>

class QObject;

// The event types the program's controls and forms hand each other. Each is
// called synchronously with the control that raised it as sender; a key
// handler may change the key (0: handled, nobody else sees it), a wheel
// handler sets handled when it has used the wheel.
using TNotifyEvent = std::function<void(QObject *sender)>;
using TKeyEvent = std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)>;
using TMouseWheelEvent =
    std::function<void(QObject *sender, Qt::KeyboardModifiers shift, int wheelDelta, const QPoint &mousePos, bool &handled)>;
