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

    // Masks of the last frame that nothing else holds: the next frame's regions of the same size are drawn into
    // them instead of new ones.
    Thl::SpareMasks spareMasks;

    // Forgets the frame's regions; their masks become spares where nothing else holds them.
    void ClearFrame()
    {
        // One holder per mask: with a single region the united region is that region, mask and all.
        Thl::SpareMasks last;
        for (kSize i = 0; i < composed.Count(); ++i)
            last.push_back(composed.GetSubMask(i));
        if (united.GetMask() && (composed.Count() != 1 || composed.GetSubROI(0).GetMask() != united.GetMask()))
            last.emplace_back().Reset(united.GetMask(), true);

        shapes.clear();
        composed.Clear();
        united.Clear();
        general = configured;
        spareMasks.clear();
        Thl::KeepUnsharedMasks(last, spareMasks);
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
