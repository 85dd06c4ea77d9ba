// The ellipse tool's built plug-in in a host session, and the ellipses its tests feed it.
#ifndef ELLIPSE_SESSION_H
#define ELLIPSE_SESSION_H

#include <ProfileSession.h>

#include <algorithm>

namespace EllipseTest
{
using namespace ProfileTest;

// The measurements and the feature by output index.
enum Output : kSize
{
    CENTER_X = 0,
    CENTER_Z = 1,
    MAJOR_AXIS = 2,
    MINOR_AXIS = 3,
    STANDARD_DEVIATION = 4,
    ANGLE = 5,
    CENTER_FEATURE = 6
};

constexpr double Pi = 3.14159265358979323846;

struct Ellipse
{
    double cx, cz;
    double major, minor; // semi-axes
    double angle;        // the major axis's direction, degrees from +X towards +Z
};

// count points at equal steps of the ellipse's parameter, from `first` degrees on.
inline std::vector<kPoint64f> OnEllipse(const Ellipse& e, int count, double first = 0)
{
    const double c = std::cos(e.angle * Pi / 180), s = std::sin(e.angle * Pi / 180);
    std::vector<kPoint64f> points;
    for (int k = 0; k < count; ++k)
    {
        double t = (first + 360.0 * k / count) * Pi / 180;
        double u = e.major * std::cos(t), v = e.minor * std::sin(t);
        points.push_back({e.cx + u * c - v * s, e.cz + u * s + v * c});
    }
    return points;
}

// A raw profile of the points on the finest power-of-two grid that holds them.
inline ProfileData FineProfile(const std::vector<kPoint64f>& points)
{
    double largest = 1e-9;
    for (const kPoint64f& p : points)
        largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
    double scale = std::exp2(-std::floor(std::log2(32000.0 / largest)));
    return RawProfile(points, {scale, 1, scale});
}

// The profile's valid points in real units, as the tool computes them.
inline std::vector<kPoint64f> RealPoints(const ProfileData& profile)
{
    std::vector<kPoint64f> points;
    for (const kPoint16s& p : profile.points)
    {
        if (p.y != TBX_INVALID_RANGE)
            points.push_back({p.x * profile.scale.x + profile.offset.x, p.y * profile.scale.z + profile.offset.z});
    }
    return points;
}

class EllipseSession : public ProfileSession
{
protected:
    using ProfileSession::Open;
    void Open(const Frame& sensorFrame) { Open(ELLIPSE_PLUGIN, sensorFrame); }

    Frame OpenOn(const ProfileData& profile)
    {
        Frame frame = ProfileFrame({profile});
        Open(frame);
        return frame;
    }
};
} // namespace EllipseTest

#endif
