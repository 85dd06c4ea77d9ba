// Eigen decomposition of a symmetric 3 x 3 matrix by cyclic Jacobi rotations.
#ifndef OPTIC_SYMMETRIC_EIGEN_3_H
#define OPTIC_SYMMETRIC_EIGEN_3_H

namespace Optic
{
struct Eigen3
{
    double values[3];     // ascending
    double vectors[3][3]; // vectors[i] belongs to values[i], unit length
};

// a is symmetric; only its values are read.
Eigen3 SymmetricEigen3(const double a[3][3]);
} // namespace Optic

#endif
