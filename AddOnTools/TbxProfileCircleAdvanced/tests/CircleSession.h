// The circle tool's built plug-in in a host session, and the profile frames its tests feed it.
#ifndef CIRCLE_SESSION_H
#define CIRCLE_SESSION_H

#include <TbxHost/ToolSession.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace CircleTest
{
using namespace TbxHost;

// The measurements and features by output index.
enum Output : kSize
{
    CENTER_X = 0,
    CENTER_Z = 1,
    RADIUS = 2,
    STANDARD_DEVIATION = 3,
    TIME = 4,
    CENTER_FEATURE = 5,
    CIRCLE_FEATURE = 6
};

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

// A uniform profile of count points from x0 in steps of dx, holding the upper arc of the circle (cx, cz, r)
// where it lies above the profile's x, no data elsewhere; z in steps of dz from z0.
inline ProfileData ArcProfile(k64f cx, k64f cz, k64f r, kSize count, k64f x0, k64f dx, k64f z0, k64f dz)
{
    ProfileData profile;
    profile.scale = {dx, 1, dz};
    profile.offset = {x0, 0, z0};
    for (kSize j = 0; j < count; ++j)
    {
        k64f x = (k64f)j * dx + x0;
        k64f d = x - cx;
        profile.ranges.push_back(std::fabs(d) < r ? (k16s)std::lround((cz + std::sqrt(r * r - d * d) - z0) / dz)
                                                  : TBX_INVALID_RANGE);
    }
    return profile;
}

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

class CircleSession : public testing::Test
{
protected:
    // Loads the plug-in and opens a session on the sensor of the given frame.
    void Open(const Frame& sensorFrame)
    {
        std::string error;
        ASSERT_EQ(Plugin::Load(CIRCLE_PLUGIN, plugin, error), kOK) << error;
        ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(sensorFrame), session, error), kOK) << error;
    }

    void Set(const std::string& name, const std::string& value)
    {
        std::string error;
        ASSERT_EQ(session->SetParam(name, value, error), kOK) << name << " = " << value << ": " << error;
    }

    // Starts, runs the frame, stops.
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
} // namespace CircleTest

#endif
