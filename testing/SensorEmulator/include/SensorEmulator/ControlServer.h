// The sensor's control channel: frames of u32 size and u16 command id, the legacy probe, and the
// commands of the command set, answered from the sensor model. Every request is captured so that a test
// can assert what the client sent.
#pragma once

#include <SensorEmulator/FramedServer.h>
#include <SensorEmulator/SensorModel.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace SensorEmulator
{
namespace Command
{
#define X(NAME, ID) inline constexpr uint16_t NAME = ID;
#include <SensorEmulator/Commands.def>
#undef X
inline constexpr uint16_t Probe = 0; // the legacy probe, read in the current framing
} // namespace Command

// The command's name, "Probe" for id 0, or empty for an unknown id.
std::string CommandName(uint16_t id);

class ControlServer : public FramedServer
{
public:
    explicit ControlServer(std::shared_ptr<SensorModel> model, std::string address = "127.0.0.1",
                           uint16_t port = 0);
    ~ControlServer() override;

protected:
    // A sensor that asks for a login refuses most commands (kERROR_STATE) to a connection without one.
    Reply Dispatch(Session& session, uint64_t id, std::span<const uint8_t> arguments) override;

private:
    std::shared_ptr<SensorModel> model;
};

// The built-in handlers, working on the model: the core commands, and the rest of the command set.
std::map<uint16_t, CommandHandler> CoreCommands(std::shared_ptr<SensorModel> model);
std::map<uint16_t, CommandHandler> CommandSetCommands(std::shared_ptr<SensorModel> model);
// Chunked transfers, backup, restore and reset, added to the command set's handlers.
void AddChunkAndPackageCommands(std::map<uint16_t, CommandHandler>& commands, std::shared_ptr<SensorModel> model);
} // namespace SensorEmulator
