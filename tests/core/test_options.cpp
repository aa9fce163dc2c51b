/*
 * Checks that TOptions reads and writes config.ini in the per-user folder, applies its style
 * through injected callbacks, and that hasModule tests bit masks. OptionsTest points
 * paths::userDataDir into a fresh TempDir before each test and puts the previous folder back after
 * it, so load and save only ever touch files inside that temporary folder. The load cases cover
 * files that are missing, parsed or unreadable. The save cases cover folder creation, write
 * failures at given steps and a folder that cannot be made.
 */
#include "core/options.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace platform;
using testsupport::TempDir;

namespace {

// Points the per-user folder into a fresh temporary folder for one test.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder is set through a free function, so it is kept here and restored in TearDown;
        // otherwise later tests would go on using this test's temporary folder.
        m_saved = paths::userDataDir();
        paths::setUserDataDir(m_dir.file(QStringLiteral("Roaming/Taviron")));
    }
    void TearDown() override
    {
        paths::setUserDataDir(m_saved);
    }
    QString writeConfig(const QByteArray &content)
    {
        // SetUp only sets the path, so the folder is made here before the file is written into it.
        QDir().mkpath(paths::userDataDir());
        return m_dir.write(QStringLiteral("Roaming/Taviron/config.ini"), content);
    }

    TempDir m_dir;
    QString m_saved;
};

TEST_F(OptionsTest, StartsUnaskedAndAMissingFileChangesNothing)
{
    TOptions o;
    // getUserDataDir ends in a separator, as the next check shows, so plain concatenation gives
    // ".../Roaming/Taviron/config.ini".
    EXPECT_EQ(o.configfile(), getUserDataDir() + QStringLiteral("config.ini"));
    EXPECT_EQ(getUserDataDir(), m_dir.file(QStringLiteral("Roaming/Taviron/")));
    EXPECT_TRUE(o.stylename.isEmpty());
    // 255 is the starting update mode; the load cases keep it when the key is absent or not a
    // number.
    EXPECT_EQ(o.updateMode, 255);

    o.stylename = QStringLiteral("Golden Graphite 2");
    // No config.ini exists yet, so load leaves both the preset style and the mode as they were.
    o.load();
    EXPECT_EQ(o.stylename, QStringLiteral("Golden Graphite 2"));
    EXPECT_EQ(o.updateMode, 255);
}

struct LoadCase {
    const char *file;
    const char *stylename;
    int mode;
};

// Prints the file content with line breaks turned into spaces, so each parameter's name stays on
// one line in the gtest output.
std::ostream &operator<<(std::ostream &os, const LoadCase &c)
{
    return os << QByteArray(c.file).replace('\n', ' ').constData();
}

class OptionsLoadTest : public OptionsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(OptionsLoadTest, ReadsStyleAndTheLowEightBitsOfTheMode)
{
    const LoadCase c = GetParam();
    writeConfig(c.file);
    TOptions o;
    o.stylename = QStringLiteral("Golden Graphite 2");
    o.load();
    EXPECT_EQ(o.stylename, QString::fromUtf8(c.stylename));
    // Only the low eight bits count: 256 gives 0 and 258 (256 + 2) gives 2. mode=-1 ends at 255,
    // and the text "zwei" keeps the starting 255.
    EXPECT_EQ(o.updateMode, c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OptionsLoadTest,
    ::testing::Values(LoadCase{"[DESIGN]\nstylename=Cyan Dusk\n[UPDATE]\nmode=1\n", "Cyan Dusk", 1},
                      LoadCase{"[UPDATE]\nmode=256\n", "Golden Graphite 2", 0},
                      LoadCase{"[UPDATE]\nmode=258\n", "Golden Graphite 2", 2},
                      LoadCase{"[UPDATE]\nmode=-1\n", "Golden Graphite 2", 255},
                      LoadCase{"[DESIGN]\nstylename=Windows\n", "Windows", 255},
                      LoadCase{"[UPDATE]\nmode=zwei\n", "Golden Graphite 2", 255}));

TEST_F(OptionsTest, SaveCreatesTheFolderAndLoadReadsItBack)
{
    // The folder must not exist yet, so this save has to create it.
    ASSERT_FALSE(QDir(paths::userDataDir()).exists());
    TOptions o;
    o.stylename = QStringLiteral("Iceberg Classico");
    o.updateMode = 2;
    o.save();

    // The file is read back with IniFile rather than TOptions, to check the DESIGN/stylename and
    // UPDATE/mode keys directly.
    const IniFile ini(o.configfile());
    EXPECT_EQ(ini.readString("DESIGN", "stylename", ""), QStringLiteral("Iceberg Classico"));
    EXPECT_EQ(ini.readInteger("UPDATE", "mode", -1), 2);

    TOptions again;
    again.load();
    EXPECT_EQ(again.stylename, QStringLiteral("Iceberg Classico"));
    EXPECT_EQ(again.updateMode, 2);
}

// A config.ini that exists but cannot be read is reported, and nothing
// replaces it: the options count as not loaded and are not saved.
TEST_F(OptionsTest, UnreadableFileIsReportedAndNeverOverwritten)
{
    // Other users can reach the files under the temp folder, but the permissions below leave only
    // write access for the owner, so the file exists but cannot be read.
    m_dir.openToOthers();
    const QByteArray content = "; meine Einstellungen\r\n[DESIGN]\r\nstylename=Cyan Dusk\r\n";
    const QString f = writeConfig(content);
    QFile::setPermissions(f, QFileDevice::WriteOwner | QFileDevice::WriteUser);
    {
        testsupport::AsOrdinaryUser user;
        TOptions o;
        o.stylename = QStringLiteral("Golden Graphite 2");
        try {
            o.load();
            // Reached only if load returns without throwing.
            FAIL() << "no error";
        } catch (const EInOutError &e) {
            // Only the start of the message is checked: the German text with the path in native
            // separators. Anything after it may vary.
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(QDir::toNativeSeparators(f))))
                << e.message().toStdString();
        }
        EXPECT_TRUE(o.loadFailed());
        EXPECT_EQ(o.updateMode, 255);
        EXPECT_EQ(o.stylename, QStringLiteral("Golden Graphite 2"));
        o.updateMode = 1;
        // Even with a changed mode, save throws after the failed load, so the unreadable file is
        // never replaced.
        EXPECT_THROW(o.save(), EInOutError);
    }
    QFile::setPermissions(f, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Read access is given back first, so the bytes can be compared with what was written, CRLF
    // and comment line included.
    EXPECT_EQ(testsupport::readFile(f), content);
}

TEST_F(OptionsTest, FailedSaveLeavesTheOldFileWhole)
{
    using platform::fileio::ScopedWriteFault;
    const QByteArray content = "[DESIGN]\r\nstylename=Cyan Dusk\r\n[UPDATE]\r\nmode=1\r\n";
    const QString f = writeConfig(content);
    TOptions o;
    o.load();
    o.stylename = QStringLiteral("Iceberg Classico");
    o.updateMode = 2;
    // Each step is made to fail in turn, first creating the temporary file and then flushing it.
    // After each, config.ini must still hold its old bytes.
    for (const ScopedWriteFault::Step step : {ScopedWriteFault::CreateTemp, ScopedWriteFault::Flush}) {
        ScopedWriteFault fault(step);
        EXPECT_THROW(o.save(), EInOutError);
        EXPECT_EQ(testsupport::readFile(f), content);
    }
    // With no failure set, save writes CRLF lines with DESIGN before UPDATE.
    o.save();
    EXPECT_EQ(testsupport::readFile(f), QByteArray("[DESIGN]\r\nstylename=Iceberg Classico\r\n[UPDATE]\r\nmode=2\r\n"));
}

TEST_F(OptionsTest, SaveCreatesMissingParentFolders)
{
    // Several levels of this path are missing, so save must create all of them, not just the last.
    paths::setUserDataDir(m_dir.file(QStringLiteral("home/.local/share/Taviron")));
    TOptions o;
    o.stylename = QStringLiteral("Cyan Dusk");
    o.save();
    EXPECT_TRUE(QFile::exists(m_dir.file(QStringLiteral("home/.local/share/Taviron/config.ini"))));
}

TEST_F(OptionsTest, SaveRaisesWhenTheFolderCannotBeMade)
{
    // A file where the folder should be.
    m_dir.write(QStringLiteral("blocked"), "x");
    // "blocked" is a plain file, so no folder can be made beneath it.
    paths::setUserDataDir(m_dir.file(QStringLiteral("blocked/Taviron")));
    TOptions o;
    EXPECT_THROW(o.save(), EInOutError);
}

TEST_F(OptionsTest, ApplySwitchesTheStyleOnlyWhenItDiffersThenRefreshes)
{
    // A style manager that knows two styles and raises for any other name.
    QString active = QStringLiteral("Windows");
    QStringList switches;
    TOptions o;
    // These two callbacks stand in for a style manager; onApplyStyle records which style was
    // active at each refresh.
    o.activeStyleName = [&] { return active; };
    o.setStyle = [&](const QString &name) {
        if (name != u"Cyan Dusk" && name != u"Windows")
            throw EStyleError(name);
        switches.append(name);
        active = name;
    };
    QStringList seen;
    o.onApplyStyle = [&] { seen.append(active); };

    o.stylename = QStringLiteral("Cyan Dusk");
    o.apply();
    // The second apply finds the wanted style already active, so setStyle is not called again, yet
    // the refresh still runs: one switch, two entries in seen.
    o.apply();
    EXPECT_EQ(switches, QStringList{QStringLiteral("Cyan Dusk")});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Cyan Dusk"), QStringLiteral("Cyan Dusk")}));

    // Unknown names raise before anything is refreshed; the style stays.
    o.stylename = QStringLiteral("Nebelgrau");
    // setStyle throws for "Nebelgrau" before onApplyStyle runs, so seen stays at two and the
    // active style stays "Cyan Dusk".
    EXPECT_THROW(o.apply(), EStyleError);
    EXPECT_EQ(seen.size(), 2);
    EXPECT_EQ(active, QStringLiteral("Cyan Dusk"));
}

struct ModuleCase {
    int modules;
    int flags;
    bool expected;
};

std::ostream &operator<<(std::ostream &os, const ModuleCase &c)
{
    return os << "modules " << c.modules << " has " << c.flags;
}

class HasModuleTest : public ::testing::TestWithParam<ModuleCase> {};

// hasModule is true only when every bit of flags is set in modules. 8 against 24 (8 + 16) lacks 16
// and gives false; 31 holds both bits and gives true; 144 (128 + 16) holds 128 and gives true;
// flags 0 has no bit to miss.
TEST_P(HasModuleTest, NeedsEveryBit)
{
    const ModuleCase c = GetParam();
    // modules is a global, so its value is saved and restored here; EXPECT_EQ does not return
    // early, so the restore always runs.
    const int saved = modules;
    modules = c.modules;
    EXPECT_EQ(hasModule(c.flags), c.expected);
    modules = saved;
}

INSTANTIATE_TEST_SUITE_P(Flags, HasModuleTest,
                         ::testing::Values(ModuleCase{8, 24, false}, ModuleCase{16, 24, false},
                                           ModuleCase{24, 24, true}, ModuleCase{31, 24, true},
                                           ModuleCase{16, 16, true}, ModuleCase{15, 16, false},
                                           ModuleCase{0, 0, true}, ModuleCase{144, 128, true}));

} // namespace
