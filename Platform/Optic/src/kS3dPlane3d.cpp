// Total least-squares plane: the normal is the eigenvector of the points' scatter matrix with the
// smallest eigenvalue.
#include <Optic/kS3dPlane3d.h>

#include "SymmetricEigen3.h"

#include <cmath>

namespace
{
// Makes the normal point up; a vertical normal points along +x, or +y when it has no x.
kPoint3d64f Oriented(const double n[3])
{
    double sign = 1.0;

    if (n[2] != 0.0)
        sign = (n[2] > 0) ? 1.0 : -1.0;
    else if (n[0] != 0.0)
        sign = (n[0] > 0) ? 1.0 : -1.0;
    else if (n[1] < 0.0)
        sign = -1.0;

    return {sign * n[0], sign * n[1], sign * n[2]};
}
} // namespace

kStatus kS3dPlane3d_FitPoint64f(const kPoint3d64f* points, k32u count, kPlane3d64f* plane)
{
    if (!points || !plane || count < 3)
        return kERROR_PARAMETER;

    double mean[3] = {0, 0, 0};
    for (k32u i = 0; i < count; ++i)
    {
        mean[0] += points[i].x;
        mean[1] += points[i].y;
        mean[2] += points[i].z;
    }
    for (double& m : mean)
        m /= count;

    if (!std::isfinite(mean[0]) || !std::isfinite(mean[1]) || !std::isfinite(mean[2]))
        return kERROR_PARAMETER;

    double scatter[3][3] = {};
    for (k32u i = 0; i < count; ++i)
    {
        double d[3] = {points[i].x - mean[0], points[i].y - mean[1], points[i].z - mean[2]};

        for (int r = 0; r < 3; ++r)
            for (int c = r; c < 3; ++c)
                scatter[r][c] += d[r] * d[c];
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < r; ++c)
            scatter[r][c] = scatter[c][r];

    Optic::Eigen3 eigen = Optic::SymmetricEigen3(scatter);

    // The two larger spreads must both be real for the points to span a plane.
    if (!(eigen.values[2] > 0.0) || !(eigen.values[1] > 1e-12 * eigen.values[2]))
        return kERROR_PARAMETER;

    plane->point = {mean[0], mean[1], mean[2]};
    plane->normal = Oriented(eigen.vectors[0]);
    return kOK;
}
