/*
 * UDP clients over a non-blocking socket. The stream's read buffer holds the last datagram received;
 * its write buffer the datagram being written, until kUdpClient_Send sends it.
 */
#include "Network.h"
#include "NewObject.h"
#include "Socket.h"
#include "ThreadsNetwork.h"

#include <Basis/Io/kUdpClient.h>
#include <BasisTest/kFaultInjection.h>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <vector>

using namespace BasisLib;

// Moves UDP datagrams along two paths: straight between the socket and a caller's buffer (WriteTo,
// ReadFrom), or through the stream's own buffers (Send, Receive). Both paths end in a loop that
// tries the socket first and polls only when it would block, under one deadline for the whole
// call. The two stream virtuals here never touch the socket: reading serves what is left of the
// last datagram, and writing past the buffer is refused. Reads on the stream therefore need a
// successful Receive first, and written bytes leave only with Send.
kType xxkUdpClient_type = kNULL;

namespace
{
constexpr kSize defaultClientBuffer = 64 * 1024;

// The stream part must stay the first member, because ClientOf casts a kStream straight to this
// record. The two vectors own the memory that the raw buffer pointers in base refer to, so
// ResetBuffers must follow each change to them.
struct kUdpClientClass
{
    kStreamClass base;
    kIpVersion version = 0;
    kSocket socket = kNULL;
    std::vector<kByte> readStore;
    std::vector<kByte> writeStore;
};

kUdpClientClass* ClientOf(kStream stream)
{
    return (kUdpClientClass*)stream;
}

// Assigning to a vector may move its storage, so the pointers are taken afresh here. Both
// directions are emptied together: unread bytes and unsent bytes are dropped, whichever buffer was
// resized.
void ResetBuffers(kUdpClientClass* obj)
{
    kStreamClass& stream = obj->base;

    stream.readBuffer = obj->readStore.data();
    stream.readCapacity = obj->readStore.size();
    stream.readBegin = stream.readEnd = 0;
    stream.writeBuffer = obj->writeStore.data();
    // With writeEnd at the capacity the whole buffer is free, and writeBegin counts the bytes
    // written so far. Send takes that count as the datagram's size.
    stream.writeCapacity = stream.writeEnd = obj->writeStore.size();
    stream.writeBegin = 0;
}

kStatus SetOption(kUdpClientClass* obj, int level, int option, int value)
{
    int fd = SocketFd(obj->socket);

    return (setsockopt(fd, level, option, &value, sizeof(value)) == 0) ? kOK : SocketError(errno);
}

// The interface index (upper 32 bits) and destination address (lower 32) of a received datagram.
k64u PacketInfo(msghdr& message)
{
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header; header = CMSG_NXTHDR(&message, header))
    {
        if (header->cmsg_level == IPPROTO_IP && header->cmsg_type == IP_PKTINFO)
        {
            in_pktinfo info;
            k32u destination = 0;

            // Copied out rather than read through a cast pointer, since CMSG_DATA does not promise
            // the alignment the structure needs.
            memcpy(&info, CMSG_DATA(header), sizeof(info));
            memcpy(&destination, &info.ipi_addr, sizeof(destination));
            return ((k64u)(k32u)info.ipi_ifindex << 32) | destination;
        }
        if (header->cmsg_level == IPPROTO_IPV6 && header->cmsg_type == IPV6_PKTINFO)
        {
            in6_pktinfo info;

            memcpy(&info, CMSG_DATA(header), sizeof(info));
            // An IPv6 address does not fit the lower 32 bits, so they stay zero and only the
            // interface is reported.
            return (k64u)(k32u)info.ipi6_ifindex << 32;
        }
    }
    return 0;
}

// Tries recvmsg before any wait, so a datagram already queued is delivered even with a time-out of
// zero. The outputs are written on success alone, and each of them may be null.
kStatus ReceiveInto(kUdpClientClass* obj, kByte* buffer, kSize capacity, kIpEndPoint* sender, kSize* received,
                    k64u timeout, k64u* packetInfo)
{
    Deadline deadline(timeout);
    int fd = SocketFd(obj->socket);

    for (;;)
    {
        // Built anew on each pass, because recvmsg overwrites the lengths and flags in the message
        // header.
        sockaddr_storage from = {};
        iovec part = {buffer, capacity};
        // The CMSG macros read headers in place, hence the alignment. There is room for one packet
        // info record of each IP version.
        alignas(cmsghdr) kByte control[CMSG_SPACE(sizeof(in6_pktinfo)) + CMSG_SPACE(sizeof(in_pktinfo))];
        msghdr message = {&from, sizeof(from), &part, 1, control, sizeof(control), 0};
        ssize_t result = recvmsg(fd, &message, 0);

        // Zero is a valid result: an empty datagram, not the end of a stream.
        if (result >= 0)
        {
            // The datagram was larger than the buffer and the kernel has discarded the rest. With
            // 1500 bytes sent and a capacity of 1000, this call fails and the next one gets the
            // following datagram.
            if (message.msg_flags & MSG_TRUNC)
                return kERROR_INCOMPLETE;
            if (sender)
                FromSockAddr(from, &sender->address, &sender->port);
            if (received)
                *received = (kSize)result;
            if (packetInfo)
                *packetInfo = PacketInfo(message);
            return kOK;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK)
        {
            // Readiness is only a hint. If recvmsg would block again afterwards, the loop comes
            // back here with the same deadline.
            int ready = PollUntil(fd, POLLIN, deadline);
            if (ready == 0)
                return kERROR_TIMEOUT;
            if (ready < 0)
                return SocketError(errno);
        }
        else if (errno != EINTR)
        {
            return kERROR_NETWORK;
        }
    }
}

kStatus UdpClientVReadSomeImpl(kStream stream, void* buffer, kSize minCount, kSize maxCount, kSize* bytesRead)
{
    kStreamClass& base = ClientOf(stream)->base;
    kSize unread = base.readEnd - base.readBegin;

    if (minCount > maxCount)
        return kERROR_PARAMETER;
    // Nothing is consumed on this refusal. With 10 bytes unread, a minimum of 4 and a maximum of
    // 16 yield 10 bytes, while a minimum of 12 fails and leaves all 10 in place.
    if (unread < minCount)
        return kERROR_INCOMPLETE;

    kSize count = std::min(unread, maxCount);
    kMemCopy(buffer, base.readBuffer + base.readBegin, count);
    base.readBegin += count;
    if (bytesRead)
        *bytesRead = count;
    return kOK;
}

kStatus UdpClientVWriteImpl(kStream, const void*, kSize)
{
    return kERROR_INCOMPLETE; // the datagram would not fit the client's write buffer
}
} // namespace

kDeclareCastFx(kUdpClient, kUdpClientClass, "../../../Platform/Basis/Basis/Io/kUdpClient.h")

namespace
{
kStatus UdpClientVRelease(kObject client)
{
    kUdpClientClass* obj = kCast(kUdpClient, client);
    // The status is kept so that the record is released even if destroying the socket fails.
    kStatus status = kObject_Destroy(obj->socket);

    ReleaseRecord(obj);
    return status;
}
} // namespace

namespace BasisLib
{
kStatus RegisterUdpClientType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkUdpClient_type, "kUdpClient", kNULL, "kStream",
                               sizeof(kUdpClientClass)));
    kCheck(xkType_AddVMethod(xxkUdpClient_type, 0, (kFunction)UdpClientVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkUdpClient_type, 9, (kFunction)UdpClientVReadSomeImpl, "VReadSomeImpl"));
    return xkType_AddVMethod(xxkUdpClient_type, 11, (kFunction)UdpClientVWriteImpl, "VWriteImpl");
}
} // namespace BasisLib

kStatus kUdpClient_Construct(kUdpClient* client, kIpVersion ipVersion, kAlloc allocator)
{
    return NewObject<kUdpClientClass>(client, xxkUdpClient_type, allocator, [&](kUdpClientClass* obj) {
        obj->version = ipVersion;
        obj->readStore.assign(defaultClientBuffer, 0);
        obj->writeStore.assign(defaultClientBuffer, 0);
        ResetBuffers(obj);
        // The socket is made last, and its status becomes the result of the whole initialization.
        return kSocket_Construct(&obj->socket, ipVersion, kSOCKET_TYPE_UDP, kObject_Alloc(obj));
    });
}

kStatus kUdpClient_EnableBroadcast(kUdpClient client, kBool enable)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);

    return kSocket_EnableBroadcast(obj->socket, enable);
}

kStatus kUdpClient_EnableReuseAddress(kUdpClient client, kBool enable)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);

    return kSocket_EnableReuseAddress(obj->socket, enable);
}

// Has to be on for the packetInfo of kUdpClient_ReceiveEx to be filled; without a packet info
// record, the value is 0.
kStatus kUdpClient_EnablePacketInfo(kUdpClient client, kBool enable)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);

    if (obj->version == kIP_VERSION_6)
        return SetOption(obj, IPPROTO_IPV6, IPV6_RECVPKTINFO, enable ? 1 : 0);
    return SetOption(obj, IPPROTO_IP, IP_PKTINFO, enable ? 1 : 0);
}

kStatus kUdpClient_SetReadBuffers(kUdpClient client, kSSize socketSize, kSSize clientSize)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);

    kCheck(kSocket_SetBuffers(obj->socket, socketSize, 0));
    // Zero or a negative size selects the default of 65536 bytes.
    obj->readStore.assign(clientSize > 0 ? (kSize)clientSize : defaultClientBuffer, 0);
    ResetBuffers(obj);
    return kOK;
}

kStatus kUdpClient_SetWriteBuffers(kUdpClient client, kSSize socketSize, kSSize clientSize)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);

    kCheck(kSocket_SetBuffers(obj->socket, 0, socketSize));
    obj->writeStore.assign(clientSize > 0 ? (kSize)clientSize : defaultClientBuffer, 0);
    // This also forgets a datagram received but not yet read, so buffers are best sized before
    // traffic starts.
    ResetBuffers(obj);
    return kOK;
}

kStatus kUdpClient_Bind(kUdpClient client, kIpAddress address, k32u port)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);

    return kSocket_Bind(obj->socket, address, port);
}

kStatus kUdpClient_LocalEndPoint(kUdpClient client, kIpEndPoint* endPoint)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);

    return kSocket_LocalEndPoint(obj->socket, endPoint);
}

kStatus kUdpClient_Connect(kUdpClient client, kIpAddress address, k32u port, k64u)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);
    sockaddr_storage peer;

    kCheck(RouteDestination(&address));

    socklen_t length = ToSockAddr(address, port, &peer);
    // A UDP port has 16 bits: 65535 is the highest accepted, and 65536 is refused.
    if (length == 0 || port > 0xFFFF)
        return kERROR_PARAMETER;

    // Associating a datagram socket does not block, so the time-out is never needed.
    return (connect(SocketFd(obj->socket), (sockaddr*)&peer, length) == 0) ? kOK : SocketError(errno);
}

kSocket kUdpClient_Socket(kUdpClient client)
{
    xkObjOr(kUdpClient, client, kNULL);

    return obj->socket;
}

kStatus kUdpClient_WriteTo(kUdpClient client, const void* buffer, kSize size, kIpAddress address, k32u port,
                           k64u timeout)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);
    Deadline deadline(timeout);
    int fd = SocketFd(obj->socket);
    sockaddr_storage peer;

    kCheck(xBasisTest_FaultCheck("kUdpClient_WriteTo"));
    kCheck(RouteDestination(&address));

    socklen_t length = ToSockAddr(address, port, &peer);
    // A null buffer is fine with size 0, which sends an empty datagram.
    if (length == 0 || port > 0xFFFF || (!buffer && size > 0))
        return kERROR_PARAMETER;

    for (;;)
    {
        // A datagram is sent whole or not at all, so there is no partial count to carry into
        // another pass.
        if (sendto(fd, buffer, size, MSG_NOSIGNAL, (sockaddr*)&peer, length) >= 0)
            return kOK;

        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)
        {
            int ready = PollUntil(fd, POLLOUT, deadline);
            if (ready == 0)
                return kERROR_TIMEOUT;
            if (ready < 0)
                return SocketError(errno);
        }
        else if (errno != EINTR)
        {
            return kERROR_NETWORK;
        }
    }
}

kStatus kUdpClient_Send(kUdpClient client, kIpAddress address, k32u port, k64u timeout)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);
    kStreamClass& base = obj->base;
    kSize size = base.writeBegin;

    // Cleared before the attempt, so the buffer is free for the next datagram even when sending
    // fails. The failed datagram is not kept for a retry, and bytesWritten does not count it.
    base.writeBegin = 0;
    kCheck(kUdpClient_WriteTo(client, base.writeBuffer, size, address, port, timeout));
    base.bytesWritten += size;
    return kOK;
}

kStatus kUdpClient_ReadFrom(kUdpClient client, void* buffer, kSize capacity, kIpAddress* address, k32u* port,
                            kSize* received, k64u timeout)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);
    kIpEndPoint sender = {};

    if (!buffer && capacity > 0)
        return kERROR_PARAMETER;

    // Goes around the stream: unread bytes of an earlier Receive stay readable, and bytesRead does
    // not change.
    kCheck(ReceiveInto(obj, (kByte*)buffer, capacity, &sender, received, timeout, kNULL));
    if (address)
        *address = sender.address;
    if (port)
        *port = sender.port;
    return kOK;
}

kStatus kUdpClient_Receive(kUdpClient client, kIpEndPoint* sender, kSize* size, k64u timeout)
{
    return kUdpClient_ReceiveEx(client, sender, size, timeout, kNULL);
}

kStatus kUdpClient_ReceiveEx(kUdpClient client, kIpEndPoint* sender, kSize* size, k64u timeout, k64u* packetInfo)
{
    xkObjOr(kUdpClient, client, kERROR_PARAMETER);
    kStreamClass& base = obj->base;
    kSize received = 0;

    // The previous datagram is gone, whatever comes.
    base.readBegin = base.readEnd = 0;
    // On failure readEnd stays 0, so later stream reads find no data instead of bytes from an
    // older datagram.
    kCheck(ReceiveInto(obj, base.readBuffer, base.readCapacity, sender, &received, timeout, packetInfo));

    base.readEnd = received;
    base.bytesRead += received;
    if (size)
        *size = received;
    return kOK;
}
