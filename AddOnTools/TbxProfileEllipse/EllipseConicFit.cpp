/*
 * Fits an ellipse to x, z points by linear least squares on the conic equation A dx² + B dz² + C
 * dx dz + D dx + E dz = 1, taken about a reference point that the caller supplies.
 * FitEllipseDirect builds one row per point, SolveLinear finds the coefficients, and CentreConic
 * moves the reference point to the centre and removes the linear terms. The axes and the angle
 * then come from one of three solutions: a given angle, a given flattening, or both free. Each
 * stage needs the previous one to have succeeded, and a failure is returned as a status.
 */
#include "EllipseConicFit.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace
{
constexpr k64f DegreesPerRadian = 57.29577951308232;
constexpr k64f PivotLimit = 1e-12;

// Zero-filled work memory of the process heap, freed when it goes out of scope.
class Work
{
public:
    // At least one item is requested, so a null pointer can only mean that the allocation failed,
    // even for an empty input.
    explicit Work(size_t count) : items((k64f*)std::calloc(count > 0 ? count : 1, sizeof(k64f))) {}
    ~Work() { std::free(items); }
    // A copy would free the same memory twice.
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;

    k64f* items;
};

// The conic about its centre, A u² + B w² + C u w = 1, and the reference point moved to that centre.
int CentreConic(k64f (&c)[5], k64f* cx, k64f* cz)
{
    k64f& A = c[0];
    k64f& B = c[1];
    k64f& C = c[2];
    const k64f D = c[3], E = c[4];
    const k64f den = 4 * A * B - C * C;

    if (den == 0)
        return ELLIPSE_FIT_NO_CENTRE;

    const k64f x0 = (C * E - 2 * B * D) / den, z0 = (C * D - 2 * A * E) / den;
    *cx += x0;
    *cz += z0;

    const k64f l = A * x0 * x0 + B * z0 * z0 + C * x0 * z0;
    if (1 + l == 0)
        return ELLIPSE_FIT_NO_SCALE;

    // This equals 1 / (1 + l), which brings the right side back to 1 after the move to the centre.
    const k64f factor = 1 - l / (1 + l);
    A *= factor;
    B *= factor;
    C *= factor;
    return ELLIPSE_FIT_OK;
}

// About the centre, A + B equals 1/a² + 1/b², and C / k equals their difference for an axis at the
// given angle. Example: A = B = 0.625, C = -0.75 and an angle of 45 give k = 1, hence a = 2 and b
// = 1.
int FixedAngle(k64f A, k64f B, k64f C, k64f angle, k64f* a, k64f* b, k64f* meanRadius, k64f* flattening)
{
    const k64f th = (90 - angle) / DegreesPerRadian;
    k64f k = 2 * std::sin(th) * std::cos(th);
    const k64f S = A + B;

    // An angle of exactly 90 makes k zero, and the small substitute keeps the divisions below
    // defined.
    if (k == 0)
        k = 0.000001;
    if (S + C / k <= 0)
        return ELLIPSE_FIT_FIXED_ANGLE_MAJOR;
    *a = std::sqrt(2 / (S + C / k));
    if (S - C / k <= 0)
        return ELLIPSE_FIT_FIXED_ANGLE_MINOR;
    *b = std::sqrt(2 / (S - C / k));
    if (*b > *a)
        std::swap(*a, *b);
    *flattening = 1 - *b / *a;
    *meanRadius = std::sqrt(*a * *b);
    return ELLIPSE_FIT_OK;
}

int FixedFlattening(k64f A, k64f B, k64f C, k64f flattening, k64f* a, k64f* b, k64f* meanRadius, k64f* angle)
{
    // The ratio b / a. With it, A + B = (1 + f²) / b² has b as its only unknown.
    const k64f f = 1 - flattening;
    const k64f S = A + B;

    if (S <= 0)
        return ELLIPSE_FIT_FIXED_FLAT_SCALE;
    *b = std::sqrt((1 + f * f) / S);
    *a = *b / f;
    *meanRadius = std::sqrt(*a * *b);

    const k64f L = A - B + (f * f - 1) / (*b * *b);
    if (L == 0)
        return ELLIPSE_FIT_FIXED_FLAT_ANGLE;
    *angle = std::atan(-C / L) * DegreesPerRadian + 90;
    return ELLIPSE_FIT_OK;
}

int General(k64f A, k64f B, k64f C, k64f* a, k64f* b, k64f* meanRadius, k64f* flattening, k64f* angle)
{
    // Zero only when C is 0 and A equals B, a circle, whose axes have no direction. The negated
    // comparison also catches a value that is not a number.
    const k64f d = C * C + (A - B) * (A - B);
    if (!(d > 0))
        return ELLIPSE_FIT_CIRCLE;

    const k64f t = 2 / (A + B + std::sqrt(d));
    if (!(t > 0))
        return ELLIPSE_FIT_NO_MINOR;
    *a = std::sqrt(t);

    const k64f m = A + B - 1 / (*a * *a);
    if (!(m > 0))
        return ELLIPSE_FIT_NOT_ELLIPSE;
    *b = 1 / std::sqrt(m);

    // The larger of the two roots was used first, so a starts as the minor axis and the exchange
    // is the usual case. Example: A = 1, B = 0.25, C = 0 give a = 1 and b = 2, which are then
    // swapped.
    const bool exchanged = *b > *a;
    if (exchanged)
        std::swap(*a, *b);
    *flattening = 1 - *b / *a;
    *meanRadius = std::sqrt(*a * *b);

    // With the major axis along Z (C = 0, A > B) the expression below is 0/0; within the rounding of the
    // coefficients that case reads as the angle its range implies, 90.
    const k64f den = A - B + 1 / (*a * *a) - 1 / (*b * *b);
    const k64f rounding = 8 * DBL_EPSILON * (std::fabs(A) + std::fabs(B));
    if (std::fabs(den) <= rounding && std::fabs(C) <= rounding)
    {
        *angle = 90;
        return ELLIPSE_FIT_OK;
    }

    *angle = std::atan(-C / den) * DegreesPerRadian;
    // The arctangent lies between -90 and 90. Depending on whether the axes were swapped, it is
    // shifted by 90, or by 180 if negative, to bring it into the range from 0 to 180.
    if (!exchanged)
        *angle += 90;
    else if (*angle < 0)
        *angle += 180;
    // An angle a rounding below 0 lands on 180: it is 0.
    if (*angle >= 180)
        *angle -= 180;
    return ELLIPSE_FIT_OK;
}
} // namespace

// Solves the least squares problem through its normal equations. The last column of the matrix is
// the target and the others belong to the unknowns. Returns 1 on success and 0 if memory is short
// or the equations are singular; the residual is written only on success.
int TbxProfileEllipseFit_SolveLinear(const k64f* matrix, int columns, int rows, k64f* solution, k64f* residual)
{
    const int c = columns, m = columns - 1;
    Work work((size_t)m * (size_t)c);
    k64f* N = work.items;

    if (!N)
        return 0;

    for (int i = 0; i < m; ++i)
    {
        for (int j = 0; j < c; ++j)
        {
            k64f sum = 0;
            for (int k = 0; k < rows; ++k)
                sum += matrix[(size_t)k * c + i] * matrix[(size_t)k * c + j];
            N[i * c + j] = sum;
        }
        solution[i] = 0;
    }

    for (int i = 0; i < m; ++i)
    {
        // The row with the largest entry is moved up, which limits the growth of rounding errors
        // and avoids a zero divisor when another row has a usable value.
        int pivot = i;
        for (int r = i + 1; r < m; ++r)
        {
            if (std::fabs(N[r * c + i]) > std::fabs(N[pivot * c + i]))
                pivot = r;
        }
        if (pivot != i)
        {
            for (int l = 0; l < c; ++l)
                std::swap(N[i * c + l], N[pivot * c + l]);
        }
        // Too few or degenerate points end here, with the solution cleared. With no rows at all
        // the first pivot is 0, so the division by rows at the end is not reached.
        if (std::fabs(N[i * c + i]) <= PivotLimit)
        {
            for (int l = 0; l < m; ++l)
                solution[l] = 0;
            return 0;
        }
        for (int k = i + 1; k < m; ++k)
        {
            const k64f factor = N[k * c + i] / N[i * c + i];
            N[k * c + m] -= factor * N[i * c + m];
            for (int l = i; l < m; ++l)
                N[k * c + l] -= factor * N[i * c + l];
        }
    }
    for (int j = m - 1; j >= 0; --j)
    {
        k64f sum = N[j * c + m];
        for (int k = j + 1; k < m; ++k)
            sum -= N[j * c + k] * solution[k];
        solution[j] = sum / N[j * c + j];
    }

    k64f total = 0;
    for (int k = 0; k < rows; ++k)
    {
        // The remainder of the equation for one point, not its distance from the curve.
        k64f r = matrix[(size_t)k * c + m];
        for (int i = 0; i < m; ++i)
            r -= solution[i] * matrix[(size_t)k * c + i];
        total += std::fabs(r);
    }
    *residual = total / rows * std::sqrt(1.5707963267948966);
    return 1;
}

// The reference point cx, cz is read as a start and replaced by the fitted centre, unless
// centredOnly keeps it. The angle or the flattening is an input when its flag is set and a result
// otherwise; if both flags are set, the angle takes precedence.
int TbxProfileEllipseFit_FitEllipseDirect(const k64f* x, const k64f* z, int n, k64f* cx, k64f* cz, int centredOnly,
                                          int fixedAngle, int fixedFlattening, k64f* a, k64f* b, k64f* meanRadius,
                                          k64f* flattening, k64f* angle, k64f* residual)
{
    const int columns = centredOnly ? 4 : 6;
    k64f coefficients[5] = {0, 0, 0, 0, 0};
    int status = ELLIPSE_FIT_OK;

    // The design matrix (one row a point) lives until the conic is solved and centred.
    {
        Work design((size_t)(n > 0 ? n : 0) * (size_t)columns);
        k64f* M = design.items;

        if (!M)
            return ELLIPSE_FIT_NO_MEMORY;
        for (int i = 0; i < n; ++i)
        {
            const k64f dx = x[i] - *cx, dz = z[i] - *cz;
            k64f* row = M + (size_t)i * columns;

            row[0] = dx * dx;
            row[1] = dz * dz;
            row[2] = dx * dz;
            if (centredOnly)
                row[3] = 1;
            else
            {
                row[3] = dx;
                row[4] = dz;
                row[5] = 1;
            }
        }

        if (centredOnly)
            status = TbxProfileEllipseFit_SolveLinear(M, columns, n, coefficients, residual);
        else if (!TbxProfileEllipseFit_SolveLinear(M, columns, n, coefficients, residual))
            status = ELLIPSE_FIT_SINGULAR;
        else
            status = CentreConic(coefficients, cx, cz);
    }
    if (status != ELLIPSE_FIT_OK)
        return status;

    const k64f A = coefficients[0], B = coefficients[1], C = coefficients[2];
    if (fixedAngle)
        return FixedAngle(A, B, C, *angle, a, b, meanRadius, flattening);
    if (fixedFlattening)
        return FixedFlattening(A, B, C, *flattening, a, b, meanRadius, angle);
    return General(A, B, C, a, b, meanRadius, flattening, angle);
}
