#pragma once

// The extra-action dialog ("Aktion hinzufügen"): asks for a number n and
// gives its caller the INI modifier -n of a further action. OK (the button,
// or Enter released in the field) with an empty field does nothing;
// otherwise the caller's int becomes -n and the dialog closes with OK (1).
// Cancel (the button, or Escape released) closes with Cancel (2) and leaves
// the int alone. The caller places the dialog.

#include <QDialog>
#include <memory>

#include "fight/dialogsupport.h"

namespace Ui {
class TfrmFighterAddAction;
}

class TfrmFighterAddAction : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFighterAddAction(QWidget *owner = nullptr);
    ~TfrmFighterAddAction() override;

    // The caller's int that receives the modifier.
    int *pTarget = nullptr;

    // The close box: Cancel (2).
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void BitBtn1Click();

    std::unique_ptr<Ui::TfrmFighterAddAction> ui;
    fight::dialogs::ReleasedKeys m_keys;
};
