// The control client: its object, its two channels, opening with protocol detection, and the steps of
// a command with its waits, frame checks and cancellation.
#include <RoRer/Internal/RoControl.h>
#include <RoRer/Internal/RoControlExchange.h>
#include <RoRer/Messages/RoMsgPattern.h>
#include <RoRer/RoRer.h>

#include <Basis/Io/kDat6Serializer.h>

#include <algorithm>

// Drives a sensor over two TCP channels, one for control and one for upgrade. Opening builds both
// but connects only the control channel, then probes which protocol the sensor speaks. A command
// goes through begin, send, receive and end of response: begin leaves a frame open for arguments,
// send flushes it and marks the channel busy, and a successful receive leaves the reply open for
// its body until the response is ended. Once a frame is partly sent or read, a failure closes the
// channel, because nothing marks where the next frame starts. Waits run in short slices so that
// cancellation and the command's timer are noticed.
kType xxRoControl_type = kNULL;

namespace
{
constexpr k64u connectTimeout = 5000000;
// With a slice of 100000, a full probe wait is cut into about ten waits, with the cancel query
// asked after each one that times out.
constexpr k64u probeTimeout = 1000000;
constexpr k64u waitSlice = 100000;
constexpr kSize clientReadBuffer = 4096;

// The reply header after the size field: u16 id, s32 status; legacy: u64 id, u64 status.
constexpr k64u replyHeaderRest = 6;
constexpr k64u legacyReplyHeaderRest = 16;

// The legacy probe and the answer of a sensor of the legacy protocol.
constexpr k16u probeLegacyId = 0x1100;
// Made up of the 32-bit size, a further 32-bit word and four 64-bit values: 4 + 4 + 4 * 8 = 40.
constexpr k32u legacyProbeReplySize = 40;
// Size field, id and status together: 4 + 2 + 4 = 10.
constexpr k64u probeReplyMinimum = 10;

RoControlClass* ControlOf(RoControl control)
{
    return kCast(RoControl, control);
}

// Marks the channel connected or not; the control channel's mark is also kept for other threads.
void SetConnected(RoControlChannel* channel, kBool connected)
{
    RoControlClass* obj = xRoControl_CastRaw(channel->parent);

    channel->isConnected = connected;
    if (channel == obj->control)
        kAtomic32s_Exchange(&obj->controlOpen, connected ? 1 : 0);
}

// Destroys the channel's objects (the first failure ends it) and marks it closed.
kStatus DestroyChannel(RoControlChannel* channel)
{
    // Must come first, since it writes into buffers owned by the serializer and the client
    // destroyed below. All three objects may be null here: opening a new control closes it before
    // any channel was initialised.
    RoControlExchange::ClearSentBytes(channel);
    kCheck(kDestroyRef(&channel->timer));
    kCheck(kDestroyRef(&channel->serializer));
    kCheck(kDestroyRef(&channel->client));
    SetConnected(channel, kFALSE);
    channel->busy = kFALSE;
    return kOK;
}

// A reply section is open: checks that the reply declares at least its header, else the channel
// cannot know where the next reply begins.
kStatus CheckDeclaredHeader(RoControlChannel* channel, k64u headerRest)
{
    // For example, a 32-bit framed reply of size 10 leaves 6 bytes and passes, while one of size 8
    // leaves 4 and closes the channel.
    if (kSerializer_SectionRemaining(channel->serializer) >= headerRest)
        return kOK;
    RoControlExchange::CloseChannel(channel);
    return kERROR_FORMAT;
}

// Reads the header of a reply whose size field has the given type; the shared part of both framings.
template <typename Id, typename Status>
kStatus ReceiveFramed(RoControl control, RoControlChannel* channel, kType sizeType, k64u headerRest,
                      kStatus (*readId)(kSerializer, Id*), kStatus (*readStatus)(kSerializer, Status*))
{
    Id id = 0;
    Status status = 0;

    if (!RoControlExchange::IsOpen(channel))
        return kERROR_STATE;
    // A time-out or cancellation here has read nothing, so the channel stays open and busy, and
    // the next RoControl_BeginCommand can still read the late reply.
    kCheck(RoControl_Wait(control, channel));

    // From here bytes of the reply are consumed: any failure before its end leaves the channel out of
    // step unless the rest is skipped.
    kStatus result = kSerializer_BeginRead(channel->serializer, sizeType, kTRUE);
    // Cleared as soon as reading starts, because from here the reply is either read to its end or
    // the channel is closed; it must not be awaited a second time.
    channel->busy = kFALSE;
    if (!kSuccess(result))
    {
        RoControlExchange::CloseChannel(channel);
        return result;
    }
    kCheck(CheckDeclaredHeader(channel, headerRest));

    result = readId(channel->serializer, &id);
    if (kSuccess(result))
        result = readStatus(channel->serializer, &status);
    if (!kSuccess(result))
    {
        RoControlExchange::CloseChannel(channel);
        return result;
    }

    // Both ids are widened to 64 bits so that one comparison serves both framings. A reply to
    // another command gives kERROR, whatever status it carries.
    if ((k64u)id != (k64u)channel->commandId)
        result = kERROR;
    else if ((k32s)(k32u)status != kOK)
        result = (kStatus)(k32s)(k32u)status;
    else
        return kOK;

    // A refused command has its reply ended here, so callers end the response themselves only
    // after kOK. The result is dropped to keep the first error; a failed skip closes the channel
    // anyway.
    RoControl_EndResponse(control, channel);
    return result;
}

// This wrapper and the two below have exactly the pointer types that ReceiveFramed takes for
// reading an id or a status.
kStatus Read16u(kSerializer serializer, k16u* value)
{
    return kSerializer_Read16u(serializer, value);
}

kStatus Read32s(kSerializer serializer, k32s* value)
{
    return kSerializer_Read32s(serializer, value);
}

kStatus Read64u(kSerializer serializer, k64u* value)
{
    return kSerializer_Read64u(serializer, value);
}

// Reads the answer to the legacy probe: a sensor of the legacy protocol sends 40 bytes with its version;
// any other answer is skipped and the version asked for with GetProtocolVersion.
kStatus ReadProbeReply(RoControl control, RoControlChannel* channel, kVersion* version)
{
    kSerializer serializer = channel->serializer;
    kStatus status = kSerializer_BeginRead(serializer, kTypeOf(k32u), kTRUE);

    if (!kSuccess(status))
    {
        RoControlExchange::CloseChannel(channel);
        return status;
    }
    // The size field counts itself; no reply frame is shorter than 10 bytes.
    k64u rest = kSerializer_SectionRemaining(serializer);
    kCheck(CheckDeclaredHeader(channel, probeReplyMinimum - 4));

    // The section length leaves out the 4-byte size field already read: a legacy answer has 36
    // bytes left, and 36 + 4 = 40.
    if (rest + 4 != legacyProbeReplySize)
    {
        // The answer has to be finished before the version is requested, or its remaining bytes
        // would be read as the start of the next reply.
        kCheck(RoControl_EndResponse(control, channel));
        return RoControl_GetProtocolVersion(control, version);
    }

    k32u upperSize = 0;
    // Only the low 8 bits of major and minor are kept below, so a received 0x0103 counts as 3.
    k64u id = 0, major = 0, minor = 0;
    k64s ignored = 0;

    // Legacy frames have a 64-bit size field, of which BeginRead took just the first four bytes;
    // this reads the other four to reach the id.
    status = kSerializer_Read32u(serializer, &upperSize);
    if (kSuccess(status))
        status = kSerializer_Read64u(serializer, &id);
    if (kSuccess(status))
        status = kSerializer_Read64s(serializer, &ignored);
    if (kSuccess(status))
        status = kSerializer_Read64u(serializer, &major);
    if (kSuccess(status))
        status = kSerializer_Read64u(serializer, &minor);
    if (!kSuccess(status))
    {
        RoControlExchange::CloseChannel(channel);
        return status;
    }
    kCheck(RoControl_EndResponse(control, channel));

    *version = kVersion_Create((k32u)(major & 0xFF), (k32u)(minor & 0xFF), 0, 0);
    return kOK;
}

// The TCP client asks its cancel query through the platform's callback type; the channel's handler is
// called through its own.
kStatus AskChannelCancelHandler(kPointer channel, kPointer sender, kPointer args)
{
    return RoControl_CancelHandler((RoControlChannel*)channel, sender, args);
}
} // namespace

namespace RoControlExchange
{
void CloseChannel(RoControlChannel* channel)
{
    // The result is ignored because callers are already returning the error that led here.
    // Afterwards the channel has no client, serializer or timer until RoControl_InitChannel builds
    // new ones.
    DestroyChannel(channel);
}

// Overwrites the buffers through which commands were sent, so that their bytes do not stay in
// memory after the channel is gone. It reaches into the library's own buffer structures and
// depends on their layout. Each object is tested separately, since a channel whose initialisation
// failed may have a client but no serializer.
void ClearSentBytes(RoControlChannel* channel)
{
    if (channel->serializer)
    {
        kSerializerClass* serializer = kCast(kSerializer, channel->serializer);

        for (xkSerializerBuffer* list : {serializer->activeBuffers, serializer->freeBuffers})
        {
            // The whole capacity is cleared, not just the filled part, as an earlier and longer
            // command may have left bytes further on.
            for (xkSerializerBuffer* buffer = list; buffer; buffer = buffer->next)
                kMemSet(buffer->data, 0, buffer->capacity);
        }
    }
    if (channel->client)
    {
        kStreamClass* client = kCast(kStream, channel->client);
        kMemSet(client->writeBuffer, 0, client->writeCapacity);
    }
}

// Without a stream thread this does nothing and leaves the control channel open. It must not be
// called from the stream thread, which would then wait for itself.
kStatus StopStream(RoControl control)
{
    RoControlClass* obj = ControlOf(control);
    kStatus exitCode = kOK;

    if (!obj->streamThread)
        return kOK;

    // Set before the join, which has no time limit: the thread's waits see the flag in
    // RoControl_CancelHandler and end with kERROR_ABORT. It stays set until the next
    // RoControl_Open.
    kAtomic32s_Exchange(&obj->streamIsCancelled, 1);
    kCheck(kThread_Join(obj->streamThread, kINFINITE, &exitCode));
    kCheck(kDestroyRef(&obj->streamThread));
    // The sensor goes on sending chunks, which the next command would read as its reply.
    CloseChannel(obj->control);
    return kOK;
}
} // namespace RoControlExchange

kStatus xxRoControl_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoControl_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoControl_type, name, xxRoControl_Base(), xxRoControl_BaseName(),
                             sizeof(RoControlClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoControl_Construct(RoControl* control, kAlloc allocator)
{
    return RoMsgPattern::Construct(control, kTypeOf(RoControl), RoControl_Init, allocator);
}

kStatus RoControl_Init(RoControl control, kType type, kAlloc alloc)
{
    RoControlClass* obj = xRoControl_CastRaw(control);

    kCheck(kObject_Init(control, type, alloc));
    obj->onCancel = {kNULL, kNULL};
    obj->protocolVersion = 0;
    obj->isCompatible = kFALSE;
    // Null objects and cleared flags let RoControl_Close run on a control that was never opened.
    kMemZero(obj->channels, sizeof(obj->channels));
    obj->streamThread = kNULL;
    kAtomic32s_Init(&obj->streamIsCancelled, 0);
    kAtomic32s_Init(&obj->controlOpen, 0);
    obj->chunkLimit = RO_CONTROL_DEFAULT_CHUNK_LIMIT;
    obj->transferLimit = RO_CONTROL_DEFAULT_TRANSFER_LIMIT;
    obj->remoteAddress = kIpAddress_AnyV4();

    // These pointers refer to the object's own array, and each channel points back to the control,
    // so the structure cannot be copied byte by byte to another place.
    obj->control = &obj->channels[0];
    obj->control->parent = control;
    obj->control->port = RO_CONTROL_DEFAULT_CONTROL_PORT;
    obj->upgrade = &obj->channels[1];
    obj->upgrade->parent = control;
    obj->upgrade->port = RO_CONTROL_DEFAULT_UPGRADE_PORT;
    return kOK;
}

kStatus RoControl_VRelease(RoControl control)
{
    // Closing comes before the base release because it joins the stream thread, which must not
    // outlive the object.
    kCheck(RoControl_Close(control));
    return kObject_VRelease(control);
}

kStatus RoControl_SetRemoteAddress(RoControl control, kIpAddress address)
{
    // Used by the next RoControl_ConnectChannel; a channel already connected keeps its peer.
    // RoControl_Open replaces this address and both ports.
    ControlOf(control)->remoteAddress = address;
    return kOK;
}

kStatus RoControl_SetControlPort(RoControl control, k32u port)
{
    ControlOf(control)->control->port = port;
    return kOK;
}

k32u RoControl_ControlPort(RoControl control)
{
    return ControlOf(control)->control->port;
}

kStatus RoControl_SetUpgradePort(RoControl control, k32u port)
{
    ControlOf(control)->upgrade->port = port;
    return kOK;
}

k32u RoControl_UpgradePort(RoControl control)
{
    return ControlOf(control)->upgrade->port;
}

kStatus RoControl_SetCancelHandler(RoControl control, kCallbackFx function, kPointer receiver)
{
    ControlOf(control)->onCancel = {function, receiver};
    return kOK;
}

kStatus RoControl_Open(RoControl control, kIpAddress address, k32u controlPort, k32u upgradePort)
{
    RoControlClass* obj = ControlOf(control);
    kVersion version = 0;

    // Has to precede the clearing of the cancel flag below, since closing may set that flag to
    // stop a running stream.
    kCheck(RoControl_Close(control));

    kAtomic32s_Exchange(&obj->streamIsCancelled, 0);
    obj->remoteAddress = address;

    kStatus status = RoControl_InitChannel(control, obj->control);
    if (kSuccess(status))
        status = RoControl_InitChannel(control, obj->upgrade);
    if (kSuccess(status))
    {
        obj->control->port = controlPort;
        obj->upgrade->port = upgradePort;
        // The upgrade channel now has its objects and port but stays unconnected until
        // RoControl_ConnectChannel is called for it.
        status = RoControl_ConnectChannel(control, obj->control);
    }
    if (kSuccess(status))
        status = RoControl_DetectProtocolVersion(control, &version);
    if (!kSuccess(status))
    {
        // Closes both channels, including one that was built without trouble; the error that
        // stopped the opening is what the caller gets.
        RoControl_Close(control);
        return status;
    }
    obj->protocolVersion = version;
    // Only the major number counts: against a library protocol of 2.1, a sensor with 2.7 is
    // compatible and one with 3.0 is not.
    obj->isCompatible = (kVersion_Major(version) == kVersion_Major(RoRer_ProtocolVersion())) ? kTRUE : kFALSE;
    return kOK;
}

kStatus RoControl_Close(RoControl control)
{
    RoControlClass* obj = ControlOf(control);

    // The stream thread is stopped first because it uses the control channel destroyed next. If it
    // was running, that channel is already closed and destroying it again finds only null objects.
    kCheck(RoControlExchange::StopStream(control));
    kCheck(DestroyChannel(obj->control));
    return DestroyChannel(obj->upgrade);
}

kBool RoControl_IsConnected(RoControl control)
{
    RoControlClass* obj = ControlOf(control);
    // Reads the plain flags of both channels; RoControl_IsControlChannelOpen is the query for
    // other threads.
    return (obj->control->isConnected || obj->upgrade->isConnected) ? kTRUE : kFALSE;
}

kBool RoControl_IsControlChannelOpen(RoControl control)
{
    return (kAtomic32s_Get(&ControlOf(control)->controlOpen) != 0) ? kTRUE : kFALSE;
}

kVersion RoControl_ProtocolVersion(RoControl control)
{
    return ControlOf(control)->protocolVersion;
}

kBool RoControl_IsCompatible(RoControl control)
{
    return ControlOf(control)->isCompatible;
}

kStatus RoControl_InitChannel(RoControl control, RoControlChannel* channel)
{
    kAlloc alloc = kObject_Alloc(control);

    kStatus status = kTcpClient_Construct(&channel->client, kIP_VERSION_4, alloc);
    // Lets the client's own blocking calls be cancelled by the same rules as RoControl_Wait.
    if (kSuccess(status))
        status = kTcpClient_SetCancelHandler(channel->client, AskChannelCancelHandler, channel);
    if (kSuccess(status))
        status = kTcpClient_SetReadBuffers(channel->client, -1, (kSSize)clientReadBuffer);
    // The serializer works on the client, hence it is built after it and destroyed before it.
    if (kSuccess(status))
        status = kSerializer_Construct(&channel->serializer, channel->client, kTypeOf(kDat6Serializer), alloc);
    if (kSuccess(status))
        status = kTimer_Construct(&channel->timer, alloc);
    if (!kSuccess(status))
        RoControl_Close(control);
    return status;
}

kStatus RoControl_ConnectChannel(RoControl control, RoControlChannel* channel)
{
    if (channel->isConnected)
        return kOK;

    // Needs a channel prepared by RoControl_InitChannel, which creates the client.
    kCheck(kTcpClient_Connect(channel->client, ControlOf(control)->remoteAddress, channel->port, connectTimeout));
    SetConnected(channel, kTRUE);
    return kOK;
}

// Sends one frame that both protocols can parse. After the 32-bit size come 4 + 2 + 3 * 2 = 12
// bytes, 16 in all, the length of a legacy frame with 64-bit size and 64-bit id. Read with the
// newer framing, the 16 bits after the size give id 0. The probe bypasses RoControl_BeginCommand
// and RoControl_Send, so neither commandId nor busy changes.
kStatus RoControl_DetectProtocolVersion(RoControl control, kVersion* version)
{
    RoControlChannel* channel = ControlOf(control)->control;
    kSerializer serializer = channel->serializer;

    kCheck(kTimer_Start(channel->timer, probeTimeout));
    kCheck(kSerializer_BeginWrite(serializer, kTypeOf(k32u), kTRUE));
    kCheck(kSerializer_Write32u(serializer, 0));
    kCheck(kSerializer_Write16u(serializer, probeLegacyId));
    // Fills the 16-bit id up to the 64 bits of a legacy id.
    for (int i = 0; i < 3; ++i)
        kCheck(kSerializer_Write16u(serializer, 0));
    kCheck(kSerializer_EndWrite(serializer));
    kCheck(kSerializer_Flush(serializer));

    kCheck(RoControl_Wait(control, channel));
    return ReadProbeReply(control, channel, version);
}

kStatus RoControl_BeginCommand(RoControl control, RoControlChannel* channel, k16u commandId, k64u timeout)
{
    if (!RoControlExchange::IsOpen(channel))
        return kERROR_STATE;

    // Busy here means an earlier wait ended without a reply. If command A timed out, A's reply is
    // taken off the connection before command B is written; a second time-out closes the channel.
    if (channel->busy)
    {
        // The reply of an earlier command is read first, within this command's time-out.
        kCheck(kTimer_Start(channel->timer, timeout));
        kStatus status = RoControl_Receive(control, channel);
        if (status == kERROR_TIMEOUT)
            RoControlExchange::CloseChannel(channel);
        kCheck(status);
        kCheck(RoControl_EndResponse(control, channel));
    }
    // Set only after the earlier reply was read, because ReceiveFramed checks that reply against
    // the earlier id.
    channel->commandId = commandId;
    // Started afresh, so time spent on the earlier reply does not shorten this command's own.
    kCheck(kTimer_Start(channel->timer, timeout));
    kCheck(kSerializer_Reset(channel->serializer));
    kCheck(kSerializer_BeginWrite(channel->serializer, kTypeOf(k32u), kTRUE));
    // The frame is left open for the caller's arguments; RoControl_Send ends it.
    return kSerializer_Write16u(channel->serializer, commandId);
}

// Writes size and id as 64-bit values. The answer must be read with RoControl_LegacyReceive, as
// RoControl_Receive would take half of the size field for the whole.
kStatus RoControl_BeginLegacyCommand(RoControl, RoControlChannel* channel, k16u commandId, k64u timeout)
{
    if (!RoControlExchange::IsOpen(channel))
        return kERROR_STATE;

    channel->commandId = commandId;
    kCheck(kTimer_Start(channel->timer, timeout));
    kCheck(kSerializer_Reset(channel->serializer));
    kCheck(kSerializer_BeginWrite(channel->serializer, kTypeOf(k64u), kTRUE));
    return kSerializer_Write64u(channel->serializer, commandId);
}

kStatus RoControl_Send(RoControl, RoControlChannel* channel)
{
    if (!RoControlExchange::IsOpen(channel))
        return kERROR_STATE;
    kCheck(kSerializer_EndWrite(channel->serializer));

    // A command that left only in part would make the sensor read the next one out of step.
    kStatus status = kSerializer_Flush(channel->serializer);
    if (!kSuccess(status))
    {
        RoControlExchange::CloseChannel(channel);
        return status;
    }
    // Marked only once the flush succeeded, so busy always stands for a complete command whose
    // reply is still to come.
    channel->busy = kTRUE;
    return kOK;
}

kStatus RoControl_Receive(RoControl control, RoControlChannel* channel)
{
    return ReceiveFramed<k16u, k32s>(control, channel, kTypeOf(k32u), replyHeaderRest, Read16u, Read32s);
}

kStatus RoControl_LegacyReceive(RoControl control, RoControlChannel* channel)
{
    return ReceiveFramed<k64u, k64u>(control, channel, kTypeOf(k64u), legacyReplyHeaderRest, Read64u, Read64u);
}

// After kOK the reply's body is open for reading, and RoControl_EndResponse must follow before the
// next command.
kStatus RoControl_SendAndReceive(RoControl control, RoControlChannel* channel)
{
    kCheck(RoControl_Send(control, channel));
    return RoControl_Receive(control, channel);
}

kStatus RoControl_LegacySendAndReceive(RoControl control, RoControlChannel* channel)
{
    kCheck(RoControl_Send(control, channel));
    return RoControl_LegacyReceive(control, channel);
}

kStatus RoControl_EndResponse(RoControl, RoControlChannel* channel)
{
    if (!RoControlExchange::IsOpen(channel))
        return kERROR_STATE;
    // Ending the section also skips whatever part of the reply was not read, so a body longer than
    // the caller expects does no harm.
    kStatus status = kSerializer_EndRead(channel->serializer);

    if (!kSuccess(status))
        RoControlExchange::CloseChannel(channel);
    return status;
}

// Waits for incoming data without reading it. The first wait happens even when no time remains, so
// data already there is still found. With 250000 left and nothing arriving, the slices are about
// 100000, 100000 and 50000.
kStatus RoControl_Wait(RoControl control, RoControlChannel* channel)
{
    k64u remaining = kTimer_Remaining(channel->timer);

    do
    {
        kStatus status = kTcpClient_Wait(channel->client, std::min(remaining, waitSlice));

        // Data having arrived and a failed connection both end the wait at once; only an expired
        // slice goes on to the cancel query.
        if (status != kERROR_TIMEOUT)
            return status;

        kCheck(RoControl_CancelHandler(channel, control, kNULL));
        remaining = kTimer_Remaining(channel->timer);
    } while (remaining > 0);

    return kERROR_TIMEOUT;
}

// The order sets which reason wins: a stopped stream, then the expired timer, then the user's
// handler, whose status is passed on unchanged. Since RoControl_Wait also calls this, the handler
// runs on whichever thread is waiting. It receives the control, not the channel, as sender.
kStatus RoControl_CancelHandler(RoControlChannel* channel, kPointer, kPointer)
{
    RoControlClass* obj = xRoControl_CastRaw(channel->parent);

    if (kAtomic32s_Get(&obj->streamIsCancelled) != 0)
        return kERROR_ABORT;
    if (kTimer_IsExpired(channel->timer))
        return kERROR_TIMEOUT;
    if (!obj->onCancel.function)
        return kOK;
    return obj->onCancel.function(obj->onCancel.receiver, channel->parent, kNULL);
}

kStatus RoControl_GetProtocolVersion(RoControl control, kVersion* version)
{
    k8u major = 0, minor = 0;

    // The kCheck inside the lambda returns from the lambda alone, handing a read error to Run. The
    // caller's version is written only after both bytes were read and Run succeeded.
    kCheck(RoControlExchange::Run(control, RoControlExchange::GetProtocolVersion, RoControlExchange::NoArguments,
                                  [&](kSerializer serializer) {
                                      kCheck(kSerializer_Read8u(serializer, &major));
                                      return kSerializer_Read8u(serializer, &minor);
                                  }));
    *version = kVersion_Create(major, minor, 0, 0);
    return kOK;
}
