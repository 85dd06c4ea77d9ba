// The recording filter's conditions: the abstract base and its three classes.
#include <RoRer/Config/RoConfigRows.h>
#include <RoRer/Config/RoReplayCondition.h>

// Registers the recording filter's condition classes, constructs them with their defaults and
// moves their fields to and from XML by row tables. Construction starts in a class's Construct,
// goes through RoReplayCondition_Init to the VInit in the vtable of the requested type, and from
// there down to the base's VInit. Reading and writing run the base's rows first, then the class's
// own. The type variables are filled by registration and the vtable lookup casts against the
// base's one, so registration has to come before construction or a name lookup.
kType xxRoReplayCondition_type = kNULL;
kType xxRoReplayAnyMeasurement_type = kNULL;
kType xxRoReplayAnyData_type = kNULL;
kType xxRoReplayMeasurement_type = kNULL;

namespace
{
// Takes the slots from a type rather than from an object, because VInit must be found before the
// object has a type and the name is asked for without an object. The type must be the base or a
// class derived from it, as the result is viewed through RoReplayConditionVTable.
RoReplayConditionVTable* VTable(kType type)
{
    return (RoReplayConditionVTable*)xkType_VTableT(type, xxRoReplayCondition_type);
}

// Kept apart from the classes' tables so that "Enabled" is handled in one place, by the base's
// VRead and VWrite.
const RoRow baseRows[] = {RO_ROW(Bool, "Enabled", RoReplayConditionClass, enabled)};

// Serves both directions, as AnyMeasurement is written with the same children it is read from.
const RoRow anyMeasurementRows[] = {RO_ROW(I32s, "Result", RoReplayAnyMeasurementClass, result)};

const RoRow anyDataRows[] = {
    RO_ROW(I32s, "RangeCountCase", RoReplayAnyDataClass, rangeCountCase),
    RO_ROW(I32u, "RangeCountThreshold", RoReplayAnyDataClass, rangeCountThreshold),
};

// "Ids" is read after "Selection" into the same id, so it wins; only "Ids" is written.
const RoRow measurementReadRows[] = {
    RO_ROW(I32s, "Result", RoReplayMeasurementClass, result),
    RO_ROW_OPTIONAL(I32u, "Selection", RoReplayMeasurementClass, id),
    RO_ROW_OPTIONAL(I32u, "Ids", RoReplayMeasurementClass, id),
};
// An element that holds just "Selection" 3 is stored as id 3 and written as "Ids" 3, so the older
// child does not survive a round trip. With "Selection" 3 and "Ids" 7 the id becomes 7.
const RoRow measurementWriteRows[] = {
    RO_ROW(I32s, "Result", RoReplayMeasurementClass, result),
    RO_ROW(I32u, "Ids", RoReplayMeasurementClass, id),
};

// The row count N is deduced from the table, so a row added there is picked up without a count to
// maintain.
template <kSize N>
kStatus ReadClass(kObject condition, kXml xml, kXmlItem item, const RoRow (&rows)[N])
{
    // A direct call to the base's function, not one through the vtable: the READ slot of a derived
    // type holds the class's own VRead, which leads back here and would recurse without end. A
    // failure returns before the class's rows are touched.
    kCheck(RoReplayCondition_VRead(condition, xml, item));
    return RoRows_Read(condition, xml, item, rows);
}

// Mirrors ReadClass: "Enabled" goes into the element ahead of the class's children, and a failed
// base write leaves those children out.
template <kSize N>
kStatus WriteClass(kObject condition, kXml xml, kXmlItem item, const RoRow (&rows)[N])
{
    kCheck(RoReplayCondition_VWrite(condition, xml, item));
    return RoRows_Write(condition, xml, item, rows);
}

// The functions arrive as untyped kFunction pointers, so the compiler cannot notice a swapped pair
// or a changed signature. They must match the fields of RoReplayConditionVTable, in the order
// init, release, element name, read, write.
kStatus RegisterCondition(kAssembly assembly, kType* type, const kChar* name, kType base, const kChar* baseName,
                          kSize size, kFunction init, kFunction release, kFunction elementName, kFunction read,
                          kFunction write)
{
    // The slot numbers have to follow the field order of RoReplayConditionVTable, since VTable()
    // reads them through that struct. They count on from the object's slots: with VInit at 9, the
    // write slot is 9 + 3 = 12.
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, release, "VRelease"},
        {RO_REPLAY_CONDITION_SLOT_INIT, init, "VInit"},
        {RO_REPLAY_CONDITION_SLOT_NAME, elementName, "VName"},
        {RO_REPLAY_CONDITION_SLOT_READ, read, "VRead"},
        {RO_REPLAY_CONDITION_SLOT_WRITE, write, "VWrite"},
    };
    return xRoClass_Register(assembly, type, name, base, baseName, size, kNULL, 0, methods, kCountOf(methods));
}
} // namespace

kStatus xxRoReplayCondition_Register(kAssembly assembly, const kChar* name)
{
    kCheck(RegisterCondition(assembly, &xxRoReplayCondition_type, name, xxRoReplayCondition_Base(),
                             xxRoReplayCondition_BaseName(), sizeof(RoReplayConditionClass),
                             (kFunction)RoReplayCondition_VInit, (kFunction)RoReplayCondition_VRelease,
                             (kFunction)RoReplayCondition_VName, (kFunction)RoReplayCondition_VRead,
                             (kFunction)RoReplayCondition_VWrite));
    // The flag can be added only now, because the registration above is what fills the type
    // variable.
    return xkType_AddFlags(xxRoReplayCondition_type, kTYPE_FLAGS_ABSTRACT);
}

// The initialiser handed to xRoClass_Construct by the three classes. It dispatches on the type
// argument, so constructing a RoReplayAnyData lands in RoReplayAnyData_VInit although the call
// names the base.
kStatus RoReplayCondition_Init(RoReplayCondition condition, kType type, RoSensor sensor, kAlloc alloc)
{
    return VTable(type)->VInit(condition, type, sensor, alloc);
}

const kChar* RoReplayCondition_Name(kType type)
{
    return VTable(type)->VName();
}

// Common first step of the classes' VInit. It passes on the type it was given, not the base's, so
// the object ends up with the class being constructed. The cast is the raw one because the handle
// has no type until kObject_Init has run.
kStatus RoReplayCondition_VInit(RoReplayCondition condition, kType type, RoSensor sensor, kAlloc alloc)
{
    RoReplayConditionClass* obj = xRoReplayCondition_CastRaw(condition);

    kCheck(kObject_Init(condition, type, alloc));
    // The sensor is stored as a plain handle and is not released by VRelease, so it has to outlive
    // the condition.
    obj->sensor = sensor;
    obj->enabled = kFALSE;
    return kOK;
}

// Nothing but the object itself is released, as the record holds no owned handle.
kStatus RoReplayCondition_VRelease(RoReplayCondition condition)
{
    return kObject_VRelease(condition);
}

// Fills the slot for the abstract base, which has no element of its own; the derived classes bind
// their element names instead.
const kChar* RoReplayCondition_VName(void)
{
    return "";
}

// Handles the base's part alone. The classes reach it through ReadClass before their own rows.
kStatus RoReplayCondition_VRead(RoReplayCondition condition, kXml xml, kXmlItem item)
{
    return RoRows_Read(kCast(RoReplayCondition, condition), xml, item, baseRows);
}

kStatus RoReplayCondition_VWrite(RoReplayCondition condition, kXml xml, kXmlItem item)
{
    return RoRows_Write(kCast(RoReplayCondition, condition), xml, item, baseRows);
}

/* Registration, construction, release, name, read and write of each class (the base's part, then the class's
   rows); its VInit follows. */
#define xRO_REPLAY_CONDITION_DEFINE(CLASS, ELEMENT, READ_ROWS, WRITE_ROWS)                                       \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar* name)                                          \
    {                                                                                                            \
        return RegisterCondition(assembly, &xx##CLASS##_type, name, xx##CLASS##_Base(), xx##CLASS##_BaseName(), \
                                 sizeof(CLASS##Class), (kFunction)CLASS##_VInit, (kFunction)CLASS##_VRelease,    \
                                 (kFunction)CLASS##_VName, (kFunction)CLASS##_VRead, (kFunction)CLASS##_VWrite); \
    }                                                                                                            \
    kStatus CLASS##_Construct(CLASS* condition, RoSensor sensor, kAlloc allocator)                              \
    {                                                                                                            \
        return xRoClass_Construct(condition, kTypeOf(CLASS), allocator, RoReplayCondition_Init, sensor);         \
    }                                                                                                            \
    kStatus CLASS##_VRelease(CLASS condition)                                                                    \
    {                                                                                                            \
        return RoReplayCondition_VRelease(condition);                                                            \
    }                                                                                                            \
    const kChar* CLASS##_VName(void)                                                                             \
    {                                                                                                            \
        return ELEMENT;                                                                                          \
    }                                                                                                            \
    kStatus CLASS##_VRead(CLASS condition, kXml xml, kXmlItem item)                                              \
    {                                                                                                            \
        return ReadClass(kCast(CLASS, condition), xml, item, READ_ROWS);                                         \
    }                                                                                                            \
    kStatus CLASS##_VWrite(CLASS condition, kXml xml, kXmlItem item)                                             \
    {                                                                                                            \
        return WriteClass(kCast(CLASS, condition), xml, item, WRITE_ROWS);                                       \
    }

// RoReplayMeasurement is the one class given two different tables, because it accepts a child that
// it does not write. A call to RoReplayAnyMeasurement_VRead, for example, checks the handle's
// class, reads "Enabled" through the base and then "Result" from anyMeasurementRows.
xRO_REPLAY_CONDITION_DEFINE(RoReplayAnyMeasurement, "AnyMeasurement", anyMeasurementRows, anyMeasurementRows)
xRO_REPLAY_CONDITION_DEFINE(RoReplayAnyData, "AnyData", anyDataRows, anyDataRows)
xRO_REPLAY_CONDITION_DEFINE(RoReplayMeasurement, "Measurement", measurementReadRows, measurementWriteRows)

kStatus RoReplayAnyMeasurement_VInit(RoReplayAnyMeasurement condition, kType type, RoSensor sensor, kAlloc alloc)
{
    // The base part comes first here and in the VInit functions below; if it fails, the class's
    // fields stay unset and the status goes back to the construction.
    kCheck(RoReplayCondition_VInit(condition, type, sensor, alloc));
    xRoReplayAnyMeasurement_CastRaw(condition)->result = RO_REPLAY_MEASUREMENT_RESULT_PASS;
    return kOK;
}

kStatus RoReplayAnyData_VInit(RoReplayAnyData condition, kType type, RoSensor sensor, kAlloc alloc)
{
    RoReplayAnyDataClass* obj = xRoReplayAnyData_CastRaw(condition);

    kCheck(RoReplayCondition_VInit(condition, type, sensor, alloc));
    // Both halves of the test get a starting value, so a condition that has not been read yet
    // compares against 1 and not against leftover memory.
    obj->rangeCountCase = RO_REPLAY_RANGE_COUNT_CASE_AT_ABOVE;
    obj->rangeCountThreshold = 1;
    return kOK;
}

kStatus RoReplayMeasurement_VInit(RoReplayMeasurement condition, kType type, RoSensor sensor, kAlloc alloc)
{
    RoReplayMeasurementClass* obj = xRoReplayMeasurement_CastRaw(condition);

    kCheck(RoReplayCondition_VInit(condition, type, sensor, alloc));
    obj->result = RO_REPLAY_MEASUREMENT_RESULT_PASS;
    // "Selection" and "Ids" are both optional when reading, so the id needs a defined value of its
    // own from the start.
    obj->id = 0;
    return kOK;
}

kSize RoReplayMeasurement_IdCount(RoReplayMeasurement condition)
{
    // The cast's result is dropped: no field is needed for a fixed count, and the cast is there
    // for its check of the handle.
    kCast(RoReplayMeasurement, condition);
    return 1;
}

// The conditional evaluates Get for index 0 alone, which is why another index causes no sync.
// Since 0 can also be a stored id, the result does not tell a bad index from id 0; callers bound
// the index with RoReplayMeasurement_IdCount.
k32u RoReplayMeasurement_IdAt(RoReplayMeasurement condition, kSize index)
{
    RoReplayMeasurementClass* obj = kCast(RoReplayMeasurement, condition);

    return index == 0 ? RoAccess::Get<k32u>(obj, obj->id) : 0;
}

kStatus RoReplayMeasurement_SetIdAt(RoReplayMeasurement condition, kSize index, k32u id)
{
    RoReplayMeasurementClass* obj = kCast(RoReplayMeasurement, condition);

    // Tested ahead of SetChecked, so a wrong index leaves the id and the configuration's state as
    // they were.
    if (index != 0)
        return kERROR_PARAMETER;
    // The check passed in returns kOK for whatever id is given, so 0 and the largest k32u are
    // accepted alike.
    return RoAccess::SetChecked<k32u>(obj, obj->id, id, [] { return kOK; });
}

// Generates the getters and setters from the same list that declares them in the header, so the
// two cannot drift apart. The id is not in that list because its functions take an index.
RO_REPLAY_CONDITION_ACCESSORS(RO_ACCESSOR_DEFINE)
