/*
 * RoSetup: the "Setup" element of the sensor's configuration: the sensor-wide acquisition settings (scan mode,
 * trigger, ten data filters, intensity, occlusion reduction, background suppression, alignment targets with
 * the polygon corners, transmit limit, external Z pulse), one RoSetupNode per "Device", and the owned layout,
 * profile and surface generation, part detection, part matching and surface sections.
 *
 * Reading: option texts through 128 characters (a longer one kERROR_INCOMPLETE); a missing "Layout" or
 * required filter kERROR_PARAMETER, a missing "Devices" kERROR; the first failure ends the read, what was
 * read before stays. "Trigger/BurstEnabled" and "BurstCount" are read only with "used", their values only
 * when it is true; a missing "Trigger/FrameDataRate" stores the frame rate. Polygon corners are read from
 * "Alignment/Polygon", where the write puts them, or from "Setup/Polygon" when "Alignment" holds none.
 *
 * Devices: every node forgets its element at each read and is kept, with its values, when its element is
 * gone (written again, merging nothing). An element's key is its "index" when it has one, else its role
 * (0 main, any other value buddy): a node is found by that key (RoSetup_FindNode) or made and appended. A
 * node read with an "index" writes that index back, so devices listed out of order or with gaps keep their
 * own settings; a node keyed by role writes its position in the list.
 *
 * Writing: every setting in a fixed order, option lists through 256 characters (a longer list
 * kERROR_PARAMETER), then the merge of the element read.
 *
 * Its accessors are RoSetupAccessors.h.
 */
#ifndef RO_RER_CONFIG_RO_SETUP_H
#define RO_RER_CONFIG_RO_SETUP_H

#include <RoRer/Config/RoLayout.h>
#include <RoRer/Config/RoPartDetection.h>
#include <RoRer/Config/RoPartMatching.h>
#include <RoRer/Config/RoProfileGeneration.h>
#include <RoRer/Config/RoSections.h>
#include <RoRer/Config/RoSetupNode.h>
#include <RoRer/Config/RoSurfaceGeneration.h>

kBeginHeader()

typedef kObject RoSetup;

typedef struct RoBackgroundSuppression
{
    kBool enabled;
    k64u ratio;
} RoBackgroundSuppression;

typedef struct RoTriggerClass
{
    kObjectClass base; /* stays zero */
    RoTriggerSource source;
    kArrayList sourceOptions; /* k32s */
    k32s externalInputIndex;
    kBool externalInputIndexUsed;
    kArrayList externalInputIndexOptions; /* k32s */
    RoTriggerUnits unit;
    RoElement64f frameRate;
    kBool maxFrameRateEnabled;
    RoFrameRateMaxSource frameRateMaxSource;
    k64f tracheidRate;
    k64f frameDataRate;
    RoElement64f encoderSpacing;
    RoEncoderSpacingMinSource encoderSpacingMinSource;
    RoEncoderTriggerMode encoderTriggerMode;
    RoElement64f delay;
    kBool gateEnabled;
    kBool gateEnabledSystemValue;
    kBool gateEnabledUsed;
    k32u burstCount;
    kBool burstCountUsed;
    kBool burstEnabled;
    kBool burstEnabledUsed;
    kBool laserSleepUsed;
    kBool laserSleepEnabled;
    k64u laserSleepIdleTime;
    k64u laserSleepWakeupEncoderTravel;
    kBool reversalDistanceAutoEnabled;
    kBool reversalDistanceAutoEnabledUsed;
    kBool reversalDistanceThresholdUsed;
    k64f reversalDistanceThreshold;
    k64f reversalDistanceThresholdActual;
} RoTriggerClass;

/* The ten data filters, in this order. */
#define RO_SETUP_FILTERS(X)                                                                                      \
    X(XGapFilling, xGapFilling)                                                                                  \
    X(YGapFilling, yGapFilling)                                                                                  \
    X(XMedian, xMedian)                                                                                          \
    X(YMedian, yMedian)                                                                                          \
    X(XSmoothing, xSmoothing)                                                                                    \
    X(YSmoothing, ySmoothing)                                                                                    \
    X(XDecimation, xDecimation)                                                                                  \
    X(YDecimation, yDecimation)                                                                                  \
    X(XSlope, xSlope)                                                                                            \
    X(YSlope, ySlope)

typedef struct RoFiltersClass
{
    kObjectClass base; /* stays zero */
#define xRO_FILTER_FIELD(NAME, FIELD) RoFilter FIELD;
    RO_SETUP_FILTERS(xRO_FILTER_FIELD)
#undef xRO_FILTER_FIELD
} RoFiltersClass;

typedef struct RoAlignmentClass
{
    kObjectClass base; /* stays zero */
    kBool used;
    RoAlignmentType type;
    kArrayList typeOptions; /* k32s */
    RoAlignmentTarget stationaryTarget;
    kArrayList stationaryTargetOptions; /* k32s */
    RoAlignmentTarget movingTarget;
    kArrayList movingTargetOptions; /* k32s */
    kBool inputTriggerEnabled;
    kBool inputTriggerEnabledUsed;
    kBool inputTriggerEnabledSystemValue;
    kBool encoderCalibrateEnabled;
    k64f diskDiameter;
    k64f diskHeight;
    k64f barWidth;
    k64f barHeight;
    kSize barHoleCount;
    kSize barHoleCountValue;
    kBool barHoleCountUsed;
    kArrayList barHoleCountOptions; /* k32s */
    k64f barHoleDistance;
    kBool barHoleDistanceUsed;
    k64f barHoleDiameter;
    kBool barHoleDiameterUsed;
    RoAlignmentDegreesOfFreedom barDegreesOfFreedom;
    kBool barDegreesOfFreedomUsed;
    kArrayList barDegreesOfFreedomOptions; /* k32s */
    k64f plateHeight;
    kSize plateHoleCount;
    k64f plateRefHoleDiameter;
    k64f plateSecHoleDiameter;
    kArrayList polygonCorners; /* RoPolygonCornerParameters, each owning its device list */
} RoAlignmentClass;

typedef struct RoSetupClass
{
    kObjectClass base;
    kObject sensor;
    kArrayList nodes;    /* RoSetupNode, in the order first met; owned */
    RoRemembered config; /* configXml, configXmlItem: the "Setup" element of the last read */
    kXml transformXml;
    kXmlItem transformXmlItem;
    kBool autoStartEnabled;
    kBool temperatureSafetyEnabled;
    kBool temperatureSafetyUsed;
    RoMode scanMode;
    kArrayList scanModeOptions; /* k32s */
    kBool intensityEnabled;
    kBool intensityAvail;
    kBool intensityEnabledSystemValue;
    kBool occlusionReductionEnabled;
    kBool occlusionReductionEnabledSystemValue;
    kBool occlusionReductionEnabledUsed;
    RoOcclusionReductionAlg occlusionReductionAlg;
    kBool occlusionReductionAlgUsed;
    kBool uniformSpacingEnabled;
    kBool uniformSpacingEnabledSystemValue;
    kBool uniformSpacingAvail;
    kBool flickerFreeModeEnabled;
    kBool flickerFreeModeAvail;
    RoBackgroundSuppression backgroundSuppression;
    RoTriggerClass trigger;
    RoFiltersClass filters;
    RoLayout layout;
    RoAlignmentClass alignment;
    RoProfileGeneration profileGeneration;
    RoSurfaceGeneration surfaceGeneration;
    RoPartDetection partDetection;
    RoPartMatching partMatching;
    RoSections sections;
    kBool externalInputZPulseEnabled;
    k32u externalInputZPulseIndex;
    kBool externalInputZPulseIndexAvail;
    kBool preferMasterTimeEncoderEnabled;
    k32u transmitLimit;
    k32u transmitLimitMin;
    k32u transmitLimitMax;
} RoSetupClass;

RO_DECLARE_CLASS(RoSetup, kObject)

kStatus RoSetup_Construct(RoSetup* setup, kObject sensor, kAlloc allocator);
kStatus RoSetup_Init(RoSetup setup, kType type, kObject sensor, kAlloc alloc);
kStatus RoSetup_VRelease(RoSetup setup);

/* item: the "Setup" element. */
kStatus RoSetup_ReadConfig(RoSetup setup, kXml xml, kXmlItem item);
kStatus RoSetup_WriteConfig(RoSetup setup, kXml xml, kXmlItem item);
/* The filter element at filterPath below item ("Filters/XMedian"): kERROR_PARAMETER without it. */
kStatus RoSetup_ReadFilterConfig(kXml xml, kXmlItem item, const kChar* filterPath, RoFilter* filter);

/* The node of a device: by role for a device read without "index", by index otherwise; null when none. */
RoSetupNode RoSetup_FindNode(RoSetup setup, RoRole role);

/* Empties the polygon corners, each corner's device list destroyed, and marks the configuration modified. */
kStatus RoSetup_ClearPolygonCorners(RoSetup setup);


kEndHeader()

#include <RoRer/Config/RoSetupAccessors.h>

#endif
