// Opening search:
//  1. the reference surface: a plane fitted to the searched points, leaving out (round by round) the points
//     lying deeper than the edge depth below it;
//  2. the opening mask: points without data, or deeper than the edge depth (or the depth limit) below it;
//  3. candidates: connected parts of the mask, those nearest to the nominal area first;
//  4. per candidate, rays from its centroid find the rim (the first surface point after opening points);
//     a circle is fitted to the rim samples, samples off it by more than the tolerance are dropped, and the
//     rays are cast again from the new centre until it settles;
//  5. the best candidate (found first, then the most rim samples, then the radius nearest to nominal); its
//     height is that of a plane fitted to the reference rectangles or to a ring just outside the rim.
#include "OpeningSearch.h"

#include "ZuZazevoTypes.h"

#include <Optic/kS3dCircle2d.h>
#include <Optic/kS3dPlane3d.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ZuZazevo
{
namespace
{
constexpr kSize maxReferenceSamples = 65536;
constexpr kSize maxCandidates = 8;
constexpr int maxRimFitRounds = 10;

struct Plane
{
    double a = 0, b = 0, c = 0;

    double At(double x, double y) const
    {
        return a * x + b * y + c;
    }
};

// The grid with its conversion to real units and the searched window (columns c0..c1, rows r0..r1).
class Grid
{
public:
    Grid(const RvSurfaceOpeningParams& params, const RvSurfaceRanges& ranges, const kPoint3d64f& offset)
        : ranges(ranges), scale(params.scale), offset(offset)
    {
        c0 = 0, c1 = (long)ranges.width - 1, r0 = 0, r1 = (long)ranges.length - 1;

        if (params.useRegion)
        {
            const kRect3d64f& region = params.region;
            c0 = std::max(c0, ToIndex(std::ceil((region.x - offset.x) / scale.x - 1e-9), c1));
            c1 = std::min(c1, ToIndex(std::floor((region.x + region.width - offset.x) / scale.x + 1e-9), c1));
            r0 = std::max(r0, ToIndex(std::ceil((region.y - offset.y) / scale.y - 1e-9), r1));
            r1 = std::min(r1, ToIndex(std::floor((region.y + region.length - offset.y) / scale.y + 1e-9), r1));
            zLow = region.z;
            zHigh = region.z + region.height;
        }
    }

    // The columns (rows) of the grid whose positions lie in [low, high]; first > last when none.
    void ColumnSpan(double low, double high, long* first, long* last) const
    {
        const long count = (long)ranges.width;
        *first = std::max(0L, ToIndex(std::ceil((low - offset.x) / scale.x), count));
        *last = std::min(count - 1, ToIndex(std::floor((high - offset.x) / scale.x), count));
    }
    void RowSpan(double low, double high, long* first, long* last) const
    {
        const long count = (long)ranges.length;
        *first = std::max(0L, ToIndex(std::ceil((low - offset.y) / scale.y), count));
        *last = std::min(count - 1, ToIndex(std::floor((high - offset.y) / scale.y), count));
    }

    bool Empty() const
    {
        return c0 > c1 || r0 > r1;
    }
    long Width() const
    {
        return c1 - c0 + 1;
    }
    long Height() const
    {
        return r1 - r0 + 1;
    }
    double X(double column) const
    {
        return column * scale.x + offset.x;
    }
    double Y(double row) const
    {
        return row * scale.y + offset.y;
    }
    long Column(double x) const
    {
        return ToIndex(std::round((x - offset.x) / scale.x), (long)ranges.width);
    }
    long Row(double y) const
    {
        return ToIndex(std::round((y - offset.y) / scale.y), (long)ranges.length);
    }
    double Pixel() const
    {
        return std::max(scale.x, scale.y);
    }
    bool InWindow(long c, long r) const
    {
        return c >= c0 && c <= c1 && r >= r0 && r <= r1;
    }
    // The real height of a point with data (within the region's heights when windowed).
    bool HeightAt(long c, long r, bool windowed, double* z) const
    {
        k16s h = ranges.heights[r * ranges.stride + c];

        if (h == -32768)
            return false;

        *z = h * scale.z + offset.z;
        return !windowed || (*z >= zLow && *z <= zHigh);
    }
    kSize Index(long c, long r) const
    {
        return (kSize)(r - r0) * (kSize)Width() + (kSize)(c - c0);
    }
    // A grid position as an index, held within -1 .. count + 1 so that any real value converts safely.
    static long ToIndex(double position, long count)
    {
        return (long)std::clamp(position, -1.0, (double)count + 1);
    }

    long c0, c1, r0, r1;

private:
    const RvSurfaceRanges& ranges;
    kPoint3d64f scale;
    kPoint3d64f offset;
    double zLow = -INFINITY, zHigh = INFINITY;
};

// Fits the reference plane to the samples, round by round leaving out those deeper than threshold below
// the last fit. With a fixed tilt only the height is fitted.
bool FitReference(const std::vector<kPoint3d64f>& samples, const RvSurfaceOpeningParams& params, double threshold,
                  Plane* plane)
{
    std::vector<kPoint3d64f> included = samples;
    bool fitted = false;

    for (int round = 0; round < params.refineIterations && included.size() >= 3; ++round)
    {
        Plane next = {-std::tan(params.yAngle * M_PI / 180), std::tan(params.xAngle * M_PI / 180), 0};
        kPlane3d64f fit;

        if (params.autoTilt && kSuccess(kS3dPlane3d_FitPoint64f(included.data(), (k32u)included.size(), &fit)) &&
            fit.normal.z > 1e-6)
        {
            next.a = -fit.normal.x / fit.normal.z;
            next.b = -fit.normal.y / fit.normal.z;
        }
        double sum = 0;
        for (const kPoint3d64f& p : included)
            sum += p.z - next.a * p.x - next.b * p.y;
        next.c = sum / included.size();

        *plane = next;
        fitted = true;

        std::vector<kPoint3d64f> kept;
        for (const kPoint3d64f& p : samples)
            if (p.z >= next.At(p.x, p.y) - threshold)
                kept.push_back(p);

        if (kept.size() == included.size())
            break;
        included.swap(kept);
    }
    return fitted;
}

std::vector<kPoint3d64f> WindowSamples(const Grid& grid)
{
    const kSize pixels = (kSize)grid.Width() * (kSize)grid.Height();
    const long step = std::max(1L, (long)std::ceil(std::sqrt((double)pixels / maxReferenceSamples)));
    std::vector<kPoint3d64f> samples;
    double z;

    for (long r = grid.r0; r <= grid.r1; r += step)
        for (long c = grid.c0; c <= grid.c1; c += step)
            if (grid.HeightAt(c, r, true, &z))
                samples.push_back({grid.X(c), grid.Y(r), z});
    return samples;
}

// 1 for a point of the window that belongs to an opening.
std::vector<k8u> OpeningMask(const Grid& grid, const Plane* reference, double threshold)
{
    std::vector<k8u> open((kSize)grid.Width() * (kSize)grid.Height());
    double z;

    for (long r = grid.r0; r <= grid.r1; ++r)
        for (long c = grid.c0; c <= grid.c1; ++c)
            open[grid.Index(c, r)] = !grid.HeightAt(c, r, true, &z) ||
                                     (reference && z < reference->At(grid.X(c), grid.Y(r)) - threshold);
    return open;
}

struct Component
{
    kSize count;
    kPoint64f centroid;
};

// Connected parts (4-neighbours) of the mask of at least minCount points, nearest to nominalCount first.
std::vector<Component> Components(const Grid& grid, const std::vector<k8u>& open, double minCount,
                                  double nominalCount)
{
    std::vector<k8u> seen(open.size(), 0);
    std::vector<std::pair<long, long>> stack;
    std::vector<Component> components;

    for (long r = grid.r0; r <= grid.r1; ++r)
    {
        for (long c = grid.c0; c <= grid.c1; ++c)
        {
            if (!open[grid.Index(c, r)] || seen[grid.Index(c, r)])
                continue;

            double sumC = 0, sumR = 0;
            kSize count = 0;
            stack.assign(1, {c, r});
            seen[grid.Index(c, r)] = 1;

            while (!stack.empty())
            {
                auto [pc, pr] = stack.back();
                stack.pop_back();
                sumC += pc;
                sumR += pr;
                ++count;

                const long next[4][2] = {{pc + 1, pr}, {pc - 1, pr}, {pc, pr + 1}, {pc, pr - 1}};
                for (const auto& n : next)
                {
                    if (grid.InWindow(n[0], n[1]) && open[grid.Index(n[0], n[1])] && !seen[grid.Index(n[0], n[1])])
                    {
                        seen[grid.Index(n[0], n[1])] = 1;
                        stack.push_back({n[0], n[1]});
                    }
                }
            }
            if (count >= minCount)
                components.push_back({count, {grid.X(sumC / count), grid.Y(sumR / count)}});
        }
    }
    std::sort(components.begin(), components.end(), [&](const Component& a, const Component& b) {
        return std::fabs(a.count - nominalCount) < std::fabs(b.count - nominalCount);
    });
    if (components.size() > maxCandidates)
        components.resize(maxCandidates);
    return components;
}

const kPoint64f noRim = {invalidValue, invalidValue};

// One ray per sample: the first surface point after opening points, taken halfway between the two.
std::vector<kPoint64f> CastRays(const Grid& grid, const std::vector<k8u>& open, kPoint64f centre, int rays,
                                double reach)
{
    const double step = std::min(grid.X(1) - grid.X(0), grid.Y(1) - grid.Y(0)) / 2;
    std::vector<kPoint64f> rim(rays, noRim);

    for (int k = 0; k < rays; ++k)
    {
        const double angle = 2 * M_PI * k / rays, dx = std::cos(angle), dy = std::sin(angle);
        double lastOpen = -1;

        for (double rho = 0; rho <= reach; rho += step)
        {
            long c = grid.Column(centre.x + rho * dx), r = grid.Row(centre.y + rho * dy);
            if (!grid.InWindow(c, r))
                break;

            if (open[grid.Index(c, r)])
            {
                lastOpen = rho;
            }
            else if (lastOpen >= 0)
            {
                double edge = (lastOpen + rho) / 2;
                rim[k] = {centre.x + edge * dx, centre.y + edge * dy};
                break;
            }
        }
    }
    return rim;
}

struct Candidate
{
    bool fitted = false;
    kPoint64f centre;
    double radius = 0;
    double rms = 0;
    kSize kept = 0;
    std::vector<kPoint64f> rim;
};

// Fits a circle to the rim samples, dropping (round by round) samples further than tolerance from it.
bool FitRim(std::vector<kPoint64f>& rim, double tolerance, Candidate* candidate)
{
    std::vector<kPoint64f> kept;
    for (const kPoint64f& p : rim)
        if (p.x != invalidValue)
            kept.push_back(p);

    kPoint64f centre;
    k64f radius;
    for (int round = 0; round < maxRimFitRounds; ++round)
    {
        if (!kSuccess(kS3dCircle2d_FitPoint64f(kept.data(), kept.size(), &centre, &radius)))
            return false;

        std::vector<kPoint64f> near;
        for (const kPoint64f& p : kept)
            if (std::fabs(std::hypot(p.x - centre.x, p.y - centre.y) - radius) <= tolerance)
                near.push_back(p);

        bool settled = near.size() == kept.size();
        kept.swap(near);
        if (settled)
            break;
    }
    if (kept.size() < 3)
        return false;

    double squares = 0;
    for (kPoint64f& p : rim)
    {
        double distance = std::fabs(std::hypot(p.x - centre.x, p.y - centre.y) - radius);
        if (p.x == invalidValue || distance > tolerance)
            p = noRim;
        else
            squares += distance * distance;
    }
    candidate->fitted = true;
    candidate->centre = centre;
    candidate->radius = radius;
    candidate->kept = kept.size();
    candidate->rms = std::sqrt(squares / kept.size());
    candidate->rim = rim;
    return true;
}

Candidate Examine(const Grid& grid, const std::vector<k8u>& open, const RvSurfaceOpeningParams& params,
                  kPoint64f seed)
{
    const double reach = (params.nominalRadius + params.radiusTolerance) * (1 + params.searchRange / 100);
    const double tolerance = std::max(params.radiusTolerance, 2 * grid.Pixel());
    Candidate candidate;

    for (int round = 0; round < params.refineIterations; ++round)
    {
        std::vector<kPoint64f> rim = CastRays(grid, open, seed, params.rimSampleCount, reach);
        if (!FitRim(rim, tolerance, &candidate))
            break;

        double moved = std::hypot(candidate.centre.x - seed.x, candidate.centre.y - seed.y);
        seed = candidate.centre;
        if (moved < grid.Pixel() / 2)
            break;
    }
    return candidate;
}

double Match(const Candidate& candidate, const RvSurfaceOpeningParams& params)
{
    return candidate.fitted ? 100.0 * candidate.kept / params.rimSampleCount : 0.0;
}

bool IsFound(const Candidate& candidate, const Grid& grid, const RvSurfaceOpeningParams& params)
{
    const kPoint64f& c = candidate.centre;
    const double r = candidate.radius;
    bool inside = c.x - r >= grid.X(grid.c0) && c.x + r <= grid.X(grid.c1) && c.y - r >= grid.Y(grid.r0) &&
                  c.y + r <= grid.Y(grid.r1);

    return candidate.fitted && std::fabs(r - params.nominalRadius) <= params.radiusTolerance &&
           Match(candidate, params) >= params.matchPercentage && (params.partialDetection || inside);
}

// Points with data (whatever the region's heights) in the reference rectangles around the centre, or in a
// ring just outside the rim.
std::vector<kPoint3d64f> ReferenceSamples(const Grid& grid, const RvSurfaceOpeningParams& params,
                                          const std::vector<kRect64f>& rects, const Candidate& found)
{
    std::vector<kPoint3d64f> samples;
    auto addBox = [&](double x0, double y0, double x1, double y1, auto&& accept) {
        long c0, c1, r0, r1;
        double z;
        grid.ColumnSpan(x0, x1, &c0, &c1);
        grid.RowSpan(y0, y1, &r0, &r1);
        for (long r = r0; r <= r1; ++r)
            for (long c = c0; c <= c1; ++c)
                if (accept(grid.X(c), grid.Y(r)) && grid.HeightAt(c, r, false, &z))
                    samples.push_back({grid.X(c), grid.Y(r), z});
    };
    const kPoint64f& c = found.centre;

    for (const kRect64f& rect : rects)
        addBox(c.x + rect.x, c.y + rect.y, c.x + rect.x + rect.width, c.y + rect.y + rect.height,
               [](double, double) { return true; });

    if (rects.empty())
    {
        const double inner = found.radius + params.radiusTolerance;
        const double outer = inner + params.referenceWidth * (grid.X(1) - grid.X(0));
        addBox(c.x - outer, c.y - outer, c.x + outer, c.y + outer, [&](double x, double y) {
            double d = std::hypot(x - c.x, y - c.y);
            return d >= inner && d <= outer;
        });
    }
    return samples;
}

// Mean height of the floor points: points with data well inside the rim, deeper than the threshold.
bool FloorHeight(const Grid& grid, const Candidate& found, const Plane& reference, double threshold, double margin,
                 double* height)
{
    const kPoint64f& c = found.centre;
    const double inner = (found.radius > margin) ? found.radius - margin : found.radius / 2;
    long c0, c1, r0, r1;
    double sum = 0, z;
    kSize count = 0;

    grid.ColumnSpan(c.x - inner, c.x + inner, &c0, &c1);
    grid.RowSpan(c.y - inner, c.y + inner, &r0, &r1);
    for (long r = r0; r <= r1; ++r)
    {
        for (long col = c0; col <= c1; ++col)
        {
            double x = grid.X(col), y = grid.Y(r);
            if (std::hypot(x - c.x, y - c.y) <= inner && grid.HeightAt(col, r, false, &z) &&
                z < reference.At(x, y) - threshold)
            {
                sum += z;
                ++count;
            }
        }
    }
    if (count == 0)
        return false;

    *height = sum / count;
    return true;
}
} // namespace

OpeningResult FindOpening(const RvSurfaceOpeningParams& params, const std::vector<kRect64f>& rects,
                          const RvSurfaceRanges& ranges, const kPoint3d64f& offset)
{
    const kPoint3d64f none = {invalidValue, invalidValue, invalidValue};
    OpeningResult result = {false, none, invalidValue, none, invalidValue, invalidValue, false, {}, {}};
    std::fill(result.values, result.values + 6, invalidValue);
    result.rim.assign(params.rimSampleCount, noRim);

    Grid grid(params, ranges, offset);
    if (grid.Empty())
        return result;

    const double threshold = (params.depthLimit > 0) ? params.depthLimit : params.edgeDepth;
    Plane reference;
    const bool hasReference = FitReference(WindowSamples(grid), params, threshold, &reference);
    const std::vector<k8u> open = OpeningMask(grid, hasReference ? &reference : nullptr, threshold);

    const double pixelArea = (grid.X(1) - grid.X(0)) * (grid.Y(1) - grid.Y(0));
    const double nominalCount = M_PI * params.nominalRadius * params.nominalRadius / pixelArea;
    const std::vector<Component> components = Components(grid, open, std::max(3.0, 0.05 * nominalCount), nominalCount);
    if (components.empty())
        return result;

    Candidate best;
    bool bestFound = false;
    for (const Component& component : components)
    {
        Candidate candidate = Examine(grid, open, params, component.centroid);
        bool found = IsFound(candidate, grid, params);
        auto rank = [&](const Candidate& c, bool f) {
            return std::make_tuple(f, Match(c, params), -std::fabs(c.radius - params.nominalRadius));
        };
        if (!best.fitted || rank(candidate, found) > rank(best, bestFound))
        {
            best = candidate;
            bestFound = found;
        }
    }
    result.tried = true;
    result.match = Match(best, params);
    if (best.fitted)
        result.rim = best.rim;

    const double values[6] = {reference.a, reference.b, best.fitted ? best.rms : invalidValue, (double)best.kept,
                              (double)params.rimSampleCount, (double)components.size()};
    std::copy(values, values + 6, result.values);

    if (!bestFound)
        return result;

    Plane local = reference;
    FitReference(ReferenceSamples(grid, params, rects, best), params, threshold, &local);

    result.found = true;
    result.centre = {best.centre.x, best.centre.y, local.At(best.centre.x, best.centre.y)};
    result.radius = best.radius;
    result.values[0] = local.a;
    result.values[1] = local.b;

    double floor;
    if (FloorHeight(grid, best, local, threshold, std::max(params.radiusTolerance, grid.Pixel()), &floor))
    {
        result.bottom = {best.centre.x, best.centre.y, floor};
        result.depth = result.centre.z - floor;
    }
    return result;
}
} // namespace ZuZazevo
