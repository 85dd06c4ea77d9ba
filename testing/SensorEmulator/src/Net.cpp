/*
 * Wraps IPv4 sockets, polling and an eventfd used as a stop signal for the emulator's servers.
 * SendAll, RecvAll and SleepFor do their waiting in WaitFor, which polls the stop signal next to
 * the socket, so raising it wakes them all. Setup errors throw, while a lost peer or a stop during
 * a transfer comes back as false. Listening sockets without a fixed port are placed below the
 * ephemeral range.
 */
#include "Net.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <random>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace SensorEmulator::Net
{
namespace
{
// Reads errno, so it must directly follow the failed call, before anything else can change it.
[[noreturn]] void Fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

uint16_t BoundPort(int fd)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
        Fail("getsockname");
    return ntohs(local.sin_port);
}

Fd BoundSocket(int type, const std::string& address, uint16_t port, uint16_t& bound)
{
    sockaddr_in endpoint = Endpoint(address, port);
    // Owned from the start, so the descriptor is closed when a later step throws.
    Fd fd(socket(AF_INET, type | SOCK_CLOEXEC, 0));
    if (!fd)
        Fail("socket");
    // A listener may take over a port whose earlier connections linger; a datagram port is never shared.
    int on = 1;
    if (type == SOCK_STREAM)
        setsockopt(fd.Get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (bind(fd.Get(), reinterpret_cast<const sockaddr*>(&endpoint), sizeof endpoint) != 0)
        Fail("bind");
    // Read back from the socket, because for port 0 the system made the choice.
    bound = BoundPort(fd.Get());
    return fd;
}

// The lowest port the system hands to bind(0) and to outgoing connections.
uint16_t EphemeralLow()
{
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    unsigned low = 0;
    // If the file is missing or unreadable, low ends as 0, which sends BoundBelowEphemeral to its
    // fallback.
    range >> low;
    return low <= 65535 ? static_cast<uint16_t>(low) : 0;
}

// A TCP socket on a free port below the ephemeral range: a rebooting sensor starts again on its port, which
// no outgoing connection and no bind(0) of another test can take while it is away. Falls back to bind(0)
// when the range leaves no room below it.
Fd BoundBelowEphemeral(const std::string& address, uint16_t& bound)
{
    constexpr uint16_t kLowest = 10000;
    uint16_t ceiling = EphemeralLow();
    // Asks for more than 1000 ports to pick from, so the range must begin above 11000.
    if (ceiling > kLowest + 1000)
    {
        static std::mt19937 random{std::random_device{}()};
        // The generator is shared by all threads and is not thread-safe, hence the mutex around
        // the draw.
        static std::mutex randomMutex;
        std::uniform_int_distribution<int> pick(kLowest, ceiling - 1);
        for (int attempt = 0; attempt < 64; ++attempt)
        {
            uint16_t port = 0;
            {
                std::lock_guard lock(randomMutex);
                port = static_cast<uint16_t>(pick(random));
            }
            try
            {
                return BoundSocket(SOCK_STREAM, address, port, bound);
            }
            catch (const std::system_error& error)
            {
                // Only a port in use is worth another draw; other errors would come back on each
                // attempt. After 64 busy ports the system chooses.
                if (error.code().value() != EADDRINUSE)
                    throw;
            }
        }
    }
    return BoundSocket(SOCK_STREAM, address, 0, bound);
}
} // namespace

Fd& Fd::operator=(Fd&& other) noexcept
{
    if (this != &other)
    {
        // The old descriptor is closed before the new one is taken over; without the check above,
        // self-assignment would close the descriptor it is meant to keep.
        Reset();
        fd = other.Release();
    }
    return *this;
}

int Fd::Release()
{
    int released = fd;
    fd = -1;
    return released;
}

void Fd::Reset()
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// Non-blocking, so that Clear returns at once when nothing was raised.
StopSignal::StopSignal() : fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!fd)
        Fail("eventfd");
}

void StopSignal::Raise()
{
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(fd.Get(), &one, sizeof one);
}

void StopSignal::Clear()
{
    uint64_t count = 0;
    // One read sets the eventfd counter to zero, however often Raise was called.
    [[maybe_unused]] ssize_t read = ::read(fd.Get(), &count, sizeof count);
}

bool StopSignal::Raised() const
{
    pollfd entry{fd.Get(), POLLIN, 0};
    return poll(&entry, 1, 0) > 0;
}

Wait WaitFor(int fd, short events, const StopSignal& stop, std::chrono::milliseconds timeout)
{
    pollfd entries[2] = {{stop.Fd(), POLLIN, 0}, {fd, events, 0}};
    // A negative fd leaves the stop signal as the only entry; SleepFor waits this way.
    int count = fd >= 0 ? 2 : 1;
    for (;;)
    {
        int result = poll(entries, static_cast<nfds_t>(count), static_cast<int>(timeout.count()));
        // An interrupted poll starts again with the full time-out, so callers with a deadline must
        // measure it themselves, as SleepFor does.
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0)
            Fail("poll");
        // Checked first, so a stop wins even when the socket is ready too.
        if (entries[0].revents != 0)
            return Wait::Stopped;
        // Ready also covers errors and hang-ups, which poll reports unasked; the send or recv that
        // follows brings them to light.
        return result == 0 ? Wait::Timeout : Wait::Ready;
    }
}

bool SleepFor(std::chrono::microseconds duration, const StopSignal& stop)
{
    auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;)
    {
        // Rounded up, because poll counts in milliseconds: 300 µs left would become 0 and make the
        // loop spin until the deadline.
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return !stop.Raised();
        if (WaitFor(-1, 0, stop, left) == Wait::Stopped)
            return false;
    }
}

bool SendAll(int fd, std::span<const uint8_t> data, const StopSignal& stop)
{
    while (!data.empty())
    {
        if (WaitFor(fd, POLLOUT, stop, std::chrono::milliseconds(-1)) == Wait::Stopped)
            return false;
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the process. MSG_DONTWAIT leaves all the waiting to WaitFor, where the stop
        // signal is seen.
        ssize_t sent = send(fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (sent <= 0)
            return false;
        data = data.subspan(static_cast<size_t>(sent));
    }
    return true;
}

bool RecvAll(int fd, std::span<uint8_t> data, const StopSignal& stop)
{
    while (!data.empty())
    {
        if (WaitFor(fd, POLLIN, stop, std::chrono::milliseconds(-1)) == Wait::Stopped)
            return false;
        ssize_t received = recv(fd, data.data(), data.size(), MSG_DONTWAIT);
        if (received < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // Zero means the peer has closed its side. Bytes received so far stay in the caller's
        // buffer, but the transfer counts as failed.
        if (received <= 0)
            return false;
        data = data.subspan(static_cast<size_t>(received));
    }
    return true;
}

sockaddr_in Endpoint(const std::string& address, uint16_t port)
{
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &endpoint.sin_addr) != 1)
        throw std::invalid_argument("not an IPv4 address: " + address);
    return endpoint;
}

Fd ListenTcp(const std::string& address, uint16_t port, uint16_t& bound)
{
    // A port asked for by number is tried once, and if it is taken the error reaches the caller.
    Fd fd = port == 0 ? BoundBelowEphemeral(address, bound) : BoundSocket(SOCK_STREAM, address, port, bound);
    if (listen(fd.Get(), 16) != 0)
        Fail("listen");
    return fd;
}

Fd BindUdp(const std::string& address, uint16_t port, uint16_t& bound)
{
    return BoundSocket(SOCK_DGRAM, address, port, bound);
}
} // namespace SensorEmulator::Net
