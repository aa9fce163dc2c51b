#pragma once

// The dialogs the combatant panels and the multi edit open: the program's
// own (the wound zone, wound count, status and extra-action dialogs and the
// export's save dialog) unless a test set others.

#include "fight/commanddialogs.h"

namespace fight {

FighterDialogs &fighterDialogs();
// Puts other dialogs in place (null: the program's own again); returns the
// ones set before.
FighterDialogs *setFighterDialogs(FighterDialogs *dialogs);

} // namespace fight
