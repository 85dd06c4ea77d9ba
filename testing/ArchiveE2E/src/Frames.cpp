/*
 * Builds the frames of a run and gives each two forms that must agree: the encoded set the
 * emulated sensor sends and the JSON the verifiers work from. GeneratedFrame fills a FrameSpec
 * from the emulator's settings. Encode picks an encoder by each message's kind and narrows the
 * 32-bit values to the wire types, while ToJson writes them unnarrowed, so values have to fit
 * their wire type for both forms to match.
 */
#include <ArchiveE2E/Frames.h>

#include <SensorEmulator/Generators.h>

namespace ArchiveE2E
{
namespace R = SensorEmulator::Rovdat;

namespace
{
// Calls `make` once per point, row by row, and lets it append as many numbers as the point has.
// The reserve counts one per point, so a cloud grows past it. The cast before the multiplication
// keeps the product from being formed in 32 bits.
template <class Make>
std::vector<int32_t> Grid(uint32_t rows, uint32_t columns, Make make)
{
    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(rows) * columns);
    for (uint32_t row = 0; row < rows; ++row)
        for (uint32_t column = 0; column < columns; ++column)
            make(values, row, column);
    return values;
}

// Converts element by element with no range check: an intensity of 300 would go out as 44 (300 -
// 256).
template <class T>
std::vector<T> Narrow(const std::vector<int32_t>& values)
{
    return std::vector<T>(values.begin(), values.end());
}

// Regroups a flat list into points of N coordinates. It writes through an int16_t pointer, so
// Point has to be N adjacent int16_t fields in the order of the values. With N = 3, point 1 takes
// values 3, 4 and 5. The division drops an incomplete last point: 7 values give 2 points.
template <class Point, size_t N>
std::vector<Point> Points(const std::vector<int32_t>& values)
{
    std::vector<Point> points(values.size() / N);
    for (size_t i = 0; i < points.size(); ++i)
    {
        int16_t* fields = reinterpret_cast<int16_t*>(&points[i]);
        for (size_t k = 0; k < N; ++k)
            fields[k] = static_cast<int16_t>(values[i * N + k]);
    }
    return points;
}

R::StreamFields Fields(const MessageSpec& m)
{
    R::StreamFields fields;
    fields.step = m.step;
    fields.stepId = m.stepId;
    return fields;
}

// Both headers are prepared whatever the kind, and the switch uses the one that fits. A profile
// header has no y, so it takes only elements 0 and 2 of resolution and offset.
R::Message EncodeMessage(const MessageSpec& m)
{
    R::SurfaceInfo surface{m.resolution[0], m.resolution[1], m.resolution[2], m.offset[0], m.offset[1], m.offset[2],
                           m.source,        0,               Fields(m),       {}};
    R::ProfileInfo profile{m.resolution[0], m.resolution[2], m.offset[0], m.offset[2], m.source, 0, m.cameraIndex,
                           Fields(m),       {}};
    std::vector<R::MeasurementRecord> records;
    for (const MeasurementItem& item : m.items)
        records.push_back({item.value, item.decision, 0});
    switch (m.kind)
    {
    case Kind::UniformSurface:
        return R::UniformSurface(surface, m.length, m.width, Narrow<int16_t>(m.values));
    case Kind::SurfaceIntensity:
        return R::SurfaceIntensity(surface, m.length, m.width, Narrow<uint8_t>(m.values));
    case Kind::SurfacePointCloud:
        return R::SurfacePointCloud(surface, m.length, m.width, false, Points<R::Point3, 3>(m.values));
    case Kind::UniformProfile:
        return R::UniformProfile(profile, m.length, m.width, Narrow<int16_t>(m.values));
    case Kind::ProfileIntensity:
        return R::ProfileIntensity(profile, m.length, m.width, Narrow<uint8_t>(m.values));
    case Kind::ProfilePointCloud:
        return R::ProfilePointCloud(profile, m.length, m.width, Points<R::Point2, 2>(m.values));
    // Leaves the switch for the return below, which passes on only the id and the items; grid
    // size, source and step play no part in a measurement.
    case Kind::Measurement:
        break;
    }
    return R::Measurement(m.measurementId, records);
}
} // namespace

FrameSpec GeneratedFrame(const SensorEmulator::FrameSettings& settings, uint64_t index)
{
    using SensorEmulator::FrameHeight;
    using SensorEmulator::FrameIntensity;
    const bool surface = settings.content == SensorEmulator::FrameSettings::Content::Surface;
    FrameSpec frame;
    frame.stamp.frameIndex = index;
    frame.stamp.timestamp = 1000 * index + 1;
    frame.stamp.encoder = static_cast<int64_t>(index) * 100;

    MessageSpec data;
    data.kind = surface ? Kind::UniformSurface : Kind::UniformProfile;
    data.source = settings.source;
    data.step = surface ? R::Step::Surface : R::Step::Profile;
    data.width = settings.width;
    data.length = settings.length;
    data.resolution[0] = settings.xResolution;
    data.resolution[1] = settings.yResolution;
    data.resolution[2] = settings.zResolution;
    data.offset[0] = settings.xOffset;
    data.offset[1] = settings.yOffset;
    data.offset[2] = settings.zOffset;
    data.values = Grid(data.length, data.width, [&](std::vector<int32_t>& v, uint32_t r, uint32_t c) {
        v.push_back(FrameHeight(index, r, c));
    });
    frame.messages.push_back(data);
    if (settings.intensity)
    {
        // The copy keeps size, resolution and offset equal to those of the height message; only
        // kind and values change.
        MessageSpec intensity = data;
        intensity.kind = surface ? Kind::SurfaceIntensity : Kind::ProfileIntensity;
        intensity.values = Grid(data.length, data.width, [&](std::vector<int32_t>& v, uint32_t r, uint32_t c) {
            v.push_back(FrameIntensity(index, r, c));
        });
        frame.messages.push_back(intensity);
    }
    if (settings.pointCloud)
    {
        MessageSpec cloud = data;
        cloud.kind = surface ? Kind::SurfacePointCloud : Kind::ProfilePointCloud;
        // Must append as many numbers per point as EncodeMessage regroups: three for a surface,
        // two for a profile. On a surface, row 2, column 3 gives 30, 20 and the height. Encoding
        // to 16 bits keeps x and y exact up to index 3276 (32760).
        cloud.values = Grid(data.length, data.width, [&](std::vector<int32_t>& v, uint32_t r, uint32_t c) {
            v.push_back(static_cast<int32_t>(c * 10));
            if (surface)
                v.push_back(static_cast<int32_t>(r * 10));
            v.push_back(FrameHeight(index, r, c));
        });
        frame.messages.push_back(cloud);
    }
    for (uint16_t id : settings.measurementIds)
    {
        R::MeasurementRecord record = SensorEmulator::FrameMeasurement(index, id);
        MessageSpec measurement;
        measurement.kind = Kind::Measurement;
        measurement.measurementId = id;
        measurement.items = {{record.value, record.decision}};
        frame.messages.push_back(measurement);
    }
    return frame;
}

R::EncodedSet Encode(const FrameSpec& frame)
{
    std::vector<R::Message> messages;
    if (frame.withStamp)
        messages.push_back(R::StampMsg(0, {&frame.stamp, 1}));
    // Messages keep the order of the spec, after the stamp if there is one.
    for (const MessageSpec& m : frame.messages)
        messages.push_back(EncodeMessage(m));
    return R::EncodeSet(messages);
}

nlohmann::json ToJson(const FrameSpec& frame)
{
    nlohmann::json messages = nlohmann::json::array();
    for (const MessageSpec& m : frame.messages)
    {
        nlohmann::json items = nlohmann::json::array();
        for (const MeasurementItem& item : m.items)
            items.push_back({{"value", item.value}, {"decision", item.decision}});
        messages.push_back({{"type", static_cast<int>(m.kind)},
                            {"source", m.source},
                            {"step", m.step},
                            {"stepId", m.stepId},
                            {"camera", m.cameraIndex},
                            {"width", m.width},
                            {"length", m.length},
                            {"resolution", {m.resolution[0], m.resolution[1], m.resolution[2]}},
                            {"offset", {m.offset[0], m.offset[1], m.offset[2]}},
                            {"values", m.values},
                            {"id", m.measurementId},
                            {"items", items}});
    }
    // Stays null when the set has no stamp, so the key is present either way.
    nlohmann::json stamp = nullptr;
    if (frame.withStamp)
        stamp = {{"frameIndex", frame.stamp.frameIndex},
                 {"timestamp", frame.stamp.timestamp},
                 {"encoder", frame.stamp.encoder},
                 {"encoderAtZ", frame.stamp.encoderAtZ}};
    return {{"stamp", stamp}, {"messages", messages}};
}
} // namespace ArchiveE2E
