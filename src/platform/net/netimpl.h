#pragma once

// The network module's implementation as a program that links it in sees it:
// the update program, which runs from the update folder and loads no module
// from there, and the fuzz targets.

#include "platform/netapi.h"

namespace netimpl {

// The entry points of the implementation linked into this program.
netapi::Api api();

} // namespace netimpl
