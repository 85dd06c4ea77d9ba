// The "rovdat" serializer against stream bytes written by hand: sets of one and two items, the id table,
// malformed items and where they leave the stream, and sets written back.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <BasisTest/kTestAlloc.h>
#include <RoRer/RoRer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using RoGolden::Bytes;
using RoGolden::Concat;
using RoGolden::Block;
using RoGolden::Item;
using RoGolden::Le;
using RoMsgTestAssembly::Stream;

namespace
{
class RoSerializerTest : public RoMsgTestAssembly::Fixture
{
};

// The body of RoGolden::oneStampSet: everything after its size and control word.
Bytes StampBody()
{
    // Six bytes are skipped: four of size and two of control word.
    return Bytes(RoGolden::oneStampSet.begin() + 6, RoGolden::oneStampSet.end());
}

// The item with its size field set to `size`: it declares more than it holds.
Bytes Declaring(Bytes item, k32u size)
{
    // The size is the first four bytes of an item. The bytes that follow stay as they are, so the
    // declared end moves but the data does not.
    std::copy_n(Le(size).begin(), 4, item.begin());
    return item;
}

// The head of an item holding a uniform surface of the rows and columns given, written by the message,
// declaring 4 GiB; the heights are not there.
Bytes UniformSurfaceItem(k32u rows, k32u columns)
{
    // A surface of one height is written out and used as a template, so the layout of the head
    // comes from the message's own writer.
    RoDataSet set = kNULL;
    RoUniformSurfaceMsg surface = kNULL;
    EXPECT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
    EXPECT_EQ(RoUniformSurfaceMsg_Construct(&surface, kNULL), kOK);
    EXPECT_EQ(RoUniformSurfaceMsg_Allocate(surface, 1, 1), kOK);
    EXPECT_EQ(RoDataSet_Add(set, surface), kOK);
    Stream out;
    EXPECT_EQ(out.Write(set), kOK);
    // The set owns the surface added to it, so destroying the set releases both.
    EXPECT_EQ(kObject_Destroy(set), kOK);

    // Item size, control word, block size, then the rows and columns.
    Bytes written = out.Written();
    // The last two bytes are the single k16s height; without them just the head is left.
    Bytes head = Declaring(Bytes(written.begin(), written.end() - 2), 0xFFFFFFFF);
    // Four bytes of item size, two of control word and two of block size put the rows at offset 8
    // and the columns at 12.
    std::copy_n(Le(rows).begin(), 4, head.begin() + 8);
    std::copy_n(Le(columns).begin(), 4, head.begin() + 12);
    return head;
}

// Returns void so that it can use ASSERT; a wrong count ends this function but not the test that
// called it.
void ExpectGoldenStamp(RoStampMsg msg)
{
    ASSERT_EQ(RoStampMsg_Count(msg), 1u);
    const RoStamp* stamp = RoStampMsg_At(msg, 0);
    EXPECT_EQ(stamp->frameIndex, 0x102u);
    EXPECT_EQ(stamp->timestamp, 1000000u);
    EXPECT_EQ(stamp->encoder, -5);
    EXPECT_EQ(stamp->encoderAtZ, 300);
    // The highest and the lowest bit are set, so a status cut to 32 bits would show.
    EXPECT_EQ(stamp->status, 0x8000000000000001u);
    EXPECT_EQ(stamp->id, 7u);
    EXPECT_EQ(stamp->reserved32u, 0xAABBCCDDu);
    EXPECT_EQ(stamp->reserved64u, 9u);
    // Eight different bytes, so a wrong byte order or offset cannot give the same number.
    EXPECT_EQ(stamp->ptpTime, 0x1122334455667788u);
}
} // namespace

TEST_F(RoSerializerTest, ReadsASetOfOneStampMessage)
{
    Stream stream(RoGolden::oneStampSet);
    RoDataSet set = kNULL;

    ASSERT_EQ(stream.Read(&set), kOK);
    // Reading has to stop at the set's last byte, neither short of it nor past it.
    EXPECT_EQ(stream.Consumed(), RoGolden::oneStampSet.size());
    ASSERT_EQ(RoDataSet_Count(set), 1u);

    RoStampMsg msg = RoDataSet_At(set, 0);
    // Checked before the stamp accessors are used, since they expect an object of this class.
    ASSERT_EQ(kObject_Type(msg), kTypeOf(RoStampMsg));
    EXPECT_EQ(RoDataMsg_Type(msg), RO_DATA_MESSAGE_TYPE_STAMP);
    EXPECT_EQ(RoStampMsg_Source(msg), RO_DATA_SOURCE_TOP_RIGHT);
    ExpectGoldenStamp(msg);
    EXPECT_EQ(RoDataSet_SenderId(set), 0u);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoSerializerTest, ReadsASetOfOneHealthMessage)
{
    Stream stream(RoGolden::oneHealthSet);
    RoDataSet set = kNULL;

    ASSERT_EQ(stream.Read(&set), kOK);
    ASSERT_EQ(RoDataSet_Count(set), 1u);

    RoHealthMsg msg = RoDataSet_At(set, 0);
    ASSERT_EQ(kObject_Type(msg), kTypeOf(RoHealthMsg));
    // The second indicator differs from the first in all its fields, so a wrong record width would
    // show.
    ASSERT_EQ(RoHealthMsg_Count(msg), 2u);
    EXPECT_EQ(RoHealthMsg_At(msg, 0)->id, 20000u);
    EXPECT_EQ(RoHealthMsg_At(msg, 0)->value, 1);
    EXPECT_EQ(RoHealthMsg_At(msg, 1)->id, 2017u);
    EXPECT_EQ(RoHealthMsg_At(msg, 1)->instance, 1u);
    EXPECT_EQ(RoHealthMsg_At(msg, 1)->value, 123456789);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoSerializerTest, ItemsUpToTheLastItemFlagFormOneSet)
{
    // A stamp message without the flag (0x0001), then health messages: the second ends the set.
    Bytes bytes = Concat({Item(0x0001, StampBody()), RoGolden::emptyHealthItem, RoGolden::oneHealthSet,
                          RoGolden::oneStampSet});
    Stream stream(bytes);
    RoDataSet set = kNULL;

    ASSERT_EQ(stream.Read(&set), kOK);
    // The empty health message is an item like the others and counts as a message.
    ASSERT_EQ(RoDataSet_Count(set), 3u);
    EXPECT_EQ(kObject_Type(RoDataSet_At(set, 0)), kTypeOf(RoStampMsg));
    EXPECT_EQ(RoHealthMsg_Source(RoDataSet_At(set, 1)), RO_DATA_SOURCE_TOP_BOTTOM);
    EXPECT_EQ(RoHealthMsg_Count(RoDataSet_At(set, 2)), 2u);
    EXPECT_EQ(kObject_Destroy(set), kOK);

    // The stream now stands at the first byte after the flagged item, where the next set begins.
    ASSERT_EQ(stream.Read(&set), kOK);
    ASSERT_EQ(RoDataSet_Count(set), 1u);
    ExpectGoldenStamp(RoDataSet_At(set, 0));
    EXPECT_EQ(kObject_Destroy(set), kOK);
    EXPECT_EQ(stream.Consumed(), bytes.size());
}

TEST_F(RoSerializerTest, IdsWithoutClassFailTheirSetAndLeaveTheStreamAfterTheItem)
{
    // The control word holds the id in its low 15 bits, below the last-item flag 0x8000. The ids
    // tried are gaps in the table (13 to 15 and 19), the first one past its end (37), a larger
    // one, and the largest that fits.
    for (k16u id : {13, 14, 15, 19, 37, 100, 0x7FFF})
    {
        // The unknown item follows a good one of the same set; a good set follows.
        Bytes unknown = Item((k16u)(0x8000 | id), {0x01, 0x02, 0x03, 0x04});
        Bytes bytes = Concat({Item(0x0001, StampBody()), unknown, RoGolden::oneHealthSet});
        Stream stream(bytes);
        RoDataSet set = kNULL;

        EXPECT_EQ(stream.Read(&set), kERROR_NOT_FOUND) << id;
        // The stamp message read before the failure is not handed out in a partial set.
        EXPECT_EQ(set, kNULL) << id;
        // The item's declared size is enough to step over it without knowing its class, so the
        // next read begins at the health set.
        EXPECT_EQ(stream.Consumed(), bytes.size() - RoGolden::oneHealthSet.size()) << id;

        ASSERT_EQ(stream.Read(&set), kOK) << id;
        EXPECT_EQ(kObject_Type(RoDataSet_At(set, 0)), kTypeOf(RoHealthMsg)) << id;
        EXPECT_EQ(kObject_Destroy(set), kOK);
    }
}

TEST_F(RoSerializerTest, BodyBytesBeyondWhatTheClassReadsAreSkipped)
{
    // A sensor with a newer protocol appends six bytes to the stamp body.
    Bytes longer = Item(0x8001, Concat({StampBody(), {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}}));
    Bytes bytes = Concat({longer, RoGolden::oneStampSet});
    Stream stream(bytes);
    RoDataSet set = kNULL;

    ASSERT_EQ(stream.Read(&set), kOK);
    ExpectGoldenStamp(RoDataSet_At(set, 0));
    // The six extra bytes are consumed along with their item. If they were left, the next read
    // would take 0xEE bytes for an item size.
    EXPECT_EQ(stream.Consumed(), longer.size());
    EXPECT_EQ(kObject_Destroy(set), kOK);

    ASSERT_EQ(stream.Read(&set), kOK);
    ExpectGoldenStamp(RoDataSet_At(set, 0));
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoSerializerTest, MalformedItemsFailTheirSetWithoutReadingPastTheirEnd)
{
    struct Case
    {
        std::string label;
        Bytes item;
        kStatus status;
        bool honoured; // whether the item's size could be honoured (the stream stands after the item)
    };
    Bytes stampBody = StampBody();
    // Each item breaks one rule. A stamp record has 56 bytes without its PTP time and 64 with it,
    // so 55 (0x37) is one too few. The health count 0x10000000 times 16 bytes is 2^32, which is 0
    // in 32-bit arithmetic and would then seem to fit in the 8 bytes present.
    const Case cases[] = {
        {"size 0, smaller than its size field", {0x00, 0x00, 0x00, 0x00}, kERROR_FORMAT, false},
        {"size 5, no room for the control word", {0x05, 0x00, 0x00, 0x00, 0x01}, kERROR_FORMAT, true},
        {"stamp body cut short", Item(0x8001, Bytes(stampBody.begin(), stampBody.end() - 1)), kERROR_FORMAT, true},
        {"stamp count 2 with one record", Item(0x8001, Concat({{0x02, 0x00, 0x00, 0x00}, Bytes(stampBody.begin() + 4, stampBody.end())})),
         kERROR_FORMAT, true},
        {"stamp count 0xFFFFFFFF", Item(0x8001, Concat({{0xFF, 0xFF, 0xFF, 0xFF}, Bytes(stampBody.begin() + 4, stampBody.end())})),
         kERROR_FORMAT, true},
        {"stamp size 55", Item(0x8001, Concat({{0x01, 0x00, 0x00, 0x00, 0x37, 0x00, 0x00, 0x00}, Bytes(55, 0)})),
         kERROR_FORMAT, true},
        {"health count 0x10000000 in 8 bytes", Item(0x8000, {0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00}),
         kERROR_FORMAT, true},
        {"health header cut", Item(0x8000, {0x00, 0x00, 0x00, 0x00, 0x00}), kERROR_FORMAT, true},
    };
    for (const Case& c : cases)
    {
        // The malformed item ends a set that began with a good message.
        Bytes bytes = Concat({Item(0x0001, stampBody), c.item, RoGolden::oneHealthSet});
        Stream stream(bytes);
        RoDataSet set = kNULL;

        EXPECT_EQ(stream.Read(&set), c.status) << c.label;
        EXPECT_EQ(set, kNULL) << c.label;
        // A size of 0 does not say where the item ends, so nothing is expected of the stream's
        // position afterwards. A size of 5 is wrong too, but it can still be skipped.
        if (c.honoured)
        {
            EXPECT_EQ(stream.Consumed(), bytes.size() - RoGolden::oneHealthSet.size()) << c.label;
            ASSERT_EQ(stream.Read(&set), kOK) << c.label;
            EXPECT_EQ(kObject_Destroy(set), kOK);
        }
    }
}

TEST_F(RoSerializerTest, ReadsSetsHandedOutAFewBytesAtATime)
{
    // Arrays larger than the first allocation of a reader, so that they grow while they are read.
    RoDataSet set = kNULL;
    RoStampMsg stamps = kNULL;
    RoHealthMsg health = kNULL;
    ASSERT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
    ASSERT_EQ(RoStampMsg_Construct(&stamps, kNULL), kOK);
    // 3000 records of 64 bytes make 192,000 bytes; the 10,000 health records of 16 bytes below
    // make 160,000.
    ASSERT_EQ(RoStampMsg_Allocate(stamps, 3000), kOK);
    // The values follow from the index, so a record lost or repeated while an array grows shows up
    // at the positions checked later.
    for (kSize i = 0; i < 3000; ++i)
        *RoStampMsg_At(stamps, i) = {i, 2 * i, -(k64s)i, 0, 0, (k32u)i, 0, 0, 3 * i};
    ASSERT_EQ(RoDataSet_Add(set, stamps), kOK);
    ASSERT_EQ(RoHealthMsg_Construct(&health, kNULL), kOK);
    ASSERT_EQ(RoHealthMsg_Allocate(health, 10000), kOK);
    for (kSize i = 0; i < 10000; ++i)
        *RoHealthMsg_At(health, i) = {(k32u)i, 1, -(k64s)i};
    ASSERT_EQ(RoDataSet_Add(set, health), kOK);

    Stream out;
    ASSERT_EQ(out.Write(set), kOK);
    // Written twice, so that the second read starts wherever the first one left the stream and its
    // buffer.
    ASSERT_EQ(out.Write(set), kOK);
    EXPECT_EQ(kObject_Destroy(set), kOK);
    Bytes bytes = out.Written();

    // A chunk of 1 splits every field wider than a byte. With 7, the chunk borders shift from
    // record to record, since 64 is not a multiple of 7. Even 100,000 is less than either message.
    for (kSize chunk : {1, 7, 4096, 100000})
    {
        Stream in(bytes, kNULL, chunk);

        for (int read = 0; read < 2; ++read)
        {
            ASSERT_EQ(in.Read(&set), kOK) << chunk;
            ASSERT_EQ(RoDataSet_Count(set), 2u) << chunk;
            RoStampMsg readStamps = RoDataSet_At(set, 0);
            RoHealthMsg readHealth = RoDataSet_At(set, 1);
            ASSERT_EQ(RoStampMsg_Count(readStamps), 3000u) << chunk;
            ASSERT_EQ(RoHealthMsg_Count(readHealth), 10000u) << chunk;
            for (kSize i : {kSize(0), kSize(1500), kSize(2999)})
            {
                EXPECT_EQ(RoStampMsg_At(readStamps, i)->encoder, -(k64s)i) << chunk;
                EXPECT_EQ(RoStampMsg_At(readStamps, i)->ptpTime, 3 * i) << chunk;
            }
            // Records 4095 and 4096 lie on either side of 65,536 bytes, as 4096 times 16 is
            // 65,536.
            for (kSize i : {kSize(0), kSize(4095), kSize(4096), kSize(9999)})
                EXPECT_EQ(RoHealthMsg_At(readHealth, i)->value, -(k64s)i) << chunk;
            EXPECT_EQ(kObject_Destroy(set), kOK);
        }
        EXPECT_EQ(in.Consumed(), bytes.size()) << chunk;
    }
}

TEST_F(RoSerializerTest, MemoryFollowsTheBytesReceivedNotTheCountsDeclared)
{
    // Items that declare a gigabyte or more and a count to fill it, and end after a few records.
    // Stamps: item size 0x40000000, count 0x00FFFFFF of 64 bytes; health: count 0x03FFFFFF of 16 bytes.
    Bytes stampHead = {0x00, 0x00, 0x00, 0x40, 0x01, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x40, 0x00, 0x00, 0x00};
    // This count fits as well: 0x03FFFFFF times 16 plus 14 is 0x3FFFFFFE, two below the declared
    // size.
    Bytes healthHead = {0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0xFF, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x00};
    Bytes stamps = stampHead;
    for (int i = 0; i < 100; ++i)
        stamps = Concat({stamps, RoGolden::stampWithoutPtp, RoGolden::ptpTime});
    Bytes health = Concat({healthHead, Bytes(16 * 1000, 0x11)});

    // Meshes in items of 4 GiB: a vertex channel of 2^28 vertices (3 GiB), a user channel of 2^31 - 1 bytes.
    auto mesh = [](k32s userChannels, const Bytes& channel) {
        // The total number of channels is the six system channels plus the user channels, so one
        // user channel makes it 7.
        Bytes block = Concat({{1}, Le<k32s>(-1), Le<k32s>(-1), {1}, Le<k32s>(6), Le<k32s>(5), Le(userChannels),
                              Le<k32s>(6 + userChannels), Bytes(8 * 18, 0)});
        return Declaring(Item(0x8024, Concat({Block(block), channel, Bytes(8192, 0x22)})), 0xFFFFFFFF);
    };
    auto channel = [](k32s id, k32s allocated) {
        // The allocated count is written twice, as the last two fields. No channel data follows it
        // here; the caller decides which bytes come next.
        return Block(Concat({Le(id), Le<k32u>(id + 1), Le<k32s>(0), Le<k32u>(0), Le(allocated), Le(allocated)}));
    };
    Bytes emptySystemChannels;
    // A user channel comes after the six system channels. Those are declared empty, so the reader
    // reaches the user channel without needing vertex data.
    for (k32s id = 0; id < 6; ++id)
        emptySystemChannels = Concat({emptySystemChannels, channel(id, 0)});

    // One row larger than any step: a uniform surface of one row of 0x70000000 heights (3.5 GiB), a
    // grey image of one row of 0xF0000000 pixels, in items of 4 GiB.
    Bytes surface = UniformSurfaceItem(1, 0x70000000);
    Bytes image = Declaring(
        Item(0x8002, Concat({Block(Concat({Le<k32u>(1), Le<k32u>(0xF0000000), {1, kPIXEL_FORMAT_8BPP_GREYSCALE, 0},
                                           Bytes(9, 0)})),
                             Bytes(8192, 0x33)})),
        0xFFFFFFFF);

    const std::pair<const char*, Bytes> cases[] = {
        {"stamps", stamps},
        {"health indicators", health},
        {"mesh vertices", mesh(0, channel(0, 0x10000000))},
        {"mesh user bytes", mesh(1, Concat({emptySystemChannels, channel(6, 0x7FFFFFFF)}))},
        {"one surface row", Concat({surface, Bytes(8192, 0x44)})},
        {"one image row", image},
    };
    // 1 MiB is far above the few thousand bytes each item really holds and far below the gigabyte
    // or more it declares, so the limit tells the two ways of allocating apart.
    constexpr kSize limit = 1024 * 1024;
    for (const auto& [label, bytes] : cases)
    {
        // In memory the item is refused for ending past the stream's end; on a stream that does not know
        // its end the read fails when the bytes run out.
        const std::pair<kSize, kStatus> streams[] = {{0, kERROR_FORMAT}, {4096, kERROR_INCOMPLETE}};
        for (const auto& [chunk, status] : streams)
        {
            kAlloc alloc = kNULL;
            // A new allocator for each read, so that the largest block recorded belongs to this
            // read alone.
            ASSERT_EQ(RoMsgTestAssembly::LargestBlockAlloc_Construct(&alloc, limit), kOK);
            Stream in(bytes, kNULL, chunk);
            RoDataSet set = kNULL;

            // An allocation refused for its size would give kERROR_MEMORY, which is neither of the
            // expected statuses.
            EXPECT_EQ(in.Read(&set, alloc), status) << label << " " << chunk;
            // The allocator records requests it refuses too, so an attempt at a large block is
            // seen even though no memory was given.
            EXPECT_LE(RoMsgTestAssembly::LargestBlockAlloc_Largest(alloc), limit) << label << " " << chunk;
            EXPECT_EQ(kObject_Destroy(alloc), kOK);
        }
    }
}

TEST_F(RoSerializerTest, RowsLargerThanAFirstAllocationReadWholeFromAnyStream)
{
    // Rows of 80,000 and 100,000 bytes: each row's bytes arrive before its row is allocated.
    RoDataSet set = kNULL;
    RoUniformSurfaceMsg surface = kNULL;
    RoVideoMsg video = kNULL;
    ASSERT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
    ASSERT_EQ(RoUniformSurfaceMsg_Construct(&surface, kNULL), kOK);
    // 40,000 heights of two bytes make a row of 80,000 bytes.
    ASSERT_EQ(RoUniformSurfaceMsg_Allocate(surface, 3, 40000), kOK);
    // The values pass the k16s range and wrap in the cast. Since 40,000 is no multiple of 65,536,
    // the rows still differ, and swapped rows would be noticed.
    for (kSize row = 0; row < 3; ++row)
        for (kSize column = 0; column < 40000; ++column)
            RoUniformSurfaceMsg_RowAt(surface, row)[column] = (k16s)(row * 40000 + column);
    ASSERT_EQ(RoDataSet_Add(set, surface), kOK);
    ASSERT_EQ(RoVideoMsg_Construct(&video, kNULL), kOK);
    // The image takes its width before its height, while the surface above takes rows before
    // columns.
    ASSERT_EQ(RoVideoMsg_Allocate(video, kTypeOf(k8u), 100000, 3), kOK);
    ASSERT_EQ(kImage_SetPixelFormat(kCast(RoVideoMsg, video)->content, kPIXEL_FORMAT_8BPP_GREYSCALE), kOK);
    for (kSize row = 0; row < 3; ++row)
        for (kSize column = 0; column < 100000; ++column)
            ((k8u*)RoVideoMsg_RowAt(video, row))[column] = (k8u)(row * 7 + column * 13);
    ASSERT_EQ(RoDataSet_Add(set, video), kOK);
    Stream out;
    ASSERT_EQ(out.Write(set), kOK);
    EXPECT_EQ(kObject_Destroy(set), kOK);
    const Bytes written = out.Written();

    // A chunk of 0 selects the plain memory stream, 4096 the one that refills its buffer.
    for (kSize chunk : {kSize(0), kSize(4096)})
    {
        Stream in(written, kNULL, chunk);
        ASSERT_EQ(in.Read(&set), kOK) << chunk;
        Stream again;
        EXPECT_EQ(again.Write(set), kOK) << chunk;
        // Writing the set again compares all its content at once. The arrays are compared inside
        // EXPECT_TRUE, so a failure does not print more than half a million bytes.
        EXPECT_TRUE(again.Written() == written) << chunk;
        EXPECT_EQ(kObject_Destroy(set), kOK);
    }
}

TEST_F(RoSerializerTest, StreamThatEndsInsideASetFailsTheSet)
{
    Bytes twoItems = Concat({Item(0x0001, StampBody()), RoGolden::oneHealthSet});

    // The first item is 78 bytes long: 6 of head, 8 of message header and 64 of record. The cuts
    // leave nothing, part of the size, the head alone, part of the record, one whole item without
    // the last-item flag, part of the second item, and all but one byte.
    for (kSize cut : {kSize(0), kSize(3), kSize(6), kSize(40), kSize(78), kSize(90), twoItems.size() - 1})
    {
        Stream stream(Bytes(twoItems.begin(), twoItems.begin() + (kSSize)cut));
        RoDataSet set = kNULL;

        // The status may depend on where the cut falls, so the test asks just for a failure.
        EXPECT_NE(stream.Read(&set), kOK) << cut;
        EXPECT_EQ(set, kNULL) << cut;
    }
}

TEST_F(RoSerializerTest, EveryAllocationFailureReleasesWhatWasRead)
{
    Bytes bytes = Concat({Item(0x0001, StampBody()), RoGolden::emptyHealthItem, RoGolden::oneHealthSet});
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);

    // A failing start value lets the loop run its first pass.
    kStatus status = kERROR;
    // Each pass allows one more allocation than the one before, so the failure moves through the
    // read step by step until nothing fails.
    for (k64s successes = 0; !kSuccess(status); ++successes)
    {
        // Built on the application's allocator, so that the injected failures hit the read and not
        // the construction of the stream.
        Stream stream(bytes);
        RoDataSet set = kNULL;

        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);
        status = stream.Read(&set, alloc);

        if (kSuccess(status))
        {
            EXPECT_EQ(RoDataSet_Count(set), 3u);
            EXPECT_EQ(kObject_Destroy(set), kOK);
        }
        else
        {
            EXPECT_EQ(status, kERROR_MEMORY) << successes;
            EXPECT_EQ(set, kNULL) << successes;
        }
        // Checked while the stream and its serializer still exist, so neither may keep memory of
        // the read's allocator, whether the read failed or succeeded.
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0) << successes;
    }
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}

TEST_F(RoSerializerTest, WrittenSetsEqualTheBytesTheyWereReadFrom)
{
    const Bytes cases[] = {
        RoGolden::oneStampSet,
        RoGolden::oneHealthSet,
        Concat({Item(0x0001, StampBody()), RoGolden::emptyHealthItem, RoGolden::oneHealthSet}),
    };
    for (const Bytes& bytes : cases)
    {
        Stream in(bytes);
        Stream out;
        RoDataSet set = kNULL;

        ASSERT_EQ(in.Read(&set), kOK);
        EXPECT_EQ(out.Write(set), kOK);
        // Holds for the reserved fields too: the stamp's 0xAABBCCDD has to be kept on reading and
        // written back unchanged.
        EXPECT_EQ(out.Written(), bytes);
        EXPECT_EQ(kObject_Destroy(set), kOK);
    }
}

TEST_F(RoSerializerTest, WritesConstructedMessagesInTheirStreamLayout)
{
    RoDataSet set = kNULL;
    RoStampMsg stamps = kNULL;
    RoHealthMsg health = kNULL;

    ASSERT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
    ASSERT_EQ(RoStampMsg_Construct(&stamps, kNULL), kOK);
    ASSERT_EQ(RoStampMsg_Allocate(stamps, 1), kOK);
    // The source is set straight in the message's struct; the golden body expects it in the header
    // before the records.
    xRoStampMsg_CastRaw(stamps)->source = RO_DATA_SOURCE_TOP_RIGHT;
    *RoStampMsg_At(stamps, 0) = {0x102, 1000000, -5, 300, 0x8000000000000001, 7, 0xAABBCCDD, 9, 0x1122334455667788};
    ASSERT_EQ(RoDataSet_Add(set, stamps), kOK);

    ASSERT_EQ(RoHealthMsg_Construct(&health, kNULL), kOK);
    ASSERT_EQ(RoHealthMsg_Allocate(health, 2), kOK);
    *RoHealthMsg_At(health, 0) = {20000, 0, 1};
    *RoHealthMsg_At(health, 1) = {2017, 1, 123456789};
    ASSERT_EQ(RoDataSet_Add(set, health), kOK);

    Stream out;
    EXPECT_EQ(out.Write(set), kOK);
    // The writer gives the last-item flag to the final message alone: the stamp item has control
    // word 0x0001, and the health item, with id 0, has 0x8000.
    EXPECT_EQ(out.Written(), Concat({Item(0x0001, StampBody()), RoGolden::oneHealthSet}));
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoSerializerTest, WritingAnythingButADataSetWritesNothing)
{
    // A class derived from RoDataSet, in an assembly of its own.
    kAssembly own = kNULL;
    kType subtype = kNULL;
    ASSERT_EQ(xkAssembly_ConstructInternal(&own, kNULL, "Own", 0, 0), kOK);
    ASSERT_EQ(xkAssembly_AddClass(own, &subtype, "RoDataSetSubtype", kNULL, "RoDataSet", sizeof(RoDataSetClass)),
              kOK);
    ASSERT_EQ(xkAssembly_Finalize(own), kOK);

    RoDataSet derived = kNULL;
    // Built by hand from the subtype, because RoDataSet_Construct takes no type and so could not
    // make one.
    ASSERT_EQ(kAlloc_GetObject(kAlloc_App(), subtype, &derived), kOK);
    ASSERT_EQ(RoDataSet_Init(derived, subtype, kAlloc_App()), kOK);
    RoStampMsg msg = kNULL;
    ASSERT_EQ(RoStampMsg_Construct(&msg, kNULL), kOK);
    ASSERT_EQ(RoDataSet_Add(derived, msg), kOK);

    RoDataSet empty = kNULL;
    ASSERT_EQ(RoDataSet_Construct(&empty, kNULL), kOK);

    Stream out;
    EXPECT_EQ(out.Write(kNULL), kERROR_PARAMETER);
    // The type has to be RoDataSet itself; a derived class is refused even though its content
    // could be written.
    EXPECT_EQ(out.Write(derived), kERROR_PARAMETER);
    EXPECT_EQ(out.Write(RoDataSet_At(derived, 0)), kERROR_PARAMETER);
    // An empty set is accepted but leaves no trace in the stream, since it has no item to carry
    // the last-item flag.
    EXPECT_EQ(out.Write(empty), kOK);
    EXPECT_TRUE(out.Written().empty());

    EXPECT_EQ(kObject_Destroy(empty), kOK);
    // The object goes before the assembly that holds its type.
    EXPECT_EQ(kObject_Destroy(derived), kOK);
    EXPECT_EQ(xkAssembly_VRelease(own), kOK);
}

TEST_F(RoSerializerTest, WritingAMessageWithoutAStreamLayoutFails)
{
    RoDataSet set = kNULL;
    RoDataMsg bare = kNULL;
    ASSERT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
    ASSERT_EQ(RoDataMsg_Construct(&bare, kNULL), kOK);
    ASSERT_EQ(RoDataSet_Add(set, bare), kOK);

    Stream out;
    // The set accepts the bare base message; it is the write that finds no stream layout for its
    // class.
    EXPECT_EQ(out.Write(set), kERROR_UNSUPPORTED);
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoSerializerTest, SerializerOfTheOtherByteOrderWritesAndReadsEveryFieldSwapped)
{
    Stream in(RoGolden::oneStampSet);
    RoDataSet set = kNULL;
    ASSERT_EQ(in.Read(&set), kOK);

    Stream out;
    ASSERT_EQ(kSerializer_SetEndianness(out.serializer, kENDIANNESS_BIG), kOK);
    ASSERT_EQ(out.Write(set), kOK);
    EXPECT_EQ(kObject_Destroy(set), kOK);

    // Each field of the golden set with its bytes reversed.
    const kSize widths[] = {4, 2, 4, 2, 1, 1, 8, 8, 8, 8, 8, 4, 4, 8, 8};
    Bytes expected;
    kSize offset = 0;
    for (kSize width : widths)
    {
        Bytes field(RoGolden::oneStampSet.begin() + (kSSize)offset, RoGolden::oneStampSet.begin() + (kSSize)(offset + width));
        // The control word 0x8001, for example, is 01 80 in the golden set and 80 01 here.
        expected.insert(expected.end(), field.rbegin(), field.rend());
        offset += width;
    }
    ASSERT_EQ(out.Written(), expected);

    Stream back(out.Written());
    // Without this the reader would take the size bytes 00 00 00 4E for 0x4E000000 and not for 78.
    ASSERT_EQ(kSerializer_SetEndianness(back.serializer, kENDIANNESS_BIG), kOK);
    ASSERT_EQ(back.Read(&set), kOK);
    ExpectGoldenStamp(RoDataSet_At(set, 0));
    EXPECT_EQ(kObject_Destroy(set), kOK);
}

TEST_F(RoSerializerTest, TablesEveryStreamVersionOfTheAssemblyAndNothingElse)
{
    RoSerializer serializer = kNULL;
    kMemory memory = kNULL;
    ASSERT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    // Goes through the general constructor with the type given, and not through
    // RoSerializer_Construct, so the table has to be built on this path as well.
    ASSERT_EQ(kSerializer_Construct(&serializer, memory, kTypeOf(RoSerializer), kNULL), kOK);

    RoSerializerClass* obj = xRoSerializer_CastRaw(serializer);
    EXPECT_STREQ(obj->base.format, "rovdat");
    EXPECT_EQ(obj->base.formatVersion, RoRer_ProtocolVersion());
    // Construction fills just the table from ids to types; this one starts empty.
    EXPECT_EQ(kMap_Count(obj->typeToInfo), 0u);
    // The id is the key, and a class may have several: RoMeasurementMsg answers to 10 and 31, and
    // the four feature messages to 24 to 27 as well as 32 to 35.
    const std::pair<k16u, kType> ids[] = {
        {0, kTypeOf(RoHealthMsg)},
        {1, kTypeOf(RoStampMsg)},
        {2, kTypeOf(RoVideoMsg)},
        {3, kTypeOf(RoRangeMsg)},
        {4, kTypeOf(RoRangeIntensityMsg)},
        {5, kTypeOf(RoProfilePointCloudMsg)},
        {6, kTypeOf(RoUniformProfileMsg)},
        {7, kTypeOf(RoProfileIntensityMsg)},
        {8, kTypeOf(RoUniformSurfaceMsg)},
        {9, kTypeOf(RoSurfaceIntensityMsg)},
        {10, kTypeOf(RoMeasurementMsg)},
        {11, kTypeOf(RoAlignMsg)},
        {12, kTypeOf(RoExposureCalMsg)},
        {16, kTypeOf(RoEdgeMatchMsg)},
        {17, kTypeOf(RoBoundingBoxMatchMsg)},
        {18, kTypeOf(RoEllipseMatchMsg)},
        {20, kTypeOf(RoSectionMsg)},
        {21, kTypeOf(RoSectionIntensityMsg)},
        {22, kTypeOf(RoEventMsg)},
        {23, kTypeOf(RoTracheidMsg)},
        {24, kTypeOf(RoPointFeatureMsg)},
        {25, kTypeOf(RoLineFeatureMsg)},
        {26, kTypeOf(RoPlaneFeatureMsg)},
        {27, kTypeOf(RoCircleFeatureMsg)},
        {28, kTypeOf(RoSurfacePointCloudMsg)},
        {29, kTypeOf(RoGenericMsg)},
        {30, kTypeOf(RoNullMsg)},
        {31, kTypeOf(RoMeasurementMsg)},
        {32, kTypeOf(RoPointFeatureMsg)},
        {33, kTypeOf(RoLineFeatureMsg)},
        {34, kTypeOf(RoPlaneFeatureMsg)},
        {35, kTypeOf(RoCircleFeatureMsg)},
        {36, kTypeOf(RoMeshMsg)},
    };
    // Equal counts, together with each listed id being found below, rule out further entries.
    ASSERT_EQ(kMap_Count(obj->idToType), kCountOf(ids));
    for (const auto& [id, type] : ids)
    {
        RoSerializerTypeInfo info = {};
        ASSERT_EQ(kMap_FindT(obj->idToType, &id, &info), kOK) << id;
        EXPECT_EQ(info.type, type) << id;
        EXPECT_EQ(info.id, id) << id;
        EXPECT_STREQ(info.version->format, "rovdat") << id;
    }
    EXPECT_EQ(kObject_Destroy(serializer), kOK);
    EXPECT_EQ(kObject_Destroy(memory), kOK);
}

TEST_F(RoSerializerTest, ConstructionFailsWithoutAnAssemblyOrWithAnUnusableTable)
{
    kMemory memory = kNULL;
    ASSERT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    // The global is replaced below, but other tests share the assembly it names, so the value is
    // kept and put back at the end.
    kAssembly recorded = xxAxTools_TbxArchive_assembly;

    // Assemblies whose stream versions cannot make a table: one id twice, a guid that is no id.
    struct Case
    {
        const char* guid;
        kStatus status;
    };
    // Each guid joins a first version with id 1. A second "1" clashes with it, "x1" is not a
    // number, and 32768 is 0x8000, the last-item flag, one above the largest id of 15 bits.
    const Case cases[] = {{"1", kERROR_ALREADY_EXISTS}, {"x1", kERROR_FORMAT}, {"32768", kERROR_FORMAT}};
    for (const Case& c : cases)
    {
        kAssembly own = kNULL;
        kType type = kNULL;
        ASSERT_EQ(xkAssembly_ConstructInternal(&own, kNULL, "Own", 0, 0), kOK);
        ASSERT_EQ(xkAssembly_AddClass(own, &type, "TwoIds", kNULL, "kObject", sizeof(kObjectClass)), kOK);
        ASSERT_EQ(xkType_AddVersion(type, "rovdat", "6.0.0.0", "1", kNULL, kNULL, kTRUE), kOK);
        ASSERT_EQ(xkType_AddVersion(type, "rovdat", "6.0.0.0", c.guid, kNULL, kNULL, kTRUE), kOK);
        ASSERT_EQ(xkAssembly_Finalize(own), kOK);

        RoSerializer serializer = kNULL;
        // The constructor reads the assembly from this global, so it has to point to the new one
        // before the call.
        xxAxTools_TbxArchive_assembly = own;
        EXPECT_EQ(RoSerializer_Construct(&serializer, memory, kNULL), c.status) << c.guid;
        EXPECT_EQ(serializer, kNULL) << c.guid;
        EXPECT_EQ(xkAssembly_VRelease(own), kOK);
    }

    RoSerializer serializer = kNULL;
    xxAxTools_TbxArchive_assembly = kNULL;
    // No assembly at all is told apart from a bad one by its own status.
    EXPECT_EQ(RoSerializer_Construct(&serializer, memory, kNULL), kERROR_STATE);
    EXPECT_EQ(serializer, kNULL);

    xxAxTools_TbxArchive_assembly = recorded;
    EXPECT_EQ(kObject_Destroy(memory), kOK);
}

TEST_F(RoSerializerTest, EveryConstructionFailureReleasesWhatWasBuilt)
{
    kMemory memory = kNULL;
    kAlloc alloc = kNULL;
    ASSERT_EQ(kMemory_Construct(&memory, kNULL), kOK);
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);

    kStatus status = kERROR;
    // As many allocations succeed as the loop has made passes, so each allocation of the
    // constructor fails once before the last pass gets through.
    for (k64s successes = 0; !kSuccess(status); ++successes)
    {
        RoSerializer serializer = kNULL;

        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);
        status = RoSerializer_Construct(&serializer, memory, alloc);
        // The output is set exactly when the construction succeeds; after a failure it stays null.
        EXPECT_EQ(serializer != kNULL, kSuccess(status)) << successes;
        // Serves both outcomes, because destroying null returns kOK.
        EXPECT_EQ(kObject_Destroy(serializer), kOK);
        // `memory` came from the application's allocator, so just the serializer's own blocks are
        // counted here.
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0) << successes;
    }
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
    EXPECT_EQ(kObject_Destroy(memory), kOK);
}
