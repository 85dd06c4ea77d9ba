/*
 * RoDiscovery: finds sensors on the local networks by UDP and reads or changes their addresses.
 *
 * Requests are broadcast to port 3220 from one sender per local interface; replies, sent by the
 * sensors from port 3220 to the requester's port, are read on one receiver bound to the any-address
 * and that same port. An enumeration cycle sends its requests, collects the replies 500 ms later and
 * yields one RoDiscoveryInfo per device (the extended reply wins over the get-address reply). Cycles
 * run on demand (RoDiscovery_Enumerate) or periodically on a timer thread that hands each result to
 * the enumeration handler. Directed requests (get address, set address, set-address test, extended
 * information) address one device and wait for its reply.
 *
 * Requests (all fields 64-bit): size, id, signature, device id (0: every device); set address and its
 * test add the DHCP flag, address, mask and gateway (4 zero bytes, then the octets; all zero with
 * DHCP on) and 8 spare bytes. Replies carry the request id + 0x1000, a status (1: success), the
 * signature and the device id; the get-address reply adds the DHCP flag, address, mask, gateway and
 * a spare field; the extended reply is read by RoDiscoveryExtInfo.
 *
 * Each reply is read within its size field and within the datagram received: a size field beyond
 * the datagram makes the reply unreadable rather than reading the bytes of an earlier datagram.
 */
#ifndef RO_RER_INTERNAL_RO_DISCOVERY_H
#define RO_RER_INTERNAL_RO_DISCOVERY_H

#include <Basis/Data/kArrayList.h>
#include <Basis/Data/kMap.h>
#include <Basis/Io/kMemory.h>
#include <Basis/Io/kSerializer.h>
#include <Basis/Io/kUdpClient.h>
#include <Basis/Threads/kAtomic.h>
#include <Basis/Threads/kLock.h>
#include <Basis/Threads/kPeriodic.h>
#include <Basis/Threads/kTimer.h>
#include <RoRer/Internal/RoDiscoveryInfo.h>
#include <RoRer/Messages/RoDiscoveryExtInfo.h>
#include <RoRer/RoClass.h>

kBeginHeader()

typedef kObject RoDiscovery;

/* Enumeration handler: (receiver, discovery, list of RoDiscoveryInfo). The list belongs to the
   discovery client and is reused by the next cycle. */
typedef kStatus (*RoDiscoveryEnumFx)(kPointer receiver, RoDiscovery discovery, kArrayList list);

/* One local interface: its address, its sender and the serializer writing into it, and whether
   requests go out on it. */
typedef struct RoDiscoveryInterface
{
    kIpAddress address;
    kUdpClient client;
    kSerializer writer;
    kBool enabled;
} RoDiscoveryInterface;

extern kType xxRoDiscoveryInterface_type;
kStatus xxRoDiscoveryInterface_Register(kAssembly assembly, const kChar* name);

typedef struct RoDiscoveryClass
{
    kObjectClass base;
    kAtomic32s compatEnabled; /* 1: enumeration also sends get-address requests */
    k32u localPort;           /* the receiver's port, shared by every sender */
    k64u enumPeriod;          /* µs from the start of one periodic cycle to the next */
    kCallback onEnumerate;    /* RoDiscoveryEnumFx and its receiver */
    kArrayList infoList;      /* RoDiscoveryInfo: result of the periodic cycles */
    kArrayList interfaces;    /* RoDiscoveryInterface */
    kUdpClient receiver;
    kMemory readerBuffer;     /* the datagram being parsed; its length is the datagram's */
    kSerializer reader;
    kPeriodic eventTimer;
    kTimer stopwatch;         /* reply time-outs and the enumeration period */
    kBool enumPending;        /* a periodic cycle's requests are out, its replies not yet collected */
    kLock enumLock;           /* one exchange at a time: held across both halves of a periodic cycle */
    kMap sensorInfoMap;       /* k32u device id -> RoDiscoveryInfo, one cycle's replies */
} RoDiscoveryClass;

RO_DECLARE_CLASS(RoDiscovery, kObject)

/* Every type the discovery client registers, for an assembly holding the SDK: X(NAME) per type. */
#define RO_DISCOVERY_TYPES(X)                                                                                    \
    X(RoDiscoveryProperty)                                                                                       \
    X(RoDiscoveryExtInfo)                                                                                        \
    X(RoDiscoveryInfo)                                                                                           \
    X(RoDiscoveryInterface)                                                                                      \
    X(RoDiscovery)

/* Builds the client: the receiver on any:0 and one sender per local interface on (address, the
   receiver's port), enabled as enableAutoDiscovery says. An interface whose sender cannot be bound is
   left out. A null allocator means the application's. */
kStatus RoDiscovery_Construct(RoDiscovery* discovery, kBool enableAutoDiscovery, kAlloc allocator);
kStatus RoDiscovery_VRelease(RoDiscovery discovery);

kStatus RoDiscovery_SetEnumPeriod(RoDiscovery discovery, k64u period);
kStatus RoDiscovery_SetEnumHandler(RoDiscovery discovery, RoDiscoveryEnumFx function, kPointer receiver);

/* Starts the periodic cycles (kERROR_STATE without a handler or when they run already); with
   waitFirst, one synchronous cycle and the handler run first. */
kStatus RoDiscovery_StartEnum(RoDiscovery discovery, kBool waitFirst);
/* Stops the periodic cycles. A cycle stopped between its two halves is abandoned (its replies are
   not collected), and the enumeration lock is free when this returns. */
kStatus RoDiscovery_StopEnum(RoDiscovery discovery);
/* One synchronous cycle into the caller's list of RoDiscoveryInfo (kERROR_PARAMETER for a list of
   another item type). */
kStatus RoDiscovery_Enumerate(RoDiscovery discovery, kArrayList infoList);

kStatus RoDiscovery_SetOneInterface(RoDiscovery discovery, kIpAddress address, kBool enable);
kStatus RoDiscovery_SetAllInterface(RoDiscovery discovery, kBool enable);
kStatus RoDiscovery_EnableCompatMode(RoDiscovery discovery, kBool enable);
kBool RoDiscovery_CompatModeEnabled(RoDiscovery discovery);

/* Directed requests to one device, each holding the enumeration lock for its whole exchange.
   kERROR_NETWORK when no request could be sent (the set-address test reports its first failing
   association or send instead); kERROR_NOT_FOUND when no acceptable reply came in time (500 ms for
   the address, 6 s for a setting or its test, 5 s for extended information). */
kStatus RoDiscovery_GetAddress(RoDiscovery discovery, k32u deviceId, RoAddressInfo* address);
kStatus RoDiscovery_SetAddress(RoDiscovery discovery, k32u deviceId, const RoAddressInfo* address);
kStatus RoDiscovery_SetAddressTest(RoDiscovery discovery, k32u deviceId, const RoAddressInfo* address);
/* The caller owns the object handed out; it is null on failure. */
kStatus RoDiscovery_GetExtendedInfo(RoDiscovery discovery, k32u deviceId, RoDiscoveryExtInfo* info, kAlloc allocator);

/* Internal steps, reached by the fuzz target: makes `bytes` the datagram being parsed, then
   dispatches it as an enumeration reply from `sender` into the current cycle's map. */
kStatus xRoDiscovery_LoadDatagram(RoDiscovery discovery, const void* bytes, kSize size);
kStatus RoDiscovery_ParseReceivedEnumReply(RoDiscovery discovery, const kIpEndPoint* sender);

kEndHeader()

#endif
