// Fight files of 200 combatants: saving and loading the file alone, and the
// fight tab's save and load with their panels and initiative list.
//
// Target: each within 50 ms; the tab's load with its first paint within
// 20 ms, and adding from a file linear in the combatants.
//
//   BM_WriteFight200   the fight written to its file (replaced whole)
//   BM_ReadFight200    the file read and checked into 200 snapshots
//   BM_TabSave200      the tab's save: snapshots of the panels and the file
//   BM_TabLoad200      the tab's load into an empty tab: the file, 200 panels
//                      and the initiative list (the panels of the run before
//                      are freed outside the timing)
//   BM_TabLoadPainted200  the same load, then the tab painted once
//   BM_TabAddFromFile/N  "Datei laden..." of a file of N combatants into an
//                      empty tab (N 200 and 1000): N panels, each an undo
//                      step of its own, and the initiative list; adding
//                      grows linearly with N

#include "components/pngspeedbutton.h"
#include "fight/fightfiles.h"
#include "fight/framekampf.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/filedialogs.h"
#include "platform/styles.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kCombatants = 200;

// A combatant as a fight in its third round leaves it: some points lost,
// wounds, actions taken, a status effect on every third.
TFighterInternalData combatant(int i)
{
    TFighterInternalData d;
    d.Number = i;
    d.kname = QStringLiteral("Kämpfer %1").arg(i);
    d.LePMax = 30 + i % 11;
    d.LeP = d.LePMax - i % 7;
    d.AuPMax = 32;
    d.AuP = 20 + i % 13;
    d.AsPMax = i % 4 == 0 ? 25 : 0;
    d.AsP = d.AsPMax;
    d.weapon = TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+3"), .at = 12, .pa = 10};
    d.IniBasis = 8 + i % 9;
    d.IniDice = 1 + i % 6;
    d.IniMod = -(i % 3);
    d.RS = i % 5;
    d.WS = 7;
    d.Wunden = TWunden{0, quint8(i % 2), 0, quint8(i % 3), 0, 0, 0, 0};
    d.ActionArray = {{0, i % 2 == 0}, {-4, true}};
    if (i % 3 == 0)
        d.StatusArray.append(TStatus{.name = QStringLiteral("Betäubt"),
                                     .aktionen = 3,
                                     .inimod = 2,
                                     .atmod = 1,
                                     .pamod = 1,
                                     .canfight = true,
                                     .endmsg = QStringLiteral("Wieder wach."),
                                     .zfw = 7,
                                     .zfp = 4});
    return d;
}

struct Fixture {
    explicit Fixture(int count = kCombatants)
    {
        for (int i = 0; i < count; ++i)
            fight.push_back(combatant(i));
        for (const auto &d : fight)
            order.push_back(&d);
        file = dir.filePath(QStringLiteral("kampf.xml"));
        fightfiles::writeFight(file, 3, order);
    }
    QTemporaryDir dir;
    QString file;
    std::vector<TFighterInternalData> fight;
    std::vector<const TFighterInternalData *> order;
};

void BM_WriteFight200(benchmark::State &state)
{
    Fixture f;
    for (auto _ : state)
        fightfiles::writeFight(f.file, 3, f.order);
}
BENCHMARK(BM_WriteFight200)->Unit(benchmark::kMillisecond);

void BM_ReadFight200(benchmark::State &state)
{
    Fixture f;
    size_t n = 0;
    for (auto _ : state)
        n = fightfiles::readFight(f.file).fighters.size();
    state.counters["combatants"] = double(n);
}
BENCHMARK(BM_ReadFight200)->Unit(benchmark::kMillisecond);

// The tab's file dialogs choose the fixture's file; its questions say yes.
struct TabFixture : Fixture {
    explicit TabFixture(int count = kCombatants)
        : Fixture(count)
    {
        platform::dialogs::setFileInterceptor([this](const platform::dialogs::FileRequest &) {
            return platform::dialogs::FileAnswer{file, 0};
        });
        platform::dialogs::setInterceptor(
            [](const platform::dialogs::Request &) { return int(platform::dialogs::mrYes); });
        tab.resize(1400, 900);
        tab.show();
        QApplication::processEvents();
    }
    ~TabFixture()
    {
        platform::dialogs::setFileInterceptor({});
        platform::dialogs::setInterceptor({});
    }
    // A new fight ("Ctrl+N"), its panels gone.
    void clear()
    {
        tab.PngSpeedButton4->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    TframeKampf tab;
};

// The tab's save (button "Ctrl+S") of a loaded fight.
void BM_TabSave200(benchmark::State &state)
{
    TabFixture f;
    f.tab.PngSpeedButton5->click();
    state.counters["combatants"] = f.tab.panelCount();
    for (auto _ : state)
        f.tab.PngSpeedButton6->click();
}
BENCHMARK(BM_TabSave200)->Unit(benchmark::kMillisecond);

// The tab's load (button "Ctrl+O") into a tab whose panels were removed
// outside the timing.
void BM_TabLoad200(benchmark::State &state)
{
    TabFixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        f.tab.PngSpeedButton5->click();
    }
    state.counters["combatants"] = f.tab.panelCount();
}
BENCHMARK(BM_TabLoad200)->Unit(benchmark::kMillisecond);

// The tab's load, as above, and the tab painted once with what it shows.
void BM_TabLoadPainted200(benchmark::State &state)
{
    TabFixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        f.tab.PngSpeedButton5->click();
        f.tab.repaint();
    }
    state.counters["combatants"] = f.tab.panelCount();
}
BENCHMARK(BM_TabLoadPainted200)->Unit(benchmark::kMillisecond);

// "Datei laden..." (Button7) into a tab whose panels were removed outside
// the timing.
void BM_TabAddFromFile(benchmark::State &state)
{
    TabFixture f(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        f.tab.Button7->click();
    }
    state.counters["combatants"] = f.tab.panelCount();
}
BENCHMARK(BM_TabAddFromFile)->Arg(200)->Unit(benchmark::kMillisecond);
// Seconds each before the adding was linear: a few rounds tell enough.
BENCHMARK(BM_TabAddFromFile)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::TavironApplication app(argc, argv);
    platform::TStyleManager::setStyle(QStringLiteral("Golden Graphite 2"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
