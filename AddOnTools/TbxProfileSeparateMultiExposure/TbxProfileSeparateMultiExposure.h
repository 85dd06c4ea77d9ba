/*
 * The profile multi-exposure separation tool: the profile of each exposure of a multi-exposure message on a
 * data output of its own ("Raw Profile 1" ...), and the number of exposures the frame held.
 */
#ifndef TBX_PROFILE_SEPARATE_MULTI_EXPOSURE_H
#define TBX_PROFILE_SEPARATE_MULTI_EXPOSURE_H

#include <RoPlugin/ToolClass.h>

typedef struct TbxProfileSeparateMultiExposureClass
{
    TbxToolClass base;
    k32s source;
} TbxProfileSeparateMultiExposureClass;

RoDeclareToolClass(TbxProfileSeparateMultiExposure)

kBeginHeader()

const kChar* TbxProfileSeparateMultiExposure_VName(void);
kStatus TbxProfileSeparateMultiExposure_VDescribe(TbxToolInfo info);
kStatus TbxProfileSeparateMultiExposure_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus TbxProfileSeparateMultiExposure_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus TbxProfileSeparateMultiExposure_VStart(TbxTool tool);
kStatus TbxProfileSeparateMultiExposure_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
