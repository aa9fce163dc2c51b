#include "summoning/frameinvocatio.h"

#include "platform/errors.h"
#include "ui_frameinvocatio.h"

#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/trackbar.h"
#include "core/numbers.h"
#include "core/datafile.h"
#include "platform/winewidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

QString spellName(int zauber)
{
    return zauber == 1   ? QStringLiteral("Invocatio Minor")
           : zauber == 2 ? QStringLiteral("Invocatio Maior")
                         : QStringLiteral("Invocatio Integra");
}

// A plain label's text, set only when it changes.
void setText(QLabel *l, const QString &text)
{
    if (l->text() == text)
        return;
    l->setText(text);
    l->adjustSize();
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TframeInvocatio::TframeInvocatio(QWidget *owner, bool reportUnknownServices)
    : TCalculatorFrame(owner), ui(std::make_unique<Ui::TframeInvocatio>())
{
    ui->setupUi(this);
    initCalculator(ui->ScrollBox1, ui->Panel1, ui->HTMLabel5);
    // Both buttons keep their distance to the panel's bottom.
    keepAtPanelBottom(ui->Button2, 435 - 361);
    keepAtPanelBottom(ui->Button1, 435 - 392);
    connect(ui->Button1, &QPushButton::clicked, this, platform::guardedSlot([this] { ResetForm(); }));
    connect(ui->Button2, &QPushButton::clicked, this, platform::guardedSlot([this] { Button2Click(); }));

    container = makeContainer(ui->ScrollBox1Contents, [this](QObject *sender) { ChangeValues(sender); });
    buildSections();
    initCombos();
    setWheelLists({DemonsCombo, diensteCombo});
    diensteSec->setFixedHeight(488);
    container->Done();
    RefreshStyle();
    if (reportUnknownServices)
        checkUnknownServices();
    clearResults();
    running = true;
    fillDemons(this, nullptr);
}

TframeInvocatio::~TframeInvocatio()
{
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
    const summoning::ServiceTab &tab = invocation::tab();
    const QList<TSectionObj *> rows = makeServiceForm(*container, tab, diensteSec);
    dienste = tab.makeDienste();
    auto obj = [&](int id) { return rows[tab.rowIndex(id)]; };

    using namespace invocation;
    TButtonLines *spell = obj(row::Zauber)->bl();
    spell->setObjectName(QStringLiteral("zauberButtons"));
    // A list whose signals are blocked is being reset by the tab itself.
    spell->OnSelectedItemChange = [this, spell](QObject *sender, TBlButtonItem *button) {
        if (!spell->signalsBlocked())
            fillDemons(sender, button);
    };
    MalenObj = obj(row::Malen);
    MagieObj = obj(row::Magie);
    OpferObj = obj(row::Opfer);
    lblMalen = MalenObj->horzCaption();
    lblMalen->setObjectName(QStringLiteral("lblMalen"));
    lblMagie = MagieObj->horzCaption();
    lblMagie->setObjectName(QStringLiteral("lblMagie"));
    DemonsObj = obj(row::Daemon);
    DemonsCombo = DemonsObj->combo();
    DemonsCaption = DemonsObj->caption();
    CountObj = obj(row::Anzahl);
    RudelObj = obj(row::Rudel);
    NameObj = obj(row::WahrerName);

    TSectionObj *dienstObj = obj(row::Dienst);
    diensteCombo = dienstObj->combo();
    diensteCombo->setObjectName(QStringLiteral("diensteCombo"));
    diensteCombo->OnChange = [this](QObject *sender) { selectDienst(sender); };
    diensteCaption = dienstObj->horzCaption();
    diensteCaption->setObjectName(QStringLiteral("diensteCaption"));
    diensteCaption->hide();
    bindungobj = obj(row::Bindung);
    basiszeitobj = obj(row::Basiszeit);
    BasiszeitTB = basiszeitobj->Trackbar();
    BasiszeitTB->setObjectName(QStringLiteral("BasiszeitTB"));
    dauerObj = obj(row::Dauer);
    bereitstellungobj = obj(row::Einsatz);
    kampfendless = obj(row::KampfEndlos)->Checkbox();
    kampfendless->setObjectName(QStringLiteral("kampfendless"));
    wahnsinnpermanent = obj(row::WahnsinnPermanent)->Checkbox();
    wahnsinnpermanent->setObjectName(QStringLiteral("wahnsinnpermanent"));
    wahnsinnTage = obj(row::WahnsinnTage);
    hoehereBindungObj = obj(row::HoehereBindung);
}

// ---------------------------------------------------------------------------
// Overrides of the base frame

void TframeInvocatio::RefreshStyle()
{
    applyStyleColours();
}

void TframeInvocatio::switchedTo()
{
    DemonsCombo->setFocus();
}

// ---------------------------------------------------------------------------
// Spell, demon, reset, demon editor

void TframeInvocatio::fillDemons(QObject *sender, TBlButtonItem *button)
{
    if (!running)
        return;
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
        const TDemon *chosen = demon.data();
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
            chooseDemon();
        }
        platform::wineRecreateWnd(DemonsCombo);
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
    chooseDemon();
    ChangeValues(sender);
}

void TframeInvocatio::chooseDemon()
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
    setText(DemonsCaption, d->Title() + QStringLiteral(" (") + d->Domain() + QStringLiteral("), Basiskosten: ") +
                               QString::number(d->BasisKosten()));
    DemonsObj->setHint(invocation::demonHint(*d));
    if (d != previous) {
        invocation::Input in = input();
        invocation::chooseDemon(in, invocation::statsOf(*d));
        container->setStatesQuietly(in.states);
    }
    offerServices();
    platform::wineRecreateWnd(diensteCombo);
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
    container->resetQuietly();
    // Exactly a fresh start, whatever was chosen before: the demon list is
    // built anew for Invocatio Minor as at the start, and its first demon and
    // first service are chosen afresh, with what such a choice starts (a pack
    // demon's pack rule, the service's base time).
    demon = nullptr;
    dienst = nullptr;
    zauber = 3;
    fillDemons(nullptr, nullptr);
    selectDemon(nullptr);
}

void TframeInvocatio::Button2Click()
{
    if (!OnEditDemons)
        return;
    QStringList names;
    addServiceNames(names);
    // The chosen demon is followed by its place in the database: the editor
    // puts edited demons there as new objects and moves demons up over
    // deleted ones.
    int chosen = -1;
    const TDemon *before = liveDemon();
    const bool packBefore = before && before->Rudel();
    if (before) {
        const TDemonArray &list = datafile->DemonList();
        for (size_t i = 0; i < list.size() && chosen < 0; ++i)
            if (list[i].get() == before)
                chosen = int(i);
    }
    OnEditDemons(this, names, chosen);
    // The editor may have changed, added or removed demons: the list is
    // built again under the current spell, keeping the chosen demon while it
    // is still there; it is shown with its new values, its other choices
    // kept. A demon that is gone leaves the list's first one chosen afresh.
    const TDemonArray *list = datafile ? &datafile->DemonList() : nullptr;
    TDemon *kept = list && chosen >= 0 && chosen < int(list->size()) ? (*list)[size_t(chosen)].get() : nullptr;
    demon = kept;
    refreshing = true;
    fillDemons(this, nullptr);
    // A demon that has become a pack demon starts with the pack rule on, as
    // when it is chosen.
    if (kept && demon.data() == kept && kept->Rudel() && !packBefore)
        RudelObj->setStateQuietly(1);
    selectDemon(this);
}

// ---------------------------------------------------------------------------
// The recomputation

void TframeInvocatio::clearResults()
{
    ui->HTMLabel5->setHTMLText(spellName(zauber));
    ui->HTMLabel1->setHTMLText(QStringLiteral("(MU/MU/CH)"));
    ui->HTMLabel2->setHTMLText(QStringLiteral("ZfW"));
    ui->HTMLabel9->setHTMLText(QStringLiteral("Benötigt"));
    ui->HTMLabel3->setHTMLText(QStringLiteral("Beschwörung"));
    ui->HTMLabel4->setHTMLText(QStringLiteral("Kontrolle"));
    ui->HTMLabel6->setHTMLText(QStringLiteral("Zauberkosten"));
    ui->HTMLabel7->setHTMLText(QStringLiteral("Basiskosten"));
    ui->HTMLabel8->setHTMLText(QStringLiteral("Dienstkosten"));
    ui->Label1->showText(QString());
    // The preparation captions name a number of the demon: back to their words.
    const summoning::ServiceTab &tab = invocation::tab();
    setText(lblMalen, tab.rows()[tab.rowIndex(invocation::row::Malen)].sideCaption);
    setText(lblMagie, tab.rows()[tab.rowIndex(invocation::row::Magie)].sideCaption);
    container->clearResults();
}

invocation::Input TframeInvocatio::input() const
{
    invocation::Input in;
    in.zauber = zauber;
    if (const TDemon *d = liveDemon())
        in.demon = invocation::statsOf(*d);
    in.dienst = dienst;
    in.states = container->states();
    in.before = container->switches();
    return in;
}

void TframeInvocatio::ChangeValues(QObject *)
{
    if (!running)
        return;
    invocation::Result r = invocation::compute(input());
    if (!liveDemon() || !dienst) {
        // Nothing is computed, but the rows are switched all the same: the
        // spell's own, and without a service the service section shows only
        // its general rows, at the start as after a reset.
        for (form::RowView &o : r.rows)
            o.computed = false;
        container->apply(r.rows);
        clearResults();
        return;
    }
    container->apply(r.rows);
    showResults(r);
}

void TframeInvocatio::showResults(const invocation::Result &r)
{
    const TValues &v = r.values;
    kontrollCount = r.kontrollCount;
    const QString half = QString::number(r.preparation);
    setText(lblMalen, QStringLiteral("TaP* Malen/Zeichen-Probe +") + half);
    setText(lblMagie, QStringLiteral("TaP* Magiekunde-Probe (Dämonologie) +") + half);

    ui->HTMLabel5->setHTMLText(spellName(zauber));
    ui->HTMLabel1->setHTMLText(QStringLiteral("(MU/MU/CH)<IND x=\"90\">") + QString::number(v.zauberAsp) +
                               QStringLiteral(" Asp"));
    ui->HTMLabel2->setHTMLText(resultLine(QStringLiteral("ZfW"), numbers::signedText(v.ZfWmod)));
    ui->HTMLabel9->setHTMLText(resultLine(QStringLiteral("Benötigt"), QString::number(v.zfp) + QStringLiteral(" ZfP*")));
    ui->HTMLabel3->setHTMLText(resultLine(QStringLiteral("Beschwörung"), numbers::signedText(v.bProbe)));
    ui->HTMLabel4->setHTMLText(resultLine(QStringLiteral("Kontrolle"), numbers::signedText(v.kProbe)) +
                               QStringLiteral("   <I>(") + QString::number(kontrollCount) + QStringLiteral("x)</I>"));
    ui->HTMLabel6->setHTMLText(
        resultLine(QStringLiteral("Zauberkosten"), QString::number(v.zauberAsp) + QStringLiteral(" Asp")));
    ui->HTMLabel7->setHTMLText(
        resultLine(QStringLiteral("Basiskosten"), QString::number(v.AsPDBasis) + QStringLiteral(" Asp")));
    ui->HTMLabel8->setHTMLText(
        resultLine(QStringLiteral("Dienstkosten"), QString::number(r.cost) + QStringLiteral(" Asp")));
    ui->Label1->showText(QString::number(r.total) + QStringLiteral(" Asp"));
}
