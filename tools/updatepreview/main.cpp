// Shows the update dialog under every visual style and saves a picture of
// each page: the offer of a version with its change text and a download
// under way (current file, whole update, percent, speed):
// updatepreview OUTDIR. With --show [STYLE] a search runs against a server
// on the loopback address that offers a made-up update at a slow pace, so
// the offer can be taken or declined and the download watched and cancelled.
#include "loopbackserver.h"
#include "platform/application.h"
#include "platform/httpclient.h"
#include "preview.h"
#include "updatefeed.h"
#include "updater/framedownload.h"
#include "updater/framefound.h"
#include "updater/updategui.h"
#include "updater/updater.h"
#include "updater/updaterfrm.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

const QString kVersion = QStringLiteral("1.0.5.0");

const QString kMessage =
    QStringLiteral("Neu in Version 1.0.5.0:\n"
                   "- Kampf: Kämpfer aus Vorlagen hinzufügen, Kämpfe speichern und laden (Strg+N, Strg+O, Strg+S)\n"
                   "- Mehrere Kämpfer auf einmal bearbeiten (Strg+M)\n"
                   "- Invokation: zwölf weitere Dämonen im Datenbestand\n"
                   "- Herbeirufung: Dienste der Elementare nach Element sortiert\n"
                   "\n"
                   "Behoben:\n"
                   "- Die Initiative-Liste springt beim Rückgängigmachen nicht mehr an den Anfang\n"
                   "- Wunden am Kopf zählen wieder für den Malus auf INI\n"
                   "- Der Stil \"Iceberg Classico\" zeigt die Radioknöpfe wieder\n"
                   "- Die Suche nach Updates meldet einen nicht erreichbaren Server nur einmal\n"
                   "\n"
                   "Vielen Dank an alle, die Fehler gemeldet haben!");

struct SampleFile {
    const char *name;
    qint64 size;
};
// The update the pictures show, in its order of download.
const SampleFile kFiles[] = {{"database.xml", 871424}, {"taviron", 14913536}, {"updater.exe", 1249280}};

std::unique_ptr<TUpdate> sampleUpdate()
{
    QList<updatefeed::DescribedFile> files;
    int order = 0;
    for (const SampleFile &f : kFiles)
        files.append({.name = QString::fromLatin1(f.name),
                      .address = QStringLiteral("files/") + QString::fromLatin1(f.name),
                      .size = f.size,
                      .order = ++order,
                      .token = {},
                      .isUpdater = qstrcmp(f.name, "updater.exe") == 0});
    return TUpdate::fromDescription(updatefeed::describe(kVersion, kMessage, files),
                                    QStringLiteral("http://update.taviron.de/update/"), false);
}

QWidget *foundPage(TUpdater &updater)
{
    auto *d = new TfrmUpdaterGui;
    d->setState(0, &updater);
    d->frameFound1->init(true, {});
    return d;
}

// The second file, 6.1 MB of 14.2 MB in, at about 1.3 MB a second.
QWidget *downloadPage(TUpdater &updater)
{
    TUpdate *u = updater.update();
    auto *d = new TfrmUpdaterGui;
    d->setState(1, &updater);
    TframeDownloadUpdate *f = d->frameDownloadUpdate1;
    f->init();
    f->eventStart(u);
    platform::HttpClient &http = *f->IdHTTP1();
    f->eventDownload(u, u->files()[0].get(), 0);
    http.onWorkBegin(u->files()[0]->size());
    http.onWork(u->files()[0]->size());
    f->eventDownload(u, u->files()[1].get(), 1);
    http.onWorkBegin(u->files()[1]->size());
    http.onWork(5700000);
    f->Timer2Timer();
    http.onWork(6400000);
    f->Timer2Timer();
    f->Timer1Timer();
    // The picture keeps these figures.
    f->Timer1->stop();
    f->Timer2->stop();
    return d;
}

// A search against a loopback server offering the sample files at 2 MB a
// second; ends when the dialog has gone.
int tryByHand(int argc, char **argv)
{
    platform::TStyleManager::setStyle(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Golden Graphite 2"));
    QTemporaryDir files, tmp;
    for (const SampleFile &s : kFiles) {
        QFile f(files.filePath(QString::fromLatin1(s.name)));
        if (!f.open(QIODevice::WriteOnly) || !f.resize(s.size))
            return 1;
    }
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    updatefeed::FeedOptions offer;
    offer.folder = files.path();
    offer.version = kVersion;
    offer.message = kMessage;
    offer.bytesPerSecond = 2 << 20;
    const updatefeed::UpdateFeed feed(offer);
    loopback::LoopbackServer server;
    feed.serveOn(server);

    QTextStream out(stdout);
    TUpdater updater;
    updater.setAppname(QStringLiteral("taviron-preview"));
    updater.setAutoVersion(vsNone);
    updater.setVersion(QStringLiteral("1.0.4.0"));
    updater.setUseTokens(false);
    updater.setUrls({server.url(QStringLiteral("/update/"))});
    TUpdaterGUI gui;
    gui.setUpdater(&updater);
    gui.onUpdateDownload = [&out](TUpdate *, bool yes) {
        out << "Antwort: " << (yes ? "Installieren" : "Abbrechen") << Qt::endl;
    };
    gui.onUpdateDownloaded = [&out](TUpdate *u, bool ok) {
        out << "Download " << (ok ? QStringLiteral("fertig") : QStringLiteral("fehlgeschlagen: ") + u->errorString())
            << Qt::endl;
    };
    gui.connectUpdater();
    updater.lookforUpdateInBackground();

    QApplication::setQuitOnLastWindowClosed(false);
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        seen = seen || gui.dialog();
        if (!updater.searchRunning() && !updater.downloadRunning() && (seen ? !gui.dialog() : true))
            QApplication::quit();
    });
    watch.start(200);
    return QApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    platform::TavironApplication app(argc, argv);
    // The figures in the number format of the program's usual user.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (argc > 1 && qstrcmp(argv[1], "--show") == 0)
        return tryByHand(argc, argv);
    TUpdater updater;
    updater.setAutoVersion(vsNone);
    updater.setVersion(QStringLiteral("1.0.4.0"));
    updater.setUpdate(sampleUpdate());
    const QString out = preview::outDir(argc, argv);
    preview::savePerStyle(out, QStringLiteral("updatefound_"), [&] { return foundPage(updater); });
    preview::savePerStyle(out, QStringLiteral("updatedownload_"), [&] { return downloadPage(updater); });
    return 0;
}
