#pragma once

// The tab "Kampf": the fight. One combatant panel (TFighter) per fighter in
// a flowing scroll box, selected by mouse, arrow keys and typed numbers;
// beside them the initiative list with the combat rounds: every action of
// the round in initiative order, the due action marked, "Neue &KR" and
// "&Nächster". Every change of a combatant is recorded on an undo stack of
// snapshots and can be taken back (Ctrl+Z) and redone (Ctrl+W).
//
// Left of the panels stands the fighter management column, right of them
// the initiative panel; the vertical toggles of the left strip show and
// hide them. While the tab is visible it takes the application's shortcuts
// Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+Z, Ctrl+W and Ctrl+M.

#include "components/tavironframe.h"
#include "fight/fightundostack.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TAktion;
class TFighter;
class TFlowScrollBox;
class TIniListBox;
class TPngSpeedButton;
class TVertSpeedButton;
struct TFighterData;

class TframeKampf : public TTavironFrame {
    Q_OBJECT
    Q_PROPERTY(int krCounter READ krCounterValue)
    Q_PROPERTY(int selectedIndex READ selectedIndex)
    Q_PROPERTY(int fighterCount READ fighterCount)

public:
    explicit TframeKampf(QWidget *owner = nullptr);
    ~TframeKampf() override;

    // A key that reached the main window: handled as a key of the panels.
    void externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift) override;
    // Recolours the panels and the initiative list after a style change.
    void RefreshStyle() override;
    void switchedTo() override;

    // The panels in display order; a panel's number is its index.
    const QList<QWidget *> &fighters() const;
    int fighterCount() const;
    TFighter *fighterAt(int index) const;
    TFighter *selected() const { return selectedFighter; }
    int selectedIndex() const;
    int krCounterValue() const { return krCounter; }
    TAktion *currentAction() const { return actualAction; }
    const TFightUndoStack &undoStack() const { return undostack; }

    // Panels. AddFighter and AddFighterSnapshot record an undo entry;
    // InsertFighter does not and returns the new panel (null for no data).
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

    // Undo and redo.
    void PushUndo(TFighter *fighter, TUndoMode mode, bool clearRedo);
    void PushRedo(TFighter *fighter, TUndoMode mode);
    void FighterEdited(TFighter *sender);
    void DropLastUndo(TFighter *sender);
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
    QWidget *Panel1;
    TVertSpeedButton *VertSpeedButton1;
    TVertSpeedButton *VertSpeedButton2;
    TPngSpeedButton *PngSpeedButton1;
    TPngSpeedButton *PngSpeedButton2;
    TPngSpeedButton *PngSpeedButton3;
    TPngSpeedButton *PngSpeedButton4;
    TPngSpeedButton *PngSpeedButton5;
    TPngSpeedButton *PngSpeedButton6;
    QLabel *Label11;
    QLineEdit *FocusHelper1;
    QWidget *CategoryPanelGroup1;
    TFlowScrollBox *FlowScrollBox1;
    QWidget *Panel2;
    QWidget *Bevel1;
    QLabel *Label10;
    QLineEdit *Edit4;
    QPushButton *Button2;
    QPushButton *Button3;
    TIniListBox *ListBox2;
    QMenu *PopupMenu3;

    // --- The multi edit: one change for several combatants at once
    // (framekampfmulti.cpp). The panel AdvPanel1 opens above the combatant
    // panels (SpeedButton1Click: Ctrl+M, PngSpeedButton3); the combatants
    // named in Edit2 ("1,2,4-5,8", empty for all) are marked with the
    // panels' selection frame, and each tool of ToolBar1 changes every
    // marked combatant with an undo entry of its own. Edit3 takes the amount
    // of the "&TP", "A&U" and "A&E" tools.
    QFrame *AdvPanel1;
    QLabel *AdvPanel1Caption; // the caption bar
    QLabel *Label12;
    QLineEdit *Edit2;
    QWidget *ToolBar1;
    QToolButton *ToolButton2;
    QToolButton *ToolButton3;
    QToolButton *ToolButton4;
    QToolButton *ToolButton5;
    QFrame *ToolButtonSep1;
    QToolButton *ToolButton6;
    QToolButton *ToolButton7;
    QLineEdit *Edit3;
    QFrame *Bevel3;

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
    void refreshMultiEditStyle();
    void ParseSelectionItem(const QString &item);
    void EndMultiSelect();
    void hideMultiEdit();
    void multiEditFocusChanged(QWidget *old, QWidget *now);
    bool multiEditEvent(QObject *watched, QEvent *e);
    void applyMultiAmount();
    QList<TFighter *> markedFighters() const;

    // The marks, one per panel; the tool whose amount Edit3 takes (its Tag:
    // 2 damage, 3 AuP, 4 AsP); a step changing panels, while which the
    // focus moving on ends nothing.
    QList<bool> m_multiMarks;
    int m_multiAmountTag = 0;
    bool m_multiBusy = false;
    // --- end of the multi edit

protected:
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    class ShortcutHook;

    void createForm();
    void bindEvents(TFighter *panel);
    void renumber();
    void FlowScrollBox1MouseWheel(QObject *sender, Qt::KeyboardModifiers shift, int wheelDelta, QPoint mousePos,
                                  bool &handled);
    void FocusHelper1Enter();
    // The application's shortcuts; returns whether the key was one of them.
    bool ApplicationEvents1ShortCut(int key, Qt::KeyboardModifiers shift);
    void KREditKeyUp(int key);
    void KREditExit();
    // The fight files and the multi edit: their buttons and shortcuts are
    // here, what they do comes with the management column.
    void BtnNeuerKampfClick();
    void BtnKampfLadenClick();
    void BtnKampfSpeichernClick();
    void SpeedButton1Click();
    void layoutSidePanels();

    TFightUndoStack undostack;
    int fightercounter = 0;
    TFighter *selectedFighter = nullptr;
    int selectingNum = 0;
    quint32 selectingTickCount = 0;
    TAktion *actualAction = nullptr;
    int krCounter = 0;
    std::unique_ptr<ShortcutHook> ApplicationEvents1;
};
