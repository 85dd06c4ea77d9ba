// The information and state commands against the emulated sensor: its own record, the records of the
// sensors it knows and its buddies, the state record by field count, and replies whose counts and sizes
// do not hold.
#include "RoControlTestSupport.h"

#include <RoRer/RoSensorInfo.h>

#include <BasisTest/kTestAlloc.h>

using namespace RoControlTest;
using namespace SensorEmulator;

namespace
{
// The two lists differ in ownership: `remotes` holds objects that must be freed with it, while
// `buddies` holds plain values.
class RoControlInfo : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ASSERT_EQ(RoSensorInfo_Construct(&local, kNULL), kOK);
        ASSERT_EQ(kArrayList_Construct(&remotes, kTypeOf(RoSensorInfo), 0, kNULL), kOK);
        ASSERT_EQ(kArrayList_Construct(&buddies, kTypeOf(RoBuddyInfo), 0, kNULL), kOK);
    }

    void TearDown() override
    {
        // Disposing frees the records along with the list; destroying is enough for the other two.
        kDisposeRef(&remotes);
        kDestroyRef(&buddies);
        kDestroyRef(&local);
        Fixture::TearDown();
    }

    // A remote record left from an earlier read.
    void AddStaleRemote()
    {
        // The list takes over the record, so it is not destroyed here. Either the read that
        // replaces it or the teardown frees it.
        RoSensorInfo stale = kNULL;
        ASSERT_EQ(RoSensorInfo_Construct(&stale, kNULL), kOK);
        ASSERT_EQ(kArrayList_AddT(remotes, &stale), kOK);
    }

    RoSensorInfo Remote(kSize index) { return kArrayList_AsT(remotes, index, RoSensorInfo); }

    void Answer(uint16_t id, Bytes results)
    {
        // The bytes are captured by value, so a caller may pass a temporary. A later call for the
        // same command replaces the answer.
        server.SetHandler(id, [results](Session&, ByteReader&) { return Reply{Status::Ok, results}; });
    }

    RoSensorInfo local = kNULL;
    kArrayList remotes = kNULL;
    kArrayList buddies = kNULL;
};

// The texts "M5" and "D5" differ from the "5" that part number "AB005-1" yields, so a test can
// tell whether a model number was read or derived. Keep ids below 256, because the id is also the
// last byte of the address.
RemoteSensor Known(uint32_t id, const std::string& partNumber)
{
    RemoteSensor remote;
    remote.id = id;
    remote.address = {10, 0, 0, static_cast<uint8_t>(id)};
    remote.partNumber = partNumber;
    remote.mainId = 10001;
    remote.buddyableStatus = 2;
    remote.modelNumber = "M" + std::to_string(id);
    remote.displayName = "D" + std::to_string(id);
    return remote;
}

std::string ModelNumber(RoSensorInfo info)
{
    kChar text[32];
    EXPECT_EQ(RoSensorInfo_ModelNumber(info, text, sizeof(text)), kOK);
    return text;
}

std::string DisplayName(RoSensorInfo info)
{
    kChar text[32];
    EXPECT_EQ(RoSensorInfo_ModelDisplayName(info, text, sizeof(text)), kOK);
    return text;
}

// The first layout's record: id, address, part number, firmware, state, role, buddy.
Bytes RecordV1(uint32_t id, const std::string& partNumber)
{
    // 4 + 4 + 32 + 4 + 4 + 4 + 4 = 56 bytes. No size goes ahead of a record in this layout, so the
    // next item starts right after it.
    ByteWriter out;
    out.U32(id).U32(0).Text(partNumber, 32).U32(0).S32(0).S32(0).S32(0);
    return out.Take();
}

// The fixed part of a sized record (52 bytes local, 60 remote).
Bytes RecordV2(uint32_t id, const std::string& partNumber, bool remote)
{
    // The common part is 4 + 4 + 32 + 4 + 4 + 4 = 52 bytes, and a remote record adds two values of
    // 4. The caller writes the size itself, which lets a test declare a wrong one.
    ByteWriter out;
    out.U32(id).U32(0).Text(partNumber, 32).U32(0).S32(0).S32(0);
    if (remote)
        out.U32(1).S32(0);
    return out.Take();
}

TEST_F(RoControlInfo, ReadsTheSensorAndTheSensorsItKnowsInTheFirstLayout)
{
    model->Update([](SensorState& s) {
        s.runState = RunState::Running;
        s.buddyId = 5;
        s.remotes = {Known(5, "AB005-1"), Known(6, "XY0600-2")};
    });
    ASSERT_EQ(Open(), kOK);
    AddStaleRemote();

    ASSERT_EQ(RoControl_GetSensorInfo(control, local, remotes), kOK);
    EXPECT_EQ(RoSensorInfo_Id(local), 10001u);
    EXPECT_EQ(RoSensorInfo_State(local), RO_STATE_RUNNING);
    EXPECT_EQ(RoSensorInfo_BuddyId(local), 5u);
    EXPECT_EQ(ModelNumber(local), "2340");
    ASSERT_EQ(kArrayList_Count(remotes), 2u);
    EXPECT_EQ(RoSensorInfo_Id(Remote(0)), 5u);
    // The model number is the digits between the letters and the dash without leading zeros:
    // "AB005-1" gives "5", and "XY0600-2" gives "600" with its trailing zeros kept.
    EXPECT_EQ(ModelNumber(Remote(0)), "5");
    EXPECT_EQ(ModelNumber(Remote(1)), "600");
}

TEST_F(RoControlInfo, ReadsSizedRecordsAndBuddies)
{
    model->Update([](SensorState& s) {
        s.remotes = {Known(5, "AB005-1")};
        s.remoteTexts = InfoTexts::DisplayName; // the model number derived, the display name read
        s.localExtraBytes = 4;                  // both texts read, 4 bytes skipped
        s.buddies = {{5, 1}, {6, 2}};
        s.buddyExtraBytes = 4; // records of 12 bytes
    });
    ASSERT_EQ(Open(), kOK);
    AddStaleRemote();
    // An id the sensor never reports; the count of 2 below shows that it was replaced, not added
    // to.
    RoBuddyInfo stale = {99, 0};
    ASSERT_EQ(kArrayList_AddT(buddies, &stale), kOK);

    ASSERT_EQ(RoControl_GetSensorInfoV2(control, local, remotes, buddies), kOK);
    EXPECT_EQ(ModelNumber(local), "2340");
    EXPECT_EQ(DisplayName(local), "Sentrel 2340");
    ASSERT_EQ(kArrayList_Count(remotes), 1u);
    EXPECT_EQ(RoSensorInfo_MainId(Remote(0)), 10001u);
    EXPECT_EQ(RoSensorInfo_BuddyableStatus(Remote(0)), 2);
    EXPECT_EQ(ModelNumber(Remote(0)), "5");
    EXPECT_EQ(DisplayName(Remote(0)), "D5");
    ASSERT_EQ(kArrayList_Count(buddies), 2u);
    // The second record is the telling one: if the 4 extra bytes of the first were not skipped,
    // its id would be read from the wrong place.
    EXPECT_EQ(kArrayList_AtT(buddies, 1, RoBuddyInfo)->id, 6u);
    EXPECT_EQ(kArrayList_AtT(buddies, 1, RoBuddyInfo)->state, 2);
}

TEST_F(RoControlInfo, EmptiesTheRemoteListForANegativeCount)
{
    ASSERT_EQ(Open(), kOK);
    AddStaleRemote();
    // The count ffffffff is -1 when read as signed. It is taken as no records, not as an error,
    // and the local record ahead of it is still delivered.
    Answer(Command::GetSensorInfo, Join({RecordV1(3, "AB1-2"), Hex("ffffffff")}));

    ASSERT_EQ(RoControl_GetSensorInfo(control, local, remotes), kOK);
    EXPECT_EQ(kArrayList_Count(remotes), 0u);
    EXPECT_EQ(RoSensorInfo_Id(local), 3u);
}

TEST_F(RoControlInfo, KeepsTheRecordsThatArrivedOfAForgedCount)
{
    ASSERT_EQ(Open(), kOK);
    ByteWriter reply;
    // A million records are claimed and two are sent. After those, the 6 bytes of buddy count and
    // size are all that is left where a third record needs 60, so the read fails there.
    reply.U16(52).Raw(RecordV2(3, "AB1-2", false)).U32(1000000).U16(60);
    reply.Raw(RecordV2(4, "AB4-2", true)).Raw(RecordV2(5, "AB5-2", true));
    reply.U32(0).U16(8);
    Answer(Command::GetSensorInfoV2, reply.Take());

    EXPECT_EQ(RoControl_GetSensorInfoV2(control, local, remotes, buddies), kERROR_FORMAT);
    ASSERT_EQ(kArrayList_Count(remotes), 2u);
    EXPECT_EQ(RoSensorInfo_Id(Remote(1)), 5u);

    RoMode mode = 0;
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kOK); // in step
}

TEST_F(RoControlInfo, FreesARemoteRecordThatFailsAndKeepsTheOnesBefore)
{
    // The client gets this allocator, so the records it creates are counted, while the fixture's
    // lists and local record are not.
    kAlloc counting = kNULL;
    ASSERT_EQ(kTestAlloc_Construct(&counting, 0), kOK);
    RoControl client = kNULL;
    ASSERT_EQ(RoControl_Construct(&client, counting), kOK);
    ASSERT_EQ(RoControl_Open(client, Loopback(), server.Port(), upgradeServer.Port()), kOK);
    // The bad record sits in the middle, so the test sees both that the one before is kept and
    // that the one after is not added.
    model->Update([](SensorState& s) { s.remotes = {Known(5, "AB005-1"), Known(6, "AB-6"), Known(7, "AB007-1")}; });

    k64s live = BasisTest_LiveAllocations(counting);
    EXPECT_EQ(RoControl_GetSensorInfo(client, local, remotes), kERROR_FORMAT); // "AB-6" gives no model number
    ASSERT_EQ(kArrayList_Count(remotes), 1u);
    EXPECT_EQ(RoSensorInfo_Id(Remote(0)), 5u);
    // One more block than before the call: the record kept. The failed record must have been
    // freed, as nothing else holds it.
    EXPECT_EQ(BasisTest_LiveAllocations(counting), live + 1);

    // The kept record came from the counting allocator and has to be freed before that allocator
    // goes. A new list takes its place for the teardown.
    kDisposeRef(&remotes);
    ASSERT_EQ(kArrayList_Construct(&remotes, kTypeOf(RoSensorInfo), 0, kNULL), kOK);
    kObject_Destroy(client);
    EXPECT_EQ(BasisTest_LiveAllocations(counting), 0);
    kObject_Destroy(counting);
}

struct UndersizedCase
{
    const char* name;
    Bytes reply;
};

TEST_F(RoControlInfo, RefusesRecordsDeclaredSmallerThanTheirFixedPart)
{
    ASSERT_EQ(Open(), kOK);
    const Bytes localRecord = RecordV2(3, "AB1-2", false);
    // Each declared size is too small: 3300 is 51 against 52, 3b00 is 59 against 60, and 0400 is 4
    // against the 8 of a buddy's id and state. The local and remote records are still sent whole,
    // so the size alone must cause the refusal.
    const UndersizedCase cases[] = {
        {"local", Join({Hex("3300"), localRecord, Hex("00000000 3c00 00000000 0800")})},
        {"remote", Join({Hex("3400"), localRecord, Hex("01000000 3b00"), RecordV2(4, "AB1-2", true),
                         Hex("00000000 0800")})},
        {"buddy", Join({Hex("3400"), localRecord, Hex("00000000 3c00 01000000 0400 05000000")})},
    };
    // All cases share one connection, so a refused reply must be consumed to its end or the next
    // case would read its remains.
    for (const UndersizedCase& c : cases)
    {
        Answer(Command::GetSensorInfoV2, c.reply);
        EXPECT_EQ(RoControl_GetSensorInfoV2(control, local, remotes, buddies), kERROR_FORMAT) << c.name;
    }
    RoMode mode = 0;
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kOK);
}

// The expected values of the fields that depend on the count; those that every case delivers are
// checked directly in the test.
struct StatesCase
{
    uint32_t count;
    kBool isAccelerator;
    RoVoltageSetting voltage;
    k32u cableLength;
    kBool quickEdit;
    RoSecurityLevel security;
    RoBrandingType branding;
};

TEST_F(RoControlInfo, FillsTheStateFieldsTheCountAnnounces)
{
    model->Update([](SensorState& s) {
        s.alignmentReference = 1;
        s.alignmentState = 2;
        s.recordingEnabled = 1;
        s.playbackSource = 1;
        s.playbackPosition = 4;
        s.playbackCount = 9;
        s.autoStartEnabled = 1;
        s.isAccelerator = 1;
        // 65537 is 65536 + 1, and the cases expect 1, the value of its low 16 bits.
        s.voltage = 65537;
        s.cableLength = 25000;
        s.quickEditEnabled = 1;
        s.brandingType = 2;
    });
    ASSERT_EQ(Open(), kOK);
    // With 11 fields none of these arrive and all must be 0. With 14 the accelerator, voltage and
    // cable length do, and with 20 the quick edit and branding values as well. Security is not set
    // in the model and stays 0 throughout.
    const StatesCase cases[] = {
        {11, 0, 0, 0, 0, 0, 0},
        {14, 1, 1, 25000, 0, 0, 0},
        {20, 1, 1, 25000, 1, 0, 2},
    };
    for (const StatesCase& c : cases)
    {
        model->Update([&](SensorState& s) { s.stateCount = c.count; });
        RoStates states;
        // Filled with a non-zero byte, so a 0 found afterwards was written by the client and is
        // not left from the initial memory.
        kMemSet(&states, 0x55, sizeof(states));

        ASSERT_EQ(RoControl_GetStates(control, &states), kOK) << c.count;
        EXPECT_EQ(states.alignmentReference, 1);
        EXPECT_EQ(states.alignmentState, 2);
        EXPECT_EQ(states.recordingEnabled, 1);
        EXPECT_EQ(states.playbackSource, 1);
        EXPECT_EQ(states.playbackPos, 4u);
        EXPECT_EQ(states.playbackCount, 9u);
        EXPECT_EQ(states.autoStartEnabled, 1);
        EXPECT_EQ(states.isAccelerator, c.isAccelerator) << c.count;
        EXPECT_EQ(states.voltage, c.voltage) << c.count;
        EXPECT_EQ(states.cableLength, c.cableLength) << c.count;
        EXPECT_EQ(states.quickEditEnabled, c.quickEdit) << c.count;
        EXPECT_EQ(states.security, c.security) << c.count;
        EXPECT_EQ(states.brandingType, c.branding) << c.count;
    }
}

TEST_F(RoControlInfo, LeavesEverythingAsItWasOnAnIncompatibleSensor)
{
    model->Update([](SensorState& s) { s.protocolMajor = 102; });
    ASSERT_EQ(Open(), kOK);
    // Drops what opening sent, so the empty request list at the end shows that the three refused
    // commands sent nothing.
    server.ClearRequests();
    AddStaleRemote();
    RoStates states;
    // Here the fill has to survive: a refused call may not even clear the record.
    kMemSet(&states, 0x55, sizeof(states));
    RoStates before = states;

    EXPECT_EQ(RoControl_GetStates(control, &states), kERROR_STATE);
    EXPECT_EQ(memcmp(&states, &before, sizeof(states)), 0);
    EXPECT_EQ(RoControl_GetSensorInfo(control, local, remotes), kERROR_STATE);
    EXPECT_EQ(RoControl_GetSensorInfoV2(control, local, remotes, buddies), kERROR_STATE);
    EXPECT_EQ(kArrayList_Count(remotes), 1u);
    EXPECT_TRUE(server.Requests().empty());
}
} // namespace
