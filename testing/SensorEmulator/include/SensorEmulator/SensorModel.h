// What one emulated sensor is and in which state it is: the data every server of the sensor answers
// from. Tests change it through Update; the servers read it under the same lock.
#pragma once

#include <SensorEmulator/CameraWindow.h>
#include <SensorEmulator/FileStore.h>
#include <SensorEmulator/Rovdat.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace SensorEmulator
{
using Ipv4 = std::array<uint8_t, 4>;

struct FirmwareVersion
{
    uint8_t major = 6;
    uint8_t minor = 3;
    uint8_t release = 10;
    uint8_t build = 10;
};

struct NetworkSettings
{
    bool dhcp = false;
    Ipv4 address{127, 0, 0, 1};
    Ipv4 mask{255, 0, 0, 0};
    Ipv4 gateway{0, 0, 0, 0};
};

// Ports reported by discovery; 0xFFFF for a service the emulator does not serve.
struct ServicePorts
{
    uint16_t control = 0xFFFF;
    uint16_t upgrade = 0xFFFF;
    uint16_t health = 0xFFFF;
    uint16_t data = 0xFFFF;
    uint16_t web = 0xFFFF;
};

// Run states as a sensor reports them.
namespace RunState
{
inline constexpr int32_t Incomplete = -1;
inline constexpr int32_t Ready = 0;
inline constexpr int32_t Running = 1;
} // namespace RunState

// Device states of the state record (GetStates): another scale than the run state of the information
// records, with no incomplete state of its own.
namespace DeviceState
{
inline constexpr int32_t Conflict = -1;
inline constexpr int32_t Ready = 0;
inline constexpr int32_t Running = 1;
} // namespace DeviceState

// Users and security levels of the login.
namespace User
{
inline constexpr int32_t None = 0;
inline constexpr int32_t Admin = 1;
inline constexpr int32_t Technician = 2;
} // namespace User

namespace Security
{
inline constexpr int32_t None = 0;
inline constexpr int32_t Basic = 1;
} // namespace Security

// Another sensor that this sensor knows, as its information replies report it.
struct RemoteSensor
{
    uint32_t id = 0;
    Ipv4 address{};
    std::string partNumber;
    FirmwareVersion firmware;
    int32_t state = RunState::Ready;
    int32_t role = 0;
    int32_t buddyId = 0;
    uint32_t mainId = 0;
    int32_t buddyableStatus = 0;
    std::string modelNumber;
    std::string displayName;
};

struct BuddyRecord
{
    uint32_t id = 0;
    int32_t state = 0;
    // Until then the information reports the buddy connecting (3) in place of its state.
    std::chrono::steady_clock::time_point connectedAt{};
};

// Texts that follow the fixed part of a sized information record: none (32-byte-less record), the display
// name alone, or the model number and the display name.
enum class InfoTexts
{
    None,
    DisplayName,
    ModelNumberAndDisplayName,
};

// A tool of the job, added by command, with the measurements added to it.
struct Tool
{
    std::string type;
    std::string name;
    std::vector<std::pair<std::string, std::string>> measurements; // type, name
};

// An image written into the sensor's RAM: where it goes, and its bytes in the object format.
struct RamImage
{
    int32_t role = 0;
    uint32_t camera = 0;
    uint32_t state = 0;
    uint32_t frame = 0;
    Bytes object;
};

struct DiscoveryProperty
{
    std::string name;
    std::string value;
};

// What the frame generator puts into each frame while the sensor runs.
struct FrameSettings
{
    enum class Content
    {
        Surface, // stamp, uniform surface, [surface intensity], [surface point cloud], measurements
        Profile, // stamp, uniform profile, [profile intensity], [profile point cloud], measurements
    };
    Content content = Content::Surface;
    double rate = 10.0;  // frames per second
    uint32_t width = 16; // points per row or profile
    uint32_t length = 8; // rows of a surface, profiles of a profile frame
    bool intensity = true;
    bool pointCloud = false;
    std::vector<uint16_t> measurementIds{1, 2};
    bool arrayedMeasurements = false;
    uint8_t source = 0;
    uint32_t xResolution = 100000; // millionths of the length unit
    uint32_t yResolution = 200000;
    uint32_t zResolution = 10000;
    int32_t xOffset = -800; // thousandths of the length unit
    int32_t yOffset = 0;
    int32_t zOffset = 1500;
    uint32_t exposure = 500;
};

// One chunk of a chunked transfer as the sensor sends it after the command's reply.
struct Chunk
{
    Bytes data;
    uint16_t type = 0x5000;
    int32_t status = 1;
    std::optional<uint32_t> declaredSize; // the data size field, when it is to differ from the data's
    std::chrono::milliseconds pause{0};   // before the chunk
    std::optional<size_t> closeAfter;     // bytes of the chunk sent, then the connection is closed

    static Chunk Of(Bytes data)
    {
        Chunk chunk;
        chunk.data = std::move(data);
        return chunk;
    }
};

// The chunks of the next transfer, sent in place of those its command makes; then, with hold, nothing
// more until the client sends or closes.
struct ChunkScript
{
    std::vector<Chunk> chunks;
    bool hold = false;
};

// The answer of one upgrade status query: a stage and a progress, or (restart) the channel closed, as by
// a sensor that restarts.
struct UpgradeStep
{
    int64_t stage = 0;
    int64_t progress = 100;
    bool restart = false;
};

struct SensorState
{
    // Identity. The part number's first "-" piece, less its first two characters, is the model number.
    uint32_t deviceId = 10001;
    std::string partNumber = "ST2340-1A";
    std::string modelNumber = "2340";
    std::string displayName = "Sentrel 2340";
    std::string family = "Sentrel";
    FirmwareVersion firmware;
    uint8_t protocolMajor = 101;
    uint8_t protocolMinor = 21;
    bool legacyProbe = false; // answer the probe as a sensor of the legacy protocol
    uint64_t legacyMajor = 4;
    uint64_t legacyMinor = 2;
    NetworkSettings network;
    ServicePorts ports;

    // Information records
    int32_t runState = RunState::Ready;
    int32_t role = 0;
    int32_t buddyId = 0;
    std::vector<RemoteSensor> remotes;
    std::vector<BuddyRecord> buddies;
    std::chrono::milliseconds buddyConnectDelay{0}; // assigned buddies report connecting for this long
    InfoTexts localTexts = InfoTexts::ModelNumberAndDisplayName;
    InfoTexts remoteTexts = InfoTexts::ModelNumberAndDisplayName;
    uint16_t localExtraBytes = 0; // bytes a newer sensor appends to each record
    uint16_t remoteExtraBytes = 0;
    uint16_t buddyExtraBytes = 0;

    // States
    uint32_t stateCount = 17; // fields in the states reply; beyond 17 they are zeros
    bool deviceConflict = false; // the state record's device state is Conflict, else it follows the run state
    int32_t security = Security::None;
    int32_t alignmentReference = 0;
    int32_t alignmentState = 0;
    int32_t recordingEnabled = 0;
    int32_t playbackSource = 0;
    uint32_t playbackPosition = 0;
    uint32_t playbackCount = 0;
    uint32_t autoStartEnabled = 0;
    uint32_t isAccelerator = 0;
    uint32_t voltage = 0;
    uint32_t cableLength = 0;
    uint32_t quickEditEnabled = 0;
    uint32_t brandingType = 0;
    std::map<int32_t, std::string> passwords{{User::Admin, ""}, {User::Technician, ""}};

    // Jobs and time
    std::string loadedJob = "Default.job";
    uint8_t loadedJobModified = 0;
    std::string defaultJob = "Default.job";
    std::optional<int64_t> dateTime; // last value set by the client

    // Discovery
    uint8_t opMode = 1;           // standalone
    bool discoveryTrailer = true; // op mode and accelerated-sensor address after the properties
    uint8_t accelIpVersion = 4;
    Ipv4 accelAddress{};
    std::optional<std::vector<DiscoveryProperty>> discoveryProperties; // replaces the standard ones

    // Streams
    FrameSettings frames;
    std::vector<Rovdat::Indicator> extraIndicators; // added to every health report

    // The rest of the command set
    int32_t scanMode = 2;
    int64_t encoder = 0;
    uint64_t userStorageUsed = 1u << 20;
    uint64_t userStorageFree = 255u << 20;
    std::map<std::string, std::string> flags;     // GetFlag, SetFlag
    std::vector<int32_t> runtimeVariables = std::vector<int32_t>(16);
    uint32_t replayProtectionEnabled = 0;
    uint32_t ramImageEnabled = 0;
    uint32_t simulateBufferValid = 1;
    uint32_t laserState = 1;
    uint32_t leanAndMean = 0;
    uint32_t isEmulator = 0;
    std::vector<Tool> tools;         // AddTool, AddMeasurement, AddNewTool, DeleteNewTool
    std::vector<std::string> models; // CreateModel
    std::map<std::string, uint16_t> modelEdges; // DetectModelEdges: the sensitivity asked for
    int32_t lastOperation = 0;       // the id of the last alignment or exposure auto-set begun
    uint64_t triggers = 0;
    uint64_t logClears = 0;
    uint64_t resets = 0;
    std::vector<bool> factoryRestores; // the restore-address flag of each factory restore
    std::optional<RamImage> ramImage; // the last image written
    // With a rule, each "_live.cfg" written by the client gets its camera windows derived from its active
    // areas (CameraWindow.h); without one the file is stored as written.
    std::optional<CameraWindowRule> cameraWindow;

    // Chunked transfers: ExportCsv and ExportBitmap send these bodies, ReadFileStreamed a stored file, each
    // in chunks of chunkSize bytes and an ending chunk; "_livestream.rec" is streamed without end, a chunk of
    // liveChunkSize bytes (LiveStreamChunk) every liveChunkPeriod. chunkScript replaces the next transfer.
    Bytes replayCsv;
    Bytes replayBitmap;
    uint32_t chunkSize = 1000;
    uint32_t liveChunkSize = 256;
    std::chrono::milliseconds liveChunkPeriod{10};
    std::optional<ChunkScript> chunkScript;

    // Upgrade, backup, restore, reset. Status queries after an upload answer upgradeSteps in turn, the last
    // one repeating.
    std::vector<UpgradeStep> upgradeSteps{UpgradeStep{}};
    size_t upgradeStatusQueries = 0; // since the last upload
    uint64_t upgrades = 0;
    Bytes backupPackage;
    std::vector<Bytes> restores;     // the packages received
    bool resetDropsConnection = false; // the reset's reply is followed by the connection's end
    // With a reboot time, an EmulatedSensor reboots after a reset's reply: every connection dropped, none
    // accepted and discovery silent (`rebooting`) for that long, then control, streams and discovery return.
    std::chrono::milliseconds rebootTime{0};
    bool rebooting = false;
};

class SensorModel
{
public:
    // The default state and the fixture files.
    SensorModel();

    template <class Change>
    decltype(auto) Update(Change&& change)
    {
        std::lock_guard lock(mutex);
        return change(state);
    }

    SensorState Snapshot() const;
    FileStore& Files() { return files; }
    std::chrono::microseconds Uptime() const;

private:
    mutable std::mutex mutex;
    SensorState state;
    FileStore files;
    std::chrono::steady_clock::time_point started;
};

// The files a new sensor holds: "_live.cfg", "_live.tfm", "GeoCal.xml", a part model under "_live.job",
// and "_live.job" itself with the loaded job's bytes.
struct FixtureFile
{
    std::string name;
    Bytes data;
};
std::vector<FixtureFile> FixtureFiles();

// The bytes of the live job: deterministic, so a test can compare what a client received.
Bytes LiveJobBytes();

// The live recording stream's file name, and the bytes of its chunk of an index (from 0).
inline constexpr const char* LiveStreamFile = "_livestream.rec";
Bytes LiveStreamChunk(uint32_t index, uint32_t size);
} // namespace SensorEmulator
