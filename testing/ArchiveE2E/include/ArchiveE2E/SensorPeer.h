// The sensor of an end-to-end run: an emulated sensor on a 127.0.0.x address of its own with the
// configuration corpus's archive-road "_live.cfg", a "_live.job" of random bytes kept for comparison, and
// a discovery responder there (port 3220) that names its model. The sensor runs but generates no frames:
// the test publishes the frames it describes, so it knows exactly what was sent.
#ifndef ARCHIVE_E2E_SENSOR_PEER_H
#define ARCHIVE_E2E_SENSOR_PEER_H

#include <ArchiveE2E/Frames.h>

#include <SensorEmulator/DiscoveryResponder.h>
#include <SensorEmulator/EmulatedSensor.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace ArchiveE2E
{
// Where the sensors of a main sensor with buddies stand in the layout grid of its configuration, as the
// recording must describe them: devices in row 0, the first device in row 0 and in row 1 (0 the main
// sensor, n buddy n; -1 none).
struct SensorLayout
{
    int32_t topRow = 0;
    int32_t top = -1;
    int32_t bottom = -1;
};

struct SensorPeerOptions
{
    uint32_t deviceId = 7101;
    std::string model = "E2E-2340";          // the discovery answer's "ModelDisplayName"
    std::string configDocument = "archive-road.cfg";
    size_t liveJobSize = 0;                  // 0: a random size from 4 KiB to 64 KiB
    uint32_t seed = 1;                       // of the job's size and bytes
    std::vector<uint32_t> buddies;           // device ids of the buddies the sensor reports, connected
    SensorLayout layout;                     // of the configuration document, when there are buddies
};

class SensorPeer
{
public:
    SensorPeer() = default;
    ~SensorPeer();
    SensorPeer(const SensorPeer&) = delete;
    SensorPeer& operator=(const SensorPeer&) = delete;

    // Takes the first 127.0.0.x (x from 2) whose port 3220 is free, points the platform's broadcast
    // redirect there and starts sensor and responder. False (with the reason) when nothing could start.
    bool Start(const SensorPeerOptions& options, std::string& error);
    void Stop();

    const std::string& Address() const { return address; }
    SensorEmulator::SensorPorts Ports() { return sensor->Ports(); }
    SensorEmulator::EmulatedSensor& Emulator() { return *sensor; }
    const SensorEmulator::Bytes& LiveJob() const { return liveJob; }

    // Until the bridge has opened the data stream.
    bool WaitForDataClient(std::chrono::milliseconds timeout);
    // Publishes the frame to every data client; false when it was not delivered within the time.
    bool Publish(const FrameSpec& frame, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // What the recording must say of the sensor: id, firmware version, model, buddies and the job.
    nlohmann::json Manifest() const;

private:
    SensorPeerOptions options;
    std::string address;
    std::unique_ptr<SensorEmulator::EmulatedSensor> sensor;
    std::unique_ptr<SensorEmulator::DiscoveryResponder> responder;
    SensorEmulator::Bytes liveJob;
    uint64_t published = 0;
};
} // namespace ArchiveE2E

#endif
