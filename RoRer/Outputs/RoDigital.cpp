// A digital output: glue, read and write tables, accessors.
#include <RoRer/Outputs/RoDigital.h>

#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Outputs/RoOutputList.h>

// Loads one digital output's settings from its XML element, lets callers edit the selected
// measurements, and writes the settings back. RoDigital_Read and RoDigital_Write run two row
// tables over the same record, so an editable setting needs a row in both. The read also remembers
// its element, which the write merges in after its own rows. xxRoDigital_Register has to run
// before RoDigital_Construct, because the type handle is null until then.
kType xxRoDigital_type = kNULL;

namespace
{
typedef RoDigitalClass Record;

const kSize capacity = RO_OUTPUT_LIST_CAPACITY;

// The first row names no child (kNULL): "used" is an attribute of the output's own element and
// counts as 1 when missing. The limits are attributes of "PulseWidth", and RoDigital_SetPulseWidth
// compares with them later.
const RoRow readRows[] = {
    RO_ROW_ATTR_DEFAULT(Bool, kNULL, "used", Record, outputUsed, 1),
    RO_ROW_OPTIONS_BOUNDED(Options32u, "Measurements", IfPresent, Record, decisionOptions, capacity),
    RO_ROW_SELECTION("Measurements", Optional, Record, decisionSources, capacity),
    RO_ROW(I32u, "Event", Record, event),
    RO_ROW(I32u, "SignalType", Record, signalType),
    RO_ROW(I32s, "ScheduleEnabled", Record, scheduleEnabled),
    RO_ROW_OPTIONAL(I32u, "PulseWidth", Record, pulseWidth.value),
    RO_ROW_ATTR(I32u, "PulseWidth", "min", IfPresent, Record, pulseWidth.min),
    RO_ROW_ATTR(I32u, "PulseWidth", "max", IfPresent, Record, pulseWidth.max),
    RO_ROW(I32s, "PassMode", Record, passMode),
    RO_ROW(I64s, "Delay", Record, delay),
    RO_ROW(I32s, "DelayDomain", Record, delayDomain),
    RO_ROW_OPTIONAL(Bool, "Inverted", Record, invertOutput),
};

// What is only read has no row here: the "used" flag, the offered ids and the pulse width limits.
const RoRow writeRows[] = {
    RO_ROW_SELECTION("Measurements", Required, Record, decisionSources, capacity),
    RO_ROW(I32u, "Event", Record, event),
    RO_ROW(I32u, "SignalType", Record, signalType),
    RO_ROW(I32u, "ScheduleEnabled", Record, scheduleEnabled),
    RO_ROW(I32u, "PulseWidth", Record, pulseWidth.value),
    RO_ROW(I32s, "PassMode", Record, passMode),
    RO_ROW(I64s, "Delay", Record, delay),
    RO_ROW(I32s, "DelayDomain", Record, delayDomain),
    RO_ROW(Bool, "Inverted", Record, invertOutput),
};
} // namespace

kStatus xxRoDigital_Register(kAssembly assembly, const kChar* name)
{
    const xRoMethod methods[] = {{RO_SLOT_RELEASE, (kFunction)RoDigital_VRelease, "VRelease"}};

    return xRoClass_Register(assembly, &xxRoDigital_type, name, xxRoDigital_Base(), xxRoDigital_BaseName(),
                             sizeof(RoDigitalClass), kNULL, 0, methods, kCountOf(methods));
}

kStatus RoDigital_Construct(RoDigital* digital, kObject sensor, kAlloc allocator)
{
    return xRoClass_Construct(digital, kTypeOf(RoDigital), allocator, RoDigital_Init, sensor);
}

kStatus RoDigital_Init(RoDigital digital, kType type, kObject sensor, kAlloc alloc)
{
    RoDigitalClass* obj = xRoDigital_CastRaw(digital);

    kCheck(kObject_Init(digital, type, alloc));
    // Clears all fields behind the base part, which kObject_Init has just filled. If the second
    // list fails to construct, its handle is null rather than a stray pointer when the object is
    // released.
    kMemZero((kByte*)obj + sizeof(kObjectClass), sizeof(RoDigitalClass) - sizeof(kObjectClass));
    obj->sensor = sensor;

    return xRoClass_InitChecked(digital, RoDigital_VRelease, [&]() -> kStatus {
        kCheck(kArrayList_Construct(&obj->decisionOptions, kTypeOf(k32u), 0, alloc));
        return kArrayList_Construct(&obj->decisionSources, kTypeOf(k32u), 0, alloc);
    });
}

kStatus RoDigital_VRelease(RoDigital digital)
{
    RoDigitalClass* obj = xRoDigital_CastRaw(digital);

    // The sensor is not listed: the object only borrows it, so the sensor must outlive the output.
    kCheck(xRoClass_ReleaseOwned({RO_DESTROY(decisionOptions), RO_DESTROY(decisionSources)}));
    return kObject_VRelease(digital);
}

kStatus RoDigital_Read(RoDigital digital, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoDigital, digital, kERROR_PARAMETER);

    // Remembered before the rows run, so after a failed read the new element is already the
    // remembered one.
    RoRemembered_Set(&obj->remembered, obj->sensor, xml, item);
    return RoRows_Read(digital, xml, item, readRows);
}

kStatus RoDigital_Write(RoDigital digital, kXml xml, kXmlItem item)
{
    RO_OBJ_OR(RoDigital, digital, kERROR_PARAMETER);

    kCheck(RoRows_Write(digital, xml, item, writeRows));
    return RoRemembered_Merge(&obj->remembered, obj->sensor, xml, item);
}

kStatus RoDigital_AddSource(RoDigital digital, k32u sourceId)
{
    RO_OBJ_OR(RoDigital, digital, kERROR_PARAMETER);
    return RoOutputList::Add(obj->sensor, RoDigital_OptionList(digital), obj->decisionSources, sourceId);
}

// The index is a position in the selection, not a measurement id.
kStatus RoDigital_RemoveSource(RoDigital digital, kSize index)
{
    RO_OBJ_OR(RoDigital, digital, kERROR_PARAMETER);
    return RoOutputList::Remove(obj->sensor, obj->decisionSources, index);
}

kStatus RoDigital_ClearSources(RoDigital digital)
{
    RO_OBJ_OR(RoDigital, digital, kERROR_PARAMETER);
    return RoOutputList::Clear(obj->sensor, obj->decisionSources);
}

RO_DIGITAL_ACCESSORS(RO_ACCESSOR_DEFINE)
