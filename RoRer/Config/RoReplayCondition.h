/*
 * The conditions of the replay's recording filter: which frames the sensor keeps while recording. Three
 * classes derive from the abstract RoReplayCondition: any measurement ("AnyMeasurement": a result every
 * measurement must show), any data ("AnyData": the amount of range data against a threshold) and
 * measurement ("Measurement": the result one measurement must show). The base binds, after the object's
 * slots, VInit (9), VName (10, no object: the element name), VRead (11) and VWrite (12); each class binds all
 * four. A condition element holds "Enabled", then the class's children.
 *
 * Values are stored as given (enumerations unchecked). Getters synchronise the configuration; setters are
 * checked setters without a value check (RoAccessors.h).
 */
#ifndef RO_RER_CONFIG_RO_REPLAY_CONDITION_H
#define RO_RER_CONFIG_RO_REPLAY_CONDITION_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/RoSensorConfig.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef kObject RoReplayCondition;
typedef kObject RoReplayAnyMeasurement;
typedef kObject RoReplayAnyData;
typedef kObject RoReplayMeasurement;

typedef struct RoReplayConditionClass
{
    kObjectClass base;
    RoSensor sensor;
    kBool enabled;
} RoReplayConditionClass;

typedef struct RoReplayConditionVTable
{
    kObjectVTable base;
    kStatus (*VInit)(RoReplayCondition condition, kType type, RoSensor sensor, kAlloc alloc);
    const kChar* (*VName)(void);
    kStatus (*VRead)(RoReplayCondition condition, kXml xml, kXmlItem item);
    kStatus (*VWrite)(RoReplayCondition condition, kXml xml, kXmlItem item);
} RoReplayConditionVTable;

#define RO_REPLAY_CONDITION_SLOT_INIT ((kSize)(sizeof(kObjectVTable) / sizeof(kFunction)))
#define RO_REPLAY_CONDITION_SLOT_NAME (RO_REPLAY_CONDITION_SLOT_INIT + 1)
#define RO_REPLAY_CONDITION_SLOT_READ (RO_REPLAY_CONDITION_SLOT_INIT + 2)
#define RO_REPLAY_CONDITION_SLOT_WRITE (RO_REPLAY_CONDITION_SLOT_INIT + 3)

typedef struct RoReplayAnyMeasurementClass
{
    RoReplayConditionClass base;
    RoReplayMeasurementResult result;
} RoReplayAnyMeasurementClass;

typedef struct RoReplayAnyDataClass
{
    RoReplayConditionClass base;
    RoReplayRangeCountCase rangeCountCase;
    k32u rangeCountThreshold;
} RoReplayAnyDataClass;

typedef struct RoReplayMeasurementClass
{
    RoReplayConditionClass base;
    RoReplayMeasurementResult result;
    k32u id;
} RoReplayMeasurementClass;

RO_DECLARE_CLASS(RoReplayCondition, kObject)
RO_DECLARE_CLASS(RoReplayAnyMeasurement, RoReplayCondition)
RO_DECLARE_CLASS(RoReplayAnyData, RoReplayCondition)
RO_DECLARE_CLASS(RoReplayMeasurement, RoReplayCondition)

/* Through the slots of `type`: its VInit (the class being constructed), its element name. */
kStatus RoReplayCondition_Init(RoReplayCondition condition, kType type, RoSensor sensor, kAlloc alloc);
const kChar* RoReplayCondition_Name(kType type);

kStatus RoReplayCondition_VInit(RoReplayCondition condition, kType type, RoSensor sensor, kAlloc alloc);
kStatus RoReplayCondition_VRelease(RoReplayCondition condition);
const kChar* RoReplayCondition_VName(void);
kStatus RoReplayCondition_VRead(RoReplayCondition condition, kXml xml, kXmlItem item);
kStatus RoReplayCondition_VWrite(RoReplayCondition condition, kXml xml, kXmlItem item);

/* X(CLASS): the three condition classes, with their Construct and virtual operations. */
#define RO_REPLAY_CONDITION_CLASSES(X) X(RoReplayAnyMeasurement) X(RoReplayAnyData) X(RoReplayMeasurement)

#define xRO_REPLAY_CONDITION_DECLARE(CLASS)                                                                      \
    kStatus CLASS##_Construct(CLASS* condition, RoSensor sensor, kAlloc allocator);                             \
    kStatus CLASS##_VInit(CLASS condition, kType type, RoSensor sensor, kAlloc alloc);                           \
    kStatus CLASS##_VRelease(CLASS condition);                                                                   \
    const kChar* CLASS##_VName(void);                                                                            \
    kStatus CLASS##_VRead(CLASS condition, kXml xml, kXmlItem item);                                             \
    kStatus CLASS##_VWrite(CLASS condition, kXml xml, kXmlItem item);
RO_REPLAY_CONDITION_CLASSES(xRO_REPLAY_CONDITION_DECLARE)

/* The measurement condition's one id, as a list of one: count 1 without a sync; index 0 synchronised, any
   other 0 without a sync; setting another index gives kERROR_PARAMETER before anything else. */
kSize RoReplayMeasurement_IdCount(RoReplayMeasurement condition);
k32u RoReplayMeasurement_IdAt(RoReplayMeasurement condition, kSize index);
kStatus RoReplayMeasurement_SetIdAt(RoReplayMeasurement condition, kSize index, k32u id);

#define RO_REPLAY_CONDITION_ACCESSORS(X)                                                                         \
    X(RoReplayCondition, GET, RoReplayCondition_Enabled, kBool, enabled)                                          \
    X(RoReplayCondition, SET, RoReplayCondition_Enable, kBool, enabled, kOK)                                      \
    X(RoReplayAnyMeasurement, GET, RoReplayAnyMeasurement_Result, RoReplayMeasurementResult, result)              \
    X(RoReplayAnyMeasurement, SET, RoReplayAnyMeasurement_SetResult, RoReplayMeasurementResult, result, kOK)      \
    X(RoReplayAnyData, GET, RoReplayAnyData_RangeCountCase, RoReplayRangeCountCase, rangeCountCase)               \
    X(RoReplayAnyData, SET, RoReplayAnyData_SetRangeCountCase, RoReplayRangeCountCase, rangeCountCase, kOK)       \
    X(RoReplayAnyData, GET, RoReplayAnyData_RangeCountThreshold, k32u, rangeCountThreshold)                       \
    X(RoReplayAnyData, SET, RoReplayAnyData_SetRangeCountThreshold, k32u, rangeCountThreshold, kOK)               \
    X(RoReplayMeasurement, GET, RoReplayMeasurement_Result, RoReplayMeasurementResult, result)                    \
    X(RoReplayMeasurement, SET, RoReplayMeasurement_SetResult, RoReplayMeasurementResult, result, kOK)

RO_REPLAY_CONDITION_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

/* The classes' records reach the sensor through their base record. */
inline RoSensor RoModel_Sensor(RoReplayAnyMeasurementClass* obj) { return obj->base.sensor; }
inline RoSensor RoModel_Sensor(RoReplayAnyDataClass* obj) { return obj->base.sensor; }
inline RoSensor RoModel_Sensor(RoReplayMeasurementClass* obj) { return obj->base.sensor; }

#endif
