// Bilinear demosaicing in integer arithmetic. Two-sample means drop the remainder; four-sample means
// add 1 before the shift. The first and last columns have rules of their own.
#include <RoRer/RoBayer.h>
#include <RoRer/RoBayerSites.h>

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

// One row whose even columns are EVEN sites and odd columns ODD sites; the width is even.
template <Site EVEN, Site ODD>
void Row(const k8u* U, const k8u* C, const k8u* D, kSize width, k8u* out)
{
    if (width == 0)
        return;

    Pixel<EVEN, First>(U, C, D, 0, out);

    for (kSize j = 1; j + 2 < width; j += 2)
    {
        Pixel<ODD, Inner>(U, C, D, j, out + 4 * j);
        Pixel<EVEN, Inner>(U, C, D, j + 1, out + 4 * (j + 1));
    }
    Pixel<ODD, Last>(U, C, D, width - 1, out + 4 * (width - 1));
}
} // namespace

void xRoBayer_Bilinear(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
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

        ForRow(layout, y, [&]<Site EVEN, Site ODD>() { Row<EVEN, ODD>(U, C, D, input->width, out); });
    }
}
