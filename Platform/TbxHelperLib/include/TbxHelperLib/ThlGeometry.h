/*
 * Regions, pixel windows and rotations. Regions are the kit's TbxRegion3d64f: (x, y, z) the corner with
 * the smallest coordinates, width along x, length along y, height along z, and a turn of zAngle degrees
 * about the vertical axis through the centre of the box (+X towards +Y) - the same turn the flexible
 * regions' masks use.
 */
#ifndef TBX_HELPER_LIB_THL_GEOMETRY_H
#define TBX_HELPER_LIB_THL_GEOMETRY_H

#include <TbxHelperLib/ThlDef.h>

#include <Optic/kL3dTransform3d.h>
#include <Tbx/TbxApi.h>

#include <stddef.h>

/* A surface as the helper reads it: grid size, the input item, offset and scale. Tools keep it in their
   instance records (filled by ThlSetInputData, or by the tool itself with a null item). */
typedef struct ThlInputData
{
    k32u columnCount;
    k32u rowCount;
    TbxInputItem item;
    kPointer reserved; /* 0 */
    kPoint3d64f offset;
    kPoint3d64f scale;
    kBool hasIntensity;
} ThlInputData;

static_assert(offsetof(ThlInputData, item) == 8 && offsetof(ThlInputData, offset) == 24 &&
                  offsetof(ThlInputData, scale) == 48 && offsetof(ThlInputData, hasIntensity) == 72,
              "tools lay the record out field by field");

/* A window of the pixel grid: first column x, first row y, lowest raw height z, and the counts of
   columns (width) and rows (length) and the raw height range (height; heights z to z + height). */
typedef struct ThlPixelRegion
{
    k32s x;
    k32s y;
    k32s z;
    k32s width;
    k32s length;
    k32s height;
} ThlPixelRegion;

/* region = (x, y, z, width, length, height), zAngle 0. */
ThlExport kStatus ThlRegionInit(TbxRegion3d64f* region, k64f x, k64f y, k64f z, k64f width, k64f length, k64f height);

/*
 * The default region on a data source: the source's region split into `columns` x `rows` cells (0 counts
 * as 1), cell `cell` counted row by row; the default is centred in the cell with half its width and
 * length, the source's whole height and no turn. reserved: 0. A null source writes the region
 * (-5, -5, -10, 10, 10, 20) and gives kERROR_NOT_FOUND; a cell past the cells kERROR_PARAMETER.
 */
ThlExport kStatus ThlDefaultRegionInit(TbxDataInfo source, TbxRegion3d64f* region, k32s columns, k32s rows, k32s cell,
                                       k32s reserved);
/* The same for a profile source: cells along x (columns) and z (rows); centred with half the cell's width
   and height. A null source writes (-5, -10, 10, 20). */
ThlExport kStatus ThlDefaultProfileRegionInit(TbxDataInfo source, TbxProfileRegion64f* region, k32s columns,
                                              k32s rows, k32s cell, k32s reserved);

/*
 * The space an input item's data covers. Surface: x, y the offset, width and length the grid's, z and
 * height the source's region's. Uniform profile: x the offset and width count x scale x; raw profile:
 * x offset - 32768 scale x and width 65535 scale x; both z offset - 32768 scale z and height 65535 scale z,
 * y the offset and length 0. Other data: the source's region.
 */
ThlExport kStatus ThlGetFullRegion(TbxInputItem item, TbxRegion3d64f* region);

/* Fills the record from a surface item; kERROR_UNSUPPORTED for an item that is no uniform surface. */
ThlExport kStatus ThlSetInputData(TbxInputItem item, ThlInputData* data);

/*
 * The pixel window of the region's unturned box: the columns whose position lies in [x, x + width), the
 * rows in [y, y + length), and the raw heights in [z, z + height] (a region as wide as the data gives
 * exactly the data's grid). With clip non-zero the window is cut to the surface's grid and to the valid
 * raw heights (an empty window has zero counts); with clip 0 it may reach beyond. kERROR_PARAMETER for a
 * scale that is not positive and finite, or a region that is not finite.
 */
ThlExport kStatus ThlGetRegionPixel(const ThlInputData* data, kBool clip, const TbxRegion3d64f* region,
                                    ThlPixelRegion* window);

/* The turn of the region: carries a point of the unturned box to its place in the turned region. */
ThlExport kStatus ThlGetRotationTransform(const TbxRegion3d64f* region, kL3dTransform3d* transform);
/* The turn by angle degrees about the vertical axis through the centre (+X towards +Y); identity for a
   missing or non-finite centre or angle. */
ThlExport kL3dTransform3d ThlGetRotationAroundPoint(const kPoint3d64f* centre, k64f angle);

/*
 * The points of a turned region: the grid positions of the region's unturned box (ThlGetRegionPixel, not
 * cut), each carried by the transform and given the height of the nearest surface pixel; positions off the
 * surface, without height, or with a height outside [z, z + height] are left out. Only the positions the
 * transform can carry onto the surface are visited, so a box far larger than the surface costs what the surface
 * does. *points: null (a new
 * kArrayList of kPoint3d64f, the tool's own allocator, that the caller destroys) or such a list, which is
 * emptied first.
 */
ThlExport kStatus ThlGetTransformedPointsFromRegion(TbxTool tool, TbxSurfaceInput surface, const TbxRegion3d64f* region,
                                                    const kL3dTransform3d* transform, kArrayList* points);

/* Whether the raw points' x never decreases; with skipInvalid non-zero, points whose x or z is -32768 are
   passed over. */
ThlExport kBool ThlIsSortedPoints(const kPoint16s* points, kSize count, kBool skipInvalid);

#endif
