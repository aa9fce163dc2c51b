#pragma once

// What the shared tables of result cases have in common: every case runs
// through the rules, the ones marked inWindow through the tab too.

#include <vector>

namespace paneltest {

template <class Case>
std::vector<Case> inWindow(const std::vector<Case> &cases)
{
    std::vector<Case> l;
    for (const Case &c : cases)
        if (c.inWindow)
            l.push_back(c);
    return l;
}

} // namespace paneltest
