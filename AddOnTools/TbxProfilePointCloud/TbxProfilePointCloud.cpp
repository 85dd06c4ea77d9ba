// The profile point cloud tool's description, configuration and start. The frame is processed in
// TbxProfilePointCloudProcess.cpp. Failures raise Ro::Exception, caught in the operation that raised them.
#include "TbxProfilePointCloud.h"

#include <CheckedCall.h>

#include <cstring>

namespace
{
// Tells the host what the tool accepts and produces, and keeps its output list and stored settings
// matched to the chosen source. VDescribe announces the rows of Outputs. The configuration update
// adds or removes the last two rows and then stores the output indices in the instance, while
// VStart stores the source. Frame processing works from these stored values, so a new source takes
// effect only after both have run.
constexpr const kChar* TypeName = "ProfilePointCloud";

struct OutputRow
{
    TbxDataType type;
    const kChar* typeName;
    const kChar* label;
};
// The data outputs: the first two for the first source, the last two for the second source of a pair.
constexpr OutputRow Outputs[] = {
    {TBX_DATA_TYPE_UNIFORM_PROFILE, "Profile", "Uniform Profile"},
    {TBX_DATA_TYPE_RAW_PROFILE, "RawProfile", "Point Cloud Profile"},
    {TBX_DATA_TYPE_UNIFORM_PROFILE, "ProfileSec", "Uniform Profile Sec"},
    {TBX_DATA_TYPE_RAW_PROFILE, "RawProfileSec", "Point Cloud Profile Sec"},
};
constexpr kSize PairOutputs = 4, SingleOutputs = 2;

// 4 and 5 are the pairs: frame processing reads items 0 and 1 for 4, and items 2 and 3 for 5.
constexpr k32s SourceOptions[] = {0, 1, 4, 2, 3, 5};
} // namespace

kStatus TbxProfilePointCloud_VRelease(TbxTool tool)
{
    // The tool's own fields are plain integers, so only the base has anything to release.
    return TbxTool_VRelease(tool);
}

const kChar* TbxProfilePointCloud_VName(void)
{
    return TypeName;
}

kStatus TbxProfilePointCloud_VDescribe(TbxToolInfo info)
{
    constexpr const kChar* Operation = "TbxProfilePointCloud_VDescribe";

    ToolCheck::Guarded([&] {
        ToolCheckCall(Operation, TbxToolInfo_SetLabel(info, "Profile Point Cloud"));
        ToolCheckCall(Operation, TbxToolInfo_SetTypeName(info, TypeName));
        ToolCheckCall(Operation, TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));
        ToolCheckCall(Operation, TbxToolInfo_EnableAutoVersion(info, kFALSE));
        ToolCheckCall(Operation, TbxToolInfo_SetVersionName(info, "1.0"));
        ToolCheckCall(Operation, TbxToolInfo_SetInternal(info));
        ToolCheckCall(Operation, TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_UNIFORM_PROFILE));
        ToolCheckCall(Operation, TbxToolInfo_AddSourceType(info, TBX_DATA_TYPE_RAW_PROFILE));
        for (k32s source : SourceOptions)
            ToolCheckCall(Operation, TbxToolInfo_AddSourceOption(info, source));
        // The order of the rows becomes the order of the outputs, and the update relies on it when
        // it removes positions 2 and 3.
        for (const OutputRow& row : Outputs)
        {
            kObject outputInfo = kNULL;
            ToolCheckCall(Operation, TbxToolInfo_AddOutput(info, row.type, row.typeName, row.label, &outputInfo));
        }
    });
    return kOK;
}

kStatus TbxProfilePointCloud_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxProfilePointCloudClass* obj = kCast(TbxProfilePointCloud, tool);
    // Clears only the fields behind the base, which TbxTool_VInit has just set up. Zero is a real
    // output index, not the absent mark -1, so the indices mean nothing until the first
    // configuration update.
    std::memset((kByte*)obj + sizeof(TbxToolClass), 0, sizeof(TbxProfilePointCloudClass) - sizeof(TbxToolClass));
    return kOK;
}

kStatus TbxProfilePointCloud_VNewToolConfigInstanced(TbxTool, TbxToolCfg)
{
    return kOK;
}

// Keeps the data outputs in step with the source: two for a single source, four for a pair, all enabled, and
// their output indices in the instance.
kStatus TbxProfilePointCloud_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    constexpr const kChar* Operation = "TbxProfilePointCloud_VUpdateConfigInstanced";
    TbxProfilePointCloudClass* obj = kCast(TbxProfilePointCloud, tool);

    ToolCheck::Guarded([&] {
        const k32s source = TbxToolCfg_Source(config);
        const bool pair = (source == 4 || source == 5);
        const kSize count = TbxToolCfg_ToolDataOutputCount(config);

        // Only a list of exactly two grows and only one of exactly four shrinks, so a repeated
        // update adds no duplicates.
        if (pair && count == SingleOutputs)
        {
            for (kSize i = SingleOutputs; i < PairOutputs; ++i)
            {
                TbxToolDataOutputCfg added = kNULL;
                ToolCheckCall(Operation, TbxToolCfg_AddToolDataOutput(config, Outputs[i].typeName, &added));
                ToolCheckCall(Operation, TbxToolDataOutputCfg_SetName(added, Outputs[i].label));
            }
        }
        else if (!pair && count == PairOutputs)
        {
            // The higher index goes first: removing 2 first would move the last output down to 2
            // and leave nothing at 3.
            ToolCheckCall(Operation, TbxToolCfg_RemoveToolDataOutput(config, 3));
            ToolCheckCall(Operation, TbxToolCfg_RemoveToolDataOutput(config, 2));
        }

        // The count is read again because the list may just have changed. An output disabled
        // earlier is enabled again here.
        for (kSize i = 0; i < TbxToolCfg_ToolDataOutputCount(config); ++i)
        {
            TbxToolDataOutputCfg output = TbxToolCfg_ToolDataOutputAt(config, i);
            if (output)
                ToolCheckCall(Operation, TbxToolDataOutputCfg_SetEnabled(output, kTRUE));
        }

        // Looked up after the list is final. For a single source both Sec indices become -1, which
        // frame processing treats as disabled.
        obj->profileIndex = TbxTool_DataOutputIndexByType(tool, "Profile");
        obj->rawProfileIndex = TbxTool_DataOutputIndexByType(tool, "RawProfile");
        obj->profileSecIndex = TbxTool_DataOutputIndexByType(tool, "ProfileSec");
        obj->rawProfileSecIndex = TbxTool_DataOutputIndexByType(tool, "RawProfileSec");
    });
    return kOK;
}

kStatus TbxProfilePointCloud_VStart(TbxTool tool)
{
    // Frames use this copy, so a source changed later counts only from the next start.
    kCast(TbxProfilePointCloud, tool)->source = TbxToolCfg_Source(TbxTool_Config(tool));
    return kOK;
}
