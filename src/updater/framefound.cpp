/*
 * Offers a found version: init stores whether a download page follows and the answer callback,
 * then shows the version and its change text. Install, which the release of Enter in the change
 * text also triggers, reports true and starts the background download. It closes the dialog only
 * when no download page follows. Not now reports false and closes.
 */
#include "framefound.h"

#include "platform/errors.h"
#include "ui_framefound.h"
#include "updater.h"

#include <QKeyEvent>

TframeFound::TframeFound(QWidget *parent)
    : QFrame(parent),
      ui(std::make_unique<Ui::TframeFound>())
{
    ui->setupUi(this);
    setFixedSize(404, 300);
    connect(ui->BitBtn2, &QPushButton::clicked, this, platform::guardedSlot([this] { BitBtn2Click(); }));
    // The filter catches Enter before the change text gets it.
    ui->Memo1->installEventFilter(this);
}

TframeFound::~TframeFound() = default;

void TframeFound::init(bool useDownload, TUpdateDoDownload onDownload)
{
    useDownloadFrame = useDownload;
    fOnUpdateDownload = std::move(onDownload);
    const TUpdate *u = updater ? updater->update() : nullptr;
    ui->Label1->setText(QStringLiteral("Sie können jetzt auf Version ") + (u ? VersionToString(u->version()) : QString())
                        + QStringLiteral(" aktualisieren. "));
    ui->Memo1->setPlainText(u ? u->infoText() : QString());
}

void TframeFound::BitBtn1Click()
try {
    // Without an updater no answer is reported and nothing starts.
    if (!updater)
        return;
    TUpdate *u = updater->update();
    if (fOnUpdateDownload)
        fOnUpdateDownload(u, true);
    updater->downloadInBackground();
    // With the download page, the dialog stays open to show the download.
    if (!useDownloadFrame && onClose)
        onClose();
} catch (...) {
    platform::showCurrentException();
}

void TframeFound::BitBtn2Click()
try {
    if (fOnUpdateDownload)
        fOnUpdateDownload(updater ? updater->update() : nullptr, false);
    if (onClose)
        onClose();
} catch (...) {
    platform::showCurrentException();
}

// Enter in the change text installs, once, when the key is let go.
bool TframeFound::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Memo1 && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat())
                platform::guarded([&] { Memo1KeyUp(key->key()); });
            // Both the press and the release of Enter are consumed, so the text never gets a line
            // break; only a release that is not an auto-repeat installs, so holding the key down
            // installs once.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TframeFound::Memo1KeyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        BitBtn1Click();
}
