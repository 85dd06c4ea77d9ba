#include <RoRer/Messages/RoFixedPoint.h>

#include <cmath>

namespace RoFixedPoint
{
bool ToThousandths(k64f value, k32s* thousandths)
{
    k64f scaled = value * 1000.0;
    k64f nearest = std::nearbyint(scaled);

    if (std::fabs(scaled - nearest) <= 1e-6)
        scaled = nearest;

    if (!(scaled > -2147483649.0 && scaled < 2147483648.0))
        return false;

    *thousandths = (k32s)scaled;
    return true;
}

k32s SaturatedThousandths(k64f value)
{
    k32s thousandths = 0;

    if (ToThousandths(value, &thousandths))
        return thousandths;
    return (value > 0) ? INT32_MAX : INT32_MIN;
}

k64s Millionths(k64f value)
{
    if (std::isnan(value))
        return INT64_MIN;
    // Beyond the k64s range in millionths (about 9.2e12 units) the nearer end.
    if (!(std::fabs(value) < 9223372036855.0))
        return (value > 0) ? INT64_MAX : INT64_MIN;

    // Whole units and their fraction apart, both exact; the fraction's millionfold (below 1e6, exact from
    // 2^19 units on) is rounded on its own. So the millionfold is rounded as the exact product would be: a
    // value read as n / 1e6 gives n again wherever a double tells n from its neighbours (below 2^33 units),
    // and beyond, where it cannot, the value written reads back as itself.
    const k64f whole = std::trunc(value);
    const k64s fraction = (k64s)std::round((value - whole) * 1000000.0);
    k64s millionths = 0;
    if (__builtin_mul_overflow((k64s)whole, (k64s)1000000, &millionths) ||
        __builtin_add_overflow(millionths, fraction, &millionths))
        return (value > 0) ? INT64_MAX : INT64_MIN;
    return millionths;
}
k64f FromMillionths(k64s millionths)
{
    // Up to 2^53 the count converts exactly and one division rounds. Beyond, the conversion alone would
    // round the count before the division; whole units and the rest apart keep within a hair of the exact
    // quotient, so the value still writes back as the millionths it stands for.
    constexpr k64s exactLimit = (k64s)1 << 53;
    if (millionths >= -exactLimit && millionths <= exactLimit)
        return (k64f)millionths / 1000000.0;
    return (k64f)(millionths / 1000000) + (k64f)(millionths % 1000000) / 1000000.0;
}
} // namespace RoFixedPoint
