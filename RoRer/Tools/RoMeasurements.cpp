// The measurement name map, filled from the class table once the assembly is completed.
#include <RoRer/Tools/RoMeasurements.h>
#include <RoRer/Tools/RoMeasurementClasses.h>

kType xxRoMeasurements_type = kNULL;

namespace
{
RoMeasurementsStatic* Static()
{
    return (RoMeasurementsStatic*)kType_Static(xxRoMeasurements_type);
}

const RoMeasurementsNameTypeMapping* Rows(kSize* count)
{
    kArrayList list = Static() ? Static()->nameTypeMapList : kNULL;
    *count = list ? kArrayList_Count(list) : 0;
    return list ? (const RoMeasurementsNameTypeMapping*)kArrayList_Data(list) : kNULL;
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
    return RoMeasurements_NameTypeMapEntryCount() > 0 ? kOK : kERROR;
}

kStatus RoMeasurements_NameTypeMapInit(void)
{
    kStatus status = kOK;
#define xRO_MAP_ROW(CLASS, TOOL_ELEMENT, ELEMENT, TYPE_ID, SETTINGS)                                        \
    if (kSuccess(status))                                                                                 \
        status = RoMeasurements_NameTypeMapAdd(TOOL_ELEMENT ELEMENT, ELEMENT, xx##CLASS##_type);
    RO_MEASUREMENT_MAPPED_CLASSES(xRO_MAP_ROW)
#undef xRO_MAP_ROW
    if (!kSuccess(status))
        xkCheckIn(__FILE__, kFALSE);
    return status;
}

kStatus RoMeasurements_NameTypeMapAdd(const kChar* name, const kChar* measurementName, kType measurementType)
{
    RoMeasurementsNameTypeMapping row = {};
    kCheck(kStrCopy(row.lookupName, sizeof(row.lookupName), name));
    kCheck(kStrCopy(row.measurementName, sizeof(row.measurementName), measurementName));
    row.measurementType = measurementType;
    return kArrayList_Add(Static()->nameTypeMapList, &row);
}

kSize RoMeasurements_NameTypeMapEntryCount(void)
{
    kSize count = 0;
    Rows(&count);
    return count;
}

kStatus RoMeasurements_ParseTypeHelper(const kChar* name, kType* type)
{
    kSize count = 0;
    const RoMeasurementsNameTypeMapping* rows = Rows(&count);
    for (kSize i = 0; i < count; ++i)
    {
        if (kStrCompare(rows[i].lookupName, name) == 0)
        {
            *type = rows[i].measurementType;
            return kOK;
        }
    }
    return kERROR_PARAMETER;
}

kStatus RoMeasurements_FormatTypeHelper(kType measurement, const kChar** output)
{
    kSize count = 0;
    const RoMeasurementsNameTypeMapping* rows = Rows(&count);
    for (kSize i = 0; i < count; ++i)
    {
        if (rows[i].measurementType == measurement)
        {
            *output = rows[i].measurementName;
            return kOK;
        }
    }
    return kERROR_NOT_FOUND;
}

kStatus RoMeasurements_ParseType(const kChar* toolName, const kChar* measurementName, kType* type)
{
    // The key is built in a buffer of the joined length, so no name is cut.
    kSize capacity = kStrLength(toolName) + kStrLength(measurementName) + 1;
    kChar* key = kNULL;
    kCheck(kMemAllocZero(capacity, &key));

    kStatus status = kStrCopy(key, capacity, toolName);
    if (kSuccess(status))
        status = kStrCat(key, capacity, measurementName);
    if (kSuccess(status))
        status = RoMeasurements_ParseTypeHelper(key, type);
    kMemFree(key);
    return status;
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
    if (internalTool)
        return kStrCopy(measurementName, capacity, "Measurement");
    return RoMeasurements_FormatType(measurement, measurementName, capacity);
}
