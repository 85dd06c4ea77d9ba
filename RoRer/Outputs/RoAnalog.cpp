// The analog output: glue, read and write tables, accessors.
#include <RoRer/Outputs/RoAnalog.h>

#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Outputs/RoOutputList.h>

// Holds the settings of one analog output and moves them between its record and an XML element.
// Two row tables drive this, one for reading and one for writing, so a stored setting usually
// needs an entry in both. Reading first remembers the element, and writing ends by merging what
// was remembered into the new one. The source is kept as a list of measurement ids with at most
// one entry; changing it requires a configurable sensor and marks that sensor's configuration as
// modified. This type variable stays null until registration fills it.
kType xxRoAnalog_type = kNULL;

namespace
{
typedef RoAnalogClass Record;

const kSize capacity = RO_OUTPUT_LIST_CAPACITY;

// The selection holds at most one id.
kStatus RequireOneSource(kObject object, kXml, kXmlItem)
{
    // An empty selection passes; two ids fail the read with kERROR_PARAMETER.
    return (kArrayList_Count(((Record*)object)->measurementSource) > 1) ? kERROR_PARAMETER : kOK;
}

kStatus WriteCurrentInvalidEnabled(kObject object, kXml xml, kXmlItem item)
{
    // Writes the flag as a number, so any nonzero value becomes 1.
    return kXml_SetChild64f(xml, item, "CurrentInvalidEnabled", ((Record*)object)->currentInvalid.enabled ? 1.0 : 0.0);
}

// A current element: its text, then "min" and "max" required once it is there; absent, all three kept.
#define xRO_CURRENT_ROWS(NAME, FIELD)                                                                            \
    RO_ROW_OPTIONAL(F64, NAME, Record, FIELD.value), RO_ROW_ATTR(F64, NAME, "min", IfPresent, Record, FIELD.min), \
        RO_ROW_ATTR(F64, NAME, "max", IfPresent, Record, FIELD.max)

// Order matters for the hook, which counts the ids the selection row has just stored. The used
// flag, the options and the min and max limits are read here but have no row in the write table.
const RoRow readRows[] = {
    RO_ROW_ATTR_DEFAULT(Bool, kNULL, "used", Record, outputUsed, 1),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "Measurement", IfPresent, Record, measurementOptions, capacity),
    RO_ROW_SELECTION("Measurement", Required, Record, measurementSource, capacity),
    RO_ROW_HOOK(RequireOneSource),
    RO_ROW(I32u, "Event", Record, event),
    RO_ROW(Bool, "ScheduleEnabled", Record, scheduleEnabled),
    xRO_CURRENT_ROWS("CurrentMin", currentMin),
    xRO_CURRENT_ROWS("CurrentMax", currentMax),
    RO_ROW(Bool, "CurrentInvalidEnabled", Record, currentInvalid.enabled),
    xRO_CURRENT_ROWS("CurrentInvalid", currentInvalid),
    RO_ROW(F64, "DataScaleMin", Record, dataScaleMin),
    RO_ROW(F64, "DataScaleMax", Record, dataScaleMax),
    RO_ROW(I64s, "Delay", Record, delay),
    RO_ROW(I32s, "DelayDomain", Record, delayDomain),
};

// The currents are written as bare values, without their limits.
const RoRow writeRows[] = {
    RO_ROW_SELECTION("Measurement", Required, Record, measurementSource, capacity),
    RO_ROW(I32s, "Event", Record, event),
    RO_ROW(I32s, "ScheduleEnabled", Record, scheduleEnabled),
    RO_ROW(F64, "CurrentMin", Record, currentMin.value),
    RO_ROW(F64, "CurrentMax", Record, currentMax.value),
    RO_ROW_HOOK(WriteCurrentInvalidEnabled),
    RO_ROW(F64, "CurrentInvalid", Record, currentInvalid.value),
    RO_ROW(F64, "DataScaleMin", Record, dataScaleMin),
    RO_ROW(F64, "DataScaleMax", Record, dataScaleMax),
    RO_ROW(I64s, "Delay", Record, delay),
    RO_ROW(I32s, "DelayDomain", Record, delayDomain),
};
} // namespace

kStatus xxRoAnalog_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoAnalog_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoAnalog_type, name, xxRoAnalog_Base(), xxRoAnalog_BaseName(),
                             sizeof(RoAnalogClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoAnalog_Construct(RoAnalog* analog, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(analog, kTypeOf(RoAnalog), allocator, RoAnalog_Init, sensor);
}

kStatus RoAnalog_Init(RoAnalog analog, kType type, kObject sensor, kAlloc alloc)
{
    RoAnalogClass* obj = xRoAnalog_CastRaw(analog);

    kCheck(kObject_Init(analog, type, alloc));
    // Clears only what lies behind the base, keeping what kObject_Init has set. Null lists also
    // let the release function cope with an object whose lists were not all built.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoAnalogClass) - sizeof(kObjectClass));
    // The sensor is only referred to; the release function below does not destroy it.
    obj->sensor = sensor;

    return xRoClass_InitChecked(analog, RoAnalog_VRelease, [&]() -> kStatus {
        kCheck(kArrayList_Construct(&obj->measurementSource, kTypeOf(k32u), 0, alloc));
        return kArrayList_Construct(&obj->measurementOptions, kTypeOf(k32u), 0, alloc);
    });
}

kStatus RoAnalog_VRelease(RoAnalog analog)
{
    RoAnalogClass* obj = xRoAnalog_CastRaw(analog);

    // The lists go before the base, whose release ends the object.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(measurementSource), RO_DESTROY(measurementOptions)}));
    return kObject_VRelease(analog);
}

kStatus RoAnalog_Read(RoAnalog analog, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoAnalog, analog, kERROR_PARAMETER);

    // Set before the rows are read, so the element is remembered even when a row fails.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(analog, xml, item, readRows);
}

kStatus RoAnalog_Write(RoAnalog analog, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoAnalog, analog, kERROR_PARAMETER);

    kCheck(RoRows_Write(analog, xml, item, writeRows));
    // Reached only when all rows were written; a failed row returns first.
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

k32u RoAnalog_Source(RoAnalog analog)
{
    RO_OBJ_OR(RoAnalog, analog, 0);

    // Synchronise first, as the list read next belongs to the sensor's configuration. An answer of
    // 0 means no source or an invalid object.
    RoSensor_SyncConfig(obj->sensor);
    return (kArrayList_Count(obj->measurementSource) > 0) ? *kArrayList_AtT(obj->measurementSource, 0, k32u) : 0;
}

kStatus RoAnalog_SetSource(RoAnalog analog, k32u sourceId)
{
    RO_OBJ_OR(RoAnalog, analog, kERROR_PARAMETER);
    kArrayList options = RoAnalog_OptionList(analog);

    if (!RoSensor_IsConfigurable(obj->sensor))
        return kERROR_STATE;
    // The id is checked before the list is cleared, so a rejected id leaves the old source in
    // place. Clearing before adding keeps the list at one entry.
    kCheck(RoCheck::OptionB(options, sourceId));
    kCheck(kArrayList_Clear(obj->measurementSource));
    kCheck(kArrayList_AddT(obj->measurementSource, &sourceId));
    // Comes last, so a failed change does not mark the configuration as modified.
    return RoSensor_SetConfigModified(obj->sensor);
}

kStatus RoAnalog_ClearSource(RoAnalog analog)
{
    RO_OBJ_OR(RoAnalog, analog, kERROR_PARAMETER);
    return RoOutputList::Clear(obj->sensor, obj->measurementSource);
}

RO_ANALOG_ACCESSORS(RO_ACCESSOR_DEFINE)
