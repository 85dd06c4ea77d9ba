// The tool base's lifecycle through a tool class of the test: construction through the class's VInit,
// the base's refusal, allocation failures at every step, and the release of what the tool owns.
#include "RoConfigFixture.h"
#include "RoToolStubs.h"

#include <RoRer/Tools/RoFeature.h>
#include <RoRer/Tools/RoMeasurementClasses.h>
#include <RoRer/Tools/RoTool.h>
#include <BasisTest/kTestAlloc.h>

namespace
{
typedef kObject TestAreaTool;
typedef RoToolClass TestAreaToolClass;
} // namespace

RO_DECLARE_CLASS(TestAreaTool, RoTool)
kType xxTestAreaTool_type = kNULL;

namespace
{
kStatus TestAreaToolInit(RoTool tool, kType type, RoSensor sensor, kAlloc alloc)
{
    return RoTool_Init(tool, type, RO_TOOL_PROFILE_AREA, sensor, alloc);
}
} // namespace

kStatus xxTestAreaTool_Register(kAssembly assembly, const kChar*)
{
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
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    ASSERT_EQ(RoTool_Construct(&tool, xxTestAreaTool_type, Sensor(), alloc), kOK);
    RoToolClass* obj = kCast(RoTool, tool);
    EXPECT_EQ(RoTool_Type(tool), RO_TOOL_PROFILE_AREA);
    EXPECT_EQ(RoTool_Sensor(tool), Sensor());
    EXPECT_FALSE(RoTool_IsTbxInternal(tool));
    EXPECT_EQ(obj->id, -1);
    EXPECT_EQ(obj->format, 0);
    EXPECT_EQ(obj->featureOptions, kNULL);
    EXPECT_EQ(kArrayList_ItemType(obj->measurements), xxRoMeasurement_type);
    EXPECT_EQ(kArrayList_ItemType(obj->featureOutputs), xxRoFeature_type);

    // A measurement the tool holds is destroyed with it.
    RoMeasurement m = kNULL;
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
        EXPECT_EQ(kObject_Destroy(tool), kOK);
        EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0) << successes;
    }
    EXPECT_TRUE(constructed);
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}

TEST_F(ToolBase, EveryStandInConstructsWithItsTypeId)
{
#define xSTUB(CLASS, FAMILY, TYPE_ID) {&xx##CLASS##_type, &xx##FAMILY##_type, TYPE_ID},
    struct Stub
    {
        kType* type;
        kType* family;
        k32s toolId;
    };
    const Stub stubs[] = {RO_TOOL_STUBS(xSTUB)};
#undef xSTUB
    for (const Stub& stub : stubs)
    {
        SCOPED_TRACE(kType_Name(*stub.type));
        EXPECT_EQ(xkType_CastMin(*stub.type)->bases[0], *stub.family);
        EXPECT_EQ(xkType_CastMin(*stub.family)->bases[0], xxRoTool_type);
        RoTool tool = kNULL;
        ASSERT_EQ(RoTool_Construct(&tool, *stub.type, Sensor(), kNULL), kOK);
        EXPECT_EQ(RoTool_Type(tool), stub.toolId);
        EXPECT_EQ(kObject_Destroy(tool), kOK);
    }
    RoTool tool = kNULL;
    EXPECT_EQ(RoTool_Construct(&tool, xxRoProfileTool_type, Sensor(), kNULL), kERROR_UNIMPLEMENTED);
}

TEST_F(ToolBase, NameIsCutNotRefusedAndFollowsTheChangeProtocol)
{
    RoTool tool = kNULL;
    ASSERT_EQ(RoTool_Construct(&tool, xxTestAreaTool_type, Sensor(), kNULL), kOK);
    const std::string long200(200, 'n');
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
    EXPECT_EQ(RoTool_Id(tool), -1);
    EXPECT_EQ(kObject_Destroy(tool), kOK);
}
