#include <RoApi/Async/AsyncUdpSocket.h>
#include <RoApi/Async/AsyncSupport.h>

#include <Basis/Threads/kThread.h>

namespace Ro
{
AsyncUdpSocket::AsyncUdpSocket(AsyncLoop& loop)
    : readNotifier(loop, [this] { ReadAll(); }), writeNotifier(loop, [this] { WriteAll(); })
{
    const char* function = "Ro::AsyncUdpSocket::AsyncUdpSocket";

    Test(kUdpClient_Construct(&client, kIP_VERSION_4, kNULL));
    RoAsyncTest(kUdpClient_EnablePacketInfo(client.Get(), kTRUE), function);
    RoAsyncTest(kUdpClient_SetReadBuffers(client.Get(), 4096, ReadCapacity), function);
}

AsyncUdpSocket::AsyncUdpSocket() : AsyncUdpSocket(AsyncLoop::MainLoop())
{
}

AsyncUdpSocket::~AsyncUdpSocket()
{
    Stop();
}

void AsyncUdpSocket::RequireStopped(const char* function) const
{
    if (started)
        throw Exception(__LINE__, __FILE__, kERROR_STATE, function, kNULL);
}

void AsyncUdpSocket::Bind(const kIpEndPoint& endPoint)
{
    Bind(endPoint.address, endPoint.port);
}

void AsyncUdpSocket::Bind(kIpAddress address, k32u port)
{
    const char* function = "Ro::AsyncUdpSocket::Bind";

    RequireStopped(function);
    RoAsyncTest(kUdpClient_Bind(client.Get(), address, port), function);
}

void AsyncUdpSocket::EnableBroadcast(bool enable)
{
    const char* function = "Ro::AsyncUdpSocket::EnableBroadcast";

    RequireStopped(function);
    RoAsyncTest(kUdpClient_EnableBroadcast(client.Get(), enable), function);
}

void AsyncUdpSocket::EnableReuseAddress(bool enable)
{
    const char* function = "Ro::AsyncUdpSocket::EnableReuseAddress";

    RequireStopped(function);
    RoAsyncTest(kUdpClient_EnableReuseAddress(client.Get(), enable), function);
}

k32u AsyncUdpSocket::Port() const
{
    kIpEndPoint endPoint;

    RoAsyncTest(kUdpClient_LocalEndPoint(client.Get(), &endPoint), "Ro::AsyncUdpSocket::Port");
    return endPoint.port;
}

void AsyncUdpSocket::SetDataHandler(DataHandler handler)
{
    dataHandler = std::move(handler);
}

void AsyncUdpSocket::SetDataHandlerEx(DataHandlerEx handler)
{
    dataHandlerEx = std::move(handler);
}

void AsyncUdpSocket::Start()
{
    const char* function = "Ro::AsyncUdpSocket::Start";
    Object<kObject> worker;

    RequireStopped(function);
    stopRequest = false;
    RoAsyncTest(kThread_Construct(&worker, kNULL), function);
    RoAsyncTest(kThread_Start(worker.Get(), ThreadFx, this), function);
    thread = std::move(worker);
    started = true;
}

void AsyncUdpSocket::Stop()
{
    if (!started)
        return;

    // The worker sees the request within one wait period.
    stopRequest = true;
    kThread_Join(thread.Get(), kINFINITE, kNULL);
    thread.Reset(kNULL);
    started = false;
}

void AsyncUdpSocket::SendTo(const kIpEndPoint& destination, const std::vector<kByte>& data)
{
    if (!started)
        throw Exception(__LINE__, __FILE__, kERROR_STATE, "Ro::AsyncUdpSocket::SendTo", kNULL);

    {
        std::lock_guard<std::mutex> guard(sendLock);
        sendQueue.push_back({destination, data});
    }
    WriteAll();
}

kStatus AsyncUdpSocket::ThreadFx(void* socket)
{
    try
    {
        static_cast<AsyncUdpSocket*>(socket)->RunWorker();
        return kOK;
    }
    catch (const Exception& exception)
    {
        return exception.Status();
    }
    catch (...)
    {
        return kERROR;
    }
}

// Waits for readiness, a wait period at a time, and wakes the loop: to read whenever datagrams wait, to send
// again once the socket has room after a send found none.
void AsyncUdpSocket::RunWorker()
{
    kSocket socket = kUdpClient_Socket(client.Get());

    while (!stopRequest)
    {
        kSocketEvent events = kSOCKET_EVENT_READ | (writePending ? kSOCKET_EVENT_WRITE : 0);

        RoAsyncTest(kSocket_SetEvents(socket, events), "Ro::AsyncUdpSocket::RunWorker");
        if (kSocket_Wait(socket, WaitPeriod) != kOK)
            continue;

        events = kSocket_Events(socket);
        if (events & kSOCKET_EVENT_READ)
            readNotifier.Notify();
        if (events & kSOCKET_EVENT_WRITE)
        {
            writePending = false;
            writeNotifier.Notify();
        }
    }
}

// On the loop thread: hands every waiting datagram to the handlers, each in a vector of its exact size. A read
// step that comes up after Stop leaves the datagrams for the next start.
void AsyncUdpSocket::ReadAll()
{
    k64u packetInfo = 0;
    kIpEndPoint sender;
    kSize size;

    while (started && kUdpClient_ReceiveEx(client.Get(), &sender, &size, 0, &packetInfo) == kOK)
    {
        std::vector<kByte> data(size);

        if (size > 0)
            RoAsyncTest(kStream_Read(client.Get(), data.data(), size), "Ro::AsyncUdpSocket::ReadAll");

        if (dataHandler)
            dataHandler(sender, data);
        if (dataHandlerEx)
            dataHandlerEx(sender, data, packetInfo);
    }
}

// Sends the queued datagrams in order until the socket has no room; the datagram that found none stays first
// and the worker resumes sending once the socket is writable.
void AsyncUdpSocket::WriteAll()
{
    std::lock_guard<std::mutex> guard(sendLock);

    while (!sendQueue.empty())
    {
        const Datagram& next = sendQueue.front();
        kStatus status = kUdpClient_WriteTo(client.Get(), next.data.data(), next.data.size(), next.destination.address,
                                            next.destination.port, 0);

        if (status == kERROR_TIMEOUT || status == kERROR_BUSY)
        {
            writePending = true;
            return;
        }
        sendQueue.pop_front();
    }
}
} // namespace Ro
