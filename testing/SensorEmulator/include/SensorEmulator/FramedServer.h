// A TCP server of request and reply frames, in one of the two framings a sensor speaks: requests of a size
// (counting itself), a command id and arguments; replies of a size, the id, a status and, when the status is
// 1, results. Requests on one connection are answered in order, each connection on a thread of its own.
// Every request is captured so that a test can assert what the client sent, and faults shape replies.
#pragma once

#include <SensorEmulator/Faults.h>
#include <SensorEmulator/Wire.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace SensorEmulator
{
class TcpServer;
namespace Net
{
class StopSignal;
}

// Widths in bytes of the size, id and status fields of a framing.
struct Framing
{
    size_t size;
    size_t id;
    size_t status;
};

// The control channel: u32 size, u16 id, s32 status. The upgrade channel: u64 size, u64 id, u64 status.
inline constexpr Framing CurrentFraming{4, 2, 4};
inline constexpr Framing LegacyFraming{8, 8, 8};

struct CapturedRequest
{
    uint64_t connection = 0; // 1 for the first accepted connection, and so on
    uint64_t id = 0;
    Bytes arguments; // the bytes after the frame's size and id
};

// What a command answers: a status and, on success, its results; or raw bytes sent without a frame. After
// the reply, `then` may go on writing to the connection (false ends it); `close` ends the connection.
struct Reply
{
    int32_t status = Status::Ok;
    Bytes results = {};
    std::optional<Bytes> raw = std::nullopt;
    std::function<bool(int fd, const Net::StopSignal& stop)> then = {};
    bool close = false;
};

// Per-connection state: the user logged in on it.
struct Session
{
    uint64_t connection = 0;
    int32_t user = 0;
};

// Reads the arguments and answers; a ShortInput thrown from the reader answers kERROR_PARAMETER.
using CommandHandler = std::function<Reply(Session& session, ByteReader& arguments)>;

// A reply frame in the framing, as sent without faults.
Bytes Frame(const Framing& framing, uint64_t id, const Reply& reply);

class FramedServer
{
public:
    // Frames above this size close the connection.
    static constexpr uint64_t MaxFrame = 64u << 20;

    FramedServer(Framing framing, std::string address, uint16_t port);
    // A derived server calls Stop in its own destructor, while its Dispatch can still run.
    virtual ~FramedServer();

    void Start();
    void Stop();
    uint16_t Port() const;

    // Replaces (or adds) the handler of a command id.
    void SetHandler(uint64_t id, CommandHandler handler);
    void InjectFault(uint64_t id, const Fault& fault);
    // Withholds requests of the id, captured but neither handled nor answered, until released (or the server
    // stops), so a test can look at the client while it waits for the reply.
    void HoldReplies(uint64_t id);
    void ReleaseReplies(uint64_t id);

    std::vector<CapturedRequest> Requests() const;
    std::vector<CapturedRequest> Requests(uint64_t id) const;
    bool WaitForRequests(uint64_t id, size_t count, std::chrono::milliseconds timeout) const;
    void ClearRequests();

    uint64_t Accepted() const;
    size_t OpenConnections() const;
    uint64_t ProtocolErrors() const; // connections closed for a malformed frame
    // No request is unread, being read, or waiting for its answer to be sent (held replies included): a
    // client waits for nothing from this server. A test on a manual clock moves the clock only then, so
    // that no reply on its way is overtaken by the client's time-out.
    bool Idle() const;
    void DropConnections();

protected:
    // Answers a request: by default its handler's reply, kERROR_COMMAND for an id without one.
    virtual Reply Dispatch(Session& session, uint64_t id, std::span<const uint8_t> arguments);

private:
    void Serve(int fd, uint64_t connection, const Net::StopSignal& stop);
    void WaitWhileHeld(uint64_t id, const Net::StopSignal& stop);
    // Sends the reply as the fault shapes it; false when the connection is to end.
    bool Answer(int fd, uint64_t id, Reply reply, const std::optional<Fault>& fault, const Net::StopSignal& stop);

    Framing framing;
    std::unique_ptr<TcpServer> server;
    FaultBook faults;
    mutable std::mutex mutex;
    mutable std::condition_variable captured;
    std::vector<CapturedRequest> requests;
    std::map<uint64_t, CommandHandler> handlers;
    std::set<uint64_t> held;
    std::condition_variable releasedHeld;
    uint64_t protocolErrors = 0;
    std::atomic<int> answering{0}; // requests from their size field read until their answer is sent
};
} // namespace SensorEmulator
