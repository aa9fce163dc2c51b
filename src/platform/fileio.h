#pragma once

#include <QByteArray>
#include <QString>

namespace platform::fileio {

// Reads a whole file. Raises EInOutError naming the full path when the file
// is missing ("wurde nicht gefunden") or cannot be read.
QByteArray readAll(const QString &fileName);

// Replaces a whole file so that it holds either the new bytes or the old
// ones, never a part: the bytes go to a new temporary file in the same
// folder, every write and the final flush to the disk are checked, and only
// then is the temporary file renamed over the target, which keeps its
// permissions. A link is followed: the file it points to is replaced.
// Raises EInOutError ("Die Datei ... kann nicht geschrieben werden.", with the
// reason where one is known) when any step fails; the old file is then
// untouched and the temporary file gone. There is no fallback that writes
// into the target itself, so a folder without write access is an error.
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

} // namespace platform::fileio
