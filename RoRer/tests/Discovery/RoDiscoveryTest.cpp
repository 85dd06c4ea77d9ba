// The discovery client against the emulator's responder on loopback: enumeration records, the
// compatibility mode, how replies reach the receiver, directed requests, and the faulty replies it
// ignores. Each test has a loopback address of its own for port 3220 (RoDiscoveryTestSupport.h).
#include "RoDiscoveryTestSupport.h"
#include "RoLogLines.h"

#include <BasisTest/kTestNetwork.h>

#include <cstring>
#include <thread>

using namespace RoDiscoveryTest;
using namespace std::chrono_literals;

namespace
{
using Bytes = RoDiscoveryReplyBytes::Bytes;

// The sensor the tests mostly use: ports, texts, firmware and accelerated-sensor address of its own.
void Sensor2340(SensorState& s)
{
    // The order is control, upgrade, health, data, web, as the enumeration test reads them back
    // through RoPortInfo.
    s.ports = {3190, 3192, 3194, 3196, 8080};
    s.firmware = {6, 3, 10, 11};
    s.network = {false, {127, 0, 0, 5}, {255, 255, 0, 0}, {127, 0, 0, 254}};
    // The client must report this raw mode as RO_DISCOVERY_OP_MODE_ACCELERATOR; it travels in the
    // reply's trailing block together with the address below.
    s.opMode = 3;
    s.accelAddress = {10, 0, 0, 7};
}

// The bytes of a request as the client must send it: size, id, signature, device id, 64 bits each.
Bytes Request(uint64_t id, uint32_t deviceId)
{
    RoDiscoveryReplyBytes::Writer w;
    // The size field counts itself: four fields of 8 bytes make 32. A device id of 0 makes the
    // request one for every device.
    w.Le(32, 8).Le(id, 8).Le(0x5044554C564E, 8).Le(deviceId, 8);
    return w.bytes;
}

// Takes the low 16 bits of the id field, which starts at byte 8 in little-endian order: bytes 05
// 00 give 5, bytes 00 0E give 0xE00. A datagram shorter than 16 bytes does not hold the whole
// field and yields 0, which keeps the indexing in range and cannot match an id the tests expect.
std::vector<uint64_t> RequestIds(const std::vector<SensorEmulator::CapturedDatagram>& requests)
{
    std::vector<uint64_t> ids;
    for (const auto& request : requests)
        ids.push_back(request.bytes.size() >= 16 ? request.bytes[8] | (uint64_t{request.bytes[9]} << 8) : 0);
    return ids;
}

using Discovery = Fixture;
} // namespace

TEST_F(Discovery, EnumerationFindsEachDeviceOnceWithItsExtendedInformation)
{
    AddSensor(10001, Sensor2340);
    // The second sensor sends a single property and no trailing block, to show what a record holds
    // when those parts of the reply are absent.
    AddSensor(10002, [](SensorState& s) {
        s.discoveryProperties = std::vector<SensorEmulator::DiscoveryProperty>{{"Model", "2520"}};
        s.discoveryTrailer = false;
    });

    std::vector<RoDiscoveryInfo> records = Enumerate();
    ASSERT_EQ(records.size(), 2u);

    // Records are looked up by device id, so the test does not depend on the order in which the
    // replies arrive.
    const RoDiscoveryInfo* first = Find(records, 10001);
    ASSERT_TRUE(first);
    EXPECT_EQ(RoDiscoveryInfo_Version(first), kVersion_Create(6, 3, 10, 11));
    RoPortInfo ports = RoDiscoveryInfo_Ports(first);
    EXPECT_EQ(ports.controlPort, 3190);
    EXPECT_EQ(ports.upgradePort, 3192);
    EXPECT_EQ(ports.healthPort, 3194);
    EXPECT_EQ(ports.dataPort, 3196);
    EXPECT_EQ(ports.webPort, 8080);
    RoAddressInfo address = RoDiscoveryInfo_Address(first);
    EXPECT_EQ(Text(address.address), "127.0.0.5");
    EXPECT_EQ(Text(address.mask), "255.255.0.0");
    EXPECT_EQ(Text(address.gateway), "127.0.0.254");
    EXPECT_EQ(RoDiscoveryInfo_OpMode(first), RO_DISCOVERY_OP_MODE_ACCELERATOR);
    EXPECT_EQ(Text(RoDiscoveryInfo_AccelSensorIpAddress(first)), "10.0.0.7");
    EXPECT_EQ(Text(RoDiscoveryInfo_DiscoveryServerAddress(first)), responderAddress);
    kChar text[32] = {};
    ASSERT_EQ(RoDiscoveryInfo_PartNumber(first, text, sizeof(text)), kOK);
    EXPECT_STREQ(text, "ST2340-1A");
    ASSERT_EQ(RoDiscoveryInfo_ModelNumber(first, text, sizeof(text)), kOK);
    EXPECT_STREQ(text, "2340");
    ASSERT_EQ(RoDiscoveryInfo_ModelDisplayName(first, text, sizeof(text)), kOK);
    EXPECT_STREQ(text, "Sentrel 2340");
    ASSERT_EQ(RoDiscoveryInfo_Family(first, text, sizeof(text)), kOK);
    EXPECT_STREQ(text, "Sentrel");

    const RoDiscoveryInfo* second = Find(records, 10002);
    ASSERT_TRUE(second);
    // The display name is filled from the Model property when that is all the sensor sends, while
    // a text with no source stays an empty string.
    EXPECT_STREQ(second->modelDisplayName, "2520");
    EXPECT_STREQ(second->partNumber, "");
    EXPECT_EQ(RoDiscoveryInfo_OpMode(second), RO_DISCOVERY_OP_MODE_NOT_AVAILABLE);

    // One extended request for every device on the one loopback interface; no get-address request.
    std::vector<SensorEmulator::CapturedDatagram> requests = responder->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Device id 0 asks every device, so both sensors answer this one datagram. Directed requests
    // carry the wanted device's id in the same place.
    EXPECT_EQ(requests[0].bytes, Request(5, 0));
    // The tests' own replies are sent to LocalPort() too, so the sender and the receiver have to
    // share this port number.
    EXPECT_EQ(requests[0].sourcePort, LocalPort());
}

TEST_F(Discovery, RepliesReachTheReceiverAsBroadcastsButNotAsUnicasts)
{
    // A unicast reply to the requester's end point goes to the sender bound there, not to the
    // receiver: the client sees nothing although the sensor answered.
    AddSensor(10001);
    // An empty text makes the responder answer the requester's end point. The count of one reply
    // sent, checked below, proves that the empty result comes from where the reply went and not
    // from a silent sensor.
    responder->ReplyTo("");
    EXPECT_TRUE(Enumerate().empty());
    EXPECT_EQ(responder->RepliesSent(), 1u);

    responder->ReplyTo("127.255.255.255");
    std::vector<RoDiscoveryInfo> records = Enumerate();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, 10001u);
}

TEST_F(Discovery, NoRequestLeavesLoopback)
{
    // Created before any request goes out, because the last check relies on it to show that no
    // step logged anything.
    RoLogLines log;
    AddSensor(10001);

    RoDiscoveryClass* obj = xRoDiscovery_CastRaw(discovery);
    // Without this check the loop below would pass on an empty interface list and prove nothing.
    ASSERT_GT(kArrayList_Count(obj->interfaces), 0u);
    for (kSize i = 0; i < kArrayList_Count(obj->interfaces); ++i)
        EXPECT_TRUE(kIpAddress_IsLoopback(((RoDiscoveryInterface*)kArrayList_At(obj->interfaces, i))->address));

    ASSERT_EQ(RoDiscovery_EnableCompatMode(discovery, kTRUE), kOK);
    EXPECT_EQ(Enumerate().size(), 1u);
    RoAddressInfo address = {};
    EXPECT_EQ(RoDiscovery_GetAddress(discovery, 10001, &address), kOK);

    // Every request reached the responder on loopback, and the seam refused none.
    for (const auto& request : responder->Requests())
        EXPECT_EQ(request.source[0], 127);
    // The compatibility-mode enumeration sends two requests, get address and extended, and
    // RoDiscovery_GetAddress sends the third.
    EXPECT_EQ(responder->Requests().size(), 3u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Discovery, InCompatibilityModeTheExtendedReplyWinsWhicheverArrivesFirst)
{
    ASSERT_EQ(RoDiscovery_EnableCompatMode(discovery, kTRUE), kOK);
    EXPECT_TRUE(RoDiscovery_CompatModeEnabled(discovery));

    // The emulator would answer in request order; replies of the test's own making come in either
    // order. The responder, with no sensor, only records the requests.
    ReplySender sensor;
    // Its default device id is 10001, the same as in the get-address reply below, so both replies
    // describe one device and must end up in one record.
    RoDiscoveryReplyBytes::Reply extended;
    extended.properties = {{"Family", "Sentrel"}};

    // The replies are sent before Enumerate and wait in the receiver's socket until it reads them.
    // The test therefore needs a client that does not throw away waiting datagrams when an
    // enumeration starts.
    for (bool extendedFirst : {true, false})
    {
        if (extendedFirst)
            sensor.Send(extended.Encode(), LocalPort());
        sensor.Send(RoDiscoveryReplyBytes::GetAddressReply(10001), LocalPort());
        if (!extendedFirst)
            sensor.Send(extended.Encode(), LocalPort());

        std::vector<RoDiscoveryInfo> records = Enumerate();
        ASSERT_EQ(records.size(), 1u) << extendedFirst;
        // A get-address reply carries no ports, version or texts, so these values can come only
        // from the extended one. With the get-address reply alone the web port would be 0xFFFF.
        EXPECT_EQ(records[0].ports.webPort, 8080) << extendedFirst;
        EXPECT_EQ(records[0].version, kVersion_Create(6, 3, 10, 11)) << extendedFirst;
        EXPECT_STREQ(records[0].family, "Sentrel") << extendedFirst;
        EXPECT_EQ(Text(records[0].address.address), "192.168.1.10") << extendedFirst;
        EXPECT_EQ(Text(records[0].discoveryServerAddress), sensor.AddressText()) << extendedFirst;
    }
    // Both requests went out, get address first.
    EXPECT_EQ(RequestIds(responder->Requests()), (std::vector<uint64_t>{1, 5, 1, 5}));
}

TEST_F(Discovery, AGetAddressOnlyRecordReportsNoPortsVersionModeOrTexts)
{
    ASSERT_EQ(RoDiscovery_EnableCompatMode(discovery, kTRUE), kOK);
    AddSensor(10001, Sensor2340);
    // Faults are keyed by request id. Silencing the extended request, id 5, leaves the reply to
    // request 1 as the record's one source.
    responder->InjectFault(5, Fault::Make(FaultKind::NoReply, -1));

    std::vector<RoDiscoveryInfo> records = Enumerate();
    ASSERT_EQ(records.size(), 1u);
    const RoDiscoveryInfo& record = records[0];
    EXPECT_EQ(record.id, 10001u);
    EXPECT_EQ(Text(record.address.address), "127.0.0.5");
    EXPECT_EQ(Text(record.address.mask), "255.255.0.0");
    // An unknown port reads 0xFFFF, not 0, while an unknown version reads 0.
    for (k16u port : {record.ports.controlPort, record.ports.upgradePort, record.ports.webPort, record.ports.dataPort,
                      record.ports.healthPort})
        EXPECT_EQ(port, 0xFFFF);
    EXPECT_EQ(record.version, 0u);
    EXPECT_EQ(record.opMode, RO_DISCOVERY_OP_MODE_NOT_AVAILABLE);
    const kIpAddress none = {};
    EXPECT_EQ(memcmp(&record.accelSensorIpAddress, &none, sizeof(none)), 0); // a zeroed record's
    EXPECT_EQ(Text(record.discoveryServerAddress), responderAddress);
    for (const char* text : {record.partNumber, record.modelNumber, record.modelDisplayName, record.family})
        EXPECT_STREQ(text, "");
}

TEST_F(Discovery, EnumerationIgnoresFaultyReplies)
{
    struct Case
    {
        const char* what;
        Fault fault;
        // A count of 1 means the faulty reply was dropped, 2 that it was accepted. The duplicate
        // also gives 2, although three datagrams arrive, because a device already listed is not
        // added again.
        size_t records; // the faulty sensor's answer, then the sound one's
    };
    const Case cases[] = {
        {"bad signature", Fault::Make(FaultKind::BadSignature), 1},
        {"from another port", Fault::Make(FaultKind::WrongSourcePort), 1},
        {"failing status", Fault::Failing(-997), 1},
        {"truncated, size field beyond the datagram", Fault::Make(FaultKind::Truncated), 1},
        {"larger than the datagram buffer", Fault::Make(FaultKind::Oversize), 1},
        {"another reply id", Fault::Make(FaultKind::WrongId), 1},
        {"garbage", Fault::Make(FaultKind::Garbage), 1},
        {"sent twice", Fault::Make(FaultKind::Duplicate), 2},
        {"padded within the buffer (bytes beyond the fields are skipped)",
         Fault::Amount(FaultKind::Oversize, 1500), 2},
    };
    // Sensor 10001 has to be added first: the fault is used up by the first reply, and 10002 must
    // stay sound in every case.
    AddSensor(10001, Sensor2340);
    AddSensor(10002, Sensor2340);
    for (const Case& c : cases)
    {
        responder->InjectFault(5, c.fault); // taken by the first sensor's reply
        std::vector<RoDiscoveryInfo> records = Enumerate();
        EXPECT_EQ(records.size(), c.records) << c.what;
        // The sound reply comes after the faulty one, so this shows that a bad datagram does not
        // end the enumeration.
        EXPECT_TRUE(Find(records, 10002)) << c.what;
    }
}

TEST_F(Discovery, ATruncatedReplyReadsNoByteOfAnEarlierDatagram)
{
    // The first reply is whole, with an accelerator trailer; the second, of the same length, loses
    // exactly its trailer while its size field still counts it. Read past its end, it would take the
    // first reply's trailer for its own.
    AddSensor(10002, [](SensorState& s) {
        s.opMode = 3;
        s.accelAddress = {10, 9, 9, 9};
    });
    AddSensor(10001);
    // Faults are taken one per reply in the order injected. This delay of zero leaves the first
    // reply whole and uses up its turn, so that the truncation falls on the second.
    responder->InjectFault(5, Fault::Late(0ms));
    // The trailing block takes 18 bytes: 1 for the mode, 1 for the address version and 16 for the
    // address.
    responder->InjectFault(5, Fault::Amount(FaultKind::Truncated, 18));

    std::vector<RoDiscoveryInfo> records = Enumerate();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, 10002u);
}

TEST_F(Discovery, AReplyWhoseIdCannotBeReadIsLogged)
{
    RoLogLines log;
    ReplySender sensor;
    // The size field says 9 and the datagram has 9 bytes, so the size is consistent and the id is
    // what fails: it needs bytes 8 to 15 and only byte 8 is there. That byte is 5, so a partial
    // read would pass for an extended reply.
    sensor.Send(Bytes{9, 0, 0, 0, 0, 0, 0, 0, 5}, LocalPort()); // too short to hold a reply id

    EXPECT_TRUE(Enumerate().empty());
    std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "RoDiscovery_GetReceivedResponseId: error -984 getting response id");
}

TEST_F(Discovery, GetAddressReadsTheNamedDevice)
{
    AddSensor(10001);
    // The two sensors report different addresses, so an answer taken from 10001 would fail the
    // checks below.
    AddSensor(10002, Sensor2340);

    RoAddressInfo address = {};
    ASSERT_EQ(RoDiscovery_GetAddress(discovery, 10002, &address), kOK);
    EXPECT_EQ(address.useDhcp, kFALSE);
    EXPECT_EQ(Text(address.address), "127.0.0.5");
    EXPECT_EQ(Text(address.mask), "255.255.0.0");
    EXPECT_EQ(Text(address.gateway), "127.0.0.254");
    EXPECT_EQ(responder->Requests().back().bytes, Request(1, 10002));
}

TEST_F(Discovery, SetAddressAndItsTestSendTheSettings)
{
    // The model is kept so that the test can compare what was sent with what the sensor then
    // holds.
    std::shared_ptr<SensorModel> sensor = AddSensor(10001);
    const RoAddressInfo fixed = {kFALSE, Address("10.1.2.3"), Address("255.255.0.0"), Address("10.1.0.1")};
    // Carries the same addresses as the fixed settings, so the zeros expected on the wire must
    // come from the client and not from the caller.
    const RoAddressInfo dhcp = {kTRUE, Address("10.1.2.3"), Address("255.255.0.0"), Address("10.1.0.1")};

    // Size 72, id, signature, device id, DHCP flag, address, mask and gateway fields, spare.
    auto sent = [&](uint64_t id, uint64_t dhcpFlag, const Bytes& address, const Bytes& mask, const Bytes& gateway) {
        RoDiscoveryReplyBytes::Writer w;
        // The size is five fields of 8 bytes, three address fields of 4 zero bytes and 4 octets,
        // and 8 spare bytes: 40 + 24 + 8 = 72.
        w.Le(72, 8).Le(id, 8).Le(0x5044554C564E, 8).Le(10001, 8).Le(dhcpFlag, 8);
        for (const Bytes& octets : {address, mask, gateway})
            w.Le(0, 4).bytes.insert(w.bytes.end(), octets.begin(), octets.end());
        return w.Le(0, 8).bytes;
    };
    const Bytes zero = {0, 0, 0, 0};

    // The test changes nothing; DHCP on sends zero address, mask and gateway.
    ASSERT_EQ(RoDiscovery_SetAddressTest(discovery, 10001, &dhcp), kOK);
    EXPECT_EQ(responder->Requests().back().bytes, sent(0xE00, 1, zero, zero, zero));
    // Still the starting address, although the test request was answered with success.
    EXPECT_EQ(sensor->Snapshot().network.address, (SensorEmulator::Ipv4{127, 0, 0, 1}));

    ASSERT_EQ(RoDiscovery_SetAddress(discovery, 10001, &fixed), kOK);
    EXPECT_EQ(responder->Requests().back().bytes, sent(2, 0, {10, 1, 2, 3}, {255, 255, 0, 0}, {10, 1, 0, 1}));
    SensorEmulator::NetworkSettings network = sensor->Snapshot().network;
    EXPECT_EQ(network.address, (SensorEmulator::Ipv4{10, 1, 2, 3}));
    EXPECT_EQ(network.gateway, (SensorEmulator::Ipv4{10, 1, 0, 1}));

    ASSERT_EQ(RoDiscovery_SetAddress(discovery, 10001, &dhcp), kOK);
    EXPECT_TRUE(sensor->Snapshot().network.dhcp);
    EXPECT_EQ(sensor->Snapshot().network.address, (SensorEmulator::Ipv4{0, 0, 0, 0}));
}

TEST_F(Discovery, GetExtendedInfoHandsTheCallerTheObject)
{
    AddSensor(10001, Sensor2340);

    RoDiscoveryExtInfo info = kNULL;
    // With kNULL as allocator the object comes from kAlloc_App(), as checked below. The caller
    // owns it and must destroy it.
    ASSERT_EQ(RoDiscovery_GetExtendedInfo(discovery, 10001, &info, kNULL), kOK);
    ASSERT_TRUE(info);
    EXPECT_EQ(RoDiscoveryExtInfo_Id(info), 10001u);
    EXPECT_EQ(RoDiscoveryExtInfo_Ports(info).dataPort, 3196);
    // Sensor2340 sets no properties, so these four are the ones the emulator's sensor has by
    // default.
    EXPECT_EQ(RoDiscoveryExtInfo_PropertyCount(info), 4u);
    EXPECT_EQ(RoDiscoveryExtInfo_OpMode(info), RO_DISCOVERY_OP_MODE_ACCELERATOR);
    EXPECT_EQ(kObject_Alloc(info), kAlloc_App());
    EXPECT_EQ(responder->Requests().back().bytes, Request(5, 10001));
    EXPECT_EQ(kObject_Destroy(info), kOK);
}

TEST_F(Discovery, ADirectedRequestSkipsRepliesOfOtherDevicesAndWaitsOn)
{
    // Two answers for device 10001: the first names another device, the second is sound.
    AddSensor(10001);
    AddSensor(10001, Sensor2340);
    // One fault for each of the two calls below: id 1 for get address, id 5 for extended
    // information.
    responder->InjectFault(1, Fault::Make(FaultKind::OtherDevice));
    responder->InjectFault(5, Fault::Make(FaultKind::OtherDevice));

    RoAddressInfo address = {};
    ASSERT_EQ(RoDiscovery_GetAddress(discovery, 10001, &address), kOK);
    EXPECT_EQ(Text(address.address), "127.0.0.5");

    RoDiscoveryExtInfo info = kNULL;
    ASSERT_EQ(RoDiscovery_GetExtendedInfo(discovery, 10001, &info, kNULL), kOK);
    EXPECT_EQ(Text(RoDiscoveryExtInfo_Address(info).address), "127.0.0.5");
    EXPECT_EQ(kObject_Destroy(info), kOK);
}

TEST_F(Discovery, GetAddressIgnoresFaultyReplies)
{
    struct Case
    {
        const char* what;
        Fault fault;
        kStatus expected;
    };
    // With a single sensor, a rejected reply leaves nothing else to accept, so the call ends in
    // kERROR_NOT_FOUND. That holds for a failing status too: the sensor's own code is not passed
    // on to the caller. The duplicate comes last, so that its second copy may still be waiting
    // when the request after the loop is made.
    const Case cases[] = {
        {"bad signature", Fault::Make(FaultKind::BadSignature), kERROR_NOT_FOUND},
        {"from another port", Fault::Make(FaultKind::WrongSourcePort), kERROR_NOT_FOUND},
        {"failing status", Fault::Failing(-1), kERROR_NOT_FOUND},
        {"another device", Fault::Make(FaultKind::OtherDevice), kERROR_NOT_FOUND},
        {"truncated", Fault::Make(FaultKind::Truncated), kERROR_NOT_FOUND},
        {"larger than the datagram buffer", Fault::Make(FaultKind::Oversize), kERROR_NOT_FOUND},
        {"another reply id", Fault::Make(FaultKind::WrongId), kERROR_NOT_FOUND},
        {"garbage", Fault::Make(FaultKind::Garbage), kERROR_NOT_FOUND},
        {"no reply", Fault::Make(FaultKind::NoReply), kERROR_NOT_FOUND},
        {"sent twice", Fault::Make(FaultKind::Duplicate), kOK},
    };
    AddSensor(10001);
    for (const Case& c : cases)
    {
        responder->InjectFault(1, c.fault);
        RoAddressInfo address = {};
        EXPECT_EQ(RoDiscovery_GetAddress(discovery, 10001, &address), c.expected) << c.what;
    }
    // A duplicate left in the socket does not disturb the next request.
    RoAddressInfo address = {};
    EXPECT_EQ(RoDiscovery_GetAddress(discovery, 10001, &address), kOK);
}

TEST_F(Discovery, WithoutInterfacesNothingIsSent)
{
    AddSensor(10001);
    // Takes the loopback interface out of the client's set; the sensor stays ready to answer, so
    // the results below come from the client's side.
    ASSERT_EQ(RoDiscovery_SetOneInterface(discovery, Address("127.0.0.1"), kFALSE), kOK);

    RoAddressInfo address = {};
    RoDiscoveryExtInfo info = kNULL;
    // kERROR_NETWORK tells the caller that no request could go out, as distinct from
    // kERROR_NOT_FOUND, where a request was sent and no acceptable reply came.
    EXPECT_EQ(RoDiscovery_GetAddress(discovery, 10001, &address), kERROR_NETWORK);
    EXPECT_EQ(RoDiscovery_SetAddress(discovery, 10001, &address), kERROR_NETWORK);
    EXPECT_EQ(RoDiscovery_GetExtendedInfo(discovery, 10001, &info, kNULL), kERROR_NETWORK);
    // The failed call leaves the handle kNULL, so there is nothing to destroy.
    EXPECT_EQ(info, kNULL);
    EXPECT_TRUE(Enumerate().empty());
    EXPECT_TRUE(responder->Requests().empty());

    // Turning the interfaces back on is enough to make the same client work again, without
    // constructing a new one.
    ASSERT_EQ(RoDiscovery_SetAllInterface(discovery, kTRUE), kOK);
    EXPECT_EQ(Enumerate().size(), 1u);
}

TEST_F(Discovery, EnumerateRefusesAListOfAnotherItemType)
{
    kArrayList list = kNULL;
    // A valid list whose items are k32u, not RoDiscoveryInfo. Writing records into it would not
    // fit its item size, so the call must refuse it, just as it refuses kNULL.
    ASSERT_EQ(kArrayList_Construct(&list, kTypeOf(k32u), 0, kNULL), kOK);
    EXPECT_EQ(RoDiscovery_Enumerate(discovery, list), kERROR_PARAMETER);
    EXPECT_EQ(RoDiscovery_Enumerate(discovery, kNULL), kERROR_PARAMETER);
    // The refused list still belongs to the test.
    kObject_Destroy(list);
}
