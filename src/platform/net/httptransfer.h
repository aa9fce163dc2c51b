#pragma once

#include "platform/netapi.h"

namespace netimpl {

// A new client for HTTP/1.1 GET requests on "http" addresses, as the update
// server speaks; null when there is no memory for it.
netapi::HttpTransfer *newTransfer();

} // namespace netimpl
