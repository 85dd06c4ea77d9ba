// The histogram plug-in opened in the host, and surfaces of chosen heights for it. Test surfaces have a pitch of
// 1 and offset 0 in x and y, so pixel (c, r) lies at (c, r); a raw height h is h x 0.01 + 0.5 mm.
#ifndef TBX_SURFACE_HISTOGRAM_TEST_SESSION_H
#define TBX_SURFACE_HISTOGRAM_TEST_SESSION_H

#include <TbxHost/ToolSession.h>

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

// The region parameter's text for columns c0 .. c0 + columns - 1 and rows r0 .. r0 + rows - 1 of the surface:
// edges half a pitch outside those pixels, and a Z window wide enough for every height.
inline std::string RegionText(const SurfaceData& surface, kSize c0, kSize r0, kSize columns, kSize rows)
{
    const k64f x = surface.offset.x + ((k64f)c0 - 0.5) * surface.scale.x;
    const k64f y = surface.offset.y + ((k64f)r0 - 0.5) * surface.scale.y;

    return std::to_string(x) + "," + std::to_string(y) + ",-400," + std::to_string((k64f)columns * surface.scale.x) +
           "," + std::to_string((k64f)rows * surface.scale.y) + ",800,0";
}

class HistogramSession : public testing::Test
{
protected:
    // Opens the tool on a sensor like the frame's, its region covering the whole frame.
    void Open(const Frame& frame)
    {
        std::string error;
        const SurfaceData& surface = frame.sources.at(0).surface;

        session.reset();
        ASSERT_EQ(Plugin::Load(TBX_SURFACE_HISTOGRAM_PLUGIN, plugin, error), kOK) << error;
        ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(frame), session, error), kOK) << error;
        ASSERT_EQ(session->ConfigStatus(), kOK);
        Set("Region", RegionText(surface, 0, 0, surface.columns, surface.rows));
    }

    void Set(const std::string& name, const std::string& value)
    {
        std::string error;
        ASSERT_EQ(session->SetParam(name, value, error), kOK) << name << ": " << error;
    }

    // Outputs are given by their type ("MinZ"); the configuration names them by their labels.
    void Enable(const std::string& type, bool enabled)
    {
        const ConfigRecord config = session->Config();
        auto it = std::find_if(config.outputs.begin(), config.outputs.end(),
                               [&](const OutputCfgRecord& o) { return o.type == type; });

        ASSERT_NE(it, config.outputs.end()) << type;
        ASSERT_EQ(session->EnableOutput(it->name, enabled), kOK) << type;
    }

    // One frame between a start and a stop; the tool must give back every per-frame block.
    FrameRecord Run(const Frame& frame)
    {
        FrameRecord record;

        EXPECT_EQ(session->Start(), kOK);
        EXPECT_EQ(session->Process(frame, record), kOK);
        EXPECT_EQ(record.status, kOK);
        EXPECT_EQ(record.leakedBlocks, 0);
        EXPECT_EQ(session->Stop(), kOK);
        return record;
    }

    static const OutputRecord& Output(const FrameRecord& record, const std::string& type)
    {
        static const OutputRecord none;
        auto it = std::find_if(record.outputs.begin(), record.outputs.end(),
                               [&](const OutputRecord& o) { return o.config.type == type; });

        EXPECT_NE(it, record.outputs.end()) << type;
        return it != record.outputs.end() ? *it : none;
    }

    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
};
} // namespace HistogramTest

#endif
