// The extensible tool: the kit tool's element around the tool base, and its accessors.
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoExtParts.h>
#include <RoRer/Tools/RoPositionMatch.h>
#include <RoRer/Tools/RoToolModelAccess.h>

#include <cstring>

// Reads, writes and gives access to a tool whose type, parameters and outputs are described by its
// XML element. Reading runs the tool base first, then fills the stream, anchoring, source,
// parameters and data outputs; writing emits these fields and calls the base last. Anchoring is
// driven by one axis table, which initialisation, reading and writing all loop over. The option
// lists are only read, never written back. The lists and the parameter object are owned here and
// built once at initialisation, and reads refill them in place.
kType xxRoExtTool_type = kNULL;

namespace
{
// The axes in the order they are read and written, with their element names.
struct Axis
{
    const kChar* name;
    // A pointer to member, so one loop body can serve each axis. The release does not use this
    // table: an axis added here also needs its options disposed in RoExtTool_VRelease.
    RoExtToolAnchorCfg RoExtToolAnchoringCfg::*cfg;
};
constexpr Axis axes[] = {{"X", &RoExtToolAnchoringCfg::x},
                         {"Y", &RoExtToolAnchoringCfg::y},
                         {"Z", &RoExtToolAnchoringCfg::z},
                         {"ZAngle", &RoExtToolAnchoringCfg::zAngle}};

// An optional text attribute into the field; absent leaves the field, a text that does not fit fails.
template <kSize N>
kStatus ReadOptionalText(kXml xml, kXmlItem item, const kChar* name, kChar (&field)[N])
{
    // Goes through a local buffer so that a failed read leaves the field with its former text.
    kChar value[N];
    if (!kXml_AttrExists(xml, item, name))
        return kOK;
    kCheck(kXml_AttrText(xml, item, name, value, N));
    return kStrCopy(field, N, value);
}

// A present axis child: its text, "used" (true when absent) and its required "options".
kStatus ReadAxis(kXml xml, kXmlItem anchorItem, const kChar* name, RoExtToolAnchorCfg* axis)
{
    // The caller has already checked that this child exists, so the item is used without a null
    // test.
    kXmlItem axisItem = kXml_Child(xml, anchorItem, name);

    kCheck(kXml_Item32s(xml, axisItem, &axis->anchor));
    axis->used = kTRUE;
    if (kXml_AttrExists(xml, axisItem, "used"))
        kCheck(kXml_AttrBool(xml, axisItem, "used", &axis->used));
    return RoToolBase::ReadOptions(xml, anchorItem, name, axis->options);
}

kBool IsTbxUserTool(RoExtToolClass* obj)
{
    // Decides the element name of each data output on writing, and is passed to the outputs' own
    // read and write.
    return obj->base.format == 1;
}
} // namespace

namespace RoExtToolAnchor
{
kStatus Check(RoExtToolAnchorCfg& axis, k32s id)
{
    // An id of -1 means no anchor, the same value initialisation gives. It is accepted without
    // looking at the options, and the used flag stays as it was.
    if (id == -1)
        return kOK;
    // RoExtTool_VWrite skips axes that are not in use, so an axis absent from the last read has to
    // be marked here for its new anchor to be written.
    axis.used = kTRUE;
    // Other negative ids become large unsigned values, -2 for instance 4294967294, and so match
    // only if the options list that number.
    return RoCheck::OptionB(axis.options, (k32u)id);
}
} // namespace RoExtToolAnchor

kStatus xxRoExtTool_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoExtTool_VRelease, "VRelease"},
        {RO_TOOL_SLOT_INIT, (kFunction)RoExtTool_VInit, "VInit"},
        {RO_TOOL_SLOT_WRITE, (kFunction)RoExtTool_VWrite, "VWrite"},
        {RO_TOOL_SLOT_READ, (kFunction)RoExtTool_VRead, "VRead"},
    };
    return xRoClass_Register(assembly, &xxRoExtTool_type, "RoExtTool", xxRoExtTool_Base(), xxRoExtTool_BaseName(),
                             sizeof(RoExtToolClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoExtTool_Construct(RoExtTool*, RoSensor, kAlloc)
{
    // A tool of this class cannot be made directly: the call fails at once and leaves the handle
    // untouched.
    return kERROR_UNIMPLEMENTED;
}

kStatus RoExtTool_VInit(RoExtTool tool, kType type, RoSensor sensor, kAlloc allocator)
{
    // Fixes the type id for this class; RoExtTool_Init takes it as an argument, so an initialiser
    // with another type id can share the same steps.
    return RoExtTool_Init(tool, type, RO_TOOL_EXTENSIBLE, sensor, allocator);
}

kStatus RoExtTool_Init(RoExtTool tool, kType type, RoToolType typeId, RoSensor sensor, kAlloc allocator)
{
    RoExtToolClass* obj = xRoExtTool_CastRaw(tool);

    kCheck(RoTool_Init(tool, type, typeId, sensor, allocator));
    // Each field gets a value before anything is constructed, and the owned handles become null,
    // so that the release can run after a failure at any step below.
    obj->version[0] = '\0';
    obj->toolType[0] = '\0';
    obj->streamOptions = kNULL;
    obj->stream = RoDataStream{0, 0};
    obj->sourceOptions = kNULL;
    obj->source = 0;
    for (const Axis& axis : axes)
        obj->anchoring.*axis.cfg = RoExtToolAnchorCfg{kFALSE, kNULL, -1};
    obj->params = kNULL;
    obj->toolDataOutputs = kNULL;

    return xRoClass_InitChecked(tool, RoExtTool_VRelease, [&] {
        for (const Axis& axis : axes)
            kCheck(kArrayList_Construct(&(obj->anchoring.*axis.cfg).options, kTypeOf(k32u), 0, allocator));
        kCheck(kArrayList_Construct(&obj->streamOptions, kTypeOf(RoDataStream), 0, allocator));
        kCheck(kArrayList_Construct(&obj->sourceOptions, kTypeOf(k32u), 0, allocator));
        kCheck(RoExtParams_Construct(&obj->params, sensor, allocator));
        return kArrayList_Construct(&obj->toolDataOutputs, kTypeOf(RoExtToolDataOutput), 0, allocator);
    });
}

kStatus RoExtTool_VRelease(RoExtTool tool)
{
    RoExtToolClass* obj = xRoExtTool_CastRaw(tool);

    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(streamOptions), RO_DISPOSE(sourceOptions),
                                  RO_DISPOSE(anchoring.x.options), RO_DISPOSE(anchoring.y.options),
                                  RO_DISPOSE(anchoring.z.options), RO_DISPOSE(anchoring.zAngle.options),
                                  RO_DISPOSE(params), RO_DISPOSE(toolDataOutputs)}));
    // The base is released last, since the handles disposed above are stored in the same object.
    return RoTool_VRelease(tool);
}

kStatus RoExtTool_VRead(RoExtTool tool, kXml xml, kXmlItem item)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);

    // The steps run in order and the first failure ends the read, so fields read before it keep
    // their new values while later ones still hold the old.
    kCheck(RoTool_VRead(tool, xml, item));
    kCheck(RoToolUtil_ParseStreamOptions(tool, xml, item, obj->streamOptions));
    kCheck(ReadOptionalText(xml, item, "version", obj->version));
    kCheck(ReadOptionalText(xml, item, "type", obj->toolType));
    kCheck(RoToolBase::ReadStream(xml, item, &obj->stream));

    kXmlItem anchor = kXml_Child(xml, item, "Anchor");
    // Required even when no axis is anchored; RoExtTool_VWrite accordingly adds this element in
    // every case.
    if (!anchor)
        return kERROR;
    kCheck(RoExtTool_ParseAnchor(xml, anchor, &obj->anchoring));

    kCheck(kXml_Child32s(xml, item, "Source", &obj->source));
    kCheck(RoToolBase::ReadOptions(xml, item, "Source", obj->sourceOptions));

    kXmlItem params = kXml_Child(xml, item, "Parameters");
    // Without this element the current parameters stay as they are, unlike the data outputs, which
    // are emptied when theirs is missing.
    if (params)
        kCheck(RoExtParams_Read(obj->params, xml, params));
    return RoExtTool_ReadToolDataOutputs(tool, xml, item);
}

kStatus RoExtTool_ParseAnchor(kXml xml, kXmlItem anchorItem, RoExtToolAnchoringCfg* anchoring)
{
    for (const Axis& axis : axes)
    {
        RoExtToolAnchorCfg* cfg = &(anchoring->*axis.cfg);
        if (kXml_ChildExists(xml, anchorItem, axis.name))
            kCheck(ReadAxis(xml, anchorItem, axis.name, cfg));
        else
            cfg->used = kFALSE;
    }
    return kOK;
}

kStatus RoExtTool_ReadToolDataOutputs(RoExtTool tool, kXml xml, kXmlItem item)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);
    kXmlItem outputs = kXml_Child(xml, item, "ToolDataOutputs");
    kSize count = 0;

    // Every child counts as an output whatever its element name, so both names used on writing are
    // read back. A missing element gives no children and a count of zero.
    for (kXmlItem child = outputs ? kXml_FirstChild(xml, outputs) : kNULL; child; child = kXml_NextSibling(xml, child))
    {
        // Outputs are matched by position. There is just one output class, so the test accepts any
        // existing object, and a new one is constructed only where the list is too short.
        kCheck(RoPositionMatch::Match(
            obj->toolDataOutputs, count++, [](kObject) { return kTRUE; },
            [&](kObject* created) {
                return RoExtToolDataOutput_Construct(created, kTypeOf(RoExtToolDataOutput), obj->base.sensor,
                                                     kObject_Alloc(tool));
            },
            [&](kObject output) { return RoExtToolDataOutput_Read(output, xml, child, IsTbxUserTool(obj)); }));
    }
    // Drops outputs beyond the children just read: with three held and two read, the third goes.
    return RoPositionMatch::Trim(obj->toolDataOutputs, count);
}

kStatus RoExtTool_VWrite(RoExtTool tool, kXml xml, kXmlItem item)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);
    kXmlItem anchor = kNULL;
    kXmlItem params = kNULL;

    kCheck(kXml_SetAttrText(xml, item, "type", obj->toolType));
    kCheck(kXml_SetAttrText(xml, item, "version", obj->version));
    kCheck(kXml_SetChild32s(xml, item, "Source", obj->source));
    kCheck(kXml_AddItem(xml, item, "Anchor", &anchor));
    for (const Axis& axis : axes)
    {
        const RoExtToolAnchorCfg& cfg = obj->anchoring.*axis.cfg;
        // With only X in use at anchor 3, the Anchor element gets a single child X holding 3. An
        // axis in use with no anchor is written as -1.
        if (cfg.used)
            kCheck(kXml_SetChild32s(xml, anchor, axis.name, cfg.anchor));
    }
    kCheck(kXml_AddItem(xml, item, "Parameters", &params));
    kCheck(RoExtParams_Write(obj->params, xml, params));
    kCheck(RoToolBase::WriteStream(xml, item, obj->stream));
    kCheck(RoExtTool_WriteToolDataOutputs(tool, xml, item));
    return RoTool_VWrite(tool, xml, item);
}

kStatus RoExtTool_WriteToolDataOutputs(RoExtTool tool, kXml xml, kXmlItem item)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);
    const kBool isTbxUserTool = IsTbxUserTool(obj);
    kXmlItem outputs = kNULL;

    // The element is added even when there are no outputs.
    kCheck(kXml_AddItem(xml, item, "ToolDataOutputs", &outputs));
    for (kSize i = 0; i < kArrayList_Count(obj->toolDataOutputs); ++i)
    {
        kXmlItem child = kNULL;
        kCheck(kXml_AddItem(xml, outputs, isTbxUserTool ? "Custom" : "ToolDataOutput", &child));
        kCheck(RoExtToolDataOutput_Write(RoPositionMatch::At(obj->toolDataOutputs, i), xml, child, isTbxUserTool));
    }
    return kOK;
}

kBool RoExtTool_Equals(RoExtTool tool, kString toolType)
{
    RoExtToolClass* obj = kCast(RoExtTool, tool);

    // An empty request matches nothing, not even a tool whose own type is empty.
    if (!toolType || kString_Length(toolType) == 0)
        return kFALSE;
    // A tool without a type text answers to "RoExtTool". Once it has one, only that exact text
    // matches, including case.
    const kChar* own = (obj->toolType[0] != '\0') ? obj->toolType : "RoExtTool";
    return strcmp(kString_Chars(toolType), own) == 0;
}

const kChar* RoExtTool_Type(RoExtTool tool)
{
    RO_OBJ_OR(RoExtTool, tool, "");
    return RoToolModel::GetText(obj, obj->toolType);
}

const kChar* RoExtTool_Version(RoExtTool tool)
{
    RO_OBJ_OR(RoExtTool, tool, "");
    return RoToolModel::GetText(obj, obj->version);
}

const kChar* RoExtTool_DisplayName(RoExtTool tool)
{
    RO_OBJ_OR(RoExtTool, tool, "");
    // The display name is the base tool's name, not a field of its own; the setter below goes to
    // the base as well.
    return RoToolModel::GetText(obj, obj->base.name);
}

kStatus RoExtTool_SetDisplayName(RoExtTool tool, const kChar* value)
{
    return RoTool_SetName(tool, value);
}

RoMeasurement RoExtTool_MeasurementAt(RoExtTool tool, kSize index)
{
    RO_OBJ_OR(RoExtTool, tool, kNULL);
    // The access yields null when the tool can no longer be reached, so the list is tested before
    // it is indexed.
    kArrayList measurements = RoAccess::Get(obj, obj->base.measurements);
    return measurements ? RoPositionMatch::At(measurements, index) : kNULL;
}

RoMeasurement RoExtTool_FindMeasurementByName(RoExtTool tool, const kChar* name)
{
    RO_OBJ_OR(RoExtTool, tool, kNULL);
    kArrayList measurements = RoAccess::Get(obj, obj->base.measurements);
    // A null name or an unreachable list ends the loop before its first pass and gives null. When
    // names repeat, the first in list order is returned.
    for (kSize i = 0; name && measurements && i < kArrayList_Count(measurements); ++i)
    {
        RoMeasurement measurement = RoPositionMatch::At(measurements, i);
        if (strcmp(RoMeasurement_Name(measurement), name) == 0)
            return measurement;
    }
    return kNULL;
}

kSize RoExtTool_ParameterCount(RoExtTool tool)
{
    RO_OBJ_OR(RoExtTool, tool, 0);
    return RoExtParts::ParameterCount(obj, obj->params);
}

RoExtParam RoExtTool_ParameterAt(RoExtTool tool, kSize index)
{
    RO_OBJ_OR(RoExtTool, tool, kNULL);
    return RoExtParts::ParameterAt(obj, obj->params, index);
}

RoExtParam RoExtTool_FindParameterById(RoExtTool tool, const kChar* id)
{
    RO_OBJ_OR(RoExtTool, tool, kNULL);
    // The lookup in RoExtParams does not synchronise, so the list has to be fetched through the
    // access step first.
    RoExtParams params = RoAccess::Get(obj, obj->params);
    return params ? RoExtParams_FindParameterById(params, id) : kNULL;
}

// The remaining accessors are expanded from the table, so an entry added there gets its definition
// here.
RO_EXT_TOOL_ACCESSORS(RO_ACCESSOR_DEFINE)
