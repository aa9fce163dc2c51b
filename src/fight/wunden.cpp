/*
 * A wound zone dialog: the constructor builds the zone list from woundZoneButtons and two labels
 * per row, and Init binds a combatant and the number of new wounds and fills the labels. Choosing
 * a zone (click, digit key) runs selectWunde, which shows only the roll edits that woundRolls asks
 * for. Their hidden state is what the key handling and okAction read. The list's OnKeyDown and the
 * event filter on the OK button share listKeyDown. okAction checks every shown roll before it
 * changes the combatant. Without a combatant OK closes with No.
 */
#include "fight/wunden.h"

#include "components/buttonlines.h"
#include "core/numbers.h"
#include "fight/dialogsupport.h"
#include "fight/combatant.h"
#include "fight/woundzones.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/styles.h"
#include "ui_wunden.h"

#include <QKeyEvent>
#include <QShowEvent>

using platform::dialogs::mrCancel;
using platform::dialogs::mrNo;
using platform::dialogs::mrOk;

namespace {

// Both the list's button height and the row pitch in placeRowLabels; the labels only sit on their
// buttons while these agree.
constexpr int kButtonHeight = 40;

} // namespace

TfrmWunden::TfrmWunden(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TfrmWunden>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(379, 459);
    FormCreate();
}

TfrmWunden::~TfrmWunden() = default;

void TfrmWunden::FormCreate()
{
    QFont font13 = font();
    font13.setPixelSize(13);
    ui->GroupBox1->setFont(font13);
    ui->BitBtn1->setIcon(fight::dialogs::okGlyph());
    ui->BitBtn2->setIcon(fight::dialogs::cancelGlyph());

    TButtonLines *list = ui->ButtonLines1;
    list->setFont(font13);
    list->SetBorderStyle(TButtonLines::bsNone);
    list->SetButtonFlow(cbfVertical);
    list->SetButtonHeight(kButtonHeight);
    list->SetButtonWidth(160);
    list->SetRegularButtonColor(QColor(255, 255, 255));
    list->SetSelectedButtonColor(QColor(230, 230, 230));
    list->transparent = true;
    TBlButtonCategory *category = list->Categories().Add();
    category->SetColor(QColor(255, 234, 255));
    // One item per table entry in table order, so item index i is button i: index 0 is "&0: Keine"
    // (tag kNoZone) and indices 1 to 7 carry tags 1 to 7, which listKeyDown relies on.
    for (const fight::WoundZoneButton &z : fight::woundZoneButtons()) {
        TBlButtonItem *b = category->Items().Add();
        b->SetCaption(QString::fromUtf8(z.caption));
        b->SetTag(z.tag);
        b->SetHint(fight::woundZoneHint(z));
    }
    list->SetShowHint(true);

    // The row labels: the zone's count left of its button, the penalties of
    // the new wounds right of the list.
    const int effectLeft = list->x() + list->width() + 6;
    const int labelHeight = ui->Label1->sizeHint().height();
    // Row 0 (Keine) gets labels too, but Init only fills rows 1 to 7, so they stay empty.
    for (int i = 0; i < 8; ++i) {
        auto *count = new QLabel(this);
        count->setObjectName(QStringLiteral("lblWunden%1_0").arg(i));
        count->setFont(font13);
        count->move(8, 0);
        auto *effect = new QLabel(this);
        effect->setObjectName(QStringLiteral("lblWunden%1_1").arg(i));
        effect->setFont(font13);
        effect->setWordWrap(true);
        effect->setGeometry(effectLeft, 0, width() - effectLeft - 8, labelHeight);
        lblWunden[size_t(i)] = {count, effect};
        // A first placement with Label1's height for both labels; Init places them again with
        // their measured heights.
        placeRowLabels(i, labelHeight, labelHeight);
    }

    // Every handler reports what it raises itself (platform::guardedSlot):
    // nothing unwinds through Qt's frames.
    list->OnSelectedItemChange = platform::guardedSlot([this](QObject *, TBlButtonItem *b) { selectWunde(b); });
    // Home, Left and Up can select the category itself: a zone stays chosen.
    list->OnSelectedCategoryChange = platform::guardedSlot([list](QObject *, TBlButtonCategory *c) {
        // Guards an empty category before picking its first item.
        if (c->Items().Count() > 0)
            list->SetSelectedItem(c->Items()[0]);
    });
    list->OnKeyDown = platform::guardedSlot([this](QObject *, int &key, Qt::KeyboardModifiers) { listKeyDown(key); });
    // Starts on "&0: Keine"; fFighter is still null here, so selectWunde hides both rolls.
    list->SetSelectedItem(category->Items()[0]);

    // Each roll edit takes digits only, gets the style's edit colours and is filtered so that
    // Enter in it runs okAction.
    for (QLineEdit *e : {static_cast<QLineEdit *>(ui->AdvEdit1), static_cast<QLineEdit *>(ui->AdvEdit2)}) {
        fight::dialogs::digitsOnly(e);
        QPalette pal = e->palette();
        pal.setColor(QPalette::Active, QPalette::Base, platform::StyleServices().GetStyleColor(platform::scEdit));
        pal.setColor(QPalette::Inactive, QPalette::Base, platform::StyleServices().GetStyleColor(platform::scEdit));
        pal.setColor(QPalette::Disabled, QPalette::Base,
                     platform::StyleServices().GetStyleColor(platform::scEditDisabled));
        e->setPalette(pal);
        e->installEventFilter(this);
    }
    // The OK button's keys go through listKeyDown as well, so digits, Space and Enter work there
    // as in the list.
    ui->BitBtn1->installEventFilter(this);
    connect(ui->BitBtn1, &QPushButton::clicked, this, platform::guardedSlot([this] { okAction(); }));
    connect(ui->BitBtn2, &QPushButton::clicked, this, platform::guardedSlot([this] { done(mrCancel); }));
}

void TfrmWunden::placeRowLabels(int row, int countHeight, int effectHeight)
{
    // Example: row 2 has its centre at the list's y + 40 * 2 + 20 = y + 100, and a label 16 high
    // moves to y + 92.
    const int centre = ui->ButtonLines1->y() + kButtonHeight * row + kButtonHeight / 2;
    QLabel *count = lblWunden[size_t(row)][0];
    QLabel *effect = lblWunden[size_t(row)][1];
    count->move(count->x(), centre - countHeight / 2);
    effect->setGeometry(effect->x(), centre - effectHeight / 2, effect->width(), effectHeight);
}

void TfrmWunden::Init(fight::Combatant *fighter, int wunden)
{
    fFighter = fighter;
    fwcount = wunden;
    // Example: 1 gives "(1 Wunde)", 0 or 2 gives "(… Wunden)".
    setWindowTitle(QStringLiteral("Zone wählen (%1 Wunde%2)").arg(wunden).arg(wunden != 1 ? QStringLiteral("n") : QString()));
    for (int k = 1; k <= 7; ++k) {
        // Wunden() is indexed by the zone number itself; without a combatant every count reads 0.
        const int c = fighter ? fighter->Wunden()[size_t(k)] : 0;
        QLabel *count = lblWunden[size_t(k)][0];
        QLabel *effect = lblWunden[size_t(k)][1];
        count->setText(QString::number(c));
        count->setToolTip(QStringLiteral("Aktuell %1 Wunden").arg(c));
        count->adjustSize();
        const QString text = WoundEffectText(k, c, wunden);
        effect->setText(text);
        effect->setToolTip(text);
        // The effect label word-wraps, so its height at its fixed width is measured; a two-line
        // text is then centred on its row.
        placeRowLabels(k, count->height(), effect->heightForWidth(effect->width()));
    }
    // The rows of the zone chosen before (none at first) for these wounds.
    selectWunde(dynamic_cast<TBlButtonItem *>(ui->ButtonLines1->SelectedItem()));
}

void TfrmWunden::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    platform::guarded([&] {
        // Only a show the application requested (not one from the window system) gives the list
        // the focus, so digit keys work at once.
        if (!e->spontaneous())
            ui->ButtonLines1->setFocus(Qt::OtherFocusReason);
    });
}

void TfrmWunden::selectWunde(TBlButtonItem *button)
{
    // Everything is hidden first, so a zone that calls for no roll, or no zone, leaves no stale
    // roll shown.
    ui->Label1->hide();
    ui->AdvEdit1->hide();
    ui->Label2->hide();
    ui->AdvEdit2->hide();
    const int k = button ? button->Tag() : fight::kNoZone;
    if (!fFighter || k < 1 || k > 7)
        return;
    // Example: zone 1 with 0 wounds and fwcount 2 yields INI "4W6" and no SP, so only Label1 and
    // AdvEdit1 appear.
    const fight::WoundRolls rolls = fight::woundRolls(k, fFighter->Wunden()[size_t(k)], fwcount);
    if (!rolls.ini.isEmpty()) {
        ui->Label1->setText(QStringLiteral("&INI - ") + rolls.ini);
        ui->AdvEdit1->setPlaceholderText(rolls.ini);
        ui->Label1->show();
        ui->AdvEdit1->show();
    }
    if (!rolls.sp.isEmpty()) {
        ui->Label2->setText(rolls.sp + QStringLiteral(" &SP"));
        ui->AdvEdit2->setPlaceholderText(rolls.sp);
        ui->Label2->show();
        ui->AdvEdit2->show();
    }
}

bool TfrmWunden::iniShown() const
{
    // isHidden reads the explicit hide state, so the answer is also right before the dialog itself
    // is visible.
    return !ui->AdvEdit1->isHidden();
}

bool TfrmWunden::spShown() const
{
    return !ui->AdvEdit2->isHidden();
}

void TfrmWunden::listKeyDown(int &key)
{
    TButtonLines *list = ui->ButtonLines1;
    // Key_0 to Key_7 are consecutive codes, so key - Key_0 is the item index 0 to 7; 0 picks
    // "Keine".
    if (key >= Qt::Key_0 && key <= Qt::Key_7) {
        TBlButtonItem *b = list->Categories()[0]->Items()[key - Qt::Key_0];
        list->SetSelectedItem(b);
        selectWunde(b);
        focusStep();
        // 0 marks the key as used; the event filter checks for it.
        key = 0;
    } else if (key == Qt::Key_Space) {
        focusStep();
        key = 0;
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter steps to the first shown roll and acts as OK only when none is shown.
        if (iniShown())
            ui->AdvEdit1->setFocus(Qt::OtherFocusReason);
        else if (spShown())
            ui->AdvEdit2->setFocus(Qt::OtherFocusReason);
        else
            okAction();
        key = 0;
    }
}

void TfrmWunden::focusStep()
{
    if (iniShown())
        ui->AdvEdit1->setFocus(Qt::OtherFocusReason);
    else if (spShown())
        ui->AdvEdit2->setFocus(Qt::OtherFocusReason);
    else
        ui->BitBtn1->setFocus(Qt::OtherFocusReason);
}

// Both rolls are read before anything changes: an empty or unreadable roll
// gets the focus and no wound is counted.
void TfrmWunden::okAction()
{
    // Once the wounds are placed, any later OK (a repeated Enter) returns here.
    if (m_placed)
        return;
    const bool ini = iniShown();
    const bool sp = spShown();
    // The empty checks run before any parsing, so an empty INI roll gets the focus even when the
    // SP roll is also wrong.
    if (ini && ui->AdvEdit1->text().isEmpty()) {
        ui->AdvEdit1->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (sp && ui->AdvEdit2->text().isEmpty()) {
        ui->AdvEdit2->setFocus(Qt::OtherFocusReason);
        return;
    }
    int iniRoll = 0;
    int spRoll = 0;
    if (ini && !fight::dialogs::readNumber(ui->AdvEdit1, iniRoll))
        return;
    if (sp && !fight::dialogs::readNumber(ui->AdvEdit2, spRoll))
        return;
    const auto *b = dynamic_cast<TBlButtonItem *>(ui->ButtonLines1->SelectedItem());
    const int k = b ? b->Tag() : fight::kNoZone;
    // Reached only after the shown rolls passed; "Keine" shows none, so it closes with No at once.
    if (k < 1 || k > 7 || !fFighter) {
        done(mrNo);
        return;
    }
    // Set before the combatant is changed.
    m_placed = true;
    fFighter->addWounds(k, fwcount);
    if (ini)
        fFighter->setIniMod(numbers::satAdd(fFighter->IniMod(), -static_cast<long long>(iniRoll)));
    if (sp)
        fFighter->hit(spRoll, tpk_SP, false, 0);
    done(mrOk);
}

void TfrmWunden::reject()
{
    // guarded keeps an exception from done inside this call instead of unwinding into Qt.
    platform::guarded([this] { done(mrCancel); });
}

// Enter reaches the form only from a control that left it alone: it does
// not press a default button here.
void TfrmWunden::keyPressEvent(QKeyEvent *e)
{
    platform::guarded([&] {
        // Enter is swallowed here rather than passed to QDialog.
        if (e->key() == Qt::Key_Escape)
            reject();
        else if (!fight::dialogs::isEnterKey(e))
            QDialog::keyPressEvent(e);
    });
}

bool TfrmWunden::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // The key is copied because listKeyDown sets it to 0 when used; only then is the event
        // consumed, e.g. Space then moves on instead of clicking OK. Other keys reach the button.
        if (watched == ui->BitBtn1) {
            int key = k->key();
            platform::guarded([&] { listKeyDown(key); });
            if (key == 0)
                return true;
        } else if ((watched == ui->AdvEdit1 || watched == ui->AdvEdit2) && fight::dialogs::isEnterKey(k)) {
            platform::guarded([this] { okAction(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
