/*
 * The profile dimension tool: a feature point in each of two regions that follow the anchor, found by the
 * profile element library, and the signed offsets, distance and midpoint between them.
 */
#ifndef TBX_PROFILE_DIMENSION_H
#define TBX_PROFILE_DIMENSION_H

#include <RoPlugin/ToolClass.h>
#include <ProfileFeatureSearch.h>

#define TBX_PROFILE_DIMENSION_MEASUREMENTS 5

typedef struct TbxProfileDimensionClass
{
    TbxToolClass base;
    k32s source;
    k32s featureTypes[2];
    TbxProfileRegion64f regions[2];
    TbxProfileRegion64f anchoredRegions[2];
    TelProfileFeature detector;
    ProfileFeatureInput input; /* uniform flag, data region, offset and scale of the frame's input */
    kSize pointCounts[2];
    const void* points[2];        /* handed to the detector, per region */
    kArrayList filteredLists[2];  /* raw points kept for a corner search; null when not used */
    kPoint64f featurePoints[2];   /* x, z (in y); -DBL_MAX where none was found */
    TbxGraphic graphics[TBX_PROFILE_DIMENSION_MEASUREMENTS];
} TbxProfileDimensionClass;

RoDeclareToolClass(TbxProfileDimension)

kBeginHeader()

const kChar* TbxProfileDimension_VName(void);
kStatus TbxProfileDimension_VDescribe(TbxToolInfo info);
kStatus TbxProfileDimension_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxProfileDimension_VRelease(TbxTool tool);
kStatus TbxProfileDimension_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxProfileDimension_VStart(TbxTool tool);
kStatus TbxProfileDimension_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
