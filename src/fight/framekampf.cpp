#include "fight/framekampf.h"

#include "components/advedit.h"
#include "components/categorypanelgroup.h"
#include "components/flowscrollbox.h"
#include "components/pngspeedbutton.h"
#include "fight/dialogsupport.h"
#include "fight/fighter.h"
#include "fight/fightercolors.h"
#include "fight/framekampflayout.h"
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
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {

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
    FocusHelper1->move(fight::tablayout::kLayout.focusHelperLeft, FocusHelper1->y());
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
