#pragma once

// Helpers of the update tests: signing keys made once per test program,
// tokens, update descriptions, and waiting for the updater's threads.
#include "updater/filesigner.h"
#include "updater/version.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QTimer>

#include <functional>

namespace updatertest {

// A signing key set of the tests' own.
inline TFileSigner &keys()
{
    static TFileSigner signer;
    static const bool made = (signer.generateKeys(), true);
    (void)made;
    return signer;
}

inline QByteArray versionBytes(const TVersion &v)
{
    QByteArray b;
    for (quint16 n : v) {
        b.append(static_cast<char>(n & 0xFF));
        b.append(static_cast<char>(n >> 8));
    }
    return b;
}

// The token of a file's content for a version, signed with keys().
inline QString tokenFor(const QByteArray &content, const TVersion &v)
{
    QByteArray c = content;
    QBuffer b(&c);
    b.open(QIODevice::ReadOnly);
    return streamToHex(versionBytes(v)) + keys().signFile(b, v);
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

// An update description offering version with the files served below
// "files/" of the server address.
inline QByteArray description(const QString &version, const QList<ServedFile> &files,
                              const QString &message = QStringLiteral("Neu: alles."))
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update version=\"" + version.toUtf8() + "\">\n";
    xml += "  <message>" + message.toUtf8() + "</message>\n  <files>\n";
    int order = 1;
    for (const ServedFile &f : files) {
        const QString token = f.token.isEmpty() ? tokenFor(f.content, StringToVersion(version)) : f.token;
        xml += "    <file name=\"" + f.name.toUtf8() + "\" size=\""
               + QByteArray::number(f.size >= 0 ? f.size : f.content.size()) + "\" order=\""
               + QByteArray::number(order++) + "\" token=\"" + token.toUtf8() + "\""
               + (f.updater ? " updater=\"true\"" : "") + ">files/" + f.name.toUtf8() + "</file>\n";
    }
    xml += "  </files>\n</update>\n";
    return xml;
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
