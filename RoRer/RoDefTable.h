/*
 * The SDK's enumerations and value structures, each exactly once: names, storage, enumerators with
 * their values in registration order, and structure members in declaration order. The declarations
 * (RoDef.h), the registration functions (RoDef.cpp) and the tests are all expanded from these lists.
 * Names are the system's own and are kept as they are, misspellings included.
 */
#ifndef RO_RER_RO_DEF_TABLE_H
#define RO_RER_RO_DEF_TABLE_H

/*
 * RO_ENUMERATIONS(ENUM, ITEM, SHARED, END): the 110 enumerations.
 *   ENUM(TYPE, STORAGE)        opens an enumeration held in STORAGE (k8u, k16u, k32u or k32s)
 *   ITEM(TYPE, NAME, VALUE)    one enumerator; enumerators are registered in list order, and two of
 *                              one enumeration may share a value
 *   SHARED(TYPE, NAME, VALUE)  an enumerator whose name and value an earlier enumeration already
 *                              declares: registered with this one too, declared once
 *   END(TYPE)                  closes the enumeration
 */
#define RO_ENUMERATIONS(ENUM, ITEM, SHARED, END)                                                                      \
    /* Sensor states */                                                                                               \
    ENUM(RoState, k32s)                                                                                               \
        ITEM(RoState, RO_STATE_ONLINE, 0)                                                                             \
        ITEM(RoState, RO_STATE_OFFLINE, 1)                                                                            \
        ITEM(RoState, RO_STATE_RESETTING, 2)                                                                          \
        ITEM(RoState, RO_STATE_INCOMPATIBLE, 4)                                                                       \
        ITEM(RoState, RO_STATE_INCONSISTENT, 5)                                                                       \
        ITEM(RoState, RO_STATE_UNRESPONSIVE, 6)                                                                       \
        ITEM(RoState, RO_STATE_CANCELLED, 7)                                                                          \
        ITEM(RoState, RO_STATE_INCOMPLETE, 8)                                                                         \
        ITEM(RoState, RO_STATE_BUSY, 9)                                                                               \
        ITEM(RoState, RO_STATE_READY, 10)                                                                             \
        ITEM(RoState, RO_STATE_RUNNING, 11)                                                                           \
        ITEM(RoState, RO_STATE_UPGRADING, 12)                                                                         \
    END(RoState)                                                                                                      \
                                                                                                                      \
    /* Sensors and systems, alignment results, decisions, data sources and data messages */                           \
    ENUM(RoDeviceState, k32s)                                                                                         \
        ITEM(RoDeviceState, RO_DEVICE_STATE_CONFLICT, -1)                                                             \
        ITEM(RoDeviceState, RO_DEVICE_STATE_READY, 0)                                                                 \
        ITEM(RoDeviceState, RO_DEVICE_STATE_RUNNING, 1)                                                               \
    END(RoDeviceState)                                                                                                \
    ENUM(RoUser, k32s)                                                                                                \
        ITEM(RoUser, RO_USER_NONE, 0)                                                                                 \
        ITEM(RoUser, RO_USER_ADMIN, 1)                                                                                \
        ITEM(RoUser, RO_USER_TECH, 2)                                                                                 \
    END(RoUser)                                                                                                       \
    ENUM(RoRole, k32s)                                                                                                \
        ITEM(RoRole, RO_ROLE_MAIN, 0)                                                                                 \
        ITEM(RoRole, RO_ROLE_BUDDY, 1)                                                                                \
    END(RoRole)                                                                                                       \
    ENUM(RoFamily, k32s)                                                                                              \
        ITEM(RoFamily, RO_FAMILY_A, 0)                                                                                \
        ITEM(RoFamily, RO_FAMILY_B, 1)                                                                                \
        ITEM(RoFamily, RO_FAMILY_C, 2)                                                                                \
    END(RoFamily)                                                                                                     \
    ENUM(RoSecurityLevel, k32u)                                                                                       \
        ITEM(RoSecurityLevel, RO_SECURITY_NONE, 0)                                                                    \
        ITEM(RoSecurityLevel, RO_SECURITY_BASIC, 1)                                                                   \
    END(RoSecurityLevel)                                                                                              \
    ENUM(RoBrandingType, k32s)                                                                                        \
        ITEM(RoBrandingType, RO_BRANDING_TYPE_NORVALE, 0)                                                             \
        ITEM(RoBrandingType, RO_BRANDING_TYPE_UNBRANDED, 1)                                                           \
        ITEM(RoBrandingType, RO_BRANDING_TYPE_CUSTOM, 2)                                                              \
    END(RoBrandingType)                                                                                               \
    ENUM(RoVoltageSetting, k16u)                                                                                      \
        ITEM(RoVoltageSetting, RO_VOLTAGE_48, 0)                                                                      \
        ITEM(RoVoltageSetting, RO_VOLTAGE_24, 1)                                                                      \
    END(RoVoltageSetting)                                                                                             \
    ENUM(RoInputSource, k32s)                                                                                         \
        ITEM(RoInputSource, RO_INPUT_SOURCE_LIVE, 0)                                                                  \
        ITEM(RoInputSource, RO_INPUT_SOURCE_RECORDING, 1)                                                             \
    END(RoInputSource)                                                                                                \
    ENUM(RoSeekDirection, k32s)                                                                                       \
        ITEM(RoSeekDirection, RO_SEEK_DIRECTION_FORWARD, 0)                                                           \
        ITEM(RoSeekDirection, RO_SEEK_DIRECTION_BACKWARD, 1)                                                          \
    END(RoSeekDirection)                                                                                              \
    ENUM(RoReplayExportSourceType, k32s)                                                                              \
        ITEM(RoReplayExportSourceType, RO_REPLAY_EXPORT_SOURCE_PRIMARY, 0)                                            \
        ITEM(RoReplayExportSourceType, RO_REPLAY_EXPORT_SOURCE_INTENSITY, 1)                                          \
    END(RoReplayExportSourceType)                                                                                     \
    ENUM(RoAcceleratorConnectionStatus, k32s)                                                                         \
        ITEM(RoAcceleratorConnectionStatus, RO_ACCELERATOR_CONNECTION_STATUS_CONNECTED, 0)                            \
        ITEM(RoAcceleratorConnectionStatus, RO_ACCELERATOR_CONNECTION_STATUS_DISCONNECTED, 1)                         \
        ITEM(RoAcceleratorConnectionStatus, RO_ACCELERATOR_CONNECTION_STATUS_ERROR, 2)                                \
    END(RoAcceleratorConnectionStatus)                                                                                \
    ENUM(RoDiscoveryOpMode, k8u)                                                                                      \
        ITEM(RoDiscoveryOpMode, RO_DISCOVERY_OP_MODE_NOT_AVAILABLE, 0)                                                \
        ITEM(RoDiscoveryOpMode, RO_DISCOVERY_OP_MODE_STANDALONE, 1)                                                   \
        ITEM(RoDiscoveryOpMode, RO_DISCOVERY_OP_MODE_VIRTUAL, 2)                                                      \
        ITEM(RoDiscoveryOpMode, RO_DISCOVERY_OP_MODE_ACCELERATOR, 3)                                                  \
    END(RoDiscoveryOpMode)                                                                                            \
    ENUM(RoSensorAccelState, k32s)                                                                                    \
        ITEM(RoSensorAccelState, RO_SENSOR_ACCEL_STATE_UNKNOWN, 0)                                                    \
        ITEM(RoSensorAccelState, RO_SENSOR_ACCEL_STATE_AVAILABLE, 1)                                                  \
        ITEM(RoSensorAccelState, RO_SENSOR_ACCEL_STATE_ACCELERATED, 2)                                                \
        ITEM(RoSensorAccelState, RO_SENSOR_ACCEL_STATE_ACCELERATED_BY_OTHER, 3)                                       \
        ITEM(RoSensorAccelState, RO_SENSOR_ACCEL_STATE_FW_MISMATCH, 4)                                                \
    END(RoSensorAccelState)                                                                                           \
    ENUM(RoDecision, k8u)                                                                                             \
        ITEM(RoDecision, RO_DECISION_FAIL, 0)                                                                         \
        ITEM(RoDecision, RO_DECISION_PASS, 1)                                                                         \
    END(RoDecision)                                                                                                   \
    ENUM(RoDecisionCode, k8u)                                                                                         \
        ITEM(RoDecisionCode, RO_DECISION_CODE_OK, 0)                                                                  \
        ITEM(RoDecisionCode, RO_DECISION_CODE_INVALID_VALUE, 1)                                                       \
        ITEM(RoDecisionCode, RO_DECISION_CODE_INVALID_ANCHOR, 2)                                                      \
    END(RoDecisionCode)                                                                                               \
    ENUM(RoDataSource, k32s)                                                                                          \
        ITEM(RoDataSource, RO_DATA_SOURCE_NONE, -1)                                                                   \
        ITEM(RoDataSource, RO_DATA_SOURCE_TOP, 0)                                                                     \
        ITEM(RoDataSource, RO_DATA_SOURCE_TOP_LEFT, 2)                                                                \
        ITEM(RoDataSource, RO_DATA_SOURCE_TOP_RIGHT, 3)                                                               \
        ITEM(RoDataSource, RO_DATA_SOURCE_TOP_BOTTOM, 4)                                                              \
    END(RoDataSource)                                                                                                 \
    ENUM(RoDataStep, k32s)                                                                                            \
        ITEM(RoDataStep, RO_DATA_STEP_NONE, -1)                                                                       \
        ITEM(RoDataStep, RO_DATA_STEP_VIDEO, 0)                                                                       \
        ITEM(RoDataStep, RO_DATA_STEP_RANGE, 1)                                                                       \
        ITEM(RoDataStep, RO_DATA_STEP_PROFILE, 2)                                                                     \
        ITEM(RoDataStep, RO_DATA_STEP_SURFACE, 3)                                                                     \
        ITEM(RoDataStep, RO_DATA_STEP_SECTION, 4)                                                                     \
    END(RoDataStep)                                                                                                   \
    ENUM(RoPixelType, k32s)                                                                                           \
        ITEM(RoPixelType, RO_PIXEL_TYPE_8U, 0)                                                                        \
        ITEM(RoPixelType, RO_PIXEL_TYPE_RGB, 1)                                                                       \
    END(RoPixelType)                                                                                                  \
    ENUM(RoEventType, k32s)                                                                                           \
        ITEM(RoEventType, RO_EVENT_TYPE_EXPOSURE_END, 1)                                                              \
    END(RoEventType)                                                                                                  \
    ENUM(RoDemosaicStyle, k32s)                                                                                       \
        ITEM(RoDemosaicStyle, RO_DEMOSAIC_STYLE_REDUCE, 0)                                                            \
        ITEM(RoDemosaicStyle, RO_DEMOSAIC_STYLE_BILINEAR, 1)                                                          \
        ITEM(RoDemosaicStyle, RO_DEMOSAIC_STYLE_GRADIENT, 2)                                                          \
    END(RoDemosaicStyle)                                                                                              \
    ENUM(RoBuddyState, k32s)                                                                                          \
        ITEM(RoBuddyState, RO_BUDDY_STATE_ERROR, 0)                                                                   \
        ITEM(RoBuddyState, RO_BUDDY_STATE_CONNECTING, 3)                                                              \
        ITEM(RoBuddyState, RO_BUDDY_STATE_CONNECTABLE, 2)                                                             \
        ITEM(RoBuddyState, RO_BUDDY_STATE_CONNECTED, 1)                                                               \
        ITEM(RoBuddyState, RO_BUDDY_STATE_ALREADY_BUDDIED, -100)                                                      \
        ITEM(RoBuddyState, RO_BUDDY_STATE_INVALID_STATE, -99)                                                         \
        ITEM(RoBuddyState, RO_BUDDY_STATE_VERSION_MISMATCH, -98)                                                      \
        ITEM(RoBuddyState, RO_BUDDY_STATE_MODEL_MISMATCH, -97)                                                        \
        ITEM(RoBuddyState, RO_BUDDY_STATE_UNREACHABLE_ADDRESS, -96)                                                   \
        ITEM(RoBuddyState, RO_BUDDY_STATE_DEVICE_MISSING, -95)                                                        \
        ITEM(RoBuddyState, RO_BUDDY_STATE_ERROR_CONNECTION, -94)                                                      \
        ITEM(RoBuddyState, RO_BUDDY_STATE_MAX_BUDDIES, -93)                                                           \
        ITEM(RoBuddyState, RO_BUDDY_STATE_STANDALONE_NOBUDDY, -92)                                                    \
        ITEM(RoBuddyState, RO_BUDDY_STATE_RESTRICTED_MISMATCH, -91)                                                   \
    END(RoBuddyState)                                                                                                 \
    ENUM(RoSensorAccelStatus, k32s)                                                                                   \
        ITEM(RoSensorAccelStatus, RO_SENSOR_ACCEL_STATUS_SUCCESS, 0)                                                  \
        ITEM(RoSensorAccelStatus, RO_SENSOR_ACCEL_STATUS_ACCELERATING, -1)                                            \
        ITEM(RoSensorAccelStatus, RO_SENSOR_ACCEL_STATUS_DECELERATING, -2)                                            \
        ITEM(RoSensorAccelStatus, RO_SENSOR_ACCEL_STATUS_MISSING, -3)                                                 \
        ITEM(RoSensorAccelStatus, RO_SENSOR_ACCEL_STATUS_STOPPED, -4)                                                 \
        ITEM(RoSensorAccelStatus, RO_SENSOR_ACCEL_STATUS_FAIL_TO_ACCEL, -5)                                           \
        ITEM(RoSensorAccelStatus, RO_SENSOR_ACCEL_STATUS_STOPPED_AVAILABLE, -6)                                       \
        ITEM(RoSensorAccelStatus, RO_SENSOR_ACCEL_STATUS_STOPPED_ACCELERATED_BY_OTHER, -7)                            \
        ITEM(RoSensorAccelStatus, RO_SENSOR_ACCEL_STATUS_STOPPED_FW_MISMATCH, -8)                                     \
    END(RoSensorAccelStatus)                                                                                          \
    ENUM(RoAlignmentStatus, k32s)                                                                                     \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_OK, 1)                                                            \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_GENERAL_FAILURE, 0)                                               \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_STATIONARY_NO_DATA, -1)                                           \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_MOVING_INSUFFICIENT_DATA, -2)                                     \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_INVALID_TARGET, -3)                                               \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_UNEXPECTED_TARGET_POSITION, -4)                                   \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_BAR_HOLE_NOT_FOUND, -5)                                           \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_MOVING_NO_ENCODER_CHANGE, -6)                                     \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_TOO_FEW_PROFILES, -7)                                             \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_ABORT, -988)                                                      \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_TIMEOUT, -993)                                                    \
        ITEM(RoAlignmentStatus, RO_ALIGNMENT_STATUS_INVALID_PARAMETER, -997)                                          \
    END(RoAlignmentStatus)                                                                                            \
    ENUM(RoDataMessageType, k32s)                                                                                     \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_UNKNOWN, -1)                                                     \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_STAMP, 0)                                                        \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_HEALTH, 1)                                                       \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_VIDEO, 2)                                                        \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_RANGE, 3)                                                        \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_RANGE_INTENSITY, 4)                                              \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_PROFILE, 5)                                                      \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY, 6)                                            \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE, 7)                                            \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_SURFACE, 8)                                                      \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD, 28)                                         \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY, 9)                                            \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_MEASUREMENT, 10)                                                 \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_ALIGNMENT, 11)                                                   \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_EXPOSURE_CAL, 12)                                                \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_EDGE_MATCH, 16)                                                  \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_BOUNDING_BOX_MATCH, 17)                                          \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_ELLIPSE_MATCH, 18)                                               \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_SECTION, 20)                                                     \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_SECTION_INTENSITY, 21)                                           \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_EVENT, 22)                                                       \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_TRACHEID, 23)                                                    \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_GENERIC, 29)                                                     \
        ITEM(RoDataMessageType, RO_DATA_MESSAGE_TYPE_MESH, 36)                                                        \
    END(RoDataMessageType)                                                                                            \
                                                                                                                      \
    /* Channels of a mesh message */                                                                                  \
    ENUM(RoMeshMsgChannelId, k32s)                                                                                    \
        ITEM(RoMeshMsgChannelId, RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX, 0)                                             \
        ITEM(RoMeshMsgChannelId, RO_MESH_MSG_CHANNEL_ID_SYSTEM_FACET, 1)                                              \
        ITEM(RoMeshMsgChannelId, RO_MESH_MSG_CHANNEL_ID_SYSTEM_FACET_NORMAL, 2)                                       \
        ITEM(RoMeshMsgChannelId, RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX_NORMAL, 3)                                      \
        ITEM(RoMeshMsgChannelId, RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX_TEXTURE, 4)                                     \
        ITEM(RoMeshMsgChannelId, RO_MESH_MSG_CHANNEL_ID_SYSTEM_VERTEX_CURVATURE, 5)                                   \
    END(RoMeshMsgChannelId)                                                                                           \
    ENUM(RoMeshMsgChannelType, k32u)                                                                                  \
        ITEM(RoMeshMsgChannelType, RO_MESH_MSG_CHANNEL_TYPE_INVALID, 0)                                               \
        ITEM(RoMeshMsgChannelType, RO_MESH_MSG_CHANNEL_TYPE_VERTEX, 1)                                                \
        ITEM(RoMeshMsgChannelType, RO_MESH_MSG_CHANNEL_TYPE_FACET, 2)                                                 \
        ITEM(RoMeshMsgChannelType, RO_MESH_MSG_CHANNEL_TYPE_FACET_NORMAL, 3)                                          \
        ITEM(RoMeshMsgChannelType, RO_MESH_MSG_CHANNEL_TYPE_VERTEX_NORMAL, 4)                                         \
        ITEM(RoMeshMsgChannelType, RO_MESH_MSG_CHANNEL_TYPE_VERTEX_TEXTURE, 5)                                        \
        ITEM(RoMeshMsgChannelType, RO_MESH_MSG_CHANNEL_TYPE_VERTEX_CURVATURE, 6)                                      \
    END(RoMeshMsgChannelType)                                                                                         \
    ENUM(RoMeshMsgChannelState, k32s)                                                                                 \
        ITEM(RoMeshMsgChannelState, RO_MESH_MSG_CHANNEL_STATE_ERROR, -1)                                              \
        ITEM(RoMeshMsgChannelState, RO_MESH_MSG_CHANNEL_STATE_UNALLOCATED, 0)                                         \
        ITEM(RoMeshMsgChannelState, RO_MESH_MSG_CHANNEL_STATE_ALLOCATED, 1)                                           \
        ITEM(RoMeshMsgChannelState, RO_MESH_MSG_CHANNEL_STATE_EMPTY, 2)                                               \
        ITEM(RoMeshMsgChannelState, RO_MESH_MSG_CHANNEL_STATE_PARTIAL, 3)                                             \
        ITEM(RoMeshMsgChannelState, RO_MESH_MSG_CHANNEL_STATE_FULL, 4)                                                \
    END(RoMeshMsgChannelState)                                                                                        \
                                                                                                                      \
    /* Scanning */                                                                                                    \
    ENUM(RoMode, k32s)                                                                                                \
        ITEM(RoMode, RO_MODE_UNKNOWN, -1)                                                                             \
        ITEM(RoMode, RO_MODE_VIDEO, 0)                                                                                \
        ITEM(RoMode, RO_MODE_RANGE, 1)                                                                                \
        ITEM(RoMode, RO_MODE_PROFILE, 2)                                                                              \
        ITEM(RoMode, RO_MODE_SURFACE, 3)                                                                              \
    END(RoMode)                                                                                                       \
    ENUM(RoOrientation, k32s)                                                                                         \
        ITEM(RoOrientation, RO_ORIENTATION_WIDE, 0)                                                                   \
        ITEM(RoOrientation, RO_ORIENTATION_OPPOSITE, 1)                                                               \
        ITEM(RoOrientation, RO_ORIENTATION_REVERSE, 2)                                                                \
    END(RoOrientation)                                                                                                \
    ENUM(RoExposureMode, k32s)                                                                                        \
        ITEM(RoExposureMode, RO_EXPOSURE_MODE_SINGLE, 0)                                                              \
        ITEM(RoExposureMode, RO_EXPOSURE_MODE_MULTIPLE, 1)                                                            \
        ITEM(RoExposureMode, RO_EXPOSURE_MODE_DYNAMIC, 2)                                                             \
    END(RoExposureMode)                                                                                               \
    ENUM(RoIntensitySource, k32s)                                                                                     \
        ITEM(RoIntensitySource, RO_INTENSITY_SOURCE_BOTH, 0)                                                          \
        ITEM(RoIntensitySource, RO_INTENSITY_SOURCE_FRONT, 1)                                                         \
        ITEM(RoIntensitySource, RO_INTENSITY_SOURCE_BACK, 2)                                                          \
    END(RoIntensitySource)                                                                                            \
    ENUM(RoIntensityMode, k32s)                                                                                       \
        ITEM(RoIntensityMode, RO_INTENSITY_MODE_AUTO, 0)                                                              \
        ITEM(RoIntensityMode, RO_INTENSITY_MODE_PRESERVE_ORIGINAL, 1)                                                 \
    END(RoIntensityMode)                                                                                              \
    ENUM(RoPatternSequenceType, k32s)                                                                                 \
        ITEM(RoPatternSequenceType, RO_PATTERN_SEQUENCE_TYPE_DEFAULT, 0)                                              \
        ITEM(RoPatternSequenceType, RO_PATTERN_SEQUENCE_TYPE_CUSTOM, 100)                                             \
    END(RoPatternSequenceType)                                                                                        \
    ENUM(RoPreFilterType, k32s)                                                                                       \
        ITEM(RoPreFilterType, RO_PREFILTER_TYPE_BOX, 0)                                                               \
        ITEM(RoPreFilterType, RO_PREFILTER_TYPE_GAUSSIAN, 1)                                                          \
        ITEM(RoPreFilterType, RO_PREFILTER_TYPE_CUSTOM, 2)                                                            \
    END(RoPreFilterType)                                                                                              \
    ENUM(RoPreFilterLengthOption, k32s)                                                                               \
        ITEM(RoPreFilterLengthOption, RO_PREFILTER_LENGTH_OPTION_3, 3)                                                \
        ITEM(RoPreFilterLengthOption, RO_PREFILTER_LENGTH_OPTION_5, 5)                                                \
        ITEM(RoPreFilterLengthOption, RO_PREFILTER_LENGTH_OPTION_7, 7)                                                \
        ITEM(RoPreFilterLengthOption, RO_PREFILTER_LENGTH_OPTION_9, 9)                                                \
        ITEM(RoPreFilterLengthOption, RO_PREFILTER_LENGTH_OPTION_11, 11)                                              \
        ITEM(RoPreFilterLengthOption, RO_PREFILTER_LENGTH_OPTION_13, 13)                                              \
    END(RoPreFilterLengthOption)                                                                                      \
    ENUM(RoSpacingIntervalType, k32s)                                                                                 \
        ITEM(RoSpacingIntervalType, RO_SPACING_INTERVAL_TYPE_MAX_RES, 0)                                              \
        ITEM(RoSpacingIntervalType, RO_SPACING_INTERVAL_TYPE_BALANCED, 1)                                             \
        ITEM(RoSpacingIntervalType, RO_SPACING_INTERVAL_TYPE_MAX_SPEED, 2)                                            \
    END(RoSpacingIntervalType)                                                                                        \
    ENUM(RoOcclusionReductionAlg, k32s)                                                                               \
        ITEM(RoOcclusionReductionAlg, RO_OCCLUSION_REDUCTION_NORMAL, 0)                                               \
        ITEM(RoOcclusionReductionAlg, RO_OCCLUSION_REDUCTION_HIGH_QUALITY, 1)                                         \
    END(RoOcclusionReductionAlg)                                                                                      \
                                                                                                                      \
    /* Triggering */                                                                                                  \
    ENUM(RoTrigger, k32s)                                                                                             \
        ITEM(RoTrigger, RO_TRIGGER_TIME, 0)                                                                           \
        ITEM(RoTrigger, RO_TRIGGER_ENCODER, 1)                                                                        \
        ITEM(RoTrigger, RO_TRIGGER_INPUT, 2)                                                                          \
        ITEM(RoTrigger, RO_TRIGGER_SOFTWARE, 3)                                                                       \
    END(RoTrigger)                                                                                                    \
    ENUM(RoTriggerSource, k32s)                                                                                       \
        ITEM(RoTriggerSource, RO_TRIGGER_SOURCE_TIME, 0)                                                              \
        ITEM(RoTriggerSource, RO_TRIGGER_SOURCE_ENCODER, 1)                                                           \
        ITEM(RoTriggerSource, RO_TRIGGER_SOURCE_INPUT, 2)                                                             \
        ITEM(RoTriggerSource, RO_TRIGGER_SOURCE_SOFTWARE, 3)                                                          \
    END(RoTriggerSource)                                                                                              \
    ENUM(RoTriggerUnits, k32s)                                                                                        \
        ITEM(RoTriggerUnits, RO_TRIGGER_UNIT_TIME, 0)                                                                 \
        ITEM(RoTriggerUnits, RO_TRIGGER_UNIT_ENCODER, 1)                                                              \
    END(RoTriggerUnits)                                                                                               \
    ENUM(RoEncoderTriggerMode, k32s)                                                                                  \
        ITEM(RoEncoderTriggerMode, RO_ENCODER_TRIGGER_MODE_TRACK_REVERSE, 0)                                          \
        ITEM(RoEncoderTriggerMode, RO_ENCODER_TRIGGER_MODE_IGNORE_REVERSE, 1)                                         \
        ITEM(RoEncoderTriggerMode, RO_ENCODER_TRIGGER_MODE_BIDIRECTIONAL, 2)                                          \
    END(RoEncoderTriggerMode)                                                                                         \
    ENUM(RoFrameRateMaxSource, k32s)                                                                                  \
        ITEM(RoFrameRateMaxSource, RO_FRAME_RATE_MAX_SOURCE_CAMERA, 0)                                                \
        ITEM(RoFrameRateMaxSource, RO_FRAME_RATE_MAX_SOURCE_PART_DETECTION, 1)                                        \
    END(RoFrameRateMaxSource)                                                                                         \
    ENUM(RoEncoderSpacingMinSource, k32s)                                                                             \
        ITEM(RoEncoderSpacingMinSource, RO_ENCODER_PERIOD_MAX_SOURCE_RESOLUTION, 0)                                   \
        ITEM(RoEncoderSpacingMinSource, RO_ENCODER_PERIOD_MAX_SOURCE_PART_DETECTION, 1)                               \
    END(RoEncoderSpacingMinSource)                                                                                    \
                                                                                                                      \
    /* Alignment */                                                                                                   \
    ENUM(RoAlignmentType, k32s)                                                                                       \
        ITEM(RoAlignmentType, RO_ALIGNMENT_TYPE_STATIONARY, 0)                                                        \
        ITEM(RoAlignmentType, RO_ALIGNMENT_TYPE_MOVING, 1)                                                            \
    END(RoAlignmentType)                                                                                              \
    ENUM(RoAlignmentTarget, k32s)                                                                                     \
        ITEM(RoAlignmentTarget, RO_ALIGNMENT_TARGET_NONE, 0)                                                          \
        ITEM(RoAlignmentTarget, RO_ALIGNMENT_TARGET_BAR, 2)                                                           \
        ITEM(RoAlignmentTarget, RO_ALIGNMENT_TARGET_DISK, 1)                                                          \
        ITEM(RoAlignmentTarget, RO_ALIGNMENT_TARGET_PLATE, 3)                                                         \
        ITEM(RoAlignmentTarget, RO_ALIGNMENT_TARGET_POLYGON, 5)                                                       \
    END(RoAlignmentTarget)                                                                                            \
    ENUM(RoAlignmentDegreesOfFreedom, k32s)                                                                           \
        ITEM(RoAlignmentDegreesOfFreedom, RO_ALIGNMENT_DOF_NONE, 0)                                                   \
        ITEM(RoAlignmentDegreesOfFreedom, RO_ALIGNMENT_3DOF_XZ_Y, 42)                                                 \
        ITEM(RoAlignmentDegreesOfFreedom, RO_ALIGNMENT_4DOF_XYZ_Y, 58)                                                \
        ITEM(RoAlignmentDegreesOfFreedom, RO_ALIGNMENT_5DOF_XYZ_YZ, 59)                                               \
        ITEM(RoAlignmentDegreesOfFreedom, RO_ALIGNMENT_6DOF_XYZ_XYZ, 63)                                              \
    END(RoAlignmentDegreesOfFreedom)                                                                                  \
    ENUM(RoAlignmentRef, k32s)                                                                                        \
        ITEM(RoAlignmentRef, RO_ALIGNMENT_REF_FIXED, 0)                                                               \
        ITEM(RoAlignmentRef, RO_ALIGNMENT_REF_DYNAMIC, 1)                                                             \
    END(RoAlignmentRef)                                                                                               \
    ENUM(RoAlignmentState, k32s)                                                                                      \
        ITEM(RoAlignmentState, RO_ALIGNMENT_STATE_NOT_ALIGNED, 0)                                                     \
        ITEM(RoAlignmentState, RO_ALIGNMENT_STATE_ALIGNED, 1)                                                         \
    END(RoAlignmentState)                                                                                             \
                                                                                                                      \
    /* Profile and surface generation */                                                                              \
    ENUM(RoProfileGenerationType, k32s)                                                                               \
        ITEM(RoProfileGenerationType, RO_PROFILE_GENERATION_TYPE_CONTINUOUS, 0)                                       \
        ITEM(RoProfileGenerationType, RO_PROFILE_GENERATION_TYPE_FIXED_LENGTH, 1)                                     \
        ITEM(RoProfileGenerationType, RO_PROFILE_GENERATION_TYPE_VARIABLE_LENGTH, 2)                                  \
        ITEM(RoProfileGenerationType, RO_PROFILE_GENERATION_TYPE_ROTATIONAL, 3)                                       \
    END(RoProfileGenerationType)                                                                                      \
    ENUM(RoProfileGenerationStartTrigger, k32s)                                                                       \
        ITEM(RoProfileGenerationStartTrigger, RO_PROFILE_GENERATION_START_TRIGGER_SEQUENTIAL, 0)                      \
        ITEM(RoProfileGenerationStartTrigger, RO_PROFILE_GENERATION_START_TRIGGER_DIGITAL, 1)                         \
    END(RoProfileGenerationStartTrigger)                                                                              \
    ENUM(RoSurfaceGenerationType, k32s)                                                                               \
        ITEM(RoSurfaceGenerationType, RO_SURFACE_GENERATION_TYPE_CONTINUOUS, 0)                                       \
        ITEM(RoSurfaceGenerationType, RO_SURFACE_GENERATION_TYPE_FIXED_LENGTH, 1)                                     \
        ITEM(RoSurfaceGenerationType, RO_SURFACE_GENERATION_TYPE_VARIABLE_LENGTH, 2)                                  \
        ITEM(RoSurfaceGenerationType, RO_SURFACE_GENERATION_TYPE_ROTATIONAL, 3)                                       \
    END(RoSurfaceGenerationType)                                                                                      \
    ENUM(RoSurfaceGenerationStartTrigger, k32s)                                                                       \
        ITEM(RoSurfaceGenerationStartTrigger, RO_SURFACE_GENERATION_START_TRIGGER_SEQUENTIAL, 0)                      \
        ITEM(RoSurfaceGenerationStartTrigger, RO_SURFACE_GENERATION_START_TRIGGER_DIGITAL, 1)                         \
        ITEM(RoSurfaceGenerationStartTrigger, RO_SURFACE_GENERATION_START_TRIGGER_SOFTWARE, 2)                        \
    END(RoSurfaceGenerationStartTrigger)                                                                              \
                                                                                                                      \
    /* Part detection and part matching */                                                                            \
    ENUM(RoPartFrameOfReference, k32s)                                                                                \
        ITEM(RoPartFrameOfReference, RO_PART_FRAME_OF_REFERENCE_TYPE_SENSOR, 0)                                       \
        ITEM(RoPartFrameOfReference, RO_PART_FRAME_OF_REFERENCE_TYPE_SCAN, 0)                                         \
        ITEM(RoPartFrameOfReference, RO_PART_FRAME_OF_REFERENCE_TYPE_PART, 1)                                         \
    END(RoPartFrameOfReference)                                                                                       \
    ENUM(RoPartHeightThresholdDirection, k32s)                                                                        \
        ITEM(RoPartHeightThresholdDirection, RO_PART_HEIGHT_THRESHOLD_DIRECTION_ABOVE, 0)                             \
        ITEM(RoPartHeightThresholdDirection, RO_PART_HEIGHT_THRESHOLD_DIRECTION_BELOW, 1)                             \
    END(RoPartHeightThresholdDirection)                                                                               \
    ENUM(RoPartMatchAlgorithm, k32s)                                                                                  \
        ITEM(RoPartMatchAlgorithm, RO_PART_MATCH_ALGORITHM_EDGE, 0)                                                   \
        ITEM(RoPartMatchAlgorithm, RO_PART_MATCH_ALGORITHM_BOUNDING_BOX, 1)                                           \
        ITEM(RoPartMatchAlgorithm, RO_PART_MATCH_ALGORITHM_ELLIPSE, 2)                                                \
    END(RoPartMatchAlgorithm)                                                                                         \
    ENUM(RoBoxAsymmetryType, k32s)                                                                                    \
        ITEM(RoBoxAsymmetryType, RO_BOX_ASYMMETRY_TYPE_NONE, 0)                                                       \
        ITEM(RoBoxAsymmetryType, RO_BOX_ASYMMETRY_TYPE_ALONG_LENGTH_AXIS, 1)                                          \
        ITEM(RoBoxAsymmetryType, RO_BOX_ASYMMETRY_TYPE_ALONG_WIDTH_AXIS, 2)                                           \
    END(RoBoxAsymmetryType)                                                                                           \
    ENUM(RoEllipseAsymmetryType, k32s)                                                                                \
        ITEM(RoEllipseAsymmetryType, RO_ELLIPSE_ASYMMETRY_TYPE_NONE, 0)                                               \
        ITEM(RoEllipseAsymmetryType, RO_ELLIPSE_ASYMMETRY_TYPE_ALONG_MAJOR_AXIS, 1)                                   \
        ITEM(RoEllipseAsymmetryType, RO_ELLIPSE_ASYMMETRY_TYPE_ALONG_MINOR_AXIS, 2)                                   \
    END(RoEllipseAsymmetryType)                                                                                       \
    ENUM(RoImageType, k32s)                                                                                           \
        ITEM(RoImageType, RO_IMAGE_TYPE_HEIGHTMAP, 0)                                                                 \
        ITEM(RoImageType, RO_IMAGE_TYPE_INTENSITY, 1)                                                                 \
    END(RoImageType)                                                                                                  \
                                                                                                                      \
    /* Advanced and material settings */                                                                              \
    ENUM(RoAdvancedType, k32s)                                                                                        \
        ITEM(RoAdvancedType, RO_ADVANCED_TYPE_CUSTOM, 0)                                                              \
        ITEM(RoAdvancedType, RO_ADVANCED_TYPE_DIFFUSE, 1)                                                             \
        ITEM(RoAdvancedType, RO_ADVANCED_TYPE_REFLECTIVE, 3)                                                          \
    END(RoAdvancedType)                                                                                               \
    ENUM(RoMaterialType, k32s)                                                                                        \
        ITEM(RoMaterialType, RO_MATERIAL_TYPE_CUSTOM, 0)                                                              \
        ITEM(RoMaterialType, RO_MATERIAL_TYPE_DIFFUSE, 1)                                                             \
    END(RoMaterialType)                                                                                               \
    ENUM(RoSpotSelectionType, k32s)                                                                                   \
        ITEM(RoSpotSelectionType, RO_SPOT_SELECTION_TYPE_BEST, 0)                                                     \
        ITEM(RoSpotSelectionType, RO_SPOT_SELECTION_TYPE_TOP, 1)                                                      \
        ITEM(RoSpotSelectionType, RO_SPOT_SELECTION_TYPE_BOTTOM, 2)                                                   \
        ITEM(RoSpotSelectionType, RO_SPOT_SELECTION_TYPE_NONE, 3)                                                     \
    END(RoSpotSelectionType)                                                                                          \
    ENUM(RoTranslucentThreadingMode, k32s)                                                                            \
        ITEM(RoTranslucentThreadingMode, RO_TRANSLUCENT_THREADING_MODE_NONE, 0)                                       \
        ITEM(RoTranslucentThreadingMode, RO_TRANSLUCENT_THREADING_MODE_BATCHING, 1)                                   \
    END(RoTranslucentThreadingMode)                                                                                   \
    ENUM(RoGammaType, k32s)                                                                                           \
        ITEM(RoGammaType, RO_GAMMA_TYPE_NONE, 0)                                                                      \
        ITEM(RoGammaType, RO_GAMMA_TYPE_LOW, 1)                                                                       \
        ITEM(RoGammaType, RO_GAMMA_TYPE_MEDIUM, 2)                                                                    \
        ITEM(RoGammaType, RO_GAMMA_TYPE_HIGH, 3)                                                                      \
    END(RoGammaType)                                                                                                  \
    ENUM(RoSurfaceEncoding, k32s)                                                                                     \
        ITEM(RoSurfaceEncoding, RO_SURFACE_ENCODING_STANDARD, 0)                                                      \
        ITEM(RoSurfaceEncoding, RO_SURFACE_ENCODING_INTERREFLECTION, 1)                                               \
    END(RoSurfaceEncoding)                                                                                            \
    ENUM(RoSurfacePhaseFilter, k32s)                                                                                  \
        ITEM(RoSurfacePhaseFilter, RO_SURFACE_PHASE_FILTER_NONE, 0)                                                   \
        ITEM(RoSurfacePhaseFilter, RO_SURFACE_PHASE_FILTER_REFLECTIVE, 1)                                             \
        ITEM(RoSurfacePhaseFilter, RO_SURFACE_PHASE_FILTER_TRANSLUCENT, 2)                                            \
    END(RoSurfacePhaseFilter)                                                                                         \
                                                                                                                      \
    /* Recording filter conditions */                                                                                 \
    ENUM(RoReplayCombineType, k32s)                                                                                   \
        ITEM(RoReplayCombineType, RO_REPLAY_COMBINE_TYPE_ANY, 0)                                                      \
        ITEM(RoReplayCombineType, RO_REPLAY_COMBINE_TYPE_ALL, 1)                                                      \
    END(RoReplayCombineType)                                                                                          \
    ENUM(RoReplayConditionType, k32s)                                                                                 \
        ITEM(RoReplayConditionType, RO_REPLAY_CONDITION_TYPE_ANY_MEASUREMENT, 0)                                      \
        ITEM(RoReplayConditionType, RO_REPLAY_CONDITION_TYPE_ANY_DATA, 1)                                             \
        ITEM(RoReplayConditionType, RO_REPLAY_CONDITION_TYPE_MEASUREMENT, 2)                                          \
    END(RoReplayConditionType)                                                                                        \
    ENUM(RoReplayMeasurementResult, k32s)                                                                             \
        ITEM(RoReplayMeasurementResult, RO_REPLAY_MEASUREMENT_RESULT_PASS, 0)                                         \
        ITEM(RoReplayMeasurementResult, RO_REPLAY_MEASUREMENT_RESULT_FAIL, 1)                                         \
        ITEM(RoReplayMeasurementResult, RO_REPLAY_MEASUREMENT_RESULT_VALID, 2)                                        \
        ITEM(RoReplayMeasurementResult, RO_REPLAY_MEASUREMENT_RESULT_INVALID, 3)                                      \
        ITEM(RoReplayMeasurementResult, RO_REPLAY_MEASUREMENT_RESULT_FAIL_OR_INVALID, 4)                              \
    END(RoReplayMeasurementResult)                                                                                    \
    ENUM(RoReplayRangeCountCase, k32s)                                                                                \
        ITEM(RoReplayRangeCountCase, RO_REPLAY_RANGE_COUNT_CASE_AT_ABOVE, 0)                                          \
        ITEM(RoReplayRangeCountCase, RO_REPLAY_RANGE_COUNT_CASE_BELOW, 1)                                             \
    END(RoReplayRangeCountCase)                                                                                       \
                                                                                                                      \
    /* Outputs */                                                                                                     \
    ENUM(RoOutputSource, k32s)                                                                                        \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_NONE, 0)                                                                \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_VIDEO, 1)                                                               \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_RANGE, 2)                                                               \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_PROFILE, 3)                                                             \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_SURFACE, 4)                                                             \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_SECTION, 9)                                                             \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_RANGE_INTENSITY, 5)                                                     \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_PROFILE_INTENSITY, 6)                                                   \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_SURFACE_INTENSITY, 7)                                                   \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_SECTION_INTENSITY, 10)                                                  \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_MEASUREMENT, 8)                                                         \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_TRACHEID, 11)                                                           \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_EVENT, 12)                                                              \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_FEATURE, 13)                                                            \
        ITEM(RoOutputSource, RO_OUTPUT_SOURCE_TOOLDATA, 14)                                                           \
    END(RoOutputSource)                                                                                               \
    ENUM(RoOutputDelayDomain, k32s)                                                                                   \
        ITEM(RoOutputDelayDomain, RO_OUTPUT_DELAY_DOMAIN_TIME, 0)                                                     \
        ITEM(RoOutputDelayDomain, RO_OUTPUT_DELAY_DOMAIN_ENCODER, 1)                                                  \
    END(RoOutputDelayDomain)                                                                                          \
    ENUM(RoDigitalPass, k32s)                                                                                         \
        ITEM(RoDigitalPass, RO_DIGITAL_PASS_TRUE, 0)                                                                  \
        ITEM(RoDigitalPass, RO_DIGITAL_PASS_FALSE, 1)                                                                 \
        ITEM(RoDigitalPass, RO_DIGITAL_PASS_ALWAYS, 2)                                                                \
    END(RoDigitalPass)                                                                                                \
    ENUM(RoDigitalSignal, k32s)                                                                                       \
        ITEM(RoDigitalSignal, RO_DIGITAL_SIGNAL_PULSED, 0)                                                            \
        ITEM(RoDigitalSignal, RO_DIGITAL_SIGNAL_CONTINUOUS, 1)                                                        \
    END(RoDigitalSignal)                                                                                              \
    ENUM(RoDigitalEvent, k32s)                                                                                        \
        ITEM(RoDigitalEvent, RO_DIGITAL_EVENT_MEASUREMENT, 1)                                                         \
        ITEM(RoDigitalEvent, RO_DIGITAL_EVENT_SOFTWARE, 2)                                                            \
    END(RoDigitalEvent)                                                                                               \
    ENUM(RoAnalogEvent, k32s)                                                                                         \
        ITEM(RoAnalogEvent, RO_ANALOG_EVENT_MEASURMENT, 1)                                                            \
        ITEM(RoAnalogEvent, RO_ANALOG_EVENT_SOFTWARE, 2)                                                              \
    END(RoAnalogEvent)                                                                                                \
    ENUM(RoAnalogTrigger, k32s)                                                                                       \
        ITEM(RoAnalogTrigger, RO_ANALOG_TRIGGER_MEASUREMENT, 0)                                                       \
        ITEM(RoAnalogTrigger, RO_ANALOG_TRIGGER_SOFTWARE, 1)                                                          \
    END(RoAnalogTrigger)                                                                                              \
    ENUM(RoEthernetProtocol, k32s)                                                                                    \
        ITEM(RoEthernetProtocol, RO_ETHERNET_PROTOCOL_SENTREL, 0)                                                     \
        ITEM(RoEthernetProtocol, RO_ETHERNET_PROTOCOL_MODBUS, 1)                                                      \
        ITEM(RoEthernetProtocol, RO_ETHERNET_PROTOCOL_ETHERNET_IP, 2)                                                 \
        ITEM(RoEthernetProtocol, RO_ETHERNET_PROTOCOL_ASCII, 3)                                                       \
        ITEM(RoEthernetProtocol, RO_ETHERNET_PROTOCOL_PROFINET, 4)                                                    \
        ITEM(RoEthernetProtocol, RO_ETHERNET_PROTOCOL_PTP, 5)                                                         \
    END(RoEthernetProtocol)                                                                                           \
    ENUM(RoImplicitTriggerOverride, k32s)                                                                             \
        ITEM(RoImplicitTriggerOverride, RO_IMPLICIT_TRIGGER_OVERRIDE_OFF, 0)                                          \
        ITEM(RoImplicitTriggerOverride, RO_IMPLICIT_TRIGGER_OVERRIDE_CYCLIC, 1)                                       \
        ITEM(RoImplicitTriggerOverride, RO_IMPLICIT_TRIGGER_OVERRIDE_CHANGE_OF_STATE, 2)                              \
    END(RoImplicitTriggerOverride)                                                                                    \
    ENUM(RoEndianType, k32s)                                                                                          \
        ITEM(RoEndianType, RO_ENDIAN_TYPE_BIG, 0)                                                                     \
        ITEM(RoEndianType, RO_ENDIAN_TYPE_LITTLE, 1)                                                                  \
    END(RoEndianType)                                                                                                 \
    ENUM(RoAsciiOperation, k32s)                                                                                      \
        ITEM(RoAsciiOperation, RO_ASCII_OPERATION_ASYNCHRONOUS, 0)                                                    \
        ITEM(RoAsciiOperation, RO_ASCII_OPERATION_POLLING, 1)                                                         \
    END(RoAsciiOperation)                                                                                             \
    ENUM(RoAsciiStandardFormatMode, k32s)                                                                             \
        ITEM(RoAsciiStandardFormatMode, RS_ASCII_FORMAT_MODE_MEAS, 0)                                                 \
        ITEM(RoAsciiStandardFormatMode, RS_ASCII_FORMAT_MODE_ENCODER_AND_FRAME, 1)                                    \
    END(RoAsciiStandardFormatMode)                                                                                    \
    ENUM(RoSerialProtocol, k32s)                                                                                      \
        ITEM(RoSerialProtocol, RO_SERIAL_PROTOCOL_SENTREL, 0)                                                         \
        ITEM(RoSerialProtocol, RO_SERIAL_PROTOCOL_SELCOM, 1)                                                          \
    END(RoSerialProtocol)                                                                                             \
    ENUM(RoSelcomFormat, k32s)                                                                                        \
        ITEM(RoSelcomFormat, RO_SELCOM_FORMAT_SLS, 0)                                                                 \
        ITEM(RoSelcomFormat, RO_SELCOM_FORMAT_12BIT_ST, 1)                                                            \
        ITEM(RoSelcomFormat, RO_SELCOM_FORMAT_14BIT, 2)                                                               \
        ITEM(RoSelcomFormat, RO_SELCOM_FORMAT_14BIT_ST, 3)                                                            \
    END(RoSelcomFormat)                                                                                               \
                                                                                                                      \
    /* Tools, features and the extensible tool */                                                                     \
    ENUM(RoToolType, k32s)                                                                                            \
        ITEM(RoToolType, RO_TOOL_UNKNOWN, -1)                                                                         \
        ITEM(RoToolType, RO_TOOL_RANGE_POSITION, 0)                                                                   \
        ITEM(RoToolType, RO_TOOL_RANGE_THICKNESS, 1)                                                                  \
        ITEM(RoToolType, RO_TOOL_PROFILE_AREA, 2)                                                                     \
        ITEM(RoToolType, RO_TOOL_PROFILE_BOUNDING_BOX, 21)                                                            \
        ITEM(RoToolType, RO_TOOL_PROFILE_BRIDGE_VALUE, 24)                                                            \
        ITEM(RoToolType, RO_TOOL_PROFILE_CIRCLE, 3)                                                                   \
        ITEM(RoToolType, RO_TOOL_PROFILE_DIMENSION, 4)                                                                \
        ITEM(RoToolType, RO_TOOL_PROFILE_GROOVE, 5)                                                                   \
        ITEM(RoToolType, RO_TOOL_PROFILE_INTERSECT, 6)                                                                \
        ITEM(RoToolType, RO_TOOL_PROFILE_LINE, 7)                                                                     \
        ITEM(RoToolType, RO_TOOL_PROFILE_PANEL, 8)                                                                    \
        ITEM(RoToolType, RO_TOOL_PROFILE_POSITION, 9)                                                                 \
        ITEM(RoToolType, RO_TOOL_PROFILE_STRIP, 10)                                                                   \
        ITEM(RoToolType, RO_TOOL_PROFILE_X_LINE, 23)                                                                  \
        ITEM(RoToolType, RO_TOOL_SURFACE_BOUNDING_BOX, 11)                                                            \
        ITEM(RoToolType, RO_TOOL_SURFACE_COUNTERSUNK_HOLE, 20)                                                        \
        ITEM(RoToolType, RO_TOOL_SURFACE_DIMENSION, 25)                                                               \
        ITEM(RoToolType, RO_TOOL_SURFACE_ELLIPSE, 12)                                                                 \
        ITEM(RoToolType, RO_TOOL_SURFACE_HOLE, 13)                                                                    \
        ITEM(RoToolType, RO_TOOL_SURFACE_OPENING, 14)                                                                 \
        ITEM(RoToolType, RO_TOOL_SURFACE_PLANE, 15)                                                                   \
        ITEM(RoToolType, RO_TOOL_SURFACE_POSITION, 16)                                                                \
        ITEM(RoToolType, RO_TOOL_SURFACE_RIVET, 22)                                                                   \
        ITEM(RoToolType, RO_TOOL_SURFACE_STUD, 17)                                                                    \
        ITEM(RoToolType, RO_TOOL_SURFACE_VOLUME, 18)                                                                  \
        ITEM(RoToolType, RO_TOOL_SCRIPT, 19)                                                                          \
        ITEM(RoToolType, RO_TOOL_EXTENSIBLE, 1000)                                                                    \
    END(RoToolType)                                                                                                   \
    ENUM(RoDataType, k32s)                                                                                            \
        ITEM(RoDataType, RO_DATA_TYPE_NONE, 1)                                                                        \
        ITEM(RoDataType, RO_DATA_TYPE_RANGE, 2)                                                                       \
        ITEM(RoDataType, RO_DATA_TYPE_UNIFORM_PROFILE, 3)                                                             \
        ITEM(RoDataType, RO_DATA_TYPE_PROFILE_POINT_CLOUD, 4)                                                         \
        ITEM(RoDataType, RO_DATA_TYPE_UNIFORM_SURFACE, 5)                                                             \
        ITEM(RoDataType, RO_DATA_TYPE_SURFACE_POINT_CLOUD, 6)                                                         \
        ITEM(RoDataType, RO_DATA_TYPE_UNMERGED_PROFILE_POINT_CLOUD, 7)                                                \
        ITEM(RoDataType, RO_DATA_TYPE_VIDEO, 8)                                                                       \
        ITEM(RoDataType, RO_DATA_TYPE_TRACHEID, 9)                                                                    \
        ITEM(RoDataType, RO_DATA_TYPE_MESH, 11)                                                                       \
        ITEM(RoDataType, RO_DATA_TYPE_FEATURES_ONLY, 512)                                                             \
        ITEM(RoDataType, RO_DATA_TYPE_GENERIC_BASE, -2147483648)                                                      \
        ITEM(RoDataType, RO_DATA_TYPE_GENERIC_END, -1)                                                                \
        ITEM(RoDataType, RO_DATA_TYPE_RAW_PROFILE, 4)                                                                 \
        ITEM(RoDataType, RO_DATA_TYPE_RAW_SURFACE, 6)                                                                 \
        ITEM(RoDataType, RO_DATA_TYPE_UNMERGED_RAW_PROFILE, 7)                                                        \
    END(RoDataType)                                                                                                   \
    ENUM(RoFeatureType, k32s)                                                                                         \
        ITEM(RoFeatureType, RO_FEATURE_UNKNOWN, -1)                                                                   \
        ITEM(RoFeatureType, RO_FEATURE_EXTENSIBLE, 0)                                                                 \
    END(RoFeatureType)                                                                                                \
    ENUM(RoFeatureDataType, k32s)                                                                                     \
        SHARED(RoFeatureDataType, RO_FEATURE_UNKNOWN, -1)                                                             \
        ITEM(RoFeatureDataType, RO_FEATURE_DATA_POINT, 0)                                                             \
        ITEM(RoFeatureDataType, RO_FEATURE_DATA_LINE, 1)                                                              \
        ITEM(RoFeatureDataType, RO_FEATURE_DATA_CIRCLE, 2)                                                            \
        ITEM(RoFeatureDataType, RO_FEATURE_DATA_PLANE, 3)                                                             \
    END(RoFeatureDataType)                                                                                            \
    ENUM(RoExtParamType, k32s)                                                                                        \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_UNKNOWN, -1)                                                           \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_INT, 0)                                                                \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_FLOAT, 1)                                                              \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_BOOL, 2)                                                               \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_STRING, 3)                                                             \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_PROFILE_REGION, 4)                                                     \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_SURFACE_REGION_3D, 5)                                                  \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_SURFACE_REGION_2D, 6)                                                  \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_GEOMETRIC_FEATURE, 7)                                                  \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_MEASUREMENT, 8)                                                        \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_DATA_INPUT, 9)                                                         \
        ITEM(RoExtParamType, RO_EXT_PARAM_TYPE_POINT_SET_REGION, 10)                                                  \
    END(RoExtParamType)                                                                                               \
    ENUM(RoExtMeasurementType, k32s)                                                                                  \
        ITEM(RoExtMeasurementType, RO_EXT_MEASUREMENT_TYPE_GENERIC, 0)                                                \
        ITEM(RoExtMeasurementType, RO_EXT_MEASUREMENT_TYPE_X, 1)                                                      \
        ITEM(RoExtMeasurementType, RO_EXT_MEASUREMENT_TYPE_Y, 2)                                                      \
        ITEM(RoExtMeasurementType, RO_EXT_MEASUREMENT_TYPE_Z, 3)                                                      \
        ITEM(RoExtMeasurementType, RO_EXT_MEASUREMENT_TYPE_X_ANGLE, 4)                                                \
        ITEM(RoExtMeasurementType, RO_EXT_MEASUREMENT_TYPE_Y_ANGLE, 5)                                                \
        ITEM(RoExtMeasurementType, RO_EXT_MEASUREMENT_TYPE_Z_ANGLE, 6)                                                \
    END(RoExtMeasurementType)                                                                                         \
                                                                                                                      \
    /* Profile tool settings */                                                                                       \
    ENUM(RoProfileFeatureType, k32s)                                                                                  \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_MAX_Z, 0)                                                  \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_MIN_Z, 1)                                                  \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_MAX_X, 2)                                                  \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_MIN_X, 3)                                                  \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_CORNER, 4)                                                 \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_AVERAGE, 5)                                                \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_RISING_EDGE, 6)                                            \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_FALLING_EDGE, 7)                                           \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_ANY_EDGE, 8)                                               \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_TOP_CORNER, 9)                                             \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_BOTTOM_CORNER, 10)                                         \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_LEFT_CORNER, 11)                                           \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_RIGHT_CORNER, 12)                                          \
        ITEM(RoProfileFeatureType, RO_PROFILE_FEATURE_TYPE_MEDIAN, 13)                                                \
    END(RoProfileFeatureType)                                                                                         \
    ENUM(RoProfileGapAxis, k32s)                                                                                      \
        ITEM(RoProfileGapAxis, RO_PROFILE_GAP_AXIS_EDGE, 0)                                                           \
        ITEM(RoProfileGapAxis, RO_PROFILE_GAP_AXIS_SURFACE, 1)                                                        \
        ITEM(RoProfileGapAxis, RO_PROFILE_GAP_AXIS_DISTANCE, 2)                                                       \
    END(RoProfileGapAxis)                                                                                             \
    ENUM(RoProfileEdgeType, k32s)                                                                                     \
        ITEM(RoProfileEdgeType, RO_PROFILE_EDGE_TYPE_TANGENT, 0)                                                      \
        ITEM(RoProfileEdgeType, RO_PROFILE_EDGE_TYPE_CORNER, 1)                                                       \
    END(RoProfileEdgeType)                                                                                            \
    ENUM(RoProfileGrooveShape, k32s)                                                                                  \
        ITEM(RoProfileGrooveShape, RO_PROFILE_GROOVE_SHAPE_U, 0)                                                      \
        ITEM(RoProfileGrooveShape, RO_PROFILE_GROOVE_SHAPE_V, 1)                                                      \
        ITEM(RoProfileGrooveShape, RO_PROFILE_GROOVE_SHAPE_OPEN, 2)                                                   \
    END(RoProfileGrooveShape)                                                                                         \
    ENUM(RoProfileGrooveSelectType, k32s)                                                                             \
        ITEM(RoProfileGrooveSelectType, RO_PROFILE_GROOVE_SELECT_TYPE_MAX_DEPTH, 0)                                   \
        ITEM(RoProfileGrooveSelectType, RO_PROFILE_GROOVE_SELECT_TYPE_LEFT_INDEX, 1)                                  \
        ITEM(RoProfileGrooveSelectType, RO_PROFILE_GROOVE_SELECT_TYPE_RIGHT_INDEX, 2)                                 \
    END(RoProfileGrooveSelectType)                                                                                    \
    ENUM(RoProfileGrooveLocation, k32s)                                                                               \
        ITEM(RoProfileGrooveLocation, RO_PROFILE_GROOVE_LOCATION_BOTTOM, 0)                                           \
        ITEM(RoProfileGrooveLocation, RO_PROFILE_GROOVE_LOCATION_LEFT, 1)                                             \
        ITEM(RoProfileGrooveLocation, RO_PROFILE_GROOVE_LOCATION_RIGHT, 2)                                            \
    END(RoProfileGrooveLocation)                                                                                      \
    ENUM(RoProfileStripSelectType, k32s)                                                                              \
        ITEM(RoProfileStripSelectType, RO_PROFILE_STRIP_SELECT_TYPE_BEST, 0)                                          \
        ITEM(RoProfileStripSelectType, RO_PROFILE_STRIP_SELECT_TYPE_LEFT_INDEX, 1)                                    \
        ITEM(RoProfileStripSelectType, RO_PROFILE_STRIP_SELECT_TYPE_RIGHT_INDEX, 2)                                   \
    END(RoProfileStripSelectType)                                                                                     \
    ENUM(RoProfileStripLocation, k32s)                                                                                \
        ITEM(RoProfileStripLocation, RO_PROFILE_STRIP_LOCATION_LEFT, 0)                                               \
        ITEM(RoProfileStripLocation, RO_PROFILE_STRIP_LOCATION_RIGHT, 1)                                              \
        ITEM(RoProfileStripLocation, RO_PROFILE_STRIP_LOCATION_BOTTOM, 2)                                             \
    END(RoProfileStripLocation)                                                                                       \
    ENUM(RoProfileStripBaseType, k32s)                                                                                \
        ITEM(RoProfileStripBaseType, RO_PROFILE_STRIP_BASE_TYPE_NONE, 0)                                              \
        ITEM(RoProfileStripBaseType, RO_PROFILE_STRIP_BASE_TYPE_FLAT, 1)                                              \
    END(RoProfileStripBaseType)                                                                                       \
    ENUM(RoProfileStripEdgeType, k32s)                                                                                \
        ITEM(RoProfileStripEdgeType, RO_PROFILE_STRIP_EDGE_TYPE_RISING, 1)                                            \
        ITEM(RoProfileStripEdgeType, RO_PROFILE_STRIP_EDGE_TYPE_FALLING, 2)                                           \
        ITEM(RoProfileStripEdgeType, RO_PROFILE_STRIP_EDGE_TYPE_DATA_END, 4)                                          \
        ITEM(RoProfileStripEdgeType, RO_PROFILE_STRIP_EDGE_TYPE_VOID, 8)                                              \
    END(RoProfileStripEdgeType)                                                                                       \
    ENUM(RoProfileBaseline, k32s)                                                                                     \
        ITEM(RoProfileBaseline, RO_PROFILE_BASELINE_TYPE_LINE, 2)                                                     \
        ITEM(RoProfileBaseline, RO_PROFILE_BASELINE_TYPE_X_AXIS, 0)                                                   \
    END(RoProfileBaseline)                                                                                            \
    ENUM(RoProfileAreaType, k32s)                                                                                     \
        ITEM(RoProfileAreaType, RO_PROFILE_AREA_TYPE_OBJECT, 0)                                                       \
        ITEM(RoProfileAreaType, RO_PROFILE_AREA_TYPE_CLEARANCE, 1)                                                    \
    END(RoProfileAreaType)                                                                                            \
    ENUM(RoProfilePanelSide, k32s)                                                                                    \
        ITEM(RoProfilePanelSide, RO_PROFILE_PANEL_SIDE_LEFT, 0)                                                       \
        ITEM(RoProfilePanelSide, RO_PROFILE_PANEL_SIDE_RIGHT, 1)                                                      \
    END(RoProfilePanelSide)                                                                                           \
    ENUM(RoProfileRoundCornerDirection, k32s)                                                                         \
        ITEM(RoProfileRoundCornerDirection, RO_PROFILE_ROUND_CORNER_DIRECTION_LEFT, 0)                                \
        ITEM(RoProfileRoundCornerDirection, RO_PROFILE_ROUND_CORNER_DIRECTION_RIGHT, 1)                               \
    END(RoProfileRoundCornerDirection)                                                                                \
                                                                                                                      \
    /* Surface tool settings */                                                                                       \
    ENUM(RoSurfaceLocation, k32s)                                                                                     \
        ITEM(RoSurfaceLocation, RO_SURFACE_LOCATION_TYPE_MAX, 0)                                                      \
        ITEM(RoSurfaceLocation, RO_SURFACE_LOCATION_TYPE_MIN, 1)                                                      \
        ITEM(RoSurfaceLocation, RO_SURFACE_LOCATION_TYPE_2D_CENTROID, 2)                                              \
        ITEM(RoSurfaceLocation, RO_SURFACE_LOCATION_TYPE_3D_CENTROID, 3)                                              \
        ITEM(RoSurfaceLocation, RO_SURFACE_LOCATION_TYPE_AVG, 4)                                                      \
        ITEM(RoSurfaceLocation, RO_SURFACE_LOCATION_TYPE_MEDIAN, 5)                                                   \
    END(RoSurfaceLocation)                                                                                            \
    ENUM(RoSurfaceFeatureType, k32s)                                                                                  \
        ITEM(RoSurfaceFeatureType, RO_SURFACE_FEATURE_TYPE_AVERAGE, 0)                                                \
        ITEM(RoSurfaceFeatureType, RO_SURFACE_FEATURE_TYPE_CENTROID, 1)                                               \
        ITEM(RoSurfaceFeatureType, RO_SURFACE_FEATURE_TYPE_X_MAX, 2)                                                  \
        ITEM(RoSurfaceFeatureType, RO_SURFACE_FEATURE_TYPE_X_MIN, 3)                                                  \
        ITEM(RoSurfaceFeatureType, RO_SURFACE_FEATURE_TYPE_Y_MAX, 4)                                                  \
        ITEM(RoSurfaceFeatureType, RO_SURFACE_FEATURE_TYPE_Y_MIN, 5)                                                  \
        ITEM(RoSurfaceFeatureType, RO_SURFACE_FEATURE_TYPE_Z_MAX, 6)                                                  \
        ITEM(RoSurfaceFeatureType, RO_SURFACE_FEATURE_TYPE_Z_MIN, 7)                                                  \
        ITEM(RoSurfaceFeatureType, RO_SURFACE_FEATURE_TYPE_MEDIAN, 8)                                                 \
    END(RoSurfaceFeatureType)                                                                                         \
    ENUM(RoSurfaceCountersunkHoleShape, k32s)                                                                         \
        ITEM(RoSurfaceCountersunkHoleShape, RO_SURFACE_COUNTERSUNK_HOLE_SHAPE_CONE, 0)                                \
        ITEM(RoSurfaceCountersunkHoleShape, RO_SURFACE_COUNTERSUNK_HOLE_SHAPE_COUNTERBORE, 1)                         \
    END(RoSurfaceCountersunkHoleShape)                                                                                \
    ENUM(RoSurfaceOpeningType, k32s)                                                                                  \
        ITEM(RoSurfaceOpeningType, RO_SURFACE_OPENING_TYPE_ROUNDED_SLOT, 0)                                           \
        ITEM(RoSurfaceOpeningType, RO_SURFACE_OPENING_TYPE_ROUNDED_RECTANGLE, 1)                                      \
    END(RoSurfaceOpeningType)                                                                                         \
    ENUM(RoSurfaceRivetType, k32s)                                                                                    \
        ITEM(RoSurfaceRivetType, RO_SURFACE_RIVET_TYPE_FLUSH, 0)                                                      \
        ITEM(RoSurfaceRivetType, RO_SURFACE_RIVET_TYPE_RAISED, 1)                                                     \
    END(RoSurfaceRivetType)                                                                                           \
                                                                                                                      \
    /* Measurement types of the built-in tools */                                                                     \
    ENUM(RoMeasurementType, k32s)                                                                                     \
        /* No measurement */                                                                                          \
        ITEM(RoMeasurementType, RO_MEASUREMENT_UNKNOWN, -1)                                                           \
        /* Range position tool */                                                                                     \
        ITEM(RoMeasurementType, RO_MEASUREMENT_RANGE_POSITION_Z, 0)                                                   \
        /* Range thickness tool */                                                                                    \
        ITEM(RoMeasurementType, RO_MEASUREMENT_RANGE_THICKNESS_THICKNESS, 1)                                          \
        /* Profile area tool */                                                                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_AREA_AREA, 2)                                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_AREA_CENTROID_X, 3)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_AREA_CENTROID_Z, 4)                                            \
        /* Profile bounding box tool */                                                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_BOUNDING_BOX_X, 82)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_BOUNDING_BOX_Z, 83)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_BOUNDING_BOX_HEIGHT, 84)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_BOUNDING_BOX_WIDTH, 85)                                        \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_BOUNDING_BOX_GLOBAL_X, 86)                                     \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_BOUNDING_BOX_GLOBAL_Y, 112)                                    \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_BOUNDING_BOX_GLOBAL_ANGLE, 113)                                \
        /* Profile bridge value tool */                                                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_BRIDGE_VALUE_BRIDGE_VALUE, 106)                                \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_BRIDGE_VALUE_ANGLE, 107)                                       \
        /* Profile circle tool */                                                                                     \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_X, 5)                                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_Z, 6)                                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_RADIUS, 7)                                              \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_STDDEV, 148)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_MIN_ERROR, 149)                                         \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_MIN_ERROR_X, 150)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_MIN_ERROR_Z, 151)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_MAX_ERROR, 152)                                         \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_MAX_ERROR_X, 153)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_CIRCLE_MAX_ERROR_Z, 154)                                       \
        /* Profile dimension tool */                                                                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_DIMENSION_WIDTH, 8)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_DIMENSION_HEIGHT, 9)                                           \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_DIMENSION_DISTANCE, 10)                                        \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_DIMENSION_CENTER_X, 11)                                        \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_DIMENSION_CENTER_Z, 12)                                        \
        /* Profile groove tool */                                                                                     \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_GROOVE_X, 13)                                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_GROOVE_Z, 14)                                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_GROOVE_WIDTH, 15)                                              \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_GROOVE_DEPTH, 16)                                              \
        /* Profile intersect tool */                                                                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_INTERSECT_X, 17)                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_INTERSECT_Z, 18)                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_INTERSECT_ANGLE, 19)                                           \
        /* Profile line tool */                                                                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_STDDEV, 20)                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_ERROR_MIN, 21)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_ERROR_MAX, 22)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_OFFSET, 130)                                              \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_ANGLE, 131)                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_ERROR_MIN_X, 132)                                         \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_ERROR_MIN_Z, 133)                                         \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_ERROR_MAX_X, 134)                                         \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_ERROR_MAX_Z, 135)                                         \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_LINE_PERCENTILE, 23)                                           \
        /* Profile panel tool */                                                                                      \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_PANEL_GAP, 24)                                                 \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_PANEL_FLUSH, 25)                                               \
        /* Profile position tool */                                                                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_POSITION_X, 26)                                                \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_POSITION_Z, 27)                                                \
        /* Profile strip tool */                                                                                      \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_STRIP_POSITION_X, 28)                                          \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_STRIP_POSITION_Z, 29)                                          \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_STRIP_WIDTH, 30)                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_STRIP_HEIGHT, 31)                                              \
        /* Profile x-line tool */                                                                                     \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_X_LINE_Z, 87)                                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_PROFILE_X_LINE_VALIDITY, 88)                                           \
        /* Surface bounding box tool */                                                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_X, 32)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_Y, 33)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_Z, 34)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_ZANGLE, 35)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_HEIGHT, 36)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_WIDTH, 37)                                        \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_LENGTH, 38)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_GLOBAL_X, 39)                                     \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_GLOBAL_Y, 40)                                     \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_BOUNDING_BOX_GLOBAL_Z_ANGLE, 41)                               \
        /* Surface countersunk hole tool */                                                                           \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_X, 42)                                        \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_Y, 43)                                        \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_Z, 44)                                        \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_OUTER_RADIUS, 45)                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_DEPTH, 46)                                    \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_COUNTERBORE_DEPTH, 108)                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_BEVEL_RADIUS, 47)                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_BEVEL_ANGLE, 48)                              \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_X_ANGLE, 49)                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_Y_ANGLE, 50)                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_AXIS_TILT, 122)                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_COUNTERSUNK_HOLE_AXIS_ORIENTATION, 123)                        \
        /* Surface dimension tool */                                                                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_DIMENSION_WIDTH, 114)                                          \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_DIMENSION_HEIGHT, 115)                                         \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_DIMENSION_LENGTH, 116)                                         \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_DIMENSION_DISTANCE, 117)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_DIMENSION_PLANE_DISTANCE, 118)                                 \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_DIMENSION_CENTER_X, 119)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_DIMENSION_CENTER_Y, 120)                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_DIMENSION_CENTER_Z, 121)                                       \
        /* Surface ellipse tool */                                                                                    \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_ELLIPSE_MAJOR, 51)                                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_ELLIPSE_MINOR, 52)                                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_ELLIPSE_RATIO, 53)                                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_ELLIPSE_ZANGLE, 54)                                            \
        /* Surface hole tool */                                                                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_HOLE_X, 55)                                                    \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_HOLE_Y, 56)                                                    \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_HOLE_Z, 57)                                                    \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_HOLE_RADIUS, 58)                                               \
        /* Surface opening tool */                                                                                    \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_OPENING_X, 59)                                                 \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_OPENING_Y, 60)                                                 \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_OPENING_Z, 61)                                                 \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_OPENING_WIDTH, 62)                                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_OPENING_LENGTH, 63)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_OPENING_ANGLE, 64)                                             \
        /* Surface plane tool */                                                                                      \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_X_ANGLE, 65)                                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_Y_ANGLE, 66)                                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_Z_OFFSET, 67)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_STD_DEV, 109)                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_ERROR_MIN, 110)                                          \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_ERROR_MAX, 111)                                          \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_X_NORMAL, 126)                                           \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_Y_NORMAL, 127)                                           \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_Z_NORMAL, 128)                                           \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_PLANE_DISTANCE, 129)                                           \
        /* Surface position tool */                                                                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_POSITION_X, 68)                                                \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_POSITION_Y, 69)                                                \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_POSITION_Z, 70)                                                \
        /* Surface intersect */                                                                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_INTERSECT_X, 133)                                              \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_INTERSECT_Y, 134)                                              \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_INTERSECT_Z, 135)                                              \
        /* Surface edge */                                                                                            \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_EDGE_X, 130)                                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_EDGE_Y, 131)                                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_EDGE_Z, 132)                                                   \
        /* Surface rivet tool */                                                                                      \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_X, 88)                                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_Y, 89)                                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_Z, 90)                                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_TILT_ANGLE, 91)                                          \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_TILT_DIRECTION, 92)                                      \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_RADIUS, 93)                                              \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_TOP_OFFSET_MIN, 94)                                      \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_TOP_OFFSET_MAX, 95)                                      \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_TOP_OFFSET_MEAN, 96)                                     \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_TOP_OFFSET_STD_DEV, 97)                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_HEIGHT_MIN, 98)                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_HEIGHT_MAX, 99)                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_HEIGHT_MEAN, 100)                                 \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_HEIGHT_STD_DEV, 101)                              \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_SLOPE_MIN, 102)                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_SLOPE_MAX, 103)                                   \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_SLOPE_MEAN, 104)                                  \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_RIVET_RADIAL_SLOPE_STD_DEV, 105)                               \
        /* Surface stud tool */                                                                                       \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_STUD_BASE_X, 71)                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_STUD_BASE_Y, 72)                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_STUD_BASE_Z, 73)                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_STUD_TIP_X, 74)                                                \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_STUD_TIP_Y, 75)                                                \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_STUD_TIP_Z, 76)                                                \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_STUD_RADIUS, 77)                                               \
        /* Surface volume tool */                                                                                     \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_VOLUME_AREA, 78)                                               \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_VOLUME_VOLUME, 79)                                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SURFACE_VOLUME_THICKNESS, 80)                                          \
        /* Script tool */                                                                                             \
        ITEM(RoMeasurementType, RO_MEASUREMENT_SCRIPT_OUTPUT, 81)                                                     \
        /* Extensible tool */                                                                                         \
        ITEM(RoMeasurementType, RO_MEASUREMENT_EXTENSIBLE, 87)                                                        \
    END(RoMeasurementType)

/*
 * RO_STRUCTURES(STRUCT, FIELD, FIELD_AS, FIELD_UNREGISTERED, END): the 23 value structures.
 *   STRUCT(TYPE)                                 opens a structure
 *   FIELD(TYPE, FIELD_TYPE, NAME)                a member, registered with its own type
 *   FIELD_AS(TYPE, FIELD_TYPE, NAME, AS)         a member registered as a field of type AS
 *   FIELD_UNREGISTERED(TYPE, FIELD_TYPE, NAME)   a member the registration leaves out
 *   END(TYPE, EQUALS)                            closes it; EQUALS is the equality operation the type
 *                                                binds, or kNULL for the platform's own
 */
#define RO_STRUCTURES(STRUCT, FIELD, FIELD_AS, FIELD_UNREGISTERED, END)                                               \
    STRUCT(RoOutputCompositeSource)                                                                                   \
        FIELD(RoOutputCompositeSource, k32s, id)                                                                      \
        FIELD(RoOutputCompositeSource, RoDataSource, dataSource)                                                      \
    END(RoOutputCompositeSource, RoOutputCompositeSource_VEquals)                                                     \
                                                                                                                      \
    STRUCT(RoDataStream)                                                                                              \
        FIELD(RoDataStream, RoDataStep, step)                                                                         \
        FIELD(RoDataStream, k32s, id)                                                                                 \
    END(RoDataStream, kNULL)                                                                                          \
                                                                                                                      \
    STRUCT(RoDataStreamId)                                                                                            \
        FIELD(RoDataStreamId, k32s, step)                                                                             \
        FIELD(RoDataStreamId, k32s, id)                                                                               \
        FIELD(RoDataStreamId, k32s, source)                                                                           \
    END(RoDataStreamId, kNULL)                                                                                        \
                                                                                                                      \
    STRUCT(RoFeatureOption)                                                                                           \
        FIELD(RoFeatureOption, kText64, name)                                                                         \
        FIELD(RoFeatureOption, kSize, minCount)                                                                       \
        FIELD(RoFeatureOption, kSize, maxCount)                                                                       \
        FIELD(RoFeatureOption, RoFeatureDataType, dataType)                                                           \
        FIELD(RoFeatureOption, kText64, type)                                                                         \
    END(RoFeatureOption, kNULL)                                                                                       \
                                                                                                                      \
    STRUCT(RoToolDataOutputOption)                                                                                    \
        FIELD(RoToolDataOutputOption, kText64, name)                                                                  \
        FIELD(RoToolDataOutputOption, kText64, type)                                                                  \
        FIELD(RoToolDataOutputOption, RoDataType, dataType)                                                           \
        FIELD(RoToolDataOutputOption, kSize, minCount)                                                                \
        FIELD(RoToolDataOutputOption, kSize, maxCount)                                                                \
    END(RoToolDataOutputOption, kNULL)                                                                                \
                                                                                                                      \
    STRUCT(RoMeasurementOption)                                                                                       \
        FIELD(RoMeasurementOption, kText64, name)                                                                     \
        FIELD(RoMeasurementOption, kSize, minCount)                                                                   \
        FIELD(RoMeasurementOption, kSize, maxCount)                                                                   \
    END(RoMeasurementOption, kNULL)                                                                                   \
                                                                                                                      \
    /* The sensor's state record. */                                                                                  \
    STRUCT(RoStates)                                                                                                  \
        FIELD_AS(RoStates, RoDeviceState, sensorState, RoState)                                                       \
        FIELD(RoStates, RoUser, loginType)                                                                            \
        FIELD(RoStates, RoAlignmentRef, alignmentReference)                                                           \
        FIELD(RoStates, RoAlignmentState, alignmentState)                                                             \
        FIELD(RoStates, kBool, recordingEnabled)                                                                      \
        FIELD(RoStates, k32s, playbackSource)                                                                         \
        FIELD(RoStates, k32u, uptimeSec)                                                                              \
        FIELD(RoStates, k32u, uptimeMicrosec)                                                                         \
        FIELD(RoStates, k32u, playbackPos)                                                                            \
        FIELD(RoStates, k32u, playbackCount)                                                                          \
        FIELD(RoStates, kBool, autoStartEnabled)                                                                      \
        FIELD(RoStates, kBool, isAccelerator)                                                                         \
        FIELD(RoStates, RoVoltageSetting, voltage)                                                                    \
        FIELD(RoStates, k32u, cableLength)                                                                            \
        FIELD(RoStates, kBool, quickEditEnabled)                                                                      \
        FIELD_UNREGISTERED(RoStates, RoSecurityLevel, security)                                                       \
        FIELD(RoStates, RoBrandingType, brandingType)                                                                 \
    END(RoStates, kNULL)                                                                                              \
                                                                                                                      \
    STRUCT(RoAddressInfo)                                                                                             \
        FIELD(RoAddressInfo, kBool, useDhcp)                                                                          \
        FIELD(RoAddressInfo, kIpAddress, address)                                                                     \
        FIELD(RoAddressInfo, kIpAddress, mask)                                                                        \
        FIELD(RoAddressInfo, kIpAddress, gateway)                                                                     \
    END(RoAddressInfo, RoAddressInfo_VEquals)                                                                         \
                                                                                                                      \
    STRUCT(RoPortInfo)                                                                                                \
        FIELD(RoPortInfo, k16u, controlPort)                                                                          \
        FIELD(RoPortInfo, k16u, upgradePort)                                                                          \
        FIELD(RoPortInfo, k16u, webPort)                                                                              \
        FIELD(RoPortInfo, k16u, dataPort)                                                                             \
        FIELD(RoPortInfo, k16u, healthPort)                                                                           \
    END(RoPortInfo, kNULL)                                                                                            \
                                                                                                                      \
    STRUCT(RoBuddyInfo)                                                                                               \
        FIELD(RoBuddyInfo, k32u, id)                                                                                  \
        FIELD(RoBuddyInfo, RoBuddyState, state)                                                                       \
    END(RoBuddyInfo, kNULL)                                                                                           \
                                                                                                                      \
    STRUCT(RoElement64f)                                                                                              \
        FIELD(RoElement64f, kBool, enabled)                                                                           \
        FIELD(RoElement64f, k64f, systemValue)                                                                        \
        FIELD(RoElement64f, k64f, value)                                                                              \
        FIELD(RoElement64f, k64f, max)                                                                                \
        FIELD(RoElement64f, k64f, min)                                                                                \
    END(RoElement64f, kNULL)                                                                                          \
                                                                                                                      \
    STRUCT(RoElement32u)                                                                                              \
        FIELD(RoElement32u, kBool, enabled)                                                                           \
        FIELD(RoElement32u, k32u, systemValue)                                                                        \
        FIELD(RoElement32u, k32u, value)                                                                              \
        FIELD(RoElement32u, k32u, max)                                                                                \
        FIELD(RoElement32u, k32u, min)                                                                                \
    END(RoElement32u, kNULL)                                                                                          \
                                                                                                                      \
    STRUCT(RoElementBool)                                                                                             \
        FIELD(RoElementBool, kBool, enabled)                                                                          \
        FIELD(RoElementBool, kBool, systemValue)                                                                      \
        FIELD(RoElementBool, kBool, value)                                                                            \
    END(RoElementBool, kNULL)                                                                                         \
                                                                                                                      \
    STRUCT(RoFilter)                                                                                                  \
        FIELD(RoFilter, kBool, used)                                                                                  \
        FIELD(RoFilter, RoElement64f, value)                                                                          \
    END(RoFilter, kNULL)                                                                                              \
                                                                                                                      \
    STRUCT(RoActiveAreaConfig)                                                                                        \
        FIELD(RoActiveAreaConfig, RoElement64f, x)                                                                    \
        FIELD(RoActiveAreaConfig, RoElement64f, y)                                                                    \
        FIELD(RoActiveAreaConfig, RoElement64f, z)                                                                    \
        FIELD(RoActiveAreaConfig, RoElement64f, height)                                                               \
        FIELD(RoActiveAreaConfig, RoElement64f, length)                                                               \
        FIELD(RoActiveAreaConfig, RoElement64f, width)                                                                \
    END(RoActiveAreaConfig, kNULL)                                                                                    \
                                                                                                                      \
    STRUCT(RoTransformation)                                                                                          \
        FIELD(RoTransformation, k64f, x)                                                                              \
        FIELD(RoTransformation, k64f, y)                                                                              \
        FIELD(RoTransformation, k64f, z)                                                                              \
        FIELD(RoTransformation, k64f, xAngle)                                                                         \
        FIELD(RoTransformation, k64f, yAngle)                                                                         \
        FIELD(RoTransformation, k64f, zAngle)                                                                         \
    END(RoTransformation, kNULL)                                                                                      \
                                                                                                                      \
    STRUCT(RoTransformedDataRegion)                                                                                   \
        FIELD(RoTransformedDataRegion, k64f, x)                                                                       \
        FIELD(RoTransformedDataRegion, k64f, y)                                                                       \
        FIELD(RoTransformedDataRegion, k64f, z)                                                                       \
        FIELD(RoTransformedDataRegion, k64f, width)                                                                   \
        FIELD(RoTransformedDataRegion, k64f, length)                                                                  \
        FIELD(RoTransformedDataRegion, k64f, height)                                                                  \
    END(RoTransformedDataRegion, kNULL)                                                                               \
                                                                                                                      \
    /* deviceIdxs: a list of k32u device indexes that the holder destroys. */                                         \
    STRUCT(RoPolygonCornerParameters)                                                                                 \
        FIELD(RoPolygonCornerParameters, kPoint64f, point)                                                            \
        FIELD(RoPolygonCornerParameters, kArrayList, deviceIdxs)                                                      \
    END(RoPolygonCornerParameters, kNULL)                                                                             \
                                                                                                                      \
    STRUCT(RoFacet32u)                                                                                                \
        FIELD(RoFacet32u, k32u, vertex1)                                                                              \
        FIELD(RoFacet32u, k32u, vertex2)                                                                              \
        FIELD(RoFacet32u, k32u, vertex3)                                                                              \
    END(RoFacet32u, kNULL)                                                                                            \
                                                                                                                      \
    /* A 3-by-4 affine transform, row by row; the fourth column is the translation. */                                \
    STRUCT(Ro3dTransform64f)                                                                                          \
        FIELD(Ro3dTransform64f, k64f, xx)                                                                             \
        FIELD(Ro3dTransform64f, k64f, xy)                                                                             \
        FIELD(Ro3dTransform64f, k64f, xz)                                                                             \
        FIELD(Ro3dTransform64f, k64f, xt)                                                                             \
        FIELD(Ro3dTransform64f, k64f, yx)                                                                             \
        FIELD(Ro3dTransform64f, k64f, yy)                                                                             \
        FIELD(Ro3dTransform64f, k64f, yz)                                                                             \
        FIELD(Ro3dTransform64f, k64f, yt)                                                                             \
        FIELD(Ro3dTransform64f, k64f, zx)                                                                             \
        FIELD(Ro3dTransform64f, k64f, zy)                                                                             \
        FIELD(Ro3dTransform64f, k64f, zz)                                                                             \
        FIELD(Ro3dTransform64f, k64f, zt)                                                                             \
    END(Ro3dTransform64f, kNULL)                                                                                      \
                                                                                                                      \
    STRUCT(RoMeshMsgChannel)                                                                                          \
        FIELD_AS(RoMeshMsgChannel, RoMeshMsgChannelId, id, k32s)                                                      \
        FIELD_AS(RoMeshMsgChannel, RoMeshMsgChannelType, type, k32s)                                                  \
        FIELD_AS(RoMeshMsgChannel, RoMeshMsgChannelState, state, k32s)                                                \
        FIELD(RoMeshMsgChannel, k32u, flag)                                                                           \
        FIELD(RoMeshMsgChannel, kSize, allocatedCount)                                                                \
        FIELD(RoMeshMsgChannel, kSize, dataCount)                                                                     \
        FIELD(RoMeshMsgChannel, kType, dataType)                                                                      \
        FIELD(RoMeshMsgChannel, kArray1, buffer)                                                                      \
    END(RoMeshMsgChannel, kNULL)                                                                                      \
                                                                                                                      \
    STRUCT(RoMeasurementsNameTypeMapping)                                                                             \
        FIELD(RoMeasurementsNameTypeMapping, kText256, lookupName)                                                    \
        FIELD(RoMeasurementsNameTypeMapping, kText256, measurementName)                                               \
        FIELD(RoMeasurementsNameTypeMapping, kType, measurementType)                                                  \
    END(RoMeasurementsNameTypeMapping, kNULL)                                                                         \
                                                                                                                      \
    STRUCT(RoFeaturesNameTypeMapping)                                                                                 \
        FIELD(RoFeaturesNameTypeMapping, kText256, lookupName)                                                        \
        FIELD(RoFeaturesNameTypeMapping, kText256, featureName)                                                       \
        FIELD(RoFeaturesNameTypeMapping, kType, featureType)                                                          \
    END(RoFeaturesNameTypeMapping, kNULL)

#endif
