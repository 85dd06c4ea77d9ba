// Bilinear demosaicing in integer arithmetic. Two-sample means drop the remainder; four-sample means
// add 1 before the shift. The first and last columns have rules of their own. Where SSE2 is there, the
// inner columns go sixteen pixels at a time through the same arithmetic on 16-bit lanes, so both paths
// give the same bytes; the per-pixel path does the borders and the rest of the row.
#include <RoRer/RoBayer.h>
#include <RoRer/RoBayerSites.h>
#include <RoRer/RoBayerVector.h>

using namespace RoBayerSites;

namespace
{
enum Column
{
    First,
    Inner,
    Last
};

// Pixel j of the row C, with U the row above and D the row below.
template <Site SITE, Column COLUMN>
inline void Pixel(const k8u* U, const k8u* C, const k8u* D, kSize j, k8u* out)
{
    if constexpr (SITE == GreenInRedRow || SITE == GreenInBlueRow)
    {
        // The colour left and right of the site, and the colour above and below it.
        const k32s across = (COLUMN == First)  ? C[j + 1]
                            : (COLUMN == Last) ? C[j - 1]
                                               : (C[j - 1] + C[j + 1]) >> 1;
        const k32s upDown = (U[j] + D[j]) >> 1;

        if constexpr (SITE == GreenInRedRow)
            Store(out, upDown, C[j], across);
        else
            Store(out, across, C[j], upDown);
    }
    else
    {
        // Green from the four direct neighbours, the other of red and blue from the diagonals.
        const k32s green = (COLUMN == First)  ? (U[j] + D[j]) >> 1
                           : (COLUMN == Last) ? (2 * C[j - 1] + U[j] + D[j] + 1) >> 2
                                              : (C[j - 1] + C[j + 1] + U[j] + D[j] + 1) >> 2;
        const k32s diagonal = (COLUMN == First)  ? (U[j + 1] + D[j + 1]) >> 1
                              : (COLUMN == Last) ? (U[j - 1] + D[j - 1]) >> 1
                                                 : (U[j - 1] + U[j + 1] + D[j - 1] + D[j + 1] + 1) >> 2;

        if constexpr (SITE == Red)
            Store(out, diagonal, green, C[j]);
        else
            Store(out, C[j], green, diagonal);
    }
}

// Inner pixel j of a row whose even columns are EVEN sites and odd columns ODD sites.
template <Site EVEN, Site ODD>
inline void InnerPixel(const k8u* U, const k8u* C, const k8u* D, kSize j, k8u* out)
{
    if (j & 1)
        Pixel<ODD, Inner>(U, C, D, j, out + 4 * j);
    else
        Pixel<EVEN, Inner>(U, C, D, j, out + 4 * j);
}

#if defined(__SSE2__)
using namespace RoBayerVector;

// The samples around eight pixels of one kind of site, as 16-bit lanes.
struct Around
{
    __m128i own, left, right, up, down, upLeft, upRight, downLeft, downRight;
};

template <Site SITE>
inline Colours SiteColours(const Around& a)
{
    const __m128i one = _mm_set1_epi16(1);

    if constexpr (SITE == GreenInRedRow || SITE == GreenInBlueRow)
    {
        const __m128i across = _mm_srli_epi16(_mm_add_epi16(a.left, a.right), 1);
        const __m128i upDown = _mm_srli_epi16(_mm_add_epi16(a.up, a.down), 1);

        if constexpr (SITE == GreenInRedRow)
            return {upDown, a.own, across};
        else
            return {across, a.own, upDown};
    }
    else
    {
        const __m128i green = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(a.left, a.right), _mm_add_epi16(_mm_add_epi16(a.up, a.down), one)), 2);
        const __m128i diagonal = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(a.upLeft, a.upRight),
                                                              _mm_add_epi16(_mm_add_epi16(a.downLeft, a.downRight), one)),
                                                2);

        if constexpr (SITE == Red)
            return {diagonal, green, a.own};
        else
            return {a.own, green, diagonal};
    }
}

// Pixels j .. j + 15 of the inner columns, j even: the even ones are EVEN sites, the others ODD sites.
template <Site EVEN, Site ODD>
inline void SixteenPixels(const k8u* U, const k8u* C, const k8u* D, kSize j, k8u* out)
{
    const Halves c0 = Load16(C + j), cL = Load16(C + j - 1), cR = Load16(C + j + 1);
    const Halves u0 = Load16(U + j), uL = Load16(U + j - 1), uR = Load16(U + j + 1);
    const Halves d0 = Load16(D + j), dL = Load16(D + j - 1), dR = Load16(D + j + 1);
    const Around even = {c0.even, cL.even, cR.even, u0.even, d0.even, uL.even, uR.even, dL.even, dR.even};
    const Around odd = {c0.odd, cL.odd, cR.odd, u0.odd, d0.odd, uL.odd, uR.odd, dL.odd, dR.odd};

    Store16<false>(SiteColours<EVEN>(even), SiteColours<ODD>(odd), out + 4 * j);
}
#endif

// One row whose even columns are EVEN sites and odd columns ODD sites; the width is even. With VECTOR,
// the inner columns from 4 (a 16-byte boundary of the output) go sixteen at a time where the machine allows it.
template <Site EVEN, Site ODD, bool VECTOR>
void Row(const k8u* U, const k8u* C, const k8u* D, kSize width, k8u* out)
{
    if (width == 0)
        return;

    Pixel<EVEN, First>(U, C, D, 0, out);

    kSize j = 1;
#if defined(__SSE2__)
    if constexpr (VECTOR)
    {
        for (; j < 4 && j + 1 < width; ++j)
            InnerPixel<EVEN, ODD>(U, C, D, j, out);
        // Pixel j + 15 reads column j + 16 and must lie before the last column.
        for (; j + 17 <= width; j += 16)
            SixteenPixels<EVEN, ODD>(U, C, D, j, out);
    }
#endif
    for (; j + 1 < width; ++j)
        InnerPixel<EVEN, ODD>(U, C, D, j, out);
    Pixel<ODD, Last>(U, C, D, width - 1, out + 4 * (width - 1));
}

template <bool VECTOR>
void Bilinear(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    const Layout layout = LayoutOf(pattern);
    const kSize height = input->height;

    for (kSize y = 0; y < height; ++y)
    {
        // The missing row beyond either edge is the mirrored one.
        const k8u* C = input->data + y * input->stride;
        const k8u* U = input->data + ((y == 0) ? 1 : y - 1) * input->stride;
        const k8u* D = input->data + ((y == height - 1) ? height - 2 : y + 1) * input->stride;
        k8u* out = output->data + y * output->stride;

        ForRow(layout, y, [&]<Site EVEN, Site ODD>() { Row<EVEN, ODD, VECTOR>(U, C, D, input->width, out); });
    }
}
} // namespace

void xRoBayer_Bilinear(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    Bilinear<true>(input, pattern, output);
}

void xRoBayer_BilinearPerPixel(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    Bilinear<false>(input, pattern, output);
}
