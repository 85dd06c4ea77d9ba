// The contour-matching tool's class: its description, new configurations, start, stop and release. The master
// files and the configuration update are in ContourMasterFiles.cpp, the frame in
// TbxSurfaceContourMatchingProcess.cpp.
#include "ContourNames.h"
#include "TbxSurfaceContourMatching.h"

#include <Basis/Data/kString.h>

#include <cstring>

using namespace Contour;

namespace
{
// One choice of an integer parameter: DescribeParams registers each row with its value and label,
// and the value is what the parameter then holds.
struct Option
{
    k32s value;
    const kChar* label;
};

// The rows are added in this order, and the description test expects them as 0, 1 and 2.
const Option masterOperations[] = {{TBX_CONTOUR_OPERATION_NONE, "Normal"},
                                   {TBX_CONTOUR_OPERATION_SAVE, "Save"},
                                   {TBX_CONTOUR_OPERATION_DELETE, "Delete"}};

kStatus Optional(TbxParamInfo info)
{
    return TbxParamInfo_SetIsOptional(info, kTRUE);
}

// Adds an optional angle parameter limited to low..high. The unit is fixed to degrees, so a float
// in another unit needs its own calls.
kStatus AddFloat(TbxParamsInfo params, const kChar* name, const kChar* label, k64f value, k64f low, k64f high)
{
    TbxParamInfo info = kNULL;
    kCheck(TbxParamsInfo_AddFloat(params, name, label, value, &info));
    kCheck(TbxParamInfo_SetMinFloat(info, low));
    kCheck(TbxParamInfo_SetMaxFloat(info, high));
    kCheck(TbxParamInfo_SetUnits(info, "deg."));
    return Optional(info);
}

// The order of the calls is the parameters' index order, by which the description test looks them
// up. The one info handle is overwritten by each add, so options, limits, units and the optional
// flag must be set before the next parameter is added.
kStatus DescribeParams(TbxParamsInfo params)
{
    TbxParamInfo info = kNULL;

    kCheck(TbxParamsInfo_AddInt(params, MasterFileParam, "Master File", 0, &info));
    kCheck(Optional(info));
    kCheck(TbxParamsInfo_AddString(params, MasterFilesStringParam, "MasterFilesString", "", &info));
    kCheck(Optional(info));
    kCheck(TbxParamsInfo_AddInt(params, MasterOperationParam, "Master Operation", TBX_CONTOUR_OPERATION_NONE, &info));
    for (const Option& option : masterOperations)
        kCheck(TbxParamInfo_AddOptionInt(info, option.value, option.label));
    kCheck(Optional(info));
    // The range is the whole width, split about zero by SearchAngle. With 10 and the resolution
    // 0.1, s = 10 / 0.1 - 1 = 99, which leaves 100 shifts from -50 to 49, or -5.0 to 4.9 degrees.
    kCheck(AddFloat(params, "AngleRange", "Angle Range", 10.0, 0, 360));
    // The range starts at 0, so Frame asks BinCount before it divides by the resolution; a count
    // of 0 means no signature and an angle left at 0.
    kCheck(AddFloat(params, "AngleRecision", "Angle Resolution", 0.1, 0, 5));
    kCheck(TbxParamsInfo_AddInt(params, "SmoothHlfWnd", "Smoothing Kernel", 4, &info));
    kCheck(TbxParamInfo_SetMinInt(info, 0));
    kCheck(TbxParamInfo_SetUnits(info, "pts"));
    kCheck(Optional(info));
    kCheck(TbxParamsInfo_AddBool(params, "DisplayDebug", "Display Contour", kFALSE, &info));
    return Optional(info);
}

kStatus AddMeasurement(TbxToolInfo info, const kChar* name, const kChar* label, TbxValueType valueType)
{
    kObject measurement = kNULL;
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, name, label, &measurement));
    return TbxMeasurementInfo_SetValueType(measurement, valueType);
}
} // namespace

const kChar* TbxSurfaceContourMatching_VName(void)
{
    return TypeName;
}

kStatus TbxSurfaceContourMatching_VDescribe(TbxToolInfo info)
{
    kCheck(TbxToolInfo_SetLabel(info, "Surface Contour Matching"));
    kCheck(TbxToolInfo_SetTypeName(info, TypeName));
    kCheck(TbxToolInfo_SetInternal(info));
    kCheck(TbxToolInfo_EnableAutoVersion(info, kFALSE));
    kCheck(TbxToolInfo_SetVersionName(info, "Version00"));
    kCheck(TbxToolInfo_SetMultiRefFrameCompatible(info, kTRUE));

    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
    // Both ends count, giving sources 0 to 3. VStart copies the chosen one, and Frame finds its
    // input item by it.
    for (k32s source = 0; source <= 3; ++source)
        kCheck(TbxToolInfo_AddSourceOption(info, source));

    kCheck(DescribeParams(TbxToolInfo_Params(info)));

    // The order fixes the output indices: X, Y and Angle are 0, 1 and 2 in OutputResults and in
    // graphics, and the point feature behind them is CentreFeatureIndex, 3. An output inserted
    // here shifts them all.
    kCheck(AddMeasurement(info, "X", "X", 1));
    kCheck(AddMeasurement(info, "Y", "Y", 2));
    kCheck(AddMeasurement(info, "Angle", "Z Angle", 6));
    return TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_POINT_FEATURE, "FeatureCenter", "Object Center", kNULL);
}

kStatus TbxSurfaceContourMatching_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfaceContourMatchingClass* obj = kCast(TbxSurfaceContourMatching, tool);
    // Clears everything behind the base, which VInit has just set up and which must stay the first
    // member. The null pointers left here are what VRelease and SearchAngle test for. A member
    // with a constructor of its own would be overwritten.
    std::memset((kByte*)obj + sizeof(TbxToolClass), 0,
                sizeof(TbxSurfaceContourMatchingClass) - sizeof(TbxToolClass));
    return kOK;
}

// Drops an operation still waiting for a frame, so that a new configuration does not save or
// delete a master.
kStatus TbxSurfaceContourMatching_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    (void)config;
    kCast(TbxSurfaceContourMatching, tool)->pendingOperation = TBX_CONTOUR_OPERATION_NONE;
    return kOK;
}

kStatus TbxSurfaceContourMatching_VNewMeasurementConfigInstanced(TbxTool tool, TbxMeasurementCfg measurement)
{
    (void)tool, (void)measurement;
    return kOK;
}

// Frame works on these copies, not on the configuration. The master is not loaded here: Frame
// loads it by selectedIndex, and pendingOperation is left as the update filed it.
kStatus TbxSurfaceContourMatching_VStart(TbxTool tool)
{
    TbxSurfaceContourMatchingClass* obj = kCast(TbxSurfaceContourMatching, tool);
    TbxToolCfg config = TbxTool_Config(tool);
    TbxParams params = TbxToolCfg_Parameters(config);

    obj->source = TbxToolCfg_Source(config);
    obj->selectedIndex = TbxParam_AsInt(Param(params, MasterFileParam));
    obj->angleRange = TbxParam_AsFloat(Param(params, "AngleRange"));
    obj->angleResolution = TbxParam_AsFloat(Param(params, "AngleRecision"));
    obj->smoothHalfWindow = TbxParam_AsInt(Param(params, "SmoothHlfWnd"));
    obj->displayContour = TbxParam_AsBool(Param(params, "DisplayDebug"));
    return kOK;
}

kStatus TbxSurfaceContourMatching_VStop(TbxTool tool)
{
    (void)tool;
    return kOK;
}

kStatus TbxSurfaceContourMatching_VRelease(TbxTool tool)
{
    TbxSurfaceContourMatchingClass* obj = kCast(TbxSurfaceContourMatching, tool);

    // Outputs nulls each slot it hands over, and a failed frame destroys the rest, so no graphic
    // is released twice.
    for (TbxGraphic& graphic : obj->graphics)
    {
        kObject_Destroy(graphic);
        graphic = kNULL;
    }
    // The list holds kString objects, which are purged while the list still exists; master holds
    // plain k32f values and needs no such step. The list is null until one has been made.
    if (obj->masterFiles)
        kArrayList_Purge(obj->masterFiles);
    kObject_Destroy(obj->masterFiles);
    kObject_Destroy(obj->master);
    obj->masterFiles = obj->master = kNULL;
    // The base goes last, since the members above are read from the same object.
    return TbxTool_VRelease(tool);
}
