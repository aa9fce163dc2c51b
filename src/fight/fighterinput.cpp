// The combatant panel's input: the common mouse handling with the action
// menu, the dice and status menus, the mouse on its components and the
// keyboard commands.

#include "fight/fighter.h"

#include "components/htmlabel.h"
#include "components/shape.h"
#include "fight/fighterlabels.h"
#include "platform/application.h"
#include "platform/balloonhint.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// The extra-action items of the action menu and the dice items carry their
// value as data.
int tagOf(const QAction *a)
{
    return a->data().toInt();
}

} // namespace

// ---------------------------------------------------------------------------
// Menus

bool TFighter::AnyMouseDown(Qt::MouseButton button)
{
    ensureBuilt();
    commonMouseHandling();
    if (button != Qt::RightButton)
        return true;
    showActionMenu();
    return false;
}

void TFighter::showDiceMenu()
{
    ensureBuilt();
    for (QAction *a : PopupMenu1->actions())
        if (a->isCheckable())
            a->setChecked(tagOf(a) == IniDice());
    QAction *chosen = PopupMenu1->exec(QCursor::pos());
    if (!chosen || !chosen->isCheckable())
        return;
    DoEdit(fight::commands::setIniDice(tagOf(chosen)));
}

void TFighter::showActionMenu()
{
    ensureBuilt();
    INI41->setChecked(m_c->findAction(-4) != nullptr);
    INI81->setChecked(m_c->findAction(-8) != nullptr);
    // Every other extra action gets a ticked item of its own while the menu
    // is open.
    std::vector<std::unique_ptr<QAction>> temporary;
    for (const auto &a : actionList()) {
        if (a->inimod == 0 || a->inimod == -4 || a->inimod == -8)
            continue;
        auto item = std::make_unique<QAction>(fight::extraActionCaption(a->inimod));
        item->setData(a->inimod);
        item->setCheckable(true);
        item->setChecked(true);
        ZustzlicheAktionen1->insertAction(N1, item.get());
        temporary.push_back(std::move(item));
    }
    QAction *chosen = PopupMenu2->exec(QCursor::pos());

    // The command runs after the menu has closed; the temporary items go
    // when it has run, whatever it threw.
    struct Cleanup {
        std::vector<std::unique_ptr<QAction>> &items;
        ~Cleanup() { items.clear(); }
    } cleanup{temporary};
    if (!chosen)
        return;
    if (chosen == Entfernen1) {
        // The owner may destroy the panel here: nothing of it runs after.
        temporary.clear();
        if (onDelete)
            onDelete(this);
        return;
    }
    if (chosen == Exportieren1) {
        Exportieren1Click();
    } else if (chosen == Hinzufgen1) {
        // Where the user chose the item: left at the cursor, 30 pixels above it.
        const QPoint cursor = QCursor::pos();
        addExtraActionCommand(QPoint(cursor.x(), cursor.y() - 30));
    } else if (chosen->isCheckable()) {
        // Choosing toggled the tick: it was ticked when it is not now.
        extraActionCommand(tagOf(chosen), !chosen->isChecked());
    }
}

void TFighter::showStatusMenu()
{
    ensureBuilt();
    if (statusList().empty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("StatusMenu"));
    QMenu *del = menu.addMenu(QStringLiteral("&Löschen"));
    menu.addSeparator();
    for (int i = 0; i < int(statusList().size()); ++i) {
        const QString caption = fight::statusMenuCaption(i, statusList()[size_t(i)]);
        menu.addAction(caption)->setData(i);
        del->addAction(caption)->setData(i);
    }
    QAction *chosen = menu.exec(QCursor::pos());
    if (!chosen || chosen == del->menuAction())
        return;
    const int index = tagOf(chosen);
    if (del->actions().contains(chosen))
        deleteStatusCommand(index);
    else
        editStatusCommand(index);
}

// ---------------------------------------------------------------------------
// Mouse

void TFighter::mousePressEvent(QMouseEvent *e)
{
    platform::guarded([&] { AnyMouseDown(e->button()); });
    e->accept();
}

bool TFighter::labelMouseEvent(QWidget *w, QMouseEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        platform::guarded([&] { AnyMouseDown(e->button()); });
        return true;
    }
    if (e->type() != QEvent::MouseButtonDblClick)
        return false;
    platform::guarded([&] {
        if (!AnyMouseDown(e->button()) || e->button() != Qt::LeftButton)
            return;
        if (w == HTMLabel10)
            editWoundsCommand(HTMLabel10->mapToGlobal(QPoint(0, 0)));
        else if (w == HTMLabel11)
            showStatusMenu();
        else if (auto *label = qobject_cast<THTMLabel *>(w))
            openLabelEditor(label, int(e->position().x()));
    });
    return true;
}

bool TFighter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor || watched == m_entry)
        return editorEvent(static_cast<QLineEdit *>(watched), event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    if (w == ToolButton1) {
        // The press does the common handling; the release opens the dice menu.
        if (event->type() == QEvent::MouseButtonPress) {
            bool goOn = true;
            platform::guarded([&] { goOn = AnyMouseDown(me->button()); });
            return !goOn;
        }
        return false;
    }
    if (w == ToolButton2 || w == ToolButton3 || w == ToolButton4) {
        const int which = w == ToolButton2 ? enTP : w == ToolButton3 ? enAuP : enAsP;
        platform::guarded([&] {
            if (me->button() == Qt::RightButton)
                AnyMouseDown(me->button());
            else
                openDamageEntry(which);
        });
        return true;
    }
    if (w == Shape1 || w == ToolBar1) {
        platform::guarded([&] { AnyMouseDown(me->button()); });
        return true;
    }
    return labelMouseEvent(w, me);
}

// ---------------------------------------------------------------------------
// Keys

namespace {

// Shift without Ctrl and Alt.
bool shiftOnly(Qt::KeyboardModifiers m)
{
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
}

// Neither Shift nor Ctrl; Alt alone counts as plain.
bool plainKey(Qt::KeyboardModifiers m)
{
    return !(m & (Qt::ShiftModifier | Qt::ControlModifier));
}

} // namespace

void TFighter::FrameKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    if (!m_selected) {
        if (onExternalKeyDown)
            onExternalKeyDown(Sender, Key, Shift);
        return;
    }
    const bool shift = shiftOnly(Shift);
    const bool plain = plainKey(Shift);
    // I acts on its release, as the modifiers were when it went down.
    if (Key == Qt::Key_I)
        m_keyIDown = shift ? KeyIDown::Shift : plain ? KeyIDown::Plain : KeyIDown::Other;
    if (!shift && !plain)
        return;
    if (Key == Qt::Key_T || Key == Qt::Key_U || Key == Qt::Key_E || Key == Qt::Key_W || Key == Qt::Key_A
        || Key == Qt::Key_S)
        ensureBuilt();
    switch (Key) {
    case Qt::Key_T:
    case Qt::Key_U:
    case Qt::Key_E: {
        if (shift) {
            commonMouseHandling();
            openLabelEditor(Key == Qt::Key_T ? HTMLabel4 : Key == Qt::Key_U ? HTMLabel5 : HTMLabel6);
        } else {
            openDamageEntry(Key == Qt::Key_T ? enTP : Key == Qt::Key_U ? enAuP : enAsP);
        }
        break;
    }
    case Qt::Key_W:
        if (shift) {
            commonMouseHandling();
            editWoundsCommand(HTMLabel10->mapToGlobal(QPoint(0, 0)));
        } else {
            addWoundCommand();
        }
        break;
    case Qt::Key_A:
        if (shift) {
            commonMouseHandling();
            openLabelEditor(HTMLabel2);
        } else {
            countDownCommand(true);
        }
        break;
    case Qt::Key_S:
        if (shift)
            showStatusMenu();
        else
            addStatusCommand();
        break;
    case Qt::Key_Delete:
        if (plain && onDelete)
            onDelete(this); // the owner may destroy the panel here
        break;
    default:
        break;
    }
}

void TFighter::FrameKeyUp(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    if (!m_selected) {
        if (onExternalKeyUp)
            onExternalKeyUp(Sender, Key, Shift);
        return;
    }
    if (Key == Qt::Key_I || Key == Qt::Key_Menu)
        ensureBuilt();
    if (Key == Qt::Key_I) {
        // Shift let go a moment before I still means the INI editor; a
        // release whose press this panel did not see goes by its own state.
        KeyIDown down = std::exchange(m_keyIDown, KeyIDown::None);
        if (down == KeyIDown::None)
            down = shiftOnly(Shift) ? KeyIDown::Shift : plainKey(Shift) ? KeyIDown::Plain : KeyIDown::Other;
        if (down == KeyIDown::Shift)
            openLabelEditor(HTMLabel7);
        else if (down == KeyIDown::Plain)
            showDiceMenu();
    } else if (Key == Qt::Key_Menu && plainKey(Shift)) {
        showActionMenu();
    }
}

void TFighter::keyPressEvent(QKeyEvent *e)
{
    int key = e->key();
    platform::guarded([&] { FrameKeyDown(this, key, e->modifiers()); });
}

void TFighter::keyReleaseEvent(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    int key = e->key();
    platform::guarded([&] { FrameKeyUp(this, key, e->modifiers()); });
}
