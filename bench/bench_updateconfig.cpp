// Writing and reading "updateconfig.ini" for an update of many files: the
// file is read once and written once, whatever the number of entries.
#include "updater/updateconfigfile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds a config with fixed program fields plus `files` entries named file0.dat, file1.dat and so
// on. It is returned by value to the caller.
TUpdateConfigFile filled(const QString &name, int files)
{
    TUpdateConfigFile cfg(name);
    cfg.setAppname(QStringLiteral("Taviron"));
    cfg.setAppfile(QStringLiteral("C:\\Programme\\Taviron\\taviron.exe"));
    cfg.setAppPath(QStringLiteral("C:\\Programme\\Taviron\\"));
    cfg.setUpdater(QStringLiteral("C:\\Temp\\taviron-update\\updater.exe"));
    cfg.setOldVersion(QStringLiteral("1.0.3.15"));
    cfg.setNewVersion(QStringLiteral("1.0.4.0"));
    cfg.setVersionCheck(vsInifile);
    for (int i = 0; i < files; ++i)
        cfg.Files().append(QStringLiteral("C:\\Temp\\taviron-update\\file%1.dat").arg(i));
    return cfg;
}

// One filled object is saved again and again to the same path. Items processed counts its file
// entries, so the 20 and 2000 runs compare per-entry cost.
void BM_Save(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/updateconfig.ini");
    TUpdateConfigFile cfg = filled(name, int(state.range(0)));
    for (auto _ : state)
        cfg.save();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Load(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString name = dir.path() + QStringLiteral("/updateconfig.ini");
    // The file is written once, untimed. Each iteration then constructs a fresh object, so nothing
    // from an earlier load is reused.
    filled(name, int(state.range(0))).save();
    for (auto _ : state) {
        TUpdateConfigFile cfg(name);
        benchmark::DoNotOptimize(cfg.load());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Two sizes, 20 and 2000 entries, show whether cost grows with the entry count.
BENCHMARK(BM_Save)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The Qt application object exists before any config file is saved or loaded.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
