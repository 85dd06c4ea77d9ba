// The circle tool's built plug-in in a host session, and the arcs its tests feed it.
#ifndef CIRCLE_SESSION_H
#define CIRCLE_SESSION_H

#include <ProfileSession.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace CircleTest
{
using namespace ProfileTest;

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

class CircleSession : public ProfileSession
{
protected:
    using ProfileSession::Open;
    // Loads the plug-in and opens a session on the sensor of the given frame.
    void Open(const Frame& sensorFrame) { Open(CIRCLE_PLUGIN, sensorFrame); }
};
} // namespace CircleTest

#endif
