// Discovery replies against byte arrays written from the datagram layouts, the requests the responder
// ignores, and the faults it injects. Everything stays on loopback.
#include "TestSupport.h"

#include <SensorEmulator/DiscoveryResponder.h>

#include <gtest/gtest.h>

using namespace SensorEmulator;
using namespace EmulatorTest;

namespace
{
// Byte order as it travels. Request puts the same field into its datagram from
// Discovery::Signature instead, so a mismatch between the two makes the reply comparisons fail.
const char* const Signature = "4e564c5544500000";

// Four 64-bit words, low byte first: size at 0, request id at 8, signature at 16, device at 24.
// The size serves as both the declared size and the real length, so tests that need the two to
// differ change the result afterwards.
Bytes Request(uint64_t id, uint32_t device, size_t size = 32)
{
    ByteWriter out;
    out.U64(size).U64(id).U64(Discovery::Signature).U64(device);
    Bytes bytes = out.Take();
    bytes.resize(size, 0);
    return bytes;
}

// A set-address request: DHCP off, 10.1.2.3, 255.255.0.0, gateway 10.1.0.1.
Bytes AddressRequest(uint64_t id, uint32_t device)
{
    // 0x48 is the whole length: 72 = four 8-byte header words, 32 bytes of settings and 8 of
    // padding. The address sits at offset 44, the mask at 52 and the gateway at 60. Only the low
    // 16 bits of id and device are written, which is enough for 10001 = 0x2711, sent as 11 27, but
    // would cut a larger id such as 70000.
    return Join({Hex("48000000 00000000"), Bytes{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}, Bytes(6, 0),
                 Hex(Signature), Bytes{static_cast<uint8_t>(device), static_cast<uint8_t>(device >> 8), 0, 0},
                 Bytes(4, 0), Hex("00000000 00000000 00000000 0a010203 00000000 ffff0000 00000000 0a010001"),
                 Bytes(8, 0)});
}

const Bytes GetAddressReply = Join({Hex("50000000 00000000 01100000 00000000 01000000 00000000"), Hex(Signature),
                                    Hex("11270000 00000000 00000000 00000000 00000000 7f000001"
                                        "00000000 ff000000 00000000 00000000 00000000 00000000")});

struct Fixture : testing::Test
{
    Fixture()
    {
        responder.AddSensor(sensor);
        responder.Start();
    }

    // Returns just the first reply, or nullopt after a second of silence. A further reply stays
    // queued in the peer and would be taken for the answer to the next question, so tests that
    // expect several datagrams use SendTo and Receive themselves.
    std::optional<Datagram> Ask(const Bytes& request)
    {
        peer.SendTo(responder.Port(), request);
        return peer.Receive(1s);
    }

    // Tests change this model while the responder is already serving it. Declared first, it is
    // built before the responder and released by the fixture after it.
    std::shared_ptr<SensorModel> sensor = std::make_shared<SensorModel>();
    DiscoveryResponder responder;
    UdpPeer peer;
};

using DiscoveryResponderTest = Fixture;

TEST_F(DiscoveryResponderTest, AnswersGetAddressFromItsOwnPort)
{
    // Device 0 addresses whichever sensors are served; the reply still names the real one, 10001.
    std::optional<Datagram> reply = Ask(Request(Discovery::Request::GetAddress, 0));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->bytes, GetAddressReply);
    EXPECT_EQ(reply->sourcePort, responder.Port());
    // Waiting first, and asserting on it, guards the index into the request log on the next line.
    ASSERT_TRUE(responder.WaitForRequests(1, 1s));
    EXPECT_EQ(responder.Requests()[0].bytes, Request(Discovery::Request::GetAddress, 0));
}

TEST_F(DiscoveryResponderTest, AnswersExtendedInformationWithPropertiesAndTrailer)
{
    sensor->Update([](SensorState& s) {
        s.network = {true, {127, 0, 0, 1}, {255, 255, 255, 0}, {127, 0, 0, 254}};
        // Each port goes out as two bytes, low byte first: 3190 = 0x0C76 becomes 76 0c.
        s.ports = {3190, 0xFFFF, 3194, 3196, 0xFFFF};
        s.discoveryProperties = std::vector<DiscoveryProperty>{{"Model", "2340"}};
        s.opMode = 3;
        s.accelAddress = {10, 0, 0, 7};
    });
    std::optional<Datagram> reply = Ask(Request(Discovery::Request::GetExtendedInfo, 0));
    ASSERT_TRUE(reply);
    Bytes expected = Join({Hex("81000000 00000000 05100000 00000000 01000000 00000000"), Hex(Signature),
                           Hex("4100 11270000 0a0a0306"), Bytes(8, 0), Hex("01 04 7f000001"), Bytes(12, 0),
                           Hex("18000000 04 7f0000fe"), Bytes(12, 0), Hex("760c ffff 7a0c 7c0c ffff"),
                           Hex("01 05 4d6f64656c 04 32333430"), Hex("03 04 0a000007"), Bytes(12, 0)});
    // Has to be an assertion: the copy below indexes both arrays up to offset 50.
    ASSERT_EQ(reply->bytes.size(), expected.size());
    // These eight bytes differ from run to run, so they are taken from the reply and left out of
    // the comparison.
    std::copy(reply->bytes.begin() + 42, reply->bytes.begin() + 50, expected.begin() + 42); // uptime
    EXPECT_EQ(reply->bytes, expected);
}

TEST_F(DiscoveryResponderTest, NamesItsModelInTheStandardPropertiesAndCanLeaveOutTheTrailer)
{
    sensor->Update([](SensorState& s) { s.discoveryTrailer = false; });
    std::optional<Datagram> reply = Ask(Request(Discovery::Request::GetExtendedInfo, 10001));
    ASSERT_TRUE(reply);
    // A count of 4, then a length byte before each name and each value; 0x0a, for example,
    // precedes the ten characters of PartNumber.
    Bytes expected = Join({Hex("04"), Hex("0a"), Field("PartNumber", 10), Hex("09"), Field("ST2340-1A", 9),
                           Hex("0b"), Field("ModelNumber", 11), Hex("04"), Field("2340", 4), Hex("10"),
                           Field("ModelDisplayName", 16), Hex("0c"), Field("Sentrel 2340", 12), Hex("06"),
                           Field("Family", 6), Hex("07"), Field("Sentrel", 7)});
    // Comparing up to the end of the datagram also proves that nothing follows the properties once
    // the trailer is off.
    EXPECT_EQ(Bytes(reply->bytes.begin() + 99, reply->bytes.end()), expected);
    // Byte 0 is merely the low byte of the size, so this holds while the reply stays below 256
    // bytes; here it is 99 + 84 = 183.
    EXPECT_EQ(reply->bytes[0], reply->bytes.size());
}

TEST_F(DiscoveryResponderTest, ChangesItsAddressOnASetAddressButNotOnATest)
{
    std::optional<Datagram> test = Ask(AddressRequest(Discovery::Request::SetAddressTest, 10001));
    ASSERT_TRUE(test);
    // The reply is 0x28 = 40 bytes, header and device id without any settings. The test request is
    // answered with its own id, 0x1E00, where the real change gives 0x1002.
    EXPECT_EQ(test->bytes, Join({Hex("28000000 00000000 001e0000 00000000 01000000 00000000"), Hex(Signature),
                                 Hex("11270000 00000000")}));
    EXPECT_EQ(sensor->Snapshot().network.address, (Ipv4{127, 0, 0, 1}));

    std::optional<Datagram> set = Ask(AddressRequest(Discovery::Request::SetAddress, 10001));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->bytes, Join({Hex("28000000 00000000 02100000 00000000 01000000 00000000"), Hex(Signature),
                                Hex("11270000 00000000")}));
    // One snapshot serves all three checks, so they describe the same moment.
    NetworkSettings network = sensor->Snapshot().network;
    EXPECT_EQ(network.address, (Ipv4{10, 1, 2, 3}));
    EXPECT_EQ(network.mask, (Ipv4{255, 255, 0, 0}));
    EXPECT_EQ(network.gateway, (Ipv4{10, 1, 0, 1}));

    std::optional<Datagram> address = Ask(Request(Discovery::Request::GetAddress, 10001));
    ASSERT_TRUE(address);
    // The new settings must also reach later replies. The range starts four zero bytes ahead of
    // the address at 52 and ends after the gateway at 68.
    EXPECT_EQ(Bytes(address->bytes.begin() + 48, address->bytes.begin() + 72),
              Hex("00000000 0a010203 00000000 ffff0000 00000000 0a010001"));
}

TEST_F(DiscoveryResponderTest, IgnoresRequestsItCannotOrMustNotAnswer)
{
    Bytes badSignature = Request(Discovery::Request::GetAddress, 0);
    // Offset 16 is the first signature byte; the rest of the request stays valid, so nothing else
    // can cause the silence.
    badSignature[16] ^= 0xFF;
    Bytes sizeBeyondDatagram = Request(Discovery::Request::GetAddress, 0);
    // Declares 64 bytes while 32 are sent.
    sizeBeyondDatagram[0] = 64;
    Bytes tooShort = Request(Discovery::Request::GetAddress, 0);
    // 24 bytes end just before the device field.
    tooShort.resize(24);
    // Each row must stay unanswered. Device 0 is accepted when asking for an address but not when
    // changing one, since that would give every sensor the same address.
    struct Case
    {
        const char* name;
        Bytes request;
    } cases[] = {
        {"wrong signature", badSignature},
        {"size beyond the datagram", sizeBeyondDatagram},
        {"shorter than a request", tooShort},
        {"address request without its fields", Request(Discovery::Request::SetAddress, 10001)},
        {"address change for every device", AddressRequest(Discovery::Request::SetAddress, 0)},
        {"unknown request", Request(3, 0)},
        {"another device", Request(Discovery::Request::GetAddress, 999)},
    };
    for (const Case& c : cases)
    {
        peer.SendTo(responder.Port(), c.request);
        // Silence can only be shown by waiting, so the seven rows cost about 1.4 seconds together.
        EXPECT_EQ(peer.Receive(200ms), std::nullopt) << c.name;
    }
    EXPECT_EQ(sensor->Snapshot().network.address, (Ipv4{127, 0, 0, 1}));
    // Has to be read before the last question, which does get a reply. That question shows the
    // responder still serves after the bad input.
    EXPECT_EQ(responder.RepliesSent(), 0u);
    EXPECT_TRUE(Ask(Request(Discovery::Request::GetAddress, 0)).has_value());
}

TEST_F(DiscoveryResponderTest, AnswersForEachSensorItServes)
{
    auto other = std::make_shared<SensorModel>();
    other->Update([](SensorState& s) { s.deviceId = 20002; });
    // Added after Start, so the responder has to pick up sensors while it is running.
    responder.AddSensor(other);

    // One request brings one reply per sensor, in the order they were added, hence two Receive
    // calls instead of Ask.
    peer.SendTo(responder.Port(), Request(Discovery::Request::GetExtendedInfo, 0));
    std::optional<Datagram> first = peer.Receive(1s);
    std::optional<Datagram> second = peer.Receive(1s);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Bytes(first->bytes.begin() + 34, first->bytes.begin() + 38), Hex("11270000"));
    // 20002 = 0x4E22, sent as 22 4e 00 00. The extended reply carries the device at 34, the
    // address reply at 32.
    EXPECT_EQ(Bytes(second->bytes.begin() + 34, second->bytes.begin() + 38), Hex("224e0000"));

    std::optional<Datagram> directed = Ask(Request(Discovery::Request::GetAddress, 20002));
    ASSERT_TRUE(directed);
    EXPECT_EQ(Bytes(directed->bytes.begin() + 32, directed->bytes.begin() + 40), Hex("224e0000 00000000"));
    // A request directed at one device must not draw an answer from the other sensor.
    EXPECT_EQ(peer.Receive(200ms), std::nullopt);
}

struct DiscoveryFaultCase
{
    const char* name;
    Fault fault;
    std::vector<Bytes> replies; // the datagrams that arrive, in order
    bool fromOtherPort = false;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages, not the raw bytes of the struct.
void PrintTo(const DiscoveryFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiscoveryFaults : public Fixture, public testing::WithParamInterface<DiscoveryFaultCase>
{
};

TEST_P(DiscoveryFaults, ChangeTheNextReply)
{
    const DiscoveryFaultCase& c = GetParam();
    // The fault is tied to the request id, so it waits for the next GetAddress.
    responder.InjectFault(Discovery::Request::GetAddress, c.fault);
    peer.SendTo(responder.Port(), Request(Discovery::Request::GetAddress, 0));
    // With no expected datagrams, as for NoReply, the loop does nothing and the silence check
    // below carries the case.
    for (const Bytes& expected : c.replies)
    {
        std::optional<Datagram> reply = peer.Receive(1s);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->bytes, expected);
        EXPECT_EQ(reply->sourcePort != responder.Port(), c.fromOtherPort);
    }
    // Catches a surplus datagram, such as a third copy after Duplicate, before it could be
    // mistaken for the reply to the closing question.
    EXPECT_EQ(peer.Receive(100ms), std::nullopt);
    // The fault is spent.
    EXPECT_EQ(Ask(Request(Discovery::Request::GetAddress, 0))->bytes, GetAddressReply);
}

// Works on its own copy, so GetAddressReply stays intact. It overwrites without growing: at plus
// the number of values must not exceed the length.
Bytes Patched(Bytes bytes, size_t at, const Bytes& values)
{
    std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    return bytes;
}

Bytes Garbage(size_t count)
{
    Bytes bytes(count);
    // The request id is the seed, so the test can produce the same bytes as the responder.
    FillGarbage(bytes.data(), count, static_cast<uint32_t>(Discovery::Request::GetAddress));
    return bytes;
}

Bytes Padded(size_t size)
{
    // Writes 0x1000 = 4096 as the declared size whatever the argument is, so the size passed must
    // be 4096 too.
    Bytes bytes = Patched(GetAddressReply, 0, Hex("00100000 00000000"));
    bytes.resize(size, 0);
    return bytes;
}

// Each case differs from the good reply in one respect: WrongId gives 0x1002 for 0x1001,
// BadSignature inverts 0x4e to 0xb1, and OtherDevice turns 10001 into 10002. Truncated sends 72
// bytes but still declares 80. The names become part of the test names, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Discovery, DiscoveryFaults,
    testing::Values(
        DiscoveryFaultCase{"Delay", Fault::Late(100ms), {GetAddressReply}},
        DiscoveryFaultCase{"NoReply", Fault::Make(FaultKind::NoReply), {}},
        DiscoveryFaultCase{"WrongId", Fault::Make(FaultKind::WrongId), {Patched(GetAddressReply, 8, Hex("0210"))}},
        DiscoveryFaultCase{"FailingStatus", Fault::Failing(-1), {Patched(GetAddressReply, 16, Hex("ffffffff ffffffff"))}},
        DiscoveryFaultCase{"Truncated", Fault::Make(FaultKind::Truncated),
                           {Bytes(GetAddressReply.begin(), GetAddressReply.end() - 8)}},
        DiscoveryFaultCase{"Garbage", Fault::Amount(FaultKind::Garbage, 12), {Garbage(12)}},
        DiscoveryFaultCase{"BadSignature", Fault::Make(FaultKind::BadSignature), {Patched(GetAddressReply, 24, Hex("b1"))}},
        DiscoveryFaultCase{"OtherDevice", Fault::Make(FaultKind::OtherDevice), {Patched(GetAddressReply, 32, Hex("1227"))}},
        DiscoveryFaultCase{"WrongSourcePort", Fault::Make(FaultKind::WrongSourcePort), {GetAddressReply}, true},
        DiscoveryFaultCase{"Duplicate", Fault::Make(FaultKind::Duplicate), {GetAddressReply, GetAddressReply}},
        DiscoveryFaultCase{"Oversize", Fault::Make(FaultKind::Oversize), {Padded(4096)}}),
    [](const testing::TestParamInfo<DiscoveryFaultCase>& info) { return std::string(info.param.name); });

TEST(DiscoveryOnLoopback, ResponderOnEachLoopbackAddressSharesOnePort)
{
    auto second = std::make_shared<SensorModel>();
    second->Update([](SensorState& s) { s.deviceId = 20002; });
    DiscoveryResponder first;
    first.AddSensor(std::make_shared<SensorModel>());
    first.Start();
    // Takes the port the first responder was given; this works because each socket is bound to its
    // own loopback address.
    DiscoveryResponder other("127.0.0.2", first.Port());
    other.AddSensor(second);
    other.Start();

    UdpPeer peer;
    for (const char* address : {"127.0.0.1", "127.0.0.2"})
    {
        peer.SendTo(first.Port(), Request(Discovery::Request::GetAddress, 0), address);
        std::optional<Datagram> reply = peer.Receive(1s);
        ASSERT_TRUE(reply) << address;
        // Index 8 is the last digit of the address text. Reply byte 32 is the low byte of the
        // device: 0x11 for 10001, 0x22 for 20002.
        EXPECT_EQ(reply->bytes[32], address[8] == '1' ? 0x11 : 0x22) << address;
    }
}

TEST_F(DiscoveryResponderTest, FaultsItCannotCarryAreRefused)
{
    // A datagram has no connection to close midway, so the fault is rejected when injected and not
    // kept for a later request.
    EXPECT_THROW(responder.InjectFault(Discovery::Request::GetAddress, Fault::Make(FaultKind::CloseMidway)),
                 std::invalid_argument);
}
} // namespace
