#pragma once

// The tab "Geisterruf": the summoning of a spirit by the rules of the game.
// The user sets the spirit's own difficulties, the service it is to render
// and the circumstances row by row; after every change the result panel on
// the left shows the ZfP* the improvements need, the service cost against the
// AsP the spirit offers (red when it costs more), and the modifiers of the
// summoning roll ("Herbeirufung") and of the control roll ("Kontrolle").
//
// The option rows are a table (geisterrules.h) that the section form builder
// makes at run time. A change reads every row into the rules' input,
// computes once without widgets, and shows the results, the rows' results and
// which rows are shown. The rows get no row functions: the form builder only
// reports the rows' states and shows what it is handed, and never calls back
// into the tab while it does.

#include "summoning/calculatorframe.h"
#include "summoning/dienste.h"
#include "summoning/geisterrules.h"
#include "summoning/sectionbuilder.h"

#include <QList>

#include <memory>

class QCheckBox;
class TComboBox;
class TTrackBar;

namespace Ui {
class TframeGeister;
}

class TframeGeister : public TCalculatorFrame {
    Q_OBJECT

public:
    explicit TframeGeister(QWidget *owner = nullptr);
    ~TframeGeister() override;

    // Gives the rich labels the style's label text colour.
    void RefreshStyle() override;
    // Focuses the spirit's summoning difficulty.
    void switchedTo() override;

    // Handlers.
    // Recomputes every row and the result panel.
    void updateSummary(QObject *sender);
    // Another service: its rows shown and started afresh, the base time at
    // the service's own, then a recomputation.
    void onServiceChanged(QObject *sender);
    // "&Zurücksetzen": every row back to its default, the first service.
    void ResetForm();

    // The chosen service (null before the first).
    const TDienst *dienstChosen() const { return dienst; }
    // The services in the order they are offered, "Eigener..." last.
    const TDienstArray &Dienste() const { return dienste; }
    // The rows, for whoever needs to find one.
    const TContainer *Container() const { return container.get(); }

private:
    void buildSections();
    // The service choice without the recomputation; false when nothing changed.
    bool chooseDienst();
    // What the user chose, as the rules read it.
    geister::Input input() const;
    void showResults(const geister::Result &r);

    std::unique_ptr<Ui::TframeGeister> ui;

    bool running = false;
    std::unique_ptr<TContainer> container;
    TSection *diensteSec = nullptr;
    TDienstArray dienste;
    TDienst *dienst = nullptr;
    TComboBox *diensteCombo = nullptr;
    TSectionObj *dauerObj = nullptr;
    TTrackBar *BasiszeitTB = nullptr;
    TSectionObj *basiszeitObj = nullptr;
    QCheckBox *kampfendless = nullptr;
    QWidget *firstComponent = nullptr;
    // The objects behind the items of the service list, by index.
    QList<TDienst *> dienstItems;
};
