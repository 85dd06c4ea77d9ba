// One emulated sensor: its model, its control and upgrade servers and its data and health streams, with the frame and
// health generators. Discovery is served apart (DiscoveryResponder), since one responder answers for
// every sensor behind an address.
#pragma once

#include <SensorEmulator/ControlServer.h>
#include <SensorEmulator/SensorModel.h>
#include <SensorEmulator/StreamServer.h>
#include <SensorEmulator/UpgradeServer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdint>
#include <memory>
#include <string>

namespace SensorEmulator
{
struct SensorPorts
{
    uint16_t control = 0;
    uint16_t health = 0;
    uint16_t data = 0;
    uint16_t upgrade = 0;
};

// The ports a sensor serves when the emulator is run by hand.
inline constexpr SensorPorts DefaultPorts{3190, 3194, 3196, 3192};

struct EmulatedSensorOptions
{
    std::string address = "127.0.0.1";
    SensorPorts ports;           // 0 takes an ephemeral port
    bool generateFrames = true;  // while the sensor runs, frames at the model's frame rate (read at Start)
    bool generateHealth = true;  // a health report every healthPeriod
    std::chrono::microseconds healthPeriod = std::chrono::seconds(1);
};

class EmulatedSensor
{
public:
    explicit EmulatedSensor(EmulatedSensorOptions options = {});
    ~EmulatedSensor();

    // Starts every server; the ports taken are written into the model, for discovery to report. After Stop,
    // Start serves again on the same ports.
    void Start();
    void Stop();

    SensorPorts Ports() const;
    SensorModel& Model() { return *model; }
    std::shared_ptr<SensorModel> SharedModel() const { return model; }
    ControlServer& Control() { return control; }
    UpgradeServer& Upgrade() { return upgrade; }
    StreamServer& Data() { return data; }
    StreamServer& Health() { return health; }

    uint64_t FramesGenerated() const { return frames; }

private:
    std::optional<Rovdat::EncodedSet> NextFrame();
    void StartServers();
    void StopServers();
    // After a reset's reply: the servers stopped for the model's reboot time, then started again.
    void Reboot(std::chrono::milliseconds duration);
    void JoinReboot();

    std::shared_ptr<SensorModel> model;
    ControlServer control;
    UpgradeServer upgrade;
    StreamServer data;
    StreamServer health;
    bool generateFrames;
    bool started = false;
    std::atomic<uint64_t> frames{0};
    std::mutex rebootMutex;
    std::condition_variable rebootWake;
    bool stopping = false;
    std::thread rebootThread;
};
} // namespace SensorEmulator
