// The numeric steps of the height histogram tool over plain arrays of raw heights: gathering the heights a
// mask selects, their range, the bin counts, the raw heights a span of bins covers, and the band filter.
// Header code compiled into the plug-in; the benchmark times the same steps on their own.
#ifndef TBX_SURFACE_HISTOGRAM_HEIGHT_HISTOGRAM_H
#define TBX_SURFACE_HISTOGRAM_HEIGHT_HISTOGRAM_H

#include <Basis/BasisDef.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace HeightHistogram
{
constexpr k16s invalidHeight = -32768;

// The per-point loops below work in blocks of this many points with a fixed trip count over unaliased
// arrays, which the compiler turns into vector code at the project's optimisation level; the rest of a row
// goes point by point.
constexpr kSize block = 16;

inline bool Kept(k8u mask, k16s height)
{
    return (mask != 0) & (height != invalidHeight);
}

// Copies the heights of one row whose mask byte is set and that hold data to out, in order; returns how
// many. out must have room for count heights. A block whose every point is kept is copied whole.
inline kSize GatherRow(const k16s* __restrict heights, const k8u* __restrict mask, kSize count,
                       k16s* __restrict out)
{
    const kSize blocks = count / block * block;
    kSize n = 0;

    for (kSize i = 0; i < blocks; i += block)
    {
        kSize kept = 0;

        for (kSize j = 0; j < block; ++j)
            kept += Kept(mask[i + j], heights[i + j]);
        if (kept == block)
        {
            memcpy(out + n, heights + i, block * sizeof(k16s));
            n += block;
            continue;
        }
        for (kSize j = 0; j < block; ++j)
        {
            out[n] = heights[i + j];
            n += Kept(mask[i + j], heights[i + j]);
        }
    }
    for (kSize i = blocks; i < count; ++i)
    {
        out[n] = heights[i];
        n += Kept(mask[i], heights[i]);
    }
    return n;
}

struct Range
{
    k16s min;
    k16s max;
};

// The lowest and highest of count > 0 heights.
inline Range FindRange(const k16s* __restrict heights, kSize count)
{
    const kSize blocks = count / block * block;
    k16s low[block];
    k16s high[block];
    Range range = {heights[0], heights[0]};

    for (kSize j = 0; j < block; ++j)
        low[j] = high[j] = heights[0];
    for (kSize i = 0; i < blocks; i += block)
    {
        for (kSize j = 0; j < block; ++j)
        {
            const k16s h = heights[i + j];

            low[j] = h < low[j] ? h : low[j];
            high[j] = h > high[j] ? h : high[j];
        }
    }
    for (kSize j = 0; j < block; ++j)
    {
        range.min = std::min(range.min, low[j]);
        range.max = std::max(range.max, high[j]);
    }
    for (kSize i = blocks; i < count; ++i)
    {
        range.min = std::min(range.min, heights[i]);
        range.max = std::max(range.max, heights[i]);
    }
    return range;
}

// The bin of a height that lies offset raw units above the lowest height: its offset in bins, truncated.
inline kSize BinOf(k32s offset, k64f binWidth)
{
    return (kSize)((k64f)offset / binWidth);
}

// How many entries CountBins needs in its tables for heights in range.
inline kSize RawCountTableSize(Range range)
{
    return 4 * ((kSize)(range.max - range.min) + 1);
}

// Adds each height to its bin (counts has binCount entries). Every height lies in range, and binWidth is
// (range.max - range.min + 1) / binCount, so every bin index is below binCount. The heights are first
// counted per raw value, in four interleaved tables so that a run of equal heights does not wait on one
// counter; each raw value's count then goes to its bin. tables has RawCountTableSize(range) entries, of any
// value: they are cleared here.
inline void CountBins(const k16s* heights, kSize count, Range range, k64f binWidth, k32u* counts, kSize binCount,
                      k32u* tables)
{
    const kSize values = (kSize)(range.max - range.min) + 1;
    k32u* t0 = tables;
    k32u* t1 = t0 + values;
    k32u* t2 = t1 + values;
    k32u* t3 = t2 + values;
    const k32s base = range.min;
    kSize i = 0;

    memset(tables, 0, RawCountTableSize(range) * sizeof(k32u));
    for (; i + 4 <= count; i += 4)
    {
        t0[heights[i] - base]++;
        t1[heights[i + 1] - base]++;
        t2[heights[i + 2] - base]++;
        t3[heights[i + 3] - base]++;
    }
    for (; i < count; ++i)
        t0[heights[i] - base]++;

    for (kSize v = 0; v < values; ++v)
    {
        k32u n = t0[v] + t1[v] + t2[v] + t3[v];

        if (n)
            counts[std::min(BinOf((k32s)v, binWidth), binCount - 1)] += n;
    }
}

// Raw heights from low to high, both included; empty when low > high.
struct RawSpan
{
    k32s low;
    k32s high;
};

// The raw heights of the range whose bins lie in [firstBin, lastBin].
inline RawSpan RawSpanOfBins(Range range, k64f binWidth, k64s firstBin, k64s lastBin)
{
    RawSpan span = {1, 0};
    bool found = false;

    for (k32s offset = 0; offset <= range.max - range.min; ++offset)
    {
        k64s bin = (k64s)BinOf(offset, binWidth);

        if (bin < firstBin || bin > lastBin)
            continue;
        if (!found)
            span.low = range.min + offset;
        span.high = range.min + offset;
        found = true;
    }
    return span;
}

// One row of the filtered surface: a height whose mask byte is set and that lies in the span is kept, every
// other point is left without data.
inline void FilterRow(const k16s* __restrict heights, const k8u* __restrict mask, kSize count, RawSpan span,
                      k16s* __restrict out)
{
    const kSize blocks = count / block * block;
    const k32s low = span.low;
    const k32s high = span.high;
    auto keep = [=](k8u m, k16s h) { return (m != 0) & (h >= low) & (h <= high) ? h : invalidHeight; };

    for (kSize i = 0; i < blocks; i += block)
        for (kSize j = 0; j < block; ++j)
            out[i + j] = keep(mask[i + j], heights[i + j]);
    for (kSize i = blocks; i < count; ++i)
        out[i] = keep(mask[i], heights[i]);
}

// Rounded half away from zero (2.5 -> 3, -2.5 -> -3).
inline k32s RoundHalfAway(k64f value)
{
    return (k32s)(value > 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5));
}
} // namespace HeightHistogram

#endif
