// Loading and saving the database at the size of a large collection:
// 10,000 shipped demons with 5 services each, 1,000 weapons, 1,000 fighter
// templates, and for saving 1,000 edited demons in the per-user file.
//
// Targets: Load within 50 ms and within 2.5 times the bare parse of the same
// files; Save within 20 ms.
//
//   BM_BareParse, BM_Load      each on its own, memory kept in the process
//   BM_LoadVsBareParse         both in turn; counters load_ms, parse_ms, ratio
//   BM_LoadWithUserDemons      Load when 1,000 user demons replace shipped ones
//   BM_ColdParse, BM_ColdLoad  once per fresh child process, as at program start
//   BM_Save                    Save with 1,000 user demons and 1,000 templates

#include "core/datafile.h"
#include "platform/xmldoc.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <pugixml.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const char *const kDomains[] = {"Blakharaz", "Belhalhar",  "Charyptoroth", "Lolgramoth", "Thargunitoth",
                                "Amazeroth", "Belshirash", "Asfaloth",     "Tasfarelel", "Belzhorash",
                                "Agrimoth",  "Belkelel",   "Namenloser",   "Aphasmayra", "Unabhängig"};
const char *const kServices[] = {"Alptraum",  "Beratung",  "Besessenheit", "Bewegung",          "Bindung",
                                 "Diebstahl", "Infektion", "Kampf",        "Körperliche Hilfe", "Schutz",
                                 "Spionage",  "Suche",     "Transport",    "Verführung",        "Wache"};

struct Files {
    QTemporaryDir dir;
    QString shipped = dir.filePath(QStringLiteral("database.xml"));
    QString user = dir.filePath(QStringLiteral("data.xml"));         // templates only
    QString userDemons = dir.filePath(QStringLiteral("demons.xml")); // templates and 1,000 edited demons
};

QString demonName(int i)
{
    // Scattered over the alphabet, so the sort has work to do.
    const quint32 k = quint32(i) * 2654435761u;
    return QStringLiteral("%1ämon %2").arg(QChar(u'A' + char16_t(k % 26))).arg(i);
}

void appendDemon(pugi::xml_node demons, int i, int bs)
{
    pugi::xml_node d = demons.append_child("demon");
    d.append_attribute("name") = demonName(i).toUtf8().constData();
    d.append_attribute("title") = QStringLiteral("Titel des Dämons %1").arg(i).toUtf8().constData();
    d.append_attribute("horns") = i % 7;
    d.append_attribute("bs") = bs;
    d.append_attribute("hs") = i % 13;
    d.append_attribute("basiskosten") = 5 + i % 60;
    d.append_attribute("domain") = kDomains[i % 15];
    if (i % 5 == 0)
        d.append_attribute("rudel") = "1";
    for (int s = 0; s < 5; ++s)
        d.append_child("dienst").text().set(kServices[(i + s * 3) % 15]);
}

void appendFighters(pugi::xml_node root)
{
    pugi::xml_node fighters = root.append_child("fighters");
    for (int i = 0; i < 1000; ++i) {
        pugi::xml_node f = fighters.append_child("fighter");
        f.append_attribute("name") = QStringLiteral("Kämpfer %1").arg(i).toUtf8().constData();
        f.append_child("lep").text().set(20 + i % 30);
        f.append_child("aup").text().set(25 + i % 30);
        if (i % 4 == 0)
            f.append_child("asp").text().set(30);
        pugi::xml_node w = f.append_child("weapon");
        w.append_attribute("at") = 10 + i % 5;
        w.append_attribute("pa") = 8 + i % 5;
        w.append_attribute("tp") = "1W6+4";
        w.text().set("Langschwert");
        f.append_child("ini").text().set(10 + i % 6);
        f.append_child("rs").text().set(i % 5);
        f.append_child("ws").text().set(5 + i % 4);
        if (i % 3 == 0)
            f.append_child("aktionen").text().set("2,-3");
    }
}

Files &files()
{
    static Files f = [] {
        Files f;
        pugi::xml_document db;
        pugi::xml_node decl = db.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "utf-8";
        pugi::xml_node root = db.append_child("root");
        root.append_attribute("version") = "1.0";
        pugi::xml_node weapons = root.append_child("internal").append_child("weapons");
        for (int i = 0; i < 1000; ++i) {
            pugi::xml_node w = weapons.append_child("weapon");
            w.append_attribute("tp") = QStringLiteral("%1W6+%2").arg(1 + i % 2).arg(i % 7).toUtf8().constData();
            w.text().set(QStringLiteral("Waffe %1").arg((i * 7919) % 1000).toUtf8().constData());
        }
        pugi::xml_node demons = root.append_child("demons");
        for (int i = 0; i < 10000; ++i)
            appendDemon(demons, i, i % 11);
        db.save_file(f.shipped.toUtf8().constData(), "\t");

        pugi::xml_document user;
        user.append_copy(decl);
        pugi::xml_node uroot = user.append_child("root");
        uroot.append_child("internal").append_child("weapons");
        uroot.append_child("demons");
        appendFighters(uroot);
        user.save_file(f.user.toUtf8().constData(), "\t");

        // 1,000 edited shipped demons: they differ in BS, so they stay in the file.
        pugi::xml_node udemons = uroot.child("demons");
        for (int i = 0; i < 10000; i += 10)
            appendDemon(udemons, i, 20 + i % 5);
        user.save_file(f.userDemons.toUtf8().constData(), "\t");
        return f;
    }();
    return f;
}

struct Loaded {
    platform::XmlDocument doc;
    platform::XmlDocument userdoc;
    TDatafile df{&doc, &userdoc};
    explicit Loaded(const QString &user)
    {
        df.setXmlFile(files().shipped);
        df.setXmlUserFile(user);
    }
};

bool loadedAll(const TDatafile &df, int userDemons)
{
    int edited = 0;
    for (const auto &d : df.DemonList())
        edited += d->UserEdited();
    return df.DemonList().size() == 10000 && df.fighterlist().size() == 1000 && df.weaponlist().size() == 1000
           && edited == userDemons;
}

// What the last run freed is tidied up by the allocator now, not inside the
// next timed run.
void settleHeap()
{
    free(malloc(1 << 20));
}

void parseBoth(const QByteArray &shipped, const QByteArray &user)
{
    pugi::xml_document a;
    pugi::xml_document b;
    benchmark::DoNotOptimize(a.load_file(shipped.constData()));
    benchmark::DoNotOptimize(b.load_file(user.constData()));
}

void BM_BareParse(benchmark::State &state)
{
    const QByteArray shipped = files().shipped.toUtf8();
    const QByteArray user = files().user.toUtf8();
    for (auto _ : state)
        parseBoth(shipped, user);
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void loadBenchmark(benchmark::State &state, const QString &user, int userDemons)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto l = std::make_unique<Loaded>(user);
        settleHeap();
        state.ResumeTiming();
        l->df.Load();
        state.PauseTiming();
        if (!loadedAll(l->df, userDemons))
            state.SkipWithError("the lists are not what was generated");
        l.reset();
        state.ResumeTiming();
    }
}

void BM_Load(benchmark::State &state)
{
    loadBenchmark(state, files().user, 0);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_LoadWithUserDemons(benchmark::State &state)
{
    loadBenchmark(state, files().userDemons, 1000);
}
BENCHMARK(BM_LoadWithUserDemons)->Unit(benchmark::kMillisecond);

// Both in turn, so that a machine that gets slower or faster for a while
// affects both alike, and both find the heap as a load leaves it.
void BM_LoadVsBareParse(benchmark::State &state)
{
    const QByteArray shipped = files().shipped.toUtf8();
    const QByteArray user = files().user.toUtf8();
    double parse = 0;
    double load = 0;
    for (auto _ : state) {
        auto l = std::make_unique<Loaded>(files().user);
        settleHeap();
        const auto t0 = Clock::now();
        l->df.Load();
        const auto t1 = Clock::now();
        l.reset();
        settleHeap();
        const auto t2 = Clock::now();
        parseBoth(shipped, user);
        const auto t3 = Clock::now();
        load += std::chrono::duration<double, std::milli>(t1 - t0).count();
        parse += std::chrono::duration<double, std::milli>(t3 - t2).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0 + t3 - t2).count());
    }
    state.counters["load_ms"] = load / double(state.iterations());
    state.counters["parse_ms"] = parse / double(state.iterations());
    state.counters["ratio"] = load / parse;
}
BENCHMARK(BM_LoadVsBareParse)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs f once in a fresh child process with the allocator's usual settings
// and returns its time in seconds (negative on failure).
template <typename F>
double inChild(F f)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        const auto t0 = Clock::now();
        f();
        const double secs = std::chrono::duration<double>(Clock::now() - t0).count();
        const bool ok = write(fds[1], &secs, sizeof secs) == sizeof secs;
        _exit(ok ? 0 : 1);
    }
    double secs = -1;
    if (read(fds[0], &secs, sizeof secs) != sizeof secs)
        secs = -1;
    waitpid(pid, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    return secs;
}

void coldBenchmark(benchmark::State &state, bool bare)
{
    const QByteArray shipped = files().shipped.toUtf8();
    const QByteArray user = files().user.toUtf8();
    for (auto _ : state) {
        const double secs = bare ? inChild([&] { parseBoth(shipped, user); }) : inChild([] {
            Loaded l(files().user);
            l.df.Load();
        });
        if (secs < 0) {
            state.SkipWithError("child process failed");
            break;
        }
        state.SetIterationTime(secs);
    }
}

void BM_ColdParse(benchmark::State &state)
{
    coldBenchmark(state, true);
}
BENCHMARK(BM_ColdParse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ColdLoad(benchmark::State &state)
{
    coldBenchmark(state, false);
}
BENCHMARK(BM_ColdLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Save(benchmark::State &state)
{
    // Saving rewrites the user file: work on a copy.
    const QString user = files().dir.filePath(QStringLiteral("save.xml"));
    QFile::remove(user);
    QFile::copy(files().userDemons, user);
    Loaded l(user);
    l.df.Load();
    if (!loadedAll(l.df, 1000))
        state.SkipWithError("the lists are not what was generated");
    for (auto _ : state)
        l.df.Save();
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Keep freed memory in the process, so repeated runs work on memory that
    // is already mapped: the figures then show the work of parsing and
    // building rather than page faults, which cost a lot on virtual machines
    // and would hit the bare parse, with its short runs, hardest. The cold
    // benchmarks show the other case.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);

    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    files();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
