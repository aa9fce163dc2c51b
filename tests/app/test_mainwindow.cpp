/*
 * Exercises the main window TForm1 and the start-up around it: which tabs the module flags and
 * files beside the program produce, how the "-channel=" and "-modules=" parameters reach cfg.ini
 * and when a restart with raised rights is requested, how tab frames are made on first pick, and
 * how keys, styles and activations reach the frames. Each case builds a fresh window with create()
 * and then reads the globals the constructor set, such as modules, datafile and options, together
 * with the shell calls and dialogs recorded by members inherited from AppTest (m_prog, m_shell,
 * m_dialogs). Settings files must therefore be written before create() is called. Many checks
 * drive the window through real mouse paths with clickThroughWindow and moveThroughWindow, so
 * hit-testing of the window is part of what is checked.
 */
#include "apptest.h"

#include "app/frameinfos.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "app/statusbar.h"
#include "app/tabcontrol.h"
#include "components/advedit.h"
#include "components/buttonlines.h"
#include "components/pngspeedbutton.h"
#include "core/datafile.h"
#include "fight/framekampf.h"
#include "loopbackserver.h"
#include "platform/inifile.h"
#include "platform/stylehooks.h"
#include "platform/versioninfo.h"
#include "platform/winefixes.h"
#include "summoning/framegeister.h"
#include "summoning/frameherbeirufung.h"
#include "summoning/frameinvocatio.h"
#include "updater/updater.h"
#include "updater/updatequestion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QAbstractItemView>
#include <QSignalSpy>
#include <QPushButton>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace platform;
using namespace apptest;
using testsupport::clickThroughWindow;
using testsupport::moveThroughWindow;
using testsupport::readFile;

namespace {

// Fixture that adds lookups of named children of the window, plus ways to make cfg.ini or the
// whole program folder unwritable. Any folder lock is undone in TearDown before the base fixture's
// own teardown runs.
class MainWindowTest : public AppTest {
protected:
    // Each call constructs a new window with the given command-line parameters; the constructor
    // does the start-up work the tests inspect.
    std::unique_ptr<TForm1> create(const QStringList &params = {})
    {
        return std::make_unique<TForm1>(params);
    }
    // Lookups go by object name and yield nullptr when no child carries it; callers dereference
    // the result directly, so these names must stay as they are.
    static TTabControl *tabs(TForm1 &w) { return w.findChild<TTabControl *>(QStringLiteral("TabControl1")); }
    // Numbering used throughout: 1 options, 2 update, 3 calculator, 4 about, matching the glyph
    // order checked in CalculatorButtonOnlyWithTheCalculatorBesideTheProgram.
    static TPngSpeedButton *button(TForm1 &w, int n)
    {
        return w.findChild<TPngSpeedButton *>(QStringLiteral("PngSpeedButton%1").arg(n));
    }
    static QTimer *timer(TForm1 &w, const char *name) { return w.findChild<QTimer *>(QString::fromLatin1(name)); }
    // Returns the full path, which callers pass to IniFile to read back what the window stored.
    QString writeCfg(const QByteArray &content) { return m_prog.write(QStringLiteral("cfg.ini"), content); }
    // A cfg.ini that nobody may write to.
    void writeLockedCfg(const QByteArray &content)
    {
        // Only read bits remain, so writing fails for the owner too. The file still exists and can
        // be read, which keeps this case apart from a missing cfg.ini.
        QFile::setPermissions(writeCfg(content), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // A program folder in which the user may create no file (until the test ends).
    void lockProgramFolder()
    {
        // The lock is held until TearDown, so the folder stays unwritable during the window's
        // construction and every later step of the test.
        m_lockedFolder = std::make_unique<FolderLock>(m_prog.path());
    }

    void TearDown() override
    {
        // Permissions are restored first, so the base teardown meets the folder with its original
        // rights again.
        m_lockedFolder.reset();
        AppTest::TearDown();
    }

private:
    // Scoped guard: the constructor saves the folder's rights and leaves only read and execute for
    // owner and group; the destructor puts the saved set back.
    struct FolderLock {
        explicit FolderLock(QString path)
            : path(std::move(path)),
              saved(QFile::permissions(this->path))
        {
            // Execute stays on so files inside can still be reached and read, while the missing
            // write bit stops any new file, such as cfg.ini, from being created.
            QFile::setPermissions(this->path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        }
        ~FolderLock() { QFile::setPermissions(path, saved); }
        QString path;
        QFile::Permissions saved;
    };
    std::unique_ptr<FolderLock> m_lockedFolder;
};

TEST_F(MainWindowTest, StartsWithoutParametersAndWithoutCfg)
{
    // Unregistered first, so the check of IsHookRegistered below shows that constructing the
    // window registers the hook again.
    TStyleEngine::UnRegisterStyleHook(TAdvEdit::staticMetaObject);
    auto w = create();
    EXPECT_EQ(tabs(*w)->tabCaptions(), (QStringList{"Invokation", "Herbeirufung", "Geisterruf"}));
    EXPECT_EQ(tabs(*w)->TabIndex(), 0);
    EXPECT_EQ(w->frameCount(), 3);
    EXPECT_TRUE(w->updateChannel().isEmpty());
    EXPECT_FALSE(w->updateChannelSwitched());
    EXPECT_EQ(w->verificationKey(), versioninfo::verificationKey());
    // With no cfg.ini and no parameter, the module flags stay 0, which gives exactly the three
    // summoning tabs.
    EXPECT_EQ(modules, 0);
    EXPECT_TRUE(m_shell.calls.isEmpty());
    EXPECT_FALSE(terminateRequested());
    // The global Form1 is set to the window under construction.
    EXPECT_EQ(Form1, w.get());

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Taviron ") + versioninfo::productVersion());
    EXPECT_EQ(programVersion, versioninfo::productVersion());
    auto *status = w->findChild<TStatusBar *>(QStringLiteral("StatusBar1"));
    EXPECT_EQ(status->panelText(0), QStringLiteral(" Version ") + versioninfo::productVersion());
    EXPECT_TRUE(status->isHidden());
    EXPECT_EQ(afterUpdatePath, paths::programDir() + QStringLiteral("afterupdate.exe"));
    // The hint pause, in milliseconds, is set by the constructor.
    EXPECT_EQ(hintHidePause(), 20000);
    EXPECT_TRUE(TStyleEngine::IsHookRegistered(TAdvEdit::staticMetaObject));

    // The shipped database is loaded by the names cfg.ini's defaults give.
    ASSERT_NE(datafile, nullptr);
    // These are the names used when cfg.ini gives none; DatabaseFileNamesComeFromCfg shows the
    // keys that override them.
    EXPECT_EQ(datafile->XmlFile(), QStringLiteral("database.xml"));
    EXPECT_EQ(datafile->defaultUserfile(), QStringLiteral("default.xml"));
    EXPECT_FALSE(datafile->DemonList().empty());
}

TEST_F(MainWindowTest, UnderWineTheCaptionIsIndented)
{
    // Wine is only looked at while the window is constructed; it is switched back right away so
    // later tests see the normal state.
    setIsWine(true);
    auto w = create();
    setIsWine(false);
    // Six leading spaces are added to the caption under Wine only.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("      Taviron ") + versioninfo::productVersion());
}

// One row: the flags written to cfg.ini, whether merithkaden.jar is placed beside the program, and
// the expected tab captions joined by commas.
struct TabsCase {
    int modules;
    bool jar;
    const char *tabs;
};

std::ostream &operator<<(std::ostream &os, const TabsCase &c)
{
    // gtest prints this text for a failing parameter.
    return os << "modules " << c.modules << (c.jar ? " with" : " without") << " archive";
}

class MainWindowTabsTest : public MainWindowTest, public ::testing::WithParamInterface<TabsCase> {};

TEST_P(MainWindowTabsTest, FollowTheModuleFlags)
{
    const TabsCase c = GetParam();
    writeCfg(QStringLiteral("[CONFIG]\nmodules=%1\n").arg(c.modules).toUtf8());
    // Only the file's presence is used here; the cases show Helden-Infos only when the archive
    // exists and bit 16 is set (16 and 31, but not 8 or 16 without it).
    if (c.jar)
        m_prog.write(QStringLiteral("merithkaden.jar"), "PK");
    auto w = create();
    EXPECT_EQ(modules, c.modules);
    EXPECT_EQ(tabs(*w)->tabCaptions().join(u','), QString::fromUtf8(c.tabs));
    // Equal counts guarantee that frame(0) is the frame of the first tab.
    ASSERT_EQ(w->frameCount(), tabs(*w)->count());
    // Kampf comes first only with both bits 8 and 16: 24 = 8 + 16 and 31 contain both, so
    // TframeKampf; 16 or 8 alone leave TframeInvocatio in front.
    EXPECT_EQ(QString::fromUtf8(w->frame(0)->metaObject()->className()),
              c.modules & 8 && c.modules & 16 ? QStringLiteral("TframeKampf") : QStringLiteral("TframeInvocatio"));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MainWindowTabsTest,
    ::testing::Values(TabsCase{24, false, "Kampf,Invokation,Herbeirufung,Geisterruf"},
                      TabsCase{16, true, "Invokation,Herbeirufung,Geisterruf,Helden-Infos"},
                      TabsCase{16, false, "Invokation,Herbeirufung,Geisterruf"},
                      TabsCase{8, true, "Invokation,Herbeirufung,Geisterruf"},
                      TabsCase{31, true, "Kampf,Invokation,Herbeirufung,Geisterruf,Helden-Infos"}));

TEST_F(MainWindowTest, ChannelPrefixInAnyCaseKeepsTheValuesCase)
{
    // The prefix is matched in any case, while the value after it keeps its spaces and its case.
    for (const QString prefix : {"-channel=", "-CHANNEL=", "-ChAnNeL="}) {
        // Rewritten on each pass, so every window starts again from channel=stable with a writable
        // file.
        const QString cfg = writeCfg("[VERSION]\nversion=1.0.3.15\nchannel=stable\n");
        auto w = create({QStringLiteral("-updatefrom=1.0.3.6"), prefix + QStringLiteral("Beta Test")});
        EXPECT_EQ(w->updateChannel(), QStringLiteral("Beta Test")) << prefix.toStdString();
        EXPECT_TRUE(w->updateChannelSwitched());
        // The file is writable, so the new channel is written directly and no shell call is
        // needed.
        EXPECT_EQ(IniFile(cfg).readString("VERSION", "channel", ""), QStringLiteral("Beta Test"));
        EXPECT_TRUE(timer(*w, "TmUpdateInvoke")->isActive());
        // The update search is armed with a 3000 ms delay after a channel switch.
        EXPECT_EQ(timer(*w, "TmUpdateInvoke")->interval(), 3000);
        EXPECT_TRUE(m_shell.calls.isEmpty());
        EXPECT_EQ(tabs(*w)->count(), 3);
    }
}

TEST_F(MainWindowTest, ChannelIsReadFromCfgWithoutSwitching)
{
    // An empty "-channel=" and an unknown parameter are both ignored, so the channel comes from
    // cfg.ini and nothing counts as switched.
    writeCfg("[VERSION]\nchannel=nightly\n");
    auto w = create({QStringLiteral("-channel="), QStringLiteral("-unknown")});
    EXPECT_EQ(w->updateChannel(), QStringLiteral("nightly"));
    EXPECT_FALSE(w->updateChannelSwitched());
    EXPECT_FALSE(timer(*w, "TmUpdateInvoke")->isActive());
}

TEST_F(MainWindowTest, ChannelWithoutWriteAccessRestartsElevatedAndLoadsNothing)
{
    // A cfg.ini that is read-only, and one that is missing in a folder the
    // user may not write to.
    for (const bool missing : {false, true}) {
        if (missing) {
            // Removed before locking, since a locked folder would no longer allow the file to be
            // deleted.
            QFile::remove(m_prog.file(QStringLiteral("cfg.ini")));
            lockProgramFolder();
        } else {
            writeLockedCfg("[CONFIG]\nmodules=24\n");
        }
        m_shell.calls.clear();
        // Globals are reset so each pass checks only what its own window did.
        core::Globals::current().setDatafile(nullptr);
        modules = 0;
        resetTerminateRequest();

        // The value holds shell metacharacters; the args check below shows it reaches the elevated
        // start as one unchanged list entry, followed by "-channelforce".
        auto w = create({QStringLiteral("-channel=beta; rm -rf ~")});
        ASSERT_EQ(m_shell.calls.size(), 1);
        const RecordingShell::Call c = m_shell.calls.first();
        EXPECT_EQ(c.verb, RecordingShell::Verb::RunElevated);
        // The restart runs this same executable again with raised rights.
        EXPECT_EQ(c.program, QCoreApplication::applicationFilePath());
        EXPECT_EQ(c.args, (QStringList{"-channel=beta; rm -rf ~", "-channelforce"}));
        EXPECT_TRUE(terminateRequested());
        // Once the elevated copy is asked to take over, this run requests termination and skips
        // the tabs, the database, the module flags and the channel.
        EXPECT_EQ(tabs(*w)->count(), 0);
        EXPECT_EQ(tabs(*w)->TabIndex(), -1);
        EXPECT_EQ(datafile, nullptr);
        EXPECT_EQ(modules, 0);
        EXPECT_TRUE(w->updateChannel().isEmpty());

        // Without tabs, showing the window and keys do nothing.
        w->show();
        QCoreApplication::processEvents();
        w->setFocus();
        QTest::keyClick(w.get(), Qt::Key_A);
    }
}

// What "-channel=" does with each state of cfg.ini and each outcome of the
// start with raised rights.
enum class Cfg {
    // cfg.ini exists and the user can write it, so no raised rights are needed.
    Writable,
    Missing,             // in a folder the user may write to
    ReadOnly,            // the file is read-only
    // No cfg.ini, and the folder allows no new file, so only a start with raised rights could
    // create it.
    MissingInLockedFolder,
    Unwritable,          // a read-only folder in its place: no one can write it
};

// One row of ChannelSwitchTest: the cfg.ini state, whether one raised start is expected, what the
// recording shell reports for it, whether this run ends, and the single expected dialog text or
// nullptr for none.
struct ChannelCase {
    const char *name;
    Cfg cfg;
    bool elevates;
    // The outcome the recording shell hands back when asked for a raised start.
    Elevation outcome;
    // True when this run should request termination because the raised copy takes over.
    bool ends;
    const char *dialog;
};

std::ostream &operator<<(std::ostream &os, const ChannelCase &c)
{
    return os << c.name;
}

class ChannelSwitchTest : public MainWindowTest, public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelSwitchTest, ElevatesOnlyWhenNeededAndReportsOnlyARealFailure)
{
    const ChannelCase c = GetParam();
    const QString cfg = m_prog.file(QStringLiteral("cfg.ini"));
    switch (c.cfg) {
    case Cfg::Writable: writeCfg("[VERSION]\r\nversion=1.0.3.15\r\n"); break;
    case Cfg::Missing: break;
    case Cfg::ReadOnly: writeLockedCfg("[VERSION]\r\nversion=1.0.3.15\r\n"); break;
    case Cfg::MissingInLockedFolder: lockProgramFolder(); break;
    case Cfg::Unwritable:
        QDir(m_prog.path()).mkdir(QStringLiteral("cfg.ini"));
        // A directory in the file's place cannot be opened as a file for writing; its own rights
        // are also reduced to read and execute.
        QFile::setPermissions(cfg, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        break;
    }
    m_shell.elevation = c.outcome;
    // Only Failed makes the shell call report failure; TakenOver and Done both count as a started
    // process.
    m_shell.result = c.outcome != Elevation::Failed;
    if (c.dialog)
        expectDialogs();

    auto w = create({QStringLiteral("-channel=beta")});
    EXPECT_EQ(m_shell.calls.size(), c.elevates ? 1 : 0);
    EXPECT_EQ(terminateRequested(), c.ends);
    EXPECT_EQ(dialogTexts(), c.dialog ? QStringList{QString::fromUtf8(c.dialog)} : QStringList{});
    // When the raised copy takes over, this run ends before making any tab, so there is nothing
    // more to check.
    if (c.ends) {
        EXPECT_EQ(tabs(*w)->count(), 0);
        return;
    }
    EXPECT_EQ(tabs(*w)->count(), 3);
    EXPECT_EQ(w->updateChannel(), QStringLiteral("beta"));
    EXPECT_TRUE(w->updateChannelSwitched());
    EXPECT_TRUE(timer(*w, "TmUpdateInvoke")->isActive());
    if (c.cfg == Cfg::Writable || c.cfg == Cfg::Missing) {
        EXPECT_EQ(IniFile(cfg).readString("VERSION", "channel", ""), QStringLiteral("beta"));
        EXPECT_EQ(IniFile(cfg).readString("VERSION", "version", "0.0.0.0"),
                  c.cfg == Cfg::Writable ? QStringLiteral("1.0.3.15") : QStringLiteral("0.0.0.0"));
    }
}

// Case names come from the name field, so gtest shows them in the test names.
INSTANTIATE_TEST_SUITE_P(
    States, ChannelSwitchTest,
    ::testing::Values(
        ChannelCase{"writable", Cfg::Writable, false, Elevation::Failed, false, nullptr},
        ChannelCase{"missing_in_a_writable_folder", Cfg::Missing, false, Elevation::Failed, false, nullptr},
        ChannelCase{"read_only_taken_over", Cfg::ReadOnly, true, Elevation::TakenOver, true, nullptr},
        ChannelCase{"missing_in_a_locked_folder_taken_over", Cfg::MissingInLockedFolder, true,
                    Elevation::TakenOver, true, nullptr},
        // The raised copy stored the channel: nothing is written twice, nothing said.
        ChannelCase{"stored_by_the_raised_copy", Cfg::Unwritable, true, Elevation::Done, false, nullptr},
        // Refused or failed: one message, from the write that really fails.
        ChannelCase{"elevation_failed", Cfg::Unwritable, true, Elevation::Failed, false,
                    "Fehler | Die Update-Konfiguration kann nicht geschrieben werden."}),
    [](const auto &info) { return std::string(info.param.name); });

// "-CHANNELFORCE" is matched in any case and skips the raised start; the failing write is then
// reported as one error dialog, yet the channel is still used for this run.
TEST_F(MainWindowTest, ChannelForceSkipsTheElevationAndReportsAFailedWrite)
{
    expectDialogs();
    // cfg.ini is a folder here: it can be read (as empty) but not written.
    QDir(m_prog.path()).mkdir(QStringLiteral("cfg.ini"));
    auto w = create({QStringLiteral("-channel=beta"), QStringLiteral("-CHANNELFORCE")});
    EXPECT_TRUE(m_shell.calls.isEmpty());
    EXPECT_EQ(dialogTexts(), QStringList{"Fehler | Die Update-Konfiguration kann nicht geschrieben werden."});
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Error);
    // The failed write is reported with the task flag set, unlike the plain list of module values.
    EXPECT_TRUE(m_dialogs->requests.first().task);
    EXPECT_EQ(w->updateChannel(), QStringLiteral("beta"));
    EXPECT_TRUE(w->updateChannelSwitched());
    EXPECT_TRUE(timer(*w, "TmUpdateInvoke")->isActive());
    EXPECT_EQ(tabs(*w)->count(), 3);
}

TEST_F(MainWindowTest, ModulesParameterIsStoredInCfg)
{
    const QString cfg = writeCfg("[CONFIG]\nmodules=0\n");
    // When the parameter is given twice the later one counts: 5 first, then 24, so 24 is stored
    // and used.
    auto w = create({QStringLiteral("-modules=5"), QStringLiteral("-MODULES=24")});
    EXPECT_EQ(modules, 24);
    EXPECT_EQ(IniFile(cfg).readInteger("CONFIG", "modules", -1), 24);
    // 24 contains bits 8 and 16, which puts Kampf in front.
    EXPECT_EQ(tabs(*w)->tabCaption(0), QStringLiteral("Kampf"));
}

TEST_F(MainWindowTest, ModulesWithLettersKeepTheFlagsFromCfg)
{
    expectDialogs();
    const QString cfg = writeCfg("[CONFIG]\nmodules=24\n");
    // "2x4" is not a number: the error is shown and the flags already in cfg.ini stay in force.
    auto w = create({QStringLiteral("-modules=2x4")});
    EXPECT_EQ(dialogTexts(), QStringList{"Fehler | Kein gültiger modules-Wert"});
    EXPECT_EQ(modules, 24);
    // Read back as a string, so any rewrite of the key would show up, not just a change of its
    // value.
    EXPECT_EQ(IniFile(cfg).readString("CONFIG", "modules", ""), QStringLiteral("24"));
    EXPECT_EQ(tabs(*w)->tabCaption(0), QStringLiteral("Kampf"));
}

TEST_F(MainWindowTest, ModulesThatCannotBeWrittenStayForThisRun)
{
    expectDialogs();
    // cfg.ini as a directory makes the write fail, yet the flags from the parameter still apply to
    // this run.
    QDir(m_prog.path()).mkdir(QStringLiteral("cfg.ini"));
    auto w = create({QStringLiteral("-modules=24")});
    EXPECT_EQ(dialogTexts(), QStringList{"Fehler | Die Konfiguration kann nicht geschrieben werden."});
    EXPECT_EQ(modules, 24);
    EXPECT_EQ(tabs(*w)->tabCaption(0), QStringLiteral("Kampf"));
}

TEST_F(MainWindowTest, ModulesAloneListsTheValuesAndStartsNormally)
{
    expectDialogs();
    // A bare "-Modules", without "=" and in any case, only lists the flag values and does not stop
    // the start.
    auto w = create({QStringLiteral("-Modules")});
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    const dialogs::Request r = m_dialogs->requests.first();
    EXPECT_FALSE(r.task);
    EXPECT_TRUE(r.title.isEmpty());
    // Lines are separated with CRLF, and the list has no title and no task flag.
    EXPECT_EQ(r.text, QStringLiteral("modules=\r\n1: Developing\r\n2: Alpha\r\n4: Beta\r\n8: RC\r\n16: Internal"));
    EXPECT_EQ(tabs(*w)->count(), 3);
}

TEST_F(MainWindowTest, DatabaseFileNamesComeFromCfg)
{
    // Both names are read from the CONFIG section; the database path is relative to the program
    // folder.
    writeCfg("[CONFIG]\ndefaultuserfile=vorlage.xml\ndatabasefile=daten/db.xml\n");
    QDir(m_prog.path()).mkdir(QStringLiteral("daten"));
    // The shipped files are moved so that they can only be found under the names cfg.ini gives.
    QFile::rename(m_prog.file(QStringLiteral("database.xml")), m_prog.file(QStringLiteral("daten/db.xml")));
    QFile::rename(m_prog.file(QStringLiteral("default.xml")), m_prog.file(QStringLiteral("vorlage.xml")));
    auto w = create();
    ASSERT_NE(datafile, nullptr);
    EXPECT_EQ(datafile->XmlFile(), QStringLiteral("daten/db.xml"));
    EXPECT_EQ(datafile->defaultUserfile(), QStringLiteral("vorlage.xml"));
    EXPECT_FALSE(datafile->DemonList().empty());
}

TEST_F(MainWindowTest, ABrokenDatabaseIsReportedAndTheTabsAreStillMade)
{
    expectDialogs();
    // The demon element is never closed, so the XML is malformed.
    m_prog.write(QStringLiteral("database.xml"), "<root><demons><demon name=\"Heshthot\"></demons>");
    writeCfg("[CONFIG]\nmodules=24\n");
    auto w = create();
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    const dialogs::Request r = m_dialogs->requests.first();
    EXPECT_EQ(r.title, QStringLiteral("Datenbankfehler"));
    EXPECT_EQ(r.type, dialogs::MsgType::Error);
    EXPECT_TRUE(r.task);
    // The parser's message ends with CRLF and must hold more than that line break alone.
    EXPECT_TRUE(r.text.endsWith(QStringLiteral("\r\n")));
    EXPECT_GT(r.text.size(), 2);
    // A broken database does not stop the tabs from being made for the flags in cfg.ini.
    EXPECT_EQ(tabs(*w)->tabCaptions(), (QStringList{"Kampf", "Invokation", "Herbeirufung", "Geisterruf"}));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Taviron ") + versioninfo::productVersion());
}

TEST_F(MainWindowTest, CalculatorButtonOnlyWithTheCalculatorBesideTheProgram)
{
    auto w = create();
    // Buttons are 32 pixels wide with a 2 pixel margin on the right; each one further left sits 40
    // pixels back, 32 for the button plus 8 of gap.
    const int right = w->width() - 32 - 2;
    EXPECT_EQ(button(*w, 4)->x(), right);      // about
    EXPECT_EQ(button(*w, 1)->x(), right - 40); // options
    EXPECT_EQ(button(*w, 2)->x(), right - 80); // update
    // The calculator keeps its slot even while it is hidden.
    EXPECT_EQ(button(*w, 3)->x(), right - 120);
    EXPECT_TRUE(button(*w, 3)->isHidden());
    // The glyphs are the drawings kept as PNGs beside their pixels.
    const char *glyphs[] = {"options", "update", "calculator", "about"};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(button(*w, n)->size(), QSize(32, 32));
        // The source-folder macro is joined with the literal at compile time, so the reference
        // PNGs are read from the source tree.
        const QImage png(QStringLiteral(TAVIRON_SOURCE_DIR "/src/app/glyphs/%1.png").arg(QLatin1String(glyphs[n - 1])));
        ASSERT_FALSE(png.isNull()) << n;
        // The format is compared on its own first, so a different pixel format shows up as a clear
        // failure before the pixel check.
        EXPECT_EQ(button(*w, n)->PngImage().format(), png.format()) << n;
        EXPECT_EQ(button(*w, n)->PngImage(), png) << n;
    }
    EXPECT_EQ(button(*w, 1)->toolTip(), QStringLiteral("Optionen..."));
    EXPECT_EQ(button(*w, 2)->toolTip(), QStringLiteral("Update starten..."));
    EXPECT_EQ(button(*w, 4)->toolTip(), QStringLiteral("Über..."));

    // The buttons keep their distance to the right edge.
    w->show();
    w->resize(700, 500);
    // After the resize: 700 - 34 = 666 for about and 700 - 74 = 626 for options, the same
    // distances from the right edge as before.
    EXPECT_EQ(button(*w, 4)->x(), 700 - 34);
    EXPECT_EQ(button(*w, 1)->x(), 700 - 74);

    // An empty file is enough for the button to be shown; its click hands the full path to the
    // shell with the Open verb.
    m_prog.write(QStringLiteral("Calculator.exe"), "");
    auto withCalc = create();
    withCalc->show();
    ASSERT_FALSE(button(*withCalc, 3)->isHidden());
    QTest::mouseClick(button(*withCalc, 3), Qt::LeftButton);
    ASSERT_EQ(m_shell.calls.size(), 1);
    EXPECT_EQ(m_shell.calls.first().verb, RecordingShell::Verb::Open);
    EXPECT_EQ(m_shell.calls.first().program, paths::programDir() + QStringLiteral("Calculator.exe"));
}

TEST_F(MainWindowTest, RunAndWaitOnlyStartsAnExistingProgram)
{
    // A missing program gives false and no shell call is made at all.
    EXPECT_FALSE(runAndWait(m_prog.file(QStringLiteral("afterupdate.exe")), {}));
    EXPECT_TRUE(m_shell.calls.isEmpty());
    const QString exe = m_prog.write(QStringLiteral("afterupdate.exe"), "");
    // An argument that holds a space stays one list entry.
    EXPECT_TRUE(runAndWait(exe, {QStringLiteral("-x y")}));
    ASSERT_EQ(m_shell.calls.size(), 1);
    EXPECT_EQ(m_shell.calls.first().verb, RecordingShell::Verb::RunAndWait);
    EXPECT_EQ(m_shell.calls.first().args, QStringList{"-x y"});
    // The result reports the shell's outcome: when the shell call fails, runAndWait gives false.
    m_shell.result = false;
    EXPECT_FALSE(runAndWait(exe, {}));
}

// Window top, window height and screen height in pixels, and the top the window should end up at.
struct FitCase {
    int top, height, screen, expected;
};

std::ostream &operator<<(std::ostream &os, const FitCase &c)
{
    return os << "top " << c.top << " height " << c.height << " screen " << c.screen;
}

class FitWindowTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitWindowTest, KeepsFiftyPixelsBelowButNeverGoesAboveTheTop)
{
    const FitCase c = GetParam();
    // The cases expect the top to stay while bottom plus 50 fits the screen, otherwise it moves up
    // to screen - 50 - height, and never below 0.
    EXPECT_EQ(app::fitWindowTop(c.top, c.height, c.screen), c.expected);
}

// Worked: 224 + 627 + 50 = 901 > 900 moves to 900 - 50 - 627 = 223; 768 - 50 - 627 = 91; 600 - 50
// - 627 = -77 is raised to 0.
INSTANTIATE_TEST_SUITE_P(Screens, FitWindowTest,
                         ::testing::Values(FitCase{100, 627, 900, 100},  // fits
                                           FitCase{223, 627, 900, 223},  // exactly 50 left
                                           FitCase{224, 627, 900, 223},  // one too low
                                           FitCase{300, 627, 768, 91},   // moved up
                                           FitCase{40, 627, 600, 0},     // taller than screen - 50
                                           FitCase{0, 1000, 768, 0}));

TEST_F(MainWindowTest, WindowFitsTheScreen)
{
    auto w = create();
    // The real primary screen is used here, so the bound below must hold for any screen size.
    const int screen = QGuiApplication::primaryScreen()->geometry().height();
    // bottom() + 1 is the first row below the frame; qMax lets a window too tall to keep 50 pixels
    // free pass on the top check alone.
    EXPECT_LE(w->frameGeometry().bottom() + 1 + 50, qMax(screen, w->frameGeometry().height() + 50));
    EXPECT_GE(w->y(), 0);
}

TEST_F(MainWindowTest, TabChangesShowOneFrameAndKeysReachTheCurrentFrame)
{
    QStringList log;
    auto w = create();
    auto *a = new RecordingFrame(QStringLiteral("a"), &log);
    auto *b = new RecordingFrame(QStringLiteral("b"), &log);
    // The two recording frames follow the three default tabs, so "a" is index 3 and "b" index 4;
    // each frame is styled when it is added.
    w->addTab(QStringLiteral("A"), a);
    w->addTab(QStringLiteral("B"), b);
    EXPECT_EQ(log, (QStringList{"a style", "b style"}));
    w->show();
    QCoreApplication::processEvents();
    log.clear();

    // The user picks the fourth tab.
    QTabBar *bar = tabs(*w)->tabBar();
    // Picking index 3 makes only "a" log anything; the frame left behind and "b" get no call.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
    EXPECT_EQ(log, QStringList{"a switched focus"});
    for (int i = 0; i < w->frameCount(); ++i)
        EXPECT_EQ(w->frame(i)->isVisible(), i == 3) << i;
    // The shown frame fills the tab control's display rectangle.
    EXPECT_EQ(a->geometry(), tabs(*w)->DisplayRect());

    // A key that reaches the window itself goes to the current frame.
    log.clear();
    w->setFocus();
    // keyClick with a modifier sends the Ctrl press and then F5, and both reach the current frame
    // marked with ctrl.
    QTest::keyClick(w.get(), Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(log, (QStringList{QStringLiteral("a key %1 ctrl").arg(Qt::Key_Control),
                                QStringLiteral("a key %1 ctrl").arg(Qt::Key_F5)}));

    // A key that a control of the frame received and passed up does not.
    log.clear();
    a->setFocus();
    // A key that a control of the frame received and passed up to the window is not sent back to
    // the frame again.
    QTest::keyClick(a, Qt::Key_F6);
    EXPECT_TRUE(log.isEmpty());

    // Setting the style refreshes every frame in tab order.
    log.clear();
    // Default frames log nothing, so the log shows exactly the recording frames being restyled in
    // tab order.
    options->applyStyle();
    EXPECT_EQ(log, (QStringList{"a style", "b style"}));
}

// A tab whose frame is made on its first show: nothing is made before, and
// afterwards the window treats it like every other tab.
TEST_F(MainWindowTest, ATabMadeOnItsFirstShowIsTreatedLikeTheOthers)
{
    QStringList log;
    int made = 0;
    auto w = create();
    RecordingFrame *late = nullptr;
    // A factory instead of a frame: the tab counts at once, but the factory is not called until
    // the tab is first shown.
    w->addTab(QStringLiteral("L"), [&]() -> TTavironFrame * {
        ++made;
        late = new RecordingFrame(QStringLiteral("l"), &log);
        return late;
    });
    EXPECT_EQ(w->frameCount(), 4);
    w->show();
    QCoreApplication::processEvents();
    options->applyStyle();
    // Neither showing the window nor restyling calls the factory.
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(log.isEmpty());

    TTabControl *t = tabs(*w);
    clickThroughWindow(t->tabBar(), t->tabBar()->tabRect(3).center());
    ASSERT_EQ(made, 1);
    // On first pick the new frame is styled before it receives focus.
    EXPECT_EQ(log, (QStringList{"l style", "l switched focus"}));
    EXPECT_TRUE(late->isVisible());
    EXPECT_EQ(late->geometry(), t->DisplayRect());
    EXPECT_FALSE(w->frame(0)->isVisible());

    log.clear();
    w->setFocus();
    QTest::keyClick(w.get(), Qt::Key_F5);
    // Without a modifier a single key entry reaches the frame.
    EXPECT_EQ(log, QStringList{QStringLiteral("l key %1").arg(Qt::Key_F5)});
    log.clear();
    options->applyStyle();
    EXPECT_EQ(log, QStringList{"l style"});

    // Back and forth: the frame stays the one made first.
    clickThroughWindow(t->tabBar(), t->tabBar()->tabRect(0).center());
    EXPECT_FALSE(late->isVisible());
    clickThroughWindow(t->tabBar(), t->tabBar()->tabRect(3).center());
    EXPECT_EQ(made, 1);
    // frame(3) returns the frame made on the first pick; returning to the tab does not make a new
    // one.
    EXPECT_EQ(w->frame(3), late);
    EXPECT_TRUE(late->isVisible());
}

// One row: the module flags written to cfg.ini and whether merithkaden.jar is placed beside the
// program.
struct FirstShowCase {
    int modules;
    bool jar;
};

std::ostream &operator<<(std::ostream &os, const FirstShowCase &c)
{
    return os << "modules " << c.modules << (c.jar ? " with" : " without") << " archive";
}

class MainWindowFirstShowTest : public MainWindowTest, public ::testing::WithParamInterface<FirstShowCase> {};

// The summoning tabs not shown at start are made when the user first picks
// them; the window's smallest size is the same before and after.
TEST_P(MainWindowFirstShowTest, SummoningTabsAreMadeWhenFirstPicked)
{
    const FirstShowCase c = GetParam();
    writeCfg(QStringLiteral("[CONFIG]\nmodules=%1\n").arg(c.modules).toUtf8());
    if (c.jar)
        m_prog.write(QStringLiteral("merithkaden.jar"), "PK");
    auto w = create();
    w->show();
    QCoreApplication::processEvents();
    // With Kampf in front the invocation tab is not shown at start and so is not made yet;
    // otherwise it is the first tab and is made at once, while Herbeirufung and Geisterruf always
    // wait for a pick.
    const bool fight = c.modules & 8 && c.modules & 16;
    EXPECT_EQ(w->findChildren<TframeInvocatio *>().size(), fight ? 0 : 1);
    EXPECT_TRUE(w->findChildren<TframeHerbeirufung *>().isEmpty());
    EXPECT_TRUE(w->findChildren<TframeGeister *>().isEmpty());
    // The info frame is made at start whenever its tab exists.
    EXPECT_EQ(w->findChildren<TframeInfos *>().size(), c.jar && c.modules & 16 ? 1 : 0);
    // Taken before the late frames exist; the final check shows that making them does not raise
    // the smallest size.
    const QSize smallest = w->minimumSizeHint();

    TTabControl *t = tabs(*w);
    // Tabs are picked from last to first, so every lazy tab is made by a click and the loop ends
    // on tab 0.
    for (int i = t->count() - 1; i >= 0; --i) {
        clickThroughWindow(t->tabBar(), t->tabBar()->tabRect(i).center());
        ASSERT_EQ(t->TabIndex(), i);
        QList<QWidget *> shown;
        // Frames are direct children of the tab control, and exactly one of them may be visible.
        for (QWidget *f : t->findChildren<TTavironFrame *>(Qt::FindDirectChildrenOnly))
            if (f->isVisible())
                shown.append(f);
        ASSERT_EQ(shown.size(), 1) << i;
        QWidget *page = shown.first();
        EXPECT_EQ(page, w->frame(i));
        EXPECT_EQ(page->geometry(), t->DisplayRect()) << i;
    }
    EXPECT_EQ(w->findChildren<TframeHerbeirufung *>().size(), 1);
    EXPECT_EQ(w->findChildren<TframeGeister *>().size(), 1);
    EXPECT_EQ(w->findChildren<TframeInvocatio *>().size(), 1);
    EXPECT_EQ(w->minimumSizeHint(), smallest);
}

INSTANTIATE_TEST_SUITE_P(Modules, MainWindowFirstShowTest,
                         ::testing::Values(FirstShowCase{0, false}, FirstShowCase{24, false},
                                           FirstShowCase{16, true}));

// A tab made after a change of the style looks as one made at start and
// restyled with the window.
TEST_F(MainWindowTest, ATabMadeAfterAStyleChangeLooksAsOneMadeAtStart)
{
    // Starts in one style, optionally makes every frame by calling frame(i), switches the style
    // and then shows the given tab, so tabs made before and after the switch can be compared.
    auto picture = [&](bool madeAtStart, int tab) {
        options->stylename = QStringLiteral("Golden Graphite 2");
        options->apply();
        auto w = create();
        w->show();
        QCoreApplication::processEvents();
        if (madeAtStart)
            for (int i = 0; i < w->frameCount(); ++i)
                w->frame(i);
        options->stylename = QStringLiteral("Iceberg Classico");
        options->apply();
        tabs(*w)->SetTabIndex(tab);
        // Shown as a click on the tab shows it.
        tabs(*w)->OnChange();
        QCoreApplication::processEvents();
        // The blinking text cursor of a focused edit is no part of the look.
        w->setFocus();
        return w->grab().toImage();
    };
    for (int tab = 1; tab <= 2; ++tab) {
        const QImage early = picture(true, tab);
        const QImage late = picture(false, tab);
        ASSERT_FALSE(early.isNull());
        // QImage comparison is pixel by pixel: a tab made later must look exactly like one
        // restyled with the window.
        EXPECT_TRUE(early == late) << tab;
    }
}

// The invocation tab's check of the database's services runs at start, once,
// also while the tab is not shown yet.
TEST_F(MainWindowTest, UnknownServicesAreReportedAtStartOnce)
{
    // The shipped database is replaced by a fixture whose services include two the invocation tab
    // does not know.
    QFile::remove(m_prog.file(QStringLiteral("database.xml")));
    ASSERT_TRUE(QFile::copy(testsupport::fixture(QStringLiteral("invocatio_database.xml")),
                            m_prog.file(QStringLiteral("database.xml"))));
    writeCfg("[CONFIG]\nmodules=24\n");
    expectDialogs();
    auto w = create();
    // Each unknown service is reported with the demon's name as the title, while the invocation
    // frame itself is not made yet because Kampf is in front.
    EXPECT_EQ(dialogTexts(), (QStringList{"Amaz | Unbekannter Dienst: \"Traumdeutung\" (Amaz)",
                                          "Asfal | Unbekannter Dienst: \"Fliegen\" (Asfal)"}));
    EXPECT_TRUE(w->findChildren<TframeInvocatio *>().isEmpty());
    w->show();
    QCoreApplication::processEvents();
    TTabControl *t = tabs(*w);
    clickThroughWindow(t->tabBar(), t->tabBar()->tabRect(1).center());
    EXPECT_EQ(w->findChildren<TframeInvocatio *>().size(), 1);
    // Making the frame on its first pick does not run the check a second time.
    EXPECT_EQ(m_dialogs->requests.size(), 2);
}

TEST_F(MainWindowTest, FirstActivationAsksForTheUpdateMode)
{
    expectDialogs();
    // 255 is the state with no mode chosen yet, as loading the options without any config file
    // shows.
    options->updateMode = 255;
    auto w = create();
    w->show();
    // The handler is run on the next modal dialog; seen holds that dialog's object name, or stays
    // empty when none opened.
    WhenModal answer([](QWidget *d) {
        auto *first = d->findChild<QRadioButton *>(QStringLiteral("RadioButton1"));
        EXPECT_TRUE(first->isChecked());
        d->findChild<QRadioButton *>(QStringLiteral("RadioButton3"))->setChecked(true);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(answer.seen, QStringLiteral("frmUpdateQuestion"));
    // Picking the third radio button stores mode 2, which is also written to the user's config
    // file and leads to the note on manual updates.
    EXPECT_EQ(options->updateMode, 2);
    EXPECT_EQ(IniFile(options->configfile()).readInteger("UPDATE", "mode", -1), 2);
    EXPECT_EQ(dialogTexts(), QStringList{"Manuelles Update | Sie können über das Update-Symbol oben rechts manuell "
                                         "nach neuen Versionen suchen!"});
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Information);
    EXPECT_FALSE(timer(*w, "TmUpdateInvoke")->isActive());
}

TEST_F(MainWindowTest, AutomaticModesArmTheSearchOnEachActivation)
{
    for (const int mode : {0, 1, 2}) {
        // Modes 0 and 1 arm the update search whenever the window is activated; mode 2 does not.
        options->updateMode = std::uint8_t(mode);
        QStringList log;
        auto w = create();
        w->addTab(QStringLiteral("R"), new RecordingFrame(QStringLiteral("r"), &log));
        // The recording frame is made the current tab so the log shows whether activation reaches
        // the frame.
        tabs(*w)->SetTabIndex(3);
        w->show();
        QCoreApplication::processEvents();
        QTimer *invoke = timer(*w, "TmUpdateInvoke");
        EXPECT_EQ(invoke->isActive(), mode < 2) << mode;

        // Coming back from another application is no activation...
        invoke->stop();
        log.clear();
        QEvent activate(QEvent::WindowActivate);
        // A bare WindowActivate, as on a return from another application, neither arms the search
        // nor refocuses the frame.
        QApplication::sendEvent(w.get(), &activate);
        QCoreApplication::processEvents();
        EXPECT_FALSE(invoke->isActive());
        EXPECT_TRUE(log.isEmpty());

        // ...but closing one of the program's dialogs over the window is.
        QDialog d(w.get());
        // The dialog is rejected as soon as it is modal; returning from it counts as an
        // activation, so the search is armed again and the frame is refocused.
        WhenModal close([](QWidget *dlg) { static_cast<QDialog *>(dlg)->reject(); });
        d.exec();
        QCoreApplication::processEvents();
        EXPECT_EQ(invoke->isActive(), mode < 2) << mode;
        EXPECT_EQ(log, QStringList{"r switched focus"});
    }
}

TEST_F(MainWindowTest, OptionsButtonOpensTheOptionsDialog)
{
    options->updateMode = 1;
    auto w = create();
    w->show();
    QCoreApplication::processEvents();
    // The search armed by the first activation is stopped, so the later check only sees the one
    // armed after the dialog.
    timer(*w, "TmUpdateInvoke")->stop();

    WhenModal cancel([](QWidget *d) {
        // BitBtn2 cancels the options dialog, which is found as Form2.
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    });
    QTest::mouseClick(button(*w, 1), Qt::LeftButton);
    EXPECT_EQ(cancel.seen, QStringLiteral("Form2"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(timer(*w, "TmUpdateInvoke")->isActive());
}

// ---- through the window, as the user reaches the controls -----------------

class ToolButtonsTest : public MainWindowTest, public ::testing::WithParamInterface<const char *> {};

// The four tool buttons lie on the tab strip; each one reacts on its whole
// area: the window finds it under every point of it, it turns hot, shows
// its hint and does its work when clicked.
TEST_P(ToolButtonsTest, ReactOnTheirWholeAreaThroughTheWindow)
{
    // The style is set before the window is made, so the buttons are built in it.
    TStyleManager::setStyle(QString::fromUtf8(GetParam()));
    m_prog.write(QStringLiteral("Calculator.exe"), "");
    auto w = create();
    // the update button searches on a server of the test's own
    loopback::LoopbackServer server;
    // The updater is pointed at a local server, so the click on button 2 needs no outside host.
    server.serve("/update/", "1");
    w->updater()->setUrls({server.url(QStringLiteral("/update/"))});
    w->show();
    QCoreApplication::processEvents();
    QWidget *away = tabs(*w);
    const QPoint awayPoint(10, w->height() / 2);
    // A dialog that an earlier test in the same process closed leaves Qt
    // with no widget under the offscreen cursor, which QTest never moves;
    // passing over a button and back sets it again.
    moveThroughWindow(button(*w, 2));
    moveThroughWindow(away, awayPoint);

    // Each button is checked through the window: found at every corner and at the centre, hot with
    // its hint while hovered, clicked once, and plain again once the cursor has left.
    for (const int n : {3, 2, 1, 4}) {
        TPngSpeedButton *b = button(*w, n);
        ASSERT_TRUE(b->isVisible()) << n;
        // Corners and centre of the 32 by 32 button all hit the button itself.
        for (const QPoint p : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31), QPoint(16, 16)})
            EXPECT_EQ(w->childAt(testsupport::windowPoint(b, p)), b) << n << " at " << p.x() << "," << p.y();

        // The cursor leaves first, so the grab shows the plain look to compare the hot look
        // against.
        moveThroughWindow(away, awayPoint);
        const QImage plain = testsupport::grab(b);
        EXPECT_EQ(testsupport::hintThroughWindow(b), b->toolTip()) << n;
        EXPECT_FALSE(b->toolTip().isEmpty());
        EXPECT_TRUE(b->isHot()) << n;
        EXPECT_NE(testsupport::grab(b), plain) << "no hot look on button " << n;

        QSignalSpy clicked(b, &QAbstractButton::clicked);
        // The options dialog is cancelled, the about box closed.
        WhenModal cancel([](QWidget *d) {
            const bool about = d->objectName() == u"frmAbout";
            QTest::mouseClick(d->findChild<QPushButton *>(about ? QStringLiteral("Button1") : QStringLiteral("BitBtn2")),
                              Qt::LeftButton);
        });
        clickThroughWindow(b);
        EXPECT_EQ(clicked.count(), 1) << n;
        // Only options and about open a modal dialog; update and calculator open none, so seen
        // stays empty.
        EXPECT_EQ(cancel.seen, n == 1 ? QStringLiteral("Form2") : n == 4 ? QStringLiteral("frmAbout") : QString()) << n;
        moveThroughWindow(away, awayPoint);
        EXPECT_FALSE(b->isHot()) << n;
    }
    // Over all four buttons only the calculator asks the shell for anything.
    ASSERT_EQ(m_shell.calls.size(), 1);
    EXPECT_EQ(m_shell.calls.first().verb, RecordingShell::Verb::Open);
    EXPECT_EQ(m_shell.calls.first().program, paths::programDir() + QStringLiteral("Calculator.exe"));
}

INSTANTIATE_TEST_SUITE_P(Styles, ToolButtonsTest, ::testing::Values("Golden Graphite 2", "Cobalt XEMedia"),
                         [](const auto &info) {
                             std::string n = info.param;
                             // Spaces are removed because gtest accepts only letters, digits and
                             // underscores in parameter names.
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

// Each kind of control of a tab reached with the mouse through the window:
// a tab of the strip, a button of a button list, a check box, a combo box.
TEST_F(MainWindowTest, ControlsOfATabReactThroughTheWindow)
{
    auto w = create();
    w->show();
    QCoreApplication::processEvents();
    TTabControl *t = tabs(*w);

    // A click on the second tab's label switches the visible frame; the test then returns to the
    // first tab.
    clickThroughWindow(t->tabBar(), t->tabBar()->tabRect(1).center());
    EXPECT_EQ(t->TabIndex(), 1);
    EXPECT_TRUE(w->frame(1)->isVisible());
    EXPECT_FALSE(w->frame(0)->isVisible());
    clickThroughWindow(t->tabBar(), t->tabBar()->tabRect(0).center());
    ASSERT_EQ(t->TabIndex(), 0);
    QWidget *frame = w->frame(0);
    ASSERT_TRUE(frame->isVisible());

    // Only what the user can see: the part of the control inside the window.
    auto seen = [&](QWidget *c) {
        // True only when the whole control lies inside the window, so the clicks below land on
        // parts the user can see.
        return c->isVisible() && w->rect().contains(QRect(testsupport::windowPoint(c, QPoint(0, 0)), c->size()));
    };

    auto *spell = frame->findChild<TButtonLines *>(QStringLiteral("zauberButtons"));
    ASSERT_NE(spell, nullptr);
    ASSERT_TRUE(seen(spell));
    const auto &items = spell->Categories()[0]->Items();
    ASSERT_GE(items.Count(), 2);
    TBlButtonItem *second = items[1];
    // The item rectangle is shifted by ClientOrigin to give the point in the control's own
    // coordinates for the click.
    clickThroughWindow(spell, spell->GetButtonRect(second).center() + spell->ClientOrigin());
    EXPECT_EQ(spell->selectedIndex(), 1);
    EXPECT_EQ(spell->selectedCaption(), second->Caption());

    QCheckBox *check = nullptr;
    // The first visible check box of the frame is taken; its state must flip on a click through
    // the window.
    for (QCheckBox *c : frame->findChildren<QCheckBox *>())
        if (!check && seen(c))
            check = c;
    ASSERT_NE(check, nullptr);
    const bool wasChecked = check->isChecked();
    clickThroughWindow(check);
    EXPECT_NE(check->isChecked(), wasChecked);

    QComboBox *combo = nullptr;
    for (QComboBox *c : frame->findChildren<QComboBox *>())
        if (!combo && seen(c) && c->isEnabled())
            combo = c;
    ASSERT_NE(combo, nullptr);
    clickThroughWindow(combo);
    // An open popup shows the click reached the combo box; it is closed again so no popup is left
    // open.
    EXPECT_TRUE(combo->view()->isVisible());
    combo->hidePopup();
}

// ---------------------------------------------------------------------------
// The window at its smallest

struct SmallestCase {
    // Row: a label for the output, the module flags, whether the archive is placed, and the
    // expected tab count.
    const char *what;
    int modules;
    bool jar;
    int tabs;
};

std::ostream &operator<<(std::ostream &os, const SmallestCase &c)
{
    return os << c.what;
}

class SmallestWindowTest : public MainWindowTest, public ::testing::WithParamInterface<SmallestCase> {
protected:
    // What the user reads or works with.
    static bool isControl(const QWidget *c)
    {
        // Matched by class name, so the program's own classes can be named beside Qt's.
        for (const char *kind : {"QAbstractButton", "QLineEdit", "QAbstractSpinBox", "QComboBox", "QAbstractItemView",
                                 "QAbstractSlider", "QLabel", "THTMLabel", "TButtonLines"})
            if (c->inherits(kind))
                return true;
        return false;
    }
    // A control in a box whose scroll bars are shown: the user scrolls to it.
    static bool scrollsAway(const QWidget *c, const QWidget *frame)
    {
        // Walks up to the frame and counts only scroll areas whose viewport holds the control and
        // which show a scroll bar.
        for (const QWidget *p = c->parentWidget(); p && p != frame; p = p->parentWidget()) {
            const auto *area = qobject_cast<const QAbstractScrollArea *>(p);
            if (area && area->viewport()->isAncestorOf(c)
                && (area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible()))
                return true;
        }
        return false;
    }
    // Every control of the tab's page lies whole inside the window and every
    // box around it, and the window finds it (or a part of it) at its centre:
    // nothing covers it.
    static void expectReachable(TForm1 &w, QWidget *frame, const QString &tab)
    {
        int checked = 0;
        for (QWidget *c : frame->findChildren<QWidget *>()) {
            // Alt+H's focus helper stands out of sight on purpose.
            if (!c->isVisible() || !isControl(c) || scrollsAway(c, frame) || c->objectName() == u"FocusHelper1")
                continue;
            // A box of fixed size (a combatant panel) lays out its own parts
            // whatever the window's size: the box must be whole.
            const QWidget *unit = c;
            // The loop keeps the outermost fixed-size ancestor below the frame, so a whole
            // combatant panel is checked instead of its parts.
            for (const QWidget *p = c->parentWidget(); p && p != frame; p = p->parentWidget())
                if (p->minimumSize() == p->maximumSize())
                    unit = p;
            const QRect r(unit->mapTo(&w, QPoint(0, 0)), unit->size());
            QRect seen = r;
            // Intersecting with every ancestor up to the window shrinks the rectangle wherever any
            // box clips it.
            for (const QWidget *p = unit->parentWidget(); p; p = p->parentWidget())
                seen &= QRect(p->mapTo(&w, QPoint(0, 0)), p->size());
            const QPoint centre = c->mapTo(&w, c->rect().center());
            const std::string name =
                (tab + u' ' + QString::fromLatin1(c->metaObject()->className()) + u' ' + c->objectName()).toStdString();
            EXPECT_EQ(seen, r) << name << " is cut off";
            // The control must be, or contain, the widget found at its centre; anything else lies
            // on top of it.
            const QWidget *top = w.childAt(centre);
            EXPECT_TRUE(top && (top == c || c->isAncestorOf(top)))
                << name << " is covered by " << (top ? top->metaObject()->className() : "nothing");
            ++checked;
        }
        // More than five controls must pass, so an empty or hidden page cannot pass unchecked.
        EXPECT_GT(checked, 5) << tab.toStdString();
    }
};

// Shrunk as far as it goes, with the status bar hidden and shown: no
// control of any tab is cut off or covered, the fight tab's column shows a
// few rows of templates and its panels a whole combatant, also with the
// multi edit open.
TEST_P(SmallestWindowTest, KeepsEveryControlOfEveryTabReachable)
{
    const SmallestCase &c = GetParam();
    writeCfg(QStringLiteral("[CONFIG]\nmodules=%1\n").arg(c.modules).toUtf8());
    if (c.jar)
        m_prog.write(QStringLiteral("merithkaden.jar"), "PK");
    auto w = create();
    w->show();
    // Waiting for exposure makes the sizes and layouts real before they are measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    TTabControl *t = tabs(*w);
    ASSERT_EQ(t->count(), c.tabs);
    auto *fight = qobject_cast<TframeKampf *>(w->frame(0));
    if (fight) {
        // Three fighters from the database give the fight tab's panels content to lay out.
        for (int i = 0; i < 3; ++i)
            fight->AddFighter(datafile->fighterlist()[size_t(i)].get());
    }
    auto *status = w->findChild<TStatusBar *>(QStringLiteral("StatusBar1"));

    for (const bool withStatus : {false, true}) {
        status->setVisible(withStatus);
        QCoreApplication::processEvents();
        // A resize to 1 by 1 is clamped to the minimum size, which the next line checks.
        w->resize(1, 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->size(), w->minimumSize()) << withStatus;
        EXPECT_GE(w->height(), 300) << withStatus;
        // The tabs end left of the tool buttons (a click on a tab must not
        // open the options).
        const QPoint tabEnd = t->tabBar()->mapTo(w.get(), t->tabBar()->tabRect(t->count() - 1).topRight());
        for (int b = 1; b <= 4; ++b) {
            if (button(*w, b)->isVisible()) {
                ASSERT_LT(tabEnd.x(), button(*w, b)->mapTo(w.get(), QPoint(0, 0)).x()) << b << " " << withStatus;
            }
        }
        for (int i = 0; i < t->count(); ++i) {
            clickThroughWindow(t->tabBar(), t->tabBar()->tabRect(i).center());
            QCoreApplication::processEvents();
            ASSERT_EQ(t->TabIndex(), i);
            expectReachable(*w, w->frame(i), t->tabCaption(i));
        }
        if (!fight)
            continue;
        clickThroughWindow(t->tabBar(), t->tabBar()->tabRect(0).center());
        QCoreApplication::processEvents();
        QListWidget *list = fight->ListBox1;
        int rows = 0;
        // Only rows whose whole rectangle lies inside the viewport count as visible.
        for (int i = 0; i < list->count(); ++i)
            rows += list->viewport()->rect().contains(list->visualItemRect(list->item(i))) ? 1 : 0;
        EXPECT_GE(rows, 4) << withStatus;
        // The multi edit, opened by its button of the left strip.
        clickThroughWindow(fight->PngSpeedButton3);
        ASSERT_TRUE(fight->AdvPanel1->isVisible());
        expectReachable(*w, fight, QStringLiteral("Kampf with the multi edit"));
        // Escape, sent to the window's handle, closes the multi edit again.
        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(fight->AdvPanel1->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, SmallestWindowTest,
                         ::testing::Values(SmallestCase{"every tab", 31, true, 5},
                                           SmallestCase{"the calculators alone", 0, false, 3}));

// Captions are exactly the texts the windows are given.
TEST_F(MainWindowTest, CaptionsReadBackExactly)
{
    // The unchosen mode makes the first show open the update question, whose caption is read here.
    options->updateMode = 255;
    auto w = create();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Taviron ") + versioninfo::productVersion());
    QString question, optionsTitle;
    {
        // Scoped, so this handler only meets the question opened by the show below.
        WhenModal answer([&](QWidget *d) {
            question = d->windowTitle();
            static_cast<QDialog *>(d)->accept();
        });
        w->show();
        QCoreApplication::processEvents();
    }
    {
        WhenModal cancel([&](QWidget *d) {
            optionsTitle = d->windowTitle();
            static_cast<QDialog *>(d)->reject();
        });
        clickThroughWindow(button(*w, 1));
    }
    EXPECT_EQ(question, QStringLiteral("Automatische Updates aktivieren"));
    EXPECT_EQ(optionsTitle, QStringLiteral("Optionen"));
}

// The copy that pkexec starts stores what its command line asks for in
// cfg.ini of the program folder, and tells by its exit code whether it could.
struct ElevatedCase {
    // One row: the parameters given to the raised copy, whether cfg.ini is a directory, the
    // expected exit code, and the expected file contents afterwards.
    const char *name;
    QStringList params;
    bool cfgIsFolder;
    int exitCode;
    const char *after; // cfg.ini afterwards; nullptr: unchanged
};

std::ostream &operator<<(std::ostream &os, const ElevatedCase &c)
{
    return os << c.name;
}

class ElevatedCopyTest : public MainWindowTest, public ::testing::WithParamInterface<ElevatedCase> {};

TEST_P(ElevatedCopyTest, StoresTheChannelAndModules)
{
    const ElevatedCase c = GetParam();
    const QByteArray before = "[VERSION]\r\nversion=1.0.3.15\r\n";
    if (c.cfgIsFolder)
        QDir(m_prog.path()).mkdir(QStringLiteral("cfg.ini"));
    else
        writeCfg(before);
    // The exit code reports the outcome: 0 when everything asked for was stored or nothing was
    // asked, 1 when a value is no number or the write fails.
    EXPECT_EQ(storeElevatedSettings(c.params), c.exitCode);
    if (!c.cfgIsFolder) {
        // The whole file is compared: new keys are added with CRLF line ends and the existing
        // lines stay; "-channelforce" itself is never stored.
        EXPECT_EQ(readFile(m_prog.file(QStringLiteral("cfg.ini"))), c.after ? QByteArray(c.after) : before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Params, ElevatedCopyTest,
    ::testing::Values(
        ElevatedCase{"channel", {"-channel=beta; rm -rf ~", "-channelforce"}, false, 0,
                     "[VERSION]\r\nversion=1.0.3.15\r\nchannel=beta; rm -rf ~\r\n"},
        ElevatedCase{"modules", {"-MODULES=24"}, false, 0,
                     "[VERSION]\r\nversion=1.0.3.15\r\n[CONFIG]\r\nmodules=24\r\n"},
        ElevatedCase{"modules_no_number", {"-modules=2x4", "-channel=beta"}, false, 1, nullptr},
        ElevatedCase{"nothing_asked", {}, false, 0, nullptr},
        ElevatedCase{"cfg_cannot_be_written", {"-channel=beta", "-channelforce"}, true, 1, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ElevatedCopy, IsTheRunThatPkexecStarted)
{
    EXPECT_FALSE(isElevatedCopy());
    // The raised copy is told apart by the PKEXEC_UID variable; it is removed again so later tests
    // run as a normal start.
    qputenv("PKEXEC_UID", "1000");
    EXPECT_TRUE(isElevatedCopy());
    qunsetenv("PKEXEC_UID");
}

// ---- the start before the window ------------------------------------------

class StartupStyleTest : public MainWindowTest {
protected:
    // Writes the user's config.ini in the user data folder, which is separate from cfg.ini in the
    // program folder.
    void writeConfig(const QByteArray &content)
    {
        QDir().mkpath(paths::userDataDir());
        QFile f(paths::userDataDir() + QStringLiteral("config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
};

TEST_F(StartupStyleTest, WithoutConfigGoldenGraphiteIsUsedAndTheModeIsUnasked)
{
    loadOptionsAndStyle();
    EXPECT_EQ(options->stylename, QStringLiteral("Golden Graphite 2"));
    // Without a config file the update mode is left at 255, so the first activation asks for it.
    EXPECT_EQ(options->updateMode, 255);
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Golden Graphite 2"));
}

TEST_F(StartupStyleTest, OldGoldenGraphiteNameGetsItsNumberInMemoryOnly)
{
    // The old name gets " 2" appended in memory with its case kept; the active style uses the
    // proper name, and the file is not rewritten.
    writeConfig("[DESIGN]\nstylename=golden GRAPHITE\n[UPDATE]\nmode=2\n");
    loadOptionsAndStyle();
    EXPECT_EQ(options->stylename, QStringLiteral("golden GRAPHITE 2"));
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Golden Graphite 2"));
    EXPECT_TRUE(readFile(options->configfile()).contains("stylename=golden GRAPHITE\n"));
    // Constructing the window keeps the style chosen during start-up.
    auto w = create();
    EXPECT_EQ(TStyleManager::activeStyleName(), QStringLiteral("Golden Graphite 2"));
}

TEST_F(StartupStyleTest, WindowsInAnyCaseLeavesTheInterfaceUnstyled)
{
    // A style is set first, so the check shows that "wINDOWS" in any case turns off the custom
    // style instead of keeping the old one.
    TStyleManager::setStyle(QStringLiteral("Windows"));
    writeConfig("[DESIGN]\nstylename=wINDOWS\n[UPDATE]\nmode=2\n");
    loadOptionsAndStyle();
    auto w = create();
    EXPECT_FALSE(TStyleManager::isCustomStyleActive());
}

TEST_F(StartupStyleTest, UnknownStyleIsReportedOnceAndTheStartUpCompletes)
{
    expectDialogs();
    writeConfig("[DESIGN]\nstylename=Nebelgrau\n[UPDATE]\nmode=2\n");
    // An unknown style is reported once while the options load; the start then goes on without a
    // custom style and keeps the name as given.
    loadOptionsAndStyle();
    QStringList log;
    auto w = create();
    ASSERT_EQ(m_dialogs->requests.size(), 1);
    EXPECT_TRUE(m_dialogs->requests.first().text.contains(QStringLiteral("Nebelgrau")));
    EXPECT_EQ(m_dialogs->requests.first().type, dialogs::MsgType::Error);
    EXPECT_FALSE(TStyleManager::isCustomStyleActive());
    EXPECT_EQ(options->stylename, QStringLiteral("Nebelgrau"));

    // Every later step of the start-up ran.
    EXPECT_EQ(tabs(*w)->count(), 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Taviron ") + versioninfo::productVersion());
    EXPECT_EQ(button(*w, 4)->x(), w->width() - 34);
    EXPECT_TRUE(button(*w, 3)->isHidden());
    EXPECT_EQ(hintHidePause(), 20000);
    // The unknown name stays in the config file; nothing is rewritten.
    EXPECT_TRUE(readFile(options->configfile()).contains("stylename=Nebelgrau"));

    // Refreshing the style later reports nothing either.
    w->addTab(QStringLiteral("R"), new RecordingFrame(QStringLiteral("r"), &log));
    // Restyling later with a new frame added reports the unknown style no second time.
    options->applyStyle();
    EXPECT_EQ(m_dialogs->requests.size(), 1);
}

} // namespace
