// A profile tool's built plug-in in a host session, and the profile frames the profile tools' tests feed it.
#ifndef PROFILE_SESSION_H
#define PROFILE_SESSION_H

#include <TbxHost/ToolSession.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

inline bool operator==(const TbxProfileRegion64f& a, const TbxProfileRegion64f& b)
{
    return a.x == b.x && a.z == b.z && a.width == b.width && a.height == b.height;
}

inline void PrintTo(const TbxProfileRegion64f& r, std::ostream* out)
{
    *out << "(" << r.x << ", " << r.z << ", " << r.width << ", " << r.height << ")";
}

namespace ProfileTest
{
using namespace TbxHost;

// A raw profile of the given points in real units: x = raw x · scale.x + offset.x, z likewise. The points
// must lie on the raw grid (scale 0.5 keeps every half unit exact).
inline ProfileData RawProfile(const std::vector<kPoint64f>& points, kPoint3d64f scale = {0.5, 1, 0.5},
                              kPoint3d64f offset = {0, 0, 0})
{
    ProfileData profile;
    profile.raw = true;
    profile.scale = scale;
    profile.offset = offset;
    for (const kPoint64f& p : points)
        profile.points.push_back({(k16s)std::lround((p.x - offset.x) / scale.x),
                                  (k16s)std::lround((p.y - offset.z) / scale.z)});
    return profile;
}

// A uniform profile of the given heights in real units (NAN: no data) at x = j · scale.x + offset.x.
inline ProfileData UniformProfile(const std::vector<double>& heights, kPoint3d64f scale = {0.5, 1, 0.5},
                                  kPoint3d64f offset = {0, 0, 0})
{
    ProfileData profile;
    profile.scale = scale;
    profile.offset = offset;
    for (double z : heights)
        profile.ranges.push_back(std::isnan(z) ? TBX_INVALID_RANGE : (k16s)std::lround((z - offset.z) / scale.z));
    return profile;
}

// A frame whose data sources 0, 1, ... hold the profiles.
inline Frame ProfileFrame(const std::vector<ProfileData>& profiles)
{
    Frame frame;
    for (size_t i = 0; i < profiles.size(); ++i)
    {
        frame.sources[(k32s)i].type = profiles[i].raw ? TBX_DATA_TYPE_RAW_PROFILE : TBX_DATA_TYPE_UNIFORM_PROFILE;
        frame.sources[(k32s)i].profile = profiles[i];
    }
    return frame;
}

// The configuration's outputs in index order, by name.
inline void ExpectOutputNames(const ConfigRecord& config, const std::vector<std::string>& names)
{
    ASSERT_EQ(config.outputs.size(), names.size());
    for (kSize i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(config.outputs[i].index, i);
        EXPECT_EQ(config.outputs[i].name, names[i]) << i;
    }
}

// A failed frame: every enabled measurement written as the invalid value with the decision, without a
// graphic; disabled measurements and every feature left unwritten.
inline void ExpectAllInvalid(const FrameRecord& record, k8u decision)
{
    for (const OutputRecord& output : record.outputs)
    {
        SCOPED_TRACE(output.config.name);
        if (output.config.kind == OutputKind::Feature)
        {
            EXPECT_FALSE(output.feature.written);
        }
        if (output.config.kind != OutputKind::Measurement)
            continue;
        EXPECT_EQ(output.written, output.config.enabled);
        if (output.config.enabled)
        {
            EXPECT_EQ(output.value, -DBL_MAX);
            EXPECT_EQ(output.decision, decision);
        }
        EXPECT_FALSE(output.rendering);
    }
}

class ProfileSession : public testing::Test
{
protected:
    // Loads the plug-in and opens a session on the sensor of the given frame.
    void Open(const char* path, const Frame& sensorFrame)
    {
        std::string error;
        ASSERT_EQ(Plugin::Load(path, plugin, error), kOK) << error;
        ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(sensorFrame), session, error), kOK) << error;
    }

    void Set(const std::string& name, const std::string& value)
    {
        std::string error;
        ASSERT_EQ(session->SetParam(name, value, error), kOK) << name << " = " << value << ": " << error;
    }

    // Starts, runs the frame, stops; the frame must leave no per-frame block behind.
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

    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<ToolSession> session;
};
} // namespace ProfileTest

#endif
