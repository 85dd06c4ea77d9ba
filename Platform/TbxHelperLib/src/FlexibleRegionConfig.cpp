// The flexible-region steps of description and configuration: adding the parameters, placing the regions
// of a new configuration, and showing the parameters in use.
#include "FlexibleRegionState.h"

#include <TbxHelperLib/ThlGeometry.h>

#include <algorithm>

using namespace Thl;

namespace
{
// Adds one table row to the tool's description. The limits, units and options need the info that
// AddParam hands back, so they can only follow it.
kStatus DescribeParam(TbxParamsInfo params, const RegionParam& param)
{
    TbxParamInfo info = kNULL;
    // The default is passed as an untyped pointer, so it must point to the member that fits the
    // kind. Kinds other than float and surface region take the integer.
    const void* value = &param.defaultInt;

    if (param.kind == TBX_PARAM_KIND_FLOAT)
        value = &param.defaultFloat;
    else if (param.kind == TBX_PARAM_KIND_SURFACE_REGION)
        value = &param.defaultRegion;

    kCheck(TbxParamsInfo_AddParam(params, param.kind, param.name.c_str(), param.label.c_str(), value, &info));
    for (const ParamOption& option : param.options)
        kCheck(TbxParamInfo_AddOptionInt(info, option.value, option.label.c_str()));
    // Limits are set only where the row has them, so an unused limit field never restricts the
    // parameter.
    if (param.hasMinInt)
        kCheck(TbxParamInfo_SetMinInt(info, param.minInt));
    if (param.hasMaxInt)
        kCheck(TbxParamInfo_SetMaxInt(info, param.maxInt));
    if (param.hasMinFloat)
        kCheck(TbxParamInfo_SetMinFloat(info, param.minFloat));
    if (param.hasMaxFloat)
        kCheck(TbxParamInfo_SetMaxFloat(info, param.maxFloat));
    if (!param.units.empty())
        kCheck(TbxParamInfo_SetUnits(info, param.units.c_str()));
    if (param.kind == TBX_PARAM_KIND_SURFACE_REGION)
        kCheck(TbxParamInfo_EnableSurfaceRegionZAngle(info, kTRUE));
    return TbxParamInfo_SetIsOptional(info, param.optional ? kTRUE : kFALSE);
}

// What a region's parameters depend on.
struct RegionChoice
{
    k32s type = THL_REGION_TYPE_RECTANGLE;
    k32s maskSource = THL_MASK_SOURCE_HEIGHT;
    k32s vertexCount = 4;
};

// Decides whether a parameter matters under the current choices. Rows with a negative region
// belong to the whole tool and are shown regardless. The others must belong to a region within the
// count, so with a count of 2 the regions 0 and 1 show and region 2 is hidden.
bool Shown(const RegionParam& param, bool useRegion, int regionCount, const std::vector<RegionChoice>& choices)
{
    if (param.region < 0)
        return true;
    if (param.region >= regionCount)
        return false;

    const RegionChoice& choice = choices[(size_t)param.region];
    switch (param.role)
    {
    case Role::RegionType:
        return useRegion;
    case Role::Rectangle:
        return useRegion && choice.type == THL_REGION_TYPE_RECTANGLE;
    case Role::Circle:
    case Role::InnerDiameter:
        return useRegion && choice.type == THL_REGION_TYPE_CIRCLE;
    case Role::Ellipse:
    case Role::InnerMajorAxis:
    case Role::InnerMinorAxis:
        return useRegion && choice.type == THL_REGION_TYPE_ELLIPSE;
    // The sector angles apply to circles and ellipses alike, so they depend on two types, while
    // each inner size belongs to one.
    case Role::SectorStart:
    case Role::SectorRange:
        return useRegion && (choice.type == THL_REGION_TYPE_CIRCLE || choice.type == THL_REGION_TYPE_ELLIPSE);
    case Role::Polygon:
    case Role::VertexCount:
        return useRegion && choice.type == THL_REGION_TYPE_POLYGON;
    case Role::VertexX:
    case Role::VertexY:
        // Items count from 0, so a vertex count of 4 shows items 0 to 3.
        return useRegion && choice.type == THL_REGION_TYPE_POLYGON && param.item < choice.vertexCount;
    // The thresholds do not depend on useRegion, because the intensity filter also works on a
    // frame without a region shape.
    case Role::HighThreshold:
    case Role::LowThreshold:
        return choice.maskSource == THL_MASK_SOURCE_INTENSITY;
    default:
        return true;
    }
}

// Works in two passes over the table. The first gathers the choices and the second applies them,
// so a parameter may stand before the one it depends on.
kStatus ShowParamsInUse(TbxToolCfg config, const ThlFlexibleRegionUniformSurfaceCustomizedParams& custom,
                        const std::vector<RegionParam>& table)
{
    bool useRegion = true;
    int regionCount = 1;
    // One entry for each region slot, not for each region in use, because the table also has rows
    // for regions above the current count.
    std::vector<RegionChoice> choices(RegionSlots(custom));

    for (const RegionParam& param : table)
    {
        // A parameter that the configuration lacks is passed over, and its choice keeps the value
        // set above or in RegionChoice.
        TbxParam found = FindParam(config, param.name);
        if (!found)
            continue;

        if (param.role == Role::UseRegion)
            useRegion = TbxParam_AsBool(found) != 0;
        else if (param.role == Role::RegionCount)
            regionCount = std::clamp<int>(TbxParam_AsInt(found), 1, (int)custom.maxRegionCount);
        else if (param.role == Role::RegionType)
            choices[(size_t)param.region].type = TbxParam_AsInt(found);
        else if (param.role == Role::MaskSource)
            choices[(size_t)param.region].maskSource = TbxParam_AsInt(found);
        else if (param.role == Role::VertexCount)
            choices[(size_t)param.region].vertexCount = TbxParam_AsInt(found);
    }

    for (const RegionParam& param : table)
    {
        TbxParam found = FindParam(config, param.name);
        if (found)
            kCheck(TbxParam_SetUsed(found, Shown(param, useRegion, regionCount, choices) ? kTRUE : kFALSE));
    }
    return kOK;
}

// Gives every region parameter the same default region from the first sensor source and spreads
// the polygon vertices over that region. All shape types are placed, including those not selected,
// so switching the type later starts from a sensible position.
kStatus PlaceOnSensor(TbxTool tool, TbxToolCfg config, const std::vector<RegionParam>& table)
{
    TbxRegion3d64f region;

    if (!kSuccess(ThlDefaultRegionInit(TbxSensorInfo_DataSource(TbxTool_SensorInfo(tool), 0), &region, 0, 0, 0, 0)))
        return kOK; // no sensor source yet: the described defaults stay

    for (const RegionParam& param : table)
    {
        TbxParam found = FindParam(config, param.name);
        if (!found)
            continue;

        // Regions are recognised by kind, so one branch covers the rectangle, circle, ellipse and
        // polygon rows. Vertices are separate float parameters and need their own branches.
        if (param.kind == TBX_PARAM_KIND_SURFACE_REGION)
            kCheck(TbxParam_SetSurfaceRegion(found, &region));
        else if (param.role == Role::VertexX)
            kCheck(TbxParam_SetFloat(found, DefaultVertex(region, param.item).x));
        else if (param.role == Role::VertexY)
            kCheck(TbxParam_SetFloat(found, DefaultVertex(region, param.item).y));
    }
    return kOK;
}
} // namespace

namespace Thl
{
TbxParam FindParam(TbxToolCfg config, const std::string& name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name.c_str());
}
} // namespace Thl

// Describes the parameters from the table that the later steps build again. Those steps find
// parameters by name, so the callback has to give the same customisation each time, or they will
// pass over parameters that were described under other names.
kStatus ThlFlexibleRegionUniformSurfaceHelper_Describe(TbxToolInfo info, ThlFlexibleRegionCallback callback)
{
    return Guard([&] {
        const ThlFlexibleRegionUniformSurfaceCustomizedParams custom = Customise(callback);
        std::vector<RegionParam> table;
        TbxParamsInfo params = TbxToolInfo_Params(info);

        if (!params)
            return kERROR_PARAMETER;
        kCheck(RegionParams(custom, table));
        for (const RegionParam& param : table)
            kCheck(DescribeParam(params, param));
        return kOK;
    });
}

// Used for a new configuration: it writes positions first and then shows the parameters in use.
// Existing positions would be overwritten, which is why the update step below leaves the placing
// out.
kStatus ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig(TbxTool tool, TbxToolCfg config,
                                                            ThlFlexibleRegionCallback callback)
{
    return Guard([&] {
        const ThlFlexibleRegionUniformSurfaceCustomizedParams custom = Customise(callback);
        std::vector<RegionParam> table;

        if (!TbxToolCfg_Parameters(config))
            return kERROR_PARAMETER;
        kCheck(RegionParams(custom, table));
        kCheck(PlaceOnSensor(tool, config, table));
        return ShowParamsInUse(config, custom, table);
    });
}

kStatus ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced(TbxTool, TbxToolCfg config,
                                                                    ThlFlexibleRegionCallback callback, k32s)
{
    return Guard([&] {
        const ThlFlexibleRegionUniformSurfaceCustomizedParams custom = Customise(callback);
        std::vector<RegionParam> table;

        if (!TbxToolCfg_Parameters(config))
            return kERROR_PARAMETER;
        kCheck(RegionParams(custom, table));
        // Only the shown state changes here; regions, vertices and other values that the user has
        // set stay as they are.
        return ShowParamsInUse(config, custom, table);
    });
}
