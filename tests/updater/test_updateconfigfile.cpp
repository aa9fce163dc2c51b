/*
 * Tests that TUpdateConfigFile writes its UPDATER, VERSION and FILES sections in a fixed key
 * order, leaves out empty optional keys, reads back what it wrote, and ends the file list at the
 * first missing index. The helper filled gives a test a config with every field set, and lines
 * reads a saved file back for comparison. Other tests check that saving over an old file keeps
 * keys this save did not write, and that a failing write leaves the old file untouched. On Linux,
 * one test checks that a save opens the old file at most once and replaces it once. The last tests
 * check that a bare name is resolved against the working folder on load, and that Delete removes
 * the file.
 */
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "testsupport.h"
#include "updater/updateconfigfile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

using testsupport::TempDir;

namespace {

// The non-empty lines of a file.
QStringList lines(const QString &file)
{
    QStringList out;
    // Splitting on "\r\n" makes the tests require CRLF endings, because a file with bare LF
    // endings would come back as one long line. Empty pieces are dropped, so blank lines between
    // sections and the trailing line break do not count.
    for (const QString &l : QString::fromUtf8(testsupport::readFile(file)).split(QStringLiteral("\r\n")))
        if (!l.isEmpty())
            out << l;
    return out;
}

// Every field is set so that a save writes every key; the two entries become FILES keys 0 and 1.
TUpdateConfigFile filled(const QString &fname)
{
    TUpdateConfigFile c(fname);
    c.setAppname("Taviron");
    c.setAppfile("/opt/taviron/taviron");
    c.setAppPath("/opt/taviron/");
    c.setUpdater("/tmp/taviron-update/updater.exe");
    c.setStyle("Golden Graphite 2");
    c.setOldVersion("1.0.3.15");
    c.setNewVersion("1.0.4.0");
    c.setVersionCheck(vsInifile);
    c.setVersionCheckFile("/opt/taviron/cfg.ini");
    // Files() returns the list itself, so appending to it here changes what save writes.
    c.Files() << "/tmp/taviron-update/taviron" << "/tmp/taviron-update/database.xml";
    return c;
}

TEST(UpdateConfigFile, SavesSectionsAndKeysInOrder)
{
    TempDir dir;
    TUpdateConfigFile c = filled(dir.file("updateconfig.ini"));
    c.save();
    // The expected lines also fix the key names, such as updatepath for AppPath, and show that the
    // check kind is written by name ("Inifile").
    EXPECT_EQ(lines(c.filename()), (QStringList{"[UPDATER]",
                                                "appname=Taviron",
                                                "appfile=/opt/taviron/taviron",
                                                "updatepath=/opt/taviron/",
                                                "updater=/tmp/taviron-update/updater.exe",
                                                "style=Golden Graphite 2",
                                                "[VERSION]",
                                                "oldVersion=1.0.3.15",
                                                "newVersion=1.0.4.0",
                                                "versioncheck=Inifile",
                                                "checkfile=/opt/taviron/cfg.ini",
                                                "[FILES]",
                                                "0=/tmp/taviron-update/taviron",
                                                "1=/tmp/taviron-update/database.xml"}));
}

TEST(UpdateConfigFile, EmptyOptionalValuesAreNotWritten)
{
    TempDir dir;
    TUpdateConfigFile c(dir.file("updateconfig.ini"));
    c.setAppname("Taviron");
    c.setAppfile("/opt/taviron/taviron");
    c.setAppPath("/opt/taviron/");
    c.setOldVersion("0.0.0.0");
    c.setNewVersion("1.0.4.0");
    c.save();
    // Updater, Style and the check file are left empty and get no key, and no FILES section
    // appears without entries. versioncheck is still written, as None when it was never set.
    EXPECT_EQ(lines(c.filename()),
              (QStringList{"[UPDATER]", "appname=Taviron", "appfile=/opt/taviron/taviron", "updatepath=/opt/taviron/",
                           "[VERSION]", "oldVersion=0.0.0.0", "newVersion=1.0.4.0", "versioncheck=None"}));
}

TEST(UpdateConfigFile, LoadsWhatWasSaved)
{
    TempDir dir;
    const TUpdateConfigFile saved = filled(dir.file("updateconfig.ini"));
    // A copy is saved so that saved stays const and serves as the unchanged reference below.
    TUpdateConfigFile(saved).save();

    TUpdateConfigFile c(saved.filename());
    ASSERT_TRUE(c.load());
    EXPECT_EQ(c.filename(), saved.filename());
    EXPECT_EQ(c.Appname(), saved.Appname());
    EXPECT_EQ(c.Appfile(), saved.Appfile());
    EXPECT_EQ(c.AppPath(), saved.AppPath());
    EXPECT_EQ(c.Updater(), saved.Updater());
    EXPECT_EQ(c.Style(), saved.Style());
    EXPECT_EQ(c.OldVersion(), saved.OldVersion());
    EXPECT_EQ(c.NewVersion(), saved.NewVersion());
    EXPECT_EQ(c.versionCheck(), vsInifile);
    EXPECT_EQ(c.versionCheckFile(), saved.versionCheckFile());
    EXPECT_EQ(c.Files(), saved.Files());
}

TEST(UpdateConfigFile, FileListEndsAtTheFirstGap)
{
    TempDir dir;
    // Indices 0, 1 and 3 are given, so reading stops at the missing 2 and d.txt is dropped. The
    // upper-case APPLICATION still maps to vsApplication.
    TUpdateConfigFile c(dir.write("updateconfig.ini", "[UPDATER]\r\nappfile=C:\\Taviron\\taviron.exe\r\n"
                                                      "updatepath=C:\\Taviron\\\r\n[VERSION]\r\nversioncheck=APPLICATION\r\n"
                                                      "[FILES]\r\n0=a.exe\r\n1=b.xml\r\n3=d.txt\r\n"));
    ASSERT_TRUE(c.load());
    EXPECT_EQ(c.Files(), (QStringList{"a.exe", "b.xml"}));
    EXPECT_EQ(c.AppPath(), QStringLiteral("C:\\Taviron\\"));
    EXPECT_EQ(c.versionCheck(), vsApplication);
}

TEST(UpdateConfigFile, WithoutExecutableOrFolderLoadFails)
{
    TempDir dir;
    const QByteArray files = "[FILES]\r\n0=a.exe\r\n";
    TUpdateConfigFile noAppfile(dir.write("a.ini", "[UPDATER]\r\nappname=Taviron\r\nupdatepath=C:\\Taviron\\\r\n"
                                                   "[VERSION]\r\nnewVersion=1.0.4.0\r\n" + files));
    // Load reports failure but keeps the values it read on the way. The file list stays empty,
    // though.
    EXPECT_FALSE(noAppfile.load());
    EXPECT_EQ(noAppfile.Appname(), QStringLiteral("Taviron"));
    EXPECT_EQ(noAppfile.NewVersion(), QStringLiteral("1.0.4.0"));
    EXPECT_TRUE(noAppfile.Files().isEmpty());

    TUpdateConfigFile noPath(dir.write("b.ini", "[UPDATER]\r\nappfile=C:\\Taviron\\taviron.exe\r\n" + files));
    EXPECT_FALSE(noPath.load());
    EXPECT_TRUE(noPath.Files().isEmpty());

    TUpdateConfigFile missing(dir.file("missing.ini"));
    EXPECT_FALSE(missing.load());
    // A failed load leaves the given name as it was.
    EXPECT_EQ(missing.filename(), dir.file("missing.ini"));
}

TEST(UpdateConfigFile, SavingOverAnOldFileKeepsKeysNotWritten)
{
    TempDir dir;
    TUpdateConfigFile old = filled(dir.file("updateconfig.ini"));
    // A third entry puts key 2 in the old file; the next save writes only keys 0 and 1.
    old.Files() << "/tmp/taviron-update/third";
    old.save();

    TUpdateConfigFile c = filled(old.filename());
    // An empty updater writes no key, so the value from the old file must survive the save, while
    // newVersion is overwritten.
    c.setUpdater({});
    c.setNewVersion("1.0.5.0");
    c.save();
    const platform::IniFile ini(c.filename());
    EXPECT_EQ(ini.readString("UPDATER", "updater", {}), QStringLiteral("/tmp/taviron-update/updater.exe"));
    EXPECT_EQ(ini.readString("VERSION", "newVersion", {}), QStringLiteral("1.0.5.0"));
    EXPECT_EQ(ini.readString("FILES", "2", {}), QStringLiteral("/tmp/taviron-update/third"));
}

// The file is replaced whole by one write: a save that fails on the way
// leaves the old file as it was, not half of the new values in it.
TEST(UpdateConfigFile, FailedSaveLeavesTheOldFileWhole)
{
    TempDir dir;
    TUpdateConfigFile old = filled(dir.file("updateconfig.ini"));
    old.save();
    const QByteArray before = testsupport::readFile(old.filename());
    TUpdateConfigFile c = filled(old.filename());
    c.setNewVersion("1.0.5.0");
    c.Files() << "/tmp/taviron-update/default.xml";
    {
        // While this fault is in scope, the write inside save fails and save throws EInOutError.
        platform::fileio::ScopedWriteFault fault(platform::fileio::ScopedWriteFault::Write, 100);
        EXPECT_THROW(c.save(), platform::EInOutError);
    }
    EXPECT_EQ(testsupport::readFile(old.filename()), before);
    // Once the fault is gone, the same object saves normally; the reload shows the new version and
    // all 3 entries.
    c.save();
    TUpdateConfigFile back(old.filename());
    ASSERT_TRUE(back.load());
    EXPECT_EQ(back.NewVersion(), QStringLiteral("1.0.5.0"));
    EXPECT_EQ(back.Files().size(), 3);
}

#ifdef Q_OS_LINUX
// What the system reports about the files of one folder: how often a file
// was opened and how often a file was moved in under a name (as a whole-file
// replacement does).
class FolderWatch {
public:
    // IN_NONBLOCK makes take's read return at once when no event is queued. If init fails, m_fd
    // stays negative and works() reports it, so the test can skip.
    explicit FolderWatch(const QString &dir)
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_OPEN | IN_MOVED_TO);
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // The destructor closes m_fd, so a copy would close the same descriptor twice.
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;
    bool works() const { return m_fd >= 0; }

    struct Counts {
        int opened = 0;
        int replaced = 0;
    };
    // The events about `name` since the last call.
    Counts take(const QByteArray &name)
    {
        Counts c;
        // alignas lets the first event be cast in place; later events stay aligned because the
        // kernel pads each name.
        alignas(inotify_event) char buf[64 * 1024];
        for (;;) {
            // With a non-blocking descriptor, an empty queue gives -1, which ends the loop after
            // all pending events have been drained.
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto *ev = reinterpret_cast<const inotify_event *>(buf + at);
                // Events about the watched folder itself carry no name (len 0) and are skipped.
                // QByteArray(ev->name) stops at the first null of the padded name.
                if (ev->len > 0 && QByteArray(ev->name) == name) {
                    if (ev->mask & IN_OPEN)
                        ++c.opened;
                    if (ev->mask & IN_MOVED_TO)
                        ++c.replaced;
                }
                // Each record is the fixed header followed by len bytes of name, so the next event
                // starts right after them.
                at += ssize_t(sizeof(inotify_event)) + ev->len;
            }
        }
        return c;
    }

private:
    int m_fd;
};

// An update of many files: save reads the old file once and replaces it
// once, load reads it once, whatever the number of entries.
TEST(UpdateConfigFile, ManyEntriesAreReadOnceAndWrittenOnce)
{
    TempDir dir;
    FolderWatch watch(dir.path());
    if (!watch.works())
        GTEST_SKIP() << "no file system events here";
    TUpdateConfigFile c = filled(dir.file("updateconfig.ini"));
    for (int i = 0; i < 300; ++i)
        c.Files() << QStringLiteral("/tmp/taviron-update/file%1.dat").arg(i);
    // There is no old file yet, so save must not open the target, and the file appears only
    // through one move under its name.
    c.save(); // a new file: nothing to read
    FolderWatch::Counts n = watch.take("updateconfig.ini");
    EXPECT_EQ(n.opened, 0);
    EXPECT_EQ(n.replaced, 1);

    c.setNewVersion("1.0.5.0");
    c.save(); // over the old file
    n = watch.take("updateconfig.ini");
    // Over an existing file, save opens it once to keep the old keys, then replaces it in one
    // move.
    EXPECT_EQ(n.opened, 1);
    EXPECT_EQ(n.replaced, 1);

    TUpdateConfigFile back(c.filename());
    ASSERT_TRUE(back.load());
    // 302 entries are expected: the 300 added above plus the 2 from filled.
    EXPECT_EQ(back.Files().size(), 302);
    n = watch.take("updateconfig.ini");
    EXPECT_EQ(n.opened, 1);
    // Load opens the file once and never moves anything in.
    EXPECT_EQ(n.replaced, 0);
}
#endif

TEST(UpdateConfigFile, BareNameIsFoundInTheWorkingFolder)
{
    TempDir dir;
    filled(dir.file("updateconfig.ini")).save();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    TUpdateConfigFile c("updateconfig.ini");
    const bool loaded = c.load();
    TUpdateConfigFile none("no-such-config.ini");
    const bool loadedNone = none.load();
    // The working folder is restored before any expectation is checked, so later tests run in the
    // folder they started in.
    QDir::setCurrent(before);

    EXPECT_TRUE(loaded);
    // After loading, filename holds the absolute path found in the working folder. The paths are
    // compared in canonical form because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(c.filename()).canonicalFilePath(), QFileInfo(dir.file("updateconfig.ini")).canonicalFilePath());
    EXPECT_TRUE(QFileInfo(c.filename()).isAbsolute());
    EXPECT_FALSE(loadedNone);
    // A bare name that is not found stays bare.
    EXPECT_EQ(none.filename(), QStringLiteral("no-such-config.ini"));
}

TEST(UpdateConfigFile, DeleteRemovesTheFile)
{
    TempDir dir;
    TUpdateConfigFile c = filled(dir.file("updateconfig.ini"));
    c.save();
    ASSERT_TRUE(QFile::exists(c.filename()));
    c.Delete();
    EXPECT_FALSE(QFile::exists(c.filename()));
    // A second Delete on the now missing file must neither throw nor fail the test.
    c.Delete(); // a missing file is no error
}

} // namespace
