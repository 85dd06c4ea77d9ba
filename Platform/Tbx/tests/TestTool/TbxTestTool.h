/*
 * A small surface tool for the kit's tests: the height (mean or maximum, plus an offset) and the
 * number of valid points inside an anchored region, a drawing of the region with its peak, the peak as
 * a point feature, and the region's heights as a surface data output.
 */
#ifndef TBX_TEST_TOOL_H
#define TBX_TEST_TOOL_H

#include <RoPlugin/ToolClass.h>

typedef struct TbxTestToolClass
{
    TbxToolClass base;
    k32s source;
    k32s mode;   /* 0 mean, 1 maximum */
    k64f offset; /* added to the height */
    kBool leak;  /* keep one per-frame block every frame, never given back (for the host's leak report) */
    TbxRegion3d64f region;
    k32u frameCount;
    kAtomic32s busy; /* operations running on the instance now: more than one is an overlap */
} TbxTestToolClass;

RoDeclareToolClass(TbxTestTool)

kBeginHeader()

const kChar* TbxTestTool_VName(void);
kStatus TbxTestTool_VDescribe(TbxToolInfo info);
kStatus TbxTestTool_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxTestTool_VRelease(TbxTool tool);
kStatus TbxTestTool_VNewToolConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxTestTool_VUpdateConfig(const TbxToolEnv* env, TbxToolCfg config);
kStatus TbxTestTool_VStart(TbxTool tool);
kStatus TbxTestTool_VStop(TbxTool tool);
kStatus TbxTestTool_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
