#include <SensorEmulator/ControlServer.h>

#include "Net.h"
#include "TcpServer.h"

#include <algorithm>
#include <stdexcept>

namespace SensorEmulator
{
namespace
{
constexpr size_t ReplyHeader = 10;
constexpr uint32_t DefaultGarbage = 16;
constexpr uint32_t DefaultCloseAfter = 6;

// Commands a sensor that asks for a login answers before one.
bool OpenWithoutLogin(uint16_t id)
{
    switch (id)
    {
    case Command::Probe:
    case Command::GetProtocolVersion:
    case Command::GetSensorInfo:
    case Command::GetSensorInfoV2:
    case Command::GetStates:
    case Command::Login:
        return true;
    default:
        return false;
    }
}

Bytes Frame(uint16_t id, const Reply& reply)
{
    if (reply.raw)
        return *reply.raw;
    bool success = reply.status == Status::Ok;
    ByteWriter out;
    out.U32(static_cast<uint32_t>(ReplyHeader + (success ? reply.results.size() : 0))).U16(id).S32(reply.status);
    if (success)
        out.Raw(reply.results);
    return out.Take();
}

uint32_t Or(uint32_t value, uint32_t fallback)
{
    return value != 0 ? value : fallback;
}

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
        return;
    default:
        throw std::invalid_argument("fault kind not supported on the control channel");
    }
}
} // namespace

std::string CommandName(uint16_t id)
{
    switch (id)
    {
    case Command::Probe:
        return "Probe";
#define X(NAME, ID)                                                                                                    \
    case ID:                                                                                                           \
        return #NAME;
#include <SensorEmulator/Commands.def>
#undef X
    default:
        return {};
    }
}

ControlServer::ControlServer(std::shared_ptr<SensorModel> model, std::string address, uint16_t port)
    : model(model), handlers(CoreCommands(model))
{
    server = std::make_unique<TcpServer>(std::move(address), port,
                                         [this](int fd, uint64_t connection, const Net::StopSignal& stop) {
                                             Serve(fd, connection, stop);
                                         });
}

ControlServer::~ControlServer()
{
    Stop();
}

void ControlServer::Start()
{
    server->Start();
}

void ControlServer::Stop()
{
    server->Stop();
}

uint16_t ControlServer::Port() const
{
    return server->Port();
}

void ControlServer::SetHandler(uint16_t id, CommandHandler handler)
{
    std::lock_guard lock(mutex);
    handlers[id] = std::move(handler);
}

void ControlServer::InjectFault(uint16_t id, const Fault& fault)
{
    CheckSupported(fault.kind);
    faults.Add(id, fault);
}

std::vector<CapturedRequest> ControlServer::Requests() const
{
    std::lock_guard lock(mutex);
    return requests;
}

std::vector<CapturedRequest> ControlServer::Requests(uint16_t id) const
{
    std::lock_guard lock(mutex);
    std::vector<CapturedRequest> matching;
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(matching),
                 [id](const CapturedRequest& request) { return request.id == id; });
    return matching;
}

bool ControlServer::WaitForRequests(uint16_t id, size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    return captured.wait_for(lock, timeout, [&] {
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                                 [id](const CapturedRequest& r) { return r.id == id; })) >= count;
    });
}

void ControlServer::ClearRequests()
{
    std::lock_guard lock(mutex);
    requests.clear();
}

uint64_t ControlServer::Accepted() const
{
    return server->Accepted();
}

size_t ControlServer::OpenConnections() const
{
    return server->Open();
}

uint64_t ControlServer::ProtocolErrors() const
{
    std::lock_guard lock(mutex);
    return protocolErrors;
}

void ControlServer::DropConnections()
{
    server->DropConnections();
}

void ControlServer::Serve(int fd, uint64_t connection, const Net::StopSignal& stop)
{
    Session session{connection, User::None};
    for (;;)
    {
        uint8_t sizeField[4];
        if (!Net::RecvAll(fd, sizeField, stop))
            return;
        uint32_t size = static_cast<uint32_t>(LoadLittleEndian(sizeField, 4));
        if (size < 6 || size > MaxFrame)
        {
            std::lock_guard lock(mutex);
            ++protocolErrors;
            return;
        }
        Bytes rest(size - 4);
        if (!Net::RecvAll(fd, rest, stop))
            return;
        uint16_t id = static_cast<uint16_t>(LoadLittleEndian(rest.data(), 2));
        std::span<const uint8_t> arguments = std::span<const uint8_t>(rest).subspan(2);
        {
            std::lock_guard lock(mutex);
            requests.push_back({connection, id, Bytes(arguments.begin(), arguments.end())});
        }
        captured.notify_all();

        if (!Answer(fd, id, Dispatch(session, id, arguments), faults.Take(id), stop))
            return;
    }
}

Reply ControlServer::Dispatch(Session& session, uint16_t id, std::span<const uint8_t> arguments)
{
    bool loginRequired = model->Update([](SensorState& s) { return s.security != Security::None; });
    if (loginRequired && session.user == User::None && !OpenWithoutLogin(id))
        return Reply{Status::State, {}, std::nullopt};

    CommandHandler handler;
    {
        std::lock_guard lock(mutex);
        auto entry = handlers.find(id);
        if (entry == handlers.end())
            return Reply{Status::Command, {}, std::nullopt};
        handler = entry->second;
    }
    ByteReader reader(arguments);
    try
    {
        return handler(session, reader);
    }
    catch (const ShortInput&)
    {
        return Reply{Status::Parameter, {}, std::nullopt};
    }
}

bool ControlServer::Answer(int fd, uint16_t id, Reply reply, const std::optional<Fault>& fault,
                           const Net::StopSignal& stop)
{
    if (!fault)
        return Net::SendAll(fd, Frame(id, reply), stop);
    switch (fault->kind)
    {
    case FaultKind::Delay:
        return Net::SleepFor(fault->delay, stop) && Net::SendAll(fd, Frame(id, reply), stop);
    case FaultKind::NoReply:
        return true;
    case FaultKind::WrongId:
        return Net::SendAll(fd, Frame(static_cast<uint16_t>(Or(fault->value, id + 1u)), reply), stop);
    case FaultKind::FailingStatus:
        return Net::SendAll(fd, Frame(id, Reply{fault->status, {}, std::nullopt}), stop);
    case FaultKind::Truncated:
    {
        Bytes& cut = reply.raw ? *reply.raw : reply.results;
        size_t half = (cut.size() + 1) / 2;
        cut.resize(cut.size() - std::min<size_t>(Or(fault->value, static_cast<uint32_t>(half)), cut.size()));
        return Net::SendAll(fd, Frame(id, reply), stop);
    }
    case FaultKind::Garbage:
    {
        Bytes garbage(Or(fault->value, DefaultGarbage));
        FillGarbage(garbage.data(), garbage.size(), id);
        return Net::SendAll(fd, garbage, stop);
    }
    case FaultKind::CloseMidway:
    {
        Bytes frame = Frame(id, reply);
        frame.resize(std::min<size_t>(Or(fault->value, DefaultCloseAfter), frame.empty() ? 0 : frame.size() - 1));
        Net::SendAll(fd, frame, stop);
        return false;
    }
    default:
        return false;
    }
}
} // namespace SensorEmulator
