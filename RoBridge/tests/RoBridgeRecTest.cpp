// The recording builder: frames of SDK messages made here go through the builder as the frame handler
// drives it, and the recording is read back by the independent Python reader.
#include "RoBridgeTestSupport.h"

#include <RoBridge/RoBridgeRec.h>
#include <RoMsgTestAssembly.h>
#include <RoPeers/PeerProcess.h>
#include <RoRecording/RecordingReader.h>

#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestAlloc.h>
#include <RoRer/Messages/RoProfileIntensityMsg.h>
#include <RoRer/Messages/RoProfilePointCloudMsg.h>
#include <RoRer/Messages/RoSurfaceIntensityMsg.h>
#include <RoRer/Messages/RoSurfacePointCloudMsg.h>
#include <RoRer/Messages/RoUniformProfileMsg.h>
#include <RoRer/Messages/RoUniformSurfaceMsg.h>

#include <gtest/gtest.h>

#include <cstring>

using nlohmann::json;

namespace
{
// kPoints stands for the plain PROFILE type, which Make builds as a profile point cloud with two
// coordinates a point. kProfile is the resampled type, built as a uniform profile with one.
constexpr RoDataMessageType kSurface = RO_DATA_MESSAGE_TYPE_SURFACE, kCloud = RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD,
                            kSurfaceIntensity = RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY,
                            kProfile = RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE, kPoints = RO_DATA_MESSAGE_TYPE_PROFILE,
                            kProfileIntensity = RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY;

// One SDK message of a frame. Its values follow from the seed: 16-bit coordinates seed x 100 + i,
// intensities seed x 10 + i, offsets and resolutions from the seed too.
struct MsgSpec
{
    RoDataMessageType type;
    RoDataSource source;
    int seed;
    k32s id = 0; // stream step id, or camera index of profile point clouds and intensities
    // The default suits surfaces, so a spec written as {type, source, seed} is a surface spec.
    // Profile specs need another step and a single row, which Profile() sets.
    RoDataStep step = RO_DATA_STEP_SURFACE;
    kSize width = 3;
    kSize rows = 2; // surfaces: length; profiles: count
};

// Intensities are written and read back as one unsigned byte a point, the other types as signed
// 16-bit values, so Fill and Values both branch on this.
bool IsIntensity(RoDataMessageType type)
{
    return type == kSurfaceIntensity || type == kProfileIntensity;
}

bool IsSurfaceType(RoDataMessageType type)
{
    return type == kSurface || type == kCloud || type == kSurfaceIntensity;
}

// Number of 16-bit values in one point: a surface cloud of 2 rows by 3 points has 18 values, a
// uniform surface of the same size has 6.
size_t Coordinates(RoDataMessageType type)
{
    return type == kCloud ? 3 : type == kPoints ? 2 : 1;
}

// Seed 1 gives 1250, which ExpectStream expects back as 1.25.
k32s XOffset(int seed)
{
    return 1000 * seed + 250;
}

// Seed 1 gives 1010, expected back as 0.00101. Fill uses two and three times this for z and y, so
// swapped axes show up as a mismatch.
k32u Resolution(int seed)
{
    return 1000 + 10 * seed;
}

// Sets the fields a class has of source, offsets and resolutions, and fills its content.
template <typename Class>
void Fill(Class* o, const MsgSpec& s)
{
    o->source = s.source;
    o->xOffset = XOffset(s.seed);
    o->xResolution = Resolution(s.seed);
    // The requires test is settled at compile time for each message class, so a class without z
    // fields still compiles and just skips this block. The y fields and the camera index below
    // work the same way.
    if constexpr (requires { o->zOffset; })
    {
        o->zOffset = -500 * s.seed;
        o->zResolution = 2 * Resolution(s.seed);
    }
    if constexpr (requires { o->yOffset; })
    {
        o->yOffset = 7 * s.seed;
        o->yResolution = 3 * Resolution(s.seed);
    }
    if constexpr (requires { o->cameraIndex; })
        o->cameraIndex = (k8u)s.id;
    // kArray2_Count counts points, not numbers, so the count is multiplied by the coordinates of a
    // point. The content is then filled as one flat run through a cast pointer, row after row.
    kSize values = kArray2_Count(o->content) * (IsIntensity(s.type) ? 1 : Coordinates(s.type));
    for (kSize i = 0; i < values; ++i)
    {
        if (IsIntensity(s.type))
            ((k8u*)kArray2_Data(o->content))[i] = (k8u)(s.seed * 10 + i);
        else
            ((k16s*)kArray2_Data(o->content))[i] = (k16s)(s.seed * 100 + i);
    }
}

// Builds the message a spec describes. The caller owns it and must destroy it. The checks are
// EXPECT because a function that returns a value cannot use ASSERT, so a failed construction is
// reported but does not stop the function.
RoDataMsg Make(const MsgSpec& s)
{
    RoDataMsg m = kNULL;
    switch (s.type)
    {
    case kSurface:
        EXPECT_EQ(RoUniformSurfaceMsg_Construct(&m, kNULL), kOK);
        EXPECT_EQ(RoUniformSurfaceMsg_Allocate(m, s.rows, s.width), kOK);
        Fill(xRoUniformSurfaceMsg_CastRaw(m), s);
        break;
    case kCloud:
        EXPECT_EQ(RoSurfacePointCloudMsg_Construct(&m, kNULL), kOK);
        EXPECT_EQ(RoSurfacePointCloudMsg_Allocate(m, s.rows, s.width), kOK);
        Fill(xRoSurfacePointCloudMsg_CastRaw(m), s);
        break;
    case kSurfaceIntensity:
        EXPECT_EQ(RoSurfaceIntensityMsg_Construct(&m, kNULL), kOK);
        EXPECT_EQ(RoSurfaceIntensityMsg_Allocate(m, s.rows, s.width), kOK);
        Fill(xRoSurfaceIntensityMsg_CastRaw(m), s);
        break;
    case kProfile:
        EXPECT_EQ(RoUniformProfileMsg_Construct(&m, kNULL), kOK);
        EXPECT_EQ(RoUniformProfileMsg_Allocate(m, s.rows, s.width), kOK);
        Fill(xRoUniformProfileMsg_CastRaw(m), s);
        break;
    case kPoints:
        EXPECT_EQ(RoProfilePointCloudMsg_Construct(&m, kNULL), kOK);
        EXPECT_EQ(RoProfilePointCloudMsg_Allocate(m, s.rows, s.width), kOK);
        Fill(xRoProfilePointCloudMsg_CastRaw(m), s);
        break;
    // Meant for profile intensities. A type not listed above would also land here, so a new
    // message type needs its own case.
    default:
        EXPECT_EQ(RoProfileIntensityMsg_Construct(&m, kNULL), kOK);
        EXPECT_EQ(RoProfileIntensityMsg_Allocate(m, s.rows, s.width), kOK);
        Fill(xRoProfileIntensityMsg_CastRaw(m), s);
        break;
    }
    RoDataMsg_SetStreamStep(m, s.step);
    // For classes with a camera index, Fill has already stored the same id there, so the one field
    // of the spec serves both uses.
    RoDataMsg_SetStreamStepId(m, s.id);
    return m;
}

// Specs of profiles: the stream step of profiles, one profile.
MsgSpec Profile(RoDataMessageType type, RoDataSource source, int seed, k32s id = 0)
{
    return {type, source, seed, id, RO_DATA_STEP_PROFILE, 3, 1};
}

// The recorded values of a spec (surfaces: all rows; profiles: the first).
std::vector<int> Values(const MsgSpec& s)
{
    // Must repeat the formula in Fill exactly, since ExpectStream compares the two. A uniform
    // surface of seed 1 with 2 rows of 3 gives 100 to 105; an intensity of seed 2 with one row of
    // 3 gives 20, 21, 22.
    kSize points = s.width * (IsSurfaceType(s.type) ? s.rows : 1);
    std::vector<int> values;
    for (kSize i = 0; i < points * (IsIntensity(s.type) ? 1 : Coordinates(s.type)); ++i)
        values.push_back(IsIntensity(s.type) ? (k8u)(s.seed * 10 + i) : (k16s)(s.seed * 100 + i));
    return values;
}

struct Frame
{
    std::vector<MsgSpec> messages;
    // Passed to RoBridge_AddMsgToMap with each message. When set, messages of sources 0 to 99 are
    // expected to be left out.
    kBool grid = kFALSE;
};

// What the builder gives back: the status of the first failing step and the recording's bytes.
struct Built
{
    kStatus status = kOK;
    // Stays empty unless each step up to the save succeeded.
    std::string bytes;
};

// The extreme values show up narrowing and sign errors: the frame number fills all 32 bits, the
// time needs more than 32, and one encoder value is negative.
constexpr k32u kFrameNumber = 0xFFFFFFFFu;
constexpr k64u kTime = 123456789012ull;
constexpr k64s kEncoder = -42, kEncoderAtZ = 77;

// Drives the builder as the frame handler does and releases everything at the end.
Built Build(const RoBridgeSensorSnapshot& sensor, const Frame& frame)
{
    // The three handles start as kNULL because the destroy calls at the end run on every path,
    // also when a construction failed or was never reached.
    Built built;
    RsReplayBuffer buffer = kNULL;
    RsReplayInfo info = kNULL;
    kMemory rec = kNULL;
    MsgList list;
    // Keeps the first failure and returns whether all steps so far succeeded, not just this one.
    // After a failure it returns false even for a call that succeeds, so the first status is the
    // one reported.
    auto step = [&](kStatus status) {
        if (kSuccess(built.status))
            built.status = status;
        return kSuccess(built.status);
    };

    // The && chains stop at the first failure, so no builder call runs on the results of a failed
    // one.
    if (step(kMemory_Construct(&rec, kNULL)) && step(RoBridge_CreateRec(sensor, &buffer, &info)))
    {
        for (const MsgSpec& spec : frame.messages)
        {
            RoDataMsg message = Make(spec);
            bool ok = step(RoBridge_AddMsgToMap(message, &list, frame.grid));
            // The message is released before the result is looked at, so a failed add leaks
            // nothing. The list is used after this point and must therefore not depend on the
            // caller's handle.
            kObject_Destroy(message);
            if (!ok)
                break;
        }
        // The number of entries is read between the split and the recording, inside the chain. The
        // comma expression yields true whatever the count is, so an empty list is still saved;
        // SensorDescription relies on that.
        k32s count = 0;
        if (kSuccess(built.status) && step(RoBridge_SplitMsgs(sensor, &list, buffer)) &&
            ((count = (k32s)list.entries.size()), true) &&
            step(RoBridge_AddMsgsToRec(&list, kFrameNumber, kTime, kEncoder, kEncoderAtZ, buffer, info)) &&
            step(RoBridge_SaveRec(buffer, info, rec, count, kNULL)))
            built.bytes.assign((const char*)kMemory_At(rec, 0), kMemory_Length(rec));
    }
    // Reached on success and on failure alike. The fault test counts live allocations after Build
    // returns, so a handle left out here would fail it.
    kObject_Destroy(buffer);
    kObject_Destroy(info);
    kObject_Destroy(rec);
    return built;
}

// A layout whose defaults are a single sensor, at the top, with no bottom device (-1). The ids are
// those of the buddies only; the main sensor comes before them. The top row counts the main sensor
// too: with one buddy, topRow 2 puts both in row 0, and topRow 1 puts the buddy in row 1.
RoBridgeSensorSnapshot Sensor(std::vector<k32u> buddies = {}, k32s topRow = 1, k32s top = 0, k32s bottom = -1)
{
    RoBridgeSensorSnapshot sensor;
    sensor.sensorId = 12345;
    sensor.sensorVersion = 0x06030a0a;
    strcpy(sensor.sensorModel, "2340");
    // The job is plain bytes with a zero and a 255 in it, not text. It must not be empty, or the
    // fault test would not reach RsReplayInfo_SetData.
    sensor.liveJob = {'<', 'j', 'o', 'b', '/', '>', 0, 255};
    sensor.sensorIds = std::move(buddies);
    sensor.sensorsTopRow = topRow;
    sensor.sensorTop = top;
    sensor.sensorBot = bottom;
    return sensor;
}

// One recorded stream: its section, kind, size, the spec whose values it holds (-1: none, an empty
// profile shaped like spec `shape`) and the spec whose intensities it holds (-1: none).
struct Stream
{
    std::string section;
    std::string kind;
    // This and the two fields below are indexes into the messages of the frame. When values is -1,
    // shape must be set, because ExpectStream then takes offsets and scales from it.
    int values;
    int intensity = -1;
    int shape = -1;
};

class RoBridgeRec : public testing::Test
{
protected:
    // A failed ASSERT here makes the test framework skip the test body, while TearDown still runs,
    // which is why the handle starts as kNULL.
    void SetUp() override { ASSERT_EQ(RoMsgTestAssembly::Construct(&assembly), kOK); }
    void TearDown() override { kObject_Destroy(assembly); }

    kAssembly assembly = kNULL;
};

// Checks one recorded stream against the spec it came from. The stamp and source are the same for
// each stream of a frame; the rest is worked out from the seed.
void ExpectStream(const json& info, const Stream& expected, const Frame& frame)
{
    EXPECT_EQ(info["source"], json::array({10000, 0, 100}));
    EXPECT_EQ(info["tag"], 0);
    const json& m = info["message"];
    EXPECT_EQ(m["kind"], expected.kind);
    EXPECT_EQ(m["stamp"]["frame"], kFrameNumber);
    EXPECT_EQ(m["stamp"]["time"], kTime);
    EXPECT_EQ(m["stamp"]["encoder"], kEncoder);
    EXPECT_EQ(m["stamp"]["encoderSnapshot"], kEncoderAtZ);
    EXPECT_EQ(m["stamp"]["status"], 0);
    EXPECT_EQ(m["stamp"]["id"], 0);
    EXPECT_EQ(m["stamp"]["reserved"], json::array({0, 0, 0}));

    // An added empty profile has no message of its own but still carries offsets and scales, those
    // of the shape spec. With shape 0 and seed 1 its x offset is 1.25.
    const MsgSpec& shape = frame.messages[expected.values >= 0 ? expected.values : expected.shape];
    bool surface = IsSurfaceType(shape.type);
    // Offsets are recorded as the message value divided by a thousand, resolutions divided by a
    // million.
    double x = XOffset(shape.seed) / 1000.0, xs = Resolution(shape.seed) / 1e6;
    // Profiles have no y axis, so their y offset and y scale are recorded as 0. The z offset for
    // seed 1 is -0.5.
    json offset = surface ? json::array({x, 7 * shape.seed / 1000.0, -500 * shape.seed / 1000.0})
                          : json::array({x, 0.0, -500 * shape.seed / 1000.0});
    // The numbers are compared exactly, without tolerance. Doubling xs loses nothing, and the y
    // scale multiplies by 3 as an integer before its one division, so neither adds a rounding of
    // its own.
    json scale = surface ? json::array({xs, 3 * Resolution(shape.seed) / 1e6, 2 * xs})
                         : json::array({xs, 0.0, 2 * xs});
    EXPECT_EQ(m["offset"], offset);
    EXPECT_EQ(m["scale"], scale);
    if (expected.values >= 0)
    {
        EXPECT_EQ(m["width"], shape.width);
        EXPECT_EQ(m["points"].get<std::vector<int>>(), Values(shape));
    }
    else
    {
        EXPECT_EQ(m["width"], 0);
        EXPECT_TRUE(m["points"].empty());
    }
    // Three outcomes: a merged intensity must match its message, a stream with values but no
    // intensity must read back as null, and for an added empty profile the intensity is not
    // compared.
    if (expected.intensity >= 0)
    {
        EXPECT_EQ(m["intensity"].get<std::vector<int>>(), Values(frame.messages[expected.intensity]));
    }
    else if (expected.values >= 0)
    {
        EXPECT_TRUE(m["intensity"].is_null());
    }
}
} // namespace

TEST(RoBridgeRecNames, TypeSourceSection)
{
    struct Case
    {
        RoDataMessageType type;
        RoDataSource source;
        const char* section;
    };
    // For resampled profiles the expected index equals source % 2 as C++ computes it: 100 gives 0,
    // 101 gives 1, and -1 stays -1. Point clouds name sources 0 and 100 Main and 1 Buddy, while 4
    // becomes 2.0, its quotient and remainder by 2. A surface source without a name keeps the bare
    // prefix.
    std::vector<Case> cases = {
        {kSurface, 0, "Surface.Top"},       {kSurface, 1, "Surface.Bottom"},  {kSurface, 2, "Surface.TopLeft"},
        {kSurface, 3, "Surface.TopRight"},  {kSurface, 100, "Surface.GridBase"}, {kSurface, 101, "Surface."},
        {kSurface, -1, "Surface.None"},     {kCloud, 0, "Surface.Top"},       {kCloud, 5, "Surface.LeftRight"},
        {kProfile, 0, "Profile.Resampled.0"},   {kProfile, 2, "Profile.Resampled.0"},
        {kProfile, 100, "Profile.Resampled.0"}, {kProfile, 1, "Profile.Resampled.1"},
        {kProfile, 3, "Profile.Resampled.1"},   {kProfile, 101, "Profile.Resampled.1"},
        {kProfile, -1, "Profile.Resampled.-1"}, {kPoints, 0, "Main.Raw[1]"},  {kPoints, 1, "Buddy.Raw[1]"},
        {kPoints, 4, "Raw.2.0[1]"},         {kPoints, 100, "Main.Raw[1]"},    {kSurfaceIntensity, 0, ""},
        {kProfileIntensity, 0, ""},         {RO_DATA_MESSAGE_TYPE_MEASUREMENT, 0, ""},
    };
    // The third argument is 7 throughout and shows in none of the expected names; point clouds end
    // in [1] regardless.
    for (const Case& test : cases)
        EXPECT_EQ(TypeSourceSection(test.type, test.source, 7), test.section) << test.type << " " << test.source;
}

TEST_F(RoBridgeRec, FramesReadBackIndependently)
{
    struct Case
    {
        const char* name;
        RoBridgeSensorSnapshot sensor;
        Frame frame;
        // The expected streams in recorded order, which may differ from the order of the messages.
        std::vector<Stream> streams;
    };
    MsgSpec noStep = {kSurface, 0, 1, 0, RO_DATA_STEP_NONE};
    MsgSpec noProfileStep = Profile(kProfile, 0, 2);
    noProfileStep.step = RO_DATA_STEP_NONE;
    // In a row, {"Surface.Top", "uniform-surface", 0, 1} means the values of message 0 with the
    // intensities of message 1. In the grid case messages 1, 3 and 5 survive, as their sources are
    // 100 and 101. With three sensors and two profile streams, the streams are put in top, bottom
    // order and an empty third is added, shaped like message 0. The order of the messages matters:
    // swapping a surface and its intensity changes the result.
    std::vector<Case> cases = {
        {"no stream steps", Sensor(), {{noStep, noProfileStep}}, {}},
        {"grid data leaves out sources 0 to 99",
         Sensor(),
         {{{kSurface, 0, 1}, {kSurface, 100, 2}, Profile(kProfile, 1, 3), Profile(kProfile, 101, 4),
           {kSurfaceIntensity, 0, 5}, {kSurfaceIntensity, 100, 6}},
          kTRUE},
         {{"Surface.GridBase", "uniform-surface", 1, 5}, {"Profile.Resampled.1", "uniform-profile", 3}}},
        {"an intensity before its surface is left out",
         Sensor(),
         {{{kSurfaceIntensity, 0, 1}, {kSurface, 0, 2}}},
         {{"Surface.Top", "uniform-surface", 1}}},
        {"an intensity after its surface is merged",
         Sensor(),
         {{{kSurface, 0, 1}, {kSurfaceIntensity, 0, 2}}},
         {{"Surface.Top", "uniform-surface", 0, 1}}},
        {"a surface and a point cloud from one source keep the later",
         Sensor(),
         {{{kSurface, 0, 1}, {kCloud, 0, 2}, {kCloud, 1, 3}, {kSurface, 1, 4}}},
         {{"Surface.Top", "unresampled-surface", 1}, {"Surface.Bottom", "uniform-surface", 3}}},
        {"a TopLeft profile removes an earlier Top, a later Top is left out",
         Sensor(),
         {{Profile(kProfile, 0, 1), Profile(kProfile, 2, 2), Profile(kProfile, 0, 3)}},
         {{"Profile.Resampled.0", "uniform-profile", 1}}},
        {"two profiles from one source give two entries of one section",
         Sensor(),
         {{Profile(kProfile, 1, 1), Profile(kProfile, 1, 2)}},
         {{"Profile.Resampled.1", "uniform-profile", 0}, {"Profile.Resampled.1", "uniform-profile", 1}}},
        {"a profile intensity joins its profile",
         Sensor(),
         {{Profile(kPoints, 0, 1), Profile(kProfileIntensity, 0, 2)}},
         {{"Main.Raw[1]", "point-profile", 0, 1}}},
        {"one profile stream, a buddy in row 0: one empty stream added",
         Sensor({777}, 2),
         {{Profile(kProfile, 0, 1)}},
         {{"Profile.Resampled.0", "uniform-profile", 0}, {"Profile.Resampled.1", "uniform-profile", -1, -1, 0}}},
        {"one point cloud stream, a buddy in row 0: one empty stream added",
         Sensor({777}, 2),
         {{Profile(kPoints, 0, 1), Profile(kProfileIntensity, 0, 2)}},
         {{"Main.Raw[1]", "point-profile", 0, 1}, {"Buddy.Raw[1]", "point-profile", -1, -1, 0}}},
        {"one profile stream, the buddy in row 1: nothing added",
         Sensor({777}, 1, 0, 1),
         {{Profile(kProfile, 0, 1)}},
         {{"Profile.Resampled.0", "uniform-profile", 0}}},
        {"two profile streams of two sensors stay as they came",
         Sensor({777}, 1, 0, 1),
         {{Profile(kProfile, 1, 1), Profile(kProfile, 0, 2)}},
         {{"Profile.Resampled.1", "uniform-profile", 0}, {"Profile.Resampled.0", "uniform-profile", 1}}},
        {"top and bottom streams of three sensors follow the data-set order",
         Sensor({777, 778}, 1, 0, 1),
         {{Profile(kProfile, 1, 1), Profile(kProfile, 0, 2)}},
         {{"Profile.Resampled.0", "uniform-profile", 0}, {"Profile.Resampled.1", "uniform-profile", 1},
          {"Profile.Resampled.0", "uniform-profile", -1, -1, 0}}},
        {"top and bottom point clouds of two cameras",
         Sensor({777, 778}, 2, 2, 0),
         {{Profile(kPoints, 0, 1, 0), Profile(kPoints, 0, 2, 1)}},
         {{"Main.Raw[1]", "point-profile", 1}, {"Buddy.Raw[1]", "point-profile", -1, -1, 0},
          {"Main.Raw[1]", "point-profile", 0}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Built built = Build(test.sensor, test.frame);
        // ASSERT ends the whole test at the first case that fails here, so later cases are not
        // run; the trace names the case.
        ASSERT_EQ(built.status, kOK);
        RoRecording::Reading reading = RoRecording::ReadWithPython(built.bytes);
        ASSERT_TRUE(reading.ok);
        const json& rec = reading.recording;

        const json& simulator = rec["descriptors"][0];
        EXPECT_EQ(simulator["name"], "Simulator.1");
        EXPECT_EQ(simulator["contentVersion"], 2);
        // Sections are compared as an ordered list with repeats, since two profiles of one source
        // give the same name twice.
        std::vector<std::string> names;
        for (const Stream& stream : test.streams)
            names.push_back(stream.section);
        EXPECT_EQ(simulator["streams"].get<std::vector<std::string>>(), names);
        EXPECT_EQ(rec["descriptors"][1]["name"], "Recorder.1");
        // The count includes the empty streams that were added.
        EXPECT_EQ(rec["descriptors"][1]["values"], json::array({test.streams.size()}));

        ASSERT_EQ(rec["channels"].size(), 1u);
        EXPECT_EQ(rec["channels"][0]["name"], "");
        // One frame makes one item, even when no message was kept.
        ASSERT_EQ(rec["channels"][0]["items"].size(), 1u);
        const json& item = rec["channels"][0]["items"][0];
        // A single stream is stored alone; otherwise an array is used, also for zero streams,
        // where it is empty.
        EXPECT_EQ(item["kind"], test.streams.size() == 1 ? "one" : "array");
        ASSERT_EQ(item["infos"].size(), test.streams.size());
        for (size_t i = 0; i < test.streams.size(); ++i)
        {
            SCOPED_TRACE(test.streams[i].section);
            ExpectStream(item["infos"][i], test.streams[i], test.frame);
        }
    }
}

TEST_F(RoBridgeRec, SensorDescription)
{
    struct Case
    {
        const char* name;
        std::string model;
        std::vector<k32u> buddies;
        std::vector<kByte> job;
        const char* recordedModel;
    };
    // More than 256 bytes, so each byte value occurs and the values then wrap: index 256 holds 0
    // and the last, 299, holds 43.
    std::vector<kByte> allBytes(300);
    for (size_t i = 0; i < allBytes.size(); ++i)
        allBytes[i] = (kByte)i;
    // The recorded model is a prefix of 8 characters plus the model, held to 31 characters. A
    // model of 23 just fits (8 + 23 = 31); the one of 27 loses its last four, XYZ0.
    std::vector<Case> cases = {
        {"one sensor with a job", "2340", {}, allBytes, "Sentrel_2340"},
        {"buddies in order, no job", "2340", {777, 5, 9}, {}, "Sentrel_2340"},
        {"a model of 23 characters fits", std::string(23, 'M'), {}, {1}, "Sentrel_MMMMMMMMMMMMMMMMMMMMMMM"},
        {"a longer model is cut to 31", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0", {}, {1}, "Sentrel_ABCDEFGHIJKLMNOPQRSTUVW"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        RoBridgeSensorSnapshot sensor = Sensor(test.buddies);
        // The longest model above takes 28 bytes with its terminator, so sensorModel must be at
        // least that large.
        strcpy(sensor.sensorModel, test.model.c_str());
        sensor.liveJob = test.job;
        // The frame is empty: the sensor description does not depend on messages, and a recording
        // without streams must still be built and read.
        Built built = Build(sensor, {});
        ASSERT_EQ(built.status, kOK);
        RoRecording::Reading reading = RoRecording::ReadWithPython(built.bytes);
        ASSERT_TRUE(reading.ok);
        const json& simulator = reading.recording["descriptors"][0];

        ASSERT_EQ(simulator["sensors"].size(), 1 + test.buddies.size());
        for (size_t i = 0; i <= test.buddies.size(); ++i)
        {
            // The main sensor comes first, then the buddies in the order given, not sorted: 777,
            // 5, 9. Buddies carry the version and model of the main sensor.
            EXPECT_EQ(simulator["sensors"][i]["id"], i == 0 ? 12345u : test.buddies[i - 1]);
            EXPECT_EQ(simulator["sensors"][i]["version"], 0x06030a0au);
            EXPECT_EQ(simulator["sensors"][i]["model"], test.recordedModel);
        }
        // An empty job leaves out the data entry altogether rather than recording one of length
        // zero.
        if (test.job.empty())
            EXPECT_TRUE(simulator["data"].empty());
        else
        {
            ASSERT_EQ(simulator["data"].size(), 1u);
            EXPECT_EQ(simulator["data"][0]["name"], "_live.job");
            std::string hex;
            // Two lower-case digits a byte, high half first: 43 becomes 2b.
            for (kByte b : test.job)
                hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
            EXPECT_EQ(simulator["data"][0]["hex"], hex);
        }
    }
}

TEST_F(RoBridgeRec, BadLayoutsAndArguments)
{
    // Two profile streams while the layout has no bottom device, or names one index twice.
    for (const RoBridgeSensorSnapshot& sensor : {Sensor({777, 778}, 1, 0, -1), Sensor({777, 778}, 1, -1, 0),
                                                 Sensor({777, 778}, 1, 1, 1), Sensor({777, 778}, 1, 0, 5)})
    {
        // The same frame builds with top 0 and bottom 1 in FramesReadBackIndependently, so the
        // layout alone causes the error. With three sensors the indexes run from 0 to 2, which
        // leaves -1 and 5 outside.
        Built built = Build(sensor, {{Profile(kProfile, 1, 1), Profile(kProfile, 0, 2)}});
        EXPECT_EQ(built.status, kERROR);
    }
    MsgList list;
    // The list is empty here, so null handles must be refused even when there is nothing to
    // record.
    EXPECT_EQ(RoBridge_SplitMsgs(Sensor(), &list, kNULL), kERROR);
    EXPECT_EQ(RoBridge_AddMsgsToRec(&list, 0, 0, 0, 0, kNULL, kNULL), kERROR);
}

TEST_F(RoBridgeRec, RecordingWrittenToAFileToo)
{
    TestDrive drive;
    drive.Write("C:/frame.rec", "");
    RsReplayBuffer buffer = kNULL;
    RsReplayInfo info = kNULL;
    kMemory rec = kNULL;
    ASSERT_EQ(kMemory_Construct(&rec, kNULL), kOK);
    ASSERT_EQ(RoBridge_CreateRec(Sensor(), &buffer, &info), kOK);
    ASSERT_EQ(RoBridge_UpdateDescriptors(info, "Surface.Top"), kOK);
    // A repeated surface section must not add a second stream, unlike the repeated profile
    // sections in FramesReadBackIndependently.
    ASSERT_EQ(RoBridge_UpdateDescriptors(info, "Surface.Top"), kOK);
    ASSERT_EQ(RsReplayInfo_StreamCount(info), 1u);
    // With a path the recording goes to memory and to the file, and both must hold the same bytes.
    // Build passes kNULL to get the memory copy alone.
    ASSERT_EQ(RoBridge_SaveRec(buffer, info, rec, 0, "C:/frame.rec"), kOK);
    EXPECT_EQ(RoPeers::ReadFile(drive.Native("C:/frame.rec")),
              std::string((const char*)kMemory_At(rec, 0), kMemory_Length(rec)));
    // A file that cannot be written must fail the save. This comes after the comparison because it
    // is handed the same memory object again.
    EXPECT_NE(RoBridge_SaveRec(buffer, info, rec, 0, "C:/Missing/frame.rec"), kOK);
    kObject_Destroy(buffer);
    kObject_Destroy(info);
    kObject_Destroy(rec);
}

TEST_F(RoBridgeRec, EachFaultPointReturnsItsStatusAndLeavesNothing)
{
    // Each name is a call that can be made to fail. Build must reach it for the frame in use,
    // otherwise it returns kOK and the status check below fails.
    const char* points[] = {"RsReplayBuffer_Construct", "RsReplayBuffer_SetChannelName", "RsReplayBuffer_AddItem",
                            "RsReplayBuffer_SetDescriptor", "RsReplayBuffer_Write", "RsReplayInfo_Construct",
                            "RsReplayInfo_SetContentVersion", "RsReplayInfo_AddSensor", "RsReplayInfo_SetData",
                            "RsReplayInfo_AddStream", "kMsgInfo_Construct", "RvSurfaceMsg_ConstructSimple",
                            "RvSurfaceMsg_ConstructUnresampledSimple", "RvProfileMsg_Construct"};
    // A uniform surface, a surface cloud and a profile, each from its own source so that none
    // replaces another, which brings all three kinds of recorded message into one frame.
    Frame several = {{{kSurface, 0, 1}, {kCloud, 1, 2}, Profile(kProfile, 2, 3)}};
    // A single stream takes the other path through the recording, stored alone instead of in an
    // array.
    Frame one = {{Profile(kProfile, 0, 1)}};
    for (const Frame* frame : {&several, &one})
        for (const char* point : points)
        {
            SCOPED_TRACE(point);
            // The surface constructors are not called for this frame, so their fault would never
            // fire.
            if (frame == &one && strstr(point, "Surface"))
                continue; // a frame without surfaces
            // Taken before the build, so that any allocation a failed build leaves behind shows as
            // a difference.
            k64s live = BasisTest_LiveAllocations(kAlloc_App());
            ASSERT_EQ(BasisTest_InjectFault(point, 0, kERROR_ABORT), kOK);
            // kERROR_ABORT differs from the kERROR the builder returns for bad layouts and
            // arguments, so it shows that the status of the failing call is handed through
            // unchanged.
            EXPECT_EQ(Build(Sensor(), *frame).status, kERROR_ABORT);
            EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
            // Clears the fault before the next point, so that each build runs with one fault only.
            BasisTest_ClearFaults();
        }
}
