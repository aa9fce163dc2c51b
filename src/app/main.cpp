#include "platform/application.h"
#include "platform/paths.h"
#include "platform/winefixes.h"

#include <QLabel>
#include <QTabWidget>

int main(int argc, char **argv)
{
    platform::initWineFixes();
    platform::TavironApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Taviron"));
    platform::paths::setProgramDir(QCoreApplication::applicationDirPath());

    QTabWidget w;
    w.setWindowTitle(QStringLiteral("Taviron"));
    w.addTab(new QLabel(QStringLiteral("Invokation")), QStringLiteral("Invokation"));
    w.resize(934, 627);
    w.show();
    return app.exec();
}
