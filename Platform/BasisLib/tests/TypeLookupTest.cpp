// Lookups of registered fields and enumerators, on the platform's own types and on a test enumeration.
#include <BasisTest/kTypeLookup.h>

#include <gtest/gtest.h>

namespace
{
// Checks lookups by index, name and value, including the misses, which give null or zero instead
// of failing. The test enumeration is registered through a callback passed to xkAssembly_AddType,
// which leaves its type in this variable, so the variable is usable only after the assembly has
// been set up. The other tests use types that the platform has already registered.
kType testEnumType = kNULL;

kStatus RegisterTestEnum(kAssembly assembly, const kChar*)
{
    kCheck(xkAssembly_AddValue(assembly, &testEnumType, "TestEnum", xxkValue_type, "kValue", 4, 0x8C));
    kCheck(xkType_AddField(testEnumType, xxk32s_type, "k32s", 4, 0, 1, "value"));
    // The value 2 is registered twice and ahead of 1, so that registration order differs from
    // value order and a lookup by value has two candidates.
    kCheck(xkType_AddEnumerator(testEnumType, 2, "TWO"));
    kCheck(xkType_AddEnumerator(testEnumType, 1, "ONE"));
    kCheck(xkType_AddEnumerator(testEnumType, 2, "ALSO_TWO"));
    return kOK;
}
} // namespace

TEST(kTypeLookup, ListsFieldsOfAPlatformStructure)
{
    ASSERT_EQ(BasisTest_FieldCount(xxkIpAddress_type), 2u);
    const kFieldInfo* version = BasisTest_FieldAt(xxkIpAddress_type, 0);
    const kFieldInfo* address = BasisTest_FindField(xxkIpAddress_type, "address");

    EXPECT_STREQ(version->name, "version");
    EXPECT_EQ(version->type, xxk32s_type);
    EXPECT_EQ(address->type, xxkByte_type);
    EXPECT_EQ(address->offset, offsetof(kIpAddress, address));
    EXPECT_EQ(address->count, 16u);
    EXPECT_EQ(kType_Size(xxkIpAddress_type), sizeof(kIpAddress));
    // Two fields have the indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(BasisTest_FieldAt(xxkIpAddress_type, 2), nullptr);
    EXPECT_EQ(BasisTest_FindField(xxkIpAddress_type, "port"), nullptr);
}

TEST(kTypeLookup, FindsEnumeratorsFirstInRegistrationOrder)
{
    kAssembly assembly = kNULL;
    ASSERT_EQ(xkAssembly_ConstructInternal(&assembly, kNULL, "Lookup", 0, 0), kOK);
    ASSERT_EQ(xkAssembly_AddType(assembly, RegisterTestEnum, "TestEnum"), kOK);
    ASSERT_EQ(xkAssembly_Finalize(assembly), kOK);

    EXPECT_EQ(BasisTest_EnumeratorCount(testEnumType), 3u);
    // In value order ONE would stand at index 0; index 1 shows that the order of registration is
    // kept.
    EXPECT_STREQ(BasisTest_EnumeratorAt(testEnumType, 1)->name, "ONE");
    EXPECT_STREQ(BasisTest_FindEnumeratorByValue(testEnumType, 2)->name, "TWO");
    EXPECT_EQ(BasisTest_FindEnumeratorByName(testEnumType, "ALSO_TWO")->value, 2);
    EXPECT_EQ(BasisTest_FindEnumeratorByValue(testEnumType, 3), nullptr);
    EXPECT_EQ(BasisTest_FindEnumeratorByName(testEnumType, "THREE"), nullptr);
    EXPECT_EQ(BasisTest_EnumeratorAt(testEnumType, 3), nullptr);

    EXPECT_EQ(xkAssembly_VRelease(assembly), kOK);
}

TEST(kTypeLookup, AnythingButALiveTypeGivesNothing)
{
    kObjectClass notAType = {}; // an object header that is not alive
    kRgb value = {};

    for (kType type : {(kType)kNULL, (kType)&notAType})
    {
        EXPECT_EQ(BasisTest_FieldCount(type), 0u);
        EXPECT_EQ(BasisTest_FieldAt(type, 0), nullptr);
        EXPECT_EQ(BasisTest_FindField(type, "value"), nullptr);
        EXPECT_EQ(BasisTest_EnumeratorCount(type), 0u);
        EXPECT_EQ(BasisTest_FindEnumeratorByValue(type, 0), nullptr);
        // Both sides are the same object, so only the type can make this false.
        EXPECT_EQ(BasisTest_ValueEquals(type, &value, &value), kFALSE);
    }
    EXPECT_EQ(BasisTest_ValueEquals(xxkObject_type, &value, &value), kFALSE); // a class, not a value
}

TEST(kTypeLookup, ValueEqualityDefaultsToBytes)
{
    const kRgb a = {1, 2, 3, 4};
    kRgb b = a;

    EXPECT_TRUE(BasisTest_ValueEquals(xxkRgb_type, &a, &b));
    // The copy has its own address, so the equality above came from the contents; changing one
    // field is enough to end it.
    b.x = 5;
    EXPECT_FALSE(BasisTest_ValueEquals(xxkRgb_type, &a, &b));
}
