// Line and point sets added to a graphic from lists of points.
#ifndef TBX_HELPER_LIB_GRAPHIC_PARTS_H
#define TBX_HELPER_LIB_GRAPHIC_PARTS_H

#include <TbxHelperLib/ThlDef.h>

#include <Tbx/TbxApi.h>

#include <vector>

namespace Thl
{
using Points = std::vector<kPoint3d32f>;

// A point whose coordinates are all finite and valid.
bool Usable(const kPoint3d64f& point);
kPoint3d32f ToFloat(const kPoint3d64f& point);

// One line set through the points, or one point set of them, from the allocator (null: the graphic's);
// nothing for no points. kERROR_PARAMETER without a graphic.
kStatus AddLineSet(TbxGraphic graphic, k64f width, k32u colour, const Points& points, kAlloc allocator = kNULL);
kStatus AddPointSet(TbxGraphic graphic, k64f size, k32u colour, const Points& points, kAlloc allocator = kNULL);
} // namespace Thl

#endif
