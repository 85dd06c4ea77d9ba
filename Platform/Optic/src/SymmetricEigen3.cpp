/*
 * Finds the eigenvalues and eigenvectors of a symmetric 3 x 3 matrix by rotating it in one
 * coordinate plane at a time until nothing is left off the diagonal. The working copy ends with
 * the eigenvalues on its diagonal, while the same rotations, gathered in a second matrix, leave
 * the eigenvectors in its columns. Both are then put in ascending order of eigenvalue, with the
 * vectors written out as rows.
 */
#include "SymmetricEigen3.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Optic
{
Eigen3 SymmetricEigen3(const double input[3][3])
{
    double a[3][3], v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    std::copy(&input[0][0], &input[0][0] + 9, &a[0][0]);

    // The limit ends the loop if rounding keeps the off-diagonal sum from reaching exactly 0.
    for (int sweep = 0; sweep < 64; ++sweep)
    {
        double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
        if (off == 0.0)
            break;

        for (int p = 0; p < 2; ++p)
        {
            for (int q = p + 1; q < 3; ++q)
            {
                // Also keeps the division for theta away from 0.
                if (a[p][q] == 0.0)
                    continue;

                // The rotation angle that zeroes a[p][q].
                double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                // Takes the smaller of the two possible rotations, at most 45 degrees. For
                // diagonal entries 2 and 2 with 1 between them, theta is 0, t is 1, and the
                // diagonal becomes 1 and 3.
                double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;

                for (int k = 0; k < 3; ++k)
                {
                    double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (int k = 0; k < 3; ++k)
                {
                    double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                for (int k = 0; k < 3; ++k)
                {
                    double vkp = v[k][p], vkq = v[k][q];
                    v[k][p] = c * vkp - s * vkq;
                    v[k][q] = s * vkp + c * vkq;
                }
            }
        }
    }

    Eigen3 result;
    int order[3] = {0, 1, 2};
    // Sorts indices instead of values, so that each vector can be picked with its own value.
    std::sort(order, order + 3, [&](int i, int j) { return a[i][i] < a[j][j]; });

    for (int i = 0; i < 3; ++i)
    {
        result.values[i] = a[order[i]][order[i]];
        for (int k = 0; k < 3; ++k)
            result.vectors[i][k] = v[k][order[i]];
    }
    return result;
}
} // namespace Optic
