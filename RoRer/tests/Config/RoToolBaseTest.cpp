// The tool base's lifecycle through a tool class of the test: construction through the class's VInit,
// the base's refusal, allocation failures at every step, and the release of what the tool owns.
#include "RoConfigFixture.h"

#include <RoRer/Tools/RoExtMeasurement.h>
#include <RoRer/Tools/RoFeatureClasses.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoProfileTool.h>
#include <RoRer/Tools/RoTool.h>
#include <BasisTest/kTestAlloc.h>

namespace
{
// Exercises the part of a tool that the tool base supplies, using a minimal class that adds
// nothing but an initializer. The tests cover construction and release, the name and index, and
// the lists of measurements and feature outputs. Two things are watched throughout: live
// allocations, through a counting allocator that can be told to fail, and the sensor's modified
// flag, which separates configuration changes from internal bookkeeping. Most tests switch the
// sensor between running and ready to see which calls are refused.
typedef kObject TestAreaTool;
typedef RoToolClass TestAreaToolClass;
} // namespace

RO_DECLARE_CLASS(TestAreaTool, RoTool)
kType xxTestAreaTool_type = kNULL;

namespace
{
// Supplies the tool type that RoTool_Construct has no parameter for, and leaves the rest to the
// base's initializer.
kStatus TestAreaToolInit(RoTool tool, kType type, RoSensor sensor, kAlloc alloc)
{
    return RoTool_Init(tool, type, RO_TOOL_PROFILE_AREA, sensor, alloc);
}
} // namespace

kStatus xxTestAreaTool_Register(kAssembly assembly, const kChar*)
{
    // Filling the init slot is what makes this class constructible. Release is not overridden, so
    // the tests run the base's own.
    const xRoMethod methods[] = {{RO_TOOL_SLOT_INIT, (kFunction)TestAreaToolInit, "VInit"}};
    return xRoClass_Register(assembly, &xxTestAreaTool_type, "TestAreaTool", xxRoTool_type, "RoTool",
                             sizeof(TestAreaToolClass), kNULL, 0, methods, kCountOf(methods));
}

namespace
{
kAssembly sharedAssembly = kNULL;

class ToolBase : public RoConfigFixture
{
protected:
    void SetUp() override
    {
        RoConfigFixture::SetUp();
        ASSERT_EQ(RoTestAssembly::ConstructShared(&testAssembly, &sharedAssembly, "RoRerToolBaseLifecycleTest",
                                                  RoConfigTestAssembly::Construct,
                                                  {{"TestAreaTool", xxTestAreaTool_Register}}),
                  kOK);
        sensor->configValid = kTRUE;
    }

    void TearDown() override
    {
        // The fixture holds no tool, so each test has to destroy its own before this point, while
        // the assembly still defines the tool's type.
        EXPECT_EQ(kObject_Destroy(testAssembly), kOK);
        RoConfigFixture::TearDown();
    }

    kAssembly testAssembly = kNULL;
};
} // namespace

TEST_F(ToolBase, ConstructsThroughTheClassAndReleasesWhatItOwns)
{
    RoTool tool = kNULL;
    EXPECT_EQ(RoTool_Construct(&tool, xxRoTool_type, Sensor(), kNULL), kERROR_UNIMPLEMENTED);
    EXPECT_EQ(tool, kNULL);

    kAlloc alloc = kNULL;
    // This allocator counts what is live, which lets the end of the test prove that the tool
    // released everything it took.
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    ASSERT_EQ(RoTool_Construct(&tool, xxTestAreaTool_type, Sensor(), alloc), kOK);
    RoToolClass* obj = kCast(RoTool, tool);
    EXPECT_EQ(RoTool_Type(tool), RO_TOOL_PROFILE_AREA);
    EXPECT_EQ(RoTool_Sensor(tool), Sensor());
    EXPECT_FALSE(RoTool_IsTbxInternal(tool));
    EXPECT_EQ(obj->id, -1);
    EXPECT_EQ(obj->format, 0);
    // Unlike the measurement and feature output lists, which exist from the start, the feature
    // options are not created by construction.
    EXPECT_EQ(obj->featureOptions, kNULL);
    EXPECT_EQ(kArrayList_ItemType(obj->measurements), xxRoMeasurement_type);
    EXPECT_EQ(kArrayList_ItemType(obj->featureOutputs), xxRoFeature_type);

    // A measurement the tool holds is destroyed with it.
    RoMeasurement m = kNULL;
    // Built with the same allocator as the tool, so that a measurement left behind would show in
    // the live count. Once it is in the list, the test does not destroy it itself.
    ASSERT_EQ(RoMeasurement_Construct(&m, xxRoProfileAreaArea_type, Sensor(), tool, kTRUE, alloc), kOK);
    ASSERT_EQ(kArrayList_Add(obj->measurements, &m), kOK);
    EXPECT_EQ(kObject_Destroy(tool), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}

TEST_F(ToolBase, AllocationFailureAtEachStepLeavesNothing)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    bool constructed = false;
    // With successes at 0 the first allocation fails, at 1 the second, and so on until
    // construction gets all it needs. The limit of 32 keeps the loop finite if construction never
    // succeeds.
    for (k64s successes = 0; successes < 32 && !constructed; ++successes)
    {
        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);
        RoTool tool = kNULL;
        kStatus status = RoTool_Construct(&tool, xxTestAreaTool_type, Sensor(), alloc);
        constructed = kSuccess(status);
        if (!constructed)
        {
            EXPECT_EQ(status, kERROR_MEMORY) << successes;
            EXPECT_EQ(tool, kNULL) << successes;
        }
        // Runs after failures too, where the handle is null; destroying null is expected to return
        // kOK.
        EXPECT_EQ(kObject_Destroy(tool), kOK);
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0) << successes;
    }
    // Tells a loop that ended in a complete construction from one that merely ran into its limit.
    EXPECT_TRUE(constructed);
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}

TEST_F(ToolBase, AFamilyAloneIsNotConstructible)
{
    RoTool tool = kNULL;
    // A family is refused with the same status as the bare RoTool, since it too lacks an
    // initializer that can build a tool.
    EXPECT_EQ(RoTool_Construct(&tool, xxRoProfileTool_type, Sensor(), kNULL), kERROR_UNIMPLEMENTED);
}

TEST_F(ToolBase, NameIsCutNotRefusedAndFollowsTheChangeProtocol)
{
    RoTool tool = kNULL;
    ASSERT_EQ(RoTool_Construct(&tool, xxTestAreaTool_type, Sensor(), kNULL), kOK);
    const std::string long200(200, 'n');
    // The buffer has room for all 200 characters, so the 127 that come back show a cut made when
    // the name was stored and not when it was copied out.
    kText256 name = "";

    sensor->SetState(RO_STATE_RUNNING);
    sensor->configModified = kFALSE;
    EXPECT_EQ(RoTool_SetName(tool, "refused"), kERROR_STATE);
    EXPECT_FALSE(sensor->configModified);

    sensor->SetState(RO_STATE_READY);
    EXPECT_EQ(RoTool_SetName(tool, long200.c_str()), kOK);
    EXPECT_TRUE(sensor->configModified);
    EXPECT_EQ(RoTool_Name(tool, name, sizeof(name)), kOK);
    EXPECT_EQ(std::string(name), long200.substr(0, 127));

    // A small buffer gets what fits and still kOK.
    kChar small[4];
    EXPECT_EQ(RoTool_Name(tool, small, sizeof(small)), kOK);
    EXPECT_STREQ(small, "nnn");

    // The index is bookkeeping of the read, not a change of the configuration.
    sensor->configModified = kFALSE;
    sensor->SetState(RO_STATE_RUNNING);
    EXPECT_EQ(RoTool_SetIndex(tool, 7), kOK);
    EXPECT_EQ(kCast(RoTool, tool)->index, 7u);
    EXPECT_FALSE(sensor->configModified);
    // Setting the index to 7 did not touch the id, which is still at its initial -1.
    EXPECT_EQ(RoTool_Id(tool), -1);
    EXPECT_EQ(kObject_Destroy(tool), kOK);
}

TEST_F(ToolBase, MeasurementAndFeatureListsAddFindRemoveAndClear)
{
    RoTool tool = kNULL;
    ASSERT_EQ(RoTool_Construct(&tool, xxTestAreaTool_type, Sensor(), kNULL), kOK);
    RoMeasurement area = kNULL;
    RoFeature line = kNULL;

    // Adding is what a class's VInit does: allowed while running and not a configuration change.
    sensor->SetState(RO_STATE_RUNNING);
    sensor->configModified = kFALSE;
    // The three adds give the list area, centroid X, area. A repeated type is allowed, which is
    // what makes the search for the first of a type below meaningful. The handle result may be
    // null when the caller has no use for it.
    ASSERT_EQ(RoTool_AddMeasurement(tool, xxRoProfileAreaArea_type, kTRUE, &area), kOK);
    ASSERT_EQ(RoTool_AddMeasurement(tool, xxRoProfileAreaCentroidX_type, kTRUE, kNULL), kOK);
    ASSERT_EQ(RoTool_AddMeasurement(tool, xxRoProfileAreaArea_type, kTRUE, kNULL), kOK);
    ASSERT_EQ(RoTool_AddFeatureOutput(tool, xxRoProfileLineLine_type, &line), kOK);
    EXPECT_FALSE(sensor->configModified);
    EXPECT_EQ(RoMeasurement_SourceTool(area), tool);
    EXPECT_EQ(RoTool_MeasurementCount(tool), 3u);
    EXPECT_EQ(RoTool_MeasurementAt(tool, 0), area);
    EXPECT_EQ(RoTool_FeatureOutputAt(tool, 0), line);

    // The first of a type, in list order; null when absent.
    EXPECT_EQ(RoTool_FindMeasurementByType(tool, RO_MEASUREMENT_PROFILE_AREA_AREA), area);
    EXPECT_EQ(RoTool_FindMeasurementByType(tool, RO_MEASUREMENT_PROFILE_AREA_CENTROID_X),
              RoTool_MeasurementAt(tool, 1));
    // No measurement has this type, so the search must end in null and not in some fallback entry.
    EXPECT_EQ(RoTool_FindMeasurementByType(tool, (RoMeasurementType)9999), kNULL);
    EXPECT_EQ(RoTool_FindFeatureOutputByType(tool, (RoFeatureType)51), line);
    EXPECT_EQ(RoTool_FindFeatureOutputByType(tool, (RoFeatureType)50), kNULL);

    // Removing and clearing are configuration changes.
    EXPECT_EQ(RoTool_RemoveMeasurement(tool, 0), kERROR_STATE);
    EXPECT_EQ(RoTool_ClearFeatureOutputs(tool), kERROR_STATE);
    EXPECT_EQ(RoTool_MeasurementCount(tool), 3u);
    EXPECT_FALSE(sensor->configModified);

    sensor->SetState(RO_STATE_READY);
    // The list holds three entries, so 3 is the first index past its end. The sensor is ready by
    // now, so the index is what gets refused, and a refused index must not mark the configuration
    // as modified.
    EXPECT_EQ(RoTool_RemoveMeasurement(tool, 3), kERROR_PARAMETER);
    EXPECT_FALSE(sensor->configModified);
    EXPECT_EQ(RoTool_RemoveMeasurement(tool, 0), kOK);
    EXPECT_TRUE(sensor->configModified);
    EXPECT_EQ(RoTool_MeasurementCount(tool), 2u);
    // Later entries move up: the centroid X measurement that was at index 1 is now at 0.
    EXPECT_EQ(RoMeasurement_Type(RoTool_MeasurementAt(tool, 0)), RO_MEASUREMENT_PROFILE_AREA_CENTROID_X);
    EXPECT_EQ(RoTool_ClearMeasurements(tool), kOK);
    EXPECT_EQ(RoTool_ClearFeatureOutputs(tool), kOK);
    EXPECT_EQ(RoTool_MeasurementCount(tool), 0u);
    EXPECT_EQ(RoTool_FeatureOutputCount(tool), 0u);
    EXPECT_EQ(kObject_Destroy(tool), kOK);
}

TEST_F(ToolBase, ExtensibleMeasurementIsAConfigurationChangeOfAConfigurableSensorOnly)
{
    RoTool tool = kNULL;
    ASSERT_EQ(RoTool_Construct(&tool, xxTestAreaTool_type, Sensor(), kNULL), kOK);
    sensor->configModified = kFALSE;
    RoMeasurement m = kNULL;

    sensor->SetState(RO_STATE_RUNNING);
    // Here the running state gives plain kERROR, not the kERROR_STATE that removing and clearing
    // return.
    EXPECT_EQ(RoTool_AddExtMeasurement(tool, xxRoExtMeasurement_type, kTRUE, &m), kERROR);
    EXPECT_EQ(m, kNULL);
    EXPECT_EQ(RoTool_MeasurementCount(tool), 0u);
    EXPECT_FALSE(sensor->configModified);

    sensor->SetState(RO_STATE_READY);
    ASSERT_EQ(RoTool_AddExtMeasurement(tool, xxRoExtMeasurement_type, kFALSE, &m), kOK);
    EXPECT_EQ(RoTool_MeasurementCount(tool), 1u);
    EXPECT_EQ(RoTool_MeasurementAt(tool, 0), m);
    EXPECT_EQ(RoMeasurement_SourceTool(m), tool);
    EXPECT_TRUE(sensor->configModified);
    EXPECT_EQ(kObject_Destroy(tool), kOK);
}

TEST_F(ToolBase, FailedAddLeavesNothingBehind)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    RoTool tool = kNULL;
    ASSERT_EQ(RoTool_Construct(&tool, xxTestAreaTool_type, Sensor(), alloc), kOK);
    // Taken after construction, because the tool already holds allocations of its own. A failed
    // add has to return to this number, not to zero.
    const k64s base = BasisTest_LiveAllocations(alloc);
    bool added = false;
    // The same tool is used for all attempts, so each one also shows that the failure before it
    // left the tool able to take another add.
    for (k64s successes = 0; successes < 16 && !added; ++successes)
    {
        ASSERT_EQ(kTestAlloc_FailGetAfter(alloc, successes, kERROR_MEMORY), kOK);
        RoMeasurement m = kNULL;
        kStatus status = RoTool_AddMeasurement(tool, xxRoProfileAreaArea_type, kTRUE, &m);
        added = kSuccess(status);
        if (!added)
        {
            EXPECT_EQ(status, kERROR_MEMORY) << successes;
            EXPECT_EQ(m, kNULL) << successes;
            // The list is checked as well as the allocations, since an entry left in it would
            // refer to a measurement that was already freed.
            EXPECT_EQ(RoTool_MeasurementCount(tool), 0u) << successes;
            EXPECT_EQ(BasisTest_LiveAllocations(alloc), base) << successes;
        }
    }
    EXPECT_TRUE(added);
    EXPECT_EQ(kObject_Destroy(tool), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}
