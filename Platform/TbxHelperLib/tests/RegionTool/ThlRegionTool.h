/*
 * A surface tool for the helper's contract tests, built as every tool plug-in is built. It uses the
 * flexible-region helper as the region tools do: a set of regions of its own (up to the count the settings
 * file grants it, 16 without one), each with three parameters of the tool, and a single region prefixed
 * "Ref" whose rectangle is named "Region". Per region k it writes "Count k" (the mask's pixels) and "Z k"
 * (their mean height) with the helper's output calls, and the point feature "Point k" (their mean point);
 * it logs each region's box and mask pixels, and the text output "Text". "FailAfter" k makes the frame fail
 * after region k's outputs.
 */
#ifndef THL_REGION_TOOL_H
#define THL_REGION_TOOL_H

#include <RoPlugin/ToolClass.h>
#include <TbxHelperLib/TbxHelperLib.h>

typedef struct ThlRegionToolClass
{
    TbxToolClass base;
    k32s source;
    k32s failAfter;
    ThlFlexibleRegionUniformSurfaceInOut regions;
    ThlFlexibleRegionUniformSurfaceInOut reference;
} ThlRegionToolClass;

RoDeclareToolClass(ThlRegionTool)

kBeginHeader()

const kChar* ThlRegionTool_VName(void);
kStatus ThlRegionTool_VDescribe(TbxToolInfo info);
kStatus ThlRegionTool_VInit(TbxTool tool, kType type, kAlloc alloc);
kStatus ThlRegionTool_VRelease(TbxTool tool);
kStatus ThlRegionTool_VNewToolConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus ThlRegionTool_VUpdateConfigInstanced(TbxTool tool, TbxToolCfg config);
kStatus ThlRegionTool_VStart(TbxTool tool);
kStatus ThlRegionTool_VStop(TbxTool tool);
kStatus ThlRegionTool_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output);

kEndHeader()

#endif
