#pragma once

#include <QLineEdit>
#include <QList>

// A one-line edit of fixed digit positions between fixed characters, as
// the masks "999\999", "99:99" and "99 (99)" describe: the text always has
// the mask's length, typed digits overwrite the digit at the cursor (which
// shows as a one-character selection) and move on past the fixed
// characters, Backspace and Delete put a 0 in place of a digit, and every
// other character is dropped. With signed groups a minus sign may stand in
// the first place of each group of digits. Paste fills digits from the
// cursor on; cut, undo and drag are off.
//
// The mask is given in the edit-mask notation of Windows: "!" (leading
// blanks), "9" or "0" a digit, "\x" the fixed character x, any other
// character fixed; after ";" the literal-keeping flag and the blank
// character, of which only "0" is used here.
class TMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE setEditMask)

public:
    explicit TMaskEdit(QWidget *parent = nullptr);

    QString EditMask() const { return m_mask; }
    void setEditMask(const QString &mask);
    // A minus sign may stand in the first place of each digit group.
    void setSignedGroups(bool on) { m_signed = on; }

    // Takes the text place by place: a digit place keeps a digit (or a
    // minus sign at a group's start when allowed) and becomes 0 otherwise;
    // fixed places show their character.
    void setMaskedText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    struct Place {
        bool digit = false;
        bool groupStart = false;
        QChar fixed;
    };

    bool accepts(int place, QChar c) const;
    // The first digit place at or after pos (forward) or before pos
    // (backward); -1 when none.
    int nextDigit(int pos) const;
    int previousDigit(int pos) const;
    void typeChar(QChar c);
    // Puts 0 in every digit place of a selection longer than one place;
    // false when there is none.
    bool clearSelection();
    void selectPlace(int pos);

    QString m_mask;
    QList<Place> m_places;
    bool m_signed = false;
};
