/*
 * Handles, codes and records of the tool kit that every tool sees: the objects the kit hands to a tool
 * (description, configuration, frame input and output, graphics, features) and the numbers that
 * describe data types, parameter kinds, value types, feature types and decisions.
 */
#ifndef TBX_DEF_H
#define TBX_DEF_H

#include <Basis/Basis.h>

kBeginHeader()

/* Object handles. Every one of them is a platform object (kObject). */
typedef kObject TbxTool;
typedef kObject TbxToolInfo;
typedef kObject TbxToolVersionInfo;
typedef kObject TbxParamsInfo;
typedef kObject TbxParamInfo;
typedef kObject TbxMeasurementInfo;
typedef kObject TbxFeatureInfo;
typedef kObject TbxToolDataOutputInfo;
typedef kObject TbxDiagnosticInfo;
typedef kObject TbxToolCfg;
typedef kObject TbxParams;
typedef kObject TbxParam;
typedef kObject TbxMeasurementCfg;
typedef kObject TbxFeatureCfg;
typedef kObject TbxToolDataOutputCfg;
typedef kObject TbxSensorInfo;
typedef kObject TbxDataInfo;
typedef kObject TbxToolInput;
typedef kObject TbxInputItem;
typedef kObject TbxSurfaceInput;    /* an input item holding a surface */
typedef kObject TbxProfileInput;    /* an input item holding a uniform profile */
typedef kObject TbxRawProfileInput; /* an input item holding a raw (point-cloud) profile */
typedef kObject TbxToolOutput;
typedef kObject TbxGraphic;
typedef kObject TbxGraphicLineSet;
typedef kObject TbxGraphicPointSet;
typedef kObject TbxGraphicPlane;
typedef kObject TbxGraphicLabel;
typedef kObject TbxFeature;
typedef kObject TbxPointFeature;
typedef kObject TbxLineFeature;
typedef kObject TbxCircleFeature;
typedef kObject TbxPlaneFeature;

/* Platform handle types that the tool record names and this stand-in leaves null. */
typedef kObject kPxBlock;

/* Data types: of sources, inputs and data outputs (TbxToolInfo_AddOutput's kind). Generic data types
   are the codes from 0x80000000 upwards. */
typedef k32u TbxDataType;
#define TBX_DATA_TYPE_NONE ((TbxDataType)0)
#define TBX_DATA_TYPE_UNIFORM_PROFILE ((TbxDataType)3)
#define TBX_DATA_TYPE_RAW_PROFILE ((TbxDataType)4)
#define TBX_DATA_TYPE_SURFACE ((TbxDataType)5)
#define TBX_DATA_TYPE_RAW_SURFACE ((TbxDataType)6)
#define TBX_DATA_TYPE_MULTI_EXPOSURE ((TbxDataType)7)
#define TBX_DATA_TYPE_MEASUREMENT ((TbxDataType)10)
#define TBX_DATA_TYPE_POINT_FEATURE ((TbxDataType)513)
#define TBX_DATA_TYPE_LINE_FEATURE ((TbxDataType)514)
#define TBX_DATA_TYPE_CIRCLE_FEATURE ((TbxDataType)515)
#define TBX_DATA_TYPE_PLANE_FEATURE ((TbxDataType)516)
#define TBX_DATA_TYPE_GENERIC_FIRST ((TbxDataType)0x80000000u)

/* Feature types; a feature data type is TBX_DATA_TYPE_POINT_FEATURE + the feature type. */
typedef k32s TbxFeatureType;
#define TBX_FEATURE_TYPE_POINT ((TbxFeatureType)0)
#define TBX_FEATURE_TYPE_LINE ((TbxFeatureType)1)
#define TBX_FEATURE_TYPE_CIRCLE ((TbxFeatureType)2)
#define TBX_FEATURE_TYPE_PLANE ((TbxFeatureType)3)

/* Parameter kinds. */
typedef k32s TbxParamKind;
#define TBX_PARAM_KIND_INT ((TbxParamKind)0)
#define TBX_PARAM_KIND_FLOAT ((TbxParamKind)1)
#define TBX_PARAM_KIND_BOOL ((TbxParamKind)2)
#define TBX_PARAM_KIND_STRING ((TbxParamKind)3)
#define TBX_PARAM_KIND_PROFILE_REGION ((TbxParamKind)4)
#define TBX_PARAM_KIND_SURFACE_REGION ((TbxParamKind)5)
#define TBX_PARAM_KIND_SURFACE_REGION_2D ((TbxParamKind)6)
#define TBX_PARAM_KIND_GEOMETRIC_FEATURE ((TbxParamKind)7) /* value: k32s index of the chosen feature, -1 none */

/* Measurement value types. */
typedef k32s TbxValueType;
#define TBX_VALUE_TYPE_PLAIN ((TbxValueType)0)
#define TBX_VALUE_TYPE_X ((TbxValueType)1)
#define TBX_VALUE_TYPE_Y ((TbxValueType)2)
#define TBX_VALUE_TYPE_Z ((TbxValueType)3)
#define TBX_VALUE_TYPE_ANGLE ((TbxValueType)6)

/* Anchor components. */
#define TBX_ANCHOR_X 0
#define TBX_ANCHOR_Y 1
#define TBX_ANCHOR_Z 2
#define TBX_ANCHOR_Z_ANGLE 3
#define TBX_ANCHOR_COMPONENT_COUNT 4

/* Decision bytes of TbxToolOutput_SetResult: bit 0 pass, the bits above a decision code. */
#define TBX_DECISION_VALID ((k8u)0)
#define TBX_DECISION_INVALID_VALUE ((k8u)2)
#define TBX_DECISION_INVALID_ANCHOR ((k8u)4)

/* The value of a measurement without a result, and of a missing anchor component: -DBL_MAX. */
#define TBX_INVALID_VALUE (-1.7976931348623157e+308)
/* A surface height or profile range without data. */
#define TBX_INVALID_RANGE ((k16s)-32768)

/* A region of a surface: corner (x, y, z), size (width, length, height) and a rotation about Z in degrees. */
typedef struct TbxRegion3d64f
{
    k64f x;
    k64f y;
    k64f z;
    k64f width;
    k64f length;
    k64f height;
    k64f zAngle;
} TbxRegion3d64f;

/* A rectangle of a surface seen from above. */
typedef struct TbxRegion2d64f
{
    k64f x;
    k64f y;
    k64f width;
    k64f length;
} TbxRegion2d64f;

/* A region of a profile: lower corner (x, z) and size; both ends are inside. */
typedef struct TbxProfileRegion64f
{
    k64f x;
    k64f z;
    k64f width;
    k64f height;
} TbxProfileRegion64f;

/* Local frame of a feature: origin and orientation (rotations about X, Y and Z, degrees). */
typedef struct TbxFeatureFrame
{
    kPoint3d64f origin;
    kPoint3d64f orientation;
} TbxFeatureFrame;

/* What the kit tells the class-level operations about the sensor they will run on. */
typedef struct TbxToolEnv
{
    TbxSensorInfo sensorInfo;
} TbxToolEnv;

kInlineFx(TbxSensorInfo) TbxToolEnv_SensorInfo(const TbxToolEnv* env)
{
    return env ? env->sensorInfo : kNULL;
}

kEndHeader()

#endif
