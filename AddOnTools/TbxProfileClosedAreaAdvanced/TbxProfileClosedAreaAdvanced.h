/*
 * The profile closed area tool: the area that a profile, or a sensor pair's top and bottom profiles, enclose
 * in the X-Z plane, within an optional region that follows the anchor. "Sector" measures around a centre
 * with the vision library's closed-area algorithm and can chart the raw data; "Contour" orders the points
 * into one closed polygon and takes its area.
 */
#ifndef TBX_PROFILE_CLOSED_AREA_ADVANCED_H
#define TBX_PROFILE_CLOSED_AREA_ADVANCED_H

#include <RoPlugin/ToolClass.h>

typedef struct TbxProfileClosedAreaAdvancedClass
{
    TbxToolClass base;
    kBool useRegion;
    TbxProfileRegion64f region; /* "Region", copied only while "UseRegion" is on */
    kBool useMaxGap;
    k64f maxGap; /* "MaxGapContour" for the Contour method, else "MaxGap" */
    kBool hasSampleSpacing;
    k64f sampleSpacing;
    kBool centreFromFeature; /* "CenterMode" 1, Sector method only */
    k64s areaIndex;          /* the measurement "Area", -1 when the configuration has none */
    k32s method;             /* 0 "Sector", 1 "Contour" */
} TbxProfileClosedAreaAdvancedClass;

RoDeclareToolClass(TbxProfileClosedAreaAdvanced)

kBeginHeader()

const kChar* TbxProfileClosedAreaAdvanced_VName(void);
kStatus TbxProfileClosedAreaAdvanced_VDescribe(TbxToolInfo info);
kStatus TbxProfileClosedAreaAdvanced_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxProfileClosedAreaAdvanced_VRelease(TbxTool tool);
kStatus TbxProfileClosedAreaAdvanced_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxProfileClosedAreaAdvanced_VUpdateConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxProfileClosedAreaAdvanced_VStart(TbxTool tool);
kStatus TbxProfileClosedAreaAdvanced_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

/* Chooses the measurement region of a frame. A pair's second input widens the data region to the box around
   both inputs' data regions. Without "UseRegion" the measurement region is the data region's x, z, width and
   height; with it the configured region moved by the anchor, or, when the anchor's x or z is missing, the
   region as the caller set it with decision code 4 (TBX_DECISION_INVALID_ANCHOR). The invalid value of
   coordinates and results is TBX_INVALID_VALUE, the lowest finite double. */
kStatus TbxProfileClosedArea_SelectRegion(TbxToolInput input, kBool useRegion, const TbxProfileRegion64f* configured,
                                          TbxRegion3d64f* dataRegion, TbxProfileRegion64f* measurementRegion,
                                          k32s* decisionCode);

/* The two frame algorithms; each returns what VProcess returns. */
kStatus TbxProfileClosedArea_ProcessSector(TbxTool tool, TbxToolInput input, TbxToolOutput output);
kStatus TbxProfileClosedArea_ProcessContour(TbxTool tool, TbxToolInput input, TbxToolOutput output);

#endif
