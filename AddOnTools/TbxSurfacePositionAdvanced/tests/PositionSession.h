// The position plug-in in a host session, with its regions placed on whole pixels of a test surface.
#ifndef TBX_SURFACE_POSITION_TEST_SESSION_H
#define TBX_SURFACE_POSITION_TEST_SESSION_H

#include <SurfaceSession.h>

namespace PositionTest
{
using namespace SurfaceTest;

constexpr k64f invalid = -DBL_MAX;

// Test surfaces: x and y pitches that differ, offsets away from 0, and 0.01 mm height steps above 0.5 mm, so a
// raw height h lies at world z = h / 100 + 0.5 and world z = 0 is the raw height -50.
inline Frame TestSurface(kSize columns, kSize rows, std::vector<k16s> heights)
{
    return SurfaceFrame(columns, rows, std::move(heights), {0.5, 0.25, 0.01}, {-3, 2, 0.5});
}

// The name of a region's output or parameter: "X 1" for region 0, "FeatureType0" ...
inline std::string OutputName(const char* type, kSize region)
{
    return std::string(type) + " " + std::to_string(region + 1);
}
inline std::string ParamName(const char* name, kSize region)
{
    return name + std::to_string(region);
}

class PositionSession : public SurfaceSession
{
protected:
    void Open(const Frame& frame)
    {
        SurfaceSession::Open(TBX_SURFACE_POSITION_PLUGIN, frame);
    }

    void PlaceRegions(const Frame& frame, const std::vector<PixelRegion>& regions)
    {
        const SurfaceData& surface = frame.sources.at(0).surface;

        Set("RegionCount", std::to_string(regions.size()));
        for (kSize k = 0; k < regions.size(); ++k)
        {
            Set(ParamName("RectangleRegion", k), RegionText(surface, regions[k]));
        }
    }

    // The point of region k as its X, Y and Z measurements report it.
    static kPoint3d64f PointOf(const FrameRecord& record, kSize k)
    {
        return {Output(record, OutputName("X", k)).value, Output(record, OutputName("Y", k)).value,
                Output(record, OutputName("Z", k)).value};
    }
};
} // namespace PositionTest

#endif
