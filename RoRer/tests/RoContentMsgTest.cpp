// The messages of one attribute block and one payload (range, profile, surface and section messages)
// against bodies written by hand from their layouts: every class with each length of its block, written
// back byte for byte, read through the stream under its message id, and refused when a block or a
// payload does not fit.
#include "RoGoldenBytes.h"
#include "RoMsgTestSupport.h"

#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using RoGolden::Block;
using RoGolden::Bytes;
using RoGolden::Concat;
using RoGolden::Item;
using RoGolden::Le;
using RoGolden::LeArray;

namespace
{
class RoContentMsgTest : public RoMsgTestAssembly::Fixture
{
};

// One class and a body of it: the first layer of its block, its optional layers as this system writes
// them (none where the class has no such layer), and its payload.
struct ClassCase
{
    // Must be the exact class name, since the stream test compares it with kType_Name; elsewhere
    // it labels failures.
    std::string name;
    bool grid;    // content of rows by columns (the first layer begins with both), else of rows items
    bool section; // starts with stream step 4 and step id 0
    // The id on the wire, which is not the same as typeId: the uniform profile travels as 6 but
    // reports type 7.
    k16u id;
    RoDataMessageType typeId;
    // A pointer to the type variable, dereferenced in the tests and not while the table is built.
    const kType* type;
    kFunction read;
    kFunction write;
    // Begins with the row count in four bytes, followed by the column count when grid is set.
    // WithDimensions overwrites exactly these places, so a new class has to keep to that order.
    Bytes layer1;
    Bytes stepLayer; // empty where the step pair belongs to the first layer
    Bytes arrayedLayer;
    Bytes payload;
    k64u rows;
    // 0 for the classes without columns, whose columnCount is null.
    k64u columns;
    kSize (*rowCount)(kObject msg);
    kSize (*columnCount)(kObject msg); // null for an array
    // The address of a row, or of an item for an array, as an untyped pointer. The lambdas in the
    // table capture nothing, which is what lets them convert to plain function pointers.
    void* (*row)(kObject msg, kSize index);
    void (*expectAttributes)(kObject msg); // the fields of the first layer
};

// Expected() repeats these values as step SURFACE and step id 1, so the two have to be changed
// together. The same holds for the arrayed pair below, count 2 and index 0.
const Bytes stepPair = Concat({Le<k32s>(RO_DATA_STEP_SURFACE), Le<k32s>(1)});
const Bytes arrayedPair = Concat({Le<k32s>(2), Le<k32s>(0)});

// The order of the entries matters: some tests pick a class by index, such as 0 for the uniform
// surface and 6 for the range, and the forged dimensions use 0 to 9. A new class belongs at the
// end. Every call builds a new table.
std::vector<ClassCase> Classes()
{
    return {
        {"RoUniformSurfaceMsg", true, false, 8, RO_DATA_MESSAGE_TYPE_SURFACE, &xxRoUniformSurfaceMsg_type,
         (kFunction)RoUniformSurfaceMsg_ReadV8, (kFunction)RoUniformSurfaceMsg_WriteV8,
         Concat({Le<k32u>(3),
                 Le<k32u>(4),
                 Le<k32u>(100000),
                 Le<k32u>(200000),
                 Le<k32u>(50000),
                 Le<k32s>(-1000),
                 Le<k32s>(2000),
                 Le<k32s>(-3000),
                 {200},
                 Le<k32u>(1500),
                 Bytes(7, 0)}),
         stepPair, arrayedPair, LeArray<k16s>({-32768, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23}), 3, 4,
         [](kObject m) { return RoUniformSurfaceMsg_Length(m); },
         [](kObject m) { return RoUniformSurfaceMsg_Width(m); },
         [](kObject m, kSize i) { return (void*)RoUniformSurfaceMsg_RowAt(m, i); },
         [](kObject m) {
             // The numbers follow the block after its 3 x 4 dimensions: three resolutions, three
             // offsets, the source byte and the exposure. The seven zero bytes after them have no
             // accessor here but count towards the layer's 44 bytes.
             EXPECT_EQ(RoUniformSurfaceMsg_XResolution(m), 100000u);
             EXPECT_EQ(RoUniformSurfaceMsg_YResolution(m), 200000u);
             EXPECT_EQ(RoUniformSurfaceMsg_ZResolution(m), 50000u);
             EXPECT_EQ(RoUniformSurfaceMsg_XOffset(m), -1000);
             EXPECT_EQ(RoUniformSurfaceMsg_YOffset(m), 2000);
             EXPECT_EQ(RoUniformSurfaceMsg_ZOffset(m), -3000);
             // A source of 200 has to be returned as it came; read as a signed byte it would be
             // -56.
             EXPECT_EQ(RoUniformSurfaceMsg_Source(m), 200);
             EXPECT_EQ(RoUniformSurfaceMsg_Exposure(m), 1500u);
         }},
        {"RoSurfacePointCloudMsg", true, false,
         28,
         RO_DATA_MESSAGE_TYPE_SURFACE_POINT_CLOUD,
         &xxRoSurfacePointCloudMsg_type,
         (kFunction)RoSurfacePointCloudMsg_ReadV8,
         (kFunction)RoSurfacePointCloudMsg_WriteV8,
         Concat({Le<k32u>(2),
                 Le<k32u>(5),
                 Le<k32u>(1),
                 Le<k32u>(2),
                 Le<k32u>(3),
                 Le<k32s>(-4),
                 Le<k32s>(-5),
                 Le<k32s>(-6),
                 {3},
                 Le<k32u>(7),
                 {1},
                 stepPair}),
         {},
         arrayedPair,
         LeArray<k16s>({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                        15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, -29}),
         2,
         5,
         [](kObject m) { return RoSurfacePointCloudMsg_Length(m); },
         [](kObject m) { return RoSurfacePointCloudMsg_Width(m); },
         [](kObject m, kSize i) { return (void*)RoSurfacePointCloudMsg_RowAt(m, i); },
         [](kObject m) {
             // Ten points of three 16-bit values each make the thirty numbers of this payload. The
             // layer ends with the adjacency byte and the step pair, so stepLayer is empty for
             // this class.
             EXPECT_EQ(RoSurfacePointCloudMsg_XResolution(m), 1u);
             EXPECT_EQ(RoSurfacePointCloudMsg_YResolution(m), 2u);
             EXPECT_EQ(RoSurfacePointCloudMsg_ZResolution(m), 3u);
             EXPECT_EQ(RoSurfacePointCloudMsg_XOffset(m), -4);
             EXPECT_EQ(RoSurfacePointCloudMsg_YOffset(m), -5);
             EXPECT_EQ(RoSurfacePointCloudMsg_ZOffset(m), -6);
             EXPECT_EQ(RoSurfacePointCloudMsg_Source(m), RO_DATA_SOURCE_TOP_RIGHT);
             EXPECT_EQ(RoSurfacePointCloudMsg_Exposure(m), 7u);
             EXPECT_TRUE(RoSurfacePointCloudMsg_IsAdjacent(m));
             // Asked through the class's own accessors; the tests also ask for the same pair
             // through RoDataMsg.
             EXPECT_EQ(RoSurfacePointCloudMsg_StreamStep(m), RO_DATA_STEP_SURFACE);
             EXPECT_EQ(RoSurfacePointCloudMsg_StreamStepId(m), 1);
         }},
        {"RoSurfaceIntensityMsg", true, false,
         9,
         RO_DATA_MESSAGE_TYPE_SURFACE_INTENSITY,
         &xxRoSurfaceIntensityMsg_type,
         (kFunction)RoSurfaceIntensityMsg_ReadV9,
         (kFunction)RoSurfaceIntensityMsg_WriteV9,
         Concat({Le<k32u>(3),
                 Le<k32u>(4),
                 Le<k32u>(11),
                 Le<k32u>(12),
                 Le<k32s>(13),
                 Le<k32s>(-14),
                 {0},
                 Le<k32u>(15),
                 Bytes(3, 0)}),
         stepPair,
         arrayedPair,
         {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 255},
         3,
         4,
         [](kObject m) { return RoSurfaceIntensityMsg_Length(m); },
         [](kObject m) { return RoSurfaceIntensityMsg_Width(m); },
         [](kObject m, kSize i) { return (void*)RoSurfaceIntensityMsg_RowAt(m, i); },
         [](kObject m) {
             // An intensity takes one byte, so 3 x 4 cells are 12 bytes, and the block has neither
             // a z resolution nor a z offset.
             EXPECT_EQ(RoSurfaceIntensityMsg_XResolution(m), 11u);
             EXPECT_EQ(RoSurfaceIntensityMsg_YResolution(m), 12u);
             EXPECT_EQ(RoSurfaceIntensityMsg_XOffset(m), 13);
             EXPECT_EQ(RoSurfaceIntensityMsg_YOffset(m), -14);
             EXPECT_EQ(RoSurfaceIntensityMsg_Source(m), RO_DATA_SOURCE_TOP);
             EXPECT_EQ(RoSurfaceIntensityMsg_Exposure(m), 15u);
         }},
        {"RoProfilePointCloudMsg", true, false, 5, RO_DATA_MESSAGE_TYPE_PROFILE, &xxRoProfilePointCloudMsg_type,
         (kFunction)RoProfilePointCloudMsg_ReadV5, (kFunction)RoProfilePointCloudMsg_WriteV5,
         Concat({Le<k32u>(1),
                 Le<k32u>(4),
                 Le<k32u>(21),
                 Le<k32u>(22),
                 Le<k32s>(-23),
                 Le<k32s>(24),
                 {4},
                 Le<k32u>(25),
                 {1},
                 Bytes(2, 0)}),
         stepPair, arrayedPair, LeArray<k16s>({-100, 5, -50, 6, 0, 7, 50, -32768}), 1, 4,
         [](kObject m) { return RoProfilePointCloudMsg_Count(m); },
         [](kObject m) { return RoProfilePointCloudMsg_Width(m); },
         [](kObject m, kSize i) { return (void*)RoProfilePointCloudMsg_At(m, i); },
         [](kObject m) {
             // One profile of four points, each an x and a z of 16 bits, which gives the eight
             // payload numbers.
             EXPECT_EQ(RoProfilePointCloudMsg_XResolution(m), 21u);
             EXPECT_EQ(RoProfilePointCloudMsg_ZResolution(m), 22u);
             EXPECT_EQ(RoProfilePointCloudMsg_XOffset(m), -23);
             EXPECT_EQ(RoProfilePointCloudMsg_ZOffset(m), 24);
             EXPECT_EQ(RoProfilePointCloudMsg_Source(m), RO_DATA_SOURCE_TOP_BOTTOM);
             EXPECT_EQ(RoProfilePointCloudMsg_Exposure(m), 25u);
             EXPECT_EQ(RoProfilePointCloudMsg_CameraIndex(m), 1);
             // Point 1 is the second pair of the payload, -50 and 6.
             EXPECT_EQ(RoProfilePointCloudMsg_At(m, 0)[1].x, -50);
             EXPECT_EQ(RoProfilePointCloudMsg_At(m, 0)[1].y, 6); // the point's z
         }},
        {"RoUniformProfileMsg", true, false, 6, RO_DATA_MESSAGE_TYPE_RESAMPLED_PROFILE, &xxRoUniformProfileMsg_type,
         (kFunction)RoUniformProfileMsg_ReadV6, (kFunction)RoUniformProfileMsg_WriteV6,
         Concat({Le<k32u>(2),
                 Le<k32u>(3),
                 Le<k32u>(31),
                 Le<k32u>(32),
                 Le<k32s>(33),
                 Le<k32s>(-34),
                 {2},
                 Le<k32u>(35),
                 Bytes(3, 0)}),
         stepPair, arrayedPair, LeArray<k16s>({1, 2, 3, -1, -2, -32768}), 2, 3,
         [](kObject m) { return RoUniformProfileMsg_Count(m); }, [](kObject m) { return RoUniformProfileMsg_Width(m); },
         [](kObject m, kSize i) { return (void*)RoUniformProfileMsg_At(m, i); },
         [](kObject m) {
             // Two profiles of three heights. This layout has no camera index; three zero bytes
             // follow the exposure.
             EXPECT_EQ(RoUniformProfileMsg_XResolution(m), 31u);
             EXPECT_EQ(RoUniformProfileMsg_ZResolution(m), 32u);
             EXPECT_EQ(RoUniformProfileMsg_XOffset(m), 33);
             EXPECT_EQ(RoUniformProfileMsg_ZOffset(m), -34);
             EXPECT_EQ(RoUniformProfileMsg_Source(m), RO_DATA_SOURCE_TOP_LEFT);
             EXPECT_EQ(RoUniformProfileMsg_Exposure(m), 35u);
         }},
        {"RoProfileIntensityMsg", true, false,
         7,
         RO_DATA_MESSAGE_TYPE_PROFILE_INTENSITY,
         &xxRoProfileIntensityMsg_type,
         (kFunction)RoProfileIntensityMsg_ReadV7,
         (kFunction)RoProfileIntensityMsg_WriteV7,
         Concat({Le<k32u>(2), Le<k32u>(3), Le<k32u>(41), Le<k32s>(-42), {3}, Le<k32u>(43), {2}, Bytes(2, 0)}),
         stepPair,
         arrayedPair,
         {9, 8, 7, 6, 5, 4},
         2,
         3,
         [](kObject m) { return RoProfileIntensityMsg_Count(m); },
         [](kObject m) { return RoProfileIntensityMsg_Width(m); },
         [](kObject m, kSize i) { return (void*)RoProfileIntensityMsg_At(m, i); },
         [](kObject m) {
             // As with the other intensities there is no z. The byte after the exposure 43 is the
             // camera index, and two zero bytes fill up the layer.
             EXPECT_EQ(RoProfileIntensityMsg_XResolution(m), 41u);
             EXPECT_EQ(RoProfileIntensityMsg_XOffset(m), -42);
             EXPECT_EQ(RoProfileIntensityMsg_Source(m), RO_DATA_SOURCE_TOP_RIGHT);
             EXPECT_EQ(RoProfileIntensityMsg_Exposure(m), 43u);
             EXPECT_EQ(RoProfileIntensityMsg_CameraIndex(m), 2);
         }},
        {"RoRangeMsg", false, false, 3, RO_DATA_MESSAGE_TYPE_RANGE, &xxRoRangeMsg_type, (kFunction)RoRangeMsg_ReadV3,
         (kFunction)RoRangeMsg_WriteV3, Concat({Le<k32u>(5), Le<k32u>(51), Le<k32s>(-52), {200}, Le<k32u>(53), Bytes(3, 0)}),
         stepPair, arrayedPair, LeArray<k16s>({-32768, -1, 0, 1, 32767}), 5, 0,
         [](kObject m) { return RoRangeMsg_Count(m); }, nullptr,
         [](kObject m, kSize i) { return (void*)RoRangeMsg_At(m, i); },
         [](kObject m) {
             // An array, not a grid: the block starts with one count, 5, and the z resolution
             // follows directly at offset 4.
             EXPECT_EQ(RoRangeMsg_ZResolution(m), 51u);
             EXPECT_EQ(RoRangeMsg_ZOffset(m), -52);
             EXPECT_EQ(RoRangeMsg_Source(m), 200);
             EXPECT_EQ(RoRangeMsg_Exposure(m), 53u);
             // The last of the five values is the largest a k16s can hold.
             EXPECT_EQ(RoRangeMsg_At(m, 4)[0], 32767);
         }},
        {"RoRangeIntensityMsg", false, false, 4, RO_DATA_MESSAGE_TYPE_RANGE_INTENSITY, &xxRoRangeIntensityMsg_type,
         (kFunction)RoRangeIntensityMsg_ReadV4, (kFunction)RoRangeIntensityMsg_WriteV4,
         Concat({Le<k32u>(3), {2}, Le<k32u>(61), Bytes(3, 0)}), stepPair, arrayedPair, {7, 8, 9}, 3, 0,
         [](kObject m) { return RoRangeIntensityMsg_Count(m); }, nullptr,
         [](kObject m, kSize i) { return (void*)RoRangeIntensityMsg_At(m, i); },
         [](kObject m) {
             // The shortest first layer of the table: a count, the source byte, the exposure and
             // three zero bytes, with neither resolution nor offset.
             EXPECT_EQ(RoRangeIntensityMsg_Source(m), RO_DATA_SOURCE_TOP_LEFT);
             EXPECT_EQ(RoRangeIntensityMsg_Exposure(m), 61u);
         }},
        // Sections: the pose travels as angle, x, y.
        {"RoSectionMsg", true, true, 20, RO_DATA_MESSAGE_TYPE_SECTION, &xxRoSectionMsg_type,
         (kFunction)RoSectionMsg_ReadV20, (kFunction)RoSectionMsg_WriteV20,
         Concat({Le<k32u>(2), Le<k32u>(3), Le<k32u>(71), Le<k32u>(72), Le<k32s>(-73), Le<k32s>(74), {3}, Le<k32u>(9),
                 Le<k32u>(75), Le<k32s>(90000), Le<k32s>(-1500), Le<k32s>(2500)}),
         stepPair, {}, LeArray<k16s>({1, -2, 3, -4, 5, -32768}), 2, 3, [](kObject m) { return RoSectionMsg_Count(m); },
         [](kObject m) { return RoSectionMsg_Width(m); }, [](kObject m, kSize i) { return (void*)RoSectionMsg_At(m, i); },
         [](kObject m) {
             // The section id, 9, stands between the source byte and the exposure 75. The pose
             // values close the layer, so the step pair follows the y pose directly.
             EXPECT_EQ(RoSectionMsg_Id(m), 9u);
             EXPECT_EQ(RoSectionMsg_XResolution(m), 71u);
             EXPECT_EQ(RoSectionMsg_ZResolution(m), 72u);
             EXPECT_EQ(RoSectionMsg_XOffset(m), -73);
             EXPECT_EQ(RoSectionMsg_ZOffset(m), 74);
             EXPECT_EQ(RoSectionMsg_Source(m), RO_DATA_SOURCE_TOP_RIGHT);
             EXPECT_EQ(RoSectionMsg_Exposure(m), 75u);
             EXPECT_EQ(RoSectionMsg_AnglePose(m), 90000);
             EXPECT_EQ(RoSectionMsg_XPose(m), -1500);
             EXPECT_EQ(RoSectionMsg_YPose(m), 2500);
         }},
        {"RoSectionIntensityMsg", true, true, 21, RO_DATA_MESSAGE_TYPE_SECTION_INTENSITY,
         &xxRoSectionIntensityMsg_type, (kFunction)RoSectionIntensityMsg_ReadV21,
         (kFunction)RoSectionIntensityMsg_WriteV21,
         Concat({Le<k32u>(2), Le<k32u>(3), Le<k32u>(81), Le<k32s>(-82), {0}, Le<k32u>(7), Le<k32u>(83), Le<k32s>(-90000),
                 Le<k32s>(1), Le<k32s>(-2)}),
         stepPair, {}, {10, 20, 30, 40, 50, 60}, 2, 3, [](kObject m) { return RoSectionIntensityMsg_Count(m); },
         [](kObject m) { return RoSectionIntensityMsg_Width(m); },
         [](kObject m, kSize i) { return (void*)RoSectionIntensityMsg_At(m, i); },
         [](kObject m) {
             // Same order as the section without the z fields: the id 7 comes after the source
             // byte and before the exposure 83. The angle is negative here, so its sign is checked
             // too.
             EXPECT_EQ(RoSectionIntensityMsg_Id(m), 7u);
             EXPECT_EQ(RoSectionIntensityMsg_XResolution(m), 81u);
             EXPECT_EQ(RoSectionIntensityMsg_XOffset(m), -82);
             EXPECT_EQ(RoSectionIntensityMsg_Source(m), RO_DATA_SOURCE_TOP);
             EXPECT_EQ(RoSectionIntensityMsg_Exposure(m), 83u);
             EXPECT_EQ(RoSectionIntensityMsg_AnglePose(m), -90000);
             EXPECT_EQ(RoSectionIntensityMsg_XPose(m), 1);
             EXPECT_EQ(RoSectionIntensityMsg_YPose(m), -2);
         }},
    };
}

// The body whose block holds the given layers (and extra bytes of a newer sender), then the payload.
Bytes Body(const ClassCase& c, std::initializer_list<Bytes> blockParts)
{
    // The payload stands outside the block, so a reader has to use the block's length to find
    // where it begins, whatever the block holds.
    return Concat({Block(Concat(blockParts)), c.payload});
}

Bytes FullBody(const ClassCase& c)
{
    // A layer the class does not have is an empty byte string and adds nothing, so one call fits
    // every class.
    return Body(c, {c.layer1, c.stepLayer, c.arrayedLayer});
}

// The fields the step and arrayed layers fill. In the expectations -1 marks one that no layer
// gave; for sections the step and its id start with values instead.
struct StreamFields
{
    RoDataStep step;
    k32s stepId;
    k32s arrayedCount;
    k32s arrayedIndex;
};

void ExpectStreamFields(kObject msg, const StreamFields& f, const std::string& label)
{
    EXPECT_EQ(RoDataMsg_StreamStep(msg), f.step) << label;
    EXPECT_EQ(RoDataMsg_StreamStepId(msg), f.stepId) << label;
    EXPECT_EQ(RoDataMsg_ArrayedCount(msg), f.arrayedCount) << label;
    EXPECT_EQ(RoDataMsg_ArrayedIndex(msg), f.arrayedIndex) << label;
}

// The stream fields a body gives with or without its step and arrayed layers: a section starts with step
// 4 and step id 0; the point cloud's step pair belongs to its first layer.
StreamFields Expected(const ClassCase& c, bool stepLayer, bool arrayedLayer)
{
    // For a section, no step layer leaves step SECTION and id 0, and a step layer replaces them by
    // SURFACE and 1. For other classes with a step layer the pair goes from -1 to the same values.
    StreamFields f = c.section ? StreamFields{RO_DATA_STEP_SECTION, 0, -1, -1} : StreamFields{-1, -1, -1, -1};

    // An empty stepLayer means the pair is in the first layer and so is present in every body of
    // that class.
    if (stepLayer || c.stepLayer.empty())
    {
        f.step = RO_DATA_STEP_SURFACE;
        f.stepId = 1;
    }
    // Sections have no arrayed layer, so both fields stay -1 even for a full body.
    if (arrayedLayer && !c.arrayedLayer.empty())
    {
        f.arrayedCount = 2;
        f.arrayedIndex = 0;
    }
    return f;
}

// The first layer with other dimensions.
Bytes WithDimensions(const ClassCase& c, k32u rows, k32u columns)
{
    // Works on a copy, so the rest of the layer keeps its valid contents and the dimensions are
    // the only change.
    Bytes layer1 = c.layer1;
    std::memcpy(layer1.data(), Le(rows).data(), 4);
    // In an array the bytes at offset 4 already belong to the next field, so the columns are
    // written for grids only.
    if (c.grid)
        std::memcpy(layer1.data() + 4, Le(columns).data(), 4);
    return layer1;
}

// The payload bytes as the message holds them (the machine is little-endian, as the stream).
Bytes ContentBytes(const ClassCase& c, kObject msg)
{
    // Reads the whole payload from the address of row 0, which holds only as long as the rows lie
    // one after another without gaps.
    const uint8_t* first = (const uint8_t*)c.row(msg, 0);
    return Bytes(first, first + c.payload.size());
}
} // namespace

TEST_F(RoContentMsgTest, ReadsBlocksOfEveryLengthAndFindsThePayloadAfterThem)
{
    for (const ClassCase& c : Classes())
    {
        struct Variant
        {
            std::string label;
            Bytes body;
            StreamFields fields;
        };
        // The block grows from its shortest form to one longer than any field known here. The
        // extra 0xEE bytes have to be skipped: a reader that started the payload after the last
        // field it knows would fail the content check. For sections, which have no arrayed layer,
        // they also must not be taken for one. For the point cloud the first two variants are the
        // same body.
        const Variant variants[] = {
            {"first layer only", Body(c, {c.layer1}), Expected(c, false, false)},
            {"up to the step pair", Body(c, {c.layer1, c.stepLayer}), Expected(c, true, false)},
            {"every layer", FullBody(c), Expected(c, true, true)},
            {"every layer and 4 bytes more", Body(c, {c.layer1, c.stepLayer, c.arrayedLayer, Bytes(4, 0xEE)}),
             Expected(c, true, true)},
            {"every layer and 10 bytes more", Body(c, {c.layer1, c.stepLayer, c.arrayedLayer, Bytes(10, 0xEE)}),
             Expected(c, true, true)},
        };
        for (const Variant& v : variants)
        {
            // The number in the label is the block's length without its own two length bytes, so a
            // full uniform surface shows 44 + 8 + 8 = 60.
            std::string label =
                c.name + ", " + v.label + " (block " + std::to_string(v.body.size() - c.payload.size() - 2) + ")";
            kObject msg = kNULL;
            kSize consumed = 0;

            ASSERT_EQ(RoMsgTestAssembly::ReadBody(v.body, *c.type, c.read, &msg, &consumed), kOK) << label;
            // The read has to end exactly at the end of the body, with nothing left over and
            // nothing read beyond it.
            EXPECT_EQ(consumed, v.body.size()) << label;
            EXPECT_EQ(kObject_Type(msg), *c.type) << label;
            EXPECT_EQ(RoDataMsg_Type(msg), c.typeId) << label;
            ExpectStreamFields(msg, v.fields, label);
            EXPECT_EQ(c.rowCount(msg), c.rows) << label;
            if (c.columnCount)
            {
                EXPECT_EQ(c.columnCount(msg), c.columns) << label;
            }
            EXPECT_EQ(ContentBytes(c, msg), c.payload) << label;
            // The first layer is the same in every variant, so its fields must not depend on how
            // long the block is.
            c.expectAttributes(msg);
            EXPECT_EQ(kObject_Destroy(msg), kOK);
        }
    }
}

TEST_F(RoContentMsgTest, FullBodiesAreWrittenBackByteForByte)
{
    for (const ClassCase& c : Classes())
    {
        // Full bodies, because a message is written with a full block even if it was not read from
        // one, as the test of messages without content shows. A shorter body could not come back
        // equal.
        Bytes body = FullBody(c);
        kObject msg = kNULL;

        ASSERT_EQ(RoMsgTestAssembly::ReadBody(body, *c.type, c.read, &msg), kOK) << c.name;
        EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, c.write), body) << c.name;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoContentMsgTest, StreamMapsWireIdsToClassesThatKeepTheirOwnTypeIds)
{
    // Uniform profile: wire id 6, type 7; profile intensity: wire id 7, type 6.
    for (const ClassCase& c : Classes())
    {
        // A set of one item whose id word has bit 15 set as well: wire id 6 becomes 0x8006.
        Bytes set = Item((k16u)(0x8000 | c.id), FullBody(c));
        RoMsgTestAssembly::Stream in(set);
        RoMsgTestAssembly::Stream out;
        RoDataSet read = kNULL;

        ASSERT_EQ(in.Read(&read), kOK) << c.name;
        // Borrowed from the set: it is not destroyed separately, since destroying the set below
        // takes care of it.
        kObject msg = RoDataSet_At(read, 0);
        EXPECT_EQ(kObject_Type(msg), *c.type) << c.name;
        EXPECT_EQ(RoDataMsg_Type(msg), c.typeId) << c.name;
        EXPECT_STREQ(kType_Name(kObject_Type(msg)), c.name.c_str());

        // The stream writer writes it back under the same id.
        EXPECT_EQ(out.Write(read), kOK) << c.name;
        // Compares the whole item with its id word, so writing the type id in place of the wire id
        // would fail for the two profile classes whose numbers are swapped.
        EXPECT_EQ(out.Written(), set) << c.name;
        EXPECT_EQ(kObject_Destroy(read), kOK);
    }
}

TEST_F(RoContentMsgTest, BlocksThatEndInsideTheirFieldsFailTheRead)
{
    for (const ClassCase& c : Classes())
    {
        // The layer that directly follows the first one. For the point cloud that is the arrayed
        // pair.
        const Bytes& next = c.stepLayer.empty() ? c.arrayedLayer : c.stepLayer;
        const Bytes full = FullBody(c);
        struct Variant
        {
            std::string label;
            Bytes body;
        };
        // In the first two variants the block's length agrees with its bytes but ends within a
        // layer: one byte short, or after the first half of an 8-byte pair. Four bytes after the
        // last known layer are accepted in the test above; four bytes of a known layer are not. In
        // the third variant the block is sound and the payload lacks its last byte.
        const Variant variants[] = {
            {"shorter than the first layer", Body(c, {Bytes(c.layer1.begin(), c.layer1.end() - 1)})},
            {"ending inside a started layer", Body(c, {c.layer1, Bytes(next.begin(), next.begin() + 4)})},
            {"payload cut short", Bytes(full.begin(), full.end() - 1)},
        };
        for (const Variant& v : variants)
        {
            kObject msg = kNULL;
            EXPECT_NE(RoMsgTestAssembly::ReadBody(v.body, *c.type, c.read, &msg), kOK) << c.name << ", " << v.label;
        }
    }
}

TEST_F(RoContentMsgTest, EmptyDimensionsCarryNoPayloadAndKeepTheirBlock)
{
    for (const ClassCase& c : Classes())
    {
        // Once without rows and once without columns; both make the content empty while the other
        // dimension is not zero.
        for (const auto& [rows, columns] : {std::pair<k32u, k32u>{0, 4}, std::pair<k32u, k32u>{3, 0}})
        {
            // An array has one dimension, so the second pair would mean three real items, and a
            // body without a payload would be wrong for it.
            if (!c.grid && rows > 0)
                continue;

            Bytes body = Block(Concat({WithDimensions(c, rows, columns), c.stepLayer, c.arrayedLayer}));
            kObject msg = kNULL;

            ASSERT_EQ(RoMsgTestAssembly::ReadBody(body, *c.type, c.read, &msg), kOK) << c.name << " " << rows;
            // The dimension that is not zero has to be kept: a grid of 3 rows and 0 columns still
            // answers 3, and writing it gives the same block.
            EXPECT_EQ(c.rowCount(msg), rows) << c.name;
            if (c.columnCount)
            {
                EXPECT_EQ(c.columnCount(msg), columns) << c.name;
            }
            EXPECT_EQ(RoMsgTestAssembly::WriteBody(msg, c.write), body) << c.name;
            EXPECT_EQ(kObject_Destroy(msg), kOK);
        }
    }
}

TEST_F(RoContentMsgTest, RowsArePointersIntoTheContent)
{
    const ClassCase surface = Classes()[0];
    kObject msg = kNULL;
    ASSERT_EQ(RoMsgTestAssembly::ReadBody(FullBody(surface), *surface.type, surface.read, &msg), kOK);

    // Row 2 of 3 x 4 begins with the ninth height.
    EXPECT_EQ(RoUniformSurfaceMsg_RowAt(msg, 2), RoUniformSurfaceMsg_RowAt(msg, 0) + 8);
    // With four heights in a row, row 2 begins at element 8 of the payload, whose value is 20.
    EXPECT_EQ(RoUniformSurfaceMsg_RowAt(msg, 2)[0], 20);
    EXPECT_EQ(RoUniformSurfaceMsg_RowAt(msg, 0)[0], -32768);

    // 3 is one past the last row. The call answers null and also reports a failed check, which is
    // collected next.
    EXPECT_EQ(RoUniformSurfaceMsg_RowAt(msg, 3), kNULL);
    // Takes the reports gathered so far; exactly one is expected, so the valid calls above must
    // not have reported anything.
    auto failures = RoTest::TakeCheckFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Assertion);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoContentMsgTest, MessagesWithoutContentAnswerZeroAfterReportingIt)
{
    for (const ClassCase& c : Classes())
    {
        kObject msg = kNULL;
        // Builds the object by hand, memory first and then the class's VInit from its virtual
        // table, so that it exists without content.
        ASSERT_EQ(kAlloc_GetObject(kAlloc_App(), *c.type, &msg), kOK);
        auto vInit = ((RoDataMsgVTable*)kType_VTable(*c.type))->VInit;
        ASSERT_EQ(vInit(msg, *c.type, kAlloc_App()), kOK) << c.name;

        EXPECT_EQ(RoDataMsg_Type(msg), c.typeId) << c.name;
        ExpectStreamFields(msg, c.section ? StreamFields{RO_DATA_STEP_SECTION, 0, -1, -1} : StreamFields{-1, -1, -1, -1},
                           c.name);
        // With no content there is nothing beyond the object itself to count.
        EXPECT_EQ(kObject_Size(msg), kType_InnerSize(*c.type)) << c.name;
        EXPECT_EQ(c.rowCount(msg), 0u) << c.name;
        if (c.columnCount)
        {
            EXPECT_EQ(c.columnCount(msg), 0u) << c.name;
        }
        EXPECT_EQ(c.row(msg, 0), nullptr) << c.name;
        // One report for each question that needs the content: rows, columns and row 0 for a grid,
        // and two for an array, which has no columns to ask for. They are taken here so that the
        // report of the write below is counted alone.
        EXPECT_EQ(RoTest::TakeCheckFailures().size(), c.columnCount ? 3u : 2u) << c.name;

        // The written body is a full block and no payload, and reads back.
        Bytes body = RoMsgTestAssembly::WriteBody(msg, c.write);
        EXPECT_EQ(RoTest::TakeCheckFailures().size(), 1u) << c.name;
        // Two length bytes and every layer the class has, for a uniform surface 2 + 44 + 8 + 8 =
        // 62. The layers are written although the message never received them.
        EXPECT_EQ(body.size(), 2 + c.layer1.size() + c.stepLayer.size() + c.arrayedLayer.size()) << c.name;
        // Destroyed before the variable is used again for the message read back.
        EXPECT_EQ(kObject_Destroy(msg), kOK);
        ASSERT_EQ(RoMsgTestAssembly::ReadBody(body, *c.type, c.read, &msg), kOK) << c.name;
        EXPECT_EQ(c.rowCount(msg), 0u) << c.name;
        EXPECT_EQ(kObject_Destroy(msg), kOK);
    }
}

TEST_F(RoContentMsgTest, ClonesOwnTheirContentAndKeepEveryField)
{
    for (const ClassCase& c : Classes())
    {
        kObject msg = kNULL;
        kObject clone = kNULL;
        ASSERT_EQ(RoMsgTestAssembly::ReadBody(FullBody(c), *c.type, c.read, &msg), kOK);

        ASSERT_EQ(kObject_Clone(&clone, msg, kNULL), kOK) << c.name;
        // Different addresses for row 0 show that the clone has content of its own.
        EXPECT_NE(c.row(clone, 0), c.row(msg, 0)) << c.name;
        // The original goes before the clone is examined, so content shared between them would no
        // longer be there for the checks below.
        EXPECT_EQ(kObject_Destroy(msg), kOK);

        ExpectStreamFields(clone, Expected(c, true, true), c.name);
        c.expectAttributes(clone);
        EXPECT_EQ(ContentBytes(c, clone), c.payload) << c.name;
        EXPECT_EQ(RoMsgTestAssembly::WriteBody(clone, c.write), FullBody(c)) << c.name;
        // Strictly greater, because the size also counts what the content object needs besides its
        // items.
        EXPECT_GT(kObject_Size(clone), kType_InnerSize(*c.type) + c.payload.size()) << c.name;
        EXPECT_EQ(kObject_Destroy(clone), kOK);
    }
}

TEST_F(RoContentMsgTest, AllocateReplacesTheContentByZeroedItems)
{
    RoUniformSurfaceMsg surface = kNULL;
    RoProfilePointCloudMsg profile = kNULL;
    ASSERT_EQ(RoUniformSurfaceMsg_Construct(&surface, kNULL), kOK);
    ASSERT_EQ(RoProfilePointCloudMsg_Construct(&profile, kNULL), kOK);

    ASSERT_EQ(RoUniformSurfaceMsg_Allocate(surface, 2, 3), kOK);
    // Marks an item of the first content, to be looked for after the second allocation.
    RoUniformSurfaceMsg_RowAt(surface, 1)[2] = 7;
    // The second call works on a surface that already has content and asks for a larger size.
    ASSERT_EQ(RoUniformSurfaceMsg_Allocate(surface, 5, 6), kOK);
    EXPECT_EQ(RoUniformSurfaceMsg_Length(surface), 5u);
    EXPECT_EQ(RoUniformSurfaceMsg_Width(surface), 6u);
    // The 7 is gone: old items are not carried over, and the new ones start at zero.
    EXPECT_EQ(RoUniformSurfaceMsg_RowAt(surface, 1)[2], 0);

    ASSERT_EQ(RoProfilePointCloudMsg_Allocate(profile, 1, 2048), kOK);
    // Looks at the content field directly, since the item type has no accessor used here. A point
    // is a kPoint16s, with its z in y.
    EXPECT_EQ(kArray2_ItemType(xRoProfilePointCloudMsg_CastRaw(profile)->content), kTypeOf(kPoint16s));
    EXPECT_EQ(RoProfilePointCloudMsg_Width(profile), 2048u);

    EXPECT_EQ(kObject_Destroy(surface), kOK);
    EXPECT_EQ(kObject_Destroy(profile), kOK);
}

TEST_F(RoContentMsgTest, ForgedDimensionsFailBeforeAnythingLargeIsAllocated)
{
    struct Case
    {
        std::string label;
        Bytes item;
    };
    std::vector<ClassCase> classes = Classes();
    // Builds an item of the class at the given index with valid layers, false dimensions and a
    // payload of the given length. The item is as long as its bytes, so the dimensions are what
    // contradicts it.
    auto forged = [&](kSize index, k32u rows, k32u columns, kSize payloadBytes) {
        const ClassCase& c = classes[index];
        return Item((k16u)(0x8000 | c.id),
                    Concat({Block(Concat({WithDimensions(c, rows, columns), c.stepLayer, c.arrayedLayer})),
                            Bytes(payloadBytes, 0x11)}));
    };
    // Several products break narrower arithmetic: 2^16 x 2^16 is 2^32, which is 0 in 32 bits, and
    // 2^31 ranges of two bytes wrap the same way. The point cloud's size does not fit in 64 bits
    // either. The fifth-index case is close to valid: 2 x 3 intensities need 6 bytes and 5 are
    // there.
    const Case cases[] = {
        {"65535 x 65535 surface in a short item", forged(0, 65535, 65535, 20)},
        {"u32 x u32 point cloud in a 70-byte item", forged(1, 0xFFFFFFFF, 0xFFFFFFFF, 0)},
        {"2^31 intensity rows of 2^31", forged(2, 0x80000000, 0x80000000, 100)},
        {"a profile of 2^31 points", forged(3, 1, 0x80000000, 16)},
        {"2^20 uniform profiles of 2^20", forged(4, 1 << 20, 1 << 20, 12)},
        {"one intensity byte too many", forged(5, 2, 3, 5)},
        {"a range count of 2^31", forged(6, 0x80000000, 0, 10)},
        {"a range intensity count of 2^32 - 1", forged(7, 0xFFFFFFFF, 0, 3)},
        {"a section of u32 x u32", forged(8, 0xFFFFFFFF, 0xFFFFFFFF, 12)},
        {"a section intensity of 2^16 x 2^16", forged(9, 1 << 16, 1 << 16, 6)},
    };
    // 64 KiB is far above what these short items need and far below what their dimensions claim.
    constexpr kSize limit = 64 * 1024;
    for (const Case& c : cases)
    {
        kAlloc alloc = kNULL;
        ASSERT_EQ(RoMsgTestAssembly::LargestBlockAlloc_Construct(&alloc, limit), kOK);
        // A second, valid set follows the item, so a reader that trusted the dimensions would find
        // more bytes to take.
        RoMsgTestAssembly::Stream in(Concat({c.item, RoGolden::oneStampSet}));
        RoDataSet set = kNULL;

        EXPECT_EQ(in.Read(&set, alloc), kERROR_FORMAT) << c.label;
        EXPECT_LE(RoMsgTestAssembly::LargestBlockAlloc_Largest(alloc), limit) << c.label;
        // The failed read stops at the end of its item and leaves the bytes of the next set in the
        // stream.
        EXPECT_EQ(in.Consumed(), c.item.size()) << c.label;
        EXPECT_EQ(kObject_Destroy(alloc), kOK);
    }
}

TEST_F(RoContentMsgTest, RangeBlockStoresItsSourceOnlyOnceEveryLayerIsRead)
{
    // A block whose second layer is cut: the source read in the first layer is not kept.
    const ClassCase range = Classes()[6];
    // The first layer is complete and carries the source 200; the step pair after it stops after
    // four of its eight bytes.
    RoMsgTestAssembly::Stream stream(Body(range, {range.layer1, Bytes(range.stepLayer.begin(), range.stepLayer.begin() + 4)}));
    RoRangeMsg msg = kNULL;
    k32u count = 0;
    ASSERT_EQ(RoRangeMsg_Construct(&msg, kNULL), kOK);

    // Calls the block's reader directly on a message constructed here, so the message can still be
    // examined after the failure.
    EXPECT_EQ(RoRangeMsg_ReadV3Attr(msg, stream.serializer, &count), kERROR_FORMAT);
    // Still the source it had before the read, not the 200 that came in the first layer.
    EXPECT_EQ(RoRangeMsg_Source(msg), RO_DATA_SOURCE_TOP);
    EXPECT_EQ(kObject_Destroy(msg), kOK);
}

TEST_F(RoContentMsgTest, LargeGridsReadThroughStreamsThatHandOutFewBytes)
{
    // A surface whose heights fill several first allocations, read while the stream holds a chunk at a
    // time, and one that declares a gigabyte and ends early.
    RoDataSet set = kNULL;
    RoUniformSurfaceMsg surface = kNULL;
    ASSERT_EQ(RoDataSet_Construct(&set, kNULL), kOK);
    ASSERT_EQ(RoUniformSurfaceMsg_Construct(&surface, kNULL), kOK);
    // 700 rows of 1000 heights are 1,400,000 bytes, much more than either chunk size used below.
    ASSERT_EQ(RoUniformSurfaceMsg_Allocate(surface, 700, 1000), kOK);
    // The value depends on row and column, so a shifted row would show. The largest is 699 * 7 +
    // 999 = 5892, which fits a k16s.
    for (kSize row = 0; row < 700; ++row)
        for (kSize column = 0; column < 1000; ++column)
            RoUniformSurfaceMsg_RowAt(surface, row)[column] = (k16s)(row * 7 + column);
    // From here the set owns the surface: destroying the set below is enough, and the surface is
    // not destroyed on its own.
    ASSERT_EQ(RoDataSet_Add(set, surface), kOK);
    RoMsgTestAssembly::Stream out;
    ASSERT_EQ(out.Write(set), kOK);
    EXPECT_EQ(kObject_Destroy(set), kOK);
    Bytes bytes = out.Written();

    // Neither chunk holds the whole surface, so the read has to go on over many refills.
    for (kSize chunk : {kSize(4096), kSize(100000)})
    {
        RoMsgTestAssembly::Stream in(bytes, kNULL, chunk);
        ASSERT_EQ(in.Read(&set), kOK) << chunk;
        RoUniformSurfaceMsg read = RoDataSet_At(set, 0);
        ASSERT_EQ(RoUniformSurfaceMsg_Length(read), 700u);
        // The last height of rows at the start, at the end and around 64 KiB: a row takes 2000
        // bytes, so row 31 ends at 64,000 and row 32 runs across the mark at 65,536.
        for (kSize row : {kSize(0), kSize(31), kSize(32), kSize(699)})
            EXPECT_EQ(RoUniformSurfaceMsg_RowAt(read, row)[999], (k16s)(row * 7 + 999)) << chunk << " " << row;
        EXPECT_EQ(kObject_Destroy(set), kOK);
    }

    // Nearly a gigabyte declared: 16384 rows of 32000 heights, the item ending after 100 KiB.
    Bytes head = Bytes(bytes.begin(), bytes.begin() + 6 + 62);
    // The item's size is at offset 0. It is raised to 1 GiB so that it has room for the false
    // dimensions: 16384 x 32000 heights of two bytes are 1,048,576,000 bytes. The size check
    // therefore has nothing to object to, and the read can fail only once the bytes run out.
    std::memcpy(head.data(), Le<k32u>(0x40000000).data(), 4);
    // Offset 8 is behind the 6-byte item header and the block's 2-byte length, where the first
    // layer begins with its rows; the columns follow at 12.
    std::memcpy(head.data() + 8, Le<k32u>(16384).data(), 4);
    std::memcpy(head.data() + 12, Le<k32u>(32000).data(), 4);
    Bytes forged = Concat({head, Bytes(100 * 1024, 0x22)});
    constexpr kSize limit = 1024 * 1024;
    kAlloc alloc = kNULL;
    ASSERT_EQ(RoMsgTestAssembly::LargestBlockAlloc_Construct(&alloc, limit), kOK);
    {
        // In its own scope, so the stream is gone before the allocator is examined and destroyed.
        RoMsgTestAssembly::Stream in(forged, kNULL, 4096);
        // kERROR_INCOMPLETE, not the kERROR_FORMAT of the test before: the numbers agree with each
        // other, but the stream ends early.
        EXPECT_EQ(in.Read(&set, alloc), kERROR_INCOMPLETE);
    }
    // No single block above 1 MiB although nearly a gigabyte was declared, so memory has to be
    // taken as data arrives and not from the declared size.
    EXPECT_LE(RoMsgTestAssembly::LargestBlockAlloc_Largest(alloc), limit);
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}
