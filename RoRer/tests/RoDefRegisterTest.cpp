// Registration functions called one by one on an assembly of their own: the name argument, the
// enumerations the plug-in leaves out, and what a failing platform call leaves behind.
#include <RoRer/RoDef.h>

#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTypeLookup.h>

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace
{
// Gives a test an assembly that holds no types yet, so it can add just the ones it needs, in the
// order it wants, and decide itself when to finalize.
class RoDefRegister : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(xkAssembly_ConstructInternal(&assembly, kNULL, "RoDefRegister", 0, 0), kOK);
        // The dependency goes in before a test adds types, because their fields refer to platform
        // types such as k32s and kBool.
        ASSERT_EQ(xkAssembly_AddDependency(assembly, BasisLib_Construct), kOK);
    }

    void TearDown() override
    {
        // A test stopped by a failed ASSERT may leave a fault armed, so faults are cleared before
        // the release.
        BasisTest_ClearFaults();
        EXPECT_EQ(xkAssembly_VRelease(assembly), kOK);
    }

    kAssembly assembly = kNULL;
};
} // namespace

TEST_F(RoDefRegister, RegistersUnderItsOwnNameWhateverNameItIsGiven)
{
    for (const char* name : {"", "Other", "RoState"})
    {
        kAssembly own = kNULL;
        // xxRoState_type is one variable shared by all assemblies, so each name gets a fresh
        // assembly and is checked and released before the next.
        ASSERT_EQ(xkAssembly_ConstructInternal(&own, kNULL, "Own", 0, 0), kOK);

        EXPECT_EQ(xxRoState_Register(own, name), kOK) << name;
        EXPECT_STREQ(kType_Name(xxRoState_type), "RoState") << name;
        EXPECT_EQ(kAssembly_FindType(own, "RoState"), xxRoState_type) << name;
        EXPECT_EQ(xkAssembly_VRelease(own), kOK);
    }
}

TEST_F(RoDefRegister, MeshChannelEnumerationsRegisterWhenAdded)
{
    ASSERT_EQ(xkAssembly_AddType(assembly, xxRoMeshMsgChannel_Register, "RoMeshMsgChannel"), kOK);
    ASSERT_EQ(xkAssembly_AddType(assembly, xxRoMeshMsgChannelId_Register, "RoMeshMsgChannelId"), kOK);
    ASSERT_EQ(xkAssembly_AddType(assembly, xxRoMeshMsgChannelType_Register, "RoMeshMsgChannelType"), kOK);
    ASSERT_EQ(xkAssembly_AddType(assembly, xxRoMeshMsgChannelState_Register, "RoMeshMsgChannelState"), kOK);
    // Field types are looked at after this call, since it is the step that settles them.
    ASSERT_EQ(xkAssembly_Finalize(assembly), kOK);

    // The columns are type, size, number of enumerators, first value and last value. The channel
    // state, for example, runs from -1 to 4, which makes six.
    const std::tuple<kType, kSize, kSize, k32s, k32s> cases[] = {
        {xxRoMeshMsgChannelId_type, 4, 6, 0, 5},
        {xxRoMeshMsgChannelType_type, 4, 7, 0, 6},
        {xxRoMeshMsgChannelState_type, 4, 6, -1, 4},
    };
    for (const auto& [type, size, count, first, last] : cases)
    {
        EXPECT_EQ(kType_Size(type), size) << kType_Name(type);
        ASSERT_EQ(BasisTest_EnumeratorCount(type), count) << kType_Name(type);
        EXPECT_EQ(BasisTest_EnumeratorAt(type, 0)->value, first) << kType_Name(type);
        EXPECT_EQ(BasisTest_EnumeratorAt(type, count - 1)->value, last) << kType_Name(type);
    }
    // The channel's enumeration members stay k32s even where their enumerations are registered.
    EXPECT_EQ(BasisTest_FindField(xxRoMeshMsgChannel_type, "type")->type, xxk32s_type);
}

TEST_F(RoDefRegister, FirstFailingCallEndsRegistrationAndKeepsWhatWasAdded)
{
    struct Case
    {
        const char* point;
        // How many calls of the named function still succeed before one fails.
        k32u skip;
        kAssemblyRegisterFx registerFx;
        const char* type;
        // Whether the type can be found in the assembly after the failure; the two counts below
        // are what it had gathered by then.
        bool typeAdded;
        kSize fields;
        kSize enumerators;
    };
    // The rows follow the order of registration: the type, its fields, then enumerators or virtual
    // methods. With skip 5, RoState has its one value field and five enumerators when the sixth
    // fails; with skip 11 the last of its twelve fails. RoAddressInfo loses its third field with
    // skip 2, but has all four when its first virtual method fails.
    const Case cases[] = {
        {"xkAssembly_AddValue", 0, xxRoState_Register, "RoState", false, 0, 0},
        {"xkType_AddField", 0, xxRoState_Register, "RoState", true, 0, 0},
        {"xkType_AddEnumerator", 5, xxRoState_Register, "RoState", true, 1, 5},
        {"xkType_AddEnumerator", 11, xxRoState_Register, "RoState", true, 1, 11},
        {"xkType_AddField", 2, xxRoAddressInfo_Register, "RoAddressInfo", true, 2, 0},
        {"xkType_AddVMethod", 0, xxRoAddressInfo_Register, "RoAddressInfo", true, 4, 0},
        {"xkType_AddVMethod", 0, xxRoOutputCompositeSource_Register, "RoOutputCompositeSource", true, 2, 0},
    };
    for (const Case& c : cases)
    {
        kAssembly own = kNULL;
        ASSERT_EQ(xkAssembly_ConstructInternal(&own, kNULL, "Own", 0, 0), kOK);
        // The fault is armed after the assembly is constructed, so that it hits the registration
        // and not the set-up.
        ASSERT_EQ(BasisTest_InjectFault(c.point, c.skip, kERROR_MEMORY), kOK);

        std::string label = std::string(c.type) + " at " + c.point + " after " + std::to_string(c.skip);
        EXPECT_EQ(c.registerFx(own, c.type), kERROR_MEMORY) << label;

        // In the first case no type is found, so the counts below are asked of kNULL and have to
        // come out as 0.
        kType type = kAssembly_FindType(own, c.type);
        EXPECT_EQ(type != kNULL, c.typeAdded) << label;
        EXPECT_EQ(BasisTest_FieldCount(type), c.fields) << label;
        EXPECT_EQ(BasisTest_EnumeratorCount(type), c.enumerators) << label;

        // Cleared inside the loop, so that neither this release nor the next round's construction
        // meets the fault.
        BasisTest_ClearFaults();
        EXPECT_EQ(xkAssembly_VRelease(own), kOK);
    }
}

// RoFilter goes in while its field type RoElement64f is not yet registered, so the right type can
// be in place only once both are added and the assembly is finalized.
TEST_F(RoDefRegister, StructureBeforeItsFieldTypesFinalisesWithTheRightTypes)
{
    ASSERT_EQ(xkAssembly_AddType(assembly, xxRoFilter_Register, "RoFilter"), kOK);
    ASSERT_EQ(xkAssembly_AddType(assembly, xxRoElement64f_Register, "RoElement64f"), kOK);
    ASSERT_EQ(xkAssembly_Finalize(assembly), kOK);

    EXPECT_EQ(BasisTest_FindField(xxRoFilter_type, "value")->type, xxRoElement64f_type);
    EXPECT_EQ(BasisTest_FindField(xxRoFilter_type, "used")->type, xxkBool_type);
}
