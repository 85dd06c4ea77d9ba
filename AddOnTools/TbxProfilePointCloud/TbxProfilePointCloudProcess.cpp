// One frame of the profile point cloud tool: for each source read, its profile as a uniform and as a
// point-cloud data output. A failure ends the frame; the outputs written before it stay.
#include "TbxProfilePointCloud.h"

#include <CheckedCall.h>

#include <RoApi/Object.h>
#include <TbxHelperLib/ThlData.h>
#include <TbxHelperLib/ThlOutput.h>
#include <ZuZazevo/RvProfileMsg.h>

#include <cfloat>
#include <cstring>

namespace
{
constexpr const kChar* DetermineOperation = "TbxProfilePointCloud_DetermineDataOutput";
constexpr const kChar* ProcessOperation = "TbxProfilePointCloud_VProcess";

// The most heights a uniform profile may have to be numbered in a point cloud's 16-bit x.
constexpr kSize MaxNumberedHeights = 32767;

// The arrays of one data output, from the tool's message allocator, and where the profile lies.
struct OutputData
{
    Ro::Object<kArray1> points;
    Ro::Object<kArray1> intensities;
    kPoint3d64f offset{};
    kPoint3d64f scale{};
};

void TbxProfilePointCloud_CacheOutputIndexes(TbxProfilePointCloudClass* obj)
{
    obj->uniformOutputs[0] = obj->profileIndex;
    obj->uniformOutputs[1] = obj->profileSecIndex;
    obj->pointCloudOutputs[0] = obj->rawProfileIndex;
    obj->pointCloudOutputs[1] = obj->rawProfileSecIndex;
}

bool TbxProfilePointCloud_OutputEnabled(TbxTool tool, k64s index)
{
    TbxToolDataOutputCfg output = (index == -1) ? kNULL : TbxToolCfg_OutputAt(TbxTool_Config(tool), index);
    return output && TbxToolDataOutputCfg_Enabled(output);
}

// The points array of the wanted item type from the profile's points: a copy when the types agree; a
// uniform profile as the points (i, range i); a point cloud as a uniform profile without data (there is no
// grid to resample it onto).
void ConvertPoints(kArray1 source, kType itemType, kAlloc alloc, Ro::Object<kArray1>& points)
{
    const kSize n = kArray1_Length(source);

    ToolCheckCall(DetermineOperation, kArray1_Construct(&points, itemType, n, alloc));
    if (kArray1_ItemType(source) == itemType)
    {
        ToolCheckCall(DetermineOperation,
                      kMemCopy(kArray1_Data(points.Get()), kArray1_Data(source), n * kArray1_ItemSize(source)));
    }
    else if (itemType == kTypeOf(kPoint16s))
    {
        const k16s* ranges = kArray1_DataT(source, k16s);
        kPoint16s* cloud = kArray1_DataT(points.Get(), kPoint16s);
        for (kSize i = 0; i < n; ++i)
            cloud[i] = {(k16s)i, ranges[i]};
    }
    else
    {
        k16s* ranges = kArray1_DataT(points.Get(), k16s);
        for (kSize i = 0; i < n; ++i)
            ranges[i] = TBX_INVALID_RANGE;
    }
}

void TbxProfilePointCloud_DetermineDataOutput(TbxTool tool, TbxToolInput input, k32s source, kType itemType,
                                              OutputData& data)
{
    TbxInputItem item = TbxToolInput_Find(input, source);
    if (!item)
        ToolRaise(DetermineOperation, kERROR_NOT_FOUND);
    data.offset = TbxInputItem_Offset(item);
    data.scale = TbxDataInfo_Scale(TbxInputItem_Info(item));

    Tvl::Profile profile;
    ThlGetTvlProfileFromMsg(tool, TbxInputItem_InputMsg(item), &profile, 0, kNULL);
    kArray1 points = profile.At(0);
    if (!points)
        ToolRaise(DetermineOperation, kERROR_NOT_FOUND);
    // x of a point cloud is 16 bits: a longer uniform profile cannot be numbered.
    if (itemType == kTypeOf(kPoint16s) && kArray1_ItemType(points) == kTypeOf(k16s) &&
        kArray1_Length(points) > MaxNumberedHeights)
        ToolRaise(DetermineOperation, kERROR_PARAMETER);

    const kAlloc alloc = TbxTool_MessageAlloc(tool);
    ConvertPoints(points, itemType, alloc, data.points);
    if (kArray1 intensities = profile.At(1))
    {
        const kSize n = kArray1_Length(points);
        ToolCheckCall(DetermineOperation, kArray1_Construct(&data.intensities, kTypeOf(k8u), n, alloc));
        ToolCheckCall(DetermineOperation, kMemCopy(kArray1_Data(data.intensities.Get()), kArray1_Data(intensities), n));
    }
}

// Writes one data output from the arrays, with the start table of the item the profile came from.
kStatus TbxProfilePointCloud_WriteOutput(TbxInputItem item, TbxToolOutput output, k64s index, const OutputData& data)
{
    RvProfileMsg message = kNULL;

    kCheck(TbxToolOutput_InitProfileAt(output, (kSize)index, kArray1_Length(data.points.Get()), &message));
    if (!message)
        return kOK;
    if (RvProfileMsg_PointType(message) != kArray1_ItemType(data.points.Get()))
        return kERROR_FORMAT;

    kCheck(RvProfileMsg_SetPointsArray(message, data.points.Get()));
    kCheck(RvProfileMsg_SetOffset(message, &data.offset));
    kCheck(RvProfileMsg_SetScale(message, &data.scale));
    if (data.intensities.Get())
        kCheck(RvProfileMsg_CopyIntensityArray(message, data.intensities.Get()));

    kObject input = TbxInputItem_InputMsg(item);
    kArray1 table = kObject_Is(input, xxRvProfileMsg_type) ? RvProfileMsg_StartTable(input) : kNULL;
    if (table)
    {
        const kSize entries = kArray1_Length(table);
        RvProfileMsg_ConstructStartTable(message, entries, 0);
        for (kSize e = 0; e < entries; ++e)
            RvProfileMsg_AddIndexToStartTable(message, e, kArray1_DataT(table, k32u)[e]);
    }
    return kOK;
}

void Process(TbxTool tool, TbxProfilePointCloudClass* obj, TbxToolInput input, TbxToolOutput output)
{
    const k32s sources[2] = {obj->source == 4 ? 0 : obj->source == 5 ? 2 : obj->source, obj->source == 4 ? 1 : 3};
    const kSize count = (obj->source == 4 || obj->source == 5) ? 2 : 1;

    if (!TbxToolInput_Find(input, sources[0]))
        ToolRaise(ProcessOperation, kERROR_NOT_FOUND);
    TbxProfilePointCloud_CacheOutputIndexes(obj);

    for (kSize i = 0; i < count; ++i)
    {
        const std::pair<k64s, kType> forms[2] = {{obj->uniformOutputs[i], kTypeOf(k16s)},
                                                 {obj->pointCloudOutputs[i], kTypeOf(kPoint16s)}};
        for (const auto& [index, itemType] : forms)
        {
            if (!TbxProfilePointCloud_OutputEnabled(tool, index))
                continue;
            OutputData data;
            TbxProfilePointCloud_DetermineDataOutput(tool, input, sources[i], itemType, data);
            // Each output carries the start table of its own source's item.
            ToolCheckCall(ProcessOperation, TbxProfilePointCloud_WriteOutput(TbxToolInput_Find(input, sources[i]),
                                                                              output, index, data));
        }
    }
}
} // namespace

kStatus TbxProfilePointCloud_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxProfilePointCloudClass* obj = kCast(TbxProfilePointCloud, tool);

    try
    {
        Process(tool, obj, input, output);
    }
    catch (const Ro::Exception& e)
    {
        ThlOutputAllValues(tool, output, -DBL_MAX,
                           e.Status() == -4 ? TBX_DECISION_INVALID_ANCHOR : TBX_DECISION_INVALID_VALUE);
    }
    catch (...)
    {
    }
    return kOK;
}
