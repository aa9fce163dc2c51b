#pragma once

// The status dialog ("Status hinzufügen"): the user picks one of the 16
// predefined status effects, whose duration and modifiers follow from the
// entered spell values ZfW and ZfP*, or types an own one; adjusts the values
// and confirms. OK fills the caller's record and closes with 1; Cancel and
// Escape close with 2 and leave it alone.
//
// Keys, acting when released: Left and Right move to the previous and next
// control, Escape cancels, Enter in the combo box moves on and anywhere else
// acts as OK. A focused button takes Enter as its own click. The number
// fields take digits only. The combo box never completes a typed name:
// typing makes an own effect.

#include "fight/dialogsupport.h"
#include "fight/fightertypes.h"
#include "fight/statusentry.h"

#include <QDialog>
#include <memory>
#include <vector>

namespace Ui {
class TfrmAddStatus;
}

class TfrmAddStatus : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddStatus(QWidget *owner = nullptr);
    ~TfrmAddStatus() override;

    // Prepares the dialog to make a new effect into ps: the entries listed,
    // none selected.
    void Init(PStatus ps);
    // Prepares the dialog to edit the effect ps: its entry selected (the
    // first whose short name is its name), then its stored values shown,
    // which win over what the entry computes.
    void InitEdit(PStatus ps);

    // The close box: Cancel (2).
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // The selected entry, or null for an own effect.
    const TStatusEntry *selectedEntry() const;
    void ComboBox1Change();
    // Typing in the combo box makes an own effect: nothing stays selected.
    void comboTextEdited(const QString &text);
    // The entry's values for the entered ZfW and ZfP*.
    void CalcStatus();
    void CheckBox1Click();
    void OkClick();
    void AbbrechenClick();
    // The key release handler of every input control and both buttons;
    // true when the key was used.
    bool AnyKeyUp(QObject *sender, const QKeyEvent *e);
    bool isComboBox(const QObject *o) const;

    std::unique_ptr<Ui::TfrmAddStatus> ui;
    std::vector<TStatusEntry> m_entries;
    PStatus status = nullptr;
    fight::dialogs::ReleasedKeys m_keys;
};
