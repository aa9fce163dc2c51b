#pragma once

// The wound zone dialog ("Zone wählen"): the user picks the body zone that
// takes one or more new wounds of a combatant and enters the dice the rules
// demand for it (an INI loss for the head, extra damage points for the head,
// chest and belly). OK raises the zone's count, lowers the combatant's IniMod
// by the INI roll and deals the SP roll without further wounds, and closes
// with OK (1); "&0: Keine" closes with No (7) and changes nothing; Cancel
// and Escape close with Cancel (2).
//
// Keys of the zone list (and of the OK button): 0 to 7 pick that button and
// move on; Space moves on (to the INI roll when it is shown, else to the SP
// roll, else to OK); Enter moves to a shown roll, else acts as OK. Enter in
// a roll acts as OK.

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class TBlButtonItem;

namespace fight {
class Combatant;
}

namespace Ui {
class TfrmWunden;
}

class TfrmWunden : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWunden(QWidget *owner = nullptr);
    ~TfrmWunden() override;

    // Prepares the dialog for wunden new wounds of the combatant: the caption,
    // and per zone its current count and the penalties of the new wounds.
    void Init(fight::Combatant *fighter, int wunden);

    // The close box and Escape: Cancel (2).
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void FormCreate();
    // Shows the roll rows the chosen zone calls for.
    void selectWunde(TBlButtonItem *button);
    // The keys of the zone list and the OK button; key becomes 0 when used.
    void listKeyDown(int &key);
    void focusStep();
    void okAction();
    bool iniShown() const;
    bool spShown() const;
    // Centres both labels of a row on its button.
    void placeRowLabels(int row, int countHeight, int effectHeight);

    std::unique_ptr<Ui::TfrmWunden> ui;
    fight::Combatant *fFighter = nullptr;
    int fwcount = 0;
    // Per button row: the zone's current count and the new wounds' penalties.
    std::array<std::array<QLabel *, 2>, 8> lblWunden{};
    // OK has placed the wounds; a second OK does nothing.
    bool m_placed = false;
};
