// The ellipse of a set of points in the X-Z plane, through a general conic
// A dx² + B dz² + C dx dz + D dx + E dz = 1 (dx, dz about a reference point) fitted by linear least squares
// and turned into centre, semi-axes and orientation in closed form. Plain numeric code: work memory comes
// from the process heap and is freed before each call returns.
#ifndef TBX_PROFILE_ELLIPSE_CONIC_FIT_H
#define TBX_PROFILE_ELLIPSE_CONIC_FIT_H

#include <Basis/Basis.h>

// Results of the fit.
enum EllipseFitStatus
{
    ELLIPSE_FIT_OK = 1,
    ELLIPSE_FIT_NO_MEMORY = 0,              // no design matrix (also a failed solve in the centred-only mode)
    ELLIPSE_FIT_SINGULAR = -1,              // a pivot of magnitude 1e-12 or less, or no normal matrix
    ELLIPSE_FIT_NO_CENTRE = -2,             // 4AB - C² is 0
    ELLIPSE_FIT_NO_SCALE = -3,              // 1 + l is 0
    ELLIPSE_FIT_FIXED_ANGLE_MINOR = -4,     // fixed-angle mode: no positive square of the second semi-axis
    ELLIPSE_FIT_FIXED_ANGLE_MAJOR = -5,     // fixed-angle mode: no positive square of the first semi-axis
    ELLIPSE_FIT_FIXED_FLAT_SCALE = -6,      // fixed-flattening mode: A + B not positive
    ELLIPSE_FIT_FIXED_FLAT_ANGLE = -7,      // fixed-flattening mode: no defined angle
    ELLIPSE_FIT_CIRCLE = -8,                // (A - B)² + C² not positive
    ELLIPSE_FIT_NO_MINOR = -9,              // the larger eigenvalue's reciprocal not positive
    ELLIPSE_FIT_NOT_ELLIPSE = -10,          // the smaller eigenvalue not positive
};

// Fits the conic to the n points (x[i], z[i]) about the reference point (*cx, *cz) and reports the ellipse.
// Modes: general (all flags 0); centredOnly (no linear terms: the conic is centred on the reference point);
// fixedAngle (the angle given in *angle is kept; checked before fixedFlattening); fixedFlattening (the
// flattening given in *flattening is kept). On success *cx, *cz hold the centre, *a >= *b the semi-axes,
// *meanRadius √(ab), *flattening 1 - b/a, *angle in [0, 180) the negative of the major axis's direction
// (degrees from +X towards +Z) brought into that range, and *residual the mean absolute algebraic residual
// times √(π/2), which is set once the system is solved even when a later step fails. A major axis along Z
// (where the closed form for the angle is 0/0 within the coefficients' rounding) gives angle 90. Returns an
// EllipseFitStatus.
int TbxProfileEllipseFit_FitEllipseDirect(const k64f* x, const k64f* z, int n, k64f* cx, k64f* cz, int centredOnly,
                                          int fixedAngle, int fixedFlattening, k64f* a, k64f* b, k64f* meanRadius,
                                          k64f* flattening, k64f* angle, k64f* residual);

// Solves in the least-squares sense the system whose coefficients are the first columns - 1 columns of the
// row-major matrix (rows x columns) and whose right-hand side is its last column: normal equations, Gaussian
// elimination with partial pivoting (the first of equal pivots wins; a pivot of magnitude 1e-12 or less fails
// with a zero solution). *residual is the mean absolute residual of the rows times √(π/2). 1 on success, 0 on
// failure.
int TbxProfileEllipseFit_SolveLinear(const k64f* matrix, int columns, int rows, k64f* solution, k64f* residual);

#endif
