// The output helpers on a frame output the kit lays out: values and decisions, the first result of a
// frame, graphics handed over or kept, features, and data outputs holding their own copies.
#include "KitObjects.h"

#include <TbxHelperLib/ThlOutput.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

using namespace TbxKit;

namespace
{
// Outputs A 0, B 1 (measurements), P 2 (point feature), Surface 3, Profile 4, Raw 5, Text 6.
class OutputTest : public testing::Test
{
protected:
    // The outputs are added in a mixed order on purpose. Indices are given by kind, measurements
    // first, then features, then data, so B is added fourth but has index 1. The tool and the
    // output both need the finished configuration, which is why they are made last.
    void SetUp() override
    {
        TbxToolDataOutputInfo surface = kNULL;

        ASSERT_EQ(NewToolInfo(&info), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "A", "A", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_SURFACE, "Surface", "Surface", &surface), kOK);
        ASSERT_EQ(TbxToolDataOutputInfo_SetHasIntensity(surface, kTRUE), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_POINT_FEATURE, "P", "P", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_MEASUREMENT, "B", "B", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_UNIFORM_PROFILE, "Profile", "Profile", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, TBX_DATA_TYPE_RAW_PROFILE, "Raw", "Raw", kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddOutput(info, 0x80000001u, "Text", "Text", kNULL), kOK);
        ASSERT_EQ(NewToolCfg(info, &config), kOK);
        ASSERT_EQ(NewSensorInfo(&sensor), kOK);
        ASSERT_EQ(ConstructTool(&tool, xxTbxTool_type, config, sensor, kNULL), kOK);
        NewOutput();
    }

    // Goes from the output back to the tool information, the reverse of the order in which they
    // were made, so nothing outlives what it was built from.
    void TearDown() override
    {
        kObject_Destroy(output);
        kObject_Destroy(tool);
        kObject_Destroy(sensor);
        kObject_Destroy(config);
        kObject_Destroy(info);
    }

    // A new frame output, laid out from the configuration as it is now.
    void NewOutput()
    {
        // The old output goes first, together with the results, renderings and data it holds.
        // References and handles taken from it must not be used afterwards. A test that changes
        // the configuration calls this to have the change take effect.
        kObject_Destroy(output);
        output = kNULL;
        ASSERT_EQ(NewToolOutput(config, &output), kOK);
    }

    ToolOutputModel& Model()
    {
        return ModelOf<ToolOutputModel>(output);
    }

    kObject DataAt(kSize outputIndex)
    {
        // Data outputs begin at index 3, after two measurements and one feature. A smaller index
        // would wrap around, as kSize is unsigned. The handle still belongs to the output, so
        // tests do not destroy it.
        return Model().data[outputIndex - 3].Get();
    }

    TbxGraphic NewGraphic()
    {
        TbxGraphic graphic = kNULL;
        // Graphics come from the tool's message allocator, the one whose live count the ownership
        // test compares.
        EXPECT_EQ(TbxGraphic_Construct(&graphic, TbxTool_MessageAlloc(tool)), kOK);
        return graphic;
    }

    TbxToolInfo info = kNULL;
    TbxToolCfg config = kNULL;
    TbxSensorInfo sensor = kNULL;
    TbxTool tool = kNULL;
    TbxToolOutput output = kNULL;
    const TbxRegion3d64f region = {0, 0, 0, 10, 4, 2, 0};
};

// Copies as many bytes as the array holds, so items must supply at least rows * columns elements
// of the given type. Rows come before columns. The caller destroys the array.
kArray2 Array2(kType type, kSize rows, kSize columns, const void* items)
{
    kArray2 array = kNULL;
    EXPECT_EQ(kArray2_Construct(&array, type, rows, columns, kNULL), kOK);
    std::memcpy(kArray2_Data(array), items, kArray2_DataSize(array));
    return array;
}

// The one-dimensional counterpart, with the same demand on items and the same ownership.
kArray1 Array1(kType type, kSize length, const void* items)
{
    kArray1 array = kNULL;
    EXPECT_EQ(kArray1_Construct(&array, type, length, kNULL), kOK);
    std::memcpy(kArray1_Data(array), items, kArray1_DataSize(array));
    return array;
}
} // namespace

TEST_F(OutputTest, ValuesCarryTheirDecision)
{
    struct Case
    {
        k64f value;
        kBool valid;
        k64f written;
        k8u decision;
    };
    const Case cases[] = {
        {2.5, 1, 2.5, TBX_DECISION_VALID},
        {-7, 1, -7, TBX_DECISION_VALID},
        {2.5, 0, TBX_INVALID_VALUE, TBX_DECISION_INVALID_VALUE},
        {TBX_INVALID_VALUE, 1, TBX_INVALID_VALUE, TBX_DECISION_INVALID_VALUE},
        {NAN, 1, TBX_INVALID_VALUE, TBX_DECISION_INVALID_VALUE},
        {INFINITY, 1, TBX_INVALID_VALUE, TBX_DECISION_INVALID_VALUE},
    };

    for (const Case& c : cases)
    {
        // The first result of a frame stays, so each case needs a fresh output. On a shared one
        // every case after the first would find the value 2.5.
        NewOutput();
        ASSERT_EQ(ThlOutputValue(tool, 1, c.value, c.valid, output), kOK);
        EXPECT_TRUE(Model().results[1].written);
        EXPECT_EQ(Model().results[1].value, c.written) << c.value;
        EXPECT_EQ(Model().results[1].decision, c.decision) << c.value;
        // Writing index 1 must leave its neighbour untouched.
        EXPECT_FALSE(Model().results[0].written);
    }
}

TEST_F(OutputTest, FirstResultOfAFrameCounts)
{
    ASSERT_EQ(TbxToolOutput_SetResult(output, 0, TBX_INVALID_VALUE, TBX_DECISION_INVALID_ANCHOR), kOK);

    // The second write is dropped but still returns kOK, so a tool need not check whether an
    // output was already set.
    EXPECT_EQ(ThlOutputValue(tool, 0, 3.0, kTRUE, output), kOK);
    EXPECT_EQ(Model().results[0].decision, TBX_DECISION_INVALID_ANCHOR);

    // Fills what is still open: output 0 keeps its anchor decision and output 1 gets the invalid
    // value.
    EXPECT_EQ(ThlOutputAllValues(tool, output, TBX_INVALID_VALUE, TBX_DECISION_INVALID_VALUE), kOK);
    EXPECT_EQ(Model().results[0].decision, TBX_DECISION_INVALID_ANCHOR);
    EXPECT_EQ(Model().results[1].value, TBX_INVALID_VALUE);
    EXPECT_EQ(Model().results[1].decision, TBX_DECISION_INVALID_VALUE);

    // A result written by the fill counts as the first one too, so a real value that arrives later
    // no longer replaces it.
    EXPECT_EQ(ThlOutputValue(tool, 1, 4.0, kTRUE, output), kOK);
    EXPECT_EQ(Model().results[1].decision, TBX_DECISION_INVALID_VALUE);

    // A result written through a measurement message counts as well.
    NewOutput();
    RvMeasureMsg message = kNULL;
    ASSERT_EQ(TbxToolOutput_InitMeasurementAt(output, 0, &message), kOK);
    ASSERT_EQ(RvMeasureMsg_SetStatus(message, TBX_DECISION_INVALID_ANCHOR), kOK);
    EXPECT_EQ(ThlOutputValue(tool, 0, 3.0, kTRUE, output), kOK);
    // The message must still be the one handed out above, neither replaced nor released by the
    // later value.
    EXPECT_EQ(Model().results[0].message.Get(), message);
}

TEST_F(OutputTest, DisabledMeasurementsAreNotWrittenAndOtherIndicesRefused)
{
    ASSERT_EQ(TbxMeasurementCfg_SetEnabled(TbxToolCfg_MeasurementAt(config, 1), kFALSE), kOK);
    // The layout was taken from the configuration when the output was made, so the switched-off
    // measurement shows up just in a new output.
    NewOutput();

    // Being disabled is not an error: the call returns kOK and writes nothing.
    EXPECT_EQ(ThlOutputValue(tool, 1, 3.0, kTRUE, output), kOK);
    EXPECT_EQ(ThlOutputAllValues(tool, output, TBX_INVALID_VALUE, TBX_DECISION_INVALID_VALUE), kOK);
    EXPECT_FALSE(Model().results[1].written);
    EXPECT_TRUE(Model().results[0].written);

    // Index 2 exists but is the point feature, and index 7 is past the last output. Both are
    // refused.
    EXPECT_EQ(ThlOutputValue(tool, 2, 3.0, kTRUE, output), kERROR_PARAMETER);
    EXPECT_EQ(ThlOutputValueAndLine(tool, kNULL, 7, 3.0, 1, kTRUE, &region, output), kERROR_PARAMETER);
}

TEST_F(OutputTest, ValueAndLineDrawsIntoTheCallersGraphic)
{
    TbxGraphic graphic = NewGraphic();

    // Kind 1 takes the value as an x position, so the line stands at x 1.5 and is as long as the
    // region, 4.
    ASSERT_EQ(ThlOutputValueAndLine(tool, graphic, 0, 1.5, 1, kTRUE, &region, output), kOK);
    EXPECT_EQ(Model().results[0].value, 1.5);
    // The graphic stays with the caller and is not attached to the output, which is why the test
    // destroys it at the end.
    EXPECT_FALSE(Model().renderings[0]);

    const GraphicModel& drawn = ModelOf<GraphicModel>(graphic);
    ASSERT_EQ(drawn.lineSets.size(), 1u);
    const LineSetModel& line = ModelOf<LineSetModel>(drawn.lineSets[0].Get());
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_FLOAT_EQ(line.points[0].x, 1.5f);
    EXPECT_FLOAT_EQ(line.points[1].x, 1.5f);
    // The absolute difference leaves the direction of the line open.
    EXPECT_FLOAT_EQ(std::fabs(line.points[1].y - line.points[0].y), 4.0f);

    ASSERT_EQ(ThlOutputValueAndLine(tool, graphic, 1, 2.0, 2, kFALSE, &region, output), kOK);
    EXPECT_EQ(drawn.lineSets.size(), 1u); // an invalid value is not drawn
    EXPECT_EQ(kObject_Destroy(graphic), kOK);
}

TEST_F(OutputTest, ValueAndPointTakesTheGraphicWhenAsked)
{
    const kPoint3d64f point = {1, 2, 0.5};
    // Taken before any graphic exists and compared at the very end, so a graphic leaked by any of
    // the three calls would show.
    const k64s live = MessageAllocLive(tool);

    TbxGraphic taken = NewGraphic();
    ASSERT_EQ(ThlOutputValueAndPointAdvanced(tool, taken, 0, 0.5, 3, kTRUE, &region, &point, output, kTRUE), kOK);
    // The output holds the very graphic that was passed in, not a copy, so the test must not
    // destroy it.
    EXPECT_EQ(Model().renderings[0].Get(), taken);
    const GraphicModel& drawn = ModelOf<GraphicModel>(taken);
    EXPECT_EQ(drawn.pointSets.size(), 1u);
    EXPECT_EQ(drawn.lineSets.size(), 1u); // the vertical line through the region's height

    // Taken but not written (disabled): the helper destroys it.
    ASSERT_EQ(TbxMeasurementCfg_SetEnabled(TbxToolCfg_MeasurementAt(config, 1), kFALSE), kOK);
    NewOutput();
    // Counted after the new output, since replacing the old one has already released the graphic
    // it held.
    const k64s before = MessageAllocLive(tool);
    // The graphic is made within the call and no handle is kept, so the helper alone can release
    // it. An equal count afterwards proves that it did.
    ASSERT_EQ(ThlOutputValueAndPointAdvanced(tool, NewGraphic(), 1, 0.5, 3, kTRUE, &region, &point, output, kTRUE),
              kOK);
    EXPECT_EQ(MessageAllocLive(tool), before);
    EXPECT_FALSE(Model().renderings[1]);

    // Not taken: drawn into, and left to the caller.
    TbxGraphic kept = NewGraphic();
    ASSERT_EQ(ThlOutputValueAndPointAdvanced(tool, kept, 0, 0.5, 1, kTRUE, &region, &point, output, kFALSE), kOK);
    EXPECT_FALSE(Model().renderings[0]);
    EXPECT_EQ(ModelOf<GraphicModel>(kept).lineSets.size(), 1u);
    EXPECT_EQ(kObject_Destroy(kept), kOK);

    // Releases the current output so that the final count is compared under the same conditions as
    // the first.
    NewOutput();
    EXPECT_EQ(MessageAllocLive(tool), live);
}

TEST_F(OutputTest, FeaturePointsAreAddressedByOutputIndex)
{
    const kPoint3d64f point = {1, 2, 3};

    ASSERT_EQ(ThlSendFeaturePoint(output, 2, &point), kOK);
    // Two indices meet here: the helper takes the output index 2, while the kit counts features on
    // their own from 0.
    EXPECT_EQ(Model().features[0].Get(), TbxToolOutput_FeatureAt(output, 0));
    EXPECT_EQ(TbxPointFeature_Position(TbxToolOutput_FeatureAt(output, 0)).z, 3);

    // The overload with separate coordinates writes the same feature again. Unlike measurements,
    // the later position replaces the earlier one.
    ASSERT_EQ(ThlSendFeaturePoint(output, 2, 4.0, 5.0, 6.0), kOK);
    EXPECT_EQ(TbxPointFeature_Position(TbxToolOutput_FeatureAt(output, 0)).x, 4);

    // Output 0 is a measurement and output 3 a surface, so neither can take a point.
    EXPECT_EQ(ThlSendFeaturePoint(output, 0, &point), kERROR_PARAMETER);
    EXPECT_EQ(ThlSendFeaturePoint(output, 3, 1.0, 1.0, 1.0), kERROR_PARAMETER);
}

TEST_F(OutputTest, SurfaceOutputHoldsItsOwnCopy)
{
    const k16s heights[6] = {1, 2, 3, 4, 5, TBX_INVALID_RANGE};
    const k8u intensity[6] = {10, 20, 30, 40, 50, 60};
    const kPoint3d64f offset = {1, 2, 3}, scale = {0.1, 0.2, 0.01};
    kArray2 heightArray = Array2(kTypeOf(k16s), 2, 3, heights);
    kArray2 intensityArray = Array2(kTypeOf(k8u), 2, 3, intensity);
    // Has the same six elements but 3 rows of 2, so a check of the total size alone would let it
    // through.
    kArray2 wrongSize = Array2(kTypeOf(k8u), 3, 2, intensity);
    RvSurfaceMsg source = kNULL;
    // The source is 1 x 1 and differs from the heights, which shows that it lends its stamp and
    // not its size.
    ASSERT_EQ(RvSurfaceMsg_ConstructSimple(&source, 1, 1, kNULL), kOK);
    kStamp stamp = {};
    stamp.frame = 42;
    ASSERT_EQ(RvDataMsg_SetStamp(source, &stamp), kOK);

    EXPECT_EQ(ThlCreateSurfaceAndIntensity(kNULL, output, 3, heightArray, wrongSize, &offset, &scale, source),
              kERROR_PARAMETER);
    // Output 4 is a profile, so it refuses a surface even when the arrays fit.
    EXPECT_EQ(ThlCreateSurfaceAndIntensity(kNULL, output, 4, heightArray, kNULL, &offset, &scale, source),
              kERROR_PARAMETER);

    ASSERT_EQ(ThlCreateSurfaceAndIntensity(kNULL, output, 3, heightArray, intensityArray, &offset, &scale, source),
              kOK);
    RvSurfaceMsg made = DataAt(3);
    ASSERT_NE(made, kNULL);
    // The array is 2 rows by 3 columns, so the columns become the width and the rows the length.
    EXPECT_EQ(RvSurfaceMsg_Width(made), 3u);
    EXPECT_EQ(RvSurfaceMsg_Length(made), 2u);
    kArray2 points = RvSurfaceMsg_PointsArray(made, 0);
    EXPECT_NE(points, heightArray);
    EXPECT_EQ(std::memcmp(kArray2_Data(points), heights, sizeof(heights)), 0);
    EXPECT_EQ(std::memcmp(RvSurfaceMsg_Intensity(made), intensity, sizeof(intensity)), 0);
    EXPECT_EQ(RvSurfaceMsg_Offset(made)->z, 3);
    EXPECT_EQ(RvSurfaceMsg_Scale(made)->y, 0.2);
    EXPECT_EQ(RvDataMsg_Stamp(made)->frame, 42u);

    *kArray2_AtT(heightArray, 0, 0, k16s) = 99;
    // The input was changed after the call and the output still reads 1, so a tool may reuse its
    // working array for the next frame.
    EXPECT_EQ(*kArray2_AtT(points, 0, 0, k16s), 1);

    // No heights: a surface of no points.
    ASSERT_EQ(ThlCreateSurfaceAndIntensity(kNULL, output, 3, kNULL, kNULL, &offset, &scale, kNULL), kOK);
    // The second call replaced the surface at this output, so it is looked up again instead of
    // using the earlier handle.
    EXPECT_EQ(RvSurfaceMsg_Width(DataAt(3)), 0u);

    // A disabled output is left alone.
    ASSERT_EQ(TbxToolDataOutputCfg_SetEnabled(TbxToolCfg_OutputAt(config, 3), kFALSE), kOK);
    NewOutput();
    // A disabled output gives kOK and stays without data, so a caller need not ask first whether
    // it is enabled.
    EXPECT_EQ(ThlCreateSurfaceAndIntensity(kNULL, output, 3, heightArray, kNULL, &offset, &scale, kNULL), kOK);
    EXPECT_EQ(DataAt(3), kNULL);

    // None of the calls took over the source or the arrays, even where they succeeded.
    kObject_Destroy(source);
    kObject_Destroy(heightArray);
    kObject_Destroy(intensityArray);
    kObject_Destroy(wrongSize);
}

TEST_F(OutputTest, ProfileOutputsTakeRangesOrPoints)
{
    const k16s ranges[4] = {5, 6, TBX_INVALID_RANGE, 8};
    const kPoint16s points[2] = {{1, 2}, {3, 4}};
    const k8u intensity[4] = {1, 2, 3, 4};
    const kPoint3d64f offset = {0, 0, 1}, scale = {0.5, 1, 0.01};
    kArray1 rangeArray = Array1(kTypeOf(k16s), 4, ranges);
    kArray1 pointArray = Array1(kTypeOf(kPoint16s), 2, points);
    kArray1 intensityArray = Array1(kTypeOf(k8u), 4, intensity);

    ASSERT_EQ(ThlCreateProfileAndIntensity(kNULL, output, 4, rangeArray, intensityArray, &offset, &scale, kNULL), kOK);
    RvProfileMsg uniform = DataAt(4);
    // The uniform output keeps the bare ranges, with a point's x given by its position, the scale
    // and the offset.
    EXPECT_EQ(RvProfileMsg_PointType(uniform), kTypeOf(k16s));
    EXPECT_EQ(std::memcmp(kArray1_Data(RvProfileMsg_PointsArray(uniform, 0)), ranges, sizeof(ranges)), 0);
    EXPECT_EQ(std::memcmp(kArray1_Data(RvProfileMsg_IntensityArray(uniform, 0)), intensity, sizeof(intensity)), 0);
    EXPECT_EQ(RvProfileMsg_Scale(uniform)->x, 0.5);

    // Ranges on a raw output become points (i, range i).
    ASSERT_EQ(ThlCreateProfile(kNULL, output, 5, rangeArray, &offset, &scale, kNULL), kOK);
    const kPoint16s* raw = (const kPoint16s*)kArray1_Data(RvProfileMsg_PointsArray(DataAt(5), 0));
    EXPECT_EQ(raw[1].x, 1);
    EXPECT_EQ(raw[1].y, 6);
    // An invalid range keeps its place as a point with an invalid y, so later points do not move
    // up.
    EXPECT_EQ(raw[2].y, TBX_INVALID_RANGE);

    ASSERT_EQ(ThlCreateProfile(kNULL, output, 5, pointArray, &offset, &scale, kNULL), kOK);
    // The two given points replace the four made from the ranges, without any conversion.
    EXPECT_EQ(kArray1_Length(RvProfileMsg_PointsArray(DataAt(5), 0)), 2u);
    // A uniform output has nowhere to put each point's own x, so points are refused there, with or
    // without intensities.
    EXPECT_EQ(ThlCreateProfile(kNULL, output, 4, pointArray, &offset, &scale, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(ThlCreateProfileAndIntensity(kNULL, output, 4, pointArray, intensityArray, &offset, &scale, kNULL),
              kERROR_PARAMETER);

    kObject_Destroy(rangeArray);
    kObject_Destroy(pointArray);
    kObject_Destroy(intensityArray);
}

TEST_F(OutputTest, TextOutputHoldsTheTextsBytes)
{
    ASSERT_EQ(ThlSendOutputString(tool, 6, "AB 12", output), kOK);
    RvGenericMsg text = DataAt(6);
    // The five characters are stored without a closing zero, so the text must be read by its size,
    // as the next check does.
    ASSERT_EQ(RvGenericMsg_BufferSize(text), 5u);
    EXPECT_EQ(std::string((const char*)RvGenericMsg_Buffer(text), 5), "AB 12");

    ASSERT_EQ(ThlSendOutputString(tool, 6, nullptr, output), kOK);
    // A null text is sent as an empty message that replaces the earlier one, rather than being
    // refused or leaving the old text in place.
    EXPECT_EQ(RvGenericMsg_BufferSize(DataAt(6)), 0u);
    EXPECT_EQ(ThlSendOutputString(tool, 3, "x", output), kERROR_PARAMETER);
}
