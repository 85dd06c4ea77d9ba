// The measurement base: id, name and, for a filterable measurement, the filter and decision settings.
#include <RoRer/Tools/RoMeasurement.h>
#include <RoRer/Tools/RoToolModelAccess.h>

using namespace RoToolModel;

// Holds the state shared by measurements and moves it to and from XML. Construction picks the
// VInit of the requested class, which is expected to call RoMeasurement_Init; after that,
// RoMeasurement_Read and RoMeasurement_Write dispatch on the object's own type. VRead remembers
// the element it was given, and VWrite ends by merging that remembered element into the output.
// Property access runs through the Get, Set and SetFilter templates, and isFilterable, fixed at
// initialisation, decides whether the filter settings are read, written and settable.
kType xxRoMeasurement_type = kNULL;

/* The filter children: X(child, field), in reading order and in writing order. */
#define RO_MEASUREMENT_FILTER_READ(X)                                                                        \
    X("Enabled", enabled) X("DecisionMin", decisionMin) X("DecisionMax", decisionMax)                     \
    X("HoldEnabled", holdEnabled) X("SmoothingEnabled", smoothingEnabled)                                 \
    X("SmoothingWindow", smoothingWindow) X("Scale", scale) X("Offset", offset)
// Has one entry more than the reading list: PreserveInvalidsEnabled, which VRead handles
// separately because it may be absent. A new setting belongs in both lists, or it is written but
// not read back, or the reverse.
#define RO_MEASUREMENT_FILTER_WRITE(X)                                                                       \
    X("Enabled", enabled) X("DecisionMin", decisionMin) X("DecisionMax", decisionMax)                     \
    X("HoldEnabled", holdEnabled) X("PreserveInvalidsEnabled", preserveInvalidsEnabled)                   \
    X("SmoothingEnabled", smoothingEnabled) X("SmoothingWindow", smoothingWindow) X("Scale", scale)       \
    X("Offset", offset)

namespace
{
// Takes a type and not an object, because RoMeasurement_Construct needs the VInit entry before any
// instance exists.
RoMeasurementVTable* VTable(kType type)
{
    return (RoMeasurementVTable*)xkType_VTableT(type, xxRoMeasurement_type);
}

// A filter setter: kERROR for a measurement that is not filterable, before the change protocol.
template <class T>
kStatus SetFilter(RoMeasurement measurement, T RoMeasurementClass::*field, T value)
{
    RoMeasurementClass* obj = kCast(RoMeasurement, measurement);
    // Tested ahead of SetChecked, so a measurement that is not filterable answers kERROR whatever
    // its configuration state is.
    if (!obj->isFilterable)
        return kERROR;
    // The lambda is the place for a check specific to the setting; returning kOK adds none, so no
    // range is tested here.
    return RoAccess::SetChecked<T>(obj, obj->*field, value, [] { return kOK; });
}

// Taking a pointer to member lets one template serve the fields of differing types; T is deduced
// from the field.
template <class T>
T Get(RoMeasurement measurement, T RoMeasurementClass::*field)
{
    RoMeasurementClass* obj = kCast(RoMeasurement, measurement);
    return RoAccess::Get<T>(obj, obj->*field);
}

// Same path as SetFilter without the filterable test, for settings such as the id that every
// measurement has.
template <class T>
kStatus Set(RoMeasurement measurement, T RoMeasurementClass::*field, T value)
{
    RoMeasurementClass* obj = kCast(RoMeasurement, measurement);
    return RoAccess::SetChecked<T>(obj, obj->*field, value, [] { return kOK; });
}
} // namespace

kStatus xxRoMeasurement_Register(kAssembly assembly, const kChar*)
{
    const xRoMethod methods[] = {
        {RO_SLOT_RELEASE, (kFunction)RoMeasurement_VRelease, "VRelease"},
        {RO_TOOL_SLOT_INIT, (kFunction)RoMeasurement_VInit, "VInit"},
        {RO_TOOL_SLOT_WRITE, (kFunction)RoMeasurement_VWrite, "VWrite"},
        {RO_TOOL_SLOT_READ, (kFunction)RoMeasurement_VRead, "VRead"},
    };
    return xRoClass_Register(assembly, &xxRoMeasurement_type, "RoMeasurement", xxRoMeasurement_Base(),
                             xxRoMeasurement_BaseName(), sizeof(RoMeasurementClass), kNULL, 0, methods,
                             kCountOf(methods));
}

kStatus RoMeasurement_Construct(RoMeasurement* measurement, kType type, RoSensor sensor, kObject srcTool,
                                kBool isFilterable, kAlloc allocator)
{
    // The VInit comes from the type argument, so the concrete class initialises itself. Passing
    // RoMeasurement's own type reaches the base VInit and fails with kERROR_UNIMPLEMENTED.
    return xRoClass_Construct(measurement, type, allocator, VTable(type)->VInit, sensor, srcTool, isFilterable);
}

kStatus RoMeasurement_VInit(RoMeasurement, kType, RoSensor, kObject, kBool, kAlloc)
{
    return kERROR_UNIMPLEMENTED;
}

kStatus RoMeasurement_Init(RoMeasurement measurement, kType type, RoMeasurementType typeId, RoSensor sensor,
                           kObject srcTool, kBool isFilterable, kAlloc allocator)
{
    // The raw cast is used because the object header is not set up until kObject_Init has run; the
    // other methods can use kCast.
    RoMeasurementClass* obj = xRoMeasurement_CastRaw(measurement);

    kCheck(kObject_Init(measurement, type, allocator));
    obj->sensor = sensor;
    obj->srcTool = srcTool;
    // Nothing has been read yet, so there must be no remembered element until the first VRead sets
    // one.
    RoRemembered_Clear(&obj->last);
    obj->name[0] = '\0';
    // The value that RoMeasurement_HasId takes as having no id; 0 is therefore a valid id.
    obj->id = -1;
    obj->isFilterable = isFilterable;
    obj->enabled = kFALSE;
    obj->holdEnabled = kFALSE;
    obj->smoothingEnabled = kFALSE;
    obj->smoothingWindow = 1;
    obj->preserveInvalidsEnabled = kFALSE;
    obj->scale = 1.0;
    obj->offset = 0.0;
    obj->decisionMin = 0.0;
    obj->decisionMax = 0.0;
    obj->typeId = typeId;
    return kOK;
}

kStatus RoMeasurement_VRelease(RoMeasurement measurement)
{
    // The sensor and the source tool are borrowed, so they are left alone and only the object's
    // own release runs.
    return kObject_VRelease(measurement);
}

kStatus RoMeasurement_VRead(RoMeasurement measurement, kXml xml, kXmlItem item)
{
    RoMeasurementClass* obj = kCast(RoMeasurement, measurement);

    // Done before the steps that can fail, so after a failed read the measurement still remembers
    // this element and not the previous one.
    RoRemembered_Set(&obj->last, obj->sensor, xml, item);
    obj->id = ReadId(xml, item);
    // A failure here or further down returns at once and undoes nothing: the id has already been
    // replaced by then.
    kCheck(ReadText(xml, item, "Name", obj->name));
    if (!obj->isFilterable)
        return kOK;

#define RO_READ_FILTER(CHILD, FIELD) kCheck(ReadChild(xml, item, CHILD, &obj->FIELD));
    // Expands to one checked read per setting, in list order. If DecisionMax fails, for example,
    // Enabled and DecisionMin already hold the new values while HoldEnabled and those after it
    // keep the old ones.
    RO_MEASUREMENT_FILTER_READ(RO_READ_FILTER)
#undef RO_READ_FILTER
    const kXmlItem preserveInvalids = kXml_Child(xml, item, "PreserveInvalidsEnabled");
    // Parsed into a local first, so the field changes only after a successful conversion. When the
    // child is absent the field keeps its present value, which is kFALSE for a newly initialised
    // measurement.
    kBool value = kFALSE;
    if (preserveInvalids)
    {
        kCheck(kXml_ItemBool(xml, preserveInvalids, &value));
        obj->preserveInvalidsEnabled = value;
    }
    return kOK;
}

kStatus RoMeasurement_VWrite(RoMeasurement measurement, kXml xml, kXmlItem item)
{
    RoMeasurementClass* obj = kCast(RoMeasurement, measurement);

    // The id is written even when it is -1, so a measurement without an id still carries the
    // attribute.
    kCheck(kXml_SetAttr32s(xml, item, "id", obj->id));
    kCheck(kXml_SetChildText(xml, item, "Name", obj->name));
    if (obj->isFilterable)
    {
#define RO_WRITE_FILTER(CHILD, FIELD) kCheck(WriteChild(xml, item, CHILD, obj->FIELD));
        // Skipped for a measurement that is not filterable, whose base part is then just the id
        // and the name.
        RO_MEASUREMENT_FILTER_WRITE(RO_WRITE_FILTER)
#undef RO_WRITE_FILTER
    }
    // The extensible measurement writes its whole element itself, without a merge.
    if (obj->typeId == RO_MEASUREMENT_EXTENSIBLE)
        return kOK;
    // Must stay last: by now the element holds what the class and the base wrote, and the merge
    // works on that finished content. A child added after it would not be seen by the merge.
    return RoRemembered_Merge(&obj->last, obj->sensor, xml, item);
}

kStatus RoMeasurement_Read(RoMeasurement measurement, kXml xml, kXmlItem item)
{
    // Callers should come through here; calling RoMeasurement_VRead directly would leave out the
    // children that a derived class reads.
    return VTable(kObject_Type(measurement))->VRead(measurement, xml, item);
}

kStatus RoMeasurement_Write(RoMeasurement measurement, kXml xml, kXmlItem item)
{
    // Dispatches on the object's actual type, so a derived VWrite runs first and calls the base's
    // itself.
    return VTable(kObject_Type(measurement))->VWrite(measurement, xml, item);
}

kBool RoMeasurement_HasId(RoMeasurement measurement)
{
    return Get(measurement, &RoMeasurementClass::id) != -1;
}

k32s RoMeasurement_Id(RoMeasurement measurement)
{
    return Get(measurement, &RoMeasurementClass::id);
}

kStatus RoMeasurement_SetId(RoMeasurement measurement, k32u id)
{
    // The cast turns ids above 2147483647 negative; 4294967295 becomes -1, the same as a cleared
    // id.
    return Set(measurement, &RoMeasurementClass::id, (k32s)id);
}

kStatus RoMeasurement_ClearId(RoMeasurement measurement)
{
    // The cast keeps both arguments at k32s, as the template must deduce one T from the field and
    // the value.
    return Set(measurement, &RoMeasurementClass::id, (k32s)-1);
}

const kChar* RoMeasurement_Name(RoMeasurement measurement)
{
    RoMeasurementClass* obj = kCast(RoMeasurement, measurement);
    // The name is a character array, which a function cannot return by value, so it takes the text
    // helper instead of Get.
    return GetText(obj, obj->name);
}

kStatus RoMeasurement_SetName(RoMeasurement measurement, const kChar* name)
{
    RoMeasurementClass* obj = kCast(RoMeasurement, measurement);
    return SetText(obj, obj->name, name);
}

RoSensor RoMeasurement_Sensor(RoMeasurement measurement)
{
    // Read straight from the field: the sensor, like the source tool and the type id, is set in
    // RoMeasurement_Init and has no setter.
    return kCast(RoMeasurement, measurement)->sensor;
}

kObject RoMeasurement_SourceTool(RoMeasurement measurement)
{
    return kCast(RoMeasurement, measurement)->srcTool;
}

RoMeasurementType RoMeasurement_Type(RoMeasurement measurement)
{
    return kCast(RoMeasurement, measurement)->typeId;
}

/* The filter settings: X(getter, setter, type, field). */
#define RO_MEASUREMENT_FILTER_ACCESSORS(X)                                                                   \
    X(RoMeasurement_Enabled, RoMeasurement_Enable, kBool, enabled)                                        \
    X(RoMeasurement_DecisionMin, RoMeasurement_SetDecisionMin, k64f, decisionMin)                          \
    X(RoMeasurement_DecisionMax, RoMeasurement_SetDecisionMax, k64f, decisionMax)                          \
    X(RoMeasurement_HoldEnabled, RoMeasurement_EnableHold, kBool, holdEnabled)                             \
    X(RoMeasurement_SmoothingEnabled, RoMeasurement_EnableSmoothing, kBool, smoothingEnabled)              \
    X(RoMeasurement_SmoothingWindow, RoMeasurement_SetSmoothingWindow, k64s, smoothingWindow)              \
    X(RoMeasurement_Scale, RoMeasurement_SetScale, k64f, scale)                                            \
    X(RoMeasurement_Offset, RoMeasurement_SetOffset, k64f, offset)                                         \
    X(RoMeasurement_XSmoothingPreserveInvalidEnabled, RoMeasurement_SetXSmoothingPreserveInvalidEnabled, kBool, \
      preserveInvalidsEnabled)

// The pair is deliberately uneven: the getter works on every measurement and gives the initial
// values for one that is not filterable, such as 1.0 for the scale, while the setter refuses it
// with kERROR.
#define RO_DEFINE_FILTER_ACCESSORS(GETTER, SETTER, TYPE, FIELD)                                               \
    TYPE GETTER(RoMeasurement measurement)                                                                  \
    {                                                                                                       \
        return Get(measurement, &RoMeasurementClass::FIELD);                                                \
    }                                                                                                       \
    kStatus SETTER(RoMeasurement measurement, TYPE value)                                                   \
    {                                                                                                       \
        return SetFilter(measurement, &RoMeasurementClass::FIELD, value);                                   \
    }
// Nine settings give eighteen functions; their names and types must match the prototypes in the
// header, which are written out by hand.
RO_MEASUREMENT_FILTER_ACCESSORS(RO_DEFINE_FILTER_ACCESSORS)
