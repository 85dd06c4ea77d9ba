/* UDP clients. A received datagram fills the client's read buffer and is then read as a stream
   (kStream_Read; reading past its end fails with kERROR_INCOMPLETE). Bytes written as a stream
   (kStream_Write) build the next datagram, which kUdpClient_Send sends; flushing the stream sends
   nothing. */
#ifndef BASIS_K_UDP_CLIENT_H
#define BASIS_K_UDP_CLIENT_H

#include <Basis/Io/kSocket.h>
#include <Basis/Io/kStream.h>

kBeginHeader()

typedef kStream kUdpClient;

extern kExportData(kType) xxkUdpClient_type;

kExportFx(kStatus) kUdpClient_Construct(kUdpClient* client, kIpVersion ipVersion, kAlloc allocator);
kExportFx(kStatus) kUdpClient_EnableBroadcast(kUdpClient client, kBool enable);
kExportFx(kStatus) kUdpClient_EnableReuseAddress(kUdpClient client, kBool enable);
/* With packet information on, kUdpClient_ReceiveEx tells where each datagram arrived. */
kExportFx(kStatus) kUdpClient_EnablePacketInfo(kUdpClient client, kBool enable);
/* Sizes of the system's receive buffer and of the client's datagram buffer, in bytes (0 or less:
   the default, the system's and 65,536); a longer datagram is dropped when received. */
kExportFx(kStatus) kUdpClient_SetReadBuffers(kUdpClient client, kSSize socketSize, kSSize clientSize);
/* The same for sending: the client's buffer bounds a datagram written as a stream. */
kExportFx(kStatus) kUdpClient_SetWriteBuffers(kUdpClient client, kSSize socketSize, kSSize clientSize);
/* Binds to a local address and port (0: a free port). */
kExportFx(kStatus) kUdpClient_Bind(kUdpClient client, kIpAddress address, k32u port);
kExportFx(kStatus) kUdpClient_LocalEndPoint(kUdpClient client, kIpEndPoint* endPoint);
/* Associates the client with one peer: only its datagrams are received from now on. */
kExportFx(kStatus) kUdpClient_Connect(kUdpClient client, kIpAddress address, k32u port, k64u timeout);
kExportFx(kSocket) kUdpClient_Socket(kUdpClient client);

/* Sends one datagram, waiting up to timeout microseconds for room: kERROR_TIMEOUT when there was
   none (also at once for a time-out of 0). */
kExportFx(kStatus) kUdpClient_WriteTo(kUdpClient client, const void* buffer, kSize size, kIpAddress address,
                                      k32u port, k64u timeout);
/* Sends the bytes written to the client since the last send as one datagram, as kUdpClient_WriteTo;
   they are gone afterwards, sent or not. */
kExportFx(kStatus) kUdpClient_Send(kUdpClient client, kIpAddress address, k32u port, k64u timeout);
/* Receives one datagram into a buffer of the caller within timeout microseconds; kERROR_TIMEOUT when
   none came, kERROR_INCOMPLETE (datagram dropped) when it was longer than the capacity. */
kExportFx(kStatus) kUdpClient_ReadFrom(kUdpClient client, void* buffer, kSize capacity, kIpAddress* address,
                                       k32u* port, kSize* received, k64u timeout);
/* Receives one datagram into the client's read buffer, whose bytes are then read as a stream;
   sender and size may be null. Failures as kUdpClient_ReadFrom. */
kExportFx(kStatus) kUdpClient_Receive(kUdpClient client, kIpEndPoint* sender, kSize* size, k64u timeout);
/* As kUdpClient_Receive; with packet information on, packetInfo (may be null) gets the interface
   index in its upper 32 bits and the datagram's destination address in its lower 32 (address byte 0
   lowest), else 0. */
kExportFx(kStatus) kUdpClient_ReceiveEx(kUdpClient client, kIpEndPoint* sender, kSize* size, k64u timeout,
                                        k64u* packetInfo);

kEndHeader()

#endif
