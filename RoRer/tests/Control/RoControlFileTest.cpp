// Whole files, name lists and job names against the emulated sensor's file store, and replies whose
// sizes and counts claim more than they carry.
#include "RoControlTestSupport.h"

#include "RoMsgTestSupport.h"

#include <BasisTest/kTestAlloc.h>

#include <functional>

using namespace RoControlTest;
using namespace SensorEmulator;

namespace
{
using RoControlFiles = Fixture;

// Owns the block a read hands back. The destructor frees through `alloc`, so a test that passes
// its own allocator to the read must store the same one here. The default, the application's
// allocator, matches a read given kNULL.
struct Buffer
{
    ~Buffer() { kAlloc_Free(alloc, data); }
    kAlloc alloc = kAlloc_App();
    kByte* data = kNULL;
    kSize size = 0;
};

// The bytes wrap at 256, and the i / 251 term keeps the pattern from repeating every 256 bytes:
// byte 0 is 0, while byte 256 is 1792 + 1, which wraps to 1. A chunk lost, repeated or moved by
// 256 bytes therefore shows in a comparison. Byte 0 being zero also gives the flag test a NUL at
// the very start.
Bytes Pattern(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

// Each item is read as characters up to its first NUL, so the list must already hold text items.
// Tests that leave k32u items in a list check its count instead.
std::vector<std::string> Names(kArrayList list)
{
    std::vector<std::string> names;
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        names.emplace_back((const kChar*)kArrayList_At(list, i));
    return names;
}

// A list of the caller's making, destroyed with the test.
struct List
{
    // The items start as k32u, so finding kText64 after a read proves that the command changed the
    // item type. EXPECT is used because the ASSERT macros return from the function, which a
    // constructor does not allow.
    List() { EXPECT_EQ(kArrayList_Construct(&handle, kTypeOf(k32u), 4, kNULL), kOK); }
    ~List() { kObject_Destroy(handle); }
    kArrayList handle = kNULL;
};

TEST_F(RoControlFiles, MoveWholeFilesOfAnySizeBothWays)
{
    ASSERT_EQ(Open(), kOK);
    // Every pass writes to the same name, so the stored content must be replaced each time. The
    // empty file must succeed with size 0, unlike a missing one.
    for (size_t size : {size_t{0}, size_t{1}, size_t{1} << 20})
    {
        Bytes content = Pattern(size);
        ASSERT_EQ(RoControl_WriteFile(control, "data.bin", content.data(), content.size()), kOK) << size;
        // The store is compared before the read, so a bad write is told apart from a bad read.
        EXPECT_EQ(model->Files().Get("data.bin"), content);

        Buffer read;
        ASSERT_EQ(RoControl_ReadFile(control, "data.bin", &read.data, &read.size, kNULL), kOK) << size;
        ASSERT_EQ(read.size, size);
        EXPECT_EQ(Bytes(read.data, read.data + read.size), content);
    }
}

TEST_F(RoControlFiles, GiveTheBufferFromTheCallersAllocatorOrTheApplications)
{
    ASSERT_EQ(Open(), kOK);
    // Taken after opening, so the client's own allocations are part of the baseline and the read's
    // buffer is the one block added.
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    {
        Buffer read;
        ASSERT_EQ(RoControl_ReadFile(control, "_live.cfg", &read.data, &read.size, kNULL), kOK);
        EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live + 1);
    }
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);

    kAlloc counting = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&counting, 0), kOK);
    {
        // The inner scope returns the block before the count is checked and before its allocator
        // is destroyed.
        Buffer read;
        read.alloc = counting;
        ASSERT_EQ(RoControl_ReadFile(control, "_live.cfg", &read.data, &read.size, counting), kOK);
        EXPECT_EQ(BasisTest_LiveAllocations(counting), 1);
    }
    EXPECT_EQ(BasisTest_LiveAllocations(counting), 0);
    kObject_Destroy(counting);
}

TEST_F(RoControlFiles, ReportAMissingFileAndLeaveTheOutputs)
{
    ASSERT_EQ(Open(), kOK);
    Buffer read;
    // A size no read has produced: had the client reset the output to 0 on failure, the check for
    // 99 would catch it.
    read.size = 99;
    EXPECT_EQ(RoControl_ReadFile(control, "missing", &read.data, &read.size, kNULL), kERROR_NOT_FOUND);
    EXPECT_EQ(read.data, kNULL);
    EXPECT_EQ(read.size, 99u);
}

TEST_F(RoControlFiles, RefuseSizesBeyondTheReplyWithoutAllocatingThem)
{
    ASSERT_EQ(Open(), kOK);
    kAlloc recording = kNULL;
    ASSERT_EQ(RoMsgTestAssembly::LargestBlockAlloc_Construct(&recording, 1 << 20), kOK);
    // Lengths are little-endian: ffffffff claims 4294967295 bytes and 00000080 claims 2147483648,
    // yet three bytes, "abc", follow each.
    server.SetHandler(Command::ReadFile, [](Session&, ByteReader&) { return Reply{Status::Ok, Hex("ffffffff 616263")}; });
    server.SetHandler(Command::GetFlag, [](Session&, ByteReader&) { return Reply{Status::Ok, Hex("00000080 616263")}; });

    {
        Buffer read;
        read.alloc = recording;
        read.size = 5;
        EXPECT_EQ(RoControl_ReadFile(control, "big", &read.data, &read.size, recording), kERROR_FORMAT);
        EXPECT_EQ(read.data, kNULL);
        EXPECT_EQ(read.size, 5u);
    }

    kString value = kNULL;
    ASSERT_EQ(kString_Construct(&value, "kept", recording), kOK);
    EXPECT_EQ(RoControl_GetFlag(control, "Flag", value), kERROR_FORMAT);
    EXPECT_STREQ(kString_Chars(value), "kept");
    // The recording allocator also made the string, so this bound covers both commands: neither
    // asked for a block near its claimed size. The string goes before the allocator it came from.
    EXPECT_LT(RoMsgTestAssembly::LargestBlockAlloc_Largest(recording), size_t{4096});
    kObject_Destroy(value);

    // The channel stays in step.
    RoMode mode = 0;
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kOK);
    kObject_Destroy(recording);
}

// A reply that declares a frame of `frame` bytes whose results are a length and that many bytes, sends
// its header, the length and 16 bytes, and closes the connection: bytes declared that never come.
Reply DeclaredAndClosed(uint16_t id, uint32_t frame, uint32_t length)
{
    Reply reply;
    // The raw bytes are 4 + 2 + 4 + 4 of header and length, then 16 of content: 30 bytes in all,
    // whatever the frame claims.
    reply.raw = ByteWriter().U32(frame).U16(id).S32(Status::Ok).U32(length).Raw(Bytes(16, 'v')).Take();
    reply.close = true;
    return reply;
}

// Runs a read of a buffer of the allocator that is to fail, and checks it left its outputs as they were.
template <class Read>
kStatus KeepingTheBuffer(kAlloc alloc, Read read)
{
    // Fits failing reads alone, since a block handed back would break the null check. The buffer
    // is gone when this returns, so the caller may then destroy the allocator.
    Buffer buffer;
    buffer.alloc = alloc;
    buffer.size = 5;
    kStatus status = read(&buffer.data, &buffer.size);
    EXPECT_EQ(buffer.data, kNULL);
    EXPECT_EQ(buffer.size, 5u);
    return status;
}

TEST_F(RoControlFiles, ReadDeclaredLengthsAsTheirBytesArriveAndKeepTheOutputsWhenTheyNeverCome)
{
    struct Case
    {
        const char* label;
        uint32_t frame;
        uint32_t length;
    };
    // Each length fits its frame: 2^31 - 16 plus the 14 bytes ahead of the content stays below
    // 2^31. Comparing the length with the frame therefore finds nothing wrong, and the missing
    // bytes have to be noticed as they fail to arrive. The last case does the same with a modest
    // length, 64 claimed against 16 sent.
    const Case cases[] = {
        {"2 GiB frame, length 2^31 - 16", 0x80000000u, 0x7FFFFFF0u},
        {"4 GiB frame, length 2^32 - 16", 0xFFFFFFFFu, 0xFFFFFFF0u},
        {"2 GiB frame, length 64", 0x80000000u, 64},
    };
    // Each command reads its length and bytes with an allocator of the test's: the caller's for a file
    // and a backup, the string's for a flag.
    struct Reader
    {
        // Used twice: to install the handler and as the id inside the forged reply, which must
        // answer the command that `read` sends.
        uint16_t command;
        std::function<kStatus(RoControl, kAlloc)> read;
    };
    const Reader readers[] = {
        {Command::ReadFile,
         [](RoControl c, kAlloc alloc) {
             return KeepingTheBuffer(alloc, [&](kByte** data, kSize* size) {
                 return RoControl_ReadFile(c, "big", data, size, alloc);
             });
         }},
        {Command::Backup,
         [](RoControl c, kAlloc alloc) {
             return KeepingTheBuffer(alloc, [&](kByte** data, kSize* size) {
                 return RoControl_Backup(c, data, size, alloc);
             });
         }},
        {Command::GetFlag,
         [](RoControl c, kAlloc alloc) {
             // GetFlag takes no allocator, so the string carries it in. The length is checked
             // apart from the text, because the text comparison stops at the first NUL.
             kString value = kNULL;
             EXPECT_EQ(kString_Construct(&value, "kept", alloc), kOK);
             kStatus status = RoControl_GetFlag(c, "Flag", value);
             EXPECT_EQ(kString_Length(value), 4u);
             EXPECT_STREQ(kString_Chars(value), "kept");
             kObject_Destroy(value);
             return status;
         }},
    };
    constexpr kSize limit = 1 << 20;
    for (const Reader& reader : readers)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << std::hex << reader.command << " " << c.label);
            server.SetHandler(reader.command, [&](Session&, ByteReader&) {
                return DeclaredAndClosed(reader.command, c.frame, c.length);
            });
            // Opened again on each pass, because the previous reply closed the connection.
            ASSERT_EQ(Open(), kOK);
            kAlloc recording = kNULL;
            ASSERT_EQ(RoMsgTestAssembly::LargestBlockAlloc_Construct(&recording, limit), kOK);

            // The connection's end fails the read of the bytes.
            EXPECT_EQ(reader.read(control, recording), kERROR_NETWORK);
            // Up to almost 4 GiB is claimed and 16 bytes come, so a largest block of at most 64
            // KiB shows that memory follows the bytes received, not the length declared.
            EXPECT_LE(RoMsgTestAssembly::LargestBlockAlloc_Largest(recording), size_t{64 * 1024});
            EXPECT_EQ(kObject_Destroy(recording), kOK);
        }
    }
}

TEST_F(RoControlFiles, ReadAFlagValueOfManyStepsWholeWithItsNuls)
{
    ASSERT_EQ(Open(), kOK);
    // 200000 bytes is over three times the 64 KiB that the test above allows for one block while
    // bytes are outstanding.
    Bytes pattern = Pattern(200000);
    std::string stored(pattern.begin(), pattern.end());
    model->Update([&](SensorState& s) { s.flags["Long"] = stored; });

    kString value = kNULL;
    ASSERT_EQ(kString_Construct(&value, "old", kNULL), kOK);
    EXPECT_EQ(RoControl_GetFlag(control, "Long", value), kOK);
    // Built from pointer and length, since reading the characters as a C string would end at byte
    // 0.
    EXPECT_EQ(std::string(kString_Chars(value), kString_Length(value)), stored);
    kObject_Destroy(value);
}

TEST_F(RoControlFiles, ListFilesAndDirectoriesWithTheFieldsAsked)
{
    ASSERT_EQ(Open(), kOK);
    List files;

    // The same list serves all three calls, so each must replace the names of the one before. A
    // null filter travels as 64 zero bytes.
    ASSERT_EQ(RoControl_ReadFileList(control, files.handle, kNULL), kOK);
    EXPECT_EQ(kArrayList_ItemType(files.handle), kTypeOf(kText64));
    EXPECT_EQ(Names(files.handle), (std::vector<std::string>{"Default.job", "GeoCal.xml", "_live.cfg", "_live.job",
                                                              "_live.tfm"}));
    EXPECT_EQ(server.Requests(Command::ReadFileList).at(0).arguments, Bytes(64, 0));

    // The filter comes first on the wire, then the directory, then one byte for the recursion
    // flag: 64 + 64 + 1 = 129 bytes. With the flag set, the entry inside Sample.mdl is listed too.
    ASSERT_EQ(RoControl_ListDirectory(control, kNULL, "_live.job", kTRUE, files.handle), kOK);
    EXPECT_EQ(Names(files.handle), (std::vector<std::string>{"Sample.mdl", "Sample.mdl/config.xml"}));
    EXPECT_EQ(server.Requests(Command::ListDirectory).at(0).arguments,
              Join({Bytes(64, 0), Field("_live.job", 64), Hex("01")}));

    ASSERT_EQ(RoControl_ListDirectory(control, "mdl", "_live.job", kFALSE, files.handle), kOK);
    EXPECT_EQ(Names(files.handle), (std::vector<std::string>{"Sample.mdl"}));
    EXPECT_EQ(server.Requests(Command::ListDirectory).at(1).arguments,
              Join({Field("mdl", 64), Field("_live.job", 64), Hex("00")}));
}

TEST_F(RoControlFiles, EmptyAListBeforeSendingAndKeepTheNamesOfOneCutShort)
{
    ASSERT_EQ(Open(), kOK);
    List files;
    k32u stale = 7;
    ASSERT_EQ(kArrayList_Add(files.handle, &stale), kOK);

    // A reply announcing a billion names and holding three.
    Bytes reply = Join({Hex("00ca9a3b"), Field("a", 64), Field("b", 64), Field("c", 64)});
    server.SetHandler(Command::ReadFileList, [reply](Session&, ByteReader&) { return Reply{Status::Ok, reply}; });
    EXPECT_EQ(RoControl_ReadFileList(control, files.handle, kNULL), kERROR_FORMAT);
    // The names were complete when the reply ran out, so they stay in the list although the call
    // reports an error.
    EXPECT_EQ(Names(files.handle), (std::vector<std::string>{"a", "b", "c"}));

    // The sensor's own status comes back unchanged. The three names left by the previous call must
    // be gone even though this reply brings none, which shows that the list is emptied whatever
    // the answer.
    server.InjectFault(Command::ReadFileList, Fault::Failing(-999));
    EXPECT_EQ(RoControl_ReadFileList(control, files.handle, kNULL), -999);
    EXPECT_EQ(kArrayList_Count(files.handle), 0u);
}

TEST_F(RoControlFiles, KeepNamesWithinTheirFields)
{
    ASSERT_EQ(Open(), kOK);
    // Fills the 64-byte field completely, leaving no room for a terminator, so the reader has to
    // stop at the field's end by itself.
    const std::string unterminated(64, 'J');
    Bytes field(unterminated.begin(), unterminated.end());
    server.SetHandler(Command::GetDefaultJob, [field](Session&, ByteReader&) { return Reply{Status::Ok, field}; });
    server.SetHandler(Command::ReadFileList,
                      [field](Session&, ByteReader&) { return Reply{Status::Ok, Join({Hex("01000000"), field})}; });

    kChar name[80];
    EXPECT_EQ(RoControl_GetDefaultJob(control, name, sizeof(name)), kOK);
    EXPECT_EQ(std::string(name), unterminated);
    // Ten characters hold nine letters and the terminator. The cut is reported, but the part that
    // fits is still delivered.
    kChar small[10];
    EXPECT_EQ(RoControl_GetDefaultJob(control, small, sizeof(small)), kERROR_INCOMPLETE);
    EXPECT_EQ(std::string(small), std::string(9, 'J'));

    List files;
    ASSERT_EQ(RoControl_ReadFileList(control, files.handle, kNULL), kOK);
    // A kText64 item needs one of its 64 characters for the terminator, so the last letter is
    // dropped, here without an error.
    EXPECT_EQ(Names(files.handle), (std::vector<std::string>{std::string(63, 'J')}));
}

TEST_F(RoControlFiles, ReportTheLoadedJobAndItsModifiedByteAsReceived)
{
    model->Update([](SensorState& s) {
        s.loadedJob = "Part.job";
        // Neither kTRUE nor kFALSE, so a client that reduced the byte to a truth value would
        // return 1 and fail the test.
        s.loadedJobModified = 2;
    });
    ASSERT_EQ(Open(), kOK);
    kChar name[64];
    kBool modified = 0;

    ASSERT_EQ(RoControl_GetLoadedJob(control, name, sizeof(name), &modified), kOK);
    EXPECT_STREQ(name, "Part.job");
    EXPECT_EQ(modified, 2);
}

TEST_F(RoControlFiles, LeaveListsAsTheyWereOnAnIncompatibleSensor)
{
    // Opening still succeeds with this version; the refusal comes from the command itself.
    model->Update([](SensorState& s) { s.protocolMajor = 102; });
    ASSERT_EQ(Open(), kOK);
    List files;
    k32u stale = 7;
    ASSERT_EQ(kArrayList_Add(files.handle, &stale), kOK);

    EXPECT_EQ(RoControl_ListDirectory(control, kNULL, "_live.job", kTRUE, files.handle), kERROR_STATE);
    // Both the item and its type survive, so the compatibility check has to come before the step
    // that empties the list and makes it a list of text.
    EXPECT_EQ(kArrayList_Count(files.handle), 1u);
    EXPECT_EQ(kArrayList_ItemType(files.handle), kTypeOf(k32u));
}
} // namespace
