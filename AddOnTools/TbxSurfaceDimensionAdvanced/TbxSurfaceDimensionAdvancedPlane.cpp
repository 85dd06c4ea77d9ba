// The dimension tool's reference plane: the plane fitted to the reference region, the foot of the measured point
// on it, the statistics of the measured region's signed distances from it, and its graphic.
#include "TbxSurfaceDimensionAdvanced.h"

#include <CheckedCall.h>

#include <Basis/Data/kArray1.h>
#include <RoApi/Object.h>
#include <TbxVisionLib/FitPlane.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
const kChar* const statistics = "TbxSurfaceDimension_ComputePlanePointsStatistics";

bool Valid(const kPoint3d64f& p)
{
    return p.x != THL_INVALID_VALUE && p.y != THL_INVALID_VALUE && p.z != THL_INVALID_VALUE;
}

// Whether the surface's heights hold the box and the mask is a k8u array of the box's size.
bool Readable(const Tvl::Surface& surface, const Tvl::Rect2d<int>& box, kArray2 mask)
{
    kArray2 heights = surface.Plane(0);

    return heights && kArray2_ItemType(heights) == kTypeOf(k16s) && box.width > 0 && box.height > 0 &&
           box.x >= 0 && box.y >= 0 && (kSize)box.x + (kSize)box.width <= surface.Width() &&
           (kSize)box.y + (kSize)box.height <= surface.Length() && mask && kObject_Is(mask, kTypeOf(kArray2)) &&
           kArray2_ItemType(mask) == kTypeOf(k8u) && kArray2_Length(mask, 0) == (kSize)box.height &&
           kArray2_Length(mask, 1) == (kSize)box.width;
}

// Average, median (the upper middle value for an even count, by selection), extremes and population standard
// deviation of the signed distances of the masked pixels from the plane; left as they are without a pixel.
void ComputePlanePointsStatistics(TbxTool tool, const Tvl::Surface& surface, const Tvl::Rect2d<int>& box,
                                  kArray2 mask, const ThlPlane3d64f& plane, TbxSurfaceDimensionPlane& result)
{
    if (!Readable(surface, box, mask))
        return;

    Ro::Object<kObject> values;
    ToolCheckCall(statistics, kArray1_Construct(&values, kTypeOf(k64f), (kSize)box.width * (kSize)box.height,
                                                TbxTool_MessageAlloc(tool)));

    const kPoint3d64f& scale = surface.Scale();
    const kPoint3d64f& offset = surface.Offset();
    k64f* distances = kArray1_DataT(values.Get(), k64f);
    kSize n = 0;
    k64f minimum = DBL_MAX, maximum = -DBL_MAX, sum = 0, sumOfSquares = 0;

    for (k32s v = box.y; v < box.y + box.height; ++v)
    {
        const k8u* maskRow = kArray2_DataAtT(mask, v - box.y, 0, k8u);
        const k16s* heights = kArray2_DataAtT(surface.Plane(0), v, 0, k16s);

        for (k32s u = box.x; u < box.x + box.width; ++u)
        {
            if (!maskRow[u - box.x])
                continue;

            const k64f x = u * scale.x + offset.x, y = v * scale.y + offset.y, z = heights[u] * scale.z + offset.z;
            const k64f e = plane.a * x + plane.b * y + plane.c * z + plane.d;

            distances[n++] = e;
            maximum = std::max(maximum, e);
            minimum = std::min(minimum, e);
            sum += e;
            sumOfSquares += e * e;
        }
    }
    if (n == 0)
        return;

    std::nth_element(distances, distances + n / 2, distances + n);
    result.maximum = maximum;
    result.minimum = minimum;
    result.median = distances[n / 2];
    result.average = sum / (k64f)n;
    // Rounding can leave the difference of the two means slightly below 0 for points all at one height.
    result.stdDev = std::sqrt(std::max(0.0, sumOfSquares / (k64f)n - result.average * result.average));
}
} // namespace

void TbxSurfaceDimension_ReferencePlane(TbxSurfaceDimensionClass* obj, const Tvl::Surface& surface,
                                        const kPoint3d64f& measured, kPoint3d64f& reference,
                                        TbxSurfaceDimensionPlane& result)
{
    const Tvl::ROI& fitted = obj->refRegion.GetROI();

    // A failed fit marks the normal's x invalid; it is no error.
    Tvl::FitPlane(surface, fitted.GetBoundingBox(), fitted.GetMask(), result.plane);
    if (result.plane.normal.x == THL_INVALID_VALUE)
        return;
    result.coefficients = ThlToPlane3d(&result.plane);
    result.valid = true;

    if (Valid(measured))
    {
        const k64f s = ThlSignedDistance(&result.coefficients, &measured);
        const kPoint3d64f& n = result.plane.normal;

        reference = {measured.x - s * n.x, measured.y - s * n.y, measured.z - s * n.z};
    }

    const Tvl::ROI& region = obj->measureRegion.GetROI();
    ComputePlanePointsStatistics((TbxTool)obj, surface, region.GetBoundingBox(), region.GetMask(), result.coefficients,
                                 result);
}

kStatus TbxSurfaceDimension_AddPlaneGraphic(TbxTool tool, TbxGraphic graphic, const kPlane3d64f& plane)
{
    const kPoint3d64f& n = plane.normal;
    const kPoint3d64f& p = plane.point;
    const kPoint3d32f normal = {(k32f)n.x, (k32f)n.y, (k32f)n.z};
    const k32f distance = (k32f)(p.x * n.x + p.y * n.y + p.z * n.z);
    TbxGraphicPlane part = kNULL;

    kStatus status = TbxGraphicPlane_Construct(&part, kObject_Alloc(tool));
    if (kSuccess(status))
        status = TbxGraphicPlane_SetNormal(part, &normal);
    if (kSuccess(status))
        status = TbxGraphicPlane_SetDistance(part, distance);
    if (kSuccess(status))
        status = TbxGraphic_AddPlane(graphic, part);
    if (!kSuccess(status))
        kObject_Destroy(part);
    return status;
}
