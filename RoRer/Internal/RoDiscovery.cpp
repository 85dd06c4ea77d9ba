// The discovery client: sockets, enumeration cycles (synchronous and periodic) and directed requests.
#include <RoRer/Internal/RoDiscovery.h>
#include <RoRer/Internal/RoDiscoveryReplies.h>
#include <RoRer/Internal/RoLockScope.h>
#include <RoRer/Internal/RoDiscoveryWire.h>
#include <RoRer/RoDefExpand.h>

#include <Basis/Io/kNetwork.h>
#include <Basis/Threads/kThread.h>

#include <cstddef>

kType xxRoDiscovery_type = kNULL;
kType xxRoDiscoveryInterface_type = kNULL;

namespace
{
constexpr kSSize receiverSocketBuffer = 1048576;
constexpr kSSize datagramBuffer = 2048;
constexpr k64u collectDelay = 500000;          // from the requests of a cycle to the collection of replies
constexpr k64u collectReceiveTimeout = 1000000;
constexpr k64u associateTimeout = 1000000;

// Send and reply time-outs of the requests, µs.
constexpr k64u getAddressTimeout = 500000;
constexpr k64u setAddressTimeout = 6000000;
constexpr k64u extendedInfoTimeout = 5000000;

// The cycle whose periodic callback runs on this thread, if any.
thread_local RoDiscovery callbackOwner = kNULL;

RoDiscoveryInterface* InterfaceAt(RoDiscoveryClass* obj, kSize index)
{
    return (RoDiscoveryInterface*)kArrayList_At(obj->interfaces, index);
}

// An address field of the requests: four zero bytes, then the four octets.
kStatus WriteIpAddress(kSerializer writer, kIpAddress address)
{
    const kByte zeros[4] = {};

    kCheck(kSerializer_WriteByteArray(writer, zeros, sizeof(zeros)));
    return kSerializer_WriteByteArray(writer, address.address, 4);
}

kStatus WriteRequestBody(kSerializer writer, k64u requestId, k32u deviceId, const RoAddressInfo* address)
{
    kCheck(kSerializer_BeginWrite(writer, kTypeOf(k64u), kTRUE));
    kCheck(kSerializer_Write64u(writer, requestId));
    kCheck(kSerializer_Write64u(writer, RoDiscoveryWire::signature));
    kCheck(kSerializer_Write64u(writer, deviceId));

    if (address)
    {
        // With DHCP on the sensor takes its settings from the DHCP server: the fields go out as zero.
        kIpAddress none = {};
        kBool dhcp = address->useDhcp ? kTRUE : kFALSE;

        kCheck(kSerializer_Write64u(writer, (k64u)dhcp));
        kCheck(WriteIpAddress(writer, dhcp ? none : address->address));
        kCheck(WriteIpAddress(writer, dhcp ? none : address->mask));
        kCheck(WriteIpAddress(writer, dhcp ? none : address->gateway));
        kCheck(kSerializer_Write64u(writer, 0));
    }
    kCheck(kSerializer_EndWrite(writer));
    return kSerializer_Flush(writer);
}

// Writes a request into the interface's client; a writer left with half a request is reset.
kStatus WriteRequest(RoDiscoveryInterface* entry, k64u requestId, k32u deviceId, const RoAddressInfo* address)
{
    kStatus status = WriteRequestBody(entry->writer, requestId, deviceId, address);

    if (!kSuccess(status))
        kSerializer_Reset(entry->writer);
    return status;
}

kStatus SendRequest(RoDiscoveryInterface* entry, k64u timeout)
{
    return kUdpClient_Send(entry->client, kIpAddress_BroadcastV4(), RoDiscoveryWire::port, timeout);
}

// Sending half of a cycle: on each enabled interface, the get-address request in compatibility mode,
// then the extended-information request, both to every device. Sends that fail are not reported.
kStatus BeginEnum(RoDiscoveryClass* obj)
{
    kBool compat = kAtomic32s_Get(&obj->compatEnabled) == 1;

    for (kSize i = 0; i < kArrayList_Count(obj->interfaces); ++i)
    {
        RoDiscoveryInterface* entry = InterfaceAt(obj, i);

        if (!entry->enabled)
            continue;
        if (compat)
        {
            kCheck(WriteRequest(entry, RoDiscoveryWire::getAddress, 0, kNULL));
            SendRequest(entry, getAddressTimeout);
        }
        kCheck(WriteRequest(entry, RoDiscoveryWire::getExtendedInfo, 0, kNULL));
        SendRequest(entry, extendedInfoTimeout);
    }
    return kOK;
}

// Receives one datagram and makes it the one the reader parses. A datagram longer than the buffer is
// dropped by the socket layer (kERROR_INCOMPLETE).
kStatus ReceiveReply(RoDiscoveryClass* obj, kIpEndPoint* sender, k64u timeout)
{
    kSize size = 0;

    kCheck(kUdpClient_Receive(obj->receiver, sender, &size, timeout));
    kCheck(RoDiscoveryReplies::PrepareReader(obj, size));
    return kStream_Read(obj->receiver, kMemory_At(obj->readerBuffer, 0), size);
}

// Collecting half: every datagram waiting now, from port 3220, goes to the cycle's map; the list then
// holds the map's records. A datagram too long to receive is dropped like any other bad reply.
kStatus EndEnum(RoDiscoveryClass* obj, kArrayList list)
{
    kCheck(kMap_Clear(obj->sensorInfoMap));

    while (kSuccess(kSocket_Wait(kUdpClient_Socket(obj->receiver), 0)))
    {
        kIpEndPoint sender = {};
        kStatus status = ReceiveReply(obj, &sender, collectReceiveTimeout);

        if (status == kERROR_INCOMPLETE)
            continue;
        kCheck(status);
        if (sender.port == RoDiscoveryWire::port)
            RoDiscovery_ParseReceivedEnumReply(obj, &sender);
    }

    kCheck(kArrayList_Clear(list));
    for (kMapItem item = kMap_First(obj->sensorInfoMap); item; item = kMap_Next(obj->sensorInfoMap, item))
        kCheck(kArrayList_Add(list, kMap_Value(obj->sensorInfoMap, item)));
    return kOK;
}

kStatus CallEnumHandler(RoDiscoveryClass* obj)
{
    RoDiscoveryEnumFx handler = (RoDiscoveryEnumFx)obj->onEnumerate.function;

    return handler(obj->onEnumerate.receiver, obj, obj->infoList);
}

kStatus OnEnumElapsed(kPointer receiver, kPeriodic timer);

// After a failed sending half the timer waits a period (or the collection delay) before it tries again.
kStatus RetryLater(RoDiscoveryClass* obj, kPeriodic timer)
{
    k64u delay = (obj->enumPeriod > collectDelay) ? obj->enumPeriod : collectDelay;

    return kPeriodic_Start(timer, delay, OnEnumElapsed, obj);
}

kStatus OnEnumElapsedSend(RoDiscoveryClass* obj, kPeriodic timer)
{
    kCheck(kLock_Enter(obj->enumLock)); // left by the collecting half

    kStatus status = kTimer_Start(obj->stopwatch, obj->enumPeriod);
    if (kSuccess(status))
        status = BeginEnum(obj);
    if (kSuccess(status))
    {
        obj->enumPending = kTRUE;
        status = kPeriodic_Start(timer, collectDelay, OnEnumElapsed, obj);
    }
    if (!kSuccess(status))
    {
        obj->enumPending = kFALSE;
        kLock_Exit(obj->enumLock);
        RetryLater(obj, timer);
    }
    return status;
}

// The handler may have stopped the cycles (RoDiscovery_StopEnum from the handler): the timer then
// stays stopped.
kStatus OnEnumElapsedRecv(RoDiscoveryClass* obj, kPeriodic timer)
{
    EndEnum(obj, obj->infoList);
    CallEnumHandler(obj);
    obj->enumPending = kFALSE;

    if (kPeriodic_Enabled(timer))
        kPeriodic_Start(timer, kTimer_Remaining(obj->stopwatch), OnEnumElapsed, obj);
    return kLock_Exit(obj->enumLock);
}

kStatus OnEnumElapsed(kPointer receiver, kPeriodic timer)
{
    RoDiscoveryClass* obj = (RoDiscoveryClass*)receiver;
    RoDiscovery previous = callbackOwner;

    callbackOwner = obj;
    kStatus status = obj->enumPending ? OnEnumElapsedRecv(obj, timer) : OnEnumElapsedSend(obj, timer);
    callbackOwner = previous;
    return status;
}

// Run once on the timer's thread after a stop between the halves: the lock the sending half took on
// that thread is left there.
kStatus OnEnumAbandoned(kPointer receiver, kPeriodic timer)
{
    RoDiscoveryClass* obj = (RoDiscoveryClass*)receiver;

    kPeriodic_Stop(timer);
    obj->enumPending = kFALSE;
    return kLock_Exit(obj->enumLock);
}

// Sends a directed request on every enabled interface. Get address, set address and extended
// information skip failed sends but need one to succeed; the set-address test first associates each
// sender with the broadcast end point and stops at the first failing association or send.
kStatus SendDirected(RoDiscoveryClass* obj, k64u requestId, k32u deviceId, const RoAddressInfo* address,
                     k64u sendTimeout)
{
    kBool associate = requestId == RoDiscoveryWire::setAddressTest;
    kSize sent = 0;

    for (kSize i = 0; i < kArrayList_Count(obj->interfaces); ++i)
    {
        RoDiscoveryInterface* entry = InterfaceAt(obj, i);

        if (!entry->enabled)
            continue;
        kCheck(WriteRequest(entry, requestId, deviceId, address));

        if (associate)
        {
            kCheck(kUdpClient_Connect(entry->client, kIpAddress_BroadcastV4(), RoDiscoveryWire::port,
                                      associateTimeout));
            kCheck(SendRequest(entry, sendTimeout));
        }
        else if (kSuccess(SendRequest(entry, sendTimeout)))
        {
            ++sent;
        }
    }
    return (associate || sent > 0) ? kOK : kERROR_NETWORK;
}

// Receives until `accept` takes a datagram from port 3220 or the time-out passes (kERROR_NOT_FOUND).
template <typename Accept>
kStatus AwaitReply(RoDiscoveryClass* obj, k64u timeout, Accept accept)
{
    kCheck(kTimer_Start(obj->stopwatch, timeout));

    while (!kTimer_IsExpired(obj->stopwatch))
    {
        kIpEndPoint sender = {};
        kStatus status = ReceiveReply(obj, &sender, kTimer_Remaining(obj->stopwatch));

        if (status == kERROR_TIMEOUT)
            break;
        if (status == kERROR_INCOMPLETE)
            continue;
        kCheck(status);
        if (sender.port == RoDiscoveryWire::port && accept())
            return kOK;
    }
    return kERROR_NOT_FOUND;
}

// Set address and its test: a reply of the expected id, status 1 and the target device.
kStatus SetAddressExchange(RoDiscovery discovery, k64u requestId, k32u deviceId, const RoAddressInfo* address)
{
    kObj(RoDiscovery, discovery);
    RoLockScope scope(obj->enumLock);
    kCheck(scope.Status());

    kCheck(SendDirected(obj, requestId, deviceId, address, setAddressTimeout));
    return AwaitReply(obj, setAddressTimeout, [&] {
        k32u replyDevice = 0;
        return kSuccess(RoDiscoveryReplies::ParseSetAddressReplyCommon(obj, requestId + RoDiscoveryWire::replyOffset,
                                                                        &replyDevice)) &&
               replyDevice == deviceId;
    });
}

// A sender on (address, the receiver's port) for one local interface; kERROR_NETWORK when it cannot
// be bound there.
kStatus AddInterface(RoDiscoveryClass* obj, kIpAddress address, kBool enabled)
{
    kAlloc alloc = kObject_Alloc(obj);
    RoDiscoveryInterface entry = {address, kNULL, kNULL, enabled};

    kCheck(kUdpClient_Construct(&entry.client, kIP_VERSION_4, alloc));

    kStatus status = kUdpClient_EnableBroadcast(entry.client, kTRUE);
    if (kSuccess(status))
        status = kUdpClient_EnableReuseAddress(entry.client, kTRUE);
    if (kSuccess(status))
        status = kUdpClient_Bind(entry.client, address, obj->localPort);
    if (kSuccess(status))
        status = kUdpClient_SetWriteBuffers(entry.client, -1, datagramBuffer);
    if (kSuccess(status))
        status = kSerializer_Construct(&entry.writer, entry.client, kNULL, alloc);
    if (kSuccess(status))
        status = kArrayList_Add(obj->interfaces, &entry);

    if (!kSuccess(status))
    {
        kObject_Destroy(entry.writer);
        kObject_Destroy(entry.client);
    }
    return status;
}

kStatus AddInterfaces(RoDiscoveryClass* obj, kBool enabled)
{
    kArrayList entries = kNULL;

    kCheck(kArrayList_Construct(&entries, kTypeOf(kIpEntry), 0, kObject_Alloc(obj)));

    kStatus status = kNetwork_LocalIpInterfaces(entries);
    for (kSize i = 0; kSuccess(status) && i < kArrayList_Count(entries); ++i)
    {
        const kIpEntry* entry = (const kIpEntry*)kArrayList_At(entries, i);
        kStatus added = AddInterface(obj, entry->address, enabled);

        // An interface that cannot be bound is left out; anything else ends the construction.
        if (added != kERROR_NETWORK)
            status = added;
    }
    kObject_Dispose(entries);
    return status;
}

kStatus InitDiscovery(RoDiscoveryClass* obj, kBool enableAutoDiscovery)
{
    kAlloc alloc = kObject_Alloc(obj);
    kIpEndPoint local = {};

    kAtomic32s_Init(&obj->compatEnabled, 0);
    kCheck(kMap_Construct(&obj->sensorInfoMap, kTypeOf(k32u), kTypeOf(RoDiscoveryInfo), 0, alloc));
    kCheck(kArrayList_Construct(&obj->infoList, kTypeOf(RoDiscoveryInfo), 0, alloc));
    kCheck(kArrayList_Construct(&obj->interfaces, kTypeOf(RoDiscoveryInterface), 0, alloc));

    kCheck(kUdpClient_Construct(&obj->receiver, kIP_VERSION_4, alloc));
    kCheck(kUdpClient_EnableReuseAddress(obj->receiver, kTRUE));
    kCheck(kUdpClient_SetReadBuffers(obj->receiver, receiverSocketBuffer, datagramBuffer));
    kCheck(kUdpClient_Bind(obj->receiver, kIpAddress_AnyV4(), 0));
    kCheck(kUdpClient_LocalEndPoint(obj->receiver, &local));
    obj->localPort = local.port;

    kCheck(kMemory_Construct(&obj->readerBuffer, alloc));
    kCheck(kSerializer_Construct(&obj->reader, obj->readerBuffer, kNULL, alloc));
    kCheck(kPeriodic_Construct(&obj->eventTimer, alloc));
    kCheck(kTimer_Construct(&obj->stopwatch, alloc));
    kCheck(kLock_Construct(&obj->enumLock, alloc));

    return AddInterfaces(obj, enableAutoDiscovery);
}
} // namespace

kStatus RoDiscovery_Construct(RoDiscovery* discovery, kBool enableAutoDiscovery, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, kTypeOf(RoDiscovery), discovery));
    kCheck(kObject_Init(*discovery, kTypeOf(RoDiscovery), alloc));

    RoDiscoveryClass* obj = xRoDiscovery_CastRaw(*discovery);
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoDiscoveryClass) - sizeof(kObjectClass));

    kStatus status = InitDiscovery(obj, enableAutoDiscovery);
    if (!kSuccess(status))
    {
        RoDiscovery_VRelease(*discovery);
        kAlloc_FreeRef(alloc, discovery);
        *discovery = kNULL;
    }
    return status;
}

kStatus RoDiscovery_VRelease(RoDiscovery discovery)
{
    kObj(RoDiscovery, discovery);

    if (obj->eventTimer)
        RoDiscovery_StopEnum(discovery);

    kDisposeRef(&obj->infoList);
    kDisposeRef(&obj->sensorInfoMap);
    for (kSize i = 0; obj->interfaces && i < kArrayList_Count(obj->interfaces); ++i)
    {
        RoDiscoveryInterface* entry = InterfaceAt(obj, i);
        kDestroyRef(&entry->writer);
        kDestroyRef(&entry->client);
    }
    kDisposeRef(&obj->interfaces);
    kDestroyRef(&obj->enumLock);
    kDestroyRef(&obj->reader);
    kDestroyRef(&obj->readerBuffer);
    kDestroyRef(&obj->receiver);
    kDestroyRef(&obj->eventTimer);
    kDestroyRef(&obj->stopwatch);
    return kObject_VRelease(discovery);
}

kStatus RoDiscovery_SetEnumPeriod(RoDiscovery discovery, k64u period)
{
    kCast(RoDiscovery, discovery)->enumPeriod = period;
    return kOK;
}

kStatus RoDiscovery_SetEnumHandler(RoDiscovery discovery, RoDiscoveryEnumFx function, kPointer receiver)
{
    kObj(RoDiscovery, discovery);

    obj->onEnumerate.function = (kCallbackFx)function;
    obj->onEnumerate.receiver = receiver;
    return kOK;
}

kStatus RoDiscovery_StartEnum(RoDiscovery discovery, kBool waitFirst)
{
    kObj(RoDiscovery, discovery);

    if (!obj->onEnumerate.function || kPeriodic_Enabled(obj->eventTimer))
        return kERROR_STATE;

    if (waitFirst)
    {
        kCheck(RoDiscovery_Enumerate(discovery, obj->infoList));
        kCheck(CallEnumHandler(obj));
    }
    return kPeriodic_Start(obj->eventTimer, 0, OnEnumElapsed, obj);
}

kStatus RoDiscovery_StopEnum(RoDiscovery discovery)
{
    kObj(RoDiscovery, discovery);

    // From the handler: the collecting half that runs it sees the stop and leaves the lock itself.
    if (callbackOwner == discovery)
        return kPeriodic_Stop(obj->eventTimer);

    // A callback running during the stop may have re-armed the timer before it returned.
    do
        kCheck(kPeriodic_Stop(obj->eventTimer));
    while (kPeriodic_Enabled(obj->eventTimer));
    if (!obj->enumPending)
        return kOK;

    // Stopped between the halves: the timer's thread holds the lock; one more callback leaves it there,
    // and entering the lock here waits for that.
    kCheck(kPeriodic_Start(obj->eventTimer, 0, OnEnumAbandoned, obj));
    kCheck(kLock_Enter(obj->enumLock));
    return kLock_Exit(obj->enumLock);
}

kStatus RoDiscovery_Enumerate(RoDiscovery discovery, kArrayList infoList)
{
    kObj(RoDiscovery, discovery);

    if (!infoList || kArrayList_ItemType(infoList) != kTypeOf(RoDiscoveryInfo))
        return kERROR_PARAMETER;

    RoLockScope scope(obj->enumLock);
    kCheck(scope.Status());
    kCheck(BeginEnum(obj));
    kCheck(kThread_Sleep(collectDelay));
    return EndEnum(obj, infoList);
}

kStatus RoDiscovery_SetOneInterface(RoDiscovery discovery, kIpAddress address, kBool enable)
{
    kObj(RoDiscovery, discovery);

    for (kSize i = 0; i < kArrayList_Count(obj->interfaces); ++i)
    {
        RoDiscoveryInterface* entry = InterfaceAt(obj, i);

        if (kIpAddress_Equals(entry->address, address))
            entry->enabled = enable;
    }
    return kOK;
}

kStatus RoDiscovery_SetAllInterface(RoDiscovery discovery, kBool enable)
{
    kObj(RoDiscovery, discovery);

    for (kSize i = 0; i < kArrayList_Count(obj->interfaces); ++i)
        InterfaceAt(obj, i)->enabled = enable;
    return kOK;
}

kStatus RoDiscovery_EnableCompatMode(RoDiscovery discovery, kBool enable)
{
    kAtomic32s_Exchange(&kCast(RoDiscovery, discovery)->compatEnabled, enable ? 1 : 0);
    return kOK;
}

kBool RoDiscovery_CompatModeEnabled(RoDiscovery discovery)
{
    return kAtomic32s_Get(&kCast(RoDiscovery, discovery)->compatEnabled) == 1;
}

kStatus RoDiscovery_GetAddress(RoDiscovery discovery, k32u deviceId, RoAddressInfo* address)
{
    kObj(RoDiscovery, discovery);
    RoLockScope scope(obj->enumLock);
    kCheck(scope.Status());

    kCheck(SendDirected(obj, RoDiscoveryWire::getAddress, deviceId, kNULL, getAddressTimeout));
    return AwaitReply(obj, getAddressTimeout, [&] {
        k32u replyDevice = 0;
        RoAddressInfo replyAddress = {};

        if (!kSuccess(RoDiscoveryReplies::ParseGetAddressReply(obj, &replyDevice, &replyAddress)) ||
            replyDevice != deviceId)
            return false;
        *address = replyAddress;
        return true;
    });
}

kStatus RoDiscovery_SetAddress(RoDiscovery discovery, k32u deviceId, const RoAddressInfo* address)
{
    return SetAddressExchange(discovery, RoDiscoveryWire::setAddress, deviceId, address);
}

kStatus RoDiscovery_SetAddressTest(RoDiscovery discovery, k32u deviceId, const RoAddressInfo* address)
{
    return SetAddressExchange(discovery, RoDiscoveryWire::setAddressTest, deviceId, address);
}

kStatus RoDiscovery_GetExtendedInfo(RoDiscovery discovery, k32u deviceId, RoDiscoveryExtInfo* info, kAlloc allocator)
{
    kObj(RoDiscovery, discovery);
    kAlloc alloc = kAlloc_Fallback(allocator);

    *info = kNULL;
    RoLockScope scope(obj->enumLock);
    kCheck(scope.Status());
    kCheck(SendDirected(obj, RoDiscoveryWire::getExtendedInfo, deviceId, kNULL, extendedInfoTimeout));
    return AwaitReply(obj, extendedInfoTimeout, [&] {
        RoDiscoveryExtInfo candidate = kNULL;

        if (kSuccess(RoDiscoveryReplies::ReadExtendedReply(obj, &candidate, alloc)) &&
            RoDiscoveryExtInfo_Id(candidate) == deviceId)
        {
            *info = candidate;
            return true;
        }
        kObject_Destroy(candidate);
        return false;
    });
}

kStatus xRoDiscovery_LoadDatagram(RoDiscovery discovery, const void* bytes, kSize size)
{
    kObj(RoDiscovery, discovery);

    kCheck(RoDiscoveryReplies::PrepareReader(obj, size));
    kItemCopy(kMemory_At(obj->readerBuffer, 0), bytes, size);
    return kOK;
}

kStatus xxRoDiscoveryInterface_Register(kAssembly assembly, const kChar*)
{
    const xRoFieldEntry fields[] = {
        {&xxkIpAddress_type, "kIpAddress", sizeof(kIpAddress), offsetof(RoDiscoveryInterface, address), "address"},
        {&xxkUdpClient_type, "kUdpClient", sizeof(kUdpClient), offsetof(RoDiscoveryInterface, client), "client"},
        {&xxkSerializer_type, "kSerializer", sizeof(kSerializer), offsetof(RoDiscoveryInterface, writer), "writer"},
        {&xxkBool_type, "kBool", sizeof(kBool), offsetof(RoDiscoveryInterface, enabled), "enabled"}};

    return xRoDef_RegisterStructure(assembly, &xxRoDiscoveryInterface_type, "RoDiscoveryInterface",
                                    sizeof(RoDiscoveryInterface), fields, kCountOf(fields), kNULL);
}

kStatus xxRoDiscovery_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoDiscovery_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoDiscovery_type, "RoDiscovery", xxRoDiscovery_Base(),
                             xxRoDiscovery_BaseName(), sizeof(RoDiscoveryClass), kNULL, 0, methods,
                             kCountOf(methods));
}
