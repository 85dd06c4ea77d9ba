// The process-wide bridge and its owner: the first archive tool instance creates the bridge; ownership
// passes on when the owner is released and a later instance reconnects.
#include <RoBridge/RoBridgeCore.h>
#include <RoBridge/RoBridgeLocked.h>
#include <RoBridge/RoBridgeUtils.h>

#include <mutex>

namespace
{
// The tool kit may start and release instances on several threads: the handle and the owner change
// under this lock only.
std::mutex ownerLock;
RoBridge* bridge = kNULL;
kPointer parent = kNULL;
} // namespace

void RoBridge_Main(kPointer tool)
{
    std::lock_guard<std::mutex> guard(ownerLock);
    if (parent)
        return;
    parent = tool;
    if (bridge)
        return; // made by an earlier owner: a second one would leave the first running for ever
    kStatus status = RoBridge_Construct(&bridge);
    if (kSuccess(status))
    {
        RoBridgeLog("RoBridge constructed\n");
        status = RoBridge_ProcessUpdateCfg(bridge, &bridge->cfg, kFALSE);
    }
    if (!kSuccess(status))
        RoBridgeLog("Error: Cannot create RoBridge\r\n");
}

RoBridge* RoBridge_Bridge(kPointer tool)
{
    std::lock_guard<std::mutex> guard(ownerLock);
    return (tool && tool == parent) ? bridge : kNULL;
}

void RoBridge_Reconnect(kPointer tool)
{
    std::lock_guard<std::mutex> guard(ownerLock);
    if (parent)
        return;
    parent = tool;
    RoBridge_Locked(bridge, [] {
        bridge->cfg.suppressLog = kFALSE;
        return kOK;
    });
}

void RoBridge_Disconnect(kPointer tool)
{
    std::lock_guard<std::mutex> guard(ownerLock);
    if (!bridge || !tool || tool != parent)
        return;
    RoBridge_Locked(bridge, [] {
        bridge->cfg.ftpEnable = kFALSE;
        bridge->cfg.suppressLog = kTRUE;
        return kOK;
    });
    parent = kNULL;
}

void xRoBridge_MainReset()
{
    std::lock_guard<std::mutex> guard(ownerLock);
    RoBridge_Destroy(bridge);
    bridge = kNULL;
    parent = kNULL;
}
