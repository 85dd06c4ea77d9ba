/*
 * RoSetupNode: one device of the sensor system (the main sensor or a buddy), the "Device" element inside the
 * setup's "Devices": active area, transformed data region, layout grid position and multiplexing bank, camera
 * windows, exposure and its steps, intensity, pattern sequence, spacing, subsampling, tracking, the enhanced
 * surface flatness prefilter, independent exposures, and the advanced (material) and tracheid settings as
 * owned children.
 *
 * The setup creates the nodes while it reads "Devices", finds them by role or device index and writes them
 * back; callers reach a node's settings through the setup's per-device accessors. The node offers its read
 * and write, its identity and the plain grid and bank accessors (no sync, no mark: the setup's wrappers add
 * them).
 *
 * Reading: option texts through 256 characters (a longer one kERROR_INCOMPLETE); at most 5 exposure steps,
 * 4 subsampling options and 13 prefilter coefficients kept. "BackCamera" is optional as a whole, its four
 * children required once it is there. A node whose element is gone from the next setup read keeps its values
 * and merges nothing (RoSetupNode_ClearConfig). Writing: the first `length` coefficients, never more than 13;
 * the merges of "ActiveArea", "Tracking", "Material", "Tracheid" and "IndependentExposures", then of the
 * whole "Device", only from an element of the last read.
 */
#ifndef RO_RER_CONFIG_RO_SETUP_NODE_H
#define RO_RER_CONFIG_RO_SETUP_NODE_H

#include <RoRer/Config/RoAccessors.h>
#include <RoRer/Config/RoAdvanced.h>
#include <RoRer/Config/RoRemembered.h>
#include <RoRer/Config/RoTracheid.h>

kBeginHeader()

typedef kObject RoSetupNode;

#define RO_SETUP_NODE_EXPOSURE_STEP_CAPACITY (5)
#define RO_SETUP_NODE_SUBSAMPLING_CAPACITY (4)
#define RO_PREFILTER_COEFFICIENT_CAPACITY (13)

typedef struct RoCameraConfig
{
    k32u x;
    k32u y;
    k32u width;
    k32u height;
} RoCameraConfig;

typedef struct RoPreFilterConfig
{
    kBool used;
    kBool enabled;
    RoPreFilterType type;
    RoPreFilterLengthOption length;
    k64f coefficients[RO_PREFILTER_COEFFICIENT_CAPACITY];
    k64f coefficientValueMin;
    k64f coefficientValueMax;
    k64f coefficientsExpectedSum;
    kArrayList typeOptions;                 /* RoPreFilterType */
    kArrayList lengthOptions;               /* RoPreFilterLengthOption */
    kArrayList coefficientsCustomUserValues; /* k64f */
} RoPreFilterConfig;

typedef struct RoTrackingConfig
{
    kBool used;
    kBool enabled;
    RoElement64f trackingAreaHeight;
    k64f searchThreshold;
} RoTrackingConfig;

typedef struct RoIndependentExposuresConfig
{
    kBool used;
    kBool enabled;
    RoElement64f frontCameraExposure;
    RoElement64f backCameraExposure;
} RoIndependentExposuresConfig;

typedef struct RoSetupNodeClass
{
    kObjectClass base;
    RoRemembered config; /* configXml, configXmlItem: the "Device" element of the last read */
    kXml transformXml;
    kXmlItem transformXmlItem;
    RoRole role;
    k32s index; /* -1: the element had no "index" */
    kObject setup;
    kBool hasConfig;
    kBool hasTransform;
    RoActiveAreaConfig activeArea;
    RoTransformedDataRegion transformedDataRegion;
    kBool gridUsed;
    RoElement32s row;
    RoElement32s column;
    RoElementBool direction;
    RoElement32s multiplexingBank;
    RoCameraConfig frontCamera;
    RoCameraConfig backCamera;
    kBool backCameraUsed;
    RoExposureMode exposureMode;
    kArrayList exposureModeOptions; /* k32s */
    RoPreFilterConfig preFilter;
    RoElement64f exposure;
    k64f dynamicExposureMax;
    k64f dynamicExposureMin;
    k64f exposureSteps[RO_SETUP_NODE_EXPOSURE_STEP_CAPACITY];
    kSize exposureStepCount;
    RoIntensitySource intensitySource;
    RoIntensityMode intensityMode;
    kBool intensityModeAvail;
    kArrayList intensitySourceOptions; /* k32s */
    kSize intensityStepIndex;
    RoPatternSequenceType patternSequenceType;
    kArrayList patternSequenceTypeOptions; /* k32s */
    kBool patternSequenceTypeUsed;
    kSize patternSequenceCount;
    k32u patternSequenceIndex;
    kBool patternSequenceIndexUsed;
    k32u patternSequenceIndexMin;
    k32u patternSequenceIndexMax;
    RoElement64f spacingInterval;
    RoElement32u spacingIntervalType; /* RoSpacingIntervalType in value */
    k32u xSpacingCount;
    k32u ySpacingCount;
    k32u xSubsamplingOptions[RO_SETUP_NODE_SUBSAMPLING_CAPACITY];
    kSize xSubsamplingOptionCount;
    RoElement32u xSubsampling;
    RoElementBool xSubsamplingDefaultEnabled;
    k32u zSubsamplingOptions[RO_SETUP_NODE_SUBSAMPLING_CAPACITY];
    kSize zSubsamplingOptionCount;
    RoElement32u zSubsampling;
    RoElementBool zSubsamplingDefaultEnabled;
    RoTrackingConfig tracking;
    RoAdvanced advanced;
    RoTracheid tracheid;
    RoIndependentExposuresConfig independentExposures;
} RoSetupNodeClass;

RO_DECLARE_CLASS(RoSetupNode, kObject)

/* `sensor` is handed to the advanced and tracheid children only. */
kStatus RoSetupNode_Construct(RoSetupNode* node, kObject setup, RoRole role, kObject sensor, kAlloc allocator);
kStatus RoSetupNode_Init(RoSetupNode node, kType type, kObject setup, RoRole role, kObject sensor, kAlloc alloc);
kStatus RoSetupNode_VRelease(RoSetupNode node);

/* item: a "Device" element. */
kStatus RoSetupNode_ReadConfig(RoSetupNode node, kXml xml, kXmlItem item);
kStatus RoSetupNode_WriteConfig(RoSetupNode node, kXml xml, kXmlItem item);
/* item: the "PreFilter" element. */
kStatus RoSetupNode_ReadPreFilter(RoSetupNode node, kXml xml, kXmlItem item);
/* Forgets the element read (nothing merged from it); the values stay. */
kStatus RoSetupNode_ClearConfig(RoSetupNode node);

#define RO_SETUP_NODE_ACCESSORS(X)                                                                               \
    X(RoSetupNode, FIELD, RoSetupNode_Index, k32u, index)                                                        \
    X(RoSetupNode, FIELD, RoSetupNode_Role, RoRole, role)                                                        \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutGridUsed, kBool, gridUsed)                                           \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutGridDirection, kBool, direction.value)                               \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutGridDirectionSystemValue, kBool, direction.systemValue)              \
    X(RoSetupNode, PSET, RoSetupNode_SetLayoutGridDirection, kBool, direction.value)                             \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutGridColumn, k32s, column.value)                                      \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutGridColumnSystemValue, k32s, column.systemValue)                     \
    X(RoSetupNode, PSET, RoSetupNode_SetLayoutGridColumn, k32s, column.value)                                    \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutGridRow, k32s, row.value)                                            \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutGridRowSystemValue, k32s, row.systemValue)                           \
    X(RoSetupNode, PSET, RoSetupNode_SetLayoutGridRow, k32s, row.value)                                          \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutMultiplexingBankUsed, kBool, multiplexingBank.enabled)               \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutMultiplexingBankSystemValue, k32u, multiplexingBank.systemValue)     \
    X(RoSetupNode, FIELD, RoSetupNode_LayoutMultiplexingBank, k32u, multiplexingBank.value)                      \
    X(RoSetupNode, PSET, RoSetupNode_SetLayoutMultiplexingBank, k32u, multiplexingBank.value)

RO_SETUP_NODE_ACCESSORS(RO_ACCESSOR_DECLARE)

kEndHeader()

/* The sensor of a node: its setup's. */
RoSensor RoModel_Sensor(RoSetupNodeClass* obj);

#endif
