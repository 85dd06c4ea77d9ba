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

/* The visible password field shows this while a password is stored. */
#define ARCHIVE_PASSWORD_MASK "********"
/* Configuration updates closer than this to the one before (microseconds) are not posted. */
#define ARCHIVE_UPDATE_DROP_WINDOW 999999
/* toolVersion of every configuration the tool made or updated. */
#define ARCHIVE_TOOL_VERSION 1

typedef struct ArchiveClass
{
    TbxToolClass base;
    kBool inputPresent;        /* started since the last posting */
    k64u lastUpdate;           /* kTimer_Now of the last update that reached the posting step, or of the last
                                  posting of a dropped update; 0 before */
    kBool enableOutputsOnStop; /* the next stop asks the bridge to enable the sensor's outputs */
    RoBridgeCfg cfg;           /* the bridge configuration built from the parameters */
    kBool cfgWaiting;          /* cfg was not posted: dropped by the window, or the first update's, which only
                                  created the bridge */
    RoBridgeCfg postedCfg;     /* the configuration posted last */
    kText64 unstoredPassword;  /* a typed password that could not be stored protected: used until release */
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

/* Posts the configuration to the tool's bridge (nothing without one), with a job refresh unless the
   tool was started since the posting before. */
void Archive_PostConfig(TbxTool tool);
/* A configuration that was not posted (dropped by the window, or held when the bridge was created) is
   posted once the drop window after the last update has passed, unless the bridge has it already; the
   start, each frame and the stop call this. */
void Archive_PostWaitingConfig(TbxTool tool);

#endif
