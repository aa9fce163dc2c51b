// The status dialog, driven through its window: picking predefined effects
// from the list, typing own ones, the number fields, the keys that act when
// released, OK and editing a stored effect.

#include "dialogtestsupport.h"
#include "fight/addstatus.h"
#include "fight/fighter.h"
#include "fight/statusentry.h"
#include "platform/dialogs.h"
#include "testsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

using namespace dialogtest;
using platform::dialogs::mrCancel;
using platform::dialogs::mrOk;

// gtest uses this to print a TStatus when a comparison fails. The fields appear in the same order
// as the arguments of status(), so a failure reads like a status(...) call.
void PrintTo(const TStatus &s, std::ostream *os)
{
    *os << '{' << s.name.toStdString() << ", " << s.aktionen << ", " << s.inimod << ", " << s.atmod << ", "
        << s.pamod << ", " << s.canfight << ", \"" << s.endmsg.toStdString() << "\", " << s.zfw << ", " << s.zfp
        << '}';
}

namespace {

// Takes the values in PrintTo's order: name, actions, INI, AT and PA modifiers, whether the
// fighter can fight, end message, ZfW and ZfP*.
TStatus status(const char *name, int aktionen, int ini, int at, int pa, bool canfight, const char *endmsg, int zfw,
               int zfp)
{
    return TStatus{.name = QString::fromUtf8(name),
                   .aktionen = aktionen,
                   .inimod = ini,
                   .atmod = at,
                   .pamod = pa,
                   .canfight = canfight,
                   .endmsg = QString::fromUtf8(endmsg),
                   .zfw = zfw,
                   .zfp = zfp};
}

// What no dialog would write: a record OK did not touch still reads so.
const TStatus kUntouched = status("unberührt", -5, 1, 2, 3, false, "nie", 9, 9);

// Each open builds a new dialog; assigning to the unique_ptr destroys the one from an earlier open
// in the same test.
class StatusDialog : public ::testing::Test {
protected:
    void open(const TStatus *edit = nullptr)
    {
        // The dialog writes into this copy, never into the caller's constant. A new status starts
        // as kUntouched, so any field written by OK shows up in the comparison.
        record = edit ? *edit : kUntouched;
        // -1 means not yet finished; the finished signal then stores mrOk or mrCancel.
        result = -1;
        dlg = std::make_unique<TfrmAddStatus>();
        // InitEdit fills the dialog from a stored status; Init starts an empty one.
        if (edit)
            dlg->InitEdit(&record);
        else
            dlg->Init(&record);
        QObject::connect(dlg.get(), &QDialog::finished, [this](int r) { result = r; });
        showActive(dlg.get());
    }
    template <class T = QLineEdit>
    T *child(const QString &name) const
    {
        // A missing control is reported with its name, and the null pointer is still returned.
        T *w = dlg->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QComboBox *combo() const { return child<QComboBox>(QStringLiteral("ComboBox1")); }
    QLineEdit *edit(int n) const { return child<QLineEdit>(QStringLiteral("Edit%1").arg(n)); }
    QSpinBox *spin(int n) const { return child<QSpinBox>(QStringLiteral("SpinEdit%1").arg(n)); }
    QCheckBox *check(int n) const { return child<QCheckBox>(QStringLiteral("CheckBox%1").arg(n)); }
    QPushButton *button(int n) const { return child<QPushButton>(QStringLiteral("BitBtn%1").arg(n)); }
    QLabel *label(int n) const { return child<QLabel>(QStringLiteral("Label%1").arg(n)); }
    QString focused() const
    {
        QWidget *f = dlg->focusWidget();
        // The edit inside a spin edit stands for it.
        if (f && qobject_cast<QAbstractSpinBox *>(f->parentWidget()))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }

    // Picks the line of the list with that name with the mouse, as the user
    // does.
    void pick(const char *name)
    {
        const int index = combo()->findText(QString::fromUtf8(name));
        ASSERT_GE(index, 0) << name;
        // Opens the popup and clicks the centre of the item's rectangle, so the choice goes
        // through the list view as a mouse click would.
        combo()->showPopup();
        QAbstractItemView *view = combo()->view();
        const QRect r = view->visualRect(view->model()->index(index, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        ASSERT_EQ(combo()->currentIndex(), index);
    }
    // Gives the field the focus and types over its text.
    void fill(QWidget *field, const QString &text)
    {
        clickAt(field);
        // The old text is selected first so that typing replaces it; for an empty text, Backspace
        // deletes the selection.
        if (auto *e = qobject_cast<QLineEdit *>(field))
            e->selectAll();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(field))
            s->selectAll();
        if (text.isEmpty())
            key(dlg.get(), Qt::Key_Backspace);
        else
            type(dlg.get(), text);
    }
    // The values as the dialog shows them.
    QString values() const
    {
        // Format: name | three spin values | fighting state. A fresh dialog, with an empty name,
        // reads " | 0 0 0 | kann kämpfen".
        return QStringLiteral("%1 | %2 %3 %4 | %5").arg(edit(1)->text()).arg(spin(1)->value()).arg(spin(2)->value())
            .arg(spin(3)->value()).arg(check(2)->isChecked() ? "kann kämpfen" : "kampfunfähig");
    }
    // Which of ZfW and ZfP* can be entered, labels and fields alike.
    QString spellFields() const
    {
        QString s;
        // A field counts only when its label and its edit are both enabled; the two EXPECT lines
        // also require that they agree.
        s += label(1)->isEnabled() && edit(2)->isEnabled() ? QStringLiteral("ZfW") : QString();
        s += label(2)->isEnabled() && edit(3)->isEnabled() ? QStringLiteral(" ZfP*") : QString();
        EXPECT_EQ(label(1)->isEnabled(), edit(2)->isEnabled());
        EXPECT_EQ(label(2)->isEnabled(), edit(3)->isEnabled());
        return s.trimmed();
    }

    std::unique_ptr<TfrmAddStatus> dlg;
    TStatus record;
    int result = -1;
};

TEST_F(StatusDialog, ListsTheEntriesWithNothingSelected)
{
    open();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Status hinzufügen"));
    QStringList names;
    for (const TStatusEntry &e : BuildStatusList())
        names << e.name;
    QStringList listed;
    for (int i = 0; i < combo()->count(); ++i)
        listed << combo()->itemText(i);
    EXPECT_EQ(listed, names);
    // 16 lines show at once, and no entry is picked on open.
    EXPECT_EQ(combo()->maxVisibleItems(), 16);
    EXPECT_EQ(combo()->currentIndex(), -1);
    EXPECT_EQ(combo()->currentText(), QString());
    EXPECT_EQ(focused(), QStringLiteral("ComboBox1"));
    EXPECT_EQ(spellFields(), QString());
    EXPECT_EQ(values(), QStringLiteral(" | 0 0 0 | kann kämpfen"));
    EXPECT_FALSE(check(1)->isChecked());
    EXPECT_FALSE(edit(4)->isEnabled());
    EXPECT_EQ(check(2)->toolTip(), QStringLiteral("Gibt an, ob der Kämpfer in diesem Status weiter kämpfen kann "));
    EXPECT_EQ(check(1)->toolTip(), QStringLiteral("Zeigt eine Nachricht an, wenn der Status abläuft "));
    EXPECT_EQ(check(2)->text(), QStringLiteral("Kann &kämpfen"));
    EXPECT_EQ(button(1)->text(), QStringLiteral("&OK"));
    EXPECT_EQ(button(2)->text(), QStringLiteral("Abbrechen"));
}

struct PickCase {
    // An empty stays means that OK must close the dialog and fill record.
    const char *entry;     // as listed
    const char *zfw, *zfp; // typed, "" for nothing
    const char *fields;    // spellFields
    const char *values;    // as shown
    // OK then closes with this record, or leaves the focus in `stays`.
    TStatus record;
    const char *stays;
};

std::ostream &operator<<(std::ostream &os, const PickCase &c)
{
    return os << c.entry << " W" << c.zfw << " P" << c.zfp;
}

class StatusPick : public StatusDialog, public ::testing::WithParamInterface<PickCase> {};

TEST_P(StatusPick, ComputesTheValuesAndOkFillsTheRecord)
{
    const PickCase &c = GetParam();
    open();
    pick(c.entry);
    EXPECT_EQ(spellFields(), QString::fromUtf8(c.fields));
    // An empty string starts with its terminator, so nothing is typed for it.
    if (*c.zfw)
        fill(edit(2), QString::fromLatin1(c.zfw));
    if (*c.zfp)
        fill(edit(3), QString::fromLatin1(c.zfp));
    EXPECT_EQ(values(), QString::fromUtf8(c.values));
    clickAt(button(1));
    // When stays is set, OK must not close: the focus moves to that field and the record is left
    // as kUntouched.
    if (*c.stays) {
        EXPECT_EQ(result, -1);
        EXPECT_EQ(focused(), QLatin1String(c.stays));
        EXPECT_EQ(record, kUntouched);
    } else {
        EXPECT_EQ(result, mrOk);
        EXPECT_EQ(record, c.record);
    }
}

// clang-format off
const PickCase kPicks[] = {
    {"Blitz dich find", "5", "7", "ZfW ZfP*", "3 | -5 -4 -3 | kann kämpfen", status("Blitz", 3, -5, -4, -3, true, "", 5, 7), ""},
    {"Dunkelheit", "", "3", "ZfP*", "200 | 0 -4 -5 | kann kämpfen", status("Dunkelheit", 200, 0, -4, -5, true, "", 0, 3), ""},
    // Without ZfP* the values show, but OK asks for it.
    {"Dunkelheit", "", "", "ZfP*", "200 | 0 -3 -4 | kann kämpfen", {}, "Edit3"},
    {"Karnifilo Raserei", "", "2", "ZfP*", "20 | 0 5 -5 | kann kämpfen", status("Karnifilo", 20, 0, 5, -5, true, "", 0, 2), ""},
    {"Paralysis starr wie Stein", "", "1", "ZfP*", "200 | 0 0 0 | kampfunfähig", status("Paralysis", 200, 0, 0, 0, false, "", 0, 1), ""},
    {"Am Boden", "", "", "", "2 | 0 0 0 | kann kämpfen", status("am Boden", 2, 0, 0, 0, true, "", 0, 0), ""},
    {"Umgefallen", "", "", "", "2 | 0 0 0 | kann kämpfen", status("am Boden", 2, 0, 0, 0, true, "", 0, 0), ""},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Entries, StatusPick, ::testing::ValuesIn(kPicks));

TEST_F(StatusDialog, CastingASpellAsksForItsDurationAndName)
{
    // Picking this entry opens no spell field. It marks the fighter as unable to fight, checks the
    // end message box and selects the placeholder, so the typed name replaces it.
    open();
    pick("Zauber sprechen");
    EXPECT_EQ(spellFields(), QString());
    EXPECT_EQ(values(), QStringLiteral(" | 0 0 0 | kampfunfähig"));
    EXPECT_TRUE(check(1)->isChecked());
    EXPECT_TRUE(edit(4)->isEnabled());
    EXPECT_EQ(edit(4)->text(), QStringLiteral("Zauber <zaubername> fertig gezaubert!"));
    EXPECT_EQ(edit(4)->selectedText(), QStringLiteral("<zaubername>"));
    EXPECT_EQ(focused(), QStringLiteral("Edit4"));
    type(dlg.get(), QStringLiteral("Ignifaxius"));
    clickAt(button(1));
    EXPECT_EQ(result, -1);
    // The name is filled in but the action count is empty, so OK moves the focus to Edit1 instead
    // of closing; after "4", OK closes.
    EXPECT_EQ(focused(), QStringLiteral("Edit1"));
    type(dlg.get(), QStringLiteral("4"));
    clickAt(button(1));
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(record, status("Zaubern", 4, 0, 0, 0, false, "Zauber Ignifaxius fertig gezaubert!", 0, 0));
}

TEST_F(StatusDialog, AnOwnEffectKeepsItsNameAndValues)
{
    open();
    // The combo box has the focus on open, so the typed text becomes its own name.
    type(dlg.get(), QStringLiteral("Gift"));
    EXPECT_EQ(spellFields(), QString());
    // Right moves on past the closed spell fields; the spin edits take a
    // typed value.
    key(dlg.get(), Qt::Key_Right);
    EXPECT_EQ(focused(), QStringLiteral("Edit1"));
    type(dlg.get(), QStringLiteral("12"));
    key(dlg.get(), Qt::Key_Right);
    key(dlg.get(), Qt::Key_Right);
    EXPECT_EQ(focused(), QStringLiteral("SpinEdit2"));
    type(dlg.get(), QStringLiteral("-2"));
    clickAt(check(1));
    EXPECT_TRUE(edit(4)->isEnabled());
    clickAt(edit(4));
    type(dlg.get(), QStringLiteral("Gift wirkt nicht mehr"));
    key(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(record, status("Gift", 12, 0, -2, 0, true, "Gift wirkt nicht mehr", 0, 0));
}

TEST_F(StatusDialog, TypingNeverCompletesSelectsOrInserts)
{
    open();
    pick("Dunkelheit");
    fill(edit(3), QStringLiteral("3"));
    // The name typed out in full is still an own effect, even after the
    // field is left.
    clickAt(combo());
    combo()->lineEdit()->selectAll();
    type(dlg.get(), QStringLiteral("Dunkelheit"));
    EXPECT_EQ(combo()->currentIndex(), -1);
    EXPECT_EQ(spellFields(), QString());
    EXPECT_EQ(edit(3)->text(), QString());
    key(dlg.get(), Qt::Key_Return); // moves on, inserts nothing
    EXPECT_EQ(focused(), QStringLiteral("Edit1"));
    // Still the 16 listed entries: Return added nothing.
    EXPECT_EQ(combo()->count(), 16);
    EXPECT_EQ(combo()->currentIndex(), -1);
    EXPECT_EQ(combo()->currentText(), QStringLiteral("Dunkelheit"));
    EXPECT_EQ(values(), QStringLiteral("200 | 0 -4 -5 | kann kämpfen"));
    clickAt(button(1));
    EXPECT_EQ(record, status("Dunkelheit", 200, 0, -4, -5, true, "", 0, 0));

    // Nor when nothing was picked before; a beginning is not completed.
    for (const QString &typed : {QStringLiteral("Zwingtanz"), QStringLiteral("Dun")}) {
        // Each pass opens a fresh dialog; "Dun" is only the beginning of "Dunkelheit" and stays as
        // typed.
        open();
        type(dlg.get(), typed);
        key(dlg.get(), Qt::Key_Right);
        EXPECT_EQ(focused(), QStringLiteral("Edit1"));
        EXPECT_EQ(combo()->currentText(), typed);
        EXPECT_EQ(combo()->currentIndex(), -1);
        EXPECT_EQ(spellFields(), QString());
    }
}

TEST_F(StatusDialog, OkAsksForTheRequiredFieldsInOrder)
{
    // OK asks for ZfW, then ZfP*, then the actions in Edit1, then the end message in Edit4; the
    // second part shows that the name is checked after the actions.
    open();
    pick("Blitz dich find");
    clickAt(check(1));
    const auto asks = [this](const char *field) {
        clickAt(button(1));
        EXPECT_EQ(focused(), QLatin1String(field));
        EXPECT_EQ(result, -1);
    };
    asks("Edit2");
    fill(edit(2), QStringLiteral("1"));
    asks("Edit3");
    fill(edit(3), QStringLiteral("1"));
    fill(edit(1), QString());
    asks("Edit1");
    fill(edit(1), QStringLiteral("1"));
    asks("Edit4");
    EXPECT_EQ(record, kUntouched);

    // An empty name comes last.
    open();
    fill(edit(1), QStringLiteral("3"));
    asks("ComboBox1");
    EXPECT_EQ(record, kUntouched);
}

TEST_F(StatusDialog, NumberFieldsTakeDigitsOnly)
{
    open();
    pick("Blitz dich find"); // opens ZfW and ZfP*
    // The actions last: a change of ZfW or ZfP* computes them anew.
    for (int n : {2, 3, 1}) {
        QLineEdit *e = edit(n);
        fill(e, QStringLiteral("a1-b2+"));
        // From "a1-b2+" only the digits stay, giving "12"; Backspace then leaves "1".
        EXPECT_EQ(e->text(), QStringLiteral("12")) << n;
        key(dlg.get(), Qt::Key_Backspace);
        EXPECT_EQ(e->text(), QStringLiteral("1")) << n;
        EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight) << n;
    }
}

TEST_F(StatusDialog, TooManyDigitsAreNamedAndLeaveTheRecord)
{
    // Catches the message box, so the test can read its text instead of a modal box blocking the
    // test.
    platform::dialogs::ScopedDialogRecorder messages;
    open();
    type(dlg.get(), QStringLiteral("Eigen"));
    fill(edit(1), QStringLiteral("99999999999"));
    clickAt(button(1));
    ASSERT_EQ(messages.requests.size(), 1);
    // Eleven digits are more than an int holds, so the value is rejected with this message and the
    // focus goes back to Edit1.
    EXPECT_EQ(messages.requests[0].text, QStringLiteral("'99999999999' ist kein gültiger Integerwert."));
    EXPECT_EQ(focused(), QStringLiteral("Edit1"));
    EXPECT_EQ(result, -1);
    EXPECT_EQ(record, kUntouched);
}

TEST_F(StatusDialog, KeysActWhenReleased)
{
    // Enter in a spin edit confirms; only its release acts.
    open();
    type(dlg.get(), QStringLiteral("X"));
    fill(edit(1), QStringLiteral("1"));
    fill(spin(2), QStringLiteral("3"));
    // The press alone does not close the dialog; the release does.
    keyDown(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, -1);
    keyUp(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(record, status("X", 1, 0, 3, 0, true, "", 0, 0));

    // Enter in the combo box moves on; Left and Right walk the controls;
    // Escape cancels; a release whose press went elsewhere does nothing.
    open();
    type(dlg.get(), QStringLiteral("Y"));
    key(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(focused(), QStringLiteral("Edit1"));
    key(dlg.get(), Qt::Key_Left);
    EXPECT_EQ(focused(), QStringLiteral("ComboBox1"));
    key(dlg.get(), Qt::Key_Right);
    key(dlg.get(), Qt::Key_Right);
    EXPECT_EQ(focused(), QStringLiteral("SpinEdit1"));
    // These releases have no press in this dialog, so neither cancels nor confirms.
    keyUp(dlg.get(), Qt::Key_Escape);
    keyUp(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, -1);
    key(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(record, kUntouched);

    // A focused button takes Enter as its own click.
    open();
    type(dlg.get(), QStringLiteral("Z"));
    fill(edit(1), QStringLiteral("1"));
    // With the Abbrechen button focused, Return clicks it and cancels rather than confirming.
    button(2)->setFocus();
    key(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(record, kUntouched);
}

TEST_F(StatusDialog, EditingShowsTheStoredValues)
{
    const TStatus lying = status("am Boden", 1, 2, -1, 0, false, "Steht auf", 0, 0);
    open(&lying);
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Status \"am Boden\" bearbeiten"));
    // The stored "am Boden" selects entry 0, listed as "Am Boden", while the values come from the
    // stored status, not from the entry.
    EXPECT_EQ(combo()->currentIndex(), 0);
    EXPECT_EQ(combo()->currentText(), QStringLiteral("Am Boden"));
    EXPECT_EQ(values(), QStringLiteral("1 | 2 -1 0 | kampfunfähig"));
    EXPECT_TRUE(check(1)->isChecked());
    EXPECT_TRUE(edit(4)->isEnabled());
    EXPECT_EQ(edit(4)->text(), QStringLiteral("Steht auf"));
    EXPECT_EQ(focused(), QStringLiteral("Edit1"));
    key(dlg.get(), Qt::Key_Return);
    EXPECT_EQ(result, mrOk);
    EXPECT_EQ(record, lying);

    // The stored count wins over the computed one until ZfP* changes.
    const TStatus blitz = status("Blitz", 1, -5, -4, -3, true, "", 5, 7);
    open(&blitz);
    EXPECT_EQ(combo()->currentText(), QStringLiteral("Blitz dich find"));
    EXPECT_EQ(edit(2)->text(), QStringLiteral("5"));
    EXPECT_EQ(edit(3)->text(), QStringLiteral("7"));
    EXPECT_EQ(values(), QStringLiteral("1 | -5 -4 -3 | kann kämpfen"));
    EXPECT_FALSE(edit(4)->isEnabled());
    // Changing ZfP* to 9 computes the values again: 3 actions and -5 -5 -4, in place of the stored
    // 1.
    fill(edit(3), QStringLiteral("9"));
    EXPECT_EQ(values(), QStringLiteral("3 | -5 -5 -4 | kann kämpfen"));
    key(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(result, mrCancel);
    // Escape leaves the record exactly as it was handed in.
    EXPECT_EQ(record, blitz);

    // An own effect: its name, nothing selected.
    const TStatus own = status("Gift", 3, 0, -1, 0, true, "", 0, 0);
    open(&own);
    EXPECT_EQ(combo()->currentIndex(), -1);
    EXPECT_EQ(combo()->currentText(), QStringLiteral("Gift"));
    EXPECT_EQ(spellFields(), QString());
    clickAt(button(1));
    EXPECT_EQ(record, own);
}

// The panel's status commands with the program's dialog.
TEST_F(StatusDialog, ThePanelAddsAndEditsThroughTheDialog)
{
    TFighter f;
    QStringList events;
    // Applies the change to the model, compares the internal data before and after, logs "edit" or
    // "same" and returns whether anything changed.
    f.onEdit = [&](TFighter *, const fight::CombatantChange &change) {
        const TFighterInternalData before = f.CreateInternalData();
        change(f.model(), fight::Step{});
        const bool changed = !(f.CreateInternalData() == before);
        events << (changed ? QStringLiteral("edit") : QStringLiteral("same"));
        f.RefreshAllLabels();
        return changed;
    };
    // One step for each modal dialog, in the order they open: the first adds Karnifilo with ZfP*
    // 2, the second checks the edit title and cancels.
    ModalSteps steps({
        [](QDialog *d) {
            auto *c = d->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
            c->showPopup();
            QAbstractItemView *view = c->view();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                              view->visualRect(view->model()->index(c->findText(QStringLiteral("Karnifilo Raserei")), 0)).center());
            clickAt(d->findChild<QLineEdit *>(QStringLiteral("Edit3")));
            type(d, QStringLiteral("2"));
            clickAt(d->findChild<QPushButton *>(QStringLiteral("BitBtn1")));
        },
        [](QDialog *d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Status \"Karnifilo\" bearbeiten"));
            key(d, Qt::Key_Escape);
        },
    });
    f.addStatusCommand();
    ASSERT_EQ(f.statusList().size(), 1u);
    EXPECT_EQ(f.statusList()[0], status("Karnifilo", 20, 0, 5, -5, true, "", 0, 2));
    // The attack value shows the status's AT modifier of 5.
    EXPECT_EQ(f.actAT(), 5);
    f.editStatusCommand(0);
    // Adding changed the fighter; the cancelled edit did not.
    EXPECT_EQ(events, (QStringList{"edit", "same"}));
}

} // namespace
