// The inside of a flexible-region state, shared by the helper's steps.
#ifndef TBX_HELPER_LIB_FLEXIBLE_REGION_STATE_H
#define TBX_HELPER_LIB_FLEXIBLE_REGION_STATE_H

#include "Guard.h"
#include "RegionMask.h"
#include "RegionParams.h"

#include <TbxHelperLib/ThlFlexibleRegion.h>

#include <vector>

struct ThlFlexibleRegionUniformSurfaceInOut::State
{
    // The regions as Start read them, and as the last step left them (placed by Process).
    std::vector<ThlFlexibleRegionUniformSurfaceParamInfo> configured;
    std::vector<ThlFlexibleRegionUniformSurfaceParamInfo> general;
    // The tool's own parameters: their kinds, and per parameter one value per region.
    std::vector<k32s> specificKinds;
    std::vector<std::vector<k64f>> specificValues;
    // The frame's regions: their shapes (read only for regions that use one) and masks.
    std::vector<Thl::RegionShape> shapes;
    Tvl::ComposedROI composed;
    Tvl::ROI united;

    // Forgets the frame's regions.
    void ClearFrame()
    {
        shapes.clear();
        composed.Clear();
        united.Clear();
        general = configured;
    }
};

struct ThlFlexibleRegionAccess
{
    using State = ThlFlexibleRegionUniformSurfaceInOut::State;

    static State*& Of(ThlFlexibleRegionUniformSurfaceInOut& inOut)
    {
        return inOut.state;
    }
    static const State* Of(const ThlFlexibleRegionUniformSurfaceInOut& inOut)
    {
        return inOut.state;
    }
};

namespace Thl
{
// The parameter of the configuration's parameters with that name, or null.
TbxParam FindParam(TbxToolCfg config, const std::string& name);
} // namespace Thl

#endif
