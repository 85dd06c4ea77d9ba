// The result record: its bytes from the plug-in against bytes written here, read back by the record's reader
// and by the layout alone, its size limit, the record of each instance of two tool versions, and the reader
// on truncated and forged records.
#include "FlatnessSession.h"

#include <Result/TbxSurfaceFlatnessAdvancedResult.h>

using namespace FlatnessTest;

namespace
{
using Element = TbxSurfaceFlatnessAdvancedElement;

class FlatnessRecord : public FlatnessSession
{
protected:
    // The returned reference points into record, so the bytes are valid while that record lives.
    static const std::vector<k8u>& Bytes(const FrameRecord& record)
    {
        return Output(record, "Output Measurement").data.bytes;
    }
};

// Appends the value's own memory with no padding, in the machine's byte order. Callers name T
// because it sets the field width: a plain int literal would add four bytes where the size field
// takes two.
template <typename T>
void Append(std::vector<k8u>& bytes, T value)
{
    const k8u* p = reinterpret_cast<const k8u*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

// Returns the writer's output as a vector and destroys the array it came in. If the writer leaves
// the array null, the result is empty.
std::vector<k8u> RecordBytes(const std::vector<Element>& elements, kSize count)
{
    kArray1 array = kNULL;
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and do
    // not compile in a function that returns one.
    EXPECT_EQ(TbxSurfaceFlatnessAdvancedResult_Write(elements, count, &array), kOK);
    const k8u* data = array ? (const k8u*)kArray1_Data(array) : nullptr;
    std::vector<k8u> bytes(data, data + (array ? kArray1_Count(array) : 0));
    kObject_Destroy(array);
    return bytes;
}
} // namespace

TEST_F(FlatnessRecord, TwoRegionsGiveTheRecordWrittenByHand)
{
    // Two checkerboards of 4 x 4 pixels, 0.125 mm and 0.25 mm high.
    std::vector<k16s> heights(10 * 4);
    // The raw heights alternate between 0 and 1 in columns 0 to 4 and between 0 and 2 from column
    // 5. The regions take columns 0 to 3 and 6 to 9, so columns 4 and 5 belong to neither.
    for (kSize r = 0; r < 4; ++r)
        for (kSize c = 0; c < 10; ++c)
            heights[r * 10 + c] = (k16s)((c + r) % 2 * (c < 5 ? 1 : 2));
    const Frame frame = TestSurface(10, 4, heights);
    Open(frame);
    Set("Unit", "1");
    Set("FlexibleRegionCount", "2");
    Set("FlexibleRegion1", Box(0, 0, 4, 4));
    Set("FlexibleRegion2", Box(6, 0, 4, 4));
    const FrameRecord record = Run(frame);

    std::vector<k8u> expected;
    // The size field does not count its own two bytes: 4 for the count, 4 for the version and 72
    // for three elements of three doubles give 80, in a record of 82 bytes.
    Append<k16u>(expected, 4 + 4 + 72);
    // The count is that of the regions; the global element stored ahead of them is not included,
    // so a count of 2 goes with three elements.
    Append<k32u>(expected, 2);
    Append<k32s>(expected, 1);
    // The global element comes first and is taken from the measurement outputs, so the comparison
    // also demands that record and outputs agree to the last bit.
    for (const char* name : {"Global Max", "Global Min", "Global Flatness"})
        Append<k64f>(expected, Output(record, name).value);
    // Maximum, minimum and flatness of each region. Half the pixels of a checkerboard are high, so
    // its mean lies midway: a step of 0.125 deviates by 0.0625 either way, a step of 0.25 by
    // 0.125.
    for (k64f value : {0.0625, -0.0625, 0.125, 0.125, -0.125, 0.25})
        Append<k64f>(expected, value);
    ASSERT_EQ(Bytes(record).size(), 2 + 4 + 4 + 72u);
    EXPECT_EQ(Bytes(record), expected);

    std::vector<Element> read;
    kSize count = 0;
    ASSERT_EQ(TbxSurfaceFlatnessAdvancedResult_Read(&read, &count, Bytes(record).data(), Bytes(record).size(), kNULL), kOK);
    ASSERT_EQ(count, 2u);
    // One more than the count, since index 0 holds the global element and the second region is at
    // index 2.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].minimum, -0.125);
    EXPECT_EQ(read[2].maximum, 0.125);
    EXPECT_EQ(read[2].flatness, 0.25);
    EXPECT_EQ(read[0].maximum, Output(record, "Global Max").value);

    const ParsedRecord parsed = ParseRecord(Bytes(record));
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.version, 1);
    EXPECT_EQ(parsed.elements[1].maximum, 0.0625);
    EXPECT_EQ(parsed.elements[1].minimum, -0.0625);
}

TEST_F(FlatnessRecord, RegionWithoutResultIsAnElementOfNoValues)
{
    const Frame frame = TestSurface(4, 4, std::vector<k16s>(16, TBX_INVALID_RANGE));
    Open(frame);
    Set("FlexibleRegion1", Box(0, 0, 4, 4));
    // The frame record is a temporary that lives until the end of this statement, so its bytes
    // have to be parsed within it.
    const ParsedRecord parsed = ParseRecord(Bytes(Run(frame)));
    ASSERT_TRUE(parsed.ok);
    ASSERT_EQ(parsed.count, 1u);
    // Covers the global element as well as the one region: with no valid pixel, both carry -32768
    // in place of values.
    for (const Triple& t : parsed.elements)
    {
        EXPECT_EQ(t.maximum, -32768.0);
        EXPECT_EQ(t.minimum, -32768.0);
        EXPECT_EQ(t.flatness, -32768.0);
    }
}

// The limit comes from the 16-bit size field, at most 65535. With the global element, 2729 cells
// need 8 + 24 * 2730 = 65528 bytes, while 2730 cells need 65552.
TEST_F(FlatnessRecord, RecordOfMoreThan2729ElementsDoesNotFitItsSection)
{
    // A grid of one row; its cells lie beyond the small surface and have no results.
    const Frame frame = TestSurface(2, 2, {1, 2, 3, 4});
    const struct
    {
        kSize cells;
        kStatus status;
    } cases[] = {{2729, kOK}, {2730, kERROR_PARAMETER}};

    for (const auto& c : cases)
    {
        Open(frame);
        Set("RegionMode", "1");
        // The cell count is the region's width, which grid cells of width 1 divide into that many
        // columns.
        Set("GridRegion", "0,0,-10," + std::to_string(c.cells) + ",1,20,0");
        Set("GridWidth", "1");
        Set("GridLength", "1");
        const FrameRecord record = RunAny(frame);
        EXPECT_EQ(record.status, c.status) << c.cells;
        if (c.status == kOK)
        {
            EXPECT_EQ(Bytes(record).size(), 2 + 4 + 4 + 24 * (c.cells + 1));
            EXPECT_EQ(ParseRecord(Bytes(record)).count, c.cells);
        }
        else
            EXPECT_FALSE(Output(record, "Output Measurement").written);
    }
}

TEST_F(FlatnessRecord, InstancesOfTwoToolVersionsEachWriteTheirOwnRecord)
{
    const Frame frame = TestSurface(8, 8, std::vector<k16s>(64, 3));
    std::string error;
    std::unique_ptr<ToolSession> current;

    // The fixture's session comes from a stored configuration with tool version 0, while the
    // second one is opened without stored settings.
    OpenStored({{"ToolVersion", "0"}}, SensorOf(frame));
    Set("FlexibleRegion1", Box(0, 0, 4, 4));
    ASSERT_EQ(ToolSession::Open(*plugin, SensorOf(frame), current, error), kOK) << error;
    ASSERT_EQ(current->SetParam("FlexibleRegionCount", "3", error), kOK) << error;
    ASSERT_EQ(current->Start(), kOK);

    FrameRecord older, newer;
    // Both instances are started before either processes the frame, so state shared between them
    // would show up in the records.
    EXPECT_EQ(session->Start(), kOK);
    EXPECT_EQ(session->Process(frame, older), kOK);
    EXPECT_EQ(current->Process(frame, newer), kOK);
    EXPECT_EQ(older.status, kOK);
    EXPECT_EQ(newer.status, kOK);
    // The region counts differ on purpose: a record written by the wrong instance would have the
    // wrong count.
    EXPECT_EQ(ParseRecord(Bytes(older)).count, 1u);
    EXPECT_EQ(ParseRecord(Bytes(newer)).count, 3u);
}

TEST(FlatnessRecordReader, RoundTripsWhatTheWriterWrites)
{
    // One global element and two regions, hence the count of 2 below. The middle element holds the
    // values of a region without a result, which must come back unchanged.
    const std::vector<Element> elements = {{-1, 2, 3}, {-32768, -32768, -32768}, {0.25, 0.5, 0.25}};
    const std::vector<k8u> bytes = RecordBytes(elements, 2);
    std::vector<Element> read;
    kSize count = 0;

    ASSERT_EQ(TbxSurfaceFlatnessAdvancedResult_Read(&read, &count, bytes.data(), bytes.size(), kNULL), kOK);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(read.size(), 3u);
    for (kSize i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(&read[i], &elements[i], sizeof(Element)), 0) << i;

    // No elements: the size and the count only.
    EXPECT_EQ(RecordBytes({}, 0), (std::vector<k8u>{4, 0, 0, 0, 0, 0}));
    // Too few elements for the count.
    kArray1 array = kNULL;
    // A count of 3 needs four elements with the global one, and there are three. The writer must
    // refuse and leave the array null.
    EXPECT_EQ(TbxSurfaceFlatnessAdvancedResult_Write(elements, 3, &array), kERROR_PARAMETER);
    EXPECT_EQ(array, kNULL);
}

TEST(FlatnessRecordReader, RefusesTruncatedAndForgedRecordsWithoutAppending)
{
    const std::vector<k8u> valid = RecordBytes({{1, 2, 1}, {3, 4, 1}, {5, 6, 1}}, 2);
    // Overwrites the valid record from byte at onwards, then cuts it to keep bytes; the default
    // keeps the full length. The replacement must fit inside the record, because the copy does not
    // grow it.
    auto forged = [&](kSize at, std::vector<k8u> replacement, kSize keep = SIZE_MAX) {
        std::vector<k8u> bytes = valid;
        std::copy(replacement.begin(), replacement.end(), bytes.begin() + (long)at);
        bytes.resize(std::min(keep, bytes.size()));
        return bytes;
    };
    // The offsets follow the layout: section size at 0, count at 2, version at 6. A size of 20 is
    // less than the 80 bytes the elements need, and 0xffff claims 65535 where 80 follow. The huge
    // count plus the global element would wrap to 0 in 32 bits.
    const struct
    {
        const char* name;
        std::vector<k8u> bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {4}},
        {"cut inside the last element", forged(0, {}, valid.size() - 1)},
        {"count one more than the elements", forged(2, {3, 0, 0, 0})},
        {"huge count", forged(2, {0xff, 0xff, 0xff, 0xff})},
        {"version 2", forged(6, {2, 0, 0, 0})},
        {"version 0", forged(6, {0, 0, 0, 0})},
        {"section shorter than the elements", forged(0, {20, 0})},
        {"section longer than the bytes", forged(0, {0xff, 0xff})},
    };

    for (const auto& c : cases)
    {
        // Start values that no record here contains, so an element appended or a count stored
        // before the refusal is noticed.
        std::vector<Element> read = {{7, 7, 7}};
        kSize count = 99;
        EXPECT_NE(TbxSurfaceFlatnessAdvancedResult_Read(&read, &count, c.bytes.data(), c.bytes.size(), kNULL), kOK)
            << c.name;
        EXPECT_EQ(read.size(), 1u) << c.name;
        EXPECT_EQ(count, 99u) << c.name;
    }
}
