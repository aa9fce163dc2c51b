/*
 * A dialog that makes or edits one status effect. Init or InitEdit fills the combo box from
 * BuildStatusList and keeps the caller's record. Picking an entry turns the ZfW and ZfP* fields on
 * or off, and every change to them runs CalcStatus, which fills the duration, the modifiers and
 * the fight flag. OkClick checks the fields and reads the numbers, and only then writes the
 * record. The event filter sends every key press of the controls through m_keys and every release
 * to AnyKeyUp, so Enter and Escape act when the key comes up.
 */
#include "fight/addstatus.h"

#include "platform/dialogs.h"
#include "platform/errors.h"
#include "ui_addstatus.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

using platform::dialogs::mrCancel;
using platform::dialogs::mrOk;

TfrmAddStatus::TfrmAddStatus(QWidget *owner)
    : QDialog(owner),
      ui(std::make_unique<Ui::TfrmAddStatus>())
{
    ui->setupUi(this);
    // A tool window with only a title and a close box, held at the size the form was designed
    // with.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(size());
    ui->BitBtn1->setIcon(fight::dialogs::okGlyph());
    ui->BitBtn2->setIcon(fight::dialogs::cancelGlyph());
    for (TSpinEdit *s : {ui->SpinEdit1, ui->SpinEdit2, ui->SpinEdit3})
        s->setLimits(0, 0);
    // The three number fields take digits only, so a number there can fail to read only when it
    // has too many digits.
    for (QLineEdit *e : {ui->Edit1, ui->Edit2, ui->Edit3})
        fight::dialogs::digitsOnly(e);

    // The names in the list are the only choices: Qt's editable combo box
    // would complete a typed name, insert it on Enter, or select the item of
    // that name when the field is left; none of that happens here.
    TComboBox *combo = ui->ComboBox1;
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // Leaving the field would otherwise make Qt select an item whose text matches what was typed.
    disconnect(combo->lineEdit(), &QLineEdit::editingFinished, combo, nullptr);
    // Every handler reports what it raises itself (platform::guardedSlot):
    // nothing unwinds through Qt's frames.
    combo->OnChange = platform::guardedSlot([this] { ComboBox1Change(); });
    // textEdited fires only when the user types, not on setEditText or setText, so InitEdit's own
    // text changes never turn a selected entry into an own effect.
    connect(combo->lineEdit(), &QLineEdit::textEdited, this,
            platform::guardedSlot([this](const QString &text) { comboTextEdited(text); }));

    // textChanged also fires on clear() and setText(), so ComboBox1Change and InitEdit run
    // CalcStatus each time they change these fields.
    connect(ui->Edit2, &QLineEdit::textChanged, this, platform::guardedSlot([this] { CalcStatus(); }));
    connect(ui->Edit3, &QLineEdit::textChanged, this, platform::guardedSlot([this] { CalcStatus(); }));
    connect(ui->CheckBox1, &QCheckBox::toggled, this, platform::guardedSlot([this] { CheckBox1Click(); }));
    connect(ui->BitBtn1, &QPushButton::clicked, this, platform::guardedSlot([this] { OkClick(); }));
    connect(ui->BitBtn2, &QPushButton::clicked, this, platform::guardedSlot([this] { AbbrechenClick(); }));

    // Every input control and both buttons, with the edits inside the
    // combo box and the spin edits, which hold the focus for them.
    const QList<QWidget *> controls = {ui->ComboBox1, ui->Edit2,     ui->Edit3,     ui->Edit1,
                                       ui->SpinEdit1, ui->SpinEdit2, ui->SpinEdit3, ui->CheckBox2,
                                       ui->CheckBox1, ui->Edit4,     ui->BitBtn1,   ui->BitBtn2};
    for (QWidget *w : controls) {
        w->installEventFilter(this);
        // Keys go to the focused line edit inside the combo box or spin edit, not to the outer
        // widget, so the filter must sit on the inner edit as well.
        for (QLineEdit *inner : w->findChildren<QLineEdit *>())
            inner->installEventFilter(this);
    }
}

// Defined here, where Ui::TfrmAddStatus is a complete type, because the unique_ptr must be able to
// destroy it.
TfrmAddStatus::~TfrmAddStatus() = default;

void TfrmAddStatus::Init(PStatus ps)
{
    status = ps;
    m_entries = BuildStatusList();
    {
        // Refills the box with its signals blocked, so no change handler runs for each item;
        // ComboBox1Change runs once afterwards.
        const QSignalBlocker block(ui->ComboBox1);
        ui->ComboBox1->clear();
        for (int i = 0; i < int(m_entries.size()); ++i)
            ui->ComboBox1->addItem(m_entries[size_t(i)].name, i);
        // No selection and empty text: the dialog starts as an own effect with no name, which OK
        // will not accept.
        ui->ComboBox1->setCurrentIndex(-1);
        ui->ComboBox1->setEditText(QString());
    }
    CheckBox1Click();
    ComboBox1Change();
}

void TfrmAddStatus::InitEdit(PStatus ps)
{
    Init(ps);
    if (!ps)
        return;
    {
        const QSignalBlocker block(ui->ComboBox1);
        // Selecting an item puts that item's listed name in the field. The stored name set here
        // stays only when no entry's short name matches.
        ui->ComboBox1->setEditText(ps->name);
        for (int i = 0; i < int(m_entries.size()); ++i) {
            if (m_entries[size_t(i)].shortname == ps->name) {
                ui->ComboBox1->setCurrentIndex(i);
                break;
            }
        }
    }
    // Clears ZfW and ZfP* and computes the entry's default values. The stored values are written
    // after this so that they win.
    ComboBox1Change();
    // Each of these two setText calls runs CalcStatus, which overwrites Edit1, the spin edits and
    // CheckBox2. Those are therefore set only after both calls.
    ui->Edit2->setText(QString::number(ps->zfw));
    ui->Edit3->setText(QString::number(ps->zfp));
    ui->Edit1->setText(QString::number(ps->aktionen));
    ui->SpinEdit1->setValue(ps->inimod);
    ui->SpinEdit2->setValue(ps->atmod);
    ui->SpinEdit3->setValue(ps->pamod);
    ui->CheckBox2->setChecked(ps->canfight);
    ui->CheckBox1->setChecked(!ps->endmsg.isEmpty());
    ui->Edit4->setText(ps->endmsg);
    // Runs again because setChecked emits toggled only on a change, and ComboBox1Change may have
    // enabled Edit4 while the box stays as it was.
    CheckBox1Click();
    setWindowTitle(QStringLiteral("Status \"%1\" bearbeiten").arg(ps->name));
}

const TStatusEntry *TfrmAddStatus::selectedEntry() const
{
    const int i = ui->ComboBox1->currentIndex();
    if (i < 0)
        return nullptr;
    // The entry comes from the item data and is checked against the list's range; a typed own
    // effect has index -1.
    const int entry = ui->ComboBox1->itemData(i).toInt();
    return entry >= 0 && entry < int(m_entries.size()) ? &m_entries[size_t(entry)] : nullptr;
}

void TfrmAddStatus::comboTextEdited(const QString &text)
{
    TComboBox *combo = ui->ComboBox1;
    if (combo->currentIndex() >= 0) {
        QLineEdit *edit = combo->lineEdit();
        const int cursor = edit->cursorPosition();
        const QSignalBlocker block(combo);
        // On an editable combo box, clearing the index also clears the text. The typed text and
        // cursor are put back, with signals blocked so that ComboBox1Change runs only once, below.
        combo->setCurrentIndex(-1);
        edit->setText(text);
        edit->setCursorPosition(cursor);
    }
    ComboBox1Change();
}

void TfrmAddStatus::ComboBox1Change()
{
    const TStatusEntry *entry = selectedEntry();
    bool zfw = false;
    bool zfp = false;
    if (entry) {
        zfw = entry->needZfW();
        zfp = entry->needZfP();
        ui->Label1->setEnabled(zfw);
        ui->Label2->setEnabled(zfp);
        ui->Edit2->clear();
        ui->Edit3->clear();
        // Both fields are empty here, so this computes with ZfW 0 and ZfP* 0.
        CalcStatus();
        // For such an entry the computed duration is cleared again, so the user has to type it; OK
        // refuses an empty duration.
        if (entry->entersAktionen())
            ui->Edit1->clear();
        if (!entry->msgText.isEmpty()) {
            ui->CheckBox1->setChecked(true);
            ui->Edit4->setEnabled(true);
            ui->Edit4->setText(entry->msgText);
            // The entry's message is shown with part of it selected, so the user can type over
            // that part.
            ui->Edit4->setFocus(Qt::OtherFocusReason);
            ui->Edit4->setSelection(entry->msgSelStart, entry->msgSelEnd);
        }
    } else {
        ui->Label1->setEnabled(false);
        ui->Label2->setEnabled(false);
        ui->Edit2->clear();
        ui->Edit3->clear();
    }
    // A disabled field is left out of OK's required-field check.
    ui->Edit2->setEnabled(zfw);
    ui->Edit3->setEnabled(zfp);
}

// A field whose number cannot be read (too many digits) leaves the values
// as they are; OK then names it.
void TfrmAddStatus::CalcStatus()
{
    const TStatusEntry *entry = selectedEntry();
    if (!entry)
        return;
    int zfw = 0;
    int zfp = 0;
    // An empty field counts as 0; for example, ZfW "12" with ZfP* empty computes with 12 and 0.
    if (!ui->Edit2->text().isEmpty() && !platform::tryStrToInt(ui->Edit2->text(), zfw))
        return;
    if (!ui->Edit3->text().isEmpty() && !platform::tryStrToInt(ui->Edit3->text(), zfp))
        return;
    const fight::StatusValues v = fight::CalcStatus(*entry, zfw, zfp);
    ui->Edit1->setText(QString::number(v.aktionen));
    ui->SpinEdit1->setValue(v.inimod);
    ui->SpinEdit2->setValue(v.atmod);
    ui->SpinEdit3->setValue(v.pamod);
    ui->CheckBox2->setChecked(v.canfight);
}

void TfrmAddStatus::CheckBox1Click()
{
    ui->Edit4->setEnabled(ui->CheckBox1->isChecked());
}

void TfrmAddStatus::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore. Only a show from the
    // program places the focus.
    if (e->spontaneous())
        return;
    platform::guarded([this] {
        // Edit1 already holds a duration in the edit case, or when the entry computed one.
        if (!ui->Edit1->text().isEmpty())
            ui->Edit1->setFocus(Qt::OtherFocusReason);
        else
            ui->ComboBox1->setFocus(Qt::OtherFocusReason);
    });
}

// The required fields in order; then every number is read before the record
// changes, so an unreadable one leaves the record as it was.
void TfrmAddStatus::OkClick()
{
    // The checks run in this order, and the first empty required field gets the focus instead of
    // closing.
    if (ui->Edit2->isEnabled() && ui->Edit2->text().isEmpty())
        return ui->Edit2->setFocus(Qt::OtherFocusReason);
    if (ui->Edit3->isEnabled() && ui->Edit3->text().isEmpty())
        return ui->Edit3->setFocus(Qt::OtherFocusReason);
    if (ui->Edit1->text().isEmpty())
        return ui->Edit1->setFocus(Qt::OtherFocusReason);
    if (ui->Edit4->isEnabled() && ui->Edit4->text().isEmpty())
        return ui->Edit4->setFocus(Qt::OtherFocusReason);
    if (ui->ComboBox1->currentText().isEmpty())
        return ui->ComboBox1->setFocus(Qt::OtherFocusReason);
    int aktionen = 0;
    int zfw = 0;
    int zfp = 0;
    if (!fight::dialogs::readNumber(ui->Edit1, aktionen))
        return;
    if (!ui->Edit2->text().isEmpty() && !fight::dialogs::readNumber(ui->Edit2, zfw))
        return;
    if (!ui->Edit3->text().isEmpty() && !fight::dialogs::readNumber(ui->Edit3, zfp))
        return;
    const TStatusEntry *entry = selectedEntry();
    // A chosen entry gives its effect name; otherwise the typed text becomes the name.
    TStatus s = makeStatus(entry ? entry->effectName() : ui->ComboBox1->currentText(), aktionen);
    s.inimod = ui->SpinEdit1->value();
    s.atmod = ui->SpinEdit2->value();
    s.pamod = ui->SpinEdit3->value();
    s.canfight = ui->CheckBox2->isChecked();
    // The end message is kept only while its box is checked; otherwise it is stored as empty.
    s.endmsg = ui->CheckBox1->isChecked() ? ui->Edit4->text() : QString();
    s.zfw = zfw;
    s.zfp = zfp;
    // Without a record, the dialog still closes with OK but writes nothing.
    if (status)
        *status = s;
    done(mrOk);
}

void TfrmAddStatus::AbbrechenClick()
{
    done(mrCancel);
}

void TfrmAddStatus::reject()
{
    platform::guarded([this] { AbbrechenClick(); });
}

bool TfrmAddStatus::isComboBox(const QObject *o) const
{
    // The filter sees both the combo box and its inner line edit, so either one counts as the
    // combo box.
    return o == ui->ComboBox1 || o == ui->ComboBox1->lineEdit();
}

bool TfrmAddStatus::AnyKeyUp(QObject *sender, const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Left:
        // Left and Right move the focus on every release and report the key as used.
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return true;
    default:
        break;
    }
    // Any other key is handled here only when m_keys reports it as a release of a tracked press;
    // otherwise it passes on.
    if (!m_keys.released(e))
        return false;
    if (e->key() == Qt::Key_Escape)
        AbbrechenClick();
    else if (isComboBox(sender))
        focusNextPrevChild(true);
    else
        OkClick();
    return true;
}

// Enter and Escape act when released, never on the press.
void TfrmAddStatus::keyPressEvent(QKeyEvent *e)
{
    // QDialog's own handler would react to Enter and Escape on the press, so a press taken by
    // m_keys never reaches it.
    if (!m_keys.pressed(e))
        QDialog::keyPressEvent(e);
}

void TfrmAddStatus::keyReleaseEvent(QKeyEvent *e)
{
    if (m_keys.released(e) && e->key() == Qt::Key_Escape)
        platform::guarded([this] { AbbrechenClick(); });
    else
        QDialog::keyReleaseEvent(e);
}

bool TfrmAddStatus::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // A focused button takes Enter as its click.
        if (qobject_cast<QPushButton *>(watched) && fight::dialogs::isEnterKey(k))
            return false;
        // True swallows the press, so the control does not act on it.
        return m_keys.pressed(k);
    }
    if (e->type() == QEvent::KeyRelease)
        return platform::guarded([&] { return AnyKeyUp(watched, static_cast<QKeyEvent *>(e)); }, true);
    return QDialog::eventFilter(watched, e);
}
