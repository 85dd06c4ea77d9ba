/*
 * Slides a window over the heights, keeping a sum and a count of valid points per column, so each
 * step only adds what enters and removes what leaves.
 */
#include "ValidMean.h"

#include <vector>

namespace Tvl
{
namespace
{
// Rounded half away from zero.
k16s RoundedMean(k64s sum, k64s count)
{
    // Adding half the divisor before dividing rounds: sum 5 over 2 gives 12 / 4 = 3, and -5 gives
    // -3. count must not be 0.
    return (k16s)((sum >= 0) ? (2 * sum + count) / (2 * count) : -((-2 * sum + count) / (2 * count)));
}

// Adds (sign 1) or removes (sign -1) one row of heights to the column sums.
void AccumulateRow(const k16s* row, kSize width, int sign, std::vector<k64s>& sums, std::vector<k32s>& counts)
{
    for (kSize c = 0; c < width; ++c)
    {
        const k32s valid = (row[c] != invalidHeight) ? sign : 0;
        sums[c] += valid * row[c];
        counts[c] += valid;
    }
}
} // namespace

void ValidMean(const k16s* in, kSSize inStride, k16s* out, kSSize outStride, kSize width, kSize length,
               kSize kernelWidth, kSize kernelLength)
{
    // An even kernel reaches one further up and left: length 4 gives up = 2 and down = 1.
    const kSSize up = (kSSize)kernelLength / 2, down = (kSSize)kernelLength - 1 - up;
    const kSSize left = (kSSize)kernelWidth / 2, right = (kSSize)kernelWidth - 1 - left;
    const kSSize w = (kSSize)width, h = (kSSize)length;
    std::vector<k64s> sums(width, 0);
    std::vector<k32s> counts(width, 0);

    // Loads all but the last row of the first window; the main loop adds row r + down itself.
    for (kSSize r = 0; r < down && r < h; ++r)
        AccumulateRow(in + r * inStride, width, 1, sums, counts);

    for (kSSize r = 0; r < h; ++r)
    {
        if (r + down < h)
            AccumulateRow(in + (r + down) * inStride, width, 1, sums, counts);
        // This row is read again after its output was written, so in and out must not overlap.
        if (r - up - 1 >= 0)
            AccumulateRow(in + (r - up - 1) * inStride, width, -1, sums, counts);

        const k16s* source = in + r * inStride;
        k16s* target = out + r * outStride;
        k64s sum = 0, count = 0;

        for (kSSize c = 0; c < right && c < w; ++c)
        {
            sum += sums[c];
            count += counts[c];
        }
        for (kSSize c = 0; c < w; ++c)
        {
            if (c + right < w)
            {
                sum += sums[c + right];
                count += counts[c + right];
            }
            if (c - left - 1 >= 0)
            {
                sum -= sums[c - left - 1];
                count -= counts[c - left - 1];
            }
            // A valid source point lies in its own window, so count is at least 1 whenever the
            // mean is taken.
            target[c] = (source[c] == invalidHeight) ? invalidHeight : RoundedMean(sum, count);
        }
    }
}
} // namespace Tvl
