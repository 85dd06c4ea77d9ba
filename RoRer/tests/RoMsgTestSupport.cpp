/*
 * Gives the message tests streams, an allocator and read and write helpers that share one setup.
 * Two classes are registered with the platform's type system at run time: a stream that fetches
 * its bytes in chunks, and an allocator that refuses large blocks. EnsureSupportTypes has to run
 * before either type handle is used, so both constructors call it first. ReadWithLimit joins the
 * allocator to a Stream, while the body and Dat6 helpers run one reader or writer over memory.
 * Setup failures are reported as test expectations; the status under test goes back to the caller.
 */
#include "RoMsgTestSupport.h"

#include <Basis/Io/kDat6Serializer.h>

#include <algorithm>

namespace
{
// The base has to stay the first member, because the platform's calls cast between the handle and
// this struct. `bytes` is borrowed and must outlive the stream; `buffer` is owned and freed on
// release.
struct TrickleStreamClass
{
    kStreamClass base;
    const RoMsgTestAssembly::Bytes* bytes;
    kSize position; // bytes taken from `bytes` into the buffer so far
    kSize chunk;
    kByte* buffer;
};

struct LargestBlockAllocClass
{
    kAllocClass base;
    kSize limit;
    kSize largest;
};

// Both handles are null until RegisterSupportTypes has filled them.
kType trickleStreamType = kNULL;
kType largestBlockAllocType = kNULL;

// Hands out buffered bytes, refilling the buffer with the next chunk whenever it is empty.
kStatus TrickleVReadSomeImpl(kStream stream, void* buffer, kSize minCount, kSize maxCount, kSize* bytesRead)
{
    TrickleStreamClass* obj = (TrickleStreamClass*)stream;
    kStreamClass& base = obj->base;
    kSize count = 0;

    // Stops once minCount is reached, so a call may return fewer than maxCount bytes; a minCount
    // of 0 returns at once with none.
    while (count < minCount)
    {
        if (base.readBegin == base.readEnd)
        {
            // Ten bytes in chunks of 4 are fetched as 4, 4 and 2; the next refill finds 0 left.
            kSize n = std::min(obj->chunk, obj->bytes->size() - obj->position);

            if (n == 0)
                return kERROR_INCOMPLETE;

            kMemCopy(obj->buffer, obj->bytes->data() + obj->position, n);
            obj->position += n;
            base.readBegin = 0;
            base.readEnd = n;
            // Counted when the bytes enter the buffer, not when they are handed out.
            base.bytesRead += n;
        }
        // May go beyond minCount but not past maxCount: with 8 bytes buffered, a minimum of 3 and
        // a maximum of 5, it copies 5 and leaves 3.
        kSize n = std::min(base.readEnd - base.readBegin, maxCount - count);
        kMemCopy((kByte*)buffer + count, obj->buffer + base.readBegin, n);
        base.readBegin += n;
        count += n;
    }
    if (bytesRead)
        *bytesRead = count;
    return kOK;
}

kStatus TrickleVRelease(kStream stream)
{
    kMemFree(((TrickleStreamClass*)stream)->buffer);
    return kObject_VRelease(stream);
}

kStatus LargestBlockVGet(kAlloc alloc, kSize size, void* mem, kMemoryAlignment)
{
    LargestBlockAllocClass* obj = (LargestBlockAllocClass*)alloc;

    // Recorded before the limit is checked, so a refused request counts too. A block of exactly
    // the limit is granted.
    obj->largest = std::max(obj->largest, size);
    return (size > obj->limit) ? kERROR_MEMORY : kAlloc_Get(kAlloc_App(), size, mem);
}

kStatus LargestBlockVFree(kAlloc, void* mem)
{
    return kAlloc_Free(kAlloc_App(), mem);
}

kStatus RegisterSupportTypes(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &trickleStreamType, "RoTestTrickleStream", kNULL, "kStream",
                               sizeof(TrickleStreamClass)));
    // The numbers are the slots of the base class's methods being replaced, so they must agree
    // with the layout of kStream and kAlloc.
    kCheck(xkType_AddVMethod(trickleStreamType, 0, (kFunction)TrickleVRelease, "VRelease"));
    kCheck(xkType_AddVMethod(trickleStreamType, 9, (kFunction)TrickleVReadSomeImpl, "VReadSomeImpl"));
    kCheck(xkAssembly_AddClass(assembly, &largestBlockAllocType, "RoTestLargestBlockAlloc", kNULL, "kAlloc",
                               sizeof(LargestBlockAllocClass)));
    kCheck(xkType_AddVMethod(largestBlockAllocType, 9, (kFunction)LargestBlockVGet, "VGet"));
    return xkType_AddVMethod(largestBlockAllocType, 10, (kFunction)LargestBlockVFree, "VFree");
}

// The classes above, registered once for the life of the process.
void EnsureSupportTypes()
{
    static kAssembly assembly = kNULL;

    if (assembly)
        return;

    // The ASSERT macros return from the function on failure, which is why it returns void and
    // gives its callers no status.
    ASSERT_EQ(xkAssembly_ConstructInternal(&assembly, kNULL, "RoRerTestSupport", 0, 0), kOK);
    ASSERT_EQ(xkAssembly_AddType(assembly, RegisterSupportTypes, "RoTestTrickleStream"), kOK);
    ASSERT_EQ(xkAssembly_Finalize(assembly), kOK);
}
} // namespace

namespace RoMsgTestAssembly
{
kStatus TrickleStream_Construct(kStream* stream, const Bytes* bytes, kSize chunk)
{
    TrickleStreamClass* obj = kNULL;

    EnsureSupportTypes();
    kCheck(kAlloc_GetObject(kAlloc_App(), trickleStreamType, &obj));
    // Clearing comes before kObject_Init, which writes the object's header. The zero positions
    // make the buffer look empty, so the first read refills it.
    kMemSet(obj, 0, sizeof(TrickleStreamClass));
    kObject_Init(obj, trickleStreamType, kAlloc_App());
    obj->bytes = bytes;
    obj->chunk = chunk;

    kStatus status = kMemAlloc(chunk, &obj->buffer);
    if (!kSuccess(status))
    {
        kAlloc_Free(kAlloc_App(), obj);
        return status;
    }
    obj->base.readBuffer = obj->buffer;
    obj->base.readCapacity = chunk;
    *stream = obj;
    return kOK;
}

kStatus LargestBlockAlloc_Construct(kAlloc* alloc, kSize limit)
{
    LargestBlockAllocClass* obj = kNULL;

    EnsureSupportTypes();
    kCheck(kAlloc_GetObject(kAlloc_App(), largestBlockAllocType, &obj));
    kMemSet(obj, 0, sizeof(LargestBlockAllocClass));
    kObject_Init(obj, largestBlockAllocType, kAlloc_App());
    obj->limit = limit;
    *alloc = obj;
    return kOK;
}

kSize LargestBlockAlloc_Largest(kAlloc alloc)
{
    return ((LargestBlockAllocClass*)alloc)->largest;
}

LimitedRead ReadWithLimit(const Bytes& bytes, kSize limit)
{
    kAlloc alloc = kNULL;
    RoDataSet set = kNULL;
    LimitedRead result = {LargestBlockAlloc_Construct(&alloc, limit), 0};

    if (!kSuccess(result.status))
        return result;
    {
        // The Stream is built on the application's allocator; just the read gets the limited one,
        // so the stream's own construction is not recorded.
        Stream in(bytes);
        result.status = in.Read(&set, alloc);
        // The set's memory came from `alloc`, so it has to go before the allocator does.
        kObject_Dispose(set);
    }
    result.largest = LargestBlockAlloc_Largest(alloc);
    kObject_Destroy(alloc);
    return result;
}

void Fixture::SetUp()
{
    ASSERT_EQ(Construct(&assembly), kOK);
}

void Fixture::TearDown()
{
    EXPECT_EQ(kObject_Destroy(assembly), kOK);
}

Stream::Stream(const Bytes& bytes, kAlloc allocator, kSize chunk) : data(bytes)
{
    // A trickle stream takes its own memory from the application; `allocator` then serves the
    // serializer alone.
    if (chunk > 0)
    {
        EXPECT_EQ(TrickleStream_Construct(&stream, &data, chunk), kOK);
    }
    else
    {
        EXPECT_EQ(kMemory_Construct(&stream, allocator), kOK);
        // Without bytes nothing is attached, and the memory stream stays empty and ready for
        // writing.
        if (!data.empty())
        {
            EXPECT_EQ(kMemory_Attach(stream, data.data(), 0, data.size(), data.size()), kOK);
        }
    }
    EXPECT_EQ(RoSerializer_Construct(&serializer, stream, allocator), kOK);
}

Stream::~Stream()
{
    // The serializer works on the stream, so it is destroyed first.
    EXPECT_EQ(kObject_Destroy(serializer), kOK);
    EXPECT_EQ(kObject_Destroy(stream), kOK);
}

kStatus Stream::Read(RoDataSet* set, kAlloc allocator)
{
    return kSerializer_ReadObject(serializer, set, allocator);
}

kStatus Stream::Write(kObject object)
{
    return kSerializer_WriteObject(serializer, object);
}

kSize Stream::Consumed()
{
    return (kSize)kStream_BytesRead(stream);
}

Bytes WriteDat6(kObject object)
{
    kMemory memory = kNULL;
    kDat6Serializer serializer = kNULL;
    Bytes bytes;

    EXPECT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    EXPECT_EQ(kDat6Serializer_Construct(&serializer, memory, kNULL), kOK);
    EXPECT_EQ(kSerializer_WriteObject(serializer, object), kOK);
    // Pushes out what the serializer still buffers, before the memory's length is taken.
    EXPECT_EQ(kSerializer_Flush(serializer), kOK);

    const uint8_t* begin = (const uint8_t*)kMemory_At(memory, 0);
    bytes.assign(begin, begin + kMemory_Length(memory));
    EXPECT_EQ(kObject_Destroy(serializer), kOK);
    EXPECT_EQ(kObject_Destroy(memory), kOK);
    return bytes;
}

kStatus ReadDat6(const Bytes& bytes, kObject* object)
{
    // The attached memory is not const, so the reader works on a copy that lives until `memory` is
    // destroyed.
    Bytes data = bytes;
    kMemory memory = kNULL;
    kDat6Serializer serializer = kNULL;

    EXPECT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    EXPECT_EQ(kMemory_Attach(memory, data.data(), 0, data.size(), data.size()), kOK);
    EXPECT_EQ(kDat6Serializer_Construct(&serializer, memory, kNULL), kOK);

    kStatus status = kSerializer_ReadObject(serializer, object, kNULL);
    EXPECT_EQ(kObject_Destroy(serializer), kOK);
    EXPECT_EQ(kObject_Destroy(memory), kOK);
    return status;
}

kStatus ReadBody(const Bytes& body, kType type, kFunction read, kObject* msg, kSize* consumed)
{
    Stream stream(body);
    kObject memory = kNULL;

    // This is raw memory: the body reader initialises the object itself. After a failure it is
    // therefore freed and not destroyed.
    EXPECT_EQ(kAlloc_GetObject(kAlloc_App(), type, &memory), kOK);

    kStatus status = ((kSerializerObjectDeserializeFx)read)(memory, stream.serializer, kAlloc_App());
    // Reported on failure as well, so tests can see how far a reader got.
    if (consumed)
        *consumed = stream.Consumed();

    if (kSuccess(status))
        *msg = memory;
    else
        kAlloc_Free(kAlloc_App(), memory);
    return status;
}

Bytes WriteBody(kObject msg, kFunction write, kStatus expected)
{
    Stream stream;

    EXPECT_EQ(((kSerializerObjectSerializeFx)write)(msg, stream.serializer), expected);
    EXPECT_EQ(kSerializer_Flush(stream.serializer), kOK);
    return stream.Written();
}

Bytes Stream::Written()
{
    // Treats the stream as a kMemory, so this is for Streams built without a chunk size.
    const uint8_t* begin = (const uint8_t*)kMemory_At(stream, 0);
    return Bytes(begin, begin + kMemory_Length(stream));
}
} // namespace RoMsgTestAssembly
