/*
 * Runs a request and reply protocol of length-prefixed little-endian frames over TCP, with replies
 * that can be held back or spoiled on purpose. For each connection the TcpServer calls Serve,
 * which reads a frame, records it, waits while its id is held, lets Dispatch run the handler and
 * passes the reply and a possible fault to Answer. The mutex guards the handlers, the captured
 * requests, the held ids and the error count; two condition variables announce new requests and
 * released ids. Sending and handlers run outside that mutex.
 */
#include <SensorEmulator/FramedServer.h>

#include "Net.h"
#include "TcpServer.h"

#include <algorithm>
#include <poll.h>
#include <stdexcept>

namespace SensorEmulator
{
namespace
{
constexpr uint32_t DefaultGarbage = 16;
constexpr uint32_t DefaultCloseAfter = 6;

// Zero in a fault's value means "not set", so a fault cannot ask for zero itself.
uint32_t Or(uint32_t value, uint32_t fallback)
{
    return value != 0 ? value : fallback;
}

// Refuses unsupported kinds when the fault is injected, in the caller's thread, rather than later
// in Serve. A kind added here needs a case in Answer too, whose default ends the connection.
void CheckSupported(FaultKind kind)
{
    switch (kind)
    {
    case FaultKind::Delay:
    case FaultKind::NoReply:
    case FaultKind::WrongId:
    case FaultKind::FailingStatus:
    case FaultKind::Truncated:
    case FaultKind::Garbage:
    case FaultKind::CloseMidway:
    case FaultKind::StallMidway:
        return;
    default:
        throw std::invalid_argument("fault kind not supported on a command channel");
    }
}

// Any width other than 2 or 4 is written as 8 bytes, so a Framing must use field widths of 2, 4 or
// 8 for the header sum in Frame to hold.
void Put(ByteWriter& out, uint64_t value, size_t width)
{
    switch (width)
    {
    case 2:
        out.U16(static_cast<uint16_t>(value));
        break;
    case 4:
        out.U32(static_cast<uint32_t>(value));
        break;
    default:
        out.U64(value);
        break;
    }
}

// Counts a request while it lives.
class Counted
{
public:
    explicit Counted(std::atomic<int>& count) : count(count) { ++count; }
    ~Counted() { --count; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

private:
    std::atomic<int>& count;
};

// The reply as sent, then whatever it writes after itself; false when the connection is to end.
bool SendAndFollow(int fd, const Bytes& frame, const Reply& reply, const Net::StopSignal& stop)
{
    if (!Net::SendAll(fd, frame, stop))
        return false;
    if (reply.then && !reply.then(fd, stop))
        return false;
    return !reply.close;
}
} // namespace

Bytes Frame(const Framing& framing, uint64_t id, const Reply& reply)
{
    // A raw reply already is the whole frame: id, status and results are ignored.
    if (reply.raw)
        return *reply.raw;
    bool success = reply.status == Status::Ok;
    // The size field counts itself. With a 2-byte size, a 2-byte id and a 4-byte status, 4 result
    // bytes give 8 + 4 = 12; a failing status drops the results and gives 8.
    size_t header = framing.size + framing.id + framing.status;
    ByteWriter out;
    Put(out, header + (success ? reply.results.size() : 0), framing.size);
    Put(out, id, framing.id);
    // The status is signed; a wider field carries it sign-extended.
    Put(out, static_cast<uint64_t>(static_cast<int64_t>(reply.status)), framing.status);
    if (success)
        out.Raw(reply.results);
    return out.Take();
}

FramedServer::FramedServer(Framing framing, std::string address, uint16_t port) : framing(framing)
{
    server = std::make_unique<TcpServer>(std::move(address), port,
                                         [this](int fd, uint64_t connection, const Net::StopSignal& stop) {
                                             Serve(fd, connection, stop);
                                         });
}

FramedServer::~FramedServer()
{
    // Stops the server while the handlers, the mutex and the other members its callback reaches
    // through this still exist.
    Stop();
}

void FramedServer::Start()
{
    server->Start();
}

void FramedServer::Stop()
{
    server->Stop();
}

uint16_t FramedServer::Port() const
{
    return server->Port();
}

void FramedServer::SetHandler(uint64_t id, CommandHandler handler)
{
    std::lock_guard lock(mutex);
    handlers[id] = std::move(handler);
}

void FramedServer::InjectFault(uint64_t id, const Fault& fault)
{
    CheckSupported(fault.kind);
    // The key is the low 32 bits of the id, and Serve narrows the id the same way when it takes
    // the fault; both must stay alike.
    faults.Add(static_cast<uint32_t>(id), fault);
}

std::vector<CapturedRequest> FramedServer::Requests() const
{
    std::lock_guard lock(mutex);
    return requests;
}

std::vector<CapturedRequest> FramedServer::Requests(uint64_t id) const
{
    std::lock_guard lock(mutex);
    std::vector<CapturedRequest> matching;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(matching),
                 [id](const CapturedRequest& request) { return request.id == id; });
    return matching;
}

bool FramedServer::WaitForRequests(uint64_t id, size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    // The predicate recounts the stored requests on each wake, so requests that came before the
    // call count as well, and ClearRequests sets the count back. A count of 0 is met at once.
    return captured.wait_for(lock, timeout, [&] {
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                                 [id](const CapturedRequest& r) { return r.id == id; })) >= count;
    });
}

void FramedServer::ClearRequests()
{
    std::lock_guard lock(mutex);
    requests.clear();
}

uint64_t FramedServer::Accepted() const
{
    return server->Accepted();
}

size_t FramedServer::OpenConnections() const
{
    return server->Open();
}

uint64_t FramedServer::ProtocolErrors() const
{
    std::lock_guard lock(mutex);
    return protocolErrors;
}

bool FramedServer::Idle() const
{
    return answering == 0 && server->Quiet();
}

void FramedServer::HoldReplies(uint64_t id)
{
    std::lock_guard lock(mutex);
    held.insert(id);
}

void FramedServer::ReleaseReplies(uint64_t id)
{
    {
        // The lock ends before the notification, so a woken thread does not run straight into a
        // mutex still held here.
        std::lock_guard lock(mutex);
        held.erase(id);
    }
    releasedHeld.notify_all();
}

void FramedServer::WaitWhileHeld(uint64_t id, const Net::StopSignal& stop)
{
    std::unique_lock lock(mutex);
    // Raising the stop signal does not notify this condition variable, so the wait runs in slices
    // of 10 ms to look at the signal again.
    while (held.count(id) != 0 && !stop.Raised())
        releasedHeld.wait_for(lock, std::chrono::milliseconds(10));
}

void FramedServer::DropConnections()
{
    server->DropConnections();
}

void FramedServer::Serve(int fd, uint64_t connection, const Net::StopSignal& stop)
{
    // One session spans all requests of the connection and ends with it.
    Session session{connection, 0};
    for (;;)
    {
        // Counted from before its first byte is read, so a request is always unread or counted.
        if (Net::WaitFor(fd, POLLIN, stop, std::chrono::milliseconds(-1)) != Net::Wait::Ready)
            return;
        // Lives until the end of the loop pass, so a request counts as being answered through the
        // hold, the handler and the sending of its reply.
        Counted request(answering);
        uint8_t sizeField[8];
        if (!Net::RecvAll(fd, std::span<uint8_t>(sizeField, framing.size), stop))
            return;
        uint64_t size = LoadLittleEndian(sizeField, framing.size);
        // The size counts its own field and must leave room for the id; with 2 bytes each the
        // smallest is 4, a request without arguments. Checking both bounds before the buffer is
        // allocated keeps the subtraction below from wrapping and the allocation within MaxFrame.
        if (size < framing.size + framing.id || size > MaxFrame)
        {
            std::lock_guard lock(mutex);
            ++protocolErrors;
            return;
        }
        Bytes rest(size - framing.size);
        if (!Net::RecvAll(fd, rest, stop))
            return;
        uint64_t id = LoadLittleEndian(rest.data(), framing.id);
        std::span<const uint8_t> arguments = std::span<const uint8_t>(rest).subspan(framing.id);
        {
            std::lock_guard lock(mutex);
            requests.push_back({connection, id, Bytes(arguments.begin(), arguments.end())});
        }
        // Waiters wake before the reply is made, so a test can hold an id, wait for the request
        // and act while the client is still waiting.
        captured.notify_all();

        WaitWhileHeld(id, stop);
        if (!Answer(fd, id, Dispatch(session, id, arguments), faults.Take(static_cast<uint32_t>(id)), stop))
            return;
    }
}

Reply FramedServer::Dispatch(Session& session, uint64_t id, std::span<const uint8_t> arguments)
{
    CommandHandler handler;
    {
        std::lock_guard lock(mutex);
        auto entry = handlers.find(id);
        if (entry == handlers.end())
            return Reply{Status::Command};
        // The handler is copied and then called without the lock, so it may use the server's own
        // methods, and SetHandler can replace it while it runs.
        handler = entry->second;
    }
    ByteReader reader(arguments);
    try
    {
        return handler(session, reader);
    }
    catch (const ShortInput&)
    {
        // A handler that reads past the end of the arguments ends up here, so handlers need no
        // length checks of their own.
        return Reply{Status::Parameter};
    }
}

bool FramedServer::Answer(int fd, uint64_t id, Reply reply, const std::optional<Fault>& fault,
                          const Net::StopSignal& stop)
{
    if (!fault)
        return SendAndFollow(fd, Frame(framing, id, reply), reply, stop);
    switch (fault->kind)
    {
    // Of the faults, only this one goes through SendAndFollow; the others ignore the reply's then
    // and close.
    case FaultKind::Delay:
        return Net::SleepFor(fault->delay, stop) && SendAndFollow(fd, Frame(framing, id, reply), reply, stop);
    // The handler has already run, so its effects stay although the client hears nothing.
    case FaultKind::NoReply:
        return true;
    case FaultKind::WrongId:
        return Net::SendAll(fd, Frame(framing, Or(fault->value, static_cast<uint32_t>(id + 1)), reply), stop);
    case FaultKind::FailingStatus:
        return Net::SendAll(fd, Frame(framing, id, Reply{fault->status}), stop);
    case FaultKind::Truncated:
    {
        Bytes& cut = reply.raw ? *reply.raw : reply.results;
        // Half is rounded up: 5 bytes lose 3 and keep 2. Results are cut before framing, so the
        // size field fits the shorter reply; a raw reply is cut as it stands.
        size_t half = (cut.size() + 1) / 2;
        cut.resize(cut.size() - std::min<size_t>(Or(fault->value, static_cast<uint32_t>(half)), cut.size()));
        return Net::SendAll(fd, Frame(framing, id, reply), stop);
    }
    case FaultKind::Garbage:
    {
        Bytes garbage(Or(fault->value, DefaultGarbage));
        FillGarbage(garbage.data(), garbage.size(), static_cast<uint32_t>(id));
        return Net::SendAll(fd, garbage, stop);
    }
    case FaultKind::CloseMidway:
    {
        Bytes frame = Frame(framing, id, reply);
        // At least the last byte is held back: by default a 10-byte frame sends 6 bytes, a 5-byte
        // frame 4. The false below then ends the connection inside the frame.
        frame.resize(std::min<size_t>(Or(fault->value, DefaultCloseAfter), frame.empty() ? 0 : frame.size() - 1));
        Net::SendAll(fd, frame, stop);
        return false;
    }
    case FaultKind::StallMidway:
    {
        Bytes frame = Frame(framing, id, reply);
        // A split at or beyond the end sends the whole frame first, and the pause is followed by
        // nothing.
        const auto split = frame.begin() + std::min<size_t>(Or(fault->value, DefaultCloseAfter), frame.size());
        return Net::SendAll(fd, Bytes(frame.begin(), split), stop) && Net::SleepFor(fault->delay, stop) &&
               Net::SendAll(fd, Bytes(split, frame.end()), stop);
    }
    default:
        return false;
    }
}
} // namespace SensorEmulator
