#include "fileio.h"

#include "errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace platform::fileio {

namespace {

struct Fault {
    ScopedWriteFault::Step step;
    qint64 afterBytes;
};

std::optional<Fault> &activeFault()
{
    static std::optional<Fault> fault;
    return fault;
}

bool faultAt(ScopedWriteFault::Step step)
{
    return activeFault() && activeFault()->step == step;
}

std::function<void()> &beforeRename()
{
    static std::function<void()> action;
    return action;
}

QString shown(const QString &fileName)
{
    return QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

// The reason behind a failed write, as far as the platform tells it.
QString reasonOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ResourceError:
        return QStringLiteral(" Auf dem Datenträger ist nicht genug Platz.");
    case QFileDevice::PermissionsError:
        return QStringLiteral(" Der Zugriff wurde verweigert.");
    default:
        return QString();
    }
}

[[noreturn]] void cannotWrite(const QString &fileName, const QString &reason = QString())
{
    throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.%2").arg(shown(fileName), reason));
}

// Makes what was written reach the disk; false when the disk refuses.
bool syncToDisk(QFile &f)
{
#ifdef Q_OS_WIN
    return _commit(f.handle()) == 0;
#else
    return ::fsync(f.handle()) == 0;
#endif
}

// After a rename, the folder's entry reaches the disk too (best effort).
void syncFolder(const QString &dir)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(dir);
#endif
}

// The mark of a temporary file that a save is writing: a lock on the file,
// held through a descriptor of its own from the file's creation until it has
// been renamed, so that closing the file before the rename keeps it. The
// system drops it when the program ends, killed or not; what a cleanup then
// finds unlocked is left over.
class WriterLock {
public:
    WriterLock() = default;
    ~WriterLock()
    {
#ifndef Q_OS_WIN
        if (m_fd >= 0)
            ::close(m_fd);
#endif
    }
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    // Locks the file just made; false when the cleanup of another save got
    // hold of it first (and removes it). On a file system without such locks
    // the file stays unlocked.
    bool take(QFile &f)
    {
#ifndef Q_OS_WIN
        const int fd = ::fcntl(f.handle(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            return true;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool taken = errno == EWOULDBLOCK;
            ::close(fd);
            return !taken;
        }
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd); // removed before it was locked
            return false;
        }
        m_fd = fd;
#else
        // An open file cannot be removed there, which marks it well enough.
        Q_UNUSED(f);
#endif
        return true;
    }

private:
#ifndef Q_OS_WIN
    int m_fd = -1;
#endif
};

QString temporaryName(const QString &dir, const QString &name)
{
    return QStringLiteral("%1/.%2.%3.tmp")
        .arg(dir, name)
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// Removes the temporary files that cut-short saves of the file left in the
// folder: exactly the names temporaryName makes (a file of another name, a
// folder or a link stays), and only when no save holds its lock.
void removeLeftovers(const QString &dir, const QString &name)
{
    const QRegularExpression own(QStringLiteral("^\\.%1\\.[0-9a-f]{8}\\.tmp$").arg(QRegularExpression::escape(name)));
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!own.match(it.fileName()).hasMatch())
            continue;
#ifndef Q_OS_WIN
        const QByteArray native = QFile::encodeName(path);
        const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened, named;
        // Still the file that was locked under that name when it goes.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::lstat(native.constData(), &named) == 0 && named.st_dev == opened.st_dev
            && named.st_ino == opened.st_ino)
            ::unlink(native.constData());
        ::close(fd);
#else
        QFile::remove(path); // fails while a save has it open
#endif
    }
}

// A new temporary file beside the target, opened for unbuffered writing,
// so that a failing write shows at once and not in a later flush.
bool openTemporary(QFile &tmp, WriterLock &lock, const QString &dir, const QString &name, Access access)
{
    if (faultAt(ScopedWriteFault::CreateTemp))
        return false;
    for (int attempt = 0; attempt < 32; ++attempt) {
        tmp.setFileName(temporaryName(dir, name));
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
        if (access == Access::OwnerOnly ? tmp.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                        : tmp.open(mode)) {
            if (lock.take(tmp))
                return true;
            tmp.close(); // another save's cleanup removes it: a new name
            continue;
        }
        if (!tmp.exists())
            return false; // not a name clash: the folder refuses
    }
    return false;
}

} // namespace

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    if (!f.exists())
        throw EInOutError(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(shown(fileName)));
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(shown(fileName)));
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(shown(fileName)));
    return data;
}

void writeAtomic(const QString &fileName, const QByteArray &data, Access access)
{
    const QFileInfo info(fileName);
    const QString target = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QFileInfo targetInfo(target);
    const QString dir = targetInfo.absolutePath();

    removeLeftovers(dir, targetInfo.fileName());
    QFile tmp;
    WriterLock lock;
    if (!openTemporary(tmp, lock, dir, targetInfo.fileName(), access))
        cannotWrite(fileName, QDir(dir).exists() ? QString() : QStringLiteral(" Der Ordner fehlt."));
    auto fail = [&](const QString &reason) {
        tmp.close();
        tmp.remove();
        cannotWrite(fileName, reason);
    };
    if (targetInfo.exists() && access == Access::Keep)
        tmp.setPermissions(targetInfo.permissions());

    qint64 limit = data.size();
    if (faultAt(ScopedWriteFault::Write))
        limit = qBound<qint64>(0, activeFault()->afterBytes, data.size());
    qint64 done = 0;
    while (done < limit) {
        const qint64 n = tmp.write(data.constData() + done, limit - done);
        if (n <= 0)
            fail(reasonOf(tmp.error()));
        done += n;
    }
    if (done < data.size())
        fail(reasonOf(QFileDevice::ResourceError));
    if (faultAt(ScopedWriteFault::Flush) || !tmp.flush() || !syncToDisk(tmp))
        fail(reasonOf(QFileDevice::ResourceError));
    tmp.close();
    if (tmp.error() != QFileDevice::NoError)
        fail(reasonOf(tmp.error()));

    if (const std::function<void()> action = std::exchange(beforeRename(), {})) {
        const auto restore = qScopeGuard([&] { beforeRename() = action; });
        action();
    }

    std::error_code ec;
    if (faultAt(ScopedWriteFault::Rename))
        ec = std::make_error_code(std::errc::permission_denied);
    else
        std::filesystem::rename(QFileInfo(tmp.fileName()).filesystemAbsoluteFilePath(),
                                targetInfo.filesystemAbsoluteFilePath(), ec);
    if (ec) {
        tmp.remove();
        cannotWrite(fileName);
    }
    syncFolder(dir);
}

void makeFolder(const QString &dir)
{
    if (QDir(dir).exists())
        return;
    if (!QDir().mkpath(dir))
        throw EInOutError(QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.")
                              .arg(QDir::toNativeSeparators(QDir(dir).absolutePath())));
}

ScopedWriteFault::ScopedWriteFault(Step step, qint64 afterBytes)
{
    activeFault() = Fault{step, afterBytes};
}

ScopedWriteFault::~ScopedWriteFault()
{
    activeFault().reset();
}

ScopedBeforeRename::ScopedBeforeRename(std::function<void()> action)
{
    beforeRename() = std::move(action);
}

ScopedBeforeRename::~ScopedBeforeRename()
{
    beforeRename() = {};
}

} // namespace platform::fileio
