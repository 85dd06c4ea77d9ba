/*
 * The replay settings of a sensor's configuration: the top-level element "Replay", of which the model knows
 * the recording filter ("RecordingFilter": how the enabled conditions combine, "ConditionCombineType", and the
 * three conditions under "Conditions", RoReplayCondition.h).
 *
 * The replay remembers the "Replay" element it read (RoRemembered.h) and merges it back one level deep after
 * writing a full "RecordingFilter", so unknown attributes and children of "Replay" survive while unknown
 * content of "RecordingFilter" does not. A replay that has no current element (never read, or the sensor's
 * last read had no "Replay") refuses to write with kERROR_STATE and adds nothing: a sensor whose
 * configuration has no "Replay" cannot have its configuration written. The recording filter keeps no
 * document and calls its conditions' read and write directly.
 */
#ifndef RO_RER_CONFIG_RO_REPLAY_H
#define RO_RER_CONFIG_RO_REPLAY_H

#include <RoRer/Config/RoRemembered.h>
#include <RoRer/Config/RoReplayCondition.h>

kBeginHeader()

typedef kObject RoReplay;
typedef kObject RoRecordingFilter;

typedef struct RoRecordingFilterClass
{
    kObjectClass base;
    RoSensor sensor;
    RoReplayCombineType conditionCombineType;
    RoReplayAnyMeasurement anyMeasurement;
    RoReplayAnyData anyData;
    RoReplayMeasurement measurement;
} RoRecordingFilterClass;

typedef struct RoReplayClass
{
    kObjectClass base;
    RoSensor sensor;
    RoRemembered remembered;
    RoRecordingFilter recordingFilter;
} RoReplayClass;

RO_DECLARE_CLASS(RoRecordingFilter, kObject)
RO_DECLARE_CLASS(RoReplay, kObject)

/* The replay's classes in registration order (the condition base before its classes). */
#define RO_REPLAY_TYPES(X)                                                                                       \
    X(RoReplayCondition) RO_REPLAY_CONDITION_CLASSES(X) X(RoRecordingFilter) X(RoReplay)

/* Construction with the owning sensor; a null allocator means the application's. On failure the handle stays
   null and nothing stays allocated. */
kStatus RoReplay_Construct(RoReplay* replay, RoSensor sensor, kAlloc allocator);
kStatus RoReplay_Init(RoReplay replay, kType type, RoSensor sensor, kAlloc alloc);
kStatus RoReplay_VRelease(RoReplay replay);
kStatus RoReplay_Read(RoReplay replay, kXml xml, kXmlItem item);
kStatus RoReplay_Write(RoReplay replay, kXml xml, kXmlItem item);

kStatus RoRecordingFilter_Construct(RoRecordingFilter* filter, RoSensor sensor, kAlloc allocator);
kStatus RoRecordingFilter_Init(RoRecordingFilter filter, kType type, RoSensor sensor, kAlloc alloc);
kStatus RoRecordingFilter_VRelease(RoRecordingFilter filter);
kStatus RoRecordingFilter_Read(RoRecordingFilter filter, kXml xml, kXmlItem item);
kStatus RoRecordingFilter_Write(RoRecordingFilter filter, kXml xml, kXmlItem item);

#define RO_REPLAY_ACCESSORS(X)                                                                                   \
    X(RoReplay, HANDLE, RoReplay_RecordingFilter, RoRecordingFilter, recordingFilter)                            \
    X(RoRecordingFilter, GET, RoRecordingFilter_ConditionCombineType, RoReplayCombineType, conditionCombineType) \
    X(RoRecordingFilter, SET, RoRecordingFilter_SetConditionCombineType, RoReplayCombineType,                    \
      conditionCombineType, kOK)                                                                                 \
    X(RoRecordingFilter, HANDLE, RoRecordingFilter_AnyMeasurement, RoReplayAnyMeasurement, anyMeasurement)        \
    X(RoRecordingFilter, HANDLE, RoRecordingFilter_AnyData, RoReplayAnyData, anyData)                             \
    X(RoRecordingFilter, HANDLE, RoRecordingFilter_Measurement, RoReplayMeasurement, measurement)

RO_REPLAY_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

#endif
