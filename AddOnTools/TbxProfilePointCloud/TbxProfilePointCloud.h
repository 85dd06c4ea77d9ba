/*
 * The profile point cloud tool: each source's profile republished as a uniform profile and as a point-cloud
 * profile, with offset, scale, intensities and start table; two data outputs for one source, four for a
 * sensor pair.
 */
#ifndef TBX_PROFILE_POINT_CLOUD_H
#define TBX_PROFILE_POINT_CLOUD_H

#include <RoPlugin/ToolClass.h>

typedef struct TbxProfilePointCloudClass
{
    TbxToolClass base;
    k32s source;
    k64s profileIndex; /* output index of "Profile", -1 when absent */
    k64s profileSecIndex;
    k64s rawProfileIndex;
    k64s rawProfileSecIndex;
    k64s uniformOutputs[2];    /* per frame: "Profile", "ProfileSec" */
    k64s pointCloudOutputs[2]; /* per frame: "RawProfile", "RawProfileSec" */
} TbxProfilePointCloudClass;

RoDeclareToolClass(TbxProfilePointCloud)

kBeginHeader()

kStatus TbxProfilePointCloud_VRelease(TbxTool tool);
const kChar* TbxProfilePointCloud_VName(void);
kStatus TbxProfilePointCloud_VDescribe(TbxToolInfo info);
kStatus TbxProfilePointCloud_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxProfilePointCloud_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxProfilePointCloud_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxProfilePointCloud_VStart(TbxTool tool);
kStatus TbxProfilePointCloud_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
