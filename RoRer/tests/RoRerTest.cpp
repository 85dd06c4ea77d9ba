// The SDK and protocol versions, and the release of SDK objects.
#include <RoRer/RoRer.h>

#include <BasisTest/kTestAlloc.h>

#include <gtest/gtest.h>

TEST(RoRer, VersionIsSixThreeTenTen)
{
    // One byte for each part: 06, 03, 0A and 0A are 6, 3, 10 and 10.
    EXPECT_EQ(RoRer_Version(), 0x06030A0Au);
}

TEST(RoRer, ProtocolVersionIsOneHundredOneTwentyOneOnEveryCall)
{
    for (int call = 0; call < 3; ++call)
    {
        // 0x65 is 101 and 0x15 is 21.
        EXPECT_EQ(RoRer_ProtocolVersion(), 0x65150000u);
        EXPECT_EQ(kVersion_Major(RoRer_ProtocolVersion()), 101);
    }
}

TEST(RoDestroy, AcceptsNullAndReleasesAnObject)
{
    EXPECT_EQ(RoDestroy(kNULL), kOK);

    // Compared as a difference, because the process may hold other allocations.
    k64s before = BasisTest_LiveAllocations(kAlloc_App());
    kAssembly object = kNULL;
    ASSERT_EQ(xkAssembly_ConstructInternal(&object, kNULL, "Destroyed", 0, 0), kOK);
    // Shows that the object did allocate, so the equal count below means a release.
    ASSERT_GT(BasisTest_LiveAllocations(kAlloc_App()), before);

    EXPECT_EQ(RoDestroy(object), kOK);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), before);
}
