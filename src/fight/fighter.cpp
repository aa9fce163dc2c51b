#include "fight/fighter.h"

#include "ui_fighter.h"

#include "components/htmlabel.h"
#include "components/shape.h"
#include "components/w7progressbar.h"
#include "core/ownfiles.h"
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
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The extra-action items of the action menu and the dice items carry their
// value as data.
int tagOf(const QAction *a)
{
    return a->data().toInt();
}

} // namespace

TFighter::TFighter(QWidget *aOwner)
    : TFighter(nullptr, aOwner)
{
}

TFighter::TFighter(fight::Combatant &shown, QWidget *aOwner)
    : TFighter(&shown, aOwner)
{
}

TFighter::TFighter(fight::Combatant *shown, QWidget *aOwner)
    : QFrame(aOwner)
    , BalloonHint1(new platform::TBalloonHint(this))
    , ui(std::make_unique<Ui::TFighter>())
    , m_own(shown ? nullptr : std::make_unique<fight::Combatant>())
    , m_c(shown ? shown : m_own.get())
{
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

    setFixedSize(Shape1->size());
    BalloonHint1->setObjectName(QStringLiteral("BalloonHint1"));
    BalloonHint1->setDelay(200);
    BalloonHint1->setHideAfter(15000);

    W7ProgressBar1->setColor(QColor(220, 30, 30));
    W7ProgressBar2->setColor(QColor(40, 170, 40));
    W7ProgressBar3->setColor(QColor(40, 90, 220));
    for (THTMLabel *l : {HTMLabel1, HTMLabel4, HTMLabel5, HTMLabel6})
        l->setAutoSizing(THTMLabel::AutoSizeType::Horizontal);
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
    ToolButton1->installEventFilter(this);
    for (QToolButton *b : {ToolButton2, ToolButton3, ToolButton4})
        b->installEventFilter(this);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { platform::guarded([this] { showDiceMenu(); }); });
    connect(ToolButton5, &QToolButton::clicked, this, [this] { platform::guarded([this] { addWoundCommand(); }); });
    connect(ToolButton6, &QToolButton::clicked, this,
            [this] { platform::guarded([this] { countDownCommand(true); }); });
    connect(ToolButton7, &QToolButton::clicked, this, [this] { platform::guarded([this] { addStatusCommand(); }); });
    ToolBar1->resize(ToolButton7->geometry().right() + 1 + 1, ToolButton1->height() + 1);
    ToolBar1->move((Shape1->width() - ToolBar1->width()) / 2, ToolBar1->y());
    ToolBar1->setAutoFillBackground(true);

    buildMenus();
    Init();
    QColor fore, back, sel;
    fight::GetSelectionColors(fore, back, sel);
    RefreshStyle(fore, back, sel);
    RefreshAllLabels();
}

TFighter::~TFighter() = default;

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

void TFighter::keepCopy()
{
    if (m_own)
        return;
    m_own = std::make_unique<fight::Combatant>(*m_c);
    m_c = m_own.get();
}

// ---------------------------------------------------------------------------
// Values

void TFighter::setNumber(int v)
{
    m_c->setNumber(v);
    RefreshNameLabel();
}

void TFighter::setKname(const QString &v)
{
    m_c->setKname(v);
    RefreshNameLabel();
}

void TFighter::setLeP(int v)
{
    m_c->setLeP(v);
    RefreshPointsLabels();
    RefreshNameLabel();
}

void TFighter::setAuP(int v)
{
    m_c->setAuP(v);
    RefreshPointsLabels();
}

void TFighter::setAsP(int v)
{
    m_c->setAsP(v);
    RefreshPointsLabels();
}

void TFighter::setLePMax(int v)
{
    m_c->setLePMax(v);
    RefreshPointsLabels();
}

void TFighter::setAuPMax(int v)
{
    m_c->setAuPMax(v);
    RefreshPointsLabels();
}

void TFighter::setAsPMax(int v)
{
    m_c->setAsPMax(v);
    RefreshPointsLabels();
}

void TFighter::setWeapon(const TFighterWeapon &w)
{
    m_c->setWeapon(w);
    RefreshAtPaLabel();
}

void TFighter::setIniBasis(int v)
{
    m_c->setIniBasis(v);
    RefreshIniLabel();
}

void TFighter::setRS(int v)
{
    m_c->setRS(v);
    RefreshIniLabel();
}

void TFighter::setWS(int v)
{
    m_c->setWS(v);
    RefreshIniLabel();
}

void TFighter::LoadFromFighterData(const TFighterData &data)
{
    const int inserted = m_c->LoadFromFighterData(data);
    for (int i = 0; i < inserted && onIniChange; ++i)
        onIniChange(this);
    RefreshNameLabel();
    RefreshPointsLabels();
    RefreshAtPaLabel();
    RefreshIniLabel();
    RefreshStatusLabel();
}

// ---------------------------------------------------------------------------
// Rules with their display

void TFighter::hit(int hp, TtpKind dk, bool wunden, int wsmod)
{
    const int wounds = m_c->hit(hp, dk, wunden, wsmod);
    RefreshPointsLabels();
    RefreshNameLabel();
    makewounds(wounds, false);
}

void TFighter::makewounds(int wcount, bool nofocus)
{
    if (wcount < 1)
        return;
    fight::fighterDialogs().woundZone(this, *m_c, wcount);
    RefreshNameLabel();
    RefreshAtPaLabel();
    RefreshPointsLabels();
    RefreshIniLabel();
    if (!nofocus)
        focusParent();
}

void TFighter::AddAction(int inimod, bool available)
{
    if (m_c->AddAction(inimod, available) && onIniChange)
        onIniChange(this);
}

void TFighter::AddStatus(const TStatus &status)
{
    m_c->AddStatus(status);
    RefreshNameLabel();
    RefreshAtPaLabel();
    RefreshIniLabel();
    RefreshStatusLabel();
}

void TFighter::LoadFromInternalData(const TFighterInternalData &data)
{
    m_c->loadValues(data);
    m_c->clearActions();
    for (const TAktionInternal &a : data.ActionArray)
        AddAction(a.inimod, a.available);
    m_c->clearStatus();
    for (const TStatus &s : data.StatusArray)
        AddStatus(s);
    RefreshAllLabels();
}

// ---------------------------------------------------------------------------
// Commands

void TFighter::addWoundCommand()
{
    const TWunden before = Wunden();
    DoEdit();
    commonMouseHandling();
    makewounds(1, false);
    focusParent();
    if (Wunden() == before)
        DoLastUndoRemove();
}

void TFighter::editWoundsCommand(QPoint topLeft)
{
    const TWunden before = Wunden();
    DoEdit();
    if (fight::fighterDialogs().editWounds(this, *m_c, topLeft) == platform::dialogs::mrYes) {
        makewounds(1, false);
    } else {
        RefreshNameLabel();
        RefreshPointsLabels();
        RefreshAtPaLabel();
        RefreshIniLabel();
    }
    if (Wunden() == before)
        DoLastUndoRemove();
}

void TFighter::addStatusCommand()
{
    TStatus status;
    if (fight::fighterDialogs().addStatus(status) != platform::dialogs::mrOk)
        return;
    DoEdit();
    AddStatus(status);
}

void TFighter::editStatusCommand(int index)
{
    const PStatus status = m_c->statusAt(index);
    if (!status)
        return;
    DoEdit();
    const int result = fight::fighterDialogs().editStatus(*status);
    m_c->sortStatus();
    RefreshAllLabels();
    if (result != platform::dialogs::mrOk)
        DoLastUndoRemove();
}

void TFighter::deleteStatusCommand(int index)
{
    if (!m_c->statusAt(index))
        return;
    DoEdit();
    m_c->deleteStatus(index);
    RefreshAllLabels();
}

void TFighter::countDownCommand(bool withMouseHandling)
{
    if (withMouseHandling)
        commonMouseHandling();
    if (m_c->statusList().empty())
        return;
    DoEdit();
    const fight::StatusEndNotice notice = fight::statusEndNotice(m_c->countDownStatus());
    if (!notice.message.isEmpty())
        ShowBalloon(notice.title + QStringLiteral("  "), notice.message + QStringLiteral("  "), kNameLinePos);
    else
        BalloonHint1->HideHint();
    RefreshNameLabel();
    RefreshAtPaLabel();
    RefreshIniLabel();
    RefreshStatusLabel();
}

void TFighter::extraActionCommand(int tag, bool ticked)
{
    if (!ticked) {
        DoEdit();
        AddAction(tag, true);
    } else if (m_c->findAction(tag)) {
        DoEdit();
        m_c->removeAction(tag);
    }
    if (onIniChange)
        onIniChange(this);
}

void TFighter::addExtraActionCommand(QPoint topLeft)
{
    int inimod = 0;
    if (fight::fighterDialogs().addAction(topLeft, inimod) != platform::dialogs::mrOk)
        return;
    DoEdit();
    AddAction(inimod, true);
}

void TFighter::Exportieren1Click()
{
    int filter = 0;
    // A name may hold characters that no file name can (a "/" would even
    // name a folder): the suggestion gets "_" in their place.
    const QString suggested = fightfiles::plainFileName(kname()) + QStringLiteral(".xml");
    QString fileName = fight::fighterDialogs().exportFileName(this, suggested, filter);
    if (fileName.isEmpty())
        return;
    fileName = fightfiles::exportFileName(fileName, filter);
    const QString shortName = QFileInfo(fileName).fileName();
    // A file of the program's own is refused before any question about it.
    core::refuseOwnFile(fileName);
    if (QFileInfo::exists(fileName)
        && platform::dialogs::messageDlg(
               QStringLiteral("Die Datei \"%1\" existiert bereits. Überschreiben?").arg(shortName),
               platform::dialogs::MsgType::Confirmation, platform::dialogs::mbYesNo, this)
               != platform::dialogs::mrYes)
        return;
    fightfiles::writeExportFile(fileName, CreateInternalData());
    ShowBalloon(QStringLiteral("Exportieren"), QStringLiteral("Die Datei %1 wurde gespeichert. ").arg(shortName),
                kLePBarPos);
}

void TFighter::DoEdit()
{
    if (onEdit)
        onEdit(this);
}

void TFighter::DoLastUndoRemove()
{
    if (onLastUndoRemove)
        onLastUndoRemove(this);
}

void TFighter::commonMouseHandling()
{
    if (!editing)
        focusParent();
    if (!m_selected && onSelect)
        onSelect(this);
    BalloonHint1->HideHint();
}

void TFighter::focusParent()
{
    if (QWidget *p = parentWidget())
        p->setFocus();
}

void TFighter::setSelected(bool selected)
{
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

void TFighter::Init()
{
    QFont f(QStringLiteral("Tahoma"));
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

QString TFighter::highlightHex() const
{
    QColor c = HTMLabel2->FontColor();
    if (!c.isValid())
        c = HTMLabel2->palette().color(QPalette::WindowText);
    return fight::colorToHtml(fight::highlightColor(c));
}

void TFighter::RefreshNameLabel()
{
    const fight::LabelText t = fight::nameLabel(*m_c);
    HTMLabel1->setHTMLText(t.text);
    platform::setHint(HTMLabel1, t.hint);
}

void TFighter::RefreshPointsLabels()
{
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
    const fight::LabelText atPa = fight::atPaLabel(*m_c, highlightHex());
    HTMLabel2->setHTMLText(atPa.text);
    platform::setHint(HTMLabel2, atPa.hint);
    const fight::LabelText weaponText = fight::weaponLabel(weapon());
    HTMLabel3->setHTMLText(weaponText.text);
    platform::setHint(HTMLabel3, weaponText.hint);
}

void TFighter::RefreshIniLabel()
{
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

void TFighter::ShowBalloon(const QString &title, const QString &text, QPoint anchor)
{
    BalloonHint1->setTitle(title);
    BalloonHint1->setDescription(text);
    BalloonHint1->ShowHint(mapToGlobal(anchor));
}

// ---------------------------------------------------------------------------
// Menus

bool TFighter::AnyMouseDown(Qt::MouseButton button)
{
    commonMouseHandling();
    if (button != Qt::RightButton)
        return true;
    showActionMenu();
    return false;
}

void TFighter::showDiceMenu()
{
    for (QAction *a : PopupMenu1->actions())
        if (a->isCheckable())
            a->setChecked(tagOf(a) == IniDice());
    QAction *chosen = PopupMenu1->exec(QCursor::pos());
    if (!chosen || !chosen->isCheckable())
        return;
    DoEdit();
    setIniDice(tagOf(chosen));
    RefreshIniLabel();
}

void TFighter::showActionMenu()
{
    INI41->setChecked(m_c->findAction(-4) != nullptr);
    INI81->setChecked(m_c->findAction(-8) != nullptr);
    // Every other extra action gets a ticked item of its own while the menu
    // is open.
    std::vector<std::unique_ptr<QAction>> temporary;
    for (const auto &a : actionList()) {
        if (a->inimod == 0 || a->inimod == -4 || a->inimod == -8)
            continue;
        auto item = std::make_unique<QAction>(fight::extraActionCaption(a->inimod));
        item->setData(a->inimod);
        item->setCheckable(true);
        item->setChecked(true);
        ZustzlicheAktionen1->insertAction(N1, item.get());
        temporary.push_back(std::move(item));
    }
    QAction *chosen = PopupMenu2->exec(QCursor::pos());

    // The command runs after the menu has closed; the temporary items go
    // when it has run, whatever it threw.
    struct Cleanup {
        std::vector<std::unique_ptr<QAction>> &items;
        ~Cleanup() { items.clear(); }
    } cleanup{temporary};
    if (!chosen)
        return;
    if (chosen == Entfernen1) {
        // The owner may destroy the panel here: nothing of it runs after.
        temporary.clear();
        if (onDelete)
            onDelete(this);
        return;
    }
    if (chosen == Exportieren1) {
        Exportieren1Click();
    } else if (chosen == Hinzufgen1) {
        // Where the user chose the item: left at the cursor, 30 pixels above it.
        const QPoint cursor = QCursor::pos();
        addExtraActionCommand(QPoint(cursor.x(), cursor.y() - 30));
    } else if (chosen->isCheckable()) {
        // Choosing toggled the tick: it was ticked when it is not now.
        extraActionCommand(tagOf(chosen), !chosen->isChecked());
    }
}

void TFighter::showStatusMenu()
{
    if (statusList().empty())
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("StatusMenu"));
    QMenu *del = menu.addMenu(QStringLiteral("&Löschen"));
    menu.addSeparator();
    for (int i = 0; i < int(statusList().size()); ++i) {
        const QString caption = fight::statusMenuCaption(i, statusList()[size_t(i)]);
        menu.addAction(caption)->setData(i);
        del->addAction(caption)->setData(i);
    }
    QAction *chosen = menu.exec(QCursor::pos());
    if (!chosen || chosen == del->menuAction())
        return;
    const int index = tagOf(chosen);
    if (del->actions().contains(chosen))
        deleteStatusCommand(index);
    else
        editStatusCommand(index);
}

// ---------------------------------------------------------------------------
// Mouse

void TFighter::mousePressEvent(QMouseEvent *e)
{
    platform::guarded([&] { AnyMouseDown(e->button()); });
    e->accept();
}

bool TFighter::labelMouseEvent(QWidget *w, QMouseEvent *e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        platform::guarded([&] { AnyMouseDown(e->button()); });
        return true;
    }
    if (e->type() != QEvent::MouseButtonDblClick)
        return false;
    platform::guarded([&] {
        if (!AnyMouseDown(e->button()) || e->button() != Qt::LeftButton)
            return;
        if (w == HTMLabel10)
            editWoundsCommand(HTMLabel10->mapToGlobal(QPoint(0, 0)));
        else if (w == HTMLabel11)
            showStatusMenu();
        else if (auto *label = qobject_cast<THTMLabel *>(w))
            openLabelEditor(label, int(e->position().x()));
    });
    return true;
}

bool TFighter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor || watched == m_entry)
        return editorEvent(static_cast<QLineEdit *>(watched), event);
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    auto *me = static_cast<QMouseEvent *>(event);
    if (w == ToolButton1) {
        // The press does the common handling; the release opens the dice menu.
        if (event->type() == QEvent::MouseButtonPress) {
            bool goOn = true;
            platform::guarded([&] { goOn = AnyMouseDown(me->button()); });
            return !goOn;
        }
        return false;
    }
    if (w == ToolButton2 || w == ToolButton3 || w == ToolButton4) {
        const int which = w == ToolButton2 ? enTP : w == ToolButton3 ? enAuP : enAsP;
        platform::guarded([&] {
            if (me->button() == Qt::RightButton)
                AnyMouseDown(me->button());
            else
                openDamageEntry(which);
        });
        return true;
    }
    if (w == Shape1 || w == ToolBar1) {
        platform::guarded([&] { AnyMouseDown(me->button()); });
        return true;
    }
    return labelMouseEvent(w, me);
}

// ---------------------------------------------------------------------------
// Keys

namespace {

// Shift without Ctrl and Alt.
bool shiftOnly(Qt::KeyboardModifiers m)
{
    return (m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
}

// Neither Shift nor Ctrl; Alt alone counts as plain.
bool plainKey(Qt::KeyboardModifiers m)
{
    return !(m & (Qt::ShiftModifier | Qt::ControlModifier));
}

} // namespace

void TFighter::FrameKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    if (!m_selected) {
        if (onExternalKeyDown)
            onExternalKeyDown(Sender, Key, Shift);
        return;
    }
    const bool shift = shiftOnly(Shift);
    const bool plain = plainKey(Shift);
    if (!shift && !plain)
        return;
    switch (Key) {
    case Qt::Key_T:
    case Qt::Key_U:
    case Qt::Key_E: {
        if (shift) {
            commonMouseHandling();
            openLabelEditor(Key == Qt::Key_T ? HTMLabel4 : Key == Qt::Key_U ? HTMLabel5 : HTMLabel6);
        } else {
            openDamageEntry(Key == Qt::Key_T ? enTP : Key == Qt::Key_U ? enAuP : enAsP);
        }
        break;
    }
    case Qt::Key_W:
        if (shift) {
            commonMouseHandling();
            editWoundsCommand(HTMLabel10->mapToGlobal(QPoint(0, 0)));
        } else {
            addWoundCommand();
        }
        break;
    case Qt::Key_A:
        if (shift) {
            commonMouseHandling();
            openLabelEditor(HTMLabel2);
        } else {
            countDownCommand(true);
        }
        break;
    case Qt::Key_S:
        if (shift)
            showStatusMenu();
        else
            addStatusCommand();
        break;
    case Qt::Key_Delete:
        if (plain && onDelete)
            onDelete(this); // the owner may destroy the panel here
        break;
    default:
        break;
    }
}

void TFighter::FrameKeyUp(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)
{
    if (!m_selected) {
        if (onExternalKeyUp)
            onExternalKeyUp(Sender, Key, Shift);
        return;
    }
    if (Key == Qt::Key_I) {
        if (shiftOnly(Shift))
            openLabelEditor(HTMLabel7);
        else if (plainKey(Shift))
            showDiceMenu();
    } else if (Key == Qt::Key_Menu && plainKey(Shift)) {
        showActionMenu();
    }
}

void TFighter::keyPressEvent(QKeyEvent *e)
{
    int key = e->key();
    platform::guarded([&] { FrameKeyDown(this, key, e->modifiers()); });
}

void TFighter::keyReleaseEvent(QKeyEvent *e)
{
    if (e->isAutoRepeat())
        return;
    int key = e->key();
    platform::guarded([&] { FrameKeyUp(this, key, e->modifiers()); });
}
