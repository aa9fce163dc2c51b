#pragma once

#include "components/tavironframe.h"

// The summoning tab ("Herbeirufung") for elementals.
class TframeHerbeirufung : public TTavironFrame {
    Q_OBJECT
public:
    explicit TframeHerbeirufung(QWidget *owner = nullptr);

    void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    void RefreshStyle() override;
};
