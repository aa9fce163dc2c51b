// The spirit tab: one full recomputation after a row change (the change
// handler reads every row, computes the rules once and shows every row's
// results and the result panel). Target: within 1 ms.
//
//   BM_RowChange      a check box is ticked or unticked: its change event
//                     runs the recomputation
//   BM_TrackBarMove   a track bar moves by one step, as the arrow keys move it
//   BM_UpdateSummary  the recomputation alone
//   BM_Compute        the rules alone, without a widget
//   BM_ServiceChoice  another service: rows shown, hidden and started afresh,
//                     then the recomputation (for comparison)

#include "benchsupport.h"

#include "components/trackbar.h"
#include "summoning/framegeister.h"
#include "summoning/geisterrules.h"

#include <QCheckBox>
#include <QGroupBox>

#include <memory>

namespace {

struct Tab {
    std::unique_ptr<TframeGeister> frame = benchsupport::showTab<TframeGeister>();

    Tab()
    {
        // A combined service on two channels and a few circumstances.
        choose(QStringLiteral("Verführung und Wahnsinn"));
        row(u"Ausrüstung", u"Zauberkreide")->Trackbar()->setValue(3);
    }

    TSectionObj *row(QStringView section, QStringView title) const
    {
        for (TSection *s : frame->Container()->SectionArray())
            if (s->Groupbox()->title() == section)
                for (TSectionObj *o : s->Objects())
                    if (o->Title() == title)
                        return o;
        return nullptr;
    }

    void choose(const QString &service) const
    {
        benchsupport::choose(frame.get(), QStringLiteral("diensteCombo"), service);
    }
};

void BM_RowChange(benchmark::State &state)
{
    Tab tab;
    benchsupport::toggleEachTime(state, tab.row(u"Beschwörer", u"Affinität")->Checkbox());
}
BENCHMARK(BM_RowChange)->Unit(benchmark::kMicrosecond);

void BM_TrackBarMove(benchmark::State &state)
{
    Tab tab;
    benchsupport::stepEachTime(state, tab.row(u"Äußere Einflüsse", u"Ort")->Trackbar());
}
BENCHMARK(BM_TrackBarMove)->Unit(benchmark::kMicrosecond);
void BM_UpdateSummary(benchmark::State &state)
{
    Tab tab;
    for (auto _ : state)
        tab.frame->updateSummary(nullptr);
}
BENCHMARK(BM_UpdateSummary)->Unit(benchmark::kMicrosecond);

void BM_Compute(benchmark::State &state)
{
    const TDienstArray dienste = geister::tab().makeDienste();
    geister::Input in;
    for (const auto &d : dienste)
        if (d->Name() == QStringLiteral("Verführung und Wahnsinn"))
            geister::chooseService(in, d.get());
    for (auto _ : state)
        benchmark::DoNotOptimize(geister::compute(in));
}
BENCHMARK(BM_Compute)->Unit(benchmark::kMicrosecond);

void BM_ServiceChoice(benchmark::State &state)
{
    Tab tab;
    bool flip = false;
    for (auto _ : state) {
        tab.choose(flip ? QStringLiteral("Suchen und Stehlen") : QStringLiteral("Kampf"));
        flip = !flip;
    }
}
BENCHMARK(BM_ServiceChoice)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return benchsupport::run(argc, argv);
}
