/*
 * The data messages in one include, and the list of their types for an assembly that holds the SDK.
 *
 * RO_MESSAGE_TYPES(X): X(NAME) for every type of the data messages (the value types, the data set, the
 * data serializer, the message base and every message class), registered by xxNAME_Register. An
 * assembly adds them in any order: bases and field types are resolved by name when it is finalised.
 */
#ifndef RO_RER_MESSAGES_RO_MESSAGES_H
#define RO_RER_MESSAGES_RO_MESSAGES_H

#include <RoRer/Messages/RoAlignMsg.h>
#include <RoRer/Messages/RoBoundingBoxMatchMsg.h>
#include <RoRer/Messages/RoDataMsg.h>
#include <RoRer/Messages/RoDataSet.h>
#include <RoRer/Messages/RoEdgeMatchMsg.h>
#include <RoRer/Messages/RoEllipseMatchMsg.h>
#include <RoRer/Messages/RoEventMsg.h>
#include <RoRer/Messages/RoExposureCalMsg.h>
#include <RoRer/Messages/RoFeatureMsg.h>
#include <RoRer/Messages/RoGenericMsg.h>
#include <RoRer/Messages/RoHealthMsg.h>
#include <RoRer/Messages/RoLegacyMsg.h>
#include <RoRer/Messages/RoMeasurementMsg.h>
#include <RoRer/Messages/RoMeshMsg.h>
#include <RoRer/Messages/RoMsgDef.h>
#include <RoRer/Messages/RoNullMsg.h>
#include <RoRer/Messages/RoProfileIntensityMsg.h>
#include <RoRer/Messages/RoProfilePointCloudMsg.h>
#include <RoRer/Messages/RoRangeIntensityMsg.h>
#include <RoRer/Messages/RoRangeMsg.h>
#include <RoRer/Messages/RoSectionIntensityMsg.h>
#include <RoRer/Messages/RoSectionMsg.h>
#include <RoRer/Messages/RoStampMsg.h>
#include <RoRer/Messages/RoSurfaceIntensityMsg.h>
#include <RoRer/Messages/RoSurfacePointCloudMsg.h>
#include <RoRer/Messages/RoTracheidMsg.h>
#include <RoRer/Messages/RoUniformProfileMsg.h>
#include <RoRer/Messages/RoUniformSurfaceMsg.h>
#include <RoRer/Messages/RoVideoMsg.h>
#include <RoRer/RoSerializer.h>

/* Expands to one X(NAME) per listed type, so a single list can drive whatever the includer defines
   X to do, such as declaring or adding each registration. The entries have no separator between
   them, so X must bring its own semicolon or comma, and it must be defined before the list is
   expanded. A new message class needs both its include above and an entry here, since a type left
   out is skipped by code that works from the list. Each entry but the last ends in a backslash
   that must stay the final character on its line. */
#define RO_MESSAGE_TYPES(X)                                                                                      \
    X(RoHealthIndicatorId)                                                                                       \
    X(RoIndicator)                                                                                               \
    X(RoStamp)                                                                                                   \
    X(RoTracheidEllipse)                                                                                         \
    X(RoMeasurementData)                                                                                         \
    X(RoSerializerTypeInfo)                                                                                      \
    X(RoDataSet)                                                                                                 \
    X(RoSerializer)                                                                                              \
    X(RoDataMsg)                                                                                                 \
    X(RoHealthMsg)                                                                                               \
    X(RoStampMsg)                                                                                                \
    X(RoMeasurementMsg)                                                                                          \
    X(RoUniformSurfaceMsg)                                                                                       \
    X(RoSurfacePointCloudMsg)                                                                                    \
    X(RoSurfaceIntensityMsg)                                                                                     \
    X(RoProfilePointCloudMsg)                                                                                    \
    X(RoUniformProfileMsg)                                                                                       \
    X(RoProfileIntensityMsg)                                                                                     \
    X(RoVideoMsg)                                                                                                \
    X(RoRangeMsg)                                                                                                \
    X(RoRangeIntensityMsg)                                                                                       \
    X(RoSectionMsg)                                                                                              \
    X(RoSectionIntensityMsg)                                                                                     \
    X(RoAlignMsg)                                                                                                \
    X(RoExposureCalMsg)                                                                                          \
    X(RoEdgeMatchMsg)                                                                                            \
    X(RoBoundingBoxMatchMsg)                                                                                     \
    X(RoEllipseMatchMsg)                                                                                         \
    X(RoEventMsg)                                                                                                \
    X(RoTracheidMsg)                                                                                             \
    X(RoPointFeatureMsg)                                                                                         \
    X(RoLineFeatureMsg)                                                                                          \
    X(RoPlaneFeatureMsg)                                                                                         \
    X(RoCircleFeatureMsg)                                                                                        \
    X(RoGenericMsg)                                                                                              \
    X(RoNullMsg)                                                                                                 \
    X(RoMeshMsg)

#endif
