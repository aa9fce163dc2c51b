#include "fileio.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <optional>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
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

// A new temporary file beside the target, opened for unbuffered writing,
// so that a failing write shows at once and not in a later flush.
bool openTemporary(QFile &tmp, const QString &dir, const QString &name, Access access)
{
    if (faultAt(ScopedWriteFault::CreateTemp))
        return false;
    for (int attempt = 0; attempt < 32; ++attempt) {
        tmp.setFileName(QStringLiteral("%1/.%2.%3.tmp")
                            .arg(dir, name)
                            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
        if (access == Access::OwnerOnly ? tmp.open(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                                        : tmp.open(mode))
            return true;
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

    QFile tmp;
    if (!openTemporary(tmp, dir, targetInfo.fileName(), access))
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

} // namespace platform::fileio
