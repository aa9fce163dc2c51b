/*
 * Runs the download of one update on a worker thread, using the updater's client or one made here,
 * and passes each progress call to the main thread through the updater.
 */
#include "updatedownloadthread.h"

#include "platform/httpclient.h"

TUpdateDownloadThread::TUpdateDownloadThread(TUpdater *u)
    : QThread(u),
      updater(u),
      update(u->update()),
      path(u->getCreateUpdateDir()),
      idHttp(u->idHttp()),
      limits(u->limits())
{
    if (!idHttp) {
        ownHttp = std::make_unique<platform::HttpClient>();
        idHttp = ownHttp.get();
    }
    // The update reports its progress to this thread object, which forwards each call; run clears
    // the handler when the download ends.
    update->onUpdateProgress = TUpdateDownloadNotify(this, &TUpdateDownloadThread::updateProgress);
}

TUpdateDownloadThread::~TUpdateDownloadThread() = default;

void TUpdateDownloadThread::updateProgress(TUpdate *u, TUpdateFile *current, int loaded)
{
    if (!onUpdateProgress)
        return;
    updater->synchronize([&] { onUpdateProgress(u, current, loaded); });
}

void TUpdateDownloadThread::run()
{
    update->download(*idHttp, path, limits);
    update->onUpdateProgress = nullptr;
}
