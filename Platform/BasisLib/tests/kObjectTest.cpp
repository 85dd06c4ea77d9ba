// The object header, type tests, verifying casts, references and allocators of the header layer over
// the platform's object model.
#include <Basis/Basis.h>
#include <BasisTest/kTestAlloc.h>
#include <RoTest/CheckRecorder.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

namespace
{
// A class of the test: counts its releases and can be told to fail them.
struct TestThingClass
{
    // Must stay first, so that a pointer to the object is also a pointer to its header.
    kObjectClass base;
    // What TestThing_VRelease returns. An error here simulates a failing release, although the
    // object is still released.
    kStatus releaseStatus;
    // Optional counter owned by the test; with null the releases are not counted.
    int* releases;
};

kType xxTestThing_type = kNULL;
kType xxTestOther_type = kNULL;
kType xxTestInterface_type = kNULL;
kAssembly testAssembly = kNULL;

kStatus TestThing_VRelease(kObject object)
{
    TestThingClass* obj = (TestThingClass*)object;

    if (obj->releases)
        ++*obj->releases;
    // Read before the base release, because the object's fields should not be used once it has
    // ended. The result of the base release is dropped so that the test decides the status.
    kStatus status = obj->releaseStatus;
    kObject_VRelease(object);
    return status;
}

// Copies the fields of this class and leaves the header alone. Source and clone then point at the
// same counter, so releasing both adds two to it.
kStatus TestThing_VInitClone(kObject object, kObject source, kAlloc)
{
    TestThingClass* obj = (TestThingClass*)object;
    TestThingClass* src = (TestThingClass*)source;

    obj->releaseStatus = src->releaseStatus;
    obj->releases = src->releases;
    return kOK;
}

// Gives the interface method a function to register; the tests never call it.
kStatus DoNothing()
{
    return kOK;
}

// The order matters: the interface and the class must have their handles before the class can be
// bound to the interface and given its method. TestOther deliberately gets neither the interface
// nor a clone method, and the tests for refused casts and failing clones rely on that.
kStatus RegisterTestTypes(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddInterface(assembly, &xxTestInterface_type, "TestInterface"));
    kCheck(xkAssembly_AddClass(assembly, &xxTestThing_type, "TestThing", xxkObject_type, "kObject",
                               sizeof(TestThingClass)));
    kCheck(xkType_AddVMethod(xxTestThing_type, 0, (kFunction)TestThing_VRelease, "VRelease"));
    kCheck(xkType_AddVMethod(xxTestThing_type, 2, (kFunction)TestThing_VInitClone, "VInitClone"));
    kCheck(xkType_AddInterface(xxTestThing_type, xxTestInterface_type, "TestInterface"));
    kCheck(xkType_AddIMethod(xxTestThing_type, xxTestInterface_type, 0, (kFunction)DoNothing, "VDoNothing"));
    return xkAssembly_AddClass(assembly, &xxTestOther_type, "TestOther", xxkObject_type, "kObject",
                               sizeof(kObjectClass));
}

class ObjectModel : public testing::Test
{
  protected:
    void SetUp() override
    {
        kVersion version = kVersion_Create(1, 0, 0, 0);

        ASSERT_EQ(xkAssembly_ConstructInternal(&assembly, &testAssembly, "TestObjects", version, version), kOK);
        ASSERT_EQ(xkAssembly_AddType(assembly, RegisterTestTypes, "TestThing"), kOK);
        ASSERT_EQ(xkAssembly_Finalize(assembly), kOK);
    }

    void TearDown() override
    {
        EXPECT_EQ(xkAssembly_VRelease(assembly), kOK);
        // Releasing the assembly must also null the handles it filled, so that the next test can
        // register the same types through them again.
        EXPECT_EQ(testAssembly, kNULL);
        EXPECT_EQ(xxTestThing_type, kNULL);
    }

    // The same allocator goes into both calls, because the one noted in the header is used to free
    // the memory later. The caller owns the one reference and must keep the allocator alive until
    // the object is gone.
    kObject NewThing(kAlloc alloc, int* releases, kStatus releaseStatus = kOK)
    {
        kObject thing = kNULL;

        EXPECT_EQ(kAlloc_GetObject(alloc, xxTestThing_type, &thing), kOK);
        kObject_Init(thing, xxTestThing_type, alloc);
        ((TestThingClass*)thing)->releaseStatus = releaseStatus;
        ((TestThingClass*)thing)->releases = releases;
        return thing;
    }

    kAssembly assembly = kNULL;
};
} // namespace

// Provides the cast function xxTestThing_Cast, which kCast(TestThing, ...) relies on. The third
// argument is the file name reported when the type itself has not been registered.
kDeclareCastFx(TestThing, TestThingClass, "TestThing.x")
kDeclareCastFx(TestInterface, kObjectClass, "TestInterface.x")

TEST(ObjectRecords, KeepTheirFieldOrder)
{
    // The offsets are those of a 64-bit build: three pointers of 8 bytes, then the 4-byte tag at
    // 24 and the reference count at 28.
    EXPECT_EQ(offsetof(kObjectClass, type), 0u);
    EXPECT_EQ(offsetof(kObjectClass, alloc), 8u);
    EXPECT_EQ(offsetof(kObjectClass, pool), 16u);
    EXPECT_EQ(offsetof(kObjectClass, tag), 24u);
    EXPECT_EQ(offsetof(kObjectClass, refCount), 28u);
    // The fields of a derived class begin right behind the header, so a larger header would move
    // them in each class.
    EXPECT_EQ(offsetof(kAllocClass, traits), sizeof(kObjectClass));

    EXPECT_LT(offsetof(kTypeClass, assembly), offsetof(kTypeClass, name));
    EXPECT_LT(offsetof(kTypeClass, name), offsetof(kTypeClass, selfReference));
    EXPECT_LT(offsetof(kTypeClass, flags), offsetof(kTypeClass, size));
    EXPECT_LT(offsetof(kTypeClass, innerSize), offsetof(kTypeClass, bases));
    // The four base entries are stored in the record itself and not behind a pointer, so the
    // distance to the next field is four handles.
    EXPECT_EQ(offsetof(kTypeClass, baseCount) - offsetof(kTypeClass, bases), 4 * sizeof(kType));
    EXPECT_LT(offsetof(kTypeClass, vTable), offsetof(kTypeClass, fieldInfo));
    EXPECT_LT(offsetof(kTypeClass, fieldInfo), offsetof(kTypeClass, enumeratorInfo));
    EXPECT_LT(offsetof(kTypeClass, enumeratorInfo), offsetof(kTypeClass, staticData));
    EXPECT_LT(offsetof(kTypeClass, staticPriority), offsetof(kTypeClass, interfaces));
    EXPECT_EQ(offsetof(kTypeClass, interfaceCount) - offsetof(kTypeClass, interfaces), 4 * sizeof(xkInterfaceInfo));
    EXPECT_LT(offsetof(kTypeClass, interfaceCount), offsetof(kTypeClass, versionInfo));
    EXPECT_EQ(offsetof(kTypeVersionInfo, formatVersion), 16u);
    EXPECT_EQ(offsetof(kTypeVersionInfo, guid), 20u);
    EXPECT_EQ(offsetof(kEnumeratorInfo, name), 4u);
    EXPECT_EQ(offsetof(kFieldInfo, type), 64u);

    EXPECT_LT(offsetof(kAssemblyClass, name), offsetof(kAssemblyClass, version));
    EXPECT_LT(offsetof(kAssemblyClass, regCalls), offsetof(kAssemblyClass, dependencies));
    EXPECT_LT(offsetof(kAssemblyClass, types), offsetof(kAssemblyClass, typeCount));
    EXPECT_LT(offsetof(kAssemblyClass, typeCount), offsetof(kAssemblyClass, typeMap));
}

TEST(ObjectRecords, VirtualTablesKeepTheirSlotOrder)
{
    // Dividing the byte offset by the size of a function pointer gives the slot number, the same
    // number that RegisterTestTypes passes to xkType_AddVMethod.
    EXPECT_EQ(offsetof(kObjectVTable, VRelease) / sizeof(kFunction), 0u);
    EXPECT_EQ(offsetof(kObjectVTable, VInitClone) / sizeof(kFunction), 2u);
    EXPECT_EQ(offsetof(kObjectVTable, VSize) / sizeof(kFunction), 7u);
    EXPECT_EQ(offsetof(kObjectVTable, VAllocTraits) / sizeof(kFunction), 8u);
    // The allocator's own methods follow directly after slot 8, the last object slot checked here.
    // A new method in the object table would shift them.
    EXPECT_EQ(offsetof(kAllocVTable, VGet) / sizeof(kFunction), 9u);
    EXPECT_EQ(offsetof(kAllocVTable, VFree) / sizeof(kFunction), 10u);
    EXPECT_EQ(offsetof(kAllocVTable, VCopy) / sizeof(kFunction), 11u);
    EXPECT_EQ(offsetof(kValueVTable, VImport) / sizeof(kFunction), 2u);
}

TEST_F(ObjectModel, InitMakesALiveObjectWithOneReferenceAndReleaseKillsIt)
{
    kObject thing = NewThing(kAlloc_App(), kNULL);
    kObjectClass* header = xkObject_CastRaw(thing);

    EXPECT_EQ(kObject_Is(thing, xxTestThing_type), 1);
    EXPECT_EQ(kObject_Is(thing, xxkObject_type), 1);
    EXPECT_EQ(header->refCount, 1);
    EXPECT_EQ(header->pool, kNULL);
    EXPECT_EQ(header->tag, 0x44332211u);

    // Calls the release method directly instead of kObject_Destroy, so the memory stays allocated
    // and the header can still be read. That is also why the block is freed by hand at the end.
    kObject_VRelease(thing);
    // The cleared tag is what marks the object as dead: the type is still registered, but
    // kObject_Is now answers 0.
    EXPECT_EQ(header->tag, 0u);
    EXPECT_EQ(kObject_Is(thing, xxTestThing_type), 0);
    kAlloc_Free(kAlloc_App(), thing);
}

// kObject_Is is a quiet question: null or a foreign type gives 0 and no report, whereas a refused
// kCast is reported.
TEST_F(ObjectModel, IsRefusesNullsWithoutReporting)
{
    kObject thing = NewThing(kAlloc_App(), kNULL);

    EXPECT_EQ(kObject_Is(kNULL, xxTestThing_type), 0);
    EXPECT_EQ(kObject_Is(thing, kNULL), 0);
    EXPECT_EQ(kObject_Is(thing, xxTestOther_type), 0);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());
    kObject_Destroy(thing);
}

TEST_F(ObjectModel, TypeTestsFollowBasesAndInterfaces)
{
    EXPECT_EQ(kType_Is(xxTestThing_type, xxTestThing_type), 1);
    EXPECT_EQ(kType_Is(xxTestThing_type, xxkObject_type), 1);
    EXPECT_EQ(kType_Is(xxTestThing_type, xxTestInterface_type), 1);
    EXPECT_EQ(kType_Implements(xxTestThing_type, xxTestInterface_type), 1);
    EXPECT_EQ(kType_Is(xxTestThing_type, xxTestOther_type), 0);
    // The relation has one direction: a thing is an object, but an object type is not a thing.
    EXPECT_EQ(kType_Is(xxkObject_type, xxTestThing_type), 0);
    EXPECT_STREQ(kType_Name(xxTestThing_type), "TestThing");
    EXPECT_EQ(kType_InnerSize(xxTestThing_type), sizeof(TestThingClass));
}

TEST_F(ObjectModel, ExtendsComparesAllFourBaseEntries)
{
    kTypeClass* record = (kTypeClass*)xxTestOther_type;
    kType saved = record->bases[1];

    // Writes an unrelated type into a base slot that the count does not cover. The answer changes
    // to yes, so the test looks at the slots and not at baseCount; unused slots must therefore
    // hold no leftover types.
    record->bases[1] = xxTestThing_type; // beyond baseCount
    EXPECT_EQ(kType_Is(xxTestOther_type, xxTestThing_type), 1);
    record->bases[1] = saved;
}

TEST_F(ObjectModel, PointerCompatibilityUsesSizeOrTheFirstFieldWithFlag0x40)
{
    EXPECT_EQ(xkType_IsPointerCompatible(xxk32s_type, 4), 1);
    EXPECT_EQ(xkType_IsPointerCompatible(xxk32s_type, 8), 0);

    kTypeClass* point = (kTypeClass*)xxkPoint16s_type; // 4 bytes, first field k16s
    kTypeFlags flags = point->flags;
    EXPECT_EQ(xkType_IsPointerCompatible(xxkPoint16s_type, 2), 0);
    // The flag adds a second accepted size. Without it just the full 4 bytes match; with it the 2
    // bytes of the first k16s match too, while 8 fits neither.
    point->flags |= kTYPE_FLAGS_FIELD_COMPATIBLE;
    EXPECT_EQ(xkType_IsPointerCompatible(xxkPoint16s_type, 4), 1);
    EXPECT_EQ(xkType_IsPointerCompatible(xxkPoint16s_type, 2), 1);
    EXPECT_EQ(xkType_IsPointerCompatible(xxkPoint16s_type, 8), 0);
    // This type belongs to the platform and not to the fixture's assembly, so a flag left behind
    // would affect later tests.
    point->flags = flags;
}

TEST_F(ObjectModel, VerifyingCastReportsTheCallersLineOnceAndReturnsTheHandlersResult)
{
    // Made by hand because NewThing creates TestThing objects alone.
    kObject other = kNULL;
    ASSERT_EQ(kAlloc_GetObject(kAlloc_App(), xxTestOther_type, &other), kOK);
    kObject_Init(other, xxTestOther_type, kAlloc_App());

    const int line = __LINE__ + 1;
    // Calls the cast function directly to choose the file and line itself. The report must carry
    // exactly these values, so that a failed cast points at its caller and not at the header.
    TestThingClass* cast = xxTestThing_Cast(other, "caller.cpp", line);

    EXPECT_EQ(cast, nullptr);
    auto failures = RoTest::TakeCheckFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Cast);
    EXPECT_EQ(failures[0].file, "caller.cpp");
    EXPECT_EQ(failures[0].line, line);

    kObject thing = NewThing(kAlloc_App(), kNULL);
    EXPECT_EQ(kCast(TestThing, thing), thing);
    EXPECT_TRUE(RoTest::TakeCheckFailures().empty());

    kObject_Destroy(thing);
    kObject_Destroy(other);
}

// The cast settles the common cases inline and asks the registry for the rest: both must give the
// registry's answer, and a refused cast is reported exactly once.
TEST_F(ObjectModel, VerifyingCastAgreesWithTheRegistryOnEveryKindOfObject)
{
    kObject thing = NewThing(kAlloc_App(), kNULL);
    kObject other = kNULL;
    ASSERT_EQ(kAlloc_GetObject(kAlloc_App(), xxTestOther_type, &other), kOK);
    kObject_Init(other, xxTestOther_type, kAlloc_App());
    // Two bare headers on the stack: one has a type but the tag of a released object, the other
    // the live tag but no type. They were never allocated, so they must not be destroyed.
    kObjectClass released = {xxTestThing_type, kNULL, kNULL, 0, 1};
    kObjectClass typeless = {kNULL, kNULL, kNULL, 0x44332211, 1};

    // The cast is wrapped in a function because kCast needs the type's name in the source. Object
    // and type are listed again so that the registry can be asked the same question.
    const struct
    {
        const char* what;
        std::function<void*()> cast;
        kObject object;
        kType type;
        bool accepted;
    } cases[] = {
        {"own type", [&] { return (void*)kCast(TestThing, thing); }, thing, xxTestThing_type, true},
        {"base type", [&] { return (void*)kCast(kObject, thing); }, thing, xxkObject_type, true},
        {"interface", [&] { return (void*)kCast(TestInterface, thing); }, thing, xxTestInterface_type, true},
        {"other class", [&] { return (void*)kCast(TestThing, other); }, other, xxTestThing_type, false},
        {"interface it lacks", [&] { return (void*)kCast(TestInterface, other); }, other, xxTestInterface_type,
         false},
        {"released object", [&] { return (void*)kCast(TestThing, &released); }, &released, xxTestThing_type, false},
        {"live tag without a type", [&] { return (void*)kCast(TestThing, &typeless); }, &typeless,
         xxTestThing_type, false},
        {"null", [&] { return (void*)kCast(TestThing, kNULL); }, kNULL, xxTestThing_type, false},
    };
    for (const auto& c : cases)
    {
        // Asks the registry directly and must report nothing: the count below covers both calls
        // and allows no report for an accepted row and one for a refused row.
        EXPECT_EQ(xkCastClass_ObjectIs(c.object, c.type), c.accepted ? kTRUE : kFALSE) << c.what;
        EXPECT_EQ(c.cast(), c.accepted ? (void*)c.object : nullptr) << c.what;
        // Taking the failures also empties the recorder, so each row starts from zero.
        EXPECT_EQ(RoTest::TakeCheckFailures().size(), c.accepted ? 0u : 1u) << c.what;
    }
    kObject_Destroy(thing);
    kObject_Destroy(other);
}

TEST_F(ObjectModel, CastWithAnUnregisteredTypeReportsTheHeaderFirst)
{
    kObject thing = NewThing(kAlloc_App(), kNULL);
    kType saved = xxTestThing_type;

    // Hides the registered type from the cast while the object keeps it in its header. It is put
    // back straight after the call, before anything else needs the handle.
    xxTestThing_type = kNULL;
    EXPECT_EQ(xxTestThing_Cast(thing, "caller.cpp", 7), nullptr);
    xxTestThing_type = saved;

    auto failures = RoTest::TakeCheckFailures();
    // Two reports in a fixed order: first the header's own complaint about the missing type, then
    // the refused cast at the caller's place.
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].file, "TestThing.x");
    EXPECT_EQ(failures[1].file, "caller.cpp");
    kObject_Destroy(thing);
}

TEST_F(ObjectModel, VTableOfAReleasedObjectIsReportedThroughTheHookAndStillRead)
{
    kObjectClass released = {xxTestThing_type, kNULL, kNULL, 0, 1};
    // The tag of 0 triggers the assertion, but the recorder lets the call go on, so the table is
    // still returned and can be compared.
    kObjectVTable* table = xkObject_VTable(&released);
    EXPECT_EQ((void*)table->VRelease, (void*)TestThing_VRelease);

    auto failures = RoTest::TakeCheckFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, RoTest::CheckFailure::Assertion);
    EXPECT_EQ(failures[0].file, "../../../Platform/Basis/Basis/kObject.x");
}

TEST_F(ObjectModel, ShareAddsAReferenceAndTheLastDestroyReleasesOnce)
{
    int releases = 0;
    kObject thing = NewThing(kAlloc_App(), &releases);
    // Taken after the object was made, so the object is part of the number and its end shows as
    // one less.
    k64s live = BasisTest_LiveAllocations(kAlloc_App());

    EXPECT_EQ(kObject_Share(thing), kOK);
    EXPECT_EQ(xkObject_CastRaw(thing)->refCount, 2);
    // Lowers the count from 2 to 1 and must not call the release method; the dispose below gives
    // up the last reference.
    EXPECT_EQ(kObject_Destroy(thing), kOK);
    EXPECT_EQ(releases, 0);
    EXPECT_EQ(kObject_Dispose(thing), kOK);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live - 1);
}

// Lets cleanup code pass on handles that were never filled, as a fixture does after a test that
// made no object.
TEST_F(ObjectModel, DestroyAndDisposeOfNullSucceed)
{
    EXPECT_EQ(kObject_Destroy(kNULL), kOK);
    EXPECT_EQ(kObject_Dispose(kNULL), kOK);

    kObject handle = kNULL;
    EXPECT_EQ(kDestroyRef(&handle), kOK);
    EXPECT_EQ(kDisposeRef(&handle), kOK);
}

TEST_F(ObjectModel, DestroyRefNullsTheHandleEvenWhenReleaseFails)
{
    int releases = 0;
    kObject thing = NewThing(kAlloc_App(), &releases, kERROR_STATE);
    k64s live = BasisTest_LiveAllocations(kAlloc_App());

    // The error is passed on, yet the object counts as gone: its memory is freed and the handle is
    // null. A caller must not try again after a failure.
    EXPECT_EQ(kDestroyRef(&thing), kERROR_STATE);
    EXPECT_EQ(thing, kNULL);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live - 1);
}

TEST_F(ObjectModel, ShareRefStoresTheSourceOrNull)
{
    kObject thing = NewThing(kAlloc_App(), kNULL);
    // An address that is not an object, used as a marker. It proves that null is really written,
    // and it would be noticed if the old value were treated as an object.
    kObject handle = (kObject)0x1;

    EXPECT_EQ(kShareRef(&handle, kNULL), kOK);
    EXPECT_EQ(handle, kNULL);

    EXPECT_EQ(kShareRef(&handle, thing), kOK);
    EXPECT_EQ(handle, thing);
    EXPECT_EQ(xkObject_CastRaw(thing)->refCount, 2);

    // Without a destination the reference is still added, so somebody has to give it up. The loop
    // below destroys three times: once for the creation and once for each of the two shares.
    EXPECT_EQ(kShareRef(kNULL, thing), kOK); // shares without storing
    EXPECT_EQ(xkObject_CastRaw(thing)->refCount, 3);

    for (int i = 0; i < 3; ++i)
        kObject_Destroy(thing);
}

TEST_F(ObjectModel, CloneOfNullWritesNull)
{
    kObject result = (kObject)0x1;

    EXPECT_EQ(kObject_Clone(&result, kNULL, kNULL), kOK);
    EXPECT_EQ(result, kNULL);
}

TEST_F(ObjectModel, CloneMakesAnObjectOfTheSourceType)
{
    int releases = 0;
    kObject thing = NewThing(kAlloc_App(), &releases);
    kObject clone = kNULL;

    ASSERT_EQ(kObject_Clone(&clone, thing, kNULL), kOK);
    EXPECT_NE(clone, thing);
    EXPECT_EQ(kObject_Type(clone), xxTestThing_type);
    // The null allocator passed to the clone call means the application allocator.
    EXPECT_EQ(kObject_Alloc(clone), kAlloc_App());
    // The new object got this pointer from TestThing_VInitClone, which is why the two destroys
    // below count to 2 in one variable.
    EXPECT_EQ(((TestThingClass*)clone)->releases, &releases);

    kObject_Destroy(clone);
    kObject_Destroy(thing);
    EXPECT_EQ(releases, 2);
}

TEST_F(ObjectModel, CloneOfAClassWithoutCloneFailsAndFreesItsMemory)
{
    kObject other = kNULL;
    ASSERT_EQ(kAlloc_GetObject(kAlloc_App(), xxTestOther_type, &other), kOK);
    kObject_Init(other, xxTestOther_type, kAlloc_App());
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    kObject clone = (kObject)0x1;

    EXPECT_EQ(kObject_Clone(&clone, other, kNULL), kERROR_UNIMPLEMENTED);
    // A failed clone leaves the caller's handle as it was, so the handle says nothing about
    // success; the status has to be checked.
    EXPECT_EQ(clone, (kObject)0x1);
    // The same number as before the call, so any memory taken for the clone has been given back.
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
    kObject_Destroy(other);
}

TEST(kAlloc, NullFallsBackToTheApplicationAllocator)
{
    EXPECT_NE(kAlloc_App(), kNULL);
    EXPECT_NE(kAlloc_System(), kNULL);
    EXPECT_NE(kAlloc_App(), kAlloc_System());
    EXPECT_EQ(kAlloc_Fallback(kNULL), kAlloc_App());
    EXPECT_EQ(kAlloc_Fallback(kAlloc_System()), kAlloc_System());
    EXPECT_EQ(kObject_Is(kAlloc_App(), xxkAlloc_type), 1);
}

TEST(kAlloc, GetZeroClearsTheBlock)
{
    unsigned char* block = nullptr;

    ASSERT_EQ(kAlloc_GetZero(kAlloc_App(), 64, &block), kOK);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(block[i], 0);
    // Takes the address of the pointer, so a successful free can also null it.
    EXPECT_EQ(kAlloc_FreeRef(kAlloc_App(), &block), kOK);
    EXPECT_EQ(block, nullptr);
}

TEST(kAlloc, FailurePathsKeepWhatTheyWereGiven)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);

    void* block = nullptr;
    ASSERT_EQ(kAlloc_Get(alloc, 16, &block), kOK);

    kTestAlloc_FailFree(alloc, kTRUE, kERROR_STATE);
    // A failed free keeps the pointer, since the block is still allocated and would otherwise be
    // lost. This differs from kDestroyRef, which nulls the handle even on an error.
    EXPECT_EQ(kAlloc_FreeRef(alloc, &block), kERROR_STATE);
    EXPECT_NE(block, nullptr);

    kTestAlloc_FailFree(alloc, kFALSE, kOK);
    EXPECT_EQ(kAlloc_FreeRef(alloc, &block), kOK);
    EXPECT_EQ(block, nullptr);

    // Lets one more request succeed and fails the next: first gets its block, second gets the
    // error and keeps its marker value.
    kTestAlloc_FailGetAfter(alloc, 1, kERROR_MEMORY);
    void* first = nullptr;
    void* second = (void*)0x1;
    EXPECT_EQ(kAlloc_GetZero(alloc, 8, &first), kOK);
    EXPECT_EQ(kAlloc_GetZero(alloc, 8, &second), kERROR_MEMORY);
    EXPECT_EQ(second, (void*)0x1);
    kAlloc_Free(alloc, first);

    // Zero shows that the refused free was not counted as a release and that the failed request
    // left nothing allocated.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    EXPECT_EQ(kObject_Destroy(alloc), kOK);
}

TEST(kAlloc, TestAllocatorCountsTheGetsFromASize)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);
    void* blocks[4] = {};

    EXPECT_EQ(kAlloc_Get(alloc, 1000, &blocks[0]), kOK); // before counting: not counted
    ASSERT_EQ(kTestAlloc_CountLargeGets(alloc, 100), kOK);
    // The threshold of 100 is included: 99 does not count, 100 and 5000 do, which makes 2. The
    // plain counter also includes the early block of 1000 and reaches 4.
    const kSize sizes[] = {99, 100, 5000};
    for (kSize i = 0; i < 3; ++i)
        EXPECT_EQ(kAlloc_Get(alloc, sizes[i], &blocks[i + 1]), kOK);
    EXPECT_EQ(kTestAlloc_LargeGetCount(alloc), 2);
    EXPECT_EQ(kTestAlloc_GetCount(alloc), 4);

    for (void* block : blocks)
        kAlloc_Free(alloc, block);
    kObject_Destroy(alloc);
}

TEST(kAlloc, GetObjectRefusesAllocatorsThatCannotHoldObjects)
{
    const struct
    {
        kAllocTrait traits;
        // Expected result for each traits value: 1, 2 and 4 rule an allocator out for objects,
        // while 0 and 8 do not.
        kStatus expected;
    } table[] = {{0, kOK}, {1, kERROR_PARAMETER}, {2, kERROR_PARAMETER}, {4, kERROR_PARAMETER}, {8, kOK}};

    for (const auto& row : table)
    {
        kAlloc alloc = kNULL;
        ASSERT_EQ(kTestAlloc_Construct(&alloc, row.traits), kOK);

        void* object = nullptr;
        EXPECT_EQ(kAlloc_GetObject(alloc, xxkObject_type, &object), row.expected) << row.traits;
        // A refusal has to come before the allocator is asked for memory, so its counter stays at
        // 0 and there is nothing to free.
        EXPECT_EQ(kTestAlloc_GetCount(alloc), row.expected == kOK ? 1 : 0) << row.traits;
        if (object)
            kAlloc_Free(alloc, object);
        kObject_Destroy(alloc);
    }
}

TEST(kObject, GetMemZeroAndFreeMemUseTheObjectsAllocator)
{
    kAlloc alloc = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&alloc, 0), kOK);

    kObject object = kNULL;
    ASSERT_EQ(kAlloc_GetObject(alloc, xxkObject_type, &object), kOK);
    kObject_Init(object, xxkObject_type, alloc);

    void* memory = nullptr;
    EXPECT_EQ(kObject_GetMemZero(object, 32, &memory), kOK);
    // Two live blocks: the object itself and the memory it requested. Both came from the allocator
    // named in the object's header.
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 2);
    EXPECT_EQ(kObject_FreeMem(object, memory), kOK);
    EXPECT_EQ(kObject_Destroy(object), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(alloc), 0);
    // The allocator goes last, because the object's memory had to be returned to it first.
    kObject_Destroy(alloc);
}
