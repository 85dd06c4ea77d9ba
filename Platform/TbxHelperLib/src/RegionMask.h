// Region shapes in world units and their masks on a surface grid.
#ifndef TBX_HELPER_LIB_REGION_MASK_H
#define TBX_HELPER_LIB_REGION_MASK_H

#include <TbxHelperLib/ThlDef.h>

#include <RoApi/Object.h>
#include <TbxVisionLib/Roi.h>

#include <vector>

namespace Thl
{
// A shape placed on the surface. Its box runs from (x, y) over width and length and is turned by zAngle
// degrees (+X towards +Y) about its centre; the shape lies in the box's own frame:
// - rectangle: the box;
// - circle: centred in the box, diameter = width, less the inner disc (annulus), cut to the sector;
// - ellipse: inscribed in the box, less the inner ellipse (whose major axis lies along the box's longer
//   side), cut to the sector;
// - polygon: the vertices, offsets from the box centre in the box's frame (even-odd rule).
// Sectors start at sectorStart degrees from the box's x axis and span sectorRange degrees towards +y.
struct RegionShape
{
    k32s type = THL_REGION_TYPE_RECTANGLE;
    k64f x = 0, y = 0, width = 0, length = 0, zAngle = 0;
    k64f innerDiameter = 0;
    k64f innerMajorAxis = 0, innerMinorAxis = 0;
    k64f sectorStart = 0, sectorRange = 360;
    std::vector<kPoint64f> vertices;
};

// A surface: columns x rows of raw heights (row after row), optional intensities of the same layout, and
// the offset and scale that place column c, row r, height h at (c sx + ox, r sy + oy, h sz + oz).
struct SurfaceGrid
{
    kSize columns = 0, rows = 0;
    kPoint3d64f offset{0, 0, 0};
    kPoint3d64f scale{1, 1, 1};
    const k16s* heights = nullptr;
    const k8u* intensity = nullptr;
};

// What besides the shape decides whether a pixel belongs to the region.
struct PixelFilter
{
    k64f zLow = THL_INVALID_VALUE; // heights outside [zLow, zHigh] are left out; invalid bounds: no window
    k64f zHigh = THL_INVALID_VALUE;
    bool byIntensity = false; // only intensities in [low, high]; a surface without intensity has none
    k32s low = 0, high = 255;
};

// Whether the world point lies in the shape (edges included).
bool ShapeContains(const RegionShape& shape, k64f x, k64f y, k64f tolerance = 1e-9);

// The corners of the shape's extent in world units, in order around it (the box for rectangles and
// ellipses, the circle's square, the polygon's bounding box), turned with the shape.
void ShapeOutlineBox(const RegionShape& shape, kPoint64f corners[4]);

// The outline of the shape as closed loops of world points (the last point repeats the first): the
// rectangle, the polygon, the circle or ellipse with a point every 5 degrees and its inner rim; a sector is
// one loop along the outer arc and back along the inner arc (or through the centre).
std::vector<std::vector<kPoint64f>> ShapeOutline(const RegionShape& shape);

// The grid pixels covering the shape, cut to the surface; an empty box when none.
Tvl::Rect2d<int> ShapePixelBox(const RegionShape& shape, const SurfaceGrid& grid);

// Masks that may be drawn into again: held by nothing but this list.
using SpareMasks = std::vector<Ro::Object<kObject>>;

// Moves the masks held by nothing but their holder in `from` (each one once) to `spares`.
void KeepUnsharedMasks(SpareMasks& from, SpareMasks& spares);

// The region of interest of the shape (null: the whole surface): its pixel box and a mask whose bytes are 1
// for pixels inside the shape with a valid height that pass the filter. The mask is a spare of the box's size
// when `spares` has one (it leaves the list), else allocated with the allocator. A shape off the surface
// gives an empty region. kERROR_PARAMETER for a grid without heights or with a scale that is not positive and
// finite.
kStatus RasteriseRegion(const RegionShape* shape, const SurfaceGrid& grid, const PixelFilter& filter,
                        kAlloc allocator, Tvl::ROI& roi, SpareMasks* spares = nullptr);

// The union of regions: the box around every non-empty region, and the mask of every pixel set in any (a
// spare of that size when there is one, as above).
kStatus UniteRegions(const std::vector<Tvl::ROI>& regions, kAlloc allocator, Tvl::ROI& united,
                     SpareMasks* spares = nullptr);
} // namespace Thl

#endif
