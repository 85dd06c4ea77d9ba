/*
 * RoDigital: one of the output's "Digital0" and "Digital1": the measurements whose decisions drive it (among
 * those offered), the pass mode, signal type, pulse width with its limits, delay with its domain, event,
 * schedule and inversion switches.
 *
 * Lists go through 8,192 characters; without "Measurements" both lists keep their contents, and the write
 * always gives "Measurements" (empty when nothing is selected) and "Inverted". Getters sync (status
 * ignored); setters only store and mark. RoDigital_AddSource checks the offered ids fetched through the
 * synchronising getter (kERROR when not offered) and appends (an id added twice is selected twice);
 * RoDigital_SetPulseWidth is range-checked against the limits after a sync, both inclusive.
 */
#ifndef RO_RER_OUTPUTS_RO_DIGITAL_H
#define RO_RER_OUTPUTS_RO_DIGITAL_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoRemembered.h>

kBeginHeader()

typedef kObject RoDigital;

typedef struct RoDigitalClass
{
    kObjectClass base;
    kObject sensor;
    RoRemembered remembered; /* xml, xmlItem: the "Digital0" or "Digital1" element last read */
    kArrayList decisionOptions; /* k32u */
    kArrayList decisionSources; /* k32u */
    RoDigitalPass passMode;
    kBool scheduleEnabled;
    RoDigitalSignal signalType;
    k64s delay;
    RoOutputDelayDomain delayDomain;
    RoDigitalEvent event;
    RoElement32u pulseWidth; /* value, min, max; enabled and systemValue stay 0 */
    kBool invertOutput;
    kBool outputUsed;
} RoDigitalClass;

RO_DECLARE_CLASS(RoDigital, kObject)

kStatus RoDigital_Construct(RoDigital* digital, kObject sensor, kAlloc allocator);
kStatus RoDigital_Init(RoDigital digital, kType type, kObject sensor, kAlloc alloc);
kStatus RoDigital_VRelease(RoDigital digital);

kStatus RoDigital_Read(RoDigital digital, kXml xml, kXmlItem item);
kStatus RoDigital_Write(RoDigital digital, kXml xml, kXmlItem item);

kStatus RoDigital_AddSource(RoDigital digital, k32u sourceId);
kStatus RoDigital_RemoveSource(RoDigital digital, kSize index);
kStatus RoDigital_ClearSources(RoDigital digital);

#define RO_DIGITAL_ACCESSORS(X)                                                                                  \
    X(RoDigital, GET, RoDigital_OptionList, kArrayList, decisionOptions)                                         \
    X(RoDigital, COUNT, RoDigital_OptionCount, kSize, decisionOptions)                                           \
    X(RoDigital, AT, RoDigital_OptionAt, k32u, decisionOptions)                                                  \
    X(RoDigital, COUNT, RoDigital_SourceCount, kSize, decisionSources)                                           \
    X(RoDigital, AT, RoDigital_SourceAt, k32u, decisionSources)                                                  \
    X(RoDigital, GET, RoDigital_Event, RoDigitalEvent, event)                                                    \
    X(RoDigital, USET, RoDigital_SetEvent, RoDigitalEvent, event)                                                \
    X(RoDigital, GET, RoDigital_PassMode, RoDigitalPass, passMode)                                               \
    X(RoDigital, USET, RoDigital_SetPassMode, RoDigitalPass, passMode)                                           \
    X(RoDigital, GET, RoDigital_SignalType, RoDigitalSignal, signalType)                                         \
    X(RoDigital, USET, RoDigital_SetSignalType, RoDigitalSignal, signalType)                                     \
    X(RoDigital, GET, RoDigital_PulseWidth, k32u, pulseWidth.value)                                              \
    X(RoDigital, GET, RoDigital_PulseWidthLimitMin, k32u, pulseWidth.min)                                        \
    X(RoDigital, GET, RoDigital_PulseWidthLimitMax, k32u, pulseWidth.max)                                        \
    X(RoDigital, VSET, RoDigital_SetPulseWidth, k32u, pulseWidth.value, RoCheck::Range(sensor, obj->pulseWidth, value)) \
    X(RoDigital, GET, RoDigital_Delay, k64s, delay)                                                              \
    X(RoDigital, USET, RoDigital_SetDelay, k64s, delay)                                                          \
    X(RoDigital, GET, RoDigital_DelayDomain, RoOutputDelayDomain, delayDomain)                                   \
    X(RoDigital, USET, RoDigital_SetDelayDomain, RoOutputDelayDomain, delayDomain)                               \
    X(RoDigital, GET, RoDigital_ScheduleEnabled, kBool, scheduleEnabled)                                         \
    X(RoDigital, USET, RoDigital_EnableSchedule, kBool, scheduleEnabled)                                         \
    X(RoDigital, GET, RoDigital_IsOutputInverted, kBool, invertOutput)                                           \
    X(RoDigital, USET, RoDigital_SetOutputInverted, kBool, invertOutput)

RO_DIGITAL_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
