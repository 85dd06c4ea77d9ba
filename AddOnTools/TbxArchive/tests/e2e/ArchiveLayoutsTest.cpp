// Recording layouts as the server receives them, read back by the independent reader: which streams a
// frame's messages give, under which names, in which order, holding whose points and intensities, for a
// single sensor and for a main sensor with buddies in the rows of its layout grid. Each table row is one
// frame and the recording it must give; the verifier also checks every recording whole (stamps, offsets,
// scales, sensors, the live job). Recordings only, to vsftpd.
#include "ScenarioSupport.h"

#include <ConfigCorpus/Corpus.h>
#include <RoRecording/RecordingReader.h>

#include <fstream>
#include <regex>
#include <sstream>

using namespace ArchiveE2E;

namespace
{
namespace R = SensorEmulator::Rovdat;

// A stream the recording must hold: its name, the reader's message kind, its size (width x length for
// surfaces, profile count x width for profiles), the message of the frame whose points and whose
// intensity it holds. `none`: no intensity; `empty`: a stream added without data (its intensity, when the
// template had one, is empty too).
constexpr int none = -1, empty = -2;

struct Stream
{
    std::string name;
    std::string kind;
    uint32_t first, second;
    int points;
    int intensity = none;
};

struct FrameCase
{
    const char* what;
    std::vector<MessageSpec> messages;
    std::vector<Stream> streams;
    bool recorded = true; // false: the frame gives no recording at all
};

// Message values that tell the messages of a frame apart.
int32_t Height(uint64_t frame, size_t message, size_t i)
{
    return static_cast<int32_t>((frame * 37 + message * 211 + i * 13) % 3000) - 1500;
}

MessageSpec Grid(Kind kind, uint8_t source, int32_t step, uint32_t width, uint32_t length, size_t perPoint)
{
    MessageSpec m;
    m.kind = kind;
    m.source = source;
    m.step = step;
    m.width = width;
    m.length = length;
    m.values.resize(static_cast<size_t>(width) * length * perPoint);
    return m;
}

MessageSpec Surface(uint8_t source, int32_t step = R::Step::Surface)
{
    return Grid(Kind::UniformSurface, source, step, 4, 3, 1);
}
MessageSpec SurfaceIntensity(uint8_t source)
{
    return Grid(Kind::SurfaceIntensity, source, R::Step::Surface, 4, 3, 1);
}
MessageSpec SurfaceCloud(uint8_t source)
{
    return Grid(Kind::SurfacePointCloud, source, R::Step::Surface, 4, 3, 3);
}
// Profiles of five points, one a message; TwoProfiles sends two (the recording keeps the first).
MessageSpec Profile(uint8_t source)
{
    return Grid(Kind::UniformProfile, source, R::Step::Profile, 5, 1, 1);
}
MessageSpec TwoProfiles(uint8_t source)
{
    return Grid(Kind::UniformProfile, source, R::Step::Profile, 5, 2, 1);
}
MessageSpec ProfileIntensity(uint8_t source)
{
    return Grid(Kind::ProfileIntensity, source, R::Step::Profile, 5, 1, 1);
}
MessageSpec ProfileCloud(uint8_t source)
{
    return Grid(Kind::ProfilePointCloud, source, R::Step::Profile, 5, 1, 2);
}

// Frame `index` of the case: stamp, then the messages with their values filled in.
FrameSpec Frame(uint64_t index, const FrameCase& c)
{
    FrameSpec frame;
    frame.stamp.frameIndex = index;
    frame.stamp.timestamp = 1000 * index + 1;
    frame.stamp.encoder = static_cast<int64_t>(index) * 100;
    frame.stamp.encoderAtZ = static_cast<int64_t>(index) * 100 - 7;
    frame.messages = c.messages;
    for (size_t m = 0; m < frame.messages.size(); ++m)
    {
        MessageSpec& message = frame.messages[m];
        const bool intensity = message.kind == Kind::SurfaceIntensity || message.kind == Kind::ProfileIntensity;
        for (size_t i = 0; i < message.values.size(); ++i)
            message.values[i] = intensity ? (Height(index, m, i) + 1500) % 256 : Height(index, m, i);
    }
    return frame;
}

const char* const surface = "uniform-surface";
const char* const cloudSurface = "unresampled-surface";
const char* const profile = "uniform-profile";
const char* const pointProfile = "point-profile";

// What a stream holds of the message: every value of a surface, the first profile of a profile message.
std::vector<int32_t> Held(const MessageSpec& message)
{
    if (message.kind == Kind::UniformSurface || message.kind == Kind::SurfaceIntensity ||
        message.kind == Kind::SurfacePointCloud)
        return message.values;
    const size_t perPoint = message.kind == Kind::ProfilePointCloud ? 2 : 1;
    return {message.values.begin(), message.values.begin() + static_cast<long>(message.width * perPoint)};
}

// The recording of the frame as the reader read it, against the streams of the case.
void ExpectStreams(const nlohmann::json& recording, const FrameSpec& frame, const FrameCase& c,
                   const std::vector<uint32_t>& sensorIds)
{
    SCOPED_TRACE(c.what);
    nlohmann::json info, recorder;
    for (const nlohmann::json& descriptor : recording["descriptors"])
        (descriptor["name"] == "Simulator.1" ? info : recorder) = descriptor;
    std::vector<uint32_t> ids;
    for (const nlohmann::json& sensor : info["sensors"])
        ids.push_back(sensor["id"]);
    EXPECT_EQ(ids, sensorIds);

    std::vector<std::string> names;
    for (const Stream& stream : c.streams)
        names.push_back(stream.name);
    EXPECT_EQ(info["streams"], nlohmann::json(names));
    EXPECT_EQ(recorder["values"], nlohmann::json::array({c.streams.size()}));

    ASSERT_EQ(recording["channels"].size(), 1u);
    const nlohmann::json& items = recording["channels"][0]["items"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["kind"], c.streams.size() == 1 ? "one" : "array");
    const nlohmann::json& infos = items[0]["infos"];
    ASSERT_EQ(infos.size(), c.streams.size());
    for (size_t s = 0; s < c.streams.size(); ++s)
    {
        const Stream& expected = c.streams[s];
        const nlohmann::json& message = infos[s]["message"];
        SCOPED_TRACE(expected.name + " (stream " + std::to_string(s) + ")");
        EXPECT_EQ(message["kind"], expected.kind);
        const bool isSurface = expected.kind == surface || expected.kind == cloudSurface;
        EXPECT_EQ(message[isSurface ? "width" : "count"], expected.first);
        EXPECT_EQ(message[isSurface ? "length" : "width"], expected.second);
        const std::vector<int32_t> points =
            expected.points == empty ? std::vector<int32_t>{} : Held(frame.messages[expected.points]);
        EXPECT_EQ(message["points"], nlohmann::json(points));
        if (expected.intensity == none)
            EXPECT_TRUE(message["intensity"].is_null());
        else if (expected.intensity == empty)
            EXPECT_EQ(message["intensity"], nlohmann::json::array());
        else
            EXPECT_EQ(message["intensity"], nlohmann::json(Held(frame.messages[expected.intensity])));
    }
}

// A main sensor with buddies: the grid row of each device (main first) in its configuration, and the
// layout the recording must follow: devices in row 0, the first device in row 0 and in row 1.
struct Layout
{
    const char* name;
    std::vector<int> rows;
    SensorLayout layout;
    std::vector<FrameCase> frames;
};

void PrintTo(const Layout& layout, std::ostream* os)
{
    *os << layout.name;
}

// The corpus's full-feature configuration with one device element per sensor, each in its grid row.
std::string LayoutDocument(const std::vector<int>& rows)
{
    std::ifstream file(ConfigCorpus::Path("full-feature.cfg"));
    std::stringstream text;
    text << file.rdbuf();
    std::string document = text.str();
    const size_t begin = document.find("<Device role=\"0\"");
    const size_t buddyBegin = document.find("<Device role=\"1\"");
    const size_t end = document.find("</Devices>", buddyBegin);
    EXPECT_TRUE(begin != std::string::npos && buddyBegin != std::string::npos && end != std::string::npos);
    const std::string mainDevice = document.substr(begin, buddyBegin - begin);
    const std::string buddyDevice = document.substr(buddyBegin, end - buddyBegin);
    const std::regex row("<Row value=\"[0-9]+\">[0-9]+</Row>");
    std::string devices;
    for (size_t d = 0; d < rows.size(); ++d)
    {
        std::string device = d == 0 ? mainDevice : std::regex_replace(buddyDevice, std::regex("index=\"1\""),
                                                                      "index=\"" + std::to_string(d) + "\"");
        const std::string r = std::to_string(rows[d]);
        devices += std::regex_replace(device, row, "<Row value=\"" + r + "\">" + r + "</Row>");
    }
    return document.substr(0, begin) + devices + document.substr(end);
}

class ArchiveLayouts : public ArchiveRun
{
protected:
    // Sensor (with buddies when there are more rows than one) and archive, ready.
    void Begin(const std::vector<int>& rows = {}, const SensorLayout& layout = {})
    {
        SensorPeerOptions options;
        options.liveJobSize = 4096;
        for (size_t b = 1; b < rows.size(); ++b)
            options.buddies.push_back(static_cast<uint32_t>(7200 + b));
        options.layout = layout;
        ASSERT_NO_FATAL_FAILURE(StartSensor(options));
        if (!rows.empty())
        {
            const std::string document = LayoutDocument(rows);
            sensor.Emulator().Model().Files().Put("_live.cfg", SensorEmulator::Bytes(document.begin(), document.end()));
        }
        sensorIds = {options.deviceId};
        sensorIds.insert(sensorIds.end(), options.buddies.begin(), options.buddies.end());
        ASSERT_TRUE(vsftpd.Start()) << vsftpd.process.Log();
        UseVsftpd(vsftpd, folder.Path());
        ASSERT_NO_FATAL_FAILURE(OpenArchive());
        Dashboard dashboard;
        ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    }

    // Sends one frame per case, then checks every recording with the verifier and against its case.
    void SendAndCheck(const std::vector<FrameCase>& cases)
    {
        std::vector<FrameSpec> frames;
        for (const FrameCase& c : cases)
        {
            frames.push_back(Frame(frames.size() + 1, c));
            Send(frames.back());
        }
        Dashboard dashboard;
        ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
        const Verification verification = VerifyServer();
        EXPECT_TRUE(verification.Ok()) << verification.Text();

        const std::set<std::string> files = FilesIn(folder.Path());
        for (size_t f = 0; f < cases.size(); ++f)
        {
            const std::string name = std::to_string(f + 1) + "_" + std::to_string(1000 * (f + 1) + 1) + "_data.rec";
            if (!cases[f].recorded)
            {
                EXPECT_EQ(files.count(name), 0u) << cases[f].what << ": no recording expected";
                continue;
            }
            if (!files.count(name))
            {
                ADD_FAILURE() << cases[f].what << ": " << name << " missing";
                continue;
            }
            RoRecording::Reading reading = RoRecording::ReadWithPython(RoPeers::ReadFile(folder.Path() / name));
            ASSERT_TRUE(reading.ok) << cases[f].what << ": the reader refused " << name;
            ExpectStreams(reading.recording, frames[f], cases[f], sensorIds);
        }
    }

    RoPeers::Vsftpd vsftpd;
    RoPeers::TestUserDir folder;
    std::vector<uint32_t> sensorIds;
};

// One sensor: the messages of a frame against the streams of its recording.
const std::vector<FrameCase> singleSensor = {
    {"a uniform surface", {Surface(0)}, {{"Surface.Top", surface, 4, 3, 0}}},
    {"surface intensity after its surface", {Surface(0), SurfaceIntensity(0)}, {{"Surface.Top", surface, 4, 3, 0, 1}}},
    {"surface intensity before its surface", {SurfaceIntensity(0), Surface(0)}, {{"Surface.Top", surface, 4, 3, 1}}},
    {"point cloud after the uniform surface of its source", {Surface(0), SurfaceCloud(0)},
     {{"Surface.Top", cloudSurface, 4, 3, 1}}},
    {"uniform surface after the point cloud of its source", {SurfaceCloud(2), Surface(2)},
     {{"Surface.TopLeft", surface, 4, 3, 1}}},
    {"intensity after a point cloud that replaced the uniform surface",
     {Surface(0), SurfaceCloud(0), SurfaceIntensity(0)}, {{"Surface.Top", cloudSurface, 4, 3, 1, 2}}},
    {"surfaces of two sources", {Surface(1), Surface(0)},
     {{"Surface.Bottom", surface, 4, 3, 0}, {"Surface.Top", surface, 4, 3, 1}}},
    {"profile intensity after its profile", {TwoProfiles(0), ProfileIntensity(0)},
     {{"Profile.Resampled.0", profile, 1, 5, 0, 1}}},
    {"profile intensity before its profile", {ProfileIntensity(0), Profile(0)},
     {{"Profile.Resampled.0", profile, 1, 5, 1}}},
    {"TopLeft profile after a Top profile", {Profile(0), Profile(2)}, {{"Profile.Resampled.0", profile, 1, 5, 1}}},
    {"Top profile after a TopLeft profile", {Profile(2), Profile(0)}, {{"Profile.Resampled.0", profile, 1, 5, 0}}},
    {"TopRight profile after a Top surface", {Surface(0), Profile(3)}, {{"Profile.Resampled.1", profile, 1, 5, 1}}},
    {"two Top profiles", {Profile(0), Profile(0)},
     {{"Profile.Resampled.0", profile, 1, 5, 0}, {"Profile.Resampled.0", profile, 1, 5, 1}}},
    {"profile point clouds of sources 0 and 4", {ProfileCloud(0), ProfileCloud(4)},
     {{"Main.Raw[1]", pointProfile, 1, 5, 0}, {"Raw.2.0[1]", pointProfile, 1, 5, 1}}},
    {"grid frame: sources below 100 left out",
     {Surface(0), Surface(100), SurfaceIntensity(100), Profile(1), Surface(101), Profile(101), SurfaceIntensity(0)},
     {{"Surface.GridBase", surface, 4, 3, 1, 2}, {"Surface.", surface, 4, 3, 4},
      {"Profile.Resampled.1", profile, 1, 5, 5}}},
    {"grid frame: a second profile of a source takes the first one's stream", {Profile(100), Profile(100)},
     {{"Profile.Resampled.0", profile, 1, 5, 1}}},
    {"a surface of no stream step", {Surface(0, R::Step::None)}, {}},
};

TEST_F(ArchiveLayouts, SingleSensor)
{
    ASSERT_NO_FATAL_FAILURE(Begin());
    SendAndCheck(singleSensor);
}

class ArchiveBuddyLayouts : public ArchiveLayouts, public ::testing::WithParamInterface<Layout>
{
};

// A main sensor with buddies: profile streams completed to the sensors of the layout, renamed by their
// place; surfaces and lists the layout cannot place left as they are.
TEST_P(ArchiveBuddyLayouts, ProfileStreamsFollowTheGridRows)
{
    ASSERT_NO_FATAL_FAILURE(Begin(GetParam().rows, GetParam().layout));
    SendAndCheck(GetParam().frames);
}

const std::vector<Layout> layouts = {
    {"MainAndBuddyInRowZero",
     {0, 0},
     {2, 0, -1},
     {{"a uniform profile", {Profile(0)},
       {{"Profile.Resampled.0", profile, 1, 5, 0}, {"Profile.Resampled.1", profile, 1, 0, empty}}},
      {"a profile point cloud", {ProfileCloud(0)},
       {{"Main.Raw[1]", pointProfile, 1, 5, 0}, {"Buddy.Raw[1]", pointProfile, 1, 0, empty}}},
      {"a profile with intensity", {Profile(0), ProfileIntensity(0)},
       {{"Profile.Resampled.0", profile, 1, 5, 0, 1}, {"Profile.Resampled.1", profile, 1, 0, empty, empty}}},
      {"a surface", {Surface(0)}, {{"Surface.Top", surface, 4, 3, 0}}}}},
    {"BuddyInRowOne",
     {0, 1},
     {1, 0, 1},
     {{"a uniform profile", {Profile(0)}, {{"Profile.Resampled.0", profile, 1, 5, 0}}},
      {"a top/bottom pair of profiles", {Profile(0), Profile(1)},
       {{"Profile.Resampled.0", profile, 1, 5, 0}, {"Profile.Resampled.1", profile, 1, 5, 1}}},
      {"a top/bottom pair of point clouds", {ProfileCloud(0), ProfileCloud(1)},
       {{"Main.Raw[1]", pointProfile, 1, 5, 0}, {"Buddy.Raw[1]", pointProfile, 1, 5, 1}}}}},
    // Three sensors: two in row 0 (the main first), one in row 1. The first stream of the set goes to
    // the top device's place, the second to the bottom device's, the third place is empty.
    {"TopAndBottomOfThree",
     {0, 1, 0},
     {2, 0, 1},
     {{"a top/bottom pair", {Profile(0), Profile(1)},
       {{"Profile.Resampled.0", profile, 1, 5, 0},
        {"Profile.Resampled.1", profile, 1, 5, 1},
        {"Profile.Resampled.0", profile, 1, 0, empty}}},
      {"the pair in the other order", {Profile(1), Profile(0)},
       {{"Profile.Resampled.0", profile, 1, 5, 0},
        {"Profile.Resampled.1", profile, 1, 5, 1},
        {"Profile.Resampled.0", profile, 1, 0, empty}}},
      {"one profile", {Profile(0)},
       {{"Profile.Resampled.0", profile, 1, 5, 0}, {"Profile.Resampled.1", profile, 1, 0, empty}}}}},
    // The main sensor in row 1 below two buddies: the first stream goes to place 1, the second to place 0.
    {"MainBelowTwoBuddies",
     {1, 0, 0},
     {2, 1, 0},
     {{"a top/bottom pair", {Profile(0), Profile(1)},
       {{"Profile.Resampled.0", profile, 1, 5, 1},
        {"Profile.Resampled.1", profile, 1, 5, 0},
        {"Profile.Resampled.0", profile, 1, 0, empty}}},
      {"two point clouds of source 0", {ProfileCloud(0), ProfileCloud(0)},
       {{"Main.Raw[1]", pointProfile, 1, 5, 1},
        {"Buddy.Raw[1]", pointProfile, 1, 5, 0},
        {"Main.Raw[1]", pointProfile, 1, 0, empty}}},
      // A buddy's point cloud is not placed: the streams stay as they came.
      {"point clouds of sources 0 and 1", {ProfileCloud(0), ProfileCloud(1)},
       {{"Main.Raw[1]", pointProfile, 1, 5, 0}, {"Buddy.Raw[1]", pointProfile, 1, 5, 1}}}}},
    // Every sensor in row 0: no bottom device for a pair, so that frame has no recording; one profile is
    // completed to three.
    {"AllInRowZero",
     {0, 0, 0},
     {3, 0, -1},
     {{"a top/bottom pair", {Profile(0), Profile(1)}, {}, false},
      {"one profile", {Profile(0)},
       {{"Profile.Resampled.0", profile, 1, 5, 0},
        {"Profile.Resampled.1", profile, 1, 0, empty},
        {"Profile.Resampled.0", profile, 1, 0, empty}}}}},
};

INSTANTIATE_TEST_SUITE_P(Layouts, ArchiveBuddyLayouts, ::testing::ValuesIn(layouts),
                         [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });
} // namespace
