// The built-in measurement classes, expanded from their table and their settings groups.
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Config/RoAccessors.h>

namespace
{
// A required child read into a temporary of its value form and stored only when it reads.
kStatus ReadChild(kXml xml, kXmlItem item, const kChar* name, k32s* field)
{
    // The reader fills this temporary, never the caller's field, so on failure the field keeps
    // what it held before, for instance the initial value that VInit gave it.
    k32s value = 0;
    kCheck(kXml_Child32s(xml, item, name, &value));
    *field = value;
    return kOK;
}

// Overload for the 32u kind, which the groups use for "SelectIndex". The pointer type alone picks
// the overload, so the kind named in a group's READ list decides which platform reader runs.
kStatus ReadChild(kXml xml, kXmlItem item, const kChar* name, k32u* field)
{
    k32u value = 0;
    kCheck(kXml_Child32u(xml, item, name, &value));
    *field = value;
    return kOK;
}

// Overload for the 64f kind, used by "Percent", "Radius" and "RadiusOffset".
kStatus ReadChild(kXml xml, kXmlItem item, const kChar* name, k64f* field)
{
    k64f value = 0;
    kCheck(kXml_Child64f(xml, item, name, &value));
    *field = value;
    return kOK;
}

// The write overloads take the value itself rather than a pointer, so a field is converted to its
// kind before it gets here. The 32s form serves the flags and the enumerations.
kStatus WriteChild(kXml xml, kXmlItem item, const kChar* name, k32s value)
{
    return kXml_SetChild32s(xml, item, name, value);
}

// Chosen by the (k32u) cast in xRO_GROUP_WRITE. Changing a group's kind in WRITE but not in READ
// would send the same child through two different value forms.
kStatus WriteChild(kXml xml, kXmlItem item, const kChar* name, k32u value)
{
    return kXml_SetChild32u(xml, item, name, value);
}

// Chosen by the (k64f) cast, so a setting such as a percent of 95.0 reaches the writer as a
// floating-point value and is not cut to an integer.
kStatus WriteChild(kXml xml, kXmlItem item, const kChar* name, k64f value)
{
    return kXml_SetChild64f(xml, item, name, value);
}

// Reorders the arguments for RoMeasurement_Init: here the flag follows the type id, there it comes
// after the sensor and the source tool. The class macro can so pass the two values taken from the
// table side by side.
kStatus Init(RoMeasurement measurement, kType type, RoMeasurementType typeId, kBool isFilterable, RoSensor sensor,
             kObject srcTool, kAlloc alloc)
{
    return RoMeasurement_Init(measurement, type, typeId, sensor, srcTool, isFilterable, alloc);
}

// The settings groups: initial values, own children read after the base's part, written before it (or,
// for the volume thickness, after it).
#define xRO_GROUP_INITIAL(FIELD, TYPE, INITIAL) obj->FIELD = (TYPE)INITIAL;
// Relies on the names obj, xml and item in the function that expands it. C("SelectIndex",
// selectIndex, 32u) becomes a ReadChild call with (k32u*)&obj->selectIndex. Because the cast
// reinterprets the address, a field must have the size of its kind: with a narrower field the
// store in ReadChild would run into the next one. This covers kBool and the enumerations, which
// are read as 32s.
#define xRO_GROUP_READ(CHILD, FIELD, KIND) kCheck(ReadChild(xml, item, CHILD, (k##KIND*)&obj->FIELD));
// Here the cast converts the value, not the address, so unlike the read it puts no demand on the
// field's size. An enumeration field becomes its k32s number, which is what the child receives.
#define xRO_GROUP_WRITE(CHILD, FIELD, KIND) kCheck(WriteChild(xml, item, CHILD, (k##KIND)obj->FIELD));
// Generates the four functions that every settings group shares. The cast to the group's record is
// valid because that record starts with the measurement base, but the object must really have been
// allocated with that record's size. Children are read one after another and the first failure
// returns: if "SelectIndex" fails in GROOVE_POINT, selectType already holds its new value while
// selectIndex and location keep their old ones. GroupRead stops before the group's own children
// when the base's part fails. Writing the whole element is left out here because its order depends
// on the group.
#define xRO_GROUP_FUNCTIONS(GROUP)                                                                        \
    void GroupInit_##GROUP(RoMeasurement measurement)                                                     \
    {                                                                                                     \
        xRoMeasurementSettings_##GROUP* obj = (xRoMeasurementSettings_##GROUP*)measurement;                \
        RO_MSETTINGS_##GROUP##_FIELDS(xRO_GROUP_INITIAL)                                                  \
    }                                                                                                     \
    kStatus GroupReadOwn_##GROUP(RoMeasurement measurement, kXml xml, kXmlItem item)                      \
    {                                                                                                     \
        xRoMeasurementSettings_##GROUP* obj = (xRoMeasurementSettings_##GROUP*)measurement;                \
        RO_MSETTINGS_##GROUP##_READ(xRO_GROUP_READ)                                                       \
        return kOK;                                                                                       \
    }                                                                                                     \
    kStatus GroupWriteOwn_##GROUP(RoMeasurement measurement, kXml xml, kXmlItem item)                     \
    {                                                                                                     \
        xRoMeasurementSettings_##GROUP* obj = (xRoMeasurementSettings_##GROUP*)measurement;                \
        RO_MSETTINGS_##GROUP##_WRITE(xRO_GROUP_WRITE)                                                     \
        return kOK;                                                                                       \
    }                                                                                                     \
    kStatus GroupRead_##GROUP(RoMeasurement measurement, kXml xml, kXmlItem item)                         \
    {                                                                                                     \
        kCheck(RoMeasurement_VRead(measurement, xml, item));                                              \
        return GroupReadOwn_##GROUP(measurement, xml, item);                                              \
    }
// Each group listed in RO_MSETTINGS_GROUPS gets its functions here. A group added to that list
// also needs a GroupWrite function, either through xRO_GROUP_WRITE_BEFORE below or written by hand
// as for VOLUME_THICKNESS; a class of the group calls it by name and would not compile without it.
RO_MSETTINGS_GROUPS(xRO_GROUP_FUNCTIONS)

#define xRO_GROUP_WRITE_BEFORE(GROUP)                                                                     \
    kStatus GroupWrite_##GROUP(RoMeasurement measurement, kXml xml, kXmlItem item)                        \
    {                                                                                                     \
        kCheck(GroupWriteOwn_##GROUP(measurement, xml, item));                                            \
        return RoMeasurement_VWrite(measurement, xml, item);                                              \
    }
xRO_GROUP_WRITE_BEFORE(ABSOLUTE)
xRO_GROUP_WRITE_BEFORE(INTERSECT_ANGLE)
xRO_GROUP_WRITE_BEFORE(GROOVE_POINT)
xRO_GROUP_WRITE_BEFORE(GROOVE_SIZE)
xRO_GROUP_WRITE_BEFORE(STRIP_POINT)
xRO_GROUP_WRITE_BEFORE(STRIP_SIZE)
xRO_GROUP_WRITE_BEFORE(PERCENTILE)
xRO_GROUP_WRITE_BEFORE(GAP_AXIS)
xRO_GROUP_WRITE_BEFORE(RIVET_RADIUS)
xRO_GROUP_WRITE_BEFORE(STUD_RADIUS)

// The volume thickness writes "Location" after the base's part: the merge may have copied the element's
// old "Location" by then, and the child writer sets its text to the model's value.
kStatus GroupWrite_VOLUME_THICKNESS(RoMeasurement measurement, kXml xml, kXmlItem item)
{
    // When the base's part fails, "Location" is not written at all. In the other groups the
    // opposite holds: their children are already in the element when the base's write fails.
    kCheck(RoMeasurement_VWrite(measurement, xml, item));
    return GroupWriteOwn_VOLUME_THICKNESS(measurement, xml, item);
}

// Record is deduced from both the object pointer and the member pointer, so a field of another
// group's record does not compile. Classes of one group share one record type and therefore one
// instantiation: RoProfileDimWidth and RoProfilePanelFlush both read absolute through the same
// function.
template <class Record, class T>
T GetSetting(Record* obj, T Record::*field)
{
    return RoAccess::Get<T>(obj, obj->*field);
}

// T is deduced from the field and from the value, so the accessor's declared type must be exactly
// the field's type. The callback accepts every value, which means no range is imposed at this
// point: a setter for a bounded setting would have to put its test there.
template <class Record, class T>
kStatus SetSetting(Record* obj, T Record::*field, T value)
{
    return RoAccess::SetChecked<T>(obj, obj->*field, value, [] { return kOK; });
}
} // namespace

/* Per class: the type, VInit with the class's type id and flag, the group's VRead and VWrite, the accessors
   and the registration (VInit first, then VRead and VWrite where the class has them). */
#define xRO_MCLASS_INIT_PLAIN(GROUP, CLASS)
// Nothing to initialize: the record of a PASS class is the plain measurement record, which
// RoMeasurement_Init has already handled.
#define xRO_MCLASS_INIT_PASS(GROUP, CLASS)
// Uses the parameter name measurement of the VInit it is expanded into, and runs only after the
// base's initialization has succeeded.
#define xRO_MCLASS_INIT_SET(GROUP, CLASS) GroupInit_##GROUP(measurement);

// Defines one getter and setter pair from a group's ACCESSORS list. For RoProfileDimWidth the
// entry (AbsoluteEnabled, EnableAbsolute, kBool, absolute) gives RoProfileDimWidth_AbsoluteEnabled
// and RoProfileDimWidth_EnableAbsolute. The signatures must stay the same as those of
// xRO_MCLASS_ACCESSOR_DECLARE, since the header's declarations come from the same list and give
// these functions their linkage.
#define xRO_MCLASS_ACCESSOR_DEFINE(CLASS, GETTER, SETTER, TYPE, FIELD)                                    \
    TYPE CLASS##_##GETTER(RoMeasurement measurement)                                                      \
    {                                                                                                     \
        return GetSetting(kCast(CLASS, measurement), &CLASS##Class::FIELD);                               \
    }                                                                                                     \
    kStatus CLASS##_##SETTER(RoMeasurement measurement, TYPE value)                                       \
    {                                                                                                     \
        return SetSetting(kCast(CLASS, measurement), &CLASS##Class::FIELD, value);                        \
    }

// A PLAIN class defines no functions here, matching the header, which declares none for it, and
// the empty METHODS_PLAIN below, which binds none.
#define xRO_MCLASS_OPS_PLAIN(GROUP, CLASS)
// These forward unchanged, so such a class behaves as the base does yet has slot functions under
// its own name for the registration to bind.
#define xRO_MCLASS_OPS_PASS(GROUP, CLASS)                                                                 \
    kStatus CLASS##_VRead(RoMeasurement measurement, kXml xml, kXmlItem item)                             \
    {                                                                                                     \
        return RoMeasurement_VRead(measurement, xml, item);                                               \
    }                                                                                                     \
    kStatus CLASS##_VWrite(RoMeasurement measurement, kXml xml, kXmlItem item)                            \
    {                                                                                                     \
        return RoMeasurement_VWrite(measurement, xml, item);                                              \
    }
// The class's functions only pick the group's functions; the order of children and base lives in
// GroupRead and GroupWrite. For RoSurfaceVolumeThickness, VWrite so reaches the handwritten
// GroupWrite_VOLUME_THICKNESS with no special case here.
#define xRO_MCLASS_OPS_SET(GROUP, CLASS)                                                                  \
    kStatus CLASS##_VRead(RoMeasurement measurement, kXml xml, kXmlItem item)                             \
    {                                                                                                     \
        return GroupRead_##GROUP(kCast(CLASS, measurement), xml, item);                                   \
    }                                                                                                     \
    kStatus CLASS##_VWrite(RoMeasurement measurement, kXml xml, kXmlItem item)                            \
    {                                                                                                     \
        return GroupWrite_##GROUP(kCast(CLASS, measurement), xml, item);                                  \
    }                                                                                                     \
    RO_MSETTINGS_##GROUP##_ACCESSORS(xRO_MCLASS_ACCESSOR_DEFINE, CLASS)

// Empty, so the methods array of a PLAIN class holds the VInit entry alone and kCountOf gives 1.
#define xRO_MCLASS_METHODS_PLAIN(GROUP, CLASS)
// Starts with a comma because it continues the initializer list after the VInit entry. With it the
// array has three entries, and kCountOf follows without a separate count to maintain.
#define xRO_MCLASS_METHODS_PASS(GROUP, CLASS)                                                             \
    , {RO_TOOL_SLOT_READ, (kFunction)CLASS##_VRead, "VRead"}, {RO_TOOL_SLOT_WRITE, (kFunction)CLASS##_VWrite, "VWrite"}
// SET classes bind the same two slots as PASS classes. What differs is the body of the bound
// functions, not the registration.
#define xRO_MCLASS_METHODS_SET(GROUP, CLASS) xRO_MCLASS_METHODS_PASS(GROUP, CLASS)

// Everything one class needs outside the header. VInit leaves its kBool parameter unnamed because
// the table's flag is passed instead. For the row RoProfileDimWidth, 8, ABSOLUTE it calls Init
// with type id 8 and kTRUE, then GroupInit_ABSOLUTE; if Init fails, the settings are not touched.
// The type variable starts as kNULL and Register hands its address to xRoClass_Register. The size
// passed is that of the class's own record, so an instance has room for the fields behind the
// base; the base's size would be too small for a SET class.
#define xRO_MCLASS_DEFINE(CLASS, TYPE_ID, SETTINGS, FILTERABLE)                                           \
    kType xx##CLASS##_type = kNULL;                                                                       \
    kStatus CLASS##_VInit(RoMeasurement measurement, kType type, RoSensor sensor, kObject srcTool, kBool, \
                          kAlloc alloc)                                                                   \
    {                                                                                                     \
        kCheck(Init(measurement, type, (RoMeasurementType)TYPE_ID, FILTERABLE, sensor, srcTool, alloc));  \
        RO_MGROUP_DISPATCH(xRO_MCLASS_INIT_, SETTINGS, CLASS)                                             \
        return kOK;                                                                                       \
    }                                                                                                     \
    RO_MGROUP_DISPATCH(xRO_MCLASS_OPS_, SETTINGS, CLASS)                                                  \
    kStatus xx##CLASS##_Register(kAssembly assembly, const kChar*)                                        \
    {                                                                                                     \
        const xRoMethod methods[] = {{RO_TOOL_SLOT_INIT, (kFunction)CLASS##_VInit, "VInit"}              \
                                         RO_MGROUP_DISPATCH(xRO_MCLASS_METHODS_, SETTINGS, CLASS)};       \
        return xRoClass_Register(assembly, &xx##CLASS##_type, #CLASS, xx##CLASS##_Base(),                 \
                                 xx##CLASS##_BaseName(), sizeof(CLASS##Class), kNULL, 0, methods,         \
                                 kCountOf(methods));                                                      \
    }

// Drops the two element names, which play no part in defining a class, and looks up the filterable
// flag from the group. The flag is therefore a property of the group: a class that needs another
// flag needs another group, as SCRIPT shows beside PASS.
#define xRO_MCLASS_DEFINE_MAPPED(CLASS, TOOL_ELEMENT, ELEMENT, TYPE_ID, SETTINGS)                          \
    xRO_MCLASS_DEFINE(CLASS, TYPE_ID, SETTINGS, xRO_MGROUP_FILTERABLE_##SETTINGS)
// The same for rows of three arguments. A class without a map row is otherwise defined just like
// the mapped ones, with the same registration function.
#define xRO_MCLASS_DEFINE_UNMAPPED(CLASS, TYPE_ID, SETTINGS)                                               \
    xRO_MCLASS_DEFINE(CLASS, TYPE_ID, SETTINGS, xRO_MGROUP_FILTERABLE_##SETTINGS)

// Expanding the lists only defines the types and functions; a class is registered when its
// Register function is called. The header expands the same two lists, so a row added to the table
// is declared and defined together.
RO_MEASUREMENT_MAPPED_CLASSES(xRO_MCLASS_DEFINE_MAPPED)
RO_MEASUREMENT_UNMAPPED_CLASSES(xRO_MCLASS_DEFINE_UNMAPPED)
