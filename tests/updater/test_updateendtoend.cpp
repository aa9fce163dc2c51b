// The whole way of an update on the loopback address: a program of version
// 1.0.0.0 finds 1.0.5.0, downloads it, checks it and hands it to the update
// program, which installs it and starts the program again with
// "-updatefrom=1.0.0.0". Both programs run as processes of their own; the
// update program is the real one of this build, downloaded like any file.
// The program carries the network module beside it, and so does the update.
// Besides, what a hostile server may offer with files and lists the
// publisher signed: files under other names, or signed for another version.
#include "loopbackserver.h"
#include "platform/inifile.h"
#include "platform/netmodule.h"
#include "platform/versioninfo.h"
#include "testsupport.h"
#include "updatefeed.h"
#include "updater/updateconfigfile.h"
#include "updatertestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace updatertest;
using loopback::LoopbackServer;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

// Runs one of the tests' independent Python tools; false when that cannot be
// done here.
bool runPython(const QString &script, const QStringList &args, QByteArray *output = nullptr)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return false;
    QProcess p;
    p.start(python, QStringList{QStringLiteral(TAVIRON_SOURCE_DIR "/tests/updater/") + script} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

// Signs a file with the development key that this build's updater trusts,
// by the independent signer; empty when that cannot be done here.
QString devToken(const QString &file, const QString &version, QString *keyText = nullptr)
{
    QByteArray output;
    if (!runPython(QStringLiteral("tsign.py"),
                   {testsupport::fixture(QStringLiteral("keys/sign.pem")),
                    testsupport::fixture(QStringLiteral("keys/enc.pem")), file, version},
                   &output))
        return {};
    const QStringList lines = QString::fromLatin1(output).split(u'\n');
    if (keyText)
        *keyText = lines.value(0).trimmed();
    return lines.value(1).trimmed();
}

// The list of the files (name and the file holding its content) written and
// signed by the independent tools; without text when that cannot be done.
updatefeed::SignedFileList devList(const QString &version, const QList<QPair<QString, QString>> &files)
{
    TempDir dir;
    const QString out = dir.file(QStringLiteral("files.lst"));
    QStringList args{version, out};
    for (const auto &f : files)
        args.append(f.first + u'=' + f.second);
    if (!runPython(QStringLiteral("tfilelist.py"), args))
        return {};
    const QString token = devToken(out, version);
    if (token.isEmpty())
        return {};
    return {.text = readFile(out), .token = token};
}

const QString kModule = QStringLiteral(TAVIRON_NET_MODULE_FILE);

// A program of version 1.0.0.0 in a folder of its own that asks the server
// for updates, with its update folder in a temporary folder of its own; with
// the network module beside it unless told otherwise.
class Installation {
public:
    explicit Installation(const LoopbackServer &server, bool withModule = true)
        : exe(program.file(QStringLiteral("e2eprogram"))),
          module(program.file(platform::netmodule::fileName()))
    {
        QFile::copy(QStringLiteral(TAVIRON_E2E_PROGRAM), exe);
        if (withModule)
            QFile::copy(kModule, module);
        program.write(QStringLiteral("cfg.ini"), "[VERSION]\r\nversion=1.0.0.0\r\n");
        program.write(QStringLiteral("database.xml"), "<old/>");
        program.write(QStringLiteral("e2e.ini"),
                      "[TEST]\r\nurl=" + server.url(QStringLiteral("/update/")).toUtf8() + "\r\n");
    }

    // Starts the program, which searches, downloads and hands over; its
    // exit code, with what it wrote to its error output. Started from
    // elsewhere, that folder is its working folder and on the library
    // search path.
    int run(QString *errors = nullptr, const QStringList &args = {}, const QString &elsewhere = {})
    {
        return runProgram(exe, errors, args, elsewhere);
    }

    // Starts the update program of the update prepared in the update folder,
    // as the program does once its checks passed.
    int runUpdateProgram(QString *errors)
    {
        const QString updateProgram = updateDir() + QStringLiteral("updater.exe");
        QFile::setPermissions(updateProgram, QFile::permissions(updateProgram) | QFileDevice::ExeOwner);
        return runProgram(updateProgram, errors, {updateDir() + QStringLiteral("updateconfig.ini")});
    }

    QString version() const
    {
        return platform::IniFile(program.file(QStringLiteral("cfg.ini"))).readString("VERSION", "version", {});
    }
    QString updateDir() const { return tmp.path() + QStringLiteral("taviron-update/"); }

    TempDir program, tmp;
    const QString exe;
    const QString module;

private:
    int runProgram(const QString &file, QString *errors, const QStringList &args, const QString &elsewhere = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        if (!elsewhere.isEmpty()) {
            env.insert(QStringLiteral("LD_LIBRARY_PATH"), elsewhere);
            env.insert(QStringLiteral("PATH"), elsewhere + QDir::listSeparator() + env.value(QStringLiteral("PATH")));
        }
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(elsewhere.isEmpty() ? program.path() : elsewhere);
        p.start(file, args);
        if (!p.waitForFinished(60000))
            return -1;
        if (errors)
            *errors = QString::fromLocal8Bit(p.readAllStandardError());
        return p.exitCode();
    }
};

bool restarted(const LoopbackServer &server)
{
    for (const auto &r : server.requests())
        if (r.path == "/update/restarted")
            return true;
    return false;
}

// What the program started again by the update program reported.
QUrlQuery restartReport(const LoopbackServer &server)
{
    QUrlQuery report;
    for (const auto &r : server.requests())
        if (r.path == "/update/restarted")
            report.setQuery(QString::fromLatin1(r.query));
    return report;
}

// The development keys, which this build's updater and update program
// trust; null when the build verifies with a key of its own.
const TFileSigner *developmentSigner()
{
    static TFileSigner signer;
    static const bool usable = [] {
        signer.loadKeysFromPem(testsupport::fixture(QStringLiteral("keys/sign.pem")),
                               testsupport::fixture(QStringLiteral("keys/enc.pem")));
        return signer.getKey().compare(platform::versioninfo::verificationKey(), Qt::CaseInsensitive) == 0;
    }();
    return usable ? &signer : nullptr;
}

QString signedFor(const QByteArray &content, const TVersion &v)
{
    QByteArray c = content;
    QBuffer b(&c);
    b.open(QIODevice::ReadOnly);
    return developmentSigner()->token(b, v);
}

// The files with tokens of the development keys for version where they have none.
QList<ServedFile> devSigned(QList<ServedFile> files, const QString &version)
{
    for (ServedFile &f : files)
        if (f.token.isEmpty())
            f.token = signedFor(f.content, StringToVersion(version));
    return files;
}

// A description of version offering the files, signed with the development
// keys for that version, their list included.
QByteArray devDescription(const QString &version, const QList<ServedFile> &files)
{
    return description(version, devSigned(files, version), QStringLiteral("Neu."),
                       listFor(version, files, *developmentSigner()));
}

bool anyFileAsked(const LoopbackServer &server)
{
    const QList<LoopbackServer::Request> requests = server.requests();
    return std::any_of(requests.begin(), requests.end(),
                       [](const LoopbackServer::Request &r) { return r.path.startsWith("/update/files/"); });
}

int searches(const LoopbackServer &server)
{
    const QList<LoopbackServer::Request> requests = server.requests();
    return int(std::count_if(requests.begin(), requests.end(),
                             [](const LoopbackServer::Request &r) { return r.path == "/update/"; }));
}

TEST(UpdateEndToEnd, FindDownloadInstallRestart)
{
    LoopbackServer server;
    Installation installed(server);
    const QString exe = installed.exe;

    // the update: the program anew, a database and the update program
    TempDir offered;
    const QByteArray newDatabase = "<database version=\"1.0.5.0\"/>";
    struct Offered {
        QString name;
        QByteArray content;
        bool updater;
    };
    const QList<Offered> files = {{QStringLiteral("e2eprogram"), readFile(exe), false},
                                  {platform::netmodule::fileName(), readFile(kModule), false},
                                  {QStringLiteral("database.xml"), newDatabase, false},
                                  {QStringLiteral("updater.exe"), readFile(QStringLiteral(TAVIRON_UPDATER_PROGRAM)), true}};
    QList<ServedFile> described;
    QList<QPair<QString, QString>> listed;
    for (const Offered &f : files) {
        QString key;
        const QString file = offered.write(f.name, f.content);
        const QString token = devToken(file, QStringLiteral("1.0.5.0"), &key);
        if (token.isEmpty())
            GTEST_SKIP() << "python3 with openssl is needed to sign the update (scripts/install-deps installs them)";
        if (key.compare(platform::versioninfo::verificationKey(), Qt::CaseInsensitive) != 0)
            GTEST_SKIP() << "the build verifies with its own key, not the development key";
        described.append({f.name, f.content, f.updater, token});
        listed.append({f.name, file});
        server.serve("/update/files/" + f.name.toUtf8(), f.content);
    }
    const updatefeed::SignedFileList list = devList(QStringLiteral("1.0.5.0"), listed);
    ASSERT_FALSE(list.text.isEmpty());
    server.serve("/update/", description(QStringLiteral("1.0.5.0"), described, QStringLiteral("Neu."), list));
    server.serve("/update/restarted", "ok");

    QString errors;
    ASSERT_EQ(installed.run(&errors), 0) << errors.toStdString();

    // the program started again reports to the server
    ASSERT_TRUE(runUntil([&] { return restarted(server); }));

    const QList<LoopbackServer::Request> requests = server.requests();
    EXPECT_EQ(requests[0].requestLine, "GET /update/?appname=taviron&version=1.0.0.0&updater=true HTTP/1.1");
    const QUrlQuery report = restartReport(server);
    EXPECT_EQ(report.queryItemValue(QStringLiteral("from")), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(report.queryItemValue(QStringLiteral("version")), QStringLiteral("1.0.5.0"));
    EXPECT_EQ(readFile(installed.program.file(QStringLiteral("database.xml"))), newDatabase);
    // the module came with the update, and the program started again used it
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [](const LoopbackServer::Request &r) {
        return r.path == "/update/files/" + platform::netmodule::fileName().toUtf8();
    }));
    EXPECT_EQ(readFile(installed.module), readFile(kModule));
    EXPECT_FALSE(QFileInfo::exists(installed.program.file(QStringLiteral("updater.exe"))));
    // the update folder is left empty
    const QDir updateDir(installed.updateDir());
    EXPECT_TRUE(updateDir.exists());
    EXPECT_TRUE(updateDir.entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Every file a folder offered by the stand-in server holds, names the
// updater takes at their edges and an empty file among them, passes the
// checks against the signed list of the program and of the update program
// and is installed as it was offered.
TEST(UpdateEndToEnd, StandInServerUpdateIsInstalledWhole)
{
    if (!developmentSigner())
        GTEST_SKIP() << "the build verifies with its own key, not the development key";
    LoopbackServer server;
    Installation installed(server);
    TempDir offered;
    const QList<QPair<QString, QByteArray>> files = {
        {QStringLiteral("e2eprogram"), readFile(installed.exe)},
        {platform::netmodule::fileName(), readFile(kModule)},
        {QStringLiteral("database.xml"), "<database version=\"1.0.5.0\"/>"},
        {QStringLiteral("Liesmich-für-alle.txt"), QByteArray(70000, 'l')},
        {QStringLiteral("a;b[1].dat"), "x"},
        {QStringLiteral("leer.dat"), QByteArray()},
        {QStringLiteral("updater.exe"), readFile(QStringLiteral(TAVIRON_UPDATER_PROGRAM))}};
    for (const auto &f : files)
        offered.write(f.first, f.second);
    updatefeed::FeedOptions options;
    options.folder = offered.path();
    options.version = QStringLiteral("1.0.5.0");
    options.message = QStringLiteral("Neu.");
    options.signingPem = testsupport::fixture(QStringLiteral("keys/sign.pem"));
    options.encryptionPem = testsupport::fixture(QStringLiteral("keys/enc.pem"));
    const updatefeed::UpdateFeed feed(options);
    feed.serveOn(server);
    server.serve("/update/restarted", "ok");

    QString errors;
    ASSERT_EQ(installed.run(&errors), 0) << errors.toStdString();
    ASSERT_TRUE(runUntil([&] { return restarted(server); }));
    EXPECT_EQ(restartReport(server).queryItemValue(QStringLiteral("version")), QStringLiteral("1.0.5.0"));
    for (const auto &f : files) {
        if (f.first == QStringLiteral("updater.exe"))
            EXPECT_FALSE(QFileInfo::exists(installed.program.file(f.first)));
        else
            EXPECT_EQ(readFile(installed.program.file(f.first)), f.second) << f.first.toStdString();
    }
}

struct OlderTokenCase {
    const char *name;
    const char *tokensFor;
    const char *listFor; // empty: no list
};

std::ostream &operator<<(std::ostream &os, const OlderTokenCase &c)
{
    return os << c.name;
}

class UpdateOfOlderTokensEndToEndTest : public ::testing::TestWithParam<OlderTokenCase> {};

// The description is not signed; the tokens and the list are. A description
// that offers a later version than they carry (a file and the update program
// signed by the publisher for the installed version, or for an earlier
// update) is invalid: it is not offered, nothing is downloaded, and the
// version stays, at this start as at every later one.
TEST_P(UpdateOfOlderTokensEndToEndTest, IsNotOffered)
{
    if (!developmentSigner())
        GTEST_SKIP() << "the build verifies with its own key, not the development key";
    const OlderTokenCase &c = GetParam();
    LoopbackServer server;
    Installation installed(server);
    const QList<ServedFile> files =
        devSigned({ServedFile{QStringLiteral("database.xml"), "<database version=\"9.0.0.0\"/>"},
                   ServedFile{QStringLiteral("updater.exe"), readFile(QStringLiteral(TAVIRON_UPDATER_PROGRAM)), true}},
                  QString::fromLatin1(c.tokensFor));
    for (const ServedFile &f : files)
        server.serve("/update/files/" + f.name.toUtf8(), f.content);
    const QString listVersion = QString::fromLatin1(c.listFor);
    server.serve("/update/", description(QStringLiteral("9.0.0.0"), files, QStringLiteral("Neu."),
                                         listVersion.isEmpty() ? updatefeed::SignedFileList{}
                                                               : listFor(listVersion, files, *developmentSigner())));
    server.serve("/update/restarted", "ok");

    for (int start = 0; start < 2; ++start) {
        QString errors;
        EXPECT_EQ(installed.run(&errors), 1);
        EXPECT_TRUE(errors.contains(QStringLiteral("no update found: Update invalid / not signed!")))
            << errors.toStdString();
    }
    EXPECT_FALSE(anyFileAsked(server));
    EXPECT_FALSE(restarted(server));
    EXPECT_EQ(installed.version(), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(readFile(installed.program.file(QStringLiteral("database.xml"))), "<old/>");
}

INSTANTIATE_TEST_SUITE_P(UpdateEndToEnd, UpdateOfOlderTokensEndToEndTest,
                         ::testing::Values(OlderTokenCase{"TokensOfTheInstalledVersion", "1.0.0.0", "9.0.0.0"},
                                           OlderTokenCase{"TokensAndListOfTheInstalledVersion", "1.0.0.0", "1.0.0.0"},
                                           OlderTokenCase{"TokensAndListOfAnEarlierUpdate", "1.0.5.0", "1.0.5.0"},
                                           OlderTokenCase{"NoList", "9.0.0.0", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

struct SwapCase {
    const char *name;
    const char *target; // the file whose name the other file takes
    bool sameSize;      // the other file has the target's size
};

std::ostream &operator<<(std::ostream &os, const SwapCase &c)
{
    return os << c.name;
}

class UpdateSwappedFileEndToEndTest : public ::testing::TestWithParam<SwapCase> {};

// The publisher signed 9.0.0.0 with the program, its database, a further
// file and the update program. The server offers it with the further file's
// bytes and valid token under the name of the program or of the database.
// Of another size, the description is refused before anything is
// downloaded; of the same size, it is downloaded, but the program does not
// hand it over, nor does the update program, started on that folder all the
// same, install it. The installation stays as it was either way.
TEST_P(UpdateSwappedFileEndToEndTest, IsNeverInstalled)
{
    if (!developmentSigner())
        GTEST_SKIP() << "the build verifies with its own key, not the development key";
    const SwapCase &c = GetParam();
    LoopbackServer server;
    Installation installed(server);
    const QString target = QString::fromLatin1(c.target);
    const QByteArray program = readFile(installed.exe);

    QList<ServedFile> genuine = {
        {QStringLiteral("e2eprogram"), program},
        {QStringLiteral("database.xml"), "<database version=\"9.0.0.0\"/>"},
        {QStringLiteral("extra.txt"), QByteArray(30, 'z')},
        {QStringLiteral("updater.exe"), readFile(QStringLiteral(TAVIRON_UPDATER_PROGRAM)), true}};
    const ServedFile &original =
        *std::find_if(genuine.begin(), genuine.end(), [&](const ServedFile &f) { return f.name == target; });
    if (c.sameSize)
        genuine[2].content = QByteArray(original.content.size(), 'z');
    genuine = devSigned(genuine, QStringLiteral("9.0.0.0"));
    const updatefeed::SignedFileList list = listFor(QStringLiteral("9.0.0.0"), genuine, *developmentSigner());

    QList<ServedFile> offered = genuine;
    for (ServedFile &f : offered)
        if (f.name == target) {
            f.content = genuine[2].content;
            f.token = genuine[2].token;
        }
    for (const ServedFile &f : offered)
        server.serve("/update/files/" + f.name.toUtf8(), f.content);
    server.serve("/update/", description(QStringLiteral("9.0.0.0"), offered, QStringLiteral("Neu."), list));
    server.serve("/update/restarted", "ok");

    auto unchanged = [&] {
        EXPECT_EQ(installed.version(), QStringLiteral("1.0.0.0"));
        EXPECT_EQ(readFile(installed.exe), program);
        EXPECT_EQ(readFile(installed.program.file(QStringLiteral("database.xml"))), "<old/>");
        EXPECT_FALSE(QFileInfo::exists(installed.program.file(QStringLiteral("extra.txt"))));
        EXPECT_FALSE(restarted(server));
    };

    QString errors;
    EXPECT_EQ(installed.run(&errors), 1);
    if (!c.sameSize) {
        EXPECT_TRUE(errors.contains(QStringLiteral("no update found: Update invalid / not signed!")))
            << errors.toStdString();
        EXPECT_FALSE(anyFileAsked(server));
        unchanged();
        return;
    }
    EXPECT_TRUE(errors.contains(QStringLiteral("hand-over failed: Token verification failed"))) << errors.toStdString();
    EXPECT_EQ(readFile(installed.updateDir() + target), genuine[2].content);
    unchanged();

    // the update program refuses the folder on its own, gives the update up
    // and starts the program again as it was, which then finds nothing new
    server.serve("/update/", "1");
    const int searched = searches(server);
    EXPECT_EQ(installed.runUpdateProgram(&errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("Token verification failed: ") + target)) << errors.toStdString();
    ASSERT_TRUE(runUntil([&] { return searches(server) > searched; }));
    unchanged();
    EXPECT_TRUE(QDir(installed.updateDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(UpdateEndToEnd, UpdateSwappedFileEndToEndTest,
                         ::testing::Values(SwapCase{"AsTheProgram", "e2eprogram", false},
                                           SwapCase{"AsTheDatabase", "database.xml", false},
                                           SwapCase{"AsTheProgramOfTheSameSize", "e2eprogram", true},
                                           SwapCase{"AsTheDatabaseOfTheSameSize", "database.xml", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A program whose network module is missing: the search fails like one whose
// server cannot be reached, with the reason naming the file, and nothing is
// asked of the server. A module in the working folder or on the library
// search path is not taken in its place.
TEST(UpdateEndToEnd, WithoutTheModuleTheSearchFailsNamingIt)
{
    LoopbackServer server;
    Installation installed(server, false);
    server.serve("/update/", "1");
    TempDir elsewhere;
    ASSERT_TRUE(QFile::copy(kModule, elsewhere.file(platform::netmodule::fileName())));

    QString errors;
    EXPECT_EQ(installed.run(&errors, {}, elsewhere.path()), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("no update found: Die Programmdatei \"%1\" wurde nicht gefunden.")
                                    .arg(QDir::toNativeSeparators(installed.module))))
        << errors.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

// An update prepared in an earlier run, checked at start: without the module
// nothing can be checked, so nothing is started, and the update is neither
// taken for verified nor for a badly signed one (which would delete it).
TEST(UpdateEndToEnd, WithoutTheModuleAPreparedUpdateIsNotStarted)
{
    if (!developmentSigner())
        GTEST_SKIP() << "the build verifies with its own key, not the development key";
    LoopbackServer server;
    Installation installed(server, false);
    server.serve("/update/restarted", "ok");
    const QString dir = installed.updateDir();
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray updateProgram = readFile(QStringLiteral(TAVIRON_UPDATER_PROGRAM));
    const QByteArray database = "<database version=\"1.0.5.0\"/>";
    platform::IniFile tokens(dir + QStringLiteral("tokens.ini"));
    const QList<ServedFile> files = {ServedFile{QStringLiteral("database.xml"), database},
                                     ServedFile{QStringLiteral("updater.exe"), updateProgram, true}};
    for (const ServedFile &f : files) {
        QFile out(dir + f.name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.content);
        out.close();
        tokens.writeString(QStringLiteral("signature"), f.name, signedFor(f.content, {1, 0, 5, 0}));
    }
    const updatefeed::SignedFileList list = listFor(QStringLiteral("1.0.5.0"), files, *developmentSigner());
    QFile listFile(dir + QStringLiteral("files.lst"));
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly));
    listFile.write(list.text);
    listFile.close();
    tokens.writeString(QStringLiteral("signature"), QStringLiteral("files.lst"), list.token);
    QFile::setPermissions(dir + QStringLiteral("updater.exe"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TUpdateConfigFile config(dir + QStringLiteral("updateconfig.ini"));
    config.setAppname(QStringLiteral("Taviron"));
    config.setAppfile(installed.exe);
    config.setAppPath(installed.program.path());
    config.setUpdater(dir + QStringLiteral("updater.exe"));
    config.setOldVersion(QStringLiteral("1.0.0.0"));
    config.setNewVersion(QStringLiteral("1.0.5.0"));
    config.setVersionCheck(vsInifile);
    config.setVersionCheckFile(installed.program.file(QStringLiteral("cfg.ini")));
    config.Files().append(dir + QStringLiteral("database.xml"));
    config.save();

    QString errors;
    EXPECT_EQ(installed.run(&errors, {QStringLiteral("-install")}), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("hand-over failed: Die Programmdatei \"%1\" wurde nicht gefunden.")
                                    .arg(QDir::toNativeSeparators(installed.module))))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("Token"))) << errors.toStdString();
    EXPECT_FALSE(restarted(server));
    EXPECT_EQ(installed.version(), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(readFile(installed.program.file(QStringLiteral("database.xml"))), "<old/>");
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("updateconfig.ini")));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("updater.exe")));

    // with the module back in place the same update is checked and installed
    ASSERT_TRUE(QFile::copy(kModule, installed.module));
    EXPECT_EQ(installed.run(&errors, {QStringLiteral("-install")}), 0) << errors.toStdString();
    ASSERT_TRUE(runUntil([&] { return restarted(server); }));
    EXPECT_EQ(readFile(installed.program.file(QStringLiteral("database.xml"))), database);
}

struct TransferCase {
    const char *name;
    qint64 bytesPerSecond; // how fast the stand-in server sends the files
    QByteArray limits;     // section "LIMITS" of the program's settings
    QString error;         // what the program reports
    bool fileAsked;
};

std::ostream &operator<<(std::ostream &os, const TransferCase &c)
{
    return os << c.name;
}

class UpdateTransferEndToEndTest : public ::testing::TestWithParam<TransferCase> {};

// The stand-in update server offers a file that the program refuses to wait
// for or to take: the program ends the search or the download with the
// reason, and the update folder holds no part of the file.
TEST_P(UpdateTransferEndToEndTest, TheProgramGivesUpAndLeavesNothing)
{
    if (!developmentSigner())
        GTEST_SKIP() << "the build verifies with its own key, not the development key";
    const TransferCase &c = GetParam();
    LoopbackServer server;
    Installation installed(server);
    QFile settings(installed.program.file(QStringLiteral("e2e.ini")));
    ASSERT_TRUE(settings.open(QIODevice::Append));
    settings.write("[LIMITS]\r\n" + c.limits);
    settings.close();
    TempDir offered;
    offered.write(QStringLiteral("daten.dat"), QByteArray(200, 'd'));
    updatefeed::FeedOptions options;
    options.folder = offered.path();
    options.version = QStringLiteral("1.0.5.0");
    options.signingPem = testsupport::fixture(QStringLiteral("keys/sign.pem"));
    options.encryptionPem = testsupport::fixture(QStringLiteral("keys/enc.pem"));
    options.bytesPerSecond = c.bytesPerSecond;
    const updatefeed::UpdateFeed feed(options);
    feed.serveOn(server);

    QString errors;
    EXPECT_EQ(installed.run(&errors), 1);
    EXPECT_TRUE(errors.contains(c.error)) << errors.toStdString();
    const QList<LoopbackServer::Request> requests = server.requests();
    EXPECT_EQ(std::any_of(requests.begin(), requests.end(),
                          [](const LoopbackServer::Request &r) { return r.path == "/update/files/daten.dat"; }),
              c.fileAsked);
    EXPECT_TRUE(QDir(installed.updateDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(installed.version(), QStringLiteral("1.0.0.0"));
}

INSTANTIATE_TEST_SUITE_P(
    UpdateEndToEnd, UpdateTransferEndToEndTest,
    ::testing::Values(
        // one byte every 200 ms, each long before the idle time-out; the
        // deadline of 200 bytes at 1000 bytes per second and a margin of 1 s
        TransferCase{"FileDripsUnderTheIdleTimeOut", 5,
                     "downloadIdleTimeout=3000\r\ndownloadMinRate=1000\r\ndownloadMargin=1000\r\n",
                     QStringLiteral("download failed: Zeitüberschreitung: Die Übertragung dauert zu lange."), true},
        TransferCase{"FileBeyondTheBound", 0, "maxFileSize=199\r\n",
                     QStringLiteral("no update found: Das Update kündigt die Datei \"daten.dat\" mit 200 Bytes an; "
                                    "eine Datei darf höchstens 199 Bytes groß sein."),
                     false}),
    [](const auto &info) { return std::string(info.param.name); });

struct RefusedCase {
    const char *name;
    QStringList files; // each signed for 9.0.0.0; besides them the update program
};

std::ostream &operator<<(std::ostream &os, const RefusedCase &c)
{
    return os << c.name;
}

class UpdateRefusedEndToEndTest : public ::testing::TestWithParam<RefusedCase> {};

// Descriptions the program refuses before anything is downloaded: an update
// without files (the installation's own update program would otherwise
// install nothing and write the version), and signed files whose names
// "tokens.ini" or "updateconfig.ini" cannot hold, whose tokens would then
// not be found again.
TEST_P(UpdateRefusedEndToEndTest, NothingIsDownloadedAndTheVersionStays)
{
    if (!developmentSigner())
        GTEST_SKIP() << "the build verifies with its own key, not the development key";
    LoopbackServer server;
    Installation installed(server);
    const QByteArray updateProgram = readFile(QStringLiteral(TAVIRON_UPDATER_PROGRAM));
    installed.program.write(QStringLiteral("updater.exe"), updateProgram);
    QFile::setPermissions(installed.program.file(QStringLiteral("updater.exe")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QList<ServedFile> described;
    for (const QString &name : GetParam().files)
        described.append({name, "data"});
    if (!described.isEmpty())
        described.append({QStringLiteral("updater.exe"), updateProgram, true});
    for (const ServedFile &f : described)
        server.serve("/update/files/" + f.name.toUtf8(), f.content);
    server.serve("/update/", devDescription(QStringLiteral("9.0.0.0"), described));
    server.serve("/update/restarted", "ok");

    QString errors;
    EXPECT_EQ(installed.run(&errors), 1);
    EXPECT_TRUE(errors.contains(QStringLiteral("no update found: Update invalid / not signed!")))
        << errors.toStdString();
    for (const auto &r : server.requests())
        EXPECT_FALSE(r.path.startsWith("/update/files/")) << r.path.toStdString();
    EXPECT_FALSE(restarted(server));
    EXPECT_EQ(installed.version(), QStringLiteral("1.0.0.0"));
    EXPECT_FALSE(QFileInfo::exists(installed.updateDir() + QStringLiteral("updateconfig.ini")));
}

INSTANTIATE_TEST_SUITE_P(
    UpdateEndToEnd, UpdateRefusedEndToEndTest,
    ::testing::Values(RefusedCase{"NoFiles", {}}, RefusedCase{"NameWithBlank", {QStringLiteral("Liesmich neu.txt")}},
                      RefusedCase{"NameWithEquals", {QStringLiteral("a=b.dat")}},
                      RefusedCase{"NameLikeAComment", {QStringLiteral(";a.dat")}},
                      RefusedCase{"NamesDifferingInCase", {QStringLiteral("daten.xml"), QStringLiteral("Daten.xml")}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
