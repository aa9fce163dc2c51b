// Verifying an update program's signature beside a bare SHA-512 of the same
// file: the check should cost little more than hashing the file once.
#include "updater/filesigner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>
#include <vector>

namespace {

// 100 MiB in all. Both benchmarks report it per iteration as bytes processed, so their throughputs
// compare directly.
constexpr qint64 kFileSize = 100LL * 1024 * 1024;
// 1 MiB is both the block written per step and the read buffer size. The file is exactly 100 such
// blocks.
constexpr qint64 kChunk = 1 << 20;
const TVersion kVersion{1, 0, 4, 0};

struct Setup {
    Setup()
    {
        file = dir.path() + QStringLiteral("/updater.exe");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            qFatal("cannot write the test file");
        QByteArray chunk(kChunk, '\0');
        // A xorshift32 generator fills the file with varied bytes. Its state must start non-zero,
        // since a zero state stays zero.
        quint32 x = 2463534242u;
        for (qint64 written = 0; written < kFileSize; written += chunk.size()) {
            for (char &c : chunk) {
                x ^= x << 13;
                x ^= x >> 17;
                x ^= x << 5;
                // Only the low byte of each new state is stored.
                c = static_cast<char>(x);
            }
            out.write(chunk);
        }
        out.close();
        // Keys must exist before `signFile`. The signature made here is the one `BM_Verify` checks
        // on every iteration.
        signer.generateKeys();
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        signature = signer.signFile(in, kVersion); // also brings the file into the cache
    }
    QTemporaryDir dir;
    QString file;
    TFileSigner signer;
    QString signature;
};

// Points at the `Setup` in main, assigned before any benchmark runs and valid until they all
// finish.
Setup *setup = nullptr;

void BM_Sha512(benchmark::State &state)
{
    // The buffer is allocated once, outside the timed loop, so each iteration costs only opening,
    // reading and hashing.
    std::vector<char> buf(kChunk);
    unsigned char md[EVP_MAX_MD_SIZE];
    for (auto _ : state) {
        QFile in(setup->file);
        in.open(QIODevice::ReadOnly);
        // A fresh digest context per iteration is freed after finalizing, so no state carries
        // between runs.
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        EVP_DigestInit_ex(ctx, EVP_sha512(), nullptr);
        // Reading stops when `read` returns 0 at the end or -1 on error.
        for (qint64 n; (n = in.read(buf.data(), kChunk)) > 0;)
            EVP_DigestUpdate(ctx, buf.data(), static_cast<size_t>(n));
        unsigned int len = 0;
        EVP_DigestFinal_ex(ctx, md, &len);
        EVP_MD_CTX_free(ctx);
        benchmark::DoNotOptimize(md);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_Sha512)->Unit(benchmark::kMillisecond);

void BM_Verify(benchmark::State &state)
{
    TFileSigner verifier;
    // A second `TFileSigner` receives only the signer's key through `setKey` and verifies with it.
    verifier.setKey(setup->signer.getKey());
    for (auto _ : state) {
        QFile in(setup->file);
        in.open(QIODevice::ReadOnly);
        const bool ok = verifier.verify(in, kVersion, setup->signature);
        // A failed check marks the run as an error instead of timing a wrong result.
        if (!ok)
            state.SkipWithError("signature did not verify");
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // `Initialize` removes the flags it knows from argv. Any left over end the program here,
    // before the 100 MiB file is written.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Built after flag parsing and kept on main's stack. The temporary folder and its file go away
    // when it is destroyed.
    Setup s;
    setup = &s;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
