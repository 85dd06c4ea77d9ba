// kMap: adding, finding and removing by key, key equality by type, iteration order, object items.
#include <Basis/Data/kMap.h>
#include <Basis/Data/kString.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Owns one kMap for the length of a test, and with it the objects the map holds. The tests add,
// find and remove through the map functions, mostly the typed variants, which compare the size of
// the passed variables with the map's types. Keys walks the items to expose their order. Object
// keys and values are stored by handle, so after a successful add the map disposes of them and the
// test must not.
struct Map
{
    kMap handle = kNULL;

    Map(kType keyType, kType valueType)
    {
        // A non-fatal expectation is used because the fatal ASSERT macros cannot be used in a
        // constructor.
        EXPECT_EQ(kMap_Construct(&handle, keyType, valueType, 0, kNULL), kOK);
    }
    ~Map()
    {
        // Dispose rather than destroy, since it also destroys the keys and values that are
        // objects.
        kObject_Dispose(handle);
    }
    operator kMap() const
    {
        return handle;
    }
};

// Works only for maps with k32s keys, as the typed key access assumes that type; a null item ends
// the walk.
std::vector<k32s> Keys(kMap map)
{
    std::vector<k32s> keys;
    for (kMapItem item = kMap_First(map); item; item = kMap_Next(map, item))
        keys.push_back(*kMap_KeyT(map, item, k32s));
    return keys;
}
} // namespace

TEST(kMap, AddsFindsAndRemovesByKey)
{
    Map map(kTypeOf(k16u), kTypeOf(k64f));
    k16u key = 7, other = 8, removedKey = 0;
    k64f value = 1.5, found = 0;

    EXPECT_EQ(kMap_AddT(map, &key, &value), kOK);
    // A second add with the same key is refused and the first value stays, as the find below
    // confirms with 1.5.
    EXPECT_EQ(kMap_AddT(map, &key, &value), kERROR_ALREADY_EXISTS);
    EXPECT_EQ(kMap_FindT(map, &key, &found), kOK);
    EXPECT_EQ(found, 1.5);
    EXPECT_EQ(kMap_FindT(map, &other, &found), kERROR_NOT_FOUND);

    value = 2.5;
    // Replacing an existing key changes its value without adding an item, so the count is still 1.
    EXPECT_EQ(kMap_Replace(map, &key, &value), kOK);
    EXPECT_EQ(kMap_Count(map), 1u);
    // Remove hands back the stored key and value, whereas Discard only drops the item.
    EXPECT_EQ(kMap_Remove(map, &key, &removedKey, &found), kOK);
    EXPECT_EQ(removedKey, 7);
    EXPECT_EQ(found, 2.5);
    EXPECT_EQ(kMap_Discard(map, &key), kERROR_NOT_FOUND);
    EXPECT_EQ(kMap_Count(map), 0u);
}

TEST(kMap, HasExactlyWhenFindSucceeds)
{
    Map map(kTypeOf(k32s), kTypeOf(k32s));
    for (k32s key : {1, 5, 9})
        ASSERT_EQ(kMap_Add(map, &key, &key), kOK);
    // Key 5 is added and then discarded, so the loop also probes a key that was once present,
    // besides ones that never were.
    k32s gone = 5;
    ASSERT_EQ(kMap_Discard(map, &gone), kOK);

    for (k32s key : {0, 1, 5, 9, -1})
    {
        // Find accepts a null value pointer when only the presence matters.
        EXPECT_EQ(kMap_Has(map, &key), kSuccess(kMap_Find(map, &key, kNULL))) << key;
        EXPECT_EQ(kMap_HasT(map, &key), key == 1 || key == 9) << key;
    }
}

TEST(kMap, TextKeysCompareAsTexts)
{
    Map map(kTypeOf(kText64), kTypeOf(k32s));
    kText64 key, probe;
    k32s value = 3, found = 0;

    // The fillers must come before the copies: the texts then match up to the terminator while the
    // rest of the arrays differs, so a bytewise comparison would miss the key.
    memset(key, 'x', sizeof(key));
    memset(probe, 'y', sizeof(probe));
    strcpy(key, "Tool");
    strcpy(probe, "Tool"); // same text, different bytes after the terminator

    ASSERT_EQ(kMap_AddT(map, &key, &value), kOK);
    EXPECT_EQ(kMap_FindT(map, &probe, &found), kOK);
    EXPECT_EQ(found, 3);
}

TEST(kMap, ObjectKeysCompareByTheirObjectsEquality)
{
    Map map(kTypeOf(kString), kTypeOf(k32s));
    kString key = kNULL, probe = kNULL;
    k32s value = 4, found = 0;
    ASSERT_EQ(kString_Construct(&key, "name", kNULL), kOK);
    // A different object with the same text, so comparing handles would not find the key.
    ASSERT_EQ(kString_Construct(&probe, "name", kNULL), kOK);

    ASSERT_EQ(kMap_AddT(map, &key, &value), kOK);
    EXPECT_EQ(kMap_FindT(map, &probe, &found), kOK);
    EXPECT_EQ(kMap_AddT(map, &probe, &value), kERROR_ALREADY_EXISTS);
    // The refused add left this key with the test, so it has to be destroyed here, unlike the one
    // the map accepted.
    kObject_Destroy(probe);
    // The map holds the key by handle; disposing the map destroys it.
}

TEST(kMap, VisitsItemsInInsertionOrderThroughGrowthAndRemoval)
{
    // A null value type makes a map of keys only, and items are added with null values.
    Map map(kTypeOf(k32s), kNULL);
    std::vector<k32s> expected;

    // Keys run downwards so that insertion order cannot be confused with sorted order, and a
    // thousand adds from capacity 0 force the map to grow.
    for (k32s key = 1000; key > 0; --key)
    {
        ASSERT_EQ(kMap_Add(map, &key, kNULL), kOK);
        if (key % 3)
            expected.push_back(key);
    }
    for (k32s key = 3; key <= 1000; key += 3)
        ASSERT_EQ(kMap_Discard(map, &key), kOK);

    EXPECT_EQ(Keys(map), expected);
    kMapItem first = kMap_First(map);
    EXPECT_EQ(kMap_RemoveItem(map, first), kOK);
    // The first item was 1000, and 999 went with the multiples of three, so 998 is now in front.
    EXPECT_EQ(Keys(map).front(), 998);
    EXPECT_EQ(kMap_Clear(map), kOK);
    EXPECT_EQ(kMap_First(map), nullptr);
}

TEST(kMap, TypedAccessReportsKeyAndValueSizesSeparately)
{
    Map map(kTypeOf(k32s), kTypeOf(k64f));
    k64s key = 1;
    k64f value = 2;

    // Calls the function behind the macro with wrong sizes: 8 for a 4-byte key and 4 for an 8-byte
    // value. Both are reported, yet the item is added.
    EXPECT_EQ(xkMap_AddT(map, &key, &value, sizeof(k64s), sizeof(k32f)), kOK);
    EXPECT_EQ(RoTest::TakeCheckFailures().size(), 2u);

    kMapItem item = kMap_First(map);
    EXPECT_EQ(kMap_ValueT(map, item, k64f), kMap_Value(map, item));
    EXPECT_EQ(kMap_KeyType(map), kTypeOf(k32s));
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());
}

TEST(kMap, CloneClonesObjectValuesAndPurgeDisposesThem)
{
    Map map(kTypeOf(k32s), kTypeOf(kString));
    for (k32s key : {1, 2})
    {
        kString text = kNULL;
        ASSERT_EQ(kString_Construct(&text, key == 1 ? "one" : "two", kNULL), kOK);
        ASSERT_EQ(kMap_AddT(map, &key, &text), kOK);
    }

    kMap clone = kNULL;
    ASSERT_EQ(kObject_Clone(&clone, map, kNULL), kOK);
    k32s two = 2;
    kString original = kNULL, copy = kNULL;
    ASSERT_EQ(kMap_FindT(map, &two, &original), kOK);
    ASSERT_EQ(kMap_FindT(clone, &two, &copy), kOK);
    // The clone must hold its own string; a shared handle would be destroyed twice, once with each
    // map.
    EXPECT_NE(copy, original);
    EXPECT_STREQ(kString_Chars(copy), "two");
    // The size of a map includes the objects it holds.
    EXPECT_GT(kObject_Size(clone), kObject_Size(copy));

    // Purge destroys the clone's strings, so plain destroy is enough for the clone afterwards. The
    // originals remain for the wrapper's destructor.
    EXPECT_EQ(kMap_Purge(clone), kOK); // leaks would show under the sanitizers
    EXPECT_EQ(kMap_Count(clone), 0u);
    kObject_Destroy(clone);
}
