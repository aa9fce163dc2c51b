/*
 * Finds, loads and keeps the network module's entry points. api() fills a single cached Api under
 * lock on its first successful call. It either calls load() with the program folder's copy of the
 * module, or takes what useLinked() stored, in which case no module is ever loaded. load() checks
 * the file, loads it, resolves the three entry points and compares the module's ABI version; each
 * library it accepts is kept in a list that is never freed. newTransfer() and newSigner() go
 * through api() and turn a null object from the module into EModuleError.
 */
#include "netmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QMutexLocker>

#include <memory>
#include <optional>
#include <vector>

namespace platform {
namespace netmodule {

namespace {

QMutex lock;
std::optional<netapi::Api> loaded; // guarded by lock

// The libraries loaded, never unloaded nor freed, nor the list: the objects
// they make live until the end of the program.
QMutex librariesLock;
// A pointer made on the first accepted load and never deleted, so no destructor runs on the list
// at program end.
std::vector<QLibrary *> *libraries = nullptr; // guarded by librariesLock

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString fileName()
{
    return QStringLiteral(TAVIRON_NET_MODULE);
}

netapi::Api load(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        throw EModuleError(QStringLiteral("Die Programmdatei \"%1\" wurde nicht gefunden.").arg(shown(path)));
    auto library = std::make_unique<QLibrary>(info.absoluteFilePath());
    if (!library->load())
        throw EModuleError(QStringLiteral("Die Programmdatei \"%1\" kann nicht geladen werden.").arg(shown(path)));
    const auto abi = reinterpret_cast<netapi::AbiVersionFunction>(library->resolve(netapi::kAbiVersionSymbol));
    const auto newTransfer =
        reinterpret_cast<netapi::NewTransferFunction>(library->resolve(netapi::kNewTransferSymbol));
    const auto newSigner = reinterpret_cast<netapi::NewSignerFunction>(library->resolve(netapi::kNewSignerSymbol));
    // All three names must resolve and the version must equal this build's kAbiVersion; a module
    // of another build is unloaded again before the error.
    if (!abi || !newTransfer || !newSigner || abi() != netapi::kAbiVersion) {
        library->unload();
        throw EModuleError(
            QStringLiteral("Die Programmdatei \"%1\" passt nicht zu dieser Programmversion.").arg(shown(path)));
    }
    // A lock of its own, because load() is also called directly and not only from api() under
    // lock.
    QMutexLocker locker(&librariesLock);
    if (!libraries)
        libraries = new std::vector<QLibrary *>;
    libraries->push_back(library.release());
    return {.newTransfer = newTransfer, .newSigner = newSigner};
}

netapi::Api api()
{
    QMutexLocker locker(&lock);
    // A failed load throws before loaded is set, so the next call tries again from the start.
    if (!loaded) {
        // The folder of the running program, as the system reports it.
        const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        if (dir.isEmpty())
            throw EModuleError(QStringLiteral("Die Programmdatei \"%1\" kann nicht geladen werden.").arg(fileName()));
        loaded = load(dir + u'/' + fileName());
    }
    return *loaded;
}

void useLinked(const netapi::Api &linked)
{
    QMutexLocker locker(&lock);
    // Replaces whatever api() held before, even a module already loaded; its library stays in
    // memory.
    loaded = linked;
}

netapi::HttpTransfer *newTransfer()
{
    netapi::HttpTransfer *t = api().newTransfer();
    if (!t)
        throw EModuleError(QStringLiteral("Kein Speicher mehr frei."));
    return t;
}

netapi::Signer *newSigner()
{
    netapi::Signer *s = api().newSigner();
    if (!s)
        throw EModuleError(QStringLiteral("Kein Speicher mehr frei."));
    return s;
}

} // namespace netmodule
} // namespace platform
