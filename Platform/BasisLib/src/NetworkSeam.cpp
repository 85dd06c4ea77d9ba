// The loopback seam of the network (BasisTest/kTestNetwork.h).
#include "Network.h"

#include <BasisTest/kTestNetwork.h>

#include <atomic>
#include <mutex>

namespace
{
std::atomic<bool> loopbackOnly{false};
std::mutex redirectLock;
// Guarded by redirectLock, since version and bytes must be read and replaced together.
kIpAddress broadcastRedirect = {kIP_VERSION_4, {127, 255, 255, 255}};
} // namespace

kStatus BasisTest_EnableLoopbackNetwork(kBool enable)
{
    loopbackOnly.store(enable != 0);
    return kOK;
}

kBool BasisTest_LoopbackNetworkEnabled(void)
{
    return loopbackOnly.load() ? kTRUE : kFALSE;
}

kStatus BasisTest_SetBroadcastRedirect(kIpAddress address)
{
    std::lock_guard<std::mutex> guard(redirectLock);

    broadcastRedirect = address;
    return kOK;
}

namespace BasisLib
{
// Rewrites *address in place, so a caller must send to the address as it stands after the call. A
// refused broadcast has already been overwritten by the redirect.
kStatus RouteDestination(kIpAddress* address)
{
    if (!loopbackOnly.load())
        return kOK;

    // The redirect comes before the loopback test, so a redirect set to an outside address is
    // refused like any other destination.
    if (kIpAddress_Equals(*address, kIpAddress_BroadcastV4()))
    {
        // Held only for the copy, not while logging.
        std::lock_guard<std::mutex> guard(redirectLock);
        *address = broadcastRedirect;
    }
    if (kIpAddress_IsLoopback(*address) || kIpAddress_IsAny(*address))
        return kOK;

    kChar text[64] = {};
    kIpAddress_Format(*address, text, sizeof(text));
    xkLogf(0x2, "RouteDestination", "Loopback network: refused destination %s", text);
    return kERROR_NETWORK;
}

bool ShowsInterface(kIpAddress address)
{
    return !loopbackOnly.load() || kIpAddress_IsLoopback(address);
}
} // namespace BasisLib
