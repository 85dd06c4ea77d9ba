// The drawing of the flexible regions placed on the frame.
#include "FlexibleRegionState.h"
#include "GraphicParts.h"
#include "ToolAlloc.h"

#include <TbxHelperLib/ThlGraphic.h>

using namespace Thl;
using State = ThlFlexibleRegionAccess::State;

namespace
{
// The outlines of every region that uses a shape, at the middle of its Z window.
kStatus DrawRegions(const State& state, TbxGraphic graphic)
{
    // Shapes are added in the order of the general parameters, so index i means the same region in
    // both lists. The loop stops at the shorter one, so nothing is drawn for a region without a
    // shape.
    for (size_t i = 0; i < state.shapes.size() && i < state.general.size(); ++i)
    {
        const ThlFlexibleRegionUniformSurfaceParamInfo& info = state.general[i];
        if (!info.useRegion)
            continue;

        // A window from z = -2 with height 6 gives a drawing height of 1.
        const k64f z = info.region.z + info.region.height / 2;
        for (const std::vector<kPoint64f>& loop : ShapeOutline(state.shapes[i]))
        {
            // Each loop becomes a line set of its own, so that no line joins one outline to the
            // next.
            Points points;
            for (const kPoint64f& point : loop)
                points.push_back(ToFloat({point.x, point.y, z}));
            kCheck(AddLineSet(graphic, 1.0, THL_REGION_COLOUR, points));
        }
    }
    return kOK;
}
} // namespace

kStatus ThlFlexibleRegionUniformSurfaceHelper_AddGraphic(TbxTool tool, TbxToolInput,
                                                         ThlFlexibleRegionUniformSurfaceInOut& inOut,
                                                         TbxGraphic* graphic)
{
    const State* state = ThlFlexibleRegionAccess::Of(inOut);
    // Remembers who made the graphic. A graphic passed in by the caller is added to and survives a
    // failure, while one made here is destroyed again.
    const bool created = graphic && !*graphic;

    if (!graphic)
        return kERROR_PARAMETER;
    if (created)
        kCheck(TbxGraphic_Construct(graphic, ToolMessageAlloc(tool)));

    // Without a state there are no regions to draw, and the graphic is returned with nothing
    // added.
    const kStatus status = state ? Guard([&] { return DrawRegions(*state, *graphic); }) : kOK;
    if (!kSuccess(status) && created)
        kDestroyRef(graphic);
    return status;
}
