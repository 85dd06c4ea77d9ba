/* Sockets: the system socket under the TCP and UDP clients, with binding, options and waits for
   readiness. */
#ifndef BASIS_K_SOCKET_H
#define BASIS_K_SOCKET_H

#include <Basis/Io/kNetwork.h>

kBeginHeader()

typedef kObject kSocket;

typedef k32s kSocketType;
#define kSOCKET_TYPE_TCP ((kSocketType)0)
#define kSOCKET_TYPE_UDP ((kSocketType)1)

/* Readiness events, a bit set. */
typedef k32s kSocketEvent;
#define kSOCKET_EVENT_READ ((kSocketEvent)0x1)
#define kSOCKET_EVENT_WRITE ((kSocketEvent)0x2)

/* The system's handle of a socket. */
typedef kSSize kSocketHandle;

extern kExportData(kType) xxkSocket_type;

kExportFx(kStatus) kSocket_Construct(kSocket* socket, kIpVersion ipVersion, kSocketType socketType,
                                     kAlloc allocator);
/* Binds to a local address and port (0: a free port chosen by the system); kERROR_NETWORK when the
   address or port is not available. */
kExportFx(kStatus) kSocket_Bind(kSocket socket, kIpAddress address, k32u port);
kExportFx(kStatus) kSocket_LocalEndPoint(kSocket socket, kIpEndPoint* endPoint);
kExportFx(kStatus) kSocket_EnableReuseAddress(kSocket socket, kBool enable);
kExportFx(kStatus) kSocket_EnableBroadcast(kSocket socket, kBool enable);
/* Sizes of the system's receive and send buffers in bytes; 0 or less keeps the system's default. */
kExportFx(kStatus) kSocket_SetBuffers(kSocket socket, kSSize readSize, kSSize writeSize);

/* The events that kSocket_Wait waits for. */
kExportFx(kStatus) kSocket_SetEvents(kSocket socket, kSocketEvent events);
/* Waits up to timeout microseconds for one of the events; kERROR_TIMEOUT when none came. A socket
   whose connection failed or ended counts as readable (the next read reports it). */
kExportFx(kStatus) kSocket_Wait(kSocket socket, k64u timeout);
/* The events found by the last wait. */
kExportFx(kSocketEvent) kSocket_Events(kSocket socket);
kExportFx(kSocketHandle) kSocket_Handle(kSocket socket);

kEndHeader()

#endif
