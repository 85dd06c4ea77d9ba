// Planes in coefficient form and signed distances from them.
#ifndef TBX_HELPER_LIB_THL_PLANE_H
#define TBX_HELPER_LIB_THL_PLANE_H

#include <TbxHelperLib/ThlDef.h>

// The plane a x + b y + c z + d = 0 with (a, b, c) of unit length: a x + b y + c z + d is the signed
// distance of (x, y, z), positive on the side the normal points to.
struct ThlPlane3d64f
{
    k64f a;
    k64f b;
    k64f c;
    k64f d;
};

// The plane through the point with that normal (normalised here). A missing, zero or non-finite normal
// or point gives four invalid coefficients.
ThlExport ThlPlane3d64f ThlToPlane3d(const kPoint3d64f* point, const kPoint3d64f* normal);
ThlExport ThlPlane3d64f ThlToPlane3d(const kPlane3d64f* plane);

// The signed distance of the point from the plane; invalid for an invalid plane or point. So
// point - distance x (a, b, c) lies on the plane.
ThlExport k64f ThlSignedDistance(const ThlPlane3d64f* plane, const kPoint3d64f* point);

#endif
