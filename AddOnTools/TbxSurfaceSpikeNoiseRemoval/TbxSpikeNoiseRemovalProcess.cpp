// The spike noise removal tool's frame: the heights smoothed, every point too far above the smoothed surface
// made invalid, the processing time and the three surfaces written. A failed step raises; VProcess catches it,
// what was written stays, and the frame still returns kOK.
#include "TbxSpikeNoiseRemoval.h"

#include <CheckedCall.h>

#include <Basis/Data/kArray2.h>
#include <Basis/Threads/kTimer.h>
#include <TbxHelperLib/ThlData.h>
#include <TbxHelperLib/ThlOutput.h>
#include <TbxVisionLib/Smooth.h>
#include <ZuZazevo/RvSurfaceMsg.h>

#include <algorithm>
#include <limits>

namespace
{
using Holder = Ro::Object<kObject>;

// Takes one surface from the input to three surfaces in the output. Process finds the source's
// item, converts the kernel from millimetres to pixels and the threshold to height counts, and
// hands both to SpikeNoiseFiltering. That copies and smooths the heights and lets SplitSpikes
// derive the filtered and the difference heights in one pass. The settings and output indices come
// from the tool object, so VStart must have run before. Arrays are held by owning holders, which
// release them when a step raises.
const kChar* const process = "TbxSpikeNoiseRemoval_VProcess";
const kChar* const filtering = "TbxSpikeNoiseRemoval_SpikeNoiseFiltering";

constexpr k16s noData = -32768;

// The threshold in counts of the z scale, rounded half away from zero; held within the 32-bit range (a
// difference never leaves -65535 .. 65535, so the bound changes no result).
k32s ThresholdCounts(k64f thresholdMm, k64f scaleZ)
{
    const k64f t = thresholdMm / scaleZ;
    // The cast below cuts towards zero, so adding half a count away from zero first rounds it:
    // -50.6 becomes -51.1 and then -51. An exact zero becomes -0.5 and is cut back to 0.
    const k64f rounded = t > 0 ? t + 0.5 : t - 0.5;

    // The bound must come before the cast, since converting a double outside the 32-bit range is
    // undefined.
    return (k32s)std::clamp(rounded, (k64f)std::numeric_limits<k32s>::min(),
                                  (k64f)std::numeric_limits<k32s>::max());
}

// One pass over the points, without branches so that it vectorises.
void SplitSpikes(const k16s* heights, const k16s* smoothed, kSize count, k32s threshold, k16s* filtered,
                 k16s* difference)
{
    for (kSize k = 0; k < count; ++k)
    {
        // Widened to 32 bits because the difference of two 16-bit heights can reach 65535.
        const k32s h = heights[k];
        const k32s d = h - (k32s)smoothed[k];
        const bool valid = h != noData;

        // A point exactly at the threshold stays. With threshold 50 and smoothed height 100, 150
        // is kept and 151 becomes noData.
        filtered[k] = (valid && d <= threshold) ? (k16s)h : noData;
        // A difference of -40000 is held at -32767, one above noData, so a valid point keeps a
        // valid difference.
        difference[k] = valid ? (k16s)std::clamp(d, -32767, 32767) : noData;
    }
}

bool TimeEnabled(TbxToolCfg config)
{
    // The count is tested first so that measurement 0 is not asked for when there is none.
    return TbxToolCfg_MeasurementCount(config) > 0 && TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, 0));
}

void Process(TbxSpikeNoiseRemovalClass* obj, TbxToolInput input, TbxToolOutput output)
{
    TbxTool tool = (TbxTool)obj;
    TbxInputItem item = TbxToolInput_Find(input, obj->source);
    TbxToolCfg config = TbxTool_Config(tool);
    const k64u start = kTimer_Now();

    if (!item)
        ToolRaise(process, kERROR_NOT_FOUND);

    const kSize rows = TbxSurfaceInput_RowCount(item);
    const kSize columns = TbxSurfaceInput_ColumnCount(item);
    // Only the first row's address is taken, so the filter reads the rows as one unbroken block. A
    // surface without rows gives a null pointer, which the filter accepts when there are no
    // points.
    const k16s* heights = rows > 0 ? TbxSurfaceInput_RangeRowAt(item, 0) : kNULL;
    kPoint3d64f scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
    kPoint3d64f offset = TbxInputItem_Offset(item);
    kSize sx = 0;
    kSize sy = 0;

    ToolCheckCall(process, ThlConvertKernelSizeMmToPixel(obj->smoothX, obj->smoothY, &scale, &sx, &sy));
    kAlloc allocator = TbxTool_MessageAlloc(tool);
    const k32s threshold = ThresholdCounts(obj->heightThresh, scale.z);

    Holder mean;
    Holder difference;
    Holder filtered = TbxSpikeNoiseRemoval_SpikeNoiseFiltering(heights, rows, columns, sx, sy, threshold, mean,
                                                               difference, allocator);

    // Taken here, the time covers the lookup, the conversions and the filter, but not the surface
    // messages. It is written before them, so it stays even if one of them fails.
    if (TimeEnabled(config))
        TbxToolOutput_SetResult(output, 0, (k64f)(kTimer_Now() - start) / 1000.0, TBX_DECISION_VALID);

    RvSurfaceMsg sourceMsg = kNULL;
    Holder intensity;
    ToolCheckCall(process, TbxToolInput_InputDataAt(input, 0, obj->source, &sourceMsg));
    // The holder stays empty when the source has no intensity.
    if (RvSurfaceMsg_HasIntensity(sourceMsg))
        intensity.Reset(ThlArray2FromIntensity(item));

    // The intensity goes with all three surfaces; the difference has no height offset.
    const kPoint3d64f offsetDiff = {offset.x, offset.y, 0};
    // Smoothed and filtered heights are in the source's counts, so they keep its full offset. In
    // the difference the offset cancels: 50 counts at scale 0.01 are 0.5 mm, whatever the offset.
    ToolCheckCall(process, ThlCreateSurfaceAndIntensity(item, output, obj->smoothedIndex, mean.Get(), intensity.Get(),
                                                        &offset, &scale, sourceMsg));
    ToolCheckCall(process, ThlCreateSurfaceAndIntensity(item, output, obj->differenceIndex, difference.Get(),
                                                        intensity.Get(), &offsetDiff, &scale, sourceMsg));
    ToolCheckCall(process, ThlCreateSurfaceAndIntensity(item, output, obj->filteredIndex, filtered.Get(),
                                                        intensity.Get(), &offset, &scale, sourceMsg));
}
} // namespace

Ro::Object<kObject> TbxSpikeNoiseRemoval_SpikeNoiseFiltering(const k16s* heights, kSize rows, kSize columns,
                                                             kSize kernelWidth, kSize kernelLength, k32s threshold,
                                                             Ro::Object<kObject>& mean,
                                                             Ro::Object<kObject>& difference, kAlloc allocator)
{
    const kSize count = rows * columns;
    Holder input;
    Holder filtered;

    // A null pointer is an error only if there are points to read.
    if (count > 0 && !heights)
        ToolRaise(filtering, kERROR_PARAMETER);
    // The smoothing works on an array object, so the raw heights are copied into one first.
    ToolCheckCall(filtering, kArray2_Construct(&input, kTypeOf(k16s), rows, columns, allocator));
    ToolCheckCall(filtering, kMemCopy(kArray2_Data(input.Get()), heights, count * sizeof(k16s)));

    mean = Tvl::SmoothFullArray2<k16s>(input.Get(), kernelWidth, kernelLength, allocator);

    ToolCheckCall(filtering, kArray2_Construct(&filtered, kTypeOf(k16s), rows, columns, allocator));
    // Empties the caller's holder before a new array is constructed into it.
    difference = Holder();
    ToolCheckCall(filtering, kArray2_Construct(&difference, kTypeOf(k16s), rows, columns, allocator));

    // The pass runs over count points in all four buffers, so the smoothed array must have the
    // same rows and columns as the input.
    SplitSpikes(heights, kArray2_DataT(mean.Get(), k16s), count, threshold, kArray2_DataT(filtered.Get(), k16s),
                kArray2_DataT(difference.Get(), k16s));
    return filtered;
}

kStatus TbxSpikeNoiseRemoval_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    ToolCheck::Guarded([&] { Process(kCast(TbxSpikeNoiseRemoval, tool), input, output); });
    return kOK;
}
