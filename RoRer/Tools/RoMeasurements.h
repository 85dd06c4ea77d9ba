/*
 * RoMeasurements: the measurement name map. A class that is never instantiated; its static data holds the
 * rows (RoMeasurementsNameTypeMapping: the tool element name joined with the measurement element name,
 * the measurement element name, the class), built from the class table in map order when the assembly is
 * completed, after every class is registered.
 */
#ifndef RO_RER_TOOLS_RO_MEASUREMENTS_H
#define RO_RER_TOOLS_RO_MEASUREMENTS_H

#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <Basis/Data/kArrayList.h>

kBeginHeader()

typedef kObject RoMeasurements;
typedef struct RoMeasurementsClass
{
    kObjectClass base;
} RoMeasurementsClass;

RO_DECLARE_CLASS(RoMeasurements, kObject)

/* The static data: the list of rows. */
typedef struct RoMeasurementsStatic
{
    kArrayList nameTypeMapList;
} RoMeasurementsStatic;

/* The class of a measurement element of a tool element: the first row whose key is the two names joined;
   kERROR_PARAMETER (type unchanged) when no row matches. */
kStatus RoMeasurements_ParseType(const kChar* toolName, const kChar* measurementName, kType* type);
/* The element name of a class (its first row), copied with the bound; kERROR_NOT_FOUND and nothing copied for
   a class without a row. */
kStatus RoMeasurements_FormatType(kType measurement, kChar* measurementName, kSize capacity);
/* "Measurement" for a tool of the development kit, else as RoMeasurements_FormatType. */
kStatus RoMeasurements_FormatTypeExtToolFormat(kType measurement, kBool internalTool, kChar* measurementName,
                                               kSize capacity);

kSize RoMeasurements_NameTypeMapEntryCount(void);
kStatus RoMeasurements_NameTypeMapAdd(const kChar* name, const kChar* measurementName, kType measurementType);
kStatus RoMeasurements_NameTypeMapInit(void);
kStatus RoMeasurements_CreateNameTypeMap(void);
kStatus RoMeasurements_ParseTypeHelper(const kChar* name, kType* type);
kStatus RoMeasurements_FormatTypeHelper(kType measurement, const kChar** output);
kStatus xRoMeasurements_InitStatic(void);
kStatus xRoMeasurements_ReleaseStatic(void);

kEndHeader()

#endif
