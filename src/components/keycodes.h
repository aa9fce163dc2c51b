#pragma once

// The program's own key codes, and the hook that produces two of them.
//
// The calculator tabs move the focus with the arrow keys instead of letting
// them change a value: while such a tab is visible, an application-wide hook
// turns every press of Down into kKeyFocusNext and of Up into kKeyFocusPrev
// before any control of the tab's window sees it. The tabs' key handlers move
// the focus on these codes. A dialog shown over the tab (the options, the
// update question, the demon editor) is a window of its own and keeps its
// arrow keys.
//
// The codes lie outside every value Qt gives a key (characters end at
// 0x10FFFF, named keys lie from 0x01000000 on), so no real key is mistaken
// for them; controls that do not know them ignore them.

#include <QObject>
#include <QPointer>

class QWidget;

constexpr int kKeyFocusNext = 0x00F00200;
constexpr int kKeyFocusPrev = 0x00F00201;

// While active, hands every key press of Down or Up that goes to a widget of
// the owner's window to its receiver as kKeyFocusNext or kKeyFocusPrev
// instead (modifiers, repeat and count kept). Other windows keep their arrow
// keys: the dialogs above the owner and the list of an open pop-up (a combo
// box's list), so that a list opened with Space can still be walked.
class TUpDownKeyHook : public QObject {
    Q_OBJECT

public:
    // owner: the tab; its window is the one whose keys are turned.
    explicit TUpDownKeyHook(QWidget *owner);
    ~TUpDownKeyHook() override;

    bool isActive() const { return m_active; }
    void setActive(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QPointer<QWidget> m_owner;
    bool m_active = false;
};

namespace components {

// Moves the focus to the next (forward) or previous control inside frame that
// takes the focus by Tab and is enabled and shown, round from the last to the
// first, so that the focus codes never carry the focus out of a tab. The walk
// starts at the focused widget, or at from when the focus lies outside frame;
// from outside the frame it goes to the first control (forward) or the last.
// The control comes into view in the scroll box that holds it.
void selectNext(QWidget *frame, QObject *from, bool forward);

} // namespace components
