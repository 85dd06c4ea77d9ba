// The "rovdat" data and health stream format as a sensor writes it: items of one data set, and the bodies
// of the messages the emulator sends.
#pragma once

#include <SensorEmulator/Wire.h>

#include <cstdint>
#include <span>
#include <vector>

namespace SensorEmulator::Rovdat
{
// Message ids on the stream.
namespace Id
{
inline constexpr uint16_t Health = 0;
inline constexpr uint16_t Stamp = 1;
inline constexpr uint16_t ProfilePointCloud = 5;
inline constexpr uint16_t UniformProfile = 6;
inline constexpr uint16_t ProfileIntensity = 7;
inline constexpr uint16_t UniformSurface = 8;
inline constexpr uint16_t SurfaceIntensity = 9;
inline constexpr uint16_t Measurement = 10;
inline constexpr uint16_t SurfacePointCloud = 28;
inline constexpr uint16_t ArrayedMeasurement = 31;
} // namespace Id

// Processing steps a message may name as its origin.
namespace Step
{
inline constexpr int32_t None = -1;
inline constexpr int32_t Profile = 2;
inline constexpr int32_t Surface = 3;
} // namespace Step

// One message of a data set: its id on the stream and its body.
struct Message
{
    uint16_t id = 0;
    Bytes body;
    size_t blockEnd = 0; // body offset where the attribute block ends; 0 when the body has none
};

// The bytes of one data set, the offset of each item, and the offsets at which a split delivery cuts
// the bytes: after each item's size, after its control word, after a block's size and after the block.
struct EncodedSet
{
    Bytes bytes;
    std::vector<size_t> itemStarts;
    std::vector<size_t> cuts;
};

// Items in the order given, the last one flagged as the end of the set. An empty set has no bytes.
EncodedSet EncodeSet(std::span<const Message> messages);

// The stream step and arrayed fields of the optional block layers.
struct StreamFields
{
    int32_t step = Step::None;
    int32_t stepId = -1;
    int32_t arrayedCount = -1;
    int32_t arrayedIndex = -1;
};

// Which optional layers a sensor writes into an attribute block, and how many bytes a newer sensor
// appends after them. The arrayed pair is written only after the step pair; where the step pair
// belongs to the first layer (surface point cloud), `step` is ignored.
struct BlockShape
{
    bool step = true;
    bool arrayed = true;
    size_t extraBytes = 0;
};

struct Indicator
{
    uint32_t id = 0;
    uint32_t instance = 0;
    int64_t value = 0;
};

Message Health(uint8_t source, std::span<const Indicator> indicators);

struct Stamp
{
    uint64_t frameIndex = 0;
    uint64_t timestamp = 0;
    int64_t encoder = 0;
    int64_t encoderAtZ = 0;
    uint64_t status = 0;
    uint32_t id = 0;
    uint32_t reserved32u = 0;
    uint64_t reserved64u = 0;
    uint64_t ptpTime = 0;
};

// Records of stampSize bytes: the 64-byte record cut or padded with zeros.
Message StampMsg(uint8_t source, std::span<const Stamp> stamps, uint16_t stampSize = 64);

struct SurfaceInfo
{
    uint32_t xResolution = 0; // millionths of the length unit
    uint32_t yResolution = 0;
    uint32_t zResolution = 0; // not in the intensity message
    int32_t xOffset = 0;      // thousandths of the length unit
    int32_t yOffset = 0;
    int32_t zOffset = 0; // not in the intensity message
    uint8_t source = 0;
    uint32_t exposure = 0;
    StreamFields fields;
    BlockShape shape;
};

struct Point2
{
    int16_t x = 0;
    int16_t z = 0;
};

struct Point3
{
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};

// Grids of length rows by width points, row 0 first; the item count must be length x width.
Message UniformSurface(const SurfaceInfo& info, uint32_t length, uint32_t width, std::span<const int16_t> heights);
Message SurfaceIntensity(const SurfaceInfo& info, uint32_t length, uint32_t width, std::span<const uint8_t> values);
Message SurfacePointCloud(const SurfaceInfo& info, uint32_t length, uint32_t width, bool adjacent,
                          std::span<const Point3> points);

struct ProfileInfo
{
    uint32_t xResolution = 0;
    uint32_t zResolution = 0; // not in the intensity message
    int32_t xOffset = 0;
    int32_t zOffset = 0; // not in the intensity message
    uint8_t source = 0;
    uint32_t exposure = 0;
    uint8_t cameraIndex = 0; // not in the uniform profile
    StreamFields fields;
    BlockShape shape;
};

// count profiles of width points each, profile 0 first.
Message ProfilePointCloud(const ProfileInfo& info, uint32_t count, uint32_t width, std::span<const Point2> points);
Message UniformProfile(const ProfileInfo& info, uint32_t count, uint32_t width, std::span<const int16_t> heights);
Message ProfileIntensity(const ProfileInfo& info, uint32_t count, uint32_t width, std::span<const uint8_t> values);

// A measurement value in thousandths as it travels: truncated toward zero; the lowest finite double,
// NaN and values whose thousandfold leaves the 32-bit range become the invalid marker.
inline constexpr int32_t InvalidMeasurement = INT32_MIN;
int32_t MeasurementValue(double value);

struct MeasurementRecord
{
    int32_t value = 0; // thousandths
    uint8_t decision = 0;
    uint8_t code = 0;
};

Message Measurement(uint16_t measurementId, std::span<const MeasurementRecord> records);
Message ArrayedMeasurement(uint16_t measurementId, int32_t arrayedCount, int32_t arrayedIndex,
                           std::span<const MeasurementRecord> records, size_t extraBlockBytes = 0);
} // namespace SensorEmulator::Rovdat
