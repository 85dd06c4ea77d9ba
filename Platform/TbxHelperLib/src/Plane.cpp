/*
 * Builds planes a x + b y + c z + d = 0 with a unit normal and measures signed distances to them;
 * unusable input gives the invalid marker.
 */
#include <TbxHelperLib/ThlPlane.h>

#include <cmath>

namespace
{
constexpr ThlPlane3d64f invalidPlane = {THL_INVALID_VALUE, THL_INVALID_VALUE, THL_INVALID_VALUE, THL_INVALID_VALUE};

bool Usable(k64f value)
{
    return std::isfinite(value) && value != THL_INVALID_VALUE;
}

bool Usable(const kPoint3d64f* point)
{
    return point && Usable(point->x) && Usable(point->y) && Usable(point->z);
}
} // namespace

ThlPlane3d64f ThlToPlane3d(const kPoint3d64f* point, const kPoint3d64f* normal)
{
    if (!Usable(point) || !Usable(normal))
        return invalidPlane;

    const k64f length = std::sqrt(normal->x * normal->x + normal->y * normal->y + normal->z * normal->z);
    // Squaring can overflow to infinity or underflow to zero even for finite components, hence
    // both tests.
    if (!std::isfinite(length) || length == 0)
        return invalidPlane;

    const k64f a = normal->x / length, b = normal->y / length, c = normal->z / length;
    // Point (0, 0, 5) with normal (0, 0, 2) gives c = 1 and d = -5; the point (0, 0, 7) then lies
    // at +2.
    return {a, b, c, -(a * point->x + b * point->y + c * point->z)};
}

ThlPlane3d64f ThlToPlane3d(const kPlane3d64f* plane)
{
    return plane ? ThlToPlane3d(&plane->point, &plane->normal) : invalidPlane;
}

k64f ThlSignedDistance(const ThlPlane3d64f* plane, const kPoint3d64f* point)
{
    if (!plane || !Usable(plane->a) || !Usable(plane->b) || !Usable(plane->c) || !Usable(plane->d) || !Usable(point))
        return THL_INVALID_VALUE;

    // This is a length only for a unit normal, which is not enforced here.
    return plane->a * point->x + plane->b * point->y + plane->c * point->z + plane->d;
}
