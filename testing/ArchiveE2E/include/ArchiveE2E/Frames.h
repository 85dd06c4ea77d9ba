// Frames of an end-to-end run as the test describes them: the sets the emulated sensor publishes and,
// written into the run's manifest, what the verifiers recompute the uploaded files from.
#ifndef ARCHIVE_E2E_FRAMES_H
#define ARCHIVE_E2E_FRAMES_H

#include <SensorEmulator/Rovdat.h>
#include <SensorEmulator/SensorModel.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace ArchiveE2E
{
// Message kinds by their data-message type.
enum class Kind : int
{
    ProfilePointCloud = 5,
    ProfileIntensity = 6,
    UniformProfile = 7,
    UniformSurface = 8,
    SurfaceIntensity = 9,
    Measurement = 10,
    SurfacePointCloud = 28,
};

struct MeasurementItem
{
    int32_t value = 0; // thousandths; SensorEmulator::Rovdat::InvalidMeasurement for an invalid one
    uint8_t decision = 1;
};

// One message. Grids are `length` rows (surfaces) or profiles of `width` points, row 0 first; `values`
// holds heights or intensities, one per point, or per point its coordinates (x, y, z for a surface point
// cloud, x, z for a profile point cloud).
struct MessageSpec
{
    Kind kind = Kind::UniformSurface;
    uint8_t source = 0;
    int32_t step = SensorEmulator::Rovdat::Step::Surface;
    int32_t stepId = 0;
    uint8_t cameraIndex = 0;
    uint32_t width = 0;
    uint32_t length = 0;
    uint32_t resolution[3] = {100000, 200000, 10000}; // millionths: x, y, z
    int32_t offset[3] = {-800, 0, 1500};               // thousandths: x, y, z
    std::vector<int32_t> values;
    uint16_t measurementId = 0;
    std::vector<MeasurementItem> items;
};

struct FrameSpec
{
    SensorEmulator::Rovdat::Stamp stamp;
    bool withStamp = true; // the stamp message leads the set
    std::vector<MessageSpec> messages;
};

// Frame `index` as the emulator's generators make it (FrameHeight, FrameIntensity, FrameMeasurement) for
// the settings: stamp (time stamp 1000 x index + 1, encoder 100 x index), the surface or profile with its
// intensity, then one measurement per id.
FrameSpec GeneratedFrame(const SensorEmulator::FrameSettings& settings, uint64_t index);

// The set's items as the sensor sends them.
SensorEmulator::Rovdat::EncodedSet Encode(const FrameSpec& frame);

nlohmann::json ToJson(const FrameSpec& frame);
} // namespace ArchiveE2E

#endif
