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

// afterShow, when given, brings the shown widget into the state to be pictured.
inline void savePerStyle(const QString &outDir, const QString &prefix, const std::function<QWidget *()> &make,
                         const std::function<void(QWidget *)> &afterShow = {})
{
    QDir().mkpath(outDir);
    for (const QString &name : platform::TStyleManager::styleNames()) {
        platform::TStyleManager::setStyle(name);
        std::unique_ptr<QWidget> w(make());
        w->show();
        QApplication::processEvents();
        if (afterShow) {
            afterShow(w.get());
            QApplication::processEvents();
        }
        QString file = prefix + name;
        file.replace(u' ', u'_');
        w->grab().save(outDir + u'/' + file + QStringLiteral(".png"));
    }
}

// With "--show STYLE" as arguments: shows the widget under that style and
// runs until it is closed, to be tried by hand; returns false otherwise.
inline bool showInteractive(int argc, char **argv, const std::function<QWidget *()> &make, int &result)
{
    if (argc < 2 || qstrcmp(argv[1], "--show") != 0)
        return false;
    platform::TStyleManager::setStyle(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Golden Graphite 2"));
    std::unique_ptr<QWidget> w(make());
    w->show();
    result = QApplication::exec();
    return true;
}

inline QString outDir(int argc, char **argv)
{
    return argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
}

} // namespace preview
