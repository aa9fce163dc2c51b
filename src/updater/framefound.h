#pragma once

#include "platform/callback.h"

#include <QFrame>

#include <functional>
#include <memory>

class TUpdate;
class TUpdater;

namespace Ui {
class TframeFound;
}

// The user's answer to an offered update: whether to download it.
using TUpdateDoDownload = platform::Callback<TUpdate *, bool>;

// The update dialog's page that offers a found version with its change text:
// install (download) it, or not now.
class TframeFound : public QFrame {
    Q_OBJECT
public:
    explicit TframeFound(QWidget *parent = nullptr);
    ~TframeFound() override;

    // The frame's title in the dialog's caption.
    static QString hint() { return QStringLiteral("Neue Version gefunden!"); }

    void setUpdater(TUpdater *u) { updater = u; }
    // Shows the updater's update; the answer goes to onDownload, and without
    // the download page the dialog closes when the download starts.
    void init(bool useDownload, TUpdateDoDownload onDownload);

    // Install: the answer, then the download.
    void BitBtn1Click();
    // Not now: the answer, and the dialog closes.
    void BitBtn2Click();

    // How the frame closes its dialog.
    std::function<void()> onClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Memo1KeyUp(int key);

    std::unique_ptr<Ui::TframeFound> ui;
    TUpdateDoDownload fOnUpdateDownload;
    TUpdater *updater = nullptr;
    bool useDownloadFrame = true;
};
