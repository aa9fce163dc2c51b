/*
 * Tests the updater's installer on real temporary folders. A fixture builds an installed program
 * folder and an update folder holding new files, a token per file in tokens.ini, a signed file
 * list and an unsigned configuration. Each test then runs UpdateInstaller, or the separate update
 * program, against them. The passing tests check the replaced contents, the kept file rights, the
 * version written to cfg.ini, the emptied update folder and the restart data. Each refusal case
 * spoils one piece after SetUp, and the test checks that the program folder stays as it was while
 * the update folder is still emptied.
 */
#include "platform/inifile.h"
#include "platform/versioninfo.h"
#include "testsupport.h"
#include "updater/updateinstaller.h"
#include "updatertestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace updatertest;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

// A program folder with version 1.0.4.0 and an update folder with version
// 1.0.5.0 of two of its files and a new one, with their signed list, as the
// update component leaves them.
class UpdateInstallerTest : public ::testing::Test {
public:
    void SetUp() override
    {
        program.write(QStringLiteral("taviron"), "old program");
        // Owner read, write and execute, so the install test can check that a replaced file keeps
        // its executable bit.
        QFile::setPermissions(program.file(QStringLiteral("taviron")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        program.write(QStringLiteral("database.xml"), "<old/>");
        // The extra channel key lets the tests check that writing the new version keeps the file's
        // other keys.
        program.write(QStringLiteral("cfg.ini"), "[VERSION]\r\nversion=1.0.4.0\r\nchannel=beta\r\n");
        add(QStringLiteral("taviron"), "new program");
        add(QStringLiteral("database.xml"), "<new/>");
        add(QStringLiteral("readme.txt"), "new file");
        // updater.exe gets a token and a place in the signed list, but the loop below leaves it
        // out of the configuration's files, so it must never reach the program folder.
        add(QStringLiteral("updater.exe"), "update program");

        TUpdateConfigFile cfg(config());
        cfg.setAppname(QStringLiteral("Taviron"));
        cfg.setAppfile(program.file(QStringLiteral("taviron")));
        cfg.setAppPath(program.path());
        cfg.setUpdater(update.file(QStringLiteral("updater.exe")));
        cfg.setOldVersion(QStringLiteral("1.0.4.0"));
        cfg.setNewVersion(QStringLiteral("1.0.5.0"));
        cfg.setVersionCheck(vsInifile);
        cfg.setVersionCheckFile(program.file(QStringLiteral("cfg.ini")));
        for (const char *f : {"taviron", "database.xml", "readme.txt"})
            cfg.Files().append(update.file(QString::fromLatin1(f)));
        cfg.save();
        signAll({1, 0, 5, 0});
    }

    // Writes a file and its token for v, but leaves files.lst alone, so a call after signAll makes
    // the token disagree with the list, which is what several refusal cases rely on.
    void add(const QString &name, const QByteArray &content, const TVersion &v = {1, 0, 5, 0})
    {
        update.write(name, content);
        platform::IniFile(update.file(QStringLiteral("tokens.ini")))
            .writeString(QStringLiteral("signature"), name, tokenFor(content, v));
    }

    // Signs every file of the update folder and their list for v.
    void signAll(const TVersion &v, const TFileSigner &signer = keys())
    {
        QList<ServedFile> files;
        platform::IniFile tokens(update.file(QStringLiteral("tokens.ini")));
        for (const char *f : {"taviron", "database.xml", "readme.txt", "updater.exe"}) {
            const QString name = QString::fromLatin1(f);
            QByteArray content = readFile(update.file(name));
            // token() reads from a device, so the bytes are wrapped in a read-only buffer.
            QBuffer b(&content);
            b.open(QIODevice::ReadOnly);
            tokens.writeString(QStringLiteral("signature"), name, signer.token(b, v));
            // The third field is true only for updater.exe.
            files.append({name, content, name == QStringLiteral("updater.exe")});
        }
        const updatefeed::SignedFileList list = listFor(VersionToString(v), files, signer);
        update.write(QStringLiteral("files.lst"), list.text);
        tokens.writeString(QStringLiteral("signature"), QStringLiteral("files.lst"), list.token);
    }

    // The configuration sits inside the update folder, so the emptiness checks cover it as well.
    QString config() const { return update.file(QStringLiteral("updateconfig.ini")); }

    QStringList programFiles() const { return QDir(program.path()).entryList(QDir::Files, QDir::Name); }

    TempDir program;
    TempDir update;
};

TEST_F(UpdateInstallerTest, InstallsWritesTheVersionAndEmptiesTheUpdateFolder)
{
    // The installer gets the configuration path and the public key of the same signer signAll
    // used.
    updater::UpdateInstaller installer(config(), keys().getKey());
    ASSERT_TRUE(installer.install()) << installer.errorString().toStdString();
    EXPECT_EQ(readFile(program.file(QStringLiteral("taviron"))), "new program");
    EXPECT_EQ(readFile(program.file(QStringLiteral("database.xml"))), "<new/>");
    EXPECT_EQ(readFile(program.file(QStringLiteral("readme.txt"))), "new file");
    // a replaced file keeps its rights
    EXPECT_TRUE(QFileInfo(program.file(QStringLiteral("taviron"))).isExecutable());
    // the update program itself is not installed
    EXPECT_EQ(programFiles(), (QStringList{"cfg.ini", "database.xml", "readme.txt", "taviron"}));
    EXPECT_EQ(platform::IniFile(program.file(QStringLiteral("cfg.ini"))).readString("VERSION", "version", {}),
              QStringLiteral("1.0.5.0"));
    EXPECT_EQ(platform::IniFile(program.file(QStringLiteral("cfg.ini"))).readString("VERSION", "channel", {}),
              QStringLiteral("beta"));
    // QDir::Files lists no "." or "..", so an emptied folder gives an empty list.
    EXPECT_TRUE(QDir(update.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(installer.restartProgram(), program.file(QStringLiteral("taviron")));
    // The argument carries the configured old version.
    EXPECT_EQ(installer.restartArguments(), QStringList{QStringLiteral("-updatefrom=1.0.4.0")});
}

// The version written is the one the verified list and tokens carry,
// whatever the configuration's unsigned text says.
TEST_F(UpdateInstallerTest, WrittenVersionIsTheSignedOne)
{
    struct Case {
        const char *newVersion;
        TVersion signedFor;
        const char *written;
    };
    for (const Case &c : {Case{"1.0.5.0", {1, 0, 5, 0}, "1.0.5.0"}, Case{"9.0.0.0", {1, 0, 5, 0}, "1.0.5.0"},
                          Case{"1.0.5.0", {1, 2, 0, 0}, "1.2.0.0"}}) {
        // Called again because the last install emptied the update folder and replaced the program
        // files; it rebuilds both folders in the same TempDirs.
        SetUp();
        signAll(c.signedFor);
        platform::IniFile(config()).writeString("VERSION", "newVersion", QString::fromLatin1(c.newVersion));
        updater::UpdateInstaller installer(config(), keys().getKey());
        ASSERT_TRUE(installer.install()) << installer.errorString().toStdString();
        EXPECT_EQ(platform::IniFile(program.file(QStringLiteral("cfg.ini"))).readString("VERSION", "version", {}),
                  QString::fromLatin1(c.written))
            << c.newVersion << " " << VersionToString(c.signedFor).toStdString();
    }
}

// Started through pkexec the update program runs as root, outside the
// user's session: no display, a bare environment. It installs all the same
// and leaves the restart to Taviron, which waits for it; a restart tried
// here would fail, since the installed "taviron" of this update cannot run.
TEST_F(UpdateInstallerTest, UpdateProgramStartedByPkexecInstallsWithoutADisplayAndRestartsNothing)
{
    TFileSigner development;
    development.loadKeysFromPem(testsupport::fixture("keys/sign.pem"), testsupport::fixture("keys/enc.pem"));
    // The separate program checks against the key built into it, not keys(), so the test can only
    // run when that key is the development key.
    if (development.getKey().compare(platform::versioninfo::verificationKey(), Qt::CaseInsensitive) != 0)
        GTEST_SKIP() << "the build verifies with its own key, not the development key";
    signAll({1, 0, 5, 0}, development);

    TempDir home;
    // Starts empty, so the child gets no display variables, only the four set below.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    env.insert(QStringLiteral("PKEXEC_UID"), QStringLiteral("1000"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVIRON_UPDATER_PROGRAM), {config()});
    // Fails the test if the program is still running after 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
    // Any warning on stderr, such as one about the missing display, fails the test.
    EXPECT_EQ(output, QString());
    EXPECT_EQ(readFile(program.file(QStringLiteral("taviron"))), "new program");
    EXPECT_EQ(readFile(program.file(QStringLiteral("readme.txt"))), "new file");
    EXPECT_EQ(platform::IniFile(program.file(QStringLiteral("cfg.ini"))).readString("VERSION", "version", {}),
              QStringLiteral("1.0.5.0"));
    EXPECT_TRUE(QDir(update.path()).entryList(QDir::Files).isEmpty());
}

// Gives a case a name for test output and a change that spoils the fixture after SetUp.
struct RefusalCase {
    const char *name;
    std::function<void(UpdateInstallerTest &)> arrange;
};

std::ostream &operator<<(std::ostream &os, const RefusalCase &c)
{
    return os << c.name;
}

// Gets the whole fixture, so each case's arrange can use add, signAll and both folders.
class UpdateInstallerRefusalTest : public UpdateInstallerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(UpdateInstallerRefusalTest, GivesUpWithoutTouchingTheProgramFolder)
{
    GetParam().arrange(*this);
    // Taken after arrange, so it is cfg.ini as the case leaves it; install must leave it byte for
    // byte.
    const QByteArray cfgBefore = readFile(program.file(QStringLiteral("cfg.ini")));
    updater::UpdateInstaller installer(config(), keys().getKey());
    EXPECT_FALSE(installer.install());
    EXPECT_FALSE(installer.errorString().isEmpty());
    EXPECT_EQ(readFile(program.file(QStringLiteral("taviron"))), "old program");
    EXPECT_EQ(readFile(program.file(QStringLiteral("database.xml"))), "<old/>");
    EXPECT_EQ(readFile(program.file(QStringLiteral("cfg.ini"))), cfgBefore);
    // readme.txt being absent shows that no file was copied before the refusal, even when only a
    // later file is bad.
    EXPECT_EQ(programFiles(), (QStringList{"cfg.ini", "database.xml", "taviron"}));
    // the update is given up: the program starts normally next time
    EXPECT_TRUE(QDir(update.path()).entryList(QDir::Files).isEmpty());
    // An empty list means there is nothing to restart with an -updatefrom argument.
    EXPECT_TRUE(installer.restartArguments().isEmpty());
}

// The name generator uses each case's name, so the names must stay letters and digits to be valid
// test names.
INSTANTIATE_TEST_SUITE_P(
    UpdateInstaller, UpdateInstallerRefusalTest,
    ::testing::Values(
        RefusalCase{"LastFileChanged",
                    [](UpdateInstallerTest &t) { t.update.write(QStringLiteral("readme.txt"), "changed"); }},
        RefusalCase{"TokenMissing",
                    [](UpdateInstallerTest &t) {
                        // Leaves database.xml with no token while files.lst still lists it.
                        platform::IniFile(t.update.file(QStringLiteral("tokens.ini"))).deleteKey("signature", "database.xml");
                    }},
        RefusalCase{"SignedForAnOlderVersion",
                    [](UpdateInstallerTest &t) {
                        t.add(QStringLiteral("database.xml"), "<new/>", {1, 0, 3, 0});
                    }},
        RefusalCase{"SignedForANewerVersionThanTheList",
                    [](UpdateInstallerTest &t) {
                        t.add(QStringLiteral("database.xml"), "<new/>", {1, 0, 6, 0});
                    }},
        // the signed list of the update's files
        RefusalCase{"ListMissing",
                    [](UpdateInstallerTest &t) { QFile::remove(t.update.file(QStringLiteral("files.lst"))); }},
        RefusalCase{"ListChanged",
                    [](UpdateInstallerTest &t) {
                        QByteArray list = readFile(t.update.file(QStringLiteral("files.lst")));
                        // "<new/>" is six bytes, so this entry is changed to claim eight, and the
                        // list no longer matches its token.
                        t.update.write(QStringLiteral("files.lst"), list.replace(" 6 database.xml", " 8 database.xml"));
                    }},
        // everything validly signed, for a version below the installed one
        RefusalCase{"ListOfAnOlderVersion",
                    [](UpdateInstallerTest &t) {
                        t.signAll({1, 0, 3, 0});
                    }},
        // another file of the update, with its valid token, under this name
        RefusalCase{"FileSwappedUnderAnotherName",
                    [](UpdateInstallerTest &t) { t.add(QStringLiteral("database.xml"), "new file"); }},
        // validly signed, of the size the list gives, but not the file it gives
        RefusalCase{"FileOfTheSameSizeSwapped",
                    [](UpdateInstallerTest &t) { t.add(QStringLiteral("database.xml"), "<neu/>"); }},
        RefusalCase{"FileOfTheListLeftOut",
                    [](UpdateInstallerTest &t) { platform::IniFile(t.config()).deleteKey("FILES", "2"); }},
        RefusalCase{"FileOutsideTheUpdateFolder",
                    [](UpdateInstallerTest &t) {
                        TempDir other;
                        // Points the second entry at a file written in another temporary folder
                        // rather than the update folder.
                        platform::IniFile(t.config()).writeString("FILES", "1", other.write(QStringLiteral("x"), "x"));
                    }},
        RefusalCase{"ConfigurationIncomplete",
                    [](UpdateInstallerTest &t) { platform::IniFile(t.config()).deleteKey("UPDATER", "appfile"); }},
        // nothing signed to install: the version must not move
        RefusalCase{"NoFiles",
                    [](UpdateInstallerTest &t) {
                        platform::IniFile(t.config()).eraseSection("FILES");
                        platform::IniFile(t.config()).writeString("VERSION", "newVersion", "9.0.0.0");
                    }},
        RefusalCase{"NameAnIniFileCannotHold",
                    [](UpdateInstallerTest &t) {
                        t.add(QStringLiteral("read me.txt"), "new file");
                        // The entry for the third index is replaced with the spaced name, which
                        // add() has already given a token.
                        platform::IniFile(t.config()).writeString("FILES", "2", t.update.file(QStringLiteral("read me.txt")));
                    }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
