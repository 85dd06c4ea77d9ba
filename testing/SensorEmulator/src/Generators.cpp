/*
 * Makes the messages of a simulated sensor from its state and a frame index, with no randomness,
 * so a test can work out the expected values by calling FrameHeight, FrameIntensity and
 * FrameMeasurement itself. FrameMessages puts the stamp first, then the surface or profile data,
 * then the measurements. HealthMessages reports the state as a list of indicators. The finished
 * messages come from the Rovdat builders, which check that each grid fits its dimensions.
 */
#include <SensorEmulator/Generators.h>

namespace SensorEmulator
{
namespace
{
constexpr int16_t MissingHeight = -32768;

// Calls make row by row, so the item of (row, column) lies at row * columns + column, the order in
// which the Rovdat builders write it. The cast makes the product 64 bits wide where size_t is.
template <class Item, class Make>
std::vector<Item> Grid(uint32_t rows, uint32_t columns, Make make)
{
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(rows) * columns);
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t column = 0; column < columns; ++column)
            items.push_back(make(row, column));
    return items;
}

void AddSurface(std::vector<Rovdat::Message>& messages, const FrameSettings& f, uint64_t index)
{
    Rovdat::SurfaceInfo info{f.xResolution, f.yResolution, f.zResolution, f.xOffset, f.yOffset, f.zOffset,
                             f.source,      f.exposure,    {},            {}};
    // SurfacePointCloud always writes the step; the other two surface messages write it only if
    // the shape asks for it.
    info.fields.step = Rovdat::Step::Surface;
    info.fields.stepId = 0;
    auto heights = Grid<int16_t>(f.length, f.width, [&](uint32_t r, uint32_t c) { return FrameHeight(index, r, c); });
    messages.push_back(Rovdat::UniformSurface(info, f.length, f.width, heights));
    if (f.intensity)
    {
        auto values = Grid<uint8_t>(f.length, f.width, [&](uint32_t r, uint32_t c) { return FrameIntensity(index, r, c); });
        messages.push_back(Rovdat::SurfaceIntensity(info, f.length, f.width, values));
    }
    if (f.pointCloud)
    {
        auto points = Grid<Rovdat::Point3>(f.length, f.width, [&](uint32_t r, uint32_t c) {
            // x and y are the grid indexes times 10, so 16 bits hold them up to index 3276, which
            // gives 32760.
            return Rovdat::Point3{static_cast<int16_t>(c * 10), static_cast<int16_t>(r * 10), FrameHeight(index, r, c)};
        });
        messages.push_back(Rovdat::SurfacePointCloud(info, f.length, f.width, false, points));
    }
}

void AddProfiles(std::vector<Rovdat::Message>& messages, const FrameSettings& f, uint64_t index)
{
    Rovdat::ProfileInfo info{f.xResolution, f.zResolution, f.xOffset, f.zOffset, f.source, f.exposure, 0, {}, {}};
    info.fields.step = Rovdat::Step::Profile;
    info.fields.stepId = 0;
    auto heights = Grid<int16_t>(f.length, f.width, [&](uint32_t r, uint32_t c) { return FrameHeight(index, r, c); });
    messages.push_back(Rovdat::UniformProfile(info, f.length, f.width, heights));
    if (f.intensity)
    {
        auto values = Grid<uint8_t>(f.length, f.width, [&](uint32_t r, uint32_t c) { return FrameIntensity(index, r, c); });
        messages.push_back(Rovdat::ProfileIntensity(info, f.length, f.width, values));
    }
    if (f.pointCloud)
    {
        auto points = Grid<Rovdat::Point2>(f.length, f.width, [&](uint32_t r, uint32_t c) {
            // A profile point has no y, so the row shows only through the height.
            return Rovdat::Point2{static_cast<int16_t>(c * 10), FrameHeight(index, r, c)};
        });
        messages.push_back(Rovdat::ProfilePointCloud(info, f.length, f.width, points));
    }
}

void AddMeasurements(std::vector<Rovdat::Message>& messages, const FrameSettings& f, uint64_t index)
{
    int32_t count = static_cast<int32_t>(f.measurementIds.size());
    for (int32_t i = 0; i < count; ++i)
    {
        uint16_t id = f.measurementIds[static_cast<size_t>(i)];
        Rovdat::MeasurementRecord record = FrameMeasurement(index, id);
        // Each id gets a message of its own with one record. In the arrayed form it also carries
        // the number of ids and its place among them: with three ids, the second has count 3 and
        // index 1.
        messages.push_back(f.arrayedMeasurements ? Rovdat::ArrayedMeasurement(id, count, i, {&record, 1})
                                                 : Rovdat::Measurement(id, {&record, 1}));
    }
}
} // namespace

int16_t FrameHeight(uint64_t frame, uint32_t row, uint32_t column)
{
    // One point in the first row is missing and moves with the frame: frame 9 leaves out column 2.
    // A grid too narrow for that column has no gap in this frame.
    if (row == 0 && column == frame % 7)
        return MissingHeight;
    // Heights run from -1000 to 990 in steps of 10, so none can be mistaken for MissingHeight.
    // Frame 0, row 1, column 2 gives 13 * 10 - 1000 = -870.
    return static_cast<int16_t>(static_cast<int>((row * 7 + column * 3 + frame) % 200) * 10 - 1000);
}

uint8_t FrameIntensity(uint64_t frame, uint32_t row, uint32_t column)
{
    // Keeps the low 8 bits of the sum: 200 + 50 + 10 = 260 becomes 4.
    return static_cast<uint8_t>(row + column + frame);
}

Rovdat::MeasurementRecord FrameMeasurement(uint64_t frame, uint16_t measurementId)
{
    // Frames 7, 15, 23 and so on carry no valid value, which gives readers that case at a fixed
    // rhythm.
    if (frame % 8 == 7)
        return {Rovdat::InvalidMeasurement, 0, 1};
    // The value shows both its id and its frame: id 12 in frame 1005 gives 12005. Even id 65535
    // stays within 32 bits.
    int32_t value = static_cast<int32_t>(measurementId) * 1000 + static_cast<int32_t>(frame % 1000);
    // The decision is 0 in frames 3, 11, 19 and so on; the other frames with remainder 3 have
    // already returned above.
    return {value, static_cast<uint8_t>(frame % 4 == 3 ? 0 : 1), 0};
}

std::vector<Rovdat::Message> FrameMessages(const SensorState& state, uint64_t index, uint64_t timestamp)
{
    const FrameSettings& f = state.frames;
    std::vector<Rovdat::Message> messages;
    Rovdat::Stamp stamp;
    stamp.frameIndex = index;
    stamp.timestamp = timestamp;
    // The encoder moves 100 per frame, so frame 5 reports 500.
    stamp.encoder = static_cast<int64_t>(index) * 100;
    messages.push_back(Rovdat::StampMsg(f.source, {&stamp, 1}));
    if (f.content == FrameSettings::Content::Surface)
        AddSurface(messages, f, index);
    else
        AddProfiles(messages, f, index);
    AddMeasurements(messages, f, index);
    return messages;
}

std::vector<Rovdat::Message> HealthMessages(const SensorState& state, std::chrono::microseconds uptime,
                                            uint64_t frames)
{
    const FirmwareVersion& v = state.firmware;
    int64_t firmware = (int64_t{v.major} << 24) | (int64_t{v.minor} << 16) | (int64_t{v.release} << 8) | v.build;
    std::vector<Rovdat::Indicator> indicators{
        {Indicator::State, 0, state.runState},
        {Indicator::Uptime, 0, std::chrono::duration_cast<std::chrono::seconds>(uptime).count()},
        {Indicator::FirmwareVersion, 0, firmware},
        {Indicator::Temperature, 0, 40},
        {Indicator::ScanCount, 0, static_cast<int64_t>(frames)},
    };
    // Extra indicators follow the built-in ones and replace none, so a repeated id appears twice.
    indicators.insert(indicators.end(), state.extraIndicators.begin(), state.extraIndicators.end());
    return {Rovdat::Health(state.frames.source, indicators)};
}
} // namespace SensorEmulator
