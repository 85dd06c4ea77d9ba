// The histogram plug-in opened in the host, and surfaces of chosen heights for it. Test surfaces have a pitch of
// 1 and offset 0 in x and y, so pixel (c, r) lies at (c, r); a raw height h is h x 0.01 + 0.5 mm.
#ifndef TBX_SURFACE_HISTOGRAM_TEST_SESSION_H
#define TBX_SURFACE_HISTOGRAM_TEST_SESSION_H

#include <SurfaceSession.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace HistogramTest
{
using namespace TbxHost;

constexpr k64f zScale = 0.01;
constexpr k64f zOffset = 0.5;

inline k64f Z(k64f raw)
{
    return raw * zScale + zOffset;
}

// A surface of columns x rows heights (row after row) on data source 0.
inline Frame SurfaceFrame(kSize columns, kSize rows, std::vector<k16s> heights, std::vector<k8u> intensity = {})
{
    Frame frame;
    SurfaceData& surface = frame.sources[0].surface;

    frame.sources[0].type = TBX_DATA_TYPE_SURFACE;
    surface.columns = columns;
    surface.rows = rows;
    surface.heights = std::move(heights);
    surface.intensity = std::move(intensity);
    surface.scale = {1, 1, zScale};
    surface.offset = {0, 0, zOffset};
    return frame;
}

// The given heights in one row.
inline Frame RowFrame(std::vector<k16s> heights)
{
    kSize count = heights.size();
    return SurfaceFrame(count, 1, std::move(heights));
}

// The region of columns c0 .. c0 + columns - 1 and rows r0 .. r0 + rows - 1, with a Z window wide enough for
// every height.
inline std::string RegionText(const SurfaceData& surface, kSize c0, kSize r0, kSize columns, kSize rows)
{
    return SurfaceTest::RegionText(surface, {(k64f)c0, (k64f)r0, (k64f)columns, (k64f)rows, -400, 400});
}

class HistogramSession : public SurfaceTest::SurfaceSession
{
protected:
    // Opens the tool on a sensor like the frame's, its region covering the whole frame.
    void Open(const Frame& frame)
    {
        const SurfaceData& surface = frame.sources.at(0).surface;

        SurfaceSession::Open(TBX_SURFACE_HISTOGRAM_PLUGIN, frame);
        ASSERT_EQ(session->ConfigStatus(), kOK);
        Set("Region", RegionText(surface, 0, 0, surface.columns, surface.rows));
    }

    // Outputs are given by their type ("MinZ"); the configuration names them by their labels.
    void Enable(const std::string& type, bool enabled)
    {
        const ConfigRecord config = session->Config();
        auto it = std::find_if(config.outputs.begin(), config.outputs.end(),
                               [&](const OutputCfgRecord& o) { return o.type == type; });

        ASSERT_NE(it, config.outputs.end()) << type;
        SurfaceSession::Enable(it->name, enabled);
    }

    static const OutputRecord& Output(const FrameRecord& record, const std::string& type)
    {
        static const OutputRecord none;
        auto it = std::find_if(record.outputs.begin(), record.outputs.end(),
                               [&](const OutputRecord& o) { return o.config.type == type; });

        EXPECT_NE(it, record.outputs.end()) << type;
        return it != record.outputs.end() ? *it : none;
    }
};
} // namespace HistogramTest

#endif
