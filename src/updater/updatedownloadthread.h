#pragma once

#include "updater.h"

#include <QThread>

#include <memory>

namespace platform {
class HttpClient;
}

// The thread of one background download. It takes the updater's update,
// update folder, client and limits as they are when it is made, reports each file's
// progress on the main thread, and is freed when it has ended.
class TUpdateDownloadThread : public QThread {
    Q_OBJECT
public:
    // Creates the update folder now, on the calling thread, when missing
    // (raising platform::EInOutError when it cannot).
    explicit TUpdateDownloadThread(TUpdater *u);
    ~TUpdateDownloadThread() override;

    TUpdateDownloadNotify onUpdateProgress;

    // The progress callback the thread gives the update: passes the call on
    // to onUpdateProgress on the main thread and waits for it.
    void updateProgress(TUpdate *update, TUpdateFile *current, int loaded);

    // The client the download runs on (the updater's, or one of its own).
    platform::HttpClient *client() const { return idHttp; }

protected:
    void run() override;

private:
    TUpdater *updater;
    TUpdate *update;
    QString path;
    platform::HttpClient *idHttp;
    TUpdateLimits limits;
    std::unique_ptr<platform::HttpClient> ownHttp;
};
