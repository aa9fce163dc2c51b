#pragma once

// The fight tab's initiative list ("INI-Liste"): one row per action of the
// current combat round, owner-drawn: the action's INI in bold, its
// INI-Basis in brackets, then the entry text; the due action on the hot
// colour, the actions of a combatant unable to fight or without INI in
// italics. The list shows what the tab hands it and owns none of the
// actions.

#include "fight/initiative.h"
#include "platform/events.h"

#include <QColor>
#include <QListView>
#include <QStringList>

class QFontMetrics;
class TAktion;

namespace fight {
class Combatant;
}

namespace platform {
class TCustomStyle;
}

namespace fight {

// A colour moved away from its brightness: with a byte sum of 384 or more
// each byte is lowered by 40 (not below 0), else raised by 40 (not above
// 255). Marks the selected row and fades the text of faded rows.
QColor shiftColor(const QColor &c);

// How a row is drawn under a style: its background, the colour of its INI
// values and of its entry text, and whether the entry text is faded
// (italic, one point smaller).
struct IniRowLook {
    QColor background;
    QColor valueText;
    QColor entryText;
    bool faded = false;

    friend bool operator==(const IniRowLook &, const IniRowLook &) = default;
};

// current: the row holds the due action; selected: it is the list's
// selected row; faded: its combatant is unable to fight or its INI is 0 or
// less.
IniRowLook iniRowLook(const platform::TCustomStyle &style, bool current, bool selected, bool faded);

// The entry text as a row of that width shows it: whole when it fits, else
// with the name cut short by "…", the number in front and the action's
// " (2)" behind it kept whole.
QString elidedEntry(const QFontMetrics &metrics, const IniEntryParts &parts, int width);

class IniListModel;

class IniListBox : public QListView {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE setItemIndex)
    Q_PROPERTY(int actualRow READ actualRow)
    Q_PROPERTY(QStringList Items READ Items)

public:
    explicit IniListBox(QWidget *owner = nullptr);
    ~IniListBox() override;

    // Replaces the rows: the actions in list order and the due action (null
    // for none). Selects no row. Each row shows its action as it is now (INI,
    // INI base, faded or not, its combatant's number and name) until the
    // next call.
    void setEntries(const QList<TAktion *> &actions, TAktion *actual);

    // The room below the rows takes the rows' colour: white under the
    // plain look, else the style's list colour.
    void RefreshStyle();

    int count() const;
    const QList<TAktion *> &actions() const;
    TAktion *action(int row) const;
    TAktion *actualAction() const;
    // The row of the due action, -1 for none.
    int actualRow() const;
    // The entry texts (fight::iniEntryText) of the rows.
    QStringList Items() const;
    // A row's entry text as it is drawn now (elidedEntry at the row's width),
    // and whether it is drawn faded (italic, smaller, its text shifted).
    QString shownText(int row) const;
    bool rowFaded(int row) const;

    // Whether the whole row is in the visible part of the list; scrolls the
    // list as little as needed to bring the row into view (-1: nothing).
    bool rowInView(int row) const;
    void showRow(int row);
    // The first row shown (the list scrolls by rows), and scrolling so that
    // this row is the first one, held inside the list's range.
    int topRow() const;
    void setTopRow(int row);
    // Worked out without rows, for a list of count rows whose first row
    // shown is top: whether the row would be wholly in view, and the first
    // row shown after showRow(row). For following steps of a fight the list
    // never showed.
    bool rowInView(int top, int row) const;
    int topRowShowing(int top, int row, int count) const;

    // Scrolls to a row of the combatant unless one is in view already (the
    // row just clicked, say): to its due action, else its first action still
    // available, else its first (rowOfCombatant).
    void showRowOf(const Combatant *combatant);
    // The first row shown after a rebuild that added the combatants numbered
    // first to first + count - 1 at once, as adding them one by one would
    // have scrolled the list for all but the last of them: each rebuild
    // keeping the selected row in view, then showing a row of the combatant
    // just added (showRowOf) and the due row. top and selectedRow: as the
    // list stood before.
    int topRowAfterJoining(int first, int count, int selectedRow, int top) const;

    // The selected row, -1 for none. Setting it fires nothing.
    int ItemIndex() const;
    void setItemIndex(int row);

    // The height of a row and the list's font size in pixels.
    static constexpr int kItemHeight = 24;
    static constexpr int kFontPixels = 12;

    // A row was chosen by the mouse or by the keys; a row was double
    // clicked; key events, before the list moves its selection.
    platform::TNotifyEvent OnClick;
    platform::TNotifyEvent OnDblClick;
    platform::TKeyEvent OnKeyDown;
    platform::TKeyEvent OnKeyUp;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    IniListModel *m_model;
    bool m_pressedOnRow = false;
};

} // namespace fight
