// The polar signature of an outline: the mean radius per angle bin, gaps filled from the neighbouring bins with
// points, then a moving average by prefix sums.
#include "TbxSurfaceContourMatching.h"

#include <algorithm>
#include <cmath>
#include <vector>

kSize TbxSurfaceContourMatching_BinCount(k64f resolution)
{
    if (!(resolution > 0))
        return 0;
    const k64f bins = std::round(360.0 / resolution); // half away from zero
    return bins >= 1 && bins <= 2147483647.0 ? (kSize)bins : 0;
}

kStatus TbxSurfaceContourMatching_BuildSignature(TbxSurfaceContourMatchingClass* obj, const k64f* radii,
                                                 const k64f* angles, kSize count, k64f resolution,
                                                 kArrayList signature)
{
    const kSize n = TbxSurfaceContourMatching_BinCount(resolution);

    kCheck(kArrayList_Resize(signature, n));
    k32f* sample = kArrayList_DataT(signature, k32f);
    std::vector<k32u> hits(n, 0);

    for (kSize i = 0; i < n; ++i)
        sample[i] = 0;
    for (kSize i = 0; i < count; ++i)
    {
        kSize bin = (kSize)std::max(0.0, std::floor(angles[i] / 360.0 * (k64f)n));
        if (bin >= n) // an angle that rounds to 360 is the first bin again
            bin = 0;
        sample[bin] += (k32f)radii[i];
        hits[bin] += 1;
    }
    for (kSize b = 0; b < n; ++b)
        if (hits[b] > 0)
            sample[b] /= (k32f)hits[b];

    // Each run of empty bins is interpolated between the bins with points around it; before the first or after the
    // last such bin it copies that bin. Without any point every bin stays 0.
    for (kSize k = 0; k < n;)
    {
        if (hits[k] > 0)
        {
            ++k;
            continue;
        }
        kSize next = k;
        while (next < n && hits[next] == 0)
            ++next;
        const bool hasPrev = k > 0, hasNext = next < n;
        const kSize prev = k - 1;
        for (kSize j = k; j < next; ++j)
        {
            if (hasPrev && hasNext)
                sample[j] = (sample[prev] * (k32f)(next - j) + sample[next] * (k32f)(j - prev)) / (k32f)(next - prev);
            else if (hasNext)
                sample[j] = sample[next];
            else if (hasPrev)
                sample[j] = sample[prev];
        }
        k = next;
    }

    TbxSurfaceContourMatching_SmoothSignature(sample, n, obj->smoothHalfWindow);
    return kOK;
}

void TbxSurfaceContourMatching_SmoothSignature(k32f* values, kSize count, k32s halfWindow)
{
    if (count <= 1 || halfWindow <= 0 || (kSize)halfWindow >= (count - 1) / 2)
        return;

    const kSize a = (kSize)halfWindow;
    const k64f width = (k64f)(2 * a + 1);
    std::vector<k64f> prefix(count);
    k64f sum = 0;
    for (kSize i = 0; i < count; ++i)
        prefix[i] = sum += values[i];

    values[a] = (k32f)(prefix[2 * a] / width);
    for (kSize j = a + 1; j + a < count; ++j)
        values[j] = (k32f)((prefix[j + a] - prefix[j - a - 1]) / width);
}
