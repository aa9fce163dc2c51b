#pragma once

#include "dialogs.h"

namespace platform::dialogs {

// Shows the request as a modal message box over parent (or the active
// window) and returns the button pressed; Escape and the close box count as
// "Abbrechen", else "Nein", else "OK".
int showMessageBox(const Request &r, QWidget *parent);

} // namespace platform::dialogs
