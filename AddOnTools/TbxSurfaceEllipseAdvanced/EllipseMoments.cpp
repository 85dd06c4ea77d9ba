// The moment ellipse of exact moment sums.
#include "EllipseMoments.h"

#include <cfloat>
#include <cmath>
#include <type_traits>

namespace EllipseMoments
{
namespace
{
// An integer of 128 bits that remembers whether any step of its computation overflowed.
struct Checked
{
    Sum value = 0;
    bool overflow = false;
};

Checked operator*(Checked a, Checked b)
{
    Checked r;
    r.overflow = a.overflow || b.overflow || __builtin_mul_overflow(a.value, b.value, &r.value);
    return r;
}

Checked operator+(Checked a, Checked b)
{
    Checked r;
    r.overflow = a.overflow || b.overflow || __builtin_add_overflow(a.value, b.value, &r.value);
    return r;
}

Checked operator-(Checked a, Checked b)
{
    Checked r;
    r.overflow = a.overflow || b.overflow || __builtin_sub_overflow(a.value, b.value, &r.value);
    return r;
}

template <typename T>
T As(Sum v)
{
    if constexpr (std::is_same_v<T, Checked>)
        return Checked{v};
    else
        return (T)v;
}

// n² times the central second moment of the pairs (a, b): n Σab - Σa Σb.
template <typename T>
T Second(T n, T a, T b, T ab)
{
    return n * ab - a * b;
}

// n³ times the central third moment of (a, a, b): n² Σa²b - 2n Σa Σab - n Σa² Σb + 2 (Σa)² Σb. With b = a it is
// n² Σa³ - 3n Σa Σa² + 2 (Σa)³.
template <typename T>
T Third(T n, T a, T b, T aa, T ab, T aab)
{
    const T two = As<T>(2);
    return n * n * aab - two * n * a * ab - n * aa * b + two * a * a * b;
}

struct Central
{
    k64f m20, m02, m11;      // n² times the second central moments, pixel units
    k64f m30, m21, m12, m03; // n³ times the third, when gathered
};

// The numerators of the central moments in the arithmetic T.
template <typename T>
bool Numerators(const Accumulator& s, bool thirdOrder, Central& c)
{
    const T n = As<T>(s.count), x = As<T>(s.x), y = As<T>(s.y), xx = As<T>(s.xx), yy = As<T>(s.yy),
            xy = As<T>(s.xy);
    T values[7] = {Second(n, x, x, xx), Second(n, y, y, yy), Second(n, x, y, xy), T{}, T{}, T{}, T{}};

    if (thirdOrder)
    {
        values[3] = Third(n, x, x, xx, xx, As<T>(s.xxx));
        values[4] = Third(n, x, y, xx, xy, As<T>(s.xxy));
        values[5] = Third(n, y, x, yy, xy, As<T>(s.xyy));
        values[6] = Third(n, y, y, yy, yy, As<T>(s.yyy));
    }
    k64f* out[7] = {&c.m20, &c.m02, &c.m11, &c.m30, &c.m21, &c.m12, &c.m03};
    for (int i = 0; i < 7; ++i)
    {
        if constexpr (std::is_same_v<T, Checked>)
        {
            if (values[i].overflow)
                return false;
            *out[i] = (k64f)values[i].value;
        }
        else
            *out[i] = (k64f)values[i];
    }
    return true;
}

// The central moments in surface units: exact numerators whenever they fit 128 bits (always, short of surfaces
// of billions of rows), else computed in long double.
Central CentralMoments(const Accumulator& s, const kPoint3d64f& scale, bool thirdOrder)
{
    const k64f n = (k64f)s.count, n2 = n * n, n3 = n2 * n, sx = scale.x, sy = scale.y;
    Central c = {};

    if (!Numerators<Checked>(s, thirdOrder, c))
        Numerators<long double>(s, thirdOrder, c);
    c.m20 *= sx * sx / n2;
    c.m02 *= sy * sy / n2;
    c.m11 *= sx * sy / n2;
    c.m30 *= sx * sx * sx / n3;
    c.m21 *= sx * sx * sy / n3;
    c.m12 *= sx * sy * sy / n3;
    c.m03 *= sy * sy * sy / n3;
    return c;
}

// The skewness along the unit direction (c, s); not a number where the points have no spread.
k64f Skew(const Central& m, k64f c, k64f s)
{
    const k64f variance = m.m20 * c * c + 2 * m.m11 * c * s + m.m02 * s * s;
    const k64f third = m.m30 * c * c * c + 3 * m.m21 * c * c * s + 3 * m.m12 * c * s * s + m.m03 * s * s * s;

    return third / std::sqrt(variance * variance * variance);
}
} // namespace

void Accumulator::Take(Near& near)
{
    count += near.count;
    x += near.x, y += near.y, xx += near.xx, yy += near.yy, xy += near.xy;
    xxx += near.xxx, yyy += near.yyy, xyy += near.xyy, xxy += near.xxy;
    near = Near();
}

void Accumulator::AddFarPixel(k32s column, k32s row, k32s height)
{
    AddPixel(column, row, height);
}

Ellipse MomentEllipse(const Accumulator& sums, const kPoint3d64f& scale, const kPoint3d64f& offset, bool skew)
{
    const k64f invalid = -DBL_MAX;
    Ellipse e = {invalid, invalid, invalid, invalid, invalid, NAN, NAN};
    const k64f area = scale.x * scale.y;

    if (!(sums.count * area > 0))
        return e;

    const k64f n = (k64f)sums.count;
    const Central m = CentralMoments(sums, scale, skew);
    const k64f phi = std::atan2(2 * m.m11, m.m20 - m.m02) / 2;
    const k64f d = 4 * m.m11 * m.m11 + (m.m20 - m.m02) * (m.m20 - m.m02);

    e.centreX = offset.x + ((k64f)sums.originX + (k64f)sums.x / n) * scale.x;
    e.centreY = offset.y + ((k64f)sums.originY + (k64f)sums.y / n) * scale.y;
    e.minor = e.major = 0;
    if (d >= 0)
    {
        const k64f r = std::sqrt(d), mean = (m.m20 + m.m02) / 2;
        if (mean - r / 2 >= 0)
            e.minor = 4 * std::sqrt(mean - r / 2);
        if (mean + r / 2 >= 0)
            e.major = 4 * std::sqrt(mean + r / 2);
    }
    e.theta = phi * 180 / M_PI;
    if (skew)
    {
        // The minor axis's direction as (-sin, cos): the major's turned a quarter, exactly along y for φ = 0.
        e.skewMajor = Skew(m, std::cos(phi), std::sin(phi));
        e.skewMinor = Skew(m, -std::sin(phi), std::cos(phi));
    }
    return e;
}
} // namespace EllipseMoments
