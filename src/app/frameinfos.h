#pragma once

#include "components/tavironframe.h"

// The info tab ("Helden-Infos"): hands the database to the companion tool.
class TframeInfos : public TTavironFrame {
    Q_OBJECT
public:
    explicit TframeInfos(QWidget *owner = nullptr);

    // The companion tool's archive beside the program; the main window
    // creates this tab only when the file is there.
    static QString getJarFile();

    void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    void RefreshStyle() override;
};
