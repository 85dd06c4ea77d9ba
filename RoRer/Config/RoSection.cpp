// One surface section: glue, read and write tables, accessors.
#include <RoRer/Config/RoSection.h>
#include <RoRer/RoText.h>

#include <RoRer/Config/RoConfigRows.h>

// Holds one surface section's values and moves them between the record, its XML element and
// callers. Reading and writing run separate tables, since points are read as optional elements but
// written as paths. The record refers to the sensor without owning it, and accessors use it to
// sync the configuration. A sync can re-read the section or even destroy it, so code that syncs
// must hold the object and check it before using the record again.
kType xxRoSection_type = kNULL;

namespace
{
typedef RoSectionClass Record;

// An optional point element whose "X" and "Y" are required once it is there.
template <kSize Offset>
kStatus ReadPoint(kObject object, kXml xml, kXmlItem item, const kChar* name)
{
    kXmlItem point = kXml_Child(xml, item, name);
    // Offset is the field's byte position in the record, and the record starts at the handle's
    // address, so the sum points at the field itself.
    kPoint64f* field = (kPoint64f*)((kByte*)object + Offset);

    // Without the element the field keeps what it had, zeros after Init or the point of an earlier
    // read, and the read goes on as a success.
    if (!point)
        return kOK;
    kCheck(kXml_Child64f(xml, point, "X", &field->x));
    return kXml_Child64f(xml, point, "Y", &field->y);
}

// A row hook receives no field or name, so this wrapper fixes both: the offset at compile time,
// the element name in the call.
kStatus ReadStartPoint(kObject object, kXml xml, kXmlItem item)
{
    return ReadPoint<offsetof(Record, startPoint)>(object, xml, item, "StartPoint");
}

kStatus ReadEndPoint(kObject object, kXml xml, kXmlItem item)
{
    return ReadPoint<offsetof(Record, endPoint)>(object, xml, item, "EndPoint");
}

// The "id" attribute replaces the id given at construction. Range64f targets the whole
// spacingInterval record, whereas the row that writes it takes just the value member.
const RoRow readRows[] = {
    RO_ROW_ATTR(I16s, kNULL, "id", Required, Record, id),
    RO_ROW(Text, "Name", Record, name),
    RO_ROW_HOOK(ReadStartPoint),
    RO_ROW_HOOK(ReadEndPoint),
    RO_ROW(Bool, "CustomSpacingIntervalEnabled", Record, customSpacingIntervalEnabled),
    RO_ROW_OPTIONAL(Range64f, "SpacingInterval", Record, spacingInterval),
};

// The limits and the system value of the spacing interval are the sensor's: only its value is written.
const RoRow writeRows[] = {
    RO_ROW_ATTR(I16s, kNULL, "id", Required, Record, id),
    RO_ROW(Text, "Name", Record, name),
    RO_ROW(F64, "StartPoint/X", Record, startPoint.x),
    RO_ROW(F64, "StartPoint/Y", Record, startPoint.y),
    RO_ROW(F64, "EndPoint/X", Record, endPoint.x),
    RO_ROW(F64, "EndPoint/Y", Record, endPoint.y),
    RO_ROW(Bool, "CustomSpacingIntervalEnabled", Record, customSpacingIntervalEnabled),
    RO_ROW(F64, "SpacingInterval", Record, spacingInterval.value),
};
} // namespace

kStatus xxRoSection_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoSection_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoSection_type, name, xxRoSection_Base(), xxRoSection_BaseName(),
                             sizeof(RoSectionClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoSection_Construct(RoSection* section, kObject sensor, k16s id, kAlloc allocator)
{
    return xRoClass_Construct(section, kTypeOf(RoSection), allocator, RoSection_Init, sensor, id);
}

// Sets the record's fields by hand so that accessors find defined values before the first read.
// The limits of the spacing interval start at zero and get their real values from the sensor's
// element.
kStatus RoSection_Init(RoSection section, kType type, kObject sensor, k16s id, kAlloc alloc)
{
    RoSectionClass* obj = xRoSection_CastRaw(section);

    kCheck(kObject_Init(section, type, alloc));
    obj->sensor = sensor;
    obj->id = id;
    obj->name[0] = 0;
    obj->startPoint = kPoint64f{};
    obj->endPoint = kPoint64f{};
    obj->customSpacingIntervalEnabled = kFALSE;
    obj->spacingInterval = RoElement64f{};
    return kOK;
}

kStatus RoSection_VRelease(RoSection section)
{
    return kObject_VRelease(section);
}

kStatus RoSection_Read(RoSection section, kXml xml, kXmlItem item)
{
    return RoRows_Read(kCast(RoSection, section), xml, item, readRows);
}

kStatus RoSection_Write(RoSection section, kXml xml, kXmlItem item)
{
    return RoRows_Write(kCast(RoSection, section), xml, item, writeRows);
}

RO_SECTION_ACCESSORS(RO_ACCESSOR_DEFINE)

kStatus RoSection_SetId(RoSection section, k16s id)
{
    kCast(RoSection, section)->id = id;
    return kOK;
}

kStatus RoSection_Name(RoSection section, kChar* name, kSize capacity)
{
    // A handle that is not a section ends here with kERROR_PARAMETER, before the sensor is reached
    // through it.
    RO_OBJ_OR(RoSection, section, kERROR_PARAMETER);
    RoModelHold hold(obj);

    // The status is not looked at: if the sync fails, the name already stored is returned.
    RoSensor_SyncConfig(obj->sensor);
    // The sync may have re-read the list and destroyed this section as surplus. obj->name must not
    // be touched then, so the caller's buffer stays as it was.
    if (!hold.Kept())
        return kERROR_PARAMETER;
    kStrCopy(name, capacity, obj->name);
    return kOK;
}

kStatus RoSection_SetName(RoSection section, const kChar* name)
{
    RO_OBJ_OR(RoSection, section, kERROR_PARAMETER);
    // The check and the store are handed over as two steps, so a name refused by RoText_Check does
    // not overwrite the old one.
    return RoAccess::Change(obj, [&] { return RoText_Check(name); }, [&] {
        kStrCopy(obj->name, sizeof(obj->name), name);
        return kOK;
    });
}
