/*
 * The profile position tool: one feature point of a profile, found by the profile element library in a
 * region that follows the anchor or anywhere in the profile, with its X and Z.
 */
#ifndef TBX_PROFILE_POSITION_H
#define TBX_PROFILE_POSITION_H

#include <RoPlugin/ToolClass.h>
#include <ProfileFeatureSearch.h>

#define TBX_PROFILE_POSITION_MEASUREMENTS 2

typedef struct TbxProfilePositionClass
{
    TbxToolClass base;
    k32s source;
    k32s featureType;
    kBool useRegion;
    TbxProfileRegion64f region;       /* "Region", copied only while "UseRegion" is on */
    TbxProfileRegion64f searchRegion; /* handed to the detector in the current frame */
    kBool resetInvalid;
    TelProfileFeature detector;
    ProfileFeatureInput input; /* uniform flag, data region, offset and scale of the frame's input */
    kSize pointCount;
    const void* points;
    kArrayList filteredList; /* raw points kept for a corner search; null when not used */
    kPoint64f featurePoint;  /* x, z (in y); -DBL_MAX where none was found */
    TbxGraphic graphics[TBX_PROFILE_POSITION_MEASUREMENTS];
} TbxProfilePositionClass;

RoDeclareToolClass(TbxProfilePosition)

kBeginHeader()

const kChar* TbxProfilePosition_VName(void);
kStatus TbxProfilePosition_VDescribe(TbxToolInfo info);
kStatus TbxProfilePosition_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxProfilePosition_VRelease(TbxTool tool);
kStatus TbxProfilePosition_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxProfilePosition_VNewMeasurementConfig(const TbxToolEnv* env, TbxToolCfg config,
                                                 TbxMeasurementCfg measurement);
kStatus TbxProfilePosition_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxProfilePosition_VStart(TbxTool tool);
kStatus TbxProfilePosition_VStop(TbxTool tool);
kStatus TbxProfilePosition_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
