// Half-size demosaicing: one colour pixel per 2 x 2 cell.
#include <RoRer/RoBayer.h>
#include <RoRer/RoBayerSites.h>

using namespace RoBayerSites;

void xRoBayer_Reduce(const RoBayerPlane* input, k32s pattern, const RoBgrxPlane* output)
{
    const Layout layout = LayoutOf(pattern);
    const kSize blueColumn = layout.redColumn ^ 1;

    for (kSize i = 0; i < output->height; ++i)
    {
        // The cell's row holding red, and its row holding blue; each holds one green.
        const k8u* redRow = input->data + (2 * i + layout.redRow) * input->stride;
        const k8u* blueRow = input->data + (2 * i + (layout.redRow ^ 1)) * input->stride;
        k8u* out = output->data + i * output->stride;

        for (kSize x = 0; x < 2 * output->width; x += 2, out += 4)
        {
            const k32s green = (redRow[x + blueColumn] + blueRow[x + layout.redColumn]) >> 1;

            Store(out, blueRow[x + blueColumn], green, redRow[x + layout.redColumn]);
        }
    }
}
