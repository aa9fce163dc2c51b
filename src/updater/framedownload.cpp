/*
 * Shows a running download and lets the user cancel it. The HTTP client's work callbacks store the
 * current transfer's figures in a DownloadWork that they share with the frame. eventStart,
 * eventDownload and eventFinish keep the totals for the whole update. A 100 ms timer redraws from
 * these figures, and a 500 ms timer samples the speed. Both timers run from eventStart until
 * eventFinish or a cancel, and closeQuery uses this to tell whether a download is running.
 * formatByteSize gives the byte texts the labels show.
 */
#include "framedownload.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/httpclient.h"
#include "ui_framedownload.h"
#include "updategui.h"
#include "updater.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// Halves go to the even neighbour, as everywhere in the download display.
qint64 roundEven(double v)
{
    // Under the default rounding mode nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<qint64>(std::nearbyint(v));
}

int toInt(qint64 v)
{
    // Clamps to [0, INT_MAX] for the int-valued progress bars and labels; a negative value gives
    // 0.
    return static_cast<int>(qBound(qint64(0), v, qint64(INT_MAX)));
}

// A progress bar whose maximum is 0 shows itself as busy; it keeps 1 instead.
void setBar(QProgressBar *bar, qint64 maximum, qint64 position)
{
    bar->setMaximum(qMax(1, toInt(maximum)));
    // Clamped to the maximum, so a position past the announced size shows a full bar.
    bar->setValue(qMin(bar->maximum(), toInt(position)));
}

QString fileNamePart(const QString &name)
{
    // lastIndexOf gives -1 when a separator is missing, so a bare name stays whole and
    // "C:\dir\a.exe" gives "a.exe".
    const qsizetype cut = std::max({name.lastIndexOf(u'\\'), name.lastIndexOf(u':'), name.lastIndexOf(u'/')});
    return name.mid(cut + 1);
}

} // namespace

QString formatByteSize(qint64 n)
{
    // 4999 gives "4999 Bytes"; 5000 / 1024 = 4.88 gives "5 KB"; 1572864 gives "1.5 MB" in the
    // user's number format.
    if (n < 5000)
        return QString::number(n) + QStringLiteral(" Bytes");
    if (n < 1048576)
        return QString::number(roundEven(double(n) / 1024)) + QStringLiteral(" KB");
    if (n < 104857600)
        return QLocale().toString(double(n) / 1048576, 'f', 1) + QStringLiteral(" MB");
    return QString::number(roundEven(double(n) / 1048576)) + QStringLiteral(" MB");
}

TframeDownloadUpdate::TframeDownloadUpdate(QWidget *parent)
    : QFrame(parent),
      ui(std::make_unique<Ui::TframeDownloadUpdate>()),
      m_http(std::make_shared<platform::HttpClient>()),
      m_work(std::make_shared<updater::DownloadWork>())
{
    ui->setupUi(this);
    setFixedSize(404, 217);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, platform::guardedSlot([this] { Timer1Timer(); }));
    connect(Timer2, &QTimer::timeout, this, platform::guardedSlot([this] { Timer2Timer(); }));
    connect(ui->BitBtn2, &QPushButton::clicked, this, platform::guardedSlot([this] { BitBtn2Click(); }));

    // The work events come on the download thread and only store numbers;
    // they hold the numbers, not the frame, which may be gone by then.
    const std::shared_ptr<updater::DownloadWork> work = m_work;
    // Resets workLast so that the first speed sample of a new transfer counts from 0.
    m_http->onWorkBegin = [work](qint64 max) {
        work->workMax = max;
        work->workLast = 0;
    };
    m_http->onWork = [work](qint64 count) { work->workPos = count; };
}

TframeDownloadUpdate::~TframeDownloadUpdate() = default;

void TframeDownloadUpdate::init()
{
    const TUpdate *u = updater ? updater->update() : nullptr;
    ui->Label1->setText(QStringLiteral("Version ") + (u ? VersionToString(u->version()) : QString())
                        + QStringLiteral(" wird heruntergeladen..."));
    for (QLabel *l : {ui->Label2, ui->Label3, ui->Label4, ui->Label5, ui->Label6})
        l->clear();
}

void TframeDownloadUpdate::eventStart(TUpdate *update)
{
    ui->ProgressBar1->setValue(0);
    // The update's total is the sum of its files' listed sizes; the bars count in steps of 16
    // bytes, so totals up to 16 × INT_MAX bytes fit the int clamp.
    downMax = 0;
    for (const auto &f : update->files())
        downMax += f->size();
    setBar(ui->ProgressBar2, downMax / 16, 0);
    down = 0;
    fileSize = 0;
    m_work->workPos = 0;
    m_work->workLast = 0;
    fileName.clear();
    speed = 0;
    // Redrawn at once, so the zeros show before the first timer tick.
    refresh();
    repaint();
    Timer1->start();
    Timer2->start();
}

void TframeDownloadUpdate::eventDownload(TUpdate *, TUpdateFile *current, int)
{
    // The previous file counts as done only now; at the first file fileSize is still 0. With files
    // of 100 and 200 bytes, down is 100 while the second one loads.
    down += fileSize;
    fileName = fileNamePart(current->filename());
    fileSize = current->size();
    m_work->workPos = 0;
    // A new file starts from nothing; the speed is not measured against the
    // end of the previous one.
    m_work->workLast = 0;
    refresh();
}

void TframeDownloadUpdate::eventFinish(TUpdate *, bool)
{
    Timer1->stop();
    Timer2->stop();
    // Shows the current transfer as complete, however far it got.
    m_work->workPos = m_work->workMax.load();
    refresh();
}

void TframeDownloadUpdate::Timer1Timer()
try {
    refresh();
} catch (...) {
    platform::showCurrentException();
}

void TframeDownloadUpdate::Timer2Timer()
try {
    const qint64 pos = m_work->workPos;
    const qint64 got = pos - m_work->workLast;
    // The bytes since the last sample, scaled to one second: 51200 bytes in 500 ms give 102400,
    // which shows as "100 KB/s". A reset (got ≤ 0) gives 0.
    speed = got > 0 ? toInt(roundEven(double(got) / Timer2->interval() * 1000)) : 0;
    m_work->workLast = pos;
} catch (...) {
    platform::showCurrentException();
}

void TframeDownloadUpdate::refresh()
{
    const qint64 workMax = m_work->workMax;
    const qint64 workPos = m_work->workPos;
    // With no announced size or an empty update, the figures are blanked, so nothing below divides
    // by 0.
    if (workMax == 0 || downMax == 0) {
        ui->ProgressBar1->setValue(0);
        ui->ProgressBar2->setValue(0);
        ui->Label2->clear();
        ui->Label3->clear();
        return;
    }
    setBar(ui->ProgressBar1, workMax / 16, workPos / 16);
    // The current transfer's fraction is applied to the file's listed size: 50 of 100 bytes
    // received, a file of 200 and down = 100 give 200.
    const qint64 done = roundEven(double(workPos) / double(workMax) * double(fileSize)) + down;
    setBar(ui->ProgressBar2, downMax / 16, done / 16);
    ui->Label2->setText(formatByteSize(workPos) + QStringLiteral(" / ") + formatByteSize(workMax));
    ui->Label3->setText(formatByteSize(done) + QStringLiteral(" / ") + formatByteSize(downMax));
    // An update of less than 16 bytes has no bar steps: its share is taken
    // from the bytes themselves.
    const double percent = downMax / 16 > 0 ? double(done / 16) / double(downMax / 16) * 100
                                            : double(done) / double(downMax) * 100;
    ui->Label4->setText(QLocale().toString(percent, 'f', 1) + QStringLiteral("%"));
    ui->Label5->setText(QString::number(roundEven(double(speed) / 1024)) + QStringLiteral(" KB/s"));
    ui->Label6->setText(fileName);
}

bool TframeDownloadUpdate::closeQuery()
{
    // Timer1 runs only while a download does, so otherwise the dialog may close at once.
    if (!Timer1->isActive())
        return true;
    // Asked already: the first answer decides.
    if (m_asking)
        return false;
    m_asking = true;
    int answer = platform::dialogs::mrNo;
    {
        updater::MessageScope own;
        // m_asking is reset even when the dialog throws.
        const auto done = qScopeGuard([this] { m_asking = false; });
        answer = platform::dialogs::taskMessageDlg(
            QStringLiteral("Download abbrechen"), QStringLiteral("Download läuft noch. Wirklich abbrechen?"),
            platform::dialogs::MsgType::Confirmation, platform::dialogs::mbYesNo, window());
    }
    // The download ended meanwhile: nothing is left to cancel, and the
    // dialog closes as after every download.
    if (auto after = std::exchange(m_afterAnswer, nullptr)) {
        after();
        return true;
    }
    return answer == platform::dialogs::mrYes;
}

void TframeDownloadUpdate::cancelTransfer()
{
    Timer1->stop();
    Timer2->stop();
    m_http->abort();
}

void TframeDownloadUpdate::BitBtn2Click()
try {
    // With no download running, closeQuery agrees at once and cancelTransfer only stops the timers
    // and aborts the client.
    if (!closeQuery())
        return;
    cancelTransfer();
    if (onClose)
        onClose();
} catch (...) {
    platform::showCurrentException();
}
