#pragma once

#include "platform/events.h"

#include <QSpinBox>

// A spin edit for whole numbers. Equal limits mean "no limits": every int can
// be entered. OnChange is called after every change of the value, the
// program's own included. The mouse wheel does not change the value: it goes
// on to the parent, which scrolls.
class TSpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    // Sets both limits; with lo == hi the value is free over the whole int range.
    void setLimits(int lo, int hi);

    platform::TNotifyEvent OnChange;

protected:
    void wheelEvent(QWheelEvent *e) override;
};
