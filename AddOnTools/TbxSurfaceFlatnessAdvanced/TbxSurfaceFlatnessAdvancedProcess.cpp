// The flatness tool's frame.
#include "FlatnessFrame.h"

void Flatness_DestroyGraphics(TbxSurfaceFlatnessAdvancedClass* obj)
{
    for (kSize i = 0; obj->graphics && i < obj->measurementCount; ++i)
    {
        kObject_Destroy(obj->graphics[i]);
        obj->graphics[i] = kNULL;
    }
}

// Frames are not measured yet.
kStatus TbxSurfaceFlatnessAdvanced_VProcess(TbxTool tool, TbxToolInput input, TbxToolOutput output)
{
    (void)tool, (void)input, (void)output;
    return kERROR_UNIMPLEMENTED;
}
