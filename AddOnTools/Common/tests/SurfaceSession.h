// A surface tool's built plug-in in a host session, and the surfaces of chosen raw heights the surface region
// tools' tests feed it.
#ifndef SURFACE_SESSION_H
#define SURFACE_SESSION_H

#include <TbxHost/ToolSession.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace SurfaceTest
{
using namespace TbxHost;

// A surface of columns x rows raw heights (row after row; -32768 without data) as data source `source`.
inline Frame SurfaceFrame(kSize columns, kSize rows, std::vector<k16s> heights, kPoint3d64f scale,
                          kPoint3d64f offset, k32s source = 0)
{
    Frame frame;
    SurfaceData& surface = frame.sources[source].surface;

    frame.sources[source].type = TBX_DATA_TYPE_SURFACE;
    surface.columns = columns;
    surface.rows = rows;
    surface.heights = std::move(heights);
    surface.scale = scale;
    surface.offset = offset;
    return frame;
}

inline kPoint3d64f World(const SurfaceData& surface, k64f column, k64f row, k64f height)
{
    return {column * surface.scale.x + surface.offset.x, row * surface.scale.y + surface.offset.y,
            height * surface.scale.z + surface.offset.z};
}

// A surface region (x,y,z,width,length,height,zAngle) holding the pixels of columns c0 .. c0 + columns - 1 and
// rows r0 .. r0 + rows - 1, its edges half a pitch outside them, with the Z window zLow .. zHigh (world).
inline std::string RegionText(const SurfaceData& surface, k64f c0, k64f r0, k64f columns, k64f rows,
                              k64f zLow = -300, k64f zHigh = 300)
{
    const kPoint3d64f corner = World(surface, c0 - 0.5, r0 - 0.5, 0);

    return std::to_string(corner.x) + "," + std::to_string(corner.y) + "," + std::to_string(zLow) + "," +
           std::to_string(columns * surface.scale.x) + "," + std::to_string(rows * surface.scale.y) + "," +
           std::to_string(zHigh - zLow) + ",0";
}

class SurfaceSession : public testing::Test
{
protected:
    // Loads the plug-in and opens a new configuration on the sensor of the frame.
    void Open(const char* path, const Frame& sensorFrame)
    {
        std::string error;
        session.reset();
        ASSERT_EQ(Plugin::Load(path, plugin, error), kOK) << error;
        ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(sensorFrame), session, error), kOK) << error;
    }

    // Loads the plug-in and opens the stored configuration (a loaded job) on the sensor of the frame.
    void OpenStored(const char* path, const Frame& sensorFrame, const ConfigRecord& stored)
    {
        std::string error;
        session.reset();
        ASSERT_EQ(Plugin::Load(path, plugin, error), kOK) << error;
        ASSERT_EQ(ToolSession::OpenStored(*plugin, SensorOf(sensorFrame), stored, session, error), kOK) << error;
    }

    void Set(const std::string& name, const std::string& value)
    {
        std::string error;
        ASSERT_EQ(session->SetParam(name, value, error), kOK) << name << " = " << value << ": " << error;
    }

    void Enable(const std::string& name, bool enabled)
    {
        ASSERT_EQ(session->EnableOutput(name, enabled), kOK) << name;
    }

    // Enables exactly the outputs named.
    void EnableOnly(const std::vector<std::string>& names)
    {
        for (const OutputCfgRecord& output : session->Config().outputs)
            Enable(output.name, std::find(names.begin(), names.end(), output.name) != names.end());
    }

    // Starts, runs the frame, stops; the frame must return kOK and leave no per-frame block behind.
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

    static const OutputRecord& Output(const FrameRecord& record, const std::string& name)
    {
        static const OutputRecord none;
        const OutputRecord* output = record.Output(name);

        EXPECT_NE(output, nullptr) << name;
        return output ? *output : none;
    }

    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
};

// Nothing written in the frame: no value, no feature, no graphic.
inline bool NothingWritten(const FrameRecord& record)
{
    return std::none_of(record.outputs.begin(), record.outputs.end(),
                        [](const OutputRecord& o) { return o.written || o.rendering; });
}
} // namespace SurfaceTest

#endif
