/*
 * RoReceiver: one of a sensor's two TCP streams (data or health), received on a thread of its own.
 *
 * The receiver owns a TCP client connected to the sensor, one data serializer (RoSerializer) that reads
 * the whole connection, and a thread that waits in slices of 100 ms until bytes can be read and then
 * calls the message handler. The handler reads exactly one data set through the reader and passes it
 * on; the receiver never looks at the bytes itself.
 *
 * A handler failure (any status but kOK, kERROR_TIMEOUT included) or a failing wait ends the thread.
 * The receiver then stays open and silent, and IsOpen stays true, until its owner closes, reopens or
 * destroys it. While a read blocks inside the handler, the TCP client asks the cancel query: it
 * answers kERROR_ABORT once the receiver closes, else the owner's query (kOK without one).
 *
 * The owner calls construction, the setters, Open, Close and destruction from one thread at a time,
 * never from the receiver's own thread: Close waits for that thread to end, so on the receiver's thread
 * it (and Open, and destruction, which close first) fails with kERROR_STATE and changes nothing.
 */
#ifndef RO_RER_INTERNAL_RO_RECEIVER_H
#define RO_RER_INTERNAL_RO_RECEIVER_H

#include <Basis/Io/kNetwork.h>
#include <Basis/Io/kSerializer.h>
#include <Basis/Io/kTcpClient.h>
#include <Basis/Threads/kAtomic.h>
#include <Basis/Threads/kThread.h>
#include <RoRer/RoClass.h>

kBeginHeader()

typedef kObject RoReceiver;

/* Reads one data set from the reader and passes it on; anything but kOK ends the receive thread. */
typedef kStatus (*RoReceiverMessageFx)(kPointer context, RoReceiver receiver, kSerializer reader);

typedef struct RoReceiverClass
{
    kObjectClass base;
    kAtomic32s quit;             /* 1 once the receiver closes: read by the thread and the cancel query */
    kThread thread;              /* null while closed */
    kTcpClient client;           /* non-null exactly while open */
    kSerializer reader;          /* RoSerializer over client; null while closed */
    kCallbackFx onCancel;        /* the owner's cancel query, or null */
    kPointer onCancelContext;
    RoReceiverMessageFx onMessage;
    kPointer onMessageContext;
    kSSize socketBufferSize;     /* -1: the platform's default */
    kSSize clientBufferSize;     /* -1: the platform's default */
} RoReceiverClass;

RO_DECLARE_CLASS(RoReceiver, kObject)

/* A closed receiver without handlers; a null allocator means the application's. */
kStatus RoReceiver_Construct(RoReceiver* receiver, kAlloc allocator);
kStatus RoReceiver_Init(RoReceiver receiver, kType type, kAlloc allocator);
/* Closes, then releases the object; a failing close is returned and the object kept. */
kStatus RoReceiver_VRelease(RoReceiver receiver);

/* Setters: kERROR_STATE while open, nothing changed. Sizes of 0 or less leave that size as it was. */
kStatus RoReceiver_SetBuffers(RoReceiver receiver, kSSize socketSize, kSSize clientSize);
kStatus RoReceiver_SetCancelHandler(RoReceiver receiver, kCallbackFx function, kPointer context);
kStatus RoReceiver_SetMessageHandler(RoReceiver receiver, RoReceiverMessageFx function, kPointer context);

/* Closes, then connects (1 s) and starts the thread. kERROR_STATE without a message handler, nothing
   connected; any other failure is the failing step's status, with the receiver closed. */
kStatus RoReceiver_Open(RoReceiver receiver, kIpAddress address, k32u port);
/* Stops the thread, then destroys the reader and the client. Closing a closed receiver succeeds. */
kStatus RoReceiver_Close(RoReceiver receiver);
kBool RoReceiver_IsOpen(RoReceiver receiver);
/* Whether the caller runs on the receive thread (inside the message handler): an owner checks it before
   it closes or destroys the receiver, which that thread cannot do. False for a null receiver. */
kBool RoReceiver_IsReceiveThread(RoReceiver receiver);

/* The query the receiver installs on its TCP client, and the receive thread's body. */
kStatus RoReceiver_CancelHandler(RoReceiver receiver, kPointer sender, kPointer args);
kStatus RoReceiver_ThreadEntry(RoReceiver receiver);

kEndHeader()

#endif
