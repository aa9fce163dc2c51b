/*
 * Builds the server's half of the update protocol: describe writes the XML update description,
 * signFileList writes and signs the list of files, and UpdateFeed turns a folder into
 * DescribedFile entries when it is constructed. All signing happens once in the constructor;
 * answer only picks between a fixed reply, "1", an error and the description, and serveOn
 * registers that answer plus one route per file on a LoopbackServer, all reading the stored
 * options, files and list.
 */
#include "updatefeed.h"

#include "loopbackserver.h"
#include "platform/errors.h"
#include "updater/filesigner.h"
#include "updater/updateconfigfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>
#include <QUrlQuery>

#include <pugixml.hpp>

#include <algorithm>
#include <limits>
#include <sstream>

namespace updatefeed {

namespace {

// The returned pointer lives only until keep is next assigned; every caller hands it straight to a
// pugixml setter, which copies the text before the next call reuses keep.
const char *utf8(const QString &s, QByteArray &keep)
{
    keep = s.toUtf8();
    return keep.constData();
}

} // namespace

SignedFileList signFileList(const TVersion &version, const QList<updater::FileListEntry> &entries,
                            const TFileSigner &signer)
{
    // The signer reads through a QIODevice, so the written text is wrapped in a read-only buffer
    // over a local copy and the token covers exactly the bytes stored in list.text.
    SignedFileList list{.text = updater::FileList::write(version, entries), .token = {}};
    QByteArray text = list.text;
    QBuffer b(&text);
    b.open(QIODevice::ReadOnly);
    list.token = signer.token(b, version);
    return list;
}

QByteArray describe(const QString &version, const QString &message, const QList<DescribedFile> &files,
                    const SignedFileList &fileList)
{
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    QByteArray keep;
    pugi::xml_node update = doc.append_child("update");
    update.append_attribute("version") = utf8(version, keep);
    update.append_child("message").text() = utf8(message, keep);
    // An empty text means the feed was made without keys; the list is then left out entirely, and
    // when present it goes in as Base64 element text.
    if (!fileList.text.isEmpty()) {
        pugi::xml_node signedList = update.append_child("filelist");
        signedList.append_attribute("token") = utf8(fileList.token, keep);
        signedList.text() = fileList.text.toBase64().constData();
    }
    pugi::xml_node list = update.append_child("files");
    for (const DescribedFile &f : files) {
        pugi::xml_node file = list.append_child("file");
        file.append_attribute("name") = utf8(f.name, keep);
        file.append_attribute("size") = static_cast<long long>(f.size);
        file.append_attribute("order") = f.order;
        if (!f.token.isEmpty())
            file.append_attribute("token") = utf8(f.token, keep);
        if (f.isUpdater)
            file.append_attribute("updater") = "true";
        // The file's address, relative to the server's base, is the element text, not an
        // attribute.
        file.text() = utf8(f.address, keep);
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

UpdateFeed::UpdateFeed(const FeedOptions &options) : m_options(options)
{
    // An unreadable version raises here, before the keys or the folder are looked at.
    m_version = StringToVersion(options.version);
    TFileSigner signer;
    // Only signingPem decides whether anything is signed; encryptionPem is loaded together with
    // it.
    const bool signing = !options.signingPem.isEmpty();
    if (signing) {
        signer.loadKeysFromPem(options.signingPem, options.encryptionPem);
        m_keyText = signer.getKey();
    }

    const QDir dir(options.folder);
    if (options.folder.isEmpty() || !dir.exists())
        throw platform::EInOutError(QStringLiteral("The folder \"%1\" does not exist.").arg(options.folder));
    int order = 0;
    QSet<QString> names;
    QList<updater::FileListEntry> entries;
    // Sorting by name fixes the order numbers: "a.dat", "b.dat", "updater.exe" get 1, 2 and 3.
    // Hidden files count, and subfolders are ignored.
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString name = info.fileName();
        const bool folderOwn =
            QStringList{QStringLiteral("tokens.ini"), QStringLiteral("updateconfig.ini"), updater::kFileListName}
                .contains(name, Qt::CaseInsensitive);
        // Names are compared case-folded, so "Data.xml" next to "data.xml" raises; the folder's
        // own bookkeeping files raise too rather than being skipped.
        if (!updateconfig::isStorableFileName(name) || folderOwn || names.contains(name.toCaseFolded()))
            throw platform::EInOutError(QStringLiteral("\"%1\" is no name the updater takes.").arg(name));
        names.insert(name.toCaseFolded());
        // The limit is 2147483647 bytes per file.
        if (info.size() > std::numeric_limits<qint32>::max())
            throw platform::EInOutError(QStringLiteral("\"%1\" is larger than an update file may be.").arg(name));
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            throw platform::EInOutError(QStringLiteral("\"%1\" cannot be read.").arg(info.absoluteFilePath()));
        const bool isUpdater = name.compare(QStringLiteral("updater.exe"), Qt::CaseInsensitive) == 0;
        // The name is percent-encoded for its address: "my file.dat" becomes
        // "files/my%20file.dat".
        m_files.append({.name = name,
                        .address = QStringLiteral("files/") + QString::fromLatin1(QUrl::toPercentEncoding(name)),
                        .size = info.size(),
                        .order = ++order,
                        .token = signing ? signer.token(file, m_version) : QString(),
                        .isUpdater = isUpdater});
        // The update program's entry in the signed list is always named "updater.exe", whatever
        // its letter case in the folder, e.g. "Updater.EXE".
        entries.append(updater::FileList::entryOf(isUpdater ? QStringLiteral("updater.exe") : name, file));
    }
    // At least one file besides the update program is needed, so an empty folder raises as well.
    if (std::none_of(m_files.cbegin(), m_files.cend(), [](const DescribedFile &f) { return !f.isUpdater; }))
        throw platform::EInOutError(QStringLiteral("The folder \"%1\" holds no file to install.").arg(options.folder));
    if (signing)
        m_list = signFileList(m_version, entries, signer);
}

QByteArray UpdateFeed::answer(const QUrlQuery &query) const
{
    // A fixed reply wins over everything, even a query without a version.
    if (!m_options.reply.isEmpty())
        return m_options.reply.toUtf8();
    TVersion asked{};
    try {
        asked = StringToVersion(query.queryItemValue(QStringLiteral("version")));
    } catch (const platform::Exception &) {
        return "4 The request names no version.";
    }
    const bool switched = query.queryItemValue(QStringLiteral("channelSwitched")) == QStringLiteral("true");
    if (!VersionGreater(m_version, asked) && !(switched && VersionEqual(asked, m_version)))
        return "1";
    return describe(VersionToString(m_version), m_options.message, m_files, m_list);
}

void UpdateFeed::serveOn(loopback::LoopbackServer &server, const QByteArray &base) const
{
    using loopback::LoopbackServer;
    // The handler captures this, so the feed has to outlive the server's use of the route.
    server.route(base, [this](const LoopbackServer::Request &r) {
        LoopbackServer::Response a;
        a.body = answer(QUrlQuery(QString::fromUtf8(r.query)));
        return a;
    });
    const QDir dir(m_options.folder);
    for (const DescribedFile &f : m_files) {
        const QString path = dir.absoluteFilePath(f.name);
        const qint64 rate = m_options.bytesPerSecond;
        // Each file gets its own route at base plus its percent-encoded address, paced at the
        // feed's speed.
        server.route(base + f.address.toLatin1(), [path, rate](const LoopbackServer::Request &) {
            LoopbackServer::Response a;
            a.file = path;
            a.bytesPerSecond = rate;
            return a;
        });
    }
}

} // namespace updatefeed
