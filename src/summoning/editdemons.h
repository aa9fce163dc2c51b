#pragma once

// The demon editor ("Dämonen bearbeiten"): the user creates, changes,
// deletes and restores the demons of the database on working copies. OK
// applies them to the database and saves the per-user file (result 1);
// Cancel, Escape and the close box drop them (result 2), leaving the
// database as it was.
//
// The caller fills ListBox2 with the names of the services to offer before
// it shows the dialog. The dialog is a window of its own, so the invocation
// tab's arrow-key hook leaves its keys alone: the arrows walk its lists.

#include "summoning/demonedits.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <vector>

class TDemon;

namespace Ui {
class TfrmEditDemons;
}

class TfrmEditDemons : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditDemons(QWidget *owner = nullptr);
    ~TfrmEditDemons() override;

    // The close box and Escape: Cancel (2).
    void reject() override;

    // The demon shown in the fields, or null.
    TDemon *currentDemon() const { return demon; }
    // Whether the service entry of ListBox2 is ticked for the shown demon.
    bool serviceTicked(int row) const
    {
        return row >= 0 && row < int(diensteSelected.size()) && diensteSelected[size_t(row)];
    }
    // Where the database's demon of that index stands: once OK has applied
    // the changes its index now (its entry may be another object), or -1
    // when it was deleted; until then, and after Cancel, the same index.
    int indexAfterwards(int index) const;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void FormCreate();
    // Spreads the services over as many columns (two at least) as they need
    // to stand in the list's height.
    void fitServiceColumns();
    // Makes the working copies of the database's demons.
    void FormShow();
    void refreshDemonList();
    // Shows the selected copy in the fields.
    void listboxSelect();
    bool ListBox1KeyDown(int key);
    bool ListBox2KeyDown(int key);
    void ListBox2MouseUp(QPoint pos);
    // False when the name is refused.
    bool exitName();
    void exitTitle();
    void ComboBox1Exit();
    void hornedChange();
    void hornsChange();
    void ChangeBSHS();
    void aspChange();
    void ChangeRudel();
    void newDemon();
    void deleteDemon();
    void restoreDemon();
    void saveDemons();
    void BitBtn2Click();
    void applyServiceSelection();
    void toggleService(int row);
    // The horns field follows the check box (enabled only on its click),
    // holds at least 1 while enabled and 0 while disabled, and gives the
    // current demon its horns.
    void hornsRule(bool fromClick);
    // The exit handler of the field that holds the focus, so that a value
    // typed just before OK is kept; false when it refused the value.
    bool leaveFocusedField();
    bool runExitHandler(QObject *field);
    QStringList shownNames() const;
    TDemon *selectedCopy() const;

    std::unique_ptr<Ui::TfrmEditDemons> ui;
    std::unique_ptr<summoning::DemonWorkingCopies> list;
    std::vector<bool> diensteSelected;
    TDemon *demon = nullptr;
    // The copies behind the entries of ListBox1.
    std::vector<TDemon *> m_rows;
    bool m_shown = false;
    // Where OK put the database's demons (DemonWorkingCopies::apply).
    std::optional<std::vector<int>> m_movedTo;
};

// Opens the demon editor over parent with these services to offer, as the
// invocation tab's button does; returns the dialog's result. chosen, when
// given, is the database index of the caller's chosen demon (or -1): the
// editor sets it to where that demon stands afterwards, -1 when deleted.
int editDemons(QWidget *parent, const QStringList &serviceNames, int *chosen = nullptr);
