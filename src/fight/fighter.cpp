/*
 * Shows one combatant as a fixed-size panel of labels, bars and a tool bar, and turns the user's
 * clicks and commands into changes of that combatant. A panel either builds its components at once
 * or, when another built panel draws it, stays empty and is painted by that panel through drawAs
 * until its first enter, focus, key, context menu, tooltip or press builds it (ensureBuilt). Every
 * change, from a setter or a command, goes through DoEdit: to onEdit when an owner set it,
 * otherwise applied here and checked against a snapshot. The Refresh methods fill the labels from
 * the shown combatant, or only repaint while the panel is unbuilt.
 */
#include "fight/fighter.h"

#include "ui_fighter.h"

#include "components/htmlabel.h"
#include "components/shape.h"
#include "components/w7progressbar.h"
#include "fight/dialogsupport.h"
#include "fight/fightercolors.h"
#include "fight/fighterdialogs.h"
#include "fight/fighterlabels.h"
#include "fight/fightfiles.h"
#include "platform/application.h"
#include "platform/balloonhint.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/hints.h"

#include <QActionGroup>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QToolButton>

namespace {

// Joins a tool button's hint to its second line; the longer hint texts below use the same CR LF
// breaks inside.
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

// A panel that owns a blank combatant of its own.
TFighter::TFighter(QWidget *aOwner)
    : TFighter(nullptr, aOwner, nullptr)
{
}

// Shows a combatant owned elsewhere, which must outlive the panel unless keepCopy detaches it.
TFighter::TFighter(fight::Combatant &shown, QWidget *aOwner)
    : TFighter(&shown, aOwner, nullptr)
{
}

// Like the above, but painted by drawnBy until it is first used.
TFighter::TFighter(fight::Combatant &shown, QWidget *aOwner, TFighter *drawnBy)
    : TFighter(&shown, aOwner, drawnBy)
{
}

// m_c takes m_own.get() when no combatant is given, so m_own must be set up before m_c. A drawing
// panel is kept only when it is built, since an unbuilt one has nothing to render.
TFighter::TFighter(fight::Combatant *shown, QWidget *aOwner, TFighter *drawnBy)
    : QFrame(aOwner)
    , BalloonHint1(nullptr)
    , Shape1(nullptr)
    , HTMLabel1(nullptr), HTMLabel2(nullptr), HTMLabel3(nullptr), HTMLabel4(nullptr), HTMLabel5(nullptr)
    , HTMLabel6(nullptr), HTMLabel7(nullptr), HTMLabel8(nullptr), HTMLabel9(nullptr), HTMLabel10(nullptr)
    , HTMLabel11(nullptr)
    , W7ProgressBar1(nullptr), W7ProgressBar2(nullptr), W7ProgressBar3(nullptr)
    , ToolBar1(nullptr)
    , ToolButton1(nullptr), ToolButton2(nullptr), ToolButton3(nullptr), ToolButton4(nullptr), ToolButton5(nullptr)
    , ToolButton6(nullptr), ToolButton7(nullptr)
    , PopupMenu1(nullptr), PopupMenu2(nullptr), ZustzlicheAktionen1(nullptr)
    , INI41(nullptr), INI81(nullptr), N1(nullptr), Hinzufgen1(nullptr), Exportieren1(nullptr), Entfernen1(nullptr)
    , m_own(shown ? nullptr : std::make_unique<fight::Combatant>())
    , m_c(shown ? shown : m_own.get())
    , m_drawnBy(drawnBy && drawnBy->isBuilt() ? drawnBy : nullptr)
{
    // A drawn panel gets no components now: ui stays null and it only copies the drawer's colours
    // and size, which drawAs compares later.
    if (m_drawnBy) {
        // The colours of the style now, as the drawing panel has them.
        m_fore = m_drawnBy->m_fore;
        m_back = m_drawnBy->m_back;
        fSelectionColor = m_drawnBy->fSelectionColor;
        setFixedSize(m_drawnBy->size());
        return;
    }
    // Without a drawer the colours come from the current style and the panel builds at once.
    fight::GetSelectionColors(m_fore, m_back, fSelectionColor);
    build();
}

// Builds the panel on first need; once ui exists every later call returns at once.
void TFighter::ensureBuilt()
{
    if (ui)
        return;
    // The labels filled while building tell nobody: nothing changed.
    const TFighterEvent iniChange = std::exchange(onIniChange, nullptr);
    build();
    onIniChange = iniChange;
    // Repaints so the real components replace what the drawer had painted.
    update();
}

void TFighter::build()
{
    BalloonHint1 = new platform::TBalloonHint(this);
    ui = std::make_unique<Ui::TFighter>();
    ui->setupUi(this);
    Shape1 = ui->Shape1;
    HTMLabel1 = ui->HTMLabel1;
    HTMLabel2 = ui->HTMLabel2;
    HTMLabel3 = ui->HTMLabel3;
    HTMLabel4 = ui->HTMLabel4;
    HTMLabel5 = ui->HTMLabel5;
    HTMLabel6 = ui->HTMLabel6;
    HTMLabel7 = ui->HTMLabel7;
    HTMLabel8 = ui->HTMLabel8;
    HTMLabel9 = ui->HTMLabel9;
    HTMLabel10 = ui->HTMLabel10;
    HTMLabel11 = ui->HTMLabel11;
    W7ProgressBar1 = ui->W7ProgressBar1;
    W7ProgressBar2 = ui->W7ProgressBar2;
    W7ProgressBar3 = ui->W7ProgressBar3;
    ToolBar1 = ui->ToolBar1;
    ToolButton1 = ui->ToolButton1;
    ToolButton2 = ui->ToolButton2;
    ToolButton3 = ui->ToolButton3;
    ToolButton4 = ui->ToolButton4;
    ToolButton5 = ui->ToolButton5;
    ToolButton6 = ui->ToolButton6;
    ToolButton7 = ui->ToolButton7;

    // The panel is as large as the shape laid out in the form; drawn panels copy this size in the
    // constructor.
    setFixedSize(Shape1->size());
    BalloonHint1->setObjectName(QStringLiteral("BalloonHint1"));
    BalloonHint1->setDelay(200);
    BalloonHint1->setHideAfter(15000);

    W7ProgressBar1->setColor(QColor(220, 30, 30));
    W7ProgressBar2->setColor(QColor(40, 170, 40));
    W7ProgressBar3->setColor(QColor(40, 90, 220));
    // These four labels grow sideways with their text; the others keep the form's size.
    for (THTMLabel *l : {HTMLabel1, HTMLabel4, HTMLabel5, HTMLabel6})
        l->setAutoSizing(THTMLabel::AutoSizeType::Horizontal);
    // Events of the shape, tool bar and labels go through this panel's eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(Shape1), static_cast<QWidget *>(ToolBar1)})
        w->installEventFilter(this);
    for (THTMLabel *l : {HTMLabel1, HTMLabel2, HTMLabel3, HTMLabel4, HTMLabel5, HTMLabel6, HTMLabel7, HTMLabel8,
                         HTMLabel9, HTMLabel10, HTMLabel11})
        l->installEventFilter(this);

    // The tool bar: as wide as its buttons, centred on the shape. The
    // captions' mnemonics only underline: the keys are the panel's commands,
    // and the same mnemonic on every panel would be ambiguous.
    const struct {
        QToolButton *button;
        const char *hint;
        const char *more;
    } buttons[] = {
        {ToolButton1, "I: Ini-Würfelergebnis ändern", "Shift+I: Ini bearbeiten"},
        {ToolButton2, "T: TP/SP zufügen. ",
         "a eingeben um Ausdauerschaden anzurichten \r\ns eingeben um Schadenspunkte statt TP zu verursachen "
         "\r\nShift+T: LeP bearbeiten "},
        {ToolButton3, "U: Ausdauerpunkte (AuP) abziehen", "Shift+U: AuP bearbeiten"},
        {ToolButton4, "E: Astralenergie (AsP) abziehen", "Shift+E: AsP bearbeiten"},
        {ToolButton5, "W: Wunde verursachen", "Shift+W: Wunden bearbeiten"},
        {ToolButton6, "A: Zählt eine Aktion herunter", "Shift+A: AT/PA bearbeiten"},
        {ToolButton7, "S: Status wie Zauber oder längere Aktion eintragen ", "Shift+S: Status bearbeiten/entfernen"},
    };
    for (const auto &b : buttons) {
        b.button->setShortcut(QKeySequence());
        b.button->setAutoRaise(true);
        b.button->setFocusPolicy(Qt::NoFocus);
        platform::setHint(b.button, QString::fromUtf8(b.hint) + kCrLf + QString::fromUtf8(b.more));
    }
    // ToolButton2 to 4 have no clicked connection, so whatever they do comes through eventFilter;
    // ToolButton1 has both.
    ToolButton1->installEventFilter(this);
    for (QToolButton *b : {ToolButton2, ToolButton3, ToolButton4})
        b->installEventFilter(this);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { platform::guarded([this] { showDiceMenu(); }); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { platform::guarded([this] { addWoundCommand(); }); });
    connect(ToolButton6, &QToolButton::clicked, this,
            [this] { platform::guarded([this] { countDownCommand(true); }); });
    connect(ToolButton7, &QToolButton::clicked, this, [this] { platform::guarded([this] { addStatusCommand(); }); });
    // right() is inclusive, so +1 gives the buttons' width and the second +1 a margin: a last
    // button ending at x 160 makes the bar 162 wide. On a 200-wide shape it then sits at x 19.
    ToolBar1->resize(ToolButton7->geometry().right() + 1 + 1, ToolButton1->height() + 1);
    ToolBar1->move((Shape1->width() - ToolBar1->width()) / 2, ToolBar1->y());
    ToolBar1->setAutoFillBackground(true);

    // Menus, then fonts, colours and finally the texts, so the labels are filled with their final
    // fonts and colours.
    buildMenus();
    Init();
    RefreshStyle(m_fore, m_back, fSelectionColor);
    RefreshAllLabels();
    // Components come out with their panel; a panel built when first used
    // is out already, so they are shown as showing it would have.
    if (isVisible())
        for (QObject *o : children())
            if (auto *w = qobject_cast<QWidget *>(o);
                w && !w->isWindow() && !(w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden()))
                w->show();
}

// A built panel paints an unbuilt one: it switches to that panel's combatant, colours and
// selection, refreshes its labels, renders itself and then takes its own combatant back.
void TFighter::drawAs(QPainter &painter, const TFighter &shown)
{
    fight::Combatant *own = m_c;
    m_c = shown.m_c;
    if (m_fore != shown.m_fore || m_back != shown.m_back || fSelectionColor != shown.fSelectionColor)
        RefreshStyle(shown.m_fore, shown.m_back, shown.fSelectionColor);
    setSelected(shown.m_selected);
    RefreshAllLabels();
    // A hidden panel draws nothing into the window's own painting: it draws
    // on a picture of what lies under the panel shown, which then goes in
    // its place, so each pixel is blended with what it would have been
    // blended with.
    const qreal ratio = painter.device()->devicePixelRatio();
    QImage picture;
    const QPaintDevice *target = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    const QTransform toTarget = painter.deviceTransform();
    // The background can be copied only when painting goes into a QImage with no more than a
    // translation; the copied rectangle is the panel's area at its device position. With ratio 1,
    // a 200x100 panel at (10,20) copies (10,20) 200x100.
    if (target && target->devType() == QInternal::Image && toTarget.type() <= QTransform::TxTranslate) {
        const QRect under(toTarget.map(QPoint(0, 0)), size() * ratio);
        picture = static_cast<const QImage *>(target)->copy(under).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    // When no picture could be taken, the panel is rendered onto a transparent image of its size
    // instead.
    if (picture.size() != size() * ratio) {
        picture = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
    }
    picture.setDevicePixelRatio(ratio);
    // Only the children are rendered, without the window background, so the copied picture stays
    // underneath.
    render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.drawImage(QPoint(0, 0), picture);
    // Only the combatant pointer is set back; colours, selection and label texts stay as set for
    // the shown panel until they are next refreshed.
    m_c = own;
}

// A built panel, or one nobody draws, paints itself as a frame; an unbuilt drawn one is painted by
// its drawer.
void TFighter::paintEvent(QPaintEvent *e)
{
    if (ui || !m_drawnBy) {
        QFrame::paintEvent(e);
        return;
    }
    QPainter painter(this);
    m_drawnBy->drawAs(painter, *this);
}

// Sends a copy of a tooltip or mouse event to a component, with its position mapped into that
// component, and passes the acceptance back. Returns false when there is no component to take it,
// so the caller handles the event itself. Any type other than ToolTip is read as a mouse event.
bool TFighter::passOn(QWidget *target, QEvent *e)
{
    if (!target || target == this)
        return false;
    if (e->type() == QEvent::ToolTip) {
        auto *he = static_cast<QHelpEvent *>(e);
        QHelpEvent copy(QEvent::ToolTip, target->mapFrom(this, he->pos()), he->globalPos());
        QApplication::sendEvent(target, &copy);
        e->setAccepted(copy.isAccepted());
        return true;
    }
    auto *me = static_cast<QMouseEvent *>(e);
    QMouseEvent copy(me->type(), target->mapFrom(this, me->position()), me->scenePosition(), me->globalPosition(),
                     me->button(), me->buttons(), me->modifiers(), me->pointingDevice());
    QApplication::sendEvent(target, &copy);
    e->setAccepted(copy.isAccepted());
    return true;
}

// The first enter, focus, key or context menu builds the panel before Qt handles the event as
// usual.
bool TFighter::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::ContextMenu:
        ensureBuilt();
        break;
    case QEvent::ToolTip:
        if (!ui) {
            ensureBuilt();
            // The tooltip goes to the component under the mouse, now that it exists; over a bare
            // spot the frame handles it.
            return passOn(childAt(static_cast<QHelpEvent *>(e)->pos()), e) || QFrame::event(e);
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!ui) {
            // The press went to the panel, whose components came only now:
            // it and the rest of it go to the component under the mouse.
            ensureBuilt();
            // Qt keeps sending the moves and release of this press to the panel, so the component
            // is remembered and they follow it there.
            m_pressTarget = childAt(static_cast<QMouseEvent *>(e)->position().toPoint());
            if (passOn(m_pressTarget, e))
                return true;
        }
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Copied before clearing, so the release or a buttonless move still reaches the component
        // that ends the forwarding.
        if (m_pressTarget) {
            QPointer<QWidget> target = m_pressTarget;
            if (e->type() == QEvent::MouseButtonRelease || static_cast<QMouseEvent *>(e)->buttons() == Qt::NoButton)
                m_pressTarget = nullptr;
            if (passOn(target, e))
                return true;
        }
        break;
    default:
        break;
    }
    return QFrame::event(e);
}

TFighter::~TFighter() = default;

// PopupMenu1 offers the die results 0 to 12, each with its value as data; only single digits get a
// mnemonic. ExclusiveOptional lets at most one be checked, and none as well. PopupMenu2 holds the
// extra actions with data -4 and -8, then export and remove.
void TFighter::buildMenus()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction *heading = PopupMenu1->addAction(QStringLiteral("Würfel: "));
    heading->setObjectName(QStringLiteral("Wrfel1"));
    heading->setEnabled(false);
    auto *dice = new QActionGroup(PopupMenu1);
    dice->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (int i = 0; i <= 12; ++i) {
        QAction *a = PopupMenu1->addAction(i < 10 ? QStringLiteral("&%1").arg(i) : QString::number(i));
        a->setObjectName(QStringLiteral("N%11").arg(i));
        a->setData(i);
        a->setCheckable(true);
        dice->addAction(a);
    }

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    ZustzlicheAktionen1 = PopupMenu2->addMenu(QStringLiteral("Zusätzliche Aktionen"));
    ZustzlicheAktionen1->setObjectName(QStringLiteral("ZustzlicheAktionen1"));
    INI41 = ZustzlicheAktionen1->addAction(QStringLiteral("INI - &4"));
    INI41->setObjectName(QStringLiteral("INI41"));
    INI41->setData(-4);
    INI41->setCheckable(true);
    INI81 = ZustzlicheAktionen1->addAction(QStringLiteral("INI - &8"));
    INI81->setObjectName(QStringLiteral("INI81"));
    INI81->setData(-8);
    INI81->setCheckable(true);
    N1 = ZustzlicheAktionen1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Hinzufgen1 = ZustzlicheAktionen1->addAction(QStringLiteral("&Hinzufügen"));
    Hinzufgen1->setObjectName(QStringLiteral("Hinzufgen1"));
    Exportieren1 = PopupMenu2->addAction(QStringLiteral("E&xportieren..."));
    Exportieren1->setObjectName(QStringLiteral("Exportieren1"));
    Entfernen1 = PopupMenu2->addAction(QStringLiteral("&Entfernen"));
    Entfernen1->setObjectName(QStringLiteral("Entfernen1"));
}

// Detaches the panel from a shared combatant by copying it; later changes without onEdit touch
// only the copy. Nothing when it already owns one.
void TFighter::keepCopy()
{
    if (m_own)
        return;
    m_own = std::make_unique<fight::Combatant>(*m_c);
    m_c = m_own.get();
}

// ---------------------------------------------------------------------------
// Values

namespace {

using fight::commands::setValues;

} // namespace

// Each setter wraps the combatant's own setter in setValues and runs it through DoEdit, so with an
// owner every call is one recorded step. setIniDice uses a command of its own.
void TFighter::setNumber(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setNumber(v); }));
}

void TFighter::setKname(const QString &v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setKname(v); }));
}

void TFighter::setLeP(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setLeP(v); }));
}

void TFighter::setAuP(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setAuP(v); }));
}

void TFighter::setAsP(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setAsP(v); }));
}

void TFighter::setLePMax(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setLePMax(v); }));
}

void TFighter::setAuPMax(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setAuPMax(v); }));
}

void TFighter::setAsPMax(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setAsPMax(v); }));
}

void TFighter::setWeapon(const TFighterWeapon &w)
{
    DoEdit(setValues([w](fight::Combatant &c) { c.setWeapon(w); }));
}

void TFighter::setIniBasis(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setIniBasis(v); }));
}

void TFighter::setIniDice(int v)
{
    DoEdit(fight::commands::setIniDice(v));
}

void TFighter::setIniMod(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setIniMod(v); }));
}

void TFighter::setRS(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setRS(v); }));
}

void TFighter::setWS(int v)
{
    DoEdit(setValues([v](fight::Combatant &c) { c.setWS(v); }));
}

void TFighter::setWound(int zone, int count)
{
    DoEdit(setValues([zone, count](fight::Combatant &c) { c.setWound(zone, count); }));
}

void TFighter::addWounds(int zone, int count)
{
    DoEdit(setValues([zone, count](fight::Combatant &c) { c.addWounds(zone, count); }));
}

void TFighter::LoadFromFighterData(const TFighterData &data)
{
    DoEdit(setValues([&data](fight::Combatant &c) { c.LoadFromFighterData(data); }));
}

// ---------------------------------------------------------------------------
// Rules with their display

void TFighter::hit(int hp, TtpKind dk, bool wunden, int wsmod)
{
    // Built first, since the command gets this panel for the dialogs it may open.
    ensureBuilt();
    DoEdit(fight::commands::hit(hp, dk, wunden, wsmod, fight::fighterDialogs(), this));
}

void TFighter::makewounds(int wcount, bool nofocus)
{
    // Fewer than one wound does nothing, not even a build.
    if (wcount < 1)
        return;
    ensureBuilt();
    DoEdit(fight::commands::wounds(wcount, fight::fighterDialogs(), this));
    if (!nofocus)
        focusParent();
}

void TFighter::AddAction(int inimod, bool available)
{
    DoEdit(setValues([inimod, available](fight::Combatant &c) { c.AddAction(inimod, available); }));
}

void TFighter::AddStatus(const TStatus &status)
{
    DoEdit(fight::commands::addStatus(status));
}

void TFighter::LoadFromInternalData(const TFighterInternalData &data)
{
    DoEdit(setValues([&data](fight::Combatant &c) { c.LoadFromInternalData(data); }));
}

// Returns whether the combatant changed. With onEdit the owner applies the change and decides.
bool TFighter::DoEdit(const fight::CombatantChange &change)
{
    if (onEdit)
        return onEdit(this, change);
    // Alone: the panel is its own owner. What a change raises is passed on
    // with the combatant shown as far as the change got.
    const TFighterInternalData before = m_c->CreateInternalData();
    struct Show {
        TFighter *panel;
        ~Show() { panel->RefreshAllLabels(); }
    } show{this};
    // showSoFar lets the change have the labels refreshed while its dialogs are open.
    change(*m_c, fight::Step{.showSoFar = [this] { RefreshAllLabels(); }});
    return !(m_c->CreateInternalData() == before);
}

// ---------------------------------------------------------------------------
// Commands

void TFighter::addWoundCommand()
{
    ensureBuilt();
    commonMouseHandling();
    makewounds(1, false);
}

void TFighter::editWoundsCommand(QPoint topLeft)
{
    ensureBuilt();
    DoEdit(fight::commands::editWounds(fight::fighterDialogs(), this, topLeft));
    focusParent();
}

void TFighter::addStatusCommand()
{
    ensureBuilt();
    DoEdit(fight::commands::newStatus(fight::fighterDialogs()));
}

void TFighter::editStatusCommand(int index)
{
    ensureBuilt();
    DoEdit(fight::commands::editStatus(index, fight::fighterDialogs()));
}

void TFighter::deleteStatusCommand(int index)
{
    ensureBuilt();
    DoEdit(fight::commands::deleteStatus(index));
}

void TFighter::countDownCommand(bool withMouseHandling)
{
    ensureBuilt();
    if (withMouseHandling)
        commonMouseHandling();
    // With no status entry there is nothing to count, and a balloon already showing stays.
    if (m_c->statusList().empty())
        return;
    fight::StatusEndNotice notice;
    DoEdit(fight::commands::countDown(notice));
    // The countdown fills the notice when a status ends; it then appears at the name line,
    // otherwise an earlier balloon is hidden.
    if (!notice.message.isEmpty())
        ShowBalloon(notice.title + QStringLiteral("  "), notice.message + QStringLiteral("  "), kNameLinePos);
    else
        BalloonHint1->HideHint();
}

void TFighter::extraActionCommand(int tag, bool ticked)
{
    ensureBuilt();
    DoEdit(fight::commands::toggleExtraAction(tag, ticked));
}

void TFighter::addExtraActionCommand(QPoint topLeft)
{
    ensureBuilt();
    DoEdit(fight::commands::newExtraAction(fight::fighterDialogs(), topLeft));
}

void TFighter::Exportieren1Click()
{
    ensureBuilt();
    int filter = 0;
    // A name may hold characters that no file name can (a "/" would even
    // name a folder): the suggestion gets "_" in their place.
    const QString suggested = fightfiles::plainFileName(kname()) + QStringLiteral(".xml");
    QString fileName = fight::fighterDialogs().exportFileName(this, suggested, filter);
    if (fileName.isEmpty())
        return;
    // The chosen name goes through fightfiles::exportFileName with the filter the user picked,
    // before the check and the write.
    fileName = fightfiles::exportFileName(fileName, filter);
    const QString shortName = QFileInfo(fileName).fileName();
    // When this returns false nothing is written and no balloon is shown.
    if (!fight::dialogs::mayWriteFile(fileName, this))
        return;
    // Exports the panel's own combatant as it is now, whether owned or shared.
    fightfiles::writeExportFile(fileName, CreateInternalData());
    ShowBalloon(QStringLiteral("Exportieren"), QStringLiteral("Die Datei %1 wurde gespeichert. ").arg(shortName),
                kLePBarPos);
}

// Gives the focus to the parent unless editing is set, selects the panel through onSelect when it
// is not selected yet, and hides an open balloon.
void TFighter::commonMouseHandling()
{
    if (!editing)
        focusParent();
    if (!m_selected && onSelect)
        onSelect(this);
    if (BalloonHint1)
        BalloonHint1->HideHint();
}

void TFighter::focusParent()
{
    if (QWidget *p = parentWidget())
        p->setFocus();
}

// Unbuilt, the flag is only stored, with a repaint when it changes, because drawAs reads it.
// Built, the shape's border shows in the selection colour, 4 wide, only while selected.
void TFighter::setSelected(bool selected)
{
    if (!ui) {
        if (selected != m_selected)
            update();
        m_selected = selected;
        return;
    }
    m_selected = selected;
    Shape1->setPenColor(fSelectionColor);
    Shape1->setPenWidth(4);
    Shape1->setPenVisible(selected);
}

// ---------------------------------------------------------------------------
// Display

void TFighter::RefreshStyle(const QColor &fore, const QColor &back, const QColor &sel)
{
    fSelectionColor = sel;
    m_fore = fore;
    m_back = back;
    if (!ui) {
        update();
        RefreshIniLabel();
        return;
    }
    Shape1->setBrushColor(back);
    for (THTMLabel *l : {HTMLabel1, HTMLabel2, HTMLabel3, HTMLabel4, HTMLabel5, HTMLabel6, HTMLabel7, HTMLabel8,
                         HTMLabel9, HTMLabel10, HTMLabel11})
        l->setFontColor(fore);
    for (TW7ProgressBar *b : {W7ProgressBar1, W7ProgressBar2, W7ProgressBar3})
        b->setBackColor(back);
    QPalette pal = ToolBar1->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Button, back);
    pal.setColor(QPalette::WindowText, fore);
    pal.setColor(QPalette::ButtonText, fore);
    ToolBar1->setPalette(pal);
    setSelected(m_selected);
    RefreshIniLabel();
    RefreshAtPaLabel();
}

// Labels and tool bar at 8 points, the name label at 9, in the form's font family. It runs on
// every resize and does nothing while unbuilt.
void TFighter::Init()
{
    if (!ui)
        return;
    QFont f(platform::formFontFamily());
    f.setPointSize(8);
    for (THTMLabel *l : {HTMLabel2, HTMLabel3, HTMLabel4, HTMLabel5, HTMLabel6, HTMLabel7, HTMLabel8, HTMLabel9,
                         HTMLabel10, HTMLabel11})
        l->setFont(f);
    ToolBar1->setFont(f);
    f.setPointSize(9);
    HTMLabel1->setFont(f);
}

void TFighter::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    platform::guarded([this] { Init(); });
}

// Label 2's font colour, or its palette's text colour when none is set, is the base of the
// highlight colour for the AT/PA and Ini texts.
QString TFighter::highlightHex() const
{
    QColor c = HTMLabel2->FontColor();
    if (!c.isValid())
        c = HTMLabel2->palette().color(QPalette::WindowText);
    return fight::colorToHtml(fight::highlightColor(c));
}

void TFighter::RefreshNameLabel()
{
    if (!ui) {
        update();
        return;
    }
    const fight::LabelText t = fight::nameLabel(*m_c);
    HTMLabel1->setHTMLText(t.text);
    platform::setHint(HTMLabel1, t.hint);
}

void TFighter::RefreshPointsLabels()
{
    if (!ui) {
        update();
        return;
    }
    const struct {
        TW7ProgressBar *bar;
        THTMLabel *label;
        const char *caption;
        int value, max;
    } rows[] = {
        {W7ProgressBar1, HTMLabel4, "LeP", LeP(), LePMax()},
        {W7ProgressBar2, HTMLabel5, "AuP", AuP(), AuPMax()},
        {W7ProgressBar3, HTMLabel6, "AsP", AsP(), AsPMax()},
    };
    for (const auto &r : rows) {
        r.bar->setMax(r.max);
        r.bar->setPosition(r.value);
        r.label->setHTMLText(fight::pointsText(QLatin1String(r.caption), r.value, r.max));
    }
}

void TFighter::RefreshAtPaLabel()
{
    if (!ui) {
        update();
        return;
    }
    const fight::LabelText atPa = fight::atPaLabel(*m_c, highlightHex());
    HTMLabel2->setHTMLText(atPa.text);
    platform::setHint(HTMLabel2, atPa.hint);
    const fight::LabelText weaponText = fight::weaponLabel(weapon());
    HTMLabel3->setHTMLText(weaponText.text);
    platform::setHint(HTMLabel3, weaponText.hint);
}

// Besides the Ini text it fills RS, WS and wounds. onIniChange is told whether or not the panel is
// built, so listeners follow unbuilt panels too.
void TFighter::RefreshIniLabel()
{
    if (!ui) {
        update();
        if (onIniChange)
            onIniChange(this);
        return;
    }
    const fight::LabelText ini = fight::iniLabel(*m_c, highlightHex());
    HTMLabel7->setHTMLText(ini.text);
    platform::setHint(HTMLabel7, ini.hint);
    HTMLabel8->setHTMLText(fight::rsText(RS()));
    HTMLabel9->setHTMLText(fight::wsText(WS()));
    const fight::LabelText wounds = fight::woundsLabel(*m_c);
    HTMLabel10->setHTMLText(wounds.text);
    platform::setHint(HTMLabel10, wounds.hint);
    if (onIniChange)
        onIniChange(this);
}

void TFighter::RefreshStatusLabel()
{
    if (!ui) {
        update();
        return;
    }
    const fight::LabelText t = fight::statusLabel(statusList());
    HTMLabel11->setHTMLText(t.text);
    platform::setHint(HTMLabel11, t.hint);
}

void TFighter::RefreshAllLabels()
{
    RefreshNameLabel();
    RefreshPointsLabels();
    RefreshAtPaLabel();
    RefreshIniLabel();
    RefreshStatusLabel();
}

// Builds the panel first, since the balloon exists only after build.
void TFighter::ShowBalloon(const QString &title, const QString &text, QPoint anchor)
{
    ensureBuilt();
    BalloonHint1->setTitle(title);
    BalloonHint1->setDescription(text);
    BalloonHint1->ShowHint(this, anchor);
}
