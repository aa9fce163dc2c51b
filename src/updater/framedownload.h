#pragma once

#include <QFrame>

#include <atomic>
#include <functional>
#include <memory>

class QTimer;
class TUpdate;
class TUpdateFile;
class TUpdater;

namespace platform {
class HttpClient;
}

namespace Ui {
class TframeDownloadUpdate;
}

// A byte count as the download dialog shows it: "4999 Bytes", "5 KB",
// "1,5 MB" (one decimal in the user's number format below 100 MB), "100 MB".
QString formatByteSize(qint64 n);

namespace updater {

// The numbers of the running transfer. The HTTP client's work events write
// them on the download thread; the frame reads them on the main thread. They
// live as long as the client that writes them, which may outlive the frame.
struct DownloadWork {
    std::atomic<qint64> workMax{0};  // bytes announced for the current transfer
    std::atomic<qint64> workPos{0};  // bytes received in it
    std::atomic<qint64> workLast{0}; // workPos at the last speed sample
};

} // namespace updater

// The update dialog's page that shows a running download: the current file
// and the whole update, each with its bytes and bar, the percentage and the
// speed. It brings the HTTP client the download runs on while the dialog
// shows it, and cancels that transfer when the user asks to.
class TframeDownloadUpdate : public QFrame {
    Q_OBJECT
public:
    explicit TframeDownloadUpdate(QWidget *parent = nullptr);
    ~TframeDownloadUpdate() override;

    // The frame's title in the dialog's caption.
    static QString hint() { return QStringLiteral("Download"); }

    void setUpdater(TUpdater *u) { updater = u; }
    // Names the version being fetched (the updater's update) and empties the
    // figures.
    void init();
    // The download of update begins: the bars start from nothing and the
    // display is refreshed every 100 ms from here on.
    void eventStart(TUpdate *update);
    // Before each file of the download.
    void eventDownload(TUpdate *update, TUpdateFile *current, int loaded);
    // The download has ended, however it went.
    void eventFinish(TUpdate *update, bool success);
    // Whether the dialog may close: at once when no download runs, else when
    // the user confirms that the download is to be cancelled. When the
    // download ends while the question is open, what whenAnswered was given
    // runs after the answer, and the dialog may close whatever the answer.
    bool closeQuery();
    // Whether the question to cancel is open.
    bool asking() const { return m_asking; }
    // Runs once the open question has been answered: the end of a download
    // is shown after it, not under it.
    void whenAnswered(std::function<void()> f) { m_afterAnswer = std::move(f); }
    // Ends the running transfer (the download then fails with "Abgebrochen.")
    // and stops the display.
    void cancelTransfer();

    // The client the updater downloads with while the dialog shows the
    // download. Shared, since the download thread may still hold it after
    // the dialog is gone.
    const std::shared_ptr<platform::HttpClient> &IdHTTP1() const { return m_http; }
    // What the client's work events stored last.
    const updater::DownloadWork &work() const { return *m_work; }

    // How the frame closes its dialog.
    std::function<void()> onClose;

    // The timers' work: the display, and the speed from the bytes received
    // since the last sample.
    void Timer1Timer();
    void Timer2Timer();
    void BitBtn2Click();

    QTimer *Timer1;
    QTimer *Timer2;

private:
    void refresh();

    std::unique_ptr<Ui::TframeDownloadUpdate> ui;
    std::shared_ptr<platform::HttpClient> m_http;
    std::shared_ptr<updater::DownloadWork> m_work;
    qint64 fileSize = 0;
    QString fileName;
    qint64 down = 0;
    qint64 downMax = 0;
    int speed = 0;
    TUpdater *updater = nullptr;
    bool m_asking = false;
    std::function<void()> m_afterAnswer;
};
