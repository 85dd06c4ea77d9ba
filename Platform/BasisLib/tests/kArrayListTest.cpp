// kArrayList: the header accessors over the platform list, growth, insertion and removal, object items.
#include <Basis/Data/kArrayList.h>
#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Owns one list for the length of a test. The destructor disposes the handle, so object items go
// together with the list, and the conversion operator lets the wrapper stand wherever a kArrayList
// is expected. Pass it by reference: a copy would hold the same handle and dispose it a second
// time.
struct List
{
    kArrayList handle = kNULL;

    explicit List(kType itemType, kSize capacity = 0, kAlloc alloc = kNULL)
    {
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_EQ(kArrayList_Construct(&handle, itemType, capacity, alloc), kOK);
    }
    ~List()
    {
        kObject_Dispose(handle);
    }
    operator kArrayList() const
    {
        return handle;
    }
};

// Copies the items out so that a whole list compares in one expectation. The cast is unchecked, so
// the list must hold k32s items.
std::vector<k32s> Items(kArrayList list)
{
    k32s* data = (k32s*)kArrayList_Data(list);
    return std::vector<k32s>(data, data + kArrayList_Count(list));
}

// Adds through the address of the loop variable, as kArrayList_Add takes a pointer to the item.
// Returns the same wrapper, not a copy.
List& Fill(List& list, std::initializer_list<k32s> values)
{
    for (k32s value : values)
        EXPECT_EQ(kArrayList_Add(list, &value), kOK);
    return list;
}
} // namespace

TEST(kArrayList, AddInsertAndRemoveKeepTheOrder)
{
    List list(kTypeOf(k32s));
    Fill(list, {1, 2, 3});

    k32s nine = 9, removed = 0, four = 4;
    EXPECT_EQ(kArrayList_Insert(list, 1, &nine), kOK);
    EXPECT_EQ(kArrayList_Insert(list, 4, &four), kOK); // at the count: appends
    EXPECT_EQ(Items(list), (std::vector<k32s>{1, 9, 2, 3, 4}));

    EXPECT_EQ(kArrayList_Remove(list, 0, &removed), kOK);
    EXPECT_EQ(removed, 1);
    // Remove copied the 9's predecessor out and left {9, 2, 3, 4}, so index 3 is now the 4.
    // Discard drops it without handing it back.
    EXPECT_EQ(kArrayList_Discard(list, 3), kOK);
    EXPECT_EQ(Items(list), (std::vector<k32s>{9, 2, 3}));
}

TEST(kArrayList, IndexesPastTheEndFailWithoutChange)
{
    List list(kTypeOf(k32s));
    Fill(list, {5, 6});
    // A marker value: the failing Remove and Item calls must leave the caller's buffer as it was.
    k32s item = 77;

    EXPECT_EQ(kArrayList_Remove(list, 2, &item), kERROR_PARAMETER);
    EXPECT_EQ(kArrayList_Discard(list, 100), kERROR_PARAMETER);
    // The count is 2, so index 2 would still append; 3 is the first index an insertion refuses.
    EXPECT_EQ(kArrayList_Insert(list, 3, &item), kERROR_PARAMETER);
    EXPECT_EQ(kArrayList_Item(list, 2, &item), kERROR_PARAMETER);
    EXPECT_EQ(kArrayList_SetItem(list, 2, &item), kERROR_PARAMETER);
    EXPECT_EQ(item, 77);
    EXPECT_EQ(Items(list), (std::vector<k32s>{5, 6}));
}

TEST(kArrayList, AddCountReservesBeforeCounting)
{
    List list(kTypeOf(k32s), 4);
    Fill(list, {1, 2});
    ASSERT_EQ(kArrayList_Capacity(list), 4u);

    // 2 + 5 = 7 items exceed the capacity of 4. The capacity is expected to become exactly 7, not
    // a doubled 8.
    EXPECT_EQ(kArrayList_AddCount(list, 5), kOK);
    EXPECT_EQ(kArrayList_Count(list), 7u);
    EXPECT_EQ(kArrayList_Capacity(list), 7u);
    // Item 1 was written before the growth, so it shows that the old items were carried over.
    EXPECT_EQ(Items(list)[1], 2);
}

TEST(kArrayList, FailedReserveLeavesTheList)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    {
        List list(kTypeOf(k32s), 2, alloc);
        // Two items fill the capacity of 2, so any further item needs memory from the allocator.
        Fill(list, {1, 2});
        // From here no further request succeeds, and both ways of growing must fail before they
        // touch the count or the items.
        kTestAlloc_FailGetAfter(alloc, 0, kERROR_MEMORY);

        k32s three = 3;
        EXPECT_EQ(kArrayList_AddCount(list, 1), kERROR_MEMORY);
        EXPECT_EQ(kArrayList_Add(list, &three), kERROR_MEMORY);
        EXPECT_EQ(Items(list), (std::vector<k32s>{1, 2}));
    }
    // The inner scope has ended and the list is disposed, so its memory must be back before the
    // allocator itself is destroyed.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    kObject_Destroy(alloc);
}

TEST(kArrayList, FailedConstructionKeepsNoMemory)
{
    kAlloc alloc = kNULL;
    kArrayList list = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);

    kTestAlloc_FailGetAfter(alloc, 1, kERROR_MEMORY); // the object, then not its items
    EXPECT_EQ(kArrayList_Construct(&list, kTypeOf(k32s), 10, alloc), kERROR_MEMORY);
    // The object was obtained before its items failed, so construction has to give it back and
    // leave the caller's handle null.
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(kArrayList_Construct(&list, kNULL, 10, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    kObject_Destroy(alloc);
}

TEST(kArrayList, AtReportsAnIndexPastTheCountAndComputesTheAddressAnyway)
{
    List list(kTypeOf(k32s), 4);
    // One item in a capacity of 4: index 2 is past the count but still inside the buffer.
    Fill(list, {1});

    EXPECT_EQ(kArrayList_At(list, 2), kArrayList_DataAt(list, 2));
    // Taking the failures also empties the record, so each such line covers just the calls since
    // the previous one.
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);

    // With a single item the last is also the first, and the end lies at index 1.
    EXPECT_EQ(kArrayList_Last(list), kArrayList_Data(list));
    EXPECT_EQ(kArrayList_End(list), kArrayList_DataAt(list, 1));
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    kArrayList_Clear(list);
    EXPECT_EQ(kArrayList_RBegin(list), kArrayList_DataAt(list, -1)); // one item before, unchecked
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());
}

TEST(kArrayList, TypedAccessReportsAWrongItemSizeOncePerCall)
{
    List list(kTypeOf(k32s), 4);
    Fill(list, {1, 2});

    // The items have 4 bytes and the caller claims 8. The mismatch is reported once, and the
    // address still follows the list's own item size.
    EXPECT_EQ(xkArrayList_AtT(list, 1, 8), kArrayList_At(list, 1));
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);

    EXPECT_EQ(*kArrayList_AtT(list, 1, k32s), 2);
    EXPECT_EQ(kArrayList_AsT(list, 0, k32s), 1);
    EXPECT_EQ(kArrayList_DataT(list, k32s)[1], 2);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    k64s wide = 5;
    EXPECT_EQ(kArrayList_AddT(list, &wide), kOK); // reported, then added as the list's item size
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u);
    EXPECT_EQ(kArrayList_Count(list), 3u);
}

TEST(kArrayList, AddsAnItemOfItsOwnWhileGrowing)
{
    // A capacity of 1 makes the first self-add reallocate while its source pointer still points
    // into the old buffer. The item must be read before that buffer is given up.
    List list(kTypeOf(k32s), 1);
    Fill(list, {42});

    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(kArrayList_Add(list, kArrayList_At(list, 0)), kOK);
    // The source lies in the buffer that the insertion shifts or replaces. The total is 1 + 20 + 1
    // = 22 items.
    ASSERT_EQ(kArrayList_Insert(list, 0, kArrayList_Last(list)), kOK);

    EXPECT_EQ(Items(list), std::vector<k32s>(22, 42));
}

TEST(kArrayList, ResizeZeroesNewItemsAndAllocateRetypes)
{
    List list(kTypeOf(k32s));
    Fill(list, {7, 8, 9});

    EXPECT_EQ(kArrayList_Resize(list, 1), kOK);
    // Shrinking dropped 8 and 9, but their bytes may still lie in the buffer. Growing again has to
    // show zeros instead.
    EXPECT_EQ(kArrayList_Resize(list, 3), kOK);
    EXPECT_EQ(Items(list), (std::vector<k32s>{7, 0, 0}));

    // Allocate starts the list afresh: the old items go and the item type changes from k32s to
    // kText64.
    EXPECT_EQ(kArrayList_Allocate(list, kTypeOf(kText64), 2), kOK);
    EXPECT_EQ(kArrayList_Count(list), 0u);
    EXPECT_EQ(kArrayList_ItemType(list), kTypeOf(kText64));
    EXPECT_EQ(kArrayList_ItemSize(list), sizeof(kText64));
    EXPECT_EQ(kArrayList_Allocate(list, kNULL, 2), kERROR_PARAMETER);
}

TEST(kArrayList, HoldsObjectsByHandleAndDisposesClonesAndMeasuresThem)
{
    List outer(kTypeOf(kArrayList));
    // A class as item type means that handles are stored, so an item has the size of a pointer and
    // not of the object.
    EXPECT_EQ(kArrayList_ItemSize(outer), sizeof(kPointer));

    for (k32s value : {10, 20})
    {
        kArrayList inner = kNULL;
        ASSERT_EQ(kArrayList_Construct(&inner, kTypeOf(k32s), 0, kNULL), kOK);
        ASSERT_EQ(kArrayList_Add(inner, &value), kOK);
        // The outer list takes over the inner handle, which is why the loop does not destroy it.
        // The wrapper's dispose releases both inner lists.
        ASSERT_EQ(kArrayList_AddT(outer, &inner), kOK);
    }
    // The size must include the items: the outer list and two inner ones are three list objects,
    // more than two.
    EXPECT_GT(kObject_Size(outer), 2 * sizeof(kArrayListClass));

    kArrayList clone = kNULL;
    ASSERT_EQ(kObject_Clone(&clone, outer, kNULL), kOK);
    kArrayList original = kArrayList_AsT(outer, 1, kArrayList);
    kArrayList copy = kArrayList_AsT(clone, 1, kArrayList);
    // A clone holding the same handles would be disposed twice, so the inner lists must be new
    // objects with equal contents.
    EXPECT_NE(copy, original);
    EXPECT_EQ(Items(copy), (std::vector<k32s>{20}));

    EXPECT_EQ(kArrayList_Purge(clone), kOK); // disposes the cloned lists (leaks would show under asan)
    EXPECT_EQ(kArrayList_Count(clone), 0u);
    kObject_Dispose(clone);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());
}
