// Builds a small calculator from a table with the section form builder, every kind of row
// and a result panel of rich labels, and saves a picture of it under each
// visual style: sectionpreview OUTDIR
#include "preview.h"
#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "platform/styles.h"
#include "core/numbers.h"
#include "summoning/sectionbuilder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A widget with a fixed column of rich-text result labels on the left and the scrolling form built
// from table on the right. The constructor fills the table and builds the form, and refresh()
// recomputes the totals after every change.
class Preview : public QWidget {
public:
    Preview()
    {
        auto *h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        auto *panel = new QWidget;
        // The labels sit at x 16 and are 153 wide, so 16 + 153 = 169 leaves a 16-pixel margin on
        // the right as well.
        panel->setFixedWidth(185);
        h->addWidget(panel);
        const char *names[] = {"title", "spell", "zfw", "zfp", "b", "k", "cost"};
        // Each label is 19 high and placed 23 below the one before, at 16, 39, 62 and so on, so
        // the seventh label starts at 154.
        int top = 16;
        for (const char *n : names) {
            auto *l = new THTMLabel(panel);
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(13);
            l->setFont(f);
            l->setGeometry(16, top, 153, 19);
            l->setFontColor(platform::StyleServices().GetStyleFontColor(platform::sfTextLabelNormal));
            // Labels are stored by name so that refresh() can rewrite the result rows.
            labels[QString::fromLatin1(n)] = l;
            top += 23;
        }
        // Only the title and the spell line are fixed here. refresh() writes the other five
        // labels.
        labels[QStringLiteral("title")]->setHTMLText(QStringLiteral("<B>Invocatio Integra</B>"));
        labels[QStringLiteral("spell")]->setHTMLText(QStringLiteral("(MU/MU/CH)<IND x=\"90\">19 Asp"));

        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // The form's content widget follows the width of the scroll area.
        scroll->setWidgetResizable(true);
        auto *content = new QWidget;
        scroll->setWidget(content);
        h->addWidget(scroll, 1);

        // Deleted in the destructor.
        container = new TContainer(content, 4);
        using form::Control;
        using form::Output;
        using form::TrackCaptions;
        // The rows that name a func are computed by the switch in refresh(). The others go to
        // form::addLinear with their linear factors. Of the spell buttons, only value 3 adds a ZfW
        // of 7.
        table.add(QStringLiteral("Ritual"), 4,
                  {{.hint = "Der Zauber",
                    .control = Control::BigButtons,
                    .buttons = {{"Invocatio Integra", 3}, {"Invocatio Minor", 1}, {"Invocatio Maior", 2}},
                    .output = Output::Zfw,
                    .func = Spell},
                   {.title = "Blutopfer", .control = Control::Check, .caption = "Intelligentes Wesen", .checked = 7,
                    .output = Output::Zfw, .zfw = 1},
                   {.title = "Vorbereitung (1 Tag)", .control = Control::Spin, .min = -1, .max = 10000, .value = 4,
                    .sideCaption = "TaP* Malen/Zeichnen +", .output = Output::BK, .func = Preparation}});
        // refresh() adds a fixed BK of 2 and 4 for the demon row, whichever demon is chosen. The
        // combo's items are filled in after makeForm().
        table.add(QStringLiteral("Wesen"), 4,
                  {{.title = "Dämon", .control = Control::Combo,
                    .belowCaption = "Diener des Blakharaz (Blakharaz), Basiskosten: 7", .output = Output::BK,
                    .func = Demon},
                   {.title = "Wahrer Name", .control = Control::Track, .min = 0, .max = 7, .value = 3,
                    .captions = TrackCaptions::Numbers, .firstCaption = "Keiner", .firstValue = -7,
                    .output = Output::BK, .linear = {.bf = -1, .kf = -0.334f, .kbl = -2, .kbh = 0}}});
        // bTable and kTable hold eight entries, one for each track position from 0 to 7, matching
        // the eight custom captions.
        table.add(QStringLiteral("Ausrüstung"), 4,
                  {{.title = "Geschenk\r\n(Beschwörung)", .control = Control::Track, .min = -7, .max = 7,
                    .captions = TrackCaptions::SignedNumbers, .output = Output::BK, .linear = {.bf = 1}},
                   {.title = "Zauberkreide", .control = Control::Track, .min = 0, .max = 7, .value = 4,
                    .captions = TrackCaptions::Custom, .trackCaptions = {"Keine", "M", "A", "B", "C", "D", "E", "F"},
                    .bTable = {0, 3, -1, 0, -1, -1, -2, -3}, .kTable = {0, 3, 0, 0, 0, -1, -1, -2},
                    .output = Output::BK, .linear = {.bf = 1, .kf = 1}},
                   {.title = "Kleidung", .control = Control::Buttons, .buttons = {{"-1", -1}, {"-0", 0}, {"-2", -2}},
                    .output = Output::BK, .linear = {.bf = 1, .kf = 1}}});
        // refresh() turns the Basiszeit position into a factor of 2^(value - 5). The starting
        // value 6 gives 2, value 5 gives 1, and value 0 gives 1/32.
        table.add(QStringLiteral("Dienst"), 4,
                  {{.title = "Basiszeit", .control = Control::Track, .min = 0, .max = 8, .value = 6,
                    .captions = TrackCaptions::Alternating,
                    .trackCaptions = {"50KR", "1SR", "1 Stunde", "8 Stunden", "1 Tag", "Woche", "Monat", "Jahr", "perm."},
                    .output = Output::Asp, .func = BaseTime},
                   {.title = "Bindung", .control = Control::Check, .caption = "Manifestiert", .checked = 1,
                    .output = Output::Asp, .asp = {.globalmod = 0.9f}},
                   {.title = "Gegner", .control = Control::Spin, .min = 1, .max = 10000, .value = 1,
                    .output = Output::Asp, .asp = {.basisasp = 13}}});
        // Only the demon row is expected to have a combo, so only that row gets the two demon
        // names.
        const QList<TSectionObj *> rows = container->makeForm(table);
        for (TSectionObj *row : rows)
            if (TComboBox *demons = row->combo()) {
                demons->addItems({QStringLiteral("Heshthot"), QStringLiteral("Karmanath")});
                demons->setCurrentIndex(0);
            }
        // "Gegner" stands switched off.
        disabled = int(rows.size()) - 1;
        // The row just before it, Bindung, starts checked.
        rows[disabled - 1]->Checkbox()->setChecked(true); // "Bindung"
        container->Done();
        // Every change in the form recomputes the totals. The call that follows fills the labels
        // before any change is made.
        container->OnChange = [this](QObject *) { refresh(); };
        refresh();
        resize(900, 1200);
    }
    // Frees the container created with new in the constructor.
    ~Preview() override { delete container; }

    // The row functions of the preview's rows.
    enum Func : int { NoFunc, Spell, Preparation, Demon, BaseTime };

    // Marks the disabled row as off and counts it with its default state, whatever its control
    // shows. Sums all rows through form::addRows, passes the views back to the container, then
    // writes the totals into the labels.
    void refresh()
    {
        QList<form::RowView> views(table.rows().size());
        views[disabled].enabled = false;
        QList<int> states = container->states();
        states[disabled] = form::defaultState(table.rows()[disabled]);
        const TValues v = form::addRows(states, views, [this](int i, const form::RowView &view, TValues &sum) {
            const form::RowDef &row = table.rows()[i];
            const form::RowValue value = form::rowValue(row, view.state);
            switch (row.func) {
            case Spell:
                return form::addZfw(value.val == 3 ? 7 : 0, sum);
            case Preparation:
                // The preparation row gives BK 3 at -1. Otherwise it gives minus half the value,
                // rounded away from zero: 4 gives -2, and 5 gives -3.
                return form::addBK(value.val < 0 ? 3 : -numbers::roundHalfAway(value.val / 2.0L), 0, sum);
            case Demon:
                return form::addBK(2, 4, sum);
            case BaseTime:
                return form::addAsp({.basismod = float(std::pow(2.0, value.val - 5)), .basisasp = 2}, false, sum);
            default:
                return form::addLinear(row, value, view.channel2, sum);
            }
        });
        container->apply(views);
        labels[QStringLiteral("zfw")]->setHTMLText(QStringLiteral("ZfW<IND x=\"90\"><B>") + numbers::signedText(v.ZfWmod) +
                                                   QStringLiteral("</B>"));
        labels[QStringLiteral("zfp")]->setHTMLText(QStringLiteral("Benötigt<IND x=\"90\"><B>") +
                                                   QString::number(v.zfp) + QStringLiteral(" ZfP*</B>"));
        labels[QStringLiteral("b")]->setHTMLText(QStringLiteral("Beschwörung<IND x=\"90\"><B>") +
                                                 numbers::signedText(v.bProbe) + QStringLiteral("</B>"));
        labels[QStringLiteral("k")]->setHTMLText(QStringLiteral("Kontrolle<IND x=\"90\"><B>") + numbers::signedText(v.kProbe) +
                                                 QStringLiteral("</B>   <I>(1x)</I>"));
        // For example, a base of 2 with a factor of 2, a constant of 0 and a global factor of 0.9
        // gives 3.6, which rounds to 4.
        const int cost = numbers::roundHalfAway((v.C1BasisAsP * v.C1BasisMod + v.C1ConstAsP) * v.AsPglobalFac);
        THTMLabel *c = labels[QStringLiteral("cost")];
        c->setHTMLText(QStringLiteral("Dienst<IND x=\"90\"><B>") + QString::number(cost) +
                       QStringLiteral(" / 5 Asp</B>"));
        // The cost label is set to white on an opaque red on every refresh.
        c->setTransparent(false);
        c->setColor(Qt::red);
        c->setFontColor(Qt::white);
    }

    TContainer *container;
    form::Table table;
    int disabled = 0;
    QHash<QString, THTMLabel *> labels;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    preview::savePerStyle(preview::outDir(argc, argv), QString(), [] { return new Preview; });
    return 0;
}
