#include "optionsform.h"

#include "core/options.h"
#include "platform/application.h"
#include "platform/styles.h"
#include "platform/winefixes.h"
#include "ui_optionsform.h"

#include <QShowEvent>
#include <QSignalBlocker>

using platform::TStyleManager;

TForm2::TForm2(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(325, 246);
    connect(ui->ListBox1, &QListWidget::currentRowChanged, this, [this] { platform::guarded([this] { ListBox1Click(); }); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { platform::guarded([this] { BitBtn1Click(); }); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { platform::guarded([this] { BitBtn2Click(); }); });
    FormCreate();
}

TForm2::~TForm2() = default;

void TForm2::FormCreate()
{
    setWindowTitle(platform::wineCaption(windowTitle()));
    updateButtons = {ui->RadioButton1, ui->RadioButton2, ui->RadioButton3};
    updateButtons[0]->setToolTip(
        QStringLiteral("Sobald neue Programmversionen verfügbar sind, werden sie automatisch heruntergeladen und "
                       "installiert. \r\nDadurch nutzen Sie immer die aktuellste Programmversion. "));
    updateButtons[1]->setToolTip(
        QStringLiteral("Sie werden benachrichtigt, sobald neue Programmversionen verfügbar sind. "));
    updateButtons[2]->setToolTip(
        QStringLiteral("Sie erhalten keine Meldung, wenn neue Programmversionen verfügbar sind. \r\nDadurch nutzen "
                       "Sie möglicherweise veraltete und fehlerhafte Versionen. "));
}

void TForm2::showEvent(QShowEvent *event)
try {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
} catch (...) {
    platform::showCurrentException();
}

void TForm2::FormShow()
{
    {
        const QSignalBlocker block(ui->ListBox1);
        ui->ListBox1->clear();
        QStringList names = TStyleManager::styleNames();
        names.sort(Qt::CaseInsensitive);
        ui->ListBox1->addItems(names);
        ui->ListBox1->setCurrentRow(names.indexOf(TStyleManager::activeStyleName()));
    }
    // No radio button for a mode outside 0..2 (255: not yet asked).
    for (QRadioButton *b : updateButtons)
        b->setAutoExclusive(false);
    for (int i = 0; i < int(updateButtons.size()); ++i)
        updateButtons[i]->setChecked(options && options->updateMode == i);
    for (QRadioButton *b : updateButtons)
        b->setAutoExclusive(true);
}

// A preview: the style is switched, the options stay as they are.
void TForm2::ListBox1Click()
{
    QListWidgetItem *item = ui->ListBox1->currentItem();
    if (!item || !ui->ListBox1->currentIndex().isValid())
        return;
    TStyleManager::setStyle(item->text());
    if (options)
        options->applyStyle();
}

void TForm2::BitBtn1Click()
{
    if (!options)
        return;
    const QString savedStyle = options->stylename;
    const std::uint8_t savedMode = options->updateMode;
    if (QListWidgetItem *item = ui->ListBox1->currentItem())
        options->stylename = item->text();
    for (int i = 0; i < int(updateButtons.size()); ++i)
        if (updateButtons[i]->isChecked())
            options->updateMode = std::uint8_t(i);
    try {
        options->save();
    } catch (...) {
        // What could not be stored is not taken either: the dialog stays open
        // with the choice, and cancelling it returns to the options as they
        // were, the style in effect before the dialog opened included.
        options->stylename = savedStyle;
        options->updateMode = savedMode;
        throw;
    }
    options->apply();
    accept();
}

void TForm2::BitBtn2Click()
{
    reject();
}

// Every way of closing (OK, cancel, Escape, the close box) ends here.
void TForm2::done(int r)
{
    platform::guarded([this] { FormClose(); });
    QDialog::done(r);
}

// Undoes a style that was only previewed. A stored name the style manager
// does not know left the interface unstyled at start, so that is what
// closing returns to.
void TForm2::FormClose()
{
    if (!options)
        return;
    const QString target = TStyleManager::find(options->stylename) ? options->stylename : QStringLiteral("Windows");
    if (TStyleManager::activeStyleName() != target) {
        TStyleManager::setStyle(target);
        options->applyStyle();
    }
}
