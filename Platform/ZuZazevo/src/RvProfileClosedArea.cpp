// Closed area of one or two profiles: the points are sorted by polar angle around the centre, optionally
// merged into one sample per angular step, and the area is the sum of the triangles that consecutive
// samples span with the centre (the area of the closed polygon through the samples).
#include <ZuZazevo/RvProfileClosedArea.h>

#include "ZuZazevoTypes.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using ZuZazevo::invalidValue;

namespace
{
// Measures the area enclosed by profile points and finds the widest opening in their outline.
// Apply scales and filters the raw ranges, settles the centre, turns the points into polar samples
// and hands them to Measure. The ordered outline and the gap indexes stay in this state between
// calls, where the two accessors expose them without copying. Each Apply clears both lists first,
// so they describe the latest run only.
struct ClosedAreaState
{
    std::vector<kPoint64f> sorted;
    std::vector<k32s> gaps;
};

// Angle in radians as atan2 gives it, from -pi to pi; radius is above zero.
struct Polar
{
    double angle;
    double radius;
};

// Besides marking missing coordinates, an unset value switches off an option: no merging for the
// spacing, no gap list for maxGap.
bool IsSet(k64f value)
{
    return value != invalidValue && std::isfinite(value);
}

// Appends to points, so two profiles can share one list. The region's borders count as inside. For
// example, x = 20 with scale 0.5 and offset 10 lands at 20.
void Collect(const kPoint16s* ranges, kSize count, k64f scaleX, k64f scaleZ, k64f offsetX, k64f offsetZ,
             const kRect64f& region, std::vector<kPoint64f>& points)
{
    for (kSize i = 0; i < count; ++i)
    {
        // Tested on the raw values, since after scaling the marker would look like an ordinary
        // coordinate.
        if (ranges[i].x == -32768 || ranges[i].y == -32768)
            continue;

        k64f x = ranges[i].x * scaleX + offsetX, z = ranges[i].y * scaleZ + offsetZ;

        if (x >= region.x && x <= region.x + region.width && z >= region.y && z <= region.y + region.height)
            points.push_back({x, z});
    }
}

// Needs at least one point, because the iterators are dereferenced. The box middle ignores point
// density: x values 0, 1 and 10 give 5, not their mean.
kPoint64f BoundingBoxCentre(const std::vector<kPoint64f>& points)
{
    auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                            [](const kPoint64f& a, const kPoint64f& b) { return a.x < b.x; });
    auto [minZ, maxZ] = std::minmax_element(points.begin(), points.end(),
                                            [](const kPoint64f& a, const kPoint64f& b) { return a.y < b.y; });
    return {(minX->x + maxX->x) / 2, (minZ->y + maxZ->y) / 2};
}

// The perimeter samples in ascending angle: every point, or with a spacing the mean angle and mean
// radius of the points of each angular step of that size (steps counted from -180 degrees).
std::vector<Polar> PerimeterSamples(const std::vector<kPoint64f>& points, kPoint64f centre, k64f spacingDegrees)
{
    std::vector<Polar> polar;
    for (const kPoint64f& p : points)
    {
        double dx = p.x - centre.x, dz = p.y - centre.y, radius = std::hypot(dx, dz);
        // A point on the centre has no direction and would add no area.
        if (radius > 0)
            polar.push_back({std::atan2(dz, dx), radius});
    }
    std::sort(polar.begin(), polar.end(), [](const Polar& a, const Polar& b) { return a.angle < b.angle; });

    if (!IsSet(spacingDegrees) || !(spacingDegrees > 0))
        return polar;

    const double step = spacingDegrees * M_PI / 180.0;
    // Angle 180 falls just past the last full step: at 90 degrees spacing, ceil(4) - 1 = 3, so its
    // index 4 is held to 3.
    const long lastStep = std::max(0L, (long)std::ceil(2 * M_PI / step) - 1);
    std::vector<Polar> samples;

    for (kSize i = 0; i < polar.size();)
    {
        long index = std::min(lastStep, (long)std::floor((polar[i].angle + M_PI) / step));
        double angleSum = 0, radiusSum = 0;
        kSize n = 0;

        // Sorting has made the points of one step adjacent. The first pass always matches, so n is
        // at least 1; steps without points yield no sample.
        for (; i < polar.size() && std::min(lastStep, (long)std::floor((polar[i].angle + M_PI) / step)) == index; ++i)
        {
            angleSum += polar[i].angle;
            radiusSum += polar[i].radius;
            ++n;
        }
        samples.push_back({angleSum / n, radiusSum / n});
    }
    return samples;
}

// Angle of the step from sample i to the next one, the last step closing the perimeter.
double StepAngle(const std::vector<Polar>& samples, kSize i)
{
    kSize j = (i + 1) % samples.size();
    // From 90 degrees back to -90 the difference is -180, and the added turn makes it 180. A
    // single sample gets a full turn.
    return samples[j].angle - samples[i].angle + ((j == 0) ? 2 * M_PI : 0.0);
}

// Arc length at the mean radius: radii 4 and 6 over 0.5 rad give 2.5.
double StepArc(const std::vector<Polar>& samples, kSize i)
{
    kSize j = (i + 1) % samples.size();
    return StepAngle(samples, i) * (samples[i].radius + samples[j].radius) / 2;
}

// Stays at invalidValue when there is no usable centre or there are fewer than three samples.
struct Perimeter
{
    k64f area = invalidValue;
    k64f gapArc = invalidValue;
    kPoint64f gapPoints[2] = {{invalidValue, invalidValue}, {invalidValue, invalidValue}};
};

// Appends to state, so the caller must have cleared it.
Perimeter Measure(const std::vector<Polar>& samples, kPoint64f centre, k64f maxGap, ClosedAreaState& state)
{
    Perimeter result;
    const kSize n = samples.size();
    auto toPoint = [&](kSize i) {
        const Polar& s = samples[i % n];
        return kPoint64f{centre.x + s.radius * std::cos(s.angle), centre.y + s.radius * std::sin(s.angle)};
    };

    kSize longest = 0;
    for (kSize i = 1; i < n; ++i)
        if (StepArc(samples, i) > StepArc(samples, longest))
            longest = i;

    // Sorted from the sample after the longest step, so that the longest step closes the list.
    for (kSize p = 0; p < n; ++p)
    {
        state.sorted.push_back(toPoint(longest + 1 + p));
        // Entry p stands for the step from sorted[p - 1] to sorted[p]. The longest step is never
        // listed, as it lies between the list's end and start; gapArc reports it.
        if (p > 0 && IsSet(maxGap) && StepArc(samples, (longest + p) % n) > maxGap)
            state.gaps.push_back((k32s)p);
    }

    // One or two samples enclose nothing, but their sorted points are kept.
    if (n < 3)
        return result;

    double area = 0;
    // A step beyond 180 degrees has a negative sine and subtracts, which keeps the sum right for a
    // centre outside the outline. Radii 1, 0.1, 1 at 0, 30, 60 degrees give 0.025 + 0.025 - 0.433
    // = -0.383, hence the fabs.
    for (kSize i = 0; i < n; ++i)
        area += 0.5 * samples[i].radius * samples[(i + 1) % n].radius * std::sin(StepAngle(samples, i));

    result.area = std::fabs(area);
    result.gapArc = StepArc(samples, longest);
    result.gapPoints[0] = toPoint(longest);
    result.gapPoints[1] = toPoint(longest + 1);
    return result;
}

struct RvProfileClosedAreaClass
{
    kObjectClass base;
    k64f sampleSpacing;
    k64f maxGap;
    // Owned, and held by pointer because the object's memory comes from kAlloc, which runs no C++
    // constructors.
    ClosedAreaState* state;
};
} // namespace

kType xxRvProfileClosedArea_type = kNULL;
#define xRV_PROFILE_CLOSED_AREA_PATH "Platform/ZuZazevo/include/ZuZazevo/RvProfileClosedArea.h"
kDeclareCastFx(RvProfileClosedArea, RvProfileClosedAreaClass, xRV_PROFILE_CLOSED_AREA_PATH)

namespace
{
kStatus VRelease(RvProfileClosedArea closedArea)
{
    kObj(RvProfileClosedArea, closedArea);

    delete obj->state;
    obj->state = kNULL;
    return kObject_VRelease(closedArea);
}
} // namespace

namespace ZuZazevo
{
kStatus RegisterProfileClosedArea(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxRvProfileClosedArea_type, "RvProfileClosedArea", kNULL, "kObject",
                               sizeof(RvProfileClosedAreaClass)));
    return xkType_AddVMethod(xxRvProfileClosedArea_type, 0, (kFunction)VRelease, "VRelease");
}
} // namespace ZuZazevo

kStatus RvProfileClosedArea_Construct(RvProfileClosedArea* closedArea, k64f sampleSpacing, k64f maxGap,
                                      kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    RvProfileClosedAreaClass* obj = kNULL;

    if (!closedArea)
        return kERROR_PARAMETER;

    kCheck(kAlloc_GetObject(alloc, kTypeOf(RvProfileClosedArea), &obj));
    kObject_Init(obj, kTypeOf(RvProfileClosedArea), alloc);
    obj->sampleSpacing = sampleSpacing;
    obj->maxGap = maxGap;
    obj->state = new (std::nothrow) ClosedAreaState();

    if (!obj->state)
    {
        // Frees the raw memory directly, as there is no state yet for VRelease to delete.
        kAlloc_Free(alloc, obj);
        return kERROR_MEMORY;
    }
    *closedArea = obj;
    return kOK;
}

// centre is an input when centreGiven is set and an output otherwise. Having no points is not an
// error: the call returns kOK with invalidValue results. Null ranges are allowed with a zero
// count.
kStatus RvProfileClosedArea_Apply(RvProfileClosedArea closedArea, const kPoint16s* ranges, kSize count,
                                  const kPoint16s* ranges2, kSize count2, k64f scaleX, k64f scaleZ, k64f offsetX,
                                  k64f offsetZ, const kRect64f* region, kBool centreGiven, kPoint64f* centre,
                                  k64f* area, k64f* gapArc, kPoint64f* gapPoints)
{
    RvProfileClosedAreaClass* obj = kCast(RvProfileClosedArea, closedArea);

    if (!obj || !region || !centre || !area || !gapArc || !gapPoints || (!ranges && count > 0) ||
        (!ranges2 && count2 > 0))
        return kERROR_PARAMETER;

    ClosedAreaState& state = *obj->state;
    std::vector<kPoint64f> points;

    state.sorted.clear();
    state.gaps.clear();
    Collect(ranges, count, scaleX, scaleZ, offsetX, offsetZ, *region, points);
    Collect(ranges2, count2, scaleX, scaleZ, offsetX, offsetZ, *region, points);

    if (!centreGiven)
        *centre = points.empty() ? kPoint64f{invalidValue, invalidValue} : BoundingBoxCentre(points);

    Perimeter result;
    // Also catches a caller's own centre that is unset, leaving both lists empty.
    if (IsSet(centre->x) && IsSet(centre->y))
        result = Measure(PerimeterSamples(points, *centre, obj->sampleSpacing), *centre, obj->maxGap, state);

    *area = result.area;
    *gapArc = result.gapArc;
    gapPoints[0] = result.gapPoints[0];
    gapPoints[1] = result.gapPoints[1];
    return kOK;
}

// The array belongs to the object and is valid until the next Apply or the release; callers must
// not free it.
kStatus RvProfileClosedArea_SortedPoints(RvProfileClosedArea closedArea, kPoint64f** points, kSize* count)
{
    RvProfileClosedAreaClass* obj = kCast(RvProfileClosedArea, closedArea);

    if (!obj || !points || !count)
        return kERROR_PARAMETER;

    *points = obj->state->sorted.data();
    *count = obj->state->sorted.size();
    return kOK;
}

// Same lifetime as the sorted points, which these indexes refer to.
kStatus RvProfileClosedArea_GapIndexes(RvProfileClosedArea closedArea, k32s** indexes, kSize* count)
{
    RvProfileClosedAreaClass* obj = kCast(RvProfileClosedArea, closedArea);

    if (!obj || !indexes || !count)
        return kERROR_PARAMETER;

    *indexes = obj->state->gaps.data();
    *count = obj->state->gaps.size();
    return kOK;
}
