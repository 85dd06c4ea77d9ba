// Sockets for the emulator's servers. Every blocking step also watches a stop signal, so a server
// stops at once however its peers behave.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include <netinet/in.h>

namespace SensorEmulator::Net
{
// An owned file descriptor.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int fd) : fd(fd) {}
    Fd(Fd&& other) noexcept : fd(other.Release()) {}
    Fd& operator=(Fd&& other) noexcept;
    ~Fd() { Reset(); }

    int Get() const { return fd; }
    explicit operator bool() const { return fd >= 0; }
    int Release();
    void Reset();

private:
    int fd = -1;
};

// Raised once, it stays raised until cleared: every wait that watches it returns.
class StopSignal
{
public:
    StopSignal();
    void Raise();
    void Clear();
    bool Raised() const;
    int Fd() const { return fd.Get(); }

private:
    Net::Fd fd;
};

enum class Wait
{
    Ready,
    Timeout,
    Stopped,
};

// Waits until fd has the events (POLLIN / POLLOUT), the stop is raised or the time-out passes; a
// negative time-out waits without limit.
Wait WaitFor(int fd, short events, const StopSignal& stop, std::chrono::milliseconds timeout);

// Sleeps unless stopped; false when the stop was raised.
bool SleepFor(std::chrono::microseconds duration, const StopSignal& stop);

// Whole transfers; false when the peer is gone, the socket fails or the stop is raised.
bool SendAll(int fd, std::span<const uint8_t> data, const StopSignal& stop);
bool RecvAll(int fd, std::span<uint8_t> data, const StopSignal& stop);

// An IPv4 address and port; throws std::invalid_argument for an address that is not dotted IPv4.
sockaddr_in Endpoint(const std::string& address, uint16_t port);

// A listening TCP socket and a bound UDP socket; port 0 takes a free port (for TCP one below the system's
// ephemeral range), reported in bound.
// Failures throw std::system_error.
Fd ListenTcp(const std::string& address, uint16_t port, uint16_t& bound);
Fd BindUdp(const std::string& address, uint16_t port, uint16_t& bound);
} // namespace SensorEmulator::Net
