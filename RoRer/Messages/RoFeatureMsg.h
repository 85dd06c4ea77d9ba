/*
 * The feature messages: one geometric feature of a measurement tool's output each, tagged with the
 * output's id. Type ids 24 to 27 (no RoDataMessageType enumerator), whichever form was read:
 *
 *   RoPointFeatureMsg  (24; arrayed 32): id, point
 *   RoLineFeatureMsg   (25; arrayed 33): id, point, direction
 *   RoPlaneFeatureMsg  (26; arrayed 34): id, normal, distanceToOrigin
 *   RoCircleFeatureMsg (27; arrayed 35): id, center, normal, radius
 *
 * Values travel as s64 millionths, rounded half away from zero (beyond the s64 range the nearer end,
 * NaN the lowest s64), and are read back divided by 1,000,000. Bodies, little-endian:
 *   plain:   id (u16), the values in the order above (26, 50, 34, 58 bytes);
 *   arrayed: a u16 block size (not counting itself), the block of 10 bytes written: id (u16), arrayed
 *            count (s32), arrayed index (s32), bytes beyond them skipped; then the values.
 */
#ifndef RO_RER_MESSAGES_RO_FEATURE_MSG_H
#define RO_RER_MESSAGES_RO_FEATURE_MSG_H

#include <RoRer/Messages/RoDataMsg.h>

kBeginHeader()

/* X(CLASS, TYPE_ID, PLAIN_VN, ARRAYED_ID, ARRAYED_VN, FIRST_VALUE, VALUE_COUNT) per feature class. */
#define RO_FEATURE_MSGS(X)                                                                                       \
    X(RoPointFeatureMsg, 24, V24, 32, V32, point, 3)                                                             \
    X(RoLineFeatureMsg, 25, V25, 33, V33, point, 6)                                                              \
    X(RoPlaneFeatureMsg, 26, V26, 34, V34, normal, 4)                                                            \
    X(RoCircleFeatureMsg, 27, V27, 35, V35, center, 7)

typedef kObject RoPointFeatureMsg;
typedef kObject RoLineFeatureMsg;
typedef kObject RoPlaneFeatureMsg;
typedef kObject RoCircleFeatureMsg;

/* Every field 0 after initialisation. */
typedef struct RoPointFeatureMsgClass
{
    RoDataMsgClass base;
    k16u id;
    kPoint3d64f point;
} RoPointFeatureMsgClass;

typedef struct RoLineFeatureMsgClass
{
    RoDataMsgClass base;
    k16u id;
    kPoint3d64f point;
    kPoint3d64f direction;
} RoLineFeatureMsgClass;

typedef struct RoPlaneFeatureMsgClass
{
    RoDataMsgClass base;
    k16u id;
    kPoint3d64f normal;
    k64f distanceToOrigin;
} RoPlaneFeatureMsgClass;

typedef struct RoCircleFeatureMsgClass
{
    RoDataMsgClass base;
    k16u id;
    kPoint3d64f center;
    kPoint3d64f normal;
    k64f radius;
} RoCircleFeatureMsgClass;

#define xRO_FEATURE_MSG_DECLARE(CLASS, TYPE_ID, PLAIN_VN, ARRAYED_ID, ARRAYED_VN, FIRST_VALUE, VALUE_COUNT)      \
    RO_DECLARE_CLASS(CLASS, RoDataMsg)                                                                           \
    RO_DATA_MSG_DECLARE(CLASS)                                                                                   \
    RO_DATA_MSG_DECLARE_BODY(CLASS, PLAIN_VN)                                                                    \
    RO_DATA_MSG_DECLARE_BODY(CLASS, ARRAYED_VN)                                                                  \
    kStatus CLASS##_Read##ARRAYED_VN##Attr(CLASS msg, kSerializer serializer);                                   \
    RO_MSG_GETTER(CLASS, Id, k16u, id)
RO_FEATURE_MSGS(xRO_FEATURE_MSG_DECLARE)

RO_MSG_GETTER(RoPointFeatureMsg, Position, kPoint3d64f, point)
RO_MSG_GETTER(RoLineFeatureMsg, Position, kPoint3d64f, point)
RO_MSG_GETTER(RoLineFeatureMsg, Direction, kPoint3d64f, direction)
RO_MSG_GETTER(RoPlaneFeatureMsg, Normal, kPoint3d64f, normal)
RO_MSG_GETTER(RoPlaneFeatureMsg, DistanceToOrigin, k64f, distanceToOrigin)
RO_MSG_GETTER(RoCircleFeatureMsg, Position, kPoint3d64f, center)
RO_MSG_GETTER(RoCircleFeatureMsg, Normal, kPoint3d64f, normal)
RO_MSG_GETTER(RoCircleFeatureMsg, Radius, k64f, radius)

/* A point as three encoded values (x, y, z); read back stopping at the first failure. */
kStatus RoFeatureMsg_WritePoint(kSerializer serializer, kPoint3d64f point);
kStatus RoFeatureMsg_ReadPoint(kSerializer serializer, kPoint3d64f* point);

kEndHeader()

#endif
