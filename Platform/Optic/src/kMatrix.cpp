// Matrix inverse by Gauss-Jordan elimination with partial pivoting, and the matrix product.
#include <Optic/kMatrix.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
// The type test comes first, so the item type is asked only of an object known to be a kArray2.
bool IsMatrix(kArray2 array)
{
    return kObject_Is(array, kTypeOf(kArray2)) && kArray2_ItemType(array) == kTypeOf(k64f);
}

kSize Rows(kArray2 array)
{
    return kArray2_Length(array, 0);
}

kSize Columns(kArray2 array)
{
    return kArray2_Length(array, 1);
}
} // namespace

// Reduces a working copy of the matrix to the identity and applies the same row steps to inv,
// which starts as the identity and ends as the inverse. The output is written only on success, so
// matrix and inverse may be the same array.
kStatus kMatrix_Invert(kArray2 matrix, kArray2 inverse, k64f* determinant)
{
    if (!IsMatrix(matrix) || !IsMatrix(inverse))
        return kERROR_PARAMETER;

    const kSize n = Rows(matrix);
    if (Columns(matrix) != n || Rows(inverse) != n || Columns(inverse) != n)
        return kERROR_PARAMETER;

    const k64f* source = (const k64f*)kArray2_Data(matrix);
    std::vector<double> a(source, source + n * n), inv(n * n, 0.0);
    double det = 1.0;

    for (kSize i = 0; i < n; ++i)
        inv[i * n + i] = 1.0;

    for (kSize col = 0; col < n; ++col)
    {
        // Takes the row with the largest entry in this column, which avoids dividing by a zero on
        // the diagonal. For {{0, 1}, {1, 0}} the rows are swapped at column 0 and the determinant
        // ends as -1.
        kSize pivot = col;
        for (kSize r = col + 1; r < n; ++r)
            if (std::fabs(a[r * n + col]) > std::fabs(a[pivot * n + col]))
                pivot = r;

        if (a[pivot * n + col] == 0.0)
            det = 0.0;
        if (det == 0.0 || !std::isfinite(a[pivot * n + col]))
            break;

        if (pivot != col)
        {
            for (kSize c = 0; c < n; ++c)
            {
                std::swap(a[pivot * n + c], a[col * n + c]);
                std::swap(inv[pivot * n + c], inv[col * n + c]);
            }
            det = -det;
        }

        // Saved because the loop below overwrites the pivot entry itself, and the rest of the row
        // still needs the old value.
        const double p = a[col * n + col];
        det *= p;
        for (kSize c = 0; c < n; ++c)
        {
            a[col * n + c] /= p;
            inv[col * n + c] /= p;
        }
        // Clears the column above the pivot as well as below it, so no back substitution is
        // needed.
        for (kSize r = 0; r < n; ++r)
        {
            const double f = a[r * n + col];
            if (r == col || f == 0.0)
                continue;
            for (kSize c = 0; c < n; ++c)
            {
                a[r * n + c] -= f * a[col * n + c];
                inv[r * n + c] -= f * inv[col * n + c];
            }
        }
    }

    bool finite = det != 0.0 && std::isfinite(det);
    for (kSize i = 0; finite && i < n * n; ++i)
        finite = std::isfinite(inv[i]);

    // A matrix that cannot be inverted reports a determinant of 0; the shape and type errors above
    // leave it unwritten.
    if (determinant)
        *determinant = finite ? det : 0.0;
    if (!finite)
        return kERROR_PARAMETER;

    kMemCopy(kArray2_Data(inverse), inv.data(), n * n * sizeof(double));
    return kOK;
}

kStatus kMatrix_Mul64f(kArray2 a, kArray2 b, kArray2 product)
{
    if (!IsMatrix(a) || !IsMatrix(b) || !IsMatrix(product))
        return kERROR_PARAMETER;

    const kSize m = Rows(a), k = Columns(a), n = Columns(b);
    if (Rows(b) != k || Rows(product) != m || Columns(product) != n)
        return kERROR_PARAMETER;

    const k64f* x = (const k64f*)kArray2_Data(a);
    const k64f* y = (const k64f*)kArray2_Data(b);
    // Sums into a separate buffer, so product may be the same array as a or b.
    std::vector<double> result(m * n, 0.0);

    for (kSize r = 0; r < m; ++r)
        for (kSize i = 0; i < k; ++i)
            for (kSize c = 0; c < n; ++c)
                result[r * n + c] += x[r * k + i] * y[i * n + c];

    kMemCopy(kArray2_Data(product), result.data(), m * n * sizeof(double));
    return kOK;
}
