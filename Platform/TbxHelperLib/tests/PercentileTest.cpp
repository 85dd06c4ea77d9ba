// Percentile bounds of an unsorted list, as the flatness tool uses them to drop outlying points.
#include <TbxHelperLib/ThlPercentile.h>

#include <Basis/Data/kArrayList.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The list belongs to the caller, who must destroy it. Add is handed the address of a k64f
// whatever the type is, so another element type works only with no values. EXPECT is used because
// gtest's ASSERT macros cannot return from a function that yields a value.
kArrayList ListOf(const std::vector<k64f>& values, kType type = kTypeOf(k64f))
{
    kArrayList list = kNULL;
    EXPECT_EQ(kArrayList_Construct(&list, type, values.size(), kNULL), kOK);
    for (k64f value : values)
        EXPECT_EQ(kArrayList_Add(list, &value), kOK);
    return list;
}
} // namespace

TEST(ThlFilterPercentile, BoundsAreValuesAtRoundedPositionsAndTheListKeepsItsOrder)
{
    // Sorted: 0 1 2 3 4 5 6 7 8 9 10; 10 % is position 1, 90 % position 9, 25 % position 2.5 -> 3.
    const std::vector<k64f> values = {7, 3, 10, 0, 5, 9, 1, 8, 2, 6, 4};
    kArrayList list = ListOf(values);
    k64f lower = 0, upper = 0;

    ASSERT_EQ(ThlFilterPercentileDistanceUnsorted(list, 10, 90, &lower, &upper), kOK);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 9);
    ASSERT_EQ(ThlFilterPercentileDistanceUnsorted(list, 25, 100, &lower, &upper), kOK);
    EXPECT_EQ(lower, 3);
    EXPECT_EQ(upper, 10);
    // Percentages beyond the ends are pulled back to them: -20 acts as 0 and gives the smallest
    // value, 250 acts as 100 and gives the largest.
    ASSERT_EQ(ThlFilterPercentileDistanceUnsorted(list, -20, 250, &lower, &upper), kOK);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 10);

    // The caller matches the distances to its points by position.
    for (kSize i = 0; i < values.size(); ++i)
        EXPECT_EQ(*kArrayList_AtT(list, i, k64f), values[i]);
    kObject_Destroy(list);
}

TEST(ThlFilterPercentile, EmptyOrWrongListsAreRefused)
{
    // The 5s are marks: the two checks after the calls show that a refused call leaves both bounds
    // untouched.
    k64f lower = 5, upper = 5;
    kArrayList empty = ListOf({});
    // A NaN does not count as a value, so this list of one element is refused with the same status
    // as the empty one.
    kArrayList onlyNaN = ListOf({NAN});
    kArrayList floats = ListOf({}, kTypeOf(k32f));

    EXPECT_EQ(ThlFilterPercentileDistanceUnsorted(empty, 10, 90, &lower, &upper), kERROR_NOT_FOUND);
    EXPECT_EQ(ThlFilterPercentileDistanceUnsorted(onlyNaN, 10, 90, &lower, &upper), kERROR_NOT_FOUND);
    EXPECT_EQ(ThlFilterPercentileDistanceUnsorted(floats, 10, 90, &lower, &upper), kERROR_PARAMETER);
    EXPECT_EQ(ThlFilterPercentileDistanceUnsorted(nullptr, 10, 90, &lower, &upper), kERROR_PARAMETER);
    // The list is empty as well, yet the status is the parameter error: the output pointers are
    // checked before the values are looked at.
    EXPECT_EQ(ThlFilterPercentileDistanceUnsorted(empty, 10, 90, nullptr, &upper), kERROR_PARAMETER);
    EXPECT_EQ(lower, 5);
    EXPECT_EQ(upper, 5);
    kObject_Destroy(empty);
    kObject_Destroy(onlyNaN);
    kObject_Destroy(floats);
}
