// The closed area tool's built plug-in in a host session, and the rings its tests measure.
#ifndef CLOSED_AREA_SESSION_H
#define CLOSED_AREA_SESSION_H

#include <ProfileSession.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ClosedAreaTest
{
using namespace ProfileTest;

constexpr kPoint3d64f RingScale = {0.01, 1, 0.01};

// The points of a circle of radius r about (cx, cz) at the angles (degrees) from a to b (b excluded) in steps of
// step, leaving out the angles for which skip is true.
inline std::vector<kPoint64f> Arc(k64f cx, k64f cz, k64f r, k64f a, k64f b, k64f step,
                                  const std::function<bool(k64f)>& skip = {})
{
    std::vector<kPoint64f> points;
    for (k64f t = a; t < b - 1e-9; t += step)
        if (!skip || !skip(t))
            points.push_back({cx + r * std::cos(t * M_PI / 180), cz + r * std::sin(t * M_PI / 180)});
    return points;
}

// A ring seen by a sensor pair: source 0 holds its upper half, source 1 its lower half, on a raw grid of
// 0.01 mm.
inline Frame RingPair(k64f cx, k64f cz, k64f r, const std::function<bool(k64f)>& skip = {}, k64f step = 0.5)
{
    return ProfileFrame({RawProfile(Arc(cx, cz, r, 0, 180, step, skip), RingScale),
                         RawProfile(Arc(cx, cz, r, 180, 360, step, skip), RingScale)});
}

inline void ExpectPoint(const std::optional<kPoint3d64f>& p, k64f x, k64f y, k64f z, k64f tolerance)
{
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, x, tolerance);
    EXPECT_NEAR(p->y, y, tolerance);
    EXPECT_NEAR(p->z, z, tolerance);
}

// The data rectangle (x, z, width, height) a raw profile of that scale and offset can cover.
inline kRect64f RawDataRect(kPoint3d64f scale, kPoint3d64f offset)
{
    return {offset.x - 32768 * scale.x, offset.z - 32768 * scale.z, 65535 * scale.x, 65535 * scale.z};
}

class ClosedAreaSession : public ProfileSession
{
protected:
    using ProfileSession::Open;
    void Open(const Frame& sensorFrame) { Open(CLOSED_AREA_PLUGIN, sensorFrame); }

    // Runs the frame with the session's settings and returns "Area" (output 0).
    const OutputRecord& Area(const FrameRecord& record) { return record.outputs.at(0); }
};
} // namespace ClosedAreaTest

#endif
