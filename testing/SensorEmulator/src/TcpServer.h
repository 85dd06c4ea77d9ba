// A TCP listener that serves every accepted connection on a thread of its own and, when stopped, ends
// and joins every thread and closes every socket it made.
#pragma once

#include "Net.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace SensorEmulator
{
class TcpServer
{
public:
    // Serves one connection; returning ends it (the peer sees the connection close).
    using Serve = std::function<void(int fd, uint64_t connection, const Net::StopSignal& stop)>;

    TcpServer(std::string address, uint16_t port, Serve serve);
    ~TcpServer();

    // Binds and starts accepting; the port is known from here on. Throws when the bind fails.
    void Start();

    // Raises the stop, calls onStopping while the threads still run, then joins
    // every thread and closes every socket.
    void Stop(const std::function<void()>& onStopping = {});

    uint16_t Port() const { return port; }
    uint64_t Accepted() const { return accepted; }
    size_t Open() const;
    // No connection waits to be accepted, and no bytes received on an open one wait unread.
    bool Quiet() const;

    // Shuts down every open connection, as a sensor that drops its peers.
    void DropConnections();

private:
    struct Connection
    {
        uint64_t id = 0;
        Net::Fd fd;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void AcceptLoop();
    void Reap(bool all);

    std::string address;
    // Read by any thread while a reboot starts the server again on the same port.
    std::atomic<uint16_t> port;
    Serve serve;
    std::unique_ptr<Net::StopSignal> stop;
    Net::Fd listener; // replaced under the mutex
    std::thread acceptor;
    std::atomic<uint64_t> accepted{0};
    mutable std::mutex mutex;
    std::list<std::unique_ptr<Connection>> connections;
};
} // namespace SensorEmulator
