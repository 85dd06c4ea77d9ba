/*
 * The profile bounding box tool: the rectangle around the valid points of a profile (or of a sensor pair's
 * two profiles) that lie in an optional region following the anchor, aligned with the axes or of the
 * smallest area in any orientation, with its centre, size and angle.
 */
#ifndef TBX_PROFILE_BOUNDING_BOX_H
#define TBX_PROFILE_BOUNDING_BOX_H

#include <RoPlugin/ToolClass.h>

typedef struct TbxProfileBoundingBoxClass
{
    TbxToolClass base;
    k32s source;
    k32s regionCount; /* 1 while "UseRegion" is on, else 0 */
    kBool useRegion;
    kBool rotated;
    TbxProfileRegion64f region; /* "Region1" as last used, kept from run to run */
} TbxProfileBoundingBoxClass;

RoDeclareToolClass(TbxProfileBoundingBox)

kBeginHeader()

const kChar* TbxProfileBoundingBox_VName(void);
kStatus TbxProfileBoundingBox_VDescribe(TbxToolInfo info);
kStatus TbxProfileBoundingBox_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxProfileBoundingBox_VRelease(TbxTool tool);
kStatus TbxProfileBoundingBox_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxProfileBoundingBox_VNewMeasurementConfig(const TbxToolEnv* env, TbxToolCfg config,
                                                    TbxMeasurementCfg measurement);
kStatus TbxProfileBoundingBox_VUpdateConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxProfileBoundingBox_VStart(TbxTool tool);
kStatus TbxProfileBoundingBox_VStop(TbxTool tool);
kStatus TbxProfileBoundingBox_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
