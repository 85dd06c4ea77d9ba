/*
 * Answers the command frames of a client on a loopback port with prepared bytes, from a thread
 * that the constructor starts. Run accepts one connection at a time and hands it to Serve, which
 * reads whole frames and answers each from the queue, or with the standing reply when the queue is
 * empty. Callers fill the queue from their own threads under the mutex. Accepting and receiving
 * first wait on the stop pipe as well, which is how the destructor ends the thread before closing
 * the descriptors.
 */
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace RoControlTest
{
namespace
{
// Waits for the descriptor to be readable; false when the stop pipe is.
bool Readable(int fd, int stop)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
    // Waits without a time-out; a poll that fails, as when a signal interrupts it, is repeated.
    while (poll(fds, 2, -1) < 0)
    {
    }
    // Stop wins when both are ready.
    return (fds[1].revents & POLLIN) == 0;
}

bool ReadAll(int fd, int stop, uint8_t* data, size_t count)
{
    while (count > 0)
    {
        if (!Readable(fd, stop))
            return false;
        ssize_t n = recv(fd, data, count, 0);
        // 0 means that the client closed the connection, possibly in the middle of a frame.
        if (n <= 0)
            return false;
        data += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* data, size_t count)
{
    while (count > 0)
    {
        // MSG_NOSIGNAL turns a write to a departed client into an error return instead of a
        // SIGPIPE.
        ssize_t n = send(fd, data, count, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

ScriptedPeer::ScriptedPeer()
{
    listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port is left at 0, so the system picks a free one and getsockname reports it.
    if (listener < 0 || bind(listener, (sockaddr*)&address, sizeof(address)) != 0 || listen(listener, 4) != 0 ||
        getsockname(listener, (sockaddr*)&address, &length) != 0 || pipe(stopPipe) != 0)
        throw std::runtime_error("scripted peer: no loopback listener");
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Run(); });
}

ScriptedPeer::~ScriptedPeer()
{
    // The byte is never read, so the pipe stays readable and ends the wait in Serve and then the
    // one in Run.
    uint8_t stop = 1;
    (void)!write(stopPipe[1], &stop, 1);
    thread.join();
    close(listener);
    close(stopPipe[0]);
    close(stopPipe[1]);
}

void ScriptedPeer::Queue(Bytes reply, bool close)
{
    std::lock_guard lock(mutex);
    replies.push_back({std::move(reply), close});
}

void ScriptedPeer::SetStandingReply(Bytes reply)
{
    std::lock_guard lock(mutex);
    standing = std::move(reply);
}

void ScriptedPeer::Clear()
{
    std::lock_guard lock(mutex);
    // The standing reply stays in force.
    replies.clear();
}

bool ScriptedPeer::WaitForRequests(uint64_t count) const
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (requests < count)
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void ScriptedPeer::Run()
{
    while (Readable(listener, stopPipe[0]))
    {
        int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        int noDelay = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof(noDelay));
        Serve(fd);
        close(fd);
    }
}

void ScriptedPeer::Serve(int fd)
{
    std::vector<uint8_t> frame;
    for (;;)
    {
        uint8_t size[4];
        if (!ReadAll(fd, stopPipe[0], size, 4))
            return;
        uint32_t total = size[0] | size[1] << 8 | size[2] << 16 | static_cast<uint32_t>(size[3]) << 24;
        // The size counts its own 4 bytes: 10 means 6 more to read, and 4 or less means none.
        frame.resize(total > 4 ? total - 4 : 0);
        if (!ReadAll(fd, stopPipe[0], frame.data(), frame.size()))
            return;
        // Counted before the answer goes out, so a waiting caller may wake before the client has
        // its reply.
        ++requests;

        Answer reply{standing, false};
        {
            std::lock_guard lock(mutex);
            if (!replies.empty())
            {
                reply = std::move(replies.front());
                replies.pop_front();
            }
        }
        // An empty answer sends nothing but can still close the connection.
        if (!reply.bytes.empty() && !WriteAll(fd, reply.bytes.data(), reply.bytes.size()))
            return;
        if (reply.close)
            return;
    }
}
} // namespace RoControlTest
