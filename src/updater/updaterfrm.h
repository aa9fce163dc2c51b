#pragma once

#include <QDialog>

#include <memory>

class QTimer;
class TframeDownloadUpdate;
class TframeFound;
class TUpdater;

namespace Ui {
class TfrmUpdaterGui;
}

// The update dialog: offers a found version (state 0) and then shows its
// download (state 1), one page on top of the other. Closing it during a
// download asks first and cancels the download; Escape is the visible
// page's cancel button.
class TfrmUpdaterGui : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUpdaterGui(QWidget *owner = nullptr);
    ~TfrmUpdaterGui() override;

    // Shows the page of the state (0 found, 1 download) with its caption
    // and height; both pages get the updater.
    void setState(int state, TUpdater *updater);
    int state() const { return m_state; }
    // Whether the dialog has closed (it is freed soon after).
    bool closed() const { return m_closed; }
    // Shows the dialog modally once the event that asked for it has
    // returned; it blocks no caller.
    void showModalNoBlock();
    void showme();
    // Whether the dialog may close now (asks during a download).
    bool FormCloseQuery();
    void frameFound1BitBtn1Click();

    TframeFound *frameFound1;
    TframeDownloadUpdate *frameDownloadUpdate1;
    QTimer *TmShower;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    std::unique_ptr<Ui::TfrmUpdaterGui> ui;
    int m_state = -1;
    bool m_closed = false;
};
