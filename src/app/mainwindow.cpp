#include "mainwindow.h"

#include "app/aboutform.h"
#include "app/frameinfos.h"
#include "app/optionsform.h"
#include "app/startup.h"
#include "components/adveditstylefix.h"
#include "components/tavironframe.h"
#include "core/datafile.h"
#include "core/options.h"
#include "fight/framekampf.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/exeinfo.h"
#include "platform/filepermissions.h"
#include "platform/httpclient.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/styles.h"
#include "platform/versioninfo.h"
#include "platform/winefixes.h"
#include "summoning/framegeister.h"
#include "summoning/frameherbeirufung.h"
#include "summoning/editdemons.h"
#include "summoning/frameinvocatio.h"
#include "ui_mainwindow.h"
#include "updater/updateconfigfile.h"
#include "updater/updategui.h"
#include "updater/updaterfrm.h"
#include "updater/updater.h"
#include "updater/updatequestion.h"
#include "updater/version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

TForm1 *Form1 = nullptr;
QString programVersion;
QString afterUpdatePath = QStringLiteral("afterupdate.exe");

namespace {

using namespace platform;

const QString kCfgIni = QStringLiteral("cfg.ini");
const QString kBadSignature = QStringLiteral("Ein Update wurde gelöscht, da es nicht gültig signiert war. ");

// The tool buttons' glyphs, built in as pixels: reading images at start
// would load Qt's image plug-ins.
#include "app/glyphs/glyphpixels.inc"

QImage glyph(const quint32 (&pixels)[24 * 24])
{
    return QImage(reinterpret_cast<const uchar *>(pixels), 24, 24, 24 * 4, QImage::Format_ARGB32);
}

QString messageOf(const std::exception &e)
{
    if (const auto *pe = dynamic_cast<const Exception *>(&e))
        return pe->message();
    return QString::fromUtf8(e.what());
}

void errorDlg(const QString &title, const QString &text)
{
    dialogs::taskMessageDlg(title, text, dialogs::MsgType::Error, dialogs::mbOK);
}

} // namespace

bool runAndWait(const QString &fileName, const QStringList &params)
{
    if (!QFile::exists(fileName))
        return false;
    return shell().runAndWait(fileName, params);
}

int app::fitWindowTop(int top, int height, int screenHeight)
{
    if (top + height + 50 > screenHeight)
        return qMax(0, screenHeight - height - 50);
    return top;
}

TForm1::TForm1(const QStringList &params, QWidget *parent)
    : QWidget(parent),
      ui(std::make_unique<Ui::TForm1>())
{
    Form1 = this;
    ui->setupUi(this);
    ExeInfo1 = new TExeInfo(this);
    ExeInfo1->setObjectName(QStringLiteral("ExeInfo1"));
    QFont f(platform::formFontFamily());
    f.setPixelSize(13);
    setFont(f);

    ui->PngSpeedButton1->SetPngImage(glyph(kOptionsGlyph));
    ui->PngSpeedButton2->SetPngImage(glyph(kUpdateGlyph));
    ui->PngSpeedButton3->SetPngImage(glyph(kCalculatorGlyph));
    ui->PngSpeedButton4->SetPngImage(glyph(kAboutGlyph));
    auto guardedSlot = [this](void (TForm1::*m)()) { return [this, m] { guarded([this, m] { (this->*m)(); }); }; };
    connect(ui->PngSpeedButton1, &QAbstractButton::clicked, this, guardedSlot(&TForm1::PanelButton1Click));
    connect(ui->PngSpeedButton2, &QAbstractButton::clicked, this, guardedSlot(&TForm1::PngSpeedButton2Click));
    connect(ui->PngSpeedButton3, &QAbstractButton::clicked, this, guardedSlot(&TForm1::PngSpeedButton3Click));
    connect(ui->PngSpeedButton4, &QAbstractButton::clicked, this, guardedSlot(&TForm1::PngSpeedButton4Click));
    ui->TabControl1->OnChange = guardedSlot(&TForm1::TabControl1Change);
    ui->StatusBar1->OnClick = guardedSlot(&TForm1::StatusBar1Click);

    ui->StatusBar1->setPanelWidths({150, 200, 50});
    ui->StatusBar1->hide();

    TmHidebar = new QTimer(this);
    TmHidebar->setObjectName(QStringLiteral("TmHidebar"));
    TmHidebar->setInterval(10000);
    connect(TmHidebar, &QTimer::timeout, this, guardedSlot(&TForm1::hidebar));
    TmUpdateInvoke = new QTimer(this);
    TmUpdateInvoke->setObjectName(QStringLiteral("TmUpdateInvoke"));
    TmUpdateInvoke->setInterval(3000);
    connect(TmUpdateInvoke, &QTimer::timeout, this, guardedSlot(&TForm1::updateInvoke));

    // The update component as the program uses it: settings of the form,
    // its events, the dialogs hooked onto it, and the client it downloads
    // with, whose work is handed to the main thread.
    IdHTTP1 = std::make_unique<HttpClient>();
    IdHTTP1->setFollowRedirects(true);
    IdHTTP1->onWorkBegin = [this](qint64 max) {
        QMetaObject::invokeMethod(this, [this, max] { IdHTTP1WorkBegin(max); }, Qt::QueuedConnection);
    };
    IdHTTP1->onWork = [this](qint64 count) {
        QMetaObject::invokeMethod(this, [this, count] { IdHTTP1Work(count); }, Qt::QueuedConnection);
    };
    IdHTTP1->onWorkEnd = [this] { QMetaObject::invokeMethod(this, [this] { IdHTTP1WorkEnd(); }, Qt::QueuedConnection); };
    UpdaterGUI1 = new TUpdaterGUI(this);
    UpdaterGUI1->setObjectName(QStringLiteral("UpdaterGUI1"));
    Updater1 = new TUpdater(this);
    Updater1->setObjectName(QStringLiteral("Updater1"));
    Updater1->setAppname(QStringLiteral("taviron"));
    Updater1->setApptitle(QStringLiteral("Taviron"));
    Updater1->setUrls({versioninfo::updateUrl()});
    Updater1->setUpdateDirectory(QStringLiteral("update"));
    Updater1->setIdHttp(IdHTTP1.get());
    Updater1->setConfigFile(QStringLiteral("updateconfig.ini"));
    Updater1->setVersionCheck(vsInifile);
    Updater1->setVersionCheckIni(kCfgIni);
    Updater1->setAutoVersion(vsInifile);
    Updater1->onConnectToServer = TUpdateLookforServer(this, &TForm1::Updater1ConnectToServer);
    Updater1->onUpdateServerFound = TUpdateFound(this, &TForm1::Updater1UpdateServerFound);
    Updater1->onUpdateProgress = TUpdateDownloadNotify(this, &TForm1::Updater1UpdateProgress);
    Updater1->onUpdateFinish = TUpdateDownloadFinish(this, &TForm1::Updater1UpdateFinish);
    UpdaterGUI1->setUpdater(Updater1);
    UpdaterGUI1->onUpdateDownloaded = TUpdateDownloadFinish(this, &TForm1::Updater1UpdateFinish);
    UpdaterGUI1->onUpdateSearchFinish = TUpdateFound(this, &TForm1::Updater1UpdateServerFound);
    UpdaterGUI1->onUpdateDownload = TUpdateDoDownload(this, &TForm1::UpdaterGUI1UpdateDownload);

    if (!options)
        core::Globals::current().newOptions();
    connectStyleManager(*options);
    options->onApplyStyle = [this] { RefreshStyle(); };

    // The window is placed on the primary screen, centred, before the
    // start-up fits it to the screen's height.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        move(avail.left() + qMax(0, (avail.width() - width()) / 2),
             avail.top() + qMax(0, (avail.height() - height()) / 2));
    }

    // Closing dialogs over the window counts as activating it.
    qApp->installEventFilter(this);

    guarded([&] { FormCreate(params); });
    m_lastWidth = width();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    // The updater waits for its threads, which may still use the client and
    // report to this window; the dialogs go after it.
    delete Updater1;
    Updater1 = nullptr;
    delete UpdaterGUI1;
    UpdaterGUI1 = nullptr;
    FormDestroy();
    // The database reads the window's documents: it goes with the window.
    if (m_ownsDatafile)
        core::Globals::current().setDatafile(nullptr);
    if (options && options->onApplyStyle)
        options->onApplyStyle = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

// ---- start-up ------------------------------------------------------------

void TForm1::FormCreate(const QStringList &params)
{
    afterUpdatePath = paths::programDir() + QStringLiteral("afterupdate.exe");

    const StartParameters p = readCommandLine(params);
    for (int i = 0; i < p.listModules; ++i)
        dialogs::showMessage(QStringLiteral("modules=\r\n1: Developing\r\n2: Alpha\r\n4: Beta\r\n8: RC\r\n16: Internal"));

    Updater1->setVerificationKey(versioninfo::verificationKey());

    handlePreparedUpdate(p.updateFrom, p.updateFromGiven);

    // Only a user who may write "cfg.ini", or create it where it is missing,
    // can store a channel; for anyone else a copy of the program with raised
    // rights stores it, the channel handed over as one argument. Where that
    // fails, the write below fails as well and says so, once.
    const QString cfgFile = paths::programDir() + kCfgIni;
    bool channelStored = false;
    if (!p.channel.isEmpty() && !p.channelForce && !canWriteFile(cfgFile) && !canCreateFile(cfgFile)) {
        switch (platform::runElevated(QCoreApplication::applicationFilePath(),
                                      {QStringLiteral("-channel=") + p.channel, QStringLiteral("-channelforce")})) {
        case Elevation::TakenOver:
            requestTerminate();
            return;
        case Elevation::Done:
            channelStored = true;
            break;
        case Elevation::Failed:
            break;
        }
    }

    IniFile cfg(cfgFile);
    Updater1->setChannel(cfg.readString(QStringLiteral("VERSION"), QStringLiteral("channel"), QString()));
    modules = cfg.readInteger(QStringLiteral("CONFIG"), QStringLiteral("modules"), 0);

    if (channelStored)
        useUpdateChannel(p.channel);
    else if (!p.channel.isEmpty())
        switchUpdateChannel(p.channel, cfg);

    if (!p.modules.isEmpty()) {
        int value = 0;
        if (!tryStrToInt(p.modules, value)) {
            errorDlg(QStringLiteral("Fehler"), QStringLiteral("Kein gültiger modules-Wert"));
        } else {
            modules = value;
            try {
                cfg.writeInteger(QStringLiteral("CONFIG"), QStringLiteral("modules"), value);
            } catch (...) {
                errorDlg(QStringLiteral("Fehler"), QStringLiteral("Die Konfiguration kann nicht geschrieben werden."));
            }
        }
    }

    // The database. The tabs are created also on an empty or partly loaded
    // one; what the load has to say is shown after it, its error last.
    QString databaseError;
    bool databaseFailed = false;
    try {
        core::Globals::current().setDatafile(std::make_unique<TDatafile>(&XMLDocument1, &XMLDocument2));
        m_ownsDatafile = true;
        datafile->setDefaultUserfile(
            cfg.readString(QStringLiteral("CONFIG"), QStringLiteral("defaultuserfile"), QStringLiteral("default.xml")));
        datafile->setXmlFile(
            cfg.readString(QStringLiteral("CONFIG"), QStringLiteral("databasefile"), QStringLiteral("database.xml")));
        datafile->Load();
    } catch (const std::exception &e) {
        databaseFailed = true;
        databaseError = messageOf(e);
    } catch (...) {
        databaseFailed = true;
    }
    if (datafile)
        for (const core::DatafileWarning &w : datafile->loadWarnings())
            dialogs::taskMessageDlg(w.title, w.text, dialogs::MsgType::Warning, dialogs::mbOK);
    if (databaseFailed)
        errorDlg(QStringLiteral("Datenbankfehler"), databaseError + QStringLiteral("\r\n"));

    // The first tab's frame is made now, the summoning tabs' frames when
    // their tab is first shown; the check the invocation tab makes of the
    // database runs here all the same.
    if (hasModule(24))
        addTab(QStringLiteral("Kampf"), new TframeKampf(this));
    addTab(QStringLiteral("Invokation"), [this]() -> TTavironFrame * {
        auto *invocatio = new TframeInvocatio(this, false);
        invocatio->OnEditDemons = [](QWidget *parent, const QStringList &serviceNames, int &chosen) {
            editDemons(parent, serviceNames, &chosen);
        };
        return invocatio;
    });
    TframeInvocatio::checkUnknownServices();
    addTab(QStringLiteral("Herbeirufung"), [this]() -> TTavironFrame * { return new TframeHerbeirufung(this); });
    addTab(QStringLiteral("Geisterruf"), [this]() -> TTavironFrame * { return new TframeGeister(this); });
    // Made at once: it reads the module flags, which the about box may change.
    if (hasModule(16) && QFile::exists(TframeInfos::getJarFile()))
        addTab(QStringLiteral("Helden-Infos"), new TframeInfos(this));
    buildFrame(0);

    ui->TabControl1->SetTabIndex(0);
    // A style name the style manager does not know was reported at start and
    // left the interface unstyled; it is not reported again.
    if (TStyleManager::find(options->stylename))
        options->apply();
    else
        options->applyStyle();

    programVersion = ExeInfo1->ProductVersion();
    setWindowTitle(wineCaption(QStringLiteral("Taviron ") + programVersion));
    ui->StatusBar1->setPanelText(0, QStringLiteral(" Version ") + programVersion);

    layoutToolButtons();
    ui->PngSpeedButton3->setVisible(QFile::exists(paths::programDir() + QStringLiteral("Calculator.exe")));

    RegisterEditStyleHook();
    setHintHidePause(20000);
    fitToScreen();
}

void TForm1::switchUpdateChannel(const QString &paramNewchannel, platform::IniFile &cfg)
{
    useUpdateChannel(paramNewchannel);
    try {
        cfg.writeString(QStringLiteral("VERSION"), QStringLiteral("channel"), paramNewchannel);
    } catch (...) {
        errorDlg(QStringLiteral("Fehler"), QStringLiteral("Die Update-Konfiguration kann nicht geschrieben werden."));
    }
}

const QString &TForm1::updateChannel() const
{
    return Updater1->channel();
}

bool TForm1::updateChannelSwitched() const
{
    return Updater1->channelSwitched();
}

const QString &TForm1::verificationKey() const
{
    return Updater1->verificationKey();
}

void TForm1::useUpdateChannel(const QString &channel)
{
    Updater1->setChannel(channel);
    Updater1->setChannelSwitched(true);
    if (!TmUpdateInvoke->isActive())
        TmUpdateInvoke->start();
}

void TForm1::addTab(const QString &caption, TTavironFrame *frame)
{
    ui->TabControl1->addTab(caption);
    ui->TabControl1->alignClient(frame);
    frame->RefreshStyle();
    frames.append(frame);
    makeFrames.append(nullptr);
}

void TForm1::addTab(const QString &caption, std::function<TTavironFrame *()> makeFrame)
{
    ui->TabControl1->addTab(caption);
    frames.append(nullptr);
    makeFrames.append(std::move(makeFrame));
}

TTavironFrame *TForm1::buildFrame(int index)
{
    if (index < 0 || index >= frames.size())
        return nullptr;
    if (frames[index])
        return frames[index];
    // Made once: a frame whose making failed is not tried again.
    const std::function<TTavironFrame *()> make = std::exchange(makeFrames[index], nullptr);
    if (!make)
        return nullptr;
    TTavironFrame *frame = make();
    // Made under a shown window, the frame stays hidden until its tab shows it.
    frame->hide();
    ui->TabControl1->alignClient(frame);
    frame->RefreshStyle();
    frames[index] = frame;
    return frame;
}

TTavironFrame *TForm1::frame(int index)
{
    return buildFrame(index);
}

void TForm1::layoutToolButtons()
{
    auto *about = ui->PngSpeedButton4;
    about->move(width() - about->width() - 2, about->y());
    ui->PngSpeedButton1->move(about->x() - 40, ui->PngSpeedButton1->y());
    ui->PngSpeedButton2->move(ui->PngSpeedButton1->x() - 40, ui->PngSpeedButton2->y());
    ui->PngSpeedButton3->move(ui->PngSpeedButton2->x() - 40, ui->PngSpeedButton3->y());
}

void TForm1::fitToScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect g = frameGeometry();
    const int top = app::fitWindowTop(g.top(), g.height(), screen->geometry().height());
    if (top != g.top())
        move(x(), top);
}

void TForm1::RefreshStyle()
{
    // A frame made later takes the style of that moment.
    for (TTavironFrame *f : std::as_const(frames))
        if (f)
            f->RefreshStyle();
}

// ---- window events -------------------------------------------------------

void TForm1::showEvent(QShowEvent *event)
try {
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    guarded([this] { FormShow(); });
    // The first activation follows the first show.
    m_activationPending = true;
    QMetaObject::invokeMethod(this, &TForm1::dialogClosed, Qt::QueuedConnection);
} catch (...) {
    platform::showCurrentException();
}

void TForm1::FormShow()
{
    placeProgressBar();
    TabControl1Change();
}

// The window counts as activated after its first show and whenever one of the
// program's dialogs has closed over it, not when the user comes back from
// another application.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
try {
    if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        // The update dialog, its message boxes and the install question
        // come from a search: their closing starts none, or a program that
        // cannot reach its server would report that every few seconds.
        const bool updaterDialog = qobject_cast<TfrmUpdaterGui *>(w) || updater::MessageScope::active();
        if (qobject_cast<TfrmUpdaterGui *>(w) && !event->spontaneous() && m_offerOpen)
            guarded([this] { UpdaterGUI1UpdateDownload(Updater1->update(), false); });
        if (!updaterDialog && w->isWindow() && w->windowType() == Qt::Dialog && m_shown && isVisible()
            && !m_activationPending) {
            m_activationPending = true;
            QMetaObject::invokeMethod(this, &TForm1::dialogClosed, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
} catch (...) {
    platform::showCurrentException();
    return true;
}

void TForm1::dialogClosed()
{
    m_activationPending = false;
    // Another dialog still open over the window keeps it inactive.
    if (!isVisible() || QApplication::activeModalWidget())
        return;
    guarded([this] { FormActivate(); });
}

void TForm1::FormActivate()
{
    // Options that could not be read are not asked for again, nor saved.
    if (options->updateMode == 255 && !options->loadFailed()) {
        auto *question = new TfrmUpdateQuestion(this);
        question->init(options);
        question->exec();
        options->save();
        if (options->updateMode == 2)
            dialogs::taskMessageDlg(QStringLiteral("Manuelles Update"),
                                    QStringLiteral("Sie können über das Update-Symbol oben rechts manuell nach neuen "
                                                   "Versionen suchen!"),
                                    dialogs::MsgType::Information, dialogs::mbOK);
    }
    if (options->updateMode < 2 && !m_autoSearchFailed && !TmUpdateInvoke->isActive())
        TmUpdateInvoke->start();
    TabControl1Change();
}

void TForm1::TabControl1Change()
{
    const int current = ui->TabControl1->TabIndex();
    // The current tab's frame is made when it is first shown.
    buildFrame(current);
    for (int i = 0; i < frames.size(); ++i)
        if (frames[i])
            frames[i]->setVisible(i == current);
    if (current < 0 || current >= frames.size() || !frames[current])
        return;
    // A control of the frame that holds the focus, or gets it back when the
    // window is active again (after one of the program's dialogs), keeps it:
    // the keys go on where the user was.
    const QWidget *f = focusWidget();
    if (!f || !f->isVisible() || (f != frames[current] && !frames[current]->isAncestorOf(f)))
        frames[current]->setFocus();
    frames[current]->switchedTo();
}

// Only keys that reach the window itself are handed on, not those that a
// control of a tab received and passed up.
void TForm1::keyPressEvent(QKeyEvent *event)
try {
    const QWidget *focus = QApplication::focusWidget();
    if (focus && focus != this) {
        QWidget::keyPressEvent(event);
        return;
    }
    int key = event->key();
    guarded([&] { FormKeyDown(this, key, event->modifiers()); });
    event->setAccepted(key == 0 || event->isAccepted());
} catch (...) {
    platform::showCurrentException();
}

void TForm1::FormKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    const int current = ui->TabControl1->TabIndex();
    if (current < 0 || current >= frames.size() || !frames[current])
        return;
    frames[current]->externalKeydown(sender, key, shift);
}

// The tool buttons keep their distance to the right edge.
void TForm1::resizeEvent(QResizeEvent *event)
try {
    QWidget::resizeEvent(event);
    if (m_lastWidth >= 0 && width() != m_lastWidth) {
        const int dx = width() - m_lastWidth;
        for (QWidget *b : {static_cast<QWidget *>(ui->PngSpeedButton1), static_cast<QWidget *>(ui->PngSpeedButton2),
                           static_cast<QWidget *>(ui->PngSpeedButton3), static_cast<QWidget *>(ui->PngSpeedButton4)})
            b->move(b->x() + dx, b->y());
    }
    m_lastWidth = width();
} catch (...) {
    platform::showCurrentException();
}

void TForm1::FormDestroy()
{
    for (TTavironFrame *f : std::as_const(frames))
        delete f;
    frames.clear();
    makeFrames.clear();
}

// ---- tool buttons --------------------------------------------------------

void TForm1::PanelButton1Click()
{
    auto *dialog = new TForm2(this);
    dialog->exec();
    layoutToolButtons();
}

void TForm1::PngSpeedButton2Click()
{
    if (!Updater1->searchRunning() && !Updater1->downloadRunning())
        m_automaticSearch = false;
    startUpdateSearch(false);
}

void TForm1::PngSpeedButton3Click()
{
    shell().open(paths::programDir() + QStringLiteral("Calculator.exe"));
}

void TForm1::PngSpeedButton4Click()
{
    TfrmAbout about(this);
    about.exec();
}

// ---- update status -------------------------------------------------------

bool TForm1::mayEnd()
{
    for (TTavironFrame *f : std::as_const(frames))
        if (f && !f->mayClose())
            return false;
    return true;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    bool may = true;
    guarded([&] { may = mayEnd(); });
    if (may)
        QWidget::closeEvent(event);
    else
        event->ignore();
}

bool TForm1::installPreparedUpdate()
{
    if (Updater1->executeDefaultUpdater()) {
        requestTerminate();
        return true;
    }
    if (Updater1->errorString().contains(QStringLiteral("Token"))) {
        Updater1->deleteAllUpdates();
        updater::MessageScope own;
        errorDlg(QStringLiteral("Update"), kBadSignature);
    }
    return false;
}

void TForm1::handlePreparedUpdate(const QString &updateFrom, bool updateFromGiven)
{
    // A version text in "cfg.ini" that cannot be read is reported; the
    // start-up goes on without the update.
    try {
        if (Updater1->updatePrepared())
            installPreparedUpdate();
    } catch (const Exception &e) {
        showException(e);
    }
    if (updateFromGiven)
        afterUpdate(updateFrom);
}

void TForm1::afterUpdate(const QString &updateFrom)
{
    if (QFile::exists(afterUpdatePath)) {
        runAndWait(afterUpdatePath, {});
        QFile::remove(afterUpdatePath);
    }
    // The companion's script of older versions; it is written anew when
    // needed. A version text that is none leaves it alone.
    try {
        const QString script = QDir::current().absoluteFilePath(QStringLiteral("merithkaden.sh"));
        if (!VersionGreater(StringToVersion(updateFrom), StringToVersion(QStringLiteral("1.0.3.6")))
            && QFile::exists(script))
            QFile::remove(script);
    } catch (const EConvertError &) {
    }
}

void TForm1::startUpdateSearch(bool autoDownload)
{
    if (Updater1->searchRunning() || Updater1->downloadRunning())
        return;
    TmHidebar->stop();
    newVersionFound = false;
    m_offerOpen = false;
    ui->ProgressBar1->hide();
    ui->StatusBar1->show();
    ui->PngSpeedButton2->setEnabled(false);
    Updater1->setAutoDownload(autoDownload);
    Updater1->setUpdaterStyle(TStyleManager::isCustomStyleActive() ? TStyleManager::activeStyleName()
                                                                   : QStringLiteral("Windows"));
    // A search the timer started reports a failure in the status bar
    // alone: without a network an error box would take the focus after
    // every start.
    UpdaterGUI1->setReportFailedSearch(!m_automaticSearch);
    if (!autoDownload)
        UpdaterGUI1->connectUpdater();
    try {
        Updater1->lookforUpdateInBackground();
    } catch (const Exception &e) {
        // The version in "cfg.ini" cannot be read: no search runs. The box
        // that says so is the updater's own, whose closing starts no new
        // search, or it would come back every few seconds.
        UpdaterGUI1->releaseUpdater();
        ui->PngSpeedButton2->setEnabled(true);
        enableHidebar();
        updater::MessageScope own;
        showException(e);
    }
}

void TForm1::updateInvoke()
{
    TmUpdateInvoke->stop();
    // After an automatic search has failed (no network, no server), only the
    // update button searches in this run: the failure is shown once, not
    // after every dialog that closes.
    if (m_autoSearchFailed || Updater1->searchRunning() || Updater1->downloadRunning())
        return;
    m_automaticSearch = true;
    startUpdateSearch(options->updateMode == 0);
}

void TForm1::enableHidebar()
{
    if (!TmHidebar->isActive())
        TmHidebar->start();
}

void TForm1::hidebar()
{
    TmHidebar->stop();
    ui->StatusBar1->hide();
}

void TForm1::Updater1ConnectToServer(TUpdater *, const QString &server)
try {
    ui->StatusBar1->setPanelText(2, QStringLiteral("Suche nach neuen Versionen...  Verbinden mit ") + server);
} catch (...) {
    platform::showCurrentException();
}

void TForm1::Updater1UpdateServerFound(TUpdater *updater, bool success, bool found)
try {
    if (!success) {
        m_autoSearchFailed = m_autoSearchFailed || m_automaticSearch;
        ui->StatusBar1->setPanelText(2, QStringLiteral("Fehler beim Verbinden. ") + updater->errorString());
        enableHidebar();
        ui->PngSpeedButton2->setEnabled(true);
        return;
    }
    if (!found) {
        ui->StatusBar1->setPanelText(2, QStringLiteral("Ihre Version ist aktuell!"));
        enableHidebar();
        ui->PngSpeedButton2->setEnabled(true);
        return;
    }
    const TUpdate *update = updater->update();
    ui->StatusBar1->setPanelText(0, VersionToString(updater->version()) + QStringLiteral(" => ")
                                        + VersionToString(update->version()));
    if (updater->autoDownload()) {
        qint64 total = 0;
        for (const auto &f : update->files())
            total += f->size();
        m_progressShift = 0;
        while ((total >> m_progressShift) > INT_MAX)
            ++m_progressShift;
        // A bar whose maximum is 0 shows itself as busy.
        ui->ProgressBar1->setRange(0, qMax(1, int(total >> m_progressShift)));
        ui->ProgressBar1->setValue(0);
        progressbarLoaded = 0;
        progressActualFile = 0;
        ui->ProgressBar1->show();
        placeProgressBar();
    } else {
        ui->StatusBar1->setPanelText(2, QStringLiteral("Es existiert eine neuere Version!"));
        m_offerOpen = true;
    }
} catch (...) {
    platform::showCurrentException();
}

void TForm1::UpdaterGUI1UpdateDownload(TUpdate *, bool doDownload)
try {
    m_offerOpen = false;
    if (doDownload)
        return;
    enableHidebar();
    ui->PngSpeedButton2->setEnabled(true);
    newVersionFound = true;
} catch (...) {
    platform::showCurrentException();
}

void TForm1::Updater1UpdateProgress(TUpdate *update, TUpdateFile *current, int loaded)
try {
    progressbarLoaded += progressActualFile;
    progressActualFile = current->size();
    const QString name = current->filename();
    const qsizetype cut = std::max({name.lastIndexOf(u'\\'), name.lastIndexOf(u':'), name.lastIndexOf(u'/')});
    ui->StatusBar1->setPanelText(2, QStringLiteral("Lade Datei %1 von %2: %3")
                                        .arg(loaded + 1)
                                        .arg(update->files().size())
                                        .arg(name.mid(cut + 1)));
} catch (...) {
    platform::showCurrentException();
}

void TForm1::Updater1UpdateFinish(TUpdate *update, bool success)
try {
    UpdaterGUI1->releaseUpdater();
    if (success) {
        ui->ProgressBar1->setValue(ui->ProgressBar1->maximum());
        ui->StatusBar1->setPanelText(2, QStringLiteral("Version ") + VersionToString(update->version())
                                            + QStringLiteral(" steht zur Installation bereit!"));
        StatusBar1Click();
    } else {
        ui->StatusBar1->setPanelText(2, QStringLiteral("Download fehlgeschlagen. ") + update->errorString());
        ui->PngSpeedButton2->setEnabled(true);
        enableHidebar();
    }
} catch (...) {
    platform::showCurrentException();
}

void TForm1::setProgress(qint64 position)
{
    ui->ProgressBar1->setValue(int(qBound(qint64(0), position >> m_progressShift, qint64(ui->ProgressBar1->maximum()))));
}

void TForm1::IdHTTP1WorkBegin(qint64 workCountMax)
try {
    workMax = workCountMax;
} catch (...) {
    platform::showCurrentException();
}

void TForm1::IdHTTP1Work(qint64 workCount)
try {
    // Without an announced size the bar waits at the start of the file.
    const qint64 inFile = workMax > 0 ? qint64(std::nearbyint(double(workCount) / double(workMax)
                                                              * double(progressActualFile)))
                                      : 0;
    setProgress(inFile + progressbarLoaded);
} catch (...) {
    platform::showCurrentException();
}

void TForm1::IdHTTP1WorkEnd()
try {
    setProgress(progressbarLoaded + progressActualFile);
} catch (...) {
    platform::showCurrentException();
}

void TForm1::StatusBar1Click()
{
    if (newVersionFound) {
        newVersionFound = false;
        UpdaterGUI1->connectUpdater();
        TmHidebar->stop();
        Updater1->downloadInBackground();
        return;
    }
    if (TmHidebar->isActive()) {
        hidebar();
        return;
    }
    if (Updater1->updatePrepared())
        askToInstall();
}

void TForm1::askToInstall()
{
    // The version of this run's update, else the one the prepared update
    // was written for.
    QString version;
    if (const TUpdate *u = Updater1->update())
        version = VersionToString(u->version());
    else {
        TUpdateConfigFile cfg(Updater1->getUpdateDir() + Updater1->ConfigFile());
        if (cfg.load())
            version = cfg.NewVersion();
    }
    updater::MessageScope own;
    const QString text = version.isEmpty()
                             ? QStringLiteral("Möchten Sie die Anwendung beenden, um die neue Version jetzt zu "
                                              "installieren?")
                             : QStringLiteral("Möchten Sie die Anwendung beenden, um Version ") + version
                                   + QStringLiteral(" jetzt zu installieren?");
    if (dialogs::taskMessageDlg(QStringLiteral("Update"), text, dialogs::MsgType::Confirmation, dialogs::mbYesNo, this)
        != dialogs::mrYes)
        return;
    // The update waits for the next start when a fight would be lost.
    if (!mayEnd())
        return;
    try {
        if (installPreparedUpdate())
            return;
    } catch (const Exception &e) {
        // The version in "cfg.ini" cannot be read: the update stays.
        showException(e);
        return;
    }
    if (Updater1->errorString().contains(QStringLiteral("Token")))
        return;
    // A start that could not even check the update names what is missing.
    dialogs::messageDlg(Updater1->moduleFailed() ? QStringLiteral("Update fehlerhaft. ") + Updater1->errorString()
                                                 : QStringLiteral("Update fehlerhaft. updater.exe fehlt!"),
                        dialogs::MsgType::Error, dialogs::mbOK, this);
}

void TForm1::placeProgressBar()
{
    const QRect r = ui->StatusBar1->panelRect(1);
    // A new parent would hide the bar.
    if (ui->ProgressBar1->parentWidget() != ui->StatusBar1) {
        const bool shown = !ui->ProgressBar1->isHidden();
        ui->ProgressBar1->setParent(ui->StatusBar1);
        ui->ProgressBar1->setVisible(shown);
    }
    ui->ProgressBar1->setGeometry(r.left(), r.top() + 1, r.width() - 2, r.height() - 1);
}
