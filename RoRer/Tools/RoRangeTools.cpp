// The range tool base (initialisation, release, its part of the element, its accessors) and the two range
// tool classes as descriptors of the engine.
#include <RoRer/Tools/RoRangeTools.h>

#include <RoRer/Tools/RoMeasurementClasses.h>

// Implements what the range tools share and describes the two concrete tools as data for the
// engine. The family table hands the engine the common Init, VRelease, Read and Write; each
// descriptor points to that table and adds its own settings, step order and measurements. Read
// refreshes the option lists together with the chosen values, and the setters generated from the
// accessor table then check new values against those lists.
RO_TOOL_FAMILY_REGISTER(RoRangeTool)

const RoToolFamily RoRangeToolFamily = {"RoRangeTool", RoRangeTool_Init, RoRangeTool_VRelease, RoRangeTool_Read,
                                        RoRangeTool_Write};

kStatus RoRangeTool_Init(RoTool tool, kType type, RoToolType toolType, RoSensor sensor, kAlloc allocator)
{
    RoRangeToolClass* obj = xRoRangeTool_CastRaw(tool);

    kCheck(RoTool_Init(tool, type, toolType, sensor, allocator));
    obj->source = RO_DATA_SOURCE_TOP;
    obj->zAnchor = -1;
    obj->stream = RoDataStream{RO_DATA_STEP_RANGE, 0};
    // All three lists are set to null before the first one is built. If building sourceOptions
    // fails, RoRangeTool_VRelease still goes over zAnchorOptions, and must find null there rather
    // than an undefined handle.
    obj->streamOptions = kNULL;
    obj->sourceOptions = kNULL;
    obj->zAnchorOptions = kNULL;

    return xRoClass_InitChecked(tool, RoRangeTool_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->streamOptions, kTypeOf(RoDataStream), 0, allocator));
        kCheck(kArrayList_Construct(&obj->sourceOptions, kTypeOf(RoDataSource), 0, allocator));
        return kArrayList_Construct(&obj->zAnchorOptions, kTypeOf(k32u), 0, allocator);
    });
}

kStatus RoRangeTool_VRelease(RoTool tool)
{
    RoRangeToolClass* obj = xRoRangeTool_CastRaw(tool);

    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(streamOptions), RO_DISPOSE(zAnchorOptions), RO_DISPOSE(sourceOptions)}));
    return RoTool_VRelease(tool);
}

kStatus RoRangeTool_Read(RoTool tool, kXml xml, kXmlItem item)
{
    RoRangeToolClass* obj = xRoRangeTool_CastRaw(tool);

    kCheck(RoToolBase::ReadStreamAndSource(tool, xml, item, obj->streamOptions, &obj->stream, &obj->source,
                                           obj->sourceOptions));

    // The stream and source have already been read into the record at this point, so a failure
    // here does not bring back their earlier values.
    kXmlItem anchor = kXml_Child(xml, item, "Anchor");
    if (!anchor)
        return kERROR;
    return RoToolBase::ReadAnchor(xml, anchor, "Z", &obj->zAnchor, obj->zAnchorOptions);
}

kStatus RoRangeTool_Write(RoTool tool, kXml xml, kXmlItem item)
{
    RoRangeToolClass* obj = xRoRangeTool_CastRaw(tool);
    kXmlItem anchor = kNULL;

    kCheck(RoToolBase::WriteStreamAndSource(xml, item, obj->stream, obj->source));
    kCheck(kXml_AddItem(xml, item, "Anchor", &anchor));
    // The initial -1 is written like any other value. Leaving the item out instead would make the
    // next RoRangeTool_Read fail, since it requires "Anchor".
    kCheck(kXml_SetChild32s(xml, anchor, "Z", obj->zAnchor));
    return RoTool_VWrite(tool, xml, item);
}

RO_RANGE_TOOL_ACCESSORS(RO_ACCESSOR_DEFINE)

namespace
{
const kChar* const baseOnly[] = {RO_TOOL_BASE};
kType* const positionMeasurements[] = {&xxRoRangePositionZ_type};

const RoToolDescriptor positionDescriptor = {
    "RoRangePosition", &RoRangeToolFamily, RO_TOOL_RANGE_POSITION, "RangePosition", RoToolRelease::StopAtFailure,
    RO_TOOL_NONE,      RO_TOOL_LIST(baseOnly), RO_TOOL_LIST(baseOnly), RO_TOOL_LIST(positionMeasurements),
    RO_TOOL_NONE};

const RoToolSetting thicknessSettings[] = {
    RO_TOOL_VALUE(RoRangeThicknessClass, Flag, absoluteEnabled, "Absolute", kFALSE, Required),
};
// Serves as both order lists of the descriptor, so reading and writing stay in step. RO_TOOL_BASE
// marks where the family's part runs, here after "Absolute".
const kChar* const thicknessSteps[] = {"Absolute", RO_TOOL_BASE};
kType* const thicknessMeasurements[] = {&xxRoRangeThicknessThickness_type};

const RoToolDescriptor thicknessDescriptor = {
    "RoRangeThickness",  &RoRangeToolFamily,           RO_TOOL_RANGE_THICKNESS, "RangeThickness",
    RoToolRelease::StopAtFailure, RO_TOOL_LIST(thicknessSettings), RO_TOOL_LIST(thicknessSteps),
    RO_TOOL_LIST(thicknessSteps), RO_TOOL_LIST(thicknessMeasurements), RO_TOOL_NONE};
} // namespace

RO_BUILTIN_TOOL_DEFINE(RoRangePosition, positionDescriptor)
RO_RANGE_POSITION_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)

RO_BUILTIN_TOOL_DEFINE(RoRangeThickness, thicknessDescriptor)
RO_RANGE_THICKNESS_ACCESSORS(RO_ACCESSOR_DEFINE)
RO_RANGE_THICKNESS_LOOKUPS(RO_TOOL_LOOKUP_DEFINE)
