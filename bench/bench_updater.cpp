// A 200 MB update file fetched over the loopback address by the update
// component (transfer, write, size check and token entry) beside a plain
// transfer of the same file with curl from the same server. The component
// should reach at least 90 % of curl's throughput; curl is skipped when it is
// not installed.
#include "loopbackserver.h"
#include "platform/httpclient.h"
#include "updater/updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qint64 kFileSize = 200LL * 1024 * 1024;

struct Setup {
    Setup()
    {
        source = dir.filePath(QStringLiteral("served.bin"));
        QFile f(source);
        f.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, '\0');
        for (int i = 0; i < block.size(); ++i)
            block[i] = static_cast<char>((i * 7919) >> 3);
        for (qint64 n = 0; n < kFileSize; n += block.size())
            f.write(block);
        f.close();
        server.serveFile("/update/files/big.bin", source);
        target = dir.filePath(QStringLiteral("update/"));
        QDir().mkpath(target);
    }
    QTemporaryDir dir;
    QString source;
    QString target;
    loopback::LoopbackServer server;
};

Setup *setup = nullptr;

void BM_UpdateFileDownload(benchmark::State &state)
{
    platform::HttpClient http;
    for (auto _ : state) {
        TUpdateFile file(QStringLiteral("big.bin"), setup->server.url(QStringLiteral("/update/files/big.bin")),
                         static_cast<qint32>(kFileSize), 1);
        file.setIsUpdater(true); // always fetched anew
        if (!file.download(setup->target, http))
            state.SkipWithError(qPrintable(file.errorString()));
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_UpdateFileDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_CurlDownload(benchmark::State &state)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (curl.isEmpty()) {
        state.SkipWithError("curl is not installed");
        return;
    }
    const QString out = setup->target + QStringLiteral("curl.bin");
    for (auto _ : state) {
        QProcess p;
        p.start(curl, {QStringLiteral("-s"), QStringLiteral("-o"), out,
                       setup->server.url(QStringLiteral("/update/files/big.bin"))});
        if (!p.waitForFinished(-1) || p.exitCode() != 0)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_CurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Setup s;
    setup = &s;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
