#pragma once

// The rows of a calculator form as data, and the arithmetic of the form
// builder without its widgets: what a row's control reports for the state it
// is in, and what the row adds into the summary record and shows beside its
// control. A tab describes its rows as a table of RowDef; the form builder
// makes the widgets from it, and the tab's rules compute from the states the
// tab reads back. A row that follows a rule of its own names it (RowDef::func),
// and the tab's rules compute it; every other row follows its factors.

#include "summoning/values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

namespace form {

enum class Control : std::uint8_t {
    None,       // a row that only shows its title
    Buttons,    // a row of buttons; the first one is the default
    BigButtons, // the same, wide, with tall buttons
    Check,      // a check box
    Combo,      // a drop-down list
    Spin,       // a spin edit
    Track,      // a track bar
};

// The captions of a track bar.
enum class TrackCaptions : std::uint8_t {
    None,
    Numbers,       // the positions' numbers, the first possibly a word
    SignedNumbers, // the same with their signs
    Custom,        // trackCaptions in one line below the track bar
    Alternating,   // trackCaptions above and below, one per tick
};

// What a row shows beside its control, and so which rule it follows.
enum class Output : std::uint8_t {
    None,   // nothing: the row only holds a value others read
    BK,     // the modifiers of both rolls (two labels)
    Zfw,    // a ZfW modifier (one label)
    Asp,    // AsP or a cost factor (one label)
    Custom, // two labels with texts of the tab's row function
};

struct Button {
    QString caption = {};
    int tag = 0;
    QString hint = {}; // empty: the row's hint
};

// The linear rule of a B/K row: B = val × bf + bs, K = valK × kf + ks, each
// rounded half away from zero and held inside its bounds.
struct Linear {
    float bf = 0, bs = 0, kf = 0, ks = 0;
    int bbl = -2048, bbh = 2048, kbl = -2048, kbh = 2048;
};

// The linear rule of an AsP row: each part is the row's value times its factor.
struct AspFactors {
    float globalmod = 0, basismod = 0, basisasp = 0, constasp = 0;
};

// What an AsP row puts into the cost: a factor on the whole service cost, a
// factor on its channel's base AsP, base AsP and constant AsP of its channel
// (0 leaves a factor as it is).
struct AspParts {
    float globalmod = 0, basismod = 0;
    int basisasp = 0, constasp = 0;
};

struct RowDef {
    QString title = {};
    QString hint = {};
    Control control = Control::None;
    QList<Button> buttons = {};   // Buttons, BigButtons
    QString caption = {};         // Check: the box's caption
    int checked = 0;         // Check: the value when ticked
    int unchecked = 0;       // Check: the value when not ticked
    int min = 0, max = 0;    // Spin, Track: the range
    int value = 0;           // Spin, Track: the default
    TrackCaptions captions = TrackCaptions::None;
    QString firstCaption = {};    // Numbers, SignedNumbers: the minimum's caption instead of its number
    int firstValue = 0;      // ... and the value it stands for
    QStringList trackCaptions = {}; // Custom, Alternating
    QList<int> bTable = {}, kTable = {}; // Track: the values of the positions (when one per position)
    QString sideCaption = {};     // a caption right of a spin edit or combo box
    std::optional<QString> belowCaption = {}; // a caption below the control (its text may come later)
    Output output = Output::None;
    Linear linear = {};           // BK rows without a row function
    float zfw = 0;           // Zfw rows without a row function
    AspFactors asp = {};          // Asp rows without a row function
    int func = 0;            // the tab's row function; 0: the factors above
    int id = 0;              // the owner's name for a row it reads or changes; 0: none
    int tag = 0;             // the owner's group of the row (the builder's section tag)
};

// The state a row's control is in: the index of the selected button or list
// item, 1 or 0 for a ticked or unticked check box, the value of a spin edit,
// the position of a track bar.
int defaultState(const RowDef &row);

// What the row reports in that state: val for the B (and every other)
// computation, valK for the K computation.
struct RowValue {
    int val = 0;
    int valK = 0;
};
RowValue rowValue(const RowDef &row, int state);

// A track bar's value at a position: the table entry when there is one per
// position, else the position itself, except that the minimum stands for first.
int trackValue(int min, int max, int first, const QList<int> &table, int position);
// The value a track bar's minimum stands for.
int firstValue(const RowDef &row);

// What one row shows beside its control.
struct RowResult {
    QString first = {};
    QString second = {};
};

// How a row stands after a computation: what the form builder shows.
struct RowView {
    bool enabled = true;
    bool visible = true;
    bool channel2 = false;  // its AsP count in the second channel
    QString titleExt = {};       // added to its title
    int state = 0;          // the state its control is left in
    bool computed = false;  // enabled and shown: result is new
    RowResult result = {};
};

// How a row stood before a computation.
struct RowSwitch {
    bool enabled = true;
    bool visible = true;
};

// Every row that this computation switches off (disables or hides) goes back
// to its default state: what it held does not come back when the row is
// switched on again. A row that was off already keeps its state, so a
// disabled row moves only when its enabling changes. A row missing in before
// counts as having been on.
void resetSwitchedOff(const QList<RowDef> &rows, const QList<RowView> &views, const QList<RowSwitch> &before,
                      QList<int> &states);

// The linear rules.
void linearBK(const Linear &l, RowValue v, int &b, int &k);
AspParts linearAsp(const AspFactors &f, int val);
int linearZfw(float f, int val);

// Adds a row's modifiers, ZfW modifier or AsP into the sum; the result is
// what the row shows.
RowResult addBK(int b, int k, TValues &v);
RowResult addZfw(int z, TValues &v);
RowResult addAsp(const AspParts &p, bool channel2, TValues &v);

// A row without a row function: its linear rule added into the sum. A ZfW
// row without a factor adds nothing.
RowResult addLinear(const RowDef &row, RowValue value, bool channel2, TValues &v);

// A titled group of rows of a form, in the order the sections are made.
struct Section {
    QString name = {};
    int capacity = 0;
    int firstRow = 0; // index of its first row in the form's rows
    int rowCount = 0;
};

// A form as a tab's tables give it: its sections in order, and every row of
// every section in that order.
class Table {
public:
    const QList<Section> &sections() const { return m_sections; }
    const QList<RowDef> &rows() const { return m_rows; }

    // Appends a section with those rows.
    void add(const QString &name, int capacity, const QList<RowDef> &rows);
    // The index of the row that carries the id (RowDef::id); -1 for none.
    int index(int id) const;
    // The index of the section of that name; -1 for none.
    int section(QStringView name) const;
    // The state of every row at its default.
    QList<int> defaultStates() const;
    // The value of the row that carries the id, in those states.
    RowValue value(const QList<int> &states, int id) const;

private:
    QList<Section> m_sections;
    QList<RowDef> m_rows;
    QList<int> m_byId; // row index by id
};

// The sum over the rows, in their order: each enabled and shown row is
// added by add (its index, its view and the sum so far, where it sees what
// the rows above it have put) and shows what add returns; every view gets the
// state its row is left in.
using RowAdder = std::function<RowResult(int row, const RowView &view, TValues &v)>;
TValues addRows(const QList<int> &states, QList<RowView> &views, const RowAdder &add);

// The section "Dienst" of a tab that offers services. Its rows carry a tag:
// -3 for the rows always shown (the service choice), -2 for "Gesinnung", -1
// for "Basiszeit" and "Dauer", and the number of their service (TDienst::Num)
// for the rows of each service.
struct ServiceRows {
    const QList<RowDef> &rows; // every row of the form
    Section section;           // where the section "Dienst" stands in them
    int basiszeit = -1;        // the index of the row "Basiszeit"
    int dauer = -1;            // the index of the row "Dauer"
};

// The section "Dienst" of a form's rows: its rows "Basiszeit" and "Dauer" are
// the ones of those titles tagged -1.
ServiceRows serviceRows(const QList<RowDef> &rows, const Section &section);

} // namespace form
