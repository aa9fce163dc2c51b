/*
 * Builds the first-start dialog that asks how updates are handled. It shows the current update
 * mode as one of three radio buttons and writes the checked button back as mode 0, 1 or 2 when the
 * dialog closes.
 */
#include "updatequestion.h"

#include "core/options.h"
#include "platform/application.h"
#include "ui_updatequestion.h"

TfrmUpdateQuestion::TfrmUpdateQuestion(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TfrmUpdateQuestion>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The dialog is fixed at no less than the size its layout needs, so no text is cut off.
    setFixedSize(sizeHint().expandedTo(size()));
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { platform::guarded([this] { BitBtn1Click(); }); });
    FormCreate();
}

TfrmUpdateQuestion::~TfrmUpdateQuestion() = default;

void TfrmUpdateQuestion::FormCreate()
{
    ui->RadioButton1->setToolTip(
        QStringLiteral("Sobald neue Programmversionen verfügbar sind, werden sie automatisch heruntergeladen und "
                       "installiert. \r\nDadurch nutzen Sie immer die aktuellste Programmversion. "));
    ui->RadioButton2->setToolTip(
        QStringLiteral("Sie werden benachrichtigt, sobald neue Programmversionen verfügbar sind. "));
    ui->RadioButton3->setToolTip(
        QStringLiteral("Sie erhalten keine Meldung, wenn neue Programmversionen verfügbar sind. \r\nDadurch nutzen "
                       "Sie möglicherweise veraltete und fehlerhafte Versionen. "));
}

void TfrmUpdateQuestion::init(TOptions *o)
{
    options = o;
    // A null options pointer falls to the default case, which selects the first choice.
    switch (o ? o->updateMode : 255) {
    case 1:
        ui->RadioButton2->setChecked(true);
        break;
    case 2:
        ui->RadioButton3->setChecked(true);
        break;
    default:
        ui->RadioButton1->setChecked(true);
        break;
    }
}

void TfrmUpdateQuestion::BitBtn1Click()
{
    accept();
}

// Every way of closing (OK, Escape, the close box) ends here.
void TfrmUpdateQuestion::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TfrmUpdateQuestion::FormClose()
{
    // Without options set by init, the answer is not stored anywhere.
    if (!options)
        return;
    // When no button is checked, the mode stays as it was.
    if (ui->RadioButton1->isChecked())
        options->updateMode = 0;
    else if (ui->RadioButton2->isChecked())
        options->updateMode = 1;
    else if (ui->RadioButton3->isChecked())
        options->updateMode = 2;
}
