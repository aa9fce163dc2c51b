#pragma once

// Helpers of the update tests: signing keys made once per test program,
// tokens, signed file lists, update descriptions, and waiting for the
// updater's threads.
#include "updatefeed.h"
#include "updater/filelist.h"
#include "updater/filesigner.h"
#include "updater/version.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QTimer>

#include <functional>
#include <optional>

namespace updatertest {

// A signing key set of the tests' own.
inline TFileSigner &keys()
{
    static TFileSigner signer;
    static const bool made = (signer.generateKeys(), true);
    (void)made;
    return signer;
}

// The token of a file's content for a version, signed with keys().
inline QString tokenFor(const QByteArray &content, const TVersion &v)
{
    QByteArray c = content;
    QBuffer b(&c);
    b.open(QIODevice::ReadOnly);
    return keys().token(b, v);
}

// One file of an update description.
struct ServedFile {
    ServedFile(QString n, QByteArray c, bool u = false, QString t = {}, qint32 s = -1)
        : name(std::move(n)), content(std::move(c)), updater(u), token(std::move(t)), size(s)
    {
    }
    QString name;
    QByteArray content;
    bool updater = false;
    QString token;    // made from content and the update's version when empty
    qint32 size = -1; // the content's size when -1
};

// The signed list of the files of an update of version: each under the
// name it takes in the update folder, with its described size and the
// SHA-512 of its content.
inline updatefeed::SignedFileList listFor(const QString &version, const QList<ServedFile> &files,
                                          const TFileSigner &signer = keys())
{
    QList<updater::FileListEntry> entries;
    for (const ServedFile &f : files) {
        QByteArray c = f.content;
        QBuffer b(&c);
        b.open(QIODevice::ReadOnly);
        updater::FileListEntry e = updater::FileList::entryOf(f.updater ? QStringLiteral("updater.exe") : f.name, b);
        if (f.size >= 0)
            e.size = f.size;
        entries.append(e);
    }
    return updatefeed::signFileList(StringToVersion(version), entries, signer);
}

// An update description offering version with the files served below
// "files/" of the server address, and the signed list of these files unless
// another list is given (one without text: none).
inline QByteArray description(const QString &version, const QList<ServedFile> &files,
                              const QString &message = QStringLiteral("Neu: alles."),
                              const std::optional<updatefeed::SignedFileList> &list = std::nullopt)
{
    QList<updatefeed::DescribedFile> described;
    int order = 1;
    for (const ServedFile &f : files)
        described.append({.name = f.name,
                          .address = QStringLiteral("files/") + f.name,
                          .size = f.size >= 0 ? f.size : f.content.size(),
                          .order = order++,
                          .token = f.token.isEmpty() ? tokenFor(f.content, StringToVersion(version)) : f.token,
                          .isUpdater = f.updater});
    return updatefeed::describe(version, message, described, list ? *list : listFor(version, files));
}

// Runs the event loop until done() holds or 30 seconds have passed; the
// loop wakes for every event the worker threads post.
inline bool runUntil(const std::function<bool()> &done)
{
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(30000);
    QEventLoop loop;
    while (!done() && limit.isActive())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

} // namespace updatertest
