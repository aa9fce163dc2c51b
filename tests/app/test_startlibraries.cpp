// The program's start loads neither Qt Network nor the crypto library (nor
// the network module that needs them): they wait for the first update search
// or signature check. The real program is started with the start-up probe,
// which ends it on the first turn of its event loop with the window shown,
// under the trace of the dynamic loader, which names every library the
// process loads from its start to its end.
#include "platform/netmodule.h"
#include "programtestsupport.h"
#include "testsupport.h"

#include <QProcess>

#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

TEST(ProgramStart, LoadsNoNetworkOrCryptoLibrary)
{
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "reads the trace of the GNU dynamic loader";
#else
    // a home whose options ask no question at start (searching by itself
    // three seconds after the start), without a prepared update
    TempDir home;
    programtest::prepareHome(home, 0);

    QProcess p;
    QProcessEnvironment env = programtest::environment(home);
    env.insert(QStringLiteral("TAVIRON_STARTUP_PROBE"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    env.remove(QStringLiteral("LD_DEBUG_OUTPUT"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVIRON_PROGRAM), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString shown = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString trace = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_TRUE(shown.contains(QStringLiteral("shown"))) << trace.toStdString();

    // the trace works: the libraries the window needs are in it
    ASSERT_TRUE(trace.contains(QStringLiteral("libQt6Widgets"))) << trace.toStdString();
    for (const QString &library :
         {QStringLiteral("libQt6Network"), QStringLiteral("libcrypto"), platform::netmodule::fileName()})
        EXPECT_FALSE(trace.contains(library)) << library.toStdString() << " was loaded";
#endif
}

} // namespace
