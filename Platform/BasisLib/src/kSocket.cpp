// Sockets: a non-blocking system socket; every wait polls on the platform clock.
#include "Network.h"
#include "NewObject.h"
#include "Socket.h"
#include "ThreadsNetwork.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

using namespace BasisLib;

// Wraps one system socket descriptor in a library object, from creation through options and
// binding to waiting for readiness. RegisterSocketType fills this type variable, so it must run
// before the first construction. A caller picks events with kSocket_SetEvents, blocks in
// kSocket_Wait and reads the outcome from kSocket_Events; the object's fields carry the state
// between these calls. The descriptor itself never blocks, so the waiting is done by PollUntil,
// slice by slice up to a deadline.
kType xxkSocket_type = kNULL;

namespace
{
struct kSocketClass
{
    kObjectClass base;
    int fd;
    kSocketEvent events;
    // Outcome of the last kSocket_Wait; a timeout or a failed poll leaves it at zero.
    kSocketEvent found;
};

kStatus SetOption(int fd, int level, int option, int value)
{
    return (setsockopt(fd, level, option, &value, sizeof(value)) == 0) ? kOK : SocketError(errno);
}
} // namespace

kDeclareCastFx(kSocket, kSocketClass, "../../../Platform/Basis/Basis/Io/kSocket.h")

namespace
{
kStatus SocketVRelease(kObject socket)
{
    kSocketClass* obj = kCast(kSocket, socket);

    // The object owns fd, so it must be closed before the record that holds it goes.
    close(obj->fd);
    return ReleaseRecord(obj);
}
} // namespace

namespace BasisLib
{
kStatus RegisterSocketType(kAssembly assembly)
{
    kCheck(
        xkAssembly_AddClass(assembly, &xxkSocket_type, "kSocket", xxkObject_type, "kObject", sizeof(kSocketClass)));
    return xkType_AddVMethod(xxkSocket_type, 0, (kFunction)SocketVRelease, "VRelease");
}

int SocketFd(kSocket socket)
{
    return kCast(kSocket, socket)->fd;
}

int PollUntil(int fd, short events, const Deadline& deadline)
{
    pollfd entry = {fd, events, 0};

    for (;;)
    {
        // The deadline is checked only after a poll, so a ready socket is reported even when time
        // is already up. A slice of 1500000000 ns is split into 1 s and 500000000 ns, as tv_nsec
        // must stay below one second.
        auto slice = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.RealSlice());
        timespec wait = {(time_t)(slice.count() / 1000000000), (long)(slice.count() % 1000000000)};
        int ready = ppoll(&entry, 1, &wait, kNULL);

        if (ready > 0)
            return entry.revents;
        // An interrupted call counts as an expired slice. On -1, errno still holds the cause for
        // the caller.
        if (ready < 0 && errno != EINTR)
            return -1;
        if (deadline.Passed())
            return 0;
    }
}
} // namespace BasisLib

kStatus kSocket_Construct(kSocket* socket, kIpVersion ipVersion, kSocketType socketType, kAlloc allocator)
{
    int family = AddressFamily(ipVersion);
    int type = (socketType == kSOCKET_TYPE_TCP) ? SOCK_STREAM : SOCK_DGRAM;

    // The line above maps every type but TCP to SOCK_DGRAM, so unknown types have to be refused
    // here.
    if (family == AF_UNSPEC || (socketType != kSOCKET_TYPE_TCP && socketType != kSOCKET_TYPE_UDP))
    {
        if (socket)
            *socket = kNULL;
        return kERROR_PARAMETER;
    }
    return NewObject<kSocketClass>(socket, xxkSocket_type, allocator, [&](kSocketClass* obj) {
        obj->fd = ::socket(family, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        obj->events = kSOCKET_EVENT_READ;
        return (obj->fd >= 0) ? kOK : SocketError(errno);
    });
}

kStatus kSocket_Bind(kSocket socket, kIpAddress address, k32u port)
{
    xkObjOr(kSocket, socket, kERROR_PARAMETER);
    sockaddr_storage local;
    socklen_t length = ToSockAddr(address, port, &local);

    // A port above 0xFFFF does not fit the 16-bit field: 65536 would be cut to 0, which asks the
    // system for a free port.
    if (length == 0 || port > 0xFFFF)
        return kERROR_PARAMETER;

    return (bind(obj->fd, (sockaddr*)&local, length) == 0) ? kOK : kERROR_NETWORK;
}

kStatus kSocket_LocalEndPoint(kSocket socket, kIpEndPoint* endPoint)
{
    xkObjOr(kSocket, socket, kERROR_PARAMETER);
    sockaddr_storage local = {};
    socklen_t length = sizeof(local);

    if (!endPoint)
        return kERROR_PARAMETER;
    // After a bind to port 0, this is how the port chosen by the system is learned.
    if (getsockname(obj->fd, (sockaddr*)&local, &length) != 0)
        return SocketError(errno);

    FromSockAddr(local, &endPoint->address, &endPoint->port);
    return kOK;
}

kStatus kSocket_EnableReuseAddress(kSocket socket, kBool enable)
{
    xkObjOr(kSocket, socket, kERROR_PARAMETER);

    // Takes effect for a later bind, so call it before kSocket_Bind.
    return SetOption(obj->fd, SOL_SOCKET, SO_REUSEADDR, enable ? 1 : 0);
}

kStatus kSocket_EnableBroadcast(kSocket socket, kBool enable)
{
    xkObjOr(kSocket, socket, kERROR_PARAMETER);

    return SetOption(obj->fd, SOL_SOCKET, SO_BROADCAST, enable ? 1 : 0);
}

kStatus kSocket_SetBuffers(kSocket socket, kSSize readSize, kSSize writeSize)
{
    xkObjOr(kSocket, socket, kERROR_PARAMETER);

    // Zero or a negative size keeps the current buffer. Larger sizes are clamped before the cast,
    // so 3000000000 becomes 2147483647 and not a negative int.
    if (readSize > 0)
        kCheck(SetOption(obj->fd, SOL_SOCKET, SO_RCVBUF, (int)std::min<kSSize>(readSize, INT32_MAX)));
    if (writeSize > 0)
        kCheck(SetOption(obj->fd, SOL_SOCKET, SO_SNDBUF, (int)std::min<kSSize>(writeSize, INT32_MAX)));
    return kOK;
}

kStatus kSocket_SetEvents(kSocket socket, kSocketEvent events)
{
    xkObjOr(kSocket, socket, kERROR_PARAMETER);

    if ((events & ~(kSOCKET_EVENT_READ | kSOCKET_EVENT_WRITE)) != 0)
        return kERROR_PARAMETER;

    obj->events = events;
    return kOK;
}

kStatus kSocket_Wait(kSocket socket, k64u timeout)
{
    xkObjOr(kSocket, socket, kERROR_PARAMETER);
    short events = (short)(((obj->events & kSOCKET_EVENT_READ) ? POLLIN : 0) |
                           ((obj->events & kSOCKET_EVENT_WRITE) ? POLLOUT : 0));
    Deadline deadline(timeout);
    int ready = PollUntil(obj->fd, events, deadline);

    obj->found = 0;
    if (ready < 0)
        return SocketError(errno);
    if (ready == 0)
        return kERROR_TIMEOUT;

    // poll reports errors and hang-ups even if not asked for. They count as readable, so that the
    // caller's next read meets the error or the end of the stream.
    if (ready & (POLLIN | POLLERR | POLLHUP))
        obj->found |= kSOCKET_EVENT_READ;
    if (ready & POLLOUT)
        obj->found |= kSOCKET_EVENT_WRITE;
    return kOK;
}

kSocketEvent kSocket_Events(kSocket socket)
{
    xkObjOr(kSocket, socket, 0);

    return obj->found;
}

kSocketHandle kSocket_Handle(kSocket socket)
{
    xkObjOr(kSocket, socket, -1);

    // The socket keeps ownership: a caller that closes this descriptor would make the release
    // close it a second time.
    return obj->fd;
}
