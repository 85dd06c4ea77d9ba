// The shared output helpers on the kit's own objects: which measurements and features they write, with
// what, and the residual spread of points about a circle.
#include <MeasurementOutput.h>
#include <ProfileOutputs.h>

#include <RoApi/Object.h>
#include <TbxKit/Kit.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

using namespace TbxKit;

namespace
{
// A description with the measurements A, B, C and the point feature P, a configuration of it with the
// given measurements enabled, and a frame output laid out from that configuration.
class OutputHelpers : public testing::Test
{
protected:
    // Measurements and the feature go into the description before the configuration is made from
    // it, which gives A, B, C the indices 0, 1, 2 and P the feature index 0 that Layout and the
    // tests rely on.
    void SetUp() override
    {
        ASSERT_EQ(NewToolInfo(&info), kOK);
        for (const char* name : {"A", "B", "C"})
            ASSERT_EQ(TbxToolInfo_AddMeasurement(info, name, kNULL), kOK);
        ASSERT_EQ(TbxToolInfo_AddFeature(info, "P", TBX_FEATURE_TYPE_POINT, kNULL), kOK);
        ASSERT_EQ(NewToolCfg(info, &config), kOK);
    }

    void TearDown() override
    {
        // Released in reverse order of creation, since the output was laid out from the
        // configuration and the configuration made from the description.
        kObject_Destroy(output);
        kObject_Destroy(config);
        kObject_Destroy(info);
    }

    // Sets the enabled flags first and creates the output last, because the output is laid out
    // from the configuration as it stands then. The call overwrites the output handle, so a test
    // that lays out twice must destroy the earlier output itself. A failed ASSERT leaves this
    // function but not the test that called it.
    void Layout(std::vector<bool> enabled, bool featureEnabled = true)
    {
        for (kSize i = 0; i < enabled.size(); ++i)
            ASSERT_EQ(TbxMeasurementCfg_SetEnabled(TbxToolCfg_MeasurementAt(config, i), enabled[i]), kOK);
        ASSERT_EQ(TbxFeatureCfg_SetEnabled(TbxToolCfg_FeatureAt(config, 0), featureEnabled), kOK);
        ASSERT_EQ(NewToolOutput(config, &output), kOK);
    }

    // The value and decision of measurement i, whether written through a result or a message; nullopt
    // when nothing was written.
    std::optional<std::pair<k64f, k8u>> Result(kSize i)
    {
        // There is a slot for each measurement, enabled or not, so i must be below 3; nothing here
        // checks the range.
        const MeasurementSlot& slot = ModelOf<ToolOutputModel>(output).results[i];
        if (slot.message)
            return std::make_pair(RvMeasureMsg_Value(slot.message.Get()), RvMeasureMsg_Status(slot.message.Get()));
        if (slot.written)
            return std::make_pair(slot.value, slot.decision);
        return std::nullopt;
    }

    TbxToolInfo info = kNULL;
    TbxToolCfg config = kNULL;
    TbxToolOutput output = kNULL;
};

using Written = std::optional<std::pair<k64f, k8u>>;

// Uses EXPECT because the ASSERT macros need a function returning void. An empty input gives a
// constructed list with no items, not a null one.
Ro::Object<kArrayList> List(const std::vector<kPoint64f>& points)
{
    Ro::Object<kArrayList> list;
    EXPECT_EQ(kArrayList_Construct(&list, kTypeOf(kPoint64f), 0, kNULL), kOK);
    for (const kPoint64f& p : points)
        EXPECT_EQ(kArrayList_Add(list.Get(), &p), kOK);
    return list;
}
} // namespace

TEST_F(OutputHelpers, OutputAllMeasurementsWritesEveryEnabledMeasurementAndNoOther)
{
    Layout({true, false, true});

    EXPECT_EQ(OutputAllMeasurements(config, output, -DBL_MAX, TBX_DECISION_INVALID_ANCHOR), kOK);
    EXPECT_EQ(Result(0), Written(std::make_pair(-DBL_MAX, TBX_DECISION_INVALID_ANCHOR)));
    // The disabled measurement must stay unwritten, which differs from being written as invalid.
    EXPECT_EQ(Result(1), std::nullopt);
    EXPECT_EQ(Result(2), Written(std::make_pair(-DBL_MAX, TBX_DECISION_INVALID_ANCHOR)));
}

TEST_F(OutputHelpers, OutputAllMeasurementsWithNoMeasurementEnabledWritesNothing)
{
    Layout({false, false, false});

    EXPECT_EQ(OutputAllMeasurements(config, output, -DBL_MAX, TBX_DECISION_INVALID_VALUE), kOK);
    for (kSize i = 0; i < 3; ++i)
        EXPECT_EQ(Result(i), std::nullopt) << i;
}

TEST_F(OutputHelpers, OutputPointFeatureTurnsTheProfilePointIntoXAndZEvenWhenTheFeatureIsDisabled)
{
    for (bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled);
        // The second pass still holds the output of the first, and Layout is about to overwrite
        // the handle.
        kObject_Destroy(output);
        Layout({true, true, true}, enabled);
        // The pair is (x, z) of a profile: the second number must land in origin.z and origin.y
        // must be 0, so (12.5, -3) becomes (12.5, 0, -3).
        const k64f point[2] = {12.5, -3.0};

        ASSERT_EQ(OutputPointFeature(kNULL, output, 0, point), kOK);
        const FeatureModel& feature = ModelOf<FeatureModel>(ModelOf<ToolOutputModel>(output).features[0].Get());
        EXPECT_TRUE(feature.written);
        EXPECT_EQ(feature.type, TBX_FEATURE_TYPE_POINT);
        EXPECT_EQ(feature.frame.origin.x, 12.5);
        EXPECT_EQ(feature.frame.origin.y, 0.0);
        EXPECT_EQ(feature.frame.origin.z, -3.0);
    }
}

TEST_F(OutputHelpers, OutputMeasurementValueWritesEnabledMeasurementsThroughTheirMessages)
{
    Layout({true, false, true});
    // Every row passes the value 4.25. With valid false it must be replaced by -DBL_MAX and the
    // invalid-value decision. Indices 3 and ~0 lie past the three measurements and must still
    // return kOK.
    struct Case
    {
        k64u index;
        kBool valid;
        Written result;
    } table[] = {
        {0, kTRUE, std::make_pair(4.25, TBX_DECISION_VALID)},
        {1, kTRUE, std::nullopt},
        {2, kFALSE, std::make_pair(-DBL_MAX, TBX_DECISION_INVALID_VALUE)},
        {3, kTRUE, std::nullopt},
        {~0ull, kTRUE, std::nullopt},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(OutputMeasurementValue(config, row.index, 4.25, row.valid, output), kOK);
        // Rows past the last measurement have no slot to read, so for them the status is the whole
        // check.
        if (row.index < 3)
        {
            EXPECT_EQ(Result(row.index), row.result);
        }
    }
}

TEST(CircleResidualStdDev, SpreadOfRadialDistancesWithNMinusOneAndZeroBelowFourPoints)
{
    const k64f centre[2] = {1, -2};
    const k64f r = 5;
    auto at = [&](double degrees, double distance) {
        double a = degrees * M_PI / 180;
        return kPoint64f{centre[0] + distance * std::cos(a), centre[1] + distance * std::sin(a)};
    };
    // Residuals are taken about r, not about their own mean. For five points at distances 7, 5, 5,
    // 5, 5 the squares sum to 4, and 4 / (5 - 1) gives 1.0; about the mean it would be about
    // 0.894. The alternating row gives 4 / (4 - 1). Three points give 0 however far off the circle
    // they are.
    struct Case
    {
        const char* points;
        std::vector<kPoint64f> input;
        k64f deviation;
    } table[] = {
        {"none", {}, 0},
        {"three, off the circle", {at(0, 9), at(90, 1), at(200, 30)}, 0},
        {"four on the circle", {at(0, r), at(80, r), at(170, r), at(300, r)}, 0},
        {"four at r + 1, r - 1, r + 1, r - 1", {at(0, r + 1), at(90, r - 1), at(180, r + 1), at(270, r - 1)},
         std::sqrt(4.0 / 3.0)},
        {"five at r + 2 and r", {at(0, r + 2), at(60, r), at(120, r), at(180, r), at(240, r)}, 1.0},
    };

    for (const Case& row : table)
    {
        SCOPED_TRACE(row.points);
        Ro::Object<kArrayList> list = List(row.input);
        // Starts at a value no row expects, so that a 0 must have been written by the call.
        k64f deviation = -1;

        EXPECT_EQ(CircleResidualStdDev(list.Get(), centre, r, &deviation), kOK);
        EXPECT_NEAR(deviation, row.deviation, 1e-12);
    }
}
