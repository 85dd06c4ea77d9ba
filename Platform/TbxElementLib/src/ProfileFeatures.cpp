#include "ProfileFeatures.h"

#include <TbxElementLib/TelProfileFeature.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace TbxElementLib
{
namespace
{
using Points = std::vector<kPoint64f>;

// The first point that is best by the comparison (a point replaces the best only when strictly better).
template <class Better>
std::optional<kPoint64f> Extreme(const Points& points, Better better)
{
    if (points.empty())
        return std::nullopt;
    kPoint64f best = points[0];
    for (const kPoint64f& p : points)
    {
        if (better(p, best))
            best = p;
    }
    return best;
}

std::optional<kPoint64f> Average(const Points& points)
{
    if (points.empty())
        return std::nullopt;
    kPoint64f sum = {0, 0};
    for (const kPoint64f& p : points)
        sum.x += p.x, sum.y += p.y;
    return kPoint64f{sum.x / (k64f)points.size(), sum.y / (k64f)points.size()};
}

// The point holding the median z: the lower middle of the points ordered by z, equal z kept in profile order.
std::optional<kPoint64f> Median(const Points& points)
{
    if (points.empty())
        return std::nullopt;
    Points ordered = points;
    std::stable_sort(ordered.begin(), ordered.end(), [](const kPoint64f& a, const kPoint64f& b) { return a.y < b.y; });
    return ordered[(ordered.size() - 1) / 2];
}

// The step in z between neighbouring points that the score rates highest (positive scores only), as the
// midpoint of the two points; the first of equal steps.
template <class Score>
std::optional<kPoint64f> Edge(const Points& points, Score score)
{
    std::optional<kPoint64f> edge;
    k64f best = 0;

    for (kSize i = 1; i < points.size(); ++i)
    {
        k64f s = score(points[i].y - points[i - 1].y);
        if (s > best)
        {
            best = s;
            edge = kPoint64f{(points[i - 1].x + points[i].x) / 2, (points[i - 1].y + points[i].y) / 2};
        }
    }
    return edge;
}

// Corners measured from the chord between the first and the last point: each point's distance from it, on
// the side of +Z positive (for an upright chord the side of -X).
struct Corners
{
    std::optional<kPoint64f> top;    // the furthest above the chord
    std::optional<kPoint64f> bottom; // the furthest below it
    std::optional<kPoint64f> any;    // the furthest on either side
};

Corners FindCorners(const Points& points)
{
    Corners corners;
    if (points.size() < 3)
        return corners;

    const kPoint64f& first = points.front();
    const kPoint64f& last = points.back();
    k64f dx = last.x - first.x, dz = last.y - first.y;
    const k64f length = std::hypot(dx, dz);
    if (length == 0)
        return corners;
    // The unit normal (-dz, dx) / length points to +Z when the chord runs towards +X; turn it when it does not.
    k64f nx = -dz / length, nz = dx / length;
    if (nz < 0 || (nz == 0 && nx > 0))
        nx = -nx, nz = -nz;

    k64f above = 0, below = 0, furthest = 0;
    for (const kPoint64f& p : points)
    {
        k64f d = (p.x - first.x) * nx + (p.y - first.y) * nz;
        if (d > above)
            above = d, corners.top = p;
        if (d < below)
            below = d, corners.bottom = p;
        if (std::fabs(d) > furthest)
            furthest = std::fabs(d), corners.any = p;
    }
    return corners;
}

// Of the top and bottom corners that exist, the one further towards -X (left) or +X (right); the top
// corner when both lie at one x.
std::optional<kPoint64f> SideCorner(const Points& points, bool left)
{
    Corners c = FindCorners(points);
    if (!c.top || !c.bottom)
        return c.top ? c.top : c.bottom;
    bool bottom = left ? c.bottom->x < c.top->x : c.bottom->x > c.top->x;
    return bottom ? c.bottom : c.top;
}
} // namespace

std::optional<kPoint64f> FindFeature(const Points& points, k32s type)
{
    switch (type)
    {
    case TEL_FEATURE_MAX_Z: return Extreme(points, [](const kPoint64f& a, const kPoint64f& b) { return a.y > b.y; });
    case TEL_FEATURE_MIN_Z: return Extreme(points, [](const kPoint64f& a, const kPoint64f& b) { return a.y < b.y; });
    case TEL_FEATURE_MAX_X: return Extreme(points, [](const kPoint64f& a, const kPoint64f& b) { return a.x > b.x; });
    case TEL_FEATURE_MIN_X: return Extreme(points, [](const kPoint64f& a, const kPoint64f& b) { return a.x < b.x; });
    case TEL_FEATURE_CORNER: return FindCorners(points).any;
    case TEL_FEATURE_AVERAGE: return Average(points);
    case TEL_FEATURE_RISING_EDGE: return Edge(points, [](k64f step) { return step; });
    case TEL_FEATURE_FALLING_EDGE: return Edge(points, [](k64f step) { return -step; });
    case TEL_FEATURE_ANY_EDGE: return Edge(points, [](k64f step) { return std::fabs(step); });
    case TEL_FEATURE_TOP_CORNER: return FindCorners(points).top;
    case TEL_FEATURE_BOTTOM_CORNER: return FindCorners(points).bottom;
    case TEL_FEATURE_LEFT_CORNER: return SideCorner(points, true);
    case TEL_FEATURE_RIGHT_CORNER: return SideCorner(points, false);
    default: return Median(points);
    }
}
} // namespace TbxElementLib
