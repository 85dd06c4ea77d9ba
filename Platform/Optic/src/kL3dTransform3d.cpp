// 3-D affine transforms. Each composing operation multiplies its step onto the left of the transform.
#include <Optic/kL3dTransform3d.h>

#include <cmath>

namespace
{
// The 3 x 4 matrix of a transform as rows, with the implicit fourth row (0, 0, 0, 1).
struct Matrix34
{
    k64f m[3][4];
};

// The rows follow the same field order that FromMatrix writes back, so the two must change
// together.
Matrix34 ToMatrix(const kL3dTransform3d& t)
{
    return {{{t.xx, t.xy, t.xz, t.xt}, {t.yx, t.yy, t.yz, t.yt}, {t.zx, t.zy, t.zz, t.zt}}};
}

// Relies on the struct listing its fields row by row, xx, xy, xz, xt, then yx and so on.
kL3dTransform3d FromMatrix(const Matrix34& a)
{
    return {a.m[0][0], a.m[0][1], a.m[0][2], a.m[0][3], a.m[1][0], a.m[1][1],
            a.m[1][2], a.m[1][3], a.m[2][0], a.m[2][1], a.m[2][2], a.m[2][3]};
}

// result = step * transform: the step follows the transform.
kStatus Compose(const kL3dTransform3d* transform, const Matrix34& step, kL3dTransform3d* result)
{
    if (!transform || !result)
        return kERROR_PARAMETER;

    // Works on a copy, so callers may pass the same object as transform and result.
    Matrix34 t = ToMatrix(*transform);
    Matrix34 product = {};

    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // The implicit fourth row of the transform is 0 in columns 0 to 2 and 1 in column 3,
            // so the step's own offset enters only the last column.
            k64f sum = (c == 3) ? step.m[r][3] : 0.0;

            for (int k = 0; k < 3; ++k)
                sum += step.m[r][k] * t.m[k][c];
            product.m[r][c] = sum;
        }
    }
    *result = FromMatrix(product);
    return kOK;
}
} // namespace

kStatus kL3dTransform3d_Identity(kL3dTransform3d* transform)
{
    if (!transform)
        return kERROR_PARAMETER;

    *transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    return kOK;
}

kStatus kL3dTransform3d_Translate(const kL3dTransform3d* transform, k64f x, k64f y, k64f z, kL3dTransform3d* result)
{
    return Compose(transform, {{{1, 0, 0, x}, {0, 1, 0, y}, {0, 0, 1, z}}}, result);
}

// Rodrigues' rotation matrix about a unit axis.
kStatus kL3dTransform3d_Rotate(const kL3dTransform3d* transform, k64f axisX, k64f axisY, k64f axisZ, k64f angle,
                               kL3dTransform3d* result)
{
    k64f length = std::sqrt(axisX * axisX + axisY * axisY + axisZ * axisZ);

    // Written as a negated comparison so that a NaN length is refused along with zero. The
    // infinity test covers an overflowing sum of squares.
    if (!(length > 0.0) || !std::isfinite(length))
        return kERROR_PARAMETER;

    k64f x = axisX / length, y = axisY / length, z = axisZ / length;
    // The angle is given in degrees, while the library functions take radians.
    k64f radians = angle * M_PI / 180.0;
    k64f c = std::cos(radians), s = std::sin(radians), v = 1.0 - c;

    // For axis (0, 0, 1) and 90 degrees, c is about 0 and s and v are about 1. The rows become (0,
    // -1, 0), (1, 0, 0) and (0, 0, 1), which turn (1, 0, 5) into (0, 1, 5). The zero last column
    // makes this a turn about the origin.
    Matrix34 step = {{{x * x * v + c, x * y * v - z * s, x * z * v + y * s, 0},
                      {y * x * v + z * s, y * y * v + c, y * z * v - x * s, 0},
                      {z * x * v - y * s, z * y * v + x * s, z * z * v + c, 0}}};
    return Compose(transform, step, result);
}

kStatus kL3dTransform3d_Apply(const kL3dTransform3d* transform, k64f x, k64f y, k64f z, k64f* outX, k64f* outY,
                              k64f* outZ)
{
    if (!transform || !outX || !outY || !outZ)
        return kERROR_PARAMETER;

    const kL3dTransform3d& t = *transform;
    k64f rx = t.xx * x + t.xy * y + t.xz * z + t.xt;
    k64f ry = t.yx * x + t.yy * y + t.yz * z + t.yt;
    k64f rz = t.zx * x + t.zy * y + t.zz * z + t.zt;

    *outX = rx;
    *outY = ry;
    *outZ = rz;
    return kOK;
}
