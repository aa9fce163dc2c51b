/*
 * Checks how byte counts are worded and how the dialog component drives an updater: it takes over
 * the updater's events while connected and gives them back on release, shows the offer page after
 * a search, switches to the download page when the user installs, and asks before a running
 * download is cancelled. The fixture runs a real updater against a loopback server and logs the
 * updater's own handlers and the component's events as short strings, so each test compares what
 * happened and in which order. Downloads are held part-way at a gate so a test can inspect or
 * cancel them while they run, then the gate is opened to let them finish.
 */
#include "loopbackserver.h"
#include "platform/dialogs.h"
#include "platform/httpclient.h"
#include "platform/paths.h"
#include "testsupport.h"
#include "updater/framedownload.h"
#include "updater/framefound.h"
#include "updater/updategui.h"
#include "updater/updaterfrm.h"
#include "updatertestsupport.h"
#include "widgettestsupport.h"

#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace updatertest;
using loopback::LoopbackServer;
using platform::dialogs::ScopedDialogRecorder;
using testsupport::clickThroughWindow;
using testsupport::TempDir;

namespace {

TEST(FormatByteSize, WordsAndRoundsAsTheDialogShows)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 Bytes"},          {-7, "-7 Bytes"},         {4999, "4999 Bytes"},     {5000, "5 KB"},
        {5632, "6 KB"},          {6656, "6 KB"},           {1048575, "1024 KB"},     {1048576, "1,0 MB"},
        {1572864, "1,5 MB"},     {104857599, "100,0 MB"},  {104857600, "100 MB"},    {162529280, "155 MB"},
    };
    for (const auto &[n, text] : cases)
        EXPECT_EQ(formatByteSize(n), QString::fromUtf8(text)) << n;
    // The decimal separator follows the default locale, a point in US English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatByteSize(1572864), QStringLiteral("1.5 MB"));
    // Resets the process-wide locale so later tests are not affected by this one.
    QLocale::setDefault(QLocale::system());
}

// An update component shown by the dialogs, as the main window sets them
// up: the update folder in a temporary folder of the test's own, one server
// on the loopback address, and a window that owns the dialogs. The
// updater's own handlers and the component's events write what they see.
class UpdaterGuiTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // The expected texts below are German, including the decimal comma of sizes and
        // percentages.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        m_oldDir = QDir::currentPath();
        platform::paths::setProgramDir(program.path());
        owner.resize(600, 400);
        owner.show();
        updater = std::make_unique<TUpdater>();
        updater->setAppname(QStringLiteral("taviron"));
        updater->setAutoVersion(vsNone);
        updater->setVersion(QStringLiteral("1.0.4.0"));
        // Tokens are switched off for these tests.
        updater->setUseTokens(false);
        updater->setUrls({server.url(QStringLiteral("/update/"))});
        // The updater's own client, against which tests check that a download on the dialog's
        // client hands it back afterwards.
        updater->setIdHttp(&ownHttp);
        // The updater's own handlers log with "own", the component's with "gui"; bool arguments
        // appear as 1 or 0.
        updater->onUpdateServerFound = [this](TUpdater *, bool s, bool f) { note(QStringLiteral("own found %1 %2").arg(s).arg(f)); };
        updater->onUpdateDownloadStart = [this](TUpdate *) { note(QStringLiteral("own start")); };
        updater->onUpdateProgress = [this](TUpdate *, TUpdateFile *f, int) { note(QStringLiteral("own file ") + f->filename()); };
        updater->onUpdateFinish = [this](TUpdate *, bool s) { note(QStringLiteral("own finish %1").arg(s)); };
        // The component gets the shown owner window as parent for its dialogs.
        gui = std::make_unique<TUpdaterGUI>(&owner);
        gui->setUpdater(updater.get());
        gui->onUpdateSearchFinish = [this](TUpdater *, bool s, bool f) { note(QStringLiteral("gui found %1 %2").arg(s).arg(f)); };
        gui->onUpdateDownload = [this](TUpdate *, bool d) { note(QStringLiteral("gui download %1").arg(d)); };
        gui->onUpdateDownloaded = [this](TUpdate *u, bool s) {
            note(QStringLiteral("gui downloaded %1 %2").arg(s).arg(u->errorString()));
        };
    }

    void TearDown() override
    {
        // Opens the gate first so a server handler still waiting at it can return before anything
        // is torn down.
        release.open();
        // the updater goes first, as in the main window
        updater.reset();
        gui.reset();
        platform::paths::setProgramDir(m_oldDir);
        if (m_oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
        QLocale::setDefault(QLocale::system());
    }

    void note(const QString &e) { events.append(e); }

    // Offers 1.0.5.0 with files of these sizes below /update/files/.
    void offer(const QList<QPair<QString, int>> &files, const QString &message = QStringLiteral("Neu: alles."))
    {
        QByteArray xml = "<?xml version=\"1.0\"?>\n<update version=\"1.0.5.0\"><message>" + message.toUtf8()
                         + "</message><files>";
        int order = 0;
        for (const auto &[name, size] : files) {
            xml += "<file name=\"" + name.toUtf8() + "\" size=\"" + QByteArray::number(size) + "\" order=\""
                   + QByteArray::number(++order) + "\">files/" + name.toUtf8() + "</file>";
            server.serve("/update/files/" + name.toUtf8(), QByteArray(size, 'x'));
        }
        server.serve("/update/", xml + "</files></update>");
    }

    // The file is sent up to `at` bytes, then waits for release.
    void holdFile(const QString &name, int size, int at)
    {
        // The tests call this after offer, with the same size, so the listing and the held body
        // agree.
        server.route("/update/files/" + name.toUtf8(), [this, size, at](const LoopbackServer::Request &) {
            LoopbackServer::Response r;
            r.body = QByteArray(size, 'x');
            r.holdAt = at;
            // The handler blocks on the gate once holdAt bytes are sent, which keeps the download
            // running until the test opens it.
            r.onHold = [this] { release.wait(); };
            return r;
        });
    }

    // Searches in the background while connected, and waits until the
    // dialog shows.
    TfrmUpdaterGui *searchAndShow()
    {
        // Connects first so the component, not the updater's own handler, receives the search
        // result.
        gui->connectUpdater();
        updater->lookforUpdateInBackground();
        // Returns null if runUntil gives up before the search ends with the dialog visible.
        if (!runUntil([&] { return !updater->searchRunning() && gui->dialog() && gui->dialog()->isVisible(); }))
            return nullptr;
        return gui->dialog();
    }

    template <class T = QWidget>
    static T *child(QWidget *w, const char *name)
    {
        // Looks up by object name; null when no such child exists, so text() requires the label to
        // exist.
        return w->findChild<T *>(QString::fromLatin1(name));
    }
    static QString text(QWidget *w, const char *name) { return child<QLabel>(w, name)->text(); }

    // Members are destroyed in reverse order, so the temporary folders outlast the server, the
    // window, the client and the updater.
    TempDir tmp;
    TempDir program;
    // outlives the server, whose handlers may wait at it
    loopback::Gate release;
    LoopbackServer server;
    QWidget owner;
    platform::HttpClient ownHttp;
    std::unique_ptr<TUpdater> updater;
    std::unique_ptr<TUpdaterGUI> gui;
    QStringList events;

private:
    QByteArray m_oldTmp;
    QString m_oldDir;
};

// Connecting twice must not save the component's own handlers as the originals, or releasing would
// leave them installed.
TEST_F(UpdaterGuiTest, ConnectingTwiceKeepsTheUpdatersOwnHandlers)
{
    const TUpdateFound own = updater->onUpdateServerFound;
    const TUpdateDownloadFinish ownFinish = updater->onUpdateFinish;
    gui->connectUpdater();
    EXPECT_TRUE(gui->connected());
    EXPECT_FALSE(updater->onUpdateServerFound == own);
    gui->connectUpdater();
    gui->releaseUpdater();
    EXPECT_FALSE(gui->connected());
    EXPECT_TRUE(updater->onUpdateServerFound == own);
    EXPECT_TRUE(updater->onUpdateFinish == ownFinish);

    // an event that someone else took meanwhile stays theirs
    gui->connectUpdater();
    // A handler set by someone else while connected is not the component's, so release leaves it
    // in place.
    const TUpdateDownloadFinish other = [](TUpdate *, bool) {};
    updater->onUpdateFinish = other;
    gui->releaseUpdater();
    EXPECT_TRUE(updater->onUpdateFinish == other);
    EXPECT_TRUE(updater->onUpdateServerFound == own);

    // without the pages nothing is taken over
    updater->onUpdateFinish = ownFinish;
    // With both pages off there is nothing to drive, so connecting replaces no handler.
    gui->setUseUpdateFoundFrame(false);
    gui->setUseDownloadFrame(false);
    gui->connectUpdater();
    EXPECT_TRUE(updater->onUpdateServerFound == own);
    EXPECT_TRUE(updater->onUpdateFinish == ownFinish);
    gui->releaseUpdater();
    EXPECT_TRUE(updater->onUpdateServerFound == own);

    // autoConnect connects a new updater at once; a change releases the old
    gui->setAutoConnect(true);
    EXPECT_TRUE(gui->connected());
    TUpdater second;
    gui->setUpdater(&second);
    EXPECT_TRUE(gui->connected());
    gui->setUpdater(nullptr);
    EXPECT_FALSE(gui->connected());
}

TEST_F(UpdaterGuiTest, FoundUpdateIsOfferedAndItsDownloadShownThroughTheWindow)
{
    // Holding database.xml at 100 of its 200 bytes keeps the download running, so the download
    // page and its timer can be checked.
    offer({{QStringLiteral("taviron"), 3000}, {QStringLiteral("database.xml"), 200}}, QStringLiteral("Neu: Geister."));
    holdFile(QStringLiteral("database.xml"), 200, 100);
    updater->setAutoDownload(true);
    TfrmUpdaterGui *d = searchAndShow();
    ASSERT_NE(d, nullptr);
    // the user decides, not the automatic download
    EXPECT_FALSE(updater->autoDownload());
    EXPECT_FALSE(updater->downloadRunning());
    EXPECT_EQ(events, QStringList{"gui found 1 1"});
    // The offer page shows the dialog at 408 by 300, while the download page shrinks it to height
    // 217.
    EXPECT_TRUE(d->isModal());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Update - Neue Version gefunden!"));
    EXPECT_EQ(d->width(), 408);
    EXPECT_EQ(d->height(), 300);
    EXPECT_TRUE(d->frameFound1->isVisible());
    EXPECT_FALSE(d->frameDownloadUpdate1->isVisible());
    EXPECT_EQ(text(d, "Label1"), QStringLiteral("Sie können jetzt auf Version 1.0.5.0 aktualisieren. "));
    EXPECT_EQ(child<QPlainTextEdit>(d, "Memo1")->toPlainText(), QStringLiteral("Neu: Geister."));

    clickThroughWindow(child<QPushButton>(d->frameFound1, "BitBtn1"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Update - Download"));
    EXPECT_EQ(d->height(), 217);
    EXPECT_TRUE(d->frameDownloadUpdate1->isVisible());
    EXPECT_FALSE(d->frameFound1->isVisible());
    EXPECT_EQ(text(d->frameDownloadUpdate1, "Label1"), QStringLiteral("Version 1.0.5.0 wird heruntergeladen..."));
    EXPECT_TRUE(d->frameDownloadUpdate1->Timer1->isActive());
    // the download runs on the dialog's client
    EXPECT_EQ(updater->idHttp(), d->frameDownloadUpdate1->IdHTTP1().get());

    QPointer<TfrmUpdaterGui> dialog = d;
    release.open();
    // Opening the gate lets the held file finish; the download then reports success with an empty
    // error text.
    ASSERT_TRUE(runUntil([&] { return !updater->downloadRunning(); }));
    EXPECT_EQ(events, (QStringList{"gui found 1 1", "gui download 1", "gui downloaded 1 "}));
    EXPECT_EQ(updater->idHttp(), &ownHttp);
    EXPECT_TRUE(updater->updatePrepared());
    // The dialog deletes itself later; delivering the deferred deletes lets the QPointer show it
    // is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(gui->dialog(), nullptr);
}

TEST_F(UpdaterGuiTest, FailedSearchShowsTheErrorAndClosesTheDialog)
{
    offer({{QStringLiteral("a.dat"), 10}});
    ASSERT_NE(searchAndShow(), nullptr);
    QPointer<TfrmUpdaterGui> dialog = gui->dialog();

    // The next search now gets the "4 Wartung" reply, which the dialog turns into the error box
    // checked below.
    server.route("/update/", [](const LoopbackServer::Request &) {
        return LoopbackServer::status(200, "OK", "4 Wartung");
    });
    // Records message boxes instead of showing them, so the test can check the error box.
    ScopedDialogRecorder dialogs;
    updater->lookforUpdateInBackground();
    ASSERT_TRUE(runUntil([&] { return !updater->searchRunning(); }));
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Fehler"));
    EXPECT_EQ(dialogs.requests[0].text, QStringLiteral("Update fehlgeschlagen!\r\n4 Wartung"));
    EXPECT_EQ(dialogs.requests[0].type, platform::dialogs::MsgType::Error);
    EXPECT_EQ(dialogs.requests[0].buttons, platform::dialogs::mbOK);
    // A failed search reports 0 for success and 0 for found, and the open offer is closed.
    EXPECT_EQ(events.last(), QStringLiteral("gui found 0 0"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(UpdaterGuiTest, UpToDateClosesAnOpenOffer)
{
    offer({{QStringLiteral("a.dat"), 10}});
    ASSERT_NE(searchAndShow(), nullptr);
    QPointer<TfrmUpdaterGui> dialog = gui->dialog();
    // "1" means nothing newer: the search succeeds but finds nothing, so the open offer is closed.
    server.serve("/update/", "1");
    updater->lookforUpdateInBackground();
    ASSERT_TRUE(runUntil([&] { return !updater->searchRunning(); }));
    EXPECT_EQ(events.last(), QStringLiteral("gui found 1 0"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    // the updater's own handler was not called while connected
    EXPECT_FALSE(events.join(u',').contains(QStringLiteral("own")));
}

TEST_F(UpdaterGuiTest, DecliningAndClosingTheOffer)
{
    offer({{QStringLiteral("a.dat"), 10}});
    struct Case {
        const char *name;
        std::function<void(TfrmUpdaterGui *)> close;
        QStringList events;
    };
    const Case cases[] = {
        {"cancel button", [](TfrmUpdaterGui *d) { clickThroughWindow(child<QPushButton>(d->frameFound1, "BitBtn2")); },
         {"gui found 1 1", "gui download 0"}},
        {"Escape", [](TfrmUpdaterGui *d) { QTest::keyClick(d, Qt::Key_Escape); }, {"gui found 1 1", "gui download 0"}},
        // the close box gives no answer
        {"close box", [](TfrmUpdaterGui *d) { d->close(); }, {"gui found 1 1"}},
    };
    for (const Case &c : cases) {
        // Each case searches again, which the kept update allows, and checks only its own events.
        events.clear();
        TfrmUpdaterGui *d = searchAndShow();
        ASSERT_NE(d, nullptr) << c.name;
        QPointer<TfrmUpdaterGui> dialog = d;
        c.close(d);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << c.name;
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_FALSE(updater->downloadRunning()) << c.name;
        // the update stays for a later download
        EXPECT_NE(updater->update(), nullptr) << c.name;
    }
}

TEST_F(UpdaterGuiTest, EnterInTheChangeTextInstallsOnce)
{
    offer({{QStringLiteral("a.dat"), 10}});
    holdFile(QStringLiteral("a.dat"), 10, 5);
    TfrmUpdaterGui *d = searchAndShow();
    ASSERT_NE(d, nullptr);
    auto *memo = child<QPlainTextEdit>(d, "Memo1");
    // Return in the change text installs: exactly one "gui download 1" follows, and the held file
    // keeps the download on the download page.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(events, (QStringList{"gui found 1 1", "gui download 1"}));
    EXPECT_TRUE(updater->downloadRunning());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Update - Download"));
    release.open();
    ASSERT_TRUE(runUntil([&] { return !updater->downloadRunning(); }));
}

TEST_F(UpdaterGuiTest, WithoutTheDownloadPageInstallClosesAndTheUpdatersHandlersReport)
{
    offer({{QStringLiteral("a.dat"), 10}, {QStringLiteral("b.dat"), 20}});
    // Without the download page, accepting closes the dialog and the updater's own handlers report
    // the progress.
    gui->setUseDownloadFrame(false);
    TfrmUpdaterGui *d = searchAndShow();
    ASSERT_NE(d, nullptr);
    QPointer<TfrmUpdaterGui> dialog = d;
    clickThroughWindow(child<QPushButton>(d->frameFound1, "BitBtn1"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    ASSERT_TRUE(runUntil([&] { return !updater->downloadRunning(); }));
    // Each file is reported once by the updater's own progress handler, in offer order.
    EXPECT_EQ(events, (QStringList{"gui found 1 1", "gui download 1", "own start", "own file a.dat", "own file b.dat",
                                   "own finish 1"}));
    EXPECT_EQ(updater->idHttp(), &ownHttp);
}

TEST_F(UpdaterGuiTest, NonModalDialogShowsAtOnce)
{
    offer({{QStringLiteral("a.dat"), 10}});
    // A non-modal dialog is shown during the synchronous search, so no runUntil is needed.
    gui->setModal(false);
    gui->connectUpdater();
    ASSERT_TRUE(updater->lookforUpdate());
    ASSERT_NE(gui->dialog(), nullptr);
    EXPECT_TRUE(gui->dialog()->isVisible());
    EXPECT_FALSE(gui->dialog()->isModal());
}

// ---- the running download ------------------------------------------------------

class DownloadDialogTest : public UpdaterGuiTest {
public:
    // Offers a small file and a big one that stops after 40000 bytes, and
    // starts the download from the offer; returns once the big file is under
    // way.
    TfrmUpdaterGui *downloadUntilHeld()
    {
        // 1000 bytes first, then 160000 held at 40000, so the figures below combine a finished
        // file and a partial one.
        offer({{QStringLiteral("a.dat"), 1000}, {QStringLiteral("big.dat"), 160000}});
        holdFile(QStringLiteral("big.dat"), 160000, 40000);
        TfrmUpdaterGui *d = searchAndShow();
        if (!d)
            return nullptr;
        // Calls the install handler directly instead of clicking.
        d->frameFound1BitBtn1Click();
        if (!runUntil([&] { return d->frameDownloadUpdate1->work().workPos == 40000; }))
            return nullptr;
        // Refreshes the labels at once instead of waiting for the timer.
        d->frameDownloadUpdate1->Timer1Timer();
        return d;
    }
};

TEST_F(DownloadDialogTest, ShowsTheFileAndTheWholeUpdate)
{
    TfrmUpdaterGui *d = downloadUntilHeld();
    ASSERT_NE(d, nullptr);
    TframeDownloadUpdate *f = d->frameDownloadUpdate1;
    // 40000 of 160000 bytes of the second file, after 1000 of the first
    EXPECT_EQ(text(f, "Label2"), QStringLiteral("39 KB / 156 KB"));
    EXPECT_EQ(text(f, "Label3"), QStringLiteral("40 KB / 157 KB"));
    EXPECT_EQ(text(f, "Label6"), QStringLiteral("big.dat"));
    // 41000 / 16 = 2562 of 161000 / 16 = 10062 steps
    EXPECT_EQ(text(f, "Label4"), QStringLiteral("25,5%"));
    // The file bar counts in ten-thousandths: 40000 of 160000 is 2500 of 10000.
    EXPECT_EQ(child<QProgressBar>(f, "ProgressBar1")->maximum(), 10000);
    EXPECT_EQ(child<QProgressBar>(f, "ProgressBar1")->value(), 2500);
    EXPECT_EQ(child<QProgressBar>(f, "ProgressBar2")->maximum(), 10062);
    EXPECT_EQ(child<QProgressBar>(f, "ProgressBar2")->value(), 2562);
    release.open();
    ASSERT_TRUE(runUntil([&] { return !updater->downloadRunning(); }));
}

TEST_F(DownloadDialogTest, ClosingAsksAndYesCancelsTheDownload)
{
    TfrmUpdaterGui *d = downloadUntilHeld();
    ASSERT_NE(d, nullptr);
    QPointer<TfrmUpdaterGui> dialog = d;
    {
        // Answering No keeps the dialog open and the download running.
        ScopedDialogRecorder no;
        no.answers = {platform::dialogs::mrNo};
        d->close();
        ASSERT_EQ(no.requests.size(), 1);
        EXPECT_EQ(no.requests[0].title, QStringLiteral("Download abbrechen"));
        EXPECT_EQ(no.requests[0].text, QStringLiteral("Download läuft noch. Wirklich abbrechen?"));
        EXPECT_EQ(no.requests[0].buttons, platform::dialogs::mbYesNo);
    }
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(updater->downloadRunning());
    {
        ScopedDialogRecorder yes;
        yes.answers = {platform::dialogs::mrYes};
        d->close();
        EXPECT_EQ(yes.requests.size(), 1);
    }
    ASSERT_TRUE(runUntil([&] { return !updater->downloadRunning(); }));
    // Yes cancels: the download ends unsuccessful with "Abgebrochen.", nothing is prepared, and
    // the updater gets its own client back.
    EXPECT_EQ(events.last(), QStringLiteral("gui downloaded 0 Abgebrochen."));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(updater->idHttp(), &ownHttp);
    EXPECT_FALSE(updater->updatePrepared());
}

TEST_F(DownloadDialogTest, CancelButtonAsksThroughTheWindow)
{
    TfrmUpdaterGui *d = downloadUntilHeld();
    ASSERT_NE(d, nullptr);
    QPointer<TfrmUpdaterGui> dialog = d;
    auto *cancel = child<QPushButton>(d->frameDownloadUpdate1, "BitBtn2");
    ASSERT_TRUE(updater->downloadRunning()) << events.join(u',').toStdString();
    {
        ScopedDialogRecorder no;
        no.answers = {platform::dialogs::mrNo};
        clickThroughWindow(cancel);
        ASSERT_EQ(no.requests.size(), 1) << events.join(u',').toStdString();
    }
    ASSERT_FALSE(dialog.isNull()) << events.join(u',').toStdString();
    // After a No the timer keeps refreshing the display.
    EXPECT_TRUE(d->frameDownloadUpdate1->Timer1->isActive());
    ScopedDialogRecorder yes;
    yes.answers = {platform::dialogs::mrYes};
    // away from the first click, which would make this one a double click
    clickThroughWindow(cancel, QPoint(8, 8));
    EXPECT_EQ(yes.requests.size(), 1);
    // the dialog closes at once (and may be freed already)
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    ASSERT_TRUE(runUntil([&] { return !updater->downloadRunning(); }));
    EXPECT_EQ(events.last(), QStringLiteral("gui downloaded 0 Abgebrochen."));
}

// The download ends while the user is asked whether to cancel it (by the
// cancel button or the close box). The dialog stays under the open question
// and closes once it is answered; the finished download is reported once,
// whatever the answer, and nothing is cancelled any more.
struct LateAnswerCase {
    // Case name for gtest test names and failure output.
    const char *name;
    // True closes through the close box, false clicks the cancel button.
    bool byCloseBox;
    // The answer the intercepted question returns.
    int answer;
};

// Lets gtest print the case by its name instead of its bytes.
std::ostream &operator<<(std::ostream &os, const LateAnswerCase &c)
{
    return os << c.name;
}

class LateAnswerTest : public DownloadDialogTest, public ::testing::WithParamInterface<LateAnswerCase> {};

TEST_P(LateAnswerTest, DownloadEndingUnderTheCancelQuestion)
{
    TfrmUpdaterGui *d = downloadUntilHeld();
    ASSERT_NE(d, nullptr);
    QPointer<TfrmUpdaterGui> dialog = d;
    int asked = 0;
    bool shownUnderTheQuestion = false;
    // While the question is open the interceptor releases the gate, lets the download finish,
    // delivers posted events and records whether the dialog is still visible, then gives the
    // case's answer.
    const auto previous = platform::dialogs::setInterceptor([&](const platform::dialogs::Request &r) {
        ++asked;
        EXPECT_EQ(r.title, QStringLiteral("Download abbrechen"));
        release.open();
        runUntil([&] { return !updater->downloadRunning(); });
        QCoreApplication::sendPostedEvents();
        shownUnderTheQuestion = !dialog.isNull() && dialog->isVisible();
        return GetParam().answer;
    });
    if (GetParam().byCloseBox)
        d->close();
    else
        clickThroughWindow(child<QPushButton>(d->frameDownloadUpdate1, "BitBtn2"));
    // setInterceptor returned the previous interceptor, which is put back here.
    platform::dialogs::setInterceptor(previous);

    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(shownUnderTheQuestion);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    // Exactly one successful report, whether the answer was Yes or No.
    EXPECT_EQ(events.filter(QStringLiteral("gui downloaded")), QStringList{QStringLiteral("gui downloaded 1 ")});
    EXPECT_TRUE(updater->updatePrepared());
    EXPECT_EQ(updater->idHttp(), &ownHttp);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

INSTANTIATE_TEST_SUITE_P(UpdaterGui, LateAnswerTest,
                         ::testing::Values(LateAnswerCase{"CancelButtonNo", false, platform::dialogs::mrNo},
                                           LateAnswerCase{"CancelButtonYes", false, platform::dialogs::mrYes},
                                           LateAnswerCase{"CloseBoxNo", true, platform::dialogs::mrNo},
                                           LateAnswerCase{"CloseBoxYes", true, platform::dialogs::mrYes}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DownloadDialogTest, AfterTheDownloadClosingAsksNothing)
{
    offer({{QStringLiteral("a.dat"), 10}});
    ASSERT_TRUE(updater->lookforUpdate());
    // A standalone download frame driven by direct calls instead of a real download.
    TframeDownloadUpdate f;
    f.setUpdater(updater.get());
    f.init();
    // Before any download starts, closing asks nothing.
    EXPECT_TRUE(f.closeQuery());
    f.eventStart(updater->update());
    EXPECT_TRUE(f.Timer1->isActive());
    EXPECT_TRUE(f.Timer2->isActive());
    // After a successful finish, closing again needs no question, as the empty recorder shows.
    f.eventFinish(updater->update(), true);
    ScopedDialogRecorder none;
    EXPECT_TRUE(f.closeQuery());
    EXPECT_TRUE(none.requests.isEmpty());
}

TEST_F(DownloadDialogTest, DisplayAndSpeedFromTheTransfersNumbers)
{
    offer({{QStringLiteral("a.dat"), 100}, {QStringLiteral("b.dat"), 409600}});
    ASSERT_TRUE(updater->lookforUpdate());
    TUpdate *u = updater->update();
    TframeDownloadUpdate f;
    f.setUpdater(updater.get());
    f.init();
    f.eventStart(u);
    // The frame's own client; its work calls feed the numbers the timers read.
    platform::HttpClient &http = *f.IdHTTP1();

    f.eventDownload(u, u->files()[0].get(), 0);
    http.onWorkBegin(100);
    http.onWork(100);
    // Timer2Timer samples the speed and Timer1Timer shows it; 200 bytes/s is below half a KB/s, so
    // it reads 0.
    f.Timer2Timer();
    f.Timer1Timer();
    EXPECT_EQ(text(&f, "Label2"), QStringLiteral("100 Bytes / 100 Bytes"));
    EXPECT_EQ(text(&f, "Label5"), QStringLiteral("0 KB/s")); // 200 bytes/s

    // the second file starts: the speed does not go below nothing
    f.eventDownload(u, u->files()[1].get(), 1);
    f.Timer2Timer();
    f.Timer1Timer();
    EXPECT_EQ(text(&f, "Label5"), QStringLiteral("0 KB/s"));
    http.onWorkBegin(409600);
    // 100 + 51200 bytes done of 409700 gives "50 KB / 400 KB" for the whole update, and 51200 per
    // 500 ms is 102400 bytes/s, which is 100 KB/s.
    http.onWork(51200);
    f.Timer2Timer(); // 51200 bytes in 500 ms
    f.Timer1Timer();
    EXPECT_EQ(text(&f, "Label5"), QStringLiteral("100 KB/s"));
    EXPECT_EQ(text(&f, "Label3"), QStringLiteral("50 KB / 400 KB"));
    EXPECT_EQ(text(&f, "Label6"), QStringLiteral("b.dat"));
    // Only 2560 more bytes in the next sample: 5120 bytes/s, shown as 5 KB/s.
    http.onWork(51200 + 2560);
    f.Timer2Timer();
    f.Timer1Timer();
    EXPECT_EQ(text(&f, "Label5"), QStringLiteral("5 KB/s"));

    // a transfer without an announced size shows no figures
    http.onWorkBegin(0);
    f.Timer1Timer();
    EXPECT_EQ(text(&f, "Label2"), QString());
    EXPECT_EQ(child<QProgressBar>(&f, "ProgressBar2")->value(), 0);
}

TEST_F(DownloadDialogTest, TinyUpdateHasAPercentage)
{
    offer({{QStringLiteral("a.dat"), 10}});
    ASSERT_TRUE(updater->lookforUpdate());
    TUpdate *u = updater->update();
    TframeDownloadUpdate f;
    f.setUpdater(updater.get());
    f.eventStart(u);
    f.eventDownload(u, u->files()[0].get(), 0);
    // 5 of 10 bytes gives "50,0%" from the bytes, while 10 / 16 steps would be 0, so the
    // whole-update bar gets maximum 1 instead.
    f.IdHTTP1()->onWorkBegin(10);
    f.IdHTTP1()->onWork(5);
    f.Timer1Timer();
    EXPECT_EQ(text(&f, "Label4"), QStringLiteral("50,0%"));
    EXPECT_EQ(child<QProgressBar>(&f, "ProgressBar2")->maximum(), 1);
}

} // namespace
