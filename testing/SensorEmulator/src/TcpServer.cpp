/*
 * Accepts connections on one thread and runs the serve callback for each on another. AcceptLoop
 * lists every Connection and reaps finished ones when a new one arrives. Stop raises the signal
 * shared by the loop and the callbacks, then joins the acceptor first, so the list can't grow
 * while the rest is reaped. The mutex guards the listener and the list, and is not held during
 * joins.
 */
#include "TcpServer.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace SensorEmulator
{
TcpServer::TcpServer(std::string address, uint16_t port, Serve serve)
    : address(std::move(address)), port(port), serve(std::move(serve))
{
}

TcpServer::~TcpServer()
{
    Stop();
}

void TcpServer::Start()
{
    if (acceptor.joinable())
        return;
    stop = std::make_unique<Net::StopSignal>();
    uint16_t bound = 0;
    {
        std::lock_guard lock(mutex);
        listener = Net::ListenTcp(address, port, bound);
    }
    // The bound port replaces the requested one, so a Start after a Stop asks for the same port
    // again.
    port = bound;
    acceptor = std::thread(&TcpServer::AcceptLoop, this);
}

void TcpServer::Stop(const std::function<void()>& onStopping)
{
    if (!acceptor.joinable())
        return;
    stop->Raise();
    if (onStopping)
        onStopping();
    acceptor.join();
    Reap(true);
    std::lock_guard lock(mutex);
    listener.Reset();
}

size_t TcpServer::Open() const
{
    std::lock_guard lock(mutex);
    size_t open = 0;
    for (const auto& connection : connections)
        open += connection->done ? 0 : 1;
    return open;
}

bool TcpServer::Quiet() const
{
    std::lock_guard lock(mutex);
    pollfd waiting = {listener.Get(), POLLIN, 0};
    if (listener && poll(&waiting, 1, 0) > 0)
        return false;
    for (const auto& connection : connections)
    {
        int unread = 0;
        // Finished connections are skipped, because nobody will read what they left.
        if (!connection->done && ioctl(connection->fd.Get(), FIONREAD, &unread) == 0 && unread > 0)
            return false;
    }
    return true;
}

void TcpServer::DropConnections()
{
    std::lock_guard lock(mutex);
    // Shut down rather than closed: the descriptor stays valid for the thread still using it,
    // which sees the connection end.
    for (const auto& connection : connections)
        shutdown(connection->fd.Get(), SHUT_RDWR);
}

void TcpServer::AcceptLoop()
{
    while (Net::WaitFor(listener.Get(), POLLIN, *stop, std::chrono::milliseconds(-1)) == Net::Wait::Ready)
    {
        Reap(false);
        // Accepted and listed under the lock, so Quiet finds a connection in the listener's queue or listed.
        std::unique_lock lock(mutex);
        Net::Fd fd(accept4(listener.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!fd)
        {
            lock.unlock();
            Net::SleepFor(std::chrono::milliseconds(10), *stop); // out of descriptors: do not spin
            continue;
        }
        int on = 1;
        setsockopt(fd.Get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

        auto connection = std::make_unique<Connection>();
        connection->id = ++accepted;
        connection->fd = std::move(fd);
        // The pointer stays good while the list changes, since the list holds the Connection by
        // unique_ptr and Reap joins the thread before destroying it.
        Connection* served = connection.get();
        connections.push_back(std::move(connection));
        served->thread = std::thread([this, served] {
            serve(served->fd.Get(), served->id, *stop);
            shutdown(served->fd.Get(), SHUT_RDWR); // the peer sees the end at once; the socket closes when reaped
            served->done = true;
        });
    }
}

void TcpServer::Reap(bool all)
{
    std::list<std::unique_ptr<Connection>> finished;
    {
        std::lock_guard lock(mutex);
        for (auto it = connections.begin(); it != connections.end();)
        {
            // Taken before the splice, after which the iterator walks the finished list.
            auto next = std::next(it);
            if (all || (*it)->done)
                finished.splice(finished.end(), connections, it);
            it = next;
        }
    }
    // Joined outside the lock, so Open, Quiet and DropConnections needn't wait for a serving
    // thread to end.
    for (auto& connection : finished)
        connection->thread.join();
}
} // namespace SensorEmulator
