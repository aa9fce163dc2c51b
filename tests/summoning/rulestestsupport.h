#pragma once

// What the tests of the calculators' rules share: a service of a tab's list
// by its name, a row of a tab's form by its section and title, and what a
// row shows beside its control.

#include "summoning/dienste.h"
#include "summoning/formrules.h"

#include <gtest/gtest.h>

namespace rulestest {

inline const TDienst *findService(const TDienstArray &list, const char *name)
{
    for (const auto &d : list)
        if (d->Name() == QString::fromUtf8(name))
            return d.get();
    ADD_FAILURE() << "no service " << name;
    return nullptr;
}

// The index of the row of a section with that title (n: the n-th of that title).
inline int findRow(const QList<form::Section> &sections, const QList<form::RowDef> &rows, const char *section,
                   const char *title, int n = 0)
{
    for (const form::Section &s : sections) {
        if (s.name != QString::fromUtf8(section))
            continue;
        for (int i = s.firstRow; i < s.firstRow + s.rowCount; ++i)
            if (rows[i].title == QString::fromUtf8(title) && n-- == 0)
                return i;
    }
    ADD_FAILURE() << "no row " << title << " in " << section;
    return 0;
}

// What a row shows beside its control: "first|second".
inline QString shows(const form::RowView &o)
{
    return o.computed ? o.result.first + u'|' + o.result.second : QStringLiteral("(not computed)");
}

// A state of each row other than its default, where its control has one:
// the second button, a ticked box, one step up (or down at the maximum).
// Combo boxes keep theirs: the tab holds what they choose.
inline QList<int> statesOffDefault(const QList<form::RowDef> &rows)
{
    QList<int> states;
    for (const form::RowDef &row : rows) {
        int s = form::defaultState(row);
        switch (row.control) {
        case form::Control::Buttons:
        case form::Control::BigButtons:
            s = row.buttons.size() > 1 ? 1 : s;
            break;
        case form::Control::Check:
            s = 1;
            break;
        case form::Control::Spin:
        case form::Control::Track:
            s = row.value < row.max ? row.value + 1 : row.value - 1;
            break;
        case form::Control::None:
        case form::Control::Combo:
            break;
        }
        states.append(s);
    }
    return states;
}

// Every row switched off (disabled or hidden) is left at its default and
// adds nothing.
inline void expectSwitchedOffRowsAtTheirDefault(const QList<form::RowDef> &rows, const QList<form::RowView> &views)
{
    ASSERT_EQ(views.size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        if (views[i].enabled && views[i].visible)
            continue;
        EXPECT_EQ(views[i].state, form::defaultState(rows[i])) << "row " << i << " " << rows[i].title.toStdString();
        EXPECT_FALSE(views[i].computed) << "row " << i;
    }
}

} // namespace rulestest
