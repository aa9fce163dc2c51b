/*
 * The program's about dialog shows the version line and lets the user change the update channel
 * and the module count. The channel and the count are saved to cfg.ini in the program folder. When
 * that file can neither be written nor created, they are instead passed as arguments to a copy of
 * the program restarted with administrator rights. A hidden panel holding both settings appears
 * only after Ctrl+Alt+I. Each button and link handler runs through guarded().
 */
#include "aboutform.h"

#include "app/mainwindow.h"
#include "core/options.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/filepermissions.h"
#include "platform/inifile.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/winefixes.h"
#include "ui_aboutform.h"

#include <QCoreApplication>
#include <QKeyEvent>

using namespace platform;

namespace {

// needsElevation, Button2Click and Button3Click all build this same path, so they all decide about
// and write the same file.
QString cfgFile()
{
    return paths::programDir() + QStringLiteral("cfg.ini");
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TfrmAbout>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QFont f = font();
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), f.family()});
    f.setPixelSize(13);
    setFont(f);
    f.setPixelSize(16);
    ui->Label1->setFont(f);
    // The size is fixed, so FormKeyDown has to enlarge the height itself when it shows the hidden
    // panel.
    setFixedSize(553, 402);

    for (QLabel *link : {ui->LinkLabel1, ui->LinkLabel2, ui->LinkLabel3})
        connect(link, &QLabel::linkActivated, this, [this](const QString &l) { guarded([&] { linkClick(l); }); });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(ui->Button3, &QPushButton::clicked, this, [this] { guarded([this] { Button3Click(); }); });
    FormCreate();
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::FormCreate()
{
    setWindowTitle(wineCaption(windowTitle()));
    const QString channel = Form1 ? Form1->updateChannel() : QString();
    QString line = ui->Label1->text();
    // For example, with programVersion "1.2" and channel "beta", "Version %v" becomes "Version 1.2
    // [beta]".
    line.replace(QStringLiteral("%v"), programVersion);
    if (!channel.isEmpty())
        line += QStringLiteral("  [") + channel + u']';
    if (isWine())
        line += QStringLiteral(" (running with Wine)");
    ui->Label1->setText(line);
    ui->Edit1->setText(channel);
    ui->Edit2->setText(QString::number(modules));
}

void TfrmAbout::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // key is passed by reference. FormKeyDown sets it to 0 when it handled the press, and the
    // event is then accepted here instead of going to QDialog.
    guarded([&] { FormKeyDown(this, key, event->modifiers()); });
    if (key == 0)
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

void TfrmAbout::FormKeyDown(QObject *, int &key, Qt::KeyboardModifiers shift)
{
    if (!(shift & Qt::ControlModifier) || !(shift & Qt::AltModifier) || key != Qt::Key_I || !ui->Panel1->isHidden())
        return;
    // The height grows by the panel's height plus 10 before the panel is shown, because the fixed
    // size would otherwise clip it.
    setFixedHeight(height() + ui->Panel1->height() + 10);
    ui->Panel1->show();
    key = 0;
}

void TfrmAbout::Button1Click()
{
    accept();
}

void TfrmAbout::Button2Click()
{
    const QString channel = ui->Edit1->text();
    if (needsElevation()) {
        // The elevated copy is given the channel on its command line. This instance only applies
        // the channel once the elevated copy reports Done, and it writes no file itself.
        if (!restartElevated({QStringLiteral("-channel=") + channel, QStringLiteral("-channelforce")}))
            return;
        if (Form1)
            Form1->useUpdateChannel(channel);
    } else {
        IniFile cfg(cfgFile());
        if (Form1)
            Form1->switchUpdateChannel(channel, cfg);
    }
    accept();
}

void TfrmAbout::Button3Click()
{
    const QString text = ui->Edit2->text();
    int value = 0;
    // Text that is not an integer by the platform's rules shows an error and keeps the dialog open
    // with nothing stored.
    if (!tryStrToInt(text, value)) {
        dialogs::taskMessageDlg(QStringLiteral("Fehler"), u'"' + text + QStringLiteral("\" ist keine gültige Zahl. "),
                                dialogs::MsgType::Error, dialogs::mbOK);
        return;
    }
    modules = value;
    if (needsElevation()) {
        if (!restartElevated({QStringLiteral("-modules=") + text}))
            return;
    } else {
        IniFile(cfgFile()).writeInteger(QStringLiteral("CONFIG"), QStringLiteral("modules"), value);
    }
    dialogs::taskMessageDlg(QStringLiteral("Fertig"),
                            QStringLiteral("Um die Änderungen zu übernehmen, müssen Sie das Programm neu starten."),
                            dialogs::MsgType::Information, dialogs::mbOK);
    accept();
}

bool TfrmAbout::needsElevation()
{
    // Elevation is asked for only when cfg.ini can neither be written nor created.
    return !canWriteFile(cfgFile()) && !canCreateFile(cfgFile());
}

bool TfrmAbout::restartElevated(const QStringList &params)
{
    if (dialogs::messageDlg(QStringLiteral("Programm neustarten?"), dialogs::MsgType::Confirmation, dialogs::mbYesNo)
        != dialogs::mrYes)
        return false;
    // TakenOver ends this instance and returns false, so the caller changes nothing. Done returns
    // true, so the caller goes on. Failed falls through to the error message.
    switch (runElevated(QCoreApplication::applicationFilePath(), params)) {
    case Elevation::TakenOver:
        requestTerminate();
        reject();
        return false;
    case Elevation::Done:
        return true;
    case Elevation::Failed:
        break;
    }
    dialogs::taskMessageDlg(QStringLiteral("Fehler"),
                            QStringLiteral("Taviron konnte nicht mit Administratorrechten neu gestartet werden. "
                                           "Die Änderung wurde nicht gespeichert."),
                            dialogs::MsgType::Error, dialogs::mbOK);
    return false;
}

void TfrmAbout::linkClick(const QString &link)
{
    shell().open(link, ShowMode::Normal);
}
