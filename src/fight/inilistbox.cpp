#include "fight/inilistbox.h"

#include "fight/combatant.h"
#include "platform/application.h"
#include "platform/styles.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <algorithm>
#include <vector>

namespace fight {

QColor shiftColor(const QColor &c)
{
    const int r = c.red(), g = c.green(), b = c.blue();
    if (r + g + b >= 384)
        return QColor(std::max(r - 40, 0), std::max(g - 40, 0), std::max(b - 40, 0));
    return QColor(std::min(r + 40, 255), std::min(g + 40, 255), std::min(b + 40, 255));
}

IniRowLook iniRowLook(const platform::TCustomStyle &style, bool current, bool selected, bool faded)
{
    IniRowLook look;
    if (style.name().toLower() == u"windows")
        look.background = current ? QColor(144, 240, 160) : QColor(Qt::white);
    else
        look.background = style.GetStyleColor(current ? platform::scButtonHot : platform::scListBox);
    look.valueText = style.GetStyleFontColor(platform::sfListItemTextNormal);
    if (selected) {
        look.background = shiftColor(look.background);
        look.valueText = style.GetStyleFontColor(platform::sfListItemTextSelected);
    }
    if (current)
        look.valueText = style.GetStyleFontColor(platform::sfButtonTextHot);
    look.faded = faded;
    look.entryText = faded && !current ? shiftColor(look.valueText) : look.valueText;
    return look;
}

// ---------------------------------------------------------------------------
// The rows

// What a row shows, as it stood when the list was given its rows: the list
// shows the fight as the fight last told it, whatever happens to the
// actions until the next rebuild. The texts are put together only for the
// rows drawn.
struct IniRow {
    int ini = 0;
    int iniBasis = 0;
    bool faded = false; // its combatant unable to fight, or its INI 0 or less
    int number = 0;     // the combatant's
    QString name;
    int actionNumber = 1; // among the combatant's actions

    IniEntryParts parts() const { return iniEntryParts(number, name, actionNumber); }
    QString text() const
    {
        const IniEntryParts p = parts();
        return p.head + p.name + p.tail;
    }
};

class IniListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void set(const QList<TAktion *> &actions, TAktion *actual)
    {
        beginResetModel();
        m_actions = actions;
        m_actual = actual;
        m_rows.clear();
        m_rows.reserve(actions.size());
        for (const TAktion *a : actions) {
            const int ini = a->ini();
            m_rows.append(IniRow{.ini = ini,
                                 .iniBasis = a->iniBasis(),
                                 .faded = ini <= 0 || a->combatant->isKampfunfähig(),
                                 .number = a->combatant->number(),
                                 .name = a->combatant->kname(),
                                 .actionNumber = a->number});
        }
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_actions.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && index.isValid() && index.row() < m_rows.size())
            return m_rows[index.row()].text();
        return QVariant();
    }

    const QList<TAktion *> &actions() const { return m_actions; }
    TAktion *action(int row) const { return row >= 0 && row < m_actions.size() ? m_actions[row] : nullptr; }
    const IniRow *row(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr; }
    TAktion *actual() const { return m_actual; }
    int actualRow() const { return m_actual ? int(m_actions.indexOf(m_actual)) : -1; }
    QStringList texts() const
    {
        QStringList l;
        l.reserve(m_rows.size());
        for (const IniRow &r : m_rows)
            l.append(r.text());
        return l;
    }

private:
    QList<TAktion *> m_actions;
    QList<IniRow> m_rows;
    TAktion *m_actual = nullptr;
};

QString elidedEntry(const QFontMetrics &metrics, const IniEntryParts &parts, int width)
{
    const QString whole = parts.head + parts.name + parts.tail;
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    const int room = width - metrics.horizontalAdvance(parts.head) - metrics.horizontalAdvance(parts.tail);
    return parts.head + metrics.elidedText(parts.name, Qt::ElideRight, std::max(room, 0)) + parts.tail;
}

namespace {

// Where a row's entry text stands: 52 pixels in, a little room kept at the
// right edge.
QRect entryRect(const QRect &row)
{
    return row.adjusted(52, 0, -2, 0);
}

// The font of a row's entry text: the list's, italic and one point smaller
// for a faded row.
QFont entryFont(const QFont &listFont, bool faded)
{
    QFont font = listFont;
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : IniListBox::kFontPixels * 0.75;
    font.setPointSizeF(faded ? points - 1 : points);
    font.setItalic(faded);
    return font;
}

// Draws a row: background, INI in bold, INI-Basis in brackets one point
// smaller on the same base line, the entry text 52 pixels in.
class IniRowDelegate : public QStyledItemDelegate {
public:
    IniRowDelegate(IniListModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(option.rect.width(), IniListBox::kItemHeight);
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const IniRow *row = m_model->row(index.row());
        if (!row)
            return;
        const bool current = m_model->action(index.row()) == m_model->actual();
        const bool selected = option.state & QStyle::State_Selected;
        const fight::IniRowLook look = fight::iniRowLook(platform::StyleServices(), current, selected, row->faded);
        const QRect r = option.rect;

        p->save();
        p->fillRect(r, look.background);
        QFont font = option.font;
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : IniListBox::kFontPixels * 0.75;
        font.setPointSizeF(points);
        p->setFont(font);
        const int y = r.top() + (r.height() - QFontMetrics(font).height()) / 2;

        QFont bold = font;
        bold.setBold(true);
        p->setFont(bold);
        p->setPen(look.valueText);
        p->drawText(QPoint(r.left() + 2, y + QFontMetrics(bold).ascent()), QString::number(row->ini));

        const int h1 = QFontMetrics(font).height();
        QFont small = font;
        small.setPointSizeF(points - 1);
        const QFontMetrics sm(small);
        p->setFont(small);
        p->drawText(QPoint(r.left() + 22, y + h1 - sm.height() + sm.ascent()),
                    QStringLiteral("(") + QString::number(row->iniBasis) + u')');

        const QFont entry = entryFont(font, look.faded);
        p->setFont(entry);
        p->setPen(look.entryText);
        const QRect textRect = entryRect(r);
        p->setClipRect(textRect);
        p->drawText(QPoint(textRect.left(), y + QFontMetrics(entry).ascent()),
                    elidedEntry(QFontMetrics(entry), row->parts(), textRect.width()));
        p->setClipping(false);

        if (selected) {
            QStyleOptionFocusRect focus;
            focus.rect = r;
            focus.state = QStyle::State_KeyboardFocusChange;
            focus.backgroundColor = look.background;
            const QWidget *w = option.widget;
            (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, w);
        }
        p->restore();
    }

private:
    IniListModel *m_model;
};

} // namespace

// ---------------------------------------------------------------------------
// The list

IniListBox::IniListBox(QWidget *owner)
    : QListView(owner)
    , m_model(new IniListModel(this))
{
    setModel(m_model);
    setItemDelegate(new IniRowDelegate(m_model, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = font();
    f.setPointSizeF(kFontPixels * 0.75);
    setFont(f);
    RefreshStyle();
}

void IniListBox::RefreshStyle()
{
    const platform::TCustomStyle &style = platform::StyleServices();
    QPalette p = palette();
    p.setColor(QPalette::Base, style.name().toLower() == u"windows" ? QColor(Qt::white)
                                                                    : style.GetStyleColor(platform::scListBox));
    setPalette(p);
    viewport()->update();
}

IniListBox::~IniListBox() = default;

void IniListBox::setEntries(const QList<TAktion *> &actions, TAktion *actual)
{
    m_model->set(actions, actual);
}

int IniListBox::count() const
{
    return m_model->rowCount();
}

const QList<TAktion *> &IniListBox::actions() const
{
    return m_model->actions();
}

TAktion *IniListBox::action(int row) const
{
    return m_model->action(row);
}

TAktion *IniListBox::actualAction() const
{
    return m_model->actual();
}

int IniListBox::actualRow() const
{
    return m_model->actualRow();
}

QStringList IniListBox::Items() const
{
    return m_model->texts();
}

QString IniListBox::shownText(int row) const
{
    const IniRow *shown = m_model->row(row);
    if (!shown)
        return QString();
    const QRect r = entryRect(visualRect(m_model->index(row)));
    return elidedEntry(QFontMetrics(entryFont(font(), shown->faded)), shown->parts(), r.width());
}

bool IniListBox::rowFaded(int row) const
{
    const IniRow *shown = m_model->row(row);
    return shown && shown->faded;
}

bool IniListBox::rowInView(int row) const
{
    if (row < 0 || row >= count())
        return false;
    return viewport()->rect().contains(visualRect(m_model->index(row)));
}

void IniListBox::showRow(int row)
{
    if (row >= 0 && row < count())
        scrollTo(m_model->index(row), QAbstractItemView::EnsureVisible);
}

int IniListBox::topRow() const
{
    return verticalScrollBar()->value();
}

void IniListBox::setTopRow(int row)
{
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(row);
}

bool IniListBox::rowInView(int top, int row) const
{
    return row >= top && (row - top + 1) * kItemHeight <= viewport()->height();
}

int IniListBox::topRowShowing(int top, int row, int count) const
{
    if (row < 0 || row >= count || rowInView(top, row))
        return top;
    // As the list view scrolls by rows: a row above comes to the top, a
    // row below to the bottom, as many whole rows above it as fit.
    const int height = viewport()->height();
    const int fit = height / kItemHeight;
    const int value = row < top ? row : row - std::clamp(fit, 1, row + 1) + 1;
    const int last = count * kItemHeight <= height ? 0 : std::max(0, count - 1 - fit);
    return std::clamp(value, 0, last);
}

void IniListBox::showRowOf(const Combatant *combatant)
{
    const QList<TAktion *> &rows = actions();
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i]->combatant == combatant && rowInView(int(i)))
            return;
    showRow(rowOfCombatant(rows, actualAction(), combatant));
}

namespace {

// Counts marked positions below a position (a Fenwick tree).
class PositionCounter {
public:
    explicit PositionCounter(int size)
        : m_tree(size_t(size) + 1, 0)
    {
    }
    void mark(int position)
    {
        for (size_t i = size_t(position) + 1; i < m_tree.size(); i += i & (~i + 1))
            ++m_tree[i];
    }
    int below(int position) const
    {
        int n = 0;
        for (size_t i = size_t(position); i > 0; i -= i & (~i + 1))
            n += m_tree[i];
        return n;
    }

private:
    std::vector<int> m_tree;
};

} // namespace

int IniListBox::topRowAfterJoining(int first, int added, int selectedRow, int top) const
{
    // Adding the combatants one by one rebuilt the list after each: the
    // selected row, a row of the combatant just added and the due action
    // were brought into view in turn. The list of each of those steps holds
    // the actions of the combatants there were then, in the order of the
    // whole list: a row there is the number of those actions before it.
    const QList<TAktion *> &sorted = actions();
    // The combatants added are the fight's last ones; a combatant's number
    // is its index in the fight.
    const int combatants = first + added;
    std::vector<std::vector<int>> positions(size_t(std::max(combatants, 0)));
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const int owner = sorted[i]->combatant->number();
        if (owner >= 0 && owner < combatants)
            positions[size_t(owner)].push_back(int(i));
    }
    PositionCounter present(int(sorted.size()));
    int count = 0;
    int due = -1; // the position of the first available action there was
    const auto join = [&](int combatant) {
        for (int p : positions[size_t(combatant)]) {
            present.mark(p);
            ++count;
            if (sorted[p]->available && (due < 0 || p < due))
                due = p;
        }
    };
    for (int c = 0; c < first; ++c)
        join(c);
    for (int c = first; c < first + added - 1; ++c) {
        join(c);
        if (selectedRow >= 0)
            top = topRowShowing(top, selectedRow, count);
        const std::vector<int> &own = positions[size_t(c)];
        const bool seen = std::any_of(own.begin(), own.end(), [&](int p) { return rowInView(top, present.below(p)); });
        if (!seen && !own.empty()) {
            // The row that stands for the combatant, by the rule the list
            // shows a combatant with.
            QList<TAktion *> ownActions;
            for (int p : own)
                ownActions.append(sorted[p]);
            const TAktion *dueAction = due >= 0 ? sorted[due] : nullptr;
            const int chosen = own[size_t(rowOfCombatant(ownActions, dueAction, ownActions.front()->combatant))];
            top = topRowShowing(top, present.below(chosen), count);
        }
        if (due >= 0)
            top = topRowShowing(top, present.below(due), count);
    }
    return top;
}

int IniListBox::ItemIndex() const
{
    const QModelIndexList sel = selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void IniListBox::setItemIndex(int row)
{
    if (row < 0 || row >= count()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex i = m_model->index(row);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

void IniListBox::mousePressEvent(QMouseEvent *e)
{
    QListView::mousePressEvent(e);
    m_pressedOnRow = e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid();
}

void IniListBox::mouseReleaseEvent(QMouseEvent *e)
{
    QListView::mouseReleaseEvent(e);
    if (m_pressedOnRow && e->button() == Qt::LeftButton && OnClick)
        platform::guarded([this] { OnClick(this); });
    m_pressedOnRow = false;
}

void IniListBox::mouseDoubleClickEvent(QMouseEvent *e)
{
    QListView::mouseDoubleClickEvent(e);
    // The press that opened the double click selects again, but its release
    // is no click.
    m_pressedOnRow = false;
    if (e->button() == Qt::LeftButton && indexAt(e->position().toPoint()).isValid() && OnDblClick)
        platform::guarded([this] { OnDblClick(this); });
}

void IniListBox::keyPressEvent(QKeyEvent *e)
{
    int key = e->key();
    if (OnKeyDown)
        platform::guarded([&] { OnKeyDown(this, key, e->modifiers()); });
    if (key == 0) {
        e->accept();
        return;
    }
    const int before = ItemIndex();
    QListView::keyPressEvent(e);
    // Keys that move the selection choose a row as a click does.
    if (ItemIndex() != before && ItemIndex() >= 0 && OnClick)
        platform::guarded([this] { OnClick(this); });
}

void IniListBox::keyReleaseEvent(QKeyEvent *e)
{
    int key = e->key();
    if (OnKeyUp)
        platform::guarded([&] { OnKeyUp(this, key, e->modifiers()); });
    e->accept();
}

} // namespace fight
