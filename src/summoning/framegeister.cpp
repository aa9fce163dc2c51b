#include "summoning/framegeister.h"

#include "platform/errors.h"
#include "ui_framegeister.h"

#include "components/combobox.h"
#include "components/htmlabel.h"
#include "components/keycodes.h"
#include "components/spinedit.h"
#include "components/trackbar.h"
#include "core/numbers.h"
#include "platform/styles.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The result panel's lines: a caption, and from x = 90 on the value in bold.
QString resultLine(const QString &caption, const QString &value)
{
    return caption + QStringLiteral("<IND x=\"90\"><B>") + value + QStringLiteral("</B>");
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TframeGeister::TframeGeister(QWidget *owner)
    : TTavironFrame(owner), ui(std::make_unique<Ui::TframeGeister>()),
      ApplicationEvents1(std::make_unique<TUpDownKeyHook>(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("TframeGeister"));
    // The frame itself is no stop on the way through the controls.
    setFocusPolicy(Qt::NoFocus);

    QFont resultFont = font();
    // Tahoma where it is installed, else a sans serif of similar width.
    resultFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                            resultFont.family()});
    resultFont.setPixelSize(13);
    // A result too large for its line is cut off and stands whole in its hint.
    for (THTMLabel *l : ui->Panel1->findChildren<THTMLabel *>()) {
        l->setFont(resultFont);
        l->setTransparent(true);
        l->setElide(true);
    }
    QFont bold = resultFont;
    bold.setBold(true);
    ui->HTMLabel5->setFont(bold);
    ui->HTMLabel5->setHTMLText(QStringLiteral("Geisterruf"));
    ui->HTMLabel1->setHTMLText(QStringLiteral("(MU/MU/CH)<IND x=\"80\">9 Asp"));

    // The page behind shows through both sides alike.
    ui->ScrollBox1->viewport()->setAutoFillBackground(false);
    ui->ScrollBox1Contents->setAutoFillBackground(false);
    ui->Panel1->installEventFilter(this);
    ui->ScrollBox1->viewport()->installEventFilter(this);
    ui->ScrollBox1->verticalScrollBar()->installEventFilter(this);
    connect(ui->Button1, &QPushButton::clicked, this, platform::guardedSlot([this] { ResetForm(); }));

    running = false;
    container = std::make_unique<TContainer>(ui->ScrollBox1Contents, 10);
    container->OnChange = [this](QObject *sender) { updateSummary(sender); };
    container->OnMouseWheel = [this](QObject *sender, Qt::KeyboardModifiers shift, int delta, QPoint pos,
                                     bool &handled) { ScrollBox1MouseWheel(sender, shift, delta, pos, handled); };
    container->OnKeyDown = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        keydownNavigate(sender, key, shift);
    };
    buildSections();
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
    diensteCombo->setCurrentIndex(0);
    onServiceChanged(this);
    updateSummary(this);
}

TframeGeister::~TframeGeister()
{
    ApplicationEvents1->setActive(false);
    // The rows go before the services they refer to.
    running = false;
    container.reset();
    dienste.clear();
}

void TframeGeister::buildSections()
{
    TContainer &c = *container;
    const QList<form::RowDef> &rows = geister::rows();
    QList<TSectionObj *> byId(geister::RowIdCount, nullptr);
    for (int s = 0; s < geister::sections().size(); ++s) {
        const geister::Section &section = geister::sections()[s];
        TSection *sec = c.makeSection(section.name, section.capacity);
        if (s == geister::serviceSection())
            diensteSec = sec;
        for (int i = section.firstRow; i < section.firstRow + section.rowCount; ++i) {
            TSectionObj *o = c.makeRow(rows[i]);
            if (rows[i].id > 0 && rows[i].id < byId.size())
                byId[rows[i].id] = o;
        }
    }
    buildServices();

    using namespace geister;
    firstComponent = byId[Beschwoerung]->spin();
    firstComponent->setObjectName(QStringLiteral("firstComponent"));
    setFocusProxy(firstComponent);
    diensteCombo = byId[Dienst]->combo();
    diensteCombo->setObjectName(QStringLiteral("diensteCombo"));
    diensteCombo->OnChange = [this](QObject *sender) { onServiceChanged(sender); };
    basiszeitObj = byId[Basiszeit];
    BasiszeitTB = basiszeitObj->Trackbar();
    BasiszeitTB->setObjectName(QStringLiteral("BasiszeitTB"));
    dauerObj = byId[Dauer];
    kampfendless = byId[KampfEndlos]->Checkbox();
    kampfendless->setObjectName(QStringLiteral("kampfendless"));
}

void TframeGeister::buildServices()
{
    dienste = geister::makeDienste();
}

// ---------------------------------------------------------------------------
// Overrides of the base frame

void TframeGeister::externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    keydownNavigate(sender, key, shift);
}

void TframeGeister::RefreshStyle()
{
    const QColor c = platform::StyleServices().GetStyleFontColor(platform::sfTextLabelNormal);
    for (THTMLabel *l : findChildren<THTMLabel *>())
        l->setFontColor(c);
    // The red service label keeps its white text.
    updateSummary(this);
}

void TframeGeister::switchedTo()
{
    firstComponent->setFocus();
}

// ---------------------------------------------------------------------------
// Keys and wheel

void TframeGeister::showEvent(QShowEvent *e)
{
    TTavironFrame::showEvent(e);
    ApplicationEvents1->setActive(true);
}

void TframeGeister::hideEvent(QHideEvent *e)
{
    TTavironFrame::hideEvent(e);
    ApplicationEvents1->setActive(false);
}

void TframeGeister::keydownNavigate(QObject *sender, int &key, Qt::KeyboardModifiers)
{
    if (key == kKeyFocusNext || key == kKeyFocusPrev) {
        components::selectNext(this, sender, key == kKeyFocusNext);
        key = 0;
    } else if (key == Qt::Key_Space) {
        if (auto *combo = qobject_cast<QComboBox *>(sender); combo && combo->hasFocus()) {
            combo->showPopup();
            key = 0;
        }
    }
}

void TframeGeister::keyPressEvent(QKeyEvent *e)
{
    // The focus codes of controls that have no handler of their own (the
    // buttons) come up to the frame.
    int key = e->key();
    platform::guarded([&] { keydownNavigate(this, key, e->modifiers()); });
    if (key == 0)
        e->accept();
    else
        TTavironFrame::keyPressEvent(e);
}

void TframeGeister::ScrollBox1MouseWheel(QObject *, Qt::KeyboardModifiers, int wheelDelta, QPoint, bool &handled)
{
    // An open service list takes the wheel itself.
    if (diensteCombo->view()->isVisible())
        return;
    QScrollBar *bar = ui->ScrollBox1->verticalScrollBar();
    bar->setValue(
        numbers::clamp(numbers::saturate(static_cast<long long>(bar->value()) - wheelDelta), 0, bar->maximum()));
    handled = true;
}

void TframeGeister::wheelEvent(QWheelEvent *e)
{
    bool handled = false;
    if (e->angleDelta().y() != 0)
        platform::guarded([&] {
            ScrollBox1MouseWheel(this, e->modifiers(), e->angleDelta().y(), e->globalPosition().toPoint(), handled);
        });
    e->setAccepted(handled);
}

bool TframeGeister::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == ui->Panel1 && e->type() == QEvent::Resize) {
        platform::guarded([this] { placeButton(); });
    } else if (e->type() == QEvent::Wheel &&
               (watched == ui->ScrollBox1->viewport() || watched == ui->ScrollBox1->verticalScrollBar())) {
        // Wheel turns over the page, its controls included (they hand the
        // wheel on): the page moves by the delta, no value changes.
        auto *w = static_cast<QWheelEvent *>(e);
        if (w->angleDelta().y() != 0) {
            bool handled = false;
            platform::guarded([&] {
                ScrollBox1MouseWheel(watched, w->modifiers(), w->angleDelta().y(), w->globalPosition().toPoint(),
                                     handled);
            });
            w->setAccepted(handled);
            return handled;
        }
    }
    return TTavironFrame::eventFilter(watched, e);
}

void TframeGeister::placeButton()
{
    // The button keeps its distance to the panel's bottom.
    ui->Button1->move(ui->Button1->x(), ui->Panel1->height() - (435 - 392));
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
    const int index = diensteCombo->currentIndex();
    if (index < 0 || index >= dienstItems.size() || dienstItems[index] == dienst)
        return false;
    dienst = dienstItems[index];
    diensteSec->Objects().first()->setHint(dienst->Hint());
    geister::Input in = input();
    geister::chooseService(in, dienst);
    container->setStatesQuietly(in.states);
    return true;
}

void TframeGeister::ResetForm()
{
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
    return in;
}

void TframeGeister::updateSummary(QObject *)
{
    if (!running)
        return;
    const geister::Result r = geister::compute(input());
    container->apply(r.rows);
    showResults(r);
}

void TframeGeister::showResults(const geister::Result &r)
{
    const TValues &v = r.values;
    ui->HTMLabel3->setHTMLText(resultLine(QStringLiteral("Herbeirufung"), numbers::signedText(v.bProbe)));
    ui->HTMLabel4->setHTMLText(resultLine(QStringLiteral("Kontrolle"), numbers::signedText(v.kProbe)));
    if (r.zuTeuer) {
        ui->HTMLabel6->setTransparent(false);
        ui->HTMLabel6->setColor(QColor(0xFF, 0, 0));
        ui->HTMLabel6->setFontColor(QColor(0xFF, 0xFF, 0xFF));
    } else {
        ui->HTMLabel6->setTransparent(true);
        ui->HTMLabel6->setFontColor(ui->HTMLabel9->FontColor());
    }
    ui->HTMLabel6->setHTMLText(resultLine(QStringLiteral("Dienst"), QString::number(r.cost) + QStringLiteral(" / ") +
                                                                        QString::number(r.available) +
                                                                        QStringLiteral(" Asp")));
    ui->HTMLabel9->setHTMLText(resultLine(QStringLiteral("Benötigt"), QString::number(v.zfp) + QStringLiteral(" ZfP*")));
}
