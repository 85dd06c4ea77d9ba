// Bilinear demosaicing in integer arithmetic. Two-sample means drop the remainder; four-sample means
// add 1 before the shift. The first and last columns have rules of their own. Where SSE2 is there, the
// interior of each row goes eight pixels at a time through the same arithmetic on 16-bit lanes, so both
// paths give the same bytes; the per-pixel path does the borders and the rest of the row.
#include <RoRer/RoBayer.h>
#include <RoRer/RoBayerSites.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Eight samples from p, widened to 16-bit lanes.
inline __m128i Load8(const k8u* p)
{
    return _mm_unpacklo_epi8(_mm_loadl_epi64((const __m128i*)p), _mm_setzero_si128());
}

// The blue, green and red of the eight lanes, each lane taken as a SITE.
struct Lanes
{
    __m128i blue, green, red;
};

template <Site SITE>
inline Lanes SiteLanes(const k8u* U, const k8u* C, const k8u* D, kSize j)
{
    const __m128i one = _mm_set1_epi16(1);
    const __m128i own = Load8(C + j);

    if constexpr (SITE == GreenInRedRow || SITE == GreenInBlueRow)
    {
        const __m128i across = _mm_srli_epi16(_mm_add_epi16(Load8(C + j - 1), Load8(C + j + 1)), 1);
        const __m128i upDown = _mm_srli_epi16(_mm_add_epi16(Load8(U + j), Load8(D + j)), 1);

        if constexpr (SITE == GreenInRedRow)
            return {upDown, own, across};
        else
            return {across, own, upDown};
    }
    else
    {
        const __m128i green = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(Load8(C + j - 1), Load8(C + j + 1)),
                          _mm_add_epi16(_mm_add_epi16(Load8(U + j), Load8(D + j)), one)),
            2);
        const __m128i diagonal = _mm_srli_epi16(
            _mm_add_epi16(_mm_add_epi16(Load8(U + j - 1), Load8(U + j + 1)),
                          _mm_add_epi16(_mm_add_epi16(Load8(D + j - 1), Load8(D + j + 1)), one)),
            2);

        if constexpr (SITE == Red)
            return {diagonal, green, own};
        else
            return {own, green, diagonal};
    }
}

// Lanes of even mask from a, the others from b.
inline __m128i Pick(__m128i mask, __m128i a, __m128i b)
{
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Pixels j .. j + 7 of the inner columns: lanes 0, 2, 4, 6 are FIRST sites, the others SECOND sites.
template <Site FIRST, Site SECOND>
inline void EightPixels(const k8u* U, const k8u* C, const k8u* D, kSize j, k8u* out)
{
    const __m128i firstLanes = _mm_set1_epi32(0x0000FFFF);
    const Lanes first = SiteLanes<FIRST>(U, C, D, j), second = SiteLanes<SECOND>(U, C, D, j);
    const __m128i blue = Pick(firstLanes, first.blue, second.blue);
    const __m128i green = Pick(firstLanes, first.green, second.green);
    const __m128i red = Pick(firstLanes, first.red, second.red);

    // Every lane holds a value below 256: b | g << 8 and r | 0 << 8 interleave into b g r 0 words.
    const __m128i blueGreen = _mm_or_si128(blue, _mm_slli_epi16(green, 8));
    _mm_storeu_si128((__m128i*)(out + 4 * j), _mm_unpacklo_epi16(blueGreen, red));
    _mm_storeu_si128((__m128i*)(out + 4 * j + 16), _mm_unpackhi_epi16(blueGreen, red));
}
#endif

// One row whose even columns are EVEN sites and odd columns ODD sites; the width is even. With VECTOR,
// the inner columns go eight at a time from column 1 where the machine allows it.
template <Site EVEN, Site ODD, bool VECTOR>
void Row(const k8u* U, const k8u* C, const k8u* D, kSize width, k8u* out)
{
    if (width == 0)
        return;

    Pixel<EVEN, First>(U, C, D, 0, out);

    kSize j = 1;
#if defined(__SSE2__)
    // Pixel j + 7 reads column j + 8 and must lie before the last column.
    if constexpr (VECTOR)
    {
        for (; j + 9 <= width; j += 8)
            EightPixels<ODD, EVEN>(U, C, D, j, out);
    }
#endif
    for (; j + 2 < width; j += 2)
    {
        Pixel<ODD, Inner>(U, C, D, j, out + 4 * j);
        Pixel<EVEN, Inner>(U, C, D, j + 1, out + 4 * (j + 1));
    }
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
