/* The tool kit as a tool sees it, in one include. */
#ifndef TBX_API_H
#define TBX_API_H

#include <Tbx/TbxDef.h>
#include <Tbx/TbxTool.h>
#include <Tbx/TbxToolInfo.h>
#include <Tbx/TbxToolCfg.h>
#include <Tbx/TbxToolInput.h>
#include <Tbx/TbxToolOutput.h>
#include <Tbx/TbxGraphic.h>
#include <Tbx/TbxFeature.h>
#include <Tbx/TbxLog.h>

#endif
