/*
 * kMap: a chained hash map. Each item record starts with its bucket chain link and its links in
 * insertion order (a circular list whose first item is kept in collectionItem), then the key and the
 * value at the offsets of the map's key and value fields.
 */
#include "Containers.h"

#include <Basis/Data/kMap.h>

#include <vector>

using namespace BasisLib;

// Keeps key and value pairs in separately allocated records that sit in two structures at once: a
// bucket chain for lookup and a circular list for iteration. Lookups go through FindLinks,
// additions through Insert and single removals through Unlink, so chain, list and count change
// together. The public functions add the rules on duplicates, copying out and disposal. Records
// never move once allocated, not even when the table grows, so an item handle stays good until its
// item is removed. Handles to key and value objects are stored as plain bytes, and only the paths
// that ask for it dispose the objects.
kType xxkMap_type = kNULL;

namespace
{
struct ItemLinks
{
    ItemLinks* bucketNext;
    ItemLinks* previous; // insertion order, circular
    ItemLinks* next;
};

constexpr kSize linkSize = sizeof(ItemLinks);

// Rounds up to a multiple of 8, so 28 becomes 32 and 32 stays 32.
kSize AlignUp(kSize value)
{
    return (value + 7) & ~(kSize)7;
}

kMapClass* MapOf(kMap map)
{
    return kCast(kMap, map);
}

// Object keys compare through the object's own equality and other keys through their type's value
// table. A null object key equals only another null, which keeps null out of the call to
// kObject_Equals.
kBool KeyEquals(kType type, const void* a, const void* b)
{
    if (IsReferenceType(type))
    {
        kObject left = *(const kObject*)a, right = *(const kObject*)b;

        if (!left || !right)
            return (left == right) ? kTRUE : kFALSE;
        return kObject_Equals(left, right);
    }
    return ((kValueVTable*)kType_VTable(type))->VEquals(type, a, b);
}

// Must agree with KeyEquals: keys that compare equal need equal hashes, or FindLinks searches the
// wrong chain. A null object key hashes to 0.
kSize KeyHash(kType type, const void* key)
{
    if (IsReferenceType(type))
    {
        kObject object = *(const kObject*)key;
        return object ? kObject_HashCode(object) : 0;
    }
    return ((kValueVTable*)kType_VTable(type))->VHashCode(type, key);
}

void* KeyOf(const kMapClass* obj, ItemLinks* item)
{
    return (kByte*)item + obj->keyField.offset;
}

void* ValueOf(const kMapClass* obj, ItemLinks* item)
{
    return (kByte*)item + obj->valueField.offset;
}

kSize BucketOf(const kMapClass* obj, const void* key)
{
    // The multiplication carries differences in the low bits of the hash upward, and the index is
    // then taken from bit 32 up. The mask works as a modulo only because bucketCount is a power of
    // two; with 16 buckets it keeps four bits.
    kSize hash = obj->hashFx(obj->keyField.type, key) * 0x9E3779B97F4A7C15ull;

    return (hash >> 32) & (obj->bucketCount - 1);
}

ItemLinks* FindLinks(const kMapClass* obj, const void* key)
{
    // A map without a table has no buckets to index, and the mask in BucketOf would wrap around
    // for a count of 0.
    if (obj->bucketCount == 0)
        return kNULL;

    for (ItemLinks* item = (ItemLinks*)obj->buckets[BucketOf(obj, key)]; item; item = item->bucketNext)
    {
        if (obj->equalsFx(obj->keyField.type, KeyOf(obj, item), key))
            return item;
    }
    return kNULL;
}

// Drops only the table, not the items. Capacity falls to 0 with it, so the next Insert builds a
// new table before it touches a bucket.
void FreeBuckets(kMapClass* obj)
{
    if (obj->buckets)
        kObject_FreeMem(obj, obj->buckets);

    obj->buckets = kNULL;
    obj->bucketCount = obj->capacity = 0;
}

// Swaps in a table of bucketCount buckets, which must be a power of two, and chains the existing
// records into it. The insertion order links are left alone.
kStatus Rehash(kMapClass* obj, kSize bucketCount)
{
    kMapItem* buckets = kNULL;

    // The new table is allocated before the old one is released, so a failure here leaves the map
    // as it was.
    kCheck(kObject_GetMemZero(obj, bucketCount * sizeof(kMapItem), &buckets));

    FreeBuckets(obj);
    obj->buckets = buckets;
    obj->bucketCount = bucketCount;
    // Limits the load to three quarters: 16 buckets take 12 items, and the 13th insertion doubles
    // the table to 32 buckets with room for 24.
    obj->capacity = bucketCount / 4 * 3;

    ItemLinks* first = (ItemLinks*)obj->collectionItem;
    ItemLinks* item = first;
    // The list is circular and has no null end, so the count ends the loop. BucketOf already uses
    // the new bucketCount set above.
    for (kSize i = 0; i < obj->count; ++i, item = item->next)
    {
        kSize bucket = BucketOf(obj, KeyOf(obj, item));
        item->bucketNext = (ItemLinks*)buckets[bucket];
        buckets[bucket] = item;
    }
    return kOK;
}

// Adds a record without looking for an equal key, so the caller must have ruled out a duplicate.
// The key and value bytes are copied; without a value, the value bytes stay zero.
kStatus Insert(kMapClass* obj, const void* key, const void* value, ItemLinks** created)
{
    ItemLinks* item = kNULL;

    // Growth comes before the bucket is computed, because the index depends on bucketCount. It
    // also covers the first insertion, when capacity is 0.
    if (obj->count >= obj->capacity)
        kCheck(Rehash(obj, obj->bucketCount ? obj->bucketCount * 2 : 16));

    kCheck(kObject_GetMemZero(obj, obj->itemSize, &item));
    kMemCopy(KeyOf(obj, item), key, obj->keyField.fieldSize);
    if (value)
        kMemCopy(ValueOf(obj, item), value, obj->valueField.fieldSize);

    kSize bucket = BucketOf(obj, key);
    item->bucketNext = (ItemLinks*)obj->buckets[bucket];
    obj->buckets[bucket] = item;

    // The first item's previous link is the last item, so appending needs no walk. With A and B in
    // the list, C goes between B and A, and collectionItem stays at A.
    ItemLinks* first = (ItemLinks*)obj->collectionItem;
    if (first)
    {
        item->previous = first->previous;
        item->next = first;
        first->previous->next = item;
        first->previous = item;
    }
    else
    {
        item->previous = item->next = item;
        obj->collectionItem = item;
    }
    obj->count++;
    *created = item;
    return kOK;
}

// Takes the record out of both structures and frees it, without disposing the objects it refers
// to.
void Unlink(kMapClass* obj, ItemLinks* item)
{
    ItemLinks** link = (ItemLinks**)&obj->buckets[BucketOf(obj, KeyOf(obj, item))];

    // The walk compares addresses and has no end check. The item must therefore belong to this
    // map, and its key must still hash as it did when it was chained.
    while (*link != item)
        link = &(*link)->bucketNext;
    *link = item->bucketNext;

    // An item that is its own successor is the only one left, so the list becomes empty.
    if (item->next == item)
        obj->collectionItem = kNULL;
    else
    {
        item->previous->next = item->next;
        item->next->previous = item->previous;
        if (obj->collectionItem == item)
            obj->collectionItem = item->next;
    }
    obj->count--;
    kObject_FreeMem(obj, item);
}

// Frees every item (disposing the objects of keys and values first when asked) and empties the buckets.
kStatus RemoveAll(kMapClass* obj, bool dispose)
{
    ItemLinks* item = (ItemLinks*)obj->collectionItem;

    for (kSize i = 0; i < obj->count; ++i)
    {
        // The successor is read first, because the record is gone after the free below.
        ItemLinks* next = item->next;

        if (dispose)
        {
            DisposeItems(obj->keyField.type, KeyOf(obj, item), 1);
            if (obj->valueField.type)
                DisposeItems(obj->valueField.type, ValueOf(obj, item), 1);
        }
        kObject_FreeMem(obj, item);
        item = next;
    }
    // The table and its capacity are kept for refilling, but its buckets still point to freed
    // records and must be zeroed.
    if (obj->buckets)
        kMemSet(obj->buckets, 0, obj->bucketCount * sizeof(kMapItem));

    obj->collectionItem = kNULL;
    obj->count = 0;
    return kOK;
}

// Lays out the record for the two types; a null valueType makes a map of keys only. With 8-byte
// pointers the links take 24 bytes, so a 4-byte key sits at 24, an 8-byte value at AlignUp(28) =
// 32, and the record takes 40 bytes.
kStatus SetFields(kMapClass* obj, kType keyType, kType valueType)
{
    if (!IsItemType(keyType) || (valueType && !IsItemType(valueType)))
        return kERROR_PARAMETER;

    kSize keySize = kType_Size(keyType);
    kSize valueSize = valueType ? kType_Size(valueType) : 0;

    obj->keyField = {keyType, linkSize, 1, keySize, keySize};
    obj->valueField = {valueType, AlignUp(linkSize + keySize), 1, valueSize, valueSize};
    obj->itemSize = AlignUp(obj->valueField.offset + valueSize);
    obj->equalsFx = KeyEquals;
    obj->hashFx = KeyHash;
    return kOK;
}

// Objects held as keys or values are not disposed here. The records and the table go first, since
// freeing them still needs the map object.
kStatus MapVRelease(kMap map)
{
    kMapClass* obj = MapOf(map);

    RemoveAll(obj, false);
    FreeBuckets(obj);
    return kObject_VRelease(map);
}

// Disposes the objects but leaves the records in place, so the map then holds handles to disposed
// objects and must not look them up.
kStatus MapVDisposeItems(kMap map)
{
    kMapClass* obj = MapOf(map);
    ItemLinks* item = (ItemLinks*)obj->collectionItem;

    for (kSize i = 0; i < obj->count; ++i, item = item->next)
    {
        DisposeItems(obj->keyField.type, KeyOf(obj, item), 1);
        if (obj->valueField.type)
            DisposeItems(obj->valueField.type, ValueOf(obj, item), 1);
    }
    return kOK;
}

// Clones one pair into the map: the object keys and values are cloned before the item is added, so
// the item is hashed by the key it holds.
kStatus ClonePair(kMapClass* obj, kMapClass* src, ItemLinks* item, kAlloc allocator)
{
    std::vector<kByte> key(obj->keyField.fieldSize), value(obj->valueField.fieldSize);
    kType keyType = obj->keyField.type, valueType = obj->valueField.type;
    ItemLinks* copy = kNULL;

    kCheck(CloneItems(keyType, key.data(), KeyOf(src, item), 1, allocator));

    kStatus status = valueType ? CloneItems(valueType, value.data(), ValueOf(src, item), 1, allocator) : kOK;
    if (kSuccess(status))
    {
        // Once the insertion succeeds, the map's record holds the cloned handles. Until then they
        // belong to this function, which disposes them on failure.
        status = Insert(obj, key.data(), value.data(), &copy);
        if (!kSuccess(status) && valueType)
            DisposeItems(valueType, value.data(), 1);
    }
    if (!kSuccess(status))
        DisposeItems(keyType, key.data(), 1);
    return status;
}

// Walks the source in insertion order, so the clone iterates in the same order. SetFields does not
// touch count, buckets or collectionItem, so these must already be zero.
kStatus MapVInitClone(kMap map, kMap source, kAlloc allocator)
{
    kMapClass* obj = (kMapClass*)map;
    kMapClass* src = MapOf(source);
    ItemLinks* item = (ItemLinks*)src->collectionItem;

    kCheck(SetFields(obj, src->keyField.type, src->valueField.type));

    for (kSize i = 0; i < src->count; ++i, item = item->next)
    {
        kStatus status = ClonePair(obj, src, item, allocator);

        if (!kSuccess(status))
        {
            // The pairs cloned so far belong to the clone alone, so their objects are disposed
            // along with the records.
            RemoveAll(obj, true);
            FreeBuckets(obj);
            return status;
        }
    }
    return kOK;
}

// Adds up the map object, the table, the records and what the key and value objects report for
// themselves.
kSize MapVSize(kMap map)
{
    kMapClass* obj = MapOf(map);
    kSize size = sizeof(kMapClass) + obj->bucketCount * sizeof(kMapItem) + obj->count * obj->itemSize;
    ItemLinks* item = (ItemLinks*)obj->collectionItem;

    for (kSize i = 0; i < obj->count; ++i, item = item->next)
    {
        size += ObjectItemsSize(obj->keyField.type, KeyOf(obj, item), 1);
        if (obj->valueField.type)
            size += ObjectItemsSize(obj->valueField.type, ValueOf(obj, item), 1);
    }
    return size;
}
} // namespace

namespace BasisLib
{
kStatus RegisterMapType(kAssembly assembly)
{
    kCheck(xkAssembly_AddClass(assembly, &xxkMap_type, "kMap", kNULL, "kObject", sizeof(kMapClass)));
    kCheck(xkType_AddVMethod(xxkMap_type, 0, (kFunction)MapVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxkMap_type, 1, (kFunction)MapVDisposeItems, "VDisposeItems"));
    kCheck(xkType_AddVMethod(xxkMap_type, 2, (kFunction)MapVInitClone, "VInitClone"));
    kCheck(xkType_AddVMethod(xxkMap_type, 7, (kFunction)MapVSize, "VSize"));
    return kOK;
}
} // namespace BasisLib

kStatus kMap_Construct(kMap* map, kType keyType, kType valueType, kSize initialCapacity, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);
    kMapClass* obj = kNULL;

    kCheck(kAlloc_GetObject(alloc, xxkMap_type, &obj));
    kMemSet(obj, 0, sizeof(kMapClass));
    kObject_Init(obj, xxkMap_type, alloc);

    kStatus status = SetFields(obj, keyType, valueType);
    if (kSuccess(status) && initialCapacity > 0)
    {
        kSize buckets = 16;
        // Finds the smallest table that holds initialCapacity items without growing: for 100 it
        // passes 128 buckets (room for 96) and stops at 256 (room for 192). The upper bound keeps
        // the doubling from overflowing.
        while (buckets / 4 * 3 < initialCapacity && buckets < ((kSize)1 << 40))
            buckets *= 2;
        status = Rehash(obj, buckets);
    }
    if (!kSuccess(status))
    {
        // Neither failure leaves a table behind, so freeing the object is enough, and the caller's
        // handle is not written.
        kAlloc_Free(alloc, obj);
        return status;
    }
    *map = obj;
    return kOK;
}

kStatus kMap_AddItem(kMap map, const void* key, const void* value, kMapItem* item)
{
    kMapClass* obj = MapOf(map);
    ItemLinks* created = kNULL;

    if (FindLinks(obj, key))
        return kERROR_ALREADY_EXISTS;

    kCheck(Insert(obj, key, value, &created));

    if (item)
        *item = created;
    return kOK;
}

// For a key already present, the stored key stays and only the value bytes are overwritten; an
// object value replaced this way is not disposed. A null value leaves the present value alone, but
// adds a zeroed one for a new key.
kStatus kMap_Replace(kMap map, const void* key, const void* value)
{
    kMapClass* obj = MapOf(map);
    ItemLinks* found = FindLinks(obj, key);

    if (!found)
        return kMap_AddItem(map, key, value, kNULL);

    if (value)
        kMemMove(ValueOf(obj, found), value, obj->valueField.fieldSize);
    return kOK;
}

kStatus kMap_Find(kMap map, const void* key, void* value)
{
    kMapClass* obj = MapOf(map);
    ItemLinks* found = FindLinks(obj, key);

    if (!found)
        return kERROR_NOT_FOUND;

    // A null value pointer turns the call into a test for the key's presence.
    if (value)
        kMemMove(value, ValueOf(obj, found), obj->valueField.fieldSize);
    return kOK;
}

kStatus kMap_FindItem(kMap map, const void* key, kMapItem* item)
{
    ItemLinks* found = FindLinks(MapOf(map), key);

    *item = found;
    return found ? kOK : kERROR_NOT_FOUND;
}

// Copies the pair out before Unlink frees the record. Objects are not disposed, so without keyOut
// or valueOut the caller needs its own handle to them.
kStatus kMap_Remove(kMap map, const void* key, void* keyOut, void* valueOut)
{
    kMapClass* obj = MapOf(map);
    ItemLinks* found = FindLinks(obj, key);

    if (!found)
        return kERROR_NOT_FOUND;

    if (keyOut)
        kMemMove(keyOut, KeyOf(obj, found), obj->keyField.fieldSize);
    if (valueOut)
        kMemMove(valueOut, ValueOf(obj, found), obj->valueField.fieldSize);

    Unlink(obj, found);
    return kOK;
}

kStatus kMap_RemoveItem(kMap map, kMapItem item)
{
    kMapClass* obj = MapOf(map);

    // Looking the key up again and comparing addresses rejects a record of another map, even one
    // with an equal key. The item is read to do so, and must not have been freed.
    if (!item || FindLinks(obj, KeyOf(obj, (ItemLinks*)item)) != item)
        return kERROR_PARAMETER;

    Unlink(obj, (ItemLinks*)item);
    return kOK;
}

kStatus kMap_Clear(kMap map)
{
    return RemoveAll(MapOf(map), false);
}

kStatus kMap_Purge(kMap map)
{
    return RemoveAll(MapOf(map), true);
}

kMapItem kMap_First(kMap map)
{
    return MapOf(map)->collectionItem;
}

// Coming round to the first item marks the end. A loop that removes items must fetch the next one
// before it removes the current one.
kMapItem kMap_Next(kMap map, kMapItem item)
{
    kMapClass* obj = MapOf(map);
    ItemLinks* next = ((ItemLinks*)item)->next;

    return (next == obj->collectionItem) ? kNULL : next;
}
