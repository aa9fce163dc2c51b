// The entry points of the network module (libtaviron_net.so,
// taviron_net.dll), the only names it exports. The program resolves them by
// name when it first needs a transfer or a signature check.
#include "httptransfer.h"
#include "signer.h"

#include <QtGlobal>

extern "C" {

Q_DECL_EXPORT int taviron_net_abi_version()
{
    return netapi::kAbiVersion;
}

Q_DECL_EXPORT netapi::HttpTransfer *taviron_net_new_transfer()
{
    return netimpl::newTransfer();
}

Q_DECL_EXPORT netapi::Signer *taviron_net_new_signer()
{
    return netimpl::newSigner();
}

} // extern "C"
