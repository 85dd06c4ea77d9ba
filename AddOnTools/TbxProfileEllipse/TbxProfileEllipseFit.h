/*
 * The profile ellipse tool: the ellipse of a conic fitted to the valid points of a profile (or of a sensor
 * pair's two profiles) that lie in up to 16 regions following the anchor, with its centre, semi-axes,
 * orientation and the residual of the fit.
 */
#ifndef TBX_PROFILE_ELLIPSE_FIT_H
#define TBX_PROFILE_ELLIPSE_FIT_H

#include <RoPlugin/ToolClass.h>

#define TBX_PROFILE_ELLIPSE_FIT_MAX_REGIONS 16

typedef struct TbxProfileEllipseFitClass
{
    TbxToolClass base;
    k32s source;
    k64s regionCount; /* "numRegions" (1 to 16) while "UseRegion" is on, else 0 */
    TbxProfileRegion64f regions[TBX_PROFILE_ELLIPSE_FIT_MAX_REGIONS]; /* as last used, kept from run to run */
} TbxProfileEllipseFitClass;

RoDeclareToolClass(TbxProfileEllipseFit)

kBeginHeader()

const kChar* TbxProfileEllipseFit_VName(void);
kStatus TbxProfileEllipseFit_VDescribe(TbxToolInfo info);
kStatus TbxProfileEllipseFit_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxProfileEllipseFit_VRelease(TbxTool tool);
kStatus TbxProfileEllipseFit_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxProfileEllipseFit_VNewMeasurementConfig(const TbxToolEnv* env, TbxToolCfg config,
                                                   TbxMeasurementCfg measurement);
kStatus TbxProfileEllipseFit_VUpdateConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxProfileEllipseFit_VStart(TbxTool tool);
kStatus TbxProfileEllipseFit_VStop(TbxTool tool);
kStatus TbxProfileEllipseFit_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
