// The gradient filters' inner columns with 256-bit lanes. This unit alone is built for processors with AVX2;
// everything it defines has internal linkage, and the rest of the library calls it only after asking the
// processor (xRoBayer_HasWideLanes), so the library still runs on any x86-64 processor.
#include <RoRer/RoBayerGradientLanes.h>

#if defined(__AVX2__)
#include <immintrin.h>

using namespace RoBayerSites;
using namespace RoBayerGradientLanes;

namespace
{
struct WideLanes
{
    using V = __m256i;
    static constexpr kSize PIXELS = 32;

    static V Zero() { return _mm256_setzero_si256(); }
    static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V Times(int factor, V v) { return _mm256_mullo_epi16(v, _mm256_set1_epi16((short)factor)); }
    template <int BITS>
    static V ShiftRight(V v)
    {
        return _mm256_srli_epi16(v, BITS);
    }
    template <int BITS>
    static V ShiftRightSigned(V v)
    {
        return _mm256_srai_epi16(v, BITS);
    }
    static V Clamp255(V v) { return _mm256_min_epi16(_mm256_max_epi16(v, Zero()), _mm256_set1_epi16(255)); }

    // Samples p[0], p[2] .. p[30] and p[1], p[3] .. p[31]; lanes 0-7 of each hold the first sixteen samples'.
    static Halves<WideLanes> Load(const k8u* p)
    {
        const V v = _mm256_loadu_si256((const V*)p);

        return {_mm256_and_si256(v, _mm256_set1_epi16(0xFF)), _mm256_srli_epi16(v, 8)};
    }

    // Interleaving works within each 128-bit half, so the words come out as pixels 0-3 | 16-19, 4-7 | 20-23,
    // 8-11 | 24-27 and 12-15 | 28-31, and the halves are put back in order before they are written.
    static void Store(const Colours<WideLanes>& even, const Colours<WideLanes>& odd, k8u* out)
    {
        const V zero = Zero();
        const V blue = _mm256_or_si256(even.blue, _mm256_slli_epi16(odd.blue, 8));
        const V green = _mm256_or_si256(even.green, _mm256_slli_epi16(odd.green, 8));
        const V red = _mm256_or_si256(even.red, _mm256_slli_epi16(odd.red, 8));
        const V blueGreenLow = _mm256_unpacklo_epi8(blue, green), blueGreenHigh = _mm256_unpackhi_epi8(blue, green);
        const V redLow = _mm256_unpacklo_epi8(red, zero), redHigh = _mm256_unpackhi_epi8(red, zero);
        const V w0 = _mm256_unpacklo_epi16(blueGreenLow, redLow), w1 = _mm256_unpackhi_epi16(blueGreenLow, redLow);
        const V w2 = _mm256_unpacklo_epi16(blueGreenHigh, redHigh), w3 = _mm256_unpackhi_epi16(blueGreenHigh, redHigh);
        const V words[4] = {_mm256_permute2x128_si256(w0, w1, 0x20), _mm256_permute2x128_si256(w2, w3, 0x20),
                            _mm256_permute2x128_si256(w0, w1, 0x31), _mm256_permute2x128_si256(w2, w3, 0x31)};
        const V x = _mm256_set1_epi32((int)0xFF000000u);

        for (int i = 0; i < 4; ++i)
        {
            V* block = (V*)(out + 32 * i);

            _mm256_storeu_si256(block, _mm256_or_si256(words[i], _mm256_and_si256(_mm256_loadu_si256(block), x)));
        }
    }
};

template <Site EVEN, Site ODD>
kSize Columns(const Rows& rows, kSize j, kSize width, k8u* out)
{
    return InnerColumns<WideLanes, EVEN, ODD>(rows, j, width, out);
}
} // namespace

kSize xRoBayer_GradientWideColumns(const Rows& rows, Site even, kSize j, kSize width, k8u* out)
{
    switch (even)
    {
    case Red: return Columns<Red, GreenInRedRow>(rows, j, width, out);
    case GreenInRedRow: return Columns<GreenInRedRow, Red>(rows, j, width, out);
    case GreenInBlueRow: return Columns<GreenInBlueRow, Blue>(rows, j, width, out);
    default: return Columns<Blue, GreenInBlueRow>(rows, j, width, out);
    }
}
#else
kSize xRoBayer_GradientWideColumns(const RoBayerGradientLanes::Rows&, RoBayerSites::Site, kSize j, kSize, k8u*)
{
    return j;
}
#endif
