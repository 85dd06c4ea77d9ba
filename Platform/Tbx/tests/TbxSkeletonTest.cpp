// The plug-in skeleton, compiled here with the test tool's row: the entry points, the assembly built
// once and shared, the release of a half-built assembly, and registration stopping at its first failure.
#include "TbxTestTool.h"

#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

extern "C"
{
const kChar* kPlugin_AssemblyVersion(void);
const kChar* kPlugin_PlatformVersion(void);
kStatus kPlugin_ConstructAssembly(kAssembly* assembly);
kStatus xxTbxTestTool_Register(kAssembly assembly, const kChar* name);
// The assembly the skeleton shares between constructions; null while none is built.
extern kAssembly xxAxTools_TbxTestTool_assembly;
}

namespace
{
k32s References(kObject object)
{
    return xkObject_CastRaw(object)->refCount;
}

// The reference taken by the construction is given back at once, so the caller owns nothing: the
// handle is usable only while something else holds the kit's assembly.
kAssembly KitAssembly()
{
    kAssembly kit = kNULL;
    TbxLib_Construct(&kit);
    kObject_Destroy(kit);
    return kit;
}

// Valid only for the tool base type and types derived from it, whose tables begin with the same
// slots.
TbxToolVTable* VTableOf(kType type)
{
    return (TbxToolVTable*)kType_VTable(type);
}
} // namespace

// The null check holds only if no other test in the process still keeps the assembly, which is why
// each test gives back what it constructs.
TEST(TbxSkeleton, AnswersItsVersionsBeforeAnyAssemblyExists)
{
    EXPECT_EQ(xxAxTools_TbxTestTool_assembly, kNULL);
    EXPECT_STREQ(kPlugin_PlatformVersion(), "6.3.10.10");
    EXPECT_STREQ(kPlugin_AssemblyVersion(), "1.2.3.4");
}

TEST(TbxSkeleton, BuildsTheAssemblyOnceAndSharesItAfterwards)
{
    kAssembly first = kNULL;
    kAssembly second = kNULL;

    ASSERT_EQ(kPlugin_ConstructAssembly(&first), kOK);
    EXPECT_STREQ(kAssembly_Name(first), "AxTools_TbxTestTool");
    EXPECT_EQ(kAssembly_Version(first), kVersion_Create(1, 2, 3, 4));
    EXPECT_EQ(kCast(kAssembly, first)->platformVersion, kVersion_Create(6, 3, 10, 10));
    ASSERT_EQ(kAssembly_TypeCount(first), 1u);
    EXPECT_EQ(kAssembly_TypeAt(first, 0), xxTbxTestTool_type);
    // The one reference belongs to the caller; the shared variable does not add one of its own.
    // The second construction then raises the count to 2.
    EXPECT_EQ(References(first), 1);

    ASSERT_EQ(kPlugin_ConstructAssembly(&second), kOK);
    EXPECT_EQ(second, first);
    EXPECT_EQ(References(first), 2);
    EXPECT_EQ(kAssembly_TypeCount(first), 1u);

    // Two constructions gave two references, so two releases are needed before the assembly can
    // go.
    kObject_Destroy(second);
    kObject_Destroy(first);
}

TEST(TbxSkeleton, RegistersTheClassWithItsSizeBaseAndOverrides)
{
    kAssembly assembly = kNULL;

    ASSERT_EQ(kPlugin_ConstructAssembly(&assembly), kOK);
    EXPECT_EQ(kType_InnerSize(xxTbxTestTool_type), sizeof(TbxTestToolClass));
    EXPECT_TRUE(kType_Extends(xxTbxTestTool_type, xxTbxTool_type));

    TbxToolVTable* table = VTableOf(xxTbxTestTool_type);
    // Compared as untyped pointers, since the slot and the function differ in their parameter
    // types.
    EXPECT_EQ((void*)table->base.VRelease, (void*)TbxTestTool_VRelease);
    EXPECT_EQ((void*)table->VProcess, (void*)TbxTestTool_VProcess);
    EXPECT_STREQ(table->VName(), "TestHeight");
    // Slots the class leaves keep the base class's operations.
    EXPECT_EQ((void*)table->VNewToolConfigInstanced, (void*)VTableOf(xxTbxTool_type)->VNewToolConfigInstanced);
    kObject_Destroy(assembly);
}

TEST(TbxSkeleton, FailingAddTypeReleasesTheHalfBuiltAssemblyAndLeavesTheResult)
{
    kAssembly kit = KitAssembly();
    k32s kitReferences = References(kit);
    k64s liveBefore = BasisTest_LiveAllocations(kAlloc_App());
    // A recognisable non-null value shows that a failed construction does not write to its result.
    kAssembly result = (kAssembly)0x1;

    // The index counts calls from 0, so the first type added fails. The fault does not affect the
    // second construction below.
    BasisTest_InjectFault("xkAssembly_AddType", 0, kERROR_ABORT);
    EXPECT_EQ(kPlugin_ConstructAssembly(&result), kERROR_ABORT);
    EXPECT_EQ(result, (kAssembly)0x1);
    EXPECT_EQ(xxAxTools_TbxTestTool_assembly, kNULL);
    EXPECT_EQ(References(kit), kitReferences); // the dependency's reference was given back
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), liveBefore);

    // Nothing stale is left behind: the next construction builds a working assembly.
    ASSERT_EQ(kPlugin_ConstructAssembly(&result), kOK);
    EXPECT_EQ(kAssembly_TypeAt(result, 0), xxTbxTestTool_type);
    kObject_Destroy(result);
}

// Assembles by hand what the plug-in's entry point would do, because that entry point releases a
// half-built assembly and would leave no table to inspect.
TEST(TbxSkeleton, FailingThirdOverrideStopsTheRegistration)
{
    kAssembly assembly = kNULL;
    kAssembly holder = kNULL;
    kVersion version = kVersion_Create(1, 0, 0, 0);

    ASSERT_EQ(xkAssembly_ConstructInternal(&assembly, &holder, "SkeletonRegistration", version, version), kOK);
    // The class to be registered extends the kit's tool type, so the kit comes first.
    ASSERT_EQ(xkAssembly_AddDependency(assembly, TbxLib_Construct), kOK);

    // The row binds VRelease, VInit, VName, ... in this order: the third is VName.
    BasisTest_InjectFault("xkType_AddVMethod", 2, kERROR_ABORT);
    EXPECT_EQ(xxTbxTestTool_Register(assembly, "TbxTestTool"), kERROR_ABORT);
    BasisTest_ClearFaults();

    // Finalising what was registered shows which overrides were bound.
    ASSERT_EQ(xkAssembly_Finalize(assembly), kOK);
    TbxToolVTable* table = VTableOf(xxTbxTestTool_type);
    EXPECT_EQ((void*)table->base.VRelease, (void*)TbxTestTool_VRelease);
    EXPECT_EQ((void*)table->VInit, (void*)TbxTestTool_VInit);
    // The failed slot still answers with the base class's name. VProcess comes later in the row,
    // so it must be unbound as well.
    EXPECT_STREQ(table->VName(), "TbxTool");
    EXPECT_NE((void*)table->VProcess, (void*)TbxTestTool_VProcess);
    xkAssembly_VRelease(assembly);
}
