// The profile multi-exposure separation tool: description, the data outputs kept at "DataOutputCount", and the
// frame that hands each exposure's profile to its data output.
#include "TbxProfileSeparateMultiExposure.h"

#include <Cadence/kMsg.h>
#include <TbxHelperLib/ThlOutput.h>
#include <ZuZazevo/RvProfileMsg.h>

#include <algorithm>

namespace
{
constexpr const kChar* TypeName = "ProfileSeparateMultiExposure";
constexpr const kChar* DataOutputCountParam = "DataOutputCount";
constexpr const kChar* DataOutputType = "RawProfile";

// "Raw Profile <number>", the name of the data output of exposure `number`.
kStatus DataOutputName(kSize number, kChar (&name)[128])
{
    return kStrPrintf(name, sizeof(name), "Raw Profile %d", (k32s)number);
}

// The profile message of exposure i, or null when the array holds anything else there. The items must be
// object handles before any is read as one.
RvProfileMsg ExposureAt(kArray1 exposures, kSize i)
{
    if (kType_Flags(kArray1_ItemType(exposures)) & kTYPE_FLAGS_VALUE)
        return kNULL;
    kObject item = ((const kObject*)xkArray1_DataT(exposures, sizeof(kObject)))[i];
    return kObject_Is(item, xxRvProfileMsg_type) ? item : kNULL;
}
} // namespace

const kChar* TbxProfileSeparateMultiExposure_VName(void)
{
    return TypeName;
}

kStatus TbxProfileSeparateMultiExposure_VDescribe(TbxToolInfo info)
{
    const k32s defaultCount = 2;
    TbxParamInfo count = kNULL;
    kObject dataOutput = kNULL;
    kChar label[128];

    kCheck(TbxToolInfo_SetLabel(info, "Profile Separate Multi Exposure"));
    kCheck(TbxToolInfo_SetTypeName(info, TypeName));
    kCheck(TbxToolInfo_EnableAutoVersion(info, kFALSE));
    kCheck(TbxToolInfo_AddSourceType(info, TBX_DATA_TYPE_MULTI_EXPOSURE));
    kCheck(TbxToolInfo_AddSourceOption(info, 0));
    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_INT, DataOutputCountParam, "Data Output Count", &defaultCount,
                                &count));
    kCheck(TbxParamInfo_SetMinInt(count, 1));
    kCheck(TbxParamInfo_SetMaxInt(count, 8));
    kCheck(TbxParamInfo_SetConfigOptional(count, kTRUE));
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "ExposureCount", "Exposure Count", kNULL));
    kCheck(DataOutputName(1, label));
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_RAW_PROFILE, DataOutputType, label, &dataOutput));
    return TbxToolDataOutputInfo_SetHasIntensity(dataOutput, kTRUE);
}

kStatus TbxProfileSeparateMultiExposure_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));
    kCast(TbxProfileSeparateMultiExposure, tool)->source = 0;
    return kOK;
}

// Removes the data outputs past "DataOutputCount" from the end and adds the missing ones after the others;
// the data outputs that stay keep their names and settings.
kStatus TbxProfileSeparateMultiExposure_VUpdateConfigInstanced(TbxTool, TbxToolCfg config)
{
    const k32s wanted = TbxParam_AsInt(TbxParams_Find(TbxToolCfg_Parameters(config), DataOutputCountParam));
    const kSize n = (kSize)std::max<k32s>(wanted, 0);

    for (kSize i = TbxToolCfg_ToolDataOutputCount(config); i > n; --i)
        kCheck(TbxToolCfg_RemoveToolDataOutput(config, i - 1));
    for (kSize i = TbxToolCfg_ToolDataOutputCount(config); i < n; ++i)
    {
        TbxToolDataOutputCfg added = kNULL;
        kChar name[128];

        kCheck(DataOutputName(i + 1, name));
        kCheck(TbxToolCfg_AddToolDataOutput(config, DataOutputType, &added));
        kCheck(TbxToolDataOutputCfg_SetName(added, name));
    }
    return kOK;
}

kStatus TbxProfileSeparateMultiExposure_VStart(TbxTool tool)
{
    kCast(TbxProfileSeparateMultiExposure, tool)->source = TbxToolCfg_Source(TbxTool_Config(tool));
    return kOK;
}

// Each exposure's profile message goes, with its own arrays, offset and scale, to the data output at output
// index i + 1 ("Raw Profile i + 1"); then the exposure count. An exposure that cannot be written, or an array
// element that is no profile message, ends the frame: the earlier outputs stay, the count is not written.
kStatus TbxProfileSeparateMultiExposure_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    TbxInputItem item = TbxToolInput_Find(input, kCast(TbxProfileSeparateMultiExposure, tool)->source);
    if (!item)
        return kOK;

    kSize exposures = 0;
    kObject message = TbxInputItem_InputMsg(item);
    if (kObject_Is(message, xxkMsg_type) && kObject_Is(kMsg_Data(message), xxkArray1_type))
    {
        kArray1 array = kMsg_Data(message);
        exposures = kArray1_Count(array);
        const kSize n = std::min(exposures, TbxToolCfg_ToolDataOutputCount(TbxTool_Config(tool)));

        for (kSize i = 0; i < n; ++i)
        {
            RvProfileMsg p = ExposureAt(array, i);
            if (!p)
                return kOK;
            kArray1 intensity = RvProfileMsg_HasIntensity(p) ? RvProfileMsg_IntensityArray(p, 0) : kNULL;
            if (!kSuccess(ThlCreateProfileAndIntensity(item, output, i + 1, RvProfileMsg_PointsArray(p, 0), intensity,
                                                       RvProfileMsg_Offset(p), RvProfileMsg_Scale(p), p)))
                return kOK;
        }
    }
    ThlOutputValue(tool, 0, (k64f)exposures, kTRUE, output);
    return kOK;
}
