/*
 * Turns lists of float points into line or point sets and adds them to a graphic, after helpers
 * have screened double points and narrowed them to float.
 */
#include "GraphicParts.h"

#include <cmath>

namespace Thl
{
// One bad coordinate, whether NaN, infinite or equal to the invalid marker, rejects the whole
// point.
bool Usable(const kPoint3d64f& point)
{
    const k64f values[] = {point.x, point.y, point.z};

    for (k64f value : values)
        if (!std::isfinite(value) || value == THL_INVALID_VALUE)
            return false;
    return true;
}

kPoint3d32f ToFloat(const kPoint3d64f& point)
{
    return {(k32f)point.x, (k32f)point.y, (k32f)point.z};
}

kStatus AddLineSet(TbxGraphic graphic, k64f width, k32u colour, const Points& points, kAlloc allocator)
{
    TbxGraphicLineSet lineSet = kNULL;

    // Tested before the empty list, so a missing graphic is an error even with nothing to draw.
    if (!graphic)
        return kERROR_PARAMETER;
    if (points.empty())
        return kOK;

    kCheck(TbxGraphicLineSet_Construct(&lineSet, (k32f)width, colour, points.data(), points.size(),
                                       allocator ? allocator : kObject_Alloc(graphic)));
    const kStatus status = TbxGraphic_AddLineSet(graphic, lineSet);
    // A set that could not be added still belongs to this function and is destroyed here; after
    // success it is left alone.
    if (!kSuccess(status))
        kObject_Destroy(lineSet);
    return status;
}

kStatus AddPointSet(TbxGraphic graphic, k64f size, k32u colour, const Points& points, kAlloc allocator)
{
    TbxGraphicPointSet pointSet = kNULL;

    if (!graphic)
        return kERROR_PARAMETER;
    if (points.empty())
        return kOK;

    kCheck(TbxGraphicPointSet_Construct(&pointSet, (k32f)size, 0, colour, points.data(), points.size(),
                                        allocator ? allocator : kObject_Alloc(graphic)));
    const kStatus status = TbxGraphic_AddPointSet(graphic, pointSet);
    if (!kSuccess(status))
        kObject_Destroy(pointSet);
    return status;
}
} // namespace Thl
