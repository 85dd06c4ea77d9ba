// The position plug-in's frame through the host: steps above the reference plane, where each region's outputs
// and feature land, the percentile band, and frames that cannot be measured.
#include "PositionSession.h"

#include <algorithm>
#include <numeric>
#include <random>

using namespace PositionTest;

namespace
{
// Checks what the plug-in writes for a whole frame rather than how a feature type is computed. The
// tests share the fixture's 4 x 3 surface, place regions on it, run it and read the outputs by
// name or index; those that need another plane, anchor or source change a copy of the frame, and
// the percentile test builds its own row of heights. Plane makes the reference plane for such a
// copy and passes normal and distance on as given, so a test can hand over a normal that is
// unnormalised, incomplete or zero.
FeatureData Plane(kPoint3d64f normal, k64f distance)
{
    FeatureData plane;
    plane.type = TBX_FEATURE_TYPE_PLANE;
    plane.normal = normal;
    plane.distance = distance;
    return plane;
}

class PositionFrame : public PositionSession
{
protected:
    // 4 x 3 pixels; pixel (3, 2) lies at world z = 5.
    const Frame frame = TestSurface(4, 3, {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 450});
};
} // namespace

TEST_F(PositionFrame, StepIsTheSignedDistanceFromTheReferencePlane)
{
    // The point is at z = 5, so a plane at height 2 gives 5 - 2 = 3, and the flipped normal gives
    // -5 - (-2) = -3. The normal of length 4 must also give 3: only the normal is scaled to length
    // 1, while the distance stays 2. Dividing both by 4 would give 4.5.
    const struct
    {
        const char* name;
        std::optional<FeatureData> plane;
        k64f step; // of the point at z = 5; invalid: none
    } cases[] = {
        {"no plane: the step is Z", std::nullopt, 5},
        {"horizontal plane at height 2", Plane({0, 0, 1}, 2), 3},
        {"horizontal plane at height 2 seen from below", Plane({0, 0, -1}, -2), -3},
        {"unnormalised normal", Plane({0, 0, 4}, 2), 3},
        {"vertical plane", Plane({1, 0, 0}, 2), invalid},
        {"normal not given", Plane({invalid, 0, 1}, 2), invalid},
    };

    Open(frame);
    // A region of one pixel makes the average equal to that pixel's height, raw 450.
    PlaceRegions(frame, {{3, 2, 1, 1}});
    Set("ReferencePlane", "0");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Frame withPlane = frame;
        withPlane.features = {c.plane};

        const FrameRecord record = Run(withPlane);
        // Z has to stay 5 even where the step is invalid: a plane that gives no step spoils that
        // one measurement only.
        EXPECT_EQ(Output(record, "Z 1").value, 5);
        EXPECT_EQ(Output(record, "Step 1").decision, c.step == invalid ? TBX_DECISION_INVALID_VALUE : TBX_DECISION_VALID);
        EXPECT_NEAR(Output(record, "Step 1").value, c.step, 1e-12);
    }
}

TEST_F(PositionFrame, EachRegionWritesItsFourMeasurementsAndFeatureMPlusK)
{
    Open(frame);
    PlaceRegions(frame, {{0, 0, 1, 1}, {1, 1, 1, 1}, {2, 2, 1, 1}});
    // One measurement and one feature of different regions are left on, so a mix-up of regions or
    // of the two kinds of output would show.
    EnableOnly({"Y 2", "Point 3"});

    const FrameRecord record = Run(frame);
    ASSERT_EQ(record.outputs.size(), 15u);
    for (const OutputRecord& output : record.outputs)
    {
        // Three regions with four measurements each fill indices 0 to 11, and the features follow.
        // Y is the second measurement of its region, so Y 2 is 1 * 4 + 1 = 5, and Point 3 is 12 +
        // 2 = 14.
        const bool expected = output.config.index == 5 || output.config.index == 12 + 2;
        EXPECT_EQ(output.written, expected) << output.config.name;
        EXPECT_EQ(output.rendering.has_value(), output.config.index == 5) << output.config.name;
    }
    EXPECT_EQ(record.outputs[5].config.name, "Y 2");
    // Scale 0.25 and offset 2 are exact in binary, so equality holds; the z scale 0.01 is not,
    // hence the tolerance on z below.
    EXPECT_EQ(record.outputs[5].value, 1 * 0.25 + 2);
    EXPECT_EQ(record.outputs[14].config.name, "Point 3");
    const kPoint3d64f point = record.outputs[14].feature.frame.origin;
    EXPECT_EQ(point.x, 2 * 0.5 - 3);
    EXPECT_EQ(point.y, 2 * 0.25 + 2);
    EXPECT_NEAR(point.z, 2.5, 1e-12);
}

TEST_F(PositionFrame, RegionWithoutPixelsIsInvalidBesideAValidOne)
{
    Open(frame);
    // Region 2's Z window holds no height of the surface.
    PlaceRegions(frame, {{0, 0, 2, 2}, {1, 0, 2, 2, 100, 200}});

    const FrameRecord record = Run(frame);
    for (const char* type : {"X", "Y", "Z", "Step"})
    {
        EXPECT_EQ(Output(record, OutputName(type, 0)).decision, TBX_DECISION_VALID) << type;
        EXPECT_EQ(Output(record, OutputName(type, 1)).decision, TBX_DECISION_INVALID_VALUE) << type;
        EXPECT_EQ(Output(record, OutputName(type, 1)).value, invalid) << type;
        // The graphic still holds the regions.
        EXPECT_TRUE(Output(record, OutputName(type, 1)).rendering) << type;
    }
    // The region covers raw 100, 110, 140 and 150; their mean 125 gives 125 * 0.01 + 0.5 = 1.75.
    EXPECT_NEAR(Output(record, "Z 1").value, 1.75, 1e-12);
    const OutputRecord& feature = Output(record, "Point 2");
    // The point feature is still written for an empty region, with invalid coordinates.
    EXPECT_TRUE(feature.written);
    EXPECT_EQ(feature.feature.frame.origin.x, invalid);
    EXPECT_EQ(feature.feature.frame.origin.z, invalid);
}

TEST_F(PositionFrame, PercentileBandNarrowsTheRegionToItsHeights)
{
    // 11 heights in one row, in no order; the band from position round(0.1 x 10) to round(0.9 x 10) of the sorted
    // heights keeps 9 of them.
    std::vector<k16s> heights(11);
    // The heights 0, 10 to 100 are all different, so comparing with the band's end values below
    // keeps exactly nine. The shuffle separates column order from height order; the expected
    // column mean is taken after it and holds for whatever order results.
    std::iota(heights.begin(), heights.end(), 0);
    std::transform(heights.begin(), heights.end(), heights.begin(), [](k16s h) { return (k16s)(h * 10); });
    std::shuffle(heights.begin(), heights.end(), std::mt19937(3));
    const Frame row = TestSurface(11, 1, heights);

    std::vector<k16s> sorted = heights;
    std::sort(sorted.begin(), sorted.end());
    k64f sumC = 0, sumH = 0, kept = 0;
    for (kSize c = 0; c < heights.size(); ++c)
    {
        if (heights[c] >= sorted[1] && heights[c] <= sorted[9])
        {
            sumC += (k64f)c;
            sumH += heights[c];
            kept += 1;
        }
    }

    Open(row);
    PlaceRegions(row, {{0, 0, 11, 1}});
    Set("PercentileFilter0", "1");
    const kPoint3d64f mean = PointOf(Run(row), 0);
    EXPECT_EQ(kept, 9);
    EXPECT_NEAR(mean.x, sumC / kept * 0.5 - 3, 1e-12);
    EXPECT_NEAR(mean.z, sumH / kept * 0.01 + 0.5, 1e-12);

    // Type 8 is the smallest height, which shows the lower end of the band directly: raw 10, z =
    // 0.6, with the filter, and raw 0, z = 0.5, without it.
    Set("FeatureType0", "8");
    EXPECT_NEAR(Output(Run(row), "Z 1").value, sorted[1] * 0.01 + 0.5, 1e-12);
    Set("PercentileFilter0", "0");
    EXPECT_NEAR(Output(Run(row), "Z 1").value, sorted[0] * 0.01 + 0.5, 1e-12);
}

TEST_F(PositionFrame, MissingAnchorGivesDecisionFourOnEveryEnabledMeasurement)
{
    Open(frame);
    PlaceRegions(frame, {{0, 0, 2, 2}, {2, 0, 2, 2}});
    Enable("Z 2", false);

    // One missing component is enough to invalidate the frame, so each is removed alone from a
    // fresh copy.
    for (k32s component : {TBX_ANCHOR_X, TBX_ANCHOR_Y, TBX_ANCHOR_Z})
    {
        Frame unanchored = frame;
        unanchored.anchor[component] = invalid;
        ExpectAllInvalid(Run(unanchored), TBX_DECISION_INVALID_ANCHOR);
    }
}

TEST_F(PositionFrame, FramesThatCannotBeMeasuredAreInvalidWithDecisionTwo)
{
    const Frame noSource = WithoutSourceZero(frame);
    const Frame profile = ProfileInsteadOfSurface(frame);

    // Unlike a vertical plane, which costs only the step, a normal of length zero must invalidate
    // the whole frame, X, Y and Z included.
    Frame zeroNormal = frame;
    zeroNormal.features = {Plane({0, 0, 0}, 1)};

    const struct
    {
        const char* name;
        // A reference, so the frames must be named objects that outlive the table.
        const Frame& input;
    } cases[] = {
        {"no item of the source", noSource},
        {"an item that is no surface", profile},
        {"a reference plane whose normal has no direction", zeroNormal},
    };

    Open(frame);
    PlaceRegions(frame, {{0, 0, 2, 2}, {2, 0, 2, 2}});
    Enable("X 1", false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectAllInvalid(Run(c.input), TBX_DECISION_INVALID_VALUE);
    }
}
