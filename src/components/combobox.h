#pragma once

#include "platform/events.h"

#include <QComboBox>

// A combo box that starts with nothing selected (index -1) and stays so when
// items are added, until the user or the program chooses one. OnChange is
// called for the user's choices only (a pick from the list or a key), never
// for the program's own changes of the index. The mouse wheel does not change
// the choice while the list is closed: it goes on to the parent, which scrolls.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget *parent = nullptr);

    platform::TNotifyEvent OnChange;

protected:
    void wheelEvent(QWheelEvent *e) override;

private:
    bool m_wasUnselected = true;
};
