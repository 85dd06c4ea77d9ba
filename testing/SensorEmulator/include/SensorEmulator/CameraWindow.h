// The camera window a sensor derives from the active area of its configuration: when a rule is set, each
// "_live.cfg" the client writes gets every device's "FrontCamera" "Width" and "Height" recomputed from its
// "ActiveArea" "Width" and "Height", as a sensor sizes its camera window to the area asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace SensorEmulator
{
// Window side = the area side in pixels (side x pixelsPerUnit, rounded to the nearest pixel), rounded up to
// a multiple of `step` pixels.
struct CameraWindowRule
{
    double pixelsPerUnit = 16.0;
    uint32_t step = 16;

    uint32_t Side(double areaSide) const;
};

// The document with each device's front camera window derived from its active area; devices without both
// blocks are left as they are. Null when the text has no "Device" element with both.
std::optional<std::string> DeriveCameraWindows(std::string_view document, const CameraWindowRule& rule);
} // namespace SensorEmulator
