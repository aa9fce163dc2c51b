// Plays Taviron's part in the end-to-end test of the update: started
// normally, it sets up its updater as the main window does, searches,
// downloads and hands the update over to the update program; started again
// by that program ("-updatefrom="), it tells the test server how it was
// started and which version its "cfg.ini" now names. Started with
// "-install", it only checks and hands over the update prepared in its update
// folder, as the main window does at start. The server's address stands in
// "e2e.ini" beside it, with the time-outs and bounds a test shortens.
#include "platform/httpclient.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/versioninfo.h"
#include "updater/updater.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>

namespace {

void report(const QString &server, const QString &what, const QList<QPair<QString, QString>> &values)
{
    QUrl url(server + what);
    QUrlQuery q;
    for (const auto &v : values)
        q.addQueryItem(v.first, QString::fromLatin1(QUrl::toPercentEncoding(v.second)));
    url.setQuery(q);
    platform::HttpClient http;
    try {
        http.get(url);
    } catch (const platform::Exception &e) {
        std::fprintf(stderr, "report failed: %s\n", e.what());
    }
}

// The updater's time-outs and bounds, as far as section "LIMITS" gives them.
TUpdateLimits limits(const platform::IniFile &settings)
{
    TUpdateLimits l;
    auto read = [&](const char *key, auto &value) {
        value = settings.readInteger(QStringLiteral("LIMITS"), QString::fromLatin1(key), int(value));
    };
    read("downloadIdleTimeout", l.downloadIdleTimeout);
    read("downloadMinRate", l.downloadMinRate);
    read("downloadMargin", l.downloadMargin);
    read("maxFileSize", l.maxFileSize);
    read("maxUpdateSize", l.maxUpdateSize);
    return l;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    platform::paths::setProgramDir(QCoreApplication::applicationDirPath());
    const platform::IniFile settings(platform::paths::programDir() + QStringLiteral("e2e.ini"));
    const QString server = settings.readString(QStringLiteral("TEST"), QStringLiteral("url"), QString());

    for (const QString &arg : QCoreApplication::arguments()) {
        if (arg.startsWith(QStringLiteral("-updatefrom="))) {
            const platform::IniFile cfg(platform::paths::programDir() + QStringLiteral("cfg.ini"));
            report(server, QStringLiteral("restarted"),
                   {{QStringLiteral("from"), arg.mid(12)},
                    {QStringLiteral("version"), cfg.readString(QStringLiteral("VERSION"), QStringLiteral("version"), {})}});
            return 0;
        }
    }

    TUpdater updater;
    updater.setAppname(QStringLiteral("taviron"));
    updater.setApptitle(QStringLiteral("Taviron"));
    updater.setUrls({server});
    updater.setConfigFile(QStringLiteral("updateconfig.ini"));
    updater.setVersionCheck(vsInifile);
    updater.setAutoVersion(vsInifile);
    updater.setVersionCheckIni(QStringLiteral("cfg.ini"));
    updater.setVerificationKey(platform::versioninfo::verificationKey());
    updater.setAutoDownload(true);
    updater.setLimits(limits(settings));

    if (QCoreApplication::arguments().contains(QStringLiteral("-install"))) {
        if (updater.executeDefaultUpdater())
            return 0;
        std::fprintf(stderr, "hand-over failed: %s\n", qPrintable(updater.errorString()));
        return 1;
    }

    int result = 1;
    auto fail = [&](const QString &why) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        QCoreApplication::exit(1);
    };
    updater.onUpdateServerFound = [&](TUpdater *u, bool success, bool found) {
        if (!success || !found)
            fail(QStringLiteral("no update found: ") + u->errorString());
    };
    updater.onUpdateFinish = [&](TUpdate *u, bool success) {
        if (!success)
            return fail(QStringLiteral("download failed: ") + u->errorString());
        if (!updater.executeDefaultUpdater())
            return fail(QStringLiteral("hand-over failed: ") + updater.errorString());
        result = 0;
        QCoreApplication::exit(0);
    };
    updater.lookforUpdateInBackground();
    app.exec();
    return result;
}
