// The sensor's upgrade channel: the legacy framing (u64 size, u64 id, u64 status) and the upgrade service's
// two commands, BeginUpgrade (0: s64 size, the package) and GetUpgradeStatusEx (1: s64 stage, s64 progress).
#pragma once

#include <SensorEmulator/FramedServer.h>
#include <SensorEmulator/SensorModel.h>

#include <functional>
#include <memory>
#include <string>

namespace SensorEmulator
{
namespace UpgradeCommand
{
inline constexpr uint64_t BeginUpgrade = 0;
inline constexpr uint64_t GetUpgradeStatusEx = 1;
} // namespace UpgradeCommand

class UpgradeServer : public FramedServer
{
public:
    explicit UpgradeServer(std::shared_ptr<SensorModel> model, std::string address = "127.0.0.1",
                           uint16_t port = 0);
    ~UpgradeServer() override;

    // Called after a status query whose step restarts the sensor has closed its connection (set before
    // Start).
    void OnRestart(std::function<void()> restart) { onRestart = std::move(restart); }

private:
    std::shared_ptr<SensorModel> model;
    std::function<void()> onRestart;
};
} // namespace SensorEmulator
