// The gradient filters on vectors of 16-bit lanes, written once for any lane width. A lane set L supplies the
// vector type V, its pixel count (PIXELS), the arithmetic (Add, Sub, Times, ShiftRight*, Clamp255), Load (the
// even and odd columns of PIXELS samples) and Store (the colours of both halves as b, g, r words, keeping x).
// Each unit that instantiates these templates defines its lane set in an unnamed namespace, so code built for
// one instruction set is never shared with a unit built for another.
#ifndef RO_RER_RO_BAYER_GRADIENT_LANES_H
#define RO_RER_RO_BAYER_GRADIENT_LANES_H

#include <RoRer/RoBayerSites.h>

namespace RoBayerGradientLanes
{
using RoBayerSites::Site;

// Rows two above (U2) to two below (D2) the pixel's row C.
struct Rows
{
    const k8u* U2;
    const k8u* U1;
    const k8u* C;
    const k8u* D1;
    const k8u* D2;
};

// (Templates take the lane set, not the vector type, whose attributes a template argument would drop.)
template <class L>
struct Halves
{
    typename L::V even, odd;
};

// Colours as 16-bit lanes holding 0..255.
template <class L>
struct Colours
{
    typename L::V blue, green, red;
};

// The samples the filters of one kind of site read.
template <class L>
struct Window
{
    typename L::V own, cL1, cR1, cL2, cR2, u1, d1, u2, d2, diagonals;
};

// Every sum fits in 16 bits (-1530..3570), so wrapping lanes give the exact sum; the arithmetic shift rounds
// down, which clamps a negative sum to 0 just as rounding toward zero would.
template <class L>
inline typename L::V Eighths(typename L::V sum)
{
    return L::Clamp255(L::template ShiftRightSigned<3>(sum));
}

template <class L>
inline typename L::V Half(typename L::V v)
{
    return L::template ShiftRight<1>(v);
}

template <class L>
inline typename L::V MinusThreeHalves(typename L::V v)
{
    return L::Sub(L::Zero(), L::template ShiftRight<1>(L::Times(3, v)));
}

template <class L, Site SITE>
inline Colours<L> SiteColours(const Window<L>& w)
{
    using namespace RoBayerSites;

    if constexpr (SITE == GreenInRedRow || SITE == GreenInBlueRow)
    {
        const auto fiveOwn = L::Times(5, w.own);
        const auto across = Eighths<L>(L::Add(L::Sub(L::Add(fiveOwn, L::Times(4, L::Add(w.cL1, w.cR1))),
                                                     L::Add(L::Add(w.cL2, w.cR2), w.diagonals)),
                                              L::Add(Half<L>(w.u2), Half<L>(w.d2))));
        const auto upDown = Eighths<L>(L::Add(L::Sub(L::Add(fiveOwn, L::Times(4, L::Add(w.u1, w.d1))),
                                                     L::Add(L::Add(w.u2, w.d2), w.diagonals)),
                                              L::Add(Half<L>(w.cL2), Half<L>(w.cR2))));

        if constexpr (SITE == GreenInRedRow)
            return {upDown, w.own, across};
        else
            return {across, w.own, upDown};
    }
    else
    {
        const auto green = Eighths<L>(
            L::Sub(L::Add(L::Times(4, w.own), L::Times(2, L::Add(L::Add(w.cL1, w.cR1), L::Add(w.u1, w.d1)))),
                   L::Add(L::Add(w.cL2, w.cR2), L::Add(w.u2, w.d2))));
        const auto opposite = Eighths<L>(
            L::Add(L::Add(L::Times(6, w.own), L::Times(2, w.diagonals)),
                   L::Add(L::Add(MinusThreeHalves<L>(w.cL2), MinusThreeHalves<L>(w.cR2)),
                          L::Add(MinusThreeHalves<L>(w.u2), MinusThreeHalves<L>(w.d2)))));

        if constexpr (SITE == Red)
            return {opposite, green, w.own};
        else
            return {w.own, green, opposite};
    }
}

// Pixels j .. j + PIXELS - 1 of the inner columns, j even: the even ones are EVEN sites, the others ODD sites;
// the x bytes stay as they were. Reads columns j - 2 .. j + PIXELS + 1.
template <class L, Site EVEN, Site ODD>
inline void Pixels(const Rows& r, kSize j, k8u* out)
{
    using V = typename L::V;
    const Halves<L> c0 = L::Load(r.C + j), cL1 = L::Load(r.C + j - 1), cR1 = L::Load(r.C + j + 1),
                    cL2 = L::Load(r.C + j - 2), cR2 = L::Load(r.C + j + 2);
    const Halves<L> u1 = L::Load(r.U1 + j), u1L = L::Load(r.U1 + j - 1), u1R = L::Load(r.U1 + j + 1);
    const Halves<L> d1 = L::Load(r.D1 + j), d1L = L::Load(r.D1 + j - 1), d1R = L::Load(r.D1 + j + 1);
    const Halves<L> u2 = L::Load(r.U2 + j), d2 = L::Load(r.D2 + j);
    auto diagonals = [](V a, V b, V c, V d) { return L::Add(L::Add(a, b), L::Add(c, d)); };
    const Window<L> even = {c0.even, cL1.even, cR1.even, cL2.even, cR2.even, u1.even, d1.even, u2.even, d2.even,
                            diagonals(u1L.even, u1R.even, d1L.even, d1R.even)};
    const Window<L> odd = {c0.odd, cL1.odd, cR1.odd, cL2.odd, cR2.odd, u1.odd, d1.odd, u2.odd, d2.odd,
                           diagonals(u1L.odd, u1R.odd, d1L.odd, d1R.odd)};

    L::Store(SiteColours<L, EVEN>(even), SiteColours<L, ODD>(odd), out + 4 * j);
}

// Runs Pixels over the inner columns from j (even) while the last pixel of a block still lies before the
// row's last pair; returns the first column not done.
template <class L, Site EVEN, Site ODD>
inline kSize InnerColumns(const Rows& r, kSize j, kSize width, k8u* out)
{
    for (; j + L::PIXELS + 2 <= width; j += L::PIXELS)
        Pixels<L, EVEN, ODD>(r, j, out);

    return j;
}
} // namespace RoBayerGradientLanes

// The inner columns from j thirty-two pixels at a time with 256-bit lanes, for rows whose even columns are
// `even` sites (the odd columns hold the other site of that row); returns the first column not done (j
// itself where the library was built without them). Call it only where the processor runs AVX2.
kSize xRoBayer_GradientWideColumns(const RoBayerGradientLanes::Rows& rows, RoBayerSites::Site even, kSize j,
                                   kSize width, k8u* out);

#endif
