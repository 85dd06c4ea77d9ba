#include "TurnedRegionSteps.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr k64f edgePixels = 2;  // beyond the surface's edge, in pixels
constexpr k64f marginSteps = 2; // around the steps found, for the rounding of the inversion
constexpr k64f stepLimit = 9e18;

// A position in steps as a step, kept within the 64-bit range.
k64s Step(k64f position)
{
    return (k64s)std::clamp(position, -stepLimit, stepLimit);
}

// Cuts the steps first to end - 1 to those from low to high, with the margin around them; empty when they do not
// meet.
void Cut(k64s& first, k64s& end, k64f low, k64f high)
{
    first = std::max(first, Step(std::floor(low - marginSteps)));
    end = std::min(end, Step(std::ceil(high + marginSteps) + 1));
    end = std::max(first, end);
}
} // namespace

RegionSteps StepsOntoSurface(const RegionSteps& steps, const kL3dTransform3d& transform, const kPoint3d64f& scale,
                             const kPoint3d64f& offset, k64f columns, k64f rows)
{
    const kL3dTransform3d& t = transform;
    // The place of step (c, r) in pixels of the surface: u = a c + b r + e, v = f c + g r + h.
    const k64f a = t.xx, b = t.xy * scale.y / scale.x, f = t.yx * scale.x / scale.y, g = t.yy;
    const k64f e = (t.xx * offset.x + t.xy * offset.y + t.xt - offset.x) / scale.x;
    const k64f h = (t.yx * offset.x + t.yy * offset.y + t.yt - offset.y) / scale.y;
    const k64f determinant = a * g - b * f;

    if (!std::isfinite(determinant) || determinant == 0 || !std::isfinite(e) || !std::isfinite(h))
        return steps;

    // The steps that land on the corners of the widened surface span the ones that land inside it.
    k64f lowColumn = HUGE_VAL, highColumn = -HUGE_VAL, lowRow = HUGE_VAL, highRow = -HUGE_VAL;
    for (const k64f u : {-edgePixels, columns + edgePixels})
    {
        for (const k64f v : {-edgePixels, rows + edgePixels})
        {
            const k64f c = (g * (u - e) - b * (v - h)) / determinant;
            const k64f r = (a * (v - h) - f * (u - e)) / determinant;
            if (!std::isfinite(c) || !std::isfinite(r))
                return steps;
            lowColumn = std::min(lowColumn, c), highColumn = std::max(highColumn, c);
            lowRow = std::min(lowRow, r), highRow = std::max(highRow, r);
        }
    }

    RegionSteps cut = steps;
    Cut(cut.firstColumn, cut.endColumn, lowColumn, highColumn);
    Cut(cut.firstRow, cut.endRow, lowRow, highRow);
    return cut;
}
