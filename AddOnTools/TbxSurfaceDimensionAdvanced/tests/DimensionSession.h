// The dimension plug-in in a host session, with its two regions placed on whole pixels of a test surface.
#ifndef TBX_SURFACE_DIMENSION_TEST_SESSION_H
#define TBX_SURFACE_DIMENSION_TEST_SESSION_H

#include <SurfaceSession.h>

#include <cmath>

namespace DimensionTest
{
using namespace SurfaceTest;

constexpr k64f invalid = -DBL_MAX;

// Test surfaces: pitch 1 in x and y, 0.01 in z, offset 0, so pixel (c, r) of raw height h lies at
// (c, r, h / 100).
inline Frame TestSurface(kSize columns, kSize rows, std::vector<k16s> heights)
{
    return SurfaceFrame(columns, rows, std::move(heights), {1, 1, 0.01}, {0, 0, 0});
}

// The thirteen measurements, in index order.
const char* const measurementNames[] = {"Width",         "Length",       "Height",    "Distance",  "PlaneDistance",
                                        "CenterX",       "CenterY",      "CenterZ",   "AverageHeight",
                                        "MedianHeight",  "MinHeight",    "MaxHeight", "StandardDeviation"};

class DimensionSession : public SurfaceSession
{
protected:
    void Open(const Frame& frame)
    {
        SurfaceSession::Open(TBX_SURFACE_DIMENSION_PLUGIN, frame);
    }

    void PlaceRegions(const Frame& frame, const PixelRegion& reference, const PixelRegion& measured)
    {
        const SurfaceData& surface = frame.sources.at(0).surface;
        Set("RefRegion", RegionText(surface, reference));
        Set("MeasureRegion", RegionText(surface, measured));
    }

    static k64f Value(const FrameRecord& record, const char* name)
    {
        return Output(record, name).value;
    }
};
} // namespace DimensionTest

#endif
