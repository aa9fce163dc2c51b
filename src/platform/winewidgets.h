#pragma once

// The half of the Wine adjustments that works on widgets (winefixes.h holds
// the rest).

class QWidget;

namespace platform {

// Under Wine: has the control built and drawn anew. Outside Wine nothing.
void wineRecreateWnd(QWidget *control);

} // namespace platform
