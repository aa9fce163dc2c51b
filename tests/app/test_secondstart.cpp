// One copy of the program per user, with real programs: a second start on
// the same per-user folder shows the running copy's window and ends without
// touching the user's files; a copy that crashed keeps nobody out; and the
// starts the program makes itself (after an update, its copies with raised
// rights) still do their work.
#include "app/startup.h"
#include "platform/dialogs.h"
#include "platform/inifile.h"
#include "platform/instancelock.h"
#include "programtestsupport.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#ifdef Q_OS_LINUX
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

using testsupport::readFile;
using testsupport::TempDir;

namespace {

// The program in a folder of its own with its shipped files, and a home
// whose options ask no question at start and search for no update.
class Installation {
public:
    Installation()
    {
        const QString built = QFileInfo(QStringLiteral(TAVIRON_PROGRAM)).absolutePath() + u'/';
        for (const char *name : {"cfg.ini", "database.xml", "default.xml"})
            QFile::copy(built + QLatin1String(name), program.file(QLatin1String(name)));
        QFile::copy(QStringLiteral(TAVIRON_PROGRAM), exe);
        QFile::setPermissions(exe, QFile::permissions(exe) | QFileDevice::ExeOwner);
        programtest::prepareHome(home, 2);
        watcher.addPath(user);
    }

    // Starts the program; with the probe it ends once its window is shown
    // and says so.
    std::unique_ptr<QProcess> start(const QStringList &args, bool probe, const QString &pkexecUid = {}) const
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = programtest::environment(home);
        if (probe)
            env.insert(QStringLiteral("TAVIRON_STARTUP_PROBE"), QStringLiteral("1"));
        if (!pkexecUid.isEmpty())
            env.insert(QStringLiteral("PKEXEC_UID"), pkexecUid);
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(home.path());
        p->start(exe, args);
        return p;
    }

    // Runs the event loop until done holds (the per-user folder's changes and
    // the programs' ends wake it); false when it does not within 30 s.
    static bool waitFor(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(deadline.remainingTime()));
        return done();
    }

    // A copy that runs and holds the user's folder, its name in the lock.
    std::unique_ptr<QProcess> startRunning()
    {
        auto p = start({}, false);
        EXPECT_TRUE(waitFor([this] { return QFileInfo::exists(lockFile()); }));
        watcher.addPath(lockFile());
        EXPECT_TRUE(waitFor([this] { return readFile(lockFile()).count('\n') >= 3; }));
        return p;
    }

    static bool shown(QProcess &p) { return p.readAllStandardOutput().contains("shown\n"); }
    static void crash(QProcess &p)
    {
        p.kill();
        p.waitForFinished();
    }

    QString lockFile() const { return user + QStringLiteral("taviron.lock"); }
    QString requestFile() const { return user + QStringLiteral("taviron.show"); }
    QString cfgValue(const char *section, const char *key) const
    {
        return platform::IniFile(program.file(QStringLiteral("cfg.ini")))
            .readString(QLatin1String(section), QLatin1String(key), {});
    }

    TempDir home, program;
    const QString user = home.path() + QStringLiteral(".local/share/Taviron/");
    const QString exe = program.file(QStringLiteral("taviron"));
    QFileSystemWatcher watcher;
};

TEST(SecondStart, ShowsTheRunningWindowAndEndsWithoutTouchingTheUserFiles)
{
    Installation inst;
    inst.home.write(QStringLiteral(".local/share/Taviron/data.xml"),
                    readFile(inst.program.file(QStringLiteral("default.xml"))));
    const QByteArray data = readFile(inst.user + QStringLiteral("data.xml"));
    auto first = inst.startRunning();

    auto second = inst.start({}, true);
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_FALSE(Installation::shown(*second)) << "a second window";
    // The running copy took the request to come to the front, and runs on.
    EXPECT_TRUE(Installation::waitFor([&inst] { return !QFileInfo::exists(inst.requestFile()); }));
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(readFile(inst.user + QStringLiteral("data.xml")), data);
    Installation::crash(*first);
}

TEST(SecondStart, ACopyThatCrashedKeepsNobodyOut)
{
    Installation inst;
    auto first = inst.startRunning();
    Installation::crash(*first);
    ASSERT_TRUE(QFileInfo::exists(inst.lockFile())); // left behind

    auto next = inst.start({}, true);
    ASSERT_TRUE(next->waitForFinished(30000));
    EXPECT_TRUE(Installation::shown(*next));
    EXPECT_FALSE(QFileInfo::exists(inst.lockFile())); // given up at its end
}

// A start the program makes itself while the copy that makes it is ending.
struct OwnStart {
    const char *name;
    QStringList args;
    bool raisedOnLinux; // the copy pkexec starts: only stores and ends
    const char *section;
    const char *key;
    const char *stored;
};

std::ostream &operator<<(std::ostream &os, const OwnStart &c)
{
    return os << c.name;
}

class OwnStarts : public ::testing::TestWithParam<OwnStart> {};

TEST_P(OwnStarts, DoTheirWork)
{
#ifndef Q_OS_LINUX
    GTEST_SKIP() << "watches the lock file with inotify";
#else
    const OwnStart &c = GetParam();
    Installation inst;
    const QString before = inst.cfgValue(c.section, c.key);
    auto first = inst.startRunning();

    if (c.raisedOnLinux) {
        auto raised = inst.start(c.args, true, QStringLiteral("1000"));
        ASSERT_TRUE(raised->waitForFinished(30000));
        EXPECT_EQ(raised->exitCode(), 0);
        EXPECT_FALSE(Installation::shown(*raised));
        EXPECT_EQ(inst.cfgValue(c.section, c.key), QLatin1String(c.stored));
        Installation::crash(*first);
        return;
    }

    // It looks at the lock while the first copy still holds it, and waits
    // for it to end instead of ending itself.
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(inst.lockFile()).constData(), IN_OPEN), 0);
    auto own = inst.start(c.args, true);
    pollfd opened{watch, POLLIN, 0};
    const int seen = poll(&opened, 1, 30000);
    close(watch);
    ASSERT_EQ(seen, 1);
    EXPECT_EQ(inst.cfgValue(c.section, c.key), before);
    Installation::crash(*first);

    ASSERT_TRUE(own->waitForFinished(30000));
    EXPECT_TRUE(Installation::shown(*own));
    EXPECT_EQ(inst.cfgValue(c.section, c.key), QLatin1String(c.stored));
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnStarts,
    ::testing::Values(
        OwnStart{"AfterAnUpdate", {QStringLiteral("-updatefrom=1.0.0.0")}, false, "VERSION", "version", "1.0.4.0"},
        // On Windows the copy with raised rights runs on as the program.
        OwnStart{"RaisedCopyStoringAChannel",
                 {QStringLiteral("-channel=beta"), QStringLiteral("-channelforce")},
                 false,
                 "VERSION",
                 "channel",
                 "beta"},
        OwnStart{"RaisedCopyStoringModules", {QStringLiteral("-modules=8")}, false, "CONFIG", "modules", "8"},
        OwnStart{"RaisedCopyOfLinux",
                 {QStringLiteral("-channel=beta"), QStringLiteral("-channelforce")},
                 true,
                 "VERSION",
                 "channel",
                 "beta"}),
    [](const ::testing::TestParamInfo<OwnStart> &info) { return std::string(info.param.name); });

// A copy on another computer that shares the home folder: the user decides.
TEST(SecondStart, ACopyOnAnotherComputerIsNamedAndTheUserDecides)
{
    TempDir folder;
    const QByteArray theirs = "1\ntaviron\ngaming-table\nanother machine\nits run\n";
    folder.write(QStringLiteral("taviron.lock"), theirs);
    platform::InstanceLock lock(folder.path());
    platform::dialogs::ScopedDialogRecorder dialogs;
    dialogs.answers = {platform::dialogs::mrNo, platform::dialogs::mrYes};

    EXPECT_FALSE(claimUserFolder(lock, readCommandLine({})));
    EXPECT_EQ(readFile(lock.lockFile()), theirs);
    EXPECT_TRUE(claimUserFolder(lock, readCommandLine({})));
    EXPECT_TRUE(readFile(lock.lockFile()).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));

    ASSERT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Taviron läuft bereits"));
    EXPECT_TRUE(dialogs.requests[0].text.contains(QStringLiteral("\"gaming-table\"")))
        << dialogs.requests[0].text.toStdString();
    EXPECT_EQ(dialogs.requests[0].buttons, platform::dialogs::mbYesNo);
}

} // namespace
