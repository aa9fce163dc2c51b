// The whole way of an update on the loopback address: a program of version
// 1.0.0.0 finds 1.0.5.0, downloads it, checks it and hands it to the update
// program, which installs it and starts the program again with
// "-updatefrom=1.0.0.0". Both programs run as processes of their own; the
// update program is the real one of this build, downloaded like any file.
#include "loopbackserver.h"
#include "platform/inifile.h"
#include "platform/versioninfo.h"
#include "testsupport.h"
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

// Signs a file with the development key that this build's updater trusts,
// by the independent signer; empty when that cannot be done here.
QString devToken(const QString &file, const QString &version, QString *keyText = nullptr)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    QProcess p;
    p.start(python, {QStringLiteral(TAVIRON_SOURCE_DIR "/tests/updater/tsign.py"),
                     testsupport::fixture(QStringLiteral("keys/sign.pem")),
                     testsupport::fixture(QStringLiteral("keys/enc.pem")), file, version});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split(u'\n');
    if (keyText)
        *keyText = lines.value(0).trimmed();
    return lines.value(1).trimmed();
}

TEST(UpdateEndToEnd, FindDownloadInstallRestart)
{
    TempDir program, tmp;
    const QString exe = program.file(QStringLiteral("e2eprogram"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVIRON_E2E_PROGRAM), exe));
    program.write(QStringLiteral("cfg.ini"), "[VERSION]\r\nversion=1.0.0.0\r\n");
    program.write(QStringLiteral("database.xml"), "<old/>");

    // the update: the program anew, a database and the update program
    TempDir offered;
    const QByteArray newDatabase = "<database version=\"1.0.5.0\"/>";
    struct Offered {
        QString name;
        QByteArray content;
        bool updater;
    };
    const QList<Offered> files = {{QStringLiteral("e2eprogram"), readFile(exe), false},
                                  {QStringLiteral("database.xml"), newDatabase, false},
                                  {QStringLiteral("updater.exe"), readFile(QStringLiteral(TAVIRON_UPDATER_PROGRAM)), true}};
    QList<ServedFile> described;
    LoopbackServer server;
    for (const Offered &f : files) {
        QString key;
        const QString token = devToken(offered.write(f.name, f.content), QStringLiteral("1.0.5.0"), &key);
        if (token.isEmpty())
            GTEST_SKIP() << "python3 with openssl is needed to sign the update (scripts/install-deps installs them)";
        if (key.compare(platform::versioninfo::verificationKey(), Qt::CaseInsensitive) != 0)
            GTEST_SKIP() << "the build verifies with its own key, not the development key";
        described.append({f.name, f.content, f.updater, token});
        server.serve("/update/files/" + f.name.toUtf8(), f.content);
    }
    server.serve("/update/", description(QStringLiteral("1.0.5.0"), described));
    server.serve("/update/restarted", "ok");
    program.write(QStringLiteral("e2e.ini"), "[TEST]\r\nurl=" + server.url(QStringLiteral("/update/")).toUtf8() + "\r\n");

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(program.path());
    p.start(exe, {});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    // the program started again reports to the server
    auto restarted = [&] {
        for (const auto &r : server.requests())
            if (r.path == "/update/restarted")
                return true;
        return false;
    };
    ASSERT_TRUE(runUntil(restarted));

    const QList<LoopbackServer::Request> requests = server.requests();
    EXPECT_EQ(requests[0].requestLine, "GET /update/?appname=taviron&version=1.0.0.0&updater=true HTTP/1.1");
    QUrlQuery report;
    for (const auto &r : requests)
        if (r.path == "/update/restarted")
            report.setQuery(QString::fromLatin1(r.query));
    EXPECT_EQ(report.queryItemValue(QStringLiteral("from")), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(report.queryItemValue(QStringLiteral("version")), QStringLiteral("1.0.5.0"));
    EXPECT_EQ(readFile(program.file(QStringLiteral("database.xml"))), newDatabase);
    EXPECT_FALSE(QFileInfo::exists(program.file(QStringLiteral("updater.exe"))));
    // the update folder is left empty
    const QDir updateDir(tmp.path() + QStringLiteral("taviron-update"));
    EXPECT_TRUE(updateDir.exists());
    EXPECT_TRUE(updateDir.entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
