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

// Frames a surface tool cannot measure: the surface of source 0 moved to source 1, or source 0 holding a profile.
inline Frame WithoutSourceZero(const Frame& frame)
{
    Frame moved = frame;
    moved.sources[1] = moved.sources[0];
    moved.sources.erase(0);
    return moved;
}

inline Frame ProfileInsteadOfSurface(const Frame& frame)
{
    Frame profile = frame;
    profile.sources[0].type = TBX_DATA_TYPE_UNIFORM_PROFILE;
    profile.sources[0].profile.ranges = {1, 2, 3};
    return profile;
}

inline kPoint3d64f World(const SurfaceData& surface, k64f column, k64f row, k64f height)
{
    return {column * surface.scale.x + surface.offset.x, row * surface.scale.y + surface.offset.y,
            height * surface.scale.z + surface.offset.z};
}

// A region of whole pixels: columns c0 .. c0 + columns - 1, rows r0 .. r0 + rows - 1, Z window zLow .. zHigh
// (world units).
struct PixelRegion
{
    k64f c0, r0, columns, rows;
    k64f zLow = -300, zHigh = 300;
};

// The surface region parameter (x,y,z,width,length,height,zAngle) of a pixel region: its edges half a pitch
// outside the pixels.
inline std::string RegionText(const SurfaceData& surface, const PixelRegion& region)
{
    const kPoint3d64f corner = World(surface, region.c0 - 0.5, region.r0 - 0.5, 0);

    return std::to_string(corner.x) + "," + std::to_string(corner.y) + "," + std::to_string(region.zLow) + "," +
           std::to_string(region.columns * surface.scale.x) + "," + std::to_string(region.rows * surface.scale.y) +
           "," + std::to_string(region.zHigh - region.zLow) + ",0";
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

// The outputs of a configuration by name, in index order.
inline std::vector<std::string> OutputNames(const ConfigRecord& config)
{
    std::vector<std::string> names;
    for (const OutputCfgRecord& output : config.outputs)
        names.push_back(output.name);
    return names;
}

// A described parameter by name.
inline const TbxKit::ParamInfoModel& ParamInfoNamed(const TbxKit::ToolInfoModel& info, const std::string& name)
{
    using namespace TbxKit;
    for (const Ref& param : ModelOf<ParamsInfoModel>(info.params.Get()).params)
    {
        if (ModelOf<ParamInfoModel>(param.Get()).name == name)
            return ModelOf<ParamInfoModel>(param.Get());
    }
    static const ParamInfoModel none;
    ADD_FAILURE() << "no parameter " << name;
    return none;
}

// A tool's own parameter as described: label, kind, default (of an integer, boolean or float) and units.
struct ParamRow
{
    const char* name;
    const char* label;
    TbxParamKind kind;
    double number;
    const char* units;
};

inline void ExpectParam(const TbxKit::ToolInfoModel& info, const ParamRow& row)
{
    const TbxKit::ParamInfoModel& param = ParamInfoNamed(info, row.name);

    SCOPED_TRACE(row.name);
    EXPECT_EQ(param.label, row.label);
    EXPECT_EQ(param.kind, row.kind);
    EXPECT_EQ(param.kind == TBX_PARAM_KIND_FLOAT ? param.defaultValue.floatValue : param.defaultValue.intValue,
              row.number);
    EXPECT_EQ(param.units, row.units);
}

// A frame that ended without a result: every enabled measurement written invalid with the decision (with a
// graphic when `graphics`), disabled ones and every feature unwritten.
inline void ExpectAllInvalid(const FrameRecord& record, k8u decision, bool graphics = false)
{
    for (const OutputRecord& output : record.outputs)
    {
        SCOPED_TRACE(output.config.name);
        const bool measurement = output.config.kind == OutputKind::Measurement;

        EXPECT_EQ(output.written, measurement && output.config.enabled);
        EXPECT_EQ(output.rendering.has_value(), measurement && output.config.enabled && graphics);
        if (measurement && output.config.enabled)
        {
            EXPECT_EQ(output.value, -DBL_MAX);
            EXPECT_EQ(output.decision, decision);
        }
    }
}

// The line sets of an output's rendering that have that many points.
inline std::vector<TbxKit::LineSetModel> LineSetsWith(const OutputRecord& output, kSize points)
{
    std::vector<TbxKit::LineSetModel> found;
    if (output.rendering)
        for (const TbxKit::LineSetModel& lines : output.rendering->lineSets)
            if (lines.points.size() == points)
                found.push_back(lines);
    return found;
}

// Nothing written in the frame: no value, no feature, no graphic.
inline bool NothingWritten(const FrameRecord& record)
{
    return std::none_of(record.outputs.begin(), record.outputs.end(),
                        [](const OutputRecord& o) { return o.written || o.rendering; });
}
} // namespace SurfaceTest

#endif
