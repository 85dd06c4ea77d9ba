/*
 * Serves the control channel of one sensor model by filling a framed server with command handlers
 * and checking for a login ahead of them. The constructor registers the core commands, then the
 * command set. Each request passes through Dispatch, which either refuses it or hands it to
 * FramedServer with the session that Login fills in.
 */
#include <SensorEmulator/ControlServer.h>

namespace SensorEmulator
{
namespace
{
// Commands a sensor that asks for a login answers before one.
bool OpenWithoutLogin(uint64_t id)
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
} // namespace

std::string CommandName(uint16_t id)
{
    switch (id)
    {
    case Command::Probe:
        return "Probe";
// The list of commands is expanded into one case each. Probe is written by hand above, and an
// unknown id gives an empty name.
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
    : FramedServer(CurrentFraming, std::move(address), port), model(model)
{
    for (auto& [id, handler] : CoreCommands(model))
        SetHandler(id, std::move(handler));
    for (auto& [id, handler] : CommandSetCommands(model))
        SetHandler(id, std::move(handler));
}

ControlServer::~ControlServer()
{
    // Stopped here, while the model that Dispatch uses still exists.
    Stop();
}

Reply ControlServer::Dispatch(Session& session, uint64_t id, std::span<const uint8_t> arguments)
{
    // The level is read for each request, so a change applies to sessions that are already open.
    bool loginRequired = model->Update([](SensorState& s) { return s.security != Security::None; });
    if (loginRequired && session.user == User::None && !OpenWithoutLogin(id))
        return Reply{Status::State};
    return FramedServer::Dispatch(session, id, arguments);
}
} // namespace SensorEmulator
