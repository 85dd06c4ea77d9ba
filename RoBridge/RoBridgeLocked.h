/* Runs a body under the bridge lock. */
#ifndef RO_BRIDGE_LOCKED_H
#define RO_BRIDGE_LOCKED_H

#include <RoBridge/RoBridge.h>

/* body() runs between RoBridge_SemaphoreWait and RoBridge_SemaphorePost; a null bridge gives kERROR. */
template <typename Body>
kStatus RoBridge_Locked(RoBridge* bridge, Body body)
{
    if (!bridge)
        return kERROR;
    RoBridge_SemaphoreWait(bridge);
    kStatus status = body();
    RoBridge_SemaphorePost(bridge);
    return status;
}

#endif
