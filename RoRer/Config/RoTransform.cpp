// The transform document: glue, read and write, and its accessors.
#include <RoRer/Config/RoTransform.h>

#include <RoRer/Config/RoConfigRows.h>

// Holds the transform document of a sensor as two encoder values and a list with one entry per
// device. Reading takes over the document and refills the values and the list; writing puts them
// out again and then merges from the document kept. Getters sync through the sensor before they
// look at a value. Setters first make sure that a document has been read, then hand the field to
// the shared change protocol. The list position is the role throughout, so its order must be kept.
kType xxRoTransform_type = kNULL;

namespace
{
typedef RoTransformClass Record;

const RoRow valueRows[] = {
    RO_ROW(F64, "EncoderResolution", Record, encoderResolution),
    RO_ROW(F64, "Speed", Record, encoderSpeed),
};

// Used for each device in both directions, so reading and writing cannot disagree on element
// names.
const RoRow deviceRows[] = {
    RO_ROW(F64, "X", RoTransformation, x),           RO_ROW(F64, "Y", RoTransformation, y),
    RO_ROW(F64, "Z", RoTransformation, z),           RO_ROW(F64, "XAngle", RoTransformation, xAngle),
    RO_ROW(F64, "YAngle", RoTransformation, yAngle), RO_ROW(F64, "ZAngle", RoTransformation, zAngle),
};

kStatus ReadDevices(RoTransformClass* obj, kXml xml, kXmlItem item)
{
    kXmlItem devices = kXml_Child(xml, item, "Devices");

    // Tested before the list is cleared, so a document without "Devices" fails with the old
    // entries still in place.
    if (!devices)
        return kERROR_PARAMETER;
    kCheck(kArrayList_Clear(obj->transformationList));
    // Each child is taken in document order whatever its element name. A failure on the second of
    // two children leaves a list of one entry, since the first has already been added.
    for (kXmlItem device = kXml_FirstChild(xml, devices); device; device = kXml_NextSibling(xml, device))
    {
        RoTransformation entry = {};

        kCheck(RoRows_Read(&entry, xml, device, deviceRows));
        kCheck(kArrayList_AddT(obj->transformationList, &entry));
    }
    return kOK;
}

kStatus WriteDevices(RoTransformClass* obj, kXml xml, kXmlItem item)
{
    kXmlItem devices = kNULL;

    kCheck(kXml_AddItem(xml, item, "Devices", &devices));
    for (kSize i = 0; i < kArrayList_Count(obj->transformationList); ++i)
    {
        kXmlItem device = kNULL;

        kCheck(kXml_AddItem(xml, devices, "Device", &device));
        // The role written is the list index, 0 for the first entry and 1 for the second.
        // ReadDevices does not look at this attribute but goes by position, so the two agree only
        // while the order is kept.
        kCheck(kXml_SetAttrSize(xml, device, "role", i));
        kCheck(RoRows_Write(kArrayList_AtT(obj->transformationList, i, RoTransformation), xml, device, deviceRows));
    }
    return kOK;
}

// A setter on a transform never read reads it first, so that what it writes is the sensor's transform with
// one value changed; a sync that read nothing into it refuses the change.
kStatus ReadBeforeChange(RoTransformClass* obj)
{
    // A document held is the mark of an earlier read; it is null from construction until
    // RoTransform_Read.
    if (obj->xml)
        return kOK;
    kCheck(RoSensor_SyncTransform(obj->sensor));
    // The sync's success alone is not enough: it can return kOK without having called
    // RoTransform_Read on this object.
    return obj->xml ? kOK : kERROR_STATE;
}

// Takes a pointer to member so that the resolution and the speed share one path; the field is
// reached only after the first read, which would otherwise overwrite the new value.
kStatus SetValue(RoTransform transform, k64f RoTransformClass::*field, k64f value)
{
    RoTransformClass* obj = kCast(RoTransform, transform);

    kCheck(ReadBeforeChange(obj));
    return RoAccess::SetTransform<k64f>(obj, obj->*field, value);
}

k64f GetValue(RoTransform transform, k64f RoTransformClass::*field)
{
    RoTransformClass* obj = kCast(RoTransform, transform);

    return RoAccess::GetTransform<k64f>(obj, obj->*field);
}

// The entry of a role, or null when the transform has none for it.
RoTransformation* EntryOf(RoTransformClass* obj, RoRole role)
{
    // With two entries, roles 0 and 1 give an entry, while 2 and -1 give null.
    if (role < 0 || (kSize)role >= kArrayList_Count(obj->transformationList))
        return kNULL;
    return kArrayList_AtT(obj->transformationList, (kSize)role, RoTransformation);
}

k64f GetRoleValue(RoTransform transform, RoRole role, k64f RoTransformation::*field)
{
    RoTransformClass* obj = kCast(RoTransform, transform);

    // Must come before the lookup: a sync may read the document again, which clears and refills
    // the list, and an entry pointer taken earlier could then be stale.
    RoSensor_SyncTransform(obj->sensor);

    const RoTransformation* entry = EntryOf(obj, role);
    return entry ? entry->*field : 0;
}

kStatus SetRoleValue(RoTransform transform, RoRole role, k64f RoTransformation::*field, k64f value)
{
    RoTransformClass* obj = kCast(RoTransform, transform);

    // Before the lookup for two reasons: the list is empty until the first read, and that read
    // would move the entries.
    kCheck(ReadBeforeChange(obj));

    RoTransformation* entry = EntryOf(obj, role);
    if (!entry)
        return kERROR_PARAMETER;
    return RoAccess::SetTransform<k64f>(obj, entry->*field, value);
}
} // namespace

kStatus xxRoTransform_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoTransform_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoTransform_type, name, xxRoTransform_Base(), xxRoTransform_BaseName(),
                             sizeof(RoTransformClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoTransform_Construct(RoTransform* transform, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(transform, kTypeOf(RoTransform), allocator, RoTransform_Init, sensor);
}

kStatus RoTransform_Init(RoTransform transform, kType type, kObject sensor, kAlloc alloc)
{
    RoTransformClass* obj = xRoTransform_CastRaw(transform);

    kCheck(kObject_Init(transform, type, alloc));
    obj->sensor = sensor;
    obj->xml = kNULL;
    obj->xmlItem = kNULL;
    obj->encoderSpeed = 0;
    obj->encoderResolution = 0;
    // All owned handles are null before the list is constructed, the step that can fail, so
    // RoTransform_VRelease finds no unset handle.
    obj->transformationList = kNULL;

    return xRoClass_InitChecked(transform, RoTransform_VRelease, [&] {
        return kArrayList_Construct(&obj->transformationList, kTypeOf(RoTransformation), 0, alloc);
    });
}

kStatus RoTransform_VRelease(RoTransform transform)
{
    RoTransformClass* obj = kCast(RoTransform, transform);

    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(xml), RO_DESTROY(transformationList)}));
    return kObject_VRelease(transform);
}

kStatus RoTransform_Read(RoTransform transform, kXml xml, kXmlItem item)
{
    RoTransformClass* obj = kCast(RoTransform, transform);

    // Reading again from the document already held must not destroy it, since the rows below are
    // about to be read from it.
    if (obj->xml != xml)
        kDestroyRef(&obj->xml);
    // Ownership passes here, ahead of the parsing, so a caller must not destroy the document after
    // a failed read.
    obj->xml = xml;
    obj->xmlItem = item;

    kCheck(RoRows_Read(transform, xml, item, valueRows));
    // Runs after the two values have been read, so a failure here leaves them already replaced.
    return ReadDevices(obj, xml, item);
}

kStatus RoTransform_Write(RoTransform transform, kXml xml, kXmlItem item)
{
    RoTransformClass* obj = kCast(RoTransform, transform);

    kCheck(RoRows_Write(transform, xml, item, valueRows));
    kCheck(WriteDevices(obj, xml, item));
    // Last, once this object's own values and devices stand in the target; an earlier failure
    // skips the merge.
    return RoUtils_XmlMerge(obj->xml, obj->xmlItem, xml, item);
}

k64f RoTransform_EncoderResolution(RoTransform transform)
{
    return GetValue(transform, &RoTransformClass::encoderResolution);
}

kStatus RoTransform_SetEncoderResolution(RoTransform transform, k64f value)
{
    return SetValue(transform, &RoTransformClass::encoderResolution, value);
}

k64f RoTransform_Speed(RoTransform transform)
{
    return GetValue(transform, &RoTransformClass::encoderSpeed);
}

kStatus RoTransform_SetSpeed(RoTransform transform, k64f value)
{
    return SetValue(transform, &RoTransformClass::encoderSpeed, value);
}

// One list entry yields a getter and setter pair bound to one field, so a new per-device value
// needs its field, its row in deviceRows and one entry in the list.
#define xRO_TRANSFORM_DEFINE_ROLE(GETTER, SETTER, FIELD)                                                         \
    k64f GETTER(RoTransform transform, RoRole role)                                                              \
    {                                                                                                            \
        return GetRoleValue(transform, role, &RoTransformation::FIELD);                                          \
    }                                                                                                            \
    kStatus SETTER(RoTransform transform, RoRole role, k64f value)                                               \
    {                                                                                                            \
        return SetRoleValue(transform, role, &RoTransformation::FIELD, value);                                   \
    }
RO_TRANSFORM_ROLE_ACCESSORS(xRO_TRANSFORM_DEFINE_ROLE)
