// The replay settings and their recording filter.
#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Config/RoReplay.h>

// Reads and writes the replay settings, which hold one recording filter: a combine type and three
// conditions. The replay object owns the filter and the filter owns its conditions; each passes
// the matching child element down. One table drives both the reading and the writing of the
// conditions. A replay must have been read from the sensor's current document before it can be
// written, because the write also merges from the element remembered at the read.
kType xxRoRecordingFilter_type = kNULL;
kType xxRoReplay_type = kNULL;

namespace
{
// One table serves reading and writing, so the element name and the field cannot drift apart.
const RoRow combineRows[] = {RO_ROW(I32s, "ConditionCombineType", RoRecordingFilterClass, conditionCombineType)};

typedef kStatus (*ConditionFx)(kObject condition, kXml xml, kXmlItem item);

// The three conditions in their element order, each with its element name and its class's read and write.
struct Condition
{
    // A pointer to member, so one constant table serves every filter: obj->*field picks the
    // condition of the filter at hand.
    RoReplayCondition RoRecordingFilterClass::*field;
    const kChar* (*name)(void);
    ConditionFx read;
    ConditionFx write;
};

// The order here is the order written; reading finds each element by name. A further condition
// needs a row here and also its construction in RoRecordingFilter_Init and its disposal in
// RoRecordingFilter_VRelease.
const Condition conditions[] = {
    {&RoRecordingFilterClass::anyMeasurement, RoReplayAnyMeasurement_VName, RoReplayAnyMeasurement_VRead,
     RoReplayAnyMeasurement_VWrite},
    {&RoRecordingFilterClass::anyData, RoReplayAnyData_VName, RoReplayAnyData_VRead, RoReplayAnyData_VWrite},
    {&RoRecordingFilterClass::measurement, RoReplayMeasurement_VName, RoReplayMeasurement_VRead,
     RoReplayMeasurement_VWrite},
};

// Both classes list the release as their sole method, so they differ only in the arguments passed
// here.
kStatus RegisterConfigClass(kAssembly assembly, kType* type, const kChar* name, kType base, const kChar* baseName,
                            kSize size, kFunction release)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, release, "VRelease"}};
    return xRoClass_Register(assembly, type, name, base, baseName, size, kNULL, 0, methods, kCountOf(methods));
}
} // namespace

kStatus xxRoRecordingFilter_Register(kAssembly assembly, const kChar* name)
{
    return RegisterConfigClass(assembly, &xxRoRecordingFilter_type, name, xxRoRecordingFilter_Base(),
                               xxRoRecordingFilter_BaseName(), sizeof(RoRecordingFilterClass),
                               (kFunction)RoRecordingFilter_VRelease);
}

kStatus RoRecordingFilter_Construct(RoRecordingFilter* filter, RoSensor sensor, kAlloc allocator)
{
    return xRoClass_Construct(filter, kTypeOf(RoRecordingFilter), allocator, RoRecordingFilter_Init, sensor);
}

kStatus RoRecordingFilter_Init(RoRecordingFilter filter, kType type, RoSensor sensor, kAlloc alloc)
{
    RoRecordingFilterClass* obj = xRoRecordingFilter_CastRaw(filter);

    kCheck(kObject_Init(filter, type, alloc));
    obj->sensor = kNULL;
    obj->conditionCombineType = RO_REPLAY_COMBINE_TYPE_ANY;
    // Nulled before any construction can fail, so a release after a partial one finds null, not a
    // stray value, in the conditions not yet made.
    obj->anyMeasurement = kNULL;
    obj->anyData = kNULL;
    obj->measurement = kNULL;

    return xRoClass_InitChecked(filter, RoRecordingFilter_VRelease, [&] {
        kCheck(RoReplayAnyMeasurement_Construct(&obj->anyMeasurement, sensor, alloc));
        kCheck(RoReplayAnyData_Construct(&obj->anyData, sensor, alloc));
        kCheck(RoReplayMeasurement_Construct(&obj->measurement, sensor, alloc));
        // Reached only when all three conditions exist; after a failure above the sensor stays
        // null.
        obj->sensor = sensor;
        return kOK;
    });
}

kStatus RoRecordingFilter_VRelease(RoRecordingFilter filter)
{
    RoRecordingFilterClass* obj = kCast(RoRecordingFilter, filter);

    // The conditions go first, while the record is still there; the base release ends the object.
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(anyMeasurement), RO_DISPOSE(anyData), RO_DISPOSE(measurement)}));
    return kObject_VRelease(filter);
}

kStatus RoRecordingFilter_Read(RoRecordingFilter filter, kXml xml, kXmlItem item)
{
    RoRecordingFilterClass* obj = kCast(RoRecordingFilter, filter);

    kCheck(RoRows_Read(filter, xml, item, combineRows));
    kXmlItem conditionsItem = kXml_Child(xml, item, "Conditions");
    // "Conditions" is required, as is each condition's element below it.
    if (!conditionsItem)
        return kERROR;
    // The loop stops at the first failure and undoes nothing: if the second element is missing,
    // the combine type and the first condition already hold the new values.
    for (const Condition& condition : conditions)
    {
        kXmlItem conditionItem = kXml_Child(xml, conditionsItem, condition.name());
        if (!conditionItem)
            return kERROR;
        kCheck(condition.read(obj->*condition.field, xml, conditionItem));
    }
    return kOK;
}

kStatus RoRecordingFilter_Write(RoRecordingFilter filter, kXml xml, kXmlItem item)
{
    RoRecordingFilterClass* obj = kCast(RoRecordingFilter, filter);
    kXmlItem conditionsItem = kNULL;

    kCheck(RoRows_Write(filter, xml, item, combineRows));
    kCheck(kXml_AddItem(xml, item, "Conditions", &conditionsItem));
    for (const Condition& condition : conditions)
    {
        kXmlItem conditionItem = kNULL;
        // The parent adds the element under the name the condition's class gives; the class then
        // fills in only its content.
        kCheck(kXml_AddItem(xml, conditionsItem, condition.name(), &conditionItem));
        kCheck(condition.write(obj->*condition.field, xml, conditionItem));
    }
    return kOK;
}

kStatus xxRoReplay_Register(kAssembly assembly, const kChar* name)
{
    return RegisterConfigClass(assembly, &xxRoReplay_type, name, xxRoReplay_Base(), xxRoReplay_BaseName(),
                               sizeof(RoReplayClass), (kFunction)RoReplay_VRelease);
}

kStatus RoReplay_Construct(RoReplay* replay, RoSensor sensor, kAlloc allocator)
{
    return xRoClass_Construct(replay, kTypeOf(RoReplay), allocator, RoReplay_Init, sensor);
}

kStatus RoReplay_Init(RoReplay replay, kType type, RoSensor sensor, kAlloc alloc)
{
    RoReplayClass* obj = xRoReplay_CastRaw(replay);

    kCheck(kObject_Init(replay, type, alloc));
    obj->sensor = sensor;
    // Until the first read there is no current element, so RoReplay_Write returns kERROR_STATE.
    RoRemembered_Clear(&obj->remembered);
    obj->recordingFilter = kNULL;

    return xRoClass_InitChecked(replay, RoReplay_VRelease,
                                [&] { return RoRecordingFilter_Construct(&obj->recordingFilter, sensor, alloc); });
}

kStatus RoReplay_VRelease(RoReplay replay)
{
    RoReplayClass* obj = kCast(RoReplay, replay);

    // The remembered document is not released here, since it belongs to the sensor.
    kCheck(xRoClass_ReleaseOwned({RO_DISPOSE(recordingFilter)}));
    return kObject_VRelease(replay);
}

kStatus RoReplay_Read(RoReplay replay, kXml xml, kXmlItem item)
{
    RoReplayClass* obj = kCast(RoReplay, replay);

    // Remembered before the filter is read, so the element stays remembered even when that read
    // fails.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    kXmlItem filterItem = kXml_Child(xml, item, "RecordingFilter");
    // A missing "RecordingFilter" is no error: the filter keeps the values it had and is not reset
    // to defaults.
    return filterItem ? RoRecordingFilter_Read(obj->recordingFilter, xml, filterItem) : kOK;
}

kStatus RoReplay_Write(RoReplay replay, kXml xml, kXmlItem item)
{
    RoReplayClass* obj = kCast(RoReplay, replay);
    kXmlItem filterItem = kNULL;

    // Checked before anything is added, so a refused write leaves the target element as it was.
    kCheck(RoRemembered_RequireCurrent(&obj->remembered, obj->sensor));
    kCheck(kXml_AddItem(xml, item, "RecordingFilter", &filterItem));
    kCheck(RoRecordingFilter_Write(obj->recordingFilter, xml, filterItem));
    // Comes after the filter's present values are written, and carries over what else the element
    // read held.
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

RO_REPLAY_ACCESSORS(RO_ACCESSOR_DEFINE)
