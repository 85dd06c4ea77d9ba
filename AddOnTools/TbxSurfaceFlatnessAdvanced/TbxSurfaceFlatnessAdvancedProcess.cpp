// The flatness tool's frame: graphics and per-frame lists, the result arrays, the layout of the region mode,
// the flatness of every region or cell, the outputs, and the clean-up on every path.
#include "FlatnessFrame.h"
#include "FlatnessNames.h"

#include <Basis/Data/kArrayList.h>

#include <algorithm>
#include <iterator>

using namespace Flatness;

namespace
{
// Runs the tool on one frame. MeasureFrame takes the steps in order and stops at the first that
// fails, and TbxSurfaceFlatnessAdvanced_VProcess then calls CleanUpFrame whatever the outcome, so
// no step releases anything itself. The steps share their state through obj: graphics, point lists
// and result arrays live there for one frame, and a pointer set back to kNULL marks what has been
// released or given to the output.
kArrayList* FrameLists(TbxSurfaceFlatnessAdvancedClass* obj, kSize i)
{
    kArrayList* lists[] = {&obj->gridNodes, &obj->gridCellOrigins, &obj->placedGridNodes, &obj->arrayCorners,
                           &obj->placedArrayCorners};
    // The kNULL past the last entry ends the loops in ConstructFrameObjects and CleanUpFrame, so a
    // list added to the table is both constructed and destroyed.
    return i < std::size(lists) ? lists[i] : kNULL;
}

kStatus ConstructFrameObjects(TbxSurfaceFlatnessAdvancedClass* obj)
{
    kAlloc alloc = TbxTool_MessageAlloc((TbxTool)obj);

    for (kSize i = 0; i < obj->measurementCount; ++i)
        kCheck(TbxGraphic_Construct(&obj->graphics[i], alloc));
    for (kSize i = 0; FrameLists(obj, i); ++i)
        kCheck(kArrayList_Construct(FrameLists(obj, i), kTypeOf(kPoint3d64f), 0, alloc));
    return kOK;
}

// The region results of the frame, one entry per region or cell (at least N), all without a result.
kStatus AllocateResults(TbxSurfaceFlatnessAdvancedClass* obj)
{
    const kSize N = TbxSurfaceFlatnessAdvanced_MaxRegionCount();
    // The cell counts are read here, before BuildLayout runs. With N = 16, a grid of 6 cells gets
    // 16 entries and one of 200 cells gets 200.
    const kSize count = std::max(N, Flatness_ElementCount(obj));

    obj->globalMax = obj->globalMin = TBX_FLATNESS_NO_RESULT;
    // Keeps count * sizeof(k64f) from wrapping round; a larger count skips the allocation, and the
    // pointers, still null, lead to kERROR_MEMORY below.
    if (count <= (kSize)-1 / sizeof(k64f))
    {
        kMemAlloc(count * sizeof(k64f), &obj->regionMaxima);
        kMemAlloc(count * sizeof(k64f), &obj->regionMinima);
    }
    if (!obj->regionMaxima || !obj->regionMinima)
    {
        TbxLogf("kERROR_MEMORY occurs when allocating memory for grids whose count is %d currently.",
                (k32s)obj->gridCellCount);
        return kERROR_MEMORY;
    }
    std::fill(obj->regionMaxima, obj->regionMaxima + count, TBX_FLATNESS_NO_RESULT);
    std::fill(obj->regionMinima, obj->regionMinima + count, TBX_FLATNESS_NO_RESULT);
    // Unlike the two arrays above, planes is not allocated here and must already have room for N +
    // 1 entries, however many cells there are.
    std::fill(obj->planes, obj->planes + N + 1, Flatness_UnfittedPlane());
    return kOK;
}

kStatus BuildLayout(TbxSurfaceFlatnessAdvancedClass* obj)
{
    if (obj->regionMode == TBX_FLATNESS_MODE_GRID)
        return TbxSurfaceFlatnessAdvanced_BuildGridCells(obj);
    if (obj->regionMode == TBX_FLATNESS_MODE_ARRAY)
        return TbxSurfaceFlatnessAdvanced_BuildArrayCells(obj);
    return kOK;
}

// The output takes the graphic of every enabled measurement.
kStatus HandOverGraphics(TbxSurfaceFlatnessAdvancedClass* obj, TbxToolOutput output)
{
    for (kSize i = 0; i < obj->measurementCount; ++i)
    {
        if (!obj->measurementEnabled[i])
            continue;
        kCheck(TbxToolOutput_SetRendering(output, i, obj->graphics[i]));
        // The output holds the graphic now; without this, Flatness_DestroyGraphics would destroy
        // it during the clean-up. Graphics of disabled measurements stay in obj and are destroyed
        // there.
        obj->graphics[i] = kNULL;
    }
    return kOK;
}

kStatus MeasureFrame(TbxSurfaceFlatnessAdvancedClass* obj, TbxInputItem item, TbxToolOutput output)
{
    kCheck(ConstructFrameObjects(obj));
    kCheck(AllocateResults(obj));
    kCheck(BuildLayout(obj));
    kCheck(TbxSurfaceFlatnessAdvanced_ComputeFlatness(obj, item));
    kCheck(TbxSurfaceFlatnessAdvanced_OutputResults(obj, output));
    kCheck(TbxSurfaceFlatnessAdvanced_OutputResultRecord(obj, output, obj->dataOutputIndex));
    // Comes last, so a frame that fails in an earlier step hands over no graphic.
    return HandOverGraphics(obj, output);
}

// Graphics not handed over, the result arrays and the frame's lists; a failed destruction is the result.
kStatus CleanUpFrame(TbxSurfaceFlatnessAdvancedClass* obj)
{
    kStatus status = kOK;

    Flatness_DestroyGraphics(obj);
    kMemFreeRef(&obj->regionMaxima);
    kMemFreeRef(&obj->regionMinima);
    for (kSize i = 0; FrameLists(obj, i); ++i)
    {
        const kStatus destroyed = kObject_Destroy(*FrameLists(obj, i));
        *FrameLists(obj, i) = kNULL;
        // The loop goes on after a failure so that the remaining lists are still destroyed; the
        // last failure is the one returned.
        if (!kSuccess(destroyed))
            status = destroyed;
    }
    return status;
}
} // namespace

void Flatness_DestroyGraphics(TbxSurfaceFlatnessAdvancedClass* obj)
{
    for (kSize i = 0; obj->graphics && i < obj->measurementCount; ++i)
    {
        kObject_Destroy(obj->graphics[i]);
        obj->graphics[i] = kNULL;
    }
}

kSize Flatness_ElementCount(const TbxSurfaceFlatnessAdvancedClass* obj)
{
    switch (obj->regionMode)
    {
    case TBX_FLATNESS_MODE_FLEXIBLE:
        // A stored job can keep a count above the maximum: 20 regions with a maximum of 16 count
        // as 16.
        return std::min<kSize>(obj->regionCount, TbxSurfaceFlatnessAdvanced_MaxRegionCount());
    case TBX_FLATNESS_MODE_GRID:
        return obj->gridCellCount;
    case TBX_FLATNESS_MODE_ARRAY:
        return obj->arrayCellCount;
    }
    return 0; // a mode without regions

}

kBool Flatness_MeasurementDrawn(const TbxSurfaceFlatnessAdvancedClass* obj, kSize i)
{
    // The index is tested first, since it bounds both arrays. A graphic already handed over or
    // destroyed counts as not drawn.
    return i < obj->measurementCount && obj->measurementEnabled[i] && obj->graphics[i];
}

kStatus TbxSurfaceFlatnessAdvanced_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxSurfaceFlatnessAdvancedClass* obj = kCast(TbxSurfaceFlatnessAdvanced, tool);
    TbxInputItem item = TbxToolInput_Find(input, obj->source);

    // Nothing has been constructed yet, so this return needs no clean-up.
    if (!item)
        return kERROR_PARAMETER;

    const kStatus status = MeasureFrame(obj, item, output);
    const kStatus cleanUp = CleanUpFrame(obj);
    // A failed clean-up hides the status of the measurement, even when that failed too.
    return kSuccess(cleanUp) ? status : cleanUp;
}
