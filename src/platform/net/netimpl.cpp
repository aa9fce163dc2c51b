/*
 * Hands out the linked-in transfer and signer factories as one Api table.
 */
#include "netimpl.h"

#include "httptransfer.h"
#include "signer.h"

netapi::Api netimpl::api()
{
    return {.newTransfer = &netimpl::newTransfer, .newSigner = &netimpl::newSigner};
}
