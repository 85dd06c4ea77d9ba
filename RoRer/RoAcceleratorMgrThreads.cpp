// The accelerator manager's threads: start and stop, the worker's loop with its 5 s monitor, the event
// thread and the callback thread.
#include <RoRer/RoAcceleratorMgr.h>

#include <RoRer/Internal/RoLockScope.h>

namespace
{
// The worker and the callback thread both leave their loops on ACCELERATOR_MGR_NO_CMD, so this
// message serves either queue.
kStatus QueueEnd(kMsgQueue queue)
{
    RoAcceleratorMgrWorkerMsg end = {};
    end.command = ACCELERATOR_MGR_NO_CMD;
    return kMsgQueue_Add(queue, &end);
}

// A thread that does not end in time gives an error instead of blocking the caller for good.
kStatus Join(kThread thread)
{
    return kThread_Join(thread, RO_ACCELERATOR_MGR_JOIN_TIMEOUT, kNULL);
}

kStatus Dispatch(RoAcceleratorMgr manager, const RoAcceleratorMgrWorkerMsg& message)
{
    switch (message.command)
    {
    case ACCELERATOR_MGR_STOP:
        return RoAcceleratorMgr_WorkerStopAcceleration(manager, &message);
    case ACCELERATOR_MGR_EVENT:
        return RoAcceleratorMgr_WorkerHandleEvent(manager, &message);
    // What RoAcceleratorMgr_ShouldBeAccelerated accepts goes to one handler, which itself tells a
    // restart from the other starts. Other commands are ignored.
    default:
        return RoAcceleratorMgr_ShouldBeAccelerated(message.command)
                   ? RoAcceleratorMgr_WorkerStartAcceleration(manager, &message)
                   : kOK;
    }
}

// The update event a code gives the handler, or RO_ACCELERATOR_NO_UPDATE.
RoAcceleratorMgrAccelEvents UpdateOf(RoAcceleratorEventType event)
{
    switch (event)
    {
// Expands to one case per row of the event table, so a new row needs no change here, and two rows
// with the same code do not compile.
#define xRO_UPDATE(NAME, CODE, TEXT, STATUS, UPDATE)                                                             \
    case CODE:                                                                                                   \
        return UPDATE;
        RO_ACCELERATOR_EVENTS(xRO_UPDATE)
#undef xRO_UPDATE
    default:
        return RO_ACCELERATOR_NO_UPDATE;
    }
}

// Under the callback lock, so that the handler is never replaced during a call.
void CallHandler(RoAcceleratorMgrClass* obj, const RoAcceleratorMgrWorkerMsg& message)
{
    // The lock stays held while the handler runs. A handler must not call RoAcceleratorMgr_Stop,
    // which would wait for the very thread the handler is on.
    RoLockScope scope(obj->updateCallback.lock);
    const kCallback handler = obj->updateCallback.onAccelUpdate;

    if (!kSuccess(scope.Status()) || !handler.function)
        return;
    kLogf("RoAcceleratorMgr_CallbackThread: event %#x", message.data.eventData.event);

    RoAcceleratorMgrAccelUpdate update = {message.sensorId, UpdateOf(message.data.eventData.event)};
    if (update.accelEvent != RO_ACCELERATOR_NO_UPDATE)
        handler.function(handler.receiver, obj, &update);
}
} // namespace

kStatus RoAcceleratorMgr_Start(RoAcceleratorMgr manager)
{
    kObj(RoAcceleratorMgr, manager);
    RoAcceleratorMgrThreadBlock* threads = &obj->threads;

    if (!obj->system)
        return kERROR_STATE;
    // A second start while running changes nothing and succeeds.
    if (obj->isRunning)
        return kOK;
    kCheck(kThread_Start(threads->workerThread, RoAcceleratorMgr_WorkerThread, manager));
    kCheck(kThread_Start(threads->eventThread, RoAcceleratorMgr_EventThread, manager));
    kCheck(kThread_Start(threads->callbackThread, RoAcceleratorMgr_CallbackThread, manager));
    // Set last, since this flag lets the clients' requests through.
    obj->isRunning = kTRUE;
    return kOK;
}

// The order follows who feeds whom: the event thread adds to the worker's queue, so it is joined
// before the worker gets its end message.
kStatus RoAcceleratorMgr_Stop(RoAcceleratorMgr manager)
{
    kObj(RoAcceleratorMgr, manager);
    RoAcceleratorMgrThreadBlock* threads = &obj->threads;

    if (!obj->isRunning)
        return kOK;
    // With the callback thread joined first, no handler is called during the rest of the stop.
    kCheck(QueueEnd(threads->callbackQueue));
    kCheck(Join(threads->callbackThread));
    kCheck(RoAcceleratorMgr_StopEventThread(manager));
    kCheck(Join(threads->eventThread));
    kCheck(QueueEnd(threads->workerQueue));
    kCheck(Join(threads->workerThread));
    obj->isRunning = kFALSE;
    // Drops what was queued behind the end message, so that a later start does not run it.
    return kMsgQueue_Clear(threads->workerQueue);
}

// One thread runs both the commands and the monitor, so the two cannot work on an entry at the
// same time.
kStatus RoAcceleratorMgr_WorkerThread(kPointer manager)
{
    kObj(RoAcceleratorMgr, manager);
    k64u nextCheck = kTimer_Now() + RO_ACCELERATOR_MGR_MONITOR_PERIOD;

    for (;;)
    {
        k64u now = kTimer_Now();
        RoAcceleratorMgrWorkerMsg message = {};

        // Waits no longer than until the next check. The comparison guards the unsigned
        // subtraction: with now already past nextCheck it would wrap to a huge wait, so 0 is
        // passed instead.
        if (kSuccess(kMsgQueue_Remove(obj->threads.workerQueue, &message, nextCheck > now ? nextCheck - now : 0)))
        {
            kLogf("%s: processing command <%s> for sensor %u", __func__,
                  RoAcceleratorMgr_GetCommandName(message.command), message.sensorId);
            if (message.command == ACCELERATOR_MGR_NO_CMD)
                return kOK;
            Dispatch(manager, message);
        }

        now = kTimer_Now();
        // Reached after a message as well as after a timeout, so a busy queue cannot keep the
        // monitor from its turn. The slack accepts a wait that ended slightly early.
        if (now + RO_ACCELERATOR_MGR_MONITOR_SLACK >= nextCheck)
        {
            kStatus status = RoAcceleratorMgr_CheckSensorAcceleration(manager);
            if (!kSuccess(status))
                kLogf("%s: error %d checking sensor acceleration", __func__, status);
            // Counted from the end of the check, so a slow check is not followed at once by the
            // next.
            nextCheck = kTimer_Now() + RO_ACCELERATOR_MGR_MONITOR_PERIOD;
        }
    }
}

// Passes events on without touching the entries, which belong to the worker. A failed receive,
// such as a datagram of the wrong size, is skipped; the loop ends at the stop event alone.
kStatus RoAcceleratorMgr_EventThread(kPointer manager)
{
    kObj(RoAcceleratorMgr, manager);

    for (;;)
    {
        RoAcceleratorMgrWorkerMsg message = {};

        if (!kSuccess(RoAcceleratorMgr_ReceiveEvent(manager, &message)))
            continue;
        if (RoAcceleratorMgr_IsStopEvent(manager, &message))
            return kOK;
        kMsgQueue_Add(obj->threads.workerQueue, &message);
    }
}

// Handlers run on a thread of their own, so a slow one delays later updates but not the worker.
kStatus RoAcceleratorMgr_CallbackThread(kPointer manager)
{
    kObj(RoAcceleratorMgr, manager);

    for (;;)
    {
        RoAcceleratorMgrWorkerMsg message = {};

        kCheck(kMsgQueue_Remove(obj->threads.callbackQueue, &message, kINFINITE));
        if (message.command == ACCELERATOR_MGR_NO_CMD)
            return kOK;
        if (message.command == ACCELERATOR_MGR_EVENT)
            CallHandler(obj, message);
    }
}
