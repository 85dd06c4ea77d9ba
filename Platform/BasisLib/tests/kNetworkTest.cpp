// IP addresses (text forms, equality, loopback, registered types) and the local interface list.
#include <Basis/Basis.h>
#include <Basis/Data/kArrayList.h>
#include <Basis/Io/kNetwork.h>
#include <BasisTest/kTestNetwork.h>

#include <gtest/gtest.h>

#include <cstddef>

namespace
{
// Sets four of the sixteen address bytes; aggregate initialization zeroes the other twelve. That
// matters because kIpAddress_Equals compares all sixteen.
kIpAddress V4(k8u a, k8u b, k8u c, k8u d)
{
    return {kIP_VERSION_4, {a, b, c, d}};
}
} // namespace

TEST(kIpAddress, ParsesDottedIPv4AndIPv6Text)
{
    kIpAddress address = {};

    ASSERT_EQ(kIpAddress_Parse(&address, "192.168.2.3"), kOK);
    EXPECT_TRUE(kIpAddress_Equals(address, V4(192, 168, 2, 3)));

    ASSERT_EQ(kIpAddress_Parse(&address, "::1"), kOK);
    EXPECT_TRUE(kIpAddress_Equals(address, kIpAddress_LoopbackV6()));

    // The double colon stands for the run of zero bytes in the middle, so the check looks at both
    // ends: 0xFD in byte 0 and 2 in byte 15.
    ASSERT_EQ(kIpAddress_Parse(&address, "fd00::2"), kOK);
    EXPECT_EQ(address.version, kIP_VERSION_6);
    EXPECT_EQ(address.address[0], 0xFD);
    EXPECT_EQ(address.address[15], 2);
}

TEST(kIpAddress, RefusesOtherTextAndLeavesTheAddress)
{
    // The texts cover too few and too many parts, a part above 255, a leading zero, blanks on
    // either side, host names, a sign, a stray colon and a prefix length. Names are refused and
    // not looked up.
    for (const char* text : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", "01.2.3.4", " 1.2.3.4", "1.2.3.4 ", "localhost",
                             "ftp.example.test", "1.2.3.-4", ":::1", "192.168.1.1/24"})
    {
        // Set again for each text, so a parser that writes some bytes before it finds the error is
        // caught by the comparison below.
        kIpAddress address = V4(9, 9, 9, 9);

        EXPECT_EQ(kIpAddress_Parse(&address, text), kERROR_FORMAT) << '"' << text << '"';
        EXPECT_TRUE(kIpAddress_Equals(address, V4(9, 9, 9, 9))) << text;
    }
    // The text is valid here, so the error can come just from the missing destination.
    EXPECT_EQ(kIpAddress_Parse(kNULL, "1.2.3.4"), kERROR_PARAMETER);
}

TEST(kIpAddress, FormatsWithinTheCapacity)
{
    kChar text[64];

    const std::pair<kIpAddress, const char*> table[] = {
        {V4(127, 0, 0, 1), "127.0.0.1"},
        {kIpAddress_BroadcastV4(), "255.255.255.255"},
        {kIpAddress_AnyV4(), "0.0.0.0"},
        {kIpAddress_LoopbackV6(), "::1"},
    };
    // Checks the round trip as well: the text that was written must parse back to an equal
    // address, version included.
    for (const auto& [address, expected] : table)
    {
        ASSERT_EQ(kIpAddress_Format(address, text, sizeof(text)), kOK);
        EXPECT_STREQ(text, expected);

        kIpAddress parsed = {};
        ASSERT_EQ(kIpAddress_Parse(&parsed, text), kOK);
        EXPECT_TRUE(kIpAddress_Equals(parsed, address)) << expected;
    }

    // The longest IPv4 text fits 16 characters with its terminator; 15 cut it.
    EXPECT_EQ(kIpAddress_Format(kIpAddress_BroadcastV4(), text, 16), kOK);
    // The capacity includes the terminator. With 15 there is room for 14 characters, so the last
    // digit is lost, but the shortened text is still terminated and the status tells the caller
    // about the cut.
    EXPECT_EQ(kIpAddress_Format(kIpAddress_BroadcastV4(), text, 15), kERROR_INCOMPLETE);
    EXPECT_STREQ(text, "255.255.255.25");

    // A version that is neither of the two known ones has no text form, which counts as a bad
    // parameter and not as a lack of space.
    kIpAddress unknown = {5, {}};
    EXPECT_EQ(kIpAddress_Format(unknown, text, sizeof(text)), kERROR_PARAMETER);
}

TEST(kIpAddress, EqualityComparesVersionAndAllBytes)
{
    kIpAddress a = V4(10, 0, 0, 1);
    kIpAddress tail = a;
    kIpAddress version = a;

    // An IPv4 address does not use byte 15, yet a difference there makes two addresses unequal.
    // Code that fills an address by hand must therefore zero the unused bytes.
    tail.address[15] = 1;
    version.version = kIP_VERSION_6;

    EXPECT_TRUE(kIpAddress_Equals(a, V4(10, 0, 0, 1)));
    EXPECT_FALSE(kIpAddress_Equals(a, V4(10, 0, 0, 2)));
    EXPECT_FALSE(kIpAddress_Equals(a, tail));
    EXPECT_FALSE(kIpAddress_Equals(a, version));
}

TEST(kIpAddress, LoopbackIsTheWhole127NetworkAndIPv6One)
{
    const std::pair<kIpAddress, kBool> table[] = {
        {kIpAddress_LoopbackV4(), kTRUE}, {V4(127, 255, 0, 3), kTRUE}, {V4(128, 0, 0, 1), kFALSE},
        {V4(126, 0, 0, 1), kFALSE},       {kIpAddress_AnyV4(), kFALSE}, {kIpAddress_LoopbackV6(), kTRUE},
        {kIpAddress_AnyV6(), kFALSE},
    };
    for (const auto& [address, loopback] : table)
        EXPECT_EQ(kIpAddress_IsLoopback(address), loopback) << (int)address.address[0];
}

TEST(kIpAddress, ConstantsHaveVersionFourAndTheirBytes)
{
    EXPECT_TRUE(kIpAddress_Equals(kIpAddress_AnyV4(), V4(0, 0, 0, 0)));
    EXPECT_TRUE(kIpAddress_Equals(kIpAddress_LoopbackV4(), V4(127, 0, 0, 1)));
    EXPECT_TRUE(kIpAddress_Equals(kIpAddress_BroadcastV4(), V4(255, 255, 255, 255)));
    EXPECT_TRUE(kIpAddress_IsAny(kIpAddress_AnyV4()));
    EXPECT_TRUE(kIpAddress_IsAny(kIpAddress_AnyV6()));
    EXPECT_FALSE(kIpAddress_IsAny(kIpAddress_LoopbackV4()));
}

TEST(kIpAddress, AddressTypesAreRegisteredWithTheirFields)
{
    ASSERT_NE(kTypeOf(kIpAddress), kNULL);
    EXPECT_STREQ(kType_Name(kTypeOf(kIpAddress)), "kIpAddress");
    // Four bytes up to the address field plus its sixteen bytes; the offset check below pins the
    // same layout.
    EXPECT_EQ(kType_Size(kTypeOf(kIpAddress)), 20u);
    EXPECT_EQ(kType_Size(kTypeOf(kIpEndPoint)), sizeof(kIpEndPoint));
    EXPECT_EQ(kType_Size(kTypeOf(kIpEntry)), sizeof(kIpEntry));
    EXPECT_EQ(offsetof(kIpAddress, address), 4u);

    // The type handle is read as its record to reach the field table, which has to list the fields
    // in the order of the structure.
    kTypeClass* entry = (kTypeClass*)kTypeOf(kIpEntry);
    ASSERT_EQ(entry->fieldCount, 2u);
    EXPECT_STREQ(entry->fieldInfo[0].name, "address");
    EXPECT_EQ(entry->fieldInfo[0].type, kTypeOf(kIpAddress));
    EXPECT_STREQ(entry->fieldInfo[1].name, "name");
    EXPECT_EQ(entry->fieldInfo[1].offset, offsetof(kIpEntry, name));
}

namespace
{
// Returns a new list that the caller must destroy. EXPECT is used because a function with a return
// value cannot use ASSERT.
kArrayList Interfaces()
{
    kArrayList list = kNULL;

    EXPECT_EQ(kArrayList_Construct(&list, kTypeOf(kIpEntry), 0, kNULL), kOK);
    EXPECT_EQ(kNetwork_LocalIpInterfaces(list), kOK);
    return list;
}
} // namespace

TEST(kNetwork, WithTheLoopbackSeamOnTheInterfaceListHoldsLoopbackOnly)
{
    // A precondition: if an earlier test left the seam off, real interfaces would appear in the
    // list and the loopback checks would fail for the wrong reason.
    ASSERT_TRUE(BasisTest_LoopbackNetworkEnabled()); // as the test main leaves it
    kArrayList list = Interfaces();
    bool hasLocalHost = false;

    // Without this an empty list would pass the loop unchecked.
    ASSERT_GE(kArrayList_Count(list), 1u);
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
    {
        const kIpEntry* entry = (const kIpEntry*)kArrayList_At(list, i);

        EXPECT_TRUE(kIpAddress_IsLoopback(entry->address)) << entry->name;
        // Address and name must match in the same entry; finding them in two different ones does
        // not count.
        hasLocalHost |= kIpAddress_Equals(entry->address, kIpAddress_LoopbackV4()) && kStrEquals(entry->name, "lo");
    }
    EXPECT_TRUE(hasLocalHost);
    EXPECT_EQ(kObject_Destroy(list), kOK);
}

TEST(kNetwork, WithoutTheSeamTheListHoldsEveryInterfaceThatIsUp)
{
    // Has to be read while the seam is still on, as it is the smaller list to compare with.
    kArrayList seamed = Interfaces();

    ASSERT_EQ(BasisTest_EnableLoopbackNetwork(kFALSE), kOK);
    kArrayList all = Interfaces(); // reading the list sends nothing
    // Switched back before the lists are examined, so a failed check below cannot leave the seam
    // off for later tests.
    ASSERT_EQ(BasisTest_EnableLoopbackNetwork(kTRUE), kOK);

    EXPECT_GE(kArrayList_Count(all), kArrayList_Count(seamed));
    for (kSize i = 0; i < kArrayList_Count(all); ++i)
        EXPECT_EQ(((const kIpEntry*)kArrayList_At(all, i))->address.version, kIP_VERSION_4);
    EXPECT_EQ(kObject_Destroy(all), kOK);
    EXPECT_EQ(kObject_Destroy(seamed), kOK);
}

TEST(kNetwork, ListIsReplacedAndOnlyAListOfEntriesIsFilled)
{
    kArrayList list = kNULL, wrong = kNULL;
    // A recognizable entry that is in the list beforehand; it must be gone after the call, which
    // shows that the list is replaced and not extended.
    kIpEntry stale = {kIpAddress_BroadcastV4(), "stale"};

    ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(kIpEntry), 0, kNULL), kOK);
    ASSERT_EQ(kArrayList_Add(list, &stale), kOK);
    ASSERT_EQ(kNetwork_LocalIpInterfaces(list), kOK);
    for (kSize i = 0; i < kArrayList_Count(list); ++i)
        EXPECT_STRNE(((const kIpEntry*)kArrayList_At(list, i))->name, "stale");

    // Holds plain addresses where entries are required. The call must refuse it by its item type
    // and add nothing.
    ASSERT_EQ(kArrayList_Construct(&wrong, kTypeOf(kIpAddress), 0, kNULL), kOK);
    EXPECT_EQ(kNetwork_LocalIpInterfaces(wrong), kERROR_PARAMETER);
    EXPECT_EQ(kArrayList_Count(wrong), 0u);
    EXPECT_EQ(kNetwork_LocalIpInterfacesEx(list, 1), kERROR_PARAMETER);

    EXPECT_EQ(kObject_Destroy(wrong), kOK);
    EXPECT_EQ(kObject_Destroy(list), kOK);
}
