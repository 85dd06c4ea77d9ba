// Operations shared by the message classes.
#include <RoRer/Messages/RoMsgPattern.h>

#include <algorithm>

namespace
{
// The first allocation of an array read from a stream: at least this many bytes' worth of records.
constexpr kSize minimumBytes = 64 * 1024;

kSize MinimumRecords(kSize wireSize)
{
    return std::max<kSize>(1, minimumBytes / wireSize);
}

// Whole records that the stream holds in its buffer for the innermost section, ready to read.
kSize BufferedRecords(kSerializer serializer, kSize wireSize)
{
    kStreamClass* stream = kCast(kStream, kCast(kSerializer, serializer)->readStream);
    return (stream->readEnd - stream->readBegin) / wireSize;
}

// Replaces the array by one of capacity items holding its first `kept` items.
kStatus Grow(kArray1* array, kSize capacity, kSize kept, kAlloc allocator)
{
    kArray1 grown = kNULL;

    kCheck(kArray1_Construct(&grown, kArray1_ItemType(*array), capacity, allocator));
    kMemCopy(kArray1_Data(grown), kArray1_Data(*array), kept * kArray1_ItemSize(*array));
    kObject_Destroy(*array);
    *array = grown;
    return kOK;
}
} // namespace

namespace RoMsgPattern
{
kStatus Construct(kObject* msg, kType type, InitFx init, kAlloc allocator)
{
    kAlloc alloc = kAlloc_Fallback(allocator);

    kCheck(kAlloc_GetObject(alloc, type, msg));

    kStatus status = init(*msg, type, alloc);
    if (!kSuccess(status))
    {
        kAlloc_FreeRef(alloc, msg);
        *msg = kNULL;
    }
    return status;
}

kStatus AllocateArray(kObject msg, kArray1* array, kType itemType, kSize count)
{
    kCheck(kDestroyRef(array));
    return kArray1_Construct(array, itemType, count, kObject_Alloc(msg));
}

kStatus ReadArray(kSerializer serializer, kArray1* array, kType itemType, k64u count, kSize wireSize,
                  kAlloc allocator, ReadRecordsFx read, const void* context)
{
    k64u bytes = 0;

    // No records: an empty array, whatever their size says.
    if (count == 0)
        return kArray1_Construct(array, itemType, 0, allocator);

    if (wireSize == 0 || __builtin_mul_overflow(count, (k64u)wireSize, &bytes) ||
        bytes > kSerializer_SectionRemaining(serializer))
        return kERROR_FORMAT;

    kSize capacity = std::min((kSize)count, std::max(BufferedRecords(serializer, wireSize), MinimumRecords(wireSize)));
    kSize done = 0;

    kCheck(kArray1_Construct(array, itemType, capacity, allocator));

    while (done < count)
    {
        if (done == capacity)
        {
            capacity = std::min((kSize)count, std::max(2 * capacity, done + BufferedRecords(serializer, wireSize)));
            kCheck(Grow(array, capacity, done, allocator));
        }
        kCheck(read(serializer, kArray1_DataAt(*array, (kSSize)done), capacity - done, context));
        done = capacity;
    }
    return kOK;
}
} // namespace RoMsgPattern
