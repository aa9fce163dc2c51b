// Layout of the flowing scroll box with as many panels as a large fight has.
#include "components/flowscrollbox.h"

#include <QApplication>
#include <QFrame>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<TFlowScrollBox> makeBox(int children)
{
    auto box = std::make_unique<TFlowScrollBox>();
    box->resize(900, 600);
    box->setSpacing(7);
    for (int i = 0; i < children; ++i) {
        auto *panel = new QFrame;
        panel->resize(200, 100);
        box->AddChild(panel);
    }
    // shown, so that a resize takes effect at once as on the screen
    box->show();
    return box;
}

// One layout of 200 panels of one size.
void BM_ReAlign200(benchmark::State &state)
{
    auto box = makeBox(200);
    for (auto _ : state) {
        box->ReAlign();
        benchmark::DoNotOptimize(box->rowCount());
    }
}
BENCHMARK(BM_ReAlign200);

// A resize of the box, which lays the 200 panels out anew each time.
void BM_Resize200(benchmark::State &state)
{
    auto box = makeBox(200);
    int w = 900;
    for (auto _ : state) {
        w = w == 900 ? 1100 : 900;
        box->resize(w, 600);
        benchmark::DoNotOptimize(box->rowCount());
    }
}
BENCHMARK(BM_Resize200);

// Adding 200 panels one by one, each followed by a full layout.
void BM_Add200(benchmark::State &state)
{
    for (auto _ : state) {
        auto box = makeBox(200);
        benchmark::DoNotOptimize(box->childrenCount());
    }
}
BENCHMARK(BM_Add200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
