// The archive tool's life cycle and frames: bridge ownership, start and stop, and the twelve dashboard
// values published per frame.
#include "Archive.h"
#include "ArchiveTables.h"

#include <RoBridge/RoBridge.h>
#include <RoBridge/RoBridgeCore.h>
#include <RoRer/RoSerializer.h>
#include <ZuZazevo/RvMeasureMsg.h>

#include <cstring>
#include <mutex>

namespace
{
// Set once, when the first instance creates the bridge, and never cleared. The flag and the calls that
// change the bridge's owner go under this one lock, as the kit may run instances on several threads.
std::mutex archiveLock;
kBool archiveStarted = kFALSE;

kBool ArchiveStarted()
{
    std::lock_guard<std::mutex> guard(archiveLock);
    return archiveStarted;
}
} // namespace

kBool Archive_StartBridge(TbxTool tool)
{
    std::lock_guard<std::mutex> guard(archiveLock);
    if (archiveStarted)
        return kFALSE;
    archiveStarted = kTRUE;
    // The new bridge starts from its own defaults: the tool's configuration waits for the next start, frame
    // or stop.
    ArchiveClass* obj = kCast(Archive, tool);
    memset(&obj->postedCfg, 0, sizeof(obj->postedCfg));
    RoBridge_CfgDefault(&obj->postedCfg);
    obj->cfgWaiting = kTRUE;
    obj->heldUntil = 0;
    // The bridge lives as long as the process and its threads use the assembly's types (the upload
    // command above all), so the bridge holds a reference to the assembly that the kit cannot give back.
    kObject_Share(xxAxTools_TbxArchive_assembly);
    RoBridge_Main(tool);
    return kTRUE;
}

kStatus Archive_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    ArchiveClass* obj = kCast(Archive, tool);
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0, sizeof(ArchiveClass) - sizeof(TbxToolClass));
    RoBridge_CfgDefault(&obj->cfg);
    kCheck(kLock_Construct(&obj->lock, alloc));

    std::lock_guard<std::mutex> guard(archiveLock);
    if (archiveStarted)
        RoBridge_Reconnect(tool);
    return kOK;
}

kStatus Archive_VRelease(TbxTool tool)
{
    ArchiveClass* obj = kCast(Archive, tool);
    // A held configuration is not posted any more: the bridge is about to lose its owner. The timer goes
    // first; its destruction waits for a callback under way, which takes the instance's lock.
    {
        ArchiveLocked locked(tool);
        obj->cfgWaiting = kFALSE;
    }
    kObject_Destroy(obj->heldTimer);
    obj->heldTimer = kNULL;
    {
        std::lock_guard<std::mutex> guard(archiveLock);
        RoBridge_Disconnect(tool);
    }
    kObject_Destroy(obj->lock);
    obj->lock = kNULL;
    return TbxTool_VRelease(tool);
}

kStatus Archive_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    if (!tool || !config)
        return kERROR_PARAMETER;
    return TbxParam_SetInt(TbxParams_Find(TbxToolCfg_Parameters(config), "toolVersion"), ARCHIVE_TOOL_VERSION);
}

kStatus Archive_VStart(TbxTool tool)
{
    ArchiveClass* obj = kCast(Archive, tool);
    ArchiveLocked locked(tool);
    Archive_StartBridge(tool);
    Archive_PostWaitingConfig(tool);
    obj->inputPresent = kTRUE;
    return kOK;
}

kStatus Archive_VStop(TbxTool tool)
{
    ArchiveClass* obj = kCast(Archive, tool);
    ArchiveLocked locked(tool);
    if (!ArchiveStarted())
        return kOK;

    Archive_PostWaitingConfig(tool);
    RoBridge* bridge = RoBridge_Bridge(tool);
    RoBridge_QueueJobUpdate(bridge);
    if (obj->enableOutputsOnStop)
    {
        RoBridge_QueueOutputsUpdate(bridge, &obj->cfg);
        obj->enableOutputsOnStop = kFALSE;
    }
    return kOK;
}

kStatus Archive_OutputValue(TbxToolCfg config, kSize index, TbxToolOutput output, k64f value)
{
    RvMeasureMsg message = kNULL;

    if (!TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, index)))
        return kOK;
    kCheck(TbxToolOutput_InitMeasurementAt(output, index, &message));
    if (!message)
        return kOK;
    kCheck(RvMeasureMsg_SetValue(message, value));
    return RvMeasureMsg_SetStatus(message, 0);
}

// Publishes the owner's dashboard; a non-owner gets no dashboard and publishes nothing. A failure ends
// the frame's values there, and the frame still succeeds. A waiting configuration whose window has
// passed is posted first.
kStatus Archive_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    (void)input;
    {
        ArchiveLocked locked(tool);
        Archive_PostWaitingConfig(tool);
    }
    TbxToolCfg config = TbxTool_Config(tool);
    RoBridgeDashboard dashboard;

    memset(&dashboard, 0, sizeof(dashboard));
    if (!kSuccess(RoBridge_CopyDashboard(RoBridge_Bridge(tool), &dashboard)))
        return kOK;

    kSize index = 0;
    kStatus status = kOK;
#define xArchivePublish(NAME, LABEL, VALUE, TYPE)                                                               \
    if (kSuccess(status))                                                                                       \
        status = Archive_OutputValue(config, index++, output, (k64f)(TYPE)dashboard.VALUE);
    ARCHIVE_OUTPUTS(xArchivePublish)
#undef xArchivePublish
    return kOK;
}
