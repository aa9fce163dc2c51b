// The yardstick of the start-up benchmark: a bare Qt tab window with the
// main window's size and tabs and nothing else. Like Taviron started with
// TAVIRON_STARTUP_PROBE set, it says "shown" on the first turn of its event
// loop and ends.
#include <QApplication>
#include <QTabWidget>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTabWidget w;
    w.resize(934, 627);
    for (const char *caption : {"Kampf", "Invokation", "Herbeirufung", "Geisterruf"})
        w.addTab(new QWidget, QString::fromUtf8(caption));
    w.show();
    QMetaObject::invokeMethod(
        &app,
        [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    return app.exec();
}
