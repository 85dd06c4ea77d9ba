// Deterministic frames and health reports built from a sensor's state, so that a test can recompute what
// it should have received from the frame index alone.
#pragma once

#include <SensorEmulator/Rovdat.h>
#include <SensorEmulator/SensorModel.h>

#include <chrono>
#include <cstdint>
#include <vector>

namespace SensorEmulator
{
// Health indicator ids the generator reports.
namespace Indicator
{
inline constexpr uint32_t FirmwareVersion = 2000;
inline constexpr uint32_t Temperature = 2002;
inline constexpr uint32_t Uptime = 2017;
inline constexpr uint32_t State = 20000;
inline constexpr uint32_t ScanCount = 20005;
} // namespace Indicator

// The messages of frame `index`: a stamp, then the surface or profile messages the settings ask for,
// then one measurement message per measurement id.
std::vector<Rovdat::Message> FrameMessages(const SensorState& state, uint64_t index, uint64_t timestamp);

// Content of frame `frame` at a grid position: a sloped pattern; the point of row 0, column frame % 7 is
// missing (-32768).
int16_t FrameHeight(uint64_t frame, uint32_t row, uint32_t column);
uint8_t FrameIntensity(uint64_t frame, uint32_t row, uint32_t column);
Rovdat::MeasurementRecord FrameMeasurement(uint64_t frame, uint16_t measurementId);

// One health report: run state (20000), uptime in seconds (2017), firmware version (2000), temperature
// (2002) and frames produced (20005), then the state's extra indicators.
std::vector<Rovdat::Message> HealthMessages(const SensorState& state, std::chrono::microseconds uptime,
                                            uint64_t frames);
} // namespace SensorEmulator
