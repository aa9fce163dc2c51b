#include "summoning/frameinvocatio.h"

#include "ui_frameinvocatio.h"

#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/keycodes.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "core/datafile.h"
#include "platform/styles.h"
#include "platform/winewidgets.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kHintSpell = QStringLiteral(
    "Der Zauber, mit dem der Dämon gerufen werden soll. \r\nInvocatio Minor: 5Akt, nur niedere Dämonen \r\n"
    "Invocatio Major: 40Akt, niedere und gehörnte Dämonen \r\nInvocatio Integra: BS Stunden, ZfW+7 ");
const QString kHintPreparation = QStringLiteral(
    "Beim Invocatio Integra kann der Beschwörungsplatz einen Tag lang vorbereitet werden. \r\n"
    "Die Beschwörung ist dann um TaP*/2 der Proben erleichtert. \r\n"
    "Achtung! Der wahre Name verändert die Erschwernis der Proben! ");
const QString kHintBlood = QStringLiteral(
    "Beim Invocatio Integra können Blutopfer benutzt werden, die den ZfW erhöhen. \r\nTieropfer: ZfW+3 \r\n"
    "Intelligentes Wesen: ZfW+7");
const QString kHintGift = QStringLiteral(
    "Ein genehmes Geschenk bringt max. -2. Nicht genehme Geschenke erschweren die Probe um max. +7. \r\n"
    "Für Beschwörung und Kontrolle werden verschiedene Geschenke benötigt. ");
const QString kHintClothes = QStringLiteral(
    "Korrekte Kleidung je nach Tradition erleichtert die Proben um bis zu 2 Punkte. \r\n"
    "(schwarze Beschwörerrobe und keine Schuhe bei Gildenmagiern) ");

// Domains whose demons are easier to call in the Limbus.
bool limbusDomain(const QString &domain)
{
    static const QStringList domains{QStringLiteral("Belhalhar"),  QStringLiteral("Charyptoroth"),
                                     QStringLiteral("Thargunitoth"), QStringLiteral("Belshirash"),
                                     QStringLiteral("Asfaloth"),   QStringLiteral("Agrimoth"),
                                     QStringLiteral("Belkelel")};
    return domains.contains(domain);
}

QStringList numberTexts(int count, int step)
{
    QStringList l;
    for (int i = 0; i < count; ++i)
        l << QString::number(i * step);
    return l;
}

Intarray positions(int count)
{
    Intarray l;
    for (int i = 0; i < count; ++i)
        l << i;
    return l;
}

// The result panel's lines: a caption, and from x = 90 on the value.
QString resultLine(const QString &caption, const QString &value)
{
    return caption + QStringLiteral("<IND x=\"90\"><B>") + value + QStringLiteral("</B>");
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TframeInvocatio::TframeInvocatio(QWidget *owner)
    : TTavironFrame(owner), ui(std::make_unique<Ui::TframeInvocatio>()),
      ApplicationEvents1(std::make_unique<TUpDownKeyHook>())
{
    ui->setupUi(this);
    // The frame itself is no stop on the way through the controls.
    setFocusPolicy(Qt::NoFocus);

    QFont resultFont = font();
    // Tahoma where it is installed, else a sans serif of similar width.
    resultFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                            resultFont.family()});
    resultFont.setPixelSize(13);
    for (THTMLabel *l : ui->Panel1->findChildren<THTMLabel *>()) {
        l->setFont(resultFont);
        l->setTransparent(true);
    }
    QFont bold = resultFont;
    bold.setBold(true);
    ui->HTMLabel5->setFont(bold);

    // The page behind shows through both sides alike.
    ui->ScrollBox1->viewport()->setAutoFillBackground(false);
    ui->ScrollBox1Contents->setAutoFillBackground(false);

    ui->Panel1->installEventFilter(this);
    ui->ScrollBox1->viewport()->installEventFilter(this);
    ui->ScrollBox1->verticalScrollBar()->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, [this] { ResetForm(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    container = std::make_unique<TContainer>(ui->ScrollBox1Contents, 10);
    container->OnChange = [this](QObject *sender) { ChangeValues(sender); };
    container->OnMouseWheel = [this](QObject *sender, Qt::KeyboardModifiers shift, int delta, QPoint pos,
                                     bool &handled) { ScrollBox1MouseWheel(sender, shift, delta, pos, handled); };
    container->OnKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        keydownNavigate(sender, key, shift);
    };
    buildSections();
    initCombos();
    diensteSec->setFixedHeight(488);
    container->Done();
    RefreshStyle();
    checkUnknownServices();
    clearResults();
    running = true;
    fillDemons(this, nullptr);
}

TframeInvocatio::~TframeInvocatio()
{
    ApplicationEvents1->setActive(false);
    // The rows go before the services they refer to.
    running = false;
    container.reset();
    dienste.clear();
}

void TframeInvocatio::initCombos()
{
    DemonsCombo->OnChange = [this](QObject *sender) { selectDemon(sender); };
    DemonsCombo->setObjectName(QStringLiteral("DemonsCombo"));
    QFont f = DemonsCaption->font();
    f.setPointSize(8);
    DemonsCaption->setFont(f);
    DemonsCaption->setObjectName(QStringLiteral("DemonsCaption"));
    setFocusProxy(DemonsCombo);
    zauber = 3;
}

void TframeInvocatio::buildSections()
{
    auto bk = [this](void (TframeInvocatio::*f)(int, int, int &, int &)) {
        return [this, f](int valB, int valK, int &b, int &k) { (this->*f)(valB, valK, b, k); };
    };
    auto val = [this](void (TframeInvocatio::*f)(int, int, PValues, int &, int &)) {
        return [this, f](int valB, int valK, PValues v, int &b, int &k) { (this->*f)(valB, valK, v, b, k); };
    };
    auto custom = [this](void (TframeInvocatio::*f)(int, int, PValues, QString &, QString &)) {
        return [this, f](int valB, int valK, PValues v, QString &s1, QString &s2) {
            (this->*f)(valB, valK, v, s1, s2);
        };
    };
    TContainer &c = *container;

    // Ritual
    c.makeSection(QStringLiteral("Ritual"), 4);
    TButtonLines *spell = c.makeButtonLines(QString(), true, kHintSpell);
    c.makeButton(QStringLiteral("Invocatio Minor"), QStringLiteral("Invocatio Minor (MU/MU/CH): 11 (9) Asp, 5Akt "), 1,
                 true);
    c.makeButton(QStringLiteral("Invocatio Maior"),
                 QStringLiteral("Invocatio Major (MU/MU/CH): 19 (11) Asp, 40Akt "), 2, false);
    c.makeButton(QStringLiteral("Invocatio Integra"),
                 QStringLiteral("Invocatio Integra (MU/MU/CH): 19 (7) Asp, BS Stunden, ZfW+7 "), 3, false);
    c.setZfw([this](int v) { return ritualZfwFunc(v); });
    spell->OnSelectedItemChange = [this](QObject *sender, TBlButtonItem *button) { fillDemons(sender, button); };
    spell->setObjectName(QStringLiteral("zauberButtons"));

    c.makeSpinEdit(QStringLiteral("Vorbereitung (1 Tag)"), kHintPreparation, 0, -1, 10000);
    lblMalen = c.makeCaption(QStringLiteral("TaP* Malen/Zeichnen +"), true);
    lblMalen->setObjectName(QStringLiteral("lblMalen"));
    c.setBK(bk(&TframeInvocatio::vorbereitungFunc));
    MalenObj = c.getObj();
    c.makeSpinEdit(QString(), kHintPreparation, 0, -1, 10000);
    lblMagie = c.makeCaption(QStringLiteral("TaP* Magiekunde +"), true);
    lblMagie->setObjectName(QStringLiteral("lblMagie"));
    c.setBK(bk(&TframeInvocatio::vorbereitungFunc));
    MagieObj = c.getObj();
    c.makeButtonLines(QStringLiteral("Blutopfer"), false, kHintBlood);
    c.makeButton(QStringLiteral("Keines"), kHintBlood, 0, true);
    c.makeButton(QStringLiteral("Tier"), kHintBlood, 3, false);
    c.makeButton(QStringLiteral("Intelligenter"), kHintBlood, 7, false);
    c.setZfw(1);
    OpferObj = c.getObj();

    // Wesen
    c.makeSection(QStringLiteral("Wesen"), 4);
    DemonsCombo = c.makeCombobox(QStringLiteral("Dämon"), QString(), true);
    DemonsCaption = c.makeCaption(QString(), false);
    c.setValFunc(val(&TframeInvocatio::demonFunc));
    DemonsObj = c.getObj();
    c.makeSpinEdit(QStringLiteral("Anzahl"),
                   QStringLiteral("Es können mehrere gleiche Wesen gerufen werden. Die Beschwörungsprobe ist dabei "
                                  "zusätzlich \r\num die Anzahl erschwert, jedes Wesen muss einzeln kontrolliert und "
                                  "bezahlt werden. "),
                   1, 1, 100000);
    c.setValFunc(val(&TframeInvocatio::anzahlFunc));
    CountObj = c.getObj();
    c.makeCheckbox(QStringLiteral("Rudel"), QStringLiteral("Eigenschaft Rudel benutzen"),
                   QStringLiteral("Beim Beschwören mehrerer Dämonen sind nur eine Kontrollprobe und einfache "
                                  "Dienstkosten erforderlich. \r\nKontrollprobe + Anzahl \r\nBasiskosten + 2*Anzahl "),
                   1, 0);
    RudelObj = c.getObj();
    c.makeTrackbar(QStringLiteral("Wahrer Name"),
                   QStringLiteral("Ein wahrer Name des zu rufenden Wesens. Ohne Name ist die Beschwörung \r\num 7 "
                                  "Punkte erschwert, beim Integra nicht möglich. \r\nBeschwörung -Qualität \r\n"
                                  "Kontrolle -1/3 Qualität"),
                   0, 7, 0);
    c.makeTbCaptionNumber(QStringLiteral("Keiner"), -7, false);
    c.setBK(-1, 0, -0.334f, 0);
    c.setBoundK(-2, 0);
    NameObj = c.getObj();

    // Dienst
    diensteSec = c.makeSection(QStringLiteral("Dienst"), 50);
    buildServices();

    // Modifikationen
    c.makeSection(QStringLiteral("Modifikationen"), 3);
    c.makeTrackbar(QStringLiteral("höhere Kosten"),
                   QStringLiteral("Je 20% erhöhte Dienstkosten erleichtern die Kontrolle um 1. "), 0, 3, 0);
    c.makeTbCaptionCustom({QStringLiteral("+0%"), QStringLiteral("+20%"), QStringLiteral("+40%"),
                           QStringLiteral("+60%")},
                          positions(4), positions(4), false);
    c.setCustomFunc(custom(&TframeInvocatio::hoehereKostenFunc));
    c.makeTrackbar(QStringLiteral("ZfP* => Kontrolle"),
                   QStringLiteral("Je 3 ZfP* erleichtert die Kontrolle für alle Dienste um 1, max. 7. "), 0, 7, 0);
    c.makeTbCaptionCustom(numberTexts(8, 3), positions(8), positions(8), false);
    c.setCustomFunc(custom(&TframeInvocatio::zfpKontrolleFunc));
    c.makeTrackbar(QStringLiteral("ZfP* => Kosten"), QStringLiteral("3 ZfP* senken die Kosten eines Dienstes um 10%. "),
                   0, 5, 0);
    c.makeTbCaptionCustom(numberTexts(6, 3), positions(6), positions(6), false);
    c.setCustomFunc(custom(&TframeInvocatio::zfpKostenFunc));

    // Ausrüstung
    c.makeSection(QStringLiteral("Ausrüstung"), 13);
    c.makeCheckbox(QStringLiteral("Bannschwert"), QStringLiteral("Bannschwert vorhanden"),
                   QStringLiteral("Ein Bannschwert erleichtert Beschwörung und Kontrolle um 1 "), -1, 0);
    c.setBK(1, 0, 1, 0);
    c.makeTrackbar(QStringLiteral("Beschwörungskerzen"),
                   QStringLiteral("Beschwörungskerzen erleichtern Beschwörung und Kontrolle abhängig von ihrer "
                                  "Qualität. "),
                   0, 6, 0);
    c.makeTbCaptionCustom({QStringLiteral("Keine"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")},
                          {0, 0, -1, 0, -1, -2, -3}, {0, 0, 0, -1, -1, -2, -3}, false);
    c.setBK(1, 0, 1, 0);
    c.makeTrackbar(QStringLiteral("Geschenk\r\n(Beschwörung)"), kHintGift, -7, 7, 0);
    c.makeTbCaptionNumber(QString(), 0, true);
    c.setBK(1, 0, 0, 0);
    c.makeTrackbar(QStringLiteral("Geschenk\r\n(Kontrolle)"), kHintGift, -7, 7, 0);
    c.makeTbCaptionNumber(QString(), 0, true);
    c.setBK(0, 0, 1, 0);
    c.makeButtonLines(QStringLiteral("Kleidung"), false, kHintClothes);
    c.makeButton(QStringLiteral("-0"), kHintClothes, 0, true);
    c.makeButton(QStringLiteral("-1"), kHintClothes, -1, false);
    c.makeButton(QStringLiteral("-2"), kHintClothes, -2, false);
    c.setBK(1, 0, 1, 0);
    c.makeTrackbar(QStringLiteral("Zauberkreide"),
                   QStringLiteral("Zauberkreide erleichtert die Proben je nach Qualität. "), 0, 7, 0);
    c.makeTbCaptionCustom({QStringLiteral("Keine"), QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("B"),
                           QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")},
                          {0, 3, -1, 0, -1, -1, -2, -3}, {0, 3, 0, 0, 0, -1, -1, -2}, false);
    c.setBK(1, 0, 1, 0);
    c.makeCheckbox(QStringLiteral("Bücher"), QStringLiteral("Das Arcanum"), QStringLiteral("Beschwörung -1 "), 1, 0);
    c.setBK(-1, 0, 0, 0);
    c.makeCheckbox(QString(), QStringLiteral("Chimären und Hybriden"),
                   QStringLiteral("oder: \"Vom Leben in seinen natürlichen und übernatürlichen Formen\" \r\n"
                                  "Beschwörung -1, Beherrschung -1 für Asfalothdämonen "),
                   1, 0);
    c.setBK(bk(&TframeInvocatio::chimaerenFunc));
    c.makeCheckbox(QString(), QStringLiteral("Codex Daemonis"), QStringLiteral("Beschwörung, Beherrschung -1 "), 1,
                   0);
    c.setBK(-1, 0, -1, 0);
    c.makeCheckbox(QString(), QStringLiteral("Codex Dimensionis"),
                   QStringLiteral("Beherrschung -1 bei gut erhaltenen Exemplaren "), 1, 0);
    c.setBK(0, 0, -1, 0);
    c.makeCheckbox(QString(), QStringLiteral("Ma\u2019zakaroth Schamaschtu"),
                   QStringLiteral("Beschwörung -2, Beherrschung -1 "), 1, 0);
    c.setBK(-2, 0, -1, 0);
    c.makeCheckbox(QString(), QStringLiteral("Metaspekulative Dämonologie"),
                   QStringLiteral("Beherrschung -2 für Asfaloth- und Amazerothdämonen "), 1, 0);
    c.setBK(bk(&TframeInvocatio::metaspekulativeFunc));
    c.makeCheckbox(QString(), QStringLiteral("Philosophica Magica"),
                   QStringLiteral("Beschwörung, Beherrschung -1, wenn der Beschwörer die Philosophie akzeptiert. "),
                   1, 0);
    c.setBK(-1, 0, -1, 0);

    // Beschwörer
    c.makeSection(QStringLiteral("Beschwörer"), 4);
    c.makeCheckbox(QStringLiteral("Affinität"), QStringLiteral("Affinität zu Dämonen"),
                   QStringLiteral("Affinität zu Dämonen erleichtert die Kontrolle um 3 Punkte "), 3, 0);
    c.setBK(0, 0, -1, 0);
    c.makeCheckbox(QStringLiteral("Blutmagie"), QStringLiteral("Beschwörer nutzt Blutmagie"),
                   QStringLiteral("Blutmagie erschwert die Kontrolle um 2 Punkte. "), 2, 0);
    c.setBK(0, 0, 1, 0);
    c.makeCheckbox(QStringLiteral("Sonderfertigkeiten"), QStringLiteral("Höhere Dämonenbindung"),
                   QStringLiteral("- Die Dienste von gebundenen oder manifestierten Dämonen sind verbilligt. \r\n"
                                  "- Die Modifikation \"ZfP* => Kosten senken\" senkt auch die Basiskosten "),
                   1, 0);
    c.setAsp([this](int valB, int valK, float &g, float &b, int &basp, int &casp) {
        hoehereBindungFunc(valB, valK, g, b, basp, casp);
    });
    hoehereBindungObj = c.getObj();
    c.makeTrackbar(QStringLiteral("Paktierer (Kreis)"),
                   QStringLiteral("Paktierer erhalten Erleichterungen, wenn sie einen Dämonen ihrer Domäne "
                                  "beschwören. \r\nBeschwörung - Kreis der Verdammnis\r\n"
                                  "Kontrolle - 3 - Kreis der Verdammnis"),
                   0, 7, 0);
    c.makeTbCaptionNumber(QStringLiteral("-"), -3, false);
    c.setBK(-1, 0, -1, -3);
    c.setBoundB(-7, 0);

    // Äußere Einflüsse
    c.makeSection(QStringLiteral("Äußere Einflüsse"), 4);
    c.makeTrackbar(QStringLiteral("Zeit (Sterne)"),
                   QStringLiteral("Sternenkonstellation, normalerweise zwischen -3 und +3 \r\n"
                                  "Beschwörung +/-Wert, Kontrolle +/- 1/3 des Wertes\r\n\r\n"
                                  "--- Auf Sternenkonstellation warten ---\r\n"
                                  "gelungene Sternkunde-Probe notwendig\r\n1W20 Tage warten: -1\r\n"
                                  "3W20 Tage warten: -3"),
                   -3, 7, 0);
    c.makeTbCaptionNumber(QString(), 0, true);
    c.setBK(1, 0, 0.334f, 0);
    c.makeTrackbar(QStringLiteral("Ort"),
                   QStringLiteral("Dämonische Verseuchung / Reinheit / Kraftlinien usw. \r\n"
                                  "Ort elementarer Reinheit: +4\r\nPassende Pforte des Grauens: -6"),
                   -7, 7, 0);
    c.makeTbCaptionNumber(QString(), 0, true);
    c.setBK(1, 0, 0.334f, 0);
    c.makeSpinEdit(QStringLiteral("Kraftlinien"),
                   QStringLiteral("Beschwörung - halbe Knotenstärke \r\northosphärischen Linien zählen doppelt "), 0,
                   0, 100000);
    c.makeCaption(QStringLiteral("Knotenstärke (nur mit Kraftlinienmagie I)"), true);
    c.setBK(-0.5f, 0, 0, 0);
    c.makeCheckbox(QStringLiteral("Limbus"), QStringLiteral("Im Limbus beschwören"),
                   QStringLiteral("Im Limbus ist Beschwörung und Beherrschung um 2 Punkte erleichtert. \r\n"
                                  "Dämonen der Domänen Belhalhar, Charyptoroth, Thargunitoth, Belshirash, Asfaloth, "
                                  "Agrimoth und Belkelel sind um 6 erleichtert. "),
                   1, 0);
    c.setValFunc(val(&TframeInvocatio::limbusFunc));
}

// ---------------------------------------------------------------------------
// Overrides of the base frame

void TframeInvocatio::externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    keydownNavigate(sender, key, shift);
}

void TframeInvocatio::RefreshStyle()
{
    const QColor c = platform::StyleServices().GetStyleFontColor(platform::sfTextLabelNormal);
    for (THTMLabel *l : findChildren<THTMLabel *>())
        l->setFontColor(c);
}

void TframeInvocatio::switchedTo()
{
    DemonsCombo->setFocus();
}

// ---------------------------------------------------------------------------
// Keys and wheel

void TframeInvocatio::showEvent(QShowEvent *e)
{
    TTavironFrame::showEvent(e);
    ApplicationEvents1->setActive(true);
}

void TframeInvocatio::hideEvent(QHideEvent *e)
{
    TTavironFrame::hideEvent(e);
    ApplicationEvents1->setActive(false);
}

void TframeInvocatio::keydownNavigate(QObject *sender, int &key, Qt::KeyboardModifiers)
{
    if (key == kKeyFocusNext || key == kKeyFocusPrev) {
        focusNextPrevChild(key == kKeyFocusNext);
        key = 0;
    } else if (key == Qt::Key_Space) {
        if (auto *combo = qobject_cast<QComboBox *>(sender); combo && combo->hasFocus()) {
            combo->showPopup();
            key = 0;
        }
    }
}

void TframeInvocatio::keyPressEvent(QKeyEvent *e)
{
    // The focus codes of controls that have no handler of their own (the
    // buttons) come up to the frame.
    int key = e->key();
    keydownNavigate(this, key, e->modifiers());
    if (key == 0)
        e->accept();
    else
        TTavironFrame::keyPressEvent(e);
}

void TframeInvocatio::ScrollBox1MouseWheel(QObject *, Qt::KeyboardModifiers, int wheelDelta, QPoint, bool &handled)
{
    if (DemonsCombo->view()->isVisible() || diensteCombo->view()->isVisible())
        return;
    QScrollBar *bar = ui->ScrollBox1->verticalScrollBar();
    bar->setValue(clamp(numbers::saturate(static_cast<long long>(bar->value()) - wheelDelta), 0, bar->maximum()));
    handled = true;
}

void TframeInvocatio::wheelEvent(QWheelEvent *e)
{
    bool handled = false;
    if (e->angleDelta().y() != 0)
        ScrollBox1MouseWheel(this, e->modifiers(), e->angleDelta().y(), e->globalPosition().toPoint(), handled);
    e->setAccepted(handled);
}

bool TframeInvocatio::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == ui->Panel1 && e->type() == QEvent::Resize) {
        placeButtons();
    } else if (e->type() == QEvent::Wheel &&
               (watched == ui->ScrollBox1->viewport() || watched == ui->ScrollBox1->verticalScrollBar())) {
        // Wheel turns over the page, its controls included (they hand the
        // wheel on): the page moves by the delta, no value changes.
        auto *w = static_cast<QWheelEvent *>(e);
        if (w->angleDelta().y() != 0) {
            bool handled = false;
            ScrollBox1MouseWheel(watched, w->modifiers(), w->angleDelta().y(), w->globalPosition().toPoint(),
                                 handled);
            w->setAccepted(handled);
            return handled;
        }
    }
    return TTavironFrame::eventFilter(watched, e);
}

void TframeInvocatio::placeButtons()
{
    // Both buttons keep their distance to the panel's bottom.
    const int h = ui->Panel1->height();
    ui->Button2->move(ui->Button2->x(), h - (435 - 361));
    ui->Button1->move(ui->Button1->x(), h - (435 - 392));
}

// ---------------------------------------------------------------------------
// Spell, demon, reset, demon editor

void TframeInvocatio::fillDemons(QObject *sender, TBlButtonItem *button)
{
    if (!running)
        return;
    {
        Quiet hold(*this);
        int previous;
        if (refreshing) {
            previous = zauber == 1 ? 2 : 1;
            refreshing = false;
        } else {
            previous = zauber;
            zauber = button ? button->Tag() : 1;
        }
        const bool minor = zauber == 1;
        if ((previous == 1) != minor) {
            const int chosenIndex = DemonsCombo->currentIndex();
            const TDemon *chosen = chosenIndex >= 0 && chosenIndex < demonItems.size()
                                       ? demonItems[chosenIndex].data()
                                       : nullptr;
            DemonsCombo->clear();
            demonItems.clear();
            if (datafile) {
                for (const auto &d : datafile->DemonList()) {
                    if (!d || (minor && d->Horns() != 0))
                        continue;
                    DemonsCombo->addItem(d->Name());
                    demonItems.append(d.get());
                    if (chosen && d.get() == chosen)
                        DemonsCombo->setCurrentIndex(int(demonItems.size()) - 1);
                }
            }
            if (DemonsCombo->currentIndex() < 0) {
                if (DemonsCombo->count() > 0)
                    DemonsCombo->setCurrentIndex(0);
                selectDemon(nullptr);
            }
            platform::wineRecreateWnd(DemonsCombo);
        }
        MalenObj->setEnabled(zauber == 3);
        MagieObj->setEnabled(zauber == 3);
        OpferObj->setEnabled(zauber == 3);
    }
    ChangeValues(sender);
}

TDemon *TframeInvocatio::liveDemon() const
{
    TDemon *d = demon.data();
    if (!d || !datafile)
        return nullptr;
    for (const auto &entry : datafile->DemonList())
        if (entry.get() == d)
            return d;
    return nullptr;
}

void TframeInvocatio::selectDemon(QObject *sender)
{
    const int index = DemonsCombo->currentIndex();
    TDemon *d = index >= 0 && index < demonItems.size() ? demonItems[index].data() : nullptr;
    const TDemon *previous = demon.data();
    demon = d;
    if (!liveDemon()) {
        // No demon to choose (or the chosen one is gone): nothing is computed.
        forgetDemon();
        return;
    }
    {
        Quiet hold(*this);
        DemonsCaption->setText(d->Title() + QStringLiteral(" (") + d->Domain() + QStringLiteral("), Basiskosten: ") +
                               QString::number(d->BasisKosten()));
        DemonsCaption->adjustSize();
        DemonsObj->setHint(d->Name() + QStringLiteral(" (") + QString::number(d->Horns()) + u' ' +
                           (d->Horns() == 1 ? QStringLiteral("Horn") : QStringLiteral("Hörner")) +
                           QStringLiteral(") \r\nDomäne: ") + d->Domain() + QStringLiteral("\r\nBeiname: ") +
                           d->Title() + QStringLiteral(" \r\nBeschwörungsschwierigkeit: ") + QString::number(d->BS()) +
                           QStringLiteral(" \r\nBeherrschungsschwierigkeit: ") + QString::number(d->HS()) +
                           QStringLiteral(" \r\nBasiskosten: ") + QString::number(d->BasisKosten()) +
                           QStringLiteral(" Asp "));
        RudelObj->setEnabled(d->Rudel());
        if (d != previous) {
            // A pack demon starts with the pack rule on.
            RudelObj->reset();
            if (RudelObj->Enabled())
                RudelObj->Checkbox()->setChecked(true);
            NameObj->reset();
            CountObj->reset();
        }
        offerServices();
        platform::wineRecreateWnd(diensteCombo);
    }
    ChangeValues(sender);
}

void TframeInvocatio::forgetDemon()
{
    demon = nullptr;
    DemonsCaption->clear();
    DemonsObj->setHint(QString());
    diensteCombo->clear();
    dienstItems.clear();
    dienst = nullptr;
    showSpecial();
    platform::wineRecreateWnd(diensteCombo);
    clearResults();
}

void TframeInvocatio::ResetForm()
{
    {
        Quiet hold(*this);
        container->Reset();
    }
    fillDemons(nullptr, nullptr);
    selectDemon(nullptr);
}

void TframeInvocatio::Button2Click()
{
    if (!OnEditDemons)
        return;
    QStringList names;
    addServiceNames(names);
    OnEditDemons(this, names);
    // The editor may have changed, added or removed demons: the list is
    // built again under the current spell.
    refreshing = true;
    fillDemons(this, nullptr);
}

// ---------------------------------------------------------------------------
// The recomputation

void TframeInvocatio::clearResults()
{
    ui->HTMLabel5->setHTMLText(zauber == 1   ? QStringLiteral("Invocatio Minor")
                               : zauber == 2 ? QStringLiteral("Invocatio Maior")
                                             : QStringLiteral("Invocatio Integra"));
    ui->HTMLabel1->setHTMLText(QStringLiteral("(MU/MU/CH)"));
    ui->HTMLabel2->setHTMLText(QStringLiteral("ZfW"));
    ui->HTMLabel9->setHTMLText(QStringLiteral("Benötigt"));
    ui->HTMLabel3->setHTMLText(QStringLiteral("Beschwörung"));
    ui->HTMLabel4->setHTMLText(QStringLiteral("Kontrolle"));
    ui->HTMLabel6->setHTMLText(QStringLiteral("Zauberkosten"));
    ui->HTMLabel7->setHTMLText(QStringLiteral("Basiskosten"));
    ui->HTMLabel8->setHTMLText(QStringLiteral("Dienstkosten"));
    ui->Label1->clear();
    for (TSection *s : container->SectionArray())
        for (TSectionObj *o : s->Objects())
            for (QLabel *l : {o->chLabel(), o->kLabel()})
                if (l)
                    l->clear();
}

void TframeInvocatio::ChangeValues(QObject *)
{
    if (!running || quiet > 0 || computing)
        return;
    if (!liveDemon() || !dienst) {
        clearResults();
        return;
    }
    computing = true;
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{computing};

    // 1. Rows that depend on others.
    const bool basiszeit = !bereitstellungobj->Visible() || bereitstellungobj->val() == 1;
    if (basiszeit != basiszeitobj->Enabled()) {
        basiszeitobj->setEnabled(basiszeit);
        if (basiszeitobj->Visible())
            BasiszeitTB->setValue(serviceBaseTime());
    }
    wahnsinnTage->setEnabled(!wahnsinnpermanent->isChecked());

    // 2. The sum over all rows.
    const TValues v = container->getValues();

    // 3. The preparation rows: half the summoning difficulty.
    const long long x = static_cast<long long>(demon->BS()) + (NameObj->val() < 0 ? 7 : 0);
    const QString half = QString::number(roundHalfAway(static_cast<long double>(x) / 2));
    lblMalen->setText(QStringLiteral("TaP* Malen/Zeichen-Probe +") + half);
    lblMalen->adjustSize();
    lblMagie->setText(QStringLiteral("TaP* Magiekunde-Probe (Dämonologie) +") + half);
    lblMagie->adjustSize();

    // 4. - 6. The result panel.
    ui->HTMLabel5->setHTMLText(zauber == 1   ? QStringLiteral("Invocatio Minor")
                               : zauber == 2 ? QStringLiteral("Invocatio Maior")
                                             : QStringLiteral("Invocatio Integra"));
    const int cost = serviceCost(v);
    ui->HTMLabel1->setHTMLText(QStringLiteral("(MU/MU/CH)<IND x=\"90\">") + QString::number(v.zauberAsp) +
                               QStringLiteral(" Asp"));
    ui->HTMLabel2->setHTMLText(resultLine(QStringLiteral("ZfW"), signedText(v.ZfWmod)));
    ui->HTMLabel9->setHTMLText(resultLine(QStringLiteral("Benötigt"), QString::number(v.zfp) + QStringLiteral(" ZfP*")));
    ui->HTMLabel3->setHTMLText(resultLine(QStringLiteral("Beschwörung"), signedText(v.bProbe)));
    ui->HTMLabel4->setHTMLText(resultLine(QStringLiteral("Kontrolle"), signedText(v.kProbe)) +
                               QStringLiteral("   <I>(") + QString::number(kontrollCount) + QStringLiteral("x)</I>"));
    ui->HTMLabel6->setHTMLText(
        resultLine(QStringLiteral("Zauberkosten"), QString::number(v.zauberAsp) + QStringLiteral(" Asp")));
    ui->HTMLabel7->setHTMLText(
        resultLine(QStringLiteral("Basiskosten"), QString::number(v.AsPDBasis) + QStringLiteral(" Asp")));
    ui->HTMLabel8->setHTMLText(resultLine(QStringLiteral("Dienstkosten"), QString::number(cost) + QStringLiteral(" Asp")));
    ui->Label1->setText(
        QString::number(numbers::saturate(static_cast<long long>(v.zauberAsp) + v.AsPDBasis + cost)) +
        QStringLiteral(" Asp"));
    ui->Label1->adjustSize();
}

// ---------------------------------------------------------------------------
// Row functions

int TframeInvocatio::ritualZfwFunc(int val)
{
    return val == 3 ? 7 : 0;
}

void TframeInvocatio::vorbereitungFunc(int valB, int, int &b, int &k)
{
    b = valB < 0 ? 3 : -roundHalfAway(static_cast<long double>(valB) / 2);
    k = 0;
}

void TframeInvocatio::demonFunc(int, int, PValues v, int &b, int &k)
{
    b = demon->BS();
    k = demon->HS();
    v->AsPDBasis = numbers::saturate(static_cast<long long>(v->AsPDBasis) + demon->BasisKosten());
}

void TframeInvocatio::anzahlFunc(int valB, int, PValues v, int &b, int &k)
{
    const long long n = valB;
    if (zauber == 1)
        v->zauberAsp = numbers::saturate(std::max(9 * n, 11LL));
    else if (zauber == 2)
        v->zauberAsp = numbers::saturate(std::max(11 * n, 19LL));
    else
        v->zauberAsp = n > 1 ? numbers::saturate(7 * n) : 19;
    if (n == 1) {
        b = 0;
        k = 0;
        kontrollCount = 1;
        return;
    }
    if (RudelObj->Enabled() && RudelObj->val() == 1) {
        // A pack: one control roll, the base cost once plus 2 per demon.
        kontrollCount = 1;
        k = numbers::saturate(n);
        v->AsPDBasis = numbers::saturate(static_cast<long long>(v->AsPDBasis) + 2 * n);
    } else {
        k = 0;
        kontrollCount = numbers::saturate(n);
        v->AsPDBasis = numbers::saturate(n * v->AsPDBasis);
        v->AsPglobalFac = double(n) * v->AsPglobalFac;
    }
    b = zauber == 2 ? numbers::saturate(n * std::max(demon->Horns(), 1)) : numbers::saturate(n);
}

void TframeInvocatio::chimaerenFunc(int valB, int, int &b, int &k)
{
    const int x = valB != 0 && demon->Domain() == QLatin1String("Asfaloth") ? -1 : 0;
    b = x;
    k = x;
}

void TframeInvocatio::metaspekulativeFunc(int valB, int, int &b, int &k)
{
    b = 0;
    k = valB != 0 && (demon->Domain() == QLatin1String("Asfaloth") || demon->Domain() == QLatin1String("Amazeroth"))
            ? -2
            : 0;
}

void TframeInvocatio::limbusFunc(int valB, int, PValues v, int &b, int &k)
{
    if (valB == 0) {
        b = 0;
        k = 0;
        return;
    }
    b = -2;
    k = -2;
    // A tenth of the spell cost, halves to the even number, at least 1.
    v->zauberAsp = std::max(1, numbers::saturate(static_cast<long long>(std::nearbyint(v->zauberAsp / 10.0))));
    if (limbusDomain(demon->Domain()))
        b = -6;
}

int TframeInvocatio::zfpCount() const
{
    if (RudelObj->Enabled() && RudelObj->val() > 0)
        return 1;
    return CountObj->val();
}

void TframeInvocatio::hoehereKostenFunc(int valB, int, PValues v, QString &s1, QString &s2)
{
    v->kProbe = numbers::saturate(static_cast<long long>(v->kProbe) - valB);
    v->AsPglobalFac = (1 + 0.2 * valB) * v->AsPglobalFac;
    s1 = QStringLiteral("0");
    s2 = signedText(-valB);
}

void TframeInvocatio::zfpKontrolleFunc(int valB, int, PValues v, QString &s1, QString &s2)
{
    v->zfp = numbers::saturate(v->zfp + 3LL * valB * zfpCount());
    v->kProbe = numbers::saturate(static_cast<long long>(v->kProbe) - valB);
    s1 = QStringLiteral("0");
    s2 = signedText(-valB);
}

void TframeInvocatio::zfpKostenFunc(int valB, int, PValues v, QString &s1, QString &s2)
{
    v->AsPglobalFac = (1 - 0.1 * valB) * v->AsPglobalFac;
    if (bindungobj->val() > 0 && hoehereBindungObj->val() > 0)
        v->AsPDBasis = roundHalfAway((1 - 0.1L * valB) * v->AsPDBasis);
    s1 = QStringLiteral("-") + QString::number(10 * valB) + QStringLiteral("% Asp");
    s2.clear();
    v->zfp = numbers::saturate(v->zfp + 3LL * valB * zfpCount());
}

void TframeInvocatio::hoehereBindungFunc(int valB, int, float &globalmod, float &, int &, int &)
{
    if (valB == 1 && bindungobj->val() != 0)
        globalmod = 0.6667f;
}
