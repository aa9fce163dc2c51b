/*
 * Shows a file's text in a modal dialog. ShowTextFile reads the bytes and decodes them with
 * decodeTextFile. It fills the memo and runs the dialog until Button1 or another way of closing
 * ends it.
 */
#include "textshowform.h"

#include "platform/codepage.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/winefixes.h"
#include "ui_textshowform.h"

#include <QStringDecoder>

TfrmTextShow::TfrmTextShow(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TfrmTextShow>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    connect(ui->Button1, &QPushButton::clicked, this, platform::guardedSlot([this] { Button1Click(); }));
}

TfrmTextShow::~TfrmTextShow() = default;

void TfrmTextShow::ShowTextFile(const QString &title, const QString &fileName)
{
    setWindowTitle(platform::wineCaption(title));
    QByteArray data;
    try {
        data = platform::fileio::readAll(fileName);
    } catch (...) {
        // exec is never reached on a failed read, so the dialog schedules its own deletion before
        // the error goes on to the caller.
        deleteLater();
        throw;
    }
    ui->Memo1->setPlainText(decodeTextFile(data));
    exec();
}

void TfrmTextShow::Button1Click()
{
    close();
}

QString decodeTextFile(const QByteArray &data)
{
    // A byte-order mark picks the decoder, UTF-16 and UTF-32 included.
    if (const auto encoding = QStringConverter::encodingForData(data)) {
        QStringDecoder decoder(*encoding);
        return decoder(data);
    }
    if (platform::codepage::isUtf8(data))
        return QString::fromUtf8(data);
    // Each byte becomes one character here, so this never fails.
    return platform::codepage::fromWindows1252(data);
}
