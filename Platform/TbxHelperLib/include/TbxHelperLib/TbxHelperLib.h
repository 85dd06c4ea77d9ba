// The tool helper library in one include.
#ifndef TBX_HELPER_LIB_TBX_HELPER_LIB_H
#define TBX_HELPER_LIB_TBX_HELPER_LIB_H

#include <TbxHelperLib/ThlData.h>
#include <TbxHelperLib/ThlFiles.h>
#include <TbxHelperLib/ThlFlexibleRegion.h>
#include <TbxHelperLib/ThlFlexibleRegionParams.h>
#include <TbxHelperLib/ThlGeometry.h>
#include <TbxHelperLib/ThlGraphic.h>
#include <TbxHelperLib/ThlOutput.h>
#include <TbxHelperLib/ThlPercentile.h>
#include <TbxHelperLib/ThlPlane.h>
#include <TbxHelperLib/ThlSettings.h>

#endif
