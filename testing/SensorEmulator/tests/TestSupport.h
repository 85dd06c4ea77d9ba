// Peers for the emulator's tests: raw TCP and UDP clients on loopback, byte literals, and counts of the
// process's threads and open descriptors.
#pragma once

#include <SensorEmulator/Wire.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace EmulatorTest
{
using SensorEmulator::Bytes;
using namespace std::chrono_literals;

// Bytes from hex text such as "0a 00 ff"; spaces and "|" separate nothing but help the eye.
Bytes Hex(std::string_view text);

// A fixed-width text field: the text, then NULs up to the width.
Bytes Field(std::string_view text, size_t width);

Bytes Join(std::initializer_list<Bytes> parts);

// A command frame: u32 size counting itself, u16 id, arguments.
Bytes CommandFrame(uint16_t id, const Bytes& arguments = {});

class TcpPeer
{
public:
    explicit TcpPeer(uint16_t port);
    ~TcpPeer();
    TcpPeer(const TcpPeer&) = delete;
    TcpPeer& operator=(const TcpPeer&) = delete;

    void Send(const Bytes& bytes);

    // Exactly count bytes within the time-out, or nothing (time-out or connection end).
    std::optional<Bytes> Receive(size_t count, std::chrono::milliseconds timeout = 2s);

    // A whole control reply: the u32 size, then the rest.
    std::optional<Bytes> ReceiveReply(std::chrono::milliseconds timeout = 2s);

    // Sends a command frame and returns its reply.
    Bytes Exchange(uint16_t id, const Bytes& arguments = {});

    // Whatever arrives until the peer closes or the time-out passes.
    Bytes ReceiveUntilClosed(std::chrono::milliseconds timeout = 2s);

    // True when the peer has closed the connection within the time-out.
    bool Closed(std::chrono::milliseconds timeout = 2s);

private:
    int fd = -1;
};

struct Datagram
{
    Bytes bytes;
    uint16_t sourcePort = 0;
};

class UdpPeer
{
public:
    UdpPeer();
    ~UdpPeer();
    UdpPeer(const UdpPeer&) = delete;
    UdpPeer& operator=(const UdpPeer&) = delete;

    void SendTo(uint16_t port, const Bytes& bytes, const char* address = "127.0.0.1");
    std::optional<Datagram> Receive(std::chrono::milliseconds timeout = 2s);

private:
    int fd = -1;
};

size_t ThreadCount();
size_t OpenDescriptorCount();
} // namespace EmulatorTest
