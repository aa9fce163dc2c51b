/*
 * Searches for an update, downloads it and hands it to the update program. A search asks each
 * configured server in turn and builds a TUpdate from the XML description; names, sizes and tokens
 * are checked against the signed file list, and TUpdateLimits bounds answer sizes, timeouts and
 * disk space. A download writes each file into the update folder and records its token in
 * tokens.ini, after which writeUpdateConfig stores the list and the configuration. Worker threads
 * share a Link with TUpdater, so destroying the updater aborts transfers and wakes waiting
 * threads. executeDefaultUpdater checks the folder again before starting the update program.
 */
#include "updater.h"

#include "filelist.h"
#include "filesigner.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/filepermissions.h"
#include "platform/httpclient.h"
#include "platform/inifile.h"
#include "platform/netmodule.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "updateconfigfile.h"
#include "updatedownloadthread.h"
#include "updatercheckerthread.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStorageInfo>
#include <QThread>
#include <QUrl>
#include <QWaitCondition>

#include <pugixml.hpp>

#include <algorithm>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString kInvalid = QStringLiteral("Update invalid / not signed!");
const QString kTokenFailed = QStringLiteral("Token verification failed");
const QString kWrongSize = QStringLiteral("Downloaded file has a wrong size!");
const QString kCancelled = QStringLiteral("Abgebrochen.");
const QString kUpdaterExe = QStringLiteral("updater.exe");
const QString kTokensIni = QStringLiteral("tokens.ini");
const QString kSignature = QStringLiteral("signature");

// A token is hex text: the version's bytes and the signature.
bool isPlainHex(const QString &s)
{
    // An empty string counts as plain hex here.
    for (const QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

// A name a file of an update may have in the update folder: a name the
// folder's INI files hold unchanged that is not one of the folder's own files.
bool isFileName(const QString &name, const QString &configFile)
{
    // The comparison ignores letter case, because the INI files treat names that differ only in
    // case as one key; "Tokens.INI" is refused, for example.
    return updateconfig::isStorableFileName(name) && name.compare(kTokensIni, Qt::CaseInsensitive) != 0
           && name.compare(updater::kFileListName, Qt::CaseInsensitive) != 0
           && name.compare(configFile, Qt::CaseInsensitive) != 0;
}

QString withoutSlash(const QString &dir)
{
    // Only one trailing slash is removed: "dir/" gives "dir".
    return dir.endsWith(u'/') ? dir.chopped(1) : dir;
}

[[noreturn]] void invalid()
{
    // Every structural problem found in a description raises this one error, with kInvalid as its
    // text.
    throw platform::EConvertError(kInvalid);
}

qint32 requiredNumber(const pugi::xml_node &node, const char *name)
{
    const pugi::xml_attribute a = node.attribute(name);
    // A missing attribute is refused; an attribute that is present is handed to strToInt as it is.
    if (!a)
        invalid();
    return platform::strToInt(QString::fromUtf8(a.value()));
}

// The Base64 text of an element, line breaks and blanks aside.
QByteArray fromBase64(const char *text)
{
    // simplified turns line breaks into single blanks, and those blanks are then removed, so "ab
    // cd\n ef" becomes "abcdef".
    QByteArray b64 = QByteArray(text).simplified();
    b64.replace(' ', QByteArray());
    auto decoded = QByteArray::fromBase64Encoding(b64, QByteArray::AbortOnBase64DecodingErrors);
    // Base64 that cannot be decoded and an empty result are both refused.
    if (!decoded || decoded.decoded.isEmpty())
        invalid();
    return decoded.decoded;
}

// Whether the description offers what its signed list gives: the list's
// version, every token signed for it, and the list's files under their
// names and sizes, none left out but an update program the installation
// has.
void checkAgainstList(const TUpdate &u)
{
    if (!isPlainHex(u.fileListToken()))
        invalid();
    const updater::FileList list = updater::FileList::parse(u.fileList());
    const TVersion v = list.version();
    // The list, the description and the list's token must all carry the same version.
    if (!VersionEqual(v, u.version()) || !VersionEqual(tokenVersion(u.fileListToken()), v))
        invalid();
    QStringList described;
    for (const auto &f : u.files()) {
        // A file flagged as the update program is looked up under kUpdaterExe, the name it is
        // stored under after download.
        const QString placed = f->isUpdater() ? kUpdaterExe : f->filename();
        const updater::FileListEntry *e = list.find(placed);
        if (!e || e->size != f->size() || !VersionEqual(tokenVersion(f->token()), v))
            invalid();
        described.append(placed);
    }
    // missing reports the list entries that are not among the described names; any such entry
    // refuses the description.
    if (!list.missing(described).isEmpty())
        invalid();
}

} // namespace

// ---- TUpdateLimits ---------------------------------------------------------

platform::TransferLimits TUpdateLimits::search() const
{
    return {.connectTimeout = connectTimeout,
            .idleTimeout = searchIdleTimeout,
            .totalTimeout = searchDeadline,
            .maxBody = maxAnswerSize};
}

platform::TransferLimits TUpdateLimits::download(qint64 announcedSize) const
{
    // A negative announced size counts as zero.
    const qint64 size = std::max<qint64>(announcedSize, 0);
    // The time the file takes at the lowest rate still accepted, and the
    // margin for the connection and a slow start.
    qint64 deadline = 0;
    // For example, 5,000,000 bytes at a downloadMinRate of 50,000 give 5,000,000 * 1000 / 50,000 =
    // 100,000 plus downloadMargin. The sum is clamped to the int range so that the cast below
    // cannot overflow. Without a minimum rate the deadline stays 0.
    if (downloadMinRate > 0)
        deadline =
            std::min<qint64>(qint64(downloadMargin) + size * 1000 / downloadMinRate, std::numeric_limits<int>::max());
    // maxBody is the announced size, so the client's limit stops any body longer than the file
    // should be.
    return {.connectTimeout = connectTimeout,
            .idleTimeout = downloadIdleTimeout,
            .totalTimeout = int(deadline),
            .maxBody = size};
}

QString TUpdateLimits::refusal(const TUpdate &update) const
{
    qint64 total = 0;
    for (const auto &f : update.files()) {
        // A negative size marks the description invalid instead of shrinking the total.
        if (f->size() < 0)
            return kInvalid;
        if (f->size() > maxFileSize)
            return QStringLiteral("Das Update kündigt die Datei \"%1\" mit %2 Bytes an; eine Datei darf höchstens "
                                  "%3 Bytes groß sein.")
                .arg(f->filename())
                .arg(f->size())
                .arg(maxFileSize);
        // The total is kept in 64 bits, so adding many large sizes does not overflow it.
        total += f->size();
    }
    if (total > maxUpdateSize)
        return QStringLiteral("Das Update kündigt %1 Bytes an; ein Update darf höchstens %2 Bytes groß sein.")
            .arg(total)
            .arg(maxUpdateSize);
    return {};
}

QString TUpdateLimits::spaceRefusal(const TUpdate &update, const QString &path) const
{
    // A file already there is replaced by the new one, or kept as it is.
    qint64 needed = freeSpaceReserve;
    for (const auto &f : update.files())
        needed += std::max<qint64>(f->size() - QFileInfo(path + f->filename()).size(), 0);
    const QStorageInfo disk(path);
    // When the disk cannot be queried, the download is not refused.
    if (!disk.isValid() || !disk.isReady())
        return {};
    const qint64 free = disk.bytesAvailable();
    // A negative free size is treated as unknown in the same way.
    if (free < 0 || free >= needed)
        return {};
    return QStringLiteral("Im Ordner \"%1\" ist nicht genug Platz frei: Das Update braucht %2 Bytes, frei sind %3 "
                          "Bytes.")
        .arg(withoutSlash(path))
        .arg(needed)
        .arg(free);
}

// ---- TUpdateFile -----------------------------------------------------------

TUpdateFile::TUpdateFile(QString fname, QString url, qint32 size, qint32 order)
    : fFilename(std::move(fname)), fUrl(std::move(url)), fSize(size), fOrder(order)
{
}

bool TUpdateFile::download(const QString &path, platform::HttpClient &http, const TUpdateLimits &limits)
{
    // path must end with a separator, as the result of getCreateUpdateDir does.
    QString target = path + fFilename;
    platform::IniFile tokens(path + kTokensIni);
    QFile out(target);
    // Nothing of a file whose download failed or was stopped stays behind.
    bool created = false;
    // Only a file that this call created is removed, so a failure before the open leaves nothing
    // to clean up.
    auto fail = [&](const QString &why) {
        if (created) {
            out.close();
            QFile::remove(target);
        }
        fErrorString = why;
        return false;
    };
    try {
        // A copy completed by an earlier download of this same file stays.
        if (QFileInfo::exists(target) && !fIsUpdater) {
            // A leftover file is kept only when its size and its token in tokens.ini both match;
            // any other leftover is deleted and downloaded again. The update program is never kept
            // this way, because it is renamed after its download.
            if (QFileInfo(target).size() == fSize
                && tokens.valueExists(kSignature, fFilename)
                && tokens.readString(kSignature, fFilename, QString()) == fToken) {
                fDownloaded = true;
                fErrorString.clear();
                return true;
            }
            QFile::remove(target);
        }

        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fErrorString = QStringLiteral("Die Datei \"%1\" kann nicht erstellt werden.").arg(target);
            return false;
        }
        created = true;
        try {
            // The body is written straight into the file, bounded by the announced size and the
            // deadline derived from it.
            http.get(QUrl(fUrl), out, limits.download(fSize));
        } catch (const platform::EHttpAborted &) {
            return fail(kCancelled);
        } catch (const platform::EHttpTooLong &) {
            return fail(kWrongSize);
        } catch (const platform::Exception &e) {
            return fail(e.message());
        }
        // Flushing before close catches a full disk while the partial file can still be removed.
        if (!out.flush())
            return fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(target));
        out.close();
        // A body shorter than announced fails here: 999 bytes received for an announced 1,000 is a
        // wrong size.
        if (QFileInfo(target).size() != fSize)
            return fail(kWrongSize);

        // The update program is stored as kUpdaterExe whatever name the description gives it, and
        // its token is recorded under that name, which is where checkAgainstList and verifyTokens
        // look for it.
        if (fIsUpdater && fFilename != kUpdaterExe) {
            const QString exe = path + kUpdaterExe;
            QFile::remove(exe);
            if (!QFile::rename(target, exe))
                return fail(QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(exe));
            target = exe;
        }
        // The token is written last, so a file is recorded as complete only after its size has
        // been checked; the check for a leftover copy above relies on this.
        tokens.writeString(kSignature, QFileInfo(target).fileName(), fToken);
    } catch (const platform::Exception &e) {
        return fail(e.message());
    }
    fDownloaded = true;
    fErrorString.clear();
    return true;
}

// ---- TUpdate ---------------------------------------------------------------

TUpdate::TUpdate(QString server, bool useTokens)
    : fUseTokens(useTokens), fServer(std::move(server))
{
}

std::unique_ptr<TUpdate> TUpdate::fromDescription(const QByteArray &xml, const QString &server, bool useTokens,
                                                  const QString &configFile)
{
    pugi::xml_document doc;
    // XML that cannot be parsed and a document without a root element are both refused.
    if (!doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size())))
        invalid();
    const pugi::xml_node root = doc.document_element();
    if (!root)
        invalid();

    auto u = std::make_unique<TUpdate>(server, useTokens);
    const pugi::xml_attribute version = root.attribute("version");
    if (!version)
        invalid();
    u->fVersion = StringToVersion(QString::fromUtf8(version.value()));
    u->fInfoText = QString::fromUtf8(root.child("message").text().get());

    // The names the files take in the update folder, as its INI files
    // compare them; two of them would share one token.
    QSet<QString> names;
    bool installs = false;
    // Only element children count; text and comments between them are skipped.
    for (const pugi::xml_node f : root.child("files").children()) {
        if (f.type() != pugi::node_element)
            continue;
        const qint32 size = requiredNumber(f, "size");
        const qint32 order = requiredNumber(f, "order");
        const QString name = QString::fromUtf8(f.attribute("name").value());
        if (!isFileName(name, configFile))
            invalid();
        // The element's text is appended to the server address to give the file's URL.
        auto file = std::make_unique<TUpdateFile>(name, server + QString::fromUtf8(f.text().get()), size, order);
        if (useTokens) {
            const QString token = QString::fromUtf8(f.attribute("token").value());
            if (!isPlainHex(token))
                invalid();
            file->setToken(token);
        }
        // Only the value "true", in any letter case, marks the update program.
        file->setIsUpdater(QString::fromUtf8(f.attribute("updater").value()).compare(u"true", Qt::CaseInsensitive) == 0);
        const QString placed = file->isUpdater() ? kUpdaterExe : name;
        // Case folding makes "A.dll" and "a.dll" one name, as the INI files treat them. Two files
        // flagged as the update program collide here too, under kUpdaterExe.
        if (names.contains(placed.toCaseFolded()))
            invalid();
        names.insert(placed.toCaseFolded());
        installs = installs || !file->isUpdater();
        u->fFiles.push_back(std::move(file));
    }
    // An update that installs nothing would only move the version the
    // update program writes.
    if (!installs)
        invalid();
    // The file list and its token are read and checked only when tokens are used. Without tokens
    // the list stays empty and writeUpdateConfig stores none.
    if (useTokens) {
        const pugi::xml_node list = root.child("filelist");
        u->m_fileListToken = QString::fromUtf8(list.attribute("token").value());
        u->m_fileList = fromBase64(list.text().get());
        checkAgainstList(*u);
    }
    return u;
}

void TUpdate::verifyFileList(const QString &verificationKey) const
{
    TFileSigner signer;
    signer.setKey(verificationKey);
    if (!updater::verifyListToken(signer, m_fileList, m_fileListToken))
        invalid();
}

bool TUpdate::download(platform::HttpClient &http, const QString &path, const TUpdateLimits &limits)
{
    // Free space is checked once for all files, before the first byte is fetched.
    const QString noSpace = limits.spaceRefusal(*this, path);
    if (!noSpace.isEmpty()) {
        fErrorString = noSpace;
        return false;
    }
    for (size_t i = 0; i < fFiles.size(); ++i) {
        TUpdateFile *file = fFiles[i].get();
        // The progress value is the index of the file about to start: 0 before the first file, 2
        // before the third.
        onUpdateProgress(this, file, static_cast<int>(i));
        // The first file that fails stops the download. Files fetched before it stay in the folder
        // and are kept by a later attempt when their token matches.
        if (!file->download(path, http, limits)) {
            fErrorString = file->errorString();
            return false;
        }
    }
    fDownloaded = true;
    return true;
}

// ---- TUpdateChecker --------------------------------------------------------

TUpdateChecker::TUpdateChecker(TUpdater *updater, TUpdateCheckerThread *thread)
    : updater(updater), thread(thread)
{
}

QString TUpdateChecker::requestUrl(const QString &server, const TUpdateSearchSettings &s)
{
    // Each value is percent-encoded, so a channel such as "beta&x" cannot add parameters of its
    // own.
    auto value = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    QString url = server + QStringLiteral("?appname=") + value(s.appname) + QStringLiteral("&version=")
                  + value(VersionToString(s.version));
    if (s.needExe)
        url += QStringLiteral("&updater=true");
    if (!s.channel.isEmpty())
        url += QStringLiteral("&channel=") + value(s.channel);
    if (s.channelSwitched)
        url += QStringLiteral("&channelSwitched=true");
    return url;
}

void TUpdateChecker::lookforUpdate(const TUpdateSearchSettings &settings)
{
    // State from an earlier search is cleared, so each search starts with no update and no error.
    succeed = false;
    fErrorString.clear();
    fUpdate.reset();

    // The search's own client, which follows no redirect.
    platform::HttpClient http;
    // Registering the client lets the destructor of the updater abort this request. Untrack is
    // declared after http, so it unregisters the client on every exit before the client is
    // destroyed.
    updater->trackClient(&http);
    struct Untrack {
        TUpdater *u;
        ~Untrack() { u->trackClient(nullptr); }
    } untrack{updater};

    // Servers are tried in order until one gives an answer; the error kept is the one from the
    // last server that failed.
    for (const QString &entry : settings.urls) {
        if (entry.isEmpty())
            continue;
        server = entry;
        fErrorString.clear();
        TUpdater *u = updater;
        const QString s = server;
        auto notice = [u, s] { u->onConnectToServer(u, s); };
        // From a worker thread the notice runs on the main thread; a search run in place calls it
        // directly.
        if (thread)
            thread->doSynchronize(notice);
        else
            notice();

        QByteArray body;
        try {
            // The URL is parsed in tolerant mode from its encoded form, so the percent-encoding
            // done by requestUrl is kept.
            body = http.get(QUrl::fromEncoded(requestUrl(entry, settings).toUtf8(), QUrl::TolerantMode),
                            settings.limits.search());
        } catch (const platform::EHttpError &e) {
            fErrorString = e.message();
            continue;
        }
        if (body.isEmpty())
            continue;
        // A body that starts with '1' is a successful search with no update to offer. A body that
        // starts with '4' is an error whose text is the body itself. Any other answer that is not
        // XML is ignored, and the next server is tried.
        if (body.startsWith('1')) {
            succeed = true;
            break;
        }
        if (body.startsWith('4')) {
            fErrorString = QString::fromUtf8(body);
            continue;
        }
        if (body.startsWith("<?xml")) {
            std::unique_ptr<TUpdate> offered;
            try {
                offered = TUpdate::fromDescription(body, server, settings.useTokens, settings.configFile);
                if (settings.useTokens)
                    offered->verifyFileList(settings.verificationKey);
            } catch (const std::exception &) {
                // Any problem in the description or its signature is reported with one message,
                // and the next server is asked.
                fErrorString = kInvalid;
                continue;
            }
            const QString tooLarge = settings.limits.refusal(*offered);
            if (!tooLarge.isEmpty()) {
                fErrorString = tooLarge;
                continue;
            }
            succeed = true;
            if (VersionGreater(offered->version(), settings.version)
                || (VersionEqual(offered->version(), settings.version) && settings.channelSwitched)) {
                fUpdate = std::move(offered);
                break;
            }
        }
    }
}

// ---- TUpdater --------------------------------------------------------------

// What the updater shares with its worker threads: whether it is going away,
// and the client of the running search, which is then aborted.
struct TUpdater::Link {
    // The lock guards both fields. changed is signalled when a queued call finishes or when
    // closing is set.
    QMutex lock;
    QWaitCondition changed;
    bool closing = false;
    platform::HttpClient *searchClient = nullptr;
};

TUpdater::TUpdater(QObject *aOwner)
    : QObject(aOwner), tempDir(platform::paths::tempDir()), m_link(std::make_shared<Link>())
{
}

TUpdater::~TUpdater()
{
    {
        QMutexLocker l(&m_link->lock);
        // closing is set under the lock, so no synchronize call starts waiting after this point,
        // and threads already waiting are woken and return false.
        m_link->closing = true;
        m_link->changed.wakeAll();
        if (m_link->searchClient)
            m_link->searchClient->abort();
    }
    // A finished download's client may be gone already (the download
    // dialog frees its own); only a running transfer needs stopping.
    if (m_downloadThread && m_downloadThread->isRunning())
        m_downloadThread->client()->abort();
    // Workers that wait for the main thread were just woken; the rest end
    // with their aborted transfer.
    if (m_searchThread)
        m_searchThread->wait();
    // Waiting for both threads here means neither of them is still running when the updater's
    // members are destroyed.
    if (m_downloadThread)
        m_downloadThread->wait();
}

void TUpdater::trackClient(platform::HttpClient *http)
{
    QMutexLocker l(&m_link->lock);
    m_link->searchClient = http;
    // A client registered after closing has begun is aborted at once, so a search that starts late
    // cannot hold up the destructor.
    if (http && m_link->closing)
        http->abort();
}

bool TUpdater::synchronize(const std::function<void()> &f)
{
    // On the updater's own thread, f runs at once.
    if (QThread::currentThread() == thread()) {
        f();
        return true;
    }
    // The link and the done flag are shared with the queued call, so both stay valid even after
    // this thread has stopped waiting because of closing.
    const std::shared_ptr<Link> link = m_link;
    auto done = std::make_shared<bool>(false);
    {
        QMutexLocker l(&link->lock);
        if (link->closing)
            return false;
    }
    QMetaObject::invokeMethod(
        this,
        [link, done, f] {
            f();
            QMutexLocker l(&link->lock);
            *done = true;
            link->changed.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker l(&link->lock);
    // The wait also ends when the updater closes; the result is then false unless f had already
    // finished.
    while (!*done && !link->closing)
        link->changed.wait(&link->lock);
    return *done;
}

void TUpdater::setUpdate(std::unique_ptr<TUpdate> u)
{
    // The previous update is kept alive, because a download thread holds a raw pointer to the
    // update it was made with.
    if (fUpdate)
        m_replaced.push_back(std::move(fUpdate));
    fUpdate = std::move(u);
}

void TUpdater::setVersion(quint8 major, quint8 minor, quint8 release, quint8 build)
{
    fVersion = TVersion{major, minor, release, build};
}

void TUpdater::setVersion(const QString &s)
{
    fVersion = StringToVersion(s);
}

void TUpdater::refreshVersion()
{
    // The version is read from the executable or from the INI file, whichever is configured; the
    // INI path is resolved against the working folder. Any other setting keeps the version that
    // was set.
    if (fAutoVersion == vsApplication)
        fVersion = GetExeFileVersion(QCoreApplication::applicationFilePath());
    else if (fAutoVersion == vsInifile)
        fVersion = ReadIniVersion(QDir::current().absoluteFilePath(fVersionCheckIni));
}

TUpdateSearchSettings TUpdater::searchSettings() const
{
    // Everything a search needs is copied, so a worker thread reads no field of the updater while
    // it runs.
    TUpdateSearchSettings s;
    s.urls = fUrls;
    s.appname = fAppname;
    s.version = fVersion;
    s.channel = fChannel;
    s.channelSwitched = fChannelSwitched;
    s.useTokens = fUseTokens;
    s.verificationKey = fVerificationKey;
    s.needExe = needExe();
    s.configFile = fConfigfile;
    s.limits = m_limits;
    return s;
}

void TUpdater::reportSearch(bool succeed, const QString &error, std::unique_ptr<TUpdate> found)
{
    fErrorString = succeed ? QString() : error;
    // Any earlier update is replaced, also by null, so fUpdate reflects only this search.
    setUpdate(std::move(found));
    onUpdateServerFound(this, succeed, fUpdate != nullptr);
}

bool TUpdater::lookforUpdate()
{
    refreshVersion();
    TUpdateChecker checker(this);
    checker.lookforUpdate(searchSettings());
    reportSearch(checker.succeed, checker.errorString(), checker.takeUpdate());
    return checker.succeed;
}

void TUpdater::lookforUpdateInBackground()
{
    // A second call made while a search is running does nothing.
    if (fSearchRunning)
        return;
    refreshVersion();
    auto *t = new TUpdateCheckerThread(this);
    fSearchRunning = true;
    m_searchThread = t;
    // Both connections run when the thread finishes; the thread object is freed later by
    // deleteLater.
    connect(t, &QThread::finished, this, [this] { platform::guarded([this] { searchThreadDone(); }); });
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

void TUpdater::searchThreadDone()
{
    fSearchRunning = false;
    // With autoDownload set, a found update starts downloading as soon as the search ends; the GUI
    // turns autoDownload off when it offers an update.
    if (fAutoDownload && fUpdate)
        downloadInBackground();
}

bool TUpdater::download()
{
    // Having nothing to download counts as success.
    if (!fUpdate)
        return true;
    TUpdate *u = fUpdate.get();
    onUpdateDownloadStart(u);
    // The update reports straight to the updater's handler, because this download runs on the
    // calling thread.
    u->onUpdateProgress = onUpdateProgress;
    bool ok = false;
    try {
        const QString dir = getCreateUpdateDir();
        std::unique_ptr<platform::HttpClient> own;
        // onUpdateDownloadStart runs first, so a client that its handler sets on the updater is
        // the one used here; otherwise a client is made for this call only.
        platform::HttpClient *http = fIdHttp;
        if (!http) {
            own = std::make_unique<platform::HttpClient>();
            http = own.get();
        }
        ok = u->download(*http, dir, m_limits);
        fErrorString = u->errorString();
        // The configuration is written only when every file has arrived, so updatePrepared sees
        // only complete downloads.
        if (ok)
            writeUpdateConfig();
    } catch (const platform::Exception &e) {
        u->fErrorString = e.message();
        fErrorString = e.message();
        ok = false;
    }
    // onUpdateFinish is called on success and on failure alike.
    onUpdateFinish(u, ok);
    return ok;
}

void TUpdater::downloadInBackground()
{
    if (!fUpdate || fDownloadRunning)
        return;
    TUpdate *u = fUpdate.get();
    fDownloadRunning = true;
    // The start handler runs before the thread is made, so a client it sets on the updater is the
    // one the thread takes.
    onUpdateDownloadStart(u);
    TUpdateDownloadThread *t = nullptr;
    try {
        t = new TUpdateDownloadThread(this);
    } catch (const platform::Exception &e) {
        // The update folder cannot be made: the download ends before it began.
        fDownloadRunning = false;
        u->fErrorString = e.message();
        fErrorString = e.message();
        onUpdateFinish(u, false);
        return;
    }
    // Progress goes through the thread, which passes each call to the main thread.
    t->onUpdateProgress = onUpdateProgress;
    m_downloadThread = t;
    connect(t, &QThread::finished, this, [this] { platform::guarded([this] { downloadThreadDone(); }); });
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}

void TUpdater::downloadThreadDone()
{
    // The outcome is read from the update itself, whose downloaded() is set only after every file
    // has succeeded.
    fDownloadRunning = false;
    TUpdate *u = fUpdate.get();
    if (!u)
        return;
    fErrorString = u->errorString();
    bool ok = u->downloaded();
    if (ok) {
        try {
            writeUpdateConfig();
        } catch (const platform::Exception &e) {
            u->fErrorString = e.message();
            fErrorString = e.message();
            ok = false;
        }
    }
    onUpdateFinish(u, ok);
}

void TUpdater::writeUpdateConfig()
{
    const QString dir = getCreateUpdateDir();
    const QString name = dir + fConfigfile;
    // A file left by an earlier update would keep entries this one does not
    // write.
    if (QFileInfo::exists(name) && !QFile::remove(name))
        throw platform::EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelöscht werden.").arg(name));
    // The signed list goes with the files, for the checks before the update
    // program starts and for the update program itself.
    if (!fUpdate->fileList().isEmpty()) {
        // The list is written atomically, so no reader ever sees half a list.
        platform::fileio::writeAtomic(dir + updater::kFileListName, fUpdate->fileList());
        platform::IniFile(dir + kTokensIni).writeString(kSignature, updater::kFileListName, fUpdate->fileListToken());
    }
    try {
        TUpdateConfigFile cfg(name);
        cfg.setOldVersion(fChannelSwitched ? QStringLiteral("0.0.0.0") : VersionToString(fVersion));
        cfg.setNewVersion(VersionToString(fUpdate->version()));
        cfg.setAppPath(platform::paths::programDir());
        cfg.setAppfile(QCoreApplication::applicationFilePath());
        cfg.setAppname(fapptitle);
        cfg.setStyle(fUpdaterStyle);
        cfg.setVersionCheck(fChannelSwitched ? vsNone : fVersionCheck);
        // The check file is stored as an absolute path resolved against this program's working
        // folder, so it does not depend on the working folder of the update program.
        cfg.setVersionCheckFile(fVersionCheckIni.isEmpty() ? QString()
                                                           : QDir::current().absoluteFilePath(fVersionCheckIni));
        for (const auto &f : fUpdate->files()) {
            // The update program is recorded as the updater entry under kUpdaterExe; every other
            // file goes into the list of files to install.
            if (f->isUpdater())
                cfg.setUpdater(dir + kUpdaterExe);
            else
                cfg.Files().append(dir + f->filename());
        }
        cfg.save();
    } catch (...) {
        // Half a configuration would mark a download as complete.
        QFile::remove(name);
        throw;
    }
}

QString TUpdater::getUpdateDir() const
{
    // With handleUAC the folder lies in the temporary folder: a tempDir of "/tmp/" and an appname
    // of "App" give "/tmp/App-update/". Otherwise it lies inside the program folder.
    if (handleUAC)
        return tempDir + fAppname + QStringLiteral("-update/");
    return platform::paths::programDir() + fUpdateDirectory + u'/';
}

bool TUpdater::updateDirTrusted() const
{
#ifdef Q_OS_UNIX
    // Only a folder inside the shared temporary folder needs this check.
    if (!handleUAC)
        return true;
    const QByteArray path = QFile::encodeName(withoutSlash(getUpdateDir()));
    struct stat st {};
    // lstat does not follow links, so a link with the folder's name fails the check below. A
    // folder that does not exist yet passes.
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT;
    // The folder must be a real folder owned by the effective user.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
#else
    return true;
#endif
}

QString TUpdater::getCreateUpdateDir() const
{
    const QString dir = getUpdateDir();
    const QString path = withoutSlash(dir);
    const QString failed = QStringLiteral("Der Ordner \"%1\" kann nicht angelegt werden.").arg(path);
#ifdef Q_OS_UNIX
    if (handleUAC) {
        // In the shared temporary folder only a folder of the user's own,
        // readable by no one else, may hold what is run later.
        const QByteArray native = QFile::encodeName(path);
        // mkdir with mode 0700 makes a new folder private from the start. An existing folder is
        // accepted only when the ownership check passes, and its mode is then narrowed to 0700.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            throw platform::EInOutError(failed);
        if (!updateDirTrusted())
            throw platform::EInOutError(
                QStringLiteral("Der Ordner \"%1\" ist eine Verknüpfung oder gehört einem anderen Benutzer.").arg(path));
        ::chmod(native.constData(), 0700);
        return dir;
    }
#endif
    const QFileInfo fi(path);
    // Only the last level of the folder is made, because QDir::mkdir does not create parent
    // folders.
    if (!fi.isDir() && !QDir().mkdir(path))
        throw platform::EInOutError(failed);
    return dir;
}

bool TUpdater::updatePrepared() const
{
    // A prepared update needs a trusted folder and its configuration file, which is written only
    // after a complete download.
    return updateDirTrusted() && QFileInfo(getUpdateDir() + fConfigfile).isFile();
}

bool TUpdater::needExe() const
{
    // The update program is requested from the server only when neither the update folder nor the
    // program folder holds one.
    return !QFileInfo::exists(getUpdateDir() + kUpdaterExe)
           && !QFileInfo::exists(platform::paths::programDir() + kUpdaterExe);
}

void TUpdater::deleteAllUpdates()
{
    // A folder that fails the ownership check is left untouched.
    if (!updateDirTrusted())
        return;
    const QDir dir(getUpdateDir());
    // QFile::remove deletes only files, so subfolders listed here stay.
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &e : entries)
        QFile::remove(dir.filePath(e));
}

bool TUpdater::verifyTokens(const QString &dir)
{
    TFileSigner signer;
    try {
        // An error from a missing module is passed up to executeDefaultUpdater; any other error
        // while setting the key counts as a failed check.
        signer.setKey(fVerificationKey);
    } catch (const platform::netmodule::EModuleError &) {
        throw;
    } catch (const platform::Exception &) {
        return false;
    }
    updater::SignedUpdateFolder folder(dir, signer);
    if (!folder.loadList(fVersion))
        return false;

    const QString program = dir + kUpdaterExe;
    // The update program in the update folder is checked when it is present, and also when the
    // program folder has no update program to fall back to.
    if (QFileInfo::exists(program) || !QFileInfo::exists(platform::paths::programDir() + kUpdaterExe))
        if (!folder.verify(kUpdaterExe))
            return false;

    // Every file the update program is to install, and no file of the list
    // left out.
    TUpdateConfigFile cfg(dir + fConfigfile);
    if (!cfg.load())
        return false;
    // The configuration may name no update program other than the one in this folder.
    if (!cfg.Updater().isEmpty() && cfg.Updater() != program)
        return false;
    QStringList names;
    for (const QString &file : cfg.Files()) {
        const QString name = QFileInfo(file).fileName();
        // Each entry must lie directly in the folder, under a storable name and with a valid
        // token; the installer checks the same conditions again later.
        if (file != dir + name || !isFileName(name, fConfigfile) || !folder.verify(name))
            return false;
        names.append(name);
    }
    return folder.list().missing(names).isEmpty();
}

bool TUpdater::executeDefaultUpdater()
{
    return executeDefaultUpdater(0);
}

bool TUpdater::executeDefaultUpdater(quintptr)
{
    // The flag is cleared first, so it reports only the outcome of this call.
    fModuleFailed = false;
    const QString dir = getUpdateDir();
    if (!updateDirTrusted()) {
        fErrorString = kTokenFailed;
        return false;
    }
    QString program = dir + kUpdaterExe;
    const bool downloadedProgram = QFileInfo::exists(program);
    // A downloaded update program is preferred over the one in the program folder.
    if (!downloadedProgram && QFileInfo::exists(platform::paths::programDir() + kUpdaterExe))
        program = platform::paths::programDir() + kUpdaterExe;

    if (fUseTokens) {
        // The version is refreshed first, because the file list is loaded against the current
        // version.
        refreshVersion();
        try {
            if (!verifyTokens(dir)) {
                fErrorString = kTokenFailed;
                return false;
            }
        } catch (const platform::netmodule::EModuleError &e) {
            // Nothing could be checked: the update is not verified, but it
            // is not taken for a badly signed one either (that would delete
            // it); the reason names the missing module.
            fErrorString = e.message();
            fModuleFailed = true;
            return false;
        }
    }
    // Without any update program there is nothing to start.
    if (!QFileInfo::exists(program))
        return false;
    // A downloaded program is given execute permission for its owner.
    if (downloadedProgram)
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner | QFileDevice::ExeUser);

    // The update program receives the path of the configuration file as its only argument.
    const QStringList args{dir + fConfigfile};
    // Raised rights only where the program folder needs them.
    if (handleUAC && !platform::canWriteFile(withoutSlash(platform::paths::programDir()))) {
        // The configuration is read now because its old version is needed after the elevated run,
        // by which time the installer may already have emptied the update folder.
        TUpdateConfigFile cfg(dir + fConfigfile);
        cfg.load();
        // Failed and TakenOver return at once; only Done starts this program again.
        switch (platform::shell().runElevated(program, args)) {
        case platform::Elevation::Failed:
            return false;
        case platform::Elevation::TakenOver:
            return true;
        case platform::Elevation::Done:
            // pkexec ran the update program as root, outside the user's
            // session, and waited for it: it installed the update and
            // restarted nothing. The program starts again as this user.
            platform::shell().start(QCoreApplication::applicationFilePath(),
                                    {QStringLiteral("-updatefrom=") + cfg.OldVersion()});
            return true;
        }
        return false;
    }
    // Otherwise the update program starts without raised rights.
    return platform::shell().start(program, args);
}
