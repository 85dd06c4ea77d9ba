// The sensor's control channel: frames of u32 size and u16 command id, the legacy probe, and the
// commands of the sensor's core (information, states, login, files, jobs, time, start and stop).
// Every request is captured so that a test can assert what the client sent.
#pragma once

#include <SensorEmulator/Faults.h>
#include <SensorEmulator/SensorModel.h>
#include <SensorEmulator/Wire.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace SensorEmulator
{
class TcpServer;
namespace Net
{
class StopSignal;
}

namespace Command
{
#define X(NAME, ID) inline constexpr uint16_t NAME = ID;
#include <SensorEmulator/Commands.def>
#undef X
inline constexpr uint16_t Probe = 0; // the legacy probe, read in the current framing
} // namespace Command

// The command's name, "Probe" for id 0, or empty for an unknown id.
std::string CommandName(uint16_t id);

struct CapturedRequest
{
    uint64_t connection = 0; // 1 for the first accepted connection, and so on
    uint16_t id = 0;
    Bytes arguments; // the bytes after the 6-byte command header
};

// What a command answers: a status and, on success, its results; or raw bytes sent without a frame.
struct Reply
{
    int32_t status = Status::Ok;
    Bytes results;
    std::optional<Bytes> raw;
};

// Per-connection state: the user logged in on it.
struct Session
{
    uint64_t connection = 0;
    int32_t user = User::None;
};

// Reads the arguments and answers; a ShortInput thrown from the reader answers kERROR_PARAMETER.
using CommandHandler = std::function<Reply(Session& session, ByteReader& arguments)>;

class ControlServer
{
public:
    // Frames above this size close the connection.
    static constexpr uint32_t MaxFrame = 64u << 20;

    explicit ControlServer(std::shared_ptr<SensorModel> model, std::string address = "127.0.0.1",
                           uint16_t port = 0);
    ~ControlServer();

    void Start();
    void Stop();
    uint16_t Port() const;

    // Replaces (or adds) the handler of a command id.
    void SetHandler(uint16_t id, CommandHandler handler);
    void InjectFault(uint16_t id, const Fault& fault);

    std::vector<CapturedRequest> Requests() const;
    std::vector<CapturedRequest> Requests(uint16_t id) const;
    bool WaitForRequests(uint16_t id, size_t count, std::chrono::milliseconds timeout) const;
    void ClearRequests();

    uint64_t Accepted() const;
    size_t OpenConnections() const;
    uint64_t ProtocolErrors() const; // connections closed for a malformed frame
    void DropConnections();

private:
    void Serve(int fd, uint64_t connection, const Net::StopSignal& stop);
    Reply Dispatch(Session& session, uint16_t id, std::span<const uint8_t> arguments);
    // Sends the reply as the fault shapes it; false when the connection is to end.
    bool Answer(int fd, uint16_t id, Reply reply, const std::optional<Fault>& fault, const Net::StopSignal& stop);

    std::shared_ptr<SensorModel> model;
    std::unique_ptr<TcpServer> server;
    FaultBook faults;
    mutable std::mutex mutex;
    mutable std::condition_variable captured;
    std::vector<CapturedRequest> requests;
    std::map<uint16_t, CommandHandler> handlers;
    uint64_t protocolErrors = 0;
};

// The built-in handlers of the core commands, working on the model.
std::map<uint16_t, CommandHandler> CoreCommands(std::shared_ptr<SensorModel> model);
} // namespace SensorEmulator
