// The flatness tool's life cycle: the region count of the process, new configurations, the copy of the
// configuration into the instance at the start of a run, and the release. The description is in
// TbxSurfaceFlatnessAdvancedDescribe.cpp, the configuration rules in TbxSurfaceFlatnessAdvancedUpdate.cpp.
#include "FlatnessFrame.h"
#include "FlatnessNames.h"
#include "TbxSurfaceFlatnessAdvanced.h"

#include <TbxHelperLib/ThlSettings.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Flatness;

namespace
{
// Columns (or rows) of a grid: how many whole cells fit along the region. A cell size that is not positive,
// or a quotient that is not a sensible count, gives none.
kSize GridDivisions(k64f regionSize, k64f cellSize)
{
    if (!(cellSize > 0))
        return 0;
    const k64f divisions = regionSize / cellSize;
    return (divisions >= 1 && divisions < 4294967296.0) ? (kSize)divisions : 0;
}

// The flags of the measurements and the graphics handles, one each per measurement of the configuration.
kStatus SizePerMeasurementArrays(TbxSurfaceFlatnessAdvancedClass* obj, TbxToolCfg config)
{
    kAlloc alloc = kObject_Alloc(obj);
    const kSize count = TbxToolCfg_MeasurementCount(config);

    Flatness_DestroyGraphics(obj);
    kCheck(kAlloc_FreeRef(alloc, &obj->graphics));
    kCheck(kAlloc_FreeRef(alloc, &obj->measurementEnabled));
    obj->measurementCount = 0;

    const kSize bytes = std::max<kSize>(count, 1);
    kCheck(kAlloc_GetZero(alloc, bytes * sizeof(TbxGraphic), &obj->graphics));
    kCheck(kAlloc_GetZero(alloc, bytes * sizeof(k32s), &obj->measurementEnabled));
    obj->measurementCount = count;
    for (kSize i = 0; i < count; ++i)
        obj->measurementEnabled[i] = TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, i)) ? 1 : 0;
    return kOK;
}

kStatus StartRegions(TbxSurfaceFlatnessAdvancedClass* obj, TbxParams params, kSize regionCount)
{
    const bool perRegionSettings = obj->toolVersion == 2;

    for (kSize i = 0; i < regionCount; ++i)
    {
        NameBuffer name;

        kCheck(FormatName(name, RegionParam, i + 1));
        obj->regions[i] = TbxParam_AsSurfaceRegion(Param(params, name));
        kCheck(FormatName(name, RegionZOffsetParam, i + 1));
        obj->regionZOffsets[i] = TbxParam_AsFloat(Param(params, name));
        if (!perRegionSettings)
            continue;
        kCheck(FormatName(name, PointTypeParam, i + 1));
        obj->pointTypes[i] = TbxParam_AsInt(Param(params, name));
        kCheck(FormatName(name, RegionFilteringParam, i + 1));
        obj->regionFilterings[i] = TbxParam_AsInt(Param(params, name));
        kCheck(FormatName(name, RegionHighParam, i + 1));
        obj->regionHighPercentiles[i] = TbxParam_AsFloat(Param(params, name));
        kCheck(FormatName(name, RegionLowParam, i + 1));
        obj->regionLowPercentiles[i] = TbxParam_AsFloat(Param(params, name));
    }
    return kOK;
}
} // namespace

kSize TbxSurfaceFlatnessAdvanced_MaxRegionCount(void)
{
    // Asked once per process; the initialisation of a local static runs exactly once, whichever thread asks
    // first.
    static const kSize count = [] {
        const kSize granted = ThlImportMaxRegionCount(TypeName, THL_SETTINGS_PATH);
        return granted == 0 ? DefaultMaxRegionCount : std::min<kSize>(granted, TBX_FLATNESS_REGION_LIMIT);
    }();
    return count;
}

kStatus TbxSurfaceFlatnessAdvanced_DefaultRegion(TbxDataInfo dataInfo, TbxRegion3d64f* region)
{
    const TbxRegion3d64f data = TbxDataInfo_Region(dataInfo);
    const k64f side = std::min(data.width, data.length);

    *region = {-side / 4, -side / 4, data.z, side / 2, side / 2, data.height, 0};
    return kOK;
}

const kChar* TbxSurfaceFlatnessAdvanced_VName(void)
{
    return TypeName;
}

kStatus TbxSurfaceFlatnessAdvanced_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfaceFlatnessAdvancedClass* obj = kCast(TbxSurfaceFlatnessAdvanced, tool);
    std::memset((kByte*)obj + sizeof(TbxToolClass), 0,
                sizeof(TbxSurfaceFlatnessAdvancedClass) - sizeof(TbxToolClass));
    return kOK;
}

// Every region, the grid region and the array region on the default region of data source 0; a new
// configuration is of tool version 2.
kStatus TbxSurfaceFlatnessAdvanced_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    TbxParams params = TbxToolCfg_Parameters(config);
    TbxRegion3d64f region;

    kCheck(TbxSurfaceFlatnessAdvanced_DefaultRegion(TbxSensorInfo_DataSource(TbxToolEnv_SensorInfo(env), 0), &region));
    for (kSize i = 1; i <= TbxSurfaceFlatnessAdvanced_MaxRegionCount(); ++i)
    {
        NameBuffer name;
        kCheck(FormatName(name, RegionParam, i));
        kCheck(TbxParam_SetSurfaceRegion(Param(params, name), &region));
    }
    kCheck(TbxParam_SetSurfaceRegion(Param(params, "GridRegion"), &region));
    kCheck(TbxParam_SetSurfaceRegion(Param(params, "ArrayRegion"), &region));
    return TbxParam_SetInt(Param(params, "ToolVersion"), 2);
}

kStatus TbxSurfaceFlatnessAdvanced_VStart(TbxTool tool)
{
    TbxSurfaceFlatnessAdvancedClass* obj = kCast(TbxSurfaceFlatnessAdvanced, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    TbxParams params = TbxToolCfg_Parameters(config);
    const kSize regionCount = TbxSurfaceFlatnessAdvanced_MaxRegionCount();

    obj->source = TbxToolCfg_Source(config);
    obj->toolVersion = TbxParam_AsInt(Param(params, "ToolVersion"));
    kCheck(SizePerMeasurementArrays(obj, config));
    // The record goes to this instance's own data output, whatever the tool version.
    obj->dataOutputIndex = TbxTool_DataOutputIndexByType(tool, DataOutputType);

    obj->regionMode = TbxParam_AsInt(Param(params, "RegionMode"));
    obj->regionCount = (k32u)TbxParam_AsInt(Param(params, "FlexibleRegionCount"));
    kCheck(StartRegions(obj, params, regionCount));

    obj->gridRegion = TbxParam_AsSurfaceRegion(Param(params, "GridRegion"));
    obj->gridCellWidth = TbxParam_AsFloat(Param(params, "GridWidth"));
    obj->gridCellLength = TbxParam_AsFloat(Param(params, "GridLength"));
    obj->cellZOffset = TbxParam_AsFloat(Param(params, "zOffset"));
    obj->gridColumns = GridDivisions(obj->gridRegion.width, obj->gridCellWidth);
    obj->gridRows = GridDivisions(obj->gridRegion.length, obj->gridCellLength);
    obj->gridCellCount = obj->gridColumns * obj->gridRows;

    obj->arrayRegion = TbxParam_AsSurfaceRegion(Param(params, "ArrayRegion"));
    obj->arrayRows = TbxParam_AsInt(Param(params, "RowCount"));
    obj->arrayColumns = TbxParam_AsInt(Param(params, "ColumnCount"));
    obj->arrayCellCount =
        (obj->arrayRows >= 1 && obj->arrayColumns >= 1) ? (kSize)obj->arrayRows * (kSize)obj->arrayColumns : 0;
    obj->intervalX = TbxParam_AsFloat(Param(params, "IntervalX"));
    obj->intervalY = TbxParam_AsFloat(Param(params, "IntervalY"));

    obj->flatnessMode = TbxParam_AsInt(Param(params, "FlatnessMode"));
    obj->dataFiltering = TbxParam_AsInt(Param(params, "DataFiltering"));
    obj->lowPercentile = TbxParam_AsFloat(Param(params, "LowerBound"));
    obj->highPercentile = TbxParam_AsFloat(Param(params, "UpperBound"));
    obj->showPoints = TbxParam_AsBool(Param(params, "ShowPoints"));
    obj->cellToDisplay = (kSize)std::max<k32s>(TbxParam_AsInt(Param(params, "ShowPointsID")), 0);
    obj->unit = TbxParam_AsInt(Param(params, "Unit"));
    return kOK;
}

kStatus TbxSurfaceFlatnessAdvanced_VStop(TbxTool tool)
{
    (void)tool;
    return kOK;
}

kStatus TbxSurfaceFlatnessAdvanced_VRelease(TbxTool tool)
{
    TbxSurfaceFlatnessAdvancedClass* obj = kCast(TbxSurfaceFlatnessAdvanced, tool);
    kAlloc alloc = kObject_Alloc(tool);

    Flatness_DestroyGraphics(obj);
    kAlloc_FreeRef(alloc, &obj->graphics);
    kAlloc_FreeRef(alloc, &obj->measurementEnabled);
    obj->measurementCount = 0;
    return TbxTool_VRelease(tool);
}
