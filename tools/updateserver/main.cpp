// A stand-in for the update server, on the loopback address only: offers the
// files of a folder as one version, signed with a test key pair, in the
// protocol Taviron's updater speaks.
//
//   updateserver [--port N] [--version a.b.c.d] [--message FILE] [--rate KB]
//                [--keys DIR] [--reply TEXT] FOLDER
//
// A Taviron built with -DTAVIRON_UPDATE_URL=http://127.0.0.1:N/update/ then
// finds that version, downloads it and installs it. Every request is
// written to the standard output.
#include "loopbackserver.h"
#include "platform/errors.h"
#include "platform/versioninfo.h"
#include "updatefeed.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <memory>

// Reads the command line into FeedOptions, builds an UpdateFeed from the folder, then starts a
// LoopbackServer on the chosen port and lets the feed register its routes on it. The feed is made
// before the server, so a folder, version or key that cannot be used ends the program with exit
// code 1 before any port is taken. Each request target is echoed to standard output through
// requestArrived, and a listing of the offered files and a key check are printed before the event
// loop runs until the process is ended.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Serves the files of FOLDER as an update of Taviron on 127.0.0.1."));
    cl.addHelpOption();
    cl.addPositionalArgument(QStringLiteral("FOLDER"), QStringLiteral("the files of the update"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("port to listen on (default 8765)"),
                                  QStringLiteral("N"), QStringLiteral("8765"));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("version offered (default 9.0.0.0)"),
                                     QStringLiteral("a.b.c.d"), QStringLiteral("9.0.0.0"));
    const QCommandLineOption message(QStringLiteral("message"), QStringLiteral("UTF-8 file with the change text"),
                                     QStringLiteral("FILE"));
    const QCommandLineOption rate(QStringLiteral("rate"),
                                  QStringLiteral("download speed in KB per second (default: unlimited)"),
                                  QStringLiteral("KB"), QStringLiteral("0"));
    const QCommandLineOption keys(QStringLiteral("keys"),
                                  QStringLiteral("folder with sign.pem and enc.pem (default: the development keys)"),
                                  QStringLiteral("DIR"), QStringLiteral(TAVIRON_DEV_KEYS_DIR));
    const QCommandLineOption reply(QStringLiteral("reply"),
                                   QStringLiteral("answer every search with TEXT (\"1\": up to date, \"4...\": error)"),
                                   QStringLiteral("TEXT"));
    cl.addOptions({port, version, message, rate, keys, reply});
    cl.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // showHelp prints the help and ends the process with exit code 2, so nothing below runs
    // without exactly one FOLDER.
    if (cl.positionalArguments().size() != 1)
        cl.showHelp(2);

    updatefeed::FeedOptions options;
    options.folder = cl.positionalArguments().first();
    options.version = cl.value(version);
    // The option is in KB: "--rate 512" gives 524288 bytes per second, while the default "0" (or
    // any text that is no number) leaves the speed unlimited.
    options.bytesPerSecond = cl.value(rate).toLongLong() * 1024;
    options.reply = cl.value(reply);
    // Both key files come from the one --keys folder, and because that option has a default,
    // signingPem is never empty here and the feed always signs.
    options.signingPem = QDir(cl.value(keys)).filePath(QStringLiteral("sign.pem"));
    options.encryptionPem = QDir(cl.value(keys)).filePath(QStringLiteral("enc.pem"));
    if (cl.isSet(message)) {
        QFile f(cl.value(message));
        if (!f.open(QIODevice::ReadOnly)) {
            err << "Cannot read " << f.fileName() << Qt::endl;
            return 1;
        }
        options.message = QString::fromUtf8(f.readAll());
    } else {
        options.message = QStringLiteral("Version %1 vom Test-Server.").arg(options.version);
    }

    std::unique_ptr<updatefeed::UpdateFeed> feed;
    // The constructor raises platform::Exception for any folder, file, version or key it cannot
    // use; its message is shown and the program ends with 1.
    try {
        feed = std::make_unique<updatefeed::UpdateFeed>(options);
    } catch (const platform::Exception &e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    // A port text that is no number becomes 0, which makes the server take a free port instead of
    // failing.
    loopback::LoopbackServer server(quint16(cl.value(port).toUInt()));
    // port() stays 0 only when listening failed.
    if (server.port() == 0) {
        err << "Port " << cl.value(port) << " cannot be listened on." << Qt::endl;
        return 1;
    }
    feed->serveOn(server);
    // requestArrived comes on the thread that made the server, so this lambda writes to out from
    // the main thread even though requests are answered on other threads.
    QObject::connect(&server, &loopback::LoopbackServer::requestArrived,
                     [&out](const QByteArray &target) { out << "  asked: " << target << Qt::endl; });

    out << "Offering version " << options.version << " (" << feed->files().size() << " files) at "
        << server.url(QStringLiteral("/update/")) << Qt::endl;
    for (const auto &f : feed->files())
        out << "  " << f.name << ", " << f.size << " bytes" << (f.isUpdater ? ", the update program" : "") << Qt::endl;
    // The public key the files were signed with is compared, ignoring letter case, with the key
    // this build verifies with; a mismatch only prints a note and the server still runs.
    if (feed->keyText().compare(platform::versioninfo::verificationKey(), Qt::CaseInsensitive) != 0)
        out << "Note: this build of Taviron verifies with another key and will refuse these files." << Qt::endl;
    out << "Build Taviron with -DTAVIRON_UPDATE_URL=" << server.url(QStringLiteral("/update/"))
        << " to use it; Ctrl+C ends." << Qt::endl;
    return QCoreApplication::exec();
}
