// The constant-time smoothing against a brute-force mean over each kernel, with points without data.
#include <TbxVisionLib/Smooth.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// Checks Tvl::SmoothFullArray2 on k16s arrays against a slow reference that averages every kernel
// directly. Heights owns an input array of seeded random values, in which -32768 marks a point
// without data, and BruteForce turns it into the expected output. One test compares the two
// exactly over a table of sizes and kernels, another pins rounding and zero kernels with hand-set
// values, and the last covers refused inputs and a failing allocator.
struct Heights
{
    kArray2 array = kNULL;
    kSize rows, columns;

    Heights(kSize rows, kSize columns, double invalidShare, unsigned seed) : rows(rows), columns(columns)
    {
        EXPECT_EQ(kArray2_Construct(&array, kTypeOf(k16s), rows, columns, kNULL), kOK);
        std::mt19937 random(seed);
        // The range leaves out -32768, so a drawn height cannot pass for the no-data mark and
        // invalidShare alone decides which points are missing.
        std::uniform_int_distribution<int> height(-32767, 32767);
        std::uniform_real_distribution<double> chance(0, 1);
        for (kSize i = 0; i < rows * columns; ++i)
            Data()[i] = chance(random) < invalidShare ? -32768 : (k16s)height(random);
    }
    ~Heights()
    {
        kObject_Destroy(array);
    }
    k16s* Data() const
    {
        return (k16s*)kArray2_Data(array);
    }
};

// The mean of the valid heights of the kernel around each valid point, one kernel at a time.
std::vector<k16s> BruteForce(const Heights& in, long kernelWidth, long kernelLength)
{
    const long rows = (long)in.rows, columns = (long)in.columns;
    std::vector<k16s> out(in.rows * in.columns);

    for (long r = 0; r < rows; ++r)
    {
        for (long c = 0; c < columns; ++c)
        {
            k16s own = in.Data()[r * columns + c];
            if (own == -32768)
            {
                out[r * columns + c] = -32768;
                continue;
            }
            double sum = 0;
            int count = 0;
            // Negation comes before the truncating division, so an odd kernel is centred and an
            // even one reaches one point further back: length 3 gives -1 to 1, length 4 gives -2
            // to 1. The width follows the same rule.
            for (long dr = -kernelLength / 2; dr <= (kernelLength - 1) / 2; ++dr)
            {
                for (long dc = -kernelWidth / 2; dc <= (kernelWidth - 1) / 2; ++dc)
                {
                    long y = r + dr, x = c + dc;
                    if (y < 0 || x < 0 || y >= rows || x >= columns || in.Data()[y * columns + x] == -32768)
                        continue;
                    sum += in.Data()[y * columns + x];
                    ++count;
                }
            }
            // The divisor is the number of valid points inside the array, not the kernel area; it
            // is at least 1 because the point itself is valid.
            out[r * columns + c] = (k16s)std::round(sum / count);
        }
    }
    return out;
}
} // namespace

TEST(SmoothFullArray2, EqualsTheBruteForceMeanOfValidHeights)
{
    const struct
    {
        kSize rows, columns;
        kSize kernelWidth, kernelLength;
        double invalidShare;
    } table[] = {
        {1, 1, 3, 3, 0.0},    {7, 5, 3, 3, 0.2},    {13, 17, 5, 2, 0.3},  {20, 30, 4, 7, 0.25},
        {9, 11, 31, 31, 0.1}, {16, 16, 1, 1, 0.5},  {12, 40, 2, 9, 0.0},  {25, 3, 1, 15, 0.9},
        {6, 6, 6, 6, 1.0},
    };
    unsigned seed = 1;
    for (const auto& row : table)
    {
        Heights in(row.rows, row.columns, row.invalidShare, seed++);
        Ro::Object<kObject> out = Tvl::SmoothFullArray2<k16s>(in.array, row.kernelWidth, row.kernelLength, kNULL);

        // The sizes must match before the loop below indexes the result by the expected length.
        ASSERT_EQ(kArray2_Length(out.Get(), 0), row.rows);
        ASSERT_EQ(kArray2_Length(out.Get(), 1), row.columns);
        std::vector<k16s> expected = BruteForce(in, (long)row.kernelWidth, (long)row.kernelLength);
        const k16s* actual = (const k16s*)kArray2_Data(out.Get());
        for (kSize i = 0; i < expected.size(); ++i)
            ASSERT_EQ(actual[i], expected[i]) << row.rows << "x" << row.columns << " kernel " << row.kernelWidth
                                              << "x" << row.kernelLength << " at " << i;
    }
}

TEST(SmoothFullArray2, RoundsHalvesAwayFromZeroAndTakesZeroKernelsAsOne)
{
    Heights in(1, 2, 0.0, 1);
    in.Data()[0] = -3;
    in.Data()[1] = -4;
    Ro::Object<kObject> pair = Tvl::SmoothFullArray2<k16s>(in.array, 2, 1, kNULL);
    // At index 1 a kernel of width 2 covers offsets -1 and 0, thus both points; at index 0 it
    // covers only -3.
    EXPECT_EQ(((k16s*)kArray2_Data(pair.Get()))[1], -4) << "(-3 - 4) / 2 = -3.5";

    Ro::Object<kObject> same = Tvl::SmoothFullArray2<k16s>(in.array, 0, 0, kNULL);
    EXPECT_EQ(((k16s*)kArray2_Data(same.Get()))[0], -3);
}

TEST(SmoothFullArray2, RefusesOtherArraysAndReportsAFailedAllocation)
{
    kArray2 bytes = kNULL;
    ASSERT_EQ(kArray2_Construct(&bytes, kTypeOf(k8u), 2, 2, kNULL), kOK);
    for (kArray2 array : {bytes, (kArray2)kNULL})
    {
        try
        {
            Tvl::SmoothFullArray2<k16s>(array, 3, 3, kNULL);
            ADD_FAILURE() << "no exception";
        }
        catch (const Ro::Exception& e)
        {
            EXPECT_EQ(e.Status(), kERROR_PARAMETER);
        }
    }
    kObject_Destroy(bytes);

    Heights in(4, 4, 0.0, 1);
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    // The input was built with kNULL, so only the smoothing call draws on this allocator and meets
    // the failure.
    ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, 0, kERROR_MEMORY), kOK);
    try
    {
        Tvl::SmoothFullArray2<k16s>(in.array, 3, 3, alloc);
        ADD_FAILURE() << "no exception";
    }
    catch (const Ro::Exception& e)
    {
        EXPECT_EQ(e.Status(), kERROR_MEMORY);
    }
    // Read before the allocator is destroyed: the failed call must leave no block behind.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    kObject_Destroy(alloc);
}
