// Extended discovery replies, written by hand field by field from the reply layout, read through a
// serializer over exactly the datagram's bytes: the checks in their order, the property walk and the
// trailing block, masks from prefixes, the text fallbacks, look-ups and the clone.
#include "RoDiscoveryReplyBytes.h"
#include "RoDiscoveryTestSupport.h"

#include <RoRer/Messages/RoDiscoveryExtInfo.h>

#include <Basis/Io/kNetwork.h>

#include <string>

namespace
{
using namespace RoDiscoveryReplyBytes;

std::string Text(kIpAddress address)
{
    kChar text[64] = {};
    kIpAddress_Format(address, text, sizeof(text));
    return std::string(text) + "/v" + std::to_string(address.version);
}

class ExtInfo : public RoDiscoveryTest::AssemblyFixture
{
  protected:
    void SetUp() override
    {
        AssemblyFixture::SetUp();
        ASSERT_EQ(RoDiscoveryExtInfo_Construct(&info, kNULL), kOK);
    }
    // Destroys the object before the base fixture takes down what it set up, and checks that
    // destroying succeeds in each test.
    void TearDown() override
    {
        EXPECT_EQ(kObject_Destroy(info), kOK);
        AssemblyFixture::TearDown();
    }

    // Reads the datagram from a memory stream whose length is the datagram's.
    kStatus Read(Bytes datagram)
    {
        kMemory memory = kNULL;
        kSerializer serializer = kNULL;

        EXPECT_EQ(kMemory_Construct(&memory, kNULL), kOK);
        // Length and capacity are exactly the datagram's, so a field beyond its end fails to read
        // instead of finding stray bytes. The datagram is passed by value, which gives the stream
        // a writable buffer that lives until the stream is gone.
        EXPECT_EQ(kMemory_Attach(memory, datagram.data(), 0, datagram.size(), datagram.size()), kOK);
        EXPECT_EQ(kSerializer_Construct(&serializer, memory, kNULL, kNULL), kOK);
        kStatus status = RoDiscoveryExtInfo_Read(info, serializer, kNULL);
        // The serializer reads from the stream, so it goes first.
        kObject_Destroy(serializer);
        kObject_Destroy(memory);
        return status;
    }

    std::string Copy(kStatus (*accessor)(RoDiscoveryExtInfo, kChar*, kSize))
    {
        // Starts as the text x, so an accessor that reports success without writing fails even
        // where an empty text is expected. The 300 characters hold the longest value used here,
        // 255, with its terminator.
        kChar text[300] = {'x'};
        EXPECT_EQ(accessor(info, text, sizeof(text)), kOK);
        return text;
    }

    RoDiscoveryExtInfo info = kNULL;
};
} // namespace

// Each refusal has its own cause, and the expected code tells which check made it. A refusing
// sensor's status becomes the result of the read.
TEST_F(ExtInfo, RejectsRepliesThatFailTheirChecksInOrder)
{
    struct Case
    {
        const char* what;
        Reply reply;
        kStatus expected;
    };
    // All start as the helper's default reply, which is accepted, and differ from it only in the
    // fields set below.
    Reply wrongFormat, getAddressReply, refused, bigStatus, wrongSignature, wrongIdAndStatus;
    wrongFormat.format = 64;
    getAddressReply.id = 0x1001;
    refused.status = -997;
    bigStatus.status = 0x100000001; // would read as success once cut to 32 bits
    wrongSignature.signature ^= 0xFF;
    wrongIdAndStatus.id = 0x1001;
    wrongIdAndStatus.status = -5;
    // The last case breaks two rules at once: its status alone would give -5, so kERROR_COMMAND
    // shows that the id is looked at first.
    const Case cases[] = {
        {"format 64", wrongFormat, kERROR},
        {"reply id 0x1001", getAddressReply, kERROR_COMMAND},
        {"status -997", refused, kERROR_PARAMETER},
        {"status beyond 32 bits", bigStatus, kERROR},
        {"other signature", wrongSignature, kERROR},
        {"id checked before status", wrongIdAndStatus, kERROR_COMMAND},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.reply.Encode()), c.expected) << c.what;
}

TEST_F(ExtInfo, ReadsTheFixedFieldsOfAReplyWithoutPropertiesOrTrailer)
{
    // The whole reply, byte for byte: nothing follows the web port.
    const Bytes datagram = {
        100, 0, 0, 0, 0, 0, 0, 0,                 // size
        0x05, 0x10, 0, 0, 0, 0, 0, 0,             // reply id
        1, 0, 0, 0, 0, 0, 0, 0,                   // status
        0x4E, 0x56, 0x4C, 0x55, 0x44, 0x50, 0, 0, // signature "NVLUDP"
        65, 0,                                    // format version
        0x11, 0x27, 0, 0,                         // device id 10001
        0x0B, 0x0A, 0x03, 0x06,                   // firmware 6.3.10.11
        0x15, 0xCD, 0x5B, 0x07, 0, 0, 0, 0,       // uptime 123456789
        1,                                        // DHCP
        4, 192, 168, 1, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // address
        24, 0, 0, 0,                              // prefix
        4, 192, 168, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // gateway
        0x76, 0x0C, 0x78, 0x0C, 0x7A, 0x0C, 0x7C, 0x0C, 0x90, 0x1F, // ports
        0,                                        // property count
    };
    // Ties the helper to the bytes written out above, which add up to the 100 in the size field.
    // The other tests build on the helper's encoding and so rest on this comparison.
    ASSERT_EQ(datagram, Reply{}.Encode());
    ASSERT_EQ(Read(datagram), kOK);

    EXPECT_EQ(RoDiscoveryExtInfo_Id(info), 10001u);
    EXPECT_EQ(RoDiscoveryExtInfo_Version(info), kVersion_Create(6, 3, 10, 11));
    EXPECT_EQ(RoDiscoveryExtInfo_UpTime(info), 123456789u);
    RoAddressInfo address = RoDiscoveryExtInfo_Address(info);
    EXPECT_EQ(address.useDhcp, kTRUE);
    EXPECT_EQ(Text(address.address), "192.168.1.10/v4");
    // The datagram carries only the prefix length 24; the mask is computed from it.
    EXPECT_EQ(Text(address.mask), "255.255.255.0/v4");
    EXPECT_EQ(Text(address.gateway), "192.168.1.1/v4");
    RoPortInfo ports = RoDiscoveryExtInfo_Ports(info);
    EXPECT_EQ(ports.controlPort, 3190);
    EXPECT_EQ(ports.upgradePort, 3192);
    EXPECT_EQ(ports.healthPort, 3194);
    EXPECT_EQ(ports.dataPort, 3196);
    EXPECT_EQ(ports.webPort, 8080);

    EXPECT_EQ(RoDiscoveryExtInfo_PropertyCount(info), 0u);
    // An index equal to the count gives null, here already at 0.
    EXPECT_EQ(RoDiscoveryExtInfo_PropertyAt(info, 0), nullptr);
    // No array is allocated for a reply without properties.
    EXPECT_EQ(xRoDiscoveryExtInfo_CastRaw(info)->properties, kNULL);
    // A text without any source is not an error: the accessor succeeds and gives an empty string.
    for (auto accessor : {RoDiscoveryExtInfo_PartNumber, RoDiscoveryExtInfo_CompleteModel, RoDiscoveryExtInfo_ModelNumber,
                          RoDiscoveryExtInfo_ModelDisplayName, RoDiscoveryExtInfo_Family})
        EXPECT_EQ(Copy(accessor), "");
    // Neither a property nor a trailing block gave a mode, which has its own value, distinct from
    // a mode of 0.
    EXPECT_EQ(RoDiscoveryExtInfo_OpMode(info), RO_DISCOVERY_OP_MODE_NOT_AVAILABLE);
    EXPECT_EQ(Text(RoDiscoveryExtInfo_AccelSensorIpAddress(info)), "0.0.0.0/v4");
}

// The accelerated address counts only if a version property of 4 came before it. The mode property
// takes effect only together with such an address; otherwise the trailing block decides both, if
// there is one.
TEST_F(ExtInfo, OperationModeAndAcceleratedSensorComeFromThePropertiesOrTheTrailingBlock)
{
    struct Case
    {
        const char* what;
        std::vector<Property> properties;
        std::optional<Trailer> trailer;
        // Raw bytes placed behind the trailing block.
        Bytes after;
        RoDiscoveryOpMode opMode;
        const char* accelAddress;
    };
    // Mode 3 with an address used in no property, so the result shows which source was taken.
    const Trailer accelerator{3, {10, 0, 0, 7}};
    const Case cases[] = {
        {"trailing block only", {}, accelerator, {}, 3, "10.0.0.7/v4"},
        {"address before its version 4: not taken, the trailer says",
         {{"AccelSensorIp", "10.0.0.9"}, {"AccelSensorIpVersion", "4"}}, accelerator, {}, 3, "10.0.0.7/v4"},
        {"version other than 4: not taken",
         {{"AccelSensorIpVersion", "6"}, {"AccelSensorIp", "10.0.0.9"}}, accelerator, {}, 3, "10.0.0.7/v4"},
        {"mode, version 4 and address: no trailer read (the bytes after would say otherwise)",
         {{"OpMode", "3"}, {"AccelSensorIpVersion", "4"}, {"AccelSensorIp", "10.0.0.9"}},
         Trailer{1, {1, 2, 3, 4}}, {}, 3, "10.0.0.9/v4"},
        {"mode property without address and nothing left: mode 0", {{"OpMode", "2"}}, std::nullopt, {}, 0, "0.0.0.0/v4"},
        {"mode property without address, trailer left: the trailer wins", {{"OpMode", "2"}}, Trailer{1, {10, 1, 1, 1}},
         {}, 1, "10.1.1.1/v4"},
        {"bytes after the trailing block are skipped", {}, accelerator, Bytes(7, 0xEE), 3, "10.0.0.7/v4"},
    };
    for (const Case& c : cases)
    {
        Reply reply;
        reply.properties = c.properties;
        reply.trailer = c.trailer;
        reply.after = c.after;
        ASSERT_EQ(Read(reply.Encode()), kOK) << c.what;
        EXPECT_EQ(RoDiscoveryExtInfo_OpMode(info), c.opMode) << c.what;
        EXPECT_EQ(Text(RoDiscoveryExtInfo_AccelSensorIpAddress(info)), c.accelAddress) << c.what;
        // Properties that were not used for the mode or address are still kept and counted.
        EXPECT_EQ(RoDiscoveryExtInfo_PropertyCount(info), c.properties.size()) << c.what;
    }
}

// A reply that passes its header checks can still fail later, and all these failures give the same
// format error.
TEST_F(ExtInfo, FailsOnUnreadablePropertiesAndShortReplies)
{
    struct Case
    {
        const char* what;
        std::vector<Property> properties;
        Bytes after;
        int cut; // bytes taken off the end, size field unchanged
        kStatus expected;
    };
    // 256 is the first number that a byte cannot hold. The incomplete address 10.0.0 fails only
    // because the version 4 before it makes the reader take it. Three bytes after the properties
    // are too few for a trailing block, and they are not skipped as the bytes after a whole one
    // are.
    const Case cases[] = {
        {"op mode not a number", {{"OpMode", "three"}}, {}, 0, kERROR_FORMAT},
        {"op mode above 255", {{"OpMode", "256"}}, {}, 0, kERROR_FORMAT},
        {"IP version not a number", {{"AccelSensorIpVersion", "x"}}, {}, 0, kERROR_FORMAT},
        {"accepted address not an address", {{"AccelSensorIpVersion", "4"}, {"AccelSensorIp", "10.0.0"}}, {}, 0,
         kERROR_FORMAT},
        {"part of a trailing block", {}, Bytes{3, 4, 10}, 0, kERROR_FORMAT},
        {"size field beyond the datagram", {{"Family", "Sentrel"}}, {}, 3, kERROR_FORMAT},
    };
    for (const Case& c : cases)
    {
        Reply reply;
        reply.properties = c.properties;
        reply.after = c.after;
        Bytes datagram = reply.Encode();
        // Shortened after encoding, so the size field still announces the full length and the last
        // property value ends 3 bytes early.
        datagram.resize(datagram.size() - c.cut);
        EXPECT_EQ(Read(datagram), c.expected) << c.what;
    }
}

TEST_F(ExtInfo, PrefixLengthBecomesTheMask)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {0, "0.0.0.0/v4"}, {1, "128.0.0.0/v4"}, {24, "255.255.255.0/v4"}, {31, "255.255.255.254/v4"},
        {32, "255.255.255.255/v4"}, {40, "255.255.255.255/v4"}, {0xFFFFFFFF, "255.255.255.255/v4"}};
    for (const auto& [prefix, mask] : cases)
    {
        Reply reply;
        reply.prefix = prefix;
        ASSERT_EQ(Read(reply.Encode()), kOK) << prefix;
        EXPECT_EQ(Text(RoDiscoveryExtInfo_Address(info).mask), mask) << prefix;
    }
}

// Part number and complete model prefer FullModel to PartNumber. The model number prefers
// ModelNumber to Model, and the display name goes through ModelDisplayName, ModelNumber and Model.
TEST_F(ExtInfo, TextsFallBackInTheirOrder)
{
    using Accessor = kStatus (*)(RoDiscoveryExtInfo, kChar*, kSize);
    struct Case
    {
        const char* what;
        std::vector<Property> properties;
        Accessor accessor;
        const char* expected;
    };
    // Where two names compete for one text, the preferred one comes second in the reply, so the
    // result cannot come from simply taking the first match. Between two properties of the same
    // name, the first one wins.
    const Case cases[] = {
        {"full model first", {{"PartNumber", "P"}, {"FullModel", "F"}}, RoDiscoveryExtInfo_PartNumber, "F"},
        {"part number next", {{"PartNumber", "P"}}, RoDiscoveryExtInfo_PartNumber, "P"},
        {"complete model as part number", {{"PartNumber", "P"}}, RoDiscoveryExtInfo_CompleteModel, "P"},
        {"model number first", {{"Model", "M"}, {"ModelNumber", "N"}}, RoDiscoveryExtInfo_ModelNumber, "N"},
        {"model next", {{"Model", "M"}}, RoDiscoveryExtInfo_ModelNumber, "M"},
        {"display name first", {{"ModelNumber", "N"}, {"ModelDisplayName", "D"}}, RoDiscoveryExtInfo_ModelDisplayName,
         "D"},
        {"display name from model number", {{"Model", "M"}, {"ModelNumber", "N"}}, RoDiscoveryExtInfo_ModelDisplayName,
         "N"},
        {"display name from model", {{"Model", "M"}, {"Family", "F"}}, RoDiscoveryExtInfo_ModelDisplayName, "M"},
        {"family", {{"Family", "Sentrel"}}, RoDiscoveryExtInfo_Family, "Sentrel"},
        {"first of two with one name", {{"Family", "A"}, {"Family", "B"}}, RoDiscoveryExtInfo_Family, "A"},
        {"missing", {{"Other", "x"}}, RoDiscoveryExtInfo_Family, ""},
    };
    for (const Case& c : cases)
    {
        Reply reply;
        reply.properties = c.properties;
        ASSERT_EQ(Read(reply.Encode()), kOK) << c.what;
        EXPECT_EQ(Copy(c.accessor), c.expected) << c.what;
    }
}

TEST_F(ExtInfo, PropertiesAreTerminatedFoundByNameAndCopiedWithinTheBuffer)
{
    Reply reply;
    // Comparing the 255 characters as a string also shows that the stored value is terminated
    // right after them.
    const std::string longest(255, 'v');
    reply.properties = {{"Family", "Sentrel"}, {"Custom", ""}, {std::string(255, 'n'), longest}};
    ASSERT_EQ(Read(reply.Encode()), kOK);

    ASSERT_EQ(RoDiscoveryExtInfo_PropertyCount(info), 3u);
    EXPECT_STREQ(RoDiscoveryExtInfo_PropertyAt(info, 1)->name, "Custom");
    // An empty value is kept as a property of its own, not dropped.
    EXPECT_STREQ(RoDiscoveryExtInfo_PropertyAt(info, 1)->value, "");
    EXPECT_EQ(RoDiscoveryExtInfo_PropertyAt(info, 2)->value, longest);
    EXPECT_EQ(RoDiscoveryExtInfo_PropertyAt(info, 3), nullptr);

    EXPECT_EQ(RoDiscoveryExtInfo_FindProperty(info, "Custom"), 1u);
    EXPECT_EQ(RoDiscoveryExtInfo_FindProperty(info, std::string(255, 'n').c_str()), 2u);
    // A look-up compares whole names, so the beginning of Family does not find it, and a miss
    // gives a special index.
    EXPECT_EQ(RoDiscoveryExtInfo_FindProperty(info, "Fam"), RO_DISCOVERY_EXT_INFO_NO_PROPERTY);

    // Four places hold three characters and the terminator. The text is cut to Sen and stays a
    // valid string, while the return code tells that it is not complete.
    kChar small[4] = {};
    EXPECT_EQ(RoDiscoveryExtInfo_Family(info, small, sizeof(small)), kERROR_INCOMPLETE);
    EXPECT_STREQ(small, "Sen");
}

// One object may be read into repeatedly. What an earlier reply set must not show through where
// the next reply is silent.
TEST_F(ExtInfo, AnotherReadStartsFromTheEmptyState)
{
    Reply first;
    // Fills exactly what the default reply lacks: a property, a mode and an accelerated address.
    first.properties = {{"Family", "Sentrel"}};
    first.trailer = Trailer{3, {10, 0, 0, 7}};
    ASSERT_EQ(Read(first.Encode()), kOK);

    ASSERT_EQ(Read(Reply{}.Encode()), kOK);
    EXPECT_EQ(RoDiscoveryExtInfo_PropertyCount(info), 0u);
    EXPECT_EQ(RoDiscoveryExtInfo_OpMode(info), RO_DISCOVERY_OP_MODE_NOT_AVAILABLE);
    EXPECT_EQ(Text(RoDiscoveryExtInfo_AccelSensorIpAddress(info)), "0.0.0.0/v4");

    Reply refused;
    refused.status = -1;
    // Fills the object again, so that the zero id below shows a failed read clearing it and not
    // merely leaving it empty.
    ASSERT_EQ(Read(first.Encode()), kOK);
    // The sensor's status comes back unchanged as the result of the read.
    EXPECT_EQ(Read(refused.Encode()), -1);
    EXPECT_EQ(RoDiscoveryExtInfo_Id(info), 0u);
    EXPECT_EQ(RoDiscoveryExtInfo_PropertyCount(info), 0u);
}

TEST_F(ExtInfo, CloneIsAWholeAndIndependentCopy)
{
    Reply reply;
    reply.properties = {{"Family", "Sentrel"}, {"Model", "2340"}};
    reply.trailer = Trailer{3, {10, 0, 0, 7}};
    ASSERT_EQ(Read(reply.Encode()), kOK);

    RoDiscoveryExtInfo clone = kNULL;
    ASSERT_EQ(kObject_Clone(&clone, info, kNULL), kOK);
    // Reading the default reply drops the source's properties and trailer values. A clone that
    // shared the property array would lose them too, so everything below is checked only after
    // this read.
    ASSERT_EQ(Read(Reply{}.Encode()), kOK); // the source changes afterwards

    EXPECT_EQ(RoDiscoveryExtInfo_Id(clone), 10001u);
    EXPECT_EQ(RoDiscoveryExtInfo_Version(clone), kVersion_Create(6, 3, 10, 11));
    EXPECT_EQ(RoDiscoveryExtInfo_UpTime(clone), 123456789u);
    EXPECT_EQ(Text(RoDiscoveryExtInfo_Address(clone).gateway), "192.168.1.1/v4");
    EXPECT_EQ(RoDiscoveryExtInfo_Ports(clone).webPort, 8080);
    EXPECT_EQ(RoDiscoveryExtInfo_OpMode(clone), RO_DISCOVERY_OP_MODE_ACCELERATOR);
    EXPECT_EQ(Text(RoDiscoveryExtInfo_AccelSensorIpAddress(clone)), "10.0.0.7/v4");
    ASSERT_EQ(RoDiscoveryExtInfo_PropertyCount(clone), 2u);
    EXPECT_STREQ(RoDiscoveryExtInfo_PropertyAt(clone, 1)->value, "2340");
    // The clone's size includes its property storage on top of the class itself. The source has
    // just been read without properties, so its size is the class alone.
    EXPECT_GT(kObject_Size(clone), sizeof(RoDiscoveryExtInfoClass) + 2 * sizeof(RoDiscoveryProperty));
    EXPECT_EQ(kObject_Size(info), sizeof(RoDiscoveryExtInfoClass));
    // The clone is a separate object that the test destroys itself; TearDown destroys only the
    // source.
    EXPECT_EQ(kObject_Destroy(clone), kOK);
}
