/*
 * RoProfilePosition: the position tool of the profile family, the X and Z of one selected profile feature.
 * It reads the base's part first, then "Feature" (required: kERROR). Its region accessors reach into the
 * feature element (through the element class's verifying cast) and read or store that element's region
 * flag, which the element reads and writes as its "RegionEnabled"; the setter's state test, caching and
 * modified mark use the tool's sensor.
 */
#ifndef RO_RER_TOOLS_RO_PROFILE_POSITION_H
#define RO_RER_TOOLS_RO_PROFILE_POSITION_H

#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoProfileTool.h>

kBeginHeader()

/* Accessor forms on a field of an element object the tool owns, X(CLASS, FORM, NAME, TYPE, ELEMENT_CLASS,
   ELEMENT, FIELD):
     OWNEDFIELD  plain getter of the element's field;
     OWNEDSET    guarded setter of it, on the tool's sensor.
   An element handle that is not of ELEMENT_CLASS reaches the cast-failure handler: the getter gives TYPE{},
   the setter kERROR_PARAMETER. */
#define xRO_ACCESS_DECLARE_OWNEDFIELD(CLASS, NAME, TYPE) TYPE NAME(CLASS object);
#define xRO_ACCESS_DECLARE_OWNEDSET(CLASS, NAME, TYPE) kStatus NAME(CLASS object, TYPE value);
#define xRO_ACCESS_DEFINE_OWNEDFIELD(CLASS, NAME, TYPE, ELEMENT_CLASS, ELEMENT, FIELD)                           \
    TYPE NAME(CLASS object)                                                                                      \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, TYPE{});                                                                         \
        ELEMENT_CLASS##Class* element = kCast(ELEMENT_CLASS, obj->ELEMENT);                                      \
        return element ? element->FIELD : TYPE{};                                                                \
    }
#define xRO_ACCESS_DEFINE_OWNEDSET(CLASS, NAME, TYPE, ELEMENT_CLASS, ELEMENT, FIELD)                             \
    kStatus NAME(CLASS object, TYPE value)                                                                       \
    {                                                                                                            \
        xRO_ACCESSOR_OBJ(CLASS, kERROR_PARAMETER);                                                               \
        ELEMENT_CLASS##Class* element = kCast(ELEMENT_CLASS, obj->ELEMENT);                                      \
        if (!element)                                                                                            \
            return kERROR_PARAMETER;                                                                             \
        return RoAccess::SetChecked<TYPE>(obj, element->FIELD, value, [] { return kOK; });                       \
    }

typedef kObject RoProfilePosition;

typedef struct RoProfilePositionClass
{
    RoProfileToolClass base;
    RoProfileFeature feature;
} RoProfilePositionClass;

RO_BUILTIN_TOOL_DECLARE(RoProfilePosition, RoProfileTool)

#define RO_PROFILE_POSITION_ACCESSORS(X)                                                                         \
    X(RoProfilePosition, HANDLE, RoProfilePosition_Feature, RoProfileFeature, feature)                           \
    X(RoProfilePosition, OWNEDFIELD, RoProfilePosition_RegionEnabled, kBool, RoProfileFeature, feature,          \
      regionEnabled)                                                                                             \
    X(RoProfilePosition, OWNEDSET, RoProfilePosition_EnableRegion, kBool, RoProfileFeature, feature, regionEnabled)
#define RO_PROFILE_POSITION_LOOKUPS(X)                                                                           \
    X(RoProfilePosition, MEASUREMENT, RoProfilePosition_XMeasurement, 26)                                        \
    X(RoProfilePosition, MEASUREMENT, RoProfilePosition_ZMeasurement, 27)                                        \
    X(RoProfilePosition, FEATURE, RoProfilePosition_Point, 50)

RO_PROFILE_POSITION_ACCESSORS(RO_ACCESSOR_DECLARE)
RO_PROFILE_POSITION_LOOKUPS(RO_TOOL_LOOKUP_DECLARE)

kEndHeader()

#ifdef __cplusplus
RO_BUILTIN_TOOL_DESCRIPTOR_DECLARE(RoProfilePosition)
#endif

#endif
