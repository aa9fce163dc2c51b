#include "app/mainwindow.h"
#include "app/startup.h"
#include "components/winefixes.h"
#include "core/globals.h"
#include "platform/application.h"
#include "platform/instancelock.h"
#include "platform/paths.h"
#include "platform/winefixes.h"

#include <QApplication>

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

// Another start asked for the window: it comes back from the taskbar and to
// the front, with the dialog that is open over it.
static void bringToFront(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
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

    // One copy of the program per user: a second start shows the running
    // copy's window and ends.
    platform::InstanceLock instance(platform::paths::userDataDir());
    if (!claimUserFolder(instance, readCommandLine(params)))
        return 0;
    // A copy that hands over to another (after an update, or to its raised
    // copy) gives the user's folder up at once: the other waits for it.
    platform::setTerminateAction([&instance, quit = platform::setTerminateAction({})] {
        instance.release();
        if (quit)
            quit();
    });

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
        // Later starts are heard from once the window is up.
        QMetaObject::invokeMethod(
            &app, [&instance, window] { instance.listen([window] { bringToFront(window); }); }, Qt::QueuedConnection);
        result = app.exec();
    }
    delete window;
    return result;
}
