// The colour ramp of the height-map pictures and the height range it is spread over.
#include <RoBridge/RoBridgePicture.h>

#include <cmath>

namespace
{
constexpr k32s kSteps = 256;
constexpr k32s kTotalSteps = 1792; // seven edges of 256 steps

k32u Rgb(k32u red, k32u green, k32u blue)
{
    return (red << 16) | (green << 8) | blue;
}
} // namespace

// Follows seven edges of the RGB cube, from black through blue, cyan, green, yellow, red and
// magenta to white, one channel changing per edge. An empty or reversed range and the null value
// give black.
k32u cToColor(k16s value, k16s minValue, k16s maxValue, k16s nullValue)
{
    if (maxValue <= minValue || value == nullValue)
        return 0;

    // Truncated toward zero. With min 0 and max 1000, height 500 gives x = 896, which is edge 3
    // with n = 128, so Rgb(128, 255, 0). Height 1000 gives 1792, past the last edge, hence white.
    k32s x = (k32s)((k64f)(value - minValue) * kTotalSteps / (maxValue - minValue));
    if (x < 0)
        return Rgb(0, 0, 255);
    if (x >= kTotalSteps)
        return Rgb(255, 255, 255);

    k32u n = (k32u)(x % kSteps);
    switch (x / kSteps)
    {
    case 0:
        return Rgb(0, 0, n);
    case 1:
        return Rgb(0, n, 255);
    case 2:
        return Rgb(0, 255, 255 - n);
    case 3:
        return Rgb(n, 255, 0);
    case 4:
        return Rgb(255, 255 - n, 0);
    case 5:
        return Rgb(255, 0, n);
    default:
        return Rgb(255, n, 255);
    }
}

// When no sample differs from nullRange the results stay 65535 and 0, so a minimum above the
// maximum means nothing was found. A null input is accepted if width or height is 0.
kStatus cFindMinMax(const k16u* in, k32u width, k32u height, k32u stride, k16u nullRange, k16u* minValue,
                    k16u* maxValue)
{
    if (!minValue || !maxValue || (!in && width && height))
        return kERROR_PARAMETER;

    *minValue = 65535;
    *maxValue = 0;
    for (k32u j = 0; j < height; ++j)
        for (k32u i = 0; i < width; ++i)
        {
            // The stride counts samples, not bytes.
            k16u value = in[i + (kSize)stride * j];
            if (value == nullRange)
                continue;
            if (value < *minValue)
                *minValue = value;
            if (value > *maxValue)
                *maxValue = value;
        }
    return kOK;
}

namespace RoBridgePicture
{
HeightRange AutomaticRange(RoSurfaceMsg surface)
{
    HeightRange range{32767, -32768};
    kSize width = RoSurfaceMsg_Width(surface), length = RoSurfaceMsg_Length(surface);

    // With a width of 0 no row is requested at all.
    for (kSize row = 0; width && row < length; ++row)
    {
        const k16s* heights = RoSurfaceMsg_RowAt(surface, row);
        for (kSize i = 0; i < width; ++i)
        {
            k16s height = heights[i];
            if (height == kNullHeight)
                continue;
            if (height < range.min)
                range.min = height;
            if (height > range.max)
                range.max = height;
        }
    }
    return range;
}

k16s RawLimit(k64f limit, k32s zOffset, k32u zResolution)
{
    k64f raw = (limit - zOffset / 1000.0) / (zResolution / 1000000.0);
    if (std::isnan(raw))
        raw = -32768;
    // Clamping before rounding keeps the cast in range: 32767.5 truncates to 32767. A limit of 1.5
    // with offset 500 and resolution 250 gives 1.0 / 0.00025 = 4000.
    raw = std::fmin(std::fmax(raw, -32768.0), 32767.0);
    return (k16s)(raw > 0 ? raw + 0.5 : raw - 0.5);
}

HeightRange PictureRange(RoSurfaceMsg surface, kBool autoColorScale, k64f colorScaleMax, k64f colorScaleMin)
{
    if (autoColorScale)
        return AutomaticRange(surface);

    k32s zOffset = RoSurfaceMsg_ZOffset(surface);
    k32u zResolution = RoSurfaceMsg_ZResolution(surface);
    // Limits passed in reverse order give min above max, which colours the whole picture black.
    return {RawLimit(colorScaleMin, zOffset, zResolution), RawLimit(colorScaleMax, zOffset, zResolution)};
}

ColorRamp::~ColorRamp()
{
    kMemFree(table);
}

kStatus ColorRamp::Init(HeightRange pictureRange)
{
    range = pictureRange;
    if (range.max <= range.min)
        return kOK; // every height is black: nothing to look up

    // Counted in 32 bits because the full height range needs 65536 entries.
    count = (k32s)range.max - range.min + 1;
    kStatus status = kMemAlloc(count * sizeof(k32u), &table);
    if (!kSuccess(status))
    {
        // A count of 0 makes operator() compute colours directly instead of reading the table.
        count = 0;
        return status;
    }
    for (k32s i = 0; i < count; ++i)
        table[i] = cToColor((k16s)(range.min + i), range.min, range.max, kNullHeight);
    return kOK;
}
} // namespace RoBridgePicture
