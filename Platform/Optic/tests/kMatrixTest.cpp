// Matrix inverse, determinant and product on matrices with known inverses.
#include <Optic/kMatrix.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// Checks inversion and multiplication of k64f matrices against results worked out by hand. The
// struct owns a kArray2 for as long as it is in scope: it fills the array row by row, lends the
// raw handle to the function under test, and reads single entries back. The tests share no state,
// and the refusal tests check status codes and, for a singular input, what is left in the outputs.
struct Matrix
{
    kArray2 array = kNULL;

    Matrix(kSize rows, kSize columns, std::initializer_list<double> values = {})
    {
        // EXPECT is used because the ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_EQ(kArray2_Construct(&array, kTypeOf(k64f), rows, columns, kNULL), kOK);
        EXPECT_EQ(kArray2_Zero(array), kOK);
        // Values go in row after row, so {0, 2, 3, 0} in a 2x2 matrix puts 2 at (0, 1) and 3 at
        // (1, 0). The list may hold at most rows times columns values; entries it leaves out stay
        // 0.
        kSize i = 0;
        for (double v : values)
            ((k64f*)kArray2_Data(array))[i++] = v;
    }
    ~Matrix()
    {
        kObject_Destroy(array);
    }
    double At(kSize r, kSize c) const
    {
        return *(k64f*)kArray2_At(array, r, c);
    }
};
} // namespace

TEST(kMatrix, InvertsAndGivesTheDeterminant)
{
    // det = 9; the inverse is the adjugate over 9.
    Matrix a(3, 3, {4, 7, 2, 3, 6, 1, 2, 5, 3});
    Matrix inverse(3, 3);
    double det = 0;
    ASSERT_EQ(kMatrix_Invert(a.array, inverse.array, &det), kOK);
    EXPECT_NEAR(det, 9.0, 1e-12);

    // Entry (0, 1) is the cofactor of (1, 0): -(7 * 3 - 2 * 5) = -11.
    const double adjugate[3][3] = {{13, -11, -5}, {-7, 8, 2}, {3, -6, 3}};
    for (kSize r = 0; r < 3; ++r)
        for (kSize c = 0; c < 3; ++c)
            EXPECT_NEAR(inverse.At(r, c), adjugate[r][c] / 9, 1e-12);

    // A row swap during elimination flips the sign of the running determinant.
    Matrix swapped(2, 2, {0, 2, 3, 0});
    Matrix swappedInverse(2, 2);
    ASSERT_EQ(kMatrix_Invert(swapped.array, swappedInverse.array, &det), kOK);
    EXPECT_NEAR(det, -6.0, 1e-12);
    EXPECT_NEAR(swappedInverse.At(0, 1), 1.0 / 3, 1e-15);
}

TEST(kMatrix, ProductOfAMatrixAndItsInverseIsTheIdentity)
{
    Matrix a(3, 3, {2, -1, 0, -1, 2, -1, 0, -1, 2});
    Matrix inverse(3, 3);
    ASSERT_EQ(kMatrix_Invert(a.array, inverse.array, kNULL), kOK);

    // The product may be written over one of its factors.
    ASSERT_EQ(kMatrix_Mul64f(a.array, inverse.array, inverse.array), kOK);
    for (kSize r = 0; r < 3; ++r)
        for (kSize c = 0; c < 3; ++c)
            EXPECT_NEAR(inverse.At(r, c), r == c ? 1.0 : 0.0, 1e-14);

    Matrix b(3, 1, {1, 2, 3});
    Matrix product(3, 1);
    ASSERT_EQ(kMatrix_Mul64f(a.array, b.array, product.array), kOK);
    // Small integers are exact in a double, so exact comparison holds: the last row gives -1 * 2 +
    // 2 * 3 = 4.
    EXPECT_EQ(product.At(0, 0), 0.0);
    EXPECT_EQ(product.At(1, 0), 0.0);
    EXPECT_EQ(product.At(2, 0), 4.0);
}

TEST(kMatrix, SingularMatrixHasDeterminantZeroAndKeepsTheTarget)
{
    // The second row is twice the first, so the rank is 2.
    Matrix singular(3, 3, {1, 2, 3, 2, 4, 6, 0, 1, 1});
    Matrix inverse(3, 3, {7, 7, 7, 7, 7, 7, 7, 7, 7});
    // Starts non-zero to prove that the determinant is written even though the call fails.
    double det = 5;
    EXPECT_EQ(kMatrix_Invert(singular.array, inverse.array, &det), kERROR_PARAMETER);
    EXPECT_EQ(det, 0.0);
    EXPECT_EQ(inverse.At(1, 1), 7.0);
}

TEST(kMatrix, RefusesMismatchedSizesAndTypes)
{
    Matrix square(3, 3), wide(2, 3), column(3, 1);
    kArray2 floats = kNULL;
    ASSERT_EQ(kArray2_Construct(&floats, kTypeOf(k32f), 3, 3, kNULL), kOK);

    EXPECT_EQ(kMatrix_Invert(wide.array, wide.array, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kMatrix_Invert(square.array, wide.array, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(kMatrix_Invert(floats, square.array, kNULL), kERROR_PARAMETER);
    // A 3x1 factor cannot be followed by a 3x3 one, as the inner sizes are 1 and 3. In the next
    // call the factors agree, but their 3x1 product does not fit the 3x3 target.
    EXPECT_EQ(kMatrix_Mul64f(column.array, square.array, square.array), kERROR_PARAMETER);
    EXPECT_EQ(kMatrix_Mul64f(square.array, column.array, square.array), kERROR_PARAMETER);
    EXPECT_EQ(kMatrix_Mul64f(kNULL, column.array, column.array), kERROR_PARAMETER);
    kObject_Destroy(floats);
}
