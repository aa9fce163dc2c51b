/*
 * Drives the "Herbeirufung" tab, whose form is made of fixed widgets from the designer file rather
 * than a built table. Every input change ends in updateData, which reads all controls into
 * herbeirufung::Input, runs herbeirufung::compute and writes each row's summoning and control
 * modifiers into label pairs made at run time, then fills the result panel with its texts and
 * hints. A change of being and the reset first set the inputs inside a QuietInputs scope and then
 * compute once. KeyHook and eventFilter turn arrow keys into focus moves and scroll controls
 * reached by keyboard into view.
 */
#include "summoning/frameherbeirufung.h"

#include "platform/application.h"
#include "ui_frameherbeirufung.h"

#include "components/buttonlines.h"
#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/keycodes.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "core/numbers.h"
#include "platform/balloonhint.h"
#include "platform/hints.h"
#include "summoning/inputlimits.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>

#include <cmath>
#include <cstdlib>
#include <functional>

using herbeirufung::Result;
using herbeirufung::Input;
using numbers::signedText;

// The application-wide key translation while the tab is visible: Down and
// Up become the focus codes everywhere; in the service list Right and Left
// then act as Down and Up, so that they change the service.
class TframeHerbeirufung::KeyHook : public TUpDownKeyHook {
public:
    // serviceList is the one widget whose Right and Left presses are rewritten; this frame passes
    // its service combo box.
    KeyHook(QWidget *frame, QWidget *serviceList) : TUpDownKeyHook(frame), m_serviceList(serviceList) {}

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        // The rewritten arrow is sent to the same widget and passes this filter again;
        // m_forwarding lets it through untouched, so it is neither rewritten again nor looped.
        if (m_forwarding)
            return false;
        // Only while the hook is active, the service list itself has the focus and no popup is
        // open; with a popup open the keys go to the base hook as they are.
        if (isActive() && e->type() == QEvent::KeyPress && watched == m_serviceList && m_serviceList->hasFocus() &&
            !QApplication::activePopupWidget()) {
            auto *key = static_cast<QKeyEvent *>(e);
            if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left) {
                // The new event copies the modifiers, the auto-repeat flag and the count, so
                // holding Right steps through the services as holding Down would.
                QKeyEvent arrow(QEvent::KeyPress, key->key() == Qt::Key_Right ? Qt::Key_Down : Qt::Key_Up,
                                key->modifiers(), QString(), key->isAutoRepeat(), key->count());
                m_forwarding = true;
                QCoreApplication::sendEvent(watched, &arrow);
                m_forwarding = false;
                // The original Right or Left press is accepted and consumed, so the list never
                // sees it.
                key->accept();
                return true;
            }
        }
        // Every other event, Down and Up included, goes to the base hook's translation.
        return TUpDownKeyHook::eventFilter(watched, e);
    }

private:
    QWidget *m_serviceList;
    bool m_forwarding = false;
};

namespace {

// The width of every track bar of the form.
constexpr int kTrackBarWidth = 353;

// "erschwert" for a modifier of 0 and more, else "erleichtert".
QString difficultyWord(int v)
{
    return v >= 0 ? QStringLiteral("erschwert") : QStringLiteral("erleichtert");
}

// Takes long long, so the cost excess that updateData computes in long long prints without a cast
// back.
QString number(long long v)
{
    return QString::number(v);
}

// A line of captions under a track bar: each value at the x of its tick,
// o the width the captions lose to the thumb, shift a move of all marks.
// Marks are rounded half to even; the first caption may stand without one.
QString tickCaption(const QStringList &captions, int o, double shift = 0, bool markFirst = true)
{
    // n is the last caption's index, and the width left after o is split into n equal steps.
    // Example: -3 to 7 gives 11 captions, so n is 10; with o 22 a step is 331/10, and "-2" stands
    // at 33.1, written as 33. One caption gives n 0 and the divisor 1 keeps it at shift; no
    // captions leave the loop empty and the text empty.
    const int n = int(captions.size()) - 1;
    QString text;
    for (int i = 0; i <= n; ++i) {
        const double p = double(kTrackBarWidth - o) * i / (n > 0 ? n : 1) + shift;
        // Without markFirst the first caption carries no position and starts where the label's
        // text begins, as "Keiner" does on the true-name row.
        if (i > 0 || markFirst)
            text += QStringLiteral("<IND x=\"%1\">").arg(static_cast<long long>(std::nearbyint(p)));
        // Captions are HTML-escaped, so a caption holding markup characters shows as plain text.
        text += captions[i].toHtmlEscaped();
    }
    return text;
}

QStringList series(int first, int last, const std::function<QString(int)> &text)
{
    QStringList l;
    for (int i = first; i <= last; ++i)
        l << text(i);
    return l;
}

QString plain(int i)
{
    return QString::number(i);
}

// The values of the result panel stand from x = 80 on.
constexpr int kResultX = 80;

// Examples of material of each grade of purity, element by element, from
// "bes. unedel" to "bes. edel".
const QString kGradeHints[7] = {
    QStringLiteral("Humus: Sägemehl, Spreu\r\nFeuer: Funken\r\nEis: leichte Kühle\r\nErz: Staub\r\n"
                   "Luft: stickige Luft\r\nWasser: Schlamm"),
    QStringLiteral("Humus: Stroh, dürres Laub\r\nFeuer: Kerzenflamme\r\nEis: Raureif\r\nErz: Sand, Lehm\r\n"
                   "Luft: Stubenluft\r\nWasser: Brackwasser"),
    QStringLiteral("Humus: Bauholz, Ackerboden\r\nFeuer: Fackel\r\nEis: Schnee\r\nErz: Kies, Feldstein\r\n"
                   "Luft: Dunst, Nebel\r\nWasser: Teichwasser"),
    QStringLiteral("Humus: Waldboden, lebende Pflanzen\r\nFeuer: Lagerfeuer\r\nEis: klares Eis\r\n"
                   "Erz: Fels, Eisenerz\r\nLuft: frische Luft\r\nWasser: Quellwasser"),
    QStringLiteral("Humus: alte Bäume, Heilkräuter\r\nFeuer: Schmiedefeuer\r\nEis: Eiszapfen, Hagel\r\n"
                   "Erz: Eisen, Kupfer\r\nLuft: Bergwind\r\nWasser: Gebirgsbach"),
    QStringLiteral("Humus: Tiere\r\nFeuer: brennendes Öl\r\nEis: Gletschereis\r\nErz: Silber, Gold\r\n"
                   "Luft: Sturm\r\nWasser: Wasserfall"),
    QStringLiteral("Humus: höhere Tiere\r\nFeuer: geschmolzenes Eisen\r\nEis: ewiges Eis\r\nErz: Diamanten\r\n"
                   "Luft: Luft hoher Gipfel\r\nWasser: Wasser einer heiligen Quelle"),
};

void setButtons(TButtonLines *list, const QStringList &captions, const QStringList &hints, const QList<int> &tags)
{
    // Adds one button per caption to the list's first category, which initButtonLists made. A
    // missing hint becomes an empty string and a missing tag falls back to the button's index, so
    // hints and tags may be shorter than captions. The first button is selected at the end, so at
    // least one caption is assumed.
    TBlButtonCategory *c = list->Categories()[0];
    for (int i = 0; i < captions.size(); ++i) {
        TBlButtonItem *b = c->Items().Add();
        b->SetCaption(captions[i]);
        b->SetHint(hints.value(i));
        b->SetTag(tags.value(i, i));
    }
    list->SetSelectedItem(c->Items()[0]);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TframeHerbeirufung::TframeHerbeirufung(QWidget *owner)
    : TCalculatorFrame(owner), ui(std::make_unique<Ui::TframeHerbeirufung>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TframeHerbeirufung"));
    // The hook gets the service combo box, so Right and Left there step through the services.
    setKeyHook(std::make_unique<KeyHook>(this, ui->ComboBox1));

    BalloonHint1 = new platform::TBalloonHint(this);
    BalloonHint1->setObjectName(QStringLiteral("BalloonHint1"));
    BalloonHint1->setDelay(200);
    // hideEvent closes this balloon hint whenever the tab is hidden.
    BalloonHint1->setHideAfter(20000);

    initCalculator(ui->ScrollBox1, ui->Panel1, ui->Label51);
    // The captions under the track bars name their ticks in a small font, so
    // that neighbours keep apart.
    for (THTMLabel *l : ui->ScrollBox1Contents->findChildren<THTMLabel *>()) {
        QFont f = l->font();
        f.setPixelSize(11);
        l->setFont(f);
    }

    // A count of beings and an amount of a service, each at least 1.
    ui->SpinEdit1->setLimits(1, summoning::limits::kBeings);
    ui->SpinEdit2->setLimits(1, summoning::limits::kAsp);
    ui->SpinEdit1->setValue(1);
    ui->SpinEdit2->setValue(1);
    ui->TrackBar4->setTickMarks(TTrackBar::TickMarks::Both);
    ui->TrackBar12->setTickMarks(TTrackBar::TickMarks::Both);
    ui->TrackBar13->setTickMarks(TTrackBar::TickMarks::Both);
    // The button lists need their categories and buttons before connectInputs wires them and
    // ResetInputs selects items in them.
    initButtonLists();

    {
        // Controls are set here without recomputing; the one computation comes from changeWesen
        // after this scope ends.
        QuietInputs quiet(*this);
        // CreateRowLabels counts up from 0, and updateData writes exactly labelcount pairs.
        labelcount = 0;
        CreateRowLabels();
        oldDienst = -1;
        InitDienste();
        ui->ComboBox1->setCurrentIndex(0);
        InitHints();
        connectInputs();
        // ResetInputs also calls selectDienst, so the first service is set up here as well.
        ResetInputs();
        ui->ButtonLines1->SetSelectedItem(ui->ButtonLines1->Categories()[0]->Items()[0]);
        // Set to 1 on purpose while button 0 is selected: changeWesen returns early when the
        // pressed button equals Items()[wesen], so with wesen 1 the call below passes that check,
        // sets wesen to 0 and runs the full reset and computation.
        wesen = 1;
    }
    // The being becomes "Elementargeist" through the full change.
    changeWesen(ui->ButtonLines1, ui->ButtonLines1->Categories()[0]->Items()[0]);

    // Both titles of the gift row get a second line naming the roll their track bar affects.
    ui->Label15->setText(ui->Label15->text() + QStringLiteral("\n(Herbeirufung)"));
    ui->Label16->setText(ui->Label16->text() + QStringLiteral("\n(Kontrolle)"));
    ui->Label24->setText(QStringLiteral("Schwache\nAusstrahlung"));
    initTickCaptions();
    layoutScrollBox();
    // RefreshStyle computes again, so construction ends with a second computation after the one in
    // changeWesen.
    RefreshStyle();
}

TframeHerbeirufung::~TframeHerbeirufung()
{
    // FreeRowLabels deletes every run-time label, nulls its pointers and sets labelcount to 0, so
    // nothing writes into a deleted label.
    FreeRowLabels();
}

void TframeHerbeirufung::initButtonLists()
{
    const QColor white(0xFF, 0xFF, 0xFF), selected(0xE6, 0xE6, 0xE6);
    struct List {
        TButtonLines *list;
        int buttonWidth;
        int buttonHeight;
        QColor category;
    };
    // The being list gets tall 150-pixel buttons, the other three 24-pixel ones; each list is made
    // one row high, its button height plus 5.
    for (const List &l : {List{ui->ButtonLines1, 150, 36, QColor(0xFF, 0xEA, 0xFF)},
                          List{ui->ButtonLines2, 60, 24, QColor(0xFF, 0xEB, 0xEA)},
                          List{ui->ButtonLines3, 110, 24, QColor(0xFF, 0xEB, 0xEA)},
                          List{ui->ButtonLines4, 110, 24, QColor(0xFF, 0xEB, 0xEA)}}) {
        TButtonLines *b = l.list;
        b->setFont(QApplication::font()); // the lists keep the default font
        b->SetBorderStyle(TButtonLines::bsNone);
        b->SetButtonFlow(cbfVertical);
        b->transparent = true;
        b->SetButtonWidth(l.buttonWidth);
        b->SetButtonHeight(l.buttonHeight);
        b->SetRegularButtonColor(white);
        b->SetSelectedButtonColor(selected);
        // Each list gets exactly one category; setButtons and the category handler only use
        // category 0.
        b->Categories().Add()->SetColor(l.category);
        b->resize(b->width(), l.buttonHeight + 5);
    }

    QStringList names, hints;
    // The being buttons follow wesenTable's order; changeWesen maps button index 0, 1, 2 or higher
    // to wesen 0, 1 or 2, and updateData looks up wesenTable()[wesen], so both use the same order.
    for (const herbeirufung::Wesen &w : herbeirufung::wesenTable()) {
        names << w.name;
        hints << w.hint;
    }
    setButtons(ui->ButtonLines1, names, hints, {0, 1, 2});
    ui->ButtonLines1->SetHint(QStringLiteral("Art des Wesens, das gerufen werden soll"));
    // The clothing tags are the summoning modifiers themselves (0, -1, -2); input() reads this
    // list by tag, not by index.
    setButtons(ui->ButtonLines2, {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("-2")}, {}, {0, -1, -2});
    // The strength buttons start with empty captions; input() reads this list by index.
    setButtons(ui->ButtonLines3, {QString(), QString(), QString()}, {}, {0, 1, 2});
    // Distance is read by index too: 0 for "nah", 1 for "mittelfern", 2 for "fern".
    setButtons(ui->ButtonLines4, {QStringLiteral("nah"), QStringLiteral("mittelfern"), QStringLiteral("fern")},
               {QStringLiteral("innerhalb einer Meile (7 AsP)"), QStringLiteral("innerhalb von 10 Meilen (17 AsP)"),
                QStringLiteral("mehr als 10 Meilen (27 AsP)")},
               {0, 1, 2});
}

void TframeHerbeirufung::connectInputs()
{
    auto update = [this](QObject *sender) { updateData(sender); };
    // Spin edits, every track bar and every check box recompute straight through updateData.
    for (TSpinEdit *s : {ui->SpinEdit1, ui->SpinEdit2})
        s->OnChange = update;
    // findChildren finds every track bar and check box of the frame, so one added in the designer
    // file is wired without a change here.
    for (TTrackBar *t : findChildren<TTrackBar *>())
        t->OnChange = update;
    for (QCheckBox *c : findChildren<QCheckBox *>()) {
        connect(c, &QCheckBox::toggled, this, [this, c] { platform::guarded([&] { updateData(c); }); });
        // Each check box also gets the frame's event filter, whose FocusOut case repaints it
        // through CheckBoxExit.
        c->installEventFilter(this);
    }
    // The service list does not call updateData itself; its change goes to selectDienst.
    ui->ComboBox1->OnChange = [this](QObject *sender) { selectDienst(sender); };

    // A button list tells of its choice even while held quiet; then it is ignored.
    ui->ButtonLines1->OnSelectedItemChange = [this](QObject *sender, TBlButtonItem *b) {
        if (!ui->ButtonLines1->signalsBlocked())
            changeWesen(sender, b);
    };
    // The other three lists recompute through updateDataButtons, with the same quiet check as the
    // being list.
    for (TButtonLines *b : {ui->ButtonLines2, ui->ButtonLines3, ui->ButtonLines4})
        b->OnSelectedItemChange = [this, b](QObject *sender, TBlButtonItem *i) {
            if (!b->signalsBlocked())
                updateDataButtons(sender, i);
        };
    for (TButtonLines *b : {ui->ButtonLines1, ui->ButtonLines2, ui->ButtonLines3, ui->ButtonLines4}) {
        // Choosing a category in any of the four lists reselects that list's first button.
        b->OnSelectedCategoryChange = [this](QObject *sender, TBlButtonCategory *c) {
            ButtonLines1SelectedCategoryChange(sender, c);
        };
        // The lists' wheel and key events go to the frame's shared handlers; eventFilter leaves
        // their key presses alone because OnKeyDown already navigates them.
        b->OnMouseWheel = [this](QObject *sender, Qt::KeyboardModifiers shift, int delta, QPoint pos,
                                 bool &handled) { ScrollBox1MouseWheel(sender, shift, delta, pos, handled); };
        b->OnKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
            keydownNavigate(sender, key, shift);
        };
        b->installEventFilter(this);
    }
    // Spin edits, the service list and the track bars get the filter for key navigation and for
    // scrolling into view on keyboard focus.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->SpinEdit1, ui->SpinEdit2, ui->ComboBox1})
        w->installEventFilter(this);
    for (TTrackBar *t : findChildren<TTrackBar *>())
        t->installEventFilter(this);
}

// Every row of the form with its hint: set on the title label and copied to
// the row's controls and captions.
void TframeHerbeirufung::InitHints()
{
    // One hint for every widget of a row, so the title, the control and its captions all show the
    // same text on hover.
    struct RowHint {
        QList<QWidget *> widgets;
        QString hint;
    };
    // Kept in a variable because the clothing buttons and the clothing list get the same text
    // below.
    const QString kleidung = QStringLiteral("Passende Gewandung (bei Gildenmagiern: weißes Gewand, keine Schuhe) \r\n"
                                            "Herbeirufung -1/-2, Kontrolle -1/-2");
    const QString geschenk =
        QStringLiteral("Ein genehmes Geschenk erleichtert die Probe um höchstens 2, unwillkommene Geschenke "
                       "erschweren sie \r\nAuch gute Taten im Sinne des Elements können Geschenke sein\r\n"
                       "Für Herbeirufung und Kontrolle werden verschiedene Geschenke benötigt");
    const QList<RowHint> rows{
        {{ui->Label2, ui->SpinEdit1},
         QStringLiteral("Es können mehrere Elementargeister zugleich gerufen werden \r\n"
                        "Für jedes Wesen ist eine eigene Kontrollprobe erforderlich\r\n"
                        "10 Asp pro Elementargeist, Herbeirufung + Anzahl")},
        {{ui->Label3, ui->TrackBar1, ui->HTMLabel1},
         QStringLiteral("Ein wahrer, einsetzbarer Name, Qualität 1-7\r\nHerbeirufung -Qualität\r\n"
                        "Kontrolle -1/3 Qualität")},
        {{ui->Label14, ui->TrackBar2, ui->HTMLabel2},
         QStringLiteral("Sternenkonstellation, normalerweise zwischen -3 und +3 \r\n"
                        "Herbeirufung +/-Wert, Kontrolle +/- 1/3 des Wertes\r\n\r\n"
                        "--- Auf Sternenkonstellation warten ---\r\ngelungene Sternkunde-Probe notwendig\r\n"
                        "1W20 Tage warten: -1\r\n3W20 Tage warten: -3")},
        {{ui->Label1, ui->TrackBar3, ui->HTMLabel3},
         QStringLiteral("Elementare Reinheit oder dämonische Verseuchung des Ortes (auch Kraftlinien) \r\n"
                        "Herbeirufung +/-Wert, Kontrolle +/- 1/3 des Wertes\r\n"
                        "Ort elementarer Reinheit: -(7-5)\r\n\"Pforte des Grauens\": +6")},
        {{ui->Label9, ui->TrackBar4},
         QStringLiteral("Reinheit des zur Herbeirufung verwendeten Elements \r\nHerbeirufung +/-2 pro Stufe, max. 7")},
        {{ui->Label10, ui->CheckBox1}, QStringLiteral("Die zehnfache Menge erleichtert die Herbeirufung um 2")},
        {{ui->Label11, ui->ButtonLines2}, kleidung},
        {{ui->Label15, ui->TrackBar5, ui->HTMLabel4, ui->Label16, ui->TrackBar6, ui->HTMLabel5}, geschenk},
        {{ui->Label12, ui->CheckBox2},
         QStringLiteral("Der Rufer hat in den letzten 7 Stunden einen niederen Dämon \r\n"
                        "oder in den letzten 24 Stunden einen gehörnten Dämon beschworen\r\nKontrolle +4")},
        {{ui->Label13, ui->CheckBox3},
         QStringLiteral("Der Rufer setzt die SF Blutmagie bei der Herbeirufung ein\r\nKontrolle +12")},
        {{ui->Label4, ui->CheckBox4}, QStringLiteral("Der Rufer hat eine Affinität zu Elementaren \r\nKontrolle -3")},
        {{ui->Label5},
         QStringLiteral("Begabung oder Merkmalskenntnis im gerufenen Element \r\n"
                        "jeweils Herbeirufung -2, Kontrolle -2")},
        {{ui->CheckBox5}, QStringLiteral("Begabung im gerufenen Element \r\nHerbeirufung -2, Kontrolle -2")},
        {{ui->CheckBox6}, QStringLiteral("Merkmalskenntnis im gerufenen Element \r\nHerbeirufung -2, Kontrolle -2")},
        {{ui->Label6},
         QStringLiteral("Begabung oder Merkmalskenntnis im entgegengesetzten Element \r\n"
                        "jeweils Herbeirufung +4, Kontrolle +2")},
        {{ui->CheckBox7},
         QStringLiteral("Begabung im entgegengesetzten Element \r\nHerbeirufung +4, Kontrolle +2")},
        {{ui->CheckBox8},
         QStringLiteral("Merkmalskenntnis im entgegengesetzten Element \r\nHerbeirufung +4, Kontrolle +2")},
        {{ui->Label7},
         QStringLiteral("Begabung oder Merkmalskenntnis Dämonisch (einzeln oder gesamt) \r\n"
                        "jeweils Herbeirufung +2, Kontrolle +4")},
        {{ui->CheckBox9},
         QStringLiteral("Begabung Dämonisch (einzeln oder gesamt) \r\nHerbeirufung +2, Kontrolle +4")},
        {{ui->CheckBox10},
         QStringLiteral("Merkmalskenntnis Dämonisch (einzeln oder gesamt) \r\nHerbeirufung +2, Kontrolle +4")},
        {{ui->Label8}, QStringLiteral("Der Rufer ist Paktierer oder hat den Nachteil Verhüllte Aura ")},
        {{ui->CheckBox11}, QStringLiteral("Der Rufer ist Paktierer \r\nHerbeirufung +6, Kontrolle +9")},
        {{ui->CheckBox12}, QStringLiteral("Der Rufer hat den Nachteil Verhüllte Aura \r\nKontrolle +1")},
        {{ui->Label24, ui->TrackBar7, ui->HTMLabel6},
         QStringLiteral("Der Nachteil \"Schwache Ausstrahlung\" erschwert die Kontrolle um 1 pro Punkt ")},
        {{ui->Label25, ui->TrackBar8, ui->HTMLabel7},
         QStringLiteral("Der Nachteil \"Stigma\" erschwert die Kontrolle um bis zu 3 Punkte ")},
        {{ui->Label31, ui->TrackBar11, ui->HTMLabel10},
         QStringLiteral("Die Gesinnung des Auftrags erleichtert oder erschwert die Kontrolle \r\n"
                        "+7: ein Humus-Dschinn soll einen Menschen töten\r\n"
                        "-3: ein Humuselementar darf Verletzte heilen")},
        {{ui->Label28, ui->TrackBar9, ui->HTMLabel8},
         QStringLiteral("Die Dauer des Dienstes beeinflusst die Kontrollprobe \r\n"
                        "50KR / 1SR / 1 Stunde / 8 Stunden / 1 Tag => 0/+1/+2/+3/+4\r\n"
                        "Bei gebundenen Elementaren zählt die Dauer nicht")},
        {{ui->Label47, ui->HTMLabel15, ui->TrackBar16},
         QStringLiteral("Für je 20% höhere Bezahlung ist die Kontrolle um 1 erleichtert (max. -3) ")},
        {{ui->Label48, ui->TrackBar17, ui->HTMLabel16},
         QStringLiteral("Je 3 ZfP* können dazu eingesetzt werden, die Kontrolle um 1 zu erleichtern (max. -7) ")},
        {{ui->Label49, ui->TrackBar18, ui->HTMLabel17},
         QStringLiteral("Je 1 ZfP* kann dazu eingesetzt werden, um die AsP-Menge (Wunschvolumen) um 1 zu steigern ")},
        {{ui->Label50, ui->TrackBar19, ui->HTMLabel18},
         QStringLiteral("Je 3 ZfP* können dafür eingesetzt werden, die Dienstkosten um 10% zu senken (max. 50%) ")},
        // The fixed rows of "&Wunsch".
        {{ui->Label29, ui->TrackBar10, ui->HTMLabel9},
         QStringLiteral("Jede Veränderung der Basiszeit verdoppelt/halbiert die Kosten ")},
        {{ui->Label32, ui->TrackBar12, ui->HTMLabel11, ui->HTMLabel12},
         QStringLiteral("Garadanspiel: 4 AsP\r\nRätsellösung: 6 AsP\r\nmilitärischer Ratschlag: 9 AsP\r\n"
                        "Zwietracht säen: 12 AsP\r\nLehrmeister: 15 AsP\r\nGeheimwissen: 17 AsP")},
        {{ui->Label40, ui->TrackBar13}, QStringLiteral("Reinheit des zu erzeugenden Materials")},
        {{ui->Label41, ui->TrackBar14, ui->HTMLabel13},
         QStringLiteral("Änderung der Menge um eine Stufe verdoppelt/halbiert die Dienstkosten ")},
        {{ui->Label42, ui->TrackBar15, ui->HTMLabel14},
         QStringLiteral("Die Reinheit erhöhen oder erniedrigen, mehrere Stufen verdoppeln/halbieren die Kosten ")},
        {{ui->Label46}, QStringLiteral("+0/2/7 AsP (nah/mittelfern/fern)")},
    };
    // Hints are set widget by widget, so a widget listed in two rows would keep the later row's
    // hint.
    for (const RowHint &r : rows)
        for (QWidget *w : r.widgets)
            platform::setHint(w, r.hint);

    // The grade labels of both purity rows, from "bes. unedel" to "bes. edel".
    const QList<QLabel *> summoner{ui->Label17, ui->Label18, ui->Label19, ui->Label20,
                                   ui->Label21, ui->Label22, ui->Label23};
    // Ordered by grade, not by label name: Label36 is the lowest grade of the material row and
    // Label33 the highest.
    const QList<QLabel *> material{ui->Label36, ui->Label37, ui->Label35, ui->Label38,
                                   ui->Label34, ui->Label39, ui->Label33};
    // Both purity rows show the same seven examples, grade for grade.
    for (int i = 0; i < 7; ++i) {
        platform::setHint(summoner[i], kGradeHints[i]);
        platform::setHint(material[i], kGradeHints[i]);
    }

    // Button lists show their buttons' hints.
    const TButtonCollection &kleidungButtons = ui->ButtonLines2->Categories()[0]->Items();
    // setButtons gave the clothing buttons empty hints; each now gets the row's hint.
    for (int i = 0; i < kleidungButtons.Count(); ++i)
        kleidungButtons[i]->SetHint(kleidung);
    ui->ButtonLines2->SetHint(kleidung);
    ui->ButtonLines4->SetHint(QStringLiteral("+0/2/7 AsP (nah/mittelfern/fern)"));
}

void TframeHerbeirufung::initTickCaptions()
{
    // Eight captions, "Keiner" unmarked and then 1 to 7; with o 22 the step is 331/7, so "1"
    // stands at 47.3, written as 47.
    ui->HTMLabel1->setHTMLText(
        tickCaption(QStringList{QStringLiteral("Keiner")} + series(1, 7, plain), 22, 0, false));
    // The same -3 to 7 line serves the constellation row and the alignment row.
    const QString zeit = tickCaption(series(-3, 7, plain), 22);
    ui->HTMLabel2->setHTMLText(zeit);
    ui->HTMLabel10->setHTMLText(zeit);
    // The same -7 to 7 line serves the place row and both gift rows.
    const QString ort = tickCaption(series(-7, 7, plain), 22);
    for (THTMLabel *l : {ui->HTMLabel3, ui->HTMLabel4, ui->HTMLabel5})
        l->setHTMLText(ort);
    // The purity change shows signed numbers moved 5 pixels left, so its first mark stands at x
    // -5.
    ui->HTMLabel14->setHTMLText(tickCaption(series(-7, 7, signedText), 22, -5));
    ui->HTMLabel6->setHTMLText(tickCaption(series(0, 10, plain), 22));
    ui->HTMLabel7->setHTMLText(tickCaption(series(0, 3, plain), 22));
    ui->HTMLabel15->setHTMLText(
        tickCaption(series(0, 3, [](int i) { return QStringLiteral("+%1%").arg(20 * i); }), 28));
    // Control bought with ZfP*: 0 to 21 in steps of 3, one caption per tick.
    ui->HTMLabel16->setHTMLText(tickCaption(series(0, 7, [](int i) { return QString::number(3 * i); }), 25));
    // AsP bought with ZfP*: 0 to 24 in steps of 2.
    ui->HTMLabel17->setHTMLText(tickCaption(series(0, 12, [](int i) { return QString::number(2 * i); }), 25));
    ui->HTMLabel18->setHTMLText(
        tickCaption(series(0, 5, [](int i) { return QStringLiteral("-%1%").arg(10 * i); }), 28));
}

void TframeHerbeirufung::layoutScrollBox()
{
    // The first group is fixed at 460 pixels; each later group starts 22 pixels below the previous
    // group's last pixel row, which geometry().bottom() gives, hence the + 1. Example: a group at
    // y 10 and 460 high ends at 469, so the next starts at 492.
    ui->GroupBox1->resize(ui->GroupBox1->width(), 460);
    QWidget *previous = ui->GroupBox1;
    for (QWidget *g : std::initializer_list<QWidget *>{ui->GroupBox6, ui->GroupBox5, ui->GroupBox4, ui->GroupBox2}) {
        g->move(g->x(), previous->geometry().bottom() + 1 + 22);
        previous = g;
    }
    // An empty label whose bottom lies 22 pixels below GroupBox2 marks the end of the scroll
    // range, leaving the same gap below the last group as between groups.
    scrollbottomlabel = new QLabel(ui->ScrollBox1Contents);
    scrollbottomlabel->setObjectName(QStringLiteral("scrollbottomlabel"));
    const int h = scrollbottomlabel->sizeHint().height();
    scrollbottomlabel->setGeometry(1, ui->GroupBox2->geometry().bottom() + 1 + 22 - h, 0, h);
    // A scroll area's widget does not grow with its children: give it the
    // room they take, down to the spacer.
    ui->ScrollBox1Contents->setMinimumSize(ui->GroupBox2->geometry().right() + 1,
                                           scrollbottomlabel->geometry().bottom() + 1);
}

// ---------------------------------------------------------------------------
// Row labels

void TframeHerbeirufung::CreateRowLabels()
{
    // This order is the order of the result's rows: updateData writes r.rows[i] into the i-th
    // pair, so moving a control here makes it show another row's modifiers.
    for (QWidget *control : std::initializer_list<QWidget *>{
             ui->ButtonLines1, ui->SpinEdit1,   ui->TrackBar1, ui->TrackBar11, ui->TrackBar9,  ui->TrackBar16,
             ui->TrackBar17,   ui->CheckBox4,   ui->CheckBox5, ui->CheckBox7,  ui->CheckBox9,  ui->CheckBox11,
             ui->TrackBar7,    ui->TrackBar8,   ui->TrackBar4, ui->CheckBox1,  ui->ButtonLines2, ui->TrackBar5,
             ui->TrackBar6,    ui->CheckBox2,   ui->CheckBox3, ui->TrackBar2,  ui->TrackBar3}) {
        AddRowLabels(control);
        // After the second control, SpinEdit1, labelcount is 2, so labels[1].second is the count
        // row's control label; it gets the note that each being needs its own control roll.
        if (labelcount == 2)
            platform::setHint(labels[1].second,
                              QStringLiteral("Für jedes Wesen ist eine eigene Kontrollprobe erforderlich "));
    }
}

void TframeHerbeirufung::AddRowLabels(QWidget *control)
{
    // labels has fixed room; a control beyond it gets no labels and shows no result.
    if (labelcount >= int(labels.size()))
        return;
    auto make = [control, this](int left, const QString &hint, const QString &name) {
        auto *l = new QLabel(control->parentWidget());
        // labelcount is still the new pair's index while make runs, so the first pair is named
        // labelH0 and labelK0.
        l->setObjectName(name.arg(labelcount));
        l->setTextFormat(Qt::PlainText);
        l->setText(QStringLiteral("+0"));
        platform::setHint(l, hint);
        const int h = l->sizeHint().height(); // one line
        // Centres the one-line label on its control: a 36-pixel control with a 16-pixel label puts
        // it 10 pixels below the control's top. The summoning label stands at x 520 and the
        // control label at 568, 44 pixels wide, in the control's parent, so both scroll with their
        // row.
        l->setGeometry(left, control->y() + (control->height() - h) / 2, 44, h);
        l->show();
        return l;
    };
    labels[std::size_t(labelcount)] = {make(520, QStringLiteral("Herbeirufungsprobe"), QStringLiteral("labelH%1")),
                                       make(568, QStringLiteral("Kontrollprobe"), QStringLiteral("labelK%1"))};
    ++labelcount;
}

void TframeHerbeirufung::FreeRowLabels()
{
    for (auto &[h, k] : labels) {
        delete h;
        delete k;
        h = k = nullptr;
    }
    labelcount = 0;
}

// ---------------------------------------------------------------------------
// Overrides of the base frame

void TframeHerbeirufung::RefreshStyle()
{
    applyStyleColours();
    // updateData rewrites every result text and hint once the new colours are in place.
    updateData(this);
}

void TframeHerbeirufung::switchedTo()
{
    // The being list takes the focus whenever the tab is shown.
    ui->ButtonLines1->setFocus();
}

// ---------------------------------------------------------------------------
// Being and reset

void TframeHerbeirufung::changeWesen(QObject *sender, TBlButtonItem *button)
{
    TBlButtonCategory *c = ui->ButtonLines1->Categories()[0];
    // A click on the being already chosen changes nothing and does not recompute.
    if (button == c->Items()[wesen])
        return;
    // A null button or index 0 gives 0, index 1 gives 1 and any higher index 2, so wesen is always
    // 0, 1 or 2.
    wesen = !button || button->Index() <= 0 ? 0 : button->Index() == 1 ? 1 : 2;
    {
        // The inputs go back to their defaults inside a quiet scope, so the new being starts
        // afresh; the one computation follows after the scope.
        QuietInputs quiet(*this);
        ResetInputs();
        // Only Elementargeister come several at once.
        ui->SpinEdit1->setEnabled(wesen == 0);
    }
    updateData(sender);
}

void TframeHerbeirufung::ResetInputs()
{
    // Holds the inputs quiet itself, whether or not its caller already does.
    QuietInputs quiet(*this);
    ui->ButtonLines2->SetSelectedItem(ui->ButtonLines2->Categories()[0]->Items()[0]);
    ui->SpinEdit1->setValue(1);
    // Only these track bars and check boxes go to 0 and unticked; TrackBar9 to TrackBar15,
    // CheckBox13, SpinEdit2 and ButtonLines3 and 4 are not set here, and selectDienst is called
    // last.
    for (TTrackBar *t : {ui->TrackBar1, ui->TrackBar2, ui->TrackBar3, ui->TrackBar4, ui->TrackBar5, ui->TrackBar6,
                         ui->TrackBar7, ui->TrackBar8, ui->TrackBar16, ui->TrackBar17, ui->TrackBar18,
                         ui->TrackBar19})
        t->setValue(0);
    for (QCheckBox *c : {ui->CheckBox1, ui->CheckBox2, ui->CheckBox3, ui->CheckBox4, ui->CheckBox5, ui->CheckBox6,
                         ui->CheckBox7, ui->CheckBox8, ui->CheckBox9, ui->CheckBox10, ui->CheckBox11,
                         ui->CheckBox12})
        c->setChecked(false);
    selectDienst(this);
}

void TframeHerbeirufung::ButtonLines1SelectedCategoryChange(QObject *sender, TBlButtonCategory *)
{
    // Shared by all four lists, with sender being the list that fired; a non-list sender, or a
    // list without a category or a button, is left as it is.
    auto *list = qobject_cast<TButtonLines *>(sender);
    if (!list || list->Categories().Count() == 0 || list->Categories()[0]->Items().Count() == 0)
        return;
    list->SetSelectedItem(list->Categories()[0]->Items()[0]);
}

void TframeHerbeirufung::CheckBoxExit(QObject *sender)
{
    // Leaving a check box repaints it, so no focus frame stays behind.
    if (auto *c = qobject_cast<QCheckBox *>(sender))
        c->update();
}

// ---------------------------------------------------------------------------
// The recomputation

Input TframeHerbeirufung::input() const
{
    Input v;
    // The being comes from wesen, the value changeWesen last accepted, not from the list; clothing
    // is read by its tag, strength and distance by index, the service by the combo box's index.
    v.wesen = wesen;
    v.anzahl = ui->SpinEdit1->value();
    v.wahrerName = ui->TrackBar1->value();
    v.dienst = ui->ComboBox1->currentIndex();
    v.gesinnung = ui->TrackBar11->value();
    v.dauer = ui->TrackBar9->value();
    v.basiszeit = ui->TrackBar10->value();
    v.zone = ui->CheckBox13->isChecked();
    v.beratung = ui->TrackBar12->value();
    v.menge = ui->TrackBar14->value();
    v.reinheitMaterial = ui->TrackBar13->value();
    v.reinheitAendern = ui->TrackBar15->value();
    v.dienstAnzahl = ui->SpinEdit2->value();
    v.staerke = ui->ButtonLines3->selectedIndex();
    v.entfernung = ui->ButtonLines4->selectedIndex();
    v.hoehereKosten = ui->TrackBar16->value();
    v.zfpKontrolle = ui->TrackBar17->value();
    v.zfpAsp = ui->TrackBar18->value();
    v.zfpKosten = ui->TrackBar19->value();
    v.affinitaet = ui->CheckBox4->isChecked();
    v.passendBegabung = ui->CheckBox5->isChecked();
    v.passendMerkmal = ui->CheckBox6->isChecked();
    v.gegenBegabung = ui->CheckBox7->isChecked();
    v.gegenMerkmal = ui->CheckBox8->isChecked();
    v.daemonBegabung = ui->CheckBox9->isChecked();
    v.daemonMerkmal = ui->CheckBox10->isChecked();
    v.paktierer = ui->CheckBox11->isChecked();
    v.verhuellteAura = ui->CheckBox12->isChecked();
    v.schwacheAusstrahlung = ui->TrackBar7->value();
    v.stigma = ui->TrackBar8->value();
    v.reinheit = ui->TrackBar4->value();
    v.zehnfacheMenge = ui->CheckBox1->isChecked();
    v.kleidung = ui->ButtonLines2->selectedTag();
    v.geschenkHerbeirufung = ui->TrackBar5->value();
    v.geschenkKontrolle = ui->TrackBar6->value();
    v.beschwoerer = ui->CheckBox2->isChecked();
    v.blutmagie = ui->CheckBox3->isChecked();
    v.zeit = ui->TrackBar2->value();
    v.ort = ui->TrackBar3->value();
    return v;
}

void TframeHerbeirufung::updateDataButtons(QObject *sender, TBlButtonItem *)
{
    // The chosen item is not needed: updateData reads every list through input().
    updateData(sender);
}

void TframeHerbeirufung::updateData(QObject *)
{
    // Computes from one snapshot of all controls, so the result depends only on their current
    // values.
    const Input v = input();
    const Result r = herbeirufung::compute(v);

    // Only the labelcount pairs that exist are written; r.rows is indexed up to labelcount - 1.
    for (int i = 0; i < labelcount; ++i) {
        labels[std::size_t(i)].first->setText(signedText(r.rows[std::size_t(i)].herbeirufung));
        labels[std::size_t(i)].second->setText(signedText(r.rows[std::size_t(i)].kontrolle));
    }

    // The spell line shows the being's spell and its hint, then the attributes and, from x 80, the
    // spell's AsP cost.
    const herbeirufung::Wesen &w = herbeirufung::wesenTable()[wesen];
    ui->Label51->setText(w.zauber);
    platform::setHint(ui->Label51, w.zauberHint);
    ui->HTMLabel19->setHTMLText(QStringLiteral("(MU/KL/CH)<IND x=\"%1\">").arg(kResultX) + number(r.zauberAsp) +
                                QStringLiteral(" AsP"));
    platform::setHint(ui->HTMLabel19, w.zauberHint);

    const int sh = r.sum.herbeirufung, sk = r.sum.kontrolle;
    ui->HTMLabel20->setHTMLText(resultLine(QStringLiteral("Herbeirufung"), signedText(sh), kResultX));
    // The hint gives the amount and the direction: a sum of -3 reads "um 3 erleichtert", a sum of
    // 0 reads "um 0 erschwert".
    platform::setHint(ui->HTMLabel20, QStringLiteral("Die Herbeirufungsprobe (=Zauberprobe) ist um ") +
                                          number(std::llabs(sh)) + u' ' + difficultyWord(sh) +
                                          QStringLiteral(" \r\nBei einem Misslingen der Probe erscheint kein Wesen "));
    const int anzahl = ui->SpinEdit1->value();
    QString kontrolle = resultLine(QStringLiteral("Kontrolle"), signedText(sk), kResultX);
    QString kontrolleHint =
        QStringLiteral("Die Kontrollprobe (Probe mit W20 auf Kontrollwert) ist um ") + number(std::llabs(sk)) + u' ' +
        difficultyWord(sk) +
        QStringLiteral(" \r\nBei einem Misslingen kann der Rufer nach Meisterentscheid versuchen, den Elementar noch "
                       "umzustimmen \r\nSollte dies nicht funktionieren werden die AsP vom Wunschvolumen abgezogen, "
                       "sind noch AsP übrig, so kann ein neuer Befehl gegeben werden ");
    // With more than one being the control line adds "(3x)" or similar at x 115, and the hint says
    // each being needs its own roll.
    if (anzahl > 1) {
        kontrolle += QStringLiteral("<IND x=\"115\"><I>(") + number(anzahl) + QStringLiteral("x)</I>");
        kontrolleHint += QStringLiteral("\r\nFür jeden Elementar muss eine eigene, unabhängige Kontrollprobe "
                                        "gewürfelt werden ");
    }
    ui->Htmlabel21->setHTMLText(kontrolle);
    platform::setHint(ui->Htmlabel21, kontrolleHint);

    // The shown cost comes from CalcDienstCost, the AsP on offer from the computation.
    const int k = CalcDienstCost(), vol = r.wunschvolumen;
    ui->HTMLabel22->setHTMLText(resultLine(QStringLiteral("Dienst"),
                                           number(k) + QStringLiteral(" / ") + number(vol) + QStringLiteral(" AsP"), kResultX));
    // Both a too expensive and an impossible service mark the line; the hint tells which, and too
    // expensive wins when both hold.
    markCost(ui->HTMLabel22, r.zuTeuer || r.unmoeglich, ui->HTMLabel23);
    if (r.zuTeuer || r.unmoeglich) {
        // The excess is computed in long long: a cost of 20 against 15 AsP on offer reads "5 Asp
        // zu viel".
        platform::setHint(ui->HTMLabel22,
                          r.zuTeuer ? QStringLiteral("Der gewählte Wunsch kostet ") +
                                          number(static_cast<long long>(k) - vol) + QStringLiteral(" Asp zu viel! ")
                                    : QStringLiteral("Der Dienst Beratung ist Elementaren Dienern nicht möglich! \r\n"
                                                     "Nur Dschinne und Elementare Meister können diesen Dienst "
                                                     "ausführen "));
    } else {
        platform::setHint(ui->HTMLabel22, QStringLiteral("Das Wesen stellt aktuell ") + number(vol) +
                                              QStringLiteral(" AsP zur Verfügung \r\nDer gewählte Wunsch kostet ") +
                                              number(k) + QStringLiteral(" AsP"));
    }

    // Shows how many ZfP* the chosen improvements use; the hint says what the rest can buy.
    ui->HTMLabel23->setHTMLText(resultLine(QStringLiteral("Benötigt"), number(r.zfp) + QStringLiteral(" ZfP*"), kResultX));
    platform::setHint(ui->HTMLabel23,
                      QStringLiteral("Es wurden Verbesserungen für ") + number(r.zfp) +
                          QStringLiteral(" ZfP* gewählt \r\nÜbrige ZfP* können das gerufene Wesen zusätzlich "
                                         "verbessern (Wege der Zauberei, Elementare Beschwörung)"));
}

// ---------------------------------------------------------------------------
// Keys, wheel and focus

void TframeHerbeirufung::hideEvent(QHideEvent *e)
{
    TCalculatorFrame::hideEvent(e);
    // Closes any open balloon hint when the tab is hidden.
    BalloonHint1->HideHint();
}

bool TframeHerbeirufung::eventFilter(QObject *watched, QEvent *e)
try {
    switch (e->type()) {
    case QEvent::KeyPress:
        // The button lists navigate through their own OnKeyDown, so their key presses pass here
        // untouched.
        if (watched != ui->ButtonLines1 && watched != ui->ButtonLines2 && watched != ui->ButtonLines3 &&
            watched != ui->ButtonLines4) {
            int key = static_cast<QKeyEvent *>(e)->key();
            keydownNavigate(watched, key, static_cast<QKeyEvent *>(e)->modifiers());
            // A key of 0 after keydownNavigate means it used the key, and the press is consumed.
            if (key == 0)
                return true;
        }
        break;
    case QEvent::FocusIn: {
        // A control reached by the keyboard scrolls into view.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        auto *w = qobject_cast<QWidget *>(watched);
        // Only tab, backtab and shortcut focus scroll; mouse focus does not. The margins are 0
        // sideways and 50 pixels above and below, so some of the neighbouring rows stay in view.
        if (w && ui->ScrollBox1Contents->isAncestorOf(w) &&
            (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason))
            ui->ScrollBox1->ensureWidgetVisible(w, 0, 50);
        break;
    }
    case QEvent::FocusOut:
        // Only a check box losing the focus is repainted through CheckBoxExit.
        if (qobject_cast<QCheckBox *>(watched))
            CheckBoxExit(watched);
        break;
    default:
        break;
    }
    return TCalculatorFrame::eventFilter(watched, e);
} catch (...) {
    // Any exception raised while handling an event here is shown, and the event then counts as
    // handled, so it goes no further.
    platform::showCurrentException();
    return true;
}
