// Gradient-corrected linear demosaicing: 5 x 5 filters with weights in eighths. Every weighted term is
// computed on its own in integers (a half weight as the sample halved, rounded down; a weight of -3/2
// as -3 times the sample halved, rounded toward zero), the sum is divided by 8 toward zero and clamped.
// Where SSE2 is there, the inner columns go sixteen pixels at a time through the same arithmetic on 16-bit
// lanes (RoBayerGradientLanes.h), and thirty-two at a time where the processor has AVX2, so every path gives
// the same bytes; the per-pixel path does the borders and the rest of the row.
#include <RoRer/RoBayer.h>
#include <RoRer/RoBayerSites.h>
#include <RoRer/RoBayerGradientLanes.h>
#include <RoRer/RoBayerVector.h>

using namespace RoBayerSites;
using namespace RoBayerGradientLanes;

namespace
{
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
// Eight pixels of a kind of site per 128-bit vector, sixteen pixels a block.
struct NarrowLanes
{
    using V = __m128i;
    static constexpr kSize PIXELS = 16;

    static V Zero() { return _mm_setzero_si128(); }
    static V Add(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub(V a, V b) { return _mm_sub_epi16(a, b); }
    static V Times(int factor, V v) { return _mm_mullo_epi16(v, _mm_set1_epi16((short)factor)); }
    template <int BITS>
    static V ShiftRight(V v)
    {
        return _mm_srli_epi16(v, BITS);
    }
    template <int BITS>
    static V ShiftRightSigned(V v)
    {
        return _mm_srai_epi16(v, BITS);
    }
    static V Clamp255(V v) { return _mm_min_epi16(_mm_max_epi16(v, Zero()), _mm_set1_epi16(255)); }

    static Halves<NarrowLanes> Load(const k8u* p)
    {
        const RoBayerVector::Halves h = RoBayerVector::Load16(p);

        return {h.even, h.odd};
    }

    static void Store(const Colours<NarrowLanes>& even, const Colours<NarrowLanes>& odd, k8u* out)
    {
        RoBayerVector::Store16<true>({even.blue, even.green, even.red}, {odd.blue, odd.green, odd.red}, out);
    }
};
#endif

// Which vectors the inner columns use: none, 128-bit ones, or 256-bit ones before the 128-bit ones.
enum Lanes
{
    NoLanes,
    NarrowOnly,
    WideAndNarrow
};

// One row whose even columns are EVEN sites and odd columns ODD sites; the width is even, at least 4. With
// LANES, the inner columns from 4 (a 16-byte boundary of the output) go in vector blocks where the machine
// allows it.
template <Site EVEN, Site ODD, Lanes LANES>
void Row(const Rows& rows, kSize width, k8u* out)
{
    Pixel<EVEN, First>(rows, 0, out);
    Pixel<ODD, First>(rows, 1, out + 4);

    kSize j = 2;
#if defined(__SSE2__)
    // The last pixel of a block reads two columns beyond it and must lie before the last pair.
    if constexpr (LANES != NoLanes)
    {
        if (width >= 4 + NarrowLanes::PIXELS + 2)
        {
            Pixel<EVEN, Inner>(rows, 2, out + 8);
            Pixel<ODD, Inner>(rows, 3, out + 12);
            j = 4;
            if constexpr (LANES == WideAndNarrow)
                j = xRoBayer_GradientWideColumns(rows, EVEN, j, width, out);
            j = InnerColumns<NarrowLanes, EVEN, ODD>(rows, j, width, out);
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

template <Lanes LANES>
void Gradient(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    const Layout layout = LayoutOf(pattern);

    for (kSize y = 0; y < input->height; ++y)
    {
        const Rows rows = {RowAt(input, y, -2), RowAt(input, y, -1), RowAt(input, y, 0), RowAt(input, y, 1),
                           RowAt(input, y, 2)};
        k8u* out = output->data + y * output->stride;

        ForRow(layout, y, [&]<Site EVEN, Site ODD>() { Row<EVEN, ODD, LANES>(rows, input->width, out); });
    }
}

// True where the processor runs AVX2 and the system keeps its 256-bit registers (the check covers both).
bool HasWideLanes()
{
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    static const bool has = __builtin_cpu_supports("avx2");

    return has;
#else
    return false;
#endif
}
} // namespace

void xRoBayer_Gradient(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    if (HasWideLanes())
        Gradient<WideAndNarrow>(input, pattern, output);
    else
        Gradient<NarrowOnly>(input, pattern, output);
}

void xRoBayer_GradientNarrow(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    Gradient<NarrowOnly>(input, pattern, output);
}

void xRoBayer_GradientPerPixel(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    Gradient<NoLanes>(input, pattern, output);
}
