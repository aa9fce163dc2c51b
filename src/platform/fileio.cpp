#include "fileio.h"

#include "errors.h"
#include "filepermissions.h"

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

const QString kNoSpace = QStringLiteral(" Auf dem Datenträger ist nicht genug Platz.");
const QString kDenied = QStringLiteral(" Der Zugriff wurde verweigert.");

// The reason behind a failed write, as far as the platform tells it.
QString reasonOf(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::ResourceError:
        return kNoSpace;
    case QFileDevice::PermissionsError:
        return kDenied;
    default:
        return QString();
    }
}

// The system's own words for a failure, as a sentence after the message.
QString systemReason(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return QString();
    if (!text.endsWith(u'.'))
        text += u'.';
    return u' ' + text;
}

// The reason behind a failed step on the folder (making the temporary file,
// renaming it, following a link): the usual ones in the program's words,
// any other as the system words it.
QString reasonOf(const std::error_code &ec)
{
    if (!ec)
        return QString();
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted)
        return kDenied;
    if (ec == std::errc::no_space_on_device)
        return kNoSpace;
#ifdef EDQUOT
    if (ec.default_error_condition() == std::error_condition(EDQUOT, std::generic_category()))
        return kNoSpace; // the user's quota
#endif
    if (ec == std::errc::read_only_file_system)
        return QStringLiteral(" Der Datenträger ist schreibgeschützt.");
    if (ec == std::errc::too_many_symbolic_link_levels)
        return QStringLiteral(" Die Verknüpfung führt im Kreis oder über zu viele weitere Verknüpfungen.");
    return systemReason(QString::fromLocal8Bit(ec.message()));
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
// so that a failing write shows at once and not in a later flush. Returns
// its path, or an empty one with the reason the folder gives.
QString openTemporary(QFile &tmp, WriterLock &lock, const QString &dir, const QString &name, Access access,
                      QString &reason)
{
    if (faultAt(ScopedWriteFault::CreateTemp)) {
        reason = reasonOf(std::make_error_code(std::errc::permission_denied));
        return QString();
    }
    for (int attempt = 0; attempt < 32; ++attempt) {
        const QString path = temporaryName(dir, name);
#ifndef Q_OS_WIN
        // Made here rather than by QFile, which keeps no reason a caller can
        // tell apart.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                              access == Access::OwnerOnly ? 0600 : 0666);
        if (fd < 0) {
            const int error = errno;
            if (error == EEXIST)
                continue;
            reason = reasonOf(std::error_code(error, std::generic_category()));
            return QString();
        }
        if (!tmp.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlink(QFile::encodeName(path).constData());
            return QString();
        }
#else
        tmp.setFileName(path);
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
        if (!(access == Access::OwnerOnly ? tmp.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                          : tmp.open(mode))) {
            if (QFileInfo::exists(path))
                continue; // a name clash
            // The folder refuses: the system's own words for it.
            reason = systemReason(tmp.errorString());
            return QString();
        }
#endif
        if (lock.take(tmp))
            return path;
        tmp.close(); // another save's cleanup removes it: a new name
    }
    return QString();
}

// The file a save replaces: the named file itself, or the file at the end of
// the chain of links from it, also when that file is missing. Each link is
// read in the folder it really lies in, so a link to "../x" leads where the
// system leads it. Raises EInOutError for a chain that goes round in a circle.
std::filesystem::path finalTarget(const QString &fileName)
{
    namespace fs = std::filesystem;
    constexpr int kMaxLinks = 40; // as many as the system follows
    fs::path p = QFileInfo(fileName).filesystemAbsoluteFilePath();
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        const fs::path folder = fs::weakly_canonical(p.parent_path(), ec);
        if (!ec)
            p = folder / p.filename();
        if (!fs::is_symlink(p, ec))
            return p;
        if (hops == kMaxLinks)
            cannotWrite(fileName, reasonOf(std::make_error_code(std::errc::too_many_symbolic_link_levels)));
        const fs::path next = fs::read_symlink(p, ec);
        if (ec)
            cannotWrite(fileName, reasonOf(ec));
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
}

// Why the user may not change the file: it is marked read-only (no write
// permission for anyone, as the read-only attribute of Windows, which binds
// administrators too), or this user holds no right to write it; empty when
// the user may. Replacing such a file would need only the folder's
// permission and undo what its owner chose.
QString whyProtected(const QFileInfo &target)
{
    // Qt's "user" bit tells what the asking user may do, which for an
    // administrator ignores the mark.
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(target.permissions() & anyWrite))
        return QStringLiteral(" Die Datei ist schreibgeschützt.");
    if (!canWriteFile(target.absoluteFilePath()))
        return kDenied;
    return QString();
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
    const QFileInfo targetInfo(finalTarget(fileName));
    const QString dir = targetInfo.absolutePath();
    if (targetInfo.isFile())
        if (const QString why = whyProtected(targetInfo); !why.isEmpty())
            cannotWrite(fileName, why);

    removeLeftovers(dir, targetInfo.fileName());
    QFile tmp;
    WriterLock lock;
    QString reason;
    const QString tmpPath = openTemporary(tmp, lock, dir, targetInfo.fileName(), access, reason);
    if (tmpPath.isEmpty())
        cannotWrite(fileName, QDir(dir).exists() ? reason : QStringLiteral(" Der Ordner fehlt."));
    auto fail = [&](const QString &why) {
        tmp.close();
        QFile::remove(tmpPath);
        cannotWrite(fileName, why);
    };
    if (targetInfo.exists() && access == Access::Keep)
        QFile::setPermissions(tmpPath, targetInfo.permissions());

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
        std::filesystem::rename(QFileInfo(tmpPath).filesystemAbsoluteFilePath(),
                                targetInfo.filesystemAbsoluteFilePath(), ec);
    if (ec) {
        QFile::remove(tmpPath);
        cannotWrite(fileName, reasonOf(ec));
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
