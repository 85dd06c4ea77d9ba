// Internal helpers of the socket layer: address conversion, error mapping, and the loopback seam.
#ifndef BASIS_LIB_NETWORK_H
#define BASIS_LIB_NETWORK_H

#include <Basis/Io/kNetwork.h>

#include <sys/socket.h>

namespace BasisLib
{
int AddressFamily(kIpVersion version);
// Fills a socket address; 0 for an address of no known version.
socklen_t ToSockAddr(kIpAddress address, k32u port, sockaddr_storage* socketAddress);
void FromSockAddr(const sockaddr_storage& socketAddress, kIpAddress* address, k32u* port);
// The status of a failed socket call, from errno.
kStatus SocketError(int error);

// Where a datagram or connection for `address` goes: unchanged without the loopback seam; with it,
// the broadcast address becomes the redirect address and any other address outside loopback is
// refused (kERROR_NETWORK, logged).
kStatus RouteDestination(kIpAddress* address);
// Whether the interface list shows an interface with this address.
bool ShowsInterface(kIpAddress address);
} // namespace BasisLib

#endif
