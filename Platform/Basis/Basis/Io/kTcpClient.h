/* TCP clients: a connection read and written as a buffered stream (kStream_Read, kStream_Write,
   kStream_Flush). Blocking steps (connect, read, write, wait) wait in slices of 100 ms of the
   platform clock; after a slice without progress the cancel handler, when set, is asked, and any
   answer other than kOK ends the step with that status. A step that completes within its first
   slice never asks it. A connection closed by the peer, or broken, fails reads and writes with
   kERROR_NETWORK. */
#ifndef BASIS_K_TCP_CLIENT_H
#define BASIS_K_TCP_CLIENT_H

#include <Basis/Io/kSocket.h>
#include <Basis/Io/kStream.h>

kBeginHeader()

typedef kStream kTcpClient;

/* Length of the wait slices of the blocking steps, in microseconds. */
#define kTCP_CLIENT_CANCEL_QUERY_INTERVAL ((k64u)100000)

extern kExportData(kType) xxkTcpClient_type;

kExportFx(kStatus) kTcpClient_Construct(kTcpClient* client, kIpVersion ipVersion, kAlloc allocator);
/* Sizes of the system's receive buffer and of the client's read buffer, in bytes (0 or less: the
   default, the system's and 16 KiB). kERROR_STATE while connected. */
kExportFx(kStatus) kTcpClient_SetReadBuffers(kTcpClient client, kSSize socketSize, kSSize clientSize);
/* The same for writing. */
kExportFx(kStatus) kTcpClient_SetWriteBuffers(kTcpClient client, kSSize socketSize, kSSize clientSize);
/* The query asked after each slice without progress: function(receiver, client, null); null: none. */
kExportFx(kStatus) kTcpClient_SetCancelHandler(kTcpClient client, kCallbackFx function, kPointer receiver);
/* Longest a read or a write may block, in microseconds (kINFINITE, the default: no limit);
   kERROR_TIMEOUT when it passes. */
kExportFx(kStatus) kTcpClient_SetReadTimeout(kTcpClient client, k64u timeout);
kExportFx(kStatus) kTcpClient_SetWriteTimeout(kTcpClient client, k64u timeout);
/* Connects within timeout microseconds: kERROR_TIMEOUT when no connection came in time,
   kERROR_NETWORK when it was refused or unreachable, kERROR_STATE when already connected. */
kExportFx(kStatus) kTcpClient_Connect(kTcpClient client, kIpAddress address, k32u port, k64u timeout);
/* Waits up to timeout microseconds until bytes can be read: kOK at once when the client's read
   buffer holds unread bytes; also kOK when the peer has closed (the next read reports it);
   kERROR_TIMEOUT when nothing came. */
kExportFx(kStatus) kTcpClient_Wait(kTcpClient client, k64u timeout);
/* The connection's socket; null while not connected. */
kExportFx(kSocket) kTcpClient_Socket(kTcpClient client);

kEndHeader()

#endif
