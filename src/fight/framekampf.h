#pragma once

#include "components/tavironframe.h"

// The fight tab ("Kampf").
class TframeKampf : public TTavironFrame {
    Q_OBJECT
public:
    explicit TframeKampf(QWidget *owner = nullptr);

    void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    void RefreshStyle() override;
};
