// The tool vision library in one include.
#ifndef TBX_VISION_LIB_TVL_H
#define TBX_VISION_LIB_TVL_H

#include <TbxVisionLib/FitCircle.h>
#include <TbxVisionLib/FitPlane.h>
#include <TbxVisionLib/Profile.h>
#include <TbxVisionLib/Rect2d.h>
#include <TbxVisionLib/Roi.h>
#include <TbxVisionLib/Smooth.h>
#include <TbxVisionLib/Surface.h>
#include <TbxVisionLib/Threshold.h>

#endif
