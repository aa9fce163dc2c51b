#pragma once

#include "components/tavironframe.h"

// The spirit tab ("Geisterruf").
class TframeGeister : public TTavironFrame {
    Q_OBJECT
public:
    explicit TframeGeister(QWidget *owner = nullptr);

    void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    void RefreshStyle() override;
};
