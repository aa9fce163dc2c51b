#pragma once

#include "framefound.h"
#include "updater.h"
#include "updaterfrm.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace updater {

// While one lives on the main thread, the message boxes shown belong to the
// updater's dialogs (its error box, the cancel question, the install
// question), whose closing the main window does not take as a reason to
// search again.
class MessageScope {
public:
    MessageScope() { ++s_depth; }
    ~MessageScope() { --s_depth; }
    MessageScope(const MessageScope &) = delete;
    MessageScope &operator=(const MessageScope &) = delete;
    static bool active() { return s_depth > 0; }

private:
    static inline int s_depth = 0;
};

} // namespace updater

// Shows an updater to the user: hooked onto its events while connected, it
// offers a found update in the update dialog and shows its download there,
// reporting through its own events instead of the handlers it replaced. The
// dialog downloads with an HTTP client of its own, which it can cancel.
//
// An updater that a download of the dialog's runs on must be destroyed
// before this component (as the main window does); otherwise the dialog's
// client is handed to the updater to keep until its thread has ended.
class TUpdaterGUI : public QObject {
    Q_OBJECT
public:
    explicit TUpdaterGUI(QObject *aOwner = nullptr);
    ~TUpdaterGUI() override;

    TUpdater *updater() const { return fUpdater; }
    // Releases the old updater when connected; connects the new one when
    // autoConnect is set.
    void setUpdater(TUpdater *u);
    bool autoConnect() const { return fAutoConnect; }
    void setAutoConnect(bool on);
    bool connected() const { return fConnected; }
    bool modal() const { return fmodal; }
    void setModal(bool on) { fmodal = on; }
    bool useUpdateFoundFrame() const { return fUseUpdateFoundFrame; }
    void setUseUpdateFoundFrame(bool on) { fUseUpdateFoundFrame = on; }
    bool useDownloadFrame() const { return fUseDownloadFrame; }
    void setUseDownloadFrame(bool on) { fUseDownloadFrame = on; }
    // Whether a failed search is reported with an error box (the default);
    // a search the user did not start himself may leave that to the status
    // bar.
    bool reportFailedSearch() const { return m_reportFailedSearch; }
    void setReportFailedSearch(bool on) { m_reportFailedSearch = on; }

    // A download this component showed has ended.
    TUpdateDownloadFinish onUpdateDownloaded;
    // A search ended while connected.
    TUpdateFound onUpdateSearchFinish;
    // The user's answer to the offered update.
    TUpdateDoDownload onUpdateDownload;

    // Takes over the updater's events (found, download start, progress,
    // finish) as the use flags say; a second call releases first.
    void connectUpdater();
    // Gives each event that still holds this component's handler its old
    // handler back.
    void releaseUpdater();

    // The open update dialog, or null.
    TfrmUpdaterGui *dialog() const { return form; }

private:
    void updateServerFound(TUpdater *updater, bool success, bool found);
    void updateDownloadStart(TUpdate *update);
    void updateProgress(TUpdate *update, TUpdateFile *current, int loaded);
    void updateFinish(TUpdate *update, bool success);
    void showForm(int state);
    void closeForm();

    QPointer<TUpdater> fUpdater;
    bool fAutoConnect = false;
    bool fConnected = false;
    bool fmodal = true;
    bool fUseUpdateFoundFrame = true;
    bool fUseDownloadFrame = true;
    bool m_reportFailedSearch = true;
    TUpdateFound fOldUpdateServerFound;
    TUpdateDownloadFinish fOldUpdateFinish;
    TUpdateDownloadNotify fOldUpdateProgress;
    TUpdateEvent fOldUpdateDownloadStart;
    platform::HttpClient *fOldHttp = nullptr;
    // The dialog's client while the updater downloads with it.
    std::shared_ptr<platform::HttpClient> m_dialogHttp;
    QPointer<TfrmUpdaterGui> form;
};
