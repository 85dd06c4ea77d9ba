// A device's tracheid settings: glue, read and write tables, accessors.
#include <RoRer/Config/RoTracheid.h>

#include <RoRer/Config/RoConfigRows.h>

// Keeps one device's tracheid settings in step with their XML element. A single row table drives
// both reading and writing, so an entry added there takes part in both. Reading also remembers the
// element, and writing merges from that remembered element once the rows are out. The two camera
// thresholds share a lookup by index, while the other settings use accessors generated from the
// macro list.
kType xxRoTracheid_type = kNULL;

namespace
{
typedef RoTracheidClass Record;

// Read and written in the same order.
const RoRow rows[] = {
    RO_ROW_ATTR(Bool, kNULL, "used", Required, Record, used),
    RO_ROW(Bool, "TracheidExposureEnabled", Record, exposure.enabled),
    RO_ROW(F64, "TracheidExposure", Record, exposure.value),
    RO_ROW_ATTR(F64, "TracheidExposure", "min", Required, Record, exposure.min),
    RO_ROW_ATTR(F64, "TracheidExposure", "max", Required, Record, exposure.max),
    RO_ROW(I32s, "Camera0Threshold", Record, camera0Threshold),
    RO_ROW(I32s, "Camera1Threshold", Record, camera1Threshold),
};

k32s* ThresholdAt(RoTracheidClass* obj, kSize cameraIndex)
{
    // The null result is the only sign of a bad index, so both threshold methods have to test it
    // before they use the pointer.
    return (cameraIndex == 0) ? &obj->camera0Threshold : (cameraIndex == 1) ? &obj->camera1Threshold : kNULL;
}
} // namespace

kStatus xxRoTracheid_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoTracheid_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoTracheid_type, name, xxRoTracheid_Base(), xxRoTracheid_BaseName(),
                             sizeof(RoTracheidClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoTracheid_Construct(RoTracheid* tracheid, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(tracheid, kTypeOf(RoTracheid), allocator, RoTracheid_Init, sensor);
}

kStatus RoTracheid_Init(RoTracheid tracheid, kType type, kObject sensor, kAlloc alloc)
{
    RoTracheidClass* obj = xRoTracheid_CastRaw(tracheid);

    kCheck(kObject_Init(tracheid, type, alloc));
    obj->sensor = sensor;
    // A fresh object remembers no element until RoTracheid_Read sets one.
    RoRemembered_Clear(&obj->remembered);
    obj->used = kFALSE;
    obj->exposure = RoElement64f{};
    obj->camera0Threshold = 0;
    obj->camera1Threshold = 0;
    return kOK;
}

kStatus RoTracheid_VRelease(RoTracheid tracheid)
{
    return kObject_VRelease(tracheid);
}

kStatus RoTracheid_Read(RoTracheid tracheid, kXml xml, kXmlItem item)
{
    RoTracheidClass* obj = kCast(RoTracheid, tracheid);

    // Remembered before the rows are parsed, so the new element stays remembered even when a
    // required attribute is missing and the read fails.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(tracheid, xml, item, rows);
}

kStatus RoTracheid_Write(RoTracheid tracheid, kXml xml, kXmlItem item)
{
    RoTracheidClass* obj = kCast(RoTracheid, tracheid);

    // A row that fails to write returns here, before the merge.
    kCheck(RoRows_Write(tracheid, xml, item, rows));
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

RO_TRACHEID_ACCESSORS(RO_ACCESSOR_DEFINE)

kStatus RoTracheid_SetCameraThresholdAt(RoTracheid tracheid, kSize cameraIndex, k32s threshold)
{
    RoTracheidClass* obj = kCast(RoTracheid, tracheid);
    // SetChecked needs a field to refer to even when the index is bad; the local stands in for it,
    // and the check below refuses the call before a store.
    k32s dummy = 0;
    k32s* field = ThresholdAt(obj, cameraIndex);

    return RoAccess::SetChecked<k32s>(obj, field ? *field : dummy, threshold,
                                      [&] { return field ? kOK : kERROR_PARAMETER; });
}

kStatus RoTracheid_GetCameraThresholdAt(RoTracheid tracheid, kSize cameraIndex, k32s* threshold)
{
    RoTracheidClass* obj = kCast(RoTracheid, tracheid);

    // The sync comes before the arguments are tested, so a call with a bad index or a null output
    // still syncs.
    RoSensor_SyncConfig(obj->sensor);

    const k32s* field = ThresholdAt(obj, cameraIndex);
    if (!field || !threshold)
        return kERROR_PARAMETER;
    *threshold = *field;
    return kOK;
}
