// The moment sums of a set of surface pixels and the moment ellipse they describe.
//
// The sums are exact: they are kept in 128 bits, about an integer origin near the region (the pixel window's
// centre), so the third-order sums of long scans cannot overflow. The central moments are formed from the exact
// sums in integers as well (n² μ = n Σx² - (Σx)², and likewise for the third order), which equals the usual
// raw-moment formulas and keeps a symmetric region's third moments and a single row's cross moments exactly 0.
#ifndef TBX_SURFACE_ELLIPSE_MOMENTS_H
#define TBX_SURFACE_ELLIPSE_MOMENTS_H

#include <Basis/Basis.h>

namespace EllipseMoments
{
using Sum = __int128;

struct Accumulator
{
    k64s originX = 0, originY = 0; // pixel indices the sums are taken about
    bool thirdOrder = false;       // the four third-order sums are gathered
    k64s count = 0;
    Sum x = 0, y = 0, xx = 0, yy = 0, xy = 0;
    Sum xxx = 0, yyy = 0, xyy = 0, xxy = 0;
    k32s lowest = 2147483647;  // raw heights
    k32s highest = -2147483647 - 1;

    void Reset(k64s columnOrigin, k64s rowOrigin, bool withThirdOrder)
    {
        *this = Accumulator();
        originX = columnOrigin;
        originY = rowOrigin;
        thirdOrder = withThirdOrder;
    }

    void AddHeight(k32s height)
    {
        lowest = height < lowest ? height : lowest;
        highest = height > highest ? height : highest;
    }

    void AddPixel(k32s column, k32s row, k32s height)
    {
        const Sum dx = (Sum)column - originX, dy = (Sum)row - originY;

        ++count;
        x += dx;
        y += dy;
        xx += dx * dx;
        yy += dy * dy;
        xy += dx * dy;
        if (thirdOrder)
        {
            xxy += dx * dx * dy;
            xyy += dx * dy * dy;
            xxx += dx * dx * dx;
            yyy += dy * dy * dy;
        }
        AddHeight(height);
    }

    // Sums of up to 2^15 pixels within 2^16 of the origin in 64 bits (no product passes 2^48, no sum 2^63), added
    // to the 128-bit sums when full and at the end (Take): the same sums, gathered with fewer operations. A pixel
    // farther out goes to the 128-bit sums at once. Both rare steps are calls, so that the common one stays small
    // enough to be inlined into the loops that gather pixels.
    struct Near
    {
        static constexpr k64s reach = (k64s)1 << 16, capacity = (k64s)1 << 15;
        k64s count = 0, x = 0, y = 0, xx = 0, yy = 0, xy = 0, xxx = 0, yyy = 0, xyy = 0, xxy = 0;
    };

    void AddPixel(k32s column, k32s row, k32s height, Near& near)
    {
        const k64s dx = column - originX, dy = row - originY;

        if (!(dx > -Near::reach && dx < Near::reach && dy > -Near::reach && dy < Near::reach))
        {
            AddFarPixel(column, row, height);
            return;
        }
        const k64s dxx = dx * dx, dyy = dy * dy;
        ++near.count;
        near.x += dx;
        near.y += dy;
        near.xx += dxx;
        near.yy += dyy;
        near.xy += dx * dy;
        if (thirdOrder)
        {
            near.xxy += dxx * dy;
            near.xyy += dx * dyy;
            near.xxx += dxx * dx;
            near.yyy += dyy * dy;
        }
        AddHeight(height);
        if (near.count == Near::capacity)
            Take(near);
    }

    void Take(Near& near);
    void AddFarPixel(k32s column, k32s row, k32s height);

    // A pixel valid on two surfaces: its position counts once, both heights count for the height range.
    void AddPixelPair(k32s column, k32s row, k32s height, k32s secondHeight)
    {
        AddPixel(column, row, height);
        AddHeight(secondHeight);
    }
};

// The ellipse of the sums in surface units; every value -DBL_MAX when there is none.
struct Ellipse
{
    k64f centreX, centreY; // offset included
    k64f minor, major;     // full axis lengths
    k64f theta;            // orientation of the major axis, degrees in [-90, 90]
    k64f skewMajor, skewMinor; // skewness along the major and the minor axis (NaN for a degenerate direction)
};

// Centre, axes and orientation; with `skew` also the two skew values (from the third-order sums).
Ellipse MomentEllipse(const Accumulator& sums, const kPoint3d64f& scale, const kPoint3d64f& offset, bool skew);
} // namespace EllipseMoments

#endif
