/*
 * The archive tool: its parameters configure the process-wide bridge, which connects to a sensor and
 * uploads what each frame's rules select; once per frame the tool publishes twelve of the bridge's
 * dashboard values. The first instance configured or started creates the bridge and owns it; only the
 * owner's parameters reach the bridge and only the owner publishes values.
 */
#ifndef ARCHIVE_H
#define ARCHIVE_H

#include <RoBridge/RoBridgeDef.h>
#include <RoPlugin/ToolClass.h>
#include <Basis/Threads/kLock.h>
#include <Basis/Threads/kPeriodic.h>

/* The visible password field shows this while a password is stored. */
#define ARCHIVE_PASSWORD_MASK "********"
/* Configuration updates closer than this to the one before (microseconds) are not posted. */
#define ARCHIVE_UPDATE_DROP_WINDOW 999999
/* toolVersion of every configuration the tool made or updated. */
#define ARCHIVE_TOOL_VERSION 1

/* The fields after `base` are guarded by `lock`: the kit's calls and the held-configuration timer take
   turns on them. */
typedef struct ArchiveClass
{
    TbxToolClass base;
    kBool inputPresent;        /* started since the last posting */
    k64u lastUpdate;           /* kTimer_Now of the last update that reached the posting step, or of the last
                                  posting of a held configuration; 0 before */
    kBool enableOutputsOnStop; /* the next stop asks the bridge to enable the sensor's outputs */
    RoBridgeCfg cfg;           /* the bridge configuration built from the parameters */
    kBool cfgWaiting;          /* cfg was not posted: held by the window, or the first update's, which only
                                  created the bridge */
    RoBridgeCfg postedCfg;     /* the configuration posted last */
    kText64 unstoredPassword;  /* a typed password that could not be stored protected: used until release */
    k64u heldUntil;            /* kTimer_Now from which a waiting cfg is posted: the end of the window that
                                  held it; 0 for the first update's (at the next start, frame or stop) */
    kLock lock;                /* the instance's lock (recursive) */
    kPeriodic heldTimer;       /* posts a held cfg when its window ends; made at the first held update */
} ArchiveClass;

RoDeclareToolClass(Archive)

kBeginHeader()

kStatus Archive_VRelease(TbxTool tool);
kStatus Archive_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus Archive_VDescribe(TbxToolInfo info);
kStatus Archive_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus Archive_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus Archive_VStart(TbxTool tool);
kStatus Archive_VStop(TbxTool tool);
kStatus Archive_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

/* Writes one value with status 0 (valid) and no decision; nothing for a disabled measurement. */
kStatus Archive_OutputValue(TbxToolCfg config, kSize index, TbxToolOutput output, k64f value);

kEndHeader()

/* Creates the bridge and makes the tool its owner the first time it is called in the process; afterwards
   it does nothing and returns 0. The flag and the bridge's owner change under one lock. */
kBool Archive_StartBridge(TbxTool tool);

/* The functions below are called with the instance's lock held (ArchiveLocked). */

/* Posts the configuration to the tool's bridge (nothing without one), with a job refresh unless the
   tool was started since the posting before. */
void Archive_PostConfig(TbxTool tool);
/* A configuration that was not posted (held by the window, or the first update's, which created the
   bridge) is posted once heldUntil has come, unless the bridge has it already. The posting moves the
   window as an update does. The held-configuration timer, the start, each frame and the stop call this. */
void Archive_PostWaitingConfig(TbxTool tool);
/* The posting step of every update: the first update of the process creates the bridge; a later one is
   posted, or held when it follows the update before it within the drop window. */
void Archive_PostUpdate(TbxTool tool);
/* Holds cfg until `until` (kTimer_Now): the instance's timer is (re)armed to post it then. Without a timer
   (none could be made) the start, frames and stop still post it. */
void Archive_HoldConfig(TbxTool tool, k64u until);

/* Holds the instance's lock for its scope. */
class ArchiveLocked
{
public:
    explicit ArchiveLocked(TbxTool tool);
    ~ArchiveLocked();
    ArchiveLocked(const ArchiveLocked&) = delete;
    ArchiveLocked& operator=(const ArchiveLocked&) = delete;

private:
    kLock lock;
};

#endif
