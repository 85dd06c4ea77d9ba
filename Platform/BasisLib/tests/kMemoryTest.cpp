// kMemory and the stream fast paths: inline reads and writes over the memory's windows, the slow
// paths, seeking, attached buffers and copies between streams.
#include <Basis/Io/kMemory.h>
#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{
// Owns a growing in-memory stream for one test. Reads and writes go through the general kStream
// functions and share a single position, so a test that writes first must seek back before it can
// read. The kMemory functions then inspect length, position and bytes directly. Together the tests
// check that the read and write windows never leak into what a caller sees, and that failed calls
// leave position and content alone.
struct Memory
{
    kMemory handle = kNULL;

    Memory()
    {
        EXPECT_EQ(kMemory_Construct(&handle, kNULL), kOK);
    }
    ~Memory()
    {
        kObject_Destroy(handle);
    }
    operator kMemory() const
    {
        return handle;
    }
};

// Byte i holds the value i up to 255 and then wraps, so an expected value in the tests is also the
// offset it came from.
std::vector<kByte> Bytes(kSize count)
{
    std::vector<kByte> bytes(count);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}
} // namespace

TEST(kMemory, ReadsBackWhatWasWrittenAfterASeek)
{
    Memory memory;
    k32u values[3] = {1, 0xA0B0C0D0, 3}, read[3] = {};

    for (k32u value : values)
        ASSERT_EQ(kStream_Write(memory, &value, sizeof(value)), kOK);
    EXPECT_EQ(kMemory_Length(memory), 12u);
    EXPECT_EQ(kMemory_Position(memory), 12u);

    ASSERT_EQ(kStream_Seek(memory, 0, kSEEK_ORIGIN_BEGIN), kOK);
    for (k32u& value : read)
        ASSERT_EQ(kStream_Read(memory, &value, sizeof(value)), kOK);
    EXPECT_EQ(std::vector<k32u>(read, read + 3), std::vector<k32u>(values, values + 3));
    // Offset 4 is the second of the 4-byte values; the access does not depend on the position.
    EXPECT_EQ(*(k32u*)kMemory_At(memory, 4), 0xA0B0C0D0u);
}

TEST(kMemory, BytesReadCountsWhatTheReaderConsumed)
{
    Memory memory;
    std::vector<kByte> bytes = Bytes(64), read(10);
    ASSERT_EQ(kStream_Write(memory, bytes.data(), bytes.size()), kOK);
    ASSERT_EQ(kStream_Seek(memory, 0, kSEEK_ORIGIN_BEGIN), kOK);

    ASSERT_EQ(kStream_Read(memory, read.data(), 1), kOK); // fills the read window with all 64 bytes
    // Looks into the stream's base record, because the window cannot be seen through the public
    // calls. After one byte of 64, 63 are left in it.
    kStreamClass* stream = (kStreamClass*)memory.handle;
    EXPECT_EQ(stream->readEnd - stream->readBegin, 63u);

    ASSERT_EQ(kStream_Read(memory, read.data(), 9), kOK);
    // 1 + 9 bytes were consumed; counting the filled window would give 64.
    EXPECT_EQ(kStream_BytesRead(memory), 10u);
    // The second read starts at offset 1, so its ninth byte is the one at offset 9.
    EXPECT_EQ(read[8], 9);
}

TEST(kMemory, ReadingPastTheEndFailsAndConsumesNothing)
{
    Memory memory;
    std::vector<kByte> bytes = Bytes(6), read(8, 0xEE);
    ASSERT_EQ(kStream_Write(memory, bytes.data(), bytes.size()), kOK);
    ASSERT_EQ(kStream_Seek(memory, 2, kSEEK_ORIGIN_BEGIN), kOK);

    // From position 2 only 4 of the 6 bytes remain. An exact read is all or nothing, so the 0xEE
    // filler and the position must be untouched.
    EXPECT_EQ(kStream_Read(memory, read.data(), 5), kERROR_INCOMPLETE);
    EXPECT_EQ(read[0], 0xEE);
    EXPECT_EQ(kMemory_Position(memory), 2u);

    kSize count = 0;
    // Asks for at least 1 and at most 8 bytes and gets the 4 that are left, offsets 2 to 5. The
    // same call then fails, as not even the minimum is available.
    EXPECT_EQ(kStream_ReadSome(memory, read.data(), 1, 8, &count), kOK);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(read[3], 5);
    EXPECT_EQ(kStream_ReadSome(memory, read.data(), 1, 8, &count), kERROR_INCOMPLETE);
}

TEST(kMemory, WritingAfterAReadOverwritesAtThePosition)
{
    Memory memory;
    std::vector<kByte> bytes = Bytes(8);
    kByte two[2] = {}, mark[2] = {0xAA, 0xBB};
    ASSERT_EQ(kStream_Write(memory, bytes.data(), bytes.size()), kOK);
    ASSERT_EQ(kStream_Seek(memory, 0, kSEEK_ORIGIN_BEGIN), kOK);

    ASSERT_EQ(kStream_Read(memory, two, 2), kOK);
    // The read window reaches beyond the two bytes consumed, so the write must start at offset 2
    // and not at the window's end.
    ASSERT_EQ(kStream_Write(memory, mark, 2), kOK);
    ASSERT_EQ(kStream_Read(memory, two, 2), kOK);

    // Reading goes on after the written bytes, at offset 4.
    EXPECT_EQ(two[0], 4);
    EXPECT_EQ(kMemory_Length(memory), 8u);
    EXPECT_EQ(((kByte*)kMemory_At(memory, 0))[2], 0xAA);
    EXPECT_EQ(kStream_BytesRead(memory), 4u);
    // The 8 bytes of setup plus the 2 written over them; overwriting raises this count but not the
    // length.
    EXPECT_EQ(kStream_BytesWritten(memory), 10u);
}

TEST(kMemory, SeeksWithinTheLengthOnly)
{
    // Every row starts from length 10 and position 4. Seeking exactly to the end is allowed, one
    // further is not, and a refused seek leaves the position at 4. Origin 7 is no valid origin and
    // is refused even with offset 0.
    const struct
    {
        k64s offset;
        kSeekOrigin origin;
        kStatus status;
        kSize position;
    } table[] = {
        {0, kSEEK_ORIGIN_BEGIN, kOK, 0},           {10, kSEEK_ORIGIN_BEGIN, kOK, 10},
        {11, kSEEK_ORIGIN_BEGIN, kERROR_PARAMETER, 4}, {-1, kSEEK_ORIGIN_BEGIN, kERROR_PARAMETER, 4},
        {-4, kSEEK_ORIGIN_CURRENT, kOK, 0},        {-5, kSEEK_ORIGIN_CURRENT, kERROR_PARAMETER, 4},
        {6, kSEEK_ORIGIN_CURRENT, kOK, 10},        {-10, kSEEK_ORIGIN_END, kOK, 0},
        {1, kSEEK_ORIGIN_END, kERROR_PARAMETER, 4}, {0, 7, kERROR_PARAMETER, 4},
    };
    for (const auto& row : table)
    {
        Memory memory;
        std::vector<kByte> bytes = Bytes(10);
        ASSERT_EQ(kStream_Write(memory, bytes.data(), bytes.size()), kOK);
        ASSERT_EQ(kStream_Seek(memory, 4, kSEEK_ORIGIN_BEGIN), kOK);

        EXPECT_EQ(kStream_Seek(memory, row.offset, row.origin), row.status) << row.offset << " " << row.origin;
        EXPECT_EQ(kMemory_Position(memory), row.position) << row.offset << " " << row.origin;
    }
}

TEST(kMemory, AttachedBufferIsReadAndWrittenButNeverGrown)
{
    Memory memory;
    kByte outside[8] = {1, 2, 3, 4, 0, 0, 0, 0x77};
    kByte read[4] = {};

    // The numbers are position 0, length 4 and capacity 7, so the eighth byte lies outside the
    // attached range and guards against overruns.
    ASSERT_EQ(kMemory_Attach(memory, outside, 0, 4, 7), kOK);
    ASSERT_EQ(kStream_Read(memory, read, 4), kOK);
    EXPECT_EQ(read[3], 4);

    kByte more[4] = {9, 9, 9, 9};
    // Three bytes from position 4 fill the capacity exactly, so one more has no room.
    EXPECT_EQ(kStream_Write(memory, more, 3), kOK);
    EXPECT_EQ(kStream_Write(memory, more, 1), kERROR_INCOMPLETE);
    EXPECT_EQ(outside[6], 9);
    EXPECT_EQ(outside[7], 0x77);
    EXPECT_EQ(kMemory_Length(memory), 7u);
    EXPECT_EQ(kMemory_Reserve(memory, 100), kERROR_INCOMPLETE);
    // Position 5 would lie beyond the length of 4.
    EXPECT_EQ(kMemory_Attach(memory, outside, 5, 4, 8), kERROR_PARAMETER);
}

TEST(kMemory, AllocateDropsTheContent)
{
    Memory memory;
    std::vector<kByte> bytes = Bytes(100);
    ASSERT_EQ(kStream_Write(memory, bytes.data(), bytes.size()), kOK);

    ASSERT_EQ(kMemory_Allocate(memory, 16384), kOK);
    EXPECT_EQ(kMemory_Length(memory), 0u);
    EXPECT_EQ(kMemory_Position(memory), 0u);
    EXPECT_GE(kMemory_Capacity(memory), 16384u);
    EXPECT_GE(kObject_Size(memory), 16384u);

    ASSERT_EQ(kMemory_SetLength(memory, 3), kOK);
    // Extending the length yields zeroed bytes; the old content would show 2 here.
    EXPECT_EQ(((kByte*)kMemory_At(memory, 0))[2], 0);
}

TEST(kMemory, GrowthFailureIsReportedAndKeepsTheData)
{
    kAlloc alloc = kNULL;
    kMemory memory = kNULL;
    // The allocator must outlive the memory made from it, hence the order of destruction at the
    // end.
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    ASSERT_EQ(kMemory_Construct(&memory, alloc), kOK);

    std::vector<kByte> bytes = Bytes(200);
    ASSERT_EQ(kStream_Write(memory, bytes.data(), 100), kOK);
    // The very next request for memory fails, which hits the growth needed for 2000 more bytes.
    kTestAlloc_FailGetAfter(alloc, 0, kERROR_MEMORY);
    EXPECT_EQ(kStream_Write(memory, bytes.data(), 2000), kERROR_MEMORY);
    EXPECT_EQ(kMemory_Length(memory), 100u);
    EXPECT_EQ(((kByte*)kMemory_At(memory, 0))[99], 99);

    kObject_Destroy(memory);
    // Must be asked after the memory is destroyed and before the allocator is.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    kObject_Destroy(alloc);
}

TEST(kStream, CopyMovesTheBytesAndStopsWhenTold)
{
    Memory source, target;
    std::vector<kByte> bytes(200000);
    for (kSize i = 0; i < bytes.size(); ++i)
        bytes[i] = (kByte)(i * 7);
    ASSERT_EQ(kStream_Write(source, bytes.data(), bytes.size()), kOK);
    ASSERT_EQ(kStream_Seek(source, 0, kSEEK_ORIGIN_BEGIN), kOK);

    // Copies part of the source and leaves its position at 150000, with 50000 bytes for the next
    // copy.
    ASSERT_EQ(kStream_Copy(target, source, 150000), kOK);
    EXPECT_EQ(kMemory_Length(target), 150000u);
    EXPECT_EQ(memcmp(kMemory_At(target, 0), bytes.data(), 150000), 0);

    int calls = 0;
    // A lambda without captures converts to a plain function pointer, so the counter has to travel
    // through the context pointer. Returning kFALSE asks the copy to stop.
    auto stopAtOnce = [](kPointer context, k64u, k64u) -> kBool {
        ++*(int*)context;
        return kFALSE;
    };
    EXPECT_EQ(kStream_CopyEx(target, source, 50000, stopAtOnce, &calls), kERROR_ABORT);
    EXPECT_EQ(calls, 1);
    // Stopping does not give bytes back: the 50000 had been read from the source by the time the
    // callback refused.
    EXPECT_EQ(kStream_Copy(target, source, 1), kERROR_INCOMPLETE); // the source is used up
}
