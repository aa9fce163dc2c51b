#pragma once

// The combatant panel: one per combatant of the fight tab. It shows a
// combatant (fight::Combatant) that the fight holds (or, standing alone, one
// of its own), keeps the panel's interface by forwarding to it, and adds
// what a panel does beyond the rules: it opens the dialogs (through
// fight::fighterDialogs), refreshes its display and tells its owner about
// every change through its events.
//
// Changes: every change the panel makes to its combatant, whether a command
// of the user (keys, buttons, menus, inline editors, the damage entry, the
// dialogs) or a setter called by a program, is handed to onEdit as one
// fight::CombatantChange (DoEdit); the owner runs it as a step of its fight,
// which records and tells it, and the panel shows what the owner then tells
// it. A panel without onEdit applies the change itself and shows it.
// onIniChange fires with every RefreshIniLabel (the initiative may have
// moved); the fight tab needs it not, as its fight builds the order itself.
//
// The display: a rounded shape with the name line, three point bars with
// their values, AT/PA and weapon, INI, RS, WS, wounds and the status line
// (rich labels whose markup and hints the Refresh routines write from
// fighterlabels.h), and a tool bar. Input: double clicks on the labels open
// inline editors over the value, the tool bar and the keys T, U, E, W, A, S,
// I, Del and the context-menu key give the commands, a right click opens the
// action menu. Keys reach the panel's FrameKeyDown / FrameKeyUp from the
// fight tab; an unselected panel hands them back through onExternalKeyDown
// and onExternalKeyUp.
//
// The fight tab's panels are light until first used: a hidden built panel
// draws each of them from its combatant, and a panel makes its components,
// menus and balloon when the mouse first comes over it, a press, hint, key
// or command reaches it, or someone asks for one of them (component).
// Every operation of the panel is safe either way: it builds the panel
// where it needs the components.

#include "fight/combatant.h"
#include "fight/combatantcommands.h"
#include "fight/dialogsupport.h"
#include "fight/fighterinternaldata.h"
#include "fight/fighterlabels.h"

#include <QColor>
#include <QFrame>
#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QPainter;
class QMenu;
class QToolButton;
class TFighter;
class THTMLabel;
class TShape;
class TW7ProgressBar;

namespace Ui {
class TFighter;
}

namespace platform {
class TBalloonHint;
}

using TFighterEvent = std::function<void(TFighter *sender)>;
// A change the panel asks its owner to run as one step; returns whether it
// changed the combatant.
using TFighterChangeEvent = std::function<bool(TFighter *sender, const fight::CombatantChange &change)>;
using TFighterKeyEvent = std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)>;

class TFighter : public QFrame {
    Q_OBJECT
    Q_PROPERTY(int number READ number WRITE setNumber)
    Q_PROPERTY(QString kname READ kname WRITE setKname)
    Q_PROPERTY(int LeP READ LeP WRITE setLeP)
    Q_PROPERTY(int AuP READ AuP WRITE setAuP)
    Q_PROPERTY(int AsP READ AsP WRITE setAsP)
    Q_PROPERTY(int LePMax READ LePMax WRITE setLePMax)
    Q_PROPERTY(int AuPMax READ AuPMax WRITE setAuPMax)
    Q_PROPERTY(int AsPMax READ AsPMax WRITE setAsPMax)
    Q_PROPERTY(int IniBasis READ IniBasis WRITE setIniBasis)
    Q_PROPERTY(int IniDice READ IniDice WRITE setIniDice)
    Q_PROPERTY(int IniMod READ IniMod WRITE setIniMod)
    Q_PROPERTY(int RS READ RS WRITE setRS)
    Q_PROPERTY(int WS READ WS WRITE setWS)
    Q_PROPERTY(int actIni READ actIni)
    Q_PROPERTY(int actIniMod READ actIniMod)
    Q_PROPERTY(bool Selected READ Selected WRITE setSelected)
    Q_PROPERTY(bool editing MEMBER editing)

public:
    // A panel of the size of its background shape that shows a combatant
    // of its own, with the main action.
    explicit TFighter(QWidget *aOwner = nullptr);
    // A panel that shows a combatant held elsewhere (the fight tab's fight),
    // which must outlive the panel or be let go with keepCopy first.
    explicit TFighter(fight::Combatant &shown, QWidget *aOwner = nullptr);
    // The same, drawn by the given panel until it is first used: the panel
    // makes its components, menus and balloon only when it is first
    // hovered, pressed, given a command or asked for them (ensureBuilt).
    // Until then the drawing panel, a hidden one beside it, is filled with
    // its values and draws them in its place, so both look the same. A fight
    // of two hundred then costs two hundred light panels, not six thousand
    // widgets.
    TFighter(fight::Combatant &shown, QWidget *aOwner, TFighter *drawnBy);
    ~TFighter() override;

    // Makes the components, menus and balloon of a panel that is drawn by
    // another one until first used; nothing for one that has them. Fires
    // nothing.
    void ensureBuilt();
    bool isBuilt() const { return ui != nullptr; }

    // The combatant the panel shows.
    fight::Combatant &model() { return *m_c; }
    const fight::Combatant &model() const { return *m_c; }
    // From now on the panel shows a copy of its own: for a panel that stays
    // a moment longer than the combatant it showed (one that removes
    // itself from its own key or menu handler).
    void keepCopy();

    // Values. Each setter is a change (DoEdit); AuP and AsP do not go below
    // 0.
    int number() const { return m_c->number(); }
    void setNumber(int v);
    QString kname() const { return m_c->kname(); }
    void setKname(const QString &v);
    int LeP() const { return m_c->LeP(); }
    void setLeP(int v);
    int AuP() const { return m_c->AuP(); }
    void setAuP(int v);
    int AsP() const { return m_c->AsP(); }
    void setAsP(int v);
    int LePMax() const { return m_c->LePMax(); }
    void setLePMax(int v);
    int AuPMax() const { return m_c->AuPMax(); }
    void setAuPMax(int v);
    int AsPMax() const { return m_c->AsPMax(); }
    void setAsPMax(int v);
    const TFighterWeapon &weapon() const { return m_c->weapon(); }
    void setWeapon(const TFighterWeapon &w);
    int IniBasis() const { return m_c->IniBasis(); }
    void setIniBasis(int v);
    int IniDice() const { return m_c->IniDice(); }
    void setIniDice(int v);
    int IniMod() const { return m_c->IniMod(); }
    void setIniMod(int v);
    int RS() const { return m_c->RS(); }
    void setRS(int v);
    int WS() const { return m_c->WS(); }
    void setWS(int v);

    // Wounds per zone; setWound and addWounds (held inside 0 to 255) are
    // changes.
    const TWunden &Wunden() const { return m_c->Wunden(); }
    void setWound(int zone, int count);
    void addWounds(int zone, int count);

    // Derived values (see fight::Combatant).
    int actAT() const { return m_c->actAT(); }
    int actPA() const { return m_c->actPA(); }
    int actIniBasis() const { return m_c->actIniBasis(); }
    int actIniMod() const { return m_c->actIniMod(); }
    int actIni() const { return m_c->actIni(); }
    int wundenCount() const { return m_c->wundenCount(); }
#ifndef Q_MOC_RUN
    bool isKampfunfähig() const { return m_c->isKampfunfähig(); }
#endif

    // Fills the panel from a template: values, then its extra actions (a
    // change).
    void LoadFromFighterData(const TFighterData &data);

    // Applies damage and places the wounds it causes in the wound zone
    // dialog (a change).
    void hit(int hp, TtpKind dk, bool wunden, int wsmod);
    // Opens the wound zone dialog for wcount new wounds (nothing below 1; a
    // change), and unless nofocus gives the focus to the parent (the fight
    // tab's scroll box).
    void makewounds(int wcount, bool nofocus);

    // Actions (see fight::Combatant); AddAction is a change, AddActions and
    // NewKR hand out and renew the actions as they are.
    const std::vector<std::unique_ptr<TAktion>> &actionList() const { return m_c->actionList(); }
    void AddAction(int inimod, bool available);
    void AddActions(QList<TAktion *> &list) { m_c->AddActions(list); }
    void NewKR() { m_c->NewKR(); }

    // Adds a copy of the status effect in its place (a change).
    void AddStatus(const TStatus &status);
    const std::vector<TStatus> &statusList() const { return m_c->statusList(); }

    // A snapshot, owned by the caller; fires nothing.
    TFighterInternalData CreateInternalData() const { return m_c->CreateInternalData(); }
    // Takes over the snapshot's values as they are, its actions and its
    // status effects (a change).
    void LoadFromInternalData(const TFighterInternalData &data);

    // The user's commands on the panel, for its keys, buttons and menus;
    // each is one change (fight/combatantcommands.h), handed over once the
    // dialogs it needs before it have answered.
    //
    // One more wound (button "&Wu", key W).
    void addWoundCommand();
    // The wound count dialog at the given screen point (double click on the
    // wounds line, Shift+W).
    void editWoundsCommand(QPoint topLeft);
    // A new status effect from the status dialog (button "&S", key S).
    void addStatusCommand();
    // Edits the status effect at that index in the status dialog.
    void editStatusCommand(int index);
    // Deletes the status effect at that index.
    void deleteStatusCommand(int index);
    // Counts every status effect down by one action and shows the end
    // messages of the effects that end (button "&A-", key A); nothing
    // without effects. withMouseHandling runs the common mouse handling
    // first, as the button and the key do.
    void countDownCommand(bool withMouseHandling);
    // An extra-action menu item with that Tag (the INI modifier): an
    // unticked one adds the action, a ticked one takes it back when the
    // panel has it.
    void extraActionCommand(int tag, bool ticked);
    // "&Hinzufügen": the extra-action dialog, its top-left corner at the
    // given screen point, adds the action it returns.
    void addExtraActionCommand(QPoint topLeft);
    // "E&xportieren...": writes the combatant to a file of its own. Raises
    // EInOutError when the file cannot be written (the old file stays) or is
    // one of the program's own, which is refused before anything is asked.
    void Exportieren1Click();

    // Hands a change to onEdit, or without an owner applies it and shows
    // the combatant. Returns whether the combatant changed.
    bool DoEdit(const fight::CombatantChange &change);

    // The left-button part of the common mouse handling: unless an inline
    // editor is open the focus goes to the parent, an unselected panel fires
    // onSelect, and a showing balloon hides.
    void commonMouseHandling();
    // The common handling of a mouse press with that button: the left-button
    // part, then for the right button the action menu. Returns false when
    // the press is done with (after the action menu).
    bool AnyMouseDown(Qt::MouseButton button);

    // The keyboard commands, acting only while the panel is selected; an
    // unselected panel passes the event to onExternalKeyDown / Up. Key is a
    // Qt key code. Shift alone opens the editors (T LeP, U AuP, E AsP, A
    // AT/PA, I INI), the wound counts (W) and the status menu (S); without
    // Shift and Ctrl: damage and loss entries (T, U, E), one more wound (W),
    // count-down (A), new status (S), Del removes the panel, and on release I
    // the dice menu and the context-menu key the action menu.
    void FrameKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void FrameKeyUp(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);

    // The menus, each at the mouse cursor; they return once the chosen
    // command has run. The action menu's temporary items are gone again
    // afterwards; the status menu only opens when there are status effects.
    void showDiceMenu();
    void showActionMenu();
    void showStatusMenu();

    // Opens the inline editor of a label (HTMLabel1, at x the name or, below
    // 20, the number; HTMLabel4 to 9); nothing for another label.
    void openLabelEditor(THTMLabel *label, int x = 20);
    // Applies the open inline editor (Enter, leaving it): nothing while its
    // text is empty, else the values written as one change. Raises
    // EConvertError for a text that is not a number (the numbers before it
    // are written, the editor stays open).
    void ApplyLabelEdit();
    // The damage and loss entry: 2 TP, 3 AuP, 4 AsP.
    void openDamageEntry(int which);
    // The open inline editor or damage entry, or null.
    QLineEdit *labelEditor() const { return m_editor; }
    QLineEdit *damageEntry() const { return m_entry; }

    // Colours: labels' text (fore), background of shape, bars and tool bar
    // (back), selection frame (sel); redraws the INI and AT/PA lines, whose
    // highlight follows the text colour.
    void RefreshStyle(const QColor &fore, const QColor &back, const QColor &sel);
    // The labels' fonts: size 8, the name line 9.
    void Init();

    // Whether this is the fight tab's selected combatant; fires nothing.
    bool Selected() const { return m_selected; }
    void setSelected(bool selected);

    // The label routines. The labels come with the panel's display; until
    // then only RefreshIniLabel does something: it fires onIniChange.
    void RefreshNameLabel();
    void RefreshPointsLabels();
    void RefreshAtPaLabel();
    void RefreshIniLabel();
    void RefreshStatusLabel();
    // All five: name, points, AT/PA, INI, status.
    void RefreshAllLabels();

    // Shows the balloon hint pointing at a point of the panel (the name
    // line, the LeP bar). It goes as soon as the panel moves (its page
    // scrolls), is resized or hidden, or its window loses the focus (a
    // dialog opens).
    void ShowBalloon(const QString &title, const QString &text, QPoint anchor);

    // An inline editor of the panel is open; the common mouse handling then
    // leaves the focus where it is.
    bool editing = false;

    // A component of the panel by its name, made when first asked for (the
    // panel builds itself): "Shape1", "HTMLabel1" to "HTMLabel11",
    // "W7ProgressBar1" to "W7ProgressBar3", "ToolBar1", "ToolButton1" to
    // "ToolButton7", the menus "PopupMenu1" (dice) and "PopupMenu2" (actions)
    // with "ZustzlicheAktionen1", the items "INI41", "INI81", "N1",
    // "Hinzufgen1", "Exportieren1", "Entfernen1", and "BalloonHint1". Null
    // for a name the panel has not.
    template <class T = QWidget>
    T *component(const char *name)
    {
        ensureBuilt();
        return findChild<T *>(QLatin1String(name));
    }

    TFighterEvent onSelect;
    TFighterEvent onDelete;
    TFighterEvent onIniChange;
    TFighterChangeEvent onEdit;
    TFighterKeyEvent onExternalKeyDown;
    TFighterKeyEvent onExternalKeyUp;

    // Where the balloon points: the name line and the LeP bar.
    static constexpr QPoint kNameLinePos{12, 4};
    static constexpr QPoint kLePBarPos{8, 22};

    QColor fSelectionColor;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The damage and loss entries, by the value they lower (the entry's Tag).
    enum EntryTag { enTP = 2, enAuP = 3, enAsP = 4 };

    TFighter(fight::Combatant *shown, QWidget *aOwner, TFighter *drawnBy);
    // Today's panel: the form, its tool bar, menus and balloon.
    void build();
    // Draws the panel shown (one not built) as this built panel looks with
    // its values.
    void drawAs(QPainter &painter, const TFighter &shown);
    // An event of the mouse or a hint that reached a panel just built goes
    // on to the component under it, as it would have reached it.
    bool passOn(QWidget *target, QEvent *e);
    void focusParent();
    void buildMenus();
    QString highlightHex() const;
    // Takes the inline editor or the damage entry off the panel; it goes
    // once the event that closes it has returned.
    void removeEditor();
    void removeEntry();
    // Hides an inline editor or entry and lets it go; the panel keeps the
    // keyboard when it had it.
    void discardEdit(QLineEdit *edit);
    void applyEntry();
    bool editorEvent(QLineEdit *editor, QEvent *event);
    bool labelMouseEvent(QWidget *label, QMouseEvent *event);

    // The panel's balloon: shows 200 ms after it is asked, hides after 15 s.
    // The components and the menus are null until the panel is built.
    platform::TBalloonHint *BalloonHint1;

    // The form's components.
    TShape *Shape1;
    THTMLabel *HTMLabel1, *HTMLabel2, *HTMLabel3, *HTMLabel4, *HTMLabel5, *HTMLabel6, *HTMLabel7, *HTMLabel8,
        *HTMLabel9, *HTMLabel10, *HTMLabel11;
    TW7ProgressBar *W7ProgressBar1, *W7ProgressBar2, *W7ProgressBar3;
    QWidget *ToolBar1;
    QToolButton *ToolButton1, *ToolButton2, *ToolButton3, *ToolButton4, *ToolButton5, *ToolButton6, *ToolButton7;
    // The dice menu: a disabled heading, then the items 0 to 12 (data: the
    // dice result).
    QMenu *PopupMenu1;
    // The action menu: "Zusätzliche Aktionen" (INI - 4, INI - 8, the other
    // extra actions while it is open, a separator, "&Hinzufügen"),
    // "E&xportieren...", "&Entfernen".
    QMenu *PopupMenu2;
    QMenu *ZustzlicheAktionen1;
    QAction *INI41, *INI81, *N1, *Hinzufgen1, *Exportieren1, *Entfernen1;

    std::unique_ptr<Ui::TFighter> ui;
    // The combatant shown: m_own, or one held elsewhere.
    std::unique_ptr<fight::Combatant> m_own;
    fight::Combatant *m_c = nullptr;
    // Draws this panel while it is not built.
    QPointer<TFighter> m_drawnBy;
    // The colours of RefreshStyle: the labels' text and the background.
    QColor m_fore, m_back;
    // The component that took the press that built the panel: the rest of
    // that press goes to it.
    QPointer<QWidget> m_pressTarget;
    bool m_selected = false;
    QPointer<QLineEdit> m_editor; // the inline label editor
    int m_editorTag = 0;
    QList<fight::FixedEditor::Group> m_editorGroups; // where the masked editor's numbers stand
    QPointer<QLineEdit> m_entry;  // the damage and loss entry
    int m_entryTag = 0;
    // Enter and Escape act on their release in the editor or entry where
    // they went down.
    fight::dialogs::ReleasedKeys m_editorKeys;
    // Whether I went down with Shift alone (the INI editor), plain (the
    // dice menu) or with Ctrl: its release acts on that, whatever was let
    // go first. None: no press of I seen.
    enum class KeyIDown { None, Shift, Plain, Other };
    KeyIDown m_keyIDown = KeyIDown::None;
};
