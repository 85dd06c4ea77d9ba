// The upgrade channel with its status stages, backup and restore, against the emulated sensor.
#include "RoControlTestSupport.h"

using namespace RoControlTest;
using namespace SensorEmulator;

namespace
{
using RoControlUpgrade = Fixture;

// One answer of the status query: the call's own return code next to its three outputs, so a test
// can check a failed query and a finished upgrade through the same value.
struct Status
{
    kStatus status;
    kBool complete;
    kBool succeeded;
    k32s progress;
};

Status QueryStatus(RoControl control)
{
    // The outputs start at 9, 9 and -1, which match no expectation below, so an output that the
    // call leaves unwritten shows up in a comparison.
    Status result{kOK, 9, 9, -1};
    result.status = RoControl_GetUpgradeStatus(control, &result.complete, &result.succeeded, &result.progress);
    return result;
}

// Opening the client makes no upgrade connection. The first upgrade command makes it, later ones
// reuse it, and the first one after a close makes a second.
TEST_F(RoControlUpgrade, ConnectTheUpgradeChannelOnFirstUseKeepItAndReinitialiseItAfterAClose)
{
    ASSERT_EQ(Open(), kOK);
    EXPECT_EQ(upgradeServer.Accepted(), 0u);
    Bytes package = Hex("0102030405");

    ASSERT_EQ(RoControl_BeginUpgrade(control, package.data(), package.size()), kOK);
    EXPECT_EQ(upgradeServer.Accepted(), 1u);
    // Stage starts at 7 and progress at 0, so the 0 and 100 expected below must have been written
    // by the call.
    k32s stage = 7, progress = 0;
    ASSERT_EQ(RoControl_GetUpgradeStatusEx(control, &stage, &progress), kOK);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(progress, 100);
    EXPECT_EQ(upgradeServer.Accepted(), 1u);
    std::vector<CapturedRequest> requests = upgradeServer.Requests(UpgradeCommand::BeginUpgrade);
    ASSERT_EQ(requests.size(), 1u);
    // The arguments are the package length as 8 little-endian bytes, here 5, followed by the
    // package itself.
    EXPECT_EQ(requests[0].arguments, Join({Hex("0500000000000000"), package}));

    ASSERT_EQ(RoControl_Close(control), kOK);
    ASSERT_EQ(RoControl_GetUpgradeStatusEx(control, &stage, &progress), kOK);
    EXPECT_EQ(upgradeServer.Accepted(), 2u);
    RoMode mode = 0;
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kERROR_STATE); // the control channel stays closed
}

TEST_F(RoControlUpgrade, ReadCompletionAndSuccessFromTheStage)
{
    struct Case
    {
        int64_t stage;
        kBool complete;
        kBool succeeded;
    } cases[] = {{-1, kTRUE, kFALSE}, {0, kTRUE, kTRUE}, {2, kTRUE, kFALSE}, {1, kFALSE, kFALSE}, {3, kFALSE, kFALSE}};
    ASSERT_EQ(Open(), kOK);
    for (const Case& test : cases)
    {
        // Each round replaces the script with a single step, so the next query can only report
        // this stage and progress 42.
        model->Update([&](SensorState& s) { s.upgradeSteps = {{test.stage, 42, false}}; });
        Status status = QueryStatus(control);
        ASSERT_EQ(status.status, kOK) << test.stage;
        EXPECT_EQ(status.complete, test.complete) << test.stage;
        EXPECT_EQ(status.succeeded, test.succeeded) << test.stage;
        EXPECT_EQ(status.progress, 42) << test.stage;
    }
}

TEST_F(RoControlUpgrade, FollowAnUpgradeThroughARestartOfTheSensor)
{
    UpgradeStep restart;
    restart.restart = true;
    // Each status query takes one step. The four queries below therefore meet progress 10, then
    // 50, then the restart, then stage 0 with 100; a query added between them would shift all the
    // later expectations.
    model->Update([&](SensorState& s) { s.upgradeSteps = {{1, 10, false}, {1, 50, false}, restart, {0, 100, false}}; });
    ASSERT_EQ(Open(), kOK);
    Bytes package(4096, 0x5A);
    ASSERT_EQ(RoControl_BeginUpgrade(control, package.data(), package.size()), kOK);

    EXPECT_EQ(QueryStatus(control).progress, 10);
    EXPECT_FALSE(QueryStatus(control).complete);
    EXPECT_FALSE(kSuccess(QueryStatus(control).status)); // the sensor restarts
    Status done = QueryStatus(control);                   // connects anew
    EXPECT_EQ(done.status, kOK);
    EXPECT_TRUE(done.complete && done.succeeded);
    // One connection carried the begin command and the queries up to the restart, the second one
    // the final query.
    EXPECT_EQ(upgradeServer.Accepted(), 2u);
}

TEST_F(RoControlUpgrade, LeaveAPendingControlReplyForTheControlChannel)
{
    ASSERT_EQ(Open(), kOK);
    // The start command is sent but its reply is left unread. The status query in between must not
    // take that reply, or EndStart would have nothing to match.
    ASSERT_EQ(RoControl_BeginStart(control), kOK);
    EXPECT_EQ(QueryStatus(control).status, kOK);
    EXPECT_EQ(RoControl_EndStart(control), kOK);
}

TEST_F(RoControlUpgrade, ResetAndUpgradeAnIncompatibleSensorButNeitherBackUpNorRestoreIt)
{
    // A protocol major of 102 makes the sensor incompatible, yet opening still succeeds, which
    // keeps status and reset within reach.
    model->Update([](SensorState& s) {
        s.protocolMajor = 102;
        s.resetDropsConnection = true;
    });
    ASSERT_EQ(Open(), kOK);
    kByte* data = kNULL;
    kSize size = 0;
    Bytes package = Hex("01");

    EXPECT_EQ(RoControl_Backup(control, &data, &size, kNULL), kERROR_STATE);
    EXPECT_EQ(RoControl_Restore(control, package.data(), package.size()), kERROR_STATE);
    EXPECT_EQ(QueryStatus(control).status, kOK);
    EXPECT_EQ(RoControl_Reset(control), kOK);
    // Both refusals came from the client itself: the emulator received neither command.
    EXPECT_EQ(Received(Command::Backup) + Received(Command::Restore), 0u);
    EXPECT_EQ(model->Snapshot().resets, 1u);
    // The sensor dropped the connection after its reply.
    EXPECT_TRUE(server.WaitForRequests(Command::Reset, 1, 1s));
    EXPECT_NE(RoControl_RestoreFactory(control, kTRUE), kOK);
}

TEST_F(RoControlUpgrade, BackUpAndRestoreWholePackages)
{
    ASSERT_EQ(Open(), kOK);
    for (Bytes package : {Bytes(5000, 0x3C), Bytes{}})
    {
        model->Update([&](SensorState& s) { s.backupPackage = package; });
        kByte* data = kNULL;
        // 77 is no expected size, so the empty package must still write a 0 here.
        kSize size = 77;
        ASSERT_EQ(RoControl_Backup(control, &data, &size, kNULL), kOK);
        EXPECT_EQ(Bytes(data, data + size), package);
        EXPECT_EQ(size, package.size());
        // The caller owns the returned buffer and releases it through the application allocator.
        kAlloc_Free(kAlloc_App(), data);

        ASSERT_EQ(RoControl_Restore(control, package.data(), package.size()), kOK);
        EXPECT_EQ(model->Snapshot().restores.back(), package);
    }
    // A null package is refused as soon as its size is not 0.
    EXPECT_EQ(RoControl_Restore(control, kNULL, 3), kERROR_PARAMETER);
}

TEST_F(RoControlUpgrade, RefuseABackupSizedBeyondItsReply)
{
    server.SetHandler(Command::Backup, [](Session&, ByteReader&) {
        return Reply{1, Hex("00100000 010203")}; // 4096 bytes announced, 3 sent
    });
    ASSERT_EQ(Open(), kOK);
    // Both outputs hold recognisable values, and the pointer is compared but not dereferenced. A
    // refused backup must leave them untouched, so a caller does not free or read a buffer it was
    // not given.
    kByte* data = reinterpret_cast<kByte*>(0x1);
    kSize size = 77;
    EXPECT_EQ(RoControl_Backup(control, &data, &size, kNULL), kERROR_FORMAT);
    EXPECT_EQ(data, reinterpret_cast<kByte*>(0x1));
    EXPECT_EQ(size, 77u);
    // The refused reply leaves the control channel usable for the next command.
    RoMode mode = 0;
    EXPECT_EQ(RoControl_GetScanMode(control, &mode), kOK);
}
} // namespace
