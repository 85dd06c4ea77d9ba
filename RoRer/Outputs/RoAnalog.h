/*
 * RoAnalog: the output's "Analog": the one measurement that drives the current (among those offered), the
 * current range and the current for an invalid value with their limits, the data scale, delay, event and
 * schedule switch.
 *
 * "Measurement" is required and selects at most one id (more fail the read with kERROR_PARAMETER); lists go
 * through 8,192 characters. Getters sync (status ignored); setters only store and mark; the three current
 * setters are range-checked against the limits after a sync (kERROR_PARAMETER, a NaN passes).
 * RoAnalog_SetSource fetches the options (sync), then needs the ready state (kERROR_STATE), then an offered id
 * (kERROR), and replaces the selection. RoAnalog_Source with nothing selected gives 0.
 *
 * Kept as they are: RoAnalog_CurrentLimitMin and RoAnalog_CurrentLimitMax return the current range's values
 * (the same as RoAnalog_CurrentMin and RoAnalog_CurrentMax), not limits; "ScheduleEnabled" is written as a
 * number and "CurrentInvalidEnabled" through the double writer.
 */
#ifndef RO_RER_OUTPUTS_RO_ANALOG_H
#define RO_RER_OUTPUTS_RO_ANALOG_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>

kBeginHeader()

typedef kObject RoAnalog;

typedef struct RoAnalogClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "Analog" element last read */
    kArrayList measurementOptions; /* k32u */
    kArrayList measurementSource;  /* k32u: empty or one id */
    RoElement64f currentMin;
    RoElement64f currentMax;
    RoElement64f currentInvalid; /* enabled: "CurrentInvalidEnabled" */
    kBool scheduleEnabled;
    k64s delay;
    RoOutputDelayDomain delayDomain;
    RoAnalogEvent event;
    k64f dataScaleMin;
    k64f dataScaleMax;
    kBool outputUsed;
} RoAnalogClass;

RO_DECLARE_CLASS(RoAnalog, kObject)

kStatus RoAnalog_Construct(RoAnalog* analog, kObject sensor, kAlloc allocator);
kStatus RoAnalog_Init(RoAnalog analog, kType type, kObject sensor, kAlloc alloc);
kStatus RoAnalog_VRelease(RoAnalog analog);

kStatus RoAnalog_Read(RoAnalog analog, kXml xml, kXmlItem item);
kStatus RoAnalog_Write(RoAnalog analog, kXml xml, kXmlItem item);

k32u RoAnalog_Source(RoAnalog analog);
kStatus RoAnalog_SetSource(RoAnalog analog, k32u sourceId);
kStatus RoAnalog_ClearSource(RoAnalog analog);

#define RO_ANALOG_ACCESSORS(X)                                                                                   \
    X(RoAnalog, GET, RoAnalog_OptionList, kArrayList, measurementOptions)                                        \
    X(RoAnalog, COUNT, RoAnalog_OptionCount, kSize, measurementOptions)                                          \
    X(RoAnalog, AT, RoAnalog_OptionAt, k32u, measurementOptions)                                                 \
    X(RoAnalog, GET, RoAnalog_Event, RoAnalogEvent, event)                                                       \
    X(RoAnalog, USET, RoAnalog_SetEvent, RoAnalogEvent, event)                                                   \
    X(RoAnalog, GET, RoAnalog_CurrentMin, k64f, currentMin.value)                                                \
    X(RoAnalog, GET, RoAnalog_CurrentLimitMin, k64f, currentMin.value)                                           \
    X(RoAnalog, GET, RoAnalog_CurrentMinLimitMin, k64f, currentMin.min)                                          \
    X(RoAnalog, GET, RoAnalog_CurrentMinLimitMax, k64f, currentMin.max)                                          \
    X(RoAnalog, VSET, RoAnalog_SetCurrentMin, k64f, currentMin.value,                                            \
      RoCheck::Range(sensor, obj->currentMin, value))                                                            \
    X(RoAnalog, GET, RoAnalog_CurrentMax, k64f, currentMax.value)                                                \
    X(RoAnalog, GET, RoAnalog_CurrentLimitMax, k64f, currentMax.value)                                           \
    X(RoAnalog, GET, RoAnalog_CurrentMaxLimitMin, k64f, currentMax.min)                                          \
    X(RoAnalog, GET, RoAnalog_CurrentMaxLimitMax, k64f, currentMax.max)                                          \
    X(RoAnalog, VSET, RoAnalog_SetCurrentMax, k64f, currentMax.value,                                            \
      RoCheck::Range(sensor, obj->currentMax, value))                                                            \
    X(RoAnalog, GET, RoAnalog_CurrentInvalidEnabled, kBool, currentInvalid.enabled)                              \
    X(RoAnalog, USET, RoAnalog_EnableCurrentInvalid, kBool, currentInvalid.enabled)                              \
    X(RoAnalog, GET, RoAnalog_CurrentInvalid, k64f, currentInvalid.value)                                        \
    X(RoAnalog, GET, RoAnalog_CurrentInvalidLimitMin, k64f, currentInvalid.min)                                  \
    X(RoAnalog, GET, RoAnalog_CurrentInvalidLimitMax, k64f, currentInvalid.max)                                  \
    X(RoAnalog, VSET, RoAnalog_SetCurrentInvalid, k64f, currentInvalid.value,                                    \
      RoCheck::Range(sensor, obj->currentInvalid, value))                                                        \
    X(RoAnalog, GET, RoAnalog_DataScaleMin, k64f, dataScaleMin)                                                  \
    X(RoAnalog, USET, RoAnalog_SetDataScaleMin, k64f, dataScaleMin)                                              \
    X(RoAnalog, GET, RoAnalog_DataScaleMax, k64f, dataScaleMax)                                                  \
    X(RoAnalog, USET, RoAnalog_SetDataScaleMax, k64f, dataScaleMax)                                              \
    X(RoAnalog, GET, RoAnalog_Delay, k64s, delay)                                                                \
    X(RoAnalog, USET, RoAnalog_SetDelay, k64s, delay)                                                            \
    X(RoAnalog, GET, RoAnalog_DelayDomain, RoOutputDelayDomain, delayDomain)                                     \
    X(RoAnalog, USET, RoAnalog_SetDelayDomain, RoOutputDelayDomain, delayDomain)                                 \
    X(RoAnalog, GET, RoAnalog_ScheduleEnabled, kBool, scheduleEnabled)                                           \
    X(RoAnalog, USET, RoAnalog_EnableSchedule, kBool, scheduleEnabled)

RO_ANALOG_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
