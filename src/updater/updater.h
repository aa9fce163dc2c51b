#pragma once

#include "platform/callback.h"
#include "version.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform {
class HttpClient;
struct TransferLimits;
}

class TUpdater;
class TUpdate;
class TUpdateFile;
class TUpdateCheckerThread;
class TUpdateDownloadThread;

// The updater's events. Each is delivered on the main thread.
// Before each server address is asked.
using TUpdateLookforServer = platform::Callback<TUpdater *, const QString &>;
// Once at the end of each search: whether a server answered, and whether it
// offered an update.
using TUpdateFound = platform::Callback<TUpdater *, bool, bool>;
// When a download starts, before any file.
using TUpdateEvent = platform::Callback<TUpdate *>;
// Before each file of a download; loaded is the file's index from 0.
using TUpdateDownloadNotify = platform::Callback<TUpdate *, TUpdateFile *, int>;
// At the end of each download.
using TUpdateDownloadFinish = platform::Callback<TUpdate *, bool>;

// How long the update's transfers wait for a server and may last, how long a
// search answer may be, and how much one update may bring; a transfer beyond
// them fails like a broken one, and a larger update is refused before
// anything of it is downloaded. The bounds lie well above any real update of
// the program.
struct TUpdateLimits {
    int connectTimeout = 30000;             // ms until a server takes the connection
    int searchIdleTimeout = 30000;          // ms without a byte of a search answer
    int downloadIdleTimeout = 60000;        // ms without a byte of a file
    int searchDeadline = 120000;            // ms a whole search answer may take
    qint64 downloadMinRate = 4096;          // bytes per second a file arrives at, at least
    int downloadMargin = 60000;             // ms a file may take besides its size at that rate
    qint64 maxAnswerSize = 4 << 20;         // bytes of a search answer
    qint64 maxFileSize = qint64(256) << 20; // bytes one file of an update may announce
    qint64 maxUpdateSize = qint64(1) << 30; // bytes all files of an update may announce
    qint64 freeSpaceReserve = 16 << 20;     // bytes the update folder's disk keeps free

    platform::TransferLimits search() const;
    // A file is never taken longer than the update description announced,
    // and its deadline grows with that size.
    platform::TransferLimits download(qint64 announcedSize) const;
    // Why the update announces more than may be downloaded; empty when it
    // does not.
    QString refusal(const TUpdate &update) const;
    // Why the update's files do not fit into the folder path (what earlier
    // downloads left there counted), keeping freeSpaceReserve free; empty
    // when they fit or the free space cannot be told.
    QString spaceRefusal(const TUpdate &update, const QString &path) const;
};

// One file of an update: where it comes from, its name in the update folder,
// its size and token, and how its download went.
class TUpdateFile {
public:
    TUpdateFile(QString fname, QString url, qint32 size, qint32 order);

    const QString &filename() const { return fFilename; }
    const QString &url() const { return fUrl; }
    const QString &errorString() const { return fErrorString; }
    qint32 size() const { return fSize; }
    qint32 order() const { return fOrder; }
    bool isUpdater() const { return fIsUpdater; }
    void setIsUpdater(bool on) { fIsUpdater = on; }
    bool downloaded() const { return fDownloaded; }
    const QString &token() const { return fToken; }
    void setToken(const QString &t) { fToken = t; }

    // Downloads the file into path (the update folder, ending in "/") with
    // the client http. A copy of the right size that was completed before
    // (its token stands in "tokens.ini") is kept; the update program is
    // always fetched anew. Afterwards the file's token is entered in
    // "tokens.ini". False with errorString set when anything failed, and
    // then nothing of the file is left; a server that sends more than size
    // bytes gives the wrong size's text.
    bool download(const QString &path, platform::HttpClient &http, const TUpdateLimits &limits = {});

private:
    QString fFilename;
    QString fUrl;
    QString fErrorString;
    qint32 fSize;
    qint32 fOrder;
    bool fIsUpdater = false;
    bool fDownloaded = false;
    QString fToken;
};

using TUpdateFileArray = std::vector<std::unique_ptr<TUpdateFile>>;

// An update that a server offered: its version, message text and files.
class TUpdate {
public:
    TUpdate(QString server, bool useTokens);

    // Reads an update description (XML). Raises platform::Exception when it
    // is not one: not XML, a missing or malformed "version", "size" or
    // "order", a file name or token that is not plain, two files that would
    // take the same name in the update folder (letter case aside), or no
    // file to install besides the update program. With tokens, it must also
    // carry the signed list of its files (updater/filelist.h) for the
    // version it offers, and every file token that version: each file is
    // one of the list under its name and size, and only the update program
    // of the list may be left out. The list's signature is checked by
    // verifyFileList.
    static std::unique_ptr<TUpdate> fromDescription(const QByteArray &xml, const QString &server, bool useTokens,
                                                    const QString &configFile = QStringLiteral("updateconfig.ini"));

    const QString &server() const { return fServer; }
    const TUpdateFileArray &files() const { return fFiles; }
    const QString &errorString() const { return fErrorString; }
    const QString &infoText() const { return fInfoText; }
    const TVersion &version() const { return fVersion; }
    bool downloaded() const { return fDownloaded; }
    bool useTokens() const { return fUseTokens; }
    // The text of the signed list of the files and its token; empty when
    // the description was read without tokens.
    const QByteArray &fileList() const { return m_fileList; }
    const QString &fileListToken() const { return m_fileListToken; }
    // Raises platform::Exception unless the list's token verifies under
    // the key text (platform::netmodule::EModuleError when nothing can be
    // verified).
    void verifyFileList(const QString &verificationKey) const;

    TUpdateDownloadNotify onUpdateProgress;

    // Downloads every file in order into path; stops at the first that
    // fails, whose error text becomes the update's. Downloads nothing when
    // the files do not fit into the folder's free space.
    bool download(platform::HttpClient &http, const QString &path, const TUpdateLimits &limits = {});

private:
    friend class TUpdater;

    bool fUseTokens;
    QString fServer;
    TUpdateFileArray fFiles;
    QString fErrorString;
    QString fInfoText;
    TVersion fVersion{};
    bool fDownloaded = false;
    QByteArray m_fileList;
    QString m_fileListToken;
};

// The settings a search works with, taken when it starts.
struct TUpdateSearchSettings {
    QStringList urls;
    QString appname;
    TVersion version{};
    QString channel;
    bool channelSwitched = false;
    bool useTokens = true;
    QString verificationKey;
    bool needExe = false;
    QString configFile;
    TUpdateLimits limits;
};

// One search: asks the servers in turn by the update protocol.
class TUpdateChecker {
public:
    TUpdateChecker(TUpdater *updater, TUpdateCheckerThread *thread = nullptr);

    // Runs the search with a client of its own. Connection notices go to the
    // updater's onConnectToServer, on the main thread.
    void lookforUpdate(const TUpdateSearchSettings &settings);
    // The request address for one server entry.
    static QString requestUrl(const QString &server, const TUpdateSearchSettings &settings);

    bool succeed = false;
    QString server;
    QString errorString() const { return fErrorString; }
    std::unique_ptr<TUpdate> takeUpdate() { return std::move(fUpdate); }

private:
    TUpdater *updater;
    TUpdateCheckerThread *thread;
    QString fErrorString;
    std::unique_ptr<TUpdate> fUpdate;
};

// The update component: asks a list of update servers whether a newer
// version exists, downloads the offered update's files into the update
// folder, writes the configuration for the separate update program, and
// checks and starts that program. Its searches and downloads run on worker
// threads; everything it reports reaches its events on the main thread.
//
// It reports failures by error texts (errorString), with two exceptions that
// reach the caller: a failure to create the update folder
// (platform::EInOutError) and a malformed version in the version INI file
// (platform::EConvertError), both before anything is started.
class TUpdater : public QObject {
    Q_OBJECT
public:
    explicit TUpdater(QObject *aOwner = nullptr);
    ~TUpdater() override;

    const QString &errorString() const { return fErrorString; }
    void setErrorString(const QString &e) { fErrorString = e; }
    // The update the last search found; null when it found none.
    TUpdate *update() const { return fUpdate.get(); }
    void setUpdate(std::unique_ptr<TUpdate> u);

    bool autoDownload() const { return fAutoDownload; }
    void setAutoDownload(bool on) { fAutoDownload = on; }
    const TVersion &version() const { return fVersion; }
    void setVersion(const TVersion &v) { fVersion = v; }
    void setVersion(quint8 major, quint8 minor, quint8 release, quint8 build);
    // Raises platform::EConvertError for a malformed text.
    void setVersion(const QString &s);
    const QString &appname() const { return fAppname; }
    void setAppname(const QString &n) { fAppname = n; }
    bool searchRunning() const { return fSearchRunning; }
    bool downloadRunning() const { return fDownloadRunning; }
    const QString &updateDirectory() const { return fUpdateDirectory; }
    void setUpdateDirectory(const QString &d) { fUpdateDirectory = d; }
    // The client downloads use; none makes a fresh client per download. Not
    // owned; it must outlive the download that took it.
    platform::HttpClient *idHttp() const { return fIdHttp; }
    void setIdHttp(platform::HttpClient *http) { fIdHttp = http; }
    const QString &ConfigFile() const { return fConfigfile; }
    void setConfigFile(const QString &f) { fConfigfile = f; }
    const QString &apptitle() const { return fapptitle; }
    void setApptitle(const QString &t) { fapptitle = t; }
    const QString &UpdaterStyle() const { return fUpdaterStyle; }
    void setUpdaterStyle(const QString &s) { fUpdaterStyle = s; }
    bool UACcompatible() const { return handleUAC; }
    void setUACcompatible(bool on) { handleUAC = on; }
    TVersionSource versionCheck() const { return fVersionCheck; }
    void setVersionCheck(TVersionSource vs) { fVersionCheck = vs; }
    TVersionSource autoVersion() const { return fAutoVersion; }
    void setAutoVersion(TVersionSource vs) { fAutoVersion = vs; }
    const QString &versionCheckIni() const { return fVersionCheckIni; }
    void setVersionCheckIni(const QString &f) { fVersionCheckIni = f; }
    const QString &channel() const { return fChannel; }
    void setChannel(const QString &c) { fChannel = c; }
    bool channelSwitched() const { return fChannelSwitched; }
    void setChannelSwitched(bool on) { fChannelSwitched = on; }
    bool useTokens() const { return fUseTokens; }
    void setUseTokens(bool on) { fUseTokens = on; }
    const QString &verificationKey() const { return fVerificationKey; }
    void setVerificationKey(const QString &k) { fVerificationKey = k; }
    const QStringList &urls() const { return fUrls; }
    void setUrls(const QStringList &u) { fUrls = u; }
    // The time-outs and bounds of the searches and downloads started later.
    const TUpdateLimits &limits() const { return m_limits; }
    void setLimits(const TUpdateLimits &l) { m_limits = l; }

    TUpdateLookforServer onConnectToServer;
    TUpdateFound onUpdateServerFound;
    TUpdateDownloadFinish onUpdateFinish;
    TUpdateDownloadNotify onUpdateProgress;
    TUpdateEvent onUpdateDownloadStart;

    // Searches on the caller's thread, reports as a finished search does and
    // returns whether a server answered.
    bool lookforUpdate();
    // Starts a search on a worker thread unless one runs.
    void lookforUpdateInBackground();
    // Downloads update on the caller's thread; True and nothing done when
    // there is none.
    bool download();
    // Starts the download of update on a worker thread unless one runs or
    // there is no update.
    void downloadInBackground();

    // The update folder, ending in "/": in the temporary folder
    // ("<appname>-update/") when UACcompatible, else updateDirectory in the
    // program folder.
    QString getUpdateDir() const;
    // The same, creating its last level when missing (in the temporary
    // folder with owner-only rights). Raises platform::EInOutError when that
    // fails, or when the folder found there is a link or not the user's own.
    QString getCreateUpdateDir() const;
    // Whether a downloaded update waits in the update folder.
    bool updatePrepared() const;
    // Whether neither the update folder nor the program folder holds the
    // update program.
    bool needExe() const;
    // Deletes every file in the update folder; failures are ignored.
    void deleteAllUpdates();
    // Checks the tokens of the update program and of every file to install
    // and starts the update program with the configuration as its one
    // argument. True when it was started; then the caller ends the program.
    // A failed check sets errorString to "Token verification failed".
    bool executeDefaultUpdater();
    bool executeDefaultUpdater(quintptr handle);
    // Whether the last executeDefaultUpdater could not check the update at
    // all (the network module is missing or unusable); errorString then
    // holds the German reason, and the update stays.
    bool moduleFailed() const { return fModuleFailed; }

    // Takes the running version from where autoVersion says.
    void refreshVersion();
    // The settings a search started now works with.
    TUpdateSearchSettings searchSettings() const;

private:
    friend class TUpdateChecker;
    friend class TUpdateCheckerThread;
    friend class TUpdateDownloadThread;

    // Runs f on the main thread and waits for it; false when the updater is
    // being destroyed and f did not run.
    bool synchronize(const std::function<void()> &f);
    // The end of a search, on the main thread.
    void reportSearch(bool succeed, const QString &error, std::unique_ptr<TUpdate> found);
    void searchThreadDone();
    void downloadThreadDone();
    void writeUpdateConfig();
    // Whether the update folder may be used: on Unix, in the temporary
    // folder, a real folder of this user's own.
    bool updateDirTrusted() const;
    // Whether every file of the prepared update in dir verifies; raises
    // platform::netmodule::EModuleError when nothing can be checked.
    bool verifyTokens(const QString &dir);
    void trackClient(platform::HttpClient *http);

    QString fErrorString;
    bool fModuleFailed = false;
    std::unique_ptr<TUpdate> fUpdate;
    bool fAutoDownload = false;
    TVersion fVersion{};
    QString fAppname;
    bool fSearchRunning = false;
    bool fDownloadRunning = false;
    QString fUpdateDirectory = QStringLiteral("update");
    platform::HttpClient *fIdHttp = nullptr;
    QString fConfigfile = QStringLiteral("updateconfig.ini");
    QString fapptitle;
    QString fUpdaterStyle;
    QString tempDir;
    bool handleUAC = true;
    TVersionSource fVersionCheck = vsNone;
    TVersionSource fAutoVersion = vsApplication;
    QString fVersionCheckIni;
    QString fChannel;
    bool fChannelSwitched = false;
    bool fUseTokens = true;
    QString fVerificationKey;
    QStringList fUrls;
    TUpdateLimits m_limits;

    // Shared with the worker threads: tells them the updater is going away.
    struct Link;
    std::shared_ptr<Link> m_link;
    QPointer<TUpdateCheckerThread> m_searchThread;
    QPointer<TUpdateDownloadThread> m_downloadThread;
    // Updates that a later search replaced, kept while a dialog may still
    // show them.
    std::vector<std::unique_ptr<TUpdate>> m_replaced;
};
