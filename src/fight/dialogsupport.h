#pragma once

// What the fight tracker's small dialogs and entries share: number fields
// that take digits only, reading such a field as a whole before anything
// changes, an entry's command whose failure hands the entry back, the glyphs
// of the OK and cancel buttons, and keys that act when released.

#include <QIcon>
#include <QSet>
#include <QString>
#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QWidget;

namespace fight::dialogs {

// Lets the field take the digits 0 to 9 only (typed or pasted); Backspace
// and the editing keys work as usual.
void digitsOnly(QLineEdit *edit);

// Reads the field's number. A text that is no int (digits too many for it)
// brings the conversion message of platform::strToInt; the field then has the focus
// with its text selected, and false comes back.
bool readNumber(QLineEdit *edit, int &value);

// Gives the field the focus with its text selected.
void focusField(QWidget *field);

// Runs the command of an entry (Enter in it, leaving it) and reports what it
// raises, as an event handler does. After such a message the entry, when it
// is still there, has the focus again with its text selected (focusField),
// so that the user types the value anew or leaves it with Escape: at once,
// or, for a command run while the focus moves away from the entry, once
// that move is done. True when the command ran through.
enum class GiveBack { AtOnce, AfterFocusMove };
bool guardedEntry(QLineEdit *entry, const std::function<void()> &command, GiveBack when = GiveBack::AtOnce);

// Whether a fight file or an export may be written to fileName: a file of
// the program's own is refused before any question (core::refuseOwnFile
// raises), and an existing file is overwritten only after the user said
// Yes to "Die Datei "name" existiert bereits. Überschreiben?".
bool mayWriteFile(const QString &fileName, QWidget *parent);

// The glyphs of the OK and cancel buttons.
QIcon okGlyph();
QIcon cancelGlyph();

// Keys that act on their release: a release counts only when the dialog saw
// the key go down, so the release of a key that opened the dialog (Enter on
// a menu, say) does nothing in it.
class ReleasedKeys {
public:
    // Notes a key going down; true for the keys watched (Enter, Return,
    // Escape), which the dialog then swallows so that nothing acts on the
    // press.
    bool pressed(const QKeyEvent *e);
    // True when this release ends a press that was noted.
    bool released(const QKeyEvent *e);

private:
    QSet<int> m_down;
};

// Enter, Return, or a typed CR or LF.
bool isEnterKey(const QKeyEvent *e);

} // namespace fight::dialogs
