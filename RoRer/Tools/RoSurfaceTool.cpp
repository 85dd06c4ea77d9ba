// The surface tool base: initialisation, release, its part of the element, and its accessors.
#include <RoRer/Tools/RoSurfaceTool.h>

#include <array>

// Supplies the state that surface tools share: a data source, a stream and four anchors, with
// lists of the options for them. The family record bundles the four functions below, and tool
// descriptors point to it so that their base part runs through them. Init creates the lists empty,
// Read fills in the selections and options, Write saves the selections only, and VRelease frees
// the lists. Init, Write and VRelease also call their RoTool counterparts, Init first and the
// other two last.
RO_TOOL_FAMILY_REGISTER(RoSurfaceTool)

const RoToolFamily RoSurfaceToolFamily = {"RoSurfaceTool", RoSurfaceTool_Init, RoSurfaceTool_VRelease,
                                          RoSurfaceTool_Read, RoSurfaceTool_Write};

namespace
{
// One anchor of the element: its child's name, its id and its option list.
struct Anchor
{
    const kChar* name;
    // A reference into the tool's record, so loops over const Anchor still change the tool: const
    // doesn't reach through a reference member.
    k32s& id;
    kArrayList& options;
};

// The four anchors in the element's order.
std::array<Anchor, 4> AnchorsOf(RoSurfaceToolClass* obj)
{
    return {Anchor{"X", obj->xAnchor, obj->xAnchorOptions}, Anchor{"Y", obj->yAnchor, obj->yAnchorOptions},
            Anchor{"Z", obj->zAnchor, obj->zAnchorOptions},
            Anchor{"ZAngle", obj->zAngleAnchor, obj->zAngleAnchorOptions}};
}
} // namespace

// The handles are set to null before any list is constructed, so VRelease, handed to
// xRoClass_InitChecked for the failure path, meets no uninitialised handle. If the Y list fails,
// for example, Z and ZAngle are still null.
kStatus RoSurfaceTool_Init(RoTool tool, kType type, RoToolType toolType, RoSensor sensor, kAlloc allocator)
{
    RoSurfaceToolClass* obj = xRoSurfaceTool_CastRaw(tool);

    kCheck(RoTool_Init(tool, type, toolType, sensor, allocator));
    obj->source = RO_DATA_SOURCE_TOP;
    obj->stream = RoDataStream{RO_DATA_STEP_SURFACE, 0};
    obj->streamOptions = kNULL;
    obj->sourceOptions = kNULL;
    for (const Anchor& anchor : AnchorsOf(obj))
    {
        // -1 means no anchor is chosen; CheckAnchorUnlessOff accepts it without looking at the
        // options.
        anchor.id = -1;
        anchor.options = kNULL;
    }

    return xRoClass_InitChecked(tool, RoSurfaceTool_VRelease, [&] {
        // Inside the lambda, kCheck returns from the lambda, so a failure goes to
        // xRoClass_InitChecked and not straight to Init's caller.
        kCheck(kArrayList_Construct(&obj->streamOptions, kTypeOf(RoDataStream), 0, allocator));
        kCheck(kArrayList_Construct(&obj->sourceOptions, kTypeOf(RoDataSource), 0, allocator));
        for (const Anchor& anchor : AnchorsOf(obj))
            kCheck(kArrayList_Construct(&anchor.options, kTypeOf(k32u), 0, allocator));
        return kOK;
    });
}

kStatus RoSurfaceTool_VRelease(RoTool tool)
{
    RoSurfaceToolClass* obj = xRoSurfaceTool_CastRaw(tool);

    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(streamOptions), RO_DISPOSE(sourceOptions), RO_DISPOSE(xAnchorOptions),
                                  RO_DISPOSE(yAnchorOptions), RO_DISPOSE(zAnchorOptions),
                                  RO_DISPOSE(zAngleAnchorOptions)}));
    return RoTool_VRelease(tool);
}

// The "Anchor" child is mandatory, but the anchors within it are not. If it holds only "X", the
// other three keep their ids and options, which on a new tool means -1 and empty lists.
kStatus RoSurfaceTool_Read(RoTool tool, kXml xml, kXmlItem item)
{
    RoSurfaceToolClass* obj = xRoSurfaceTool_CastRaw(tool);

    kCheck(RoToolBase::ReadStreamAndSource(tool, xml, item, obj->streamOptions, &obj->stream, &obj->source,
                                           obj->sourceOptions));

    kXmlItem element = kXml_Child(xml, item, "Anchor");
    if (!element)
        return kERROR_PARAMETER;
    for (const Anchor& anchor : AnchorsOf(obj))
        if (kXml_ChildExists(xml, element, anchor.name))
            kCheck(RoToolBase::ReadAnchor(xml, element, anchor.name, &anchor.id, anchor.options));
    return kOK;
}

kStatus RoSurfaceTool_Write(RoTool tool, kXml xml, kXmlItem item)
{
    RoSurfaceToolClass* obj = xRoSurfaceTool_CastRaw(tool);
    kXmlItem element = kNULL;

    kCheck(RoToolBase::WriteStreamAndSource(xml, item, obj->stream, obj->source));
    kCheck(kXml_AddItem(xml, item, "Anchor", &element));
    // All four ids are written, -1 included, so a later read finds every anchor and resets those
    // that are off.
    for (const Anchor& anchor : AnchorsOf(obj))
        kCheck(kXml_SetChild32s(xml, element, anchor.name, anchor.id));
    return RoTool_VWrite(tool, xml, item);
}

namespace RoToolBase
{
kStatus CheckAnchorUnlessOff(kArrayList options, k32s id)
{
    // -1 is tested before the cast, which would turn it into 4294967295. With options 3 and 7, id
    // 7 gives kOK and 5 gives kERROR.
    return (id == -1 || RoCheck::IsOption(options, (k32u)id)) ? kOK : kERROR;
}
} // namespace RoToolBase

RO_SURFACE_TOOL_ACCESSORS(RO_ACCESSOR_DEFINE)
