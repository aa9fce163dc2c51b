// The service group "&Wunsch" of the summoning tab: the service list, the
// rows each service shows and their layout, and the service cost.
#include "summoning/frameherbeirufung.h"

#include "ui_frameherbeirufung.h"

#include "components/buttonlines.h"
#include "components/combobox.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "platform/balloonhint.h"
#include "platform/hints.h"

#include <QCheckBox>
#include <QLabel>

using herbeirufung::Dienst;

// The list is filled in table order, so an item's index equals its index in dienstTable().
// selectDienst and layoutDienstRows index the table with it.
void TframeHerbeirufung::InitDienste()
{
    ui->ComboBox1->clear();
    // Up to 20 services show without scrolling.
    ui->ComboBox1->setMaxVisibleItems(20);
    for (const Dienst &d : herbeirufung::dienstTable())
        ui->ComboBox1->addItem(d.name);
}

void TframeHerbeirufung::selectDienst(QObject *sender)
{
    const int i = ui->ComboBox1->currentIndex();
    const auto table = herbeirufung::dienstTable();
    // With no selection (-1, for example after clear) or an index past the table, the tab is left
    // as it is.
    if (i < 0 || i >= int(table.size()))
        return;
    const Dienst &d = table[std::size_t(i)];
    platform::setHint(ui->ComboBox1, d.hint);

    // This check runs on every call, before the early return for an unchanged service. A call that
    // keeps the same service still shows or hides the warning for the current being.
    if (herbeirufung::dienstUnmoeglich(wesen, i)) {
        BalloonHint1->setTitle(QStringLiteral("Fehler"));
        BalloonHint1->setDescription(
            QStringLiteral("Der Dienst Beratung ist nur Dschinnen und elementaren Meistern möglich!"));
        // At the list's lower right corner; it hides when the page scrolls or
        // the window changes, so that it never covers other rows.
        BalloonHint1->ShowHint(ui->ComboBox1, QPoint(ui->ComboBox1->width(), ui->ComboBox1->height()));
    } else {
        BalloonHint1->HideHint();
    }

    // Choosing the same service again keeps the values the user set in its rows; only a different
    // service resets them.
    if (i == oldDienst)
        return;
    oldDienst = i;
    {
        // The rows are set up inside the scope of quiet, and the single updateData call comes
        // after that scope has ended.
        QuietInputs quiet(*this);
        ui->Label27->setVisible(d.sonderdienst);
        ui->TrackBar9->setValue(d.dauer);
        layoutDienstRows(i);
    }
    updateData(sender);
}

// Shows the rows of the service one below the other, 30 pixels apart, each
// with its captions and hints and back at its start value; hides the others.
void TframeHerbeirufung::layoutDienstRows(int dienst)
{
    // dienst must be a valid table index; selectDienst checks this before it calls.
    const Dienst &d = herbeirufung::dienstTable()[std::size_t(dienst)];
    auto bottom = [](const QWidget *w) { return w->y() + w->height(); };

    // A service without its own base time (basiszeit -1) hides the base-time row. The optional
    // rows then start below HTMLabel8 instead of HTMLabel9.
    const bool basiszeit = d.basiszeit >= 0;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->Label29, ui->TrackBar10, ui->HTMLabel9})
        w->setVisible(basiszeit);
    int y;
    if (basiszeit) {
        ui->TrackBar10->setValue(d.basiszeit);
        y = bottom(ui->HTMLabel9) + 30;
    } else {
        y = bottom(ui->HTMLabel8) + 30;
    }

    // flag is the servicerow bit that shows the row. anchor is the widget placed at y, and lowest
    // is the widget whose bottom sets the next y. onShow sets the row's captions and start values
    // for this service.
    struct OptionalRow {
        unsigned flag;
        QWidget *anchor;
        QWidget *lowest;
        QList<QWidget *> widgets;
        std::function<void()> onShow;
    };
    const QList<OptionalRow> rows{
        {herbeirufung::servicerow::Zone, ui->CheckBox13, ui->CheckBox13, {ui->Label30, ui->CheckBox13},
         [this, &d] {
             ui->Label30->setText(d.zoneTitle);
             ui->CheckBox13->setText(d.zoneCaption);
             platform::setHint(ui->Label30, d.zoneHint);
             platform::setHint(ui->CheckBox13, d.zoneHint);
             ui->CheckBox13->setChecked(false);
         }},
        {herbeirufung::servicerow::Beratung, ui->HTMLabel11, ui->HTMLabel12,
         {ui->Label32, ui->TrackBar12, ui->HTMLabel11, ui->HTMLabel12}, [this] { ui->TrackBar12->setValue(0); }},
        {herbeirufung::servicerow::Menge, ui->TrackBar14, ui->HTMLabel13, {ui->Label41, ui->TrackBar14, ui->HTMLabel13},
         [this] { ui->TrackBar14->setValue(0); }},
        {herbeirufung::servicerow::ReinheitMaterial, ui->Label39, ui->Label33,
         {ui->Label40, ui->TrackBar13, ui->Label33, ui->Label34, ui->Label35, ui->Label36, ui->Label37, ui->Label38,
          ui->Label39},
         [this] { ui->TrackBar13->setValue(0); }},
        {herbeirufung::servicerow::ReinheitAendern, ui->TrackBar15, ui->HTMLabel14, {ui->Label42, ui->TrackBar15, ui->HTMLabel14},
         [this] { ui->TrackBar15->setValue(0); }},
        {herbeirufung::servicerow::Anzahl, ui->SpinEdit2, ui->SpinEdit2, {ui->Label43, ui->SpinEdit2, ui->Label44},
         [this, &d] {
             ui->Label43->setText(d.anzahlTitle);
             ui->Label44->setText(d.anzahlUnit);
             for (QWidget *w : std::initializer_list<QWidget *>{ui->Label43, ui->Label44, ui->SpinEdit2})
                 platform::setHint(w, d.anzahlHint);
             ui->SpinEdit2->setValue(1);
         }},
        {herbeirufung::servicerow::Staerke, ui->ButtonLines3, ui->ButtonLines3, {ui->Label45, ui->ButtonLines3},
         [this, &d] {
             ui->Label45->setText(d.staerkeTitle);
             // Only the first category's buttons are labelled, up to the smaller of the button
             // count and the three names. The first button is selected.
             const TButtonCollection &buttons = ui->ButtonLines3->Categories()[0]->Items();
             for (int b = 0; b < buttons.Count() && b < int(d.staerkeButtons.size()); ++b) {
                 buttons[b]->SetCaption(d.staerkeButtons[std::size_t(b)]);
                 buttons[b]->SetHint(d.staerkeHints[std::size_t(b)]);
             }
             ui->ButtonLines3->SetSelectedItem(buttons[0]);
         }},
        {herbeirufung::servicerow::Entfernung, ui->ButtonLines4, ui->ButtonLines4, {ui->Label46, ui->ButtonLines4},
         [this] { ui->ButtonLines4->SetSelectedItem(ui->ButtonLines4->Categories()[0]->Items()[0]); }},
    };
    for (const OptionalRow &r : rows) {
        // Rows are stacked in this list's order. For example, with Zone and Anzahl set and no base
        // time, CheckBox13 moves to HTMLabel8's bottom plus 30. The next y is CheckBox13's bottom
        // plus 30, and SpinEdit2 goes there.
        const bool shown = (d.rows & r.flag) != 0;
        if (shown) {
            // Every widget of the row moves by the anchor's offset, so the widgets keep their
            // places relative to each other. Hidden rows are not moved.
            const int dy = y - r.anchor->y();
            for (QWidget *w : r.widgets)
                w->move(w->x(), w->y() + dy);
            r.onShow();
            y = bottom(r.lowest) + 30;
        }
        for (QWidget *w : r.widgets)
            w->setVisible(shown);
    }
}

int TframeHerbeirufung::CalcDienstCost() const
{
    // This uses the same rules function as the computation, on the input read from the controls.
    return herbeirufung::dienstKosten(input());
}
