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

} // namespace rulestest
