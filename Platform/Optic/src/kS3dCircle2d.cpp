// Algebraic circle fit: x^2 + y^2 + D x + E y + F = 0 by least squares, in coordinates centred on the
// points' mean so that the normal equations stay well conditioned far from the origin.
#include <Optic/kS3dCircle2d.h>

#include <cmath>
#include <utility>

namespace
{
// Solves the 3 x 3 system a * x = b by Gaussian elimination with partial pivoting; false when singular.
bool Solve3(double a[3][3], double b[3], double x[3])
{
    double scale = 0.0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            scale = std::fmax(scale, std::fabs(a[r][c]));

    for (int col = 0; col < 3; ++col)
    {
        int pivot = col;
        for (int r = col + 1; r < 3; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;

        if (!(std::fabs(a[pivot][col]) > 1e-12 * scale))
            return false;

        for (int c = 0; c < 3; ++c)
            std::swap(a[col][c], a[pivot][c]);
        std::swap(b[col], b[pivot]);

        for (int r = col + 1; r < 3; ++r)
        {
            double f = a[r][col] / a[col][col];
            for (int c = col; c < 3; ++c)
                a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    for (int r = 2; r >= 0; --r)
    {
        double sum = b[r];
        for (int c = r + 1; c < 3; ++c)
            sum -= a[r][c] * x[c];
        x[r] = sum / a[r][r];
    }
    return true;
}
} // namespace

kStatus kS3dCircle2d_FitPoint64f(const kPoint64f* points, kSize count, kPoint64f* centre, k64f* radius)
{
    if (!points || !centre || !radius || count < 3)
        return kERROR_PARAMETER;

    double mx = 0, my = 0;
    for (kSize i = 0; i < count; ++i)
    {
        mx += points[i].x;
        my += points[i].y;
    }
    mx /= (double)count;
    my /= (double)count;

    if (!std::isfinite(mx) || !std::isfinite(my))
        return kERROR_PARAMETER;

    double a[3][3] = {}, b[3] = {};
    for (kSize i = 0; i < count; ++i)
    {
        double x = points[i].x - mx, y = points[i].y - my, w = x * x + y * y;

        a[0][0] += x * x;
        a[0][1] += x * y;
        a[0][2] += x;
        a[1][1] += y * y;
        a[1][2] += y;
        b[0] -= w * x;
        b[1] -= w * y;
        b[2] -= w;
    }
    a[1][0] = a[0][1];
    a[2][0] = a[0][2];
    a[2][1] = a[1][2];
    a[2][2] = (double)count;

    double s[3];
    if (!Solve3(a, b, s))
        return kERROR_PARAMETER;

    double cx = -s[0] / 2, cy = -s[1] / 2, r2 = cx * cx + cy * cy - s[2];

    if (!(r2 > 0.0) || !std::isfinite(r2))
        return kERROR_PARAMETER;

    *centre = {cx + mx, cy + my};
    *radius = std::sqrt(r2);
    return kOK;
}
