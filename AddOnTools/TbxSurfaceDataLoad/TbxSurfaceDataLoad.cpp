// The load tool's description, configuration, start, stop, release and output region.
#include "TbxSurfaceDataLoad.h"

#include "FileList.h"

#include <TbxHelperLib/ThlFiles.h>

#include <cstring>
#include <initializer_list>
#include <new>

namespace
{
const kChar* const typeName = "SurfaceDataLoad";

struct OutputRow
{
    TbxDataType type;
    const kChar* name;
    const kChar* label;
};

// In the order of their indices 0, 1, 2.
const OutputRow outputs[] = {
    {TBX_DATA_TYPE_MEASUREMENT, "Status", "Status"},
    {TBX_DATA_TYPE_POINT_FEATURE, "Sync", "Sync Number"},
    {TBX_DATA_TYPE_SURFACE, "Surface", "Surface"},
};

// Options are numbered from 0 in the order given, so "By Name" becomes 0 and "Continuously" 1, the
// values of the mode constants. Reordering the list would swap the modes; the default is the first
// option.
kStatus AddIntParam(TbxToolInfo info, const kChar* name, const kChar* label,
                    std::initializer_list<const kChar*> options)
{
    const k32s defaultValue = 0;
    TbxParamInfo param = kNULL;
    k32s value = 0;

    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_INT, name, label, &defaultValue, &param));
    for (const kChar* option : options)
        kCheck(TbxParamInfo_AddOptionInt(param, value++, option));
    return TbxParamInfo_SetConfigOptional(param, kTRUE);
}

kStatus DescribeParams(TbxToolInfo info)
{
    TbxParamInfo param = kNULL;

    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_STRING, "FolderPath", "Folder Path", "C:/ViZovar/SurfaceData",
                                &param));
    kCheck(TbxParamInfo_SetConfigOptional(param, kTRUE));
    kCheck(AddIntParam(info, "Mode", "Loading Mode", {"By Name", "Continuously"}));
    // The single option here is only a start: TbxSurfaceDataLoad_VUpdateConfigInstanced refreshes
    // the choice from the folder.
    return AddIntParam(info, "File", "File", {"LoadRec.kdat"});
}

kStatus DescribeOutputs(TbxToolInfo info)
{
    for (const OutputRow& row : outputs)
    {
        kObject output = kNULL;

        // The rows must stay in this order, because the frame code addresses the outputs by index:
        // 0 for the status, 1 for the sync number, 2 for the surface.
        kCheck(TbxToolInfo_AddOutput(info, row.type, row.name, row.label, &output));
        if (row.type == TBX_DATA_TYPE_SURFACE)
            kCheck(TbxToolDataOutputInfo_SetHasIntensity(output, kTRUE));
    }
    return kOK;
}

TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}
} // namespace

const kChar* TbxSurfaceDataLoad_VName(void)
{
    return typeName;
}

kStatus TbxSurfaceDataLoad_VDescribe(TbxToolInfo info)
{
    kCheck(TbxToolInfo_SetLabel(info, "Surface Data Load"));
    kCheck(TbxToolInfo_SetTypeName(info, typeName));
    kCheck(TbxToolInfo_SetInternal(info));
    kCheck(TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));
    kCheck(TbxToolInfo_EnableAutoVersion(info, kFALSE));

    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
    for (TbxDataType type : {TBX_DATA_TYPE_UNIFORM_PROFILE, TBX_DATA_TYPE_RAW_PROFILE, TBX_DATA_TYPE_RAW_SURFACE})
        kCheck(TbxToolInfo_AddSourceType(info, type));
    kCheck(TbxToolInfo_AddSourceOption(info, 0));

    kCheck(DescribeParams(info));
    return DescribeOutputs(info);
}

kStatus TbxSurfaceDataLoad_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfaceDataLoadClass* obj = kCast(TbxSurfaceDataLoad, tool);
    // Clears only the members behind the base, which TbxTool_VInit has just set up. It has to run
    // before the surface is constructed, or it would wipe the new object.
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0, sizeof(TbxSurfaceDataLoadClass) - sizeof(TbxToolClass));
    new (&obj->surface) RoSurface();
    return kOK;
}

kStatus TbxSurfaceDataLoad_VRelease(TbxTool tool)
{
    TbxSurfaceDataLoadClass* obj = kCast(TbxSurfaceDataLoad, tool);

    // The surface was built with placement new, so its destructor is called by hand, and before
    // the base releases the tool that holds it.
    obj->surface.~RoSurface();
    return TbxTool_VRelease(tool);
}

// The file choice is shown only "By Name"; its options are the folder's files; "Continuously" starts at the
// first file.
kStatus TbxSurfaceDataLoad_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    (void)tool;
    const bool continuously = TbxParam_AsInt(Param(config, "Mode")) == TBX_SURFACE_DATA_LOAD_CONTINUOUSLY;
    kChar folder[TBX_SURFACE_DATA_LOAD_PATH_CAPACITY];

    kCheck(TbxParam_SetUsed(Param(config, "File"), !continuously));
    // The text belongs to the configuration, which the next call changes, so the listing works
    // from a copy. If the copy fails, the update ends before the file options are touched.
    kCheck(kStrCopy(folder, sizeof(folder), TbxParam_AsString(Param(config, "FolderPath"))));
    kCheck(ThlUpdateFileList3(TbxToolCfg_Parameters(config), "File", folder, SurfaceDataLoad::extensions, kNULL));
    // Comes after the refresh, so that the index is set against the new options.
    if (continuously)
        TbxParam_SetInt(Param(config, "File"), 0);
    return kOK;
}

kStatus TbxSurfaceDataLoad_VStart(TbxTool tool)
{
    TbxSurfaceDataLoadClass* obj = kCast(TbxSurfaceDataLoad, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    const k32s fileIndex = TbxParam_AsInt(Param(config, "File"));

    obj->source = TbxToolCfg_Source(config);
    // A failed copy does not fail the start. The status is kept, and LoadFrame returns it when it
    // next has to read a file, so it shows up in the "Status" output.
    obj->folderStatus =
        kStrCopy(obj->folderPath, sizeof(obj->folderPath), TbxParam_AsString(Param(config, "FolderPath")));
    obj->mode = TbxParam_AsInt(Param(config, "Mode"));
    // A continuous replay moves obj->fileIndex on by itself. If it stands at 3 and the setting is
    // 0, the kept surface is dropped and the replay begins at the first file again.
    if (fileIndex != obj->fileIndex)
        obj->surface.Release();
    obj->fileIndex = fileIndex;
    return kOK;
}

kStatus TbxSurfaceDataLoad_VStop(TbxTool tool)
{
    (void)tool;
    return kOK;
}

kStatus TbxSurfaceDataLoad_VCalcDataOutputRegionInstanced(TbxTool tool, TbxToolDataOutputCfg output,
                                                          TbxRegion3d64f* region)
{
    (void)output;
    // The region is that of the last surface sent by OutputFrame. Before the first one it is all
    // zero, as TbxSurfaceDataLoad_VInit left it.
    if (!region)
        return kERROR_PARAMETER;
    *region = kCast(TbxSurfaceDataLoad, tool)->region;
    return kOK;
}
