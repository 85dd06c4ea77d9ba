// The character recognition tool's description, its configuration steps, and the instance's
// initialisation, stop and release.
#include "TbxSurfaceOcrAdvanced.h"

#include "CheckedCall.h"
#include "OcrParameterTable.h"

#include <Basis/Io/kDirectory.h>
#include <Basis/Io/kPath.h>
#include <tesseract/baseapi.h>

#include <cstring>
#include <exception>
#include <new>

namespace
{
using OcrParams::Row;

// Show, ShowFilterParams and UpdateComparisonMeasurement pass this same name to ToolCheckCall, so
// a failure in one of them carries the name of the callback that led to it, not its own.
const kChar* const updateConfig = "TbxSurfaceOcrAdvanced_VUpdateConfigInstanced";

// UpdateComparisonMeasurement searches by the type alone; the name is set once, when the
// measurement is added. The description test expects both texts literally.
const kChar* const comparisonType = "StringComparisonResult";
const kChar* const comparisonName = "Found";
constexpr TbxDataType outputStringType = (TbxDataType)0x80009004u;

// One parameter of the table, under the given name and label.
kStatus DescribeParam(TbxParamsInfo params, const Row& row, const kChar* name, const kChar* label)
{
    // Filled by whichever Add call the switch runs; the option, units and limit calls after it all
    // work on this one handle.
    TbxParamInfo info = kNULL;

    // A row keeps integer, boolean and float defaults in the one field number: an integer is cast,
    // and a boolean is true for anything but 0.
    switch (row.kind)
    {
    case TBX_PARAM_KIND_INT:
        kCheck(TbxParamsInfo_AddInt(params, name, label, (k32s)row.number, &info));
        break;
    case TBX_PARAM_KIND_BOOL:
        kCheck(TbxParamsInfo_AddBool(params, name, label, row.number != 0, &info));
        break;
    case TBX_PARAM_KIND_FLOAT:
        kCheck(TbxParamsInfo_AddFloat(params, name, label, row.number, &info));
        break;
    // A kind without a case of its own is described as a text, so a new kind in the table needs a
    // case here first.
    default:
        kCheck(TbxParamsInfo_AddString(params, name, label, row.text, &info));
        break;
    }
    for (const OcrParams::Option& option : row.options)
        kCheck(TbxParamInfo_AddOptionInt(info, option.value, option.label));
    if (row.units)
        kCheck(TbxParamInfo_SetUnits(info, row.units));
    // The set flag tells a missing limit from a limit of 0: Threshold has 0 and 255, while
    // HalfWindowSize has a minimum of 2 and no maximum. Float rows go to the float setters, and
    // the rest have their limits cast to integers.
    if (row.kind == TBX_PARAM_KIND_FLOAT)
    {
        if (row.min.set)
            kCheck(TbxParamInfo_SetMinFloat(info, row.min.value));
        if (row.max.set)
            kCheck(TbxParamInfo_SetMaxFloat(info, row.max.value));
    }
    else
    {
        if (row.min.set)
            kCheck(TbxParamInfo_SetMinInt(info, (k32s)row.min.value));
        if (row.max.set)
            kCheck(TbxParamInfo_SetMaxInt(info, (k32s)row.max.value));
    }
    return TbxParamInfo_SetIsOptional(info, kTRUE);
}

// The order of the calls is the order in which the parameters are described: 9 leading rows, 9
// rows for each of the 5 filters, then 11 trailing rows, 65 in all.
kStatus DescribeParams(TbxToolInfo info)
{
    TbxParamsInfo params = TbxToolInfo_Params(info);

    for (const Row& row : OcrParams::leading)
        kCheck(DescribeParam(params, row, row.name, row.label));
    for (k32s i = 0; i < OCR_FILTER_COUNT; ++i)
    {
        for (const Row& row : OcrParams::perFilter)
        {
            kChar name[OcrParams::nameCapacity];
            kChar label[OcrParams::nameCapacity];

            // The table's name and label are print formats here. The name takes the index from 0
            // and the label counts from 1, so the first row gives "Filter0" with the label "Filter
            // 1".
            kCheck(kStrPrintf(name, sizeof(name), row.name, i));
            kCheck(kStrPrintf(label, sizeof(label), row.label, i + 1));
            kCheck(DescribeParam(params, row, name, label));
        }
    }
    for (const Row& row : OcrParams::trailing)
        kCheck(DescribeParam(params, row, row.name, row.label));
    return kOK;
}

// Time has to stay the first measurement, because the frame writes the elapsed time at index 0.
// The comparison is not described here; UpdateComparisonMeasurement adds it to the configuration.
// Each AddOutput call overwrites outputInfo, so a setter must directly follow the output it is
// meant for.
kStatus DescribeOutputs(TbxToolInfo info)
{
    kObject outputInfo = kNULL;

    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "Time", "Time", &outputInfo));
    kCheck(TbxMeasurementInfo_SetValueType(outputInfo, TBX_VALUE_TYPE_PLAIN));
    kCheck(TbxToolInfo_AddOutput(info, outputStringType, "OutputString", "Output String", &outputInfo));
    kCheck(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_SURFACE, "DiagnosticImage", "Diagnostic Image", &outputInfo));
    return TbxToolDataOutputInfo_SetHasIntensity(outputInfo, kTRUE);
}

// The result goes to the caller unchecked, so the name must be spelled exactly as in the parameter
// table.
TbxParam Param(TbxParams params, const kChar* name)
{
    return TbxParams_Find(params, name);
}

void Show(TbxParams params, const kChar* name, bool shown)
{
    ToolCheckCall(updateConfig, TbxParam_SetUsed(Param(params, name), shown ? kTRUE : kFALSE));
}

// Rule 8: the parameters of each filter, shown only for the filters in use and only those its kind uses.
void ShowFilterParams(TbxParams params, k32s inUse)
{
    // All five filters are visited, not just those in use, so that lowering the count hides what a
    // higher one had shown: with inUse 2, the rows of filters 2, 3 and 4 are all set unused.
    for (k32s i = 0; i < OCR_FILTER_COUNT; ++i)
    {
        kChar name[OcrParams::nameCapacity];

        // The first row of perFilter must stay the filter's kind, since its value decides which of
        // the other rows are shown.
        ToolCheckCall(updateConfig, kStrPrintf(name, sizeof(name), OcrParams::perFilter[0].name, i));
        const k32s kind = TbxParam_AsInt(Param(params, name));

        for (const Row& row : OcrParams::perFilter)
        {
            ToolCheckCall(updateConfig, kStrPrintf(name, sizeof(name), row.name, i));
            Show(params, name, i < inUse && OcrParams::Uses(row.use, kind));
        }
    }
}

// Rule 9: the comparison measurement exists exactly while validation is on.
void UpdateComparisonMeasurement(TbxToolCfg config, bool useValidation)
{
    const kSize count = TbxToolCfg_MeasurementCount(config);
    // The count doubles as the mark for "not found", as no valid index can equal it. With only
    // Time present, count and found are both 1, and the added comparison lands at index 1, where
    // the frame writes it.
    kSize found = count;

    for (kSize i = 0; i < count && found == count; ++i)
    {
        if (kStrCompare(TbxMeasurementCfg_Type(TbxToolCfg_MeasurementAt(config, i)), comparisonType) == 0)
            found = i;
    }

    // Both branches also look at found, so repeating an update with the same setting neither adds
    // a second measurement nor removes one that is not there.
    if (useValidation && found == count)
    {
        TbxMeasurementCfg measurement = kNULL;

        ToolCheckCall(updateConfig, TbxToolCfg_AddMeasurement(config, comparisonType, &measurement));
        ToolCheckCall(updateConfig, TbxMeasurementCfg_SetName(measurement, comparisonName));
    }
    else if (!useValidation && found != count)
        ToolCheckCall(updateConfig, TbxToolCfg_RemoveMeasurement(config, found));
}

// Every visibility is worked out again from the current values, without regard to what was shown
// before, so the result does not depend on which parameter changed.
void UpdateConfig(TbxTool tool, TbxToolCfg config)
{
    TbxParams params = TbxToolCfg_Parameters(config);

    // Hidden whatever the other settings are.
    Show(params, "OcrEngineMode", false);
    Show(params, "UseDictionary", false);
    Show(params, "BorderSize", false);

    TbxParam pageSegMode = Param(params, "PageSegmentationMode");
    // The mode follows from MultiLines at each update, 6 for a single block and 7 for a single
    // line, so a stored 3 becomes 7 while MultiLines is off.
    ToolCheckCall(updateConfig, TbxParam_SetInt(pageSegMode, TbxParam_AsBool(Param(params, "MultiLines")) ? 6 : 7));
    ToolCheckCall(updateConfig, TbxParam_SetUsed(pageSegMode, kFALSE));

    ToolCheckCall(updateConfig, ThlFlexibleRegionUniformSurfaceHelper_UpdateConfigInstanced(
                                    tool, config, TbxSurfaceOcrAdvanced_FlexRegCallback, 0));

    const k32s languageMode = TbxParam_AsInt(Param(params, "LanguageMode"));
    Show(params, "Whitelist", languageMode == OCR_LANGUAGE_WHITELIST);
    Show(params, "Blacklist", languageMode == OCR_LANGUAGE_BLACKLIST);
    Show(params, "Pattern", languageMode != OCR_LANGUAGE_NUMERIC);

    const k32s thresholdMode = TbxParam_AsInt(Param(params, "ThresholdMode"));
    Show(params, "HalfWindowSize", thresholdMode == OCR_THRESHOLD_LOCAL);
    Show(params, "ThresholdMultiplier", thresholdMode == OCR_THRESHOLD_LOCAL);
    Show(params, "Threshold", thresholdMode == OCR_THRESHOLD_FIXED);

    const bool useValidation = TbxParam_AsBool(Param(params, "UseValidation"));
    Show(params, "Validation", useValidation);

    const bool refine = TbxParam_AsBool(Param(params, "MorphFilter"));
    Show(params, "FilterCount", refine);
    // A count of 0 while refinement is off hides every filter row, even if FilterCount still holds
    // 3.
    ShowFilterParams(params, refine ? TbxParam_AsInt(Param(params, "FilterCount")) : 0);

    UpdateComparisonMeasurement(config, useValidation);
}

// The canonical path of the engine's data folder, "./../../res/tessdata" from the application folder.
kStatus ResolveDataFolder(TbxSurfaceOcrAdvancedClass* obj)
{
    // The buffer directory serves twice, first as the application folder and then as the canonical
    // result, so the three path steps cannot change places.
    kChar directory[256];
    kChar absolute[256];

    kCheck(kDirectory_Application(directory, sizeof(directory)));
    kCheck(kPath_ToAbsolute(directory, "./../../res/tessdata", absolute, sizeof(absolute)));
    kCheck(kPath_ToCanonical(absolute, directory, sizeof(directory)));
    return kStrCopy(obj->tessdataDir, sizeof(obj->tessdataDir), directory);
}
} // namespace

// The description, a new configuration and its update all hand this callback to the region helper,
// so the three agree on the region's name and number.
void TbxSurfaceOcrAdvanced_FlexRegCallback(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    params->singleRegion = 1;
    params->rectangleRegion.name = "Region";
}

const kChar* TbxSurfaceOcrAdvanced_VName(void)
{
    return "SurfaceOCRNew";
}

// A status chain: the first failing call's status is returned at once.
kStatus TbxSurfaceOcrAdvanced_VDescribe(TbxToolInfo info)
{
    kCheck(TbxToolInfo_SetLabel(info, "Surface OCR Advanced"));
    kCheck(TbxToolInfo_SetTypeName(info, "SurfaceOCRNew"));
    kCheck(TbxToolInfo_SetInternal(info));
    kCheck(TbxToolInfo_EnableAutoVersion(info, kFALSE));
    kCheck(TbxToolInfo_SetVersionName(info, "Version1"));

    kCheck(TbxToolInfo_SetSourceType(info, TBX_DATA_TYPE_SURFACE));
    for (k32s source = 0; source <= 3; ++source)
        kCheck(TbxToolInfo_AddSourceOption(info, source));
    // The loop relies on the anchor components being numbered without gaps from X to the Z angle.
    for (k32s component = TBX_ANCHOR_X; component <= TBX_ANCHOR_Z_ANGLE; ++component)
        kCheck(TbxToolInfo_EnableAnchoring(info, component, kTRUE));

    // Called before DescribeParams so that the region's parameters precede the tool's own.
    ThlFlexibleRegionUniformSurfaceHelper_Describe(info, TbxSurfaceOcrAdvanced_FlexRegCallback);
    kCheck(DescribeParams(info));
    return DescribeOutputs(info);
}

kStatus TbxSurfaceOcrAdvanced_VInit(TbxTool tool, kType type, kAlloc alloc)
{
    kCheck(TbxTool_VInit(tool, type, alloc));

    TbxSurfaceOcrAdvancedClass* obj = kCast(TbxSurfaceOcrAdvanced, tool);

    // Every own field zero; the region state is an object of its own, constructed in place (and destroyed by
    // VRelease).
    memset(kPointer_ByteOffset(obj, sizeof(TbxToolClass)), 0,
           sizeof(TbxSurfaceOcrAdvancedClass) - sizeof(TbxToolClass));
    // Must come after the memset, which would otherwise wipe the constructed object.
    new (&obj->region) ThlFlexibleRegionUniformSurfaceInOut();
    // The nothrow form gives null when memory runs out, which becomes a status instead of an
    // exception leaving this callback.
    obj->engine = new (std::nothrow) tesseract::TessBaseAPI();
    if (!obj->engine)
        return kERROR_MEMORY;
    // No OcrLanguageMode has this value, so it cannot be mistaken for the mode of a real set-up;
    // the 0 left by the memset would read as alphanumeric.
    obj->languageMode = -1;

    // A failed initialisation may be followed by the base release alone: the engine goes at once.
    kStatus status = ResolveDataFolder(obj);
    if (!kSuccess(status))
    {
        delete obj->engine;
        // Cleared so that a VRelease that still follows does not delete the engine a second time.
        obj->engine = nullptr;
    }
    return status;
}

kStatus TbxSurfaceOcrAdvanced_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    ToolCheck::Guarded([&] {
        ToolCheckCall("TbxSurfaceOcrAdvanced_VNewToolConfigInstanced",
                      ThlFlexibleRegionUniformSurfaceHelper_NewToolConfig(tool, config,
                                                                          TbxSurfaceOcrAdvanced_FlexRegCallback));
    });
    return kOK;
}

kStatus TbxSurfaceOcrAdvanced_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config)
{
    ToolCheck::Guarded([&] { UpdateConfig(tool, config); });
    return kOK;
}

kStatus TbxSurfaceOcrAdvanced_VStop(TbxTool tool)
{
    (void)tool;
    // The engine is kept, as it belongs to the instance and is deleted in VRelease.
    return kOK;
}

kStatus TbxSurfaceOcrAdvanced_VRelease(TbxTool tool)
{
    TbxSurfaceOcrAdvancedClass* obj = kCast(TbxSurfaceOcrAdvanced, tool);

    ToolCheck::Guarded([&] {
        // Deleted before the region helper's release, so a failure there cannot leave the engine
        // behind.
        delete obj->engine;
        obj->engine = nullptr;
        ToolCheckCall("TbxSurfaceOcrAdvanced_VRelease", ThlFlexibleRegionUniformSurfaceHelper_Release(tool, obj->region));
    });
    // Counterpart of the placement new in VInit: the memory is part of the tool object, so only
    // the destructor runs, and it must do so before the base release.
    obj->region.~ThlFlexibleRegionUniformSurfaceInOut();
    return TbxTool_VRelease(tool);
}
