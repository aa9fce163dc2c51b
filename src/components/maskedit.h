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
// character. With the blank character "0" every digit place always holds a
// digit. With any other blank character ("_") a place may stay empty: it
// shows that character, Backspace and Delete empty a place, typing a fixed
// character that lies ahead ("8:" in "99:99") moves on behind it, and when
// the edit loses the focus the digits of each group move to its right end
// (" 8" for a lone 8), as "!" asks; a click into an edit without any digit
// starts at its first place.
class TMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE setEditMask)
    Q_PROPERTY(QString valueText READ valueText)

public:
    explicit TMaskEdit(QWidget *parent = nullptr);

    QString EditMask() const { return m_mask; }
    void setEditMask(const QString &mask);
    // A minus sign may stand in the first place of each digit group.
    void setSignedGroups(bool on) { m_signed = on; }

    // Takes the text place by place: a digit place keeps a digit (or a
    // minus sign at a group's start when allowed) and becomes 0, or empty
    // with a blank character, otherwise; fixed places show their character.
    void setMaskedText(const QString &text);
    // The text with empty places as spaces and, with leading blanks, the
    // digits of each group at its right end: " 8:12".
    QString valueText() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;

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
    // What an empty digit place holds: the blank character, or 0.
    QChar filler() const { return m_blank.isNull() ? QChar(u'0') : m_blank; }
    // The text with the digits of each group at its right end.
    QString alignedGroups(const QString &t) const;
    // Moves on behind the next place that shows the fixed character c;
    // false when none lies ahead.
    bool skipTo(QChar c);

    QString m_mask;
    QList<Place> m_places;
    bool m_signed = false;
    bool m_leadingBlanks = false;
    QChar m_blank; // null: empty places hold 0
};
