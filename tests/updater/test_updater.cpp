#include "loopbackserver.h"
#include "platform/errors.h"
#include "platform/httpclient.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "testsupport.h"
#include "updater/updatedownloadthread.h"
#include "updater/updater.h"
#include "updatertestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace updatertest;
using loopback::LoopbackServer;
using testsupport::readFile;
using testsupport::TempDir;

namespace {

const QString kWrongSize = QStringLiteral("Downloaded file has a wrong size!");
const QString kInvalid = QStringLiteral("Update invalid / not signed!");
const QString kTokenFailed = QStringLiteral("Token verification failed");

// note() uses this to copy any event raised away from the application's thread into offMainThread,
// which the background tests expect to stay empty.
bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// An updater as the main window sets it up, with the update folder in a
// temporary folder of the test's own, the program folder another, and one
// server on the loopback address. It records its events in order.
class UpdaterTest : public ::testing::Test {
public:
    // TMPDIR and the working folder are saved before anything changes, so TearDown can restore
    // them. TMPDIR must be set before the updater exists, since updateDir() expects the update
    // folder under this test's tmp path.
    void SetUp() override
    {
        m_oldTmp = qgetenv("TMPDIR");
        m_oldDir = QDir::currentPath();
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        platform::paths::setProgramDir(program.path());
        updater = std::make_unique<TUpdater>();
        updater->setAppname(QStringLiteral("taviron"));
        updater->setApptitle(QStringLiteral("Taviron"));
        updater->setAutoVersion(vsNone);
        updater->setVersion(QStringLiteral("1.0.4.0"));
        updater->setUrls({server.url(QStringLiteral("/update/"))});
        // The key comes from the same test key set that tokenFor and listFor sign with, so tokens
        // made by the support verify; otherKeys() gives signatures this key rejects.
        updater->setVerificationKey(keys().getKey());
        record();
    }

    // The gate opens first, so a server thread parked in onHold can finish. Then the updater is
    // destroyed, which ends its workers, before the environment goes back to what SetUp found.
    void TearDown() override
    {
        release.open();
        updater.reset();
        platform::paths::setProgramDir(m_oldDir);
        if (m_oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }

    // The handlers overwrite any set before, so a test that sets its own must do so after this.
    // The two bools of the found event print as 1 and 0: "found 1 0" means the search succeeded
    // but found nothing newer.
    void record()
    {
        updater->onConnectToServer = [this](TUpdater *, const QString &s) { note(QStringLiteral("connect ") + s); };
        updater->onUpdateServerFound = [this](TUpdater *, bool success, bool found) {
            note(QStringLiteral("found %1 %2").arg(success).arg(found));
        };
        updater->onUpdateDownloadStart = [this](TUpdate *) { note(QStringLiteral("start")); };
        updater->onUpdateProgress = [this](TUpdate *, TUpdateFile *f, int i) {
            note(QStringLiteral("file %1 %2").arg(i).arg(f->filename()));
        };
        updater->onUpdateFinish = [this](TUpdate *, bool success) { note(QStringLiteral("finish %1").arg(success)); };
    }

    // Events are kept in arrival order; the tests compare whole sequences, not just membership.
    void note(const QString &e)
    {
        events.append(e);
        if (!onMainThread())
            offMainThread.append(e);
    }

    // Serves the description and every file below /update/files/.
    void offer(const QString &version, const QList<ServedFile> &files)
    {
        server.serve("/update/", description(version, files));
        for (const ServedFile &f : files)
            server.serve("/update/files/" + f.name.toUtf8(), f.content);
    }

    // The path is compared without the query: the search request carries parameters and still
    // counts as one request for "/update/".
    int requestsFor(const QByteArray &path) const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    // The tmp path is expected to end in a separator, since nothing is added before the folder
    // name; the trailing slash here is removed with chopped(1) where a bare folder path is needed.
    QString updateDir() const { return tmp.path() + QStringLiteral("taviron-update/"); }
    QString configFile() const { return updateDir() + QStringLiteral("updateconfig.ini"); }

    QString token(const QString &name) const
    {
        return platform::IniFile(updateDir() + QStringLiteral("tokens.ini"))
            .readString(QStringLiteral("signature"), name, QStringLiteral("<none>"));
    }

    TempDir tmp;
    TempDir program;
    // Where a held answer waits; it outlives the server, whose threads may
    // still wake from it, and opens when the test ends.
    loopback::Gate release;
    LoopbackServer server;
    std::unique_ptr<TUpdater> updater;
    QStringList events;
    QStringList offMainThread;

private:
    QByteArray m_oldTmp;
    QString m_oldDir;
};

// The third file is flagged as the update program. The download test shows it stored as
// updater.exe rather than setup.bin, and left out of the configuration's FILES section.
QList<ServedFile> threeFiles()
{
    return {{QStringLiteral("taviron"), QByteArray(3000, 'p')},
            {QStringLiteral("database.xml"), QByteArray("<database/>")},
            {QStringLiteral("setup.bin"), QByteArray(2000, 'u'), true}};
}

// ---- the request -----------------------------------------------------------

struct RequestCase {
    const char *name;
    bool updaterBesideProgram;
    QString channel;
    bool switched;
    QByteArray target;
};

std::ostream &operator<<(std::ostream &os, const RequestCase &c)
{
    return os << c.name;
}

class UpdaterRequestTest : public UpdaterTest, public ::testing::WithParamInterface<RequestCase> {};

// An updater.exe in the program folder is what removes "updater=true" from the query, as the first
// two cases show. The body "1" is an up-to-date answer, so exactly one request is made.
TEST_P(UpdaterRequestTest, RequestLine)
{
    const RequestCase &c = GetParam();
    if (c.updaterBesideProgram)
        program.write(QStringLiteral("updater.exe"), "x");
    updater->setChannel(c.channel);
    updater->setChannelSwitched(c.switched);
    server.serve("/update/", "1");
    EXPECT_TRUE(updater->lookforUpdate());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].requestLine, "GET " + c.target + " HTTP/1.1");
}

// The parameters keep a fixed order: appname, version, updater, channel, channelSwitched.
// Characters that would break the query are percent-encoded, so "beta test&x=1" becomes
// beta%20test%26x%3D1.
INSTANTIATE_TEST_SUITE_P(
    Updater, UpdaterRequestTest,
    ::testing::Values(
        RequestCase{"UpdateProgramMissing", false, {}, false,
                    "/update/?appname=taviron&version=1.0.4.0&updater=true"},
        RequestCase{"Channel", true, QStringLiteral("beta"), false,
                    "/update/?appname=taviron&version=1.0.4.0&channel=beta"},
        RequestCase{"SwitchedChannelEncoded", false, QStringLiteral("beta test&x=1"), true,
                    "/update/?appname=taviron&version=1.0.4.0&updater=true&channel=beta%20test%26x%3D1"
                    "&channelSwitched=true"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- the answers -----------------------------------------------------------

struct AnswerCase {
    const char *name;
    // Called on each request, so every search in a case gets a fresh answer.
    std::function<LoopbackServer::Response()> answer;
    bool success;
    bool found;
    // The exact text the updater's error string must hold afterwards; empty means it must be
    // cleared.
    QString error;
};

std::ostream &operator<<(std::ostream &os, const AnswerCase &c)
{
    return os << c.name;
}

// Only the body is set; status and headers keep the response's defaults.
LoopbackServer::Response body(const QByteArray &b)
{
    LoopbackServer::Response r;
    r.body = b;
    return r;
}

// Writes a description by hand around one file element with no signed list. This lets the cases
// send attributes in forms that description() would not produce.
QByteArray withFile(const QByteArray &fileElement)
{
    return "<?xml version=\"1.0\"?><update version=\"1.0.5.0\"><files>" + fileElement + "</files></update>";
}

// Made only of hex digits, so the cases using it fail on something other than the token's form.
const QByteArray kGoodToken = QByteArray(16, '0') + QByteArray(256, 'A');

// A description of 1.0.5.0 with one file of each name.
QByteArray withNames(const QStringList &names)
{
    QList<ServedFile> files;
    for (const QString &n : names)
        files.append({n, "x"});
    return description("1.0.5.0", files);
}

// The files with tokens signed for version.
QList<ServedFile> signedFor(QList<ServedFile> files, const TVersion &v)
{
    for (ServedFile &f : files)
        f.token = tokenFor(f.content, v);
    return files;
}

// A key set that this build's updater does not trust.
TFileSigner &otherKeys()
{
    static TFileSigner signer;
    static const bool made = (signer.generateKeys(), true);
    (void)made;
    return signer;
}

// The signed list of threeFiles() for 1.0.5.0 with what the description
// offers instead: a description that differs from its list in one point.
QByteArray againstTheList(const QList<ServedFile> &offered, const QString &version = QStringLiteral("1.0.5.0"))
{
    return description(version, offered, QStringLiteral("Neu."), listFor(QStringLiteral("1.0.5.0"), threeFiles()));
}

class UpdaterAnswerTest : public UpdaterTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(UpdaterAnswerTest, SearchReportsTheAnswer)
{
    const AnswerCase &c = GetParam();
    // The error string is preset, so a case that expects an empty error proves the search clears
    // an earlier one rather than leaving it.
    server.route("/update/", [&](const LoopbackServer::Request &) { return c.answer(); });
    updater->setErrorString(QStringLiteral("old error"));
    EXPECT_EQ(updater->lookforUpdate(), c.success);
    // The last event must be the found event carrying the same success and found values the search
    // returned.
    EXPECT_EQ(events.last(), QStringLiteral("found %1 %2").arg(c.success).arg(c.found));
    EXPECT_EQ(updater->update() != nullptr, c.found);
    EXPECT_EQ(updater->errorString(), c.error);
}

// A body starting with "1" means up to date, whatever follows it; any other status line becomes
// the error text. A newer description yields an update only if every check on versions, names,
// sizes, tokens and the signed list passes; otherwise the error is kInvalid or a size message.
INSTANTIATE_TEST_SUITE_P(
    Updater, UpdaterAnswerTest,
    ::testing::Values(
        AnswerCase{"UpToDate", [] { return body("1"); }, true, false, {}},
        AnswerCase{"UpToDateWithMore", [] { return body("1 - nothing new"); }, true, false, {}},
        AnswerCase{"ServerError", [] { return body("4 unknown application"); }, false, false,
                   QStringLiteral("4 unknown application")},
        AnswerCase{"Empty", [] { return body(""); }, false, false, {}},
        AnswerCase{"Garbage", [] { return body("<html>hello</html>"); }, false, false, {}},
        AnswerCase{"NotFound", [] { return LoopbackServer::status(404, "Not Found", "1"); }, false, false,
                   QStringLiteral("HTTP/1.1 404 Not Found")},
        AnswerCase{"RedirectNotFollowed",
                   [] {
                       auto r = LoopbackServer::status(301, "Moved Permanently", "1");
                       // A Location header is supplied, yet the error is the 301 status line: the
                       // updater does not follow it.
                       r.headers.append(qMakePair(QByteArray("Location"), QByteArray("/elsewhere/")));
                       return r;
                   },
                   false, false, QStringLiteral("HTTP/1.1 301 Moved Permanently")},
        AnswerCase{"Newer", [] { return body(description("1.0.5.0", threeFiles())); }, true, true, {}},
        // nothing signed to install, which would only move the version
        AnswerCase{"NewerWithoutFiles", [] { return body("<?xml version=\"1.0\"?><u version=\"2.0.0.0\"/>"); }, false,
                   false, kInvalid},
        AnswerCase{"OnlyTheUpdateProgram",
                   [] {
                       // The only file offered is the update program, so nothing would be
                       // installed and the description is refused.
                       return body(description("1.0.5.0", {{QStringLiteral("updater.exe"), "u", true}}));
                   },
                   false, false, kInvalid},
        AnswerCase{"SameVersion", [] { return body(description("1.0.4.0", threeFiles())); }, true, false, {}},
        AnswerCase{"Older", [] { return body(description("1.0.3.99", threeFiles())); }, true, false, {}},
        AnswerCase{"NotWellFormed", [] { return body("<?xml version=\"1.0\"?><update version=\"1.0.5.0\">"); }, false,
                   false, kInvalid},
        AnswerCase{"NoVersion", [] { return body("<?xml version=\"1.0\"?><update/>"); }, false, false, kInvalid},
        AnswerCase{"ShortVersion", [] { return body("<?xml version=\"1.0\"?><update version=\"1.0.5\"/>"); }, false,
                   false, kInvalid},
        AnswerCase{"FileWithoutSize",
                   [] { return body(withFile("<f name=\"a\" order=\"1\" token=\"" + kGoodToken + "\">a</f>")); }, false,
                   false, kInvalid},
        AnswerCase{"FileWithBadOrder", [] { return body(withFile("<f name=\"a\" size=\"1\" order=\"x\">a</f>")); },
                   false, false, kInvalid},
        AnswerCase{"FileNameWithFolder",
                   [] { return body(withFile("<f name=\"../taviron\" size=\"1\" order=\"1\">a</f>")); }, false, false,
                   kInvalid},
        AnswerCase{"FileNameOfTheTokens",
                   [] { return body(withFile("<f name=\"Tokens.ini\" size=\"1\" order=\"1\">a</f>")); }, false, false,
                   kInvalid},
        AnswerCase{"FileNameWithControlCharacter",
                   [] { return body(withFile("<f name=\"a&#9;b\" size=\"1\" order=\"1\">a</f>")); }, false, false,
                   kInvalid},
        // names that tokens.ini and updateconfig.ini would not give back as they are
        AnswerCase{"FileNameWithBlank", [] { return body(withNames({"Liesmich neu.txt"})); }, false, false, kInvalid},
        AnswerCase{"FileNameWithTrailingBlank", [] { return body(withNames({"a.dat "})); }, false, false, kInvalid},
        AnswerCase{"FileNameWithEquals", [] { return body(withNames({"a=b.dat"})); }, false, false, kInvalid},
        AnswerCase{"FileNameLikeAComment", [] { return body(withNames({";a.dat"})); }, false, false, kInvalid},
        AnswerCase{"FileNameLikeAHashComment", [] { return body(withNames({"#a.dat"})); }, false, false, kInvalid},
        AnswerCase{"FileNameLikeASection", [] { return body(withNames({"[a].dat"})); }, false, false, kInvalid},
        AnswerCase{"FileNamesDifferingInCase",
                   [] {
                       // Two names equal apart from letter case are refused, as they would collide
                       // on a folder that ignores case.
                       return body(withNames({"a.dat", "A.DAT"}));
                   },
                   false, false, kInvalid},
        AnswerCase{"FileNameOfTheUpdateProgram",
                   [] {
                       // An ordinary file named like the update program, in other letter case, is
                       // refused alongside the real one.
                       return body(description("1.0.5.0", {{QStringLiteral("Updater.EXE"), "x"},
                                                           {QStringLiteral("setup.bin"), "u", true}}));
                   },
                   false, false, kInvalid},
        AnswerCase{"FileNamesThatAreAccepted", [] { return body(withNames({"a;b.dat", "x[1].dat", "für.txt", "a.dat"})); },
                   true, true, {}},
        // what one update may announce, per file and in all
        AnswerCase{"FileOfTheBound",
                   [] { return body(description("1.0.5.0", {{QStringLiteral("a.dat"), "a", false, {}, 256 << 20}})); },
                   true, true, {}},
        AnswerCase{"FileBeyondTheBound",
                   [] {
                       // 256 << 20 is 268435456 bytes, the bound per file, and the case before
                       // accepts exactly that. Here 2147483647 exceeds it, and the message names
                       // the file and both numbers.
                       return body(description("1.0.5.0", {{QStringLiteral("a.dat"), "a", false, {}, 2147483647}}));
                   },
                   false, false,
                   QStringLiteral("Das Update kündigt die Datei \"a.dat\" mit 2147483647 Bytes an; eine Datei darf "
                                  "höchstens 268435456 Bytes groß sein.")},
        AnswerCase{"FilesBeyondTheBoundTogether",
                   [] {
                       QList<ServedFile> files;
                       // Each file's 220 << 20 = 230686720 bytes is under the per-file bound, but
                       // five of them make 1153433600. That passes the 1073741824-byte bound for a
                       // whole update, so the message names only the totals.
                       for (const char *name : {"a.dat", "b.dat", "c.dat", "d.dat", "e.dat"})
                           files.append({QString::fromLatin1(name), "x", false, {}, 220 << 20});
                       return body(description("1.0.5.0", files));
                   },
                   false, false,
                   QStringLiteral("Das Update kündigt 1153433600 Bytes an; ein Update darf höchstens 1073741824 Bytes "
                                  "groß sein.")},
        AnswerCase{
            "NegativeSize",
            [] { return body(withFile("<f name=\"a\" size=\"-5\" order=\"1\" token=\"" + kGoodToken + "\">a</f>")); },
            false, false, kInvalid},
        AnswerCase{"TokenNotHex",
                   [] { return body(withFile("<f name=\"a\" size=\"1\" order=\"1\" token=\"12G4\">a</f>")); }, false,
                   false, kInvalid},
        // the signed list of the files, and the version it and the tokens carry
        AnswerCase{"WithoutTheList",
                   [] { return body(description("1.0.5.0", threeFiles(), {}, updatefeed::SignedFileList{})); }, false,
                   false, kInvalid},
        AnswerCase{"ListNotBase64",
                   [] {
                       // The list's base64 text is swapped for one that ends in a character
                       // outside the base64 alphabet, so the list cannot even be decoded.
                       const updatefeed::SignedFileList list = listFor("1.0.5.0", threeFiles());
                       return body(description("1.0.5.0", threeFiles(), {}, list)
                                       .replace(list.text.toBase64(), "dmVyc2lvbj0xLjAuNS4w*"));
                   },
                   false, false, kInvalid},
        AnswerCase{"ListSignedWithAnotherKey",
                   [] {
                       return body(
                           description("1.0.5.0", threeFiles(), {}, listFor("1.0.5.0", threeFiles(), otherKeys())));
                   },
                   false, false, kInvalid},
        AnswerCase{"ListChangedAfterSigning",
                   [] {
                       // The list is edited after signing, and the description's own size is
                       // raised to match. The only thing left to fail is the list's signature.
                       updatefeed::SignedFileList list = listFor("1.0.5.0", threeFiles());
                       list.text.replace(" 3000 taviron", " 3001 taviron");
                       QList<ServedFile> files = threeFiles();
                       files[0].size = 3001;
                       return body(description("1.0.5.0", files, {}, list));
                   },
                   false, false, kInvalid},
        AnswerCase{"ListOfAnotherVersion",
                   [] { return body(description("1.0.5.0", threeFiles(), {}, listFor("1.0.6.0", threeFiles()))); },
                   false, false, kInvalid},
        // a later version offered with what was signed for the running one
        AnswerCase{"TokensOfTheRunningVersion",
                   [] {
                       return body(description("9.0.0.0", signedFor(threeFiles(), {1, 0, 4, 0}), {},
                                               listFor("9.0.0.0", threeFiles())));
                   },
                   false, false, kInvalid},
        AnswerCase{"ListAndTokensOfTheRunningVersion",
                   [] {
                       // Here the list also names the running version, so nothing in the answer is
                       // signed for 9.0.0.0.
                       return body(description("9.0.0.0", signedFor(threeFiles(), {1, 0, 4, 0}), {},
                                               listFor("1.0.4.0", threeFiles())));
                   },
                   false, false, kInvalid},
        AnswerCase{"OneTokenOfANewerVersion",
                   [] {
                       QList<ServedFile> files = threeFiles();
                       files[1].token = tokenFor(files[1].content, {1, 0, 6, 0});
                       return body(description("1.0.5.0", files));
                   },
                   false, false, kInvalid},
        // signed files under names or sizes the list does not give them
        AnswerCase{"FileUnderANameTheListLacks",
                   [] {
                       QList<ServedFile> files = threeFiles();
                       // The signed list names database.xml, so the same content under another
                       // name has no entry of its own.
                       files[1].name = QStringLiteral("daten.xml");
                       return body(againstTheList(files));
                   },
                   false, false, kInvalid},
        AnswerCase{"FileSwappedUnderAnotherName",
                   [] {
                       QList<ServedFile> files = threeFiles();
                       // database.xml now carries taviron's bytes, so its size and content match
                       // another entry of the list instead of its own.
                       files[1].content = files[0].content;
                       return body(againstTheList(files));
                   },
                   false, false, kInvalid},
        AnswerCase{"UpdateProgramUnderAnotherName",
                   [] {
                       QList<ServedFile> files = threeFiles();
                       // The list marks setup.bin as the update program; offering it as an
                       // ordinary file disagrees with that.
                       files[2].updater = false;
                       return body(againstTheList(files));
                   },
                   false, false, kInvalid},
        AnswerCase{"FileOfTheListLeftOut",
                   [] {
                       // Dropping an ordinary file of the list is refused; the next case shows the
                       // update program alone may be left out.
                       return body(againstTheList({threeFiles()[0], threeFiles()[2]}));
                   },
                   false, false, kInvalid},
        AnswerCase{"UpdateProgramOfTheListLeftOut",
                   [] {
                       return body(againstTheList({threeFiles()[0], threeFiles()[1]}));
                   },
                   true,
                   true,
                   {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, ChannelSwitchAcceptsTheSameVersion)
{
    // Without the switch, an answer of the running version counts as up to date, as the
    // SameVersion case shows. With the switch, the same version is taken as an update.
    server.serve("/update/", description("1.0.4.0", {{QStringLiteral("a.dat"), "a"}}));
    updater->setChannelSwitched(true);
    EXPECT_TRUE(updater->lookforUpdate());
    ASSERT_NE(updater->update(), nullptr);
    EXPECT_EQ(updater->update()->version(), (TVersion{1, 0, 4, 0}));
}

TEST_F(UpdaterTest, ServersAreAskedInTurn)
{
    quint16 deadPort = 0;
    {
        // The server is destroyed at the end of this block, leaving a port on which nothing
        // listens.
        LoopbackServer gone;
        deadPort = gone.port();
    }
    const QString dead = QStringLiteral("http://127.0.0.1:%1/update/").arg(deadPort);
    const QString live = server.url(QStringLiteral("/update/"));

    // the first cannot be reached, the second is up to date
    server.serve("/update/", "1");
    updater->setUrls({dead, QString(), live});
    EXPECT_TRUE(updater->lookforUpdate());
    // The empty URL raises no connect event and is skipped; the dead server's failure does not
    // reach the error once a later one answers.
    EXPECT_EQ(events, (QStringList{"connect " + dead, "connect " + live, "found 1 0"}));
    EXPECT_EQ(updater->errorString(), QString());

    // none can be reached: the last one's error
    events.clear();
    updater->setUrls({dead, dead});
    EXPECT_FALSE(updater->lookforUpdate());
    // With every server failing, the search reports failure, and the error string is not empty.
    EXPECT_EQ(events, (QStringList{"connect " + dead, "connect " + dead, "found 0 0"}));
    EXPECT_FALSE(updater->errorString().isEmpty());

    // a readable description that is not newer counts as success, even when
    // a later server fails
    events.clear();
    server.serve("/update/", description("1.0.4.0", {{QStringLiteral("a.dat"), "a"}}));
    updater->setUrls({live, dead});
    EXPECT_TRUE(updater->lookforUpdate());
    EXPECT_EQ(events.last(), QStringLiteral("found 1 0"));
    EXPECT_EQ(updater->errorString(), QString());
}

// The root and file element names are not checked, only their attributes and order. Anything but a
// case-insensitive "true" for updater reads as false, so "yes" is false. The list's base64 may be
// split across lines, and the filelist token is kept in the letter case it was sent.
TEST(UpdateDescription, ReadsEveryField)
{
    // the list's signature is checked apart; here only its form counts
    const QByteArray list = "version=1.2.3.4\n" + QByteArray(128, 'A') + " 3000 taviron\n" + QByteArray(128, 'B')
                            + " 20 updater.exe\n" + QByteArray(128, 'C') + " 0 x.dat\n";
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<anything version="1.2.3.4">
  <message>Zeile 1
Zeile 2 mit Umlauten: äöü</message>
  <filelist token="0100020003000400EE">
    )" + list.toBase64().insert(40, "\n    ")
                           + R"(
  </filelist>
  <files>
    <!-- a comment is no file -->
    <file name="taviron" size="3000" order="7" token="0100020003000400ff">bin/taviron</file>
    <other name="setup.bin" size="20" order="1" updater="TRUE" token="0100020003000400">bin/setup.bin</other>
    <file name="x.dat" size="0" order="2" updater="yes" token="0100020003000400"></file>
  </files>
</anything>)";
    // The third argument asks for tokens and the list to be read; the call with false at the end
    // shows both are then left empty.
    const auto u = TUpdate::fromDescription(xml, QStringLiteral("http://host/update/"), true);
    EXPECT_EQ(u->version(), (TVersion{1, 2, 3, 4}));
    EXPECT_EQ(u->infoText(), QStringLiteral("Zeile 1\nZeile 2 mit Umlauten: äöü"));
    EXPECT_EQ(u->server(), QStringLiteral("http://host/update/"));
    ASSERT_EQ(u->files().size(), 3u);
    const TUpdateFile &a = *u->files()[0];
    EXPECT_EQ(a.filename(), QStringLiteral("taviron"));
    EXPECT_EQ(a.url(), QStringLiteral("http://host/update/bin/taviron"));
    EXPECT_EQ(a.size(), 3000);
    EXPECT_EQ(a.order(), 7);
    EXPECT_EQ(a.token(), QStringLiteral("0100020003000400ff"));
    EXPECT_FALSE(a.isUpdater());
    EXPECT_FALSE(a.downloaded());
    EXPECT_TRUE(u->files()[1]->isUpdater());
    EXPECT_EQ(u->files()[1]->order(), 1); // kept, not used for ordering
    EXPECT_FALSE(u->files()[2]->isUpdater());
    // A file element with no text has the server URL itself as its URL.
    EXPECT_EQ(u->files()[2]->url(), QStringLiteral("http://host/update/"));
    EXPECT_EQ(u->fileList(), list);
    EXPECT_EQ(u->fileListToken(), QStringLiteral("0100020003000400EE"));

    // without tokens neither the tokens nor the list are read or checked
    const auto plain = TUpdate::fromDescription(
        withFile("<f name=\"a\" size=\"1\" order=\"1\" token=\"not hex\">a</f>"), QStringLiteral("s/"), false);
    EXPECT_EQ(plain->files()[0]->token(), QString());
    EXPECT_EQ(plain->fileList(), QByteArray());
}

// ---- downloads --------------------------------------------------------------

TEST_F(UpdaterTest, DownloadPlacesFilesTokensAndConfiguration)
{
    updater->setUpdaterStyle(QStringLiteral("Golden Graphite 2"));
    updater->setVersionCheck(vsInifile);
    updater->setVersionCheckIni(QStringLiteral("cfg.ini"));
    const QList<ServedFile> files = threeFiles();
    offer("1.0.5.0", files);
    ASSERT_TRUE(updater->lookforUpdate());
    events.clear();
    EXPECT_TRUE(updater->download());
    // Progress numbers each file by its place in the description, starting at 0, and the finish
    // event comes last.
    EXPECT_EQ(events, (QStringList{"start", "file 0 taviron", "file 1 database.xml", "file 2 setup.bin",
                                   "finish 1"}));
    EXPECT_TRUE(updater->update()->downloaded());
    EXPECT_EQ(updater->errorString(), QString());

    // the update program is renamed and its token entered under that name
    EXPECT_EQ(readFile(updateDir() + "taviron"), files[0].content);
    EXPECT_EQ(readFile(updateDir() + "updater.exe"), files[2].content);
    EXPECT_FALSE(QFileInfo::exists(updateDir() + "setup.bin"));
    EXPECT_EQ(token(QStringLiteral("taviron")), updater->update()->files()[0]->token());
    EXPECT_EQ(token(QStringLiteral("updater.exe")), updater->update()->files()[2]->token());
    EXPECT_EQ(token(QStringLiteral("setup.bin")), QStringLiteral("<none>"));
    // the signed list with them, for the checks before the update program starts
    EXPECT_EQ(readFile(updateDir() + "files.lst"), updater->update()->fileList());
    EXPECT_EQ(token(QStringLiteral("files.lst")), updater->update()->fileListToken());
    EXPECT_TRUE(updater->updatePrepared());

    const platform::IniFile cfg(configFile());
    auto value = [&](const char *s, const char *k) { return cfg.readString(s, k, QStringLiteral("<none>")); };
    // Sections and keys are compared in order, so the configuration must be written in exactly
    // this layout.
    EXPECT_EQ(cfg.readSections(), (QStringList{"UPDATER", "VERSION", "FILES"}));
    EXPECT_EQ(cfg.readSection("UPDATER"), (QStringList{"appname", "appfile", "updatepath", "updater", "style"}));
    EXPECT_EQ(value("UPDATER", "appname"), QStringLiteral("Taviron"));
    EXPECT_EQ(value("UPDATER", "appfile"), QCoreApplication::applicationFilePath());
    EXPECT_EQ(value("UPDATER", "updatepath"), program.path());
    EXPECT_EQ(value("UPDATER", "updater"), updateDir() + "updater.exe");
    EXPECT_EQ(value("UPDATER", "style"), QStringLiteral("Golden Graphite 2"));
    EXPECT_EQ(value("VERSION", "oldVersion"), QStringLiteral("1.0.4.0"));
    EXPECT_EQ(value("VERSION", "newVersion"), QStringLiteral("1.0.5.0"));
    EXPECT_EQ(value("VERSION", "versioncheck"), QStringLiteral("Inifile"));
    EXPECT_EQ(value("VERSION", "checkfile"), program.path() + "cfg.ini");
    // FILES numbers only the files to install, from 0; the update program has its own key in
    // UPDATER instead.
    EXPECT_EQ(cfg.readSection("FILES"), (QStringList{"0", "1"}));
    EXPECT_EQ(value("FILES", "0"), updateDir() + "taviron");
    EXPECT_EQ(value("FILES", "1"), updateDir() + "database.xml");
}

// The update folder holds the configuration of an earlier update, with four files and an update
// program, before the switch.
TEST_F(UpdaterTest, ChannelSwitchWritesAFreshConfiguration)
{
    // a file of an earlier update with more entries
    QDir().mkpath(updateDir());
    platform::IniFile old(configFile());
    for (int i = 0; i < 4; ++i)
        old.writeString("FILES", QString::number(i), "old" + QString::number(i));
    old.writeString("UPDATER", "updater", "/old/updater.exe");

    updater->setVersionCheck(vsInifile);
    updater->setChannelSwitched(true);
    offer("1.0.4.0", {{QStringLiteral("data.xml"), "<d/>"}});
    ASSERT_TRUE(updater->lookforUpdate());
    ASSERT_TRUE(updater->download());
    const platform::IniFile cfg(configFile());
    EXPECT_EQ(cfg.readString("VERSION", "oldVersion", {}), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(cfg.readString("VERSION", "versioncheck", {}), QStringLiteral("None"));
    EXPECT_EQ(cfg.readSection("FILES"), QStringList{"0"});
    EXPECT_FALSE(cfg.valueExists("UPDATER", "updater"));
}

TEST_F(UpdaterTest, FailedFileStopsTheDownloadAndASecondOneResumes)
{
    // The update program comes first and c.dat last, so a failure at b.dat shows how far the
    // download got and that it stopped there.
    QList<ServedFile> files = {{QStringLiteral("updater.exe"), QByteArray(800, 'u'), true},
                               {QStringLiteral("a.dat"), QByteArray(1500, 'a')},
                               {QStringLiteral("b.dat"), QByteArray(2500, 'b')},
                               {QStringLiteral("c.dat"), QByteArray(500, 'c')}};
    offer("1.0.5.0", files);
    // the server's b.dat is shorter than described
    server.serve("/update/files/b.dat", QByteArray(2400, 'b'));
    ASSERT_TRUE(updater->lookforUpdate());
    const TUpdate &u = *updater->update();
    events.clear();
    EXPECT_FALSE(updater->download());
    EXPECT_EQ(events, (QStringList{"start", "file 0 updater.exe", "file 1 a.dat", "file 2 b.dat", "finish 0"}));
    EXPECT_EQ(updater->errorString(), kWrongSize);
    EXPECT_EQ(u.errorString(), kWrongSize);
    EXPECT_EQ(u.files()[2]->errorString(), kWrongSize);
    EXPECT_FALSE(u.downloaded());
    EXPECT_EQ(requestsFor("/update/files/c.dat"), 0);
    // the complete files and their tokens stay, nothing of the failed one,
    // no configuration
    EXPECT_TRUE(QFileInfo::exists(updateDir() + "a.dat"));
    EXPECT_EQ(token(QStringLiteral("a.dat")), u.files()[1]->token());
    EXPECT_EQ(token(QStringLiteral("updater.exe")), u.files()[0]->token());
    EXPECT_FALSE(QFileInfo::exists(updateDir() + "b.dat"));
    EXPECT_EQ(token(QStringLiteral("b.dat")), QStringLiteral("<none>"));
    EXPECT_FALSE(updater->updatePrepared());

    // the next try fetches what is missing and the update program again
    server.serve("/update/files/b.dat", files[2].content);
    EXPECT_TRUE(updater->download());
    // The second run fetches the update program again, and b.dat, while the complete a.dat is
    // kept; c.dat is fetched once. So updater.exe and b.dat have two requests, a.dat and c.dat
    // one.
    EXPECT_EQ(requestsFor("/update/files/updater.exe"), 2);
    EXPECT_EQ(requestsFor("/update/files/a.dat"), 1);
    EXPECT_EQ(requestsFor("/update/files/b.dat"), 2);
    EXPECT_EQ(requestsFor("/update/files/c.dat"), 1);
    EXPECT_TRUE(updater->updatePrepared());

    // a copy of the right size that another update left is not taken
    const QByteArray other(1500, 'o');
    platform::IniFile(updateDir() + "tokens.ini").writeString("signature", "a.dat", tokenFor(other, {1, 0, 4, 9}));
    QFile::remove(updateDir() + "a.dat");
    QFile f(updateDir() + "a.dat");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(other);
    f.close();
    EXPECT_TRUE(updater->download());
    EXPECT_EQ(requestsFor("/update/files/a.dat"), 2);
    EXPECT_EQ(readFile(updateDir() + "a.dat"), files[1].content);
}

struct FileErrorCase {
    const char *name;
    std::function<LoopbackServer::Response()> answer;
    // An empty text accepts any non-empty error, since the wording of a cut connection is not
    // fixed here.
    QString error; // empty: any text
};

std::ostream &operator<<(std::ostream &os, const FileErrorCase &c)
{
    return os << c.name;
}

class UpdaterFileErrorTest : public UpdaterTest, public ::testing::WithParamInterface<FileErrorCase> {};

TEST_P(UpdaterFileErrorTest, TransferErrorBecomesTheFilesError)
{
    offer("1.0.5.0", {{QStringLiteral("a.dat"), QByteArray(4000, 'a')}});
    // This overrides the route that offer() made, so only the file transfer fails; the search
    // still sees a description of 4000 bytes.
    server.route("/update/files/a.dat", [&](const LoopbackServer::Request &) { return GetParam().answer(); });
    ASSERT_TRUE(updater->lookforUpdate());
    EXPECT_FALSE(updater->download());
    if (GetParam().error.isEmpty())
        EXPECT_FALSE(updater->errorString().isEmpty());
    else
        EXPECT_EQ(updater->errorString(), GetParam().error);
    // Even when the body is cut short, the transfer's error wins over the size check's message.
    EXPECT_NE(updater->errorString(), kWrongSize);
    EXPECT_EQ(events.last(), QStringLiteral("finish 0"));
    // not even an empty file is left
    EXPECT_FALSE(QFileInfo::exists(updateDir() + "a.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Updater, UpdaterFileErrorTest,
    ::testing::Values(FileErrorCase{"NotFound", [] { return LoopbackServer::status(404, "Not Found"); },
                                    QStringLiteral("HTTP/1.1 404 Not Found")},
                      FileErrorCase{"CutShort",
                                    [] {
                                        LoopbackServer::Response r;
                                        r.body = QByteArray(4000, 'a');
                                        // The server stops after 100 of the 4000 bytes.
                                        r.cutAt = 100;
                                        return r;
                                    },
                                    {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A server that sends without end makes the updater hold no more than a
// search answer's bound, and no file longer than its description announced.
TEST_F(UpdaterTest, EndlessAnswersEndAtTheirBounds)
{
    // Each answer repeats 64 KiB without end and without a Content-Length, so only the updater's
    // own bounds can end the read.
    auto endless = [](const LoopbackServer::Request &) {
        LoopbackServer::Response r;
        r.body = QByteArray(65536, 'x');
        r.endless = true;
        r.noLength = true;
        return r;
    };
    // The search's answer is cut at 1 MiB and reported as longer than expected, instead of being
    // read forever.
    updater->setLimits({.maxAnswerSize = 1 << 20});
    server.route("/update/", endless);
    EXPECT_FALSE(updater->lookforUpdate());
    EXPECT_EQ(updater->errorString(), QStringLiteral("Die Antwort des Servers ist länger als erwartet."));

    offer("1.0.5.0", {{QStringLiteral("a.dat"), QByteArray(5000, 'a')}, {QStringLiteral("b.dat"), "b"}});
    // The file is bounded by the 5000 bytes its description announced, and fails with the size
    // error. Nothing of it or its token is kept, and the next file is never asked for.
    server.route("/update/files/a.dat", endless);
    ASSERT_TRUE(updater->lookforUpdate());
    EXPECT_FALSE(updater->download());
    EXPECT_EQ(updater->errorString(), kWrongSize);
    EXPECT_FALSE(QFileInfo::exists(updateDir() + "a.dat"));
    EXPECT_EQ(token(QStringLiteral("a.dat")), QStringLiteral("<none>"));
    EXPECT_EQ(requestsFor("/update/files/b.dat"), 0);
    EXPECT_FALSE(updater->updatePrepared());
}

// The update folder's disk must hold the update and keep some room: the
// reserve stands in for a full disk here.
TEST_F(UpdaterTest, UpdateThatDoesNotFitIsNotDownloaded)
{
    offer("1.0.5.0", {{QStringLiteral("a.dat"), QByteArray(4000, 'a')}, {QStringLiteral("b.dat"), "b"}});
    ASSERT_TRUE(updater->lookforUpdate());
    const qint64 free = QStorageInfo(tmp.path()).bytesAvailable();
    ASSERT_GT(free, 0);

    TUpdateLimits full;
    // The reserve alone is 1 GiB more than the free space, so no update of any size fits.
    full.freeSpaceReserve = free + (qint64(1) << 30);
    updater->setLimits(full);
    EXPECT_FALSE(updater->download());
    EXPECT_TRUE(updater->errorString().startsWith(
        QStringLiteral("Im Ordner \"%1\" ist nicht genug Platz frei: Das Update braucht ").arg(updateDir().chopped(1))))
        << updater->errorString().toStdString();
    EXPECT_EQ(events.last(), QStringLiteral("finish 0"));
    EXPECT_EQ(requestsFor("/update/files/a.dat"), 0);
    // The check happens before any transfer, so no file is requested or created.
    EXPECT_TRUE(QDir(updateDir()).entryList(QDir::Files).isEmpty());

    // Default limits restore the usual reserve, and the same update then downloads.
    updater->setLimits({});
    EXPECT_TRUE(updater->download()) << updater->errorString().toStdString();
}

// A file's deadline: its announced size at the lowest rate still accepted,
// and the margin; no rate, no deadline.
TEST(UpdateLimits, DownloadDeadlineGrowsWithTheAnnouncedSize)
{
    // From the cases, the deadline is size × 1000 / minRate milliseconds plus the margin. For
    // 2147483647 bytes at 4096 that is 524287999 + 60000 = 524347999. At rate 1 the sum passes the
    // int range and is held at 2147483647. A rate of 0 gives 0, no deadline. maxBody is always the
    // announced size.
    struct Case {
        qint64 size;
        qint64 minRate;
        int margin;
        int deadline;
    };
    for (const Case c : {Case{0, 4096, 60000, 60000}, Case{4096, 4096, 60000, 61000}, Case{100, 1000, 1000, 1100},
                         Case{2147483647, 4096, 60000, 524347999}, Case{2147483647, 1, 60000, 2147483647},
                         Case{5000, 0, 60000, 0}}) {
        TUpdateLimits l;
        l.downloadMinRate = c.minRate;
        l.downloadMargin = c.margin;
        const platform::TransferLimits t = l.download(c.size);
        EXPECT_EQ(t.totalTimeout, c.deadline) << c.size << " at " << c.minRate;
        EXPECT_EQ(t.maxBody, c.size);
    }
    // A search with default limits gets 120000 ms.
    EXPECT_EQ(TUpdateLimits{}.search().totalTimeout, 120000);
}

TEST_F(UpdaterTest, NoUpdateNoDownload)
{
    // Without a found update, download() succeeds at once and the background call starts nothing,
    // so no event is raised.
    EXPECT_TRUE(updater->download());
    updater->downloadInBackground();
    EXPECT_FALSE(updater->downloadRunning());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(UpdaterTest, UpdateFolderThatCannotBeMadeFailsTheDownload)
{
    // With UAC compatibility off, the update folder is resolved under the program folder, and here
    // its parent does not exist.
    updater->setUACcompatible(false);
    updater->setUpdateDirectory(QStringLiteral("missing/update"));
    offer("1.0.5.0", {{QStringLiteral("a.dat"), "a"}});
    ASSERT_TRUE(updater->lookforUpdate());
    EXPECT_THROW(updater->getCreateUpdateDir(), platform::EInOutError);
    events.clear();
    updater->downloadInBackground();
    EXPECT_FALSE(updater->downloadRunning());
    // The background download fails before any thread runs: start and finish 0 are reported at
    // once, and the update's error names the folder.
    EXPECT_EQ(events, (QStringList{"start", "finish 0"}));
    EXPECT_TRUE(updater->update()->errorString().contains(QStringLiteral("missing/update")));
}

// ---- the update folder ------------------------------------------------------

TEST_F(UpdaterTest, UpdateFolderPlaces)
{
    // By default the update folder is the one under TMPDIR; with UAC compatibility off it is
    // update/ in the program folder, which getCreateUpdateDir also creates.
    EXPECT_EQ(updater->getUpdateDir(), updateDir());
    updater->setUACcompatible(false);
    EXPECT_EQ(updater->getUpdateDir(), program.path() + "update/");
    EXPECT_EQ(updater->getCreateUpdateDir(), program.path() + "update/");
    EXPECT_TRUE(QFileInfo(program.path() + "update").isDir());
}

#ifdef Q_OS_UNIX
TEST_F(UpdaterTest, SharedTemporaryFolderHoldsOnlyAFolderOfTheUsersOwn)
{
    // chopped(1) drops the trailing slash, so lstat and link act on the folder entry itself.
    const QByteArray dir = QFile::encodeName(updateDir().chopped(1));
    // made for the owner alone, and made so again when found wider
    ASSERT_EQ(updater->getCreateUpdateDir(), updateDir());
    struct stat st {};
    ASSERT_EQ(::lstat(dir.constData(), &st), 0);
    // Only the permission bits are compared: the folder must be private to its owner, and a
    // widened one is narrowed back on the next call.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ::chmod(dir.constData(), 0777);
    updater->getCreateUpdateDir();
    ::lstat(dir.constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // a link planted in its place is refused, and nothing behind it is used
    ASSERT_TRUE(QDir(updateDir()).removeRecursively());
    TempDir elsewhere;
    elsewhere.write(QStringLiteral("updateconfig.ini"), "[UPDATER]\n");
    elsewhere.write(QStringLiteral("keep.dat"), "x");
    // The link sits where the update folder belongs and points at a folder holding a configuration
    // and a file to keep.
    ASSERT_TRUE(QFile::link(elsewhere.path().chopped(1), updateDir().chopped(1)));
    EXPECT_THROW(updater->getCreateUpdateDir(), platform::EInOutError);
    EXPECT_FALSE(updater->updatePrepared());
    // Deleting the updates must not follow the link, so keep.dat behind it survives. Nor may the
    // handover read the configuration behind it, so no shell call is made.
    updater->deleteAllUpdates();
    EXPECT_TRUE(QFileInfo::exists(elsewhere.file(QStringLiteral("keep.dat"))));
    platform::ScopedRecordingShell shell;
    EXPECT_FALSE(updater->executeDefaultUpdater());
    EXPECT_TRUE(shell.calls.isEmpty());
    QFile::remove(updateDir().chopped(1));

    // so is a folder of someone else's (only root can make one here)
    if (::geteuid() == 0) {
        ASSERT_TRUE(QDir().mkdir(updateDir()));
        ASSERT_EQ(::chown(dir.constData(), 4242, 4242), 0);
        EXPECT_THROW(updater->getCreateUpdateDir(), platform::EInOutError);
        EXPECT_FALSE(updater->updatePrepared());
    }
}
#endif

TEST_F(UpdaterTest, DeleteAllUpdatesEmptiesTheFolder)
{
    // Only files are made, one of them hidden, plus one subfolder.
    const QString dir = updater->getCreateUpdateDir();
    for (const char *name : {"updateconfig.ini", "tokens.ini", "a.dat", ".hidden"}) {
        QFile f(dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir().mkdir(dir + "sub");
    // With only empty files present, updatePrepared already reports true, and false once the files
    // are deleted.
    EXPECT_TRUE(updater->updatePrepared());
    updater->deleteAllUpdates();
    EXPECT_FALSE(updater->updatePrepared());
    // Every file goes, hidden ones included, while the subfolder stays.
    EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"sub"});
}

// ---- checking and starting the update program --------------------------------

struct HandOverCase {
    const char *name;
    std::function<void(UpdaterTest &, const QString &dir)> arrange;
    // Whether executeDefaultUpdater must return true and make exactly one shell call.
    bool started;
    // Whether the update program must be the one in the program folder instead of the downloaded
    // one.
    bool fromProgramFolder;
};

std::ostream &operator<<(std::ostream &os, const HandOverCase &c)
{
    return os << c.name;
}

class UpdaterHandOverTest : public UpdaterTest, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(UpdaterHandOverTest, TokensAreCheckedBeforeAnythingRuns)
{
    const HandOverCase &c = GetParam();
    offer("1.0.5.0", {{QStringLiteral("taviron"), QByteArray(3000, 'p')},
                      {QStringLiteral("updater.exe"), QByteArray(900, 'u'), true}});
    ASSERT_TRUE(updater->lookforUpdate());
    ASSERT_TRUE(updater->download());
    // The case changes the folder after a complete, validly signed download, so any refusal comes
    // from the handover's own checks.
    c.arrange(*this, updateDir());

    platform::ScopedRecordingShell shell;
    updater->setErrorString(QString());
    EXPECT_EQ(updater->executeDefaultUpdater(), c.started);
    if (!c.started) {
        EXPECT_EQ(updater->errorString(), kTokenFailed);
        EXPECT_TRUE(shell.calls.isEmpty());
        return;
    }
    ASSERT_EQ(shell.calls.size(), 1);
    const QString exe = (c.fromProgramFolder ? program.path() : updateDir()) + "updater.exe";
    EXPECT_EQ(shell.calls[0].program, exe);
    // the configuration's path is one argument
    EXPECT_EQ(shell.calls[0].args, QStringList{configFile()});
    // a downloaded program is made executable
    EXPECT_EQ(QFileInfo(exe).isExecutable(), !c.fromProgramFolder);
}

// Overwrites the byte at offset 10 with 'X', keeping the size, so only a content check can notice.
// The files it is used on start with other bytes there.
void corrupt(const QString &file)
{
    QFile f(file);
    f.open(QIODevice::ReadWrite);
    f.seek(10);
    f.write("X");
}

// Every changed file, wrong token version, missing or altered list, or configuration entry outside
// the signed set must stop the handover with kTokenFailed, before anything starts. Only a missing
// downloaded update program is made up for, by the one in the program folder.
INSTANTIATE_TEST_SUITE_P(
    Updater, UpdaterHandOverTest,
    ::testing::Values(
        HandOverCase{"AllSigned", [](UpdaterTest &, const QString &) {}, true, false},
        HandOverCase{"UpdateProgramChanged", [](UpdaterTest &, const QString &d) { corrupt(d + "updater.exe"); }, false,
                     false},
        HandOverCase{"InstalledFileChanged", [](UpdaterTest &, const QString &d) { corrupt(d + "taviron"); }, false,
                     false},
        HandOverCase{"TokenOfAnOlderVersion",
                     [](UpdaterTest &t, const QString &d) {
                         // validly signed, but for a version below the running one
                         platform::IniFile(d + "tokens.ini")
                             .writeString("signature", "updater.exe",
                                          tokenFor(readFile(d + "updater.exe"), {1, 0, 3, 0}));
                         (void)t;
                     },
                     false, false},
        HandOverCase{"NoUpdateProgramAnywhere",
                     [](UpdaterTest &, const QString &d) { QFile::remove(d + "updater.exe"); }, false, false},
        HandOverCase{"UpdateProgramOfTheInstallation",
                     [](UpdaterTest &t, const QString &d) {
                         QFile::remove(d + "updater.exe");
                         t.program.write(QStringLiteral("updater.exe"), "installed");
                     },
                     true, true},
        HandOverCase{"InstalledProgramButAFileChanged",
                     [](UpdaterTest &t, const QString &d) {
                         QFile::remove(d + "updater.exe");
                         t.program.write(QStringLiteral("updater.exe"), "installed");
                         corrupt(d + "taviron");
                     },
                     false, false},
        HandOverCase{"ConfigurationNamesAFileElsewhere",
                     [](UpdaterTest &, const QString &d) {
                         // The configuration is not signed, so an entry naming a file outside the
                         // update folder must be refused at the handover.
                         platform::IniFile(d + "updateconfig.ini").writeString("FILES", "0", "/etc/passwd");
                     },
                     false, false},
        // the signed list of the files, which the update folder keeps
        HandOverCase{"ListMissing", [](UpdaterTest &, const QString &d) { QFile::remove(d + "files.lst"); }, false,
                     false},
        HandOverCase{"ListChanged", [](UpdaterTest &, const QString &d) { corrupt(d + "files.lst"); }, false, false},
        HandOverCase{"ListOfAnOlderVersion",
                     [](UpdaterTest &, const QString &d) {
                         // validly signed, with every file, for a version below the running one
                         platform::IniFile tokens(d + "tokens.ini");
                         for (const char *name : {"taviron", "updater.exe"})
                             tokens.writeString("signature", name, tokenFor(readFile(d + name), {1, 0, 3, 0}));
                         const updatefeed::SignedFileList list =
                             listFor("1.0.3.0", {{QStringLiteral("taviron"), readFile(d + "taviron")},
                                                 {QStringLiteral("updater.exe"), readFile(d + "updater.exe"), true}});
                         QFile f(d + "files.lst");
                         f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                         f.write(list.text);
                         tokens.writeString("signature", "files.lst", list.token);
                     },
                     false, false},
        // another file of the same size, validly signed for the version
        HandOverCase{
            "FileSwappedUnderAnotherName",
            [](UpdaterTest &, const QString &d) {
                const QByteArray other(3000, 'q');
                QFile f(d + "taviron");
                f.open(QIODevice::WriteOnly | QIODevice::Truncate);
                f.write(other);
                // The swapped file has the old size and a token for the right version; only its
                // content disagrees with the signed list.
                platform::IniFile(d + "tokens.ini").writeString("signature", "taviron", tokenFor(other, {1, 0, 5, 0}));
            },
            false, false},
        HandOverCase{"TokenOfAnotherVersionThanTheList",
                     [](UpdaterTest &, const QString &d) {
                         platform::IniFile(d + "tokens.ini")
                             .writeString("signature", "taviron", tokenFor(readFile(d + "taviron"), {1, 0, 6, 0}));
                     },
                     false, false},
        HandOverCase{
            "FileOfTheListLeftOut",
            [](UpdaterTest &, const QString &d) { platform::IniFile(d + "updateconfig.ini").eraseSection("FILES"); },
            false, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, RaisedRightsWhereTheProgramFolderIsLocked)
{
    offer("1.0.5.0", {{QStringLiteral("taviron"), QByteArray(3000, 'p')},
                      {QStringLiteral("updater.exe"), QByteArray(900, 'u'), true}});
    ASSERT_TRUE(updater->lookforUpdate());
    ASSERT_TRUE(updater->download());
    const QFile::Permissions saved = QFile::permissions(program.path());
    // Write permission is taken from the program folder, so the update program must run with
    // raised rights.
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                              | QFile::ReadOther | QFile::ExeOther);
    struct Case {
        platform::Elevation elevation;
        bool started;
    };
    for (const Case c : {Case{platform::Elevation::Failed, false}, Case{platform::Elevation::TakenOver, true},
                         Case{platform::Elevation::Done, true}}) {
        platform::ScopedRecordingShell shell;
        // The recording shell reports success unless elevation failed, and the elevation state
        // decides whether the program restarts itself.
        shell.result = c.elevation != platform::Elevation::Failed;
        shell.elevation = c.elevation;
        // The call returns true when elevation was taken over or done, false when it failed; each
        // case must first try to run the downloaded program elevated with the configuration.
        EXPECT_EQ(updater->executeDefaultUpdater(), c.started) << int(c.elevation);
        ASSERT_FALSE(shell.calls.isEmpty());
        EXPECT_EQ(shell.calls[0].verb, platform::RecordingShell::Verb::RunElevated);
        EXPECT_EQ(shell.calls[0].program, updateDir() + "updater.exe");
        EXPECT_EQ(shell.calls[0].args, QStringList{configFile()});
        if (c.elevation != platform::Elevation::Done) {
            EXPECT_EQ(shell.calls.size(), 1);
            continue;
        }
        // pkexec ran it as root and waited: the program starts itself again
        // as this user, as the update program would have
        ASSERT_EQ(shell.calls.size(), 2);
        EXPECT_EQ(shell.calls[1].verb, platform::RecordingShell::Verb::Start);
        EXPECT_EQ(shell.calls[1].program, QCoreApplication::applicationFilePath());
        // The restart passes the version that was running before the update.
        EXPECT_EQ(shell.calls[1].args, QStringList{"-updatefrom=1.0.4.0"});
    }
    // Write permission comes back so the temporary folder can be removed after the test.
    QFile::setPermissions(program.path(), saved);
}

TEST_F(UpdaterTest, WithoutTokensNothingIsCheckedAndAMissingProgramFails)
{
    // No search and no download happen, so the update folder exists but holds no update program.
    updater->setUseTokens(false);
    updater->getCreateUpdateDir();
    platform::ScopedRecordingShell shell;
    updater->setErrorString(QStringLiteral("before"));
    EXPECT_FALSE(updater->executeDefaultUpdater());
    // The failure leaves the error string as it was: nothing was checked, so there is nothing to
    // report.
    EXPECT_EQ(updater->errorString(), QStringLiteral("before"));
    EXPECT_TRUE(shell.calls.isEmpty());
}

TEST_F(UpdaterTest, MalformedVersionStartsAndDeletesNothing)
{
    offer("1.0.5.0", {{QStringLiteral("a.dat"), "a"}, {QStringLiteral("updater.exe"), QByteArray(900, 'u'), true}});
    ASSERT_TRUE(updater->lookforUpdate());
    ASSERT_TRUE(updater->download());
    // The ini file's version has a letter where a number belongs, and vsInifile makes the updater
    // read it.
    program.write(QStringLiteral("cfg.ini"), "[VERSION]\r\nversion=1.0.x.0\r\n");
    updater->setAutoVersion(vsInifile);
    updater->setVersionCheckIni(QStringLiteral("cfg.ini"));
    platform::ScopedRecordingShell shell;
    updater->setErrorString(QString());
    // The conversion error escapes before any check or shell call. The error string mentions no
    // token, and the downloaded update stays in place.
    EXPECT_THROW(updater->executeDefaultUpdater(), platform::EConvertError);
    EXPECT_TRUE(shell.calls.isEmpty());
    EXPECT_FALSE(updater->errorString().contains(QStringLiteral("Token")));
    EXPECT_TRUE(updater->updatePrepared());
    // and no search starts on it
    EXPECT_THROW(updater->lookforUpdateInBackground(), platform::EConvertError);
    EXPECT_FALSE(updater->searchRunning());
}

TEST_F(UpdaterTest, RunningVersionComesFromWhereAutoVersionSays)
{
    program.write(QStringLiteral("cfg.ini"), "[VERSION]\r\nversion=2.3.4.5\r\n");
    updater->setVersionCheckIni(QStringLiteral("cfg.ini"));
    updater->setAutoVersion(vsInifile);
    // refreshVersion reads the version from the source autoVersion names; with vsNone the version
    // set directly is kept.
    updater->refreshVersion();
    EXPECT_EQ(updater->version(), (TVersion{2, 3, 4, 5}));
    updater->setAutoVersion(vsNone);
    updater->setVersion(1, 2, 255, 4);
    updater->refreshVersion();
    EXPECT_EQ(updater->version(), (TVersion{1, 2, 255, 4}));
}

// ---- threads ----------------------------------------------------------------

TEST_F(UpdaterTest, BackgroundSearchRunsOnceAndReportsOnTheMainThread)
{
    offer("1.0.5.0", threeFiles());
    updater->lookforUpdateInBackground();
    // A second call while the first search runs starts no other, which the single request to
    // /update/ confirms.
    updater->lookforUpdateInBackground();
    EXPECT_TRUE(updater->searchRunning());
    ASSERT_TRUE(runUntil([&] { return !updater->searchRunning(); }));
    EXPECT_EQ(requestsFor("/update/"), 1);
    EXPECT_EQ(events, (QStringList{"connect " + server.url("/update/"), "found 1 1"}));
    // The callbacks reach the main thread, though the search itself runs elsewhere.
    EXPECT_TRUE(offMainThread.isEmpty());
    ASSERT_NE(updater->update(), nullptr);
    // The info text is the message that description() writes when none is given.
    EXPECT_EQ(updater->update()->infoText(), QStringLiteral("Neu: alles."));
    // no automatic download without autoDownload
    EXPECT_FALSE(updater->downloadRunning());
}

TEST_F(UpdaterTest, AutomaticDownloadFollowsTheSearch)
{
    platform::HttpClient http;
    std::atomic<int> workOnMain{0}, workElsewhere{0};
    // onWork is counted by thread: the transfer's work must happen off the main thread, while the
    // events still arrive on it.
    http.onWork = [&](qint64) { (onMainThread() ? workOnMain : workElsewhere)++; };
    updater->setIdHttp(&http);
    updater->setAutoDownload(true);
    offer("1.0.5.0", threeFiles());
    updater->lookforUpdateInBackground();
    ASSERT_TRUE(runUntil([&] { return events.contains(QStringLiteral("finish 1")); }));
    // With autoDownload set, the download starts on its own after "found 1 1", and its events
    // follow in order.
    EXPECT_EQ(events, (QStringList{"connect " + server.url("/update/"), "found 1 1", "start", "file 0 taviron",
                                   "file 1 database.xml", "file 2 setup.bin", "finish 1"}));
    EXPECT_TRUE(offMainThread.isEmpty());
    EXPECT_FALSE(updater->downloadRunning());
    EXPECT_TRUE(updater->updatePrepared());
    EXPECT_EQ(workOnMain, 0);
    EXPECT_GT(workElsewhere, 0);
}

TEST_F(UpdaterTest, CancelEndsTheFileAsAbgebrochen)
{
    offer("1.0.5.0", {{QStringLiteral("a.dat"), "a"}, {QStringLiteral("big.dat"), QByteArray(200000, 'b')},
                      {QStringLiteral("c.dat"), "c"}});
    server.route("/update/files/big.dat", [&](const LoopbackServer::Request &) {
        LoopbackServer::Response r;
        r.body = QByteArray(200000, 'b');
        // The server sends 50000 of the 200000 bytes and waits on the gate, so the download is
        // surely still running when it is aborted.
        r.holdAt = 50000;
        r.onHold = [&] { release.wait(); };
        return r;
    });
    bool asked = false;
    // asked turns true once big.dat is requested, since a.dat goes first.
    QObject::connect(&server, &LoopbackServer::requestArrived, [&](const QByteArray &t) {
        asked = asked || t == "/update/files/big.dat";
    });
    ASSERT_TRUE(updater->lookforUpdate());
    platform::HttpClient dialogClient;
    updater->setIdHttp(&dialogClient);
    updater->downloadInBackground();
    EXPECT_TRUE(updater->downloadRunning());
    ASSERT_TRUE(runUntil([&] { return asked; }));
    // Aborting the client given to the updater cancels the running download. The gate is opened
    // only after the download ends, so abort alone must end it.
    dialogClient.abort();
    ASSERT_TRUE(runUntil([&] { return !updater->downloadRunning(); }));
    release.open();

    EXPECT_EQ(events.last(), QStringLiteral("finish 0"));
    EXPECT_EQ(updater->errorString(), QStringLiteral("Abgebrochen."));
    EXPECT_EQ(updater->update()->errorString(), QStringLiteral("Abgebrochen."));
    // The file that was cut is not kept, and the one after it is never requested; the complete
    // a.dat stays.
    EXPECT_EQ(requestsFor("/update/files/c.dat"), 0);
    EXPECT_TRUE(QFileInfo::exists(updateDir() + "a.dat"));
    EXPECT_FALSE(QFileInfo::exists(updateDir() + "big.dat"));
    EXPECT_FALSE(updater->updatePrepared());
}

TEST_F(UpdaterTest, WithoutAProgressHandlerTheDownloadNeedsNoMainThread)
{
    updater->onUpdateProgress = nullptr;
    offer("1.0.5.0", threeFiles());
    ASSERT_TRUE(updater->lookforUpdate());
    updater->downloadInBackground();
    // The download thread is a child of the updater, so it can be found and waited on.
    auto *thread = updater->findChild<TUpdateDownloadThread *>();
    ASSERT_NE(thread, nullptr);
    // the main thread takes no event meanwhile
    EXPECT_TRUE(thread->wait(30000));
    // Once the thread is done, the event loop delivers the finish event and the running flag
    // drops.
    ASSERT_TRUE(runUntil([&] { return !updater->downloadRunning(); }));
    EXPECT_EQ(events.last(), QStringLiteral("finish 1"));
}

TEST_F(UpdaterTest, DestroyingTheUpdaterEndsItsWorkers)
{
    offer("1.0.5.0", {{QStringLiteral("big.dat"), QByteArray(200000, 'b')}});
    server.route("/update/files/big.dat", [&](const LoopbackServer::Request &) {
        LoopbackServer::Response r;
        r.body = QByteArray(200000, 'b');
        // The server stops after 1000 bytes of big.dat and waits on the gate, so the updater is
        // destroyed mid-transfer.
        r.holdAt = 1000;
        r.onHold = [&] { release.wait(); };
        return r;
    });
    bool asked = false;
    QObject::connect(&server, &LoopbackServer::requestArrived, [&](const QByteArray &t) {
        asked = asked || t == "/update/files/big.dat";
    });
    updater->setAutoDownload(true);
    updater->lookforUpdateInBackground();
    ASSERT_TRUE(runUntil([&] { return asked; }));
    updater.reset(); // returns once the download thread has ended
    // The gate opens only after reset returns, so the updater's destruction must end the held
    // download by itself.
    release.open();
    // The download ended early, so no successful finish is ever reported.
    EXPECT_FALSE(events.contains(QStringLiteral("finish 1")));
}

} // namespace
