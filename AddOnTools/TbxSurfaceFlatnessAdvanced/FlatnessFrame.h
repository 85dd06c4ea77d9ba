// The flatness tool's per-frame steps, shared by its sources.
#ifndef TBX_SURFACE_FLATNESS_FRAME_H
#define TBX_SURFACE_FLATNESS_FRAME_H

#include "TbxSurfaceFlatnessAdvanced.h"

// Destroys every graphic the instance still holds.
void Flatness_DestroyGraphics(TbxSurfaceFlatnessAdvancedClass* obj);

#endif
