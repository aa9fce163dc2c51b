// The stand-in update server's side of the protocol: which answer a search
// gets, and a folder offered by it that the updater finds, downloads and
// accepts with the development key.
#include "loopbackserver.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "testsupport.h"
#include "updatefeed.h"
#include "updater/updater.h"
#include "updatertestsupport.h"

#include <QDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using testsupport::TempDir;
using updatefeed::FeedOptions;
using updatefeed::UpdateFeed;

namespace {

// The key text of the development keys in tests/fixtures/keys/.
QString developmentKey()
{
    // Reads the key text from the signing fixture's vectors section; the feed must publish exactly
    // this text, and the same text is given to the updater as its verification key.
    return platform::IniFile(testsupport::fixture("signing/vectors.ini"))
        .readString(QStringLiteral("vectors"), QStringLiteral("key"), {});
}

FeedOptions options(const QString &folder, const QString &message = QStringLiteral("Neu."))
{
    FeedOptions o;
    o.folder = folder;
    o.version = QStringLiteral("1.0.5.0");
    o.message = message;
    o.signingPem = testsupport::fixture("keys/sign.pem");
    o.encryptionPem = testsupport::fixture("keys/enc.pem");
    return o;
}

TEST(UpdateFeed, AnswersEachSearchByTheVersionAsked)
{
    TempDir folder;
    folder.write("a.dat", "aaa");
    const UpdateFeed feed(options(folder.path()));
    // The answer is compared as a prefix: "<?xml" means the description was sent, "1" means
    // nothing newer, "4" an error reply.
    struct Case {
        const char *query;
        const char *answer; // "<?xml" for the description
    };
    const Case cases[] = {
        {"appname=taviron&version=1.0.4.0", "<?xml"},
        {"appname=taviron&version=1.0.4.0&updater=true&channel=beta", "<?xml"},
        {"appname=taviron&version=1.0.5.0", "1"},
        {"appname=taviron&version=1.0.5.0&channel=beta&channelSwitched=true", "<?xml"},
        {"appname=taviron&version=1.0.6.0&channelSwitched=true", "1"},
        {"appname=taviron&version=2.0.0.0", "1"},
        {"appname=taviron", "4"},
        {"appname=taviron&version=1.0", "4"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(feed.answer(QUrlQuery(QString::fromLatin1(c.query))).startsWith(c.answer)) << c.query;

    FeedOptions fixed = options(folder.path());
    fixed.reply = QStringLiteral("4 Wartungsarbeiten");
    EXPECT_EQ(UpdateFeed(fixed).answer(QUrlQuery(QStringLiteral("version=1.0.0.0"))), "4 Wartungsarbeiten");
}

// Construction checks the folder at once: a missing folder or signing key raises EInOutError, and
// the three-part version "1.0.5" raises EConvertError.
TEST(UpdateFeed, FolderThatCannotBeOfferedRaises)
{
    TempDir folder;
    folder.write("a.dat", "aaa");
    FeedOptions missing = options(folder.file("none"));
    EXPECT_THROW(UpdateFeed{missing}, platform::EInOutError);
    FeedOptions badVersion = options(folder.path());
    badVersion.version = QStringLiteral("1.0.5");
    EXPECT_THROW(UpdateFeed{badVersion}, platform::EConvertError);
    FeedOptions noKey = options(folder.path());
    noKey.signingPem = folder.file("sign.pem");
    EXPECT_THROW(UpdateFeed{noKey}, platform::EInOutError);

    // names the updater would refuse, and a folder with nothing to install
    for (const QStringList &names : {QStringList{"a b.dat"}, QStringList{"a.dat", "A.DAT"}, QStringList{"updater.exe"},
                                     QStringList{"a.dat", "Files.lst"}, QStringList{"a.dat", "tokens.ini"}}) {
        // A fresh folder for each set keeps the files of one case out of the next; the joined
        // names label a failing case.
        TempDir other;
        for (const QString &n : names)
            other.write(n, "x");
        EXPECT_THROW(UpdateFeed{options(other.path())}, platform::EInOutError) << names.join(u',').toStdString();
    }
}

// The program of version 1.0.4.0 finds the folder's files as 1.0.5.0, with
// the change text as written, downloads them and hands them to the update
// program, every token and the list of the files accepted under the
// development key.
TEST(UpdateFeed, OfferedFolderIsFoundDownloadedAndAccepted)
{
    // folder is what the feed offers, tmp receives TMPDIR so downloads land there, and program
    // becomes the program folder for the updater.
    TempDir folder, tmp, program;
    // 29 bytes, the size the updater must report for database.xml in the listing below.
    folder.write("database.xml", "<database version=\"1.0.5.0\"/>");
    // A non-ASCII name with a 70000-byte body, which must come through the listing unchanged.
    folder.write("Liesmich-für-alle.txt", QByteArray(70000, 'l'));
    // The only file expected with isUpdater set, the trailing 1 in the expected list.
    folder.write("updater.exe", QByteArray(3000, 'u'));
    // Newline, ampersand, angle brackets and quotes must come back unchanged, as the infoText
    // comparison checks.
    const QString message = QStringLiteral("Neu in 1.0.5.0:\n- Kämpfe speichern & laden\n- <Dämonen> \"mehr\"");
    const UpdateFeed feed(options(folder.path(), message));
    EXPECT_EQ(feed.keyText(), developmentKey());
    loopback::LoopbackServer server;
    feed.serveOn(server);

    // TMPDIR and the program folder are process-wide, so both are saved here and restored after
    // the block.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString oldDir = platform::paths::programDir();
    platform::paths::setProgramDir(program.path());
    {
        // Declared inside the block so the updater is destroyed before the settings it used are
        // restored.
        TUpdater updater;
        updater.setAppname(QStringLiteral("taviron"));
        updater.setAutoVersion(vsNone);
        updater.setVersion(QStringLiteral("1.0.4.0"));
        updater.setUrls({server.url(QStringLiteral("/update/"))});
        updater.setVerificationKey(developmentKey());
        ASSERT_TRUE(updater.lookforUpdate());
        const TUpdate *u = updater.update();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(VersionToString(u->version()), QStringLiteral("1.0.5.0"));
        EXPECT_EQ(u->infoText(), message);
        QStringList files;
        for (const auto &f : u->files())
            files << QStringLiteral("%1 %2 %3").arg(f->filename()).arg(f->size()).arg(f->isUpdater());
        EXPECT_EQ(files, (QStringList{"Liesmich-für-alle.txt 70000 0", "database.xml 29 0", "updater.exe 3000 1"}));

        ASSERT_TRUE(updater.download()) << updater.errorString().toStdString();
        // The recording shell captures the start of the update program, so the test can count the
        // single call made.
        platform::ScopedRecordingShell shell;
        EXPECT_TRUE(updater.executeDefaultUpdater()) << updater.errorString().toStdString();
        EXPECT_EQ(shell.calls.size(), 1);

        // the same search from the new version finds nothing
        updater.setVersion(QStringLiteral("1.0.5.0"));
        ASSERT_TRUE(updater.lookforUpdate());
        EXPECT_EQ(updater.update(), nullptr);
    }
    platform::paths::setProgramDir(oldDir);
    // qgetenv returns a null array when TMPDIR was unset, so an unset variable is unset again
    // rather than left set but empty.
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

} // namespace
