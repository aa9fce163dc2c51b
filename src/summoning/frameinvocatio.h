#pragma once

// The tab "Invokation": the invocation of a demon by the rules of the game.
// The user chooses the spell (Invocatio Minor, Maior or Integra), a demon of
// the database, the service it is to render and the circumstances row by row;
// after every change the result panel on the left shows the ZfW modifier, the
// ZfP* required, the modifiers of the summoning roll ("Beschwörung") and of
// the control roll ("Kontrolle") with the number of control rolls, the spell
// cost, the demon's base cost, the service cost and the total AsP.
//
// The option rows are a table (invocatiorules.h) that the section form
// builder makes at run time. A change reads every row into the rules' input,
// computes once without widgets, and shows the results, the rows' results and
// which rows are enabled and shown. The rows get no row functions: the form
// builder only reports the rows' states and shows what it is handed, and
// never calls back into the tab while it does. The service choice lives in
// invocatiodienste.cpp.

#include "core/datafile.h"
#include "summoning/calculatorframe.h"
#include "summoning/dienste.h"
#include "summoning/invocatiorules.h"
#include "summoning/sectionbuilder.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class TComboBox;
class TTrackBar;
class TBlButtonItem;

namespace Ui {
class TframeInvocatio;
}

class TframeInvocatio : public TCalculatorFrame {
    Q_OBJECT

public:
    // With reportUnknownServices the tab checks the database's service names
    // as it is built (checkUnknownServices); a main window that builds the tab
    // only when it is first shown checks them itself at start.
    explicit TframeInvocatio(QWidget *owner = nullptr, bool reportUnknownServices = true);
    ~TframeInvocatio() override;

    // Warns, one message per service, of every service of a demon in the
    // database that the tab does not offer.
    static void checkUnknownServices();

    // Gives the rich labels the style's label text colour.
    void RefreshStyle() override;
    // Focuses the demon choice.
    void switchedTo() override;

    // The demon editor. The button "Dämonen &bearbeiten" hands it the names
    // of the services (addServiceNames) and the database index of the chosen
    // demon (-1 for none), which the editor sets to where that demon stands
    // afterwards (-1 when it deleted it). Once the editor has closed, the tab
    // rebuilds the demon choice from the database and keeps the chosen demon,
    // with its new values, while it is still there. Until an editor is set
    // the button does nothing.
    std::function<void(QWidget *parent, const QStringList &serviceNames, int &chosen)> OnEditDemons;

    // Adds the name of every service but "Eigener...", in the list's order.
    void addServiceNames(QStringList &list) const;

    // Handlers.
    // Recomputes every row and the result panel.
    void ChangeValues(QObject *sender);
    // "&Zurücksetzen": the tab as at the start, whatever was chosen: every
    // row back to its default, Invocatio Minor, its first demon and first
    // service chosen afresh.
    void ResetForm();
    // "Dämonen &bearbeiten".
    void Button2Click();

    // What is chosen: the spell (1 Minor, 2 Maior, 3 Integra), the demon and
    // the service (null when none).
    int zauberChosen() const { return zauber; }
    TDemon *demonChosen() const { return demon.data(); }
    TDienst *dienstChosen() const { return dienst; }
    // The services in the order they are offered, "Eigener..." last.
    const TDienstArray &Dienste() const { return dienste; }
    // The rows, for whoever needs to find one.
    const TContainer *Container() const { return container.get(); }

private:
    void buildSections();
    void initCombos();
    void fillDemons(QObject *sender, TBlButtonItem *button);
    void selectDemon(QObject *sender);
    // The demon choice without the recomputation.
    void chooseDemon();
    // The demon, while it is still one of the database's demons.
    TDemon *liveDemon() const;
    // No demon: nothing chosen, nothing computed.
    void forgetDemon();
    // The result panel without results.
    void clearResults();
    // What the user chose, as the rules read it.
    invocation::Input input() const;
    // The results of a computation.
    void showResults(const invocation::Result &r);


    // The services (invocatiodienste.cpp).
    void selectDienst(QObject *sender);
    // The service choice without the recomputation; false when nothing changed.
    bool chooseDienst();
    // The service step of a demon choice: the services the demon offers.
    void offerServices();
    // The "(Sonderdienst)" caption and the hint of the service row.
    void showSpecial();

    std::unique_ptr<Ui::TframeInvocatio> ui;

    int zauber = 3;
    // Turns null when the editor or a save frees the demon.
    core::DemonPointer demon;
    TDienst *dienst = nullptr;
    TDienstArray dienste;
    bool refreshing = false;
    bool running = false;
    std::unique_ptr<TContainer> container;

    TComboBox *DemonsCombo = nullptr;
    TComboBox *diensteCombo = nullptr;
    // The objects behind the items of the two combo boxes, by index.
    QList<core::DemonPointer> demonItems;
    QList<TDienst *> dienstItems;
    QLabel *DemonsCaption = nullptr;
    QLabel *lblMalen = nullptr;
    QLabel *lblMagie = nullptr;
    TSectionObj *DemonsObj = nullptr;
    TSectionObj *RudelObj = nullptr;
    TSectionObj *NameObj = nullptr;
    TSectionObj *MagieObj = nullptr;
    TSectionObj *MalenObj = nullptr;
    TSectionObj *OpferObj = nullptr;
    TSectionObj *CountObj = nullptr;
    TSection *diensteSec = nullptr;
    QLabel *diensteCaption = nullptr;
    TTrackBar *BasiszeitTB = nullptr;
    TSectionObj *bereitstellungobj = nullptr;
    TSectionObj *basiszeitobj = nullptr;
    TSectionObj *wahnsinnTage = nullptr;
    TSectionObj *dauerObj = nullptr;
    QCheckBox *kampfendless = nullptr;
    QCheckBox *wahnsinnpermanent = nullptr;
    TSectionObj *hoehereBindungObj = nullptr;
    TSectionObj *bindungobj = nullptr;
    int kontrollCount = 1;
};
