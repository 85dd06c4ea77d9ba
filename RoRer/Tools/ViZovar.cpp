// The tool collection: lifecycle, the read and write of "Tools" with reconciliation by position, and the
// edits of the tool list.
#include <RoRer/Tools/ViZovar.h>
#include <RoRer/Tools/RoExtTool.h>
#include <RoRer/Tools/RoPositionMatch.h>
#include <RoRer/RoSensorConfig.h>
#include <RoRer/Config/RoModelHold.h>

#include <set>

// Keeps a sensor's ordered tool list in step with the "Tools" element of its configuration. A read
// pairs the children of known class with the listed tools by position and sets the other children
// aside; a write puts out the tools and then those children. Edits change the list first, then
// mark the configuration modified and synchronise. A synchronisation can read the document back
// into this same list, and the public getters start one too, so a tool handle or count may be out
// of date after either.
kType xxViZovar_type = kNULL;

namespace
{
// Runs the edit on a configurable sensor after caching, then marks and synchronises: the sensor holds the
// change when kOK is returned. Nothing changes when the sensor is not configurable or the cache fails.
template <class Edit>
kStatus CheckedEdit(ViZovarClass* obj, Edit edit)
{
    if (!RoSensor_IsConfigurable(obj->sensor))
        return kERROR_STATE;
    kCheck(RoSensor_CacheConfig(obj->sensor));
    // A failing edit returns here, before the configuration is marked modified or synchronised.
    kCheck(edit());
    kCheck(RoSensor_SetConfigModified(obj->sensor));
    return RoSensor_SyncConfig(obj->sensor);
}

// The largest kSize value, which no list position reaches.
constexpr kSize notHeld = (kSize)-1;

// The position of the object in the list; notHeld when the list does not hold it.
kSize Position(kArrayList list, kObject object)
{
    // Only handle values are compared and the object is not touched, so ViZovar_AddTool can ask
    // about a tool that may already be destroyed.
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
    {
        if (RoPositionMatch::At(list, i) == object)
            return i;
    }
    return notHeld;
}

// The type name of an extensible tool element, when the element is of that class and has "type".
kStatus ReadExtToolType(kXml xml, kXmlItem item, kType type, kString* typeName)
{
    // Success with typeName still null means that there is no type name to compare, which is how
    // ReadTool takes it. Once constructed, the string is the caller's to destroy, even when
    // reading the attribute fails.
    if (!kType_Is(type, kTypeOf(RoExtTool)) || !kXml_AttrExists(xml, item, "type"))
        return kOK;
    kCheck(kString_Construct(typeName, "", kNULL));
    return kXml_AttrString(xml, item, "type", *typeName);
}

kStatus ReadTool(ViZovarClass* obj, kXml xml, kXmlItem child, kType type, kString typeName, kSize k, kSize i)
{
    // The listed tool at k is kept if it fits the element, else a new one is built; either is then
    // read. Extensible tools share one class, so their type name must match as well. The list
    // position k skips unknown children, while the index i counts them.
    return RoPositionMatch::Match(
        obj->tools, k,
        [&](kObject existing) {
            return kObject_Is(existing, type) && (!typeName || RoExtTool_Equals(existing, typeName));
        },
        [&](kObject* created) { return RoTool_Construct(created, type, obj->sensor, kObject_Alloc(obj)); },
        [&](kObject tool) {
            kCheck(RoTool_Read(tool, xml, child));
            return RoTool_SetIndex(tool, i);
        });
}
} // namespace

kStatus xxViZovar_Register(kAssembly assembly, const kChar*)
{
    const xRoStatic statics = {sizeof(ViZovarStatic), xViZovar_InitStatic, xViZovar_ReleaseStatic};
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)ViZovar_VRelease, "VRelease"}};
    return xRoClass_Register(assembly, &xxViZovar_type, "ViZovar", xxViZovar_Base(), xxViZovar_BaseName(),
                             sizeof(ViZovarClass), kNULL, 0, methods, kCountOf(methods), &statics);
}

kStatus ViZovar_Construct(ViZovar* tools, RoSensor sensor, kAlloc allocator)
{
    return xRoClass_Construct(tools, kTypeOf(ViZovar), allocator, ViZovar_Init, sensor);
}

kStatus ViZovar_Init(ViZovar tools, kType type, RoSensor sensor, kAlloc allocator)
{
    ViZovarClass* obj = xViZovar_CastRaw(tools);

    kCheck(kObject_Init(tools, type, allocator));
    obj->sensor = sensor;
    RoRemembered_Clear(&obj->last);
    obj->tools = kNULL;
    obj->toolOptions = kNULL;
    obj->isToolOptionsLegacy = kFALSE;
    obj->nodesToMerge = kNULL;

    return xRoClass_InitChecked(tools, ViZovar_VRelease, [&] {
        kCheck(kArrayList_Construct(&obj->tools, kTypeOf(RoTool), 0, allocator));
        kCheck(kArrayList_Construct(&obj->toolOptions, kTypeOf(RoToolOption), 0, allocator));
        return kArrayList_Construct(&obj->nodesToMerge, kTypeOf(kPointer), 0, allocator);
    });
}

kStatus ViZovar_VRelease(ViZovar tools)
{
    ViZovarClass* obj = xViZovar_CastRaw(tools);

    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(nodesToMerge), RO_DISPOSE(tools), RO_DISPOSE(toolOptions)}));
    return kObject_VRelease(tools);
}

kStatus ViZovar_Read(ViZovar tools, kXml xml, kXmlItem toolListItem, kXmlItem toolOptionsItem)
{
    ViZovarClass* obj = kCast(ViZovar, tools);

    if (!toolListItem)
        return kERROR;
    RoRemembered_Set(&obj->last, obj->sensor, xml, toolListItem);
    // These handles belong to the element read before. They are dropped as soon as the new one is
    // remembered, so that a failing options read cannot leave ViZovar_Write looking up old handles
    // in the new document.
    kCheck(kArrayList_Clear(obj->nodesToMerge));
    if (toolOptionsItem)
        kCheck(ViZovar_ReadOptions(tools, xml, toolOptionsItem));
    return ViZovar_ReadTools(tools, xml, toolListItem);
}

kStatus ViZovar_ReadToolsGetToolType(kXml xml, kXmlItem toolItem, kType* type)
{
    return xViZovar_FindToolType(kXml_ItemName(xml, toolItem), type);
}

kStatus ViZovar_ReadTools(ViZovar tools, kXml xml, kXmlItem toolListItem)
{
    // Unknown children are only appended to nodesToMerge here; ViZovar_Read empties it beforehand.
    // For the children "RangePosition", "Foo" and "Script", the script tool is matched at list
    // position k = 1 but gets index i = 2.
    ViZovarClass* obj = kCast(ViZovar, tools);
    kSize k = 0;
    kSize i = 0;

    for (kXmlItem child = kXml_FirstChild(xml, toolListItem); child; child = kXml_NextSibling(xml, child), ++i)
    {
        kType type = kNULL;
        kString typeName = kNULL;

        // An extensible tool element without "type" is held like an unknown one.
        if (!kSuccess(ViZovar_ReadToolsGetToolType(xml, child, &type)) ||
            (kType_Is(type, kTypeOf(RoExtTool)) && !kXml_AttrExists(xml, child, "type")))
        {
            kCheck(kArrayList_Add(obj->nodesToMerge, &child));
            continue;
        }
        kStatus status = ReadExtToolType(xml, child, type, &typeName);
        if (kSuccess(status))
            status = ReadTool(obj, xml, child, type, typeName, k++, i);
        // Destroyed before the status is checked, so a failed read does not leak the string.
        kObject_Destroy(typeName);
        kCheck(status);
    }
    // Reached only when every known child was read, so a failing read leaves the tools behind it
    // in the list.
    return RoPositionMatch::Trim(obj->tools, k);
}

kStatus ViZovar_Write(ViZovar tools, kXml xml, kXmlItem toolListItem)
{
    ViZovarClass* obj = kCast(ViZovar, tools);

    for (kSize i = 0; i < kArrayList_Count(obj->tools); ++i)
    {
        RoTool tool = RoPositionMatch::At(obj->tools, i);
        kText64 name = "";
        kXmlItem child = kNULL;
        kCheck(ViZovar_FormatToolTypeExtToolFormat(kObject_Type(tool), RoTool_IsTbxInternal(tool), name,
                                                   sizeof(name)));
        kCheck(kXml_AddItem(xml, toolListItem, name, &child));
        kCheck(RoTool_Write(tool, xml, child));
    }
    // The held handles mean something only in the document they were read from. If that is no
    // longer the sensor's current one, they are skipped and the write still succeeds.
    if (!RoRemembered_Item(&obj->last, obj->sensor))
        return kOK;
    // Unknown children move behind the tools: A, Foo, B is written as A, B, Foo, so the next read
    // gives B index 1 instead of 2.
    for (kSize i = 0; i < kArrayList_Count(obj->nodesToMerge); ++i)
        kCheck(kXml_CopyItem(xml, toolListItem, kNULL, obj->last.xml, *(kXmlItem*)kArrayList_At(obj->nodesToMerge, i),
                             kNULL));
    return kOK;
}

kSize ViZovar_ToolCount(ViZovar tools)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    // The status is not passed on: after a failed synchronisation the count is that of the tools
    // held at that moment.
    RoSensor_SyncConfig(obj->sensor);
    return kArrayList_Count(obj->tools);
}

RoTool ViZovar_ToolAt(ViZovar tools, kSize index)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    RoSensor_SyncConfig(obj->sensor);
    xkCheckIn(__FILE__, index < kArrayList_Count(obj->tools));
    return RoPositionMatch::At(obj->tools, index);
}

kStatus ViZovar_AddTool(ViZovar tools, RoToolType toolType, RoTool* tool)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    kType type = kNULL;
    RoTool created = kNULL;
    kBool isAdded = kFALSE;

    // Cleared first, so every early return leaves the caller with null.
    if (tool)
        *tool = kNULL;
    kCheck(ViZovar_AddToolClass(toolType, &type));
    // Caching is only attempted here and its status is not used; unlike CheckedEdit, the result
    // comes from the add, the mark and the synchronisation below.
    if (kSuccess(RoSensor_ReadInfo(obj->sensor)) && RoSensor_IsConfigurable(obj->sensor))
        RoSensor_CacheConfig(obj->sensor);

    kCheck(RoTool_Construct(&created, type, obj->sensor, kObject_Alloc(tools)));
    // Held across the synchronisation, so that a tool the read-back builds at a freed one's address is never
    // taken for it.
    RoModelHold held(created);

    kStatus status = kArrayList_Add(obj->tools, &created);
    isAdded = kSuccess(status);
    if (kSuccess(status))
        status = RoSensor_SetConfigModified(obj->sensor);
    if (kSuccess(status))
        status = RoSensor_SyncConfig(obj->sensor);

    // The list owns what it holds: a new tool that a failed re-read already took out of it is destroyed.
    kBool isHeld = isAdded && Position(obj->tools, created) != notHeld;
    if (!kSuccess(status))
    {
        if (isHeld)
            kArrayList_Remove(obj->tools, Position(obj->tools, created), kNULL);
        // Added but no longer held means the read-back removed the tool and destroyed it, so
        // destroying it again would be a double free. In the other two cases this call is still
        // its owner.
        if (isHeld || !isAdded)
            kObject_Destroy(created);
        return status;
    }
    if (tool && isHeld)
        *tool = created;
    return kOK;
}

kStatus ViZovar_AddToolByName(ViZovar tools, const kChar* optionName, RoTool* tool)
{
    ViZovarClass* obj = kCast(ViZovar, tools);

    // On failure the tool handle is not written, unlike in ViZovar_AddTool, which clears it first.
    kCheck(RoSensor_AddTool(obj->sensor, optionName, optionName));
    if (tool)
    {
        kSize count = kArrayList_Count(obj->tools);
        *tool = count ? RoPositionMatch::At(obj->tools, count - 1) : kNULL;
    }
    return kOK;
}

kStatus ViZovar_RemoveTool(ViZovar tools, kSize index)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    return CheckedEdit(obj, [&] {
        // Fetched before the removal, which is passed null and so does not hand the tool back for
        // destruction.
        RoTool removed = RoPositionMatch::At(obj->tools, index);
        kCheck(kArrayList_Remove(obj->tools, index, kNULL));
        return kObject_Destroy(removed);
    });
}

kStatus ViZovar_MoveTool(ViZovar tools, kSize index, kSize newIndex)
{
    ViZovarClass* obj = kCast(ViZovar, tools);

    if (newIndex >= kArrayList_Count(obj->tools))
        return kERROR_PARAMETER;
    // newIndex is the position after the removal. With A, B, C, D, moving 1 to 3 first leaves A,
    // C, D; the count 3 equals newIndex, so B is appended. Moving 3 to 1 leaves A, B, C and
    // inserts D before B.
    return CheckedEdit(obj, [&] {
        RoTool moved = kNULL;
        kCheck(kArrayList_Remove(obj->tools, index, &moved));
        if (kArrayList_Count(obj->tools) == newIndex)
            return kArrayList_Add(obj->tools, &moved);
        return kArrayList_Insert(obj->tools, newIndex, &moved);
    });
}

kStatus ViZovar_ClearTools(ViZovar tools)
{
    ViZovarClass* obj = kCast(ViZovar, tools);
    // Purge destroys the tools as well as emptying the list, since the list owns them.
    return CheckedEdit(obj, [&] { return kArrayList_Purge(obj->tools); });
}

kStatus ViZovar_AssignMeasurementId(ViZovar tools, RoMeasurement measurement)
{
    // Held because the getters in the loops synchronise, and a read-back may drop the measurement
    // from its tool.
    RoModelHold held(measurement);
    std::set<k32s> taken;

    for (kSize t = 0; t < ViZovar_ToolCount(tools); ++t)
    {
        RoTool tool = ViZovar_ToolAt(tools, t);
        for (kSize m = 0; m < RoTool_MeasurementCount(tool); ++m)
        {
            k32s id = RoMeasurement_Id(RoTool_MeasurementAt(tool, m));
            // Negative ids take up no number. With ids 0, 1, 3 and -1 the search below settles on
            // 2. The measurement's own id counts as taken too if it is in the collection.
            if (id >= 0)
                taken.insert(id);
        }
    }
    // The bound stops one short of the largest k32s, so the last increment cannot overflow.
    for (k32s candidate = 0; candidate <= 0x7FFFFFFE; ++candidate)
    {
        if (!taken.count(candidate))
            return held.Status(RoMeasurement_SetId(measurement, (k32u)candidate));
    }
    return held.Status(kOK);
}

RoMeasurement ViZovar_FindMeasurementById(ViZovar tools, k32s id)
{
    for (kSize t = 0; t < ViZovar_ToolCount(tools); ++t)
    {
        RoTool tool = ViZovar_ToolAt(tools, t);
        for (kSize m = 0; m < RoTool_MeasurementCount(tool); ++m)
        {
            RoMeasurement measurement = RoTool_MeasurementAt(tool, m);
            // Negative ids are not filtered out here, so searching for -1 finds the first
            // measurement whose id is -1.
            if (RoMeasurement_Id(measurement) == id)
                return measurement;
        }
    }
    return kNULL;
}
