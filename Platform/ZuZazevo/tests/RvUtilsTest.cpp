// Real-unit profile regions to raw rectangles.
#include <ZuZazevo/RvUtils.h>

#include <gtest/gtest.h>

#include <cmath>

// Checks that RvUtils_Roi2d32s subtracts the offset from a real-unit region, divides by the scale
// and keeps the raw values inside. One test compares a table of regions with expected rectangles;
// the other feeds it refused input.
TEST(RvUtils, Roi2d32sHoldsExactlyTheRawValuesInsideTheRegion)
{
    const struct
    {
        kRect64f region;
        kPoint64f offset;
        double sx, sz;
        // Width and height are the last raw value minus the first, not a count: a single value
        // gives 0. None gives -1, as when raw x from 0.1 to 0.6 rounds inward to 1 and 0.
        kRect32s expected;
    } table[] = {
        {{0.0, 0.0, 1.0, 2.0}, {0.0, 0.0}, 0.1, 0.1, {0, 0, 10, 20}},          // edges on raw values
        {{0.05, -0.05, 0.1, 0.1}, {0.0, 0.0}, 0.1, 0.1, {1, 0, 0, 0}},          // one raw value each way
        {{10.0, 5.0, 1.0, 1.0}, {9.0, 4.0}, 0.25, 0.5, {4, 2, 4, 2}},           // offset first
        {{-1.0, -1.0, 2.0, 2.0}, {0.0, 0.0}, -0.5, 0.5, {-2, -2, 4, 4}},        // negative scale
        {{0.01, 0.0, 0.05, 1.0}, {0.0, 0.0}, 0.1, 1.0, {1, 0, -1, 1}},          // no raw x inside
        {{-1e4, -1e4, 2e4, 2e4}, {0.0, 0.0}, 0.01, 0.01, {-32768, -32768, 65535, 65535}}, // clipped
    };
    for (const auto& row : table)
    {
        kRect32s rect = {};
        ASSERT_EQ(RvUtils_Roi2d32s(&row.region, &row.offset, row.sx, row.sz, &rect), kOK);
        // region.x differs in every row, so the message tells which one failed.
        EXPECT_EQ(rect.x, row.expected.x) << row.region.x;
        EXPECT_EQ(rect.y, row.expected.y) << row.region.x;
        EXPECT_EQ(rect.width, row.expected.width) << row.region.x;
        EXPECT_EQ(rect.height, row.expected.height) << row.region.x;
    }
}

TEST(RvUtils, Roi2d32sRefusesZeroOrNonFiniteInput)
{
    const kRect64f region = {0, 0, 1, 1};
    const kRect64f huge = {0, 0, INFINITY, 1};
    const kPoint64f offset = {0, 0};
    const kRect32s untouched = {7, 7, 7, 7};
    kRect32s rect = untouched;

    EXPECT_EQ(RvUtils_Roi2d32s(&region, &offset, 0.0, 0.1, &rect), kERROR_PARAMETER);
    EXPECT_EQ(RvUtils_Roi2d32s(&region, &offset, 0.1, NAN, &rect), kERROR_PARAMETER);
    EXPECT_EQ(RvUtils_Roi2d32s(&huge, &offset, 0.1, 0.1, &rect), kERROR_PARAMETER);
    EXPECT_EQ(RvUtils_Roi2d32s(kNULL, &offset, 0.1, 0.1, &rect), kERROR_PARAMETER);
    // One comparison covers all four calls, since a refused call must leave the output as it was.
    EXPECT_EQ(memcmp(&rect, &untouched, sizeof(rect)), 0);
}
