// The measurement name map, filled from the class table once the assembly is completed.
#include <RoRer/Tools/RoMeasurements.h>
#include <RoRer/Tools/RoExtMeasurement.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoNameTypeMap.h>

// Maps joined tool and measurement element names to measurement classes and back, over one static
// row list. Registration hands the class system two hooks: one constructs the list and fills it
// from the class tables, the other destroys it. Each row takes the value its class handle has at
// that moment, so the measurement classes must be registered first. Lookups pass the list to the
// shared map template, which finds a class by key or an element name by class.
kType xxRoMeasurements_type = kNULL;

namespace
{
using Map = RoNameTypeMap<RoMeasurementsNameTypeMapping, &RoMeasurementsNameTypeMapping::measurementName,
                          &RoMeasurementsNameTypeMapping::measurementType>;

RoMeasurementsStatic* Static()
{
    return (RoMeasurementsStatic*)kType_Static(xxRoMeasurements_type);
}

kArrayList List()
{
    // Null while there is no static data: the count is then 0 and both lookups report a miss.
    return Static() ? Static()->nameTypeMapList : kNULL;
}
} // namespace

kStatus xxRoMeasurements_Register(kAssembly assembly, const kChar*)
{
    const xRoStatic statics = {sizeof(RoMeasurementsStatic), xRoMeasurements_InitStatic, xRoMeasurements_ReleaseStatic};
    return xRoClass_Register(assembly, &xxRoMeasurements_type, "RoMeasurements", xxRoMeasurements_Base(),
                             xxRoMeasurements_BaseName(), sizeof(RoMeasurementsClass), kNULL, 0, kNULL, 0, &statics);
}

kStatus xRoMeasurements_InitStatic(void)
{
    kCheck(kArrayList_Construct(&Static()->nameTypeMapList, kTypeOf(RoMeasurementsNameTypeMapping), 0, kNULL));
    return RoMeasurements_CreateNameTypeMap();
}

kStatus xRoMeasurements_ReleaseStatic(void)
{
    return kDestroyRef(&Static()->nameTypeMapList);
}

kStatus RoMeasurements_CreateNameTypeMap(void)
{
    kCheck(RoMeasurements_NameTypeMapInit());
    // An empty map fails the initialisation even though no row failed to be added.
    return RoMeasurements_NameTypeMapEntryCount() > 0 ? kOK : kERROR;
}

kStatus RoMeasurements_NameTypeMapInit(void)
{
    kStatus status = kOK;
// Adjacent literals join at compile time: "Abc" and "Def" give the key "AbcDef". After a first
// failure the remaining rows are skipped and that status is returned.
#define xRO_MAP_ROW(CLASS, TOOL_ELEMENT, ELEMENT, TYPE_ID, SETTINGS)                                        \
    if (kSuccess(status))                                                                                 \
        status = RoMeasurements_NameTypeMapAdd(TOOL_ELEMENT ELEMENT, ELEMENT, xx##CLASS##_type);
    RO_MEASUREMENT_MAPPED_CLASSES(xRO_MAP_ROW)
#undef xRO_MAP_ROW
#define xRO_EXTENSIBLE_ROW(LOOKUP_NAME, ELEMENT)                                                            \
    if (kSuccess(status))                                                                                 \
        status = RoMeasurements_NameTypeMapAdd(LOOKUP_NAME, ELEMENT, xxRoExtMeasurement_type);
    RO_MEASUREMENT_EXTENSIBLE_ROWS(xRO_EXTENSIBLE_ROW)
#undef xRO_EXTENSIBLE_ROW
    if (!kSuccess(status))
        xkCheckIn(__FILE__, kFALSE);
    return status;
}

kStatus RoMeasurements_NameTypeMapAdd(const kChar* name, const kChar* measurementName, kType measurementType)
{
    return Map::Add(List(), name, measurementName, measurementType);
}

kSize RoMeasurements_NameTypeMapEntryCount(void)
{
    return List() ? kArrayList_Count(List()) : 0;
}

kStatus RoMeasurements_ParseTypeHelper(const kChar* name, kType* type)
{
    // Takes a key that is already joined, unlike RoMeasurements_ParseType.
    return Map::Parse(List(), name, type, kERROR_PARAMETER);
}

kStatus RoMeasurements_FormatTypeHelper(kType measurement, const kChar** output)
{
    // Extensible rows share one class, so formatting it gives only the first matching row's name.
    // The output points into the list's own row and is not a copy.
    return Map::Format(List(), measurement, output);
}

kStatus RoMeasurements_ParseType(const kChar* toolName, const kChar* measurementName, kType* type)
{
    return Map::ParseJoined(List(), toolName, measurementName, type, kERROR_PARAMETER);
}

kStatus RoMeasurements_FormatType(kType measurement, kChar* measurementName, kSize capacity)
{
    const kChar* name = kNULL;
    kCheck(RoMeasurements_FormatTypeHelper(measurement, &name));
    return kStrCopy(measurementName, capacity, name);
}

kStatus RoMeasurements_FormatTypeExtToolFormat(kType measurement, kBool internalTool, kChar* measurementName,
                                               kSize capacity)
{
    // The class is not looked up here, so a class without a row succeeds too.
    if (internalTool)
        return kStrCopy(measurementName, capacity, "Measurement");
    return RoMeasurements_FormatType(measurement, measurementName, capacity);
}
