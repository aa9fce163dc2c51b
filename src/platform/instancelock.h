#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QFileSystemWatcher;
class QLockFile;

namespace platform {

// One running copy of the program per per-user folder, so that two copies
// never save over each other's files there. The copy that runs holds the
// lock file "taviron.lock" in the folder for as long as it runs; a copy
// started meanwhile leaves the request file "taviron.show" there, which asks
// the running copy to bring its window to the front, and ends. A lock left
// by a copy that crashed, or by one before the computer was started again,
// is taken over at once.
class InstanceLock {
public:
    // The folder is created when it is missing.
    explicit InstanceLock(const QString &folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    enum class Result {
        Locked,        // this copy holds the lock
        HeldHere,      // a copy on this computer holds it
        HeldElsewhere, // a copy on another computer holds it (a shared home folder)
        Unavailable,   // no lock can be made in the folder (not writable, missing)
    };
    // Takes the lock; waits up to `wait` for a copy that holds it to end.
    Result acquire(std::chrono::milliseconds wait = std::chrono::milliseconds::zero());
    // The computer whose copy holds the lock (after HeldElsewhere).
    QString holderHost() const;
    // Removes the lock of a copy on another computer, which this computer
    // cannot see running or crashed, and takes it; only when the user said
    // that no copy runs there any more.
    bool takeOver();
    // Gives the lock up (also when the object goes).
    void release();

    // Asks the copy that holds the lock to bring its window to the front;
    // false when the request cannot be left in the folder.
    bool askToShow() const;
    // While this copy holds the lock: calls show on the main thread for every
    // request of another start, one already waiting included.
    void listen(std::function<void()> show);

    QString lockFile() const;
    QString requestFile() const;

private:
    void takeRequest();

    QString m_folder;
    QString m_holderHost;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    std::function<void()> m_show;
};

} // namespace platform
