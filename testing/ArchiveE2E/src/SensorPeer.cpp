/*
 * Sets up the emulated sensor of a run, publishes the test's frames through it and describes it
 * for the manifest. Start has to succeed before frames are published or clients awaited, since
 * those calls use the sensor it creates. The discovery responder comes first because it finds the
 * free address that the sensor then shares. The options and the job bytes are kept so that
 * Manifest can state what was served.
 */
#include <ArchiveE2E/SensorPeer.h>

#include <BasisTest/kTestNetwork.h>
#include <ConfigCorpus/Corpus.h>

#include <random>
#include <system_error>

namespace ArchiveE2E
{
namespace
{
constexpr uint16_t discoveryPort = 3220;

SensorEmulator::Bytes RandomJob(const SensorPeerOptions& options)
{
    // One generator gives both size and bytes, so a seed reproduces the same job. With a fixed
    // size no draw is spent on it, and the bytes start from the generator's first number.
    std::mt19937 random(options.seed);
    size_t size = options.liveJobSize ? options.liveJobSize
                                      : std::uniform_int_distribution<size_t>(4096, 65536)(random);
    SensorEmulator::Bytes bytes(size);
    for (auto& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}
std::string Hex(const SensorEmulator::Bytes& bytes)
{
    // The high half of each byte comes first: 0xA7 gives digits 10 and 7, "a7".
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes)
    {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}
} // namespace

SensorPeer::~SensorPeer()
{
    Stop();
}

bool SensorPeer::Start(const SensorPeerOptions& startOptions, std::string& error)
{
    options = startOptions;
    responder = SensorEmulator::DiscoveryResponder::StartOnFreeAddress("127.0.0.", 2, discoveryPort);
    if (responder)
        address = responder->Address();
    if (!responder)
    {
        error = "no 127.0.0.x address with port 3220 free";
        return false;
    }
    responder->ReplyTo("127.255.255.255");
    kIpAddress redirect{};
    kIpAddress_Parse(&redirect, address.c_str());
    BasisTest_SetBroadcastRedirect(redirect);

    SensorEmulator::EmulatedSensorOptions emulatorOptions;
    emulatorOptions.address = address;
    emulatorOptions.generateFrames = false;
    emulatorOptions.generateHealth = true;
    sensor = std::make_unique<SensorEmulator::EmulatedSensor>(emulatorOptions);
    std::vector<char> config = ConfigCorpus::Bytes(options.configDocument);
    liveJob = RandomJob(options);
    // Files and state are put in place before the sensor starts, so a client finds them complete
    // from its first connection.
    sensor->Model().Files().Put("_live.cfg", SensorEmulator::Bytes(config.begin(), config.end()));
    sensor->Model().Files().Put("_live.job", liveJob);
    sensor->Model().Update([&](SensorEmulator::SensorState& s) {
        s.deviceId = options.deviceId;
        s.network.address = {redirect.address[0], redirect.address[1], redirect.address[2], redirect.address[3]};
        s.displayName = options.model;
        s.runState = SensorEmulator::RunState::Running;
        // A buddy is listed with its information record too, which is where the client reads its id.
        for (uint32_t buddy : options.buddies)
        {
            s.buddies.push_back({buddy, SensorEmulator::RunState::Running});
            SensorEmulator::RemoteSensor info;
            info.id = buddy;
            info.partNumber = options.model;
            s.remotes.push_back(info);
        }
    });
    try
    {
        sensor->Start();
    }
    catch (const std::system_error& failure)
    {
        error = std::string("sensor: ") + failure.what();
        return false;
    }
    // Added last, so that the responder is given the sensor only once it has started.
    responder->AddSensor(sensor->SharedModel());
    return true;
}

void SensorPeer::Stop()
{
    // Either pointer may still be null here, when Start was not called or gave up early.
    if (responder)
        responder->Stop();
    if (sensor)
        sensor->Stop();
}

bool SensorPeer::WaitForDataClient(std::chrono::milliseconds timeout)
{
    return sensor->Data().WaitForClients(1, timeout);
}

bool SensorPeer::Publish(const FrameSpec& frame, std::chrono::milliseconds timeout)
{
    // The wait is for a running total, not for one set: the third call waits until three sets are
    // delivered. The count also rises when a wait times out, so a later call waits for that
    // earlier set too.
    sensor->Data().Publish(Encode(frame));
    return sensor->Data().WaitForSetsDelivered(++published, timeout);
}

nlohmann::json SensorPeer::Manifest() const
{
    // Id and firmware come from the emulator's own state, the rest from the start options; the job
    // is written as hex because JSON text cannot carry raw bytes.
    SensorEmulator::SensorState state = sensor->Model().Snapshot();
    const SensorEmulator::FirmwareVersion& v = state.firmware;
    return {{"id", state.deviceId},
            {"firmware", {v.major, v.minor, v.release, v.build}},
            {"model", options.model},
            {"buddies", options.buddies},
            {"topRow", options.layout.topRow},
            {"top", options.layout.top},
            {"bottom", options.layout.bottom},
            {"liveJob", Hex(liveJob)}};
}
} // namespace ArchiveE2E
