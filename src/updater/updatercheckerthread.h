#pragma once

#include "updater.h"

#include <QThread>

#include <functional>

// The thread of one background search. It works on the settings the updater
// had when the search started, runs the connection notices and the search
// report on the main thread, and is freed when it has ended.
class TUpdateCheckerThread : public QThread {
    Q_OBJECT
public:
    explicit TUpdateCheckerThread(TUpdater *updater);

    // Runs tp on the main thread and waits for it.
    void doSynchronize(const std::function<void()> &tp);

protected:
    void run() override;

private:
    TUpdater *updater;
    TUpdateSearchSettings settings;
};
