/*
 * Encodes sensor results into the binary messages of the data channel. Each builder writes one
 * message body and notes where its attribute block ends, or 0 if it has none; EncodeSet then puts
 * a size and an id before each body and joins them into one byte string. It also collects the
 * offsets at which a sender can split the set, which is what the block ends are kept for. Bodies
 * are written field by field without padding for alignment, so the order of the writer calls is
 * the format.
 */
#include <SensorEmulator/Rovdat.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace SensorEmulator::Rovdat
{
namespace
{
constexpr size_t ItemHeader = 6;
// The top bit of the 16-bit id field marks the last message of a set, which leaves 15 bits for the
// id.
constexpr uint16_t LastItem = 0x8000;

void CheckCount(size_t items, uint32_t rows, uint32_t columns)
{
    // Multiplied in 64 bits: 65536 rows of 65536 columns would wrap to 0 in 32 bits and let an
    // empty payload pass.
    if (items != static_cast<uint64_t>(rows) * columns)
        throw std::invalid_argument("payload item count differs from its dimensions");
}

// The optional layers of a block and the bytes a newer sensor appends.
void WriteLayers(ByteWriter& out, const StreamFields& fields, const BlockShape& shape, bool stepInFirstLayer)
{
    // Arrayed fields come only after a step, so shape.arrayed without a step writes nothing. A
    // step pair and an arrayed pair take 8 bytes each. With stepInFirstLayer the caller has
    // already written the step, and it is not repeated here.
    bool step = stepInFirstLayer || shape.step;
    if (step && !stepInFirstLayer)
        out.S32(fields.step).S32(fields.stepId);
    if (step && shape.arrayed)
        out.S32(fields.arrayedCount).S32(fields.arrayedIndex);
    out.Zeros(shape.extraBytes);
}

// Closes the attribute block and returns the body offset at which it ends.
size_t CloseBlock(ByteWriter& out, size_t block)
{
    out.EndBlock16(block);
    // The builders open the block as the first thing in a new writer, so the size reached here is
    // also the offset within the body.
    return out.Size();
}

template <class T, class Write>
void WriteItems(ByteWriter& out, std::span<const T> items, Write write)
{
    for (const T& item : items)
        write(out, item);
}

void WriteRecords(ByteWriter& out, std::span<const MeasurementRecord> records)
{
    // A record takes 8 bytes. The decision fills bit 0 and the code the bits above it: decision 0
    // with code 1 gives 2, decision 1 with code 1 gives 3. A decision above 1 would spill into the
    // code.
    for (const MeasurementRecord& record : records)
        out.S32(record.value).U8(static_cast<uint8_t>(record.decision | (record.code << 1))).Zeros(3);
}

// Layer-1 fields shared by the uniform and point-cloud profiles; byte 31 is the camera index or reserved.
size_t BeginProfileBlock(ByteWriter& out, const ProfileInfo& info, uint32_t count, uint32_t width, uint8_t byte31)
{
    size_t block = out.BeginBlock16();
    // Offsets count from the 2-byte block size: six 4-byte fields end at 26, the source takes byte
    // 26 and the exposure 27 to 30, which puts the next field at byte 31.
    out.U32(count).U32(width).U32(info.xResolution).U32(info.zResolution).S32(info.xOffset).S32(info.zOffset);
    out.U8(info.source).U32(info.exposure).U8(byte31).Zeros(2);
    WriteLayers(out, info.fields, info.shape, false);
    return block;
}

void WriteSurfaceGeometry(ByteWriter& out, const SurfaceInfo& info, uint32_t length, uint32_t width)
{
    out.U32(length).U32(width).U32(info.xResolution).U32(info.yResolution).U32(info.zResolution);
    out.S32(info.xOffset).S32(info.yOffset).S32(info.zOffset);
}
} // namespace

EncodedSet EncodeSet(std::span<const Message> messages)
{
    EncodedSet set;
    ByteWriter out;
    for (size_t i = 0; i < messages.size(); ++i)
    {
        const Message& message = messages[i];
        // A larger id would set the bit that marks the last message and end the set early for the
        // reader.
        if (message.id >= LastItem)
            throw std::invalid_argument("message id beyond 15 bits");
        size_t start = out.Size();
        bool last = i + 1 == messages.size();
        // The size includes the 6-byte header: a body of 20 bytes gives 26.
        out.U32(static_cast<uint32_t>(ItemHeader + message.body.size()));
        out.U16(static_cast<uint16_t>((last ? LastItem : 0) | message.id));
        out.Raw(message.body);
        set.itemStarts.push_back(start);
        // Splits fall after the size field, after the header, after the block size, after the
        // block and after the message. A first message with a 20-byte body and no block gives 4, 6
        // and 26. An offset appears twice when a part is empty, as with a block that fills the
        // whole body.
        set.cuts.push_back(start + 4);
        set.cuts.push_back(start + ItemHeader);
        if (message.blockEnd != 0)
        {
            set.cuts.push_back(start + ItemHeader + 2);
            set.cuts.push_back(start + ItemHeader + message.blockEnd);
        }
        set.cuts.push_back(out.Size());
    }
    if (!set.cuts.empty())
        set.cuts.pop_back(); // the end of the set is no cut
    set.bytes = out.Take();
    return set;
}

Message Health(uint8_t source, std::span<const Indicator> indicators)
{
    ByteWriter out;
    out.U32(static_cast<uint32_t>(indicators.size())).U8(source).Zeros(3);
    WriteItems(out, indicators, [](ByteWriter& w, const Indicator& i) { w.U32(i.id).U32(i.instance).S64(i.value); });
    return Message{Id::Health, out.Take(), 0};
}

Message StampMsg(uint8_t source, std::span<const Stamp> stamps, uint16_t stampSize)
{
    ByteWriter out;
    // The record size goes into the message head, so a reader can step over records longer than
    // the ones it knows.
    out.U32(static_cast<uint32_t>(stamps.size())).U16(stampSize).U8(source).U8(0);
    for (const Stamp& s : stamps)
    {
        ByteWriter record;
        record.U64(s.frameIndex).U64(s.timestamp).S64(s.encoder).S64(s.encoderAtZ).U64(s.status);
        record.U32(s.id).U32(s.reserved32u).U64(s.reserved64u).U64(s.ptpTime);
        Bytes bytes = record.Take();
        // The fields above take 64 bytes. A larger stampSize pads each record with zeros, a
        // smaller one cuts off its last fields.
        bytes.resize(stampSize, 0);
        out.Raw(bytes);
    }
    return Message{Id::Stamp, out.Take(), 0};
}

Message UniformSurface(const SurfaceInfo& info, uint32_t length, uint32_t width, std::span<const int16_t> heights)
{
    // Checked before anything is written, so a wrong payload throws and yields no message.
    CheckCount(heights.size(), length, width);
    ByteWriter out;
    size_t block = out.BeginBlock16();
    WriteSurfaceGeometry(out, info, length, width);
    out.U8(info.source).U32(info.exposure).U32(0).Zeros(3);
    WriteLayers(out, info.fields, info.shape, false);
    size_t blockEnd = CloseBlock(out, block);
    WriteItems(out, heights, [](ByteWriter& w, int16_t h) { w.S16(h); });
    return Message{Id::UniformSurface, out.Take(), blockEnd};
}

Message SurfaceIntensity(const SurfaceInfo& info, uint32_t length, uint32_t width, std::span<const uint8_t> values)
{
    CheckCount(values.size(), length, width);
    ByteWriter out;
    size_t block = out.BeginBlock16();
    // Not WriteSurfaceGeometry, because this block leaves out the z resolution and z offset.
    out.U32(length).U32(width).U32(info.xResolution).U32(info.yResolution).S32(info.xOffset).S32(info.yOffset);
    out.U8(info.source).U32(info.exposure).Zeros(3);
    WriteLayers(out, info.fields, info.shape, false);
    size_t blockEnd = CloseBlock(out, block);
    out.Raw(values);
    return Message{Id::SurfaceIntensity, out.Take(), blockEnd};
}

Message SurfacePointCloud(const SurfaceInfo& info, uint32_t length, uint32_t width, bool adjacent,
                          std::span<const Point3> points)
{
    CheckCount(points.size(), length, width);
    ByteWriter out;
    size_t block = out.BeginBlock16();
    WriteSurfaceGeometry(out, info, length, width);
    // The step belongs to the fixed fields here and is written whatever the shape says; the true
    // passed below keeps WriteLayers from adding it again.
    out.U8(info.source).U32(info.exposure).U8(adjacent ? 1 : 0).S32(info.fields.step).S32(info.fields.stepId);
    WriteLayers(out, info.fields, info.shape, true);
    size_t blockEnd = CloseBlock(out, block);
    WriteItems(out, points, [](ByteWriter& w, const Point3& p) { w.S16(p.x).S16(p.y).S16(p.z); });
    return Message{Id::SurfacePointCloud, out.Take(), blockEnd};
}

Message ProfilePointCloud(const ProfileInfo& info, uint32_t count, uint32_t width, std::span<const Point2> points)
{
    CheckCount(points.size(), count, width);
    ByteWriter out;
    // Byte 31 carries the camera index here, while UniformProfile passes 0 for it.
    size_t block = BeginProfileBlock(out, info, count, width, info.cameraIndex);
    size_t blockEnd = CloseBlock(out, block);
    WriteItems(out, points, [](ByteWriter& w, const Point2& p) { w.S16(p.x).S16(p.z); });
    return Message{Id::ProfilePointCloud, out.Take(), blockEnd};
}

Message UniformProfile(const ProfileInfo& info, uint32_t count, uint32_t width, std::span<const int16_t> heights)
{
    CheckCount(heights.size(), count, width);
    ByteWriter out;
    size_t block = BeginProfileBlock(out, info, count, width, 0);
    size_t blockEnd = CloseBlock(out, block);
    WriteItems(out, heights, [](ByteWriter& w, int16_t h) { w.S16(h); });
    return Message{Id::UniformProfile, out.Take(), blockEnd};
}

Message ProfileIntensity(const ProfileInfo& info, uint32_t count, uint32_t width, std::span<const uint8_t> values)
{
    CheckCount(values.size(), count, width);
    ByteWriter out;
    size_t block = out.BeginBlock16();
    // A shorter block than that of BeginProfileBlock, without the z fields, so the camera index
    // does not land at byte 31 here.
    out.U32(count).U32(width).U32(info.xResolution).S32(info.xOffset);
    out.U8(info.source).U32(info.exposure).U8(info.cameraIndex).Zeros(2);
    WriteLayers(out, info.fields, info.shape, false);
    size_t blockEnd = CloseBlock(out, block);
    out.Raw(values);
    return Message{Id::ProfileIntensity, out.Take(), blockEnd};
}

int32_t MeasurementValue(double value)
{
    // The lowest double serves as a mark for "no value" and becomes InvalidMeasurement, as does
    // NaN, which would slip through both range comparisons below.
    if (value == std::numeric_limits<double>::lowest() || std::isnan(value))
        return InvalidMeasurement;
    // Values are sent in thousandths and cut towards zero: 1.2345 becomes 1234 and -1.2345 becomes
    // -1234.
    double thousandfold = std::trunc(value * 1000.0);
    // Compared while still a double, because converting a value out of range is undefined.
    // 2147483.648 is just too large; infinities are caught here too.
    if (thousandfold < static_cast<double>(INT32_MIN) || thousandfold > static_cast<double>(INT32_MAX))
        return InvalidMeasurement;
    return static_cast<int32_t>(thousandfold);
}

Message Measurement(uint16_t measurementId, std::span<const MeasurementRecord> records)
{
    ByteWriter out;
    // The same 8 bytes open the block in ArrayedMeasurement. Here they are a plain head, so
    // blockEnd is 0 and EncodeSet adds no split inside the body.
    out.U32(static_cast<uint32_t>(records.size())).Zeros(2).U16(measurementId);
    WriteRecords(out, records);
    return Message{Id::Measurement, out.Take(), 0};
}

Message ArrayedMeasurement(uint16_t measurementId, int32_t arrayedCount, int32_t arrayedIndex,
                           std::span<const MeasurementRecord> records, size_t extraBlockBytes)
{
    ByteWriter out;
    size_t block = out.BeginBlock16();
    out.U32(static_cast<uint32_t>(records.size())).Zeros(2).U16(measurementId).S32(arrayedCount).S32(arrayedIndex);
    // Extra bytes lengthen the block before it is closed, so a reader has to find the records by
    // the block size and not by a fixed offset.
    out.Zeros(extraBlockBytes);
    size_t blockEnd = CloseBlock(out, block);
    WriteRecords(out, records);
    return Message{Id::ArrayedMeasurement, out.Take(), blockEnd};
}
} // namespace SensorEmulator::Rovdat
