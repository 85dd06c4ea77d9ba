// Frames the host hands to a tool: the data of each data source, the anchor and the feature inputs,
// and generators of synthetic surfaces and profiles for tests and the command line.
#ifndef TBX_HOST_FRAMES_H
#define TBX_HOST_FRAMES_H

#include <Tbx/TbxApi.h>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TbxHost
{
// A height map: heights row-major (-32768 without data), optional intensity of the same size.
struct SurfaceData
{
    kSize columns = 0;
    kSize rows = 0;
    std::vector<k16s> heights;
    std::vector<k8u> intensity;
    kPoint3d64f scale{0.1, 0.1, 0.01};
    kPoint3d64f offset{0, 0, 0};
};

// A uniform profile (ranges on a regular x grid) or a raw one (x, z points).
struct ProfileData
{
    bool raw = false;
    std::vector<k16s> ranges;
    std::vector<kPoint16s> points;
    std::vector<k8u> intensity;
    kPoint3d64f scale{0.1, 1, 0.01};
    kPoint3d64f offset{0, 0, 0};
};

// The data of one data source in a frame.
struct SourceData
{
    TbxDataType type = TBX_DATA_TYPE_SURFACE;
    SurfaceData surface;
    ProfileData profile;
    // A multi-exposure source (type 7): one profile per exposure, in exposure order. Its item's message is a
    // Cadence kMsg whose data is a kArray1 of the exposures' profile messages.
    std::vector<ProfileData> exposures;
    // A message of the caller's own for the item (a multi-exposure message, say), shared by the item;
    // the caller keeps it alive while the frame is used. Null: the host makes the item's message.
    kObject message = kNULL;
};

// A feature handed to a feature input.
struct FeatureData
{
    TbxFeatureType type = TBX_FEATURE_TYPE_POINT;
    kPoint3d64f position{};
    kPoint3d64f orientation{};
    kPoint3d64f normal{0, 0, 1};
    k64f distance = 0;
    k64f radius = 0;
};

struct Frame
{
    std::map<k32s, SourceData> sources; // by data source number 0 to 3
    // x, y, z, Z angle; TBX_INVALID_VALUE marks a missing component.
    std::array<k64f, TBX_ANCHOR_COMPONENT_COUNT> anchor{0, 0, 0, 0};
    std::vector<std::optional<FeatureData>> features; // by feature input index
};

// The space a data source can cover, as the sensor describes it.
struct SourceInfo
{
    TbxDataType type = TBX_DATA_TYPE_SURFACE;
    kPoint3d64f scale{0.1, 0.1, 0.01};
    TbxRegion3d64f region{};
    bool hasIntensity = false;
};

// What the host tells a tool about its sensor: one entry per data source.
using SensorSetup = std::vector<SourceInfo>;

// The sensor a frame's sources describe (their types, scales and covered regions).
SensorSetup SensorOf(const Frame& frame);

// The profile a profile source's geometry comes from: its profile, or for a multi-exposure source its first
// exposure (an empty profile when it has none).
const ProfileData& GeometryProfileOf(const SourceData& source);

// The region a source's data covers: for a surface its columns and rows and the whole height range.
TbxRegion3d64f RegionOf(const SourceData& source);

// Shapes added to a base plane z = z0 + slopeX x + slopeY y (millimetres).
struct Step
{
    k64f x = 0;      // from this x on
    k64f height = 0; // the surface rises by this much
};

struct Dome
{
    k64f x = 0, y = 0;
    k64f radius = 1;
    k64f height = 1; // a spherical cap of that base radius and height (negative: a dent)
    k64f stretchY = 1; // the cap stretched along y by this factor: an elliptic base of semi-axes radius and
                       // radius x stretchY
};

struct Hole
{
    k64f x = 0, y = 0;
    k64f radius = 1; // no data inside
};

struct SurfaceSpec
{
    kSize columns = 100;
    kSize rows = 100;
    kPoint3d64f scale{0.1, 0.1, 0.01};
    kPoint3d64f offset{-5, -5, 0};
    k64f z0 = 0, slopeX = 0, slopeY = 0;
    std::vector<Step> steps;
    std::vector<Dome> domes;
    std::vector<Hole> holes;
    k64f noise = 0;          // amplitude of uniform noise, millimetres
    k64f invalidFraction = 0; // share of points without data, spread at random
    bool intensity = false;   // intensity that follows the height
    k32u seed = 1;
};

struct ProfileSpec
{
    kSize count = 200;
    bool raw = false;
    kPoint3d64f scale{0.1, 1, 0.01};
    kPoint3d64f offset{-10, 0, 0};
    k64f z0 = 0, slope = 0;
    std::vector<Step> steps;
    // A circular arc: points whose x lies within the radius of the centre get the arc's upper z.
    std::optional<Dome> arc;
    k64f noise = 0;
    k64f invalidFraction = 0;
    bool intensity = false;
    k32u seed = 1;
};

SurfaceData MakeSurface(const SurfaceSpec& spec);
ProfileData MakeProfile(const ProfileSpec& spec);

// The synthetic inputs tbx-run offers by name ("plane", "step", "dome", "hole", "noisy", "profile",
// "raw-profile", "rectangle", "ellipse", "ring-pair", "multi-exposure", "boss"); frame number n varies the data a
// little. "ring-pair" is a ring of radius 10 about (0, 20) seen by a sensor pair: the upper half in source 0, the
// lower half in source 1. False for an unknown name.
bool MakeNamedFrame(const std::string& kind, kSize n, Frame& frame);
std::vector<std::string> NamedFrameKinds();

// Reads a surface file of the stream form (little-endian: version 1 or 2, width, length, scale, offset,
// heights, and for version 2 an intensity flag and the intensity). Sizes are checked against the file's
// length before anything is allocated. False with a reason when the file cannot be used.
bool ReadSurfaceFile(const std::string& path, SurfaceData& surface, std::string& error);
} // namespace TbxHost

#endif
