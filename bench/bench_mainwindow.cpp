// Building and showing the main window offscreen, with the database of the
// program folder (the folder of this program, where the build puts the
// shipped files), beside a bare tab window of the same size.
#include "app/mainwindow.h"
#include "core/datafile.h"
#include "core/options.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/styles.h"

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

void BM_MainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        TForm1 w({});
        w.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.findChild<QTabBar *>());
    }
}
BENCHMARK(BM_MainWindow)->Unit(benchmark::kMillisecond);

// The same, and then every tab shown once, as a user who visits them all:
// what the start leaves for later is paid here.
void BM_MainWindowEveryTab(benchmark::State &state)
{
    for (auto _ : state) {
        TForm1 w({});
        w.show();
        QCoreApplication::processEvents();
        auto *bar = w.findChild<QTabBar *>();
        for (int i = 1; bar && i < bar->count(); ++i) {
            bar->setCurrentIndex(i);
            QCoreApplication::processEvents();
        }
        benchmark::DoNotOptimize(bar);
    }
}
BENCHMARK(BM_MainWindowEveryTab)->Unit(benchmark::kMillisecond);

void BM_BareTabWindow(benchmark::State &state)
{
    for (auto _ : state) {
        QTabWidget w;
        w.resize(934, 627);
        for (const char *caption : {"Invokation", "Herbeirufung", "Geisterruf"})
            w.addTab(new QLabel(QString::fromUtf8(caption)), QString::fromUtf8(caption));
        w.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(w.count());
    }
}
BENCHMARK(BM_BareTabWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::TavironApplication app(argc, argv);
    QTemporaryDir userDir;
    platform::paths::setUserDataDir(userDir.path());
    platform::paths::setProgramDir(QCoreApplication::applicationDirPath());
    platform::setTerminateAction({});
    // Report what the start-up would show, once, instead of blocking.
    QStringList shown;
    platform::dialogs::setInterceptor([&](const platform::dialogs::Request &r) {
        if (!shown.contains(r.text)) {
            shown.append(r.text);
            std::fprintf(stderr, "dialog: %s | %s\n", qPrintable(r.title), qPrintable(r.text));
        }
        return int(platform::dialogs::mrOk);
    });

    core::Globals globals;
    globals.newOptions();
    options->stylename = QStringLiteral("Golden Graphite 2");
    options->updateMode = 2;
    platform::TStyleManager::setStyle(options->stylename);

    {
        // What one start-up builds here.
        TForm1 w({});
        std::fprintf(stderr, "program folder %s: %d tabs, %d demons\n", qPrintable(platform::paths::programDir()),
                     w.findChild<QTabBar *>()->count(), datafile ? int(datafile->DemonList().size()) : 0);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
