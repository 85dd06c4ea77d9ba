// Internal access to sockets for the TCP and UDP clients.
#ifndef BASIS_LIB_SOCKET_H
#define BASIS_LIB_SOCKET_H

#include "Clock.h"

#include <Basis/Io/kSocket.h>

namespace BasisLib
{
int SocketFd(kSocket socket);
// Waits until the descriptor is ready for `events` (poll bits) or the deadline passes: the poll
// result bits, 0 when the deadline passed, -1 (errno set) when the wait failed. Polls at least once.
int PollUntil(int fd, short events, const Deadline& deadline);
} // namespace BasisLib

#endif
