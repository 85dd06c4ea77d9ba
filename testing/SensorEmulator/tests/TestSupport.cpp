/*
 * Gives the tests blocking loopback sockets with time-outs, helpers that build byte arrays, and
 * counts taken from /proc. Reads wait in poll before they call recv, so a silent server leads to
 * an empty or partial result and not to a hung test. Failures to connect, bind or send throw,
 * while a missing answer comes back as a value, except in Exchange, which throws for that too.
 * Each peer owns its descriptor from construction to destruction.
 */
#include "TestSupport.h"

#include <arpa/inet.h>
#include <cctype>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace EmulatorTest
{
namespace
{
// Port and address are stored in network byte order. Port 0, used for binding, lets the system
// pick a free port.
sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// True also when the connection has ended or failed, so only the recv that follows can tell data
// from an end. A poll error counts as not readable.
bool Readable(int fd, std::chrono::milliseconds timeout)
{
    pollfd entry{fd, POLLIN, 0};
    return poll(&entry, 1, static_cast<int>(timeout.count())) > 0;
}

size_t Entries(const char* folder)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}
} // namespace

// Characters that are not hex digits are dropped before pairing, so a pair may span a space. A
// "0x" prefix does not work, since its 0 counts as a digit: "0x0a" leaves three digits and throws.
Bytes Hex(std::string_view text)
{
    Bytes bytes;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += c;
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("odd number of hex digits");
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

Bytes Field(std::string_view text, size_t width)
{
    Bytes field(text.begin(), text.end());
    // Also cuts a text that is longer than the width.
    field.resize(width, 0);
    return field;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

Bytes CommandFrame(uint16_t id, const Bytes& arguments)
{
    // The size covers its own 4 bytes and the 2 of the id. Id 0x4511 without arguments gives 06 00
    // 00 00 11 45.
    uint32_t size = static_cast<uint32_t>(6 + arguments.size());
    Bytes frame{static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size >> 16),
                static_cast<uint8_t>(size >> 24), static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    frame.insert(frame.end(), arguments.begin(), arguments.end());
    return frame;
}

TcpPeer::TcpPeer(uint16_t port) : fd(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address = Loopback(port);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
}

TcpPeer::~TcpPeer()
{
    close(fd);
}

void TcpPeer::Send(const Bytes& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the other side into an error return, where SIGPIPE would end the whole test
        // program.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            throw std::runtime_error("send failed");
        sent += static_cast<size_t>(n);
    }
}

std::optional<Bytes> TcpPeer::Receive(size_t count, std::chrono::milliseconds timeout)
{
    // One deadline covers all the pieces, so a slow trickle of bytes cannot stretch the wait.
    // Pieces already read are lost when it passes.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    Bytes bytes(count);
    size_t received = 0;
    while (received < count)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0 || !Readable(fd, left))
            return std::nullopt;
        ssize_t n = recv(fd, bytes.data() + received, count - received, 0);
        if (n <= 0)
            return std::nullopt;
        received += static_cast<size_t>(n);
    }
    return bytes;
}

std::optional<Bytes> TcpPeer::ReceiveReply(std::chrono::milliseconds timeout)
{
    std::optional<Bytes> size = Receive(4, timeout);
    if (!size)
        return std::nullopt;
    // Little-endian. The top byte is widened to unsigned first, because shifting it as an int
    // could reach the sign bit.
    uint32_t length = (*size)[0] | ((*size)[1] << 8) | ((*size)[2] << 16) | (static_cast<uint32_t>((*size)[3]) << 24);
    // A size below 4 does not even cover its own field, and length - 4 would wrap to a huge count.
    // The four bytes are returned as they came.
    if (length < 4)
        return size;
    std::optional<Bytes> rest = Receive(length - 4, timeout);
    if (!rest)
        return std::nullopt;
    return Join({*size, *rest});
}

Bytes TcpPeer::Exchange(uint16_t id, const Bytes& arguments)
{
    Send(CommandFrame(id, arguments));
    std::optional<Bytes> reply = ReceiveReply();
    if (!reply)
        throw std::runtime_error("no reply");
    return *reply;
}

// A time-out and a close both return what has arrived so far, so the result alone does not prove
// that the connection ended.
Bytes TcpPeer::ReceiveUntilClosed(std::chrono::milliseconds timeout)
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    Bytes bytes;
    for (;;)
    {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0 || !Readable(fd, left))
            return bytes;
        uint8_t chunk[4096];
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return bytes;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

bool TcpPeer::Closed(std::chrono::milliseconds timeout)
{
    if (!Readable(fd, timeout))
        return false;
    uint8_t byte;
    // MSG_PEEK leaves the byte in place for a later Receive. Unread data makes this false even if
    // the peer has closed behind it, so expected replies must be read first.
    return recv(fd, &byte, 1, MSG_PEEK) <= 0;
}

UdpPeer::UdpPeer() : fd(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
{
    sockaddr_in address = Loopback(0);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind a datagram socket");
}

UdpPeer::~UdpPeer()
{
    close(fd);
}

void UdpPeer::SendTo(uint16_t port, const Bytes& bytes, const char* to)
{
    sockaddr_in address = Loopback(port);
    inet_pton(AF_INET, to, &address.sin_addr);
    if (sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address) < 0)
        throw std::runtime_error("sendto failed");
}

std::optional<Datagram> UdpPeer::Receive(std::chrono::milliseconds timeout)
{
    if (!Readable(fd, timeout))
        return std::nullopt;
    // Larger than any UDP payload over IPv4, so a datagram is never cut short.
    Bytes buffer(65536);
    sockaddr_in from{};
    socklen_t length = sizeof from;
    ssize_t n = recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    // Zero is a valid result here, an empty datagram, unlike on a TCP socket where it means the
    // end.
    if (n < 0)
        return std::nullopt;
    buffer.resize(static_cast<size_t>(n));
    return Datagram{buffer, ntohs(from.sin_port)};
}

size_t ThreadCount()
{
    return Entries("/proc/self/task");
}

// The count includes the descriptor that the directory walk itself holds open. It cancels out when
// two counts are compared.
size_t OpenDescriptorCount()
{
    return Entries("/proc/self/fd");
}
} // namespace EmulatorTest
