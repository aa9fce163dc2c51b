#pragma once

#include "core/tavironframe.h"

// The invocation tab ("Invokation"): demons, their summoning and control.
class TframeInvocatio : public TTavironFrame {
    Q_OBJECT
public:
    explicit TframeInvocatio(QWidget *owner = nullptr);

    void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    void RefreshStyle() override;
};
