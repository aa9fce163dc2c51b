#pragma once

// The tab "Herbeirufung": the summoning of an elemental by the rules of the
// game. The user picks the kind of being, the service it is to render and the
// circumstances on a fixed form of option rows; after every change the
// result panel on the left shows the spell and its cost, the modifiers of
// the summoning roll ("Herbeirufung") and of the control roll ("Kontrolle"),
// the service cost against the AsP the being offers, and the ZfP* the chosen
// modifications need. Every row shows its own two modifiers at its right.
//
// The rows are designed controls of the form (frameherbeirufung.ui); the rules
// are in herbeirufungrules.h. The service group "&Wunsch" is handled in
// herbeirufungdienste.cpp.

#include "summoning/calculatorframe.h"
#include "summoning/herbeirufungrules.h"

#include <array>
#include <memory>
#include <utility>

class QLabel;
class TBlButtonCategory;
class TBlButtonItem;
class TButtonLines;

namespace platform {
class TBalloonHint;
}

namespace Ui {
class TframeHerbeirufung;
}

class TframeHerbeirufung : public TCalculatorFrame {
    Q_OBJECT

public:
    explicit TframeHerbeirufung(QWidget *owner = nullptr);
    ~TframeHerbeirufung() override;

    // Gives the rich labels the style's label text colour, then recomputes.
    void RefreshStyle() override;
    // Focuses the being buttons.
    void switchedTo() override;

    // Handlers.
    // Another being: the summoner's inputs and the circumstances back to
    // their defaults, then a recomputation.
    void changeWesen(QObject *sender, TBlButtonItem *button);
    // Another service: its rows shown and laid out, then a recomputation.
    void selectDienst(QObject *sender);
    // Recomputes every row and the result panel.
    void updateData(QObject *sender);
    void updateDataButtons(QObject *sender, TBlButtonItem *button);
    // A button list whose category was selected selects its first button again.
    void ButtonLines1SelectedCategoryChange(QObject *sender, TBlButtonCategory *category);
    void CheckBoxExit(QObject *sender);

    // The chosen being (0 Elementargeist, 1 Dschinn, 2 Elementarer Meister).
    int Wesen() const { return wesen; }
    // What the controls hold, as the rules read it.
    herbeirufung::Input input() const;

protected:
    void hideEvent(QHideEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    class KeyHook;

    void InitHints();
    void CreateRowLabels();
    void AddRowLabels(QWidget *control);
    void FreeRowLabels();
    void ResetInputs();
    void initButtonLists();
    void initTickCaptions();
    void layoutScrollBox();
    void connectInputs();

    // The services (herbeirufungdienste.cpp).
    void InitDienste();
    void layoutDienstRows(int dienst);
    int CalcDienstCost() const;

    std::unique_ptr<Ui::TframeHerbeirufung> ui;
    platform::TBalloonHint *BalloonHint1 = nullptr;

    quint8 wesen = 0;
    int oldDienst = -1;
    // Per modifier row: the label of the summoning roll, the label of the control roll.
    std::array<std::pair<QLabel *, QLabel *>, herbeirufung::row::Count> labels{};
    int labelcount = 0;
    QLabel *scrollbottomlabel = nullptr;
};
