#pragma once

// The server's side of the update protocol, for the stand-in update server
// and the tests: an update description written from a list of files, and a
// folder of files offered as one signed version on a loopback server.
#include "updater/filelist.h"
#include "updater/version.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QUrlQuery;
class TFileSigner;

namespace loopback {
class LoopbackServer;
}

namespace updatefeed {

// One file of an update description.
struct DescribedFile {
    QString name;    // its name in the update folder
    QString address; // relative to the server address, e.g. "files/x.dat"
    qint64 size = 0; // bytes
    int order = 0;
    QString token; // empty: no "token" attribute
    bool isUpdater = false;
};

// The signed list of an update's files: its text and its token.
struct SignedFileList {
    QByteArray text; // empty: the description carries no list
    QString token;
};

// The list of entries for version, signed with the signer's keys.
SignedFileList signFileList(const TVersion &version, const QList<updater::FileListEntry> &entries,
                            const TFileSigner &signer);

// The update description offering version with message as its change text,
// carrying fileList when it has a text.
QByteArray describe(const QString &version, const QString &message, const QList<DescribedFile> &files,
                    const SignedFileList &fileList = {});

// What the feed offers and how.
struct FeedOptions {
    QString folder;            // every file directly in it is part of the update
    QString version;           // the version offered, "a.b.c.d"
    QString message;           // the change text
    QString signingPem;        // the key pairs the files' tokens are signed with;
    QString encryptionPem;     // without them the files carry no tokens
    qint64 bytesPerSecond = 0; // download speed of the files; 0: as fast as possible
    QString reply;             // when set, every search gets this answer instead
};

// A folder of update files offered as one version: each file's token and the
// list of all of them are signed for that version when the feed is made,
// "updater.exe" is marked as the update program. Raises platform::Exception
// when the folder, the version, a file or a key cannot be used: a file name
// the updater refuses (one that differs from another only in letter case,
// or the name of one of the update folder's own files), or a folder with no
// file to install besides the update program.
class UpdateFeed {
public:
    explicit UpdateFeed(const FeedOptions &options);

    // The answer to a search with this query: "1" when the version asked
    // about is not older than the offered one (unless the channel was just
    // switched), a "4" error for a query without a readable version, and
    // otherwise the description.
    QByteArray answer(const QUrlQuery &query) const;

    // Answers searches at base ("/update/") and serves the files below it.
    void serveOn(loopback::LoopbackServer &server, const QByteArray &base = "/update/") const;

    const QList<DescribedFile> &files() const { return m_files; }
    // The public key text of the keys the tokens are signed with; empty
    // without keys.
    const QString &keyText() const { return m_keyText; }

private:
    FeedOptions m_options;
    TVersion m_version{};
    QList<DescribedFile> m_files;
    SignedFileList m_list;
    QString m_keyText;
};

} // namespace updatefeed
