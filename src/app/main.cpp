#include "app/mainwindow.h"
#include "app/startup.h"
#include "components/winefixes.h"
#include "core/globals.h"
#include "platform/application.h"
#include "platform/paths.h"
#include "platform/winefixes.h"

#include <cstdio>

// The copy that pkexec started: no display and no window, only its write
// to "cfg.ini" in the program folder.
static int runElevatedCopy(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        platform::paths::setProgramDir(QCoreApplication::applicationDirPath());
    } catch (const std::exception &) {
        return 1;
    }
    QStringList params = QCoreApplication::arguments();
    params.removeFirst();
    return storeElevatedSettings(params);
}

int main(int argc, char **argv)
{
    if (isElevatedCopy())
        return runElevatedCopy(argc, argv);

    platform::initWineFixes();
    platform::TavironApplication app(argc, argv);
    InitWineStyleHooks();

    // Every relative file name rests on the program folder.
    try {
        platform::paths::setProgramDir(QCoreApplication::applicationDirPath());
    } catch (const std::exception &e) {
        platform::showException(e);
        return 1;
    }

    // Owns the options and the database until the end of the program.
    core::Globals globals;
    loadOptionsAndStyle();

    QStringList params = QCoreApplication::arguments();
    params.removeFirst();
    auto *window = new TForm1(params);
    int result = 0;
    // The start-up may have handed over to another instance of the program.
    if (!platform::terminateRequested()) {
        window->show();
        // For the start-up benchmark only (bench/bench_startup): says "shown" on
        // the first turn of the event loop and ends the program.
        if (qEnvironmentVariableIsSet("TAVIRON_STARTUP_PROBE"))
            QMetaObject::invokeMethod(
                &app,
                [] {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        result = app.exec();
    }
    delete window;
    return result;
}
