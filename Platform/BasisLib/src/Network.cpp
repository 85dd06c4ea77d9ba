// Socket addresses and errors of the socket layer.
#include "Network.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>

namespace BasisLib
{
// Translates addresses, ports and errors between the platform and the socket API. Address bytes
// are copied unchanged, and only ports change byte order. An unknown version or family is reported
// through AF_UNSPEC, a length of 0 or a zeroed address, not through a status.
int AddressFamily(kIpVersion version)
{
    switch (version)
    {
    case kIP_VERSION_4:
        return AF_INET;
    case kIP_VERSION_6:
        return AF_INET6;
    default:
        return AF_UNSPEC;
    }
}

socklen_t ToSockAddr(kIpAddress address, k32u port, sockaddr_storage* socketAddress)
{
    // Also leaves the fields not set below, such as the IPv6 scope and flow information, at zero.
    memset(socketAddress, 0, sizeof(*socketAddress));

    if (address.version == kIP_VERSION_4)
    {
        sockaddr_in* v4 = (sockaddr_in*)socketAddress;
        v4->sin_family = AF_INET;
        v4->sin_port = htons((uint16_t)port);
        memcpy(&v4->sin_addr, address.address, 4);
        return sizeof(sockaddr_in);
    }
    if (address.version == kIP_VERSION_6)
    {
        sockaddr_in6* v6 = (sockaddr_in6*)socketAddress;
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons((uint16_t)port);
        memcpy(&v6->sin6_addr, address.address, 16);
        return sizeof(sockaddr_in6);
    }
    return 0;
}

void FromSockAddr(const sockaddr_storage& socketAddress, kIpAddress* address, k32u* port)
{
    // Built locally because either output may be null. Another family gives a zeroed address and
    // port 0.
    kIpAddress result = {};
    k32u resultPort = 0;

    if (socketAddress.ss_family == AF_INET)
    {
        const sockaddr_in* v4 = (const sockaddr_in*)&socketAddress;
        result.version = kIP_VERSION_4;
        memcpy(result.address, &v4->sin_addr, 4);
        resultPort = ntohs(v4->sin_port);
    }
    else if (socketAddress.ss_family == AF_INET6)
    {
        const sockaddr_in6* v6 = (const sockaddr_in6*)&socketAddress;
        result.version = kIP_VERSION_6;
        memcpy(result.address, &v6->sin6_addr, 16);
        resultPort = ntohs(v6->sin6_port);
    }
    if (address)
        *address = result;
    if (port)
        *port = resultPort;
}

kStatus SocketError(int error)
{
    switch (error)
    {
    // A socket call that runs into the socket's own time-out reports EAGAIN, and a connection
    // attempt that gets no answer reports ETIMEDOUT, so both count as time-outs.
    case EAGAIN:
    case ETIMEDOUT:
        return kERROR_TIMEOUT;
    case ENOMEM:
    case ENOBUFS:
        return kERROR_MEMORY;
    case EINVAL:
    case EAFNOSUPPORT:
        return kERROR_PARAMETER;
    // Covers the remaining failures, such as ECONNREFUSED.
    default:
        return kERROR_NETWORK;
    }
}
} // namespace BasisLib
