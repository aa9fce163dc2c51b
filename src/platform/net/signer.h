#pragma once

#include "platform/netapi.h"

namespace netimpl {

// A new signer without keys; null when there is no memory for it.
netapi::Signer *newSigner();

} // namespace netimpl
