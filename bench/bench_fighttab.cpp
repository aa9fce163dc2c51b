// The fight tab with 200 combatants, shown offscreen: one "&Nächster" step
// and one change taken back, each with the rebuild of the initiative list
// it causes.
//
// Target: each within 5 ms.
//
//   BM_NextAction200   one next-action step (the round wraps every 400 steps)
//   BM_EditUndo200     one change of a panel (a step of the fight: snapshot
//                      pushed, list rebuilt) and its undo (snapshot loaded,
//                      list rebuilt)
//   BM_Undo200         the undo alone, the change made outside the timing
//
// The counter "orders" is how many times one iteration built the initiative
// order: once per step.

#include "core/fighterdata.h"
#include "fight/fighter.h"
#include "fight/framekampf.h"
#include "platform/application.h"
#include "platform/styles.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <memory>

namespace {

constexpr int kCombatants = 200;

std::unique_ptr<TframeKampf> makeFight()
{
    auto tab = std::make_unique<TframeKampf>();
    tab->resize(1400, 900);
    tab->show();
    for (int i = 0; i < kCombatants; ++i) {
        TFighterData d;
        d.setName(QStringLiteral("Kämpfer %1").arg(i));
        d.setLepMax(30 + i % 11);
        d.setLep(30 + i % 11);
        d.setAuPMax(32);
        d.setAuP(32);
        d.setWeapon(TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+3"), .at = 12, .pa = 10});
        d.setIni(8 + i % 9);
        d.setRS(i % 5);
        d.setWs(7);
        if (i % 2 == 0)
            d.addAction(-4);
        tab->AddFighter(&d);
    }
    QApplication::processEvents();
    return tab;
}

void BM_NextAction200(benchmark::State &state)
{
    const auto tab = makeFight();
    for (auto _ : state)
        tab->NextActionClick(nullptr);
    state.counters["round"] = tab->krCounterValue();
}
BENCHMARK(BM_NextAction200)->Unit(benchmark::kMillisecond);

// Counts the orders the fight builds, beside the tab that shows them.
struct OrderCount {
    explicit OrderCount(TframeKampf &tab)
        : inner(tab.fight().onChange)
    {
        tab.fight().onChange = [this](const fight::FightChange &c) {
            if (c.kind == fight::FightChange::Order)
                ++orders;
            inner(c);
        };
    }
    std::function<void(const fight::FightChange &)> inner;
    long long orders = 0;
};

void BM_EditUndo200(benchmark::State &state)
{
    const auto tab = makeFight();
    OrderCount count(*tab);
    int k = 0;
    for (auto _ : state) {
        TFighter *f = tab->panel(k++ % kCombatants);
        f->setIniBasis(f->IniBasis() + 1);
        tab->DoUndo();
    }
    state.counters["orders"] = benchmark::Counter(double(count.orders) / double(state.iterations()));
}
BENCHMARK(BM_EditUndo200)->Unit(benchmark::kMillisecond);

void BM_Undo200(benchmark::State &state)
{
    const auto tab = makeFight();
    int k = 0;
    OrderCount count(*tab);
    long long byUndo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TFighter *f = tab->panel(k++ % kCombatants);
        f->setIniBasis(f->IniBasis() + 1);
        const long long before = count.orders;
        state.ResumeTiming();
        tab->DoUndo();
        byUndo += count.orders - before;
    }
    state.counters["orders"] = benchmark::Counter(double(byUndo) / double(state.iterations()));
}
BENCHMARK(BM_Undo200)->Unit(benchmark::kMillisecond);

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
