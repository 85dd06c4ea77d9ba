/*
 * RoMeasurement: the base of every measurement a tool holds. It keeps the measurement's id (attribute
 * "id", -1 for none), its "Name" and, for a filterable measurement, the output filter and decision
 * settings. A class binds VInit (which calls RoMeasurement_Init with its type id), and may bind VRead and
 * VWrite that call the base's: read base first, then the class's children; write the class's children
 * first, then the base's part, which ends with the merge of the element last read.
 */
#ifndef RO_RER_TOOLS_RO_MEASUREMENT_H
#define RO_RER_TOOLS_RO_MEASUREMENT_H

#include <RoRer/Config/RoRemembered.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>
#include <RoRer/Tools/RoToolSlots.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef kObject RoMeasurement;

typedef struct RoMeasurementClass
{
    kObjectClass base;
    RoSensor sensor;  /* not owned */
    kObject srcTool;  /* the tool holding the measurement; not owned */
    RoRemembered last; /* the element last read (xml, xmlItem) */
    kText128 name;
    k32s id;
    kBool isFilterable;
    kBool enabled;
    kBool holdEnabled;
    kBool smoothingEnabled;
    k64s smoothingWindow;
    kBool preserveInvalidsEnabled;
    k64f scale;
    k64f offset;
    k64f decisionMin;
    k64f decisionMax;
    RoMeasurementType typeId;
} RoMeasurementClass;

typedef struct RoMeasurementVTable
{
    kObjectVTable base;
    kStatus (*VInit)(RoMeasurement measurement, kType type, RoSensor sensor, kObject srcTool, kBool isFilterable,
                     kAlloc allocator);
    kStatus (*VWrite)(RoMeasurement measurement, kXml xml, kXmlItem item);
    kStatus (*VRead)(RoMeasurement measurement, kXml xml, kXmlItem item);
} RoMeasurementVTable;

RO_DECLARE_CLASS(RoMeasurement, kObject)

/* Allocates an instance of the class and initialises it through the class's VInit; on failure the memory
   is freed, the handle is null and VInit's status is returned. A null allocator means the application's. */
kStatus RoMeasurement_Construct(RoMeasurement* measurement, kType type, RoSensor sensor, kObject srcTool,
                                kBool isFilterable, kAlloc allocator);
/* The base is constructed by no one: kERROR_UNIMPLEMENTED. */
kStatus RoMeasurement_VInit(RoMeasurement measurement, kType type, RoSensor sensor, kObject srcTool,
                            kBool isFilterable, kAlloc allocator);
/* The object header and the fields' initial values (id -1, empty name, filters off, window 1, scale 1). */
kStatus RoMeasurement_Init(RoMeasurement measurement, kType type, RoMeasurementType typeId, RoSensor sensor,
                           kObject srcTool, kBool isFilterable, kAlloc allocator);
kStatus RoMeasurement_VRelease(RoMeasurement measurement);
kStatus RoMeasurement_VRead(RoMeasurement measurement, kXml xml, kXmlItem item);
kStatus RoMeasurement_VWrite(RoMeasurement measurement, kXml xml, kXmlItem item);
/* The class's VRead and VWrite. */
kStatus RoMeasurement_Read(RoMeasurement measurement, kXml xml, kXmlItem item);
kStatus RoMeasurement_Write(RoMeasurement measurement, kXml xml, kXmlItem item);

/* Getters sync the configuration first; setters are checked (kERROR_STATE unless configurable, cache,
   store, mark). The filter setters give kERROR for a measurement that is not filterable, before anything
   else. A name that does not fit 127 characters is refused with the copy's status, nothing changed. */
kBool RoMeasurement_HasId(RoMeasurement measurement);
k32s RoMeasurement_Id(RoMeasurement measurement);
kStatus RoMeasurement_SetId(RoMeasurement measurement, k32u id);
kStatus RoMeasurement_ClearId(RoMeasurement measurement);
const kChar* RoMeasurement_Name(RoMeasurement measurement);
kStatus RoMeasurement_SetName(RoMeasurement measurement, const kChar* name);
/* Plain, without synchronising. */
RoSensor RoMeasurement_Sensor(RoMeasurement measurement);
kObject RoMeasurement_SourceTool(RoMeasurement measurement);
RoMeasurementType RoMeasurement_Type(RoMeasurement measurement);

kBool RoMeasurement_Enabled(RoMeasurement measurement);
kStatus RoMeasurement_Enable(RoMeasurement measurement, kBool enable);
k64f RoMeasurement_DecisionMin(RoMeasurement measurement);
kStatus RoMeasurement_SetDecisionMin(RoMeasurement measurement, k64f min);
k64f RoMeasurement_DecisionMax(RoMeasurement measurement);
kStatus RoMeasurement_SetDecisionMax(RoMeasurement measurement, k64f max);
kBool RoMeasurement_HoldEnabled(RoMeasurement measurement);
kStatus RoMeasurement_EnableHold(RoMeasurement measurement, kBool enable);
kBool RoMeasurement_SmoothingEnabled(RoMeasurement measurement);
kStatus RoMeasurement_EnableSmoothing(RoMeasurement measurement, kBool enable);
k64s RoMeasurement_SmoothingWindow(RoMeasurement measurement);
kStatus RoMeasurement_SetSmoothingWindow(RoMeasurement measurement, k64s value);
k64f RoMeasurement_Scale(RoMeasurement measurement);
kStatus RoMeasurement_SetScale(RoMeasurement measurement, k64f value);
k64f RoMeasurement_Offset(RoMeasurement measurement);
kStatus RoMeasurement_SetOffset(RoMeasurement measurement, k64f value);
kBool RoMeasurement_XSmoothingPreserveInvalidEnabled(RoMeasurement measurement);
kStatus RoMeasurement_SetXSmoothingPreserveInvalidEnabled(RoMeasurement measurement, kBool enable);

kEndHeader()

#endif
