// An IPv4 UDP socket whose datagrams are received, and whose queued datagrams are sent, on a loop's thread.
#ifndef RO_API_ASYNC_UDP_SOCKET_H
#define RO_API_ASYNC_UDP_SOCKET_H

#include <Basis/Io/kUdpClient.h>
#include <RoApi/Async/AsyncNotifier.h>

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace Ro
{
/*
 * Configured (bound, broadcast, address reuse) while stopped; sends and receives while started. A worker thread
 * of its own waits for the socket's readiness and wakes the loop, whose thread reads every waiting datagram and
 * hands each to the data handlers, and resumes sending after the socket had no room. Datagrams are kept in the
 * order sent; SendTo may be called on any thread. Replace the handlers only while stopped or from the loop thread.
 * Every datagram from any sender reaches the handlers: they filter on the sender when they need to. A datagram
 * longer than 1600 bytes is dropped, never delivered cut.
 */
class RoApiExport AsyncUdpSocket
{
public:
    typedef std::function<void(const kIpEndPoint& sender, const std::vector<kByte>& data)> DataHandler;
    // Also given the packet information: the interface index in the upper 32 bits, the destination address in
    // the lower 32.
    typedef std::function<void(const kIpEndPoint& sender, const std::vector<kByte>& data, k64u& packetInfo)>
        DataHandlerEx;

    // Largest datagram received.
    static constexpr kSize ReadCapacity = 1600;
    // Longest wait of the worker for readiness, in microseconds, which bounds the time Stop takes.
    static constexpr k64u WaitPeriod = 50000;

    explicit AsyncUdpSocket(AsyncLoop& loop);
    // On the main loop.
    AsyncUdpSocket();
    // Stops; datagrams still queued for sending are dropped.
    ~AsyncUdpSocket();

    AsyncUdpSocket(const AsyncUdpSocket&) = delete;
    AsyncUdpSocket& operator=(const AsyncUdpSocket&) = delete;

    // Configuration, while stopped (kERROR_STATE once started).
    void Bind(const kIpEndPoint& endPoint);
    void Bind(kIpAddress address, k32u port);
    void EnableBroadcast(bool enable);
    // Lets other sockets, of this or another process, bind the same port.
    void EnableReuseAddress(bool enable);

    // The local port (0 before the socket is bound).
    k32u Port() const;

    void SetDataHandler(DataHandler handler);
    void SetDataHandlerEx(DataHandlerEx handler);

    // Starts the worker thread; kERROR_STATE when started already.
    void Start();
    // Stops and joins the worker; nothing when not started.
    void Stop();
    // Queues a copy of the datagram and sends what the socket takes at once; kERROR_STATE when not started. A
    // send that fails otherwise than for want of room loses that datagram.
    void SendTo(const kIpEndPoint& destination, const std::vector<kByte>& data);

private:
    struct Datagram
    {
        kIpEndPoint destination;
        std::vector<kByte> data;
    };

    static kStatus ThreadFx(void* socket);
    void RunWorker();
    void ReadAll();
    void WriteAll();
    void RequireStopped(const char* function) const;

    DataHandler dataHandler;
    DataHandlerEx dataHandlerEx;
    Object<kObject> client;
    Object<kObject> thread;
    std::atomic<bool> started{false};
    std::atomic<bool> stopRequest{false};
    std::atomic<bool> writePending{false};
    std::mutex sendLock; // guards sendQueue and the sending
    std::deque<Datagram> sendQueue;
    AsyncNotifier readNotifier;
    AsyncNotifier writeNotifier;
};
} // namespace Ro

#endif
