// kArray1 and kArray2: address arithmetic and checks of the header accessors, and the platform arrays.
#include <Basis/Data/kArray1.h>
#include <Basis/Data/kArray2.h>
#include <Basis/Data/kString.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

TEST(kArray2, AddressesItemsRowMajor)
{
    kArray2 array = kNULL;
    // Three rows of four 2-byte items: 12 items, 24 bytes.
    ASSERT_EQ(kArray2_Construct(&array, kTypeOf(k16s), 3, 4, kNULL), kOK);
    kByte* items = (kByte*)kArray2_Data(array);

    // Item (2, 1) is number 2 * 4 + 1 = 9 in row order, which puts it at byte 18.
    EXPECT_EQ((kByte*)kArray2_DataAt(array, 2, 1), items + 18);
    EXPECT_EQ(kArray2_Count(array), 12u);
    EXPECT_EQ(kArray2_DataSize(array), 24u);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());
    kObject_Destroy(array);
}

TEST(kArray2, ReportsRowAndColumnSeparatelyAndComputesAnyway)
{
    kArray2 array = kNULL;
    ASSERT_EQ(kArray2_Construct(&array, kTypeOf(k16s), 3, 4, kNULL), kOK);
    kByte* items = (kByte*)kArray2_Data(array);

    // Each index out of range counts as one failure, so (3, 4) gives two. The expected position is
    // row * 4 + column regardless of range: 3 * 4 + 4 = 16.
    const struct
    {
        kSize row, column;
        size_t failures;
        kSize itemsAfter;
    } table[] = {{3, 0, 1, 12}, {0, 4, 1, 4}, {3, 4, 2, 16}, {2, 3, 0, 11}};
    for (const auto& row : table)
    {
        // The factor 2 is the size of a k16s. Addresses past the end are compared but not read.
        EXPECT_EQ((kByte*)kArray2_At(array, row.row, row.column), items + 2 * row.itemsAfter);
        EXPECT_EQ(RoTest::TakeCheckFailures().size(), row.failures) << row.row << "," << row.column;
    }

    EXPECT_EQ(kArray2_Length(array, 1), 4u);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());
    EXPECT_EQ(kArray2_Length(array, 2), 0u); // no third dimension: reported, nothing read
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);

    // The claimed type has 4 bytes, but the step between items stays the array's own 2 bytes, so
    // column 1 is at byte 2.
    EXPECT_EQ(kArray2_DataAtT(array, 0, 1, k32s), (void*)(items + 2));
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u); // wrong item size, address unchanged
    kObject_Destroy(array);
}

TEST(kArray2, AttachedItemsAreUsedInPlaceAndNotFreed)
{
    k16s heights[2][3] = {{1, 2, 3}, {4, 5, 6}};
    kArray2 array = kNULL;
    // Constructed empty, because Attach supplies the items and the dimensions.
    ASSERT_EQ(kArray2_Construct(&array, kTypeOf(k16s), 0, 0, kNULL), kOK);

    ASSERT_EQ(kArray2_Attach(array, heights, kTypeOf(k16s), 2, 3), kOK);
    EXPECT_EQ(*kArray2_AtT(array, 1, 2, k16s), 6);
    *kArray2_AtT(array, 0, 0, k16s) = 9;
    // The write through the array shows up in the caller's variable, which proves that Attach made
    // no copy. The caller's memory must therefore outlive the array.
    EXPECT_EQ(heights[0][0], 9);
    EXPECT_EQ(kArray2_Attach(array, kNULL, kTypeOf(k16s), 2, 3), kERROR_PARAMETER);
    kObject_Destroy(array); // must not free the stack array
}

TEST(kArray1, ConstructsAndChecksIndexes)
{
    kArray1 array = kNULL;
    ASSERT_EQ(kArray1_Construct(&array, kTypeOf(k64f), 4, kNULL), kOK);
    EXPECT_EQ(kArray1_Length(array), 4u);
    EXPECT_EQ(kArray1_DataSize(array), 32u);

    k64f value = 2.5;
    EXPECT_EQ(kArray1_SetItemT(array, 1, &value), kOK);
    // Item and SetItem answer a bad index with a status and record no check failure, unlike
    // kArray1_At below, which reports it and still computes the address.
    EXPECT_EQ(kArray1_SetItem(array, 4, &value), kERROR_PARAMETER);
    EXPECT_EQ(kArray1_Item(array, 4, &value), kERROR_PARAMETER);
    EXPECT_EQ(*kArray1_AtT(array, 1, k64f), 2.5);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    EXPECT_EQ(kArray1_At(array, 4), kArray1_DataAt(array, 4));
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(xkArray1_SetItemT(array, 0, &value, 4), kOK); // reported, then copied as the array's item size
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);

    ASSERT_EQ(kArray1_Zero(array), kOK);
    // Item 1 held 2.5 until now, so reading 0.0 shows that Zero cleared it.
    EXPECT_EQ(kArray1_AsT(array, 1, k64f), 0.0);
    kObject_Destroy(array);
}

TEST(kArray1, CloneCopiesValuesAndClonesObjects)
{
    kArray1 array = kNULL, clone = kNULL;
    ASSERT_EQ(kArray1_Construct(&array, kTypeOf(kString), 2, kNULL), kOK);
    // AtT gives the address of the slot, so the string is constructed straight into the array and
    // belongs to it. Slot 1 is left null on purpose.
    ASSERT_EQ(kString_Construct(kArray1_AtT(array, 0, kString), "first", kNULL), kOK);

    ASSERT_EQ(kObject_Clone(&clone, array, kNULL), kOK);
    kString copy = kArray1_AsT(clone, 0, kString);
    EXPECT_NE(copy, kArray1_AsT(array, 0, kString));
    EXPECT_STREQ(kString_Chars(copy), "first");
    // A null slot has nothing to clone and must stay null in the copy.
    EXPECT_EQ(kArray1_AsT(clone, 1, kString), nullptr);

    // Each array disposes its own string. If the clone shared the handle, the second call would
    // release it again.
    kObject_Dispose(clone);
    kObject_Dispose(array);
}
