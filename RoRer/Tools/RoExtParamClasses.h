/*
 * The ten classes of the kit tools' parameters, on RoExtParam: numbers (with limits and an option list), a
 * flag, a text, four kinds of region (an owned region element that reads and writes the parameter element
 * itself), a feature choice and a data input (a stream id with its options).
 *
 * Element content: the value as the element's text (integer, float, boolean, text; a data input as
 * "step-id-source" or "-1"), or the region's children. The sensor also sends "options", "optionNames", "min"
 * and "max"; a read takes those that are present and keeps the rest (limits once read stay in use), and a
 * write sends none of them back.
 *
 * Setters are checked setters (RoAccessors.h). The integer and float setters also refuse, with
 * kERROR_PARAMETER, a value outside the limits in use (both inclusive) or, when there are options, not
 * among them; the feature, data-input and boolean setters store without a value check. Option-at accessors
 * past the count call the assertion hook and give 0, "" or the stream id -1-1-1.
 */
#ifndef RO_RER_TOOLS_RO_EXT_PARAM_CLASSES_H
#define RO_RER_TOOLS_RO_EXT_PARAM_CLASSES_H

#include <RoRer/Tools/RoExtParam.h>
#include <RoRer/Tools/RoProfileElements.h>
#include <RoRer/Tools/RoSurfaceElements.h>
#include <Basis/Data/kArrayList.h>

kBeginHeader()

typedef kObject RoExtParamInt;
typedef kObject RoExtParamFloat;
typedef kObject RoExtParamBool;
typedef kObject RoExtParamString;
typedef kObject RoExtParamProfileRegion;
typedef kObject RoExtParamSurfaceRegion2d;
typedef kObject RoExtParamSurfaceRegion3d;
typedef kObject RoExtParamFeature;
typedef kObject RoExtParamDataInput;
typedef kObject RoExtParamPointSetRegion;

typedef struct RoExtParamIntClass
{
    RoExtParamClass base;
    k32s value;
    kArrayList options; /* of RoExtParamIntOption, owned */
    k32s valMin;
    k32s valMax;
    kBool valLimitsUsed;
} RoExtParamIntClass;

typedef struct RoExtParamFloatClass
{
    RoExtParamClass base;
    k64f value;
    kArrayList options; /* of RoExtParamFloatOption, owned */
    k64f valMin;
    k64f valMax;
    kBool valLimitsUsed;
} RoExtParamFloatClass;

typedef struct RoExtParamBoolClass
{
    RoExtParamClass base;
    kBool value;
} RoExtParamBoolClass;

typedef struct RoExtParamStringClass
{
    RoExtParamClass base;
    kString value; /* owned */
} RoExtParamStringClass;

typedef struct RoExtParamProfileRegionClass
{
    RoExtParamClass base;
    RoProfileRegion value; /* owned */
} RoExtParamProfileRegionClass;

typedef struct RoExtParamSurfaceRegion2dClass
{
    RoExtParamClass base;
    RoSurfaceRegion2d value; /* owned */
} RoExtParamSurfaceRegion2dClass;

typedef struct RoExtParamSurfaceRegion3dClass
{
    RoExtParamClass base;
    RoRegion3d value; /* owned */
} RoExtParamSurfaceRegion3dClass;

typedef struct RoExtParamFeatureClass
{
    RoExtParamClass base;
    k32s featureId;
    kArrayList options; /* of RoExtParamIntOption, owned */
    k32s valMin;
    k32s valMax;
    kBool valLimitsUsed;
} RoExtParamFeatureClass;

typedef struct RoExtParamDataInputClass
{
    RoExtParamClass base;
    RoDataStreamId streamId;
    kArrayList options; /* of RoDataStreamId, owned */
} RoExtParamDataInputClass;

typedef struct RoExtParamPointSetRegionClass
{
    RoExtParamClass base;
    RoPointSetRegion value; /* owned */
} RoExtParamPointSetRegionClass;

/* The classes and the type each stands for: X(CLASS, TYPE), in registration order. */
#define RO_EXT_PARAM_CLASSES(X)                                                                                  \
    X(RoExtParamInt, RO_EXT_PARAM_TYPE_INT)                                                                      \
    X(RoExtParamFloat, RO_EXT_PARAM_TYPE_FLOAT)                                                                  \
    X(RoExtParamBool, RO_EXT_PARAM_TYPE_BOOL)                                                                    \
    X(RoExtParamString, RO_EXT_PARAM_TYPE_STRING)                                                                \
    X(RoExtParamProfileRegion, RO_EXT_PARAM_TYPE_PROFILE_REGION)                                                 \
    X(RoExtParamSurfaceRegion2d, RO_EXT_PARAM_TYPE_SURFACE_REGION_2D)                                            \
    X(RoExtParamSurfaceRegion3d, RO_EXT_PARAM_TYPE_SURFACE_REGION_3D)                                            \
    X(RoExtParamFeature, RO_EXT_PARAM_TYPE_GEOMETRIC_FEATURE)                                                    \
    X(RoExtParamDataInput, RO_EXT_PARAM_TYPE_DATA_INPUT)                                                         \
    X(RoExtParamPointSetRegion, RO_EXT_PARAM_TYPE_POINT_SET_REGION)

#define xRO_EXT_PARAM_DECLARE(CLASS, TYPE)                                                                       \
    RO_DECLARE_CLASS(CLASS, RoExtParam)                                                                          \
    kStatus CLASS##_Construct(CLASS* param, RoSensor sensor, kAlloc allocator);                                  \
    kStatus CLASS##_VInit(CLASS param, kType type, RoSensor sensor, kAlloc alloc);                               \
    kStatus CLASS##_VRelease(CLASS param);                                                                       \
    kStatus CLASS##_VRead(CLASS param, kXml xml, kXmlItem item);                                                 \
    kStatus CLASS##_VWrite(CLASS param, kXml xml, kXmlItem item);
RO_EXT_PARAM_CLASSES(xRO_EXT_PARAM_DECLARE)

#define RO_EXT_PARAM_ACCESSORS(X)                                                                                \
    X(RoExtParamInt, GET, RoExtParamInt_Value, k32s, value)                                                       \
    X(RoExtParamInt, SET, RoExtParamInt_SetValue, k32s, value, RoExtParamCheck::Value(obj, value))                \
    X(RoExtParamInt, GET, RoExtParamInt_IsValueLimitUsed, kBool, valLimitsUsed)                                   \
    X(RoExtParamInt, GET, RoExtParamInt_ValueMin, k32s, valMin)                                                   \
    X(RoExtParamInt, GET, RoExtParamInt_ValueMax, k32s, valMax)                                                   \
    X(RoExtParamInt, COUNT, RoExtParamInt_OptionCount, kSize, options)                                            \
    X(RoExtParamFloat, GET, RoExtParamFloat_Value, k64f, value)                                                   \
    X(RoExtParamFloat, SET, RoExtParamFloat_SetValue, k64f, value, RoExtParamCheck::Value(obj, value))            \
    X(RoExtParamFloat, GET, RoExtParamFloat_IsValueLimitUsed, kBool, valLimitsUsed)                               \
    X(RoExtParamFloat, GET, RoExtParamFloat_ValueMin, k64f, valMin)                                               \
    X(RoExtParamFloat, GET, RoExtParamFloat_ValueMax, k64f, valMax)                                               \
    X(RoExtParamFloat, COUNT, RoExtParamFloat_OptionCount, kSize, options)                                        \
    X(RoExtParamFeature, GET, RoExtParamFeature_FeatureId, k32s, featureId)                                       \
    X(RoExtParamFeature, SET, RoExtParamFeature_SetFeatureId, k32s, featureId, kOK)                               \
    X(RoExtParamFeature, GET, RoExtParamFeature_ValueMin, k32s, valMin)                                           \
    X(RoExtParamFeature, GET, RoExtParamFeature_ValueMax, k32s, valMax)                                           \
    X(RoExtParamFeature, COUNT, RoExtParamFeature_OptionCount, kSize, options)                                    \
    X(RoExtParamDataInput, GET, RoExtParamDataInput_Value, RoDataStreamId, streamId)                              \
    X(RoExtParamDataInput, SET, RoExtParamDataInput_SetValue, RoDataStreamId, streamId, kOK)                      \
    X(RoExtParamDataInput, COUNT, RoExtParamDataInput_OptionCount, kSize, options)                                \
    X(RoExtParamBool, GET, RoExtParamBool_Value, kBool, value)                                                    \
    X(RoExtParamBool, SET, RoExtParamBool_SetValue, kBool, value, kOK)                                            \
    X(RoExtParamString, GET, RoExtParamString_Value, kString, value)                                              \
    X(RoExtParamProfileRegion, GET, RoExtParamProfileRegion_Value, RoProfileRegion, value)                        \
    X(RoExtParamSurfaceRegion2d, GET, RoExtParamSurfaceRegion2d_Value, RoSurfaceRegion2d, value)                  \
    X(RoExtParamSurfaceRegion3d, GET, RoExtParamSurfaceRegion3d_Value, RoRegion3d, value)                         \
    X(RoExtParamPointSetRegion, GET, RoExtParamPointSetRegion_Value, RoPointSetRegion, value)

RO_EXT_PARAM_ACCESSORS(RO_ACCESSOR_DECLARE)

/* Option at: the assertion hook for an index at or past the count, then the sync. */
k32s RoExtParamInt_OptionValueAt(RoExtParamInt param, kSize index);
const kChar* RoExtParamInt_OptionDescriptionAt(RoExtParamInt param, kSize index);
k64f RoExtParamFloat_OptionValueAt(RoExtParamFloat param, kSize index);
const kChar* RoExtParamFloat_OptionDescriptionAt(RoExtParamFloat param, kSize index);
k32s RoExtParamFeature_OptionValueAt(RoExtParamFeature param, kSize index);
const kChar* RoExtParamFeature_OptionDescriptionAt(RoExtParamFeature param, kSize index);
RoDataStreamId RoExtParamDataInput_OptionValueAt(RoExtParamDataInput param, kSize index);

kEndHeader()

/* The classes' records reach the sensor through the parameter base. */
#define xRO_EXT_PARAM_SENSOR(CLASS, TYPE)                                                                        \
    inline RoSensor RoModel_Sensor(CLASS##Class* obj) { return obj->base.sensor; }
RO_EXT_PARAM_CLASSES(xRO_EXT_PARAM_SENSOR)
#undef xRO_EXT_PARAM_SENSOR

namespace RoExtParamCheck
{
/* The value checks of the integer and float setters: the limits in use, then the options. */
kStatus Value(RoExtParamIntClass* obj, k32s value);
kStatus Value(RoExtParamFloatClass* obj, k64f value);
} // namespace RoExtParamCheck

#endif
