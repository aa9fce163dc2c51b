#include "updatercheckerthread.h"

#include "updater.h"

TUpdateCheckerThread::TUpdateCheckerThread(TUpdater *updater)
    : QThread(updater), updater(updater), settings(updater->searchSettings())
{
}

void TUpdateCheckerThread::doSynchronize(const std::function<void()> &tp)
{
    updater->synchronize(tp);
}

void TUpdateCheckerThread::run()
{
    TUpdateChecker checker(updater, this);
    bool succeed = false;
    QString error;
    try {
        checker.lookforUpdate(settings);
        succeed = checker.succeed;
        error = checker.errorString();
    } catch (const std::exception &e) {
        // Not a failed request but a fault of the search itself: reported
        // like a failed search, so that nobody waits for its result.
        error = QString::fromUtf8(e.what());
    }
    std::unique_ptr<TUpdate> found = checker.takeUpdate();
    doSynchronize([&] { updater->reportSearch(succeed, error, std::move(found)); });
}
