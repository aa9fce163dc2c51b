#include "textshowform.h"

#include "platform/errors.h"
#include "platform/winefixes.h"
#include "ui_textshowform.h"

#include <QFile>
#include <QStringDecoder>

TfrmTextShow::TfrmTextShow(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TfrmTextShow>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    connect(ui->Button1, &QPushButton::clicked, this, &TfrmTextShow::Button1Click);
}

TfrmTextShow::~TfrmTextShow() = default;

void TfrmTextShow::ShowTextFile(const QString &title, const QString &fileName)
{
    setWindowTitle(platform::wineCaption(title));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        deleteLater();
        throw platform::EInOutError(QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden.").arg(fileName));
    }
    ui->Memo1->setPlainText(decodeTextFile(file.readAll()));
    exec();
}

void TfrmTextShow::Button1Click()
{
    close();
}

QString decodeTextFile(const QByteArray &data)
{
    const auto encoding = QStringConverter::encodingForData(data);
    QStringDecoder decoder(encoding.value_or(QStringConverter::System));
    return decoder(data);
}
