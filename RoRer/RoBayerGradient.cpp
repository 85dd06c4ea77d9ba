// Gradient-corrected linear demosaicing: 5 x 5 filters with weights in eighths. Every weighted term is
// computed on its own in integers (a half weight as the sample halved, rounded down; a weight of -3/2
// as -3 times the sample halved, rounded toward zero), the sum is divided by 8 toward zero and clamped.
// Where SSE2 is there, the inner columns go sixteen pixels at a time through the same arithmetic on 16-bit
// lanes, so both paths give the same bytes; the per-pixel path does the borders and the rest of the row.
#include <RoRer/RoBayer.h>
#include <RoRer/RoBayerSites.h>
#include <RoRer/RoBayerVector.h>

using namespace RoBayerSites;

namespace
{
// Rows two above (U2) to two below (D2) the pixel's row C.
struct Rows
{
    const k8u* U2;
    const k8u* U1;
    const k8u* C;
    const k8u* D1;
    const k8u* D2;
};

// Columns are handled in pairs. In the first pair the neighbours to the left are reflected about the
// pixel itself, in the last pair those to the right.
enum Column
{
    First,
    Inner,
    Last
};

template <Column COLUMN>
struct Neighbours
{
    kSize l2, l1, r1, r2;

    explicit Neighbours(kSize j)
        : l2(COLUMN == First ? j : j - 2), l1(COLUMN == First ? j + 1 : j - 1), r1(COLUMN == Last ? j - 1 : j + 1),
          r2(COLUMN == Last ? j : j + 2)
    {
    }
};

// The sum divided by 8 toward zero, clamped to 0..255. A negative sum clamps to 0 whichever way it is
// rounded, so the arithmetic shift (rounding down) gives the same result. Every filter's sum lies
// within -1530..3570, so 16 bits hold it exactly; the narrow type lets the vectorizer use 16-bit lanes.
inline k32s Eighths(k16s sum)
{
    const k16s value = (k16s)(sum >> 3);

    return value < 0 ? 0 : (value > 255 ? 255 : value);
}

// Samples are never negative: halving rounds down, and -3/2 of a sample rounds toward zero.
inline k32s Half(k32s sample)
{
    return sample >> 1;
}

inline k32s MinusThreeHalves(k32s sample)
{
    return -((3 * sample) >> 1);
}

template <Site SITE, Column COLUMN>
inline void Pixel(const Rows& r, kSize j, k8u* out)
{
    const Neighbours<COLUMN> n(j);
    const k32s own = r.C[j];
    const k16s diagonals = (k16s)(r.U1[n.l1] + r.U1[n.r1] + r.D1[n.l1] + r.D1[n.r1]);

    if constexpr (SITE == GreenInRedRow || SITE == GreenInBlueRow)
    {
        // The colour whose sites lie left and right of the pixel, and the one above and below it.
        const k32s across = Eighths(5 * own + 4 * (r.C[n.l1] + r.C[n.r1]) - (r.C[n.l2] + r.C[n.r2]) - diagonals +
                                    Half(r.U2[j]) + Half(r.D2[j]));
        const k32s upDown = Eighths(5 * own + 4 * (r.U1[j] + r.D1[j]) - (r.U2[j] + r.D2[j]) - diagonals +
                                    Half(r.C[n.l2]) + Half(r.C[n.r2]));

        if constexpr (SITE == GreenInRedRow)
            StoreKeepingX(out, upDown, own, across);
        else
            StoreKeepingX(out, across, own, upDown);
    }
    else
    {
        const k32s green = Eighths(4 * own + 2 * (r.C[n.l1] + r.C[n.r1] + r.U1[j] + r.D1[j]) -
                                   (r.C[n.l2] + r.C[n.r2] + r.U2[j] + r.D2[j]));
        const k32s opposite = Eighths(6 * own + 2 * diagonals + MinusThreeHalves(r.C[n.l2]) +
                                      MinusThreeHalves(r.C[n.r2]) + MinusThreeHalves(r.U2[j]) +
                                      MinusThreeHalves(r.D2[j]));

        if constexpr (SITE == Red)
            StoreKeepingX(out, opposite, green, own);
        else
            StoreKeepingX(out, own, green, opposite);
    }
}

#if defined(__SSE2__)
using namespace RoBayerVector;

// The samples the filters of eight pixels of one kind of site read, as 16-bit lanes.
struct Window
{
    __m128i own, cL1, cR1, cL2, cR2, u1, d1, u2, d2, diagonals;
};

// Every sum fits in 16 bits, so wrapping lanes give the exact sum; then the shift and the clamp of Eighths.
inline __m128i EighthsLanes(__m128i sum)
{
    const __m128i value = _mm_srai_epi16(sum, 3);

    return _mm_min_epi16(_mm_max_epi16(value, _mm_setzero_si128()), _mm_set1_epi16(255));
}

inline __m128i Times(int factor, __m128i v)
{
    return _mm_mullo_epi16(v, _mm_set1_epi16((short)factor));
}

inline __m128i HalfLanes(__m128i v)
{
    return _mm_srli_epi16(v, 1);
}

inline __m128i MinusThreeHalvesLanes(__m128i v)
{
    return _mm_sub_epi16(_mm_setzero_si128(), _mm_srli_epi16(Times(3, v), 1));
}

template <Site SITE>
inline Colours SiteColours(const Window& w)
{
    if constexpr (SITE == GreenInRedRow || SITE == GreenInBlueRow)
    {
        const __m128i fiveOwn = Times(5, w.own);
        const __m128i across = EighthsLanes(_mm_add_epi16(
            _mm_sub_epi16(_mm_add_epi16(fiveOwn, Times(4, _mm_add_epi16(w.cL1, w.cR1))),
                          _mm_add_epi16(_mm_add_epi16(w.cL2, w.cR2), w.diagonals)),
            _mm_add_epi16(HalfLanes(w.u2), HalfLanes(w.d2))));
        const __m128i upDown = EighthsLanes(_mm_add_epi16(
            _mm_sub_epi16(_mm_add_epi16(fiveOwn, Times(4, _mm_add_epi16(w.u1, w.d1))),
                          _mm_add_epi16(_mm_add_epi16(w.u2, w.d2), w.diagonals)),
            _mm_add_epi16(HalfLanes(w.cL2), HalfLanes(w.cR2))));

        if constexpr (SITE == GreenInRedRow)
            return {upDown, w.own, across};
        else
            return {across, w.own, upDown};
    }
    else
    {
        const __m128i green = EighthsLanes(_mm_sub_epi16(
            _mm_add_epi16(Times(4, w.own),
                          Times(2, _mm_add_epi16(_mm_add_epi16(w.cL1, w.cR1), _mm_add_epi16(w.u1, w.d1)))),
            _mm_add_epi16(_mm_add_epi16(w.cL2, w.cR2), _mm_add_epi16(w.u2, w.d2))));
        const __m128i opposite = EighthsLanes(_mm_add_epi16(
            _mm_add_epi16(Times(6, w.own), Times(2, w.diagonals)),
            _mm_add_epi16(_mm_add_epi16(MinusThreeHalvesLanes(w.cL2), MinusThreeHalvesLanes(w.cR2)),
                          _mm_add_epi16(MinusThreeHalvesLanes(w.u2), MinusThreeHalvesLanes(w.d2)))));

        if constexpr (SITE == Red)
            return {opposite, green, w.own};
        else
            return {w.own, green, opposite};
    }
}

// Pixels j .. j + 15 of the inner columns, j even: the even ones are EVEN sites, the others ODD sites; the x
// bytes stay as they were.
template <Site EVEN, Site ODD>
inline void SixteenPixels(const Rows& r, kSize j, k8u* out)
{
    const Halves c0 = Load16(r.C + j), cL1 = Load16(r.C + j - 1), cR1 = Load16(r.C + j + 1),
                 cL2 = Load16(r.C + j - 2), cR2 = Load16(r.C + j + 2);
    const Halves u1 = Load16(r.U1 + j), u1L = Load16(r.U1 + j - 1), u1R = Load16(r.U1 + j + 1);
    const Halves d1 = Load16(r.D1 + j), d1L = Load16(r.D1 + j - 1), d1R = Load16(r.D1 + j + 1);
    const Halves u2 = Load16(r.U2 + j), d2 = Load16(r.D2 + j);
    auto diagonals = [](__m128i a, __m128i b, __m128i c, __m128i d) {
        return _mm_add_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, d));
    };
    const Window even = {c0.even, cL1.even, cR1.even, cL2.even, cR2.even, u1.even, d1.even, u2.even, d2.even,
                         diagonals(u1L.even, u1R.even, d1L.even, d1R.even)};
    const Window odd = {c0.odd, cL1.odd, cR1.odd, cL2.odd, cR2.odd, u1.odd, d1.odd, u2.odd, d2.odd,
                        diagonals(u1L.odd, u1R.odd, d1L.odd, d1R.odd)};

    Store16<true>(SiteColours<EVEN>(even), SiteColours<ODD>(odd), out + 4 * j);
}
#endif

// One row whose even columns are EVEN sites and odd columns ODD sites; the width is even, at least 4. With
// VECTOR, the inner columns from 4 (a 16-byte boundary of the output) go sixteen at a time where the machine
// allows it.
template <Site EVEN, Site ODD, bool VECTOR>
void Row(const Rows& rows, kSize width, k8u* out)
{
    Pixel<EVEN, First>(rows, 0, out);
    Pixel<ODD, First>(rows, 1, out + 4);

    kSize j = 2;
#if defined(__SSE2__)
    // Pixel j + 15 reads column j + 17 and must lie before the last pair.
    if constexpr (VECTOR)
    {
        if (width >= 4 + 18)
        {
            Pixel<EVEN, Inner>(rows, 2, out + 8);
            Pixel<ODD, Inner>(rows, 3, out + 12);
            for (j = 4; j + 18 <= width; j += 16)
                SixteenPixels<EVEN, ODD>(rows, j, out);
        }
    }
#endif
    for (; j + 2 < width; j += 2)
    {
        Pixel<EVEN, Inner>(rows, j, out + 4 * j);
        Pixel<ODD, Inner>(rows, j + 1, out + 4 * (j + 1));
    }
    Pixel<EVEN, Last>(rows, width - 2, out + 4 * (width - 2));
    Pixel<ODD, Last>(rows, width - 1, out + 4 * (width - 1));
}

// Row y + offset: one row beyond an edge is mirrored, two rows beyond it is the pixel's own row.
const k8u* RowAt(const RoBayerPlane* input, kSize y, k32s offset)
{
    const k64s height = (k64s)input->height;
    k64s row = (k64s)y + offset;

    if (row == -1)
        row = 1;
    else if (row == height)
        row = height - 2;
    else if (row < -1 || row > height)
        row = (k64s)y;

    return input->data + (kSize)row * input->stride;
}

template <bool VECTOR>
void Gradient(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    const Layout layout = LayoutOf(pattern);

    for (kSize y = 0; y < input->height; ++y)
    {
        const Rows rows = {RowAt(input, y, -2), RowAt(input, y, -1), RowAt(input, y, 0), RowAt(input, y, 1),
                           RowAt(input, y, 2)};
        k8u* out = output->data + y * output->stride;

        ForRow(layout, y, [&]<Site EVEN, Site ODD>() { Row<EVEN, ODD, VECTOR>(rows, input->width, out); });
    }
}
} // namespace

void xRoBayer_Gradient(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    Gradient<true>(input, pattern, output);
}

void xRoBayer_GradientPerPixel(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    Gradient<false>(input, pattern, output);
}
