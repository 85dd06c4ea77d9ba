// Assemblies and the type registry: sharing, registration order, late resolution of bases and field
// types, virtual tables, static data, failure release.
#include <Basis/Basis.h>
#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace
{
// The registration calls get the addresses of these variables and fill them in; releasing the
// assembly sets them back to null. All tests here share them, so each test must release its
// assembly before the next one builds.
kAssembly testAssembly = kNULL;
kType xxBaseClass_type = kNULL;
kType xxDerivedClass_type = kNULL;
kType xxPair_type = kNULL;
kType xxColour_type = kNULL;

// Its first field has a platform type and its second a type that the test assembly registers after
// Pair, so both ways of finding a field type are used.
struct Pair
{
    kPoint3d64f point;
    k32s colour;
};

// Log of the static data hooks. Other tests build the same assembly and add to it, so a test that
// reads it has to clear it first.
std::vector<std::string> events;

// Each slot function returns its own number, so a call through a virtual table tells which
// function sits in the slot. This one ignores its argument and can be called with a null object.
kStatus Base_VSize(kObject)
{
    return 42;
}
kStatus Base_VSlot9()
{
    return 9;
}
kStatus Base_VSlot10()
{
    return 10;
}
// Sits in the same slot as Base_VSlot10; 100 instead of 10 shows that the override took effect.
kStatus Derived_VSlot10()
{
    return 100;
}
kStatus Derived_VSlot12()
{
    return 120;
}

// Compares the colour alone, so two pairs with different points can be equal. That tells this
// function apart from a plain comparison of all bytes.
kBool Pair_VEquals(kType, const void* value, const void* other)
{
    return ((const Pair*)value)->colour == ((const Pair*)other)->colour;
}

// Static data hook; its status would be passed on, so it must return kOK for the assembly to be
// finalized.
kStatus InitStatic()
{
    events.push_back("init");
    return kOK;
}

kStatus ReleaseStatic()
{
    events.push_back("release");
    return kOK;
}

// Registered before its base and before the types of its fields.
kStatus RegisterDerived(kAssembly assembly, const kChar*)
{
    // RegisterBase is added last, so the base variable is still null here. The base name is passed
    // as well, and the base is found by it later.
    kCheck(xkAssembly_AddClass(assembly, &xxDerivedClass_type, "DerivedClass", xxBaseClass_type, "BaseClass",
                               sizeof(kObjectClass) + 8));
    // Slots 10 and 12 are given, 7 and 9 are left to be inherited, and 11 stays a gap that no
    // class fills.
    kCheck(xkType_AddVMethod(xxDerivedClass_type, 10, (kFunction)Derived_VSlot10, "VSlot10"));
    kCheck(xkType_AddVMethod(xxDerivedClass_type, 12, (kFunction)Derived_VSlot12, "VSlot12"));
    return xkType_AddStatic(xxDerivedClass_type, 16, InitStatic, ReleaseStatic);
}

// Describes Pair to the registry. Sizes and offsets come from the C++ struct through sizeof and
// offsetof, so the description follows a change of its layout.
kStatus RegisterPair(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddValue(assembly, &xxPair_type, "Pair", xxkValue_type, "kValue", sizeof(Pair), 0x04));
    kCheck(xkType_AddField(xxPair_type, xxkPoint3d64f_type, "kPoint3d64f", sizeof(kPoint3d64f), offsetof(Pair, point),
                           1, "point"));
    // Colour is registered after Pair, so its type variable may hold nothing yet and the name has
    // to lead to it.
    kCheck(xkType_AddField(xxPair_type, xxColour_type, "Colour", 4, offsetof(Pair, colour), 1, "colour"));
    return xkType_AddVMethod(xxPair_type, 0, (kFunction)Pair_VEquals, "VEquals");
}

kStatus RegisterColour(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddValue(assembly, &xxColour_type, "Colour", xxkValue_type, "kValue", 1, 0x8C));
    kCheck(xkType_AddField(xxColour_type, xxk32s_type, "k32s", 4, 0, 1, "value"));
    // The values are neither sorted nor unique: 2, 1, 2. The registry has to keep all three
    // entries in this order.
    kCheck(xkType_AddEnumerator(xxColour_type, 2, "COLOUR_RED"));
    kCheck(xkType_AddEnumerator(xxColour_type, 1, "COLOUR_GREEN"));
    return xkType_AddEnumerator(xxColour_type, 2, "COLOUR_CRIMSON");
}

kStatus RegisterBase(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddClass(assembly, &xxBaseClass_type, "BaseClass", xxkObject_type, "kObject",
                               sizeof(kObjectClass)));
    // Slots 7, 9 and 10 are given here; DerivedClass replaces just the last of them.
    kCheck(xkType_AddVMethod(xxBaseClass_type, 7, (kFunction)Base_VSize, "VSize"));
    kCheck(xkType_AddVMethod(xxBaseClass_type, 9, (kFunction)Base_VSlot9, "VSlot9"));
    return xkType_AddVMethod(xxBaseClass_type, 10, (kFunction)Base_VSlot10, "VSlot10");
}

// Builds the assembly in a fixed order of steps, each taken only if the one before succeeded. The
// result is written on success alone; on failure the half-built assembly is released and the
// caller's variable keeps its value.
kStatus BuildTestAssembly(kAssembly* result)
{
    kAssembly assembly = kNULL;
    kVersion version = kVersion_Create(2, 0, 0, 1);

    kStatus status = xkAssembly_ConstructInternal(&assembly, &testAssembly, "TestAssembly", version, version);
    // The platform assembly provides kObject, kValue, kPoint3d64f and k32s, which the
    // registrations below refer to, so it is added before any type.
    if (kSuccess(status))
        status = xkAssembly_AddDependency(assembly, BasisLib_Construct);
    // The derived class goes first and its base last, so that Finalize has to resolve names that
    // were unknown at registration.
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, RegisterDerived, "DerivedClass");
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, RegisterPair, "Pair");
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, RegisterColour, "Colour");
    if (kSuccess(status))
        status = xkAssembly_AddType(assembly, RegisterBase, "BaseClass");
    if (kSuccess(status))
        status = xkAssembly_Finalize(assembly);

    if (!kSuccess(status))
    {
        // The handle is still null if construction itself failed. Otherwise the release also
        // resets the static variables, so a later build starts from null.
        if (assembly)
            xkAssembly_VRelease(assembly);
        return status;
    }
    *result = assembly;
    return kOK;
}

// Casts a raw table entry to the signature the caller names. Nothing checks the signature or that
// the slot exists, so the caller must know both.
template <typename Fx>
Fx Slot(kType type, kSize slot)
{
    return (Fx)kType_VTable(type)[slot];
}
} // namespace

TEST(kAssembly, FinalizeKeepsRegistrationOrderAndStoresTheAssemblyInItsStatic)
{
    kAssembly assembly = kNULL;
    ASSERT_EQ(BuildTestAssembly(&assembly), kOK);

    EXPECT_EQ(testAssembly, assembly);
    ASSERT_EQ(kAssembly_TypeCount(assembly), 4u);
    EXPECT_STREQ(kType_Name(kAssembly_TypeAt(assembly, 0)), "DerivedClass");
    EXPECT_STREQ(kType_Name(kAssembly_TypeAt(assembly, 1)), "Pair");
    EXPECT_STREQ(kType_Name(kAssembly_TypeAt(assembly, 2)), "Colour");
    EXPECT_STREQ(kType_Name(kAssembly_TypeAt(assembly, 3)), "BaseClass");
    // kObject is none of the four types registered here, so the lookup has to go beyond the
    // assembly's own list.
    EXPECT_EQ(kAssembly_FindType(assembly, "kObject"), xxkObject_type);

    EXPECT_EQ(xkAssembly_VRelease(assembly), kOK);
    // The release must clear the static and the type variables, or the next build would find
    // handles to freed objects.
    EXPECT_EQ(testAssembly, kNULL);
    EXPECT_EQ(xxDerivedClass_type, kNULL);
    EXPECT_EQ(xxBaseClass_type, kNULL);
}

TEST(kAssembly, AClassRegisteredBeforeItsBaseInheritsTheBaseSlots)
{
    kAssembly assembly = kNULL;
    ASSERT_EQ(BuildTestAssembly(&assembly), kOK);

    EXPECT_EQ(kType_Is(xxDerivedClass_type, xxBaseClass_type), 1);
    EXPECT_EQ(kType_Is(xxDerivedClass_type, xxkObject_type), 1);
    // The slot comes from BaseClass although DerivedClass was registered earlier, so tables must
    // be filled from the base down and not in registration order.
    EXPECT_EQ(Slot<kSize (*)(kObject)>(xxDerivedClass_type, 7)(kNULL), 42u);  // inherited override
    EXPECT_EQ(Slot<kStatus (*)()>(xxDerivedClass_type, 9)(), 9);              // inherited
    EXPECT_EQ(Slot<kStatus (*)()>(xxDerivedClass_type, 10)(), 100);           // own override
    EXPECT_EQ(Slot<kStatus (*)()>(xxDerivedClass_type, 11)(), kERROR_UNIMPLEMENTED); // gap
    EXPECT_EQ(Slot<kStatus (*)()>(xxDerivedClass_type, 12)(), 120);
    EXPECT_EQ(Slot<kStatus (*)()>(xxBaseClass_type, 10)(), 10);               // base unchanged
    // The highest slot is 12 and slots count from 0, so the table has 13 entries.
    EXPECT_EQ(((kTypeClass*)xxDerivedClass_type)->vMethodCount, 13u);

    xkAssembly_VRelease(assembly);
}

TEST(kAssembly, FieldTypesRegisteredLaterAreResolvedByName)
{
    kAssembly assembly = kNULL;
    ASSERT_EQ(BuildTestAssembly(&assembly), kOK);

    // Reads the type's internal record directly, because the order, offset and resolved type of
    // the fields are what is being tested.
    kTypeClass* pair = (kTypeClass*)xxPair_type;
    ASSERT_EQ(pair->fieldCount, 2u);
    EXPECT_STREQ(pair->fieldInfo[0].name, "point");
    EXPECT_EQ(pair->fieldInfo[0].type, xxkPoint3d64f_type);
    EXPECT_STREQ(pair->fieldInfo[1].name, "colour");
    EXPECT_EQ(pair->fieldInfo[1].type, xxColour_type);
    EXPECT_EQ(pair->fieldInfo[1].offset, offsetof(Pair, colour));
    EXPECT_EQ(kType_Is(xxPair_type, xxkValue_type), 1);

    // a and b differ in the point but share colour 5; a and c share the point but differ in
    // colour. Pair_VEquals must call the first two equal and the others not.
    Pair a = {{1, 2, 3}, 5}, b = {{9, 9, 9}, 5}, c = {{1, 2, 3}, 6};
    auto equals = Slot<kBool (*)(kType, const void*, const void*)>(xxPair_type, 0);
    EXPECT_EQ(equals(xxPair_type, &a, &b), 1);
    EXPECT_EQ(equals(xxPair_type, &a, &c), 0);

    xkAssembly_VRelease(assembly);
}

TEST(kAssembly, EnumeratorsKeepOrderAndDuplicateValues)
{
    kAssembly assembly = kNULL;
    ASSERT_EQ(BuildTestAssembly(&assembly), kOK);

    kTypeClass* colour = (kTypeClass*)xxColour_type;
    EXPECT_EQ(colour->size, 1u);
    // Only the flags given at registration are compared, so the registry is free to set others.
    EXPECT_EQ(colour->flags & 0x8Cu, 0x8Cu);
    ASSERT_EQ(colour->enumeratorCount, 3u);
    // The value 2 stands for two names. A table keyed by value would lose COLOUR_CRIMSON or
    // COLOUR_RED.
    const std::pair<k32s, const char*> expected[] = {{2, "COLOUR_RED"}, {1, "COLOUR_GREEN"}, {2, "COLOUR_CRIMSON"}};
    for (kSize i = 0; i < 3; ++i)
    {
        EXPECT_EQ(colour->enumeratorInfo[i].value, expected[i].first);
        EXPECT_STREQ(colour->enumeratorInfo[i].name, expected[i].second);
    }
    ASSERT_EQ(colour->fieldCount, 1u);
    EXPECT_EQ(colour->fieldInfo[0].type, xxk32s_type);

    xkAssembly_VRelease(assembly);
}

TEST(kAssembly, StaticDataIsInitialisedOnceAndReleasedWithTheAssembly)
{
    events.clear();
    kAssembly assembly = kNULL;
    ASSERT_EQ(BuildTestAssembly(&assembly), kOK);

    EXPECT_NE(kType_Static(xxDerivedClass_type), nullptr);
    // One init after a complete build: the hook ran by the end of Finalize and did not run twice.
    EXPECT_EQ(events, std::vector<std::string>{"init"});
    xkAssembly_VRelease(assembly);
    EXPECT_EQ(events, (std::vector<std::string>{"init", "release"}));
}

TEST(kAssembly, AFailingStepReleasesTheHalfBuiltAssembly)
{
    // Every name is a step that BuildTestAssembly goes through, directly or in a registration
    // function, so the build is stopped at a different depth each time.
    const char* points[] = {"xkAssembly_AddDependency", "xkAssembly_AddType", "xkAssembly_AddClass",
                            "xkType_AddVMethod",        "xkType_AddField",    "xkType_AddStatic",
                            "xkAssembly_Finalize"};
    for (const char* point : points)
    {
        // Other objects may be alive in the application allocator, so the test compares with the
        // count before the build instead of with zero.
        k64s live = BasisTest_LiveAllocations(kAlloc_App());
        // A marker that is not a real handle and is not dereferenced; it shows that a failed build
        // leaves the caller's variable alone.
        kAssembly assembly = (kAssembly)0x1;

        BasisTest_InjectFault(point, 0, kERROR_MEMORY);
        EXPECT_EQ(BuildTestAssembly(&assembly), kERROR_MEMORY) << point;
        // Cleared before the checks and before the next round, so that one fault cannot reach into
        // another case.
        BasisTest_ClearFaults();

        EXPECT_EQ(assembly, (kAssembly)0x1) << point;
        EXPECT_EQ(testAssembly, kNULL) << point;
        EXPECT_EQ(xxDerivedClass_type, kNULL) << point;
        EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live) << point;
    }
}

TEST(kAssembly, AnUnknownBaseNameFailsFinalisation)
{
    // The base is given by name alone, and no type has that name.
    kAssembly assembly = kNULL;
    kVersion version = kVersion_Create(1, 0, 0, 0);
    auto registerOrphan = [](kAssembly a, const kChar*) -> kStatus {
        return xkAssembly_AddClass(a, &xxBaseClass_type, "Orphan", kNULL, "NoSuchBase", sizeof(kObjectClass));
    };

    ASSERT_EQ(xkAssembly_ConstructInternal(&assembly, &testAssembly, "Orphans", version, version), kOK);
    ASSERT_EQ(xkAssembly_AddType(assembly, registerOrphan, "Orphan"), kOK);
    // Adding the type succeeds, as a missing base might still be registered later. Finalize is
    // where the name must be found.
    EXPECT_EQ(xkAssembly_Finalize(assembly), kERROR_NOT_FOUND);
    // A failed Finalize does not release the assembly. The caller still owns it and must release
    // it, which also resets the type variable.
    EXPECT_EQ(xkAssembly_VRelease(assembly), kOK);
    EXPECT_EQ(xxBaseClass_type, kNULL);
}

TEST(kAssembly, ALibraryLoadedTwiceSharesOneAssembly)
{
    // Opening the same library again does not load it a second time but raises its count, so each
    // dlopen needs its own dlclose.
    void* first = dlopen(SHARED_ASSEMBLY_LIB, RTLD_NOW | RTLD_LOCAL);
    void* second = dlopen(SHARED_ASSEMBLY_LIB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(first, nullptr) << dlerror();
    ASSERT_NE(second, nullptr) << dlerror();

    using ConstructFx = kStatus (*)(kAssembly*);
    auto constructFirst = (ConstructFx)dlsym(first, "SharedAssemblyLib_Construct");
    auto constructSecond = (ConstructFx)dlsym(second, "SharedAssemblyLib_Construct");
    ASSERT_NE(constructFirst, nullptr);

    kAssembly a = kNULL, b = kNULL;
    ASSERT_EQ(constructFirst(&a), kOK);
    ASSERT_EQ(constructSecond(&b), kOK);
    // The second construction returns the existing assembly and adds a reference instead of
    // registering the types again.
    EXPECT_EQ(a, b);
    EXPECT_EQ(xkObject_CastRaw(a)->refCount, 2);
    EXPECT_EQ(kAssembly_TypeCount(a), 1u);
    EXPECT_STREQ(kAssembly_Name(a), "SharedAssemblyLib");
    EXPECT_EQ(kAssembly_Version(a), kVersion_Create(1, 2, 3, 4));

    // With two references the first release only lowers the count to 1; the second one ends the
    // assembly.
    EXPECT_EQ(xkAssembly_VRelease(b), kOK);
    EXPECT_EQ(xkObject_CastRaw(a)->refCount, 1);
    EXPECT_EQ(xkAssembly_VRelease(a), kOK);
    // The libraries are closed after the last release, because the code that built the assembly
    // lives in them and must stay mapped while it is in use.
    dlclose(second);
    dlclose(first);
}

TEST(kAssembly, PlatformAssemblyHoldsTheObjectModelAndValueTypes)
{
    kAssembly platform = kNULL;
    // The construct call hands out a reference, which the kObject_Destroy at the end of the test
    // gives back.
    ASSERT_EQ(BasisLib_Construct(&platform), kOK);

    EXPECT_STREQ(kAssembly_Name(platform), "kBasis");
    for (const char* name : {"kObject", "kType", "kAssembly", "kAlloc", "kValue", "k16s", "k64f", "kBool",
                             "kText64", "kPoint3d64f", "kRect64f", "kPlane3d64f"})
        EXPECT_NE(kAssembly_FindType(platform, name), kNULL) << name;

    EXPECT_EQ(kType_Size(xxk16s_type), 2u);
    EXPECT_EQ(kType_Size(xxkText64_type), 64u);
    EXPECT_EQ(kType_Is(xxkAlloc_type, xxkObject_type), 1);
    EXPECT_EQ(kType_Is(xxk32s_type, xxkValue_type), 1);
    EXPECT_EQ(kObject_Type(platform), xxkAssembly_type);
    kObject_Destroy(platform);
}
