/*
 * Builds the "Geisterruf" tab's option rows from the geister tables through the section form
 * builder, and recomputes the whole form after every change of a row or of the service. Every
 * change ends in updateSummary: it reads all row states and the rows' earlier enabled and shown
 * flags into geister::Input, runs geister::compute without widgets, hands the row views back to
 * the container and fills the result panel. The running flag holds updateSummary off while the
 * form is built and torn down, so no computation sees half-made rows. The service list's items map
 * by index to dienstItems.
 */
#include "summoning/framegeister.h"

#include "platform/errors.h"
#include "ui_framegeister.h"

#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "core/numbers.h"

#include <QCheckBox>
#include <QPushButton>

// ---------------------------------------------------------------------------
// Construction

TframeGeister::TframeGeister(QWidget *owner) : TCalculatorFrame(owner), ui(std::make_unique<Ui::TframeGeister>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TframeGeister"));
    initCalculator(ui->ScrollBox1, ui->Panel1, ui->HTMLabel5);
    ui->HTMLabel5->setHTMLText(QStringLiteral("Geisterruf"));
    ui->HTMLabel1->setHTMLText(QStringLiteral("(MU/MU/CH)<IND x=\"80\">9 Asp"));
    // The button keeps its distance to the panel's bottom.
    keepAtPanelBottom(ui->Button1, 435 - 392);
    connect(ui->Button1, &QPushButton::clicked, this, platform::guardedSlot([this] { ResetForm(); }));

    // Stays off until the rows, the service list and the style exist; the container's callback and
    // RefreshStyle both reach updateSummary before that and then return at once.
    running = false;
    container = makeContainer(ui->ScrollBox1Contents, [this](QObject *sender) { updateSummary(sender); });
    buildSections();
    setWheelLists({diensteCombo});
    // A null service gets no list item, and dienstItems grows in the same step, so list item i and
    // dienstItems[i] name the same service.
    for (const auto &d : dienste) {
        if (!d)
            continue;
        diensteCombo->addItem(d->Name());
        dienstItems.append(d.get());
    }
    diensteSec->setFixedHeight(476);
    container->Done();
    RefreshStyle();
    running = true;
    // onServiceChanged recomputes only when the choice changed, so the updateSummary after it
    // still computes the form once.
    diensteCombo->setCurrentIndex(0);
    onServiceChanged(this);
    updateSummary(this);
}

// Clearing running first keeps any callback that fires while the container is destroyed from
// computing on rows that are going away.
TframeGeister::~TframeGeister()
{
    // The rows go before the services they refer to.
    running = false;
    container.reset();
    dienste.clear();
}

void TframeGeister::buildSections()
{
    const summoning::ServiceTab &tab = geister::tab();
    const QList<TSectionObj *> rows = makeServiceForm(*container, tab, diensteSec);
    dienste = tab.makeDienste();
    // Maps a row id from the geister tables to its built row object through the tab's row index,
    // which works because rows were made from the same tab.
    auto obj = [&](int id) { return rows[tab.rowIndex(id)]; };

    using namespace geister;
    firstComponent = obj(row::Beschwoerung)->spin();
    firstComponent->setObjectName(QStringLiteral("firstComponent"));
    setFocusProxy(firstComponent);
    diensteCombo = obj(row::Dienst)->combo();
    diensteCombo->setObjectName(QStringLiteral("diensteCombo"));
    // The service list goes to onServiceChanged rather than straight to updateSummary, so a new
    // service first resets its rows.
    diensteCombo->OnChange = [this](QObject *sender) { onServiceChanged(sender); };
    basiszeitObj = obj(row::Basiszeit);
    BasiszeitTB = basiszeitObj->Trackbar();
    BasiszeitTB->setObjectName(QStringLiteral("BasiszeitTB"));
    dauerObj = obj(row::Dauer);
    kampfendless = obj(row::KampfEndlos)->Checkbox();
    kampfendless->setObjectName(QStringLiteral("kampfendless"));
}

// ---------------------------------------------------------------------------
// Overrides of the base frame

void TframeGeister::RefreshStyle()
{
    applyStyleColours();
    // The red service label keeps its white text.
    updateSummary(this);
}

void TframeGeister::switchedTo()
{
    firstComponent->setFocus();
}

// ---------------------------------------------------------------------------
// Service and reset

void TframeGeister::onServiceChanged(QObject *sender)
{
    if (chooseDienst())
        updateSummary(sender);
}

bool TframeGeister::chooseDienst()
{
    TDienst *chosen = otherService(diensteCombo, dienstItems, dienst);
    // A null from otherService leaves the current service, the hint and the row states as they
    // are, and the caller skips the recomputation.
    if (!chosen)
        return false;
    dienst = chosen;
    diensteSec->Objects().first()->setHint(dienst->Hint());
    // chooseService rewrites the states just read for the new service; setStatesQuietly writes
    // them back without firing the rows' callbacks, so the caller recomputes once.
    geister::Input in = input();
    summoning::chooseService(in, dienst);
    container->setStatesQuietly(in.states);
    return true;
}

void TframeGeister::ResetForm()
{
    // Every row returns to its default without a recomputation; the one computation comes at the
    // end.
    container->resetQuietly();
    diensteCombo->setCurrentIndex(0);
    // The first service afresh, even when it was chosen already.
    dienst = nullptr;
    chooseDienst();
    updateSummary(this);
}

// ---------------------------------------------------------------------------
// The recomputation

geister::Input TframeGeister::input() const
{
    geister::Input in;
    in.dienst = dienst;
    in.states = container->states();
    in.before = container->switches();
    return in;
}

void TframeGeister::updateSummary(QObject *)
{
    if (!running)
        return;
    // The input carries the rows' flags from before apply changes them, so compute sees how each
    // row stood before this change.
    const geister::Result r = geister::compute(input());
    container->apply(r.rows);
    showResults(r);
}

void TframeGeister::showResults(const geister::Result &r)
{
    const TValues &v = r.values;
    ui->HTMLabel3->setHTMLText(resultLine(QStringLiteral("Herbeirufung"), numbers::signedText(v.bProbe)));
    ui->HTMLabel4->setHTMLText(resultLine(QStringLiteral("Kontrolle"), numbers::signedText(v.kProbe)));
    // The cost line and the ZfP* line are marked when the service costs more than the AsP the
    // spirit offers.
    markCost(ui->HTMLabel6, r.zuTeuer, ui->HTMLabel9);
    ui->HTMLabel6->setHTMLText(resultLine(QStringLiteral("Dienst"), QString::number(r.cost) + QStringLiteral(" / ") +
                                                                        QString::number(r.available) +
                                                                        QStringLiteral(" Asp")));
    ui->HTMLabel9->setHTMLText(resultLine(QStringLiteral("Benötigt"), QString::number(v.zfp) + QStringLiteral(" ZfP*")));
}
