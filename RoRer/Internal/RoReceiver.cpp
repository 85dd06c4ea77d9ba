// The stream receiver: its object, opening and closing, the cancel query and the receive thread.
#include <RoRer/Internal/RoReceiver.h>
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/RoSerializer.h>

// Keeps one TCP connection and hands its incoming data to a message handler on a dedicated thread.
// Handlers and buffer sizes are set while closed; opening builds client, reader and thread in that
// order, and closing raises the quit flag and destroys them in reverse. That flag is shared by the
// closing thread, the receive loop and the cancel query given to the client.
kType xxRoReceiver_type = kNULL;

namespace
{
constexpr k64u connectTimeout = 1000000;
// Bounds one wait of the receive loop, and so how long an idle thread goes without looking at the
// quit flag.
constexpr k64u waitSlice = 100000;

RoReceiverClass* ReceiverOf(RoReceiver receiver)
{
    return kCast(RoReceiver, receiver);
}

kBool QuitRequested(RoReceiverClass* obj)
{
    return kAtomic32s_Get(&obj->quit) != 0;
}

// The steps of opening after the handler check: connection, reader and thread. The caller closes the
// receiver when one fails.
kStatus Start(RoReceiver receiver, RoReceiverClass* obj, kIpAddress address, k32u port)
{
    kAlloc alloc = kObject_Alloc(receiver);

    // Each object goes straight into its field, so that after a later failure Close finds it there
    // and destroys it.
    kCheck(kTcpClient_Construct(&obj->client, kIP_VERSION_4, alloc));
    kCheck(kTcpClient_SetCancelHandler(obj->client, (kCallbackFx)RoReceiver_CancelHandler, receiver));
    kCheck(kTcpClient_SetReadBuffers(obj->client, obj->socketBufferSize, obj->clientBufferSize));
    kCheck(kTcpClient_Connect(obj->client, address, port, connectTimeout));
    kCheck(kSerializer_Construct(&obj->reader, obj->client, kTypeOf(RoSerializer), alloc));
    kCheck(kThread_Construct(&obj->thread, alloc));
    // Started last, because the loop uses the client and the reader without checking them.
    return kThread_Start(obj->thread, (kThreadFx)RoReceiver_ThreadEntry, receiver);
}
} // namespace

kStatus xxRoReceiver_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoReceiver_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoReceiver_type, name, xxRoReceiver_Base(), xxRoReceiver_BaseName(),
                             sizeof(RoReceiverClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoReceiver_Construct(RoReceiver* receiver, kAlloc allocator)
{
    return RoMsgPattern::Construct(receiver, kTypeOf(RoReceiver), RoReceiver_Init, allocator);
}

kStatus RoReceiver_Init(RoReceiver receiver, kType type, kAlloc allocator)
{
    RoReceiverClass* obj = xRoReceiver_CastRaw(receiver);

    kCheck(kObject_Init(receiver, type, allocator));
    kAtomic32s_Init(&obj->quit, 0);
    // Null marks the closed state: IsOpen tests the client, and Close runs over these three even
    // if the receiver was never opened.
    obj->thread = kNULL;
    obj->client = kNULL;
    obj->reader = kNULL;
    obj->onCancel = kNULL;
    obj->onCancelContext = kNULL;
    obj->onMessage = kNULL;
    obj->onMessageContext = kNULL;
    obj->socketBufferSize = -1;
    obj->clientBufferSize = -1;
    return kOK;
}

kStatus RoReceiver_VRelease(RoReceiver receiver)
{
    // On the receive thread Close fails, and the base release is then not reached.
    kCheck(RoReceiver_Close(receiver));
    return kObject_VRelease(receiver);
}

kStatus RoReceiver_SetBuffers(RoReceiver receiver, kSSize socketSize, kSSize clientSize)
{
    RoReceiverClass* obj = ReceiverOf(receiver);

    if (RoReceiver_IsOpen(receiver))
        return kERROR_STATE;
    // A size of zero or less keeps the earlier value: (65536, 0) changes the socket size alone.
    if (socketSize > 0)
        obj->socketBufferSize = socketSize;
    if (clientSize > 0)
        obj->clientBufferSize = clientSize;
    return kOK;
}

kStatus RoReceiver_SetCancelHandler(RoReceiver receiver, kCallbackFx function, kPointer context)
{
    RoReceiverClass* obj = ReceiverOf(receiver);

    // The receive thread reads function and context without a lock, so the pair may change only
    // while no thread runs.
    if (RoReceiver_IsOpen(receiver))
        return kERROR_STATE;
    obj->onCancel = function;
    obj->onCancelContext = context;
    return kOK;
}

kStatus RoReceiver_SetMessageHandler(RoReceiver receiver, RoReceiverMessageFx function, kPointer context)
{
    RoReceiverClass* obj = ReceiverOf(receiver);

    if (RoReceiver_IsOpen(receiver))
        return kERROR_STATE;
    obj->onMessage = function;
    obj->onMessageContext = context;
    return kOK;
}

kStatus RoReceiver_Open(RoReceiver receiver, kIpAddress address, k32u port)
{
    RoReceiverClass* obj = ReceiverOf(receiver);

    // An open receiver loses its present connection here, even if the new opening then fails.
    kCheck(RoReceiver_Close(receiver));
    if (!obj->onMessage)
        return kERROR_STATE;

    // Close has just set the flag to 1; left so, the cancel query would answer kERROR_ABORT and
    // the loop would end at once.
    kAtomic32s_Exchange(&obj->quit, 0);

    kStatus status = Start(receiver, obj, address, port);
    if (!kSuccess(status))
        RoReceiver_Close(receiver);
    return status;
}

kStatus RoReceiver_Close(RoReceiver receiver)
{
    RoReceiverClass* obj = ReceiverOf(receiver);

    // Joining the receive thread from itself would never return.
    if (RoReceiver_IsReceiveThread(receiver))
        return kERROR_STATE;

    // The flag must go up before the thread is joined, or a loop that keeps timing out would not
    // end.
    kAtomic32s_Exchange(&obj->quit, 1);
    kCheck(kDestroyRef(&obj->thread));
    kCheck(kDestroyRef(&obj->reader));
    return kDestroyRef(&obj->client);
}

kBool RoReceiver_IsOpen(RoReceiver receiver)
{
    // Stays true after the receive thread has ended by itself, until Close is called.
    return ReceiverOf(receiver)->client ? kTRUE : kFALSE;
}

kBool RoReceiver_IsReceiveThread(RoReceiver receiver)
{
    if (!receiver)
        return kFALSE;

    RoReceiverClass* obj = ReceiverOf(receiver);

    return (obj->thread && kThread_IsSelf(obj->thread)) ? kTRUE : kFALSE;
}

kStatus RoReceiver_CancelHandler(RoReceiver receiver, kPointer, kPointer)
{
    RoReceiverClass* obj = ReceiverOf(receiver);

    // Quitting comes before the caller's handler, which therefore cannot hold up a close by
    // answering kOK.
    if (QuitRequested(obj))
        return kERROR_ABORT;
    if (!obj->onCancel)
        return kOK;
    return obj->onCancel(obj->onCancelContext, receiver, kNULL);
}

kStatus RoReceiver_ThreadEntry(RoReceiver receiver)
{
    RoReceiverClass* obj = ReceiverOf(receiver);

    while (!QuitRequested(obj))
    {
        kStatus status = kTcpClient_Wait(obj->client, waitSlice);

        // A time-out only means that nothing arrived in this slice; the loop goes back to the
        // flag.
        if (status == kERROR_TIMEOUT)
            continue;
        kCheck(status);
        // The handler reads from the reader on this thread; a failing status from it ends the
        // loop.
        kCheck(obj->onMessage(obj->onMessageContext, receiver, obj->reader));
    }
    return kOK;
}
