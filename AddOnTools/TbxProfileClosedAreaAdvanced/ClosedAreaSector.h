// What the Sector method's frame, graphic and chart share: the raw inputs of a frame and the perimeter that
// the closed-area algorithm returned.
#ifndef CLOSED_AREA_SECTOR_H
#define CLOSED_AREA_SECTOR_H

#include <Tbx/TbxApi.h>

// The raw ranges of the selected input and, for a pair, of the second selected input (none: null and 0),
// with the selected input's scale and offset, which both inputs are converted with.
struct ClosedAreaRawInputs
{
    const kPoint16s* ranges = kNULL;
    kSize count = 0;
    const kPoint16s* ranges2 = kNULL;
    kSize count2 = 0;
    kPoint3d64f scale{};
    kPoint3d64f offset{};
};

ClosedAreaRawInputs TbxProfileClosedArea_RawInputs(TbxToolInput input);

// The perimeter in angular order and the ascending positions at which it is interrupted.
struct ClosedAreaPerimeter
{
    const kPoint64f* points = kNULL;
    kSize count = 0;
    const k32s* gapIndexes = kNULL;
    kSize gapCount = 0;

    // Calls stretch(begin, end) for each stretch between gap indexes: the points from the start (0, then each
    // gap index) up to but not including the next gap index, then the remaining points when more than one is
    // left. Nothing with fewer than 2 points. Stops at the first failing stretch and returns its status.
    template <class Stretch>
    kStatus ForEachStretch(Stretch stretch) const
    {
        if (count < 2)
            return kOK;
        kSize start = 0;
        for (kSize i = 0; i < gapCount; ++i)
        {
            const kSize g = (kSize)gapIndexes[i];
            kCheck(stretch(start, g));
            start = g;
        }
        return (count - start > 1) ? stretch(start, count) : kOK;
    }
};

// The Sector graphic of the measurement: the perimeter in stretches and the centre, when valid.
kStatus TbxProfileClosedArea_RenderSector(TbxTool tool, TbxToolOutput output, kSize index,
                                          const ClosedAreaPerimeter& perimeter, const kPoint3d64f& centre);

// The chart of the raw data as the diagnostic at that index, in a Cadence message the output takes over.
// gapPoints: the two ends of a gap above the maximum (x invalid: none); region: the measurement region, drawn
// when useRegion is on, else the data rectangle is drawn; the world is the data rectangle.
kStatus TbxProfileClosedArea_OutputDiagnostic(TbxToolInput input, TbxToolOutput output, kSize diagnosticIndex,
                                              kBool useRegion, const TbxProfileRegion64f& region,
                                              const kPoint3d64f& centre, const kPoint3d64f gapPoints[2],
                                              const ClosedAreaPerimeter& perimeter, const TbxRegion3d64f& dataRegion,
                                              kAlloc alloc);

#endif
