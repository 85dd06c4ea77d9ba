/*
 * The bridge behind the archive tool: one per process, created by its first owner. It holds the live
 * configuration and the dashboard, owns the sensor and upload services, and runs a command thread that
 * applies the configuration, job and output commands the tool posts, keeps the sensor and the server
 * connected and refreshes the dashboard once a second. Frames arrive through onData (RoBridgeFrame.h).
 */
#ifndef RO_BRIDGE_CORE_H
#define RO_BRIDGE_CORE_H

#include <RoBridge/RoBridge.h>

/* Ownership, called by the archive tool's instances. Main makes the first caller the owner and creates
   the bridge; Bridge gives the bridge to its owner only; Disconnect (by the owner) stops uploads and
   clears the owner; Reconnect makes the caller the owner when there is none. */
void RoBridge_Main(kPointer tool);
RoBridge* RoBridge_Bridge(kPointer tool);
void RoBridge_Reconnect(kPointer tool);
void RoBridge_Disconnect(kPointer tool);
/* Test seam: destroys the process-wide bridge and clears its owner. */
void xRoBridge_MainReset();

/* Posting to the command thread, by value; kOK at once for a null bridge, else the queue's status. */
kStatus RoBridge_QueueCfgUpdate(RoBridge* bridge, const RoBridgeCfg* cfg);
kStatus RoBridge_QueueJobUpdate(RoBridge* bridge);
kStatus RoBridge_QueueOutputsUpdate(RoBridge* bridge, const RoBridgeCfg* cfg);
kStatus RoBridge_WriteSensorCommand(RoBridge* bridge, const RoBridgeSensorCommandWrite* command);

/* The dashboard with the upload service's success and failure counts. */
kStatus RoBridge_CopyDashboard(RoBridge* bridge, RoBridgeDashboard* dashboard);
/* Zeroes the counters and the first four process times. */
kStatus RoBridge_ResetDashboardHistory(RoBridge* bridge);
/* Resident and virtual memory, current and peak: all 0. */
void RoBridge_GetMemoryUsage(k64u* currentResident, k64u* peakResident, k64u* currentVirtual, k64u* peakVirtual);

/* Builds the bridge, its services, queues and command thread; on failure nothing is left and the handle
   is null. The allocator (null: the application's) serves the record, the lock, the queues and the thread. */
kStatus RoBridge_Construct(RoBridge** bridge);
kStatus xRoBridge_ConstructWith(RoBridge** bridge, kAlloc allocator);
/* Ends the command thread and releases everything that exists; a null bridge is kOK. */
kStatus RoBridge_Destroy(RoBridge* bridge);

/* What the command thread applies; each takes the bridge lock. A null bridge gives kERROR. */
kStatus RoBridge_ProcessUpdateCfg(RoBridge* bridge, const RoBridgeCfg* cfg, kBool detectChange);
kStatus RoBridge_ProcessUpdateJob(RoBridge* bridge);
kStatus RoBridge_ProcessUpdateOutputs(RoBridge* bridge);
kStatus RoBridge_ProcessWriteSensorCommand(RoBridge* bridge, const RoBridgeSensorCommandWrite* command);
kStatus RoBridge_ProcessWriteSensorReturnStatus(RoBridge* bridge, kStatus status);

/* The command thread: commands, housekeeping once a second, and the connection watchdog. */
kStatus RoBridge_MsgProcessingThreadEntry(kPointer bridge);

#endif
