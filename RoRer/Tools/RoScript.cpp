// The script tool: its source text and its outputs by id.
#include <RoRer/Tools/RoScript.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/RoText.h>
#include <RoRer/Config/RoAccessors.h>
#include <Basis/Utils/kMemory.h>

// A tool on top of RoTool that adds one owned string and edits the inherited measurement list by
// id. The class table routes init, release, read and write here, and each of the four also calls
// its RoTool counterpart. Output edits change the list in memory first, then mark the
// configuration modified, then synchronise. A synchronisation can replace objects of the model, so
// a RoModelHold taken beforehand is asked before the tool is touched again.
kType xxRoScript_type = kNULL;

namespace
{
// The largest kSize, which no list position can reach.
constexpr kSize notFound = (kSize)-1;

// The position of the first output with the id, through the synchronising getters.
kSize OutputPosition(RoScript tool, k32u id)
{
    // The count is asked again on each pass, because a getter that synchronises may change the
    // list during the search.
    for (kSize i = 0; i < RoTool_MeasurementCount(tool); ++i)
    {
        // The id is compared as signed 32-bit, so 4294967295 matches an output whose id is -1.
        if (RoMeasurement_Id(RoTool_MeasurementAt(tool, i)) == (k32s)id)
            return i;
    }
    return notFound;
}
} // namespace

kStatus xxRoScript_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoScript_VRelease, "VRelease"},
        {RO_TOOL_SLOT_INIT, (kFunction)RoScript_VInit, "VInit"},
        {RO_TOOL_SLOT_WRITE, (kFunction)RoScript_VWrite, "VWrite"},
        {RO_TOOL_SLOT_READ, (kFunction)RoScript_VRead, "VRead"},
    };
    return xRoClass_Register(assembly, &xxRoScript_type, "RoScript", xxRoScript_Base(), xxRoScript_BaseName(),
                             sizeof(RoScriptClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoScript_Construct(RoScript* tool, RoSensor sensor, kAlloc allocator)
{
    return RoTool_Construct(tool, kTypeOf(RoScript), sensor, allocator);
}

kStatus RoScript_VInit(RoScript tool, kType type, RoSensor sensor, kAlloc allocator)
{
    RoScriptClass* obj = xRoScript_CastRaw(tool);

    // Null before anything can fail, so that the release handed to xRoClass_InitChecked finds a
    // defined pointer if the string cannot be built.
    obj->code = kNULL;
    kCheck(RoTool_Init(tool, type, RO_TOOL_SCRIPT, sensor, allocator));
    return xRoClass_InitChecked(tool, RoScript_VRelease, [&] { return kString_Construct(&obj->code, "", allocator); });
}

kStatus RoScript_VRelease(RoScript tool)
{
    RoScriptClass* obj = xRoScript_CastRaw(tool);

    // The string goes before the base part, the reverse of the order in RoScript_VInit.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(code)}));
    return RoTool_VRelease(tool);
}

kStatus RoScript_VRead(RoScript tool, kXml xml, kXmlItem item)
{
    RoScriptClass* obj = kCast(RoScript, tool);

    kCheck(RoTool_VRead(tool, xml, item));
    kXmlItem code = kXml_Child(xml, item, "Code");
    // The base part has already been read at this point, while obj->code still holds its old text.
    if (!code)
        return kERROR;
    return kXml_ItemString(xml, code, obj->code);
}

kStatus RoScript_VWrite(RoScript tool, kXml xml, kXmlItem item)
{
    RoScriptClass* obj = kCast(RoScript, tool);

    kCheck(kXml_SetChildText(xml, item, "Name", obj->base.name));
    kCheck(kXml_SetChildText(xml, item, "Code", kString_Chars(obj->code)));
    return RoTool_VWrite(tool, xml, item);
}

kStatus RoScript_Code(RoScript tool, kChar** code)
{
    RoScriptClass* obj = kCast(RoScript, tool);
    kSize length = kString_Length(obj->code);
    kChar* copy = kNULL;

    // One more than the length leaves room for the terminator: "abc" takes 4 characters.
    kCheck(kMemAllocZero(length + 1, &copy));
    kStatus status = kStrCopy(copy, length + 1, kString_Chars(obj->code));
    if (!kSuccess(status))
    {
        // The copy is still owned here; *code is set only after success, so on failure the
        // caller's pointer is unchanged.
        kMemFree(copy);
        return status;
    }
    *code = copy;
    return kOK;
}

kStatus RoScript_SetCode(RoScript tool, const kChar* code)
{
    RoScriptClass* obj = kCast(RoScript, tool);
    // The first function decides whether the change goes ahead, the second stores it. Null turns
    // into an empty text only when storing, so the check receives the null itself.
    return RoAccess::Change(obj, [&] { return RoText_Check(code); },
                            [&] { return kString_Set(obj->code, code ? code : ""); });
}

kStatus RoScript_AddOutput(RoScript tool, k32u id)
{
    RoScriptClass* obj = kCast(RoScript, tool);
    RoModelHold held(obj);
    RoMeasurement output = kNULL;

    const kSize position = OutputPosition(tool, id);
    // The search may have synchronised, so the hold is asked before the position is used.
    kCheck(held.Status(kOK));
    if (position != notFound)
        return kERROR_PARAMETER;
    kCheck(RoTool_AddMeasurement(tool, kTypeOf(RoScriptOutput), kFALSE, &output));
    RoModelHold outputHeld(output); // so that no new object at its address is taken for it

    // From here failures are carried in status instead of returned at once, so that each one
    // reaches the removal below.
    kStatus status = RoMeasurement_SetId(output, id);
    if (kSuccess(status))
        status = RoSensor_SetConfigModified(obj->base.sensor);
    if (kSuccess(status))
        status = held.Status(RoSensor_SyncConfig(obj->base.sensor));
    if (!kSuccess(status) && held.Kept())
    {
        // A failed re-read may already have replaced the output; only the list's own copy is taken out.
        kArrayList list = obj->base.measurements;
        // Walks from the end, where a newly added output is expected. The test comes before the
        // decrement: 3 entries give 2, 1, 0, and an empty list gives no pass.
        for (kSize i = kArrayList_Count(list); i-- > 0;)
        {
            if (*(RoMeasurement*)kArrayList_At(list, i) == output)
            {
                // Taken out of the list before it is destroyed, so that no entry refers to a dead
                // object.
                kArrayList_Remove(list, i, kNULL);
                kObject_Destroy(output);
                break;
            }
        }
    }
    return status;
}

kStatus RoScript_RemoveOutput(RoScript tool, k32u id)
{
    RoScriptClass* obj = kCast(RoScript, tool);
    RoModelHold held(obj);
    const kSize position = OutputPosition(tool, id);

    kCheck(held.Status(kOK));
    if (position == notFound)
        return kERROR_NOT_FOUND;
    // Unlike RoScript_AddOutput, nothing here puts the output back when marking or synchronising
    // fails afterwards.
    kCheck(RoTool_RemoveMeasurement(tool, position));
    kCheck(RoSensor_SetConfigModified(obj->base.sensor));
    return held.Status(RoSensor_SyncConfig(obj->base.sensor));
}

kSize RoScript_OutputCount(RoScript tool)
{
    return RoTool_MeasurementCount(tool);
}

RoMeasurement RoScript_OutputAt(RoScript tool, kSize index)
{
    return RoTool_MeasurementAt(tool, index);
}
