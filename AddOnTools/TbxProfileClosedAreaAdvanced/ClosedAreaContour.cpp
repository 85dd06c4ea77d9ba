// The Contour method.
#include "TbxProfileClosedAreaAdvanced.h"

// Frames of the Contour method are not measured yet: nothing is written.
kStatus TbxProfileClosedArea_ProcessContour(TbxTool, TbxToolInput, TbxToolOutput)
{
    return kOK;
}
