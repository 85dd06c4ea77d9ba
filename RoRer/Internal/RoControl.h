/*
 * RoControl: the client of a sensor's command protocol. It keeps two TCP channels to the sensor:
 *   - the control channel (3190 unless set): every command of the command set, framed as
 *     u32 size (counting itself), u16 command id, arguments; replies u32 size, u16 id, s32 status,
 *     results (only when the status is 1);
 *   - the upgrade channel (3192 unless set): the upgrade service's two commands, framed as u64 size,
 *     u64 id, arguments; replies u64 size, u64 id, u64 status (its low 32 bits), results.
 * Everything on the wire is little-endian.
 *
 * Opening connects the control channel and asks the sensor for its protocol version: the legacy
 * probe first (a 40-byte answer is a sensor of the legacy protocol and carries its version), else the
 * command GetProtocolVersion. A client is compatible when the sensor's major version is the SDK's.
 *
 * One command: RoControl_BeginCommand (its id and time-out), the arguments written through the
 * channel's serializer, RoControl_SendAndReceive, the results read through the serializer,
 * RoControl_EndResponse. The time-out bounds every blocking step of the exchange; waits run in slices
 * of at most 100 ms, between which the cancel query is asked.
 *
 * The channel stays in step with the sensor's frames: every reply whose header was read is consumed to
 * its declared end, whatever ends the exchange (another id, a failing status, results that do not
 * read). When that cannot be done (the connection broke, the time-out ran out inside a reply, a reply
 * declared shorter than its header) the channel is closed, and its commands answer kERROR_STATE until
 * the client is opened again. A reply still pending when the next command begins (after a time-out, a
 * two-phase Begin or ClearLog) is read first, under the new command's time-out; when it does not come
 * in that time either the channel is closed.
 *
 * A client is used by one thread at a time; only a chunked-data stream thread reads the control
 * channel beside it, while no other command is sent.
 */
#ifndef RO_RER_INTERNAL_RO_CONTROL_H
#define RO_RER_INTERNAL_RO_CONTROL_H

#include <Basis/Io/kNetwork.h>
#include <Basis/Io/kSerializer.h>
#include <Basis/Io/kTcpClient.h>
#include <Basis/Threads/kAtomic.h>
#include <Basis/Threads/kThread.h>
#include <Basis/Threads/kTimer.h>
#include <RoRer/RoClass.h>

kBeginHeader()

typedef kObject RoControl;

#define RO_CONTROL_DEFAULT_CONTROL_PORT ((k32u)3190)
#define RO_CONTROL_DEFAULT_UPGRADE_PORT ((k32u)3192)

/* One TCP channel of the client. client, serializer and timer are null while the channel is not
   initialised. */
typedef struct RoControlChannel
{
    RoControl parent;
    k32u port;
    kBool isConnected;
    kBool busy;        /* a command was sent on this channel and its reply header is not read yet */
    k16u commandId;    /* the command last begun here; its reply must carry it */
    kTcpClient client;
    kSerializer serializer;
    kTimer timer;      /* the time-out of the command in progress */
} RoControlChannel;

typedef struct RoControlClass
{
    kObjectClass base;
    kCallback onCancel;       /* the owner's cancel query; none until set */
    kVersion protocolVersion; /* as the sensor reported it at the last opening; 0 before */
    kBool isCompatible;
    kIpAddress remoteAddress;
    RoControlChannel channels[2];
    RoControlChannel* control;  /* channels[0] */
    RoControlChannel* upgrade;  /* channels[1] */
    kThread streamThread;       /* a running chunked-data stream; null when none */
    kAtomic32s streamIsCancelled;
} RoControlClass;

RO_DECLARE_CLASS(RoControl, kObject)

/* A client with no channel open, ports 3190 and 3192, the any-address; null allocator: the
   application's. */
kStatus RoControl_Construct(RoControl* control, kAlloc allocator);
kStatus RoControl_Init(RoControl control, kType type, kAlloc alloc);
/* Stops a running stream, closes both channels, then releases the object. */
kStatus RoControl_VRelease(RoControl control);

/* Address and ports take effect at the next connect of a channel. */
kStatus RoControl_SetRemoteAddress(RoControl control, kIpAddress address);
kStatus RoControl_SetControlPort(RoControl control, k32u port);
k32u RoControl_ControlPort(RoControl control);
kStatus RoControl_SetUpgradePort(RoControl control, k32u port);
k32u RoControl_UpgradePort(RoControl control);
/* The owner's cancel query, asked at least every 100 ms while a command waits: function(receiver,
   client, null) gives 1 to go on, anything else ends the wait with that status. */
kStatus RoControl_SetCancelHandler(RoControl control, kCallbackFx function, kPointer receiver);

/* Closes the client, then connects the control channel and detects the protocol version. On failure
   the client is closed and the version and compatibility keep their earlier values. */
kStatus RoControl_Open(RoControl control, kIpAddress address, k32u controlPort, k32u upgradePort);
/* Stops a running stream, then closes both channels. Closing a closed client does nothing. */
kStatus RoControl_Close(RoControl control);
kBool RoControl_IsConnected(RoControl control);
kVersion RoControl_ProtocolVersion(RoControl control);
kBool RoControl_IsCompatible(RoControl control);

/* Steps of a command. BeginCommand answers kERROR_STATE, sending nothing, on a channel that is not
   open. */
kStatus RoControl_BeginCommand(RoControl control, RoControlChannel* channel, k16u commandId, k64u timeout);
kStatus RoControl_Send(RoControl control, RoControlChannel* channel);
/* Reads the reply header: kERROR for another id, the reply's status when it is not 1 (the reply then
   consumed); on success the results can be read up to the reply's end. */
kStatus RoControl_Receive(RoControl control, RoControlChannel* channel);
kStatus RoControl_SendAndReceive(RoControl control, RoControlChannel* channel);
/* Skips whatever of the reply was not read. */
kStatus RoControl_EndResponse(RoControl control, RoControlChannel* channel);
kStatus RoControl_BeginLegacyCommand(RoControl control, RoControlChannel* channel, k16u commandId, k64u timeout);
kStatus RoControl_LegacyReceive(RoControl control, RoControlChannel* channel);
kStatus RoControl_LegacySendAndReceive(RoControl control, RoControlChannel* channel);

/* Internal steps. */
kStatus RoControl_InitChannel(RoControl control, RoControlChannel* channel);
kStatus RoControl_ConnectChannel(RoControl control, RoControlChannel* channel);
kStatus RoControl_DetectProtocolVersion(RoControl control, kVersion* version);
kStatus RoControl_Wait(RoControl control, RoControlChannel* channel);
/* Asked by a channel's TCP client while it blocks: kERROR_ABORT while a stream stop is requested,
   kERROR_TIMEOUT once the command's time-out has run out, else the owner's query (1 without one). */
kStatus RoControl_CancelHandler(RoControlChannel* channel, kPointer sender, kPointer args);

/* GetProtocolVersion (0x4511, 1 s): major.minor.0.0. Sent to any opened sensor. */
kStatus RoControl_GetProtocolVersion(RoControl control, kVersion* version);

kEndHeader()

#endif
