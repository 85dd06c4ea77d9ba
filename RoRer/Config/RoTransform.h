/*
 * RoTransform: the sensor's transform document "_live.tfm": encoder resolution, speed, and per device (main,
 * then buddy, by position) the offsets and rotation angles of its data. The transform owns the document it
 * reads: the next read and the release destroy it.
 *
 * Accessors go through the transform's own change protocol (RoSensor_SyncTransform,
 * RoSensor_SetTransformModified): a getter syncs, then gives the field; a setter stores, marks and syncs
 * within the call (each failure returned; a refused write leaves the value stored and the mark set).
 * Two rules guard against writing what was never read:
 *   - a setter on a transform not read since its construction reads it first and returns that failure before
 *     storing anything (kERROR_STATE when the sensor's sync read nothing into it);
 *   - a per-role accessor whose role has no entry gives 0 (getters) or kERROR_PARAMETER before storing
 *     (setters).
 */
#ifndef RO_RER_CONFIG_RO_TRANSFORM_H
#define RO_RER_CONFIG_RO_TRANSFORM_H

#include <RoRer/Config/RoAccessors.h>
#include <Basis/Data/kXml.h>

kBeginHeader()

typedef kObject RoTransform;

typedef struct RoTransformClass
{
    kObjectClass base;
    kObject sensor;
    kXml xml;          /* the document last read, owned */
    kXmlItem xmlItem;  /* its root */
    k64f encoderSpeed;
    k64f encoderResolution;
    kArrayList transformationList; /* RoTransformation per device, indexed by role */
} RoTransformClass;

RO_DECLARE_CLASS(RoTransform, kObject)

kStatus RoTransform_Construct(RoTransform* transform, kObject sensor, kAlloc allocator);
kStatus RoTransform_Init(RoTransform transform, kType type, kObject sensor, kAlloc alloc);
kStatus RoTransform_VRelease(RoTransform transform);

/* Takes the document over (destroying the one held before), even when the read fails. */
kStatus RoTransform_Read(RoTransform transform, kXml xml, kXmlItem item);
kStatus RoTransform_Write(RoTransform transform, kXml xml, kXmlItem item);

k64f RoTransform_EncoderResolution(RoTransform transform);
kStatus RoTransform_SetEncoderResolution(RoTransform transform, k64f value);
k64f RoTransform_Speed(RoTransform transform);
kStatus RoTransform_SetSpeed(RoTransform transform, k64f value);

/* X(GETTER, SETTER, FIELD): the per-role values of RoTransformation. */
#define RO_TRANSFORM_ROLE_ACCESSORS(X)                                                                           \
    X(RoTransform_X, RoTransform_SetX, x)                                                                         \
    X(RoTransform_Y, RoTransform_SetY, y)                                                                         \
    X(RoTransform_Z, RoTransform_SetZ, z)                                                                         \
    X(RoTransform_XAngle, RoTransform_SetXAngle, xAngle)                                                          \
    X(RoTransform_YAngle, RoTransform_SetYAngle, yAngle)                                                          \
    X(RoTransform_ZAngle, RoTransform_SetZAngle, zAngle)

#define xRO_TRANSFORM_DECLARE_ROLE(GETTER, SETTER, FIELD)                                                        \
    k64f GETTER(RoTransform transform, RoRole role);                                                             \
    kStatus SETTER(RoTransform transform, RoRole role, k64f value);
RO_TRANSFORM_ROLE_ACCESSORS(xRO_TRANSFORM_DECLARE_ROLE)
#undef xRO_TRANSFORM_DECLARE_ROLE

kEndHeader()

#endif
