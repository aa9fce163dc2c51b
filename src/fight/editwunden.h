#pragma once

// The wound count dialog ("Wunden"): the counts of the seven body zones as
// numbers to change, and a "+" that asks for one more wound instead.
// Enter (or a double click on the background) writes the counts into the
// combatant's wounds and closes with No (7); a field left empty, or a count
// above 255, gets the focus instead. Escape closes with No without writing;
// "+" (the button or the key) closes with Yes (6) without writing, and the
// panel then opens the wound zone dialog. Up and Down move between the
// fields.

#include <QDialog>
#include <QPoint>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace fight {
class Combatant;
}

class TfrmEditWunden : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditWunden(QWidget *owner = nullptr);

    // Fills the fields from the combatant's wounds and puts the dialog's
    // top-left corner at the screen point p.
    void init(fight::Combatant *f, QPoint p);

    // The close box: Cancel (2), nothing written.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    // The form's key handler, shared by the form, the fields and the button;
    // true when the key was used.
    bool FormKeyDown(int key);
    void accept() override;
    void writeCounts();

    std::array<QLineEdit *, 8> edits{}; // zones 1 to 7
    std::array<QLabel *, 8> labels{};
    QPushButton *btn = nullptr;
    fight::Combatant *fighter = nullptr;
};
