// Frames and health reports as a running emulated sensor streams them, read back with a parser of the
// tests' own and compared with what the generators' formulas give for the frame index received.
#include "TestSupport.h"

#include <SensorEmulator/EmulatedSensor.h>
#include <SensorEmulator/Generators.h>

#include <gtest/gtest.h>

#include <thread>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
// One message of a stream, with its header already taken apart; body starts after those six bytes.
struct Item
{
    uint16_t id;
    bool last;
    Bytes body;
};

// Reads width bytes at an offset, low byte first and without a range check, so callers must know
// the body is long enough.
uint64_t Le(const Bytes& bytes, size_t at, size_t width)
{
    return LoadLittleEndian(bytes.data() + at, width);
}

// Reads items up to the one flagged last.
std::vector<Item> ReceiveSet(TcpPeer& peer)
{
    std::vector<Item> items;
    for (;;)
    {
        // The header is a 4-byte size and a 2-byte control word. The size counts the header
        // itself, so a size of 20 leaves 14 bytes of body.
        std::optional<Bytes> header = peer.Receive(6);
        // On a timeout or a closed connection the items read so far are returned; the tests notice
        // through the list of ids.
        if (!header)
            return items;
        uint32_t size = static_cast<uint32_t>(Le(*header, 0, 4));
        uint16_t control = static_cast<uint16_t>(Le(*header, 4, 2));
        std::optional<Bytes> body = peer.Receive(size - 6);
        if (!body)
            return items;
        // The top control bit marks the end of a set and the other 15 hold the id: 0x800A is id
        // 10, last.
        items.push_back({static_cast<uint16_t>(control & 0x7FFF), (control & 0x8000) != 0, *body});
        if (items.back().last)
            return items;
    }
}

std::vector<uint16_t> Ids(const std::vector<Item>& items)
{
    std::vector<uint16_t> ids;
    for (const Item& item : items)
        ids.push_back(item.id);
    return ids;
}

struct GeneratedStreams : testing::Test
{
    void Start(FrameSettings::Content content, bool arrayed = false)
    {
        // The state is set before the servers start, so the first frame already has this content:
        // 3 rows of 4 points and two measurements.
        sensor.Model().Update([&](SensorState& s) {
            s.runState = RunState::Running;
            s.frames.content = content;
            s.frames.rate = 50;
            s.frames.width = 4;
            s.frames.length = 3;
            s.frames.pointCloud = true;
            s.frames.measurementIds = {3, 9};
            s.frames.arrayedMeasurements = arrayed;
        });
        sensor.Start();
    }

    EmulatedSensor sensor{EmulatedSensorOptions{"127.0.0.1", {}, true, true, std::chrono::milliseconds(20)}};
};

TEST_F(GeneratedStreams, SurfaceFramesCarryTheGeneratedStampHeightsIntensitiesAndMeasurements)
{
    Start(FrameSettings::Content::Surface);
    TcpPeer peer(sensor.Ports().data);
    std::vector<Item> set = ReceiveSet(peer);

    // Id 10 appears twice, once for each of the measurement ids 3 and 9. The assertion protects
    // the fixed indices used below.
    ASSERT_EQ(Ids(set), (std::vector<uint16_t>{1, 8, 9, 28, 10, 10}));
    for (size_t i = 0; i < set.size(); ++i)
        EXPECT_EQ(set[i].last, i + 1 == set.size());

    // The peer may join at any frame, so every expected value is computed from the index found in
    // the received stamp.
    uint64_t frame = Le(set[0].body, 8, 8);
    EXPECT_EQ(Le(set[0].body, 0, 4), 1u);                         // one stamp
    EXPECT_EQ(Le(set[0].body, 8 + 16, 8), frame * 100);            // encoder
    const Bytes& surface = set[1].body;
    // The first two bytes give the distance from offset 2 to the samples, so the position is read
    // from the message and not assumed.
    size_t payload = 2 + Le(surface, 0, 2);
    EXPECT_EQ(Le(surface, 2, 4), 3u);
    EXPECT_EQ(Le(surface, 6, 4), 4u);
    EXPECT_EQ(static_cast<int32_t>(Le(surface, 46, 4)), Rovdat::Step::Surface);
    ASSERT_EQ(surface.size(), payload + 2 * 12);
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t column = 0; column < 4; ++column)
        {
            // Heights take two bytes a point, row by row: row 1, column 2 is point 6, 12 bytes
            // into the samples. Intensities take one byte, so there the same point is 6 bytes in.
            size_t at = payload + 2 * (row * 4 + column);
            EXPECT_EQ(static_cast<int16_t>(Le(surface, at, 2)), FrameHeight(frame, row, column));
            EXPECT_EQ(set[2].body[2 + Le(set[2].body, 0, 2) + row * 4 + column], FrameIntensity(frame, row, column));
        }
    for (size_t m = 0; m < 2; ++m)
    {
        const Bytes& measurement = set[4 + m].body;
        uint16_t id = m == 0 ? 3 : 9;
        Rovdat::MeasurementRecord expected = FrameMeasurement(frame, id);
        EXPECT_EQ(Le(measurement, 6, 2), id);
        EXPECT_EQ(static_cast<int32_t>(Le(measurement, 8, 4)), expected.value);
        // Bit 0 is the decision and the code sits above it: decision 1 with code 2 would give 5.
        EXPECT_EQ(measurement[12], expected.decision | (expected.code << 1));
    }
}

TEST_F(GeneratedStreams, ProfileFramesCarryProfilesAndArrayedMeasurements)
{
    Start(FrameSettings::Content::Profile, true);
    TcpPeer peer(sensor.Ports().data);
    std::vector<Item> set = ReceiveSet(peer);

    // With arrayed measurements on, id 31 takes the place of id 10.
    ASSERT_EQ(Ids(set), (std::vector<uint16_t>{1, 6, 7, 5, 31, 31}));
    uint64_t frame = Le(set[0].body, 8, 8);
    const Bytes& profile = set[1].body;
    EXPECT_EQ(static_cast<int32_t>(Le(profile, 34, 4)), Rovdat::Step::Profile);
    // Sample 5 is row 1, column 1, as 1 * 4 + 1 = 5.
    EXPECT_EQ(static_cast<int16_t>(Le(profile, 2 + Le(profile, 0, 2) + 2 * 5, 2)), FrameHeight(frame, 1, 1));
    const Bytes& second = set[5].body; // arrayed count 2, index 1
    EXPECT_EQ(Le(second, 10, 4), 2u);
    EXPECT_EQ(Le(second, 14, 4), 1u);
}

TEST_F(GeneratedStreams, FramesFlowOnlyWhileTheSensorRuns)
{
    Start(FrameSettings::Content::Surface);
    sensor.Model().Update([](SensorState& s) { s.runState = RunState::Ready; });
    std::this_thread::sleep_for(60ms); // a frame in the making when the state changed is gone
    // Counted only after the pause, so a frame finished late cannot upset the comparison below.
    uint64_t before = sensor.FramesGenerated();
    TcpPeer peer(sensor.Ports().data);
    EXPECT_EQ(peer.Receive(1, 200ms), std::nullopt);
    EXPECT_EQ(sensor.FramesGenerated(), before);

    sensor.Model().Update([](SensorState& s) { s.runState = RunState::Running; });
    // Uses the connection opened while the sensor was idle: frames must resume for clients that
    // are already there.
    EXPECT_FALSE(ReceiveSet(peer).empty());
}

TEST_F(GeneratedStreams, HealthReportsFollowTheRunState)
{
    Start(FrameSettings::Content::Surface);
    sensor.Model().Update([](SensorState& s) {
        s.runState = RunState::Incomplete;
        s.extraIndicators = {{30001, 2, -5}};
    });
    std::this_thread::sleep_for(60ms); // a report in the making when the state changed is gone
    TcpPeer peer(sensor.Ports().health);
    std::vector<Item> report = ReceiveSet(peer);
    ASSERT_EQ(Ids(report), (std::vector<uint16_t>{0}));
    const Bytes& body = report[0].body;
    // Six indicators of 16 bytes follow from offset 8: id, a second 4-byte number, then an 8-byte
    // value. The last one therefore starts at 8 + 5 * 16 = 88.
    ASSERT_EQ(Le(body, 0, 4), 6u);
    // The run state comes first, the extra indicator last.
    EXPECT_EQ(Le(body, 8, 4), Indicator::State);
    EXPECT_EQ(static_cast<int64_t>(Le(body, 16, 8)), RunState::Incomplete);
    EXPECT_EQ(Le(body, 8 + 5 * 16, 4), 30001u);
    EXPECT_EQ(Le(body, 8 + 5 * 16 + 4, 4), 2u);
    // The value is read as unsigned, so the cast is what brings back the minus sign.
    EXPECT_EQ(static_cast<int64_t>(Le(body, 8 + 5 * 16 + 8, 8)), -5);
}
} // namespace
