#pragma once

// Shared by the preview tools: shows a sample widget under every visual
// style and saves a picture of each as OUTDIR/<prefix><style name>.png.

#include "platform/styles.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <functional>
#include <memory>

namespace preview {

inline void savePerStyle(const QString &outDir, const QString &prefix, const std::function<QWidget *()> &make)
{
    QDir().mkpath(outDir);
    for (const QString &name : platform::TStyleManager::styleNames()) {
        platform::TStyleManager::setStyle(name);
        std::unique_ptr<QWidget> w(make());
        w->show();
        QApplication::processEvents();
        QString file = prefix + name;
        file.replace(u' ', u'_');
        w->grab().save(outDir + u'/' + file + QStringLiteral(".png"));
    }
}

inline QString outDir(int argc, char **argv)
{
    return argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
}

} // namespace preview
