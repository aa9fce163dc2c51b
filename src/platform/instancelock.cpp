#include "instancelock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLockFile>
#include <QSysInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace platform {

namespace {

// A lock file that names no holder is taken for left over once it is that
// old: its holder writes its name right after making it.
constexpr qint64 kUnnamedLockAgeMs = 5000;

// Who holds a lock, as its file names them: the process id in its first
// line, the computer in its third and that machine's own id in its fourth
// where there is one.
struct Holder {
    bool named = false;
    bool here = false;
    QString host;
};

Holder holderOf(const QString &lockFile)
{
    QFile f(lockFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> lines = f.read(4096).split('\n');
    bool ok = false;
    if (lines.size() < 3 || lines[0].toLongLong(&ok) <= 0 || !ok)
        return {};
    Holder h;
    h.named = true;
    h.host = QString::fromUtf8(lines[2]);
    const QByteArray id = lines.size() > 3 ? lines[3] : QByteArray();
    const QByteArray ownId = QSysInfo::machineUniqueId();
    if (!id.isEmpty() && !ownId.isEmpty())
        h.here = id == ownId;
    else
        h.here = h.host.isEmpty() || h.host == QSysInfo::machineHostName();
    return h;
}

} // namespace

InstanceLock::InstanceLock(const QString &folder)
    : m_folder(QDir::fromNativeSeparators(folder)),
      m_lock(std::make_unique<QLockFile>(QDir(m_folder).filePath(QStringLiteral("taviron.lock"))))
{
    // The copy runs as long as the user likes: only a holder that has ended
    // (or one from before the computer was started again) leaves a stale lock.
    m_lock->setStaleLockTime(std::chrono::milliseconds::zero());
}

InstanceLock::~InstanceLock()
{
    release();
}

QString InstanceLock::lockFile() const
{
    return m_lock->fileName();
}

QString InstanceLock::requestFile() const
{
    return QDir(m_folder).filePath(QStringLiteral("taviron.show"));
}

InstanceLock::Result InstanceLock::acquire(std::chrono::milliseconds wait)
{
    if (m_lock->isLocked())
        return Result::Locked;
    if (!QDir().mkpath(m_folder))
        return Result::Unavailable;
    m_holderHost.clear();
    // Tried twice: the holder may end between the try and the look at its file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_lock->tryLock(attempt == 0 ? wait : std::chrono::milliseconds::zero()))
            return Result::Locked;
        if (m_lock->error() != QLockFile::LockFailedError)
            return Result::Unavailable;
        if (!QFileInfo::exists(lockFile()))
            continue;
        const Holder h = holderOf(lockFile());
        if (!h.named) {
            // Left by a copy that ended while it made the file; a holder that
            // runs keeps its file from being removed all the same.
            const QDateTime made = QFileInfo(lockFile()).lastModified();
            if (qAbs(made.msecsTo(QDateTime::currentDateTime())) > kUnnamedLockAgeMs && m_lock->removeStaleLockFile())
                continue;
            return Result::HeldHere;
        }
        if (!h.here) {
            m_holderHost = h.host;
            return Result::HeldElsewhere;
        }
        return Result::HeldHere;
    }
    return Result::HeldHere;
}

QString InstanceLock::holderHost() const
{
    return m_holderHost;
}

bool InstanceLock::takeOver()
{
    if (m_lock->isLocked())
        return true;
    return m_lock->removeStaleLockFile() && m_lock->tryLock();
}

void InstanceLock::release()
{
    m_watcher.reset();
    m_show = nullptr;
    m_lock->unlock();
}

bool InstanceLock::askToShow() const
{
#ifdef Q_OS_WIN
    // The running copy may then come to the front: the user started this one.
    AllowSetForegroundWindow(ASFW_ANY);
#endif
    QFile request(requestFile());
    return request.open(QIODevice::WriteOnly);
}

void InstanceLock::listen(std::function<void()> show)
{
    if (!m_lock->isLocked())
        return;
    m_show = std::move(show);
    m_watcher = std::make_unique<QFileSystemWatcher>(QStringList{m_folder});
    QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, m_watcher.get(),
                     [this] { takeRequest(); });
    takeRequest();
}

void InstanceLock::takeRequest()
{
    if (!QFileInfo::exists(requestFile()))
        return;
    QFile::remove(requestFile());
    if (m_show)
        m_show();
}

} // namespace platform
