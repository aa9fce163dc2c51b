// Libraries that lie where the network module should and are not it: one
// without its entry points, and one of another build (NETSTUB_OTHER_ABI).
#include "platform/netapi.h"

#include <QtGlobal>

extern "C" {

#ifdef NETSTUB_OTHER_ABI
Q_DECL_EXPORT int taviron_net_abi_version()
{
    return netapi::kAbiVersion + 1;
}

Q_DECL_EXPORT netapi::HttpTransfer *taviron_net_new_transfer()
{
    return nullptr;
}

Q_DECL_EXPORT netapi::Signer *taviron_net_new_signer()
{
    return nullptr;
}
#else
Q_DECL_EXPORT int taviron_net_something_else()
{
    return 0;
}
#endif

} // extern "C"
