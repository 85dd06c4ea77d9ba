/*
 * RoProfileStrip: the strip tool of the profile family. Its own children are read before the base's part,
 * in the order "BaseType", "LeftEdge", "RightEdge", "TiltEnabled", "SupportWidth", "TransitionWidth",
 * "MinWidth", "MinHeight", "MaxVoidWidth", "RegionEnabled" (optional), "Region" (required: kERROR); a failure
 * leaves the tool model's part, stream, source and anchors as they were.
 *
 * "TransitionWidth" is read by the strip itself: missing, kERROR_PARAMETER; its text is the value; with a
 * "min" attribute, "min" and the required "max" are the limits, without one both limits become unset (the
 * lowest finite double); "value", when present, is the system value, else the system value is unset, so a
 * read strip writes back the "value" it read, while a never-read strip (every field 0) writes "value" 0.
 *
 * RoProfileStrip_SetTransitionWidth is a guarded setter that, once the lower limit is known, refuses a value
 * outside the limits (both included; a NaN too) with kERROR_PARAMETER; with unset limits any value is taken
 * (a never-read tool, whose limits are 0, only 0). The limit setters are guarded setters that test nothing.
 * RoProfileStrip_SetSupportWidth synchronises the configuration after storing and marking (the status of
 * that synchronisation is not reported).
 *
 * Measurements are added on demand, any number of each of X (28), Z (29), Width (30) and Height (31), or
 * built by a read that lists them; VInit adds none and the strip has no feature outputs.
 */
#ifndef RO_RER_TOOLS_RO_PROFILE_STRIP_H
#define RO_RER_TOOLS_RO_PROFILE_STRIP_H

#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoProfileTool.h>

kBeginHeader()

/* Accessor forms of the strip:
     SYNCSET  guarded setter, then a synchronisation whose status is not reported;
     LSET     limit-guarded setter: the guarded setter with its check (as SET). */
#define xRO_ACCESS_DECLARE_SYNCSET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DEFINE_SYNCSET(CLASS, NAME, TYPE, FIELD)                                                      \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        RoModelHold hold(obj);                                                                                   \
        kCheck(RoAccess::SetChecked<TYPE>(obj, obj->FIELD, value, [] { return kOK; }));                          \
        RoSensor_SyncConfig(RoModel_Sensor(obj));                                                                \
        return hold.Status(kOK);                                                                                 \
    }
#define xRO_ACCESS_DECLARE_LSET xRO_ACCESS_DECLARE_SET
#define xRO_ACCESS_DEFINE_LSET xRO_ACCESS_DEFINE_SET

typedef kObject RoProfileStrip;

typedef struct RoProfileStripClass
{
    RoProfileToolClass base;
    RoProfileStripBaseType baseType;
    k32s leftEdge;  /* RoProfileStripEdgeType flags */
    k32s rightEdge; /* RoProfileStripEdgeType flags */
    kBool tiltEnabled;
    k64f supportWidth;
    RoElement64f transitionWidth;
    k64f minWidth;
    k64f minHeight;
    k64f maxVoidWidth;
    kBool regionEnabled;
    RoProfileRegion region;
} RoProfileStripClass;

RO_BUILTIN_TOOL_DECLARE(RoProfileStrip, RoProfileTool)

#define RO_PROFILE_STRIP_ACCESSORS(X)                                                                            \
    X(RoProfileStrip, FIELD, RoProfileStrip_BaseType, RoProfileStripBaseType, baseType)                          \
    X(RoProfileStrip, SET, RoProfileStrip_SetBaseType, RoProfileStripBaseType, baseType, kOK)                    \
    X(RoProfileStrip, FIELD, RoProfileStrip_LeftEdge, k32s, leftEdge)                                            \
    X(RoProfileStrip, SET, RoProfileStrip_SetLeftEdge, k32s, leftEdge, kOK)                                      \
    X(RoProfileStrip, FIELD, RoProfileStrip_RightEdge, k32s, rightEdge)                                          \
    X(RoProfileStrip, SET, RoProfileStrip_SetRightEdge, k32s, rightEdge, kOK)                                    \
    X(RoProfileStrip, FIELD, RoProfileStrip_TiltEnabled, kBool, tiltEnabled)                                     \
    X(RoProfileStrip, SET, RoProfileStrip_EnableTilt, kBool, tiltEnabled, kOK)                                   \
    X(RoProfileStrip, FIELD, RoProfileStrip_SupportWidth, k64f, supportWidth)                                    \
    X(RoProfileStrip, SYNCSET, RoProfileStrip_SetSupportWidth, k64f, supportWidth)                               \
    X(RoProfileStrip, FIELD, RoProfileStrip_TransitionWidth, k64f, transitionWidth.value)                        \
    X(RoProfileStrip, LSET, RoProfileStrip_SetTransitionWidth, k64f, transitionWidth.value,                      \
      RoProfileStrip_CheckTransitionWidth(obj->transitionWidth, value))                                          \
    X(RoProfileStrip, FIELD, RoProfileStrip_TransitionWidthLimitMin, k64f, transitionWidth.min)                  \
    X(RoProfileStrip, FIELD, RoProfileStrip_TransitionWidthLimitMax, k64f, transitionWidth.max)                  \
    X(RoProfileStrip, SET, RoProfileStrip_SetTransitionWidthMin, k64f, transitionWidth.min, kOK)                 \
    X(RoProfileStrip, SET, RoProfileStrip_SetTransitionWidthMax, k64f, transitionWidth.max, kOK)                 \
    X(RoProfileStrip, FIELD, RoProfileStrip_MinWidth, k64f, minWidth)                                            \
    X(RoProfileStrip, SET, RoProfileStrip_SetMinWidth, k64f, minWidth, kOK)                                      \
    X(RoProfileStrip, FIELD, RoProfileStrip_MinHeight, k64f, minHeight)                                          \
    X(RoProfileStrip, SET, RoProfileStrip_SetMinHeight, k64f, minHeight, kOK)                                    \
    X(RoProfileStrip, FIELD, RoProfileStrip_MaxVoidWidth, k64f, maxVoidWidth)                                    \
    X(RoProfileStrip, SET, RoProfileStrip_SetMaxVoidWidth, k64f, maxVoidWidth, kOK)                              \
    X(RoProfileStrip, FIELD, RoProfileStrip_RegionEnabled, kBool, regionEnabled)                                 \
    X(RoProfileStrip, SET, RoProfileStrip_EnableRegion, kBool, regionEnabled, kOK)                               \
    X(RoProfileStrip, HANDLE, RoProfileStrip_Region, RoProfileRegion, region)
#define RO_PROFILE_STRIP_LOOKUPS(X)

RO_PROFILE_STRIP_ACCESSORS(RO_ACCESSOR_DECLARE)

/* Adds a measurement of the type: 28 X, 29 Z, 30 Width, 31 Height; another type is kERROR_PARAMETER before
   the sensor's state is looked at. Then kERROR_STATE unless configurable, the configuration cached, the
   measurement appended, the configuration marked and synchronised; when marking or synchronising fails,
   the measurement appended is removed again (RoToolBase::AddMeasurementSynced) and the status returned. The
   handle out (may be null) is null on failure. */
kStatus RoProfileStrip_AddMeasurement(RoProfileStrip tool, RoMeasurementType type, RoMeasurement* measurement);
/* An index at or past the count is kERROR_PARAMETER; otherwise RoTool_RemoveMeasurement, then the
   configuration marked and synchronised; the first failure is returned. */
kStatus RoProfileStrip_RemoveMeasurement(RoProfileStrip tool, kSize index);
kSize RoProfileStrip_MeasurementCount(RoProfileStrip tool);
/* An index at or past the count reaches the assertion hook and gives null. */
RoMeasurement RoProfileStrip_MeasurementAt(RoProfileStrip tool, kSize index);

kEndHeader()

#ifdef __cplusplus
#include <RoRer/RoConfig.h>

/* The limit test of the transition width: kOK while the lower limit is unset, else min <= value <= max
   (kERROR_PARAMETER otherwise, a NaN included). */
inline kStatus RoProfileStrip_CheckTransitionWidth(const RoElement64f& width, k64f value)
{
    return width.min == RO_ELEMENT_64F_UNSET ? kOK : RoCheck::WithinHeld(width.min, width.max, value);
}

RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileStrip)
#endif

#endif
