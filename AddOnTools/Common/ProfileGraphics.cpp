/*
 * Draws points and lines into a graphic by constructing a part and passing it to one helper, which
 * settles who owns it. An axis line is reduced to its two end points and drawn as an ordinary
 * line.
 */
#include "ProfileGraphics.h"

#include <cmath>

namespace
{
// Adds a part to the graphic, which takes it over; on failure the part is destroyed.
kStatus AddPart(TbxGraphic graphic, kObject part, kStatus (*add)(TbxGraphic, kObject))
{
    kStatus status = add(graphic, part);

    // A refused part has no other owner, and the callers return this status without looking at the
    // part again.
    if (!kSuccess(status))
        kObject_Destroy(part);
    return status;
}
} // namespace

kStatus AddProfilePoints(TbxGraphic graphic, const kPoint3d32f* points, kSize count, k32f size, k32s marker,
                         k32u colour, kAlloc alloc)
{
    TbxGraphicPointSet set = kNULL;

    kCheck(TbxGraphicPointSet_Construct(&set, size, marker, colour, points, count, alloc));
    return AddPart(graphic, set, TbxGraphic_AddPointSet);
}

kStatus AddProfileLine(TbxGraphic graphic, const kPoint3d32f* points, kSize count, k32u colour, kAlloc alloc)
{
    TbxGraphicLineSet set = kNULL;

    kCheck(TbxGraphicLineSet_Construct(&set, ProfileLineWidth, colour, points, count, alloc));
    return AddPart(graphic, set, TbxGraphic_AddLineSet);
}

kStatus AddProfileAxisLine(TbxGraphic graphic, k64f x, k64f z, k64f direction, k64f half, k32u colour, kAlloc alloc)
{
    // The angle is converted to radians for cos and sin. At (1, 5) with direction 90 and half 2,
    // the ends are (1, 3) and (1, 7), up to rounding.
    const k64f d = direction * 3.141592653589793 / 180;
    const k64f dx = std::cos(d) * half, dz = std::sin(d) * half;
    const kPoint3d32f ends[2] = {{(k32f)(x - dx), 0.0f, (k32f)(z - dz)}, {(k32f)(x + dx), 0.0f, (k32f)(z + dz)}};

    return AddProfileLine(graphic, ends, 2, colour, alloc);
}
