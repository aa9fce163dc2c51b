/*
 * Drives the main window's about box. The tests cover the version line with its channel and Wine
 * note, opening from the main window and closing, the text snapshot, the links, and the hidden
 * panel behind Ctrl+Alt+I. They also cover storing the update channel and the module flags in
 * "cfg.ini", and the restart with raised rights when that file cannot be written or created. Each
 * test builds a main window on a fresh program folder, opens the box without exec, and checks what
 * the recording shell and dialog recorder saw.
 */
#include "apptest.h"

#include "app/aboutform.h"
#include "app/mainwindow.h"
#include "app/tabcontrol.h"
#include "components/pngspeedbutton.h"
#include "platform/inifile.h"
#include "platform/winefixes.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace platform;
using namespace apptest;
using testsupport::clickThroughWindow;
using Verb = RecordingShell::Verb;

namespace {

// The main window of a program folder with the given "cfg.ini", and its
// about box, shown but not modal so that a test can drive it.
class AboutTest : public AppTest {
protected:
    void TearDown() override
    {
        // The box is freed before the main window it was created with. The Wine flag is reset so
        // that later tests see a native run.
        about.reset();
        w.reset();
        setIsWine(false);
        AppTest::TearDown();
    }
    void start(const QByteArray &cfg)
    {
        // start({}) passes a null array and so leaves the folder without "cfg.ini". A non-null but
        // empty array would write an empty file.
        if (!cfg.isNull())
            m_prog.write(QStringLiteral("cfg.ini"), cfg);
        // The window is built after the file is written, so it reads the test's values.
        w = std::make_unique<TForm1>(QStringList{});
    }
    void openAbout()
    {
        // The box is shown with show() instead of exec(), so the test keeps control and can click
        // and type in it.
        about = std::make_unique<TfrmAbout>(w.get());
        about->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about.get()));
    }
    void lockCfg()
    {
        // Only read bits are set, so nobody, the owner included, may write the file.
        QFile::setPermissions(m_prog.file(QStringLiteral("cfg.ini")),
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    template <class T>
    T *child(const char *name) const
    {
        return about->findChild<T *>(QString::fromLatin1(name));
    }
    void openPanel()
    {
        child<QPlainTextEdit>("Memo1")->setFocus();
        QTest::keyClick(child<QPlainTextEdit>("Memo1"), Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_FALSE(child<QFrame>("Panel1")->isHidden());
    }
    void setEdit(const char *name, const QString &text)
    {
        auto *edit = child<QLineEdit>(name);
        // The edit is cleared and then typed into key by key, so the text arrives as user input
        // and not through setText.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    QString cfgValue(const char *section, const char *key) const
    {
        return IniFile(m_prog.file(QStringLiteral("cfg.ini"))).readString(section, key, QStringLiteral("<none>"));
    }

    std::unique_ptr<TForm1> w;
    std::unique_ptr<TfrmAbout> about;
};

// One row holds the channel written to "cfg.ini", whether the run is under Wine, and the exact
// text expected in Label1.
struct VersionLineCase {
    const char *channel;
    bool wine;
    const char *line;
};

std::ostream &operator<<(std::ostream &os, const VersionLineCase &c)
{
    return os << "channel '" << c.channel << "'" << (c.wine ? " under Wine" : "");
}

class AboutVersionLineTest : public AboutTest, public ::testing::WithParamInterface<VersionLineCase> {};

TEST_P(AboutVersionLineTest, ShowsVersionChannelAndWine)
{
    const VersionLineCase &c = GetParam();
    start(QStringLiteral("[VERSION]\r\nchannel=%1\r\n[CONFIG]\r\nmodules=21\r\n").arg(c.channel).toUtf8());
    // The version is fixed so that the expected lines do not depend on the build.
    programVersion = QStringLiteral("1.0.3.15");
    setIsWine(c.wine);
    openAbout();
    EXPECT_EQ(child<QLabel>("Label1")->text(), QString::fromUtf8(c.line));
    EXPECT_EQ(child<QLabel>("Label1")->textFormat(), Qt::PlainText);
    // Under Wine the title is padded with six leading spaces.
    EXPECT_EQ(about->windowTitle(), c.wine ? QStringLiteral("      Über Taviron") : QStringLiteral("Über Taviron"));
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), QString::fromUtf8(c.channel));
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), QStringLiteral("21"));
}

// The channel appears in brackets after two spaces, and the Wine note comes last. An empty channel
// adds no brackets.
INSTANTIATE_TEST_SUITE_P(
    Lines, AboutVersionLineTest,
    ::testing::Values(VersionLineCase{"", false, "Taviron v1.0.3.15"},
                      VersionLineCase{"beta", false, "Taviron v1.0.3.15  [beta]"},
                      VersionLineCase{"beta", true, "Taviron v1.0.3.15  [beta] (running with Wine)"},
                      VersionLineCase{"", true, "Taviron v1.0.3.15 (running with Wine)"},
                      // A channel from the file is shown as it stands, not as markup.
                      VersionLineCase{"<b>x</b>", false, "Taviron v1.0.3.15  [<b>x</b>]"}));

TEST_F(AboutTest, AboutButtonOpensTheBoxAndCloseEndsIt)
{
    start({});
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QString version, title;
    QSize size;
    bool panelHidden = false;
    // The button opens the box with exec(), which blocks, so WhenModal reads the box while it is
    // the active modal widget and then closes it with Button1.
    WhenModal look([&](QWidget *d) {
        version = d->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        title = d->windowTitle();
        size = d->size();
        panelHidden = d->findChild<QFrame *>(QStringLiteral("Panel1"))->isHidden();
        clickThroughWindow(d->findChild<QPushButton *>(QStringLiteral("Button1")));
    });
    // The click returns only after the box has closed again, so the values captured above are
    // final.
    clickThroughWindow(w->findChild<TPngSpeedButton *>(QStringLiteral("PngSpeedButton4")));
    EXPECT_EQ(look.seen, QStringLiteral("frmAbout"));
    EXPECT_EQ(version, QStringLiteral("Taviron v") + programVersion);
    EXPECT_EQ(title, QStringLiteral("Über Taviron"));
    // This is the size with the panel hidden, the same 402 height that CtrlAltIOpensThePanelOnce
    // starts from.
    EXPECT_EQ(size, QSize(553, 402));
    EXPECT_TRUE(panelHidden);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Every text of the box as it opens; the version stands for the build's own.
TEST_F(AboutTest, ShowsItsTexts)
{
    start({});
    openAbout();
    QStringList texts = testsupport::visibleTexts(about.get());
    // The build's version is replaced so that the stored snapshot stays the same across builds.
    texts.replaceInStrings(programVersion, QStringLiteral("<version>"));
    testsupport::expectSnapshot(QStringLiteral("about"), texts);
}

TEST_F(AboutTest, LinksOpenWithTheirPrograms)
{
    start({});
    openAbout();
    for (const char *name : {"LinkLabel1", "LinkLabel2", "LinkLabel3"}) {
        auto *link = child<QLabel>(name);
        // adjustSize shrinks the label to its text, so a point 5 px in lands on the link.
        link->adjustSize();
        clickThroughWindow(link, QPoint(5, link->height() / 2));
    }
    ASSERT_EQ(m_shell.calls.size(), 3);
    for (const auto &c : m_shell.calls)
        EXPECT_EQ(c.verb, Verb::Open);
    // The first and third links open the same mail link, and the second opens a web page.
    EXPECT_EQ(m_shell.calls[0].program, QStringLiteral("mailto:kontakt@taviron.de?subject=Taviron%20"));
    EXPECT_TRUE(m_shell.calls[1].program.startsWith(QStringLiteral("https://"))) << m_shell.calls[1].program.toStdString();
    EXPECT_EQ(m_shell.calls[2].program, m_shell.calls[0].program);
    EXPECT_TRUE(child<QPlainTextEdit>("Memo1")->toPlainText().contains(QStringLiteral("=== Disclaimer ===")));
}

TEST_F(AboutTest, CtrlAltIOpensThePanelOnce)
{
    start({});
    openAbout();
    auto *panel = child<QFrame>("Panel1");
    auto *memo = child<QPlainTextEdit>("Memo1");
    memo->setFocus();
    // Neither Ctrl+I nor Alt+I alone.
    QTest::keyClick(memo, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(about->height(), 402);

    QTest::keyClick(memo, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(panel->isHidden());
    // The panel's 82 px plus a 10 px gap are added, so the height becomes 494.
    EXPECT_EQ(about->height(), 402 + 82 + 10);
    EXPECT_EQ(panel->height(), 82);

    // From the close button as well, but the panel is open already.
    auto *close = child<QPushButton>("Button1");
    close->setFocus();
    // A second Ctrl+Alt+I, here from the close button, does not grow the box again, and it stays
    // 494.
    QTest::keyClick(close, Qt::Key_I, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(about->height(), 402 + 82 + 10);
    QCoreApplication::processEvents();
    // bottom() is top plus height minus 1, so a panel touching the lower edge ends at height - 1.
    EXPECT_EQ(panel->geometry().bottom(), about->height() - 1); // at the bottom, below the rest
    EXPECT_TRUE(about->isVisible());
}

TEST_F(AboutTest, SwitchStoresTheChannelAndArmsASearch)
{
    // The file holds a version as well, so the test can check that the switch keeps it.
    start("[VERSION]\r\nversion=1.0.3.15\r\nchannel=stable\r\n");
    openAbout();
    openPanel();
    setEdit("Edit1", QStringLiteral("beta"));
    clickThroughWindow(child<QPushButton>("Button2"));
    // The file is writable, so no raised start is asked of the shell.
    EXPECT_TRUE(m_shell.calls.isEmpty());
    EXPECT_EQ(cfgValue("VERSION", "channel"), QStringLiteral("beta"));
    EXPECT_EQ(cfgValue("VERSION", "version"), QStringLiteral("1.0.3.15"));
    EXPECT_EQ(w->updateChannel(), QStringLiteral("beta"));
    EXPECT_TRUE(w->updateChannelSwitched());
    auto *invoke = w->findChild<QTimer *>(QStringLiteral("TmUpdateInvoke"));
    EXPECT_TRUE(invoke->isActive());
    // The switch arms the main window's search timer for 3000 ms, not a search at once.
    EXPECT_EQ(invoke->interval(), 3000);
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->result(), QDialog::Accepted);
}

TEST_F(AboutTest, SaveStoresTheModulesForTheNextStart)
{
    start("[CONFIG]\r\nmodules=0\r\n");
    // This file is put in the program folder. The last check expects the tab "Kampf" first after a
    // restart with the stored flags.
    m_prog.write(QStringLiteral("merithkaden.jar"), "PK");
    openAbout();
    openPanel();
    setEdit("Edit2", QStringLiteral("24"));
    // Dialogs are expected only from here on, so only those caused by Save are recorded and
    // answered.
    expectDialogs();
    clickThroughWindow(child<QPushButton>("Button3"));
    EXPECT_EQ(dialogTexts(),
              QStringList{"Fertig | Um die Änderungen zu übernehmen, müssen Sie das Programm neu starten."});
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Information);
    EXPECT_EQ(cfgValue("CONFIG", "modules"), QStringLiteral("24"));
    // The global flags change at once, but the tabs stay as they were until the next start.
    EXPECT_EQ(modules, 24);
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(m_shell.calls.isEmpty());

    // The tabs change only with the next start.
    auto *tabs = w->findChild<TTabControl *>(QStringLiteral("TabControl1"));
    EXPECT_FALSE(tabs->tabCaptions().contains(QStringLiteral("Kampf")));
    about.reset();
    w.reset();
    // start({}) leaves "cfg.ini" untouched, so the new window reads the stored 24.
    start({});
    EXPECT_EQ(w->findChild<TTabControl *>(QStringLiteral("TabControl1"))->tabCaptions().first(), QStringLiteral("Kampf"));
}

TEST_F(AboutTest, SaveRefusesAModuleValueThatIsNoNumber)
{
    start("[CONFIG]\r\nmodules=16\r\n");
    openAbout();
    openPanel();
    setEdit("Edit2", QStringLiteral("24a"));
    expectDialogs();
    clickThroughWindow(child<QPushButton>("Button3"));
    // The expected message ends with a space after the period.
    EXPECT_EQ(dialogTexts(), QStringList{"Fehler | \"24a\" ist keine gültige Zahl. "});
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Error);
    // A refused value changes neither the global flags nor the file, and the box stays open.
    EXPECT_EQ(modules, 16);
    EXPECT_EQ(cfgValue("CONFIG", "modules"), QStringLiteral("16"));
    EXPECT_TRUE(about->isVisible());
}

// A "cfg.ini" missing from a folder the user may write to is created, as a
// writable one is written, without raised rights.
TEST_F(AboutTest, MissingCfgInAWritableFolderIsCreated)
{
    start({});
    openAbout();
    openPanel();
    setEdit("Edit1", QStringLiteral("beta"));
    clickThroughWindow(child<QPushButton>("Button2"));
    EXPECT_EQ(cfgValue("VERSION", "channel"), QStringLiteral("beta"));
    EXPECT_TRUE(w->updateChannelSwitched());

    about.reset();
    // The first save created the file. It is removed again so that the module save has to create
    // it too.
    QFile::remove(m_prog.file(QStringLiteral("cfg.ini")));
    openAbout();
    openPanel();
    setEdit("Edit2", QStringLiteral("16"));
    expectDialogs();
    clickThroughWindow(child<QPushButton>("Button3"));
    EXPECT_EQ(cfgValue("CONFIG", "modules"), QStringLiteral("16"));
    // Only the note is shown, with no restart question, since the file could be created without
    // raised rights.
    EXPECT_EQ(dialogTexts().size(), 1); // the note "Fertig"
    EXPECT_TRUE(m_shell.calls.isEmpty());
}

// A "cfg.ini" the user can neither write nor create: the box offers to
// restart with raised rights, and the raised copy takes over (Windows),
// stores the value itself and ends (pkexec), or fails.
enum class Cfg { ReadOnly, MissingInLockedFolder };

// One row gives which button is pressed, the answer to the restart question and the shell's
// outcome. It also gives the expected raised arguments and dialog texts, and whether the program
// is asked to end and whether the box closes.
struct ElevationCase {
    const char *name;
    Cfg cfg;
    bool modulesButton;
    int answer; // to "Programm neustarten?"
    Elevation outcome;
    QStringList args; // of the raised start; empty: none
    QStringList dialogs;
    bool terminates;
    bool closes;
};

std::ostream &operator<<(std::ostream &os, const ElevationCase &c)
{
    return os << c.name;
}

class AboutElevationTest : public AboutTest, public ::testing::WithParamInterface<ElevationCase> {
protected:
    void TearDown() override
    {
        // The folder gets its permissions back before the base teardown, so the temporary folder
        // can be emptied and removed.
        if (m_lockedFolder)
            QFile::setPermissions(m_prog.path(), *m_lockedFolder);
        AboutTest::TearDown();
    }
    std::optional<QFile::Permissions> m_lockedFolder;
};

TEST_P(AboutElevationTest, RestartsElevatedOnlyWhenConfirmed)
{
    const ElevationCase &c = GetParam();
    const QString cfg = m_prog.file(QStringLiteral("cfg.ini"));
    if (c.cfg == Cfg::ReadOnly) {
        start("[VERSION]\r\nchannel=stable\r\n[CONFIG]\r\nmodules=16\r\n");
        lockCfg();
    } else {
        start({});
        m_lockedFolder = QFile::permissions(m_prog.path());
        // Without write bits on the folder, "cfg.ini" can neither be created nor replaced there.
        QFile::setPermissions(m_prog.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    }
    // The file's bytes are kept to prove later that this instance wrote nothing.
    const QByteArray before = testsupport::readFile(cfg);
    const QString channelBefore = w->updateChannel();
    const int modulesBefore = modules;
    openAbout();
    openPanel();
    setEdit("Edit1", QStringLiteral("beta test"));
    setEdit("Edit2", QStringLiteral("31"));
    expectDialogs();
    // Exactly one answer is queued, for the restart question.
    m_dialogs->answers = {c.answer};
    m_shell.elevation = c.outcome;
    // The shell call reports failure only in the Failed case.
    m_shell.result = c.outcome != Elevation::Failed;
    clickThroughWindow(child<QPushButton>(c.modulesButton ? "Button3" : "Button2"));

    EXPECT_EQ(dialogTexts(), c.dialogs);
    // Whatever follows, the first dialog is always the yes/no restart question.
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Confirmation);
    EXPECT_EQ(m_dialogs->requests.first().buttons, dialogs::mbYesNo);
    if (c.args.isEmpty()) {
        EXPECT_TRUE(m_shell.calls.isEmpty());
    } else {
        ASSERT_EQ(m_shell.calls.size(), 1);
        EXPECT_EQ(m_shell.calls.first().verb, Verb::RunElevated);
        EXPECT_EQ(m_shell.calls.first().program, QCoreApplication::applicationFilePath());
        EXPECT_EQ(m_shell.calls.first().args, c.args);
    }
    EXPECT_EQ(terminateRequested(), c.terminates);
    EXPECT_EQ(about->isVisible(), !c.closes);
    // This instance writes nothing itself.
    EXPECT_EQ(testsupport::readFile(cfg), before);
    // The module flags count at once for this run.
    EXPECT_EQ(modules, c.modulesButton ? 31 : modulesBefore);
    // A channel that the raised copy stored counts for this run as well.
    const bool channelStored = !c.modulesButton && c.outcome == Elevation::Done && c.answer == dialogs::mrYes;
    EXPECT_EQ(w->updateChannel(), channelStored ? QStringLiteral("beta test") : channelBefore);
    EXPECT_EQ(w->updateChannelSwitched(), channelStored);
}

// The question has an empty title, so its recorded form starts with " | ".
const QString kQuestion = QStringLiteral(" | Programm neustarten?");
const QString kFailed = QStringLiteral("Fehler | Taviron konnte nicht mit Administratorrechten neu gestartet werden. "
                                       "Die Änderung wurde nicht gespeichert.");
const QString kDone = QStringLiteral("Fertig | Um die Änderungen zu übernehmen, müssen Sie das Programm neu starten.");
// The channel with its space travels as one argument, followed by the force flag.
const QStringList kChannelArgs{"-channel=beta test", "-channelforce"};
const QStringList kModulesArgs{"-modules=31"};

// TakenOver ends the program and closes the box, and Done closes it without ending. Failed adds
// the error and keeps the box open, and a declined question changes nothing. Only modules stored
// by the raised copy also show the restart note.
INSTANTIATE_TEST_SUITE_P(
    Cases, AboutElevationTest,
    ::testing::Values(
        ElevationCase{"channel_taken_over", Cfg::ReadOnly, false, dialogs::mrYes, Elevation::TakenOver,
                      kChannelArgs, {kQuestion}, true, true},
        ElevationCase{"channel_declined", Cfg::ReadOnly, false, dialogs::mrNo, Elevation::TakenOver, {},
                      {kQuestion}, false, false},
        ElevationCase{"channel_locked_folder", Cfg::MissingInLockedFolder, false, dialogs::mrYes,
                      Elevation::TakenOver, kChannelArgs, {kQuestion}, true, true},
        ElevationCase{"channel_stored_by_the_raised_copy", Cfg::ReadOnly, false, dialogs::mrYes, Elevation::Done,
                      kChannelArgs, {kQuestion}, false, true},
        ElevationCase{"channel_elevation_failed", Cfg::ReadOnly, false, dialogs::mrYes, Elevation::Failed,
                      kChannelArgs, {kQuestion, kFailed}, false, false},
        ElevationCase{"modules_taken_over", Cfg::ReadOnly, true, dialogs::mrYes, Elevation::TakenOver, kModulesArgs,
                      {kQuestion}, true, true},
        ElevationCase{"modules_declined", Cfg::ReadOnly, true, dialogs::mrNo, Elevation::TakenOver, {},
                      {kQuestion}, false, false},
        ElevationCase{"modules_stored_by_the_raised_copy", Cfg::MissingInLockedFolder, true, dialogs::mrYes,
                      Elevation::Done, kModulesArgs, {kQuestion, kDone}, false, true},
        ElevationCase{"modules_elevation_failed", Cfg::ReadOnly, true, dialogs::mrYes, Elevation::Failed,
                      kModulesArgs, {kQuestion, kFailed}, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
