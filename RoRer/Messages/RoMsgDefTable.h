/*
 * The value types of the data messages, each exactly once, in the table shape of RoDefTable.h (see
 * RoDefExpand.h): the health indicator ids and the records that messages hold in their arrays.
 * RoMsgDef.h declares them from these lists and RoMsgDef.cpp expands their registration.
 */
#ifndef RO_RER_MESSAGES_RO_MSG_DEF_TABLE_H
#define RO_RER_MESSAGES_RO_MSG_DEF_TABLE_H

/*
 * RO_MSG_ENUMERATIONS(ENUM, ITEM, SHARED, END): the ids of the health indicators, in registration
 * order. Two pairs of names share a value (20020 and 20021); both names of each pair are registered.
 */
#define RO_MSG_ENUMERATIONS(ENUM, ITEM, SHARED, END)                                                                  \
    ENUM(RoHealthIndicatorId, k32s)                                                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_ENCODER_VALUE, 1003)                                                      \
        ITEM(RoHealthIndicatorId, RO_HEALTH_ENCODER_FREQUENCY, 1005)                                                  \
        ITEM(RoHealthIndicatorId, RO_HEALTH_LASER_SAFETY, 1010)                                                       \
        ITEM(RoHealthIndicatorId, RO_HEALTH_FIRMWARE_VERSION, 2000)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CADENCE_VERSION, 20600)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_UPTIME, 2017)                                                             \
        ITEM(RoHealthIndicatorId, RO_HEALTH_TEMPERATURE, 2002)                                                        \
        ITEM(RoHealthIndicatorId, RO_HEALTH_TEMPERATURE_EXTENDED, 20009)                                              \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PROJECTOR_TEMPERATURE, 2404)                                              \
        ITEM(RoHealthIndicatorId, RO_HEALTH_LASER_TEMPERATURE, 2028)                                                  \
        ITEM(RoHealthIndicatorId, RO_HEALTH_LASER_OVERHEAT, 20020)                                                    \
        ITEM(RoHealthIndicatorId, RO_HEALTH_LASER_OVERHEAT_DURATION, 20021)                                           \
        ITEM(RoHealthIndicatorId, RO_HEALTH_OVERHEAT, 20020)                                                          \
        ITEM(RoHealthIndicatorId, RO_HEALTH_OVERHEAT_DURATION, 20021)                                                 \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CPU_TEMPERATURE, 20011)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CAMERA_0_TEMPERATURE, 20012)                                              \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CAMERA_1_TEMPERATURE, 20013)                                              \
        ITEM(RoHealthIndicatorId, RO_HEALTH_LASER_DRIVER_TEMPERATURE, 20014)                                          \
        ITEM(RoHealthIndicatorId, RO_HEALTH_LASER_DRIVER_ERROR, 20018)                                                \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEMORY_USED, 2003)                                                        \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEMORY_CAPACITY, 2004)                                                    \
        ITEM(RoHealthIndicatorId, RO_HEALTH_STORAGE_USED, 2005)                                                       \
        ITEM(RoHealthIndicatorId, RO_HEALTH_STORAGE_CAPACITY, 2006)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CPU_USED, 2007)                                                           \
        ITEM(RoHealthIndicatorId, RO_HEALTH_SYNC_SOURCE, 2043)                                                        \
        ITEM(RoHealthIndicatorId, RO_HEALTH_NET_OUT_USED, 21003)                                                      \
        ITEM(RoHealthIndicatorId, RO_HEALTH_NET_OUT_RATE, 21004)                                                      \
        ITEM(RoHealthIndicatorId, RO_HEALTH_NET_OUT_CAPACITY, 2009)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_NET_OUT_LINK_STATUS, 2034)                                                \
        ITEM(RoHealthIndicatorId, RO_HEALTH_DIGITAL_INPUTS, 2024)                                                     \
        ITEM(RoHealthIndicatorId, RO_HEALTH_EVENT_COUNTS, 2102)                                                       \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CAMERA_SEARCH_COUNT, 2217)                                                \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CAMERA_TRIGGER_DROPS, 2201)                                               \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CUDA_STATUS, 3007)                                                        \
        ITEM(RoHealthIndicatorId, RO_HEALTH_STATE, 20000)                                                             \
        ITEM(RoHealthIndicatorId, RO_HEALTH_SPEED, 20001)                                                             \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MAXSPEED, 20002)                                                          \
        ITEM(RoHealthIndicatorId, RO_HEALTH_SPOT_COUNT, 20003)                                                        \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MAX_SPOT_COUNT, 20004)                                                    \
        ITEM(RoHealthIndicatorId, RO_HEALTH_SCAN_COUNT, 20005)                                                        \
        ITEM(RoHealthIndicatorId, RO_HEALTH_VALID_POINT_COUNT, 20015)                                                 \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MAX_POINT_COUNT, 20016)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MASTER_STATUS, 20006)                                                     \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CAST_START_STATE, 20007)                                                  \
        ITEM(RoHealthIndicatorId, RO_HEALTH_ALIGNMENT_STATE, 20008)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PLAYBACK_POSITION, 20023)                                                 \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PLAYBACK_COUNT, 20024)                                                    \
        ITEM(RoHealthIndicatorId, RO_HEALTH_DIGITAL_OUTPUT_HIGH_COUNT, 21006)                                         \
        ITEM(RoHealthIndicatorId, RO_HEALTH_DIGITAL_OUTPUT_LOW_COUNT, 21007)                                          \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PROCESSING_LATENCY_LAST, 21001)                                           \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PROCESSING_LATENCY_MAX, 21002)                                            \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PROCESSING_DROPS, 21000)                                                  \
        ITEM(RoHealthIndicatorId, RO_HEALTH_TRIGGER_DROPS, 21010)                                                     \
        ITEM(RoHealthIndicatorId, RO_HEALTH_OUTPUT_DROPS, 21011)                                                      \
        ITEM(RoHealthIndicatorId, RO_HEALTH_ANALOG_DROPS, 21014)                                                      \
        ITEM(RoHealthIndicatorId, RO_HEALTH_DIGITAL_DROPS, 21015)                                                     \
        ITEM(RoHealthIndicatorId, RO_HEALTH_SERIAL_DROPS, 21016)                                                      \
        ITEM(RoHealthIndicatorId, RO_HEALTH_CONTROLLED_TRIGGER_DROPS, 21017)                                          \
        ITEM(RoHealthIndicatorId, RO_HEALTH_SURFACE_PROCESSING_TIME, 21018)                                           \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MAX_FRAME_RATE, 21019)                                                    \
        ITEM(RoHealthIndicatorId, RO_HEALTH_ETHERNET_DROPS, 21005)                                                    \
        ITEM(RoHealthIndicatorId, RO_HEALTH_RANGE_VALID_COUNT, 21100)                                                 \
        ITEM(RoHealthIndicatorId, RO_HEALTH_RANGE_INVALID_COUNT, 21101)                                               \
        ITEM(RoHealthIndicatorId, RO_HEALTH_ANCHOR_INVALID_COUNT, 21200)                                              \
        ITEM(RoHealthIndicatorId, RO_HEALTH_LIGHT_OPERATIONAL_TIME_TOTAL, 21201)                                      \
        ITEM(RoHealthIndicatorId, RO_HEALTH_FIRST_LOG_ID, 21301)                                                      \
        ITEM(RoHealthIndicatorId, RO_HEALTH_LAST_LOG_ID, 21300)                                                       \
        ITEM(RoHealthIndicatorId, RO_HEALTH_ENCODER_Z_INDEX_PULSE_DROPS, 22000)                                       \
        ITEM(RoHealthIndicatorId, RO_HEALTH_TOOL_RUN_TIME, 22004)                                                     \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_TOTAL_EMITTED, 22006)                                                \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_LENGTH_LIMIT, 22007)                                                 \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_MIN_AREA_DROPS, 22008)                                               \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_BACKTRACK_DROPS, 22009)                                              \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_CURRENTLY_ACTIVE, 22010)                                             \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_LENGTH, 22011)                                                       \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_START_Y, 22012)                                                      \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_TRACKING_STATE, 22013)                                               \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_CAPACITY_EXCEEDED, 22014)                                            \
        ITEM(RoHealthIndicatorId, RO_HEALTH_PART_X_POSITION, 22015)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_TOOL_RUN_TIME_MIN, 22016)                                                 \
        ITEM(RoHealthIndicatorId, RO_HEALTH_TOOL_RUN_TIME_MAX, 22017)                                                 \
        ITEM(RoHealthIndicatorId, RO_HEALTH_TOOL_RUN_TIME_AVERAGE, 22018)                                             \
        ITEM(RoHealthIndicatorId, RO_HEALTH_TOOL_RUN_TIME_PERCENT, 22019)                                             \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEASUREMENT, 30000)                                                       \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEASUREMENT_PASS, 30001)                                                  \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEASUREMENT_FAIL, 30002)                                                  \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEASUREMENT_MIN, 30003)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEASUREMENT_MAX, 30004)                                                   \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEASUREMENT_AVERAGE, 30005)                                               \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEASUREMENT_STDEV, 30006)                                                 \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEASUREMENT_INVALID_COUNT, 30007)                                         \
        ITEM(RoHealthIndicatorId, RO_HEALTH_MEASUREMENT_OVERFLOW_COUNT, 30008)                                        \
    END(RoHealthIndicatorId)

/*
 * RO_MSG_STRUCTURES(STRUCT, FIELD, FIELD_AS, FIELD_UNREGISTERED, END): the records of the messages'
 * arrays, in the order and widths of their records in a message body, and the entry of the data
 * serializer's tables.
 */
#define RO_MSG_STRUCTURES(STRUCT, FIELD, FIELD_AS, FIELD_UNREGISTERED, END)                                           \
    /* One frame's stamp: a 64-byte record in a stamp message. */                                                     \
    STRUCT(RoStamp)                                                                                                   \
        FIELD(RoStamp, k64u, frameIndex)                                                                              \
        FIELD(RoStamp, k64u, timestamp)                                                                               \
        FIELD(RoStamp, k64s, encoder)                                                                                 \
        FIELD(RoStamp, k64s, encoderAtZ)                                                                              \
        FIELD(RoStamp, k64u, status)                                                                                  \
        FIELD(RoStamp, k32u, id)                                                                                      \
        FIELD(RoStamp, k32u, reserved32u)                                                                             \
        FIELD(RoStamp, k64u, reserved64u)                                                                             \
        FIELD(RoStamp, k64u, ptpTime)                                                                                 \
    END(RoStamp, kNULL)                                                                                               \
                                                                                                                      \
    /* One health indicator: a 16-byte record in a health message. */                                                 \
    STRUCT(RoIndicator)                                                                                               \
        FIELD(RoIndicator, k32u, id)                                                                                  \
        FIELD(RoIndicator, k32u, instance)                                                                            \
        FIELD(RoIndicator, k64s, value)                                                                               \
    END(RoIndicator, kNULL)                                                                                           \
                                                                                                                      \
    /* One measurement result: the value (the lowest finite double: no result), the decision (0 fail, 1    \
       pass) and the decision code (0 none, 1 invalid value, 2 invalid anchor). */                           \
    STRUCT(RoMeasurementData)                                                                                         \
        FIELD(RoMeasurementData, k64f, value)                                                                         \
        FIELD_AS(RoMeasurementData, RoDecision, decision, k8u)                                                        \
        FIELD_AS(RoMeasurementData, RoDecisionCode, decisionCode, k8u)                                                \
    END(RoMeasurementData, kNULL)                                                                                     \
                                                                                                                      \
    /* The ellipse of one tracheid spot: area, angle of the major axis (degrees, 0 up to 180), scatter      \
       (minor / major), minor and major length; all five the lowest finite double for no ellipse. */          \
    STRUCT(RoTracheidEllipse)                                                                                         \
        FIELD(RoTracheidEllipse, k64f, area)                                                                          \
        FIELD(RoTracheidEllipse, k64f, angle)                                                                         \
        FIELD(RoTracheidEllipse, k64f, scatter)                                                                       \
        FIELD(RoTracheidEllipse, k64f, minor)                                                                         \
        FIELD(RoTracheidEllipse, k64f, major)                                                                         \
    END(RoTracheidEllipse, kNULL)                                                                                     \
                                                                                                                      \
    /* A message class, its "rovdat" serialization version and its message id. */                                     \
    STRUCT(RoSerializerTypeInfo)                                                                                      \
        FIELD(RoSerializerTypeInfo, kType, type)                                                                      \
        FIELD_AS(RoSerializerTypeInfo, kTypeVersion, version, kPointer)                                               \
        FIELD(RoSerializerTypeInfo, k16u, id)                                                                         \
    END(RoSerializerTypeInfo, kNULL)

#endif
