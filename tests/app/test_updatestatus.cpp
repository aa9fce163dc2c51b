/*
 * Drives the main window TForm1 and its updater against a LoopbackServer on the loopback address,
 * and checks what the user sees: the status bar's panels, the progress bar, the update button, the
 * TmHidebar and TmUpdateInvoke timers, the dialogs the fixture records and the shell calls that
 * hand over to the update program. Before each test the fixture writes a cfg.ini of version
 * 1.0.4.0. A test arranges the server's answers with offer, holdFile or route, builds the window
 * with create, and then fires the search timer or clicks. Handlers that hold a transfer wait at
 * the release gate, which TearDown opens before the window goes. The parameterised suites reuse
 * this fixture, and the last tests fill the update folder before create so that the checks made
 * while the window is built act on it.
 */
#include "apptest.h"

#include "../updater/updatertestsupport.h"
#include "app/mainwindow.h"
#include "app/statusbar.h"
#include "components/pngspeedbutton.h"
#include "loopbackserver.h"
#include "platform/inifile.h"
#include "platform/netmodule.h"
#include "platform/versioninfo.h"
#include "updater/framedownload.h"
#include "updater/framefound.h"
#include "updater/updategui.h"
#include "updater/updaterfrm.h"
#include "updater/updater.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace apptest;
using namespace platform;
using namespace updatertest;
using testsupport::clickThroughWindow;
using loopback::LoopbackServer;

namespace {

// The text of the error shown when an update's signature does not verify, as the recorded dialog
// texts give it (title, " | ", text). It is expected at install time and at start, and must not
// appear when some other check fails first.
const QString kBadSignature = QStringLiteral("Update | Ein Update wurde gelöscht, da es nicht gültig signiert war. ");

// The main window of a program of version 1.0.4.0 whose updater asks a
// server on the loopback address and verifies with the tests' keys.
class UpdateStatusTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Tests that need an unreadable version write cfg.ini again before create, because the
        // window reads the version while it is built.
        m_prog.write(QStringLiteral("cfg.ini"), "[VERSION]\r\nversion=1.0.4.0\r\n");
    }
    void TearDown() override
    {
        // Opened first, so any handler still waiting at the gate (a held file, or a search answer
        // that waits) can return before the window and its updater are destroyed.
        release.open();
        // The window goes before AppTest::TearDown, so it is destroyed before the base fixture's
        // own cleanup runs.
        w.reset();
        AppTest::TearDown();
    }

    // In these tests, mode 0 downloads after the timer's search with no offer dialog, mode 1 shows
    // results in dialogs, and mode 2 shows the offer dialog after a search by hand.
    TForm1 &create(int mode, const QStringList &params = {})
    {
        // Set before the window is constructed, because the constructor already arms
        // TmUpdateInvoke and runs the start-up update checks.
        options->updateMode = std::uint8_t(mode);
        w = std::make_unique<TForm1>(params);
        // The URL and key are set only after construction, so the checks run inside the
        // constructor use the build's own key (see PreparedUpdateIsHandedOverAtStart).
        w->updater()->setUrls({server.url(QStringLiteral("/update/"))});
        w->updater()->setVerificationKey(keys().getKey());
        w->show();
        // Lets the events posted by show run, so visibility and enabled states are settled before
        // the test looks at them.
        QCoreApplication::processEvents();
        return *w;
    }

    // Offers 1.0.5.0 with the files below /update/files/.
    void offer(const QList<ServedFile> &files)
    {
        server.serve("/update/", description(QStringLiteral("1.0.5.0"), files));
        for (const ServedFile &f : files)
            server.serve("/update/files/" + f.name.toUtf8(), f.content);
    }
    // Three files of 100, 200 and 300 bytes and the update program.
    void offerThree()
    {
        // The sizes add up to 100 + 200 + 300 + 0 = 600, which is the progress maximum, and the
        // four entries give the "von 4" in the status texts.
        offer({{QStringLiteral("a.dat"), QByteArray(100, 'a')},
               {QStringLiteral("b.dat"), QByteArray(200, 'b')},
               {QStringLiteral("c.dat"), QByteArray(300, 'c')},
               {QStringLiteral("updater.exe"), QByteArray(0, 'u'), true}});
    }
    // The file is sent up to `at` bytes, then waits for release.
    void holdFile(const QByteArray &name, const QByteArray &content, int at)
    {
        // The response sends `at` bytes and then runs onHold, which blocks at release until the
        // test opens it. For example, b.dat held at 100 of 200 bytes leaves the progress at 100
        // (a.dat) + 100 = 200.
        server.route("/update/files/" + name, [this, content, at](const LoopbackServer::Request &) {
            LoopbackServer::Response r;
            r.body = content;
            r.holdAt = at;
            r.onHold = [this] { release.wait(); };
            return r;
        });
    }

    TStatusBar *bar() const { return w->findChild<TStatusBar *>(QStringLiteral("StatusBar1")); }
    // Panel 2 holds the status text. Panel 0 shows the offered version pair, as
    // AutomaticDownloadShowsEachFileAndTheProgress shows.
    QString status() const { return bar()->panelText(2); }
    QProgressBar *progress() const { return w->findChild<QProgressBar *>(QStringLiteral("ProgressBar1")); }
    TPngSpeedButton *updateButton() const { return w->findChild<TPngSpeedButton *>(QStringLiteral("PngSpeedButton2")); }
    QTimer *timer(const char *name) const { return w->findChild<QTimer *>(QString::fromLatin1(name)); }
    TUpdater *updater() const { return w->updater(); }
    // Null while no updater dialog exists, so dialogShown checks the pointer before it asks
    // isVisible.
    TfrmUpdaterGui *dialog() const { return w->updaterGui()->dialog(); }
    // True only when neither a search nor a download runs. Most waits use it to know that the
    // updater has finished.
    bool idle() const { return !updater()->searchRunning() && !updater()->downloadRunning(); }
    bool dialogShown() const { return dialog() && dialog()->isVisible(); }
    // Compares the path alone, without the query, so it counts how often a resource was fetched.
    // Tests use it to prove that a second start sent no second search.
    int requestsFor(const QByteArray &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }
    // Runs the search the timer starts.
    void timerFires() { QMetaObject::invokeMethod(timer("TmUpdateInvoke"), "timeout"); }
    // The update folder under the fixture's temporary folder. The start-up tests build a prepared
    // update here before create.
    QString updateDir() const { return m_tmp.path() + QStringLiteral("taviron-update/"); }

    // outlives the server, whose handlers may wait at it
    loopback::Gate release;
    // Declared after release, so it is destroyed before the gate its handlers may be waiting at.
    LoopbackServer server;
    std::unique_ptr<TForm1> w;
};

TEST_F(UpdateStatusTest, SearchByHandWhenUpToDate)
{
    // Holds the up-to-date answer "1" at the gate, so the search stays running while the test
    // looks at the bar in its connecting state.
    server.route("/update/", [this](const LoopbackServer::Request &) {
        release.wait();
        return LoopbackServer::status(200, "OK", "1");
    });
    bool asked = false;
    // Set once the request reaches the server, which is the point where the bar must already show
    // "Verbinden mit".
    QObject::connect(&server, &LoopbackServer::requestArrived, [&](const QByteArray &) { asked = true; });
    create(2);
    // The bar stays hidden until a search begins.
    EXPECT_FALSE(bar()->isVisible());
    clickThroughWindow(updateButton());
    ASSERT_TRUE(runUntil([&] { return asked; }));
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_FALSE(progress()->isVisible());
    EXPECT_FALSE(updateButton()->isEnabled());
    EXPECT_EQ(status(), QStringLiteral("Suche nach neuen Versionen...  Verbinden mit ") + server.url("/update/"));
    // another start while the search runs does nothing
    timerFires();
    release.open();
    ASSERT_TRUE(runUntil([&] { return idle(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsFor("/update/"), 1);
    EXPECT_EQ(status(), QStringLiteral("Ihre Version ist aktuell!"));
    EXPECT_TRUE(updateButton()->isEnabled());
    // After a result the bar hides itself after 10 s unless the user clicks it first.
    EXPECT_TRUE(timer("TmHidebar")->isActive());
    EXPECT_EQ(timer("TmHidebar")->interval(), 10000);
    // Up to date in mode 2 shows no dialog, only the status text.
    EXPECT_EQ(dialog(), nullptr);

    // a click hides the bar at once
    clickThroughWindow(bar());
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(timer("TmHidebar")->isActive());
}

TEST_F(UpdateStatusTest, UnreachableServerIsReportedAndTheBarHidesLater)
{
    create(1);
    // Nothing listens on port 1 of the loopback address, so the connection is refused at once
    // rather than timing out.
    updater()->setUrls({QStringLiteral("http://127.0.0.1:1/update/")});
    expectDialogs();
    // a search by hand: the dialogs show the result
    clickThroughWindow(updateButton());
    ASSERT_TRUE(runUntil([&] { return idle(); }));
    EXPECT_TRUE(status().startsWith(QStringLiteral("Fehler beim Verbinden. Connection refused"))) << status().toStdString();
    // A search started by hand reports its failure in a box as well as in the status bar.
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    EXPECT_EQ(m_dialogs->requests[0].title, QStringLiteral("Fehler"));
    EXPECT_TRUE(m_dialogs->requests[0].text.startsWith(QStringLiteral("Update fehlgeschlagen!\r\nConnection refused")));
    EXPECT_TRUE(updateButton()->isEnabled());
    ASSERT_TRUE(timer("TmHidebar")->isActive());
    // Fires the hide timer directly instead of waiting its 10 s.
    QMetaObject::invokeMethod(timer("TmHidebar"), "timeout");
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_FALSE(timer("TmHidebar")->isActive());
}

TEST_F(UpdateStatusTest, ClosingTheUpdatersDialogsArmsNoSearch)
{
    create(1);
    QTimer *invoke = timer("TmUpdateInvoke");
    // Stopped first, so that any later activity can only come from closing the dialogs below.
    invoke->stop();
    {
        // a message box of the updater (its error, the install question)
        updater::MessageScope own;
        QDialog box(w.get());
        // Rejects the dialog as soon as it is modal, so exec returns without a user.
        WhenModal close([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
        box.exec();
    }
    // Lets the window react to the dialog that closed over it before the timer is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(invoke->isActive());

    // the update dialog
    auto *d = new TfrmUpdaterGui(w.get());
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Puts the updater form into its state 1 with this updater before it is shown and closed.
    d->setState(1, updater());
    d->show();
    d->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(invoke->isActive());

    // any other dialog still does
    QDialog other(w.get());
    WhenModal close([](QWidget *dlg) { static_cast<QDialog *>(dlg)->reject(); });
    // A plain dialog of the program; closing it arms TmUpdateInvoke, which is the behaviour the
    // first two cases must not trigger.
    other.exec();
    QCoreApplication::processEvents();
    EXPECT_TRUE(invoke->isActive());
}

TEST_F(UpdateStatusTest, AutomaticDownloadShowsEachFileAndTheProgress)
{
    offerThree();
    holdFile("b.dat", QByteArray(200, 'b'), 100);
    QStringList texts;
    QList<int> positions;
    // Records the status at the moment each file request arrives, which shows which file label was
    // on the bar when each download began.
    QObject::connect(&server, &LoopbackServer::requestArrived, [&](const QByteArray &target) {
        if (target.startsWith("/update/files/"))
            texts.append(status());
    });
    create(0);
    expectDialogs();
    // The install question is answered No, so the update stays prepared for the second half of the
    // test.
    m_dialogs->answers = {dialogs::mrNo};
    timerFires();
    // b.dat has been asked for and its first 100 bytes have arrived: 100 (a.dat) + 100 = 200.
    ASSERT_TRUE(runUntil([&] { return requestsFor("/update/files/b.dat") == 1 && progress()->value() == 200; }));
    // halfway through the second file
    EXPECT_EQ(progress()->maximum(), 600);
    EXPECT_TRUE(progress()->isVisible());
    // Panel 0 holds the version pair, panel 1 is empty, and panel 2 holds the file in progress.
    EXPECT_EQ(bar()->property("panelTexts").toStringList(),
              (QStringList{"1.0.4.0 => 1.0.5.0", QString(), "Lade Datei 2 von 4: b.dat"}));
    // Mode 0 downloads without a dialog.
    EXPECT_EQ(dialog(), nullptr);
    release.open();
    // Waits for the install question as well as idle, since the question follows the end of the
    // download.
    ASSERT_TRUE(runUntil([&] { return idle() && !m_dialogs->requests.isEmpty(); }));
    EXPECT_EQ(texts, (QStringList{"Lade Datei 1 von 4: a.dat", "Lade Datei 2 von 4: b.dat", "Lade Datei 3 von 4: c.dat",
                                  "Lade Datei 4 von 4: updater.exe"}));
    EXPECT_EQ(progress()->value(), 600);
    EXPECT_EQ(status(), QStringLiteral("Version 1.0.5.0 steht zur Installation bereit!"));
    EXPECT_EQ(dialogTexts(), QStringList{"Update | Möchten Sie die Anwendung beenden, um Version 1.0.5.0 jetzt zu "
                                         "installieren?"});
    EXPECT_EQ(m_dialogs->requests[0].type, dialogs::MsgType::Confirmation);
    EXPECT_EQ(m_dialogs->requests[0].buttons, dialogs::mbYesNo);
    // No: the update stays prepared, and the bar with it
    EXPECT_TRUE(updater()->updatePrepared());
    EXPECT_TRUE(m_shell.calls.isEmpty());
    EXPECT_FALSE(terminateRequested());
    EXPECT_FALSE(timer("TmHidebar")->isActive());
    // The update button stays disabled and the bar stays up while an update is prepared, so a
    // click on the bar is the way to install it.
    EXPECT_FALSE(updateButton()->isEnabled());

    // a click asks again; Yes hands over to the update program
    m_dialogs->answers = {dialogs::mrYes};
    // A click on the bar asks again, and Yes starts the prepared updater.exe with the path of
    // updateconfig.ini as its only argument, then asks the program to end.
    clickThroughWindow(bar());
    EXPECT_EQ(m_dialogs->requests.size(), 2);
    ASSERT_EQ(m_shell.calls.size(), 1);
    EXPECT_EQ(m_shell.calls[0].program, updateDir() + QStringLiteral("updater.exe"));
    EXPECT_EQ(m_shell.calls[0].args, QStringList{updateDir() + QStringLiteral("updateconfig.ini")});
    EXPECT_TRUE(terminateRequested());
}

TEST_F(UpdateStatusTest, InstallWithABadSignatureDeletesTheUpdate)
{
    // a file whose token names the right version but does not verify
    const QByteArray b(200, 'b');
    offer({{QStringLiteral("a.dat"), QByteArray(100, 'a')},
           {QStringLiteral("b.dat"), b, false, tokenFor("anders", {1, 0, 5, 0})},
           {QStringLiteral("updater.exe"), QByteArray(0, 'u'), true}});
    create(0);
    expectDialogs();
    m_dialogs->answers = {dialogs::mrYes};
    timerFires();
    // Two dialogs are expected: the install question (answered Yes) and then the signature error.
    ASSERT_TRUE(runUntil([&] { return idle() && m_dialogs->requests.size() == 2; }));
    EXPECT_EQ(dialogTexts().last(), kBadSignature);
    EXPECT_FALSE(updater()->updatePrepared());
    EXPECT_TRUE(m_shell.calls.isEmpty());
    EXPECT_FALSE(terminateRequested());
}

// An update whose files the publisher signed for the running version but
// whose description offers a later one is neither offered nor downloaded:
// the search fails as for any description that is not validly signed.
TEST_F(UpdateStatusTest, UpdateOfAnOlderSignatureIsNotOffered)
{
    QList<ServedFile> files = {{QStringLiteral("a.dat"), QByteArray(100, 'a')},
                               {QStringLiteral("updater.exe"), QByteArray(10, 'u'), true}};
    for (ServedFile &f : files)
        f.token = tokenFor(f.content, {1, 0, 4, 0});
    server.serve("/update/", description(QStringLiteral("9.0.0.0"), files, QStringLiteral("Neu."),
                                         listFor(QStringLiteral("1.0.4.0"), files)));
    create(0);
    timerFires();
    ASSERT_TRUE(runUntil([&] { return idle(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(status(), QStringLiteral("Fehler beim Verbinden. Update invalid / not signed!"));
    // no offer of "1.0.4.0 => 9.0.0.0"
    EXPECT_FALSE(bar()->panelText(0).contains(QStringLiteral("=>"))) << bar()->panelText(0).toStdString();
    EXPECT_EQ(requestsFor("/update/"), 1);
    // One request in total: no file was fetched after the description failed its check.
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(updater()->updatePrepared());
    EXPECT_TRUE(updateButton()->isEnabled());
}

TEST_F(UpdateStatusTest, FailedStartOfTheUpdateProgramIsReported)
{
    offerThree();
    create(0);
    expectDialogs();
    m_dialogs->answers = {dialogs::mrYes};
    // The recorded shell reports that the start of the update program failed.
    m_shell.result = false;
    timerFires();
    ASSERT_TRUE(runUntil([&] { return idle() && m_dialogs->requests.size() == 2; }));
    // The error has an empty title. The update stays prepared for another try.
    EXPECT_EQ(dialogTexts().last(), QStringLiteral(" | Update fehlerhaft. updater.exe fehlt!"));
    EXPECT_EQ(m_dialogs->requests.last().type, dialogs::MsgType::Error);
    EXPECT_TRUE(updater()->updatePrepared());
    EXPECT_FALSE(terminateRequested());
}

// For its lifetime the network module makes no objects, as one out of
// memory would; afterwards the module of the program folder is back.
struct ModuleMakesNothing {
    ModuleMakesNothing()
    {
        // Both factories return null, and the test expects the updater to report that as out of
        // memory.
        platform::netmodule::useLinked({.newTransfer = [] { return static_cast<netapi::HttpTransfer *>(nullptr); },
                                        .newSigner = [] { return static_cast<netapi::Signer *>(nullptr); }});
    }
    ~ModuleMakesNothing()
    {
        // Loads the module from the folder of the running test executable, so it has to lie next
        // to the test binary.
        platform::netmodule::useLinked(platform::netmodule::load(QCoreApplication::applicationDirPath() + u'/'
                                                                 + platform::netmodule::fileName()));
    }
};

TEST_F(UpdateStatusTest, AnInstallThatCannotCheckTheUpdateSaysWhyAndKeepsIt)
{
    offerThree();
    create(0);
    expectDialogs();
    m_dialogs->answers = {dialogs::mrNo};
    timerFires();
    ASSERT_TRUE(runUntil([&] { return idle() && !m_dialogs->requests.isEmpty(); }));
    // The update has been downloaded and declined once, so the click below goes straight to the
    // install question.
    ASSERT_TRUE(updater()->updatePrepared());

    {
        // The scope ends before the checks, so the working module is back before the second click.
        ModuleMakesNothing broken;
        m_dialogs->answers = {dialogs::mrYes};
        clickThroughWindow(bar());
    }
    // the question, then what failed
    ASSERT_EQ(m_dialogs->requests.size(), 3);
    // The third dialog: the first question (No), the second question (Yes), and then this error.
    EXPECT_EQ(dialogTexts().last(), QStringLiteral(" | Update fehlerhaft. Kein Speicher mehr frei."));
    EXPECT_EQ(m_dialogs->requests.last().type, dialogs::MsgType::Error);
    EXPECT_TRUE(updater()->updatePrepared());
    EXPECT_TRUE(m_shell.calls.isEmpty());
    EXPECT_FALSE(terminateRequested());

    // with the module working again the same update is handed over
    m_dialogs->answers = {dialogs::mrYes};
    // The same prepared update, with no new download, is now handed over.
    clickThroughWindow(bar());
    ASSERT_EQ(m_shell.calls.size(), 1);
    EXPECT_EQ(m_shell.calls[0].program, updateDir() + QStringLiteral("updater.exe"));
    EXPECT_TRUE(terminateRequested());
}

TEST_F(UpdateStatusTest, DeclinedOfferIsDownloadedByAClickOnTheBar)
{
    offerThree();
    // The download waits in its last file until the dialog was seen.
    holdFile("c.dat", QByteArray(300, 'c'), 150);
    create(2);
    clickThroughWindow(updateButton());
    ASSERT_TRUE(runUntil([&] { return idle() && dialogShown(); }));
    EXPECT_EQ(status(), QStringLiteral("Es existiert eine neuere Version!"));
    EXPECT_FALSE(updateButton()->isEnabled());
    QPointer<TfrmUpdaterGui> offered = dialog();
    // BitBtn2 of the offer frame declines the offer, and the dialog then deletes itself later.
    clickThroughWindow(offered->frameFound1->findChild<QPushButton *>(QStringLiteral("BitBtn2")));
    // Runs the pending deferred deletions so the declined dialog is really gone and the QPointer
    // is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(offered.isNull());
    EXPECT_TRUE(updateButton()->isEnabled());
    EXPECT_TRUE(timer("TmHidebar")->isActive());
    EXPECT_EQ(status(), QStringLiteral("Es existiert eine neuere Version!"));
    // Declining arms no new automatic search.
    EXPECT_FALSE(timer("TmUpdateInvoke")->isActive());

    expectDialogs();
    m_dialogs->answers = {dialogs::mrNo};
    // The bar still says that a newer version exists, so a click on it starts the download and
    // stops the hide timer.
    clickThroughWindow(bar());
    EXPECT_FALSE(timer("TmHidebar")->isActive());
    EXPECT_TRUE(updater()->downloadRunning());
    ASSERT_TRUE(runUntil([&] { return dialogShown(); }));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Update - Download"));
    release.open();
    ASSERT_TRUE(runUntil([&] { return idle(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(status(), QStringLiteral("Version 1.0.5.0 steht zur Installation bereit!"));
    // asked once
    EXPECT_EQ(dialogTexts().size(), 1);
    // After the download the dialog layer has let go of the updater, while the updater keeps its
    // HTTP object.
    EXPECT_FALSE(w->updaterGui()->connected());
    EXPECT_NE(updater()->idHttp(), nullptr);
    // Deletes the download dialog the same way as the offer dialog above.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(UpdateStatusTest, OfferClosedWithTheCloseBoxCountsAsDeclined)
{
    offerThree();
    create(2);
    // Clicks the button directly, without clickThroughWindow.
    updateButton()->click();
    ASSERT_TRUE(runUntil([&] { return idle() && dialogShown(); }));
    // Closing with the close box has the same effect as declining: nothing is downloaded and the
    // button works again.
    dialog()->close();
    EXPECT_TRUE(updateButton()->isEnabled());
    EXPECT_TRUE(timer("TmHidebar")->isActive());
    EXPECT_FALSE(updater()->downloadRunning());
}

TEST_F(UpdateStatusTest, FailedDownloadIsReported)
{
    offerThree();
    // Five bytes where the description announced 200.
    server.serve("/update/files/b.dat", "short");
    create(0);
    timerFires();
    // Waits for the status as well as idle, since only the text that begins with "Download"
    // reports the end of the download.
    ASSERT_TRUE(runUntil([&] { return idle() && status().startsWith(QStringLiteral("Download")); }));
    EXPECT_EQ(status(), QStringLiteral("Download fehlgeschlagen. Downloaded file has a wrong size!"));
    EXPECT_TRUE(updateButton()->isEnabled());
    EXPECT_TRUE(timer("TmHidebar")->isActive());
    EXPECT_FALSE(updater()->updatePrepared());
}

// ---- servers that never answer, stall or send without end ----------------------

struct StalledServerCase {
    const char *name;
    std::function<void(UpdateStatusTest &)> arrange;
    // Set on the updater after create and before the search starts.
    TUpdateLimits limits;
    // Compared as a prefix, so messages that end with system text or a folder path still match.
    QString status; // what the status bar says, or begins with
};

std::ostream &operator<<(std::ostream &os, const StalledServerCase &c)
{
    return os << c.name;
}

// The using declarations make the protected helpers public, so the case lambdas (free functions
// that receive the fixture) can reach them after a cast to this class.
class StalledServerTest : public UpdateStatusTest, public ::testing::WithParamInterface<StalledServerCase> {
public:
    using UpdateStatusTest::holdFile;
    using UpdateStatusTest::offer;
    using UpdateStatusTest::offerThree;
    using UpdateStatusTest::release;
    using UpdateStatusTest::server;
};

// The automatic search and download end within their time-outs, deadlines
// and bounds, the status bar says why, the update button works again, and
// nothing is left prepared, nor any part of the file that failed.
TEST_P(StalledServerTest, SearchOrDownloadEndsAndTheButtonIsEnabledAgain)
{
    const StalledServerCase &c = GetParam();
    // Runs before create, so the server's routes are in place before the window can search.
    c.arrange(*this);
    create(0);
    // The limits can only be set after create, because create builds the updater.
    updater()->setLimits(c.limits);
    timerFires();
    EXPECT_FALSE(updateButton()->isEnabled());
    ASSERT_TRUE(runUntil([&] { return idle() && updateButton()->isEnabled(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(status().startsWith(c.status)) << status().toStdString();
    EXPECT_TRUE(bar()->isVisible());
    EXPECT_TRUE(timer("TmHidebar")->isActive());
    EXPECT_FALSE(updater()->updatePrepared());
    EXPECT_EQ(dialog(), nullptr);
    // The partial file that failed is removed.
    EXPECT_FALSE(QFileInfo::exists(updateDir() + QStringLiteral("b.dat")));
    // a file that came whole before stays for the next try
    if (requestsFor("/update/files/b.dat") > 0) {
        EXPECT_EQ(QFileInfo(updateDir() + QStringLiteral("a.dat")).size(), 100);
    }
}

TUpdateLimits shortWait(bool search)
{
    // Only the chosen idle time-out becomes 300 ms; all other limits keep their defaults.
    TUpdateLimits l;
    (search ? l.searchIdleTimeout : l.downloadIdleTimeout) = 300;
    return l;
}

// One byte every 200 ms, each long before the idle time-out of the case.
LoopbackServer::Response drip(const QByteArray &body)
{
    // A 1000-byte body would take 200 s at this rate, and 200 bytes would take 40 s, so only a
    // deadline or a rate bound can end the transfer.
    LoopbackServer::Response r;
    r.body = body;
    r.bytesPerSecond = 5;
    return r;
}

LoopbackServer::Response endlessAnswer()
{
    // 65536 bytes with no announced length and no end, so only a size bound or the announced file
    // size stops the client.
    LoopbackServer::Response r;
    r.body = QByteArray(65536, '<');
    r.endless = true;
    r.noLength = true;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    UpdateStatus, StalledServerTest,
    ::testing::Values(
        StalledServerCase{"SearchServerNeverAnswers",
                          [](UpdateStatusTest &t) {
                              // The handler waits at the gate, which stays closed until TearDown,
                              // so only the 300 ms search idle time-out ends the search.
                              auto &s = static_cast<StalledServerTest &>(t);
                              s.server.route("/update/", [&s](const LoopbackServer::Request &) {
                                  s.release.wait();
                                  return LoopbackServer::status(200, "OK", "1");
                              });
                          },
                          shortWait(true),
                          QStringLiteral("Fehler beim Verbinden. Zeitüberschreitung: Der Server sendet keine Daten.")},
        StalledServerCase{"SearchAnswerWithoutEnd",
                          [](UpdateStatusTest &t) {
                              // The bound of 1 << 20 = 1048576 bytes ends the search; the answer
                              // has no length to check against.
                              static_cast<StalledServerTest &>(t).server.route(
                                  "/update/", [](const LoopbackServer::Request &) { return endlessAnswer(); });
                          },
                          TUpdateLimits{.maxAnswerSize = 1 << 20},
                          QStringLiteral("Fehler beim Verbinden. Die Antwort des Servers ist länger als erwartet.")},
        StalledServerCase{
            "DownloadStallsInAFile",
            [](UpdateStatusTest &t) {
                auto &s = static_cast<StalledServerTest &>(t);
                s.offerThree();
                // b.dat stops at 100 of 200 bytes, and the 300 ms download idle time-out ends the
                // download.
                s.holdFile("b.dat", QByteArray(200, 'b'), 100);
            },
            shortWait(false),
            QStringLiteral("Download fehlgeschlagen. Zeitüberschreitung: Der Server sendet keine Daten.")},
        StalledServerCase{
            "FileWithoutEnd",
            [](UpdateStatusTest &t) {
                auto &s = static_cast<StalledServerTest &>(t);
                s.offerThree();
                // With default limits, the stream that keeps going past the announced 200 bytes is
                // reported as a file of the wrong size.
                s.server.route("/update/files/b.dat", [](const LoopbackServer::Request &) { return endlessAnswer(); });
            },
            TUpdateLimits{}, QStringLiteral("Download fehlgeschlagen. Downloaded file has a wrong size!")},
        StalledServerCase{
            "SearchAnswerDrips",
            [](UpdateStatusTest &t) {
                // The idle time-out of 3000 ms is far above the 200 ms gap between bytes, so the
                // 1500 ms deadline is what ends the search.
                static_cast<StalledServerTest &>(t).server.route(
                    "/update/", [](const LoopbackServer::Request &) { return drip(QByteArray(1000, '1')); });
            },
            TUpdateLimits{.searchIdleTimeout = 3000, .searchDeadline = 1500},
            QStringLiteral("Fehler beim Verbinden. Zeitüberschreitung: Die Übertragung dauert zu lange.")},
        StalledServerCase{
            "FileDrips",
            [](UpdateStatusTest &t) {
                auto &s = static_cast<StalledServerTest &>(t);
                s.offerThree();
                // The allowed time is 200 / 1000 s = 0.2 s plus the 1 s margin, which is 1.2 s,
                // against the 40 s the drip needs.
                s.server.route("/update/files/b.dat",
                               [](const LoopbackServer::Request &) { return drip(QByteArray(200, 'b')); });
            },
            // 200 bytes at 1000 bytes per second and a margin of 1 s
            TUpdateLimits{.downloadIdleTimeout = 3000, .downloadMinRate = 1000, .downloadMargin = 1000},
            QStringLiteral("Download fehlgeschlagen. Zeitüberschreitung: Die Übertragung dauert zu lange.")},
        // announced as the largest file there can be, and sent without end
        StalledServerCase{
            "FileAnnouncedBeyondTheBound",
            [](UpdateStatusTest &t) {
                auto &s = static_cast<StalledServerTest &>(t);
                // 2147483647 is far above the bound of 268435456 bytes, so the search itself
                // rejects the description and no download starts.
                s.offer({{QStringLiteral("a.dat"), QByteArray(100, 'a')},
                         {QStringLiteral("b.dat"), QByteArray(200, 'b'), false, {}, 2147483647},
                         {QStringLiteral("updater.exe"), QByteArray(0, 'u'), true}});
                s.server.route("/update/files/b.dat", [](const LoopbackServer::Request &) { return endlessAnswer(); });
            },
            TUpdateLimits{},
            QStringLiteral("Fehler beim Verbinden. Das Update kündigt die Datei \"b.dat\" mit 2147483647 Bytes an; "
                           "eine Datei darf höchstens 268435456 Bytes groß sein.")},
        StalledServerCase{"NoRoomForTheUpdate",
                          [](UpdateStatusTest &t) { static_cast<StalledServerTest &>(t).offerThree(); },
                          TUpdateLimits{.freeSpaceReserve = qint64(1) << 60},
                          QStringLiteral("Download fehlgeschlagen. Im Ordner \"")}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- offline ---------------------------------------------------------------------

struct OfflineCase {
    int mode;
    QStringList params;
};

std::ostream &operator<<(std::ostream &os, const OfflineCase &c)
{
    return os << "mode " << c.mode;
}

class OfflineTest : public UpdateStatusTest, public ::testing::WithParamInterface<OfflineCase> {};

// Without a network the first automatic search fails and says so in the
// status bar, once, with no box, whether the update dialogs show its result
// (mode 1, a channel switch) or not: neither closing a dialog nor a channel
// switch starts another in this run. The update button still searches and
// reports with a box.
TEST_P(OfflineTest, FailedAutomaticSearchIsShownOnce)
{
    const OfflineCase &c = GetParam();
    // The server is destroyed at the end of the block, so nothing listens on the port it just had.
    quint16 deadPort = 0;
    {
        LoopbackServer gone;
        deadPort = gone.port();
    }
    create(c.mode, c.params);
    updater()->setUrls({QStringLiteral("http://127.0.0.1:%1/update/").arg(deadPort)});
    expectDialogs();
    // Creation arms the search timer in all three modes.
    ASSERT_TRUE(timer("TmUpdateInvoke")->isActive());
    timerFires();
    ASSERT_TRUE(runUntil([&] { return idle(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(status().startsWith(QStringLiteral("Fehler beim Verbinden. "))) << status().toStdString();
    EXPECT_TRUE(bar()->isVisible());
    // The failure of the automatic search shows no box, even in mode 1.
    EXPECT_TRUE(m_dialogs->requests.isEmpty()) << dialogTexts().join(u'\n').toStdString();
    EXPECT_TRUE(updateButton()->isEnabled());

    // a dialog of the program closes over the window: it gets the focus
    // back, and no search is armed
    QDialog other(w.get());
    WhenModal close([](QWidget *d) { static_cast<QDialog *>(d)->reject(); });
    other.exec();
    QCoreApplication::processEvents();
    // After that failure, closing a dialog over the window arms no search in this run.
    EXPECT_FALSE(timer("TmUpdateInvoke")->isActive());
    // The focus goes back into frame 0.
    EXPECT_TRUE(w->frame(0)->isAncestorOf(w->focusWidget())) << w->focusWidget();
    // a channel switch arms the timer, whose search does not start
    w->useUpdateChannel(QStringLiteral("gamma"));
    timerFires();
    EXPECT_FALSE(updater()->searchRunning());
    EXPECT_TRUE(m_dialogs->requests.isEmpty());

    // the update button searches and reports all the same, with a box
    clickThroughWindow(updateButton());
    // A search by hand starts at once, in spite of the earlier failure.
    EXPECT_TRUE(updater()->searchRunning());
    ASSERT_TRUE(runUntil([&] { return idle(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(status().startsWith(QStringLiteral("Fehler beim Verbinden. ")));
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    EXPECT_EQ(m_dialogs->requests[0].title, QStringLiteral("Fehler"));
    EXPECT_TRUE(m_dialogs->requests[0].text.startsWith(QStringLiteral("Update fehlgeschlagen!\r\n")));
    EXPECT_TRUE(updateButton()->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(UpdateStatus, OfflineTest,
                         ::testing::Values(OfflineCase{0, {}}, OfflineCase{1, {}},
                                           OfflineCase{2, {QStringLiteral("-channel=beta")}}),
                         [](const auto &info) { return "Mode" + std::to_string(info.param.mode); });

TEST_F(UpdateStatusTest, ChannelSwitchSearchesInModeTwoWithTheDialog)
{
    // "1" is the answer that means no newer version.
    server.serve("/update/", "1");
    create(2, {QStringLiteral("-channel=beta")});
    EXPECT_TRUE(timer("TmUpdateInvoke")->isActive());
    timerFires();
    // Mode 2 with a channel switch shows its result in the dialog and does not download by itself.
    EXPECT_TRUE(w->updaterGui()->connected());
    EXPECT_FALSE(updater()->autoDownload());
    ASSERT_TRUE(runUntil([&] { return idle(); }));
    ASSERT_EQ(server.requests().size(), 1);
    // The query carries the version from cfg.ini and the channel from the command line, marked as
    // switched.
    EXPECT_EQ(server.requests()[0].query, "appname=taviron&version=1.0.4.0&updater=true&channel=beta&channelSwitched=true");
    // the style the update program is to use
    EXPECT_EQ(updater()->UpdaterStyle(), QStringLiteral("Windows"));
}

// A version in "cfg.ini" that cannot be read stops every search before it
// starts. The error box that says so is the updater's own: closing it arms
// no new search, or the program would show it again every few seconds.
TEST_F(UpdateStatusTest, UnreadableVersionIsReportedOnceAndArmsNoSearch)
{
    m_prog.write(QStringLiteral("cfg.ini"), "[VERSION]\r\nversion=1.0.x.0\r\n");
    create(1);
    QTimer *invoke = timer("TmUpdateInvoke");
    ASSERT_TRUE(invoke->isActive());
    QStringList shown;
    // Replaces the dialog layer for this timer run only; the previous interceptor is restored
    // right after.
    const auto previous = dialogs::setInterceptor([&](const dialogs::Request &r) {
        shown.append(r.text);
        // the box closes over the window as a real one does
        QDialog box(w.get());
        // Showing and hiding a child dialog imitates a box closing over the window, which arms
        // TmUpdateInvoke for other dialogs.
        box.show();
        box.hide();
        return int(dialogs::mrOk);
    });
    timerFires();
    QCoreApplication::processEvents();
    dialogs::setInterceptor(previous);

    ASSERT_EQ(shown.size(), 1);
    // Accepts either form of the message, as long as it points at the unreadable part of the
    // version.
    EXPECT_TRUE(shown[0].contains(QStringLiteral("1.0.x.0")) || shown[0].contains(QStringLiteral("'x'")))
        << shown[0].toStdString();
    EXPECT_FALSE(invoke->isActive());
    EXPECT_FALSE(updater()->searchRunning());
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(updateButton()->isEnabled());
    EXPECT_FALSE(w->updaterGui()->connected());
}

// ---- the update steps of the start-up ---------------------------------------------

TEST_F(UpdateStatusTest, PreparedUpdateIsHandedOverAtStart)
{
    // The check at start runs before a test could give the window its key:
    // the update is signed with the development keys the build trusts.
    TFileSigner development;
    development.loadKeysFromPem(testsupport::fixture(QStringLiteral("keys/sign.pem")),
                                testsupport::fixture(QStringLiteral("keys/enc.pem")));
    // Compared without regard to case; when the build trusts another key, the update below could
    // not verify, so the test skips.
    if (development.getKey().compare(versioninfo::verificationKey(), Qt::CaseInsensitive) != 0)
        GTEST_SKIP() << "the build verifies with its own key, not the development key";

    // an update of one file, handed to the installation's own update program
    QDir().mkpath(updateDir());
    QFile::setPermissions(updateDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ServedFile file{QStringLiteral("a.dat"), "neu"};
    QByteArray content = file.content;
    QBuffer b(&content);
    b.open(QIODevice::ReadOnly);
    const updatefeed::SignedFileList list = listFor(QStringLiteral("1.0.5.0"), {file}, development);
    {
        QFile out(updateDir() + file.name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.content);
        QFile lst(updateDir() + QStringLiteral("files.lst"));
        ASSERT_TRUE(lst.open(QIODevice::WriteOnly));
        lst.write(list.text);
    }
    // tokens.ini holds one signature per file under "signature", including one for files.lst
    // itself.
    platform::IniFile tokens(updateDir() + QStringLiteral("tokens.ini"));
    tokens.writeString(QStringLiteral("signature"), file.name, development.token(b, {1, 0, 5, 0}));
    tokens.writeString(QStringLiteral("signature"), QStringLiteral("files.lst"), list.token);
    QFile cfg(updateDir() + QStringLiteral("updateconfig.ini"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    // The configuration names the application, its folder and the one file to install, given by
    // its path in the update folder.
    cfg.write("[UPDATER]\r\nappfile=/opt/taviron/taviron\r\nupdatepath=/opt/taviron/\r\n[FILES]\r\n0="
              + (updateDir() + file.name).toUtf8() + "\r\n");
    cfg.close();
    // The shell call expects this installed updater.exe from the program folder rather than one
    // from the update folder.
    const QString installed = m_prog.write(QStringLiteral("updater.exe"), "installed");

    create(2);
    // The hand-over happens inside create, before the window is shown.
    ASSERT_EQ(m_shell.calls.size(), 1);
    EXPECT_EQ(m_shell.calls[0].program, installed);
    EXPECT_EQ(m_shell.calls[0].args, QStringList{updateDir() + QStringLiteral("updateconfig.ini")});
    EXPECT_TRUE(terminateRequested());
    // the window's creation still runs to its end
    EXPECT_EQ(w->frameCount(), 3);
}

// A version in "cfg.ini" that cannot be read at start: reported, and the
// prepared update is neither started nor deleted.
TEST_F(UpdateStatusTest, PreparedUpdateWithAnUnreadableVersionStays)
{
    QDir().mkpath(updateDir());
    QFile::setPermissions(updateDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Both files hold only "x", and no kBadSignature error appears, so the version error is
    // reported instead of a failed signature check.
    for (const char *name : {"updateconfig.ini", "updater.exe"}) {
        QFile f(updateDir() + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    m_prog.write(QStringLiteral("cfg.ini"), "[VERSION]\r\nversion=1.0.x.0\r\n");
    expectDialogs();
    create(2);
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    EXPECT_EQ(m_dialogs->requests[0].type, dialogs::MsgType::Error);
    EXPECT_NE(dialogTexts()[0], kBadSignature);
    EXPECT_TRUE(m_shell.calls.isEmpty());
    EXPECT_FALSE(terminateRequested());
    EXPECT_TRUE(updater()->updatePrepared());
    EXPECT_TRUE(QFile::exists(updateDir() + QStringLiteral("updater.exe")));
    EXPECT_EQ(w->frameCount(), 3);
}

TEST_F(UpdateStatusTest, PreparedUpdateWithABadSignatureIsDeletedAtStart)
{
    QDir().mkpath(updateDir());
    QFile::setPermissions(updateDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile cfg(updateDir() + QStringLiteral("updateconfig.ini"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    // A configuration that is not empty, together with an updater.exe that carries no signature.
    cfg.write("[UPDATE]\r\n");
    cfg.close();
    QFile exe(updateDir() + QStringLiteral("updater.exe"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("not signed");
    exe.close();

    expectDialogs();
    create(2);
    // This is the only dialog, and it is the same text as for a bad update at install.
    EXPECT_EQ(dialogTexts(), QStringList{kBadSignature});
    EXPECT_EQ(m_dialogs->requests[0].type, dialogs::MsgType::Error);
    EXPECT_FALSE(QFile::exists(updateDir() + QStringLiteral("updater.exe")));
    EXPECT_FALSE(updater()->updatePrepared());
    EXPECT_TRUE(m_shell.calls.isEmpty());
    EXPECT_FALSE(terminateRequested());
    // the start-up went on
    EXPECT_EQ(w->frameCount(), 3);
}

TEST_F(UpdateStatusTest, AfterAnUpdateTheHelperRunsOnceAndOldScriptsGo)
{
    struct Case {
        const char *from;
        bool scriptDeleted;
    };
    for (const Case c : {Case{"1.0.3.6", true}, Case{"1.0.2.20", true}, Case{"1.0.3.7", false},
                         Case{"kaputt", false}}) {
        m_shell.calls.clear();
        // Both files are written again on each pass, because the helper is deleted after it runs.
        const QString helper = m_prog.write(QStringLiteral("afterupdate.exe"), "helper");
        const QString script = m_prog.write(QStringLiteral("merithkaden.sh"), "old");
        create(2, {QStringLiteral("-updatefrom=") + QLatin1String(c.from)});
        ASSERT_EQ(m_shell.calls.size(), 1) << c.from;
        EXPECT_EQ(m_shell.calls[0].verb, RecordingShell::Verb::RunAndWait);
        EXPECT_EQ(m_shell.calls[0].program, helper);
        EXPECT_TRUE(m_shell.calls[0].args.isEmpty());
        EXPECT_FALSE(QFile::exists(helper)) << c.from;
        EXPECT_EQ(!QFile::exists(script), c.scriptDeleted) << c.from;
        // Each case needs a new window, since the work runs while the window is built.
        w.reset();
    }
    // without the helper nothing runs
    m_shell.calls.clear();
    // The last pass deleted the helper, so this start finds none and calls nothing.
    create(2, {QStringLiteral("-updatefrom=1.0.3.6")});
    EXPECT_TRUE(m_shell.calls.isEmpty());
}

} // namespace
