// The summoning tab for elementals: one full recomputation after a row change
// (the change handler reads every control, computes the rules once and
// writes every row's labels and the result panel). Target: within 1 ms.
//
//   BM_RowChange      a check box is ticked or unticked: its change event
//                     runs the recomputation
//   BM_TrackBarMove   a track bar moves by one step, as the arrow keys move it
//   BM_UpdateData     the recomputation alone
//   BM_Compute        the rules alone, without a widget
//   BM_ServiceChoice  another service: rows shown, hidden, reset and laid out,
//                     then the recomputation (for comparison)
//   BM_BeingChange    another being: the summoner's inputs reset, then the
//                     recomputation (for comparison)

#include "benchsupport.h"

#include "components/buttonlines.h"
#include "components/trackbar.h"
#include "summoning/frameherbeirufung.h"
#include "summoning/herbeirufungrules.h"

#include <QCheckBox>

#include <memory>

namespace {

struct Tab {
    std::unique_ptr<TframeHerbeirufung> frame = benchsupport::showTab<TframeHerbeirufung>();

    Tab()
    {
        // A service with rows of its own and a few circumstances.
        choose(QStringLiteral("Elementare Manifestation"));
        frame->findChild<QCheckBox *>(QStringLiteral("CheckBox7"))->setChecked(true);
        frame->findChild<TTrackBar *>(QStringLiteral("TrackBar2"))->setValue(3);
    }

    void choose(const QString &service) const
    {
        benchsupport::choose(frame.get(), QStringLiteral("ComboBox1"), service);
    }
};

void BM_RowChange(benchmark::State &state)
{
    Tab tab;
    benchsupport::toggleEachTime(state, tab.frame->findChild<QCheckBox *>(QStringLiteral("CheckBox11")));
}
BENCHMARK(BM_RowChange)->Unit(benchmark::kMicrosecond);

void BM_TrackBarMove(benchmark::State &state)
{
    Tab tab;
    benchsupport::stepEachTime(state, tab.frame->findChild<TTrackBar *>(QStringLiteral("TrackBar14")));
}
BENCHMARK(BM_TrackBarMove)->Unit(benchmark::kMicrosecond);
void BM_UpdateData(benchmark::State &state)
{
    Tab tab;
    for (auto _ : state)
        tab.frame->updateData(nullptr);
}
BENCHMARK(BM_UpdateData)->Unit(benchmark::kMicrosecond);

void BM_Compute(benchmark::State &state)
{
    Tab tab;
    const herbeirufung::Input v = tab.frame->input();
    for (auto _ : state)
        benchmark::DoNotOptimize(herbeirufung::compute(v));
}
BENCHMARK(BM_Compute)->Unit(benchmark::kMicrosecond);

void BM_ServiceChoice(benchmark::State &state)
{
    Tab tab;
    bool flip = false;
    for (auto _ : state) {
        tab.choose(flip ? QStringLiteral("Elementare Manifestation") : QStringLiteral("Transport"));
        flip = !flip;
    }
}
BENCHMARK(BM_ServiceChoice)->Unit(benchmark::kMicrosecond);

void BM_BeingChange(benchmark::State &state)
{
    Tab tab;
    auto *beings = tab.frame->findChild<TButtonLines *>(QStringLiteral("ButtonLines1"));
    int i = 0;
    for (auto _ : state) {
        i = (i + 1) % 3;
        beings->SetSelectedItem(beings->Categories()[0]->Items()[i]);
    }
}
BENCHMARK(BM_BeingChange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::run(argc, argv);
}
