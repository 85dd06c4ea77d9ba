// Operations shared by the message classes.
#include <RoRer/Messages/RoMsgPattern.h>

#include <algorithm>

namespace
{
// The first allocation of a payload read from a stream: at least this many bytes' worth of records.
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

// A payload read record by record into a container that grows with the records that arrive: a record
// is an item of a kArray1, a row of a kArray2 or of an image. `construct` makes a container of a
// capacity of records (null data for none), `data` gives its first record.
struct Growing
{
    kSerializer serializer;
    k64u count;           // records
    kSize wireSize;       // bytes of a record on the wire
    kSize memorySize;     // bytes of a record in the container
    kSize itemsPerRecord; // what `read` is handed per record
    RoMsgPattern::ReadRecordsFx read;
    const void* context;
    kAlloc allocator;     // of the bytes staged for records larger than a first allocation
};

// Reads the payload of single items (`items.itemsPerRecord` 1) into a kArray1 of bytes that grows as
// they arrive.
kStatus ReadStagedItems(const Growing& items, kArray1* staged);

// The first record of a payload whose records are larger than a first allocation (rows of many items):
// its items are read into bytes that grow as they arrive, and the container of one record is made once
// the whole record has arrived.
template <typename Construct, typename Data>
kStatus ReadFirstRecordStaged(const Growing& g, kObject* store, Construct construct, Data data)
{
    const kSize itemMemory = g.memorySize / g.itemsPerRecord;
    const Growing items = {g.serializer, g.itemsPerRecord, g.wireSize / g.itemsPerRecord, itemMemory, 1,
                           g.read, g.context, g.allocator};
    kArray1 staged = kNULL;

    kStatus status = ReadStagedItems(items, &staged);
    if (kSuccess(status))
        status = construct(store, 1);
    if (kSuccess(status))
        kMemCopy(data(*store), kArray1_Data(staged), g.memorySize);
    kDestroyRef(&staged);
    return status;
}

template <typename Construct, typename Data>
kStatus ReadGrowing(const Growing& g, kObject* store, Construct construct, Data data)
{
    k64u bytes = 0;

    if (__builtin_mul_overflow(g.count, (k64u)g.wireSize, &bytes) || bytes > kSerializer_SectionRemaining(g.serializer))
        return kERROR_FORMAT;

    // An empty payload (no records, or records of no bytes) keeps the dimensions it declares.
    if (bytes == 0)
        return construct(store, (kSize)g.count);

    kSize count = (kSize)g.count;
    kSize capacity = 0;
    kSize done = 0;

    if (g.memorySize > minimumBytes && g.itemsPerRecord > 1)
    {
        kCheck(ReadFirstRecordStaged(g, store, construct, data));
        capacity = done = 1;
    }
    else
    {
        capacity = std::min(count, std::max(BufferedRecords(g.serializer, g.wireSize), MinimumRecords(g.wireSize)));
        kCheck(construct(store, capacity));
    }

    while (done < count)
    {
        if (done == capacity)
        {
            kObject grown = kNULL;

            capacity = std::min(count, std::max(2 * capacity, done + BufferedRecords(g.serializer, g.wireSize)));
            kCheck(construct(&grown, capacity));
            kMemCopy(data(grown), data(*store), done * g.memorySize);
            kObject_Destroy(*store);
            *store = grown;
        }
        kByte* next = (kByte*)data(*store) + done * g.memorySize;
        kCheck(g.read(g.serializer, next, (capacity - done) * g.itemsPerRecord, g.context));
        done = capacity;
    }
    return kOK;
}

kStatus ReadStagedItems(const Growing& items, kArray1* staged)
{
    return ReadGrowing(
        items, staged,
        [&](kObject* bytes, kSize capacity) {
            return kArray1_Construct(bytes, kTypeOf(kByte), capacity * items.memorySize, items.allocator);
        },
        [](kObject bytes) { return kArray1_Data(bytes); });
}

// Reads `count` bytes: the rows of an image.
kStatus ReadBytes(kSerializer serializer, void* items, kSize count, const void*)
{
    return kSerializer_Read8uArray(serializer, (k8u*)items, count);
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

void Clear(kObject msg, const Own& own)
{
    kMemZero((kByte*)msg + own.base, own.size - own.base);
}

kStatus CopyFrom(kObject msg, kObject source, const Own& own, kAlloc alloc)
{
    kStatus status = kOK;

    kMemCopy((kByte*)msg + own.base, (const kByte*)source + own.base, own.size - own.base);

    for (kSize i = 0; i < own.containerCount; ++i)
        *Container(msg, own.containers[i]) = kNULL;

    for (kSize i = 0; i < own.containerCount && kSuccess(status); ++i)
        status = kObject_Clone(Container(msg, own.containers[i]), *Container(source, own.containers[i]), alloc);

    return status;
}

kStatus DestroyContainers(kObject msg, const Own& own)
{
    kStatus status = kOK;

    for (kSize i = 0; i < own.containerCount; ++i)
    {
        kStatus destroyed = kDestroyRef(Container(msg, own.containers[i]));
        if (kSuccess(status))
            status = destroyed;
    }
    return status;
}

kSize Size(kObject msg, const Own& own)
{
    kSize size = own.size;

    for (kSize i = 0; i < own.containerCount; ++i)
    {
        kObject container = *Container(msg, own.containers[i]);
        size += container ? kObject_Size(container) : 0;
    }
    return size;
}

kStatus AllocateArray(kObject msg, kArray1* array, kType itemType, kSize count)
{
    kCheck(kDestroyRef(array));
    kCheck(kArray1_Construct(array, itemType, count, kObject_Alloc(msg)));
    return kArray1_Zero(*array);
}

kStatus AllocateArray2(kObject msg, kArray2* array, kType itemType, kSize rows, kSize columns)
{
    kCheck(kDestroyRef(array));
    kCheck(kArray2_Construct(array, itemType, rows, columns, kObject_Alloc(msg)));
    return kArray2_Zero(*array);
}

kStatus ReadArray(kSerializer serializer, kArray1* array, kType itemType, k64u count, kSize wireSize, kAlloc allocator,
                  ReadRecordsFx read, const void* context)
{
    const Growing g = {serializer, count, wireSize, kType_Size(itemType), 1, read, context, allocator};

    // Records of no bytes cannot be read in step; no records read to an empty array whatever their size.
    if (count > 0 && wireSize == 0)
        return kERROR_FORMAT;

    return ReadGrowing(
        g, array,
        [&](kObject* store, kSize capacity) { return kArray1_Construct(store, itemType, capacity, allocator); },
        [](kObject store) { return kArray1_Data(store); });
}

kStatus ReadArray2(kSerializer serializer, kArray2* array, kType itemType, k64u rows, k64u columns, kSize wireItemSize,
                   kAlloc allocator, ReadRecordsFx read, const void* context)
{
    k64u rowBytes = 0;
    k64u rowMemory = 0;

    if (__builtin_mul_overflow(columns, (k64u)wireItemSize, &rowBytes) ||
        __builtin_mul_overflow(columns, (k64u)kType_Size(itemType), &rowMemory))
        return kERROR_FORMAT;

    const Growing g = {serializer, rows, (kSize)rowBytes, (kSize)rowMemory, (kSize)columns, read, context, allocator};

    return ReadGrowing(
        g, array,
        [&](kObject* store, kSize capacity) {
            return kArray2_Construct(store, itemType, capacity, (kSize)columns, allocator);
        },
        [](kObject store) { return kArray2_Data(store); });
}

kStatus ReadImage(kSerializer serializer, kImage* image, kType pixelType, k64u width, k64u height, kAlloc allocator)
{
    k64u rowBytes = 0;

    if (__builtin_mul_overflow(width, (k64u)kType_Size(pixelType), &rowBytes))
        return kERROR_FORMAT;

    const Growing g = {serializer, height, (kSize)rowBytes, (kSize)rowBytes, (kSize)rowBytes, ReadBytes, kNULL, allocator};

    return ReadGrowing(
        g, image,
        [&](kObject* store, kSize capacity) {
            return kImage_Construct(store, pixelType, (kSize)width, capacity, allocator);
        },
        [](kObject store) { return kImage_Data(store); });
}

kStatus WriteRecords(kSerializer serializer, const void* records, kSize count, kSize size, WriteRecordFx write)
{
    if (IsMachineOrder(serializer))
        return kSerializer_WriteByteArray(serializer, (const kByte*)records, count * size);

    for (kSize i = 0; i < count; ++i)
        kCheck(write(serializer, (const kByte*)records + i * size));

    return kOK;
}

kStatus ReadRecords(kSerializer serializer, void* records, kSize count, kSize size, ReadRecordFx read)
{
    if (IsMachineOrder(serializer))
        return kSerializer_ReadByteArray(serializer, (kByte*)records, count * size);

    for (kSize i = 0; i < count; ++i)
        kCheck(read(serializer, (kByte*)records + i * size));

    return kOK;
}

void ReportMissing(const kChar* file, k32s line)
{
    xBasisLib_CastFailHandler(file, line);
}
} // namespace RoMsgPattern
