// The kit's test tool. Status chains throughout: the first failing call ends an operation.
#include "TbxTestTool.h"

#include <cfloat>
#include <cstring>
#include <vector>

namespace
{
// Indexes of the measurements, in the order VDescribe adds them. Changing one order without the
// other would send results to the wrong output.
enum Measurement
{
    HEIGHT = 0,
    COUNT = 1
};

// Statistics of the points inside the region. With a count of 0 the other fields keep their
// starting values and mean nothing; the lowest possible maximum lets the first point become the
// peak.
struct RegionStats
{
    kSize count = 0;
    k64f sum = 0;
    k64f maxZ = -DBL_MAX;
    kPoint3d64f peak{-DBL_MAX, -DBL_MAX, -DBL_MAX};
};

// The name must be one that VDescribe declared, spelled the same way.
TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}

// The index is compared with the count first, so a configuration with fewer measurements is not
// read past its end.
kBool MeasurementEnabled(TbxToolCfg config, kSize index)
{
    return index < TbxToolCfg_MeasurementCount(config) && TbxMeasurementCfg_Enabled(TbxToolCfg_MeasurementAt(config, index));
}

// Gives the enabled measurements the value -DBL_MAX with one shared decision: 2 when there is no
// input or no point, 4 when the region cannot be anchored.
kStatus OutputAll(TbxToolCfg config, TbxToolOutput output, k8u decision)
{
    for (kSize i = 0; i < TbxToolCfg_MeasurementCount(config); ++i)
    {
        if (MeasurementEnabled(config, i))
            kCheck(TbxToolOutput_SetResult(output, i, -DBL_MAX, decision));
    }
    return kOK;
}

// Visits each grid cell, converts it to coordinates and keeps the ones inside the region, limits
// included. The region must already be anchored.
RegionStats Measure(TbxSurfaceInput item, const TbxRegion3d64f& region)
{
    kPoint3d64f scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
    kPoint3d64f offset = TbxInputItem_Offset(item);
    RegionStats stats;

    for (kSize r = 0; r < TbxSurfaceInput_RowCount(item); ++r)
    {
        const k16s* row = TbxSurfaceInput_RangeRowAt(item, r);

        for (kSize c = 0; c < TbxSurfaceInput_ColumnCount(item); ++c)
        {
            // Column 3 with scale 0.1 and offset -1 lies at x = -0.7.
            k64f x = (k64f)c * scale.x + offset.x;
            k64f y = (k64f)r * scale.y + offset.y;
            k64f z = row[c] * scale.z + offset.z;

            // The marker for a missing height is tested on the raw value, since after scaling it
            // would look like an ordinary height.
            if (row[c] == -32768 || x < region.x || x > region.x + region.width || y < region.y ||
                y > region.y + region.length || z < region.z || z > region.z + region.height)
                continue;

            stats.count++;
            stats.sum += z;
            // Being strict, the comparison keeps the first of several equally high points, in row
            // order.
            if (z > stats.maxZ)
            {
                stats.maxZ = z;
                stats.peak = {x, y, z};
            }
        }
    }
    return stats;
}

// The region's outline and its peak.
kStatus Draw(TbxTool tool, const TbxRegion3d64f& region, const RegionStats& stats, TbxGraphic* graphic)
{
    kAlloc alloc = TbxTool_MessageAlloc(tool);
    k32f x0 = (k32f)region.x, y0 = (k32f)region.y, z = (k32f)stats.maxZ;
    k32f x1 = (k32f)(region.x + region.width), y1 = (k32f)(region.y + region.length);
    // The first corner is repeated to close the rectangle, which is drawn at the height of the
    // peak.
    kPoint3d32f outline[5] = {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {x0, y0, z}};
    kPoint3d32f peak = {(k32f)stats.peak.x, (k32f)stats.peak.y, (k32f)stats.peak.z};
    TbxGraphic created = kNULL;
    TbxGraphicLineSet lines = kNULL;
    TbxGraphicPointSet points = kNULL;

    kStatus status = TbxGraphic_Construct(&created, alloc);
    if (kSuccess(status))
        status = TbxGraphicLineSet_Construct(&lines, 2.0f, 0xFF0000FF, outline, 5, alloc);
    // Once added, the line set belongs to the graphic. Clearing the handle keeps the cleanup below
    // from destroying it a second time when a later step fails; the point set is treated the same
    // way.
    if (kSuccess(status) && kSuccess(status = TbxGraphic_AddLineSet(created, lines)))
        lines = kNULL;
    if (kSuccess(status))
        status = TbxGraphicPointSet_Construct(&points, 4.0f, 2, 0xFFFFFF00, &peak, 1, alloc);
    if (kSuccess(status) && kSuccess(status = TbxGraphic_AddPointSet(created, points)))
        points = kNULL;

    // The caller's graphic is written on success only, so after a failure the caller has nothing
    // to destroy.
    if (!kSuccess(status))
    {
        kObject_Destroy(points);
        kObject_Destroy(lines);
        kObject_Destroy(created);
        return status;
    }
    *graphic = created;
    return kOK;
}

// The region's bounding box of columns and rows, clipped to the surface: the part written to "Surface".
struct Box
{
    // A width or length of 0 means that the region misses the grid in that direction.
    kSize column = 0, row = 0, width = 0, length = 0;
};

// The first index and the count of the grid positions offset + i x scale (i below count) inside [low, high].
std::pair<kSize, kSize> Span(k64f offset, k64f scale, kSize count, k64f low, k64f high)
{
    kSize first = 0, inside = 0;

    for (kSize i = 0; i < count; ++i)
    {
        k64f at = (k64f)i * scale + offset;
        // Positions run in one direction, so those inside form a single run, and first index plus
        // count describe it. With offset -1, scale 0.5 and 5 positions, the range -0.5 to 0.5
        // gives first 1 and count 3. If none is inside, both are 0.
        if (at >= low && at <= high && inside++ == 0)
            first = i;
    }
    return {first, inside};
}

Box BoxOf(TbxSurfaceInput item, const TbxRegion3d64f& region)
{
    kPoint3d64f scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
    kPoint3d64f offset = TbxInputItem_Offset(item);
    // Uses the position formula and inclusive limits of Measure, so both agree on columns and
    // rows. Height limits play no part here: the copied surface may hold points that Measure left
    // out.
    auto [column, width] = Span(offset.x, scale.x, TbxSurfaceInput_ColumnCount(item), region.x, region.x + region.width);
    auto [row, length] = Span(offset.y, scale.y, TbxSurfaceInput_RowCount(item), region.y, region.y + region.length);

    return {column, row, width, length};
}

kStatus OutputSurface(TbxTool tool, TbxSurfaceInput item, const Box& box, TbxToolOutput output)
{
    k64s index = TbxTool_DataOutputIndexByType(tool, "Surface");
    kPoint3d64f scale = TbxDataInfo_Scale(TbxInputItem_Info(item));
    kPoint3d64f offset = TbxInputItem_Offset(item);
    RvSurfaceMsg message = kNULL;

    // A tool without this output is not an error; there is just nothing to write.
    if (index < 0)
        return kOK;
    kCheck(TbxToolOutput_InitSurfaceAt(output, (kSize)index, box.width, box.length, &message));
    // The call can succeed without handing out a message, and then the copy is skipped.
    if (!message)
        return kOK;

    k16s* heights = (k16s*)kArray2_Data(RvSurfaceMsg_PointsArray(message, 0));
    // The target rows are packed to the box's width: with width 3, row 2 starts at element 6. The
    // source row starts at the box's first column.
    for (kSize r = 0; r < box.length; ++r)
        memcpy(heights + r * box.width, TbxSurfaceInput_RangeRowAt(item, box.row + r) + box.column,
               box.width * sizeof(k16s));

    // The first row stands for the whole surface: if it has no intensity, none is allocated.
    // Intensity takes one byte per cell, so the width is also the byte count.
    if (TbxSurfaceInput_IntensityRowAt(item, 0))
    {
        kCheck(RvSurfaceMsg_AllocateIntensity(message, kTypeOf(k8u)));
        k8u* intensity = (k8u*)RvSurfaceMsg_Intensity(message);
        for (kSize r = 0; r < box.length; ++r)
            memcpy(intensity + r * box.width, TbxSurfaceInput_IntensityRowAt(item, box.row + r) + box.column, box.width);
    }
    // The origin moves to the first copied cell: offset -1, scale 0.5 and column 2 give x = 0. The
    // z offset stays, because the raw heights are copied unchanged.
    kPoint3d64f corner = {offset.x + (k64f)box.column * scale.x, offset.y + (k64f)box.row * scale.y, offset.z};
    kCheck(RvSurfaceMsg_SetOffset(message, &corner));
    return RvSurfaceMsg_SetScale(message, &scale);
}

// "Count" goes through a measurement message, "Height" through SetResult.
kStatus OutputCount(kSize count, TbxToolOutput output)
{
    RvMeasureMsg message = kNULL;

    kCheck(TbxToolOutput_InitMeasurementAt(output, COUNT, &message));
    // Without a message there is nothing to fill in, and the operation still succeeds.
    if (!message)
        return kOK;
    kCheck(RvMeasureMsg_SetValue(message, (k64f)count));
    return RvMeasureMsg_SetStatus(message, 0);
}

kStatus OutputResults(TbxTool tool, const TbxRegion3d64f& region, const RegionStats& stats, TbxToolOutput output)
{
    TbxTestToolClass* obj = kCast(TbxTestTool, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    // Leaving here keeps the mean from dividing by zero and skips the drawing and the peak, which
    // have no values. The status is still success, so Process goes on to the surface output.
    if (stats.count == 0)
        return OutputAll(config, output, 2);

    if (MeasurementEnabled(config, HEIGHT))
    {
        // Mode 1 takes the maximum and other values the mean. For heights 1, 2 and 3 with offset
        // 0.5 the results are 3.5 and 2.5.
        k64f height = (obj->mode == 1 ? stats.maxZ : stats.sum / (k64f)stats.count) + obj->offset;
        TbxGraphic graphic = kNULL;

        kCheck(TbxToolOutput_SetResult(output, HEIGHT, height, 0));
        kCheck(Draw(tool, region, stats, &graphic));
        // The output takes over the graphic only when the call succeeds; otherwise it is destroyed
        // here. A refused drawing does not fail the frame, as the height is already set.
        if (!kSuccess(TbxToolOutput_SetRendering(output, HEIGHT, graphic)))
            kObject_Destroy(graphic);
    }
    kCheck(OutputCount(stats.count, output));

    // Features are numbered apart from measurements, so the peak has index 0 although it is the
    // third output declared.
    if (TbxToolCfg_FeatureCount(config) > 0 && TbxFeatureCfg_Enabled(TbxToolCfg_FeatureAt(config, 0)))
        kCheck(TbxPointFeature_SetPosition(TbxToolOutput_FeatureAt(output, 0), &stats.peak));
    return kOK;
}
// Blocks kept on purpose stay reachable until the process ends.
std::vector<void*>& KeptBlocks()
{
    // The vector is allocated and not deleted, because a plain static object would be destroyed at
    // exit and lose the pointers to the blocks.
    static std::vector<void*>* kept = new std::vector<void*>;
    return *kept;
}

// Handles one frame: find the input, anchor the region, measure, then write results and surface. A
// missing input or a failed anchoring is reported through the decisions and returns the status of
// writing them; other failures return their own status.
kStatus Process(TbxTestToolClass* obj, TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxToolCfg config = TbxTool_Config(tool);
    TbxInputItem item = TbxToolInput_Find(input, obj->source);
    TbxRegion3d64f region = {};
    void* scratch = kNULL;

    // Counted before the input is looked up, so frames without input count too, and the first is
    // logged as 1.
    kCheck(TbxLogf("TestHeight: frame %u", ++obj->frameCount));

    if (!item)
        return OutputAll(config, output, 2);
    // The anchored region goes into a local variable, so the configured one remains the starting
    // point for the next frame.
    if (!kSuccess(TbxTool_AnchorSurfaceRegion(tool, &obj->region, &region)))
        return OutputAll(config, output, 4);

    // The surface message of the input serves the same heights as the item.
    RvSurfaceMsg surface = kNULL;
    kCheck(TbxToolInput_InputDataAt(input, 0, obj->source, &surface));
    // Compares addresses, not values: item and message must refer to the same memory.
    if (TbxSurfaceInput_RangeRowAt(item, 0) != kArray2_Data(RvSurfaceMsg_PointsArray(surface, 0)))
        return kERROR_STATE;

    // A per-frame working block from the message allocator, given back unless asked to keep it.
    kCheck(kAlloc_Get(TbxTool_MessageAlloc(tool), 64, &scratch));
    // From here the status is kept instead of returned at once, since an early return would skip
    // giving back the working block.
    kStatus status = OutputResults(tool, region, Measure(item, region), output);
    if (kSuccess(status))
        status = OutputSurface(tool, item, BoxOf(item, region), output);
    if (obj->leak)
        KeptBlocks().push_back(scratch);
    else
        kAlloc_Free(TbxTool_MessageAlloc(tool), scratch);
    return status;
}
} // namespace

const kChar* TbxTestTool_VName(void)
{
    return "TestHeight";
}

// Declares what the other operations rely on: parameters are later found by name, and measurements
// by the order in which they are added. The calls after each addition refine the item just added.
kStatus TbxTestTool_VDescribe(TbxToolInfo info)
{
    TbxParamsInfo params = TbxToolInfo_Params(info);
    TbxParamInfo param = kNULL;
    TbxMeasurementInfo measurement = kNULL;
    TbxToolDataOutputInfo dataOutput = kNULL;
    // Starting region; VNewToolConfig replaces it with the extent of source 0 when that source
    // exists.
    TbxRegion3d64f region = {-5, -5, -10, 10, 10, 20, 0};
    k32s mode = 0;

    kCheck(TbxToolInfo_SetLabel(info, "Test Height"));
    kCheck(TbxToolInfo_SetTypeName(info, "TestHeight"));
    kCheck(TbxToolInfo_EnableAutoVersion(info, kFALSE));
    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
    kCheck(TbxToolInfo_AddSourceOption(info, 0));
    kCheck(TbxToolInfo_AddSourceOption(info, 1));
    for (k32s component = 0; component < 4; ++component)
        kCheck(TbxToolInfo_EnableAnchoring(info, component, kTRUE));

    kCheck(TbxParamsInfo_AddSurfaceRegion(params, "Region", "Region", &region, &param));
    kCheck(TbxParamInfo_EnableSurfaceRegionZAngle(param, kTRUE));
    kCheck(TbxParamsInfo_AddParam(params, TBX_PARAM_KIND_INT, "Mode", "Mode", &mode, &param));
    // These values are what OutputResults compares the mode with; the default is 0, the mean.
    kCheck(TbxParamInfo_AddOptionInt(param, 0, "Mean"));
    kCheck(TbxParamInfo_AddOptionInt(param, 1, "Max"));
    kCheck(TbxParamsInfo_AddFloat(params, "Offset", "Offset", 0.0, &param));
    kCheck(TbxParamInfo_SetMinFloat(param, -100.0));
    kCheck(TbxParamInfo_SetMaxFloat(param, 100.0));
    kCheck(TbxParamInfo_SetUnits(param, "mm"));
    kCheck(TbxParamsInfo_AddBool(params, "ShowLeak", "Show Leak", kFALSE, &param));
    kCheck(TbxParamsInfo_AddBool(params, "Leak", "Leak", kFALSE, &param));

    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "Height", "Height", &measurement));
    kCheck(TbxMeasurementInfo_SetValueType(measurement, TBX_VALUE_TYPE_Z));
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "Count", "Point Count", kNULL));
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_POINT_FEATURE, "Peak", "Peak Point", kNULL));
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_SURFACE, "Surface", "Region Surface", &dataOutput));
    // Declared because OutputSurface adds intensity when the input carries it.
    kCheck(TbxToolDataOutputInfo_SetHasIntensity(dataOutput, kTRUE));
    return kOK;
}

kStatus TbxTestTool_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    TbxTestToolClass* obj = (TbxTestToolClass*)tool;

    // The base part is set up first; if that fails, the fields below are not touched.
    kCheck(TbxTool_VInit(tool, type, alloc));
    obj->source = 0;
    obj->mode = 0;
    obj->offset = 0;
    obj->leak = kFALSE;
    obj->region = TbxRegion3d64f{};
    obj->frameCount = 0;
    kAtomic32s_Init(&obj->busy, 0);
    return kOK;
}

// The instance owns nothing beyond its base part: working blocks kept on purpose are held outside
// it.
kStatus TbxTestTool_VRelease(TbxTool tool)
{
    return TbxTool_VRelease(tool);
}

// A new configuration's region covers the whole data of source 0.
kStatus TbxTestTool_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config)
{
    TbxDataInfo source = TbxSensorInfo_DataSource(TbxToolEnv_SensorInfo(env), 0);
    TbxRegion3d64f region = TbxDataInfo_Region(source);

    return source ? TbxParam_SetSurfaceRegion(Param(config, "Region"), &region) : kOK;
}

// "Leak" is shown only while "ShowLeak" is on.
kStatus TbxTestTool_VUpdateConfig(const TbxToolEnv*, TbxToolCfg config)
{
    return TbxParam_SetUsed(Param(config, "Leak"), TbxParam_AsBool(Param(config, "ShowLeak")));
}

// Copies the settings into the instance, and Process reads these copies, so a changed parameter
// takes effect at the next start. The frame counter is not reset here and runs on across restarts
// of the same instance.
kStatus TbxTestTool_VStart(TbxTool tool)
{
    TbxTestToolClass* obj = kCast(TbxTestTool, tool);
    TbxToolCfg config = TbxTool_Config(tool);

    obj->source = TbxToolCfg_Source(config);
    obj->mode = TbxParam_AsInt(Param(config, "Mode"));
    obj->offset = TbxParam_AsFloat(Param(config, "Offset"));
    obj->leak = TbxParam_AsBool(Param(config, "Leak"));
    obj->region = TbxParam_AsSurfaceRegion(Param(config, "Region"));
    return TbxLogf("TestHeight: started with source %d", obj->source);
}

kStatus TbxTestTool_VStop(TbxTool tool)
{
    TbxTestToolClass* obj = kCast(TbxTestTool, tool);
    return TbxLogf("TestHeight: stopped after %u frames", obj->frameCount);
}

kStatus TbxTestTool_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxTestToolClass* obj = kCast(TbxTestTool, tool);

    // The increment returns the new value, so 1 means that no other call is running on this
    // instance. An overlap is only logged, and the frame is still processed.
    if (kAtomic32s_Increment(&obj->busy) != 1)
        TbxLogf("TestHeight: operations overlap");
    // Process has many early returns; keeping its status here lets the counter go down on each of
    // them. Otherwise one failed frame would make later ones look like overlaps.
    kStatus status = Process(obj, tool, input, output);
    kAtomic32s_Decrement(&obj->busy);
    return status;
}
