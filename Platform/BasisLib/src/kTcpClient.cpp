/*
 * TCP clients over a non-blocking socket. The stream's read buffer holds received bytes not yet
 * read; its write buffer the bytes written and not yet sent. Every blocking step polls the socket in
 * slices on the platform clock and asks the cancel handler between slices.
 */
#include "Network.h"
#include "NewObject.h"
#include "Socket.h"
#include "Streams.h"
#include "ThreadsNetwork.h"

#include <Basis/Io/kTcpClient.h>
#include <BasisTest/kFaultInjection.h>

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <vector>

using namespace BasisLib;

// Implements a TCP client as a stream: callers read and write through two memory buffers, and the
// socket is touched when a buffer runs dry, fills up or is flushed. Sizes are chosen while no
// socket exists; connecting then opens the socket, applies its sizes and resets the buffers.
// Reads, writes, waiting and connecting try the socket first or poll it directly, and all of them
// wait in one shared loop that honours a deadline and the cancel handler. The socket field doubles
// as the connected flag that the public calls and stream methods test.
kType xxkTcpClient_type = kNULL;

namespace
{
constexpr kSize defaultClientBuffer = 16 * 1024;

struct kTcpClientClass
{
    // Has to stay the first member: ClientOf casts a stream handle straight to this struct.
    kStreamClass base;
    kIpVersion version = 0;
    kSocket socket = kNULL; // while connected
    // Requested socket buffer sizes. They are only stored here until OpenConnection hands them to
    // the new socket.
    kSSize socketReadSize = -1;
    kSSize socketWriteSize = -1;
    // Backing memory of the stream buffers. The stream holds raw pointers into these vectors, so
    // whoever resizes one calls ResetBuffers afterwards.
    std::vector<kByte> readStore;
    std::vector<kByte> writeStore;
    kCallbackFx onCancel = kNULL;
    kPointer cancelReceiver = kNULL;
    k64u readTimeout = kINFINITE;
    k64u writeTimeout = kINFINITE;
};

kTcpClientClass* ClientOf(kStream stream)
{
    return (kTcpClientClass*)stream;
}

int Fd(kTcpClientClass* obj)
{
    return SocketFd(obj->socket);
}

// Empties the stream buffers and points them at the client's stores.
void ResetBuffers(kTcpClientClass* obj)
{
    // Drops unread and unsent bytes and zeroes the transfer counters, so it belongs to setup and
    // connecting, not to a running connection. The write limit depends on the socket field, which
    // therefore has to be set or cleared before this runs.
    kStreamClass& stream = obj->base;

    stream.readBuffer = obj->readStore.data();
    stream.readCapacity = obj->readStore.size();
    stream.readBegin = stream.readEnd = 0;
    stream.writeBuffer = obj->writeStore.data();
    stream.writeCapacity = obj->writeStore.size();
    stream.writeBegin = 0;
    stream.writeEnd = obj->socket ? stream.writeCapacity : 0; // no room while not connected
    stream.bytesRead = stream.bytesWritten = 0;
}

// Waits until the socket is ready for `events` or the deadline passes, in slices; between slices
// the cancel handler decides whether to go on.
kStatus AwaitSocket(kTcpClientClass* obj, short events, const Deadline& deadline)
{
    for (;;)
    {
        // The slice bounds each poll, so the cancel handler gets its turn even when the deadline
        // is infinite.
        int ready = PollUntil(Fd(obj), events, deadline.Slice(kTCP_CLIENT_CANCEL_QUERY_INTERVAL));

        // Readiness is tested before the deadline, so a socket that becomes ready in the last
        // slice still counts as success.
        if (ready > 0)
            return kOK;
        if (ready < 0)
            return SocketError(errno);
        if (deadline.Passed())
            return kERROR_TIMEOUT;
        // A failing status from the handler ends the wait and is returned unchanged to the caller
        // of the read, write, wait or connect.
        if (obj->onCancel)
            kCheck(obj->onCancel(obj->cancelReceiver, obj, kNULL));
    }
}

// Sends count bytes; `sent` tells how many went out, also on failure.
kStatus SendAll(kTcpClientClass* obj, const kByte* data, kSize count, kSize* sent)
{
    *sent = 0;
    // An empty send succeeds before the fault check and without touching the socket, so flushing
    // an empty buffer costs nothing.
    if (count == 0)
        return kOK;

    // One deadline covers the whole transfer. Progress on part of the data does not extend it.
    Deadline deadline(obj->writeTimeout);
    kCheck(xBasisTest_FaultCheck("kTcpClient_Write"));

    while (*sent < count)
    {
        // send may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error code instead of a SIGPIPE that could end the process.
        ssize_t written = send(Fd(obj), data + *sent, count - *sent, MSG_NOSIGNAL);

        if (written > 0)
            *sent += (kSize)written;
        else if (errno == EAGAIN || errno == EWOULDBLOCK)
            kCheck(AwaitSocket(obj, POLLOUT, deadline));
        else if (errno != EINTR)
            return kERROR_NETWORK;
    }
    return kOK;
}

// Sends the buffered bytes; what could not be sent stays buffered.
kStatus SendBuffered(kTcpClientClass* obj)
{
    kStreamClass& stream = obj->base;
    kSize sent = 0;
    // The status is held back until the buffer has been adjusted, because a timeout or cancel can
    // come after part of the data went out.
    kStatus status = SendAll(obj, stream.writeBuffer, stream.writeBegin, &sent);

    // Moves the unsent tail to the front so that a later flush continues at the right byte. With
    // 100 bytes buffered and 60 sent, 40 move to offset 0, writeBegin becomes 40 and bytesWritten
    // grows by 60.
    kMemMove(stream.writeBuffer, stream.writeBuffer + sent, stream.writeBegin - sent);
    stream.writeBegin -= sent;
    stream.bytesWritten += sent;
    return status;
}

// Receives at most count bytes into data, waiting for at least one: kERROR_NETWORK when the peer
// has closed or the connection broke.
kStatus ReceiveSome(kTcpClientClass* obj, kByte* data, kSize count, const Deadline& deadline, kSize* received)
{
    for (;;)
    {
        // Receives first and polls only when nothing is pending. The count must be above zero,
        // since recv answers 0 for an empty request too and that is taken as a closed peer. Both
        // calls in TcpClientVReadSomeImpl keep to this.
        ssize_t result = recv(Fd(obj), data, count, 0);

        if (result > 0)
        {
            *received = (kSize)result;
            // Counts bytes as they leave the socket, including those that stay in the read buffer
            // for a later call.
            obj->base.bytesRead += (k64u)result;
            return kOK;
        }
        if (result == 0)
            return kERROR_NETWORK;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            kCheck(AwaitSocket(obj, POLLIN, deadline));
        else if (errno != EINTR)
            return kERROR_NETWORK;
    }
}

// Delivers between minCount and maxCount bytes. Buffered bytes go first; the socket is read only
// while fewer than minCount have been copied, so a minCount of 0 never waits.
kStatus TcpClientVReadSomeImpl(kStream stream, void* buffer, kSize minCount, kSize maxCount, kSize* bytesRead)
{
    kTcpClientClass* obj = ClientOf(stream);
    kStreamClass& base = obj->base;
    kByte* destination = (kByte*)buffer;
    kSize copied = std::min(base.readEnd - base.readBegin, maxCount);

    if (minCount > maxCount)
        return kERROR_PARAMETER;
    if (!obj->socket)
        return kERROR_STATE;

    kMemCopy(destination, base.readBuffer + base.readBegin, copied);
    base.readBegin += copied;

    Deadline deadline(obj->readTimeout);
    // Entering this loop means the read buffer is used up: copied is below maxCount, so the buffer
    // held less than was asked for. Both branches may therefore bypass or overwrite it.
    while (copied < minCount)
    {
        kSize wanted = maxCount - copied;
        kSize received = 0;

        if (wanted >= base.readCapacity)
        {
            // Large reads go straight to the destination.
            kCheck(ReceiveSome(obj, destination + copied, wanted, deadline, &received));
            copied += received;
        }
        else
        {
            // Asks for a full buffer to save later system calls. With 100 bytes buffered, a
            // minimum of 200, a maximum of 300 and 500 received, 200 are taken, copied becomes
            // 300, and readBegin 200 with readEnd 500 leaves 300 for the next read.
            kCheck(ReceiveSome(obj, base.readBuffer, base.readCapacity, deadline, &received));
            kSize taken = std::min(received, wanted);

            kMemCopy(destination + copied, base.readBuffer, taken);
            base.readBegin = taken;
            base.readEnd = received;
            copied += taken;
        }
    }
    if (bytesRead)
        *bytesRead = copied;
    return kOK;
}

kStatus TcpClientVWriteImpl(kStream stream, const void* buffer, kSize count)
{
    kTcpClientClass* obj = ClientOf(stream);
    kStreamClass& base = obj->base;

    if (!obj->socket)
        return kERROR_STATE;

    // Older bytes leave first, which keeps the stream in order. If this fails, none of the new
    // data has been accepted.
    kCheck(SendBuffered(obj));

    // With the default capacity of 16384, a write of 16383 bytes is buffered and one of 16384 goes
    // directly to the socket.
    if (count < base.writeCapacity)
    {
        kMemCopy(base.writeBuffer, buffer, count);
        base.writeBegin = count;
        return kOK;
    }
    // Large writes go straight to the socket.
    kSize sent = 0;
    kStatus status = SendAll(obj, (const kByte*)buffer, count, &sent);
    // Counts the part that went out even when the send failed midway.
    base.bytesWritten += sent;
    return status;
}

kStatus TcpClientVFlush(kStream stream)
{
    kTcpClientClass* obj = ClientOf(stream);

    if (!obj->socket)
        return kERROR_STATE;
    return SendBuffered(obj);
}

void SetBufferSize(std::vector<kByte>& store, kSSize* socketField, kSSize socketSize, kSSize clientSize)
{
    *socketField = socketSize;
    // A size of zero or less selects the default, so the capacity is never zero. The assignment
    // may move the memory, which leaves the stream's pointers stale until ResetBuffers.
    store.assign(clientSize > 0 ? (kSize)clientSize : defaultClientBuffer, 0);
}
} // namespace

kDeclareCastFx(kTcpClient, kTcpClientClass, "../../../Platform/Basis/Basis/Io/kTcpClient.h")

namespace
{
kStatus TcpClientVRelease(kObject client)
{
    kTcpClientClass* obj = kCast(kTcpClient, client);
    // Does not flush: bytes still in the write buffer are dropped. The status is kept because the
    // record is released before returning.
    kStatus status = kObject_Destroy(obj->socket);

    ReleaseRecord(obj);
    return status;
}

// Opens the socket and connects it; on failure the socket is gone again.
kStatus OpenConnection(kTcpClientClass* obj, kIpAddress address, k32u port, k64u timeout)
{
    // Started before any work, so the timeout spans the setup as well as the wait for the
    // handshake.
    Deadline deadline(timeout);
    sockaddr_storage peer;
    socklen_t length = ToSockAddr(address, port, &peer);

    if (length == 0 || port > 0xFFFF || address.version != obj->version)
        return kERROR_PARAMETER;

    // From here on a failure can leave obj->socket set; kTcpClient_Connect destroys it for every
    // failing status.
    kCheck(kSocket_Construct(&obj->socket, obj->version, kSOCKET_TYPE_TCP, kObject_Alloc(obj)));
    kCheck(kSocket_SetBuffers(obj->socket, obj->socketReadSize, obj->socketWriteSize));

    int noDelay = 1;
    // Turns off the delay for small segments. The write buffer already gathers small writes, so a
    // flush should reach the peer without waiting for more data.
    setsockopt(Fd(obj), IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));

    if (connect(Fd(obj), (sockaddr*)&peer, length) == 0)
        return kOK;
    // A non-blocking connect normally reports EINPROGRESS and finishes in the background; other
    // errors are final.
    if (errno != EINPROGRESS)
        return kERROR_NETWORK;

    kCheck(AwaitSocket(obj, POLLOUT, deadline));

    int error = 0;
    socklen_t errorLength = sizeof(error);
    // A socket also turns writable when the connection attempt fails, so the outcome has to be
    // fetched from SO_ERROR.
    getsockopt(Fd(obj), SOL_SOCKET, SO_ERROR, &error, &errorLength);
    return (error == 0) ? kOK : kERROR_NETWORK;
}
} // namespace

namespace BasisLib
{
kStatus RegisterTcpClientType(kAssembly assembly)
{
    // The base is given by name with a null handle, and BuildType looks it up later. The slot
    // numbers below must match the layout of the kStream virtual table.
    kCheck(xkAssembly_AddClass(assembly, &xxkTcpClient_type, "kTcpClient", kNULL, "kStream",
                               sizeof(kTcpClientClass)));
    kCheck(xkType_AddVMethod(xxkTcpClient_type, 0, (kFunction)TcpClientVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkTcpClient_type, 9, (kFunction)TcpClientVReadSomeImpl, "VReadSomeImpl"));
    kCheck(xkType_AddVMethod(xxkTcpClient_type, 11, (kFunction)TcpClientVWriteImpl, "VWriteImpl"));
    return xkType_AddVMethod(xxkTcpClient_type, 13, (kFunction)TcpClientVFlush, "VFlush");
}
} // namespace BasisLib

kStatus kTcpClient_Construct(kTcpClient* client, kIpVersion ipVersion, kAlloc allocator)
{
    return NewObject<kTcpClientClass>(client, xxkTcpClient_type, allocator, [&](kTcpClientClass* obj) {
        if (AddressFamily(ipVersion) == AF_UNSPEC)
            return kERROR_PARAMETER;

        obj->version = ipVersion;
        SetBufferSize(obj->readStore, &obj->socketReadSize, -1, -1);
        SetBufferSize(obj->writeStore, &obj->socketWriteSize, -1, -1);
        ResetBuffers(obj);
        return kOK;
    });
}

kStatus kTcpClient_SetReadBuffers(kTcpClient client, kSSize socketSize, kSSize clientSize)
{
    xkObjOr(kTcpClient, client, kERROR_PARAMETER);

    // Changing the size is refused while connected, since resetting the buffers would lose data in
    // transit.
    if (obj->socket)
        return kERROR_STATE;

    SetBufferSize(obj->readStore, &obj->socketReadSize, socketSize, clientSize);
    ResetBuffers(obj);
    return kOK;
}

kStatus kTcpClient_SetWriteBuffers(kTcpClient client, kSSize socketSize, kSSize clientSize)
{
    xkObjOr(kTcpClient, client, kERROR_PARAMETER);

    if (obj->socket)
        return kERROR_STATE;

    SetBufferSize(obj->writeStore, &obj->socketWriteSize, socketSize, clientSize);
    ResetBuffers(obj);
    return kOK;
}

kStatus kTcpClient_SetCancelHandler(kTcpClient client, kCallbackFx function, kPointer receiver)
{
    xkObjOr(kTcpClient, client, kERROR_PARAMETER);

    obj->onCancel = function;
    obj->cancelReceiver = receiver;
    return kOK;
}

kStatus kTcpClient_SetReadTimeout(kTcpClient client, k64u timeout)
{
    xkObjOr(kTcpClient, client, kERROR_PARAMETER);

    // Read when an operation starts, so a change affects the next read and not one already
    // waiting.
    obj->readTimeout = timeout;
    return kOK;
}

kStatus kTcpClient_SetWriteTimeout(kTcpClient client, k64u timeout)
{
    xkObjOr(kTcpClient, client, kERROR_PARAMETER);

    obj->writeTimeout = timeout;
    return kOK;
}

kStatus kTcpClient_Connect(kTcpClient client, kIpAddress address, k32u port, k64u timeout)
{
    xkObjOr(kTcpClient, client, kERROR_PARAMETER);

    if (obj->socket)
        return kERROR_STATE;

    kCheck(RouteDestination(&address));

    kStatus status = OpenConnection(obj, address, port, timeout);
    if (!kSuccess(status))
        kDestroyRef(&obj->socket);

    // Runs on success and on failure: the write limit opens only if the socket survived, and
    // leftovers of an earlier setup are cleared.
    ResetBuffers(obj);
    return status;
}

kStatus kTcpClient_Wait(kTcpClient client, k64u timeout)
{
    xkObjOr(kTcpClient, client, kERROR_PARAMETER);

    if (!obj->socket)
        return kERROR_STATE;
    // Bytes already moved into the read buffer no longer show up in a poll, so they are checked
    // first. Otherwise a caller could wait for data it already has.
    if (obj->base.readEnd > obj->base.readBegin)
        return kOK;

    Deadline deadline(timeout);
    return AwaitSocket(obj, POLLIN, deadline);
}

kSocket kTcpClient_Socket(kTcpClient client)
{
    xkObjOr(kTcpClient, client, kNULL);

    // The client keeps ownership and destroys the socket in its release method. The result is null
    // while not connected.
    return obj->socket;
}
