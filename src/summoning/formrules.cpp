/*
 * Turns the state of each form row (a button, check box, slider, spin box or combo box) into a
 * pair of values, one for each of the two rolls, and adds them through linear factors into a
 * TValues total. Each add function returns the label texts the row shows. Table collects rows
 * section by section and maps row ids to positions. addRows walks the row views, computes only the
 * rows that are both enabled and visible, and passes each one to a caller-supplied adder.
 */
#include "summoning/formrules.h"

#include "core/numbers.h"

namespace form {

// Only spin boxes and sliders start from the row's value; every other control starts at state 0.
int defaultState(const RowDef &row)
{
    switch (row.control) {
    case Control::Spin:
    case Control::Track:
        return row.value;
    case Control::None:
    case Control::Buttons:
    case Control::BigButtons:
    case Control::Check:
    case Control::Combo:
        break;
    }
    return 0;
}

// The table is used only when it has exactly one entry per position. Example: min -2, max 3 needs
// 6 entries, and position 1 reads table[3]. Without such a table a position is its own value,
// except that min gives first. The count is computed in long long so that extreme bounds cannot
// overflow.
int trackValue(int min, int max, int first, const QList<int> &table, int position)
{
    const long long entries = static_cast<long long>(max) - min + 1;
    if (table.size() == entries && position >= min && position <= max)
        return table[position - min];
    return position == min ? first : position;
}

int firstValue(const RowDef &row)
{
    const bool numbers = row.captions == TrackCaptions::Numbers || row.captions == TrackCaptions::SignedNumbers;
    // A numbered slider with no caption for its first position shows min there, so min is its
    // value.
    if (numbers && row.firstCaption.isEmpty())
        return row.min;
    return row.firstValue;
}

RowValue rowValue(const RowDef &row, int state)
{
    switch (row.control) {
    case Control::Buttons:
    case Control::BigButtons: {
        // A state outside the buttons gives 0 for both rolls.
        const int tag = state >= 0 && state < row.buttons.size() ? row.buttons[state].tag : 0;
        return {tag, tag};
    }
    case Control::Check: {
        const int v = state != 0 ? row.checked : row.unchecked;
        return {v, v};
    }
    case Control::Track: {
        const int b = trackValue(row.min, row.max, firstValue(row), row.bTable, state);
        const long long entries = static_cast<long long>(row.max) - row.min + 1;
        // k has its own table only when that table is full size; otherwise both rolls take b.
        const int k = row.kTable.size() == entries ? trackValue(row.min, row.max, 0, row.kTable, state) : b;
        return {b, k};
    }
    case Control::Combo:
    case Control::Spin:
        return {state, state};
    case Control::None:
        break;
    }
    return {};
}

void resetSwitchedOff(const QList<RowDef> &rows, const QList<RowView> &views, const QList<RowSwitch> &before,
                      QList<int> &states)
{
    for (qsizetype i = 0; i < views.size() && i < rows.size() && i < states.size(); ++i) {
        const RowSwitch was = i < before.size() ? before[i] : RowSwitch{};
        // A row that has just been disabled or hidden falls back to its default state; rows
        // missing from before are compared against RowSwitch{}.
        if ((was.enabled && !views[i].enabled) || (was.visible && !views[i].visible))
            states[i] = defaultState(rows[i]);
    }
}

void linearBK(const Linear &l, RowValue v, int &b, int &k)
{
    // Example: val 3, factor 0.5 and shift 0 give 1.5, which rounds away from zero to 2, and the
    // result is then clamped into [bbl, bbh]. Using long double keeps the product of large values
    // exact enough.
    b = numbers::clamp(numbers::roundHalfAway(static_cast<long double>(v.val) * l.bf + l.bs), l.bbl, l.bbh);
    k = numbers::clamp(numbers::roundHalfAway(static_cast<long double>(v.valK) * l.kf + l.ks), l.kbl, l.kbh);
}

AspParts linearAsp(const AspFactors &f, int val)
{
    const long double x = val;
    return {float(x * f.globalmod), float(x * f.basismod), numbers::roundHalfAway(x * f.basisasp),
            numbers::roundHalfAway(x * f.constasp)};
}

int linearZfw(float f, int val)
{
    return numbers::roundHalfAway(static_cast<long double>(val) * f);
}

RowResult addBK(int b, int k, TValues &v)
{
    // Saturating addition keeps a total at its limit instead of wrapping around.
    v.bProbe = numbers::satAdd(v.bProbe, b);
    v.kProbe = numbers::satAdd(v.kProbe, k);
    return {numbers::signedText(b), numbers::signedText(k)};
}

RowResult addZfw(int z, TValues &v)
{
    v.ZfWmod = numbers::satAdd(v.ZfWmod, z);
    return {QStringLiteral("Zfw ") + numbers::signedText(z), {}};
}

RowResult addAsp(const AspParts &p, bool channel2, TValues &v)
{
    // A factor of 0 means no factor and leaves the product alone.
    if (p.globalmod != 0)
        v.AsPglobalFac *= p.globalmod;
    if (p.basismod != 0)
        (channel2 ? v.C2BasisMod : v.C1BasisMod) *= p.basismod;
    int &basis = channel2 ? v.C2BasisAsP : v.C1BasisAsP;
    int &constant = channel2 ? v.C2ConstAsP : v.C1ConstAsP;
    basis = numbers::satAdd(basis, p.basisasp);
    constant = numbers::satAdd(constant, p.constasp);

    // For the label a factor of 0 (none) counts as 1.
    const float g = p.globalmod == 0 ? 1.0f : p.globalmod;
    const float bm = p.basismod == 0 ? 1.0f : p.basismod;
    if (p.basisasp != 0 || p.constasp != 0)
        return {QString::number(numbers::roundHalfAway((static_cast<long double>(p.basisasp) * bm + p.constasp) * g)) +
                    QStringLiteral(" Asp"),
                {}};
    if (g * bm != 1.0f)
        return {QStringLiteral("Asp x") + numbers::factorText(g * bm), {}};
    return {};
}

RowResult addLinear(const RowDef &row, RowValue value, bool channel2, TValues &v)
{
    switch (row.output) {
    case Output::BK: {
        int b = 0, k = 0;
        linearBK(row.linear, value, b, k);
        return addBK(b, k, v);
    }
    case Output::Zfw:
        // A zero factor changes nothing and shows no label.
        if (row.zfw == 0)
            break;
        return addZfw(linearZfw(row.zfw, value.val), v);
    case Output::Asp:
        return addAsp(linearAsp(row.asp, value.val), channel2, v);
    case Output::None:
    // Custom rows are left to the caller's adder, so they get an empty result here.
    case Output::Custom:
        break;
    }
    return {};
}

void Table::add(const QString &name, int capacity, const QList<RowDef> &rows)
{
    // The section stores where its rows start in the flat list and how many there are.
    m_sections.append({.name = name, .capacity = capacity, .firstRow = int(m_rows.size()), .rowCount = int(rows.size())});
    for (const RowDef &row : rows) {
        // Ids of 0 and below are not indexed; gaps hold -1, and a repeated id points at the later
        // row.
        if (row.id > 0) {
            if (row.id >= m_byId.size())
                m_byId.resize(row.id + 1, -1);
            m_byId[row.id] = int(m_rows.size());
        }
        m_rows.append(row);
    }
}

int Table::index(int id) const
{
    // Returns -1 for an id beyond the map as well as for a gap.
    return m_byId.value(id, -1);
}

int Table::section(QStringView name) const
{
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections[i].name == name)
            return i;
    return -1;
}

QList<int> Table::defaultStates() const
{
    QList<int> states;
    for (const RowDef &row : m_rows)
        states.append(defaultState(row));
    return states;
}

RowValue Table::value(const QList<int> &states, int id) const
{
    const int i = index(id);
    // An unknown id gives an empty value; a missing state counts as 0.
    return i < 0 ? RowValue{} : rowValue(m_rows[i], states.value(i));
}

TValues addRows(const QList<int> &states, QList<RowView> &views, const RowAdder &add)
{
    TValues v;
    resetValues(v);
    for (int i = 0; i < views.size(); ++i) {
        RowView &o = views[i];
        o.state = states.value(i);
        // Rows that are off keep the result they had before; only their computed flag goes false.
        o.computed = o.enabled && o.visible;
        if (o.computed)
            o.result = add(i, o, v);
    }
    return v;
}

ServiceRows serviceRows(const QList<RowDef> &rows, const Section &section)
{
    ServiceRows s{.rows = rows, .section = section};
    for (int i = section.firstRow; i < section.firstRow + section.rowCount; ++i) {
        // Only rows with tag -1 are searched; if several share a title, the last one wins. The
        // indices point into the full row list, not into the section.
        if (rows[i].tag != -1)
            continue;
        if (rows[i].title == u"Basiszeit")
            s.basiszeit = i;
        else if (rows[i].title == u"Dauer")
            s.dauer = i;
    }
    return s;
}

} // namespace form
