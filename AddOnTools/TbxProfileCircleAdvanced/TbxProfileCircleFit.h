/*
 * The profile circle tool: one circle per frame, fitted to the valid points of a profile (or of a sensor
 * pair's two profiles) that lie in up to 16 regions following the anchor, with its centre, radius, the
 * spread of the points about it and the frame's processing time.
 */
#ifndef TBX_PROFILE_CIRCLE_FIT_H
#define TBX_PROFILE_CIRCLE_FIT_H

#include <RoPlugin/ToolClass.h>

#define TBX_PROFILE_CIRCLE_FIT_MAX_REGIONS 16

typedef struct TbxProfileCircleFitClass
{
    TbxToolClass base;
    k32s source;
    k64s regionCount; /* 0 (the whole profile) to 16 */
    TbxProfileRegion64f regions[TBX_PROFILE_CIRCLE_FIT_MAX_REGIONS];
    k64f outlierPercentage;
    k32s fittingMethod; /* 0 iterative least squares, 1 RANSAC, 2 iterative robust least squares */
    k32s iterateTimes;
    k64f tolerance;
} TbxProfileCircleFitClass;

RoDeclareToolClass(TbxProfileCircleFit)

kBeginHeader()

const kChar* TbxProfileCircleFit_VName(void);
kStatus TbxProfileCircleFit_VDescribe(TbxToolInfo info);
kStatus TbxProfileCircleFit_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxProfileCircleFit_VRelease(TbxTool tool);
kStatus TbxProfileCircleFit_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxProfileCircleFit_VNewMeasurementConfig(const TbxToolEnv* env, TbxToolCfg config,
                                                  TbxMeasurementCfg measurement);
kStatus TbxProfileCircleFit_VUpdateConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxProfileCircleFit_VStart(TbxTool tool);
kStatus TbxProfileCircleFit_VStop(TbxTool tool);
kStatus TbxProfileCircleFit_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
