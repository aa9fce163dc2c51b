#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/xmldoc.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace platform;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

const QByteArray kOld = "<?xml version=\"1.0\"?>\n<root>the old, whole file</root>\n";

QString cannotWrite(const QString &file, const QString &reason)
{
    return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden. %2")
        .arg(QDir::toNativeSeparators(file), reason);
}

// Everything in a folder, to see that no temporary file stays behind.
QStringList entries(const TempDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(FileIo, WriteReplacesTheFileAndKeepsItsPermissions)
{
    TempDir dir;
    const QString f = dir.write(QStringLiteral("config.ini"), kOld);
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                       | QFileDevice::WriteUser;
    QFile::setPermissions(f, perms);
    fileio::writeAtomic(f, "new");
    EXPECT_EQ(readFile(f), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(f), perms);
    EXPECT_EQ(entries(dir), QStringList{"config.ini"});

    // through a link, the file it points to is replaced and the link stays
    const QString link = dir.file(QStringLiteral("link.ini"));
    ASSERT_TRUE(QFile::link(f, link));
    fileio::writeAtomic(link, "via link");
    EXPECT_EQ(readFile(f), QByteArray("via link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

struct FaultCase {
    const char *name;
    fileio::ScopedWriteFault::Step step;
    qint64 afterBytes;
    const char *reason; // part of the message besides the file's path
};

std::ostream &operator<<(std::ostream &os, const FaultCase &c)
{
    return os << c.name;
}

class FileIoFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FileIoFaultTest, OldFileStaysWholeAndNothingIsLeftBehind)
{
    const FaultCase &c = GetParam();
    TempDir dir;
    const QString f = dir.write(QStringLiteral("data.xml"), kOld);
    const QByteArray bigger(3000, 'x');
    try {
        fileio::ScopedWriteFault fault(c.step, c.afterBytes);
        fileio::writeAtomic(f, bigger);
        FAIL() << "the write reported success";
    } catch (const EInOutError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.")
                                               .arg(QDir::toNativeSeparators(f))))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.reason))) << e.message().toStdString();
    }
    EXPECT_EQ(readFile(f), kOld);
    EXPECT_EQ(entries(dir), QStringList{"data.xml"});
    // and without the fault the same write goes through
    fileio::writeAtomic(f, bigger);
    EXPECT_EQ(readFile(f), bigger);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FileIoFaultTest,
    ::testing::Values(FaultCase{"FolderRefusesNewFiles", fileio::ScopedWriteFault::CreateTemp, 0,
                                "Zugriff wurde verweigert."},
                      FaultCase{"DiskFullAtOnce", fileio::ScopedWriteFault::Write, 0, "nicht genug Platz"},
                      FaultCase{"DiskFullMidWrite", fileio::ScopedWriteFault::Write, 1000, "nicht genug Platz"},
                      FaultCase{"DiskFullAtFinalFlush", fileio::ScopedWriteFault::Flush, 0, "nicht genug Platz"},
                      FaultCase{"RenameRefused", fileio::ScopedWriteFault::Rename, 0, "Zugriff wurde verweigert."}),
    [](const ::testing::TestParamInfo<FaultCase> &info) { return std::string(info.param.name); });

// The program's own files and how each of them is saved.
struct SaverCase {
    const char *file;
    std::function<void(const QString &path, int n)> save; // the n-th save
};

std::ostream &operator<<(std::ostream &os, const SaverCase &c)
{
    return os << c.file;
}

class LeftoverTest : public ::testing::TestWithParam<SaverCase> {};

// Saves killed between writing and renaming leave their temporary files;
// the next save of that file removes them, and only them.
TEST_P(LeftoverTest, TheNextSaveRemovesWhatKilledSavesLeft)
{
    const SaverCase &c = GetParam();
    const QString name = QString::fromUtf8(c.file);
    TempDir dir;
    const QString target = dir.file(name);
    c.save(target, 0);
    const QByteArray before = readFile(target);

    // Files that merely look alike, of another file, or not of the pattern.
    const QStringList others = {
        QStringLiteral(".other.ini.0123abcd.tmp"),        QStringLiteral(".%1.0123ABCD.tmp").arg(name),
        QStringLiteral(".%1.0123abc.tmp").arg(name),      QStringLiteral(".%1.0123abcde.tmp").arg(name),
        QStringLiteral(".%1.0123abcd.tmp.bak").arg(name), QStringLiteral(".%1.tmp").arg(name),
        QStringLiteral("%1.0123abcd.tmp").arg(name),      QStringLiteral("x.%1.0123abcd.tmp").arg(name)};
    for (const QString &f : others)
        dir.write(f, "the user's");
    const QString folder = QStringLiteral(".%1.89abcdef.tmp").arg(name);
    ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    const QString link = QStringLiteral(".%1.fedcba98.tmp").arg(name);
    const QString linked = dir.write(QStringLiteral("linked.txt"), "pointed at");
    ASSERT_TRUE(QFile::link(linked, dir.file(link)));
    const QStringList kept = entries(dir);

    struct Killed {};
    {
        fileio::ScopedBeforeRename kill([] { throw Killed{}; });
        EXPECT_THROW(c.save(target, 1), Killed);
    }
    QStringList left = entries(dir);
    for (const QString &f : kept)
        left.removeOne(f);
    ASSERT_EQ(left.size(), 1) << left.join(' ').toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.%1\\.[0-9a-f]{8}\\.tmp$").arg(QRegularExpression::escape(name)))
                    .match(left.first())
                    .hasMatch())
        << left.first().toStdString();
    EXPECT_EQ(readFile(target), before);

    c.save(target, 2);
    EXPECT_NE(readFile(target), before);
    EXPECT_EQ(entries(dir), kept);
    for (const QString &f : others)
        EXPECT_EQ(readFile(dir.file(f)), QByteArray("the user's")) << f.toStdString();
    EXPECT_TRUE(QFileInfo(dir.file(folder)).isDir());
    EXPECT_EQ(readFile(linked), QByteArray("pointed at"));
}

const auto kSavers = ::testing::Values(
    SaverCase{"config.ini",
              [](const QString &path, int n) {
                  IniFile(path).writeInteger(QStringLiteral("UPDATE"), QStringLiteral("mode"), n);
              }},
    SaverCase{"data.xml",
              [](const QString &path, int n) {
                  XmlDocument doc;
                  doc.createDocument(QStringLiteral("root")).append_attribute("n") = n;
                  doc.saveToFile(path);
              }},
    SaverCase{"Kampf [2].xml", [](const QString &path, int n) { fileio::writeAtomic(path, QByteArray::number(n)); }});

std::string saverName(const ::testing::TestParamInfo<SaverCase> &info)
{
    return std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Files, LeftoverTest, kSavers, saverName);

// What a save reports when a user who is not root makes it: the error's
// message, or "" when it went through. As root it runs in a child process
// that has become user "nobody"; as any other user, as that user.
QString saveAsOrdinaryUser(const std::function<void()> &save)
{
    auto run = [&]() -> QString {
        try {
            save();
        } catch (const Exception &e) {
            return e.message();
        }
        return QString();
    };
#ifdef Q_OS_LINUX
    if (::geteuid() != 0)
        return run();
    int pipe[2];
    if (::pipe(pipe) != 0)
        return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        const unsigned nobody = 65534;
        const QByteArray report = ::setgroups(0, nullptr) == 0 && ::setresgid(nobody, nobody, nobody) == 0
                                          && ::setresuid(nobody, nobody, nobody) == 0
                                      ? run().toUtf8()
                                      : QByteArray("the child stayed root");
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], report.constData(), size_t(report.size()));
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray report;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, n);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid > 0 ? QString::fromUtf8(report) : QStringLiteral("no child");
#else
    return run();
#endif
}

class ProtectedFileTest : public ::testing::TestWithParam<SaverCase> {};

// A file the user made read-only, or one that is not the user's to write,
// lies in a folder the user may write, which would let a rename replace it:
// the save refuses before anything is written, names the reason, and the
// file keeps its bytes and its mode.
TEST_P(ProtectedFileTest, IsNotReplacedThroughItsFolder)
{
    const SaverCase &c = GetParam();
    const QString name = QString::fromUtf8(c.file);
    struct Case {
        const char *what;
        QFileDevice::Permissions mode;
        const char *reason;
    };
    // The mode as owner, group and others (the "user" bits Qt adds say what
    // whoever asks may do).
    auto modeOf = [](const QString &f) {
        return QFile::permissions(f) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    for (const Case &k : {Case{"read-only", QFileDevice::Permissions(0x4044), "Die Datei ist schreibgeschützt."},
                          Case{"another user's", QFileDevice::Permissions(0x6044), "Der Zugriff wurde verweigert."}}) {
        SCOPED_TRACE(k.what);
        TempDir dir;
        dir.openToOthers();
        const QString target = dir.file(name);
        c.save(target, 0);
        const QByteArray before = readFile(target);
        ASSERT_TRUE(QFile::setPermissions(target, k.mode));
        const bool readOnly = !(k.mode & QFileDevice::WriteOwner);
#ifdef Q_OS_LINUX
        if (!readOnly && ::geteuid() != 0)
            continue; // only root can make a file that is another user's
#endif
        const QString expected = cannotWrite(target, QString::fromUtf8(k.reason));
        EXPECT_EQ(saveAsOrdinaryUser([&] { c.save(target, 1); }), expected);
        if (readOnly) { // the mark binds whoever runs the test, root included
            try {
                c.save(target, 2);
                ADD_FAILURE() << "a read-only file was replaced";
            } catch (const EInOutError &e) {
                EXPECT_EQ(e.message(), expected);
            }
        }
        EXPECT_EQ(readFile(target), before);
        EXPECT_EQ(modeOf(target), k.mode);
        EXPECT_EQ(entries(dir), QStringList{name});
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ProtectedFileTest, kSavers, saverName);

// Links are followed to the end of their chain, each read in the folder it
// really lies in: the file at the end is replaced, or made when it is
// missing, and every link stays as it was. A chain that goes round in a
// circle is refused.
TEST(FileIo, ASaveThroughAChainOfLinksReplacesTheFileAtItsEnd)
{
    namespace fs = std::filesystem;
    TempDir dir;
    const fs::path root = QFileInfo(dir.path()).filesystemAbsoluteFilePath();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("deep/user")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("deep/real")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("real")));
    const QString real = dir.write(QStringLiteral("deep/real/real.xml"), kOld);
    // where "../" would lead if the folder link were not followed first
    const QString decoy = dir.write(QStringLiteral("real/real.xml"), "decoy");
    fs::create_directory_symlink("deep/user", root / "linked");
    fs::create_symlink("../real/real.xml", root / "deep/user/mid.xml");
    fs::create_symlink("mid.xml", root / "deep/user/data.xml");
    const QString saved = dir.file(QStringLiteral("linked/data.xml"));
    auto linksStay = [&] {
        EXPECT_EQ(fs::read_symlink(root / "deep/user/data.xml"), fs::path("mid.xml"));
        EXPECT_EQ(fs::read_symlink(root / "deep/user/mid.xml"), fs::path("../real/real.xml"));
        EXPECT_EQ(QDir(dir.file(QStringLiteral("deep/user")))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
                  (QStringList{"data.xml", "mid.xml"}));
    };

    fileio::writeAtomic(saved, "new");
    EXPECT_EQ(readFile(real), QByteArray("new"));
    EXPECT_EQ(readFile(decoy), QByteArray("decoy"));
    linksStay();
    EXPECT_EQ(QDir(dir.file(QStringLiteral("deep/real"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"real.xml"});

    QFile::remove(real);
    fileio::writeAtomic(saved, "made anew");
    EXPECT_EQ(readFile(real), QByteArray("made anew"));
    linksStay();

    fs::create_symlink("b.xml", root / "a.xml");
    fs::create_symlink("a.xml", root / "b.xml");
    try {
        fileio::writeAtomic(dir.file(QStringLiteral("a.xml")), "lost");
        FAIL() << "a circle of links was written";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.message(), cannotWrite(dir.file(QStringLiteral("a.xml")),
                                           QStringLiteral("Die Verknüpfung führt im Kreis oder über zu viele "
                                                          "weitere Verknüpfungen.")));
    }
    EXPECT_EQ(fs::read_symlink(root / "a.xml"), fs::path("b.xml"));
    EXPECT_EQ(fs::read_symlink(root / "b.xml"), fs::path("a.xml"));
}

// Another save of the same file at the same moment (a second instance of the
// program) leaves alone the temporary file this one is about to rename.
TEST(FileIo, ASaveKeepsTheTemporaryFileThatAnotherSaveWrites)
{
    TempDir dir;
    const QString f = dir.write(QStringLiteral("data.xml"), kOld);
    {
        fileio::ScopedBeforeRename meanwhile([&] { fileio::writeAtomic(f, "the other"); });
        EXPECT_NO_THROW(fileio::writeAtomic(f, "this one"));
    }
    EXPECT_EQ(readFile(f), QByteArray("this one"));
    EXPECT_EQ(entries(dir), QStringList{"data.xml"});
}

TEST(FileIo, ReadOnlyFolderIsAnErrorNamingItsCauseAndTheFileStays)
{
    TempDir dir;
    dir.openToOthers();
    const QString sub = dir.file(QStringLiteral("ro"));
    QDir().mkdir(sub);
    const QString f = sub + QStringLiteral("/cfg.ini");
    { QFile w(f); ASSERT_TRUE(w.open(QIODevice::WriteOnly)); w.write(kOld); }
    QFile::setPermissions(f, QFileDevice::Permissions(0x6666)); // the file itself may be written
    QFile::setPermissions(sub, QFileDevice::Permissions(0x5555));
    {
        testsupport::AsOrdinaryUser user;
        try {
            fileio::writeAtomic(f, "new");
            FAIL() << "written into a folder without write permission";
        } catch (const EInOutError &e) {
            EXPECT_EQ(e.message(), cannotWrite(f, QStringLiteral("Der Zugriff wurde verweigert.")));
        }
    }
    QFile::setPermissions(sub, QFileDevice::Permissions(0x7777));
    EXPECT_EQ(readFile(f), kOld);
}

TEST(FileIo, ReadNamesTheFullPath)
{
    TempDir dir;
    const QString missing = dir.file(QStringLiteral("default.xml"));
    try {
        fileio::readAll(missing);
        FAIL();
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(QDir::toNativeSeparators(missing)));
    }
    EXPECT_EQ(fileio::readAll(dir.write(QStringLiteral("x"), "bytes")), QByteArray("bytes"));
}

TEST(FileIo, MakeFolderCreatesMissingParents)
{
    TempDir dir;
    const QString deep = dir.file(QStringLiteral("home/.local/share/Taviron"));
    fileio::makeFolder(deep);
    EXPECT_TRUE(QDir(deep).exists());
    fileio::makeFolder(deep); // an existing folder is fine

    dir.write(QStringLiteral("blocked"), "a file, not a folder");
    try {
        fileio::makeFolder(dir.file(QStringLiteral("blocked/Taviron")));
        FAIL();
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.")
                                   .arg(QDir::toNativeSeparators(dir.file(QStringLiteral("blocked/Taviron")))));
    }
}

#ifdef Q_OS_LINUX
// A real full disk: a small tmpfs mounted in a mount namespace of a child
// process. Skipped where the system allows no such namespace.
TEST(FileIo, RealFullDiskLeavesTheOldFileWhole)
{
    TempDir dir;
    const QString mountPoint = dir.file(QStringLiteral("disk"));
    QDir().mkdir(mountPoint);
    const QByteArray point = QFile::encodeName(mountPoint);
    enum : int { Ok = 0, Wrong = 1, Skip = 77 };

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (uid != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(Skip);
            auto put = [](const char *file, const QByteArray &text) {
                QFile f(QString::fromLatin1(file));
                return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
            };
            put("/proc/self/setgroups", "deny");
            if (!put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1")
                || !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
                ::_exit(Skip);
        } else if (::unshare(CLONE_NEWNS) != 0) {
            ::_exit(Skip);
        }
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", point.constData(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(Skip);
        const QString f = mountPoint + QStringLiteral("/data.xml");
        {
            QFile w(f);
            if (!w.open(QIODevice::WriteOnly) || w.write(kOld) != kOld.size())
                ::_exit(Wrong);
        }
        {
            // fill the disk to its last byte
            QFile filler(mountPoint + QStringLiteral("/filler"));
            if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                ::_exit(Wrong);
            const QByteArray block(512, 'f');
            while (filler.write(block) == block.size()) {
            }
        }
        bool raised = false;
        try {
            // small enough to sit in a write buffer until the file is closed
            fileio::writeAtomic(f, QByteArray(3000, 'n'));
        } catch (const EInOutError &) {
            raised = true;
        }
        QFile r(f);
        const bool whole = r.open(QIODevice::ReadOnly) && r.readAll() == kOld;
        const bool clean = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden).size() == 2;
        ::_exit(raised && whole && clean ? Ok : Wrong);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == Skip)
        GTEST_SKIP() << "no mount namespace for a small tmpfs here";
    EXPECT_EQ(WEXITSTATUS(status), Ok);
}
#endif

} // namespace
