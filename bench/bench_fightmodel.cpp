// The combatant model at the size of a large fight: 200 combatants with
// extra actions, status effects and wounds.
//
// Targets: hit for all 200 within 20 µs; a snapshot round trip (take a
// snapshot, load it into a fresh combatant) of all 200 within 3 times a
// plain copy of the same 200 models; the same through the XML element
// (write 200 "fighterdata" elements, read them back) within 2 ms.
//
//   BM_Hit200                   one hit on each combatant, damage kinds in turn
//   BM_PlainCopy200             copies of the 200 models
//   BM_SnapshotRoundTrip200     snapshot and load, per combatant
//   BM_XmlRoundTrip200          snapshots written as elements and read back
//   BM_SnapshotVsCopy           both of the first in turn; counters snapshot_us,
//                               copy_us and ratio

#include "fight/combatant.h"
#include "fight/fighterinternaldata.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <vector>

using fight::Combatant;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCombatants = 200;

std::vector<Combatant> makeFight()
{
    std::vector<Combatant> fight(kCombatants);
    for (int i = 0; i < kCombatants; ++i) {
        Combatant &c = fight[size_t(i)];
        c.setNumber(i);
        c.setKname(QStringLiteral("Kämpfer %1").arg(i));
        c.setLePMax(30 + i % 11);
        c.setLeP(30 + i % 11);
        c.setAuPMax(32);
        c.setAuP(32);
        c.setAsPMax(i % 3 == 0 ? 25 : 0);
        c.setAsP(c.AsPMax());
        c.setWeapon(
            TFighterWeapon{.name = QStringLiteral("Säbel"), .tp = QStringLiteral("1W6+3"), .at = 12, .pa = 10});
        c.setIniBasis(8 + i % 7);
        c.setIniDice(i % 13);
        c.setRS(i % 5);
        c.setWS(6 + i % 3);
        c.setWound(1 + i % 7, i % 3);
        if (i % 2 == 0)
            c.AddAction(-4, true);
        if (i % 5 == 0)
            c.AddAction(-8, false);
        if (i % 4 == 0) {
            TStatus s = makeStatus(QStringLiteral("Blitz"), 3 + i % 4);
            s.inimod = -5;
            s.atmod = -4;
            s.pamod = -3;
            s.endmsg = QStringLiteral("Blitz ist vorbei");
            c.AddStatus(s);
        }
        if (i % 6 == 0)
            c.AddStatus(makeStatus(QStringLiteral("am Boden"), 2));
    }
    return fight;
}

void BM_Hit200(benchmark::State &state)
{
    std::vector<Combatant> fight = makeFight();
    const TtpKind kinds[] = {tpk_TP, tpk_TPA, tpk_SP, tpk_SPA};
    int k = 0;
    for (auto _ : state) {
        int wounds = 0;
        for (Combatant &c : fight)
            wounds += c.hit(9, kinds[k++ & 3], true, 0);
        benchmark::DoNotOptimize(wounds);
    }
    state.SetItemsProcessed(state.iterations() * kCombatants);
}
BENCHMARK(BM_Hit200)->Unit(benchmark::kMicrosecond);

void plainCopy(const std::vector<Combatant> &fight)
{
    std::vector<Combatant> copies(fight);
    benchmark::DoNotOptimize(copies.data());
}

void snapshotRoundTrip(const std::vector<Combatant> &fight)
{
    std::vector<Combatant> loaded(fight.size());
    for (size_t i = 0; i < fight.size(); ++i)
        loaded[i].LoadFromInternalData(fight[i].CreateInternalData());
    benchmark::DoNotOptimize(loaded.data());
}

void BM_PlainCopy200(benchmark::State &state)
{
    const std::vector<Combatant> fight = makeFight();
    for (auto _ : state)
        plainCopy(fight);
}
BENCHMARK(BM_PlainCopy200)->Unit(benchmark::kMicrosecond);

void BM_SnapshotRoundTrip200(benchmark::State &state)
{
    const std::vector<Combatant> fight = makeFight();
    for (auto _ : state)
        snapshotRoundTrip(fight);
}
BENCHMARK(BM_SnapshotRoundTrip200)->Unit(benchmark::kMicrosecond);

std::vector<TFighterInternalData> xmlRoundTrip(const std::vector<TFighterInternalData> &snapshots)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("fight");
    for (const TFighterInternalData &d : snapshots)
        d.WriteToXML(root.append_child("fighterdata"));
    std::vector<TFighterInternalData> back(snapshots.size());
    size_t i = 0;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling(), ++i) {
        back[i].Number = int(i); // the element has no number: a fight file numbers by position
        back[i].ReadFromXML(n);
    }
    return back;
}

void BM_XmlRoundTrip200(benchmark::State &state)
{
    std::vector<TFighterInternalData> snapshots;
    for (const Combatant &c : makeFight())
        snapshots.push_back(c.CreateInternalData());
    if (xmlRoundTrip(snapshots) != snapshots)
        state.SkipWithError("the snapshots read back differ");
    for (auto _ : state)
        benchmark::DoNotOptimize(xmlRoundTrip(snapshots).data());
}
BENCHMARK(BM_XmlRoundTrip200)->Unit(benchmark::kMicrosecond);

void BM_SnapshotVsCopy(benchmark::State &state)
{
    const std::vector<Combatant> fight = makeFight();
    double snapshotTime = 0;
    double copyTime = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        snapshotRoundTrip(fight);
        const auto t1 = Clock::now();
        plainCopy(fight);
        const auto t2 = Clock::now();
        snapshotTime += std::chrono::duration<double, std::micro>(t1 - t0).count();
        copyTime += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["snapshot_us"] = snapshotTime / n;
    state.counters["copy_us"] = copyTime / n;
    state.counters["ratio"] = copyTime > 0 ? snapshotTime / copyTime : 0;
}
BENCHMARK(BM_SnapshotVsCopy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Keep freed memory in the process, as bench_datafile does: the XML
    // document's pages would otherwise go back to the system after every
    // round and come back as page faults, which measure the machine rather
    // than the code.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);

    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
