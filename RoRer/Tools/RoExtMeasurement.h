/*
 * RoExtMeasurement: a measurement of a tool made with the tool development kit, the class the measurement
 * map gives for every measurement element of a kit tool. On the measurement base (type id 87, always
 * filterable, whatever its construction asks) it holds the kit's type text (attribute "type") and its own
 * parameters ("Parameters").
 *
 * It reads the base's part, then "type" (required, 63 characters), then "Parameters" (required: kERROR when
 * missing). It writes the base's part, then "type", then "Parameters", and merges nothing of the element
 * read: attributes and children the model does not write are not written back (the parameter elements
 * without a class come back inside "Parameters").
 */
#ifndef RO_RER_TOOLS_RO_EXT_MEASUREMENT_H
#define RO_RER_TOOLS_RO_EXT_MEASUREMENT_H

#include <RoRer/Tools/RoExtParams.h>
#include <RoRer/Tools/RoMeasurement.h>

kBeginHeader()

typedef kObject RoExtMeasurement;

typedef struct RoExtMeasurementClass
{
    RoMeasurementClass base;
    RoExtParams params; /* owned */
    kText64 type;
} RoExtMeasurementClass;

RO_DECLARE_CLASS(RoExtMeasurement, RoMeasurement)

/* Through the measurement slot table of `type` (RoMeasurement_Construct); null allocator: the application's. */
kStatus RoExtMeasurement_Construct(RoExtMeasurement* measurement, kType type, RoSensor sensor, kObject srcTool,
                                   kBool isFilterable, kAlloc allocator);
kStatus RoExtMeasurement_VInit(RoExtMeasurement measurement, kType type, RoSensor sensor, kObject srcTool,
                               kBool isFilterable, kAlloc allocator);
/* The base with the type id, filterable whatever isFilterable says; then the parameter list (a failure
   releases the object). */
kStatus RoExtMeasurement_Init(RoExtMeasurement measurement, kType type, RoMeasurementType typeId, RoSensor sensor,
                              kObject srcTool, kBool isFilterable, kAlloc allocator);
kStatus RoExtMeasurement_VRelease(RoExtMeasurement measurement);
kStatus RoExtMeasurement_VRead(RoExtMeasurement measurement, kXml xml, kXmlItem item);
kStatus RoExtMeasurement_VWrite(RoExtMeasurement measurement, kXml xml, kXmlItem item);

/* Synchronised first. CustomParameterAt gives null for an index not below the count. */
const kChar* RoExtMeasurement_Type(RoExtMeasurement measurement);
kSize RoExtMeasurement_CustomParameterCount(RoExtMeasurement measurement);
RoExtParam RoExtMeasurement_CustomParameterAt(RoExtMeasurement measurement, kSize index);

kEndHeader()

#endif
