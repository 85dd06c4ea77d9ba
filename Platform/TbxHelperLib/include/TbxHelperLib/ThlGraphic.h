/*
 * Drawing into a tool's graphics. Every call adds parts (line or point sets, whose points the kit copies)
 * to a graphic the caller holds; the parts come from the graphic's own allocator and belong to the graphic.
 * Colours are 32-bit words laid out as kRgb. An `index` argument names the output the drawing belongs to;
 * the drawing does not depend on it. A point or point list with an invalid coordinate draws nothing for
 * that point; a missing graphic or a missing or invalid point that a drawing needs gives kERROR_PARAMETER.
 */
#ifndef TBX_HELPER_LIB_THL_GRAPHIC_H
#define TBX_HELPER_LIB_THL_GRAPHIC_H

#include <TbxHelperLib/ThlDef.h>

#include <Tbx/TbxApi.h>

/* Colours of the helper's own drawings. */
#define THL_MEASUREMENT_COLOUR ((k32u)0xFFFFFF00) /* measurement and distance lines, value points: yellow */
#define THL_REGION_COLOUR ((k32u)0xFF00FF00)      /* flexible-region outlines: green */

/* One point (a point set of one point) of that size. */
ThlExport kStatus ThlGraphicAddPoint(TbxTool tool, TbxGraphic graphic, kSize index, k64f size, k32u colour,
                                     const kPoint3d64f* point);
/* The points of a kArrayList of kPoint3d64f or kPoint3d32f as one point set (an empty list adds nothing). */
ThlExport kStatus ThlGraphicAddPoints(TbxTool tool, TbxGraphic graphic, kSize index, k64f size, k32u colour,
                                      kArrayList points);
/* The points of a kArrayList of kPoint3d32f or kPoint3d64f as one line set, a line through them in order. */
ThlExport kStatus ThlGraphicAddLines(TbxTool tool, TbxGraphic graphic, kSize index, k64f width, k32u colour,
                                     kArrayList points);

/*
 * Lines that mark a measured position at the point, in the region's frame turned by angle degrees:
 * mode 1 (X) a line along the turned y axis as long as the region, mode 2 (Y) one along the turned x axis
 * as wide as the region, mode 3 (Z) a vertical line through the region's height, mode 6 (angle) a line
 * along the x axis and one at the angle, each a quarter of the region's smaller side. An invalid angle
 * counts as 0 for modes 1 to 3 and draws nothing for mode 6; mode 0 draws nothing. reserved: 0. Another
 * mode: kERROR_PARAMETER.
 */
ThlExport kStatus ThlGraphicAddMeasurementLines(TbxTool tool, TbxGraphic graphic, k32s mode, const kPoint3d64f* point,
                                                k64f angle, const TbxRegion3d64f* region, k32s reserved);

/* Lines from one point to another along an axis: axis 0 the straight line; 1, 2 or 3 the line along x,
   y or z from the first point to the second one's coordinate, then on to the second point. The region
   is not needed for these lines. */
ThlExport kStatus ThlGraphicAddDistanceLines(TbxTool tool, TbxGraphic graphic, k32s axis, const kPoint3d64f* from,
                                             const kPoint3d64f* to, const TbxRegion3d64f* region);

/* The outline of a box region (turned by its Z angle about its centre): the rectangle at z and, for a box
   with height, the one at z + height and the four upright edges. Parts come from the allocator (null: the
   graphic's). */
ThlExport kStatus ThlGraphicAddBBox(TbxTool tool, TbxGraphic graphic, k32u colour, const TbxRegion3d64f* box,
                                    kAlloc allocator);

/* Profile drawings, in the x-z plane at y = 0; points are (x, z). The region record holds the profile's
   data region in x, z, width and height. Kind 1 (X): a vertical line through the region's height at x;
   kind 3 (Z): a horizontal line across the region's width at z; kind 6 (angle): a line along x and one at
   the angle from +x towards +z, each a quarter of the region's smaller side (nothing for an invalid
   angle); kind 0 draws nothing. Another kind: kERROR_PARAMETER. */
ThlExport kStatus ThlGraphicAddProfileMeasurementLines(TbxTool tool, TbxGraphic graphic, k32s kind,
                                                       const kPoint64f* point, k64f angle,
                                                       const TbxRegion3d64f* region);
/* Kind 0: the straight line between the points; 1: along x to the second point's x, then on to it;
   3: along z likewise. */
ThlExport kStatus ThlGraphicAddProfileDistanceLines(TbxTool tool, TbxGraphic graphic, k32s kind, const kPoint64f* from,
                                                    const kPoint64f* to);

/*
 * A new kArrayList of kPoint3d32f on a circle, allocated with the tool's message allocator; the caller
 * destroys it. Null for a missing or invalid centre or a radius that is not positive and finite.
 * ThlCreateCircleLines: a circle of a surface tool, in the horizontal plane at the centre's z, from
 * startAngle (degrees from +x towards +y) over angleRange (0: the whole circle), a point every 5 degrees,
 * both ends included (73 points for the whole circle).
 * ThlCreateCircleLinesType: a circle of a profile tool, in the x-z plane at the centre's y, from
 * startAngle to endAngle (degrees from +x towards +z) with a point every `step` degrees and one at the
 * end (73 points for 0, 360, 5).
 */
ThlExport kArrayList ThlCreateCircleLines(TbxTool tool, const kPoint3d64f* centre, k64f radius, k64f startAngle,
                                          k64f angleRange);
ThlExport kArrayList ThlCreateCircleLinesType(TbxTool tool, const kPoint3d64f* centre, k64f radius, k64f startAngle,
                                              k64f endAngle, k64f step);

#endif
