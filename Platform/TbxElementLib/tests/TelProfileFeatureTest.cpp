// The profile element library stand-in: its assembly, the detector's 14 feature types on a step, a V and a
// ramp (uniform and raw), the region, points without data, what is not found, and the log of calls.
#include <TbxElementLib/TelProfileFeature.h>
#include <TbxElementLibTest/TelApplyLog.h>

#include <BasisTest/kFaultInjection.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>
#include <vector>

namespace
{
// The grid of the test profiles: point (j, range) lies at (j 0.5 + 10, range 0.5 - 1).
constexpr kPoint64f Offset = {10, -1};
constexpr k64f Scale = 0.5;

// Real(5, 8) is (12.5, 3): 5 * 0.5 + 10 and 8 * 0.5 - 1. Fractional arguments serve midpoints and
// averages.
kPoint64f Real(double j, double range)
{
    return {j * Scale + Offset.x, range * Scale + Offset.y};
}

// A region holding every point of the test profiles.
constexpr kRect64f Everywhere = {-100, -100, 1000, 1000};

struct Shape
{
    const char* name;
    std::vector<k16s> ranges;
    // The expected point of each type 0 to 13, in the grid's units (j, range); none where nothing is found.
    std::optional<std::pair<double, double>> expected[14];
};

// In the V the chord is level at 8, so nothing lies above it: there is no top corner, and left and
// right both fall back to the bottom one at (4, 0). Its ordered ranges are 0, 2, 2, 4, 4, 6, 6, 8,
// 8; the middle one is the second 4, which stable sorting leaves to j 6, hence the median (6, 4).
const std::vector<Shape>& Shapes()
{
    using P = std::pair<double, double>;
    const std::nullopt_t none = std::nullopt;
    // In the step the chord runs from (0, 0) to (9, 8). Points (4, 0) and (5, 8) lie equally far
    // below and above it, and Corner keeps the earlier one. The bottom corner has the smaller x,
    // so it is also the left corner, and the top one is the right. With ten points the median is
    // item (10 - 1) / 2 = 4 in z order, the last of the zeros.
    static const std::vector<Shape> shapes = {
        // Max Z, Min Z, Max X, Min X, Corner, Average, Rising, Falling, Any edge, Top, Bottom, Left, Right, Median
        {"step",
         {0, 0, 0, 0, 0, 8, 8, 8, 8, 8},
         {P{5, 8}, P{0, 0}, P{9, 8}, P{0, 0}, P{4, 0}, P{4.5, 4}, P{4.5, 4}, none, P{4.5, 4}, P{5, 8}, P{4, 0},
          P{4, 0}, P{5, 8}, P{4, 0}}},
        {"V",
         {8, 6, 4, 2, 0, 2, 4, 6, 8},
         {P{0, 8}, P{4, 0}, P{8, 8}, P{0, 8}, P{4, 0}, P{4, 40.0 / 9}, P{4.5, 1}, P{0.5, 7}, P{0.5, 7}, none, P{4, 0},
          P{4, 0}, P{4, 0}, P{6, 4}}},
        {"ramp",
         {0, 0, 0, 2, 4, 6, 8, 8, 8},
         {P{6, 8}, P{0, 0}, P{8, 8}, P{0, 0}, P{2, 0}, P{4, 4}, P{2.5, 1}, none, P{2.5, 1}, P{6, 8}, P{2, 0}, P{2, 0},
          P{6, 8}, P{4, 4}}},
    };
    return shapes;
}

// Each raw x is the index itself, so under the same scale and offset the raw points land where the
// uniform ones do and one table of expected points serves both forms.
std::vector<kPoint16s> RawOf(const std::vector<k16s>& ranges)
{
    std::vector<kPoint16s> points;
    for (size_t j = 0; j < ranges.size(); ++j)
        points.push_back({(k16s)j, ranges[j]});
    return points;
}

class TelProfileFeatureTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(TelProfileFeature_Construct(&detector, TEL_DETECTOR_PROFILE, kNULL), kOK); }
    void TearDown() override { kObject_Destroy(detector); }

    kPoint64f Find(const void* points, kSize count, bool uniform, k32s type, const kRect64f& region = Everywhere)
    {
        // Starts at a value other than the not-found one, so a search that wrote nothing would not
        // pass for a feature that is missing.
        kPoint64f point = {0, 0};
        EXPECT_EQ(TelProfileFeature_Apply(detector, points, 0, count, &Offset, Scale, Scale, uniform, type, &region,
                                          &point),
                  kOK);
        return point;
    }

    TelProfileFeature detector = kNULL;
};
} // namespace

TEST(TelAssembly, IsSharedAsADependencyAndHoldsTheDetectorClass)
{
    kAssembly first = kNULL, second = kNULL;
    ASSERT_EQ(TelAsm_Construct(&first), kOK);
    // Read after the first share, as the library holds a reference of its own; the second share
    // must then add exactly one.
    k32s references = xkObject_CastRaw(first)->refCount;
    ASSERT_EQ(TelAsm_Construct(&second), kOK);
    EXPECT_EQ(second, first);
    EXPECT_EQ(xkObject_CastRaw(first)->refCount, references + 1);
    EXPECT_STREQ(kAssembly_Name(first), "TbxElementLib");
    EXPECT_NE(xxTelProfileFeature_type, kNULL);
    kObject_Destroy(second);
    kObject_Destroy(first);
    EXPECT_EQ(TelAsm_Construct(kNULL), kERROR_PARAMETER);
}

TEST(TelDetector, IsMadeForProfilesAndNamesItsCornerTypes)
{
    TelProfileFeature detector = kNULL;
    // Kind 2 is not a profile detector; the handle must still be null afterwards.
    EXPECT_EQ(TelProfileFeature_Construct(&detector, 2, kNULL), kERROR_PARAMETER);
    EXPECT_EQ(detector, kNULL);
    EXPECT_EQ(TelProfileFeature_Construct(kNULL, TEL_DETECTOR_PROFILE, kNULL), kERROR_PARAMETER);

    // Runs one past each end of the valid types. The literal numbers also pin the values behind
    // the header's macros.
    for (k32s type = -1; type <= 14; ++type)
    {
        bool corner = type == 4 || type == 9 || type == 10 || type == 11 || type == 12;
        EXPECT_EQ(TelProfileFeature_IsCornerType(type), corner ? kTRUE : kFALSE) << type;
    }
}

TEST_F(TelProfileFeatureTest, FindsEachTypeOnAStepAVAndARampUniformAndRaw)
{
    for (const Shape& shape : Shapes())
    {
        std::vector<kPoint16s> raw = RawOf(shape.ranges);
        for (bool uniform : {true, false})
        {
            // Apply casts the pointer by the uniform flag alone, so the array chosen here must
            // match the flag passed to Find.
            const void* points = uniform ? (const void*)shape.ranges.data() : (const void*)raw.data();
            for (k32s type = 0; type < 14; ++type)
            {
                SCOPED_TRACE(std::string(shape.name) + (uniform ? ", uniform" : ", raw") + ", type " +
                             std::to_string(type));
                kPoint64f point = Find(points, shape.ranges.size(), uniform, type);
                const auto& expected = shape.expected[type];
                // A missing feature is expected in both coordinates, not just in x.
                kPoint64f want = expected ? Real(expected->first, expected->second) : kPoint64f{-DBL_MAX, -DBL_MAX};
                EXPECT_DOUBLE_EQ(point.x, want.x);
                EXPECT_DOUBLE_EQ(point.y, want.y);
            }
        }
    }
}

TEST_F(TelProfileFeatureTest, SearchesOnlyTheValidPointsInTheRegionEdgesIncluded)
{
    // The step; the region runs from the point j 5 to j 7 and over the upper level only, edges on points.
    const std::vector<k16s> step = {0, 0, 0, 0, 0, 8, 8, 8, 8, 8};
    // These are (12.5, 3) and (13.5, 3), so the region is 1 wide and 0 high and keeps just the
    // points j 5, 6 and 7.
    const kPoint64f from = Real(5, 8), to = Real(7, 8);
    const kRect64f region = {from.x, from.y, to.x - from.x, 0};

    EXPECT_DOUBLE_EQ(Find(step.data(), step.size(), true, TEL_FEATURE_MIN_X, region).x, from.x);
    EXPECT_DOUBLE_EQ(Find(step.data(), step.size(), true, TEL_FEATURE_MAX_X, region).x, to.x);
    // The profile has a rising edge, but the three points kept are level, and a step of 0 does not
    // beat the starting score of 0.
    EXPECT_EQ(Find(step.data(), step.size(), true, TEL_FEATURE_RISING_EDGE, region).x, -DBL_MAX);

    // Points without data: a range of -32768, a raw point with either coordinate -32768.
    std::vector<k16s> ranges = {0, -32768, 3, 1};
    // The point with range 5 would win Max Z if only its z were checked; its missing x has to
    // exclude it, which leaves range 3 as the highest.
    std::vector<kPoint16s> raw = {{0, 0}, {1, -32768}, {-32768, 5}, {2, 3}, {3, 1}};
    EXPECT_DOUBLE_EQ(Find(ranges.data(), ranges.size(), true, TEL_FEATURE_MAX_Z).y, Real(0, 3).y);
    kPoint64f top = Find(raw.data(), raw.size(), false, TEL_FEATURE_MAX_Z);
    EXPECT_DOUBLE_EQ(top.x, Real(2, 3).x);
    EXPECT_DOUBLE_EQ(top.y, Real(2, 3).y);
}

TEST_F(TelProfileFeatureTest, AFeatureTheRegionLacksIsNotFound)
{
    const std::vector<k16s> step = {0, 0, 0, 0, 0, 8, 8, 8, 8, 8};
    const kRect64f empty = {500, 500, 1, 1};
    // Spans x 12 to 12.5 and so holds j 4 and j 5, the two points on either side of the step.
    const kRect64f twoPoints = {Real(4, 0).x, -100, Scale, 1000};

    for (k32s type = 0; type < 14; ++type)
    {
        SCOPED_TRACE(type);
        kPoint64f point = Find(step.data(), step.size(), true, type, empty);
        EXPECT_EQ(point.x, -DBL_MAX);
        EXPECT_EQ(point.y, -DBL_MAX);
        // Two points make no corner.
        kPoint64f pair = Find(step.data(), step.size(), true, type, twoPoints);
        // The pair rises, so the extremes, average, median, rising edge and any edge are all
        // found; just the corners, which need three points, and the falling edge are not.
        EXPECT_EQ(pair.x == -DBL_MAX, (bool)TelProfileFeature_IsCornerType(type) || type == TEL_FEATURE_FALLING_EDGE);
    }
    // Null points are accepted when the count is 0, and the search then finds nothing.
    kPoint64f nothing = Find(nullptr, 0, false, TEL_FEATURE_MAX_Z);
    EXPECT_EQ(nothing.x, -DBL_MAX);
}

TEST_F(TelProfileFeatureTest, RefusesMissingArgumentsAndUnknownTypes)
{
    const std::vector<k16s> ranges = {1, 2, 3};
    kPoint64f point = {0, 0};
    // Each row spoils a single argument and keeps the others valid, so a refusal can be traced to
    // that argument.
    struct Case
    {
        const char* name;
        TelProfileFeature detector;
        const void* points;
        k32s type;
        const kRect64f* region;
        kPoint64f* result;
    } table[] = {
        {"no detector", kNULL, ranges.data(), 0, &Everywhere, &point},
        {"no points", detector, nullptr, 0, &Everywhere, &point},
        {"type -1", detector, ranges.data(), -1, &Everywhere, &point},
        {"type 14", detector, ranges.data(), 14, &Everywhere, &point},
        {"no region", detector, ranges.data(), 0, nullptr, &point},
        {"no result", detector, ranges.data(), 0, &Everywhere, nullptr},
    };
    for (const Case& row : table)
    {
        EXPECT_EQ(TelProfileFeature_Apply(row.detector, row.points, 0, ranges.size(), &Offset, Scale, Scale, kTRUE,
                                          row.type, row.region, row.result),
                  kERROR_PARAMETER)
            << row.name;
    }
}

TEST_F(TelProfileFeatureTest, LogsWhatEachCallWasGivenAndFailsWhereATestSaysSo)
{
    const std::vector<k16s> ranges = {1, 2, 3};
    const std::vector<kPoint16s> raw = RawOf(ranges);
    // Covers x 1 to 4, while the points of the first call start at x 10. That search finds
    // nothing, but it still returns kOK and is logged.
    const kRect64f region = {1, 2, 3, 4};

    TelTest::StartApplyLog();
    Find(ranges.data(), ranges.size(), true, TEL_FEATURE_MAX_Z, region);
    // Set after the first call so that it hits the second; 4 is the status that call must return.
    ASSERT_EQ(BasisTest_InjectFault("TelProfileFeature_Apply", 0, 4), kOK);
    kPoint64f point = {0, 0};
    // Called directly because Find expects kOK. The two scales differ from each other, so swapping
    // them in the log would show.
    EXPECT_EQ(TelProfileFeature_Apply(detector, raw.data(), 0, raw.size(), &Offset, 2, 3, kFALSE, TEL_FEATURE_CORNER,
                                      &region, &point),
              4);
    TelTest::StopApplyLog();
    // Made after the log stopped, so it must not appear in it: two entries are expected. Its kOK
    // also shows that the fault is used up.
    Find(ranges.data(), ranges.size(), true, TEL_FEATURE_MAX_Z);

    std::vector<TelTest::ApplyCall> log = TelTest::ApplyLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].address, ranges.data());
    EXPECT_EQ(log[0].ranges, ranges);
    EXPECT_TRUE(log[0].points.empty());
    EXPECT_EQ(log[0].count, 3u);
    EXPECT_TRUE(log[0].uniform);
    EXPECT_EQ(log[0].type, TEL_FEATURE_MAX_Z);
    EXPECT_EQ(log[0].region.width, 3);
    EXPECT_EQ(log[0].status, kOK);

    EXPECT_EQ(log[1].address, raw.data());
    ASSERT_EQ(log[1].points.size(), 3u);
    // The third raw point keeps its unscaled range of 3, as the log copies the input and not the
    // real coordinates.
    EXPECT_EQ(log[1].points[2].y, 3);
    EXPECT_FALSE(log[1].uniform);
    EXPECT_EQ(log[1].scaleX, 2);
    EXPECT_EQ(log[1].scaleZ, 3);
    EXPECT_EQ(log[1].type, TEL_FEATURE_CORNER);
    EXPECT_EQ(log[1].status, 4);

    // A result put in place of the next search's, once.
    TelTest::OverrideNextResult({7, -DBL_MAX});
    // The search itself would give (11, 0.5). The log is off by now, so the override is shown to
    // work without it, even with one coordinate missing.
    kPoint64f replaced = Find(ranges.data(), ranges.size(), true, TEL_FEATURE_MAX_Z);
    EXPECT_EQ(replaced.x, 7);
    EXPECT_EQ(replaced.y, -DBL_MAX);
    // The override was spent by the call before, so the real maximum comes back.
    EXPECT_DOUBLE_EQ(Find(ranges.data(), ranges.size(), true, TEL_FEATURE_MAX_Z).y, Real(2, 3).y);
}
