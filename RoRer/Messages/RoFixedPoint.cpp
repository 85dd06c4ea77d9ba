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
    k64f scaled = value * 1000000.0;
    k64f rounded = (scaled > 0) ? scaled + 0.5 : scaled - 0.5;

    if (std::isnan(rounded) || rounded <= -9223372036854775808.0)
        return INT64_MIN;
    if (rounded >= 9223372036854775808.0)
        return INT64_MAX;
    return (k64s)rounded;
}
} // namespace RoFixedPoint
