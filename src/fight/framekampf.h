#pragma once

// The tab "Kampf": the fight. The tab owns the fight (fight::Fight: the
// combatants, the round, the due action and the history of steps) and shows
// it: one combatant panel (TFighter) per combatant in a flowing scroll box,
// in the fight's order, selected by mouse, arrow keys and typed numbers;
// beside them the initiative list with the combat rounds: every action of
// the round in initiative order, the due action marked, "Neue &KR" and
// "&Nächster". The user's steps go to the fight, and the panels and the list
// follow what it tells; every change of a combatant can be taken back
// (Ctrl+Z) and redone (Ctrl+W).
//
// Left of the panels stands the fighter management column, right of them
// the initiative panel; the vertical toggles of the left strip show and
// hide them. While the tab is visible it takes the application's shortcuts
// Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Z, Ctrl+W and Ctrl+M.

#include "components/tavironframe.h"
#include "fight/dialogsupport.h"
#include "fight/fight.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QCompleter;
class QStringListModel;
class QToolButton;
class TAdvEdit;
class TAktion;
class TComboBox;
class TFighter;
class TFlowScrollBox;
class TMaskEdit;
class TMyCategoryPanel;
class TMyCategoryPanelGroup;
class TPngSpeedButton;
class TSpinEdit;
class TVertSpeedButton;
class TFighterData;

namespace fight {
class IniListBox;
}

class TframeKampf : public TTavironFrame {
    Q_OBJECT
    Q_PROPERTY(int krCounter READ krCounterValue)
    Q_PROPERTY(int selectedIndex READ selectedIndex)
    Q_PROPERTY(int panelCount READ panelCount)

public:
    explicit TframeKampf(QWidget *owner = nullptr);
    ~TframeKampf() override;

    // A key that reached the main window: handled as a key of the panels.
    void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    // Recolours the panels and the initiative list after a style change.
    void RefreshStyle() override;
    void switchedTo() override;
    // With a fight changed since it was last saved or loaded: asks whether
    // the program may end all the same. An empty or saved fight goes
    // without a question.
    bool mayClose() override;
    // The smallest size at which every part of the tab stays whole: the left
    // strip, the column with a few rows of templates, one column of
    // combatant panels and the initiative panel.
    QSize minimumSizeHint() const override;

    // The fight the tab shows.
    fight::Fight &fight() { return m_fight; }
    const fight::Fight &fight() const { return m_fight; }

    // The panels in the fight's order; a panel's number is its index. A
    // panel may not be built yet: its operations build it where they need
    // its components.
    const QList<QWidget *> &panels() const;
    int panelCount() const;
    // The panel at index, or null.
    TFighter *panel(int index) const;
    TFighter *selected() const { return selectedFighter; }
    int selectedIndex() const;
    int krCounterValue() const { return m_fight.round(); }
    TAktion *currentAction() const { return m_fight.due(); }
    const TFightUndoStack &undoStack() const { return m_fight.history(); }

    // Combatants, each put in or taken out of the fight, which makes or
    // frees its panel. AddFighter and AddFighterSnapshot record an undo
    // entry; InsertFighter does not and returns the new panel (null for no
    // data).
    void AddFighter(const TFighterData *data);
    TFighter *InsertFighter(int index, const TFighterInternalData *data);
    void AddFighterSnapshot(const TFighterInternalData *data);
    void FighterSelect(TFighter *sender);
    void FighterDelete(TFighter *sender);
    void FighterDeleteNoUndo(TFighter *sender);

    // Keys of the flow box, of the initiative list and of unselected panels.
    void FightersKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void FightersKeyUp(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void SelectByDigit(int digit);

    // A panel's change (its onEdit) as one step of the fight: recorded and
    // told when it changed the combatant. Undo and redo.
    bool FighterEdited(TFighter *sender, const fight::CombatantChange &change);
    void UpdateUndoButtons();
    void DoUndo();
    void DoRedo();

    // Initiative list and combat rounds.
    void IniListRefresh(QObject *sender);
    void NeueKRClick(QObject *sender);
    void resetKR(QObject *sender);
    void NextActionClick(QObject *sender);
    void ListBox2Click(QObject *sender);
    void ListBox2DblClick(QObject *sender);
    void KREditStart();

    // Lays out the panels between the management column and the initiative
    // panel, as the two toggles say.
    void ShowHideElement(QObject *sender);

    // The clock of the typed numbers, in milliseconds (tests set their own).
    std::function<quint32()> tickCount;

    // The form's parts, by the names the tests and tools look for.
    QWidget *Panel1 = nullptr;
    TVertSpeedButton *VertSpeedButton1 = nullptr;
    TVertSpeedButton *VertSpeedButton2 = nullptr;
    TPngSpeedButton *PngSpeedButton1 = nullptr;
    TPngSpeedButton *PngSpeedButton2 = nullptr;
    TPngSpeedButton *PngSpeedButton3 = nullptr;
    TPngSpeedButton *PngSpeedButton4 = nullptr;
    TPngSpeedButton *PngSpeedButton5 = nullptr;
    TPngSpeedButton *PngSpeedButton6 = nullptr;
    QLabel *Label11 = nullptr;
    QLineEdit *FocusHelper1 = nullptr;
    TMyCategoryPanelGroup *CategoryPanelGroup1 = nullptr;
    TFlowScrollBox *FlowScrollBox1 = nullptr;
    QWidget *Panel2 = nullptr;
    QWidget *Bevel1 = nullptr;
    QLabel *Label10 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    fight::IniListBox *ListBox2 = nullptr;
    QMenu *PopupMenu3 = nullptr;

    // --- The multi edit: one change for several combatants at once
    // (framekampfmulti.cpp). The panel AdvPanel1 opens above the combatant
    // panels (SpeedButton1Click: Ctrl+M, PngSpeedButton3); the combatants
    // named in Edit2 ("1,2,4-5,8", empty for all) are marked with the
    // panels' selection frame, and each tool of ToolBar1 changes every
    // marked combatant with an undo entry of its own. Edit3 takes the amount
    // of the "&TP", "A&U" and "A&E" tools.
    QFrame *AdvPanel1 = nullptr;
    QLabel *AdvPanel1Caption = nullptr; // the caption bar
    QLabel *Label12 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QWidget *ToolBar1 = nullptr;
    QToolButton *ToolButton2 = nullptr;
    QToolButton *ToolButton3 = nullptr;
    QToolButton *ToolButton4 = nullptr;
    QToolButton *ToolButton5 = nullptr;
    QFrame *ToolButtonSep1 = nullptr;
    QToolButton *ToolButton6 = nullptr;
    QToolButton *ToolButton7 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QFrame *Bevel3 = nullptr;

    // The panel lost the focus as a whole: it is hidden, the marks stay.
    void AdvPanel1Exit();
    // Edit2 changed: the marks follow the selection text.
    void KaempferMultiSelectChangeSelection();
    // Edit2: whether a typed character is taken; released keys (T, U, E,
    // W, A, S run the tools, Esc ends the multi edit).
    bool KaempferMultiSelectKeyPress(QChar key);
    void KaempferMultiSelectKeyUp(int key, Qt::KeyboardModifiers shift);
    // A tool of ToolBar1 (ToolButton2 to ToolButton7).
    void KaempferMultiSelectToolClick(QToolButton *sender);
    // Edit3: whether a typed character is taken; pressed keys (Enter
    // applies the amount, Esc ends); Edit3 losing the focus.
    bool KaempferMultiSelectTPKeyPress(QChar key);
    void KaempferMultiSelectTPKeyDown(int key);
    void KaempferMultiSelectTPExit();

private:
    void createMultiEdit();
    // Places the open panel above the combatant panels' box (left, width);
    // returns the box's top.
    int placeMultiEdit(int left, int width);
    // The width of the combatants' box below which the open panel would cut
    // off its controls.
    int multiEditMinimumWidth() const;
    void refreshMultiEditStyle();
    void ParseSelectionItem(const QString &item);
    void EndMultiSelect();
    void hideMultiEdit();
    void multiEditFocusChanged(QWidget *old, QWidget *now);
    bool multiEditEvent(QObject *watched, QEvent *e);
    void applyMultiAmount();
    // The indexes of the marked combatants.
    QList<int> markedCombatants() const;

    // The marks, one per panel; the tool whose amount Edit3 takes (its Tag:
    // 2 damage, 3 AuP, 4 AsP); a step changing panels, while which the
    // focus moving on ends nothing.
    QList<bool> m_multiMarks;
    int m_multiAmountTag = 0;
    bool m_multiBusy = false;
    // The application's focus changes; cut first when the tab is destroyed,
    // since freeing its children moves the focus.
    QMetaObject::Connection m_multiFocusConnection;
    // --- end of the multi edit

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

    // ---- The fighter management column (framekampfcolumn.cpp) ----
public:
    // The panel "Neuer Kämpfer": a fighter built from its fields is added to
    // the fight ("+") or stored as a template ("Save"); "Aktionen" lists its
    // extra actions. The panel "Kämpfer &hinzufügen": the search box with
    // its suggestions and "+", the templates of the database (double click
    // or Enter adds one, the right mouse button edits or removes it), and
    // the buttons that add the fighters of a fight file and import
    // templates. Every change of the templates saves the per-user file.
    TMyCategoryPanel *CategoryPanel1 = nullptr;
    TMyCategoryPanel *CategoryPanel2 = nullptr;
    TAdvEdit *AdvEdit1 = nullptr;
    TSpinEdit *SpinEdit1 = nullptr;
    TSpinEdit *SpinEdit2 = nullptr;
    TSpinEdit *SpinEdit3 = nullptr;
    TComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    TMaskEdit *MaskEdit1 = nullptr;
    TSpinEdit *SpinEdit4 = nullptr;
    TSpinEdit *SpinEdit5 = nullptr;
    TSpinEdit *SpinEdit6 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QPushButton *Button6 = nullptr;
    TAdvEdit *AdvEdit2 = nullptr;
    QPushButton *Button1 = nullptr;
    QListWidget *ListBox1 = nullptr;
    QPushButton *Button7 = nullptr;
    QPushButton *Button8 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *INI41 = nullptr;
    QAction *INI81 = nullptr;
    QAction *N1 = nullptr;
    QAction *Hinzufgen1 = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *Bearbeiten1 = nullptr;
    QAction *Entfernen1 = nullptr;

    // The extra actions of the fighter being built, highest first; the
    // template being edited (-1: none).
    const QList<int> &mainActions() const { return mainActionList; }
    int editingIndex() const { return listEditing; }

    void loadData();
    void CategoryPanel1Collapse(QObject *sender);
    void AdvEdit2Enter();
    void AdvEdit2KeyPress(QChar &key);
    void Button1Click();
    void ComboBox1Select();
    void BitBtn1Click();
    void BitBtn2Click();
    void Button4MouseUp();
    void Button4KeyUp(int key);
    void AddRemoveAction(QAction *item);
    void Hinzufgen1Click();
    void ListBox1DblClick();
    void ListBox1KeyPress(QChar &key);
    void ListBox1MouseUp(Qt::MouseButton button, QPoint pos);
    void ListEditClick();
    void ListEditingOkClick();
    void ListEndEditing();
    void ListFighterDelete();
    void Button7Click();
    void Button8Click();

private:
    void createColumn();
    // The height the column needs to show both panels open, with a few rows
    // of templates.
    int columnMinimumHeight() const;
    // The fighter of the "Neuer Kämpfer" panel, or null after its message.
    std::unique_ptr<TFighterData> BuildFighterData();
    // The database takes the template; the lists show its name.
    void AddToDatabase(std::unique_ptr<TFighterData> data);
    void AddMainAction(int inimod);
    // Prepares the extra-action menu, shows it at the point and removes its
    // temporary items once it has closed.
    void popupActionMenu(QPoint globalPos);
    // Fills the search box's suggestions for what has been typed.
    void updateSuggestions(const QString &typed);
    // The suggestions' popup, made when the first suggestion is shown.
    QCompleter *suggestionPopup();
    // The template list's names, in the database's order.
    QStringList templateNames() const;
    // Writes the per-user file; a failure is shown and the change stays in
    // memory for the next save.
    void saveDatabase();
    bool columnEventFilter(QObject *watched, QEvent *e);

    QList<int> mainActionList;
    int listEditing = -1;
    QStringList m_suggestionNames;
    QStringListModel *m_suggestions = nullptr;
    QCompleter *m_lookup = nullptr;
    QWidget *m_listViewport = nullptr;
    bool m_button4ByKey = false;
    // ---- end of the management column ----

private:
    class ShortcutHook;

    void createForm();
    void bindEvents(TFighter *panel);
    // Scrolls the panels' box so that the selected panel is in view.
    void showSelectedPanel();
    void FlowScrollBox1MouseWheel(QObject *sender, Qt::KeyboardModifiers shift, int wheelDelta, QPoint mousePos,
                                  bool &handled);
    void FocusHelper1Enter();
    // The application's shortcuts; returns whether the key was one of them.
    bool ApplicationEvents1ShortCut(int key, Qt::KeyboardModifiers shift);
    void KREditKeyUp(int key);
    void KREditExit();
    // Enter and Escape act on their release in the round counter's editor
    // when they went down there.
    fight::dialogs::ReleasedKeys m_krEditKeys;
    // Opens the multi edit (framekampfmulti.cpp).
    void SpeedButton1Click();

    // --- Fight files: new fight, load, save (framekampffiles.cpp) ---
    // Ctrl+N, Ctrl+O, Ctrl+S and the buttons PngSpeedButton4 to 6.
    void BtnNeuerKampfClick();
    void BtnKampfLadenClick();
    void BtnKampfSpeichernClick();
    // Whether the current combatants may go: asks when there are any.
    bool mayReplaceFight();
    // --- end of the fight files ---
    void layoutSidePanels();

    // --- Following the fight
    void fightChanged(const fight::FightChange &change);
    // The hidden panel that draws the panels not yet used, made on first need.
    TFighter *drawingPanel();
    // A panel for the combatant at index, put in the box at that place.
    TFighter *makePanel(int index);
    TFighter *m_drawingPanel = nullptr;
    // Panels for the combatants first to first + count - 1, appended at
    // once (a file's combatants added).
    void appendPanels(int first, int count);
    // The combatants appended at once whose steps the initiative list has
    // still to follow: the first one's index and how many.
    std::pair<int, int> m_appendedToFollow{0, 0};
    // Takes a panel out of the box: it shows a copy of its combatant from
    // now on, says nothing more and is freed once the event at hand has
    // returned (it may be removing itself from its own key handler).
    void dropPanel(TFighter *panel);
    // The panels from index on show their new numbers.
    void renumberFrom(int index);
    // The initiative list shows the fight's order and its due action.
    void showInitiative();
    // The panel of the combatant that owns an action, or null.
    TFighter *panelOf(const TAktion *action) const;
    // The index of a panel, or -1.
    int indexOfPanel(const TFighter *panel) const;

    fight::Fight m_fight;
    int fightercounter = 0;
    TFighter *selectedFighter = nullptr;
    int selectingNum = 0;
    quint32 selectingTickCount = 0;
    std::unique_ptr<ShortcutHook> ApplicationEvents1;
};
