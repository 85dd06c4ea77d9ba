// Sixteen pixels at a time for the demosaicing computations, where SSE2 is there: samples are loaded
// sixteen at once and split into their even and their odd columns as 16-bit lanes, so that each half holds
// one kind of site and goes through that site's arithmetic alone; the colours of both halves are then
// interleaved back into b, g, r, x words.
#ifndef RO_RER_RO_BAYER_VECTOR_H
#define RO_RER_RO_BAYER_VECTOR_H

#include <Basis/BasisDef.h>

#if defined(__SSE2__)
#include <emmintrin.h>

namespace RoBayerVector
{
// Samples p[0], p[2] .. p[14] (even) and p[1], p[3] .. p[15] (odd), as 16-bit lanes.
struct Halves
{
    __m128i even, odd;
};

inline Halves Load16(const k8u* p)
{
    const __m128i v = _mm_loadu_si128((const __m128i*)p);

    return {_mm_and_si128(v, _mm_set1_epi16(0xFF)), _mm_srli_epi16(v, 8)};
}

// The colours of eight pixels as 16-bit lanes holding 0..255.
struct Colours
{
    __m128i blue, green, red;
};

// Writes sixteen pixels at out, the even columns' colours and the odd columns', as b, g, r, x words; with
// KEEP_X the x bytes stay as they were, else they are 0.
template <bool KEEP_X>
inline void Store16(const Colours& even, const Colours& odd, k8u* out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i blue = _mm_or_si128(even.blue, _mm_slli_epi16(odd.blue, 8));
    const __m128i green = _mm_or_si128(even.green, _mm_slli_epi16(odd.green, 8));
    const __m128i red = _mm_or_si128(even.red, _mm_slli_epi16(odd.red, 8));
    const __m128i blueGreenLow = _mm_unpacklo_epi8(blue, green), blueGreenHigh = _mm_unpackhi_epi8(blue, green);
    const __m128i redLow = _mm_unpacklo_epi8(red, zero), redHigh = _mm_unpackhi_epi8(red, zero);
    const __m128i words[4] = {_mm_unpacklo_epi16(blueGreenLow, redLow), _mm_unpackhi_epi16(blueGreenLow, redLow),
                              _mm_unpacklo_epi16(blueGreenHigh, redHigh), _mm_unpackhi_epi16(blueGreenHigh, redHigh)};

    for (int i = 0; i < 4; ++i)
    {
        __m128i* block = (__m128i*)(out + 16 * i);
        __m128i word = words[i];

        if constexpr (KEEP_X)
            word = _mm_or_si128(word, _mm_and_si128(_mm_loadu_si128(block), _mm_set1_epi32((int)0xFF000000u)));
        _mm_storeu_si128(block, word);
    }
}
} // namespace RoBayerVector
#endif

#endif
