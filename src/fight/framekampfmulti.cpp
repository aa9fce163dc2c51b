// The fight tab's multi edit: one change for several combatants at once.
//
// AdvPanel1 opens above the combatant panels. The selection text in Edit2
// marks the combatants it names (empty: all) with the panels' selection
// frame; the marks are the panels' Selected flags, so after the multi edit
// the tab selects one panel again and the other marks go. The tools of
// ToolBar1 deal damage, take AuP or AsP (their amount typed into Edit3,
// which opens over the tool bar), add one wound each, count the status
// effects down or add one status effect. Each marked combatant's change is
// a step of its own, recorded when it changed something, so undo takes a
// step back one combatant at a time.

#include "fight/framekampf.h"

#include "components/advedit.h"
#include "components/flowscrollbox.h"
#include "components/pngspeedbutton.h"
#include "fight/dialogsupport.h"
#include "fight/fighter.h"
#include "fight/fighterdialogs.h"
#include "fight/framekampflayout.h"
#include "fight/multiselect.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/hints.h"
#include "platform/styles.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScopedValueRollback>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr const fight::tablayout::Layout &L = fight::tablayout::kLayout;
constexpr int kCaptionHeight = L.captionHeight;
constexpr int kCaptionRadius = L.captionRadius;
constexpr int kInset = L.inset;         // space inside the panel around its controls
constexpr int kRowHeight = L.rowHeight; // the selection edit, the tool bar, the amount field
constexpr int kGap = L.gap;             // between the panel and the combatant panels

// The caption bar: rounded at its top corners, its colour the label's
// window colour, its text the window text colour.
class CaptionBar : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            const QRectF r = rect();
            QPainterPath path;
            path.moveTo(r.bottomLeft());
            path.lineTo(r.left(), r.top() + kCaptionRadius);
            path.quadTo(r.topLeft(), QPointF(r.left() + kCaptionRadius, r.top()));
            path.lineTo(r.right() - kCaptionRadius, r.top());
            path.quadTo(r.topRight(), QPointF(r.right(), r.top() + kCaptionRadius));
            path.lineTo(r.bottomRight());
            path.closeSubpath();
            p.fillPath(path, palette().color(QPalette::Window));
        }
        QLabel::paintEvent(e);
    }
};

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Whether every printable character of a key's text passes the filter;
// control characters (Backspace, the editing shortcuts) always do.
template <class Allowed>
bool keyTextAllowed(const QKeyEvent *e, Allowed allowed)
{
    for (QChar c : e->text())
        if (c.isPrint() && !allowed(c))
            return false;
    return true;
}

const char *const kTagProperty = "Tag";

} // namespace

void TframeKampf::createMultiEdit()
{
    AdvPanel1 = new QFrame(this);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setAutoFillBackground(true);
    AdvPanel1->hide();

    AdvPanel1Caption = new CaptionBar(QStringLiteral("Mehrere Kämpfer bearbeiten..."), AdvPanel1);
    AdvPanel1Caption->setObjectName(QStringLiteral("AdvPanel1Caption"));
    AdvPanel1Caption->setIndent(kInset);
    QFont captionFont = AdvPanel1Caption->font();
    captionFont.setPixelSize(13);
    captionFont.setBold(true);
    AdvPanel1Caption->setFont(captionFont);
    {
        // Until a visual style colours it: the highlight colour.
        QPalette pal = AdvPanel1Caption->palette();
        pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
        pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
        AdvPanel1Caption->setPalette(pal);
    }

    QFont small = font();
    small.setPointSize(8);
    QFont edit = font();
    edit.setPixelSize(13);

    Label12 = new QLabel(QStringLiteral("Kämpfer"), AdvPanel1);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setFont(small);

    Edit2 = new TAdvEdit(AdvPanel1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setFont(edit);
    platform::setHint(Edit2, QStringLiteral("z.B. 1,2,4-5,8, leer für alle"));
    Edit2->setPlaceholderText(QStringLiteral("z.B. 1,2,4-5,8, leer für alle"));
    Label12->setBuddy(Edit2);
    Edit2->installEventFilter(this);
    // A click on the panel outside its edits (on a tool, the caption) keeps
    // the focus in the selection text.
    AdvPanel1->setFocusPolicy(Qt::ClickFocus);
    AdvPanel1->setFocusProxy(Edit2);
    connect(Edit2, &QLineEdit::textChanged, this,
            [this] { platform::guarded([this] { KaempferMultiSelectChangeSelection(); }); });

    ToolBar1 = new QWidget(AdvPanel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFont(small);
    const struct {
        QToolButton **button;
        const char *name;
        const char *caption;
        int tag;
        const char *hint;
    } tools[] = {
        {&ToolButton2, "ToolButton2", "&TP", 2, "T: TP/SP zufügen. "},
        {&ToolButton3, "ToolButton3", "A&U", 3, "U: Ausdauerpunkte (AuP) abziehen"},
        {&ToolButton4, "ToolButton4", "A&E", 4, "E: Astralenergie (AsP) abziehen"},
        {&ToolButton5, "ToolButton5", "&Wu", 0, "W: Wunde verursachen"},
        {nullptr, "ToolButtonSep1", nullptr, 0, nullptr},
        {&ToolButton6, "ToolButton6", "&A-", 0, "A: Zählt eine Aktion herunter"},
        {&ToolButton7, "ToolButton7", "&S", 0, "S: Status wie Zauber oder längere Aktion eintragen "},
    };
    int x = 0;
    for (const auto &t : tools) {
        if (!t.button) {
            ToolButtonSep1 = new QFrame(ToolBar1);
            ToolButtonSep1->setObjectName(QLatin1String(t.name));
            ToolButtonSep1->setFrameShape(QFrame::VLine);
            ToolButtonSep1->setFrameShadow(QFrame::Sunken);
            ToolButtonSep1->setGeometry(x, 2, 8, kRowHeight - 5);
            x += 8;
            continue;
        }
        auto *b = new QToolButton(ToolBar1);
        *t.button = b;
        b->setObjectName(QLatin1String(t.name));
        b->setText(QString::fromUtf8(t.caption));
        b->setProperty(kTagProperty, t.tag);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The focus stays in the selection text, so that its keys go on working.
        b->setFocusPolicy(Qt::NoFocus);
        platform::setHint(b, QString::fromUtf8(t.hint));
        const int w = std::max(b->sizeHint().width() + 6, 32);
        b->setGeometry(x, 0, w, kRowHeight - 1);
        x += w;
        connect(b, &QToolButton::clicked, this,
                [this, b] { platform::guarded([this, b] { KaempferMultiSelectToolClick(b); }); });
    }
    // As wide as its buttons, one pixel more; the selection text as wide.
    ToolBar1->resize(ToolButton7->geometry().right() + 1 + 1, ToolButton2->height() + 1);
    Edit2->resize(ToolBar1->width(), kRowHeight);

    Edit3 = new TAdvEdit(AdvPanel1);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setFont(edit);
    Edit3->hide();
    Edit3->installEventFilter(this);

    Label12->adjustSize();
    const int rowTop = kCaptionHeight + kInset;
    Label12->move(kInset, rowTop + (kRowHeight - Label12->height()) / 2);
    Edit2->move(Label12->geometry().right() + 1 + kInset, rowTop);

    Bevel3 = new QFrame(this);
    Bevel3->setObjectName(QStringLiteral("Bevel3"));
    Bevel3->setFrameShape(QFrame::Box);
    Bevel3->setFrameShadow(QFrame::Plain);
    Bevel3->hide();
    Bevel3->stackUnder(AdvPanel1);

    m_multiFocusConnection = connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *old, QWidget *now) { platform::guarded([&] { multiEditFocusChanged(old, now); }); });
    refreshMultiEditStyle();
}

int TframeKampf::placeMultiEdit(int left, int width)
{
    const bool open = AdvPanel1->isVisibleTo(this);
    Bevel3->setVisible(open);
    if (!open)
        return kGap;
    // "Kämpfer [selection] [tools]" in one row where the box is wide enough,
    // else the tools below the selection; the amount field over the tools.
    const int panelWidth = std::max(0, width - 2);
    const int rowTop = Edit2->y();
    const bool oneRow = Edit2->geometry().right() + 1 + kInset + ToolBar1->width() + kInset <= panelWidth;
    if (oneRow)
        ToolBar1->move(Edit2->geometry().right() + 1 + kInset, rowTop);
    else
        ToolBar1->move(Edit2->x(), rowTop + kRowHeight + kInset / 2);
    Edit3->move(ToolBar1->x() + ToolButton2->x(), ToolBar1->y());
    AdvPanel1->setGeometry(left + 1, 0, panelWidth, ToolBar1->geometry().bottom() + 1 + kInset);
    AdvPanel1Caption->setGeometry(0, 0, AdvPanel1->width(), kCaptionHeight);
    Bevel3->setGeometry(AdvPanel1->x() - 1, 0, AdvPanel1->width() + 2, AdvPanel1->height() + 1);
    return AdvPanel1->height() + kGap;
}

int TframeKampf::multiEditMinimumWidth() const
{
    // The tools below the selection text: the row of label and text decides,
    // and the panel stands one pixel inside the box on either side.
    return Edit2->geometry().right() + 1 + kInset + 2;
}

void TframeKampf::refreshMultiEditStyle()
{
    const platform::TCustomStyle &style = platform::StyleServices();
    const QColor panel = style.GetStyleColor(platform::scPanel);
    QColor bar = style.GetStyleColor(platform::scButtonNormal);
    if (bar == panel)
        bar = style.GetStyleColor(platform::scButtonHot);
    QPalette pal = AdvPanel1->palette();
    pal.setColor(QPalette::Window, panel);
    AdvPanel1->setPalette(pal);
    QPalette cap = AdvPanel1Caption->palette();
    cap.setColor(QPalette::Window, bar);
    cap.setColor(QPalette::WindowText, style.GetStyleFontColor(platform::sfButtonTextNormal));
    AdvPanel1Caption->setPalette(cap);
    QPalette frame = Bevel3->palette();
    frame.setColor(QPalette::WindowText, style.GetStyleColor(platform::scBorder));
    Bevel3->setPalette(frame);
}

// ---------------------------------------------------------------------------
// Opening and closing

void TframeKampf::SpeedButton1Click()
{
    AdvPanel1->show();
    Edit3->hide();
    Edit2->clear();
    // The marks show at once what an empty selection means: every panel.
    KaempferMultiSelectChangeSelection();
    ShowHideElement(PngSpeedButton3);
    Edit2->setFocus(Qt::ShortcutFocusReason);
}

void TframeKampf::AdvPanel1Exit()
{
    hideMultiEdit();
}

void TframeKampf::hideMultiEdit()
{
    Edit3->hide();
    if (!AdvPanel1->isVisibleTo(this))
        return;
    AdvPanel1->hide();
    ShowHideElement(AdvPanel1);
}

void TframeKampf::EndMultiSelect()
{
    TFighter *first = nullptr;
    for (QWidget *w : panels()) {
        if (static_cast<TFighter *>(w)->Selected()) {
            first = static_cast<TFighter *>(w);
            break;
        }
    }
    if (!first)
        first = panel(0);
    const QScopedValueRollback busy(m_multiBusy, true);
    // The focus leaves the panel before it goes, to the combatants.
    if (QWidget *f = QApplication::focusWidget(); f && AdvPanel1->isAncestorOf(f))
        FlowScrollBox1->setFocus();
    if (first)
        FighterSelect(first);
    hideMultiEdit();
}

void TframeKampf::multiEditFocusChanged(QWidget *old, QWidget *now)
{
    // Another window (a dialog over the tab, another application) takes
    // nothing away from the panel.
    if (m_multiBusy || !AdvPanel1->isVisibleTo(this) || !old || !now || now->window() != window())
        return;
    if (old == Edit3 && now != Edit3)
        KaempferMultiSelectTPExit();
    if (AdvPanel1->isAncestorOf(old) && !AdvPanel1->isAncestorOf(now))
        AdvPanel1Exit();
}

bool TframeKampf::multiEditEvent(QObject *watched, QEvent *e)
{
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
        return false;
    if (watched != Edit2 && watched != Edit3)
        return false;
    auto *k = static_cast<QKeyEvent *>(e);
    bool eaten = false;
    if (watched == Edit2 && e->type() == QEvent::KeyPress) {
        eaten = !keyTextAllowed(k, [this](QChar c) { return KaempferMultiSelectKeyPress(c); });
    } else if (watched == Edit2) {
        if (!k->isAutoRepeat())
            platform::guarded([&] { KaempferMultiSelectKeyUp(k->key(), k->modifiers()); });
    } else if (e->type() == QEvent::KeyPress) {
        if (k->key() == Qt::Key_Escape || isEnter(k->key())) {
            // A number refused with a message leaves the keyboard in the field.
            fight::dialogs::guardedEntry(Edit3, [&] { KaempferMultiSelectTPKeyDown(k->key()); });
            eaten = true;
        } else {
            eaten = !keyTextAllowed(k, [this](QChar c) { return KaempferMultiSelectTPKeyPress(c); });
        }
    }
    return eaten;
}

// ---------------------------------------------------------------------------
// The selection

void TframeKampf::KaempferMultiSelectChangeSelection()
{
    const QString text = Edit2->text();
    m_multiMarks = QList<bool>(panelCount(), text.isEmpty());
    if (!text.isEmpty()) {
        for (const QString &item : text.split(u','))
            ParseSelectionItem(item);
    }
    const QList<QWidget *> &list = panels();
    for (qsizetype i = 0; i < list.size(); ++i) {
        auto *p = static_cast<TFighter *>(list[i]);
        if (p->Selected() != m_multiMarks[i])
            p->setSelected(m_multiMarks[i]);
    }
}

void TframeKampf::ParseSelectionItem(const QString &item)
{
    fight::markSelectionItem(item, m_multiMarks);
}

QList<int> TframeKampf::markedCombatants() const
{
    QList<int> marked;
    for (qsizetype i = 0; i < m_fight.count() && i < m_multiMarks.size(); ++i)
        if (m_multiMarks[i])
            marked.append(int(i));
    return marked;
}

bool TframeKampf::KaempferMultiSelectKeyPress(QChar key)
{
    return fight::selectionCharAllowed(key);
}

void TframeKampf::KaempferMultiSelectKeyUp(int key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_Escape) {
        EndMultiSelect();
        return;
    }
    // With Ctrl or Alt the key was a shortcut (Ctrl+S saves the fight) and
    // its release runs no tool.
    if (shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    QToolButton *tool = nullptr;
    switch (key) {
    case Qt::Key_T: tool = ToolButton2; break;
    case Qt::Key_U: tool = ToolButton3; break;
    case Qt::Key_E: tool = ToolButton4; break;
    case Qt::Key_W: tool = ToolButton5; break;
    case Qt::Key_A: tool = ToolButton6; break;
    case Qt::Key_S: tool = ToolButton7; break;
    default: return;
    }
    KaempferMultiSelectToolClick(tool);
}

// ---------------------------------------------------------------------------
// The tools

void TframeKampf::KaempferMultiSelectToolClick(QToolButton *sender)
{
    KaempferMultiSelectChangeSelection();
    const QList<int> marked = markedCombatants();

    if (sender == ToolButton2 || sender == ToolButton3 || sender == ToolButton4) {
        m_multiAmountTag = sender->property(kTagProperty).toInt();
        Edit3->clear();
        Edit3->setGeometry(ToolBar1->x() + ToolButton2->x(), ToolBar1->y(), ToolBar1->width(), kRowHeight);
        platform::setHint(Edit3, sender == ToolButton2 ? QStringLiteral("a: Ausdauerschaden \r\ns: Schadenspunkte "
                                                                        "\r\nsa: Ausdauerschadenspunkte ")
                                                       : QString());
        Edit3->show();
        Edit3->raise();
        Edit3->setFocus(Qt::OtherFocusReason);
        return;
    }

    if (sender == ToolButton5) {
        {
            const QScopedValueRollback busy(m_multiBusy, true);
            // A wound dialog closed without a wound leaves no step to undo.
            m_fight.editEach(marked, fight::commands::wounds(1, fight::fighterDialogs(), this));
        }
        EndMultiSelect();
    } else if (sender == ToolButton6) {
        // Each panel's own count-down, with its undo entry; the multi edit
        // stays open for the next count.
        {
            const QScopedValueRollback busy(m_multiBusy, true);
            for (int i : marked)
                panel(i)->countDownCommand(false);
        }
        if (AdvPanel1->isVisible())
            Edit2->setFocus(Qt::OtherFocusReason);
    } else if (sender == ToolButton7) {
        TStatus status;
        const int result = fight::fighterDialogs().addStatus(status);
        if (result == platform::dialogs::mrOk) {
            const QScopedValueRollback busy(m_multiBusy, true);
            m_fight.editEach(marked, fight::commands::addStatus(status));
        }
        EndMultiSelect();
    }
}

// ---------------------------------------------------------------------------
// The amount field

bool TframeKampf::KaempferMultiSelectTPKeyPress(QChar key)
{
    return fight::amountCharAllowed(key, fight::MultiAmountTool(m_multiAmountTag));
}

void TframeKampf::KaempferMultiSelectTPKeyDown(int key)
{
    if (key == Qt::Key_Escape)
        KaempferMultiSelectTPExit();
    else if (isEnter(key) && !Edit3->text().isEmpty())
        applyMultiAmount();
}

void TframeKampf::applyMultiAmount()
{
    // The amount is read before anything changes: a number too large raises
    // the conversion error here, and no combatant is touched.
    const fight::MultiAmountTool tool = fight::MultiAmountTool(m_multiAmountTag);
    const std::optional<fight::MultiAmount> amount = fight::parseMultiAmount(Edit3->text(), tool);
    if (!amount)
        return;
    KaempferMultiSelectChangeSelection();
    fight::CombatantChange change;
    switch (tool) {
    case fight::MultiAmountTool::Damage:
        change = fight::commands::damage(amount->number, amount->kind, fight::fighterDialogs(), this);
        break;
    case fight::MultiAmountTool::Endurance:
        change = fight::commands::loseAuP(amount->number);
        break;
    case fight::MultiAmountTool::Astral:
        change = fight::commands::loseAsP(amount->number);
        break;
    }
    {
        const QScopedValueRollback busy(m_multiBusy, true);
        m_fight.editEach(markedCombatants(), change);
    }
    KaempferMultiSelectTPExit();
}

void TframeKampf::KaempferMultiSelectTPExit()
{
    if (!Edit3->isVisibleTo(AdvPanel1))
        return;
    EndMultiSelect();
}
