// The save tool's description, configuration, start and release.
#include "TbxSurfaceDataSave.h"

#include <cstring>
#include <initializer_list>

namespace
{
const kChar* const typeName = "SurfaceDataSave";

// A row serves twice: the description registers the parameter from it, and the configuration
// update uses the same name to show or hide it.
struct IntParamRow
{
    const kChar* name;
    const kChar* label;
    k32s defaultValue;
    k32s minimum;
    const kChar* units;
};

// Each row carries the name of its parameter, so the choices of several parameters can share one
// table.
struct OptionRow
{
    const kChar* param;
    k32s value;
    const kChar* label;
};

// The Operation values must equal the TBX_SURFACE_DATA_SAVE_ state constants, because the
// configuration update switches on the parameter's number directly. The Format values are stored
// unchanged in the tool's format field.
const OptionRow options[] = {
    {"Format", 0, ".srf (Default)"}, {"Format", 1, ".sur (MountainsMap)"},   {"Operation", 0, "Normal"},
    {"Operation", 1, "Save Once"},   {"Operation", 2, "Save Conditionally"},
};

const IntParamRow sizeParams[] = {
    {"MinWidth", "Min Width", 2, 2, "pts"},
    {"MinLength", "Min Length", 2, 2, "pts"},
};

// Adds the rows whose param equals the name, in table order: two for "Format", three for
// "Operation". A name that matches no row gets no options and raises no error, so the spelling
// here and in the table must agree.
kStatus AddOptions(TbxParamInfo param, const kChar* name)
{
    for (const OptionRow& option : options)
        if (strcmp(option.param, name) == 0)
            kCheck(TbxParamInfo_AddOptionInt(param, option.value, option.label));
    return TbxParamInfo_SetConfigOptional(param, kTRUE);
}

kStatus AddChoice(TbxToolInfo info, const kChar* name, const kChar* label)
{
    const k32s defaultValue = 0;
    TbxParamInfo param = kNULL;

    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_INT, name, label, &defaultValue, &param));
    return AddOptions(param, name);
}

// The order of the calls is the order in which the parameters appear in the description, and the
// describe test looks them up by that index.
kStatus DescribeParams(TbxToolInfo info)
{
    const kChar* const folder = "C:/ViZovar/SurfaceData";
    TbxParamInfo param = kNULL;

    kCheck(AddChoice(info, "Format", "Format"));
    // A string parameter passes its default text itself, whereas the integer ones pass the address
    // of a number, so the kind and the pointer have to match.
    kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_STRING, "FolderPath", "Folder Path", folder, &param));
    kCheck(TbxParamInfo_SetConfigOptional(param, kTRUE));
    kCheck(AddChoice(info, "Operation", "Operation"));
    for (const IntParamRow& row : sizeParams)
    {
        kCheck(TbxToolInfo_AddParam(info, TBX_PARAM_KIND_INT, row.name, row.label, &row.defaultValue, &param));
        kCheck(TbxParamInfo_SetMinInt(param, row.minimum));
        kCheck(TbxParamInfo_SetUnits(param, row.units));
        kCheck(TbxParamInfo_SetConfigOptional(param, kTRUE));
    }
    return kOK;
}

TbxParam Param(TbxToolCfg config, const kChar* name)
{
    return TbxParams_Find(TbxToolCfg_Parameters(config), name);
}
} // namespace

const kChar* TbxSurfaceDataSave_VName(void)
{
    return typeName;
}

kStatus TbxSurfaceDataSave_VDescribe(TbxToolInfo info)
{
    kCheck(TbxToolInfo_SetLabel(info, "Surface Data Save"));
    kCheck(TbxToolInfo_SetTypeName(info, typeName));
    kCheck(TbxToolInfo_SetInternal(info));
    kCheck(TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));
    kCheck(TbxToolInfo_EnableAutoVersion(info, kFALSE));

    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
    // 0 to 3 are single inputs, 4 is the pair of inputs 0 and 1, and 5 the pair of 2 and 3. In
    // this order each pair follows the two inputs it joins.
    for (k32s source : {0, 1, 4, 2, 3, 5})
        kCheck(TbxToolInfo_AddSourceOption(info, source));

    kCheck(DescribeParams(info));
    return TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "Status", "Status", kNULL);
}

kStatus TbxSurfaceDataSave_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfaceDataSaveClass* obj = kCast(TbxSurfaceDataSave, tool);
    // Only the bytes behind the base class are cleared, since TbxTool_VInit has just set up the
    // base part. The zeros carry meaning: the state is idle and the format is 0, the .srf file.
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0, sizeof(TbxSurfaceDataSaveClass) - sizeof(TbxToolClass));
    return kOK;
}

kStatus TbxSurfaceDataSave_VRelease(TbxTool tool)
{
    return TbxTool_VRelease(tool);
}

// "Save Once" arms one save and shows "Normal" again; "Save Conditionally" saves every frame; "Normal" ends
// conditional saving but keeps a pending single save, which its own reset to "Normal" must not cancel.
kStatus TbxSurfaceDataSave_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    TbxSurfaceDataSaveClass* obj = kCast(TbxSurfaceDataSave, tool);
    TbxParam operation = Param(config, "Operation");

    switch (TbxParam_AsInt(operation))
    {
    case TBX_SURFACE_DATA_SAVE_ONCE:
        // If this reset fails, the method returns before the save is armed.
        kCheck(TbxParam_SetInt(operation, 0));
        obj->state = TBX_SURFACE_DATA_SAVE_ONCE;
        break;
    case TBX_SURFACE_DATA_SAVE_CONDITIONALLY:
        obj->state = TBX_SURFACE_DATA_SAVE_CONDITIONALLY;
        break;
    case TBX_SURFACE_DATA_SAVE_IDLE:
        if (obj->state == TBX_SURFACE_DATA_SAVE_CONDITIONALLY)
            obj->state = TBX_SURFACE_DATA_SAVE_IDLE;
        break;
    default:
        break;
    }

    // Judged by the state after the switch, so leaving conditional saving for either other
    // operation hides both sizes in the same update.
    const kBool conditional = obj->state == TBX_SURFACE_DATA_SAVE_CONDITIONALLY;
    for (const IntParamRow& row : sizeParams)
        kCheck(TbxParam_SetUsed(Param(config, row.name), conditional));
    return kOK;
}

// Copies what the frames need out of the configuration. The state is not set here: it comes from
// the configuration update and is carried over a start, so a pending single save survives it.
kStatus TbxSurfaceDataSave_VStart(TbxTool tool)
{
    TbxSurfaceDataSaveClass* obj = kCast(TbxSurfaceDataSave, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    TbxParam format = Param(config, "Format");

    obj->source = TbxToolCfg_Source(config);
    // Without a Format parameter the earlier value stays, which is 0 (.srf) after initialisation.
    if (format)
        obj->format = TbxParam_AsInt(format);
    obj->folderStatus =
        kStrCopy(obj->folderPath, sizeof(obj->folderPath), TbxParam_AsString(Param(config, "FolderPath")));
    if (obj->state == TBX_SURFACE_DATA_SAVE_CONDITIONALLY)
    {
        // The limits are unsigned, so a negative number would turn into a huge one that hardly any
        // surface reaches; the description declares a minimum of 2 for both.
        obj->minWidth = (k32u)TbxParam_AsInt(Param(config, "MinWidth"));
        obj->minLength = (k32u)TbxParam_AsInt(Param(config, "MinLength"));
    }
    return kOK;
}
