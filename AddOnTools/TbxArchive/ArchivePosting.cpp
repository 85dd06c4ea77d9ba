// Posting the tool's configuration to the bridge: the one-second window, the configuration it holds, and the
// timer that posts a held configuration when its window ends, whether or not the sensor runs.
#include "Archive.h"

#include <RoBridge/RoBridgeCore.h>
#include <Basis/Threads/kTimer.h>

#include <cstring>

namespace
{
bool InDropWindow(const ArchiveClass* obj, k64u now)
{
    return obj->lastUpdate != 0 && now - obj->lastUpdate <= ARCHIVE_UPDATE_DROP_WINDOW;
}

// Runs on the timer's own thread. An update that came since it was armed moved the window's end: it waits
// again. Otherwise it posts what waits and stops until the next held update arms it.
kStatus OnHeldTimer(kPointer receiver, kPeriodic timer)
{
    TbxTool tool = static_cast<TbxTool>(receiver);
    ArchiveClass* obj = kCast(Archive, tool);
    ArchiveLocked locked(tool);

    k64u now = kTimer_Now();
    if (obj->cfgWaiting && now < obj->heldUntil)
        return kPeriodic_Start(timer, obj->heldUntil - now, OnHeldTimer, receiver);
    Archive_PostWaitingConfig(tool);
    return kPeriodic_Stop(timer);
}
} // namespace

// An instance whose initialisation could not make its lock has no timer either: nothing to guard.
ArchiveLocked::ArchiveLocked(TbxTool tool) : lock(kCast(Archive, tool)->lock)
{
    if (lock)
        kLock_Enter(lock);
}

ArchiveLocked::~ArchiveLocked()
{
    if (lock)
        kLock_Exit(lock);
}

// The first update of the process creates the bridge, which starts from its own defaults. Later ones post
// the configuration unless they follow the previous update within the drop window; the window moves with
// every update, posted or not. A held configuration is posted when the window that held it ends, one
// second after the update (or posting) before it.
void Archive_PostUpdate(TbxTool tool)
{
    ArchiveClass* obj = kCast(Archive, tool);
    if (Archive_StartBridge(tool))
        return;

    k64u now = kTimer_Now();
    k64u windowStart = obj->lastUpdate;
    kBool held = InDropWindow(obj, now);
    obj->lastUpdate = now;
    if (held)
        Archive_HoldConfig(tool, windowStart + ARCHIVE_UPDATE_DROP_WINDOW + 1);
    else
        Archive_PostConfig(tool);
}

void Archive_PostConfig(TbxTool tool)
{
    ArchiveClass* obj = kCast(Archive, tool);
    RoBridge* bridge = RoBridge_Bridge(tool);

    RoBridge_QueueCfgUpdate(bridge, &obj->cfg);
    if (!obj->inputPresent)
        RoBridge_QueueJobUpdate(bridge);
    obj->inputPresent = kFALSE;
    obj->cfgWaiting = kFALSE;
    memcpy(&obj->postedCfg, &obj->cfg, sizeof(obj->cfg));
}

// The posting moves the window as an update does, so the bridge still gets at most one configuration a
// second.
void Archive_PostWaitingConfig(TbxTool tool)
{
    ArchiveClass* obj = kCast(Archive, tool);
    if (!obj->cfgWaiting)
        return;

    k64u now = kTimer_Now();
    if (now < obj->heldUntil)
        return;
    if (memcmp(&obj->cfg, &obj->postedCfg, sizeof(obj->cfg)) == 0)
    {
        obj->cfgWaiting = kFALSE;
        return;
    }
    obj->lastUpdate = now;
    Archive_PostConfig(tool);
}

void Archive_HoldConfig(TbxTool tool, k64u until)
{
    ArchiveClass* obj = kCast(Archive, tool);
    obj->cfgWaiting = kTRUE;
    obj->heldUntil = until;

    kPeriodic timer = obj->heldTimer;
    if (!timer && kSuccess(xkPeriodic_Construct(&timer, "Archive.HeldConfig", 0, 0, kNULL)))
        obj->heldTimer = timer;
    if (obj->heldTimer)
    {
        k64u now = kTimer_Now();
        kPeriodic_Start(obj->heldTimer, until > now ? until - now : 0, OnHeldTimer, tool);
    }
}
