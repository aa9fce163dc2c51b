#pragma once

// The network module beside the program (netapi.h): found in the program's
// own folder and loaded there on first use, never from the library search
// path or the working folder, so that a library of that name elsewhere is
// never taken.

#include "errors.h"
#include "netapi.h"

#include <QString>

namespace platform {
namespace netmodule {

// The module is missing, cannot be loaded or does not fit this program. The
// German message names the file.
class EModuleError : public Exception {
public:
    using Exception::Exception;
};

// The module's file name: "libtaviron_net.so", "taviron_net.dll".
QString fileName();

// The module's entry points, loaded once from the folder of the running
// program on first use, on whichever thread first asks; safe to call from
// any thread. Raises EModuleError while the module cannot be loaded (the
// next call tries again).
netapi::Api api();

// Makes api() give the implementation linked into this program and never
// load a module (the update program, which runs from the update folder).
void useLinked(const netapi::Api &linked);

// Loads the module from the file at path and resolves its entry points; what
// api() does with the program's folder. Raises EModuleError.
netapi::Api load(const QString &path);

// New objects of the module; raise EModuleError as api() does, or when the
// module has no memory for them.
netapi::HttpTransfer *newTransfer();
netapi::Signer *newSigner();

} // namespace netmodule
} // namespace platform
