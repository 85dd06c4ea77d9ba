/*
 * RoProfileRoundCorner: the round corner tool of the profile family, one edge and a reference direction.
 * Its tool type, 26, has no enumerator. It reads the base's part first, then "RefDirection" (required value:
 * the XML reader's status) and "Edge" (required: kERROR). Its measurement X has type 123, which the
 * enumeration names as a surface measurement; the lookups search this tool's own list only. A third feature
 * output, "Point" (66), is held only when the element read lists it.
 *
 * RoProfileRoundCorner_SetEdge makes the given edge the tool's: the tool owns and destroys it from then on,
 * and the caller takes over the edge the tool held before (read it with RoProfileRoundCorner_Edge first and
 * destroy it). It neither tests the sensor's state nor caches nor marks the configuration. A null edge is
 * kERROR_PARAMETER and changes nothing; the edge the tool already holds is taken as it is (kOK, nothing
 * handed over).
 */
#ifndef RO_RER_TOOLS_RO_PROFILE_ROUND_CORNER_H
#define RO_RER_TOOLS_RO_PROFILE_ROUND_CORNER_H

#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoProfileTool.h>

kBeginHeader()

/* Accessor form REPLACE: a replacing setter of an owned element; no state test, no cache, no mark; a null
   element is kERROR_PARAMETER. */
#define xRO_ACCESS_DECLARE_REPLACE(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DEFINE_REPLACE(CLASS, NAME, TYPE, FIELD)                                                      \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        if (!value)                                                                                              \
            return kERROR_PARAMETER;                                                                             \
        obj->FIELD = value;                                                                                      \
        return kOK;                                                                                              \
    }

/* The round corner's tool type. */
#define RO_PROFILE_ROUND_CORNER_TOOL_TYPE (26)

typedef kObject RoProfileRoundCorner;

typedef struct RoProfileRoundCornerClass
{
    RoProfileToolClass base;
    RoProfileRoundCornerDirection refDirection;
    RoProfileEdge edge;
} RoProfileRoundCornerClass;

RO_BUILTIN_TOOL_DECLARE(RoProfileRoundCorner, RoProfileTool)

#define RO_PROFILE_ROUND_CORNER_ACCESSORS(X)                                                                     \
    X(RoProfileRoundCorner, FIELD, RoProfileRoundCorner_RefDirection, RoProfileRoundCornerDirection, refDirection) \
    X(RoProfileRoundCorner, SET, RoProfileRoundCorner_SetRefDirection, RoProfileRoundCornerDirection,            \
      refDirection, kOK)                                                                                         \
    X(RoProfileRoundCorner, HANDLE, RoProfileRoundCorner_Edge, RoProfileEdge, edge)                              \
    X(RoProfileRoundCorner, REPLACE, RoProfileRoundCorner_SetEdge, RoProfileEdge, edge)
#define RO_PROFILE_ROUND_CORNER_LOOKUPS(X)                                                                       \
    X(RoProfileRoundCorner, MEASUREMENT, RoProfileRoundCorner_XMeasurement, 123)                                 \
    X(RoProfileRoundCorner, MEASUREMENT, RoProfileRoundCorner_ZMeasurement, 124)                                 \
    X(RoProfileRoundCorner, MEASUREMENT, RoProfileRoundCorner_AngleMeasurement, 125)                             \
    X(RoProfileRoundCorner, FEATURE, RoProfileRoundCorner_Point, 66)                                             \
    X(RoProfileRoundCorner, FEATURE, RoProfileRoundCorner_EdgePoint, 67)                                         \
    X(RoProfileRoundCorner, FEATURE, RoProfileRoundCorner_CenterPoint, 68)

RO_PROFILE_ROUND_CORNER_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_ROUND_CORNER_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfileRoundCorner)
#endif

#endif
