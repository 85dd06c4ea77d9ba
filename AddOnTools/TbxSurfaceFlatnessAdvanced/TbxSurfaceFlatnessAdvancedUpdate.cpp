// The flatness tool's configuration rules: the once-per-process correction of a loaded job's region count,
// the options of "FlatnessMode", and which parameters are shown for the region mode, the tool version and
// the settings they depend on.
#include "FlatnessNames.h"
#include "TbxSurfaceFlatnessAdvanced.h"

#include <atomic>

using namespace Flatness;

namespace
{
// Set once the region count of a configuration has been checked; the first update of the process checks.
std::atomic<bool> jobChecked{false};

struct Settings
{
    k32s mode;          // "RegionMode"
    k32s count;         // "FlexibleRegionCount"
    k32s version;       // "ToolVersion"
    k32s flatnessMode;  // "FlatnessMode"
    k32s filtering;     // "DataFiltering"
    kBool showPoints;   // "ShowPoints"
};

kStatus Show(TbxParams params, const kChar* name, bool used)
{
    return TbxParam_SetUsed(Param(params, name), used ? kTRUE : kFALSE);
}

// A loaded job with more regions than this process describes gets the maximum, once per process.
kStatus CheckLoadedRegionCount(TbxParams params, k32s& count)
{
    const k32s maximum = (k32s)TbxSurfaceFlatnessAdvanced_MaxRegionCount();

    if (jobChecked.exchange(true))
        return kOK;
    if (count > maximum)
    {
        kStatus status = TbxLogf("Surface Flatness Advanced: The loaded job uses %d regions. Reset back to the "
                                 "maximum allowed value of %d.",
                                 count, maximum);
        if (kSuccess(status))
            status = TbxParam_SetInt(Param(params, "FlexibleRegionCount"), maximum);
        if (!kSuccess(status))
        {
            jobChecked = false; // not checked after all: the next update tries again
            return status;
        }
        count = maximum;
    }
    return kOK;
}

// "Single Customized Point" is offered only with Flexible regions of tool version 2; the value stays.
kStatus RebuildFlatnessModeOptions(TbxParams params, const Settings& s)
{
    TbxParamInfo info = TbxParam_EditableInfo(Param(params, "FlatnessMode"));

    kCheck(TbxParamInfo_ClearOptions(info));
    kCheck(TbxParamInfo_AddOptionInt(info, 0, "All Points"));
    kCheck(TbxParamInfo_AddOptionInt(info, 1, "Single Average Point"));
    if (s.version == 2 && s.mode == TBX_FLATNESS_MODE_FLEXIBLE)
        kCheck(TbxParamInfo_AddOptionInt(info, 2, "Single Customized Point"));
    return kOK;
}

kStatus ShowRegions(TbxParams params, const Settings& s)
{
    const bool flexible = s.mode == TBX_FLATNESS_MODE_FLEXIBLE;
    const bool perRegion = flexible && s.version == 2;

    for (kSize i = 1; i <= TbxSurfaceFlatnessAdvanced_MaxRegionCount(); ++i)
    {
        const bool configured = (k64s)i <= (k64s)s.count;
        NameBuffer name;

        kCheck(FormatName(name, RegionParam, i));
        kCheck(Show(params, name, flexible && configured));
        kCheck(FormatName(name, RegionZOffsetParam, i));
        kCheck(Show(params, name, flexible && configured));
        kCheck(FormatName(name, PointTypeParam, i));
        kCheck(Show(params, name, perRegion && s.flatnessMode == 2 && configured));
        kCheck(FormatName(name, RegionFilteringParam, i));
        const bool percentile = TbxParam_AsInt(Param(params, name)) == 1;
        kCheck(Show(params, name, perRegion && configured));
        kCheck(FormatName(name, RegionHighParam, i));
        kCheck(Show(params, name, perRegion && configured && percentile));
        kCheck(FormatName(name, RegionLowParam, i));
        kCheck(Show(params, name, perRegion && configured && percentile));
    }
    return kOK;
}

kStatus ShowCells(TbxParams params, const Settings& s)
{
    const bool grid = s.mode == TBX_FLATNESS_MODE_GRID;
    const bool array = s.mode == TBX_FLATNESS_MODE_ARRAY;

    for (const kChar* name : {"GridRegion", "GridWidth", "GridLength"})
        kCheck(Show(params, name, grid));
    kCheck(Show(params, "zOffset", grid || array));
    for (const kChar* name : {"ArrayRegion", "ColumnCount", "RowCount", "IntervalX", "IntervalY"})
        kCheck(Show(params, name, array));
    return kOK;
}
} // namespace

kStatus TbxSurfaceFlatnessAdvanced_VUpdateConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    (void)env;
    TbxParams params = TbxToolCfg_Parameters(config);
    Settings s = {TbxParam_AsInt(Param(params, "RegionMode")),
                  TbxParam_AsInt(Param(params, "FlexibleRegionCount")),
                  TbxParam_AsInt(Param(params, "ToolVersion")),
                  TbxParam_AsInt(Param(params, "FlatnessMode")),
                  TbxParam_AsInt(Param(params, "DataFiltering")),
                  TbxParam_AsBool(Param(params, "ShowPoints"))};
    // Versions before 2 (and the cell modes) filter every region with the global setting.
    const bool globalFiltering = s.version != 2 || s.mode != TBX_FLATNESS_MODE_FLEXIBLE;

    kCheck(Show(params, "DataFiltering", globalFiltering));
    kCheck(CheckLoadedRegionCount(params, s.count));
    kCheck(RebuildFlatnessModeOptions(params, s));
    kCheck(Show(params, "FlexibleRegionCount", s.mode == TBX_FLATNESS_MODE_FLEXIBLE));
    kCheck(ShowRegions(params, s));
    kCheck(ShowCells(params, s));
    kCheck(Show(params, "LowerBound", s.filtering == 1 && globalFiltering));
    kCheck(Show(params, "UpperBound", s.filtering == 1 && globalFiltering));
    kCheck(Show(params, "ShowPointsID",
                s.showPoints && (s.mode == TBX_FLATNESS_MODE_GRID || s.mode == TBX_FLATNESS_MODE_ARRAY)));
    Show(params, "ToolVersion", false); // hidden whatever it returns
    return kOK;
}
