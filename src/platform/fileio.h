#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform::fileio {

// Reads a whole file. Raises EInOutError naming the full path when the file
// is missing ("wurde nicht gefunden") or cannot be read.
QByteArray readAll(const QString &fileName);

// Replaces a whole file so that it holds either the new bytes or the old
// ones, never a part: the bytes go to a new temporary file in the same
// folder, every write and the final flush to the disk are checked, and only
// then is the temporary file renamed over the target, which keeps its
// permissions. Links are followed to the end of their chain: the file the
// last one points to is replaced, in its own folder, and every link stays.
// A file the user may not write (marked read-only, or without the user's
// right to write it) is not replaced, although its folder would allow it.
// Raises EInOutError ("Die Datei ... kann nicht geschrieben werden." and the
// reason: "Die Datei ist schreibgeschützt.", "Der Zugriff wurde verweigert.",
// "Auf dem Datenträger ist nicht genug Platz.", "Der Ordner fehlt." or
// another in the system's words) when any step fails, before anything is
// written where the file itself is at fault; the old file is then untouched
// and the temporary file gone. There is no fallback that writes into the
// target itself, so a folder without write access is an error.
// The temporary file is named ".NAME.XXXXXXXX.tmp" (eight lower-case hex
// digits). A save that was cut short (the program killed before the rename)
// leaves such a file behind; every save first removes those of its target,
// except one that another save is writing at that moment: a save keeps its
// temporary file locked until it is renamed.
// A file of secrets (private keys) asks for OwnerOnly: it is then readable
// and writable by its owner alone, from the moment it is made.
enum class Access { Keep, OwnerOnly };
void writeAtomic(const QString &fileName, const QByteArray &data, Access access = Access::Keep);

// Creates a folder and every missing folder above it. Raises EInOutError
// naming the full path when that fails.
void makeFolder(const QString &dir);

// A stand-in for a failing disk, for tests: while an object lives, every
// writeAtomic fails at the given step as a full disk would (Write: after
// `afterBytes` bytes reached the temporary file; Flush: after all bytes were
// written, when they are flushed to the disk; Rename: when the temporary
// file is to replace the target; CreateTemp: as in a folder without write
// access).
class ScopedWriteFault {
public:
    enum Step { CreateTemp, Write, Flush, Rename };
    explicit ScopedWriteFault(Step step, qint64 afterBytes = 0);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault &) = delete;
    ScopedWriteFault &operator=(const ScopedWriteFault &) = delete;
};

// For tests: while an object lives, every writeAtomic runs the action once
// between its checked flush and the rename, for what happens at that moment:
// another save of the same file (the action may save it itself), or the
// program being killed, which an exception from the action stands for (the
// temporary file then stays behind as a killed save leaves it).
class ScopedBeforeRename {
public:
    explicit ScopedBeforeRename(std::function<void()> action);
    ~ScopedBeforeRename();
    ScopedBeforeRename(const ScopedBeforeRename &) = delete;
    ScopedBeforeRename &operator=(const ScopedBeforeRename &) = delete;
};

} // namespace platform::fileio
