/*
 * Builds the update dialog from its two stacked pages, shows it modally through a short timer, and
 * routes every way of closing it through one close query. Each page's own close request becomes
 * close(), and the offer's install button is wired through the dialog so its exceptions are shown.
 * setState picks the visible page, its caption, a fixed height and the button that takes Enter.
 * closeEvent asks FormCloseQuery, which lets the download page refuse and cancels a running
 * transfer once the user agrees. reject, reached by Escape, presses the visible page's cancel
 * button instead of closing directly.
 */
#include "updaterfrm.h"

#include "framedownload.h"
#include "framefound.h"
#include "platform/errors.h"
#include "ui_updaterfrm.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

TfrmUpdaterGui::TfrmUpdaterGui(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TfrmUpdaterGui>())
{
    ui->setupUi(this);
    frameFound1 = ui->frameFound1;
    frameDownloadUpdate1 = ui->frameDownloadUpdate1;
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    frameFound1->hide();
    frameDownloadUpdate1->hide();
    frameFound1->onClose = [this] { close(); };
    frameDownloadUpdate1->onClose = [this] { close(); };
    // The install button is found by its object name "BitBtn1" and connected here, so a fault in
    // its handler is shown by the dialog's own catch.
    connect(frameFound1->findChild<QPushButton *>(QStringLiteral("BitBtn1")), &QPushButton::clicked, this,
            platform::guardedSlot([this] { frameFound1BitBtn1Click(); }));

    TmShower = new QTimer(this);
    TmShower->setObjectName(QStringLiteral("TmShower"));
    // showme stops the timer on its first tick, so each showModalNoBlock gives a single show about
    // 10 ms later, after the current event has returned.
    TmShower->setInterval(10);
    connect(TmShower, &QTimer::timeout, this, platform::guardedSlot([this] { showme(); }));
}

TfrmUpdaterGui::~TfrmUpdaterGui() = default;

void TfrmUpdaterGui::setState(int state, TUpdater *updater)
{
    m_state = state;
    frameFound1->setVisible(state == 0);
    frameDownloadUpdate1->setVisible(state == 1);
    frameFound1->setUpdater(updater);
    frameDownloadUpdate1->setUpdater(updater);
    QWidget *page = state == 0 ? static_cast<QWidget *>(frameFound1) : frameDownloadUpdate1;
    setWindowTitle(QStringLiteral("Update - ") + (state == 0 ? TframeFound::hint() : TframeDownloadUpdate::hint()));
    // The width is always 408, and the height follows the visible page, so switching from the
    // offer to the download resizes the dialog.
    setFixedSize(408, page->height());
    // Enter installs on the offer and cancels on the download.
    if (auto *b = page->findChild<QPushButton *>(state == 0 ? QStringLiteral("BitBtn1") : QStringLiteral("BitBtn2")))
        b->setFocus();
}

void TfrmUpdaterGui::showModalNoBlock()
{
    // A second request while a show is still waiting does not restart the wait.
    if (!TmShower->isActive())
        TmShower->start();
}

void TfrmUpdaterGui::showme()
try {
    TmShower->stop();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
} catch (...) {
    platform::showCurrentException();
}

bool TfrmUpdaterGui::FormCloseQuery()
{
    // This is read before the question is asked. A download counts as running while the download
    // page's Timer1 is active.
    const bool downloading = frameDownloadUpdate1->Timer1->isActive();
    if (!frameDownloadUpdate1->closeQuery())
        return false;
    // The user agreed to cancel the running download.
    if (downloading)
        frameDownloadUpdate1->cancelTransfer();
    return true;
}

void TfrmUpdaterGui::frameFound1BitBtn1Click()
try {
    frameFound1->BitBtn1Click();
} catch (...) {
    platform::showCurrentException();
}

// The close box, and every close from the program: asked through the close
// query; no answer to the offer is given by closing.
void TfrmUpdaterGui::closeEvent(QCloseEvent *event)
try {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    TmShower->stop();
    // closed() reports this flag to the owner, which uses it to tell that the dialog has ended.
    m_closed = true;
    setResult(QDialog::Rejected);
    event->accept();
} catch (...) {
    platform::showCurrentException();
}

void TfrmUpdaterGui::reject()
try {
    // Before any setState m_state is -1, so Escape simply closes, and that close still goes
    // through the close query.
    if (m_state == 0)
        frameFound1->BitBtn2Click();
    else if (m_state == 1)
        frameDownloadUpdate1->BitBtn2Click();
    else
        close();
} catch (...) {
    platform::showCurrentException();
}
