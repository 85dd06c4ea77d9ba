// The flatness tool's per-frame steps, shared by its sources: the layout of regions and cells with its
// drawings (FlatnessLayout.cpp), the flatness of regions and the global fit (FlatnessCompute.cpp), and the
// outputs (FlatnessOutput.cpp).
#ifndef TBX_SURFACE_FLATNESS_FRAME_H
#define TBX_SURFACE_FLATNESS_FRAME_H

#include "TbxSurfaceFlatnessAdvanced.h"

#include <Basis/Data/kArrayList.h>

/* Graphic colours and sizes. */
#define TBX_FLATNESS_MARKER_COLOUR 0xff0000ffu
#define TBX_FLATNESS_LAYOUT_COLOUR 0xff00ffffu
#define TBX_FLATNESS_OUTLINE_COLOUR 0xffff0000u
#define TBX_FLATNESS_POINTS_COLOUR 0xffff0000u
#define TBX_FLATNESS_MARKER_SIZE 10.0f

/* Point lists drawn with more points than this are thinned to every (n / limit)-th point. */
#define TBX_FLATNESS_DRAWN_POINT_LIMIT 5000

// Destroys every graphic the instance still holds.
void Flatness_DestroyGraphics(TbxSurfaceFlatnessAdvancedClass* obj);

// The regions of the frame's mode: the region count (at most N) in the Flexible mode, else the cell count.
kSize Flatness_ElementCount(const TbxSurfaceFlatnessAdvancedClass* obj);

// Whether measurement i has a graphic and is enabled.
kBool Flatness_MeasurementDrawn(const TbxSurfaceFlatnessAdvancedClass* obj, kSize i);

/* Layout (FlatnessLayout.cpp). */
kStatus TbxSurfaceFlatnessAdvanced_CollectRegionPoints(TbxInputItem item, const TbxRegion3d64f* region, k64f zOffset,
                                                       const kL3dTransform3d* transform, kArrayList points);
kStatus TbxSurfaceFlatnessAdvanced_BuildGridCells(TbxSurfaceFlatnessAdvancedClass* obj);
kStatus TbxSurfaceFlatnessAdvanced_BuildArrayCells(TbxSurfaceFlatnessAdvancedClass* obj);
kStatus TbxSurfaceFlatnessAdvanced_DrawCellOutline(TbxSurfaceFlatnessAdvancedClass* obj, TbxGraphic graphic,
                                                   kSize cell, kArrayList scratch);
// A point set (marker shape 2) or line set of a kPoint3d64f list on a graphic; a null graphic or list
// does nothing. The point set is left out for an empty list, the line set is made for it too.
kStatus TbxSurfaceFlatnessAdvanced_AddPointSet(TbxSurfaceFlatnessAdvancedClass* obj, TbxGraphic graphic, k32f size,
                                               k32u colour, kArrayList points);
kStatus TbxSurfaceFlatnessAdvanced_AddLineSet(TbxSurfaceFlatnessAdvancedClass* obj, TbxGraphic graphic, k32f width,
                                              k32u colour, kArrayList points);

/* Flatness (FlatnessCompute.cpp). */
kStatus TbxSurfaceFlatnessAdvanced_ComputeFlatness(TbxSurfaceFlatnessAdvancedClass* obj, TbxInputItem item);
kStatus TbxSurfaceFlatnessAdvanced_FitPlane(kArrayList points, kPlane3d64f* plane, k64f* mean, k64f* maximum,
                                            k64f* minimum);
kStatus TbxSurfaceFlatnessAdvanced_FitPlanePercentile(kArrayList points, k64f low, k64f high, kPlane3d64f* plane,
                                                      k64f* mean, k64f* maximum, k64f* minimum);
// A plane that was not fitted: six -DBL_MAX.
kPlane3d64f Flatness_UnfittedPlane();

/* Outputs (FlatnessOutput.cpp). */
kStatus TbxSurfaceFlatnessAdvanced_OutputResults(TbxSurfaceFlatnessAdvancedClass* obj, TbxToolOutput output);
kStatus TbxSurfaceFlatnessAdvanced_OutputResultRecord(TbxSurfaceFlatnessAdvancedClass* obj, TbxToolOutput output,
                                                      k64s dataOutputIndex);

#endif
