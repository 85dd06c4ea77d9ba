// Gradient-corrected linear demosaicing: 5 x 5 filters with weights in eighths. Every weighted term is
// computed on its own in integers (a half weight as the sample halved, rounded down; a weight of -3/2
// as -3 times the sample halved, rounded toward zero), the sum is divided by 8 toward zero and clamped.
#include <RoRer/RoBayer.h>
#include <RoRer/RoBayerSites.h>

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

// One row whose even columns are EVEN sites and odd columns ODD sites; the width is even, at least 4.
template <Site EVEN, Site ODD>
void Row(const Rows& rows, kSize width, k8u* out)
{
    Pixel<EVEN, First>(rows, 0, out);
    Pixel<ODD, First>(rows, 1, out + 4);

    for (kSize j = 2; j + 2 < width; j += 2)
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
} // namespace

void xRoBayer_Gradient(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    const Layout layout = LayoutOf(pattern);

    for (kSize y = 0; y < input->height; ++y)
    {
        const Rows rows = {RowAt(input, y, -2), RowAt(input, y, -1), RowAt(input, y, 0), RowAt(input, y, 1),
                           RowAt(input, y, 2)};
        k8u* out = output->data + y * output->stride;

        ForRow(layout, y, [&]<Site EVEN, Site ODD>() { Row<EVEN, ODD>(rows, input->width, out); });
    }
}
