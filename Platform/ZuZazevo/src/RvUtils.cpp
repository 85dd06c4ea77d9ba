/*
 * Turns a region in scaled coordinates into a rectangle of raw 16-bit values, mapping each axis
 * through its own offset and scale; if either axis cannot be mapped, the rectangle is left
 * unwritten.
 */
#include <ZuZazevo/RvUtils.h>

#include <algorithm>
#include <cmath>

namespace
{
// The raw values v with low <= v * scale + offset <= high, as [first, last], clipped to 16 bits.
bool RawSpan(k64f low, k64f high, k64f offset, k64f scale, k32s* first, k32s* last)
{
    // Absorbs rounding at the limits: 0.3 / 0.1 comes out just below 3, and without the tolerance
    // floor would give 2.
    const k64f tolerance = 1e-6;

    if (scale == 0.0 || !std::isfinite(scale) || !std::isfinite(low) || !std::isfinite(high) ||
        !std::isfinite(offset))
        return false;

    k64f a = (low - offset) / scale, b = (high - offset) / scale;
    // A negative scale reverses the limits.
    if (a > b)
        std::swap(a, b);

    // Rounding goes inwards, so only whole raw values inside the limits remain: 1.2 to 4.7 gives 2
    // to 4.
    k64f from = std::ceil(a - tolerance), to = std::floor(b + tolerance);
    *first = (k32s)std::clamp(from, -32768.0, 32768.0);
    *last = (k32s)std::clamp(to, -32769.0, 32767.0);
    return true;
}
} // namespace

kStatus RvUtils_Roi2d32s(const kRect64f* region, const kPoint64f* offset, k64f scaleX, k64f scaleZ, kRect32s* rect)
{
    k32s x0, x1, z0, z1;

    if (!region || !offset || !rect)
        return kERROR_PARAMETER;

    if (!RawSpan(region->x, region->x + region->width, offset->x, scaleX, &x0, &x1) ||
        !RawSpan(region->y, region->y + region->height, offset->y, scaleZ, &z0, &z1))
        return kERROR_PARAMETER;

    *rect = {x0, z0, x1 - x0, z1 - z0};
    return kOK;
}
