// The flexible-region state on its own: empty and zeroed states, steps out of order, failed frames, and
// the typed reading of the tool's per-region parameters.
#include "KitObjects.h"

#include <TbxHelperLib/ThlFlexibleRegion.h>

#include <gtest/gtest.h>

#include <cstring>
#include <new>

using namespace TbxKit;

namespace
{
// Fills in the customisation when the helper asks for it. The same function goes to Describe and
// to Start, so the parameters read at Start are those described before. The helper puts the region
// index in place of %d, which makes "On1" the switch of region 1. The level parameter leaves its
// kind at the record's default, which is read back as a float below.
void TwoParams(ThlFlexibleRegionUniformSurfaceCustomizedParams* params)
{
    ThlFlexibleRegionSpecParam on;
    on.param = ThlFlexibleRegionParam("On%d", "On %d");
    on.kind = THL_SPEC_PARAM_KIND_BOOL;
    ThlFlexibleRegionSpecParam level;
    level.param = ThlFlexibleRegionParam("Level%d", "Level %d");
    level.defaultFloat = 2.5;
    params->maxRegionCount = 2;
    params->specificParams = {on, level};
}

// Based on k32s, so an array of it can take values that are read as 32-bit integers.
enum class Choice : k32s
{
    Off,
    On
};

// A tool instance of the base class, configured from a description holding the regions' parameters.
class FlexibleRegionStateTest : public testing::Test
{
protected:
    // Each object is built from the ones before it: the regions' parameters must be described
    // before the configuration is made from the description, and the tool needs both configuration
    // and sensor.
    void SetUp() override
    {
        ASSERT_EQ(NewToolInfo(&info), kOK);
        ASSERT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Describe(info, TwoParams), kOK);
        ASSERT_EQ(NewToolCfg(info, &config), kOK);
        ASSERT_EQ(NewSensorInfo(&sensor), kOK);
        ASSERT_EQ(ConstructTool(&tool, xxTbxTool_type, config, sensor, kNULL), kOK);
        ASSERT_EQ(NewToolInput(0, &input), kOK);
        ASSERT_EQ(SetCurrentInput(tool, input), kOK);
    }

    // Undoes SetUp in reverse: the state is released while its tool exists, the input is detached
    // before it is destroyed, and the tool goes before the objects it was built from. The test may
    // have released the state already.
    void TearDown() override
    {
        ThlFlexibleRegionUniformSurfaceHelper_Release(tool, state);
        SetCurrentInput(tool, kNULL);
        kObject_Destroy(input);
        kObject_Destroy(tool);
        kObject_Destroy(sensor);
        kObject_Destroy(config);
        kObject_Destroy(info);
    }

    // Places an item at the given source index of the current input; it need not be a surface, and
    // one test puts a profile there.
    void PutSurface(k32s source, Ref item)
    {
        ModelOf<ToolInputModel>(input).items[(size_t)source] = std::move(item);
    }

    // gtest calls TearDown even when SetUp stopped halfway, so the handles need a defined value
    // from the start.
    TbxToolInfo info = kNULL;
    TbxToolCfg config = kNULL;
    TbxSensorInfo sensor = kNULL;
    TbxTool tool = kNULL;
    TbxToolInput input = kNULL;
    ThlFlexibleRegionUniformSurfaceInOut state;
};
} // namespace

TEST(ThlFlexibleRegionState, ZeroedMemoryIsAnEmptyState)
{
    // No constructor runs on this memory, and so no destructor either. The alignment is needed
    // because the bytes are then used as a state object.
    alignas(ThlFlexibleRegionUniformSurfaceInOut) unsigned char memory[sizeof(ThlFlexibleRegionUniformSurfaceInOut)];
    std::memset(memory, 0, sizeof(memory));
    const auto& state = *std::launder(reinterpret_cast<ThlFlexibleRegionUniformSurfaceInOut*>(memory));
    // The 7 is a marker: a refused read must leave the caller's array as it was.
    k32s values[1] = {7};

    EXPECT_EQ(state.GetRegionCount(), 0u);
    EXPECT_EQ(state.GetSpecificParamCount(), 0u);
    EXPECT_EQ(state.GetSpecificParam(0, values), kERROR_PARAMETER);
    EXPECT_EQ(values[0], 7);
    EXPECT_TRUE(state.GetROI().IsEmpty());
    EXPECT_EQ(state.GetComposedROI().Count(), 0u);
    // Index 3 is past the end of a state with no regions; it gives invalid limits, not an error or
    // a read out of bounds.
    EXPECT_EQ(state.GetGeneralParam(3).zLow, TBX_INVALID_VALUE);
    EXPECT_EQ(state.GetGeneralParam(3).zHigh, TBX_INVALID_VALUE);
}

TEST_F(FlexibleRegionStateTest, StepsOutOfOrderAreRefused)
{
    TbxGraphic graphic = kNULL;

    // The state has not been through Start, so there is nothing to process; this is an error of
    // order, while the null pointers below are errors of the arguments.
    EXPECT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, state, kTRUE, 0, 0), kERROR_STATE);
    EXPECT_EQ(ThlFlexibleRegionUniformSurfaceHelper_AddGraphic(tool, input, state, nullptr), kERROR_PARAMETER);
    EXPECT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Start(tool, nullptr, TwoParams), kERROR_PARAMETER);

    // Drawing before any frame gives an empty graphic; releasing twice is harmless.
    ASSERT_EQ(ThlFlexibleRegionUniformSurfaceHelper_AddGraphic(tool, input, state, &graphic), kOK);
    ASSERT_NE(graphic, kNULL);
    EXPECT_TRUE(ModelOf<GraphicModel>(graphic).lineSets.empty());
    // The graphic belongs to the caller, even an empty one.
    kObject_Destroy(graphic);
    EXPECT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Release(tool, state), kOK);
    EXPECT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Release(tool, state), kOK);
}

TEST_F(FlexibleRegionStateTest, ToolParametersAreReadInTheirOwnType)
{
    // The values go into the configuration before Start, which is when the state reads them. Two
    // regions mean that the arrays below need two elements.
    ASSERT_EQ(TbxParam_SetInt(TbxParams_Find(TbxToolCfg_Parameters(config), "RegionCount"), 2), kOK);
    ASSERT_EQ(TbxParam_SetBool(TbxParams_Find(TbxToolCfg_Parameters(config), "On1"), kTRUE), kOK);
    ASSERT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Start(tool, &state, TwoParams), kOK);

    // The arrays start with values that differ from the expected ones, so a call that returns kOK
    // without writing would be noticed.
    k32s on[2] = {-1, -1};
    Choice choices[2] = {Choice::On, Choice::On};
    k64f levels[2] = {0, 0};
    ASSERT_EQ(state.GetSpecificParamCount(), 2u);
    ASSERT_EQ(state.GetSpecificParam(0, on), kOK);
    ASSERT_EQ(state.GetSpecificParam(0, choices), kOK);
    ASSERT_EQ(state.GetSpecificParam(1, levels), kOK);
    // Region 0 keeps the default of the boolean, region 1 has the value set above; levels[1] is
    // the default 2.5 from TwoParams.
    EXPECT_EQ(on[0], 0);
    EXPECT_EQ(on[1], 1);
    EXPECT_EQ(choices[0], Choice::Off);
    EXPECT_EQ(levels[1], 2.5);

    // A float is not written into integers, nor a boolean into floats, nor anything past the parameters.
    EXPECT_EQ(state.GetSpecificParam(1, on), kERROR_PARAMETER);
    EXPECT_EQ(state.GetSpecificParam(0, levels), kERROR_PARAMETER);
    EXPECT_EQ(state.GetSpecificParam(2, levels), kERROR_PARAMETER);
    // Still the value from the successful read, so the refused one wrote nothing.
    EXPECT_EQ(on[0], 0);
}

TEST_F(FlexibleRegionStateTest, FailedFramesLeaveNoRegions)
{
    ASSERT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Start(tool, &state, TwoParams), kOK);
    PutSurface(0, KitObjects::SurfaceItem(20, 20, std::vector<k16s>(400, 0), {1, 1, 1}, {-10, -10, 0}));
    PutSurface(1, KitObjects::ProfileItem(false, 20, {1, 1, 1}, {0, 0, 0}));

    // A good frame comes first, so that the state holds a region which the failures below have to
    // clear.
    ASSERT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, state, kTRUE, 0, 0), kOK);
    ASSERT_EQ(state.GetComposedROI().Count(), 1u);
    EXPECT_FALSE(state.GetROI().IsEmpty());

    struct Case
    {
        const char* what;
        k32s source;
        k64f anchorY;
        kStatus status;
    };
    // Source 2 was never given an item, source 1 holds the profile, and the last case uses the
    // good surface, so that only the anchor can be the cause.
    const Case cases[] = {
        {"a source without item", 2, 0, kERROR_NOT_FOUND},
        {"an item that is no surface", 1, 0, kERROR_UNSUPPORTED},
        {"a missing anchor", 0, TBX_INVALID_VALUE, kERROR_STATE},
    };
    for (const Case& c : cases)
    {
        ModelOf<ToolInputModel>(input).anchor[TBX_ANCHOR_Y] = c.anchorY;
        EXPECT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, state, kTRUE, c.source, 0), c.status)
            << c.what;
        // Without this clearing, a caller that goes on after an error would work with the regions
        // of the previous frame.
        EXPECT_EQ(state.GetComposedROI().Count(), 0u) << c.what;
        EXPECT_TRUE(state.GetROI().IsEmpty()) << c.what;
    }

    // Without anchoring the missing anchor does not matter.
    EXPECT_EQ(ThlFlexibleRegionUniformSurfaceHelper_Process(tool, input, state, kFALSE, 0, 0), kOK);
    EXPECT_EQ(state.GetComposedROI().Count(), 1u);
}
