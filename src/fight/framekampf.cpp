#include "fight/framekampf.h"

#include "components/advedit.h"
#include "components/categorypanelgroup.h"
#include "components/flowscrollbox.h"
#include "components/pngspeedbutton.h"
#include "fight/dialogsupport.h"
#include "fight/fighter.h"
#include "fight/fightercolors.h"
#include "fight/fightglyphs.h"
#include "fight/inilistbox.h"
#include "fight/initiative.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/styles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>

namespace {

// The gaps between the tab's parts.
constexpr int kGap = 8;
// The left strip, the management column and the initiative panel.
constexpr int kStripWidth = 27;
constexpr int kColumnWidth = 221;
constexpr int kIniPanelWidth = 230;
// A combatant panel is as wide as its form makes it.
constexpr int kPanelWidth = 247;
// How long a typed digit waits for the next one of the same number.
constexpr quint32 kDigitPause = 800;
// A typed number stops growing here: no fight has this many panels.
constexpr int kTypedNumberCap = 100000;

quint32 systemTickCount()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return quint32(clock.elapsed());
}

int digitOf(int key)
{
    return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
}

} // namespace

// While the tab is visible: Ctrl with N, O, S, Z, W or M (without Shift and
// Alt) reaches the tab before any control, unless a modal dialog or a menu
// is open: their keys are their own, and a fight changed under an open menu
// would leave the menu acting on what is gone.
class TframeKampf::ShortcutHook : public QObject {
public:
    explicit ShortcutHook(TframeKampf *tab) : m_tab(tab) {}
    ~ShortcutHook() override { setActive(false); }

    void setActive(bool on)
    {
        if (on == m_active || !QCoreApplication::instance())
            return;
        m_active = on;
        if (on)
            QCoreApplication::instance()->installEventFilter(this);
        else
            QCoreApplication::instance()->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if ((e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) || !watched->isWidgetType())
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        if (!isShortcut(k->key(), k->modifiers()) || QApplication::activeModalWidget()
            || QApplication::activePopupWidget() || !m_tab->isVisible())
            return false;
        // The override keeps other shortcuts from taking the key; the press
        // does the work.
        k->accept();
        if (e->type() == QEvent::KeyPress)
            platform::guarded([&] { m_tab->ApplicationEvents1ShortCut(k->key(), k->modifiers()); });
        return true;
    }

private:
    static bool isShortcut(int key, Qt::KeyboardModifiers shift)
    {
        if ((shift & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier))
            != Qt::ControlModifier)
            return false;
        return key == Qt::Key_N || key == Qt::Key_O || key == Qt::Key_S || key == Qt::Key_Z || key == Qt::Key_W
               || key == Qt::Key_M;
    }

    TframeKampf *m_tab;
    bool m_active = false;
};

TframeKampf::TframeKampf(QWidget *owner)
    : TTavironFrame(owner)
    , tickCount(systemTickCount)
    , ApplicationEvents1(std::make_unique<ShortcutHook>(this))
{
    setObjectName(QStringLiteral("TframeKampf"));
    createForm();
    createMultiEdit();
    ShowHideElement(nullptr);
    m_fight.onChange = [this](const fight::FightChange &c) { fightChanged(c); };
    m_fight.resetRound();
    FocusHelper1->move(500, FocusHelper1->y());
    UpdateUndoButtons();
    loadData();
}

TframeKampf::~TframeKampf()
{
    disconnect(m_multiFocusConnection);
    ApplicationEvents1->setActive(false);
    // The panels go before the fight whose combatants they show; the
    // initiative list, which lists the combatants' actions, first.
    m_fight.onChange = nullptr;
    ListBox2->setEntries({}, nullptr);
    selectedFighter = nullptr;
    const QList<QWidget *> panels = FlowScrollBox1->children();
    FlowScrollBox1->children().clear();
    qDeleteAll(panels);
}

void TframeKampf::createForm()
{
    resize(1000, 600);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, kStripWidth, height());

    auto toggle = [this](const char *name, const QString &caption, const QString &hint, int group, int y) {
        auto *b = new TVertSpeedButton(Panel1);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        b->SetGroupIndex(group);
        b->SetAllowAllUp(true);
        b->SetDown(true);
        b->setGeometry(2, y, 23, 96);
        connect(b, &QAbstractButton::clicked, this, [this, b] { platform::guarded([&] { ShowHideElement(b); }); });
        return b;
    };
    VertSpeedButton1 = toggle("VertSpeedButton1", QStringLiteral("Kämpfer"),
                              QStringLiteral("Kämpferverwaltung ein/ausblenden "), 1, 8);
    VertSpeedButton2 = toggle("VertSpeedButton2", QStringLiteral("INI-Liste"),
                              QStringLiteral("Ini-Liste ein/ausblenden "), 2, 108);

    auto tool = [this](const char *name, const QString &hint, const QImage &glyph, int y, void (TframeKampf::*click)()) {
        auto *b = new TPngSpeedButton(Panel1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->SetPngImage(glyph);
        b->setGeometry(1, y, 25, 25);
        connect(b, &QAbstractButton::clicked, this, [this, click] { platform::guarded([&] { (this->*click)(); }); });
        return b;
    };
    PngSpeedButton4 = tool("PngSpeedButton4", QStringLiteral("Ctrl+N: Neuer Kampf "), fight::glyphs::newFight(), 216,
                           &TframeKampf::BtnNeuerKampfClick);
    PngSpeedButton5 = tool("PngSpeedButton5", QStringLiteral("Ctrl+O: Kampf aus Datei laden "),
                           fight::glyphs::loadFight(), 243, &TframeKampf::BtnKampfLadenClick);
    PngSpeedButton6 = tool("PngSpeedButton6", QStringLiteral("Ctrl+S: Kampf speichern "), fight::glyphs::saveFight(),
                           270, &TframeKampf::BtnKampfSpeichernClick);
    PngSpeedButton1 = tool("PngSpeedButton1", QStringLiteral("Ctrl+Z: Rückgängig"), fight::glyphs::undo(), 307,
                           &TframeKampf::DoUndo);
    PngSpeedButton2 = tool("PngSpeedButton2", QStringLiteral("Ctrl+W: Wiederherstellen"), fight::glyphs::redo(), 334,
                           &TframeKampf::DoRedo);
    PngSpeedButton3 = tool("PngSpeedButton3", QStringLiteral("Ctrl+M: Mehrere Kämpfer gleichzeitig bearbeiten "),
                           fight::glyphs::multiEdit(), 371, &TframeKampf::SpeedButton1Click);

    // Alt+H: a label's mnemonic does not fire while it is hidden, so the
    // jump has a shortcut of its own; FocusHelper1 takes the focus out of
    // sight and passes it on.
    FocusHelper1 = new QLineEdit(Panel1);
    FocusHelper1->setObjectName(QStringLiteral("FocusHelper1"));
    FocusHelper1->setGeometry(2, 400, 20, 20);
    FocusHelper1->installEventFilter(this);
    Label11 = new QLabel(QStringLiteral("&H"), Panel1);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setBuddy(FocusHelper1);
    Label11->hide();
    auto *altH = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_H), this);
    altH->setContext(Qt::WidgetWithChildrenShortcut);
    connect(altH, &QShortcut::activated, this,
            platform::guardedSlot([this] { FocusHelper1->setFocus(Qt::ShortcutFocusReason); }));

    createColumn();

    FlowScrollBox1 = new TFlowScrollBox(this);
    FlowScrollBox1->setObjectName(QStringLiteral("FlowScrollBox1"));
    FlowScrollBox1->setSpacing(7);
    FlowScrollBox1->setFrameShape(QFrame::NoFrame);
    // The panels stand on the tab's own background.
    FlowScrollBox1->viewport()->setAutoFillBackground(false);
    FlowScrollBox1->OnKeyDown = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyDown(s, key, m); };
    FlowScrollBox1->OnKeyUp = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyUp(s, key, m); };
    FlowScrollBox1->OnMouseWheel = [this](QObject *s, Qt::KeyboardModifiers m, int d, QPoint p, bool &h) {
        FlowScrollBox1MouseWheel(s, m, d, p, h);
    };

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    static_cast<QFrame *>(Bevel1)->setFrameShape(QFrame::VLine);
    static_cast<QFrame *>(Bevel1)->setFrameShadow(QFrame::Sunken);

    Label10 = new QLabel(Panel2);
    Label10->setObjectName(QStringLiteral("Label10"));
    QFont f = Label10->font();
    f.setPixelSize(13);
    Label10->setFont(f);
    Label10->setGeometry(8, 8, 150, 22);
    Label10->installEventFilter(this);
    Edit4 = new QLineEdit(Panel2);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setGeometry(120, 6, 60, 24);
    Edit4->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit4));
    Edit4->hide();
    Edit4->installEventFilter(this);

    Button2 = new QPushButton(QStringLiteral("Neue &KR"), Panel2);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(8, 36, 103, 28);
    connect(Button2, &QPushButton::clicked, this, [this] { platform::guarded([&] { NeueKRClick(Button2); }); });
    Button3 = new QPushButton(QStringLiteral("&Nächster"), Panel2);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(119, 36, 103, 28);
    connect(Button3, &QPushButton::clicked, this, [this] { platform::guarded([&] { NextActionClick(Button3); }); });

    ListBox2 = new fight::IniListBox(Panel2);
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    ListBox2->OnClick = [this](QObject *s) { ListBox2Click(s); };
    ListBox2->OnDblClick = [this](QObject *s) { ListBox2DblClick(s); };
    ListBox2->OnKeyDown = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyDown(s, key, m); };
    ListBox2->OnKeyUp = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyUp(s, key, m); };

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    QAction *reset = PopupMenu3->addAction(QStringLiteral("&Zurücksetzen"));
    reset->setObjectName(QStringLiteral("Zurcksetzen1"));
    connect(reset, &QAction::triggered, this, [this] { platform::guarded([&] { resetKR(PopupMenu3); }); });
    for (QWidget *w : {static_cast<QWidget *>(Label10), static_cast<QWidget *>(Button2),
                       static_cast<QWidget *>(Button3), static_cast<QWidget *>(ListBox2)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                platform::guardedSlot([this, w](QPoint pos) { PopupMenu3->popup(w->mapToGlobal(pos)); }));
    }

    layoutSidePanels();
}

// ---------------------------------------------------------------------------
// Layout

void TframeKampf::layoutSidePanels()
{
    const int h = height();
    Panel1->setGeometry(0, 0, kStripWidth, h);
    CategoryPanelGroup1->setGeometry(kStripWidth, kGap, kColumnWidth, std::max(0, h - 2 * kGap));
    Panel2->setGeometry(width() - kIniPanelWidth, 0, kIniPanelWidth, h);
    Bevel1->setGeometry(Panel2->x() - 2, 0, 2, h);
    ListBox2->setGeometry(8, 70, kIniPanelWidth - 16, std::max(0, h - 78));
}

void TframeKampf::ShowHideElement(QObject *)
{
    CategoryPanelGroup1->setVisible(VertSpeedButton1->Down());
    Panel2->setVisible(VertSpeedButton2->Down());
    const int left = CategoryPanelGroup1->x() + (CategoryPanelGroup1->isVisibleTo(this) ? CategoryPanelGroup1->width() : 0) + kGap;
    const int right = Panel2->isVisibleTo(this) ? Panel2->x() : width();
    Bevel1->setVisible(Panel2->isVisibleTo(this));
    const int width = std::max(0, right - left - kGap);
    const int top = placeMultiEdit(left, width);
    FlowScrollBox1->setGeometry(left, top, width, std::max(0, height() - kGap - top));
}

void TframeKampf::resizeEvent(QResizeEvent *e)
{
    TTavironFrame::resizeEvent(e);
    // The side panels keep to their edges and the panels' box stretches
    // between them, as the two toggles leave them.
    platform::guarded([this] {
        layoutSidePanels();
        ShowHideElement(nullptr);
        CategoryPanel1Collapse(this);
    });
}

QSize TframeKampf::minimumSizeHint() const
{
    const int panels = std::max(kPanelWidth + 2 * FlowScrollBox1->spacing() + 2 * FlowScrollBox1->frameWidth()
                                    + FlowScrollBox1->verticalScrollBar()->sizeHint().width(),
                                multiEditMinimumWidth());
    const int strip = PngSpeedButton3->geometry().bottom() + 1 + kGap;
    return QSize(kStripWidth + kColumnWidth + kGap + panels + kGap + kIniPanelWidth,
                 std::max(strip, kGap + columnMinimumHeight() + kGap));
}

void TframeKampf::switchedTo()
{
    layoutSidePanels();
    CategoryPanel1Collapse(this);
    // The main window gives the tab itself the focus when it is shown; the
    // keys of the fight are the combatants' box's, so it takes them on at
    // once instead of waiting for a click on a combatant.
    if (window()->focusWidget() == this)
        FlowScrollBox1->setFocus(Qt::OtherFocusReason);
}

void TframeKampf::showEvent(QShowEvent *e)
{
    TTavironFrame::showEvent(e);
    ApplicationEvents1->setActive(true);
}

void TframeKampf::hideEvent(QHideEvent *e)
{
    TTavironFrame::hideEvent(e);
    ApplicationEvents1->setActive(false);
}

void TframeKampf::RefreshStyle()
{
    QColor fore, back, sel;
    fight::GetSelectionColors(fore, back, sel);
    // The drawing panel gives new panels the colours.
    if (m_drawingPanel)
        m_drawingPanel->RefreshStyle(fore, back, sel);
    for (QWidget *w : panels())
        static_cast<TFighter *>(w)->RefreshStyle(fore, back, sel);
    ListBox2->RefreshStyle();
    CategoryPanelGroup1->RefreshStyle();
    CategoryPanelGroup1->setAutoScroll(false);
    CategoryPanel1Collapse(this);
    refreshMultiEditStyle();
}

// ---------------------------------------------------------------------------
// Panels

const QList<QWidget *> &TframeKampf::panels() const
{
    return FlowScrollBox1->children();
}

int TframeKampf::panelCount() const
{
    return FlowScrollBox1->childrenCount();
}

TFighter *TframeKampf::panel(int index) const
{
    const QList<QWidget *> &list = panels();
    return index >= 0 && index < list.size() ? static_cast<TFighter *>(list[index]) : nullptr;
}

int TframeKampf::selectedIndex() const
{
    return indexOfPanel(selectedFighter);
}

int TframeKampf::indexOfPanel(const TFighter *panel) const
{
    return panel ? int(panels().indexOf(panel)) : -1;
}

TFighter *TframeKampf::panelOf(const TAktion *action) const
{
    return action ? panel(m_fight.indexOf(action->combatant)) : nullptr;
}

void TframeKampf::bindEvents(TFighter *panel)
{
    panel->onSelect = [this](TFighter *s) { FighterSelect(s); };
    panel->onExternalKeyDown = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyDown(s, key, m); };
    panel->onExternalKeyUp = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FightersKeyUp(s, key, m); };
    panel->onDelete = [this](TFighter *s) { FighterDelete(s); };
    panel->onEdit = [this](TFighter *s, const fight::CombatantChange &c) { return FighterEdited(s, c); };
}

void TframeKampf::renumberFrom(int index)
{
    const QList<QWidget *> &list = panels();
    for (qsizetype i = std::max(index, 0); i < list.size(); ++i)
        static_cast<TFighter *>(list[i])->RefreshNameLabel();
}

void TframeKampf::AddFighter(const TFighterData *data)
{
    if (data)
        m_fight.add(*data);
}

TFighter *TframeKampf::InsertFighter(int index, const TFighterInternalData *data)
{
    if (!data)
        return nullptr;
    return panel(m_fight.insert(index, *data));
}

void TframeKampf::AddFighterSnapshot(const TFighterInternalData *data)
{
    if (data)
        m_fight.addSnapshot(*data);
}

void TframeKampf::FighterSelect(TFighter *sender)
{
    if (!sender)
        return;
    const bool changed = sender != selectedFighter;
    if (changed)
        FlowScrollBox1->setFocus();
    // Marks that the multi edit set on other panels go also when the
    // selected panel is chosen again.
    for (QWidget *w : panels()) {
        auto *p = static_cast<TFighter *>(w);
        p->setSelected(p == sender);
    }
    if (!changed)
        return;
    selectedFighter = sender;
    showSelectedPanel();
    ListBox2->showRowOf(&sender->model());
}

void TframeKampf::showSelectedPanel()
{
    if (selectedFighter)
        FlowScrollBox1->ensureWidgetVisible(selectedFighter, FlowScrollBox1->spacing(), FlowScrollBox1->spacing());
}

void TframeKampf::FighterDelete(TFighter *sender)
{
    m_fight.remove(indexOfPanel(sender));
}

void TframeKampf::FighterDeleteNoUndo(TFighter *sender)
{
    m_fight.removeNoUndo(indexOfPanel(sender));
}

// ---------------------------------------------------------------------------
// Following the fight

TFighter *TframeKampf::drawingPanel()
{
    // A hidden panel among the panels that draws those not yet used; made
    // with the first panel, so an empty fight starts without it.
    if (!m_drawingPanel) {
        m_drawingPanel = new TFighter(FlowScrollBox1->widget());
        m_drawingPanel->setObjectName(QStringLiteral("drawingPanel"));
        m_drawingPanel->hide();
        QColor fore, back, sel;
        fight::GetSelectionColors(fore, back, sel);
        m_drawingPanel->RefreshStyle(fore, back, sel);
    }
    return m_drawingPanel;
}

TFighter *TframeKampf::makePanel(int index)
{
    auto *panel = new TFighter(m_fight.at(index), this, drawingPanel());
    panel->setObjectName(QStringLiteral("fighter") + QString::number(fightercounter));
    bindEvents(panel);
    ++fightercounter;
    // Appended as the flow box appends, then moved to its place.
    FlowScrollBox1->AddChild(panel);
    if (index < FlowScrollBox1->childrenCount() - 1) {
        FlowScrollBox1->children().removeLast();
        FlowScrollBox1->children().insert(index, panel);
    }
    return panel;
}

void TframeKampf::appendPanels(int first, int count)
{
    // The panels come as many as the file held, yet the user sees what
    // adding them one by one would have shown: each selected in its turn,
    // so the box scrolled to each in the layout of its time; the panels are
    // laid out once, the scrolling is followed on the box's size alone.
    QList<QWidget *> fresh;
    fresh.reserve(count);
    for (int i = first; i < first + count; ++i) {
        auto *panel = new TFighter(m_fight.at(i), this, drawingPanel());
        panel->setObjectName(QStringLiteral("fighter") + QString::number(fightercounter));
        bindEvents(panel);
        ++fightercounter;
        fresh.append(panel);
    }
    if (FlowScrollBox1->childWidth() == 0)
        FlowScrollBox1->setChildWidth(fresh.first()->width());
    if (FlowScrollBox1->childHeight() == 0)
        FlowScrollBox1->setChildHeight(fresh.first()->height());
    FlowScrollBox1->setFocus();
    FlowScrollBox1->scrollAsAdded(first, first + count);
    // Shown with the panels' box, not one by one: showing a widget in a
    // window the mouse is over asks which widget lies under the mouse, a
    // search through all the panels there are.
    // (Not while the keyboard is in an editor of a panel, which would lose it.)
    QWidget *content = FlowScrollBox1->widget();
    const bool shown = content->isVisible() && !content->isAncestorOf(QApplication::focusWidget());
    if (shown)
        content->hide();
    FlowScrollBox1->AddChildren(fresh);
    if (shown)
        content->show();
    // The initiative list follows when the fight has built its order anew.
    m_appendedToFollow = {first, count};
    FighterSelect(static_cast<TFighter *>(fresh.last()));
    showSelectedPanel();
}

void TframeKampf::dropPanel(TFighter *panel)
{
    panel->keepCopy();
    panel->onSelect = nullptr;
    panel->onExternalKeyDown = nullptr;
    panel->onExternalKeyUp = nullptr;
    panel->onDelete = nullptr;
    panel->onIniChange = nullptr;
    panel->onEdit = nullptr;
    panel->hide();
    panel->deleteLater();
}

void TframeKampf::fightChanged(const fight::FightChange &change)
{
    switch (change.kind) {
    case fight::FightChange::Added: {
        if (change.count > 1 && change.index == panelCount()) {
            appendPanels(change.index, change.count);
            break;
        }
        for (int i = change.count; i > 1; --i)
            fightChanged(fight::FightChange{.kind = fight::FightChange::Added, .index = change.index + change.count - i});
        TFighter *panel = makePanel(change.index + change.count - 1);
        renumberFrom(change.index + 1);
        FighterSelect(panel);
        FlowScrollBox1->ReAlign();
        // Selected before the layout put it in its place: shown where it is now.
        showSelectedPanel();
        break;
    }
    case fight::FightChange::Removed: {
        QList<QWidget *> &list = FlowScrollBox1->children();
        const qsizetype i = change.index;
        if (i < 0 || i >= list.size())
            return;
        auto *panel = static_cast<TFighter *>(list.takeAt(i));
        if (panel == selectedFighter) {
            selectedFighter = nullptr;
            if (!list.isEmpty())
                FighterSelect(static_cast<TFighter *>(list[std::min(i, list.size() - 1)]));
        }
        dropPanel(panel);
        renumberFrom(int(i));
        FlowScrollBox1->ReAlign();
        showSelectedPanel();
        break;
    }
    case fight::FightChange::Edited:
    case fight::FightChange::Changing:
        if (TFighter *p = panel(change.index))
            p->RefreshAllLabels();
        break;
    case fight::FightChange::Reset: {
        // The initiative list shows the former combatants' actions: it goes
        // first.
        ListBox2->setEntries({}, nullptr);
        selectedFighter = nullptr;
        const QList<QWidget *> panels = FlowScrollBox1->children();
        FlowScrollBox1->children().clear();
        for (QWidget *w : panels)
            dropPanel(static_cast<TFighter *>(w));
        QList<QWidget *> fresh;
        fresh.reserve(m_fight.count());
        for (int i = 0; i < m_fight.count(); ++i) {
            auto *panel = new TFighter(m_fight.at(i), this, drawingPanel());
            panel->setObjectName(QStringLiteral("fighter") + QString::number(fightercounter));
            bindEvents(panel);
            ++fightercounter;
            fresh.append(panel);
        }
        if (fresh.isEmpty())
            FlowScrollBox1->ReAlign();
        else
            FlowScrollBox1->AddChildren(fresh);
        if (!fresh.isEmpty())
            FighterSelect(static_cast<TFighter *>(fresh.last()));
        break;
    }
    case fight::FightChange::Order:
        showInitiative();
        break;
    case fight::FightChange::Round:
        Label10->setText(QStringLiteral("Kampfrunde: ") + QString::number(m_fight.round()));
        break;
    case fight::FightChange::History:
        UpdateUndoButtons();
        break;
    }
}

// ---------------------------------------------------------------------------
// Keys and mouse

void TframeKampf::externalKeydown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    FightersKeyDown(sender, key, shift);
}

void TframeKampf::FightersKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    const int n = panelCount();
    if (n == 0 || (shift & Qt::ControlModifier))
        return;
    const int i = selectedIndex();
    const int r = FlowScrollBox1->rowCount();
    switch (key) {
    case Qt::Key_Up:
        FighterSelect(panel(std::max(i - 1, 0)));
        return;
    case Qt::Key_Down:
        FighterSelect(panel(std::max(std::min(i + 1, n - 1), 0)));
        return;
    case Qt::Key_Left:
        FighterSelect(panel(std::max(i - r, 0)));
        return;
    case Qt::Key_Right:
        FighterSelect(panel(std::max(std::min(i + r, n - 1), 0)));
        return;
    case Qt::Key_Home:
        FighterSelect(panel(0));
        return;
    case Qt::Key_End:
        FighterSelect(panel(n - 1));
        return;
    case Qt::Key_N:
        NextActionClick(sender);
        return;
    default:
        break;
    }
    if (const int d = digitOf(key); d >= 0) {
        SelectByDigit(d);
        return;
    }
    if (selectedFighter && selectedFighter->Selected())
        selectedFighter->FrameKeyDown(sender, key, shift);
}

void TframeKampf::FightersKeyUp(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    if (panelCount() > 0 && !(shift & Qt::ControlModifier) && selectedFighter && selectedFighter->Selected())
        selectedFighter->FrameKeyUp(sender, key, shift);
}

void TframeKampf::SelectByDigit(int digit)
{
    const quint32 now = tickCount();
    if (now < selectingTickCount)
        selectingNum = selectingNum >= kTypedNumberCap ? selectingNum : selectingNum * 10 + digit;
    else
        selectingNum = digit;
    selectingTickCount = now + kDigitPause;
    if (selectingNum < panelCount())
        FighterSelect(panel(selectingNum));
}

void TframeKampf::FlowScrollBox1MouseWheel(QObject *, Qt::KeyboardModifiers, int wheelDelta, QPoint, bool &handled)
{
    QScrollBar *bar = FlowScrollBox1->verticalScrollBar();
    bar->setValue(std::clamp(bar->value() - wheelDelta, 0, bar->maximum()));
    handled = true;
}

void TframeKampf::FocusHelper1Enter()
{
    if (!VertSpeedButton1->Down()) {
        VertSpeedButton1->SetDown(true);
        ShowHideElement(VertSpeedButton1);
    }
    AdvEdit2Enter();
    AdvEdit2->setFocus(Qt::ShortcutFocusReason);
}

bool TframeKampf::ApplicationEvents1ShortCut(int key, Qt::KeyboardModifiers)
{
    switch (key) {
    case Qt::Key_N:
        BtnNeuerKampfClick();
        return true;
    case Qt::Key_O:
        BtnKampfLadenClick();
        return true;
    case Qt::Key_S:
        BtnKampfSpeichernClick();
        return true;
    case Qt::Key_Z:
        DoUndo();
        return true;
    case Qt::Key_W:
        DoRedo();
        return true;
    case Qt::Key_M:
        SpeedButton1Click();
        return true;
    default:
        return false;
    }
}

bool TframeKampf::eventFilter(QObject *watched, QEvent *e)
{
    if (multiEditEvent(watched, e) || columnEventFilter(watched, e))
        return true;
    if (watched == FocusHelper1 && e->type() == QEvent::FocusIn) {
        platform::guarded([this] { FocusHelper1Enter(); });
    } else if (watched == Label10 && e->type() == QEvent::MouseButtonDblClick) {
        platform::guarded([this] { KREditStart(); });
        return true;
    } else if (watched == Edit4 && e->type() == QEvent::KeyPress) {
        m_krEditKeys.pressed(static_cast<QKeyEvent *>(e));
    } else if (watched == Edit4 && e->type() == QEvent::KeyRelease) {
        // Only Enter and Escape that went down in the editor act (not the
        // release of the Enter that closed a message over it); a number
        // refused with a message leaves the keyboard in the editor.
        auto *k = static_cast<QKeyEvent *>(e);
        if (m_krEditKeys.released(k))
            fight::dialogs::guardedEntry(Edit4, [&] { KREditKeyUp(k->key()); });
    } else if (watched == Edit4 && e->type() == QEvent::FocusOut) {
        // A message box over the editor is no leaving of it.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(e)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            KREditExit();
    }
    return TTavironFrame::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// Undo and redo

bool TframeKampf::FighterEdited(TFighter *sender, const fight::CombatantChange &change)
{
    return m_fight.edit(indexOfPanel(sender), change);
}

void TframeKampf::UpdateUndoButtons()
{
    PngSpeedButton1->setEnabled(m_fight.canUndo());
    PngSpeedButton2->setEnabled(m_fight.canRedo());
}

void TframeKampf::DoUndo()
{
    m_fight.undo();
}

void TframeKampf::DoRedo()
{
    m_fight.redo();
}

// ---------------------------------------------------------------------------
// Initiative list and combat rounds

void TframeKampf::IniListRefresh(QObject *)
{
    m_fight.refreshInitiative();
}

void TframeKampf::showInitiative()
{
    const int old = ListBox2->ItemIndex();
    const int top = ListBox2->topRow();
    ListBox2->setEntries(m_fight.actions(), m_fight.due());
    if (m_appendedToFollow.second > 0) {
        ListBox2->setTopRow(
            ListBox2->topRowAfterJoining(m_appendedToFollow.first, m_appendedToFollow.second, old, top));
        m_appendedToFollow = {};
    }
    ListBox2->setItemIndex(fight::rowAfterRebuild(old, ListBox2->count()));
    // The list follows the fight: the due action stays in view, and a row
    // of the selected panel (one just added, say) as far as both fit.
    if (selectedFighter)
        ListBox2->showRowOf(&selectedFighter->model());
    ListBox2->showRow(ListBox2->actualRow());
    Label10->setText(QStringLiteral("Kampfrunde: ") + QString::number(m_fight.round()));
}

void TframeKampf::NeueKRClick(QObject *sender)
{
    m_fight.newRound();
    if (sender)
        FlowScrollBox1->setFocus();
}

void TframeKampf::resetKR(QObject *sender)
{
    m_fight.resetRound();
    if (sender)
        FlowScrollBox1->setFocus();
}

void TframeKampf::NextActionClick(QObject *sender)
{
    const fight::NextStep step = m_fight.nextAction();
    if (step == fight::NextStep::Nothing)
        return;
    if (step == fight::NextStep::NewRound && sender)
        FlowScrollBox1->setFocus();
    if (TFighter *panel = panelOf(m_fight.due()))
        FighterSelect(panel);
}

void TframeKampf::ListBox2Click(QObject *)
{
    const int row = ListBox2->ItemIndex();
    if (row < 0)
        return;
    TFighter *panel = panelOf(ListBox2->action(row));
    if (!panel || panel == selectedFighter)
        return;
    FighterSelect(panel);
    ListBox2->setFocus();
    ListBox2->setItemIndex(row);
}

void TframeKampf::ListBox2DblClick(QObject *)
{
    const int row = ListBox2->ItemIndex();
    if (row < 0)
        return;
    m_fight.declareDue(row);
    FighterSelect(panelOf(ListBox2->action(ListBox2->ItemIndex())));
}

void TframeKampf::KREditStart()
{
    m_krEditKeys = {};
    Edit4->setText(QString::number(m_fight.round()));
    Edit4->show();
    Edit4->setFocus();
}

void TframeKampf::KREditKeyUp(int key)
{
    if (key == Qt::Key_Escape) {
        KREditExit();
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !Edit4->text().isEmpty()) {
        m_fight.setRound(platform::strToInt(Edit4->text()));
        IniListRefresh(this);
        KREditExit();
    }
}

void TframeKampf::KREditExit()
{
    // The keyboard goes back to the combatants, not on to the next button.
    if (Edit4->hasFocus())
        FlowScrollBox1->setFocus();
    Edit4->hide();
}
