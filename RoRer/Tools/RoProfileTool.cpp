// The profile tool base: initialisation, release, its part of the element, and its accessors.
#include <RoRer/Tools/RoProfileTool.h>

// Gives the profile tool classes their common part and hands it to the engine as one family of
// functions for initialising, releasing, reading and writing. Initialising sets defaults and
// builds four empty option lists, reading fills those lists along with the chosen stream, source
// and anchors, and writing puts back the chosen values only. The tool model is initialised before
// this part, but released and written after it.
RO_TOOL_FAMILY_REGISTER(RoProfileTool)

const RoToolFamily RoProfileToolFamily = {"RoProfileTool", RoProfileTool_Init, RoProfileTool_VRelease,
                                          RoProfileTool_Read, RoProfileTool_Write};

kStatus RoProfileTool_Init(RoTool tool, kType type, RoToolType toolType, RoSensor sensor, kAlloc allocator)
{
    RoProfileToolClass* obj = xRoProfileTool_CastRaw(tool);

    // Has to come first: its failure returns directly, before there are any lists to release.
    kCheck(RoTool_Init(tool, type, toolType, sensor, allocator));
    obj->source = RO_DATA_SOURCE_TOP;
    obj->xAnchor = -1;
    obj->zAnchor = -1;
    obj->stream = RoDataStream{RO_DATA_STEP_PROFILE, 0};
    // The list handles start as null so that a release after a failed construction finds no stray
    // pointers. If the third construction fails, two lists exist and the fourth handle is still
    // null.
    obj->streamOptions = kNULL;
    obj->sourceOptions = kNULL;
    obj->xAnchorOptions = kNULL;
    obj->zAnchorOptions = kNULL;

    return xRoClass_InitChecked(tool, RoProfileTool_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->streamOptions, kTypeOf(RoDataStream), 0, allocator));
        kCheck(kArrayList_Construct(&obj->sourceOptions, kTypeOf(RoDataSource), 0, allocator));
        kCheck(kArrayList_Construct(&obj->xAnchorOptions, kTypeOf(k32u), 0, allocator));
        return kArrayList_Construct(&obj->zAnchorOptions, kTypeOf(k32u), 0, allocator);
    });
}

kStatus RoProfileTool_VRelease(RoTool tool)
{
    RoProfileToolClass* obj = xRoProfileTool_CastRaw(tool);

    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(streamOptions), RO_DISPOSE(sourceOptions), RO_DISPOSE(xAnchorOptions),
                                  RO_DISPOSE(zAnchorOptions)}));
    return RoTool_VRelease(tool);
}

kStatus RoProfileTool_Read(RoTool tool, kXml xml, kXmlItem item)
{
    RoProfileToolClass* obj = xRoProfileTool_CastRaw(tool);

    kCheck(RoToolBase::ReadStreamAndSource(tool, xml, item, obj->streamOptions, &obj->stream, &obj->source,
                                           obj->sourceOptions));

    // The stream and source are already stored here, so a missing "Anchor" fails the read with
    // those two changed and both anchors as before.
    kXmlItem anchor = kXml_Child(xml, item, "Anchor");
    if (!anchor)
        return kERROR_PARAMETER;
    kCheck(RoToolBase::ReadAnchor(xml, anchor, "X", &obj->xAnchor, obj->xAnchorOptions));
    return RoToolBase::ReadAnchor(xml, anchor, "Z", &obj->zAnchor, obj->zAnchorOptions);
}

kStatus RoProfileTool_Write(RoTool tool, kXml xml, kXmlItem item)
{
    RoProfileToolClass* obj = xRoProfileTool_CastRaw(tool);
    kXmlItem anchor = kNULL;

    kCheck(RoToolBase::WriteStreamAndSource(xml, item, obj->stream, obj->source));
    kCheck(kXml_AddItem(xml, item, "Anchor", &anchor));
    // An anchor that is switched off is written as its negative number, -1 after initialisation,
    // and not left out.
    kCheck(kXml_SetChild32s(xml, anchor, "X", obj->xAnchor));
    kCheck(kXml_SetChild32s(xml, anchor, "Z", obj->zAnchor));
    return RoTool_VWrite(tool, xml, item);
}

RO_PROFILE_TOOL_ACCESSORS(RO_ACCESSOR_DEFINE)
