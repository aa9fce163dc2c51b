/*
 * Connects an updater's events to the update dialog. A found update is offered in the dialog's
 * state 0, a download is shown in state 1, and the end is reported through onUpdateDownloaded
 * before the dialog closes. connectUpdater saves each handler it replaces and releaseUpdater puts
 * them back, so the two must pair on the same updater. During a download the updater's client is
 * swapped for the download frame's client, and the old one is put back when the download finishes
 * or the component is destroyed.
 */
#include "updategui.h"

#include "framedownload.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/httpclient.h"
#include "updaterfrm.h"

#include <QCloseEvent>
#include <QWidget>

namespace {

// Keeps a client alive as long as the updater whose download thread may
// still use it.
class ClientKeeper : public QObject {
public:
    // The keeper has the updater as its parent, so it is destroyed with the updater and releases
    // its share of the client at that point.
    ClientKeeper(std::shared_ptr<platform::HttpClient> client, QObject *owner)
        : QObject(owner), m_client(std::move(client))
    {
    }

private:
    std::shared_ptr<platform::HttpClient> m_client;
};

} // namespace

TUpdaterGUI::TUpdaterGUI(QObject *aOwner)
    : QObject(aOwner)
{
}

TUpdaterGUI::~TUpdaterGUI()
{
    if (fConnected)
        releaseUpdater();
    // The dialog's client is still set on the updater. While a thread downloads with it, the
    // client must outlive this component, so a keeper owned by the updater holds a share of it;
    // otherwise the old client is set again.
    if (m_dialogHttp && fUpdater && fUpdater->idHttp() == m_dialogHttp.get()) {
        if (fUpdater->downloadRunning())
            new ClientKeeper(m_dialogHttp, fUpdater);
        else
            fUpdater->setIdHttp(fOldHttp);
    }
    // form is a guarded pointer, so a dialog that was already closed and freed gives null here.
    delete form.data();
}

void TUpdaterGUI::setUpdater(TUpdater *u)
{
    if (u == fUpdater)
        return;
    if (fConnected)
        releaseUpdater();
    fUpdater = u;
    if (fAutoConnect && fUpdater)
        connectUpdater();
}

void TUpdaterGUI::setAutoConnect(bool on)
{
    fAutoConnect = on;
    if (on && !fConnected && fUpdater)
        connectUpdater();
}

void TUpdaterGUI::connectUpdater()
{
    if (fConnected)
        releaseUpdater();
    if (!fUpdater)
        return;
    TUpdater *u = fUpdater;
    // When a use flag is off, that event is left as it is. Its saved handler is cleared, so no
    // handler saved by an earlier connection stays behind.
    if (fUseUpdateFoundFrame) {
        fOldUpdateServerFound = u->onUpdateServerFound;
        u->onUpdateServerFound = TUpdateFound(this, &TUpdaterGUI::updateServerFound);
    } else {
        fOldUpdateServerFound = nullptr;
    }
    if (fUseDownloadFrame) {
        fOldUpdateDownloadStart = u->onUpdateDownloadStart;
        fOldUpdateProgress = u->onUpdateProgress;
        fOldUpdateFinish = u->onUpdateFinish;
        u->onUpdateDownloadStart = TUpdateEvent(this, &TUpdaterGUI::updateDownloadStart);
        u->onUpdateProgress = TUpdateDownloadNotify(this, &TUpdaterGUI::updateProgress);
        u->onUpdateFinish = TUpdateDownloadFinish(this, &TUpdaterGUI::updateFinish);
    } else {
        fOldUpdateDownloadStart = nullptr;
        fOldUpdateProgress = nullptr;
        fOldUpdateFinish = nullptr;
    }
    fConnected = true;
}

void TUpdaterGUI::releaseUpdater()
{
    if (TUpdater *u = fUpdater) {
        // An event that someone else changed meanwhile keeps its handler.
        if (u->onUpdateServerFound == TUpdateFound(this, &TUpdaterGUI::updateServerFound))
            u->onUpdateServerFound = fOldUpdateServerFound;
        if (u->onUpdateDownloadStart == TUpdateEvent(this, &TUpdaterGUI::updateDownloadStart))
            u->onUpdateDownloadStart = fOldUpdateDownloadStart;
        if (u->onUpdateProgress == TUpdateDownloadNotify(this, &TUpdaterGUI::updateProgress))
            u->onUpdateProgress = fOldUpdateProgress;
        if (u->onUpdateFinish == TUpdateDownloadFinish(this, &TUpdaterGUI::updateFinish))
            u->onUpdateFinish = fOldUpdateFinish;
    }
    fConnected = false;
}

void TUpdaterGUI::updateServerFound(TUpdater *updater, bool success, bool found)
try {
    // The user decides whether to download.
    updater->setAutoDownload(false);
    onUpdateSearchFinish(updater, success, found);
    if (!success) {
        if (m_reportFailedSearch) {
            updater::MessageScope own;
            platform::dialogs::taskMessageDlg(QStringLiteral("Fehler"),
                                              QStringLiteral("Update fehlgeschlagen!\r\n") + updater->errorString(),
                                              platform::dialogs::MsgType::Error, platform::dialogs::mbOK,
                                              qobject_cast<QWidget *>(parent()));
        }
        closeForm();
    } else if (found) {
        showForm(0);
        // The found frame receives whether downloads are shown here and the handler for the user's
        // answer.
        form->frameFound1->init(fUseDownloadFrame, onUpdateDownload);
    } else {
        closeForm();
    }
} catch (...) {
    platform::showCurrentException();
}

void TUpdaterGUI::updateDownloadStart(TUpdate *update)
try {
    showForm(1);
    TframeDownloadUpdate *frame = form->frameDownloadUpdate1;
    frame->init();
    // The download thread takes the updater's client after this handler.
    fOldHttp = fUpdater->idHttp();
    // The frame shares ownership of its client. Holding a share here keeps the client alive for as
    // long as the updater may use it.
    m_dialogHttp = frame->IdHTTP1();
    fUpdater->setIdHttp(m_dialogHttp.get());
    frame->eventStart(update);
} catch (...) {
    platform::showCurrentException();
}

void TUpdaterGUI::updateProgress(TUpdate *update, TUpdateFile *current, int loaded)
try {
    // Progress that arrives after the dialog is gone is dropped.
    if (form)
        form->frameDownloadUpdate1->eventDownload(update, current, loaded);
} catch (...) {
    platform::showCurrentException();
}

void TUpdaterGUI::updateFinish(TUpdate *update, bool success)
try {
    // The user is being asked whether to cancel: the dialog must not close
    // under the open question. The end is shown once it is answered.
    if (form && !form->closed() && form->frameDownloadUpdate1->asking()) {
        QPointer<TUpdaterGUI> self(this);
        // Through the guarded pointer, the deferred call does nothing when this component is
        // destroyed before the question is answered.
        form->frameDownloadUpdate1->whenAnswered([self, update, success] {
            if (self)
                self->updateFinish(update, success);
        });
        return;
    }
    // The download thread has ended: the dialog's client is free again.
    if (fUpdater && m_dialogHttp && fUpdater->idHttp() == m_dialogHttp.get())
        fUpdater->setIdHttp(fOldHttp);
    m_dialogHttp.reset();
    if (form)
        form->frameDownloadUpdate1->eventFinish(update, success);
    onUpdateDownloaded(update, success);
    closeForm();
} catch (...) {
    platform::showCurrentException();
}

void TUpdaterGUI::showForm(int state)
{
    // A dialog that was closed but is not yet freed is not reused; a new one is made instead.
    if (form && form->closed())
        form = nullptr;
    if (form) {
        form->setState(state, fUpdater);
        return;
    }
    form = new TfrmUpdaterGui(qobject_cast<QWidget *>(parent()));
    // The dialog frees itself when it closes, and the guarded form pointer then turns null by
    // itself.
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setState(state, fUpdater);
    if (fmodal)
        form->showModalNoBlock();
    else
        form->show();
}

void TUpdaterGUI::closeForm()
{
    if (!form)
        return;
    TfrmUpdaterGui *f = form;
    // form is cleared before closing, so any call made while the dialog closes sees no open
    // dialog.
    form = nullptr;
    if (!f->closed())
        f->close();
}
