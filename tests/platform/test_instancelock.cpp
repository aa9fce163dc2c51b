// The lock that keeps a second copy of the program off the user's folder:
// two holders on one folder, the request to show the window, and the locks
// that others left behind.
#include "platform/instancelock.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using platform::InstanceLock;
using testsupport::TempDir;

namespace {

// Runs the event loop until done holds; false when it does not within 10 s.
bool waitFor(const std::function<bool()> &done)
{
    // The deadline bounds the whole wait, not each pass; remainingTime shrinks, so processEvents
    // never blocks past the 10 s mark.
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(deadline.remainingTime()));
    // Checks done once more after the loop, so a condition that became true in the last event pass
    // still counts even if the deadline expired at the same moment.
    return done();
}

// The process id of a program that has ended.
qint64 endedProcessId()
{
    QProcess p;
    // Starts this very test program only to list its tests, which ends quickly without running any
    // test; its pid then names a process that is gone.
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
    // If the program cannot start, the lock content gets pid 0 instead of a live pid.
    if (!p.waitForStarted())
        return 0;
    // The pid has to be read while the process still runs, since processId gives 0 once no process
    // is running.
    const qint64 pid = p.processId();
    // Waits for the end, so the pid no longer belongs to a running process when the lock file
    // names it.
    p.waitForFinished();
    return pid;
}

TEST(InstanceLock, TheSecondAsksTheFirstToShowItsWindowAndGetsTheLockWhenItEnds)
{
    TempDir home;
    const QString folder = home.file(QStringLiteral("Taviron"));
    auto first = std::make_unique<InstanceLock>(folder);
    // The folder did not exist before, so acquire creates it and this object now holds the lock.
    ASSERT_EQ(first->acquire(), InstanceLock::Result::Locked); // the folder is made
    int shown = 0;
    first->listen([&shown] { ++shown; });

    InstanceLock second(folder);
    // A second object on the same computer, in this same process, gets HeldHere while the first
    // object holds the lock.
    EXPECT_EQ(second.acquire(), InstanceLock::Result::HeldHere);
    // askToShow leaves a request file, and waitFor runs the event loop so that the listener's
    // callback can fire.
    ASSERT_TRUE(second.askToShow());
    ASSERT_TRUE(waitFor([&shown] { return shown == 1; }));
    // The listener removes the request file when it takes the request, so the next ask is a fresh
    // request and counts as 2.
    EXPECT_FALSE(QFileInfo::exists(second.requestFile())); // taken
    ASSERT_TRUE(second.askToShow());
    ASSERT_TRUE(waitFor([&shown] { return shown == 2; }));

    // A request that waits when the window starts to listen is taken then.
    first->release();
    // With the first lock released nobody listens, so this request file stays in the folder.
    ASSERT_TRUE(second.askToShow());
    EXPECT_EQ(second.acquire(), InstanceLock::Result::Locked);
    // listen takes a waiting request at once: shown is already 3 right after the call, without
    // running the event loop.
    second.listen([&shown] { ++shown; });
    EXPECT_EQ(shown, 3);
    EXPECT_FALSE(QFileInfo::exists(second.requestFile()));

    // The lock goes with its holder.
    InstanceLock third(folder);
    EXPECT_EQ(third.acquire(), InstanceLock::Result::HeldHere);
    // Destroying first, which was already released, changes nothing: second still holds the lock,
    // so third still sees HeldHere.
    first.reset();
    EXPECT_EQ(third.acquire(), InstanceLock::Result::HeldHere);
    second.release();
    // release removes the lock file, which lets third lock on its next try.
    EXPECT_FALSE(QFileInfo::exists(second.lockFile()));
    EXPECT_EQ(third.acquire(), InstanceLock::Result::Locked);
}

// Lock files as others leave them: pid, program, computer, the machine's
// id and the id of its current run, one a line.
struct LeftLock {
    const char *name;
    std::function<QByteArray()> content;
    qint64 ageSeconds;
    InstanceLock::Result result;
};

// Builds the five lines in the order given above; the program line is always test_platform.
QByteArray lockLines(qint64 pid, const QByteArray &host, const QByteArray &machine, const QByteArray &boot)
{
    return QByteArray::number(pid) + "\ntest_platform\n" + host + '\n' + machine + '\n' + boot + '\n';
}

std::ostream &operator<<(std::ostream &os, const LeftLock &c)
{
    return os << c.name;
}

class LeftLocks : public ::testing::TestWithParam<LeftLock> {};

TEST_P(LeftLocks, AreTakenOverUnlessSomeoneMayStillHoldThem)
{
    const LeftLock &c = GetParam();
    TempDir folder;
    InstanceLock lock(folder.path());
    // Backdated below, so each case can set how old the lock looks; the 0-second cases keep a
    // fresh file.
    const QString file = folder.write(QStringLiteral("taviron.lock"), c.content());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
    f.close();

    EXPECT_EQ(lock.acquire(), c.result);
    // A taken-over lock is rewritten starting with this process's pid; a refused lock must keep
    // its bytes.
    if (c.result == InstanceLock::Result::Locked)
        EXPECT_TRUE(
            testsupport::readFile(file).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
    else
        EXPECT_EQ(testsupport::readFile(file), c.content());
}

const QByteArray kHost = QSysInfo::machineHostName().toUtf8();

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftLocks,
    ::testing::Values(LeftLock{"OfACopyThatCrashed",
                               [] {
                                   // Same computer and same run, but the pid has ended: the holder
                                   // crashed, so the lock is taken over.
                                   return lockLines(endedProcessId(), kHost, QSysInfo::machineUniqueId(),
                                                    QSysInfo::bootUniqueId());
                               },
                               0, InstanceLock::Result::Locked},
                      LeftLock{"FromBeforeTheComputerStartedAgain",
                               [] {
                                   // The pid is live, but the run id differs, so after a restart
                                   // that pid can belong to any process; the hour-old lock is
                                   // taken over.
                                   return lockLines(QCoreApplication::applicationPid(), kHost,
                                                    QSysInfo::machineUniqueId(), "an earlier run");
                               },
                               3600, InstanceLock::Result::Locked},
                      LeftLock{"NamingNoHolder", [] { return QByteArray(); }, 60, InstanceLock::Result::Locked},
                      // Its holder is about to write its name.
                      LeftLock{"NamingNoHolderJustMade", [] { return QByteArray(); }, 0,
                               InstanceLock::Result::HeldHere},
                      // A running holder: this program itself.
                      LeftLock{"OfACopyThatRuns",
                               [] {
                                   // Every line matches this running process, so even an hour-old
                                   // lock is refused.
                                   return lockLines(QCoreApplication::applicationPid(), kHost,
                                                    QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId());
                               },
                               3600, InstanceLock::Result::HeldHere}),
    [](const ::testing::TestParamInfo<LeftLock> &info) { return std::string(info.param.name); });

TEST(InstanceLock, ALockOfAnotherComputerIsNamedAndTakenOverOnlyWhenAsked)
{
    TempDir folder;
    // The machine id differs, so whether this pid runs here says nothing about the holder.
    const QByteArray content = lockLines(1, "gaming-table", "another machine", "its run");
    folder.write(QStringLiteral("taviron.lock"), content);
    InstanceLock lock(folder.path());
    // A lock of another computer is left as it was; holderHost returns the host line from the
    // file.
    EXPECT_EQ(lock.acquire(), InstanceLock::Result::HeldElsewhere);
    EXPECT_EQ(lock.holderHost(), QStringLiteral("gaming-table"));
    EXPECT_EQ(testsupport::readFile(lock.lockFile()), content);

    // takeOver rewrites the file with this process's data, so the next acquire reports Locked.
    ASSERT_TRUE(lock.takeOver());
    EXPECT_TRUE(
        testsupport::readFile(lock.lockFile()).startsWith(QByteArray::number(QCoreApplication::applicationPid())));
    EXPECT_EQ(lock.acquire(), InstanceLock::Result::Locked);
}

TEST(InstanceLock, NoFolderForTheLockKeepsNothingFromStarting)
{
    TempDir home;
    // A plain file where the folder belongs means no folder can be made; acquire then answers
    // Unavailable and does not throw.
    home.write(QStringLiteral("Taviron"), "a file where the folder belongs");
    InstanceLock lock(home.file(QStringLiteral("Taviron")));
    EXPECT_EQ(lock.acquire(), InstanceLock::Result::Unavailable);
}

} // namespace
