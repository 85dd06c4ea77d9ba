// The flexible-region steps of a run: reading the configuration at start, placing the regions on each
// frame, giving the state back; and what the state tells the tool.
#include "FlexibleRegionState.h"
#include "ToolAlloc.h"

#include <algorithm>

using namespace Thl;
using State = ThlFlexibleRegionAccess::State;

namespace
{
// Returned by reference for an index without a region, so it has to live as long as the program.
const ThlFlexibleRegionUniformSurfaceParamInfo noRegion;

// One region's parameters as read, before the shape of its type is chosen.
struct RegionReading
{
    ThlFlexibleRegionUniformSurfaceParamInfo info;
    // Indexed by region type, with one region for each of the four shapes. All are read, and
    // Finish picks one, because the type need not be known when a shape is read.
    TbxRegion3d64f shapes[4] = {describedRegion, describedRegion, describedRegion, describedRegion};
    std::vector<kPoint64f> vertices;
    k32s vertexCount = 4;
};

// The fallback covers a parameter that the configuration does not have, so reading goes on with
// the table's default.
k32s ReadInt(TbxParam param, k32s fallback)
{
    return param ? TbxParam_AsInt(param) : fallback;
}

k64f ReadFloat(TbxParam param, k64f fallback)
{
    return param ? TbxParam_AsFloat(param) : fallback;
}

void ReadShape(TbxParam found, k32s type, RegionReading& reading)
{
    // Without the parameter the described region stays in place.
    if (found)
        reading.shapes[type] = TbxParam_AsSurfaceRegion(found);
}

// Stores one table row in the reading of its region. The caller has already picked the region and
// handles the tool-wide and specific rows itself.
void ReadRegionParam(const RegionParam& param, TbxParam found, RegionReading& reading)
{
    ThlFlexibleRegionUniformSurfaceParamInfo& info = reading.info;

    switch (param.role)
    {
    case Role::RegionType:
        info.regionType = ReadInt(found, param.defaultInt);
        break;
    case Role::Rectangle:
        ReadShape(found, THL_REGION_TYPE_RECTANGLE, reading);
        break;
    case Role::Circle:
        ReadShape(found, THL_REGION_TYPE_CIRCLE, reading);
        break;
    case Role::Ellipse:
        ReadShape(found, THL_REGION_TYPE_ELLIPSE, reading);
        break;
    case Role::Polygon:
        ReadShape(found, THL_REGION_TYPE_POLYGON, reading);
        break;
    case Role::VertexCount:
        // The row's own limits bound the count, so a stored value outside them cannot ask for more
        // vertices than the table allows.
        reading.vertexCount = std::clamp(ReadInt(found, param.defaultInt), param.minInt, param.maxInt);
        break;
    case Role::VertexX:
        // Resizes to exactly item + 1, which also shrinks a longer list. The table must therefore
        // hold the vertices in rising order with X and Y of one vertex next to each other;
        // otherwise coordinates already read would be lost.
        reading.vertices.resize((size_t)param.item + 1);
        reading.vertices[(size_t)param.item].x = ReadFloat(found, param.defaultFloat);
        break;
    case Role::VertexY:
        reading.vertices.resize((size_t)param.item + 1);
        reading.vertices[(size_t)param.item].y = ReadFloat(found, param.defaultFloat);
        break;
    case Role::InnerDiameter:
        info.innerDiameter = ReadFloat(found, param.defaultFloat);
        break;
    case Role::InnerMajorAxis:
        info.innerMajorAxis = ReadFloat(found, param.defaultFloat);
        break;
    case Role::InnerMinorAxis:
        info.innerMinorAxis = ReadFloat(found, param.defaultFloat);
        break;
    case Role::SectorStart:
        info.sectorStartAngle = ReadFloat(found, param.defaultFloat);
        break;
    case Role::SectorRange:
        info.sectorAngleRange = ReadFloat(found, param.defaultFloat);
        break;
    case Role::MaskSource:
        info.maskSource = ReadInt(found, param.defaultInt);
        break;
    case Role::HighThreshold:
        info.highThreshold = ReadInt(found, param.defaultInt);
        break;
    case Role::LowThreshold:
        info.lowThreshold = ReadInt(found, param.defaultInt);
        break;
    default:
        break;
    }
}

// The region's general parameters: the shape region of its type, its vertices and its Z window.
ThlFlexibleRegionUniformSurfaceParamInfo Finish(RegionReading& reading, bool useRegion)
{
    ThlFlexibleRegionUniformSurfaceParamInfo info = reading.info;
    // An unknown type would index past the four shapes, so the rectangle's region is used for it.
    // The type itself is kept as it was read.
    const bool known = info.regionType >= THL_REGION_TYPE_RECTANGLE && info.regionType <= THL_REGION_TYPE_POLYGON;

    info.useRegion = useRegion ? kTRUE : kFALSE;
    info.region = reading.shapes[known ? info.regionType : THL_REGION_TYPE_RECTANGLE];
    // Vertices above the chosen count are dropped: 12 read with a count of 5 leaves 5. The minimum
    // keeps resize from adding points at the origin when fewer were read.
    reading.vertices.resize(std::min(reading.vertices.size(), (size_t)reading.vertexCount));
    info.vertices = reading.vertices;
    // Without a region the Z limits keep the values they have by default in the parameter info.
    if (useRegion)
    {
        info.zLow = info.region.z;
        info.zHigh = info.region.z + info.region.height;
    }
    return info;
}

// Reads everything into local values first and changes the state only at the end, so an error from
// RegionParams leaves the earlier configuration in place.
kStatus ReadConfiguration(TbxToolCfg config, ThlFlexibleRegionCallback callback, State& state)
{
    const ThlFlexibleRegionUniformSurfaceCustomizedParams custom = Customise(callback);
    std::vector<RegionParam> table;
    bool useRegion = true;
    int regionCount = 1;

    kCheck(RegionParams(custom, table));
    // The region count must be known before the readings can be sized, so the tool-wide rows get a
    // pass of their own.
    for (const RegionParam& param : table)
    {
        if (param.role == Role::UseRegion)
            useRegion = ReadInt(FindParam(config, param.name), 1) != 0;
        else if (param.role == Role::RegionCount)
            regionCount = std::clamp<int>(ReadInt(FindParam(config, param.name), 1), 1, (int)custom.maxRegionCount);
    }

    std::vector<RegionReading> readings((size_t)regionCount);
    const size_t specificCount = custom.specificParams.size();
    // Indexed by parameter first and then by region. Integers are kept as k64f as well, which
    // holds every k32s exactly.
    std::vector<std::vector<k64f>> specificValues(specificCount, std::vector<k64f>((size_t)regionCount));

    for (const RegionParam& param : table)
    {
        // Passes over the tool-wide rows and the regions above the count, for which there is no
        // reading to store into.
        if (param.region < 0 || param.region >= regionCount)
            continue;

        TbxParam found = FindParam(config, param.name);
        if (param.role == Role::Specific)
            specificValues[(size_t)param.item][(size_t)param.region] =
                (param.kind == TBX_PARAM_KIND_FLOAT) ? ReadFloat(found, param.defaultFloat)
                                                      : ReadInt(found, param.defaultInt);
        else
            ReadRegionParam(param, found, readings[(size_t)param.region]);
    }

    state.configured.clear();
    for (RegionReading& reading : readings)
        state.configured.push_back(Finish(reading, useRegion));
    state.specificKinds.clear();
    for (const ThlFlexibleRegionSpecParam& spec : custom.specificParams)
        state.specificKinds.push_back(spec.kind);
    state.specificValues = std::move(specificValues);
    // Comes after the new configuration is in place, so that results of an earlier frame do not
    // remain beside it.
    state.ClearFrame();
    return kOK;
}

// Takes position, size and angle from info.region as it stands at the call. For an anchored region
// this must therefore follow the anchoring.
RegionShape ShapeOf(const ThlFlexibleRegionUniformSurfaceParamInfo& info)
{
    RegionShape shape;

    shape.type = info.regionType;
    shape.x = info.region.x;
    shape.y = info.region.y;
    shape.width = info.region.width;
    shape.length = info.region.length;
    shape.zAngle = info.region.zAngle;
    shape.innerDiameter = info.innerDiameter;
    shape.innerMajorAxis = info.innerMajorAxis;
    shape.innerMinorAxis = info.innerMinorAxis;
    shape.sectorStart = info.sectorStartAngle;
    shape.sectorRange = info.sectorAngleRange;
    shape.vertices = info.vertices;
    return shape;
}

kStatus GridOf(TbxInputItem item, SurfaceGrid& grid)
{
    TbxDataInfo info = TbxInputItem_Info(item);

    // The column, row and intensity calls below are for surfaces, so other data is refused before
    // they are made.
    if (TbxDataInfo_Type(info) != TBX_DATA_TYPE_SURFACE)
        return kERROR_UNSUPPORTED;

    grid.columns = TbxSurfaceInput_ColumnCount(item);
    grid.rows = TbxSurfaceInput_RowCount(item);
    grid.offset = TbxInputItem_Offset(item);
    grid.scale = TbxDataInfo_Scale(info);
    grid.heights = TbxSurfaceInput_RangeRowAt(item, 0);
    grid.intensity = TbxSurfaceInput_IntensityRowAt(item, 0);
    return kOK;
}

// Works through the regions in order: anchor, Z window, filter, shape, then mask. An error stops
// it with the state partly filled, and Process clears that up.
kStatus PlaceRegions(TbxTool tool, TbxToolInput input, kBool anchored, k32s source, State& state)
{
    TbxInputItem item = TbxToolInput_Find(input, source);
    SurfaceGrid grid;
    std::vector<Tvl::ROI> rois;

    if (!item)
        return kERROR_NOT_FOUND;
    kCheck(GridOf(item, grid));

    for (ThlFlexibleRegionUniformSurfaceParamInfo& info : state.general)
    {
        PixelFilter filter;

        if (info.useRegion)
        {
            // The anchored region replaces the one in the frame's general parameters, so the tool,
            // the mask and the drawing all see the same position.
            if (anchored)
                kCheck(TbxTool_AnchorSurfaceRegion(tool, &info.region, &info.region));
            // The Z limits are computed again because anchoring may have moved the region. With z
            // = 10 and height 5 they are 10 and 15.
            info.zLow = info.region.z;
            info.zHigh = info.region.z + info.region.height;
            filter.zLow = info.zLow;
            filter.zHigh = info.zHigh;
        }
        // Set outside the region branch, so the intensity thresholds also apply when no region is
        // used.
        filter.byIntensity = info.maskSource == THL_MASK_SOURCE_INTENSITY;
        filter.low = info.lowThreshold;
        filter.high = info.highThreshold;

        // A shape is stored even for an entry without a region, to keep the indexes of shapes and
        // general parameters equal. The reference is used only before the next shape is added,
        // since adding one may move the stored shapes.
        const RegionShape& shape = state.shapes.emplace_back(ShapeOf(info));
        // A null shape means that no outline limits the mask and only the filter does.
        kCheck(RasteriseRegion(info.useRegion ? &shape : nullptr, grid, filter, ToolAlloc(tool), rois.emplace_back(),
                               &state.spareMasks));
    }

    // The ROIs are added in region order, so their order in the composed ROI follows the general
    // parameters.
    for (const Tvl::ROI& roi : rois)
        state.composed.Add(roi);
    // The union of one region is that region, so the work of uniting is spared.
    if (rois.size() == 1)
        state.united = rois.front();
    else
        kCheck(UniteRegions(rois, ToolAlloc(tool), state.united, &state.spareMasks));
    return kOK;
}
} // namespace

// Must run before Process, which needs the state made here. It may run again to read a changed
// configuration.
kStatus ThlFlexibleRegionUniformSurfaceHelper_Start(TbxTool tool, ThlFlexibleRegionUniformSurfaceInOut* inOut,
                                                    ThlFlexibleRegionCallback callback)
{
    if (!inOut || !TbxTool_Config(tool))
        return kERROR_PARAMETER;

    return Guard([&] {
        State*& state = ThlFlexibleRegionAccess::Of(*inOut);
        // A state from an earlier start is used again. If reading fails the state stays allocated,
        // so Release is still due.
        if (!state)
            state = new State;
        return ReadConfiguration(TbxTool_Config(tool), callback, *state);
    });
}

kStatus ThlFlexibleRegionUniformSurfaceHelper_Process(TbxTool tool, TbxToolInput input,
                                                      ThlFlexibleRegionUniformSurfaceInOut& inOut, kBool anchored,
                                                      k32s source, kSize)
{
    State* state = ThlFlexibleRegionAccess::Of(inOut);

    // Process without a Start before it, or after Release, ends here with kERROR_STATE.
    if (!state)
        return kERROR_STATE;

    return Guard([&] {
        // Each frame begins from a cleared state, because PlaceRegions appends shapes and ROIs and
        // would otherwise add them to those of the last frame.
        state->ClearFrame();
        const kStatus status = PlaceRegions(tool, input, anchored, source, *state);
        // Clearing again after a failure keeps the getters and the drawing from showing a frame
        // that was only partly placed.
        if (!kSuccess(status))
            state->ClearFrame();
        return status;
    });
}

kStatus ThlFlexibleRegionUniformSurfaceHelper_Release(TbxTool, ThlFlexibleRegionUniformSurfaceInOut& inOut)
{
    State*& state = ThlFlexibleRegionAccess::Of(inOut);

    // Deleting a null pointer does nothing, so a second Release is harmless. Setting the pointer
    // to null afterwards lets a later Start make a new state.
    delete state;
    state = nullptr;
    return kOK;
}

kSize ThlFlexibleRegionUniformSurfaceInOut::GetRegionCount() const
{
    return state ? state->general.size() : 0;
}

const ThlFlexibleRegionUniformSurfaceParamInfo& ThlFlexibleRegionUniformSurfaceInOut::GetGeneralParam(kSize index) const
{
    // The reference points into the state. The next Process may change what it shows, and Release
    // ends its life, so callers that need the values longer must copy them.
    return (state && index < state->general.size()) ? state->general[index] : noRegion;
}

kSize ThlFlexibleRegionUniformSurfaceInOut::GetSpecificParamCount() const
{
    return state ? state->specificKinds.size() : 0;
}

// Writes one value for each region of the configuration, so values must have room for that many. A
// float parameter is refused here instead of losing its fraction.
kStatus ThlFlexibleRegionUniformSurfaceInOut::GetSpecificParam(kSize index, k32s* values) const
{
    if (!state || !values || index >= state->specificKinds.size() ||
        state->specificKinds[index] == THL_SPEC_PARAM_KIND_FLOAT)
        return kERROR_PARAMETER;

    for (kSize i = 0; i < state->specificValues[index].size(); ++i)
        values[i] = (k32s)state->specificValues[index][i];
    return kOK;
}

// The counterpart for float parameters, with the same need for room. An integer parameter is
// refused, so the caller has to pick the overload that fits the declared kind.
kStatus ThlFlexibleRegionUniformSurfaceInOut::GetSpecificParam(kSize index, k64f* values) const
{
    if (!state || !values || index >= state->specificKinds.size() ||
        state->specificKinds[index] != THL_SPEC_PARAM_KIND_FLOAT)
        return kERROR_PARAMETER;

    std::copy(state->specificValues[index].begin(), state->specificValues[index].end(), values);
    return kOK;
}

const Tvl::ComposedROI& ThlFlexibleRegionUniformSurfaceInOut::GetComposedROI() const
{
    // Callers get a reference even without a state, so the empty ROI is static and outlives the
    // call; GetROI does the same.
    static const Tvl::ComposedROI none;
    return state ? state->composed : none;
}

const Tvl::ROI& ThlFlexibleRegionUniformSurfaceInOut::GetROI() const
{
    static const Tvl::ROI none;
    return state ? state->united : none;
}
