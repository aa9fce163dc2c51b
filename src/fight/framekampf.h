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

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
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
    // The multi edit: its button and shortcut are here, what it does comes
    // with the management column.
    void SpeedButton1Click();

    // --- Fight files: new fight, load, save (framekampffiles.cpp) ---
    // Ctrl+N, Ctrl+O, Ctrl+S and the buttons PngSpeedButton4 to 6.
    void BtnNeuerKampfClick();
    void BtnKampfLadenClick();
    void BtnKampfSpeichernClick();
    // The new-fight step: asks before combatants are removed, then frees
    // every panel, empties undo and redo and starts round 1. Returns whether
    // the fight is empty afterwards (false when the user said no).
    bool newFightStep();
    // Appends a panel per snapshot, numbered on; records no undo entry.
    void appendLoadedFighters(const std::vector<std::unique_ptr<TFighterInternalData>> &snapshots);
    // --- end of the fight files ---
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
