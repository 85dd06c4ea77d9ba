// The upload service: its queue (byte limit, refusals, purges), the connect-pending mark, and the
// connection states, uploads and faults against the scripted FTP and SFTP servers on loopback.
#include "UploadServiceTestSupport.h"

#include <RoPeers/DnsPeers.h>
#include <RoPeers/SshPeers.h>

#include <BasisTest/kTestAlloc.h>
#include <BasisTest/kTestClock.h>

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace RoPeers;

namespace
{
// The default password is the one the scripted server accepts; the refused login passes another.
void ConnectTo(TestUploadService& service, ScriptedFtpServer& server, const std::string& password = "secret")
{
    service.Connect("127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, "user", password);
}

// Copies the dashboard under the bridge's semaphore, because the service thread updates it while
// the tests read. The checks then work on one consistent copy after the semaphore is released.
RoBridgeDashboard Dashboard(TestUploadService& service)
{
    RoBridgeDashboard dashboard{};
    RoBridge_SemaphoreWait(service.bridge.get());
    dashboard = service.bridge->dashboard;
    RoBridge_SemaphorePost(service.bridge.get());
    return dashboard;
}

// A port of loopback where nothing listens.
k32u ClosedPort()
{
    return FreeTcpPort();
}
} // namespace

TEST(FtpClientServiceQueue, CountsEachCommandByItsRecordAndItsMemory)
{
    TestUploadService service;
    // With the thread parked nothing leaves the queue, so the sizes below are exact sums.
    ParkedThread parked(service);
    kSize command = sizeof(RoFtpClientCommandClass);
    kSize memoryRecord = kType_InnerSize(kTypeOf(kMemory));

    // An upload by path counts its command record alone. The local file does not exist here, which
    // shows that queueing neither opens nor measures it.
    ASSERT_EQ(FtpClient_Archive(service.get(), "file.bin", "C:/local.bin", kTRUE), kOK);
    EXPECT_EQ(kMsgQueue_Size(service->commandQueue), command);
    // Empty contents still travel in a kMemory object, so its record is counted although it holds
    // no bytes.
    ASSERT_EQ(service.Archive("empty.bin", ""), kOK);
    EXPECT_EQ(kMsgQueue_Size(service->commandQueue), 2 * command + memoryRecord);
    // The total is now three commands, two memory records and the 1000 bytes of contents.
    ASSERT_EQ(service.Archive("kilo.bin", std::string(1000, 'k')), kOK);
    EXPECT_EQ(kMsgQueue_Size(service->commandQueue), 3 * command + 2 * memoryRecord + 1000);
}

// 4096 MB is exactly 2^32 bytes, which 32-bit arithmetic would turn into 0, and 5000 MB would
// become 947912704. The small cases show that the ordinary range and a limit of 0 come through
// unchanged.
TEST(FtpClientServiceQueue, ByteLimitFromMegabytesIn64Bits)
{
    struct Case
    {
        k32u megabytes;
        kSize bytes;
    };
    std::vector<Case> cases = {
        {100, 104857600ull}, {4096, 4294967296ull}, {5000, 5242880000ull}, {0, 0}, {1, 1048576},
    };
    TestUploadService service;
    ParkedThread parked(service);
    for (const Case& test : cases)
    {
        // The limit takes effect in the request itself: the parked thread has not handled the
        // connect when the queue is read.
        ASSERT_EQ(FtpClient_Connect(service.get(), "127.0.0.1", "0.0.0.0", 1, "u", "p",
                                    FTP_CLIENT_CONNECTION_TYPE_STANDARD, test.megabytes, kTRUE),
                  kOK);
        EXPECT_EQ(kMsgQueue_MaxSize(service->commandQueue), test.bytes) << test.megabytes;
    }
}

TEST(FtpClientServiceQueue, RefusedUploadIsFreedOnceAndNotCounted)
{
    TestUploadService service;
    ParkedThread parked(service);
    ASSERT_EQ(FtpClient_Connect(service.get(), "127.0.0.1", "0.0.0.0", 1, "u", "p",
                                FTP_CLIENT_CONNECTION_TYPE_STANDARD, 1, kTRUE),
              kOK);
    // The first 600000 bytes fit under the limit of 1048576; two such files make 1200000 and do
    // not.
    ASSERT_EQ(service.Archive("first.bin", std::string(600000, 'a')), kOK);

    // Counted after the first upload is queued, so an equal count later means that the refused
    // upload left nothing behind.
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(service.Archive("second.bin", std::string(600000, 'b')), kERROR_FULL);
    // A full queue refuses at once and does not hold the caller until there is room.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
    EXPECT_LE(kMsgQueue_Size(service->commandQueue), (kSize)1 << 20);
    // A refusal is told by the returned status alone. Counting it as a failure too would report
    // one upload twice.
    EXPECT_EQ(service.Successes(), 0u);
    EXPECT_EQ(service.Failures(), 0u);
}

// The memory is handed over by the call, not by its success: even without a service it is
// released, so a caller must not free it after an error.
TEST(FtpClientServiceQueue, MemoryPassesToTheServiceWhateverTheResult)
{
    k64s live = BasisTest_LiveAllocations(kAlloc_App());
    EXPECT_EQ(FtpClient_ArchiveMemory(kNULL, "x.bin", MemoryOf("abc"), kTRUE), kERROR);
    EXPECT_EQ(BasisTest_LiveAllocations(kAlloc_App()), live);
}

TEST(FtpClientServiceQueue, ConnectRequestPurgesQueuedUploadsAsFailures)
{
    TestDrive drive;
    drive.Write("C:/Archive/kept.bin", "local bytes");
    TestUploadService service;
    ParkedThread parked(service);
    ASSERT_EQ(service.Archive("a.rec", "a"), kOK);
    ASSERT_EQ(service.Archive("b.png", "b"), kOK);
    ASSERT_EQ(FtpClient_Archive(service.get(), "c.bin", "C:/Archive/kept.bin", kTRUE), kOK);
    // Taken with all three uploads queued, so that the release of their contents shows in the
    // count below.
    k64s live = BasisTest_LiveAllocations(kAlloc_App());

    ASSERT_EQ(FtpClient_Connect(service.get(), "127.0.0.1", "0.0.0.0", ClosedPort(), "u", "p",
                                FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100, kTRUE),
              kOK);
    // The thread is parked, so these failures were counted by the connect request itself as it
    // emptied the queue.
    EXPECT_EQ(service.Failures(), 3u);
    EXPECT_EQ(kMsgQueue_Count(service->commandQueue), 2u); // the disconnect and the connect
    // Freeing the purged uploads outweighs what the two new commands allocate.
    EXPECT_LT(BasisTest_LiveAllocations(kAlloc_App()), live);
    // A purged upload never reached the server: its local file is the only copy and stays.
    EXPECT_EQ(ReadFile(drive.Native("C:/Archive/kept.bin")), "local bytes");
}

TEST(FtpClientServiceConnect, PendingFromTheRequestUntilHandledOrPurged)
{
    TestUploadService service;
    {
        ParkedThread parked(service);
        // Read before the request, so the time the service reports cannot be earlier than this.
        k64u before = kTimer_Now();
        ASSERT_EQ(FtpClient_Connect(service.get(), "127.0.0.1", "0.0.0.0", ClosedPort(), "u", "p",
                                    FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100, kTRUE),
                  kOK);
        kBool pending = kFALSE;
        k64u since = 0;
        ASSERT_EQ(FtpClient_ConnectPending(service.get(), &pending, &since), kOK);
        EXPECT_TRUE(pending);
        EXPECT_GE(since, before);
        // The reason changes with the request, before the thread has seen the command.
        EXPECT_EQ(service.Reason(), FTP_SERVER_FAIL_CONNECTING);

        ASSERT_EQ(FtpClient_Disconnect(service.get(), kTRUE), kOK); // purges the connect
        EXPECT_FALSE(service.ConnectPending());

        // The second request purges the first one's connect. The purge clears the mark, so the new
        // request has to set it after purging, or the service would look idle with a connect still
        // queued.
        ASSERT_EQ(FtpClient_Connect(service.get(), "127.0.0.1", "0.0.0.0", ClosedPort(), "u", "p",
                                    FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100, kTRUE),
                  kOK);
        ASSERT_EQ(FtpClient_Connect(service.get(), "127.0.0.1", "0.0.0.0", ClosedPort(), "u", "p",
                                    FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100, kTRUE),
                  kOK);
        EXPECT_TRUE(service.ConnectPending());
    }
    // The inner scope has ended and the thread runs again. It handles the remaining connect, which
    // fails on the closed port.
    EXPECT_TRUE(WaitFor([&] { return !service.ConnectPending(); }));
    EXPECT_EQ(service.Reason(), FTP_SERVER_FAIL_CONNECT);
}

// Each row gives a way to connect and what must follow from it in the service, on the dashboard,
// in the server's log and for the operator. A row without operator lines also checks that the
// operator is told nothing.
TEST(FtpClientServiceConnect, ConnectionStatesAgainstTheScriptedServers)
{
    struct Case
    {
        const char* name;
        std::function<void(TestUploadService&, ScriptedFtpServer&)> connect;
        kBool connected;
        FtpServerConnectFailReason reason;
        const char* serverLog; // seen in the FTP server's log, when not null
        std::vector<std::string> operatorLines;
    };
    std::vector<Case> cases = {
        {"accepted login", [](auto& s, auto& f) { ConnectTo(s, f); }, kTRUE, FTP_SERVER_FAIL_NONE, "TYPE I", {}},
        {"refused password closes the connection and is told to the operator",
         [](auto& s, auto& f) { ConnectTo(s, f, "wrong"); }, kFALSE, FTP_SERVER_FAIL_LOGIN, "connection closed",
         {"FTP Client login failed, user user, Login incorrect"}},
        {"nothing listening",
         [](auto& s, auto&) { s.Connect("127.0.0.1", ClosedPort(), FTP_CLIENT_CONNECTION_TYPE_STANDARD, "u", "p"); },
         kFALSE, FTP_SERVER_FAIL_CONNECT, nullptr, {}},
        {"address that is neither an address nor a name the DNS server knows",
         [](auto& s, auto&) {
             s.Connect("no such host", 21, FTP_CLIENT_CONNECTION_TYPE_STANDARD, "u", "p", 100, "not a server");
         },
         kFALSE, FTP_SERVER_FAIL_SERVER_IP, nullptr, {}},
    };
    for (const Case& test : cases)
    {
        // A new server and service for each row keep a reason or log line of one row from
        // satisfying the next.
        ScriptedFtpServer server;
        ASSERT_TRUE(server.Start());
        TestUploadService service;
        OperatorLogLines log;
        test.connect(service, server);
        // The whole list is compared, so an extra line fails the test as much as a missing one.
        EXPECT_EQ(log.kit, test.operatorLines) << test.name;
        EXPECT_EQ(service.Connected(), test.connected) << test.name;
        EXPECT_EQ(service.Reason(), test.reason) << test.name;
        RoBridgeDashboard dashboard = Dashboard(service);
        EXPECT_EQ(dashboard.ftpState, test.connected ? BRIDGE_DEVICE_STATE_CONNECTED : BRIDGE_DEVICE_STATE_DISCONNECTED)
            << test.name;
        // The bridge keeps its own copy of the state and reason, which has to agree with the
        // service's.
        EXPECT_EQ(dashboard.ftpStateReason, test.reason) << test.name;
        if (test.serverLog)
        {
            EXPECT_TRUE(WaitForLog(server.process, test.serverLog)) << test.name;
        }
    }
}

// User and password are right, but the settings hold no known-hosts entry for this server. The
// connect therefore fails with the connect reason, not the login reason, and the log gives the
// key's SHA256 fingerprint.
TEST(FtpClientServiceConnect, UnknownHostKeyFailsTheConnect)
{
    TestDrive drive;
    ScriptedSftpServer server;
    ASSERT_TRUE(server.Start()) << server.process.Log();
    TestUploadService service;
    service.Connect("127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, server.user, server.password);
    EXPECT_FALSE(service.Connected());
    EXPECT_EQ(service.Reason(), FTP_SERVER_FAIL_CONNECT);
    EXPECT_NE(service.Log().find("is not known: SHA256:"), std::string::npos) << service.Log();
}

TEST(FtpClientServiceConnect, ConnectingUntilTheQueuedConnectEnds)
{
    ScriptedFtpServer server;
    // The greeting comes late enough that a slow (sanitizer) build still reads the dashboard before it.
    ASSERT_TRUE(server.Start("late-greeting", {"--delay", "6"}));
    TestUploadService service;

    ASSERT_EQ(FtpClient_Connect(service.get(), "127.0.0.1", "0.0.0.0", server.port, "user", "secret",
                                FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100, kTRUE),
              kOK);
    EXPECT_EQ(service.Reason(), FTP_SERVER_FAIL_CONNECTING);
    // Once the server has seen the connection, the thread is waiting for the greeting, so the
    // dashboard is read in the middle of the connect.
    ASSERT_TRUE(WaitForLog(server.process, "connection from"));
    RoBridgeDashboard dashboard = Dashboard(service); // the disconnect was handled, the connect waits
    EXPECT_EQ(dashboard.ftpState, BRIDGE_DEVICE_STATE_DISCONNECTED);
    EXPECT_EQ(dashboard.ftpStateReason, FTP_SERVER_FAIL_CONNECTING);

    // The greeting takes 6 s, so this wait is given 15 s.
    ASSERT_TRUE(WaitFor([&] { return service.Connected(); }, 15000));
    // The service can report the connection before the bridge has been told, so the dashboard is
    // waited for separately.
    EXPECT_TRUE(WaitFor([&] { return Dashboard(service).ftpState == BRIDGE_DEVICE_STATE_CONNECTED; }));
    EXPECT_EQ(Dashboard(service).ftpStateReason, FTP_SERVER_FAIL_NONE);
}

// Follows a lost connection from the failed ping to the reconnect, which the service makes without
// a new request from the test.
TEST(FtpClientServiceUpload, ServerKilledWhileConnectedReconnectsAtTheTimerOnceItReturns)
{
    BridgeLogLines log;
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start());
    TestUploadService service;
    ConnectTo(service, server);
    ASSERT_TRUE(service.Connected());
    ASSERT_EQ(service.Archive("before.bin", "before"), kOK);
    ASSERT_TRUE(service.WaitForOutcomes(1));

    // Both uploads are queued after the server is gone and before the timer command, so they fail
    // whether the thread reaches them or a purge removes them.
    server.process.Kill();
    RoBridge_SemaphoreWait(service.bridge.get()); // the thread stops where it tells the bridge
    ASSERT_EQ(service.Archive("lost1.bin", "1"), kOK);
    ASSERT_EQ(service.Archive("lost2.bin", "2"), kOK);
    ASSERT_EQ(FtpClient_Timer(service.get()), kOK);
    // Holding the bridge's semaphore keeps the thread from going on to the reconnect, which would
    // replace the ping reason before the test could see it.
    ASSERT_TRUE(WaitFor([&] { return service.Reason() == FTP_SERVER_FAIL_PING; }));
    EXPECT_FALSE(service.Connected());
    EXPECT_EQ(service.Successes(), 1u);
    EXPECT_EQ(service.Failures(), 2u);
    EXPECT_EQ(FailedUploads(log), (std::set<std::string>{"lost1.bin", "lost2.bin"}));
    // The failed ping has asked for a reconnect on its own.
    EXPECT_TRUE(service.ConnectPending());

    // The server has to be back before the semaphore is released, as the pending connect is tried
    // once the thread goes on.
    ASSERT_TRUE(server.Restart());
    RoBridge_SemaphorePost(service.bridge.get());
    ASSERT_TRUE(WaitFor([&] { return service.Connected(); }));
    ASSERT_EQ(service.Archive("after.bin", "after"), kOK);
    // Four outcomes in all: one upload before the kill, the two lost ones and this one.
    ASSERT_TRUE(service.WaitForOutcomes(4));
    EXPECT_EQ(ReadFile(server.dir / "after.bin"), "after");
}

TEST(FtpClientServiceUpload, TimerWithAnsweringServerChangesNothing)
{
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start());
    TestUploadService service;
    ConnectTo(service, server);
    ASSERT_EQ(FtpClient_Timer(service.get()), kOK);
    // The timer's ping is an FTP PWD. The scripted server logs the received bytes in Python
    // notation, hence the b and the doubled backslashes.
    ASSERT_TRUE(WaitForLog(server.process, "received b'PWD \\r\\n'"));
    // The command must be off the queue before the checks below say anything about its effect.
    ASSERT_TRUE(WaitFor([&] { return kMsgQueue_Count(service->commandQueue) == 0; }));
    EXPECT_TRUE(service.Connected());
    EXPECT_FALSE(service.ConnectPending());
}

TEST(FtpClientServiceUpload, UploadsWhileNotConnectedFailWithTheirName)
{
    BridgeLogLines log;
    TestUploadService service;
    service.Connect("127.0.0.1", ClosedPort(), FTP_CLIENT_CONNECTION_TYPE_STANDARD, "u", "p");
    // The queue accepts an upload without a connection; the failure comes later, as a counted
    // outcome with the file's name in the log.
    ASSERT_EQ(service.Archive("frame_1.rec", "rec"), kOK);
    ASSERT_TRUE(service.WaitForOutcomes(1));
    EXPECT_EQ(service.Failures(), 1u);
    EXPECT_TRUE(log.Contains("FTP Client write failed, frame_1.rec, server not connected\r\n"));
}

TEST(FtpClientServiceUpload, RemoteNameHoldingCrOrLfIsCountedFailedAndNeverSent)
{
    BridgeLogLines log;
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start());
    TestUploadService service;
    ConnectTo(service, server);
    // CR LF ends an FTP command, so sent as it stands this name would give the server a second
    // command that deletes b.bin. A lone LF is refused as well.
    ASSERT_EQ(service.Archive("a.bin\r\nDELE b.bin", "a"), kOK);
    ASSERT_EQ(service.Archive("c\n.bin", "c"), kOK);
    // The good upload comes last: its arrival shows that the connection survived the refusals and
    // that the server's log already covers the earlier names.
    ASSERT_EQ(service.Archive("good.bin", "good"), kOK);
    ASSERT_TRUE(service.WaitForOutcomes(3));
    EXPECT_EQ(service.Successes(), 1u);
    EXPECT_EQ(service.Failures(), 2u);
    EXPECT_EQ(server.process.Log().find("DELE"), std::string::npos);
    EXPECT_EQ(server.process.Log().find("STOR a.bin"), std::string::npos);
    EXPECT_EQ(ReadFile(server.dir / "good.bin"), "good");
}

// Checks one rule under several faults: an accepted upload either counts as a success and is whole
// on the server, or counts as a failure and is named in the log. How many succeed depends on
// timing and is not fixed.
TEST(FtpClientServiceUpload, NoAcceptedFileIsLost)
{
    struct Case
    {
        const char* name;
        std::string mode;
        std::vector<std::string> extra;
        std::vector<size_t> sizes;                       // of the files queued, in order
        std::function<void(ScriptedFtpServer&)> during; // runs while they are uploaded
    };
    // The first row kills the server during the second file, with two more queued. The late
    // greeting has uploads waiting behind an unfinished connect, and the full disk reports its
    // failure only after the data has been sent.
    std::vector<Case> cases = {
        {"server killed mid-upload", "slow-data", {}, {300000, 2 << 20, 300000, 300000},
         [](ScriptedFtpServer& server) {
             // The STOR in the log and the short sleep put the kill inside the transfer of file1,
             // not before it.
             WaitForLog(server.process, "received b'STOR file1.bin");
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             server.process.Kill();
         }},
        {"data connection cut", "cut-data", {}, {500000, 32 << 20, 500000, 3 << 20, 1}, {}},
        {"greeting after 1.5 s", "late-greeting", {"--delay", "1.5"}, {1000, 200000, 0}, {}},
        {"disk full after the data", "disk-full-452", {}, {1000, 200000}, {}},
    };
    for (const Case& test : cases)
    {
        BridgeLogLines log;
        ScriptedFtpServer server;
        ASSERT_TRUE(server.Start(test.mode, test.extra));
        TestUploadService service;
        // The limit of 100 MB is above the sum of each row's sizes, about 38 MB at most, so no
        // upload is refused for lack of room.
        ASSERT_EQ(FtpClient_Connect(service.get(), "127.0.0.1", "0.0.0.0", server.port, "user", "secret",
                                    FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100, kTRUE),
                  kOK);
        // In the late-greeting row the uploads have to be queued while the connect is still under
        // way.
        if (test.mode != "late-greeting")
        {
            ASSERT_TRUE(WaitFor([&] { return service.Connected(); })) << test.name;
        }

        std::vector<std::string> names, contents;
        for (size_t i = 0; i < test.sizes.size(); ++i)
        {
            names.push_back("file" + std::to_string(i) + ".bin");
            // Files of equal size would have equal patterns, so the first byte becomes a letter of
            // their own. In the first row the three files of 300000 bytes start with A, C and D,
            // and swapped contents would be noticed.
            contents.push_back(PatternBytes(test.sizes[i]).replace(0, test.sizes[i] ? 1 : 0, 1, char('A' + i)));
            ASSERT_EQ(service.Archive(names[i], contents[i]), kOK) << test.name;
        }
        std::thread during;
        if (test.during)
            during = std::thread(test.during, std::ref(server));
        // This must not be an ASSERT: returning here would destroy a thread that is still
        // joinable, which ends the whole process.
        EXPECT_TRUE(service.WaitForOutcomes((k32u)names.size())) << test.name;
        if (during.joinable())
            during.join();

        std::set<std::string> failed = FailedUploads(log);
        // The names form a set, so equal numbers mean that each counted failure has been logged
        // under its own name.
        EXPECT_EQ(failed.size(), service.Failures()) << test.name;
        k32u onServer = 0;
        for (size_t i = 0; i < names.size(); ++i)
        {
            // A failed file may be missing or cut short on the server, so its contents are not
            // compared.
            if (failed.count(names[i]))
                continue;
            EXPECT_TRUE(ReadFile(server.dir / names[i]) == contents[i]) << test.name << ": " << names[i];
            onServer++;
        }
        // Together with the failures this accounts for each file exactly once.
        EXPECT_EQ(service.Successes(), onServer) << test.name;
    }
}

// A failed upload whose data connection failed before the STOR (passive mode refused, or a data port where
// nothing listens) has not touched the server's file: an older file of that name stays, on that connection
// and after the next one's login. The server behaves normally after the fault.
TEST(FtpClientServiceUpload, FailureBeforeTheStorLeavesTheOlderFile)
{
    for (const char* mode : {"pasv-refused", "pasv-closed-port"})
    {
        SCOPED_TRACE(mode);
        BridgeLogLines log;
        ScriptedFtpServer server;
        ASSERT_TRUE(server.Start(mode, {"--fault-count", "1"}));
        WriteFile(server.dir / "frame_7.rec", "older");
        TestUploadService service;
        ConnectTo(service, server);
        ASSERT_TRUE(service.Connected());

        ASSERT_EQ(service.Archive("frame_7.rec", "newer"), kOK);
        // The second upload goes through on the same connection, so the fault was passing and the
        // service has moved on from the failed file.
        ASSERT_EQ(service.Archive("frame_8.rec", "next"), kOK);
        ASSERT_TRUE(service.WaitForOutcomes(2));
        EXPECT_EQ(FailedUploads(log), std::set<std::string>{"frame_7.rec"});
        EXPECT_EQ(ReadFile(server.dir / "frame_8.rec"), "next");
        // A name still waiting for deletion would be deleted after this login, so the older file
        // is checked only afterwards.
        ConnectTo(service, server);
        ASSERT_TRUE(service.Connected());
        EXPECT_EQ(ReadFile(server.dir / "frame_7.rec"), "older");
        // The file's survival could also come from a delete that the server refused; the log shows
        // that none was sent.
        EXPECT_EQ(server.process.Log().find("DELE"), std::string::npos) << server.process.Log();
    }
}

// A cut upload's delete meets a transient refusal (450), so the name waits for the next connection; then an
// upload of the same name succeeds (a restarted sensor or a replayed recording repeats names). The good file
// is no longer deleted: it stays after the next connection's login.
TEST(FtpClientServiceUpload, GoodUploadOfANameWaitingForDeletionKeepsIt)
{
    ScriptedFtpServer server;
    // The first data connection is cut after 1000 of its 4000 bytes, and the first delete is
    // answered as busy.
    ASSERT_TRUE(server.Start("cut-data", {"--fault-count", "1", "--cut-after", "1000", "--busy-deletes", "1"}));
    TestUploadService service;
    ConnectTo(service, server);
    ASSERT_TRUE(service.Connected());

    // Its length differs from the first upload's 4000 bytes, so a leftover of the cut file cannot
    // pass for it.
    const std::string good = PatternBytes(5000);
    ASSERT_EQ(service.Archive("frame_7.rec", PatternBytes(4000)), kOK);
    ASSERT_TRUE(service.WaitForOutcomes(1));
    ASSERT_EQ(service.Failures(), 1u);
    // The second upload must not start before the refused delete, or the name would not yet be
    // waiting for deletion.
    ASSERT_TRUE(WaitForLog(server.process, "busy ")) << server.process.Log();
    ASSERT_EQ(service.Archive("frame_7.rec", good), kOK);
    ASSERT_TRUE(service.WaitForOutcomes(2));
    EXPECT_EQ(service.Successes(), 1u);

    // A new login is when waiting names are deleted, so this is where the good file would be lost.
    ConnectTo(service, server);
    ASSERT_TRUE(service.Connected());
    EXPECT_TRUE(ReadFile(server.dir / "frame_7.rec") == good) << server.process.Log();
    // The one delete is the refused one; the good upload took the name off the list.
    EXPECT_EQ(CountInLog(server.process, "received b'DELE"), 1u) << server.process.Log();
}

TEST(FtpClientServiceUpload, NoSpaceOnTheSftpServerCountsEveryUploadFailed)
{
    TestDrive drive;
    BridgeLogLines log;
    ScriptedSftpServer server;
    ASSERT_TRUE(server.Start("no-space"));
    // The server's key has to be in the known-hosts file before the connect, or the test would end
    // at the host key and never reach the full disk.
    drive.Write("C:/ViZovar/Settings/known_hosts", server.KnownHosts());
    TestUploadService service;
    service.Connect("127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, server.user, server.password);
    ASSERT_TRUE(service.Connected()) << service.Log();

    // A refused write among many in flight must not hold the thread until the session time-out.
    ASSERT_EQ(service.Archive("/a.bin", "abc"), kOK);
    // The small file fails on its few bytes; the 8 MiB file has many writes under way when the
    // first refusal comes back.
    ASSERT_EQ(service.Archive("/b.bin", PatternBytes(8 << 20)), kOK);
    // The limit of 20 s is part of the check: a thread held until the session times out would miss
    // it.
    ASSERT_TRUE(service.WaitForOutcomes(2, 20000));
    EXPECT_EQ(service.Failures(), 2u);
    EXPECT_TRUE(log.Contains("FTP Client write failed, /a.bin, SFTP No Space on filesystem\n"));
}

TEST(FtpClientServiceUpload, RateLimitedServerKeepsTheQueueUnderItsLimit)
{
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start("slow-data"));
    TestUploadService service;
    service.Connect("127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, "user", "secret", 1);
    ASSERT_TRUE(service.Connected());

    k64s liveAtStart = BasisTest_LiveAllocations(kAlloc_App());
    k64s liveMost = liveAtStart;
    k32u accepted = 0, refused = 0;
    // Eight files of 128 KiB are exactly 1 MiB, and their records put them over the limit, so
    // seven fit in the queue at once.
    std::string bytes = PatternBytes(128 << 10);
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    // About 300 tries in 1.5 s offer up to 37 MiB, far more than a slow server and a queue of 1 MB
    // can take.
    while (std::chrono::steady_clock::now() < end)
    {
        // Names are numbered by accepted uploads, so the next try reuses the name of a refused one
        // and no two accepted files share a name.
        if (service.Archive("frame" + std::to_string(accepted) + ".bin", bytes) == kOK)
            accepted++;
        else
            refused++;
        EXPECT_LE(kMsgQueue_Size(service->commandQueue), (kSize)1 << 20);
        liveMost = std::max(liveMost, BasisTest_LiveAllocations(kAlloc_App()));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(refused, 0u);
    // At most the limit's worth of files is held, plus the one on the wire.
    EXPECT_LE(liveMost - liveAtStart, 4 * 9);
    // Refused uploads have no outcome, so waiting for more than the accepted ones would not end in
    // success.
    ASSERT_TRUE(service.WaitForOutcomes(accepted));
    EXPECT_EQ(service.Successes(), accepted);
    // The last file's memory may be released a moment after its outcome is counted, hence a wait
    // and not a single look.
    EXPECT_TRUE(WaitFor([&] { return BasisTest_LiveAllocations(kAlloc_App()) <= liveAtStart; }));
}

TEST(FtpClientServiceLifecycle, DestroyWhileConnectedClosesTheConnection)
{
    // Declared before the service, so the capture is still in place for the lines written during
    // its destruction.
    BridgeLogLines log;
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start());
    {
        // The end of this scope destroys the service while it is connected.
        TestUploadService service;
        ConnectTo(service, server);
        ASSERT_TRUE(service.Connected());
    }
    EXPECT_TRUE(WaitForLog(server.process, "connection closed"));
    std::vector<std::string> expected = {
        "FTP Client disconect server success\r\n", "FTP Client received destroy command\r\n",
        "FTP Client command thread destroyed\r\n", "FTP Client free\r\n"};
    std::vector<std::string> lines = log.Lines();
    auto at = lines.begin();
    for (const std::string& line : expected)
    {
        // Each search starts at the previous hit, so the lines must come in this order, with
        // others allowed in between. A missing line leaves the search at the end, and those after
        // it fail too.
        at = std::find(at, lines.end(), line);
        EXPECT_NE(at, lines.end()) << line;
    }
}

TEST(FtpClientServiceLifecycle, NullServiceAndSaveLog)
{
    BridgeLogLines log;
    kBool connected;
    FtpServerConnectFailReason reason;
    k32u count;
    // Destroying no service counts as done, while the other calls on a null service report an
    // error.
    EXPECT_EQ(FtpClient_Destroy(kNULL), kOK);
    EXPECT_EQ(FtpClient_ConnectInfo(kNULL, &connected, &reason), kERROR);
    EXPECT_EQ(FtpClient_QueueCount(kNULL, &count), kERROR);
    EXPECT_EQ(FtpClient_Timer(kNULL), kERROR);
    EXPECT_EQ(FtpClient_PurgeCommands(kNULL), kERROR);
    EXPECT_EQ(FtpClient_Connect(kNULL, "1.2.3.4", "0.0.0.0", 21, "u", "p", 0, 100, kFALSE), kERROR);
    EXPECT_EQ(FtpClient_SemaphoreWait(kNULL), kERROR);
    EXPECT_EQ(FtpClient_SemaphorePost(kNULL), kERROR);
    // The whole log is compared: the two semaphore calls write a line, and the other null calls
    // above stay silent.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"FtpClient_SemaphoreWait Invalid handle\n",
                                                      "FtpClient_SemaphorePost Invalid handle\n"}));
    EXPECT_FALSE(FtpClient_SaveLog(kNULL, "c:/ViZovar/Archive/log.txt"));

    TestUploadService service;
    // The log can be saved from a service that has not been asked to connect.
    EXPECT_TRUE(FtpClient_SaveLog(service.get(), "c:/ViZovar/Archive/log.txt"));
}

TEST(FtpClientServiceTest, SilentServerEndsWithinTheTimeOutAndLeavesTheServiceAlone)
{
    BridgeLogLines log;
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start("silent-after-greeting"));
    // Time now moves only when the test advances it, so the time-out is reached without waiting
    // for it.
    ASSERT_EQ(BasisTest_UseManualClock(1000000), kOK);
    TestUploadService service;

    // The call blocks until the server answers or time runs out, so it runs on a thread of its own
    // while this one moves the clock.
    auto test = std::async(std::launch::async, [&] {
        return FtpClient_Test("127.0.0.1", "0.0.0.0", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100, "user",
                              "secret");
    });
    ASSERT_TRUE(WaitForLog(server.process, "received b'USER user\\r\\n'"));
    // The clock may be advanced only once the call is in its timed wait. Advanced earlier, the
    // deadline would be set from the later time and would not be reached.
    ASSERT_TRUE(WaitFor([] { return BasisTest_TimedWaiters() > 0; }));
    BasisTest_AdvanceClock(FTP_CLIENT_IO_TIMEOUT);
    // These 5 s are real time: they bound a call that would miss the advanced clock.
    ASSERT_EQ(test.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(test.get(), kOK);

    EXPECT_TRUE(log.Contains("FTP Client Test start, 127.0.0.1, DNS 0.0.0.0, port " + std::to_string(server.port) +
                             ", user user\n"));
    EXPECT_TRUE(log.Contains("FTP Client login failed, user user, "));
    // The trial connection belongs to no service, so this one keeps its initial state, an empty
    // queue and an empty log.
    EXPECT_FALSE(service.Connected());
    EXPECT_EQ(service.Reason(), FTP_SERVER_FAIL_NONE);
    EXPECT_EQ(kMsgQueue_Count(service->commandQueue), 0u);
    EXPECT_EQ(service.Log(), "");
}

// The status is kOK for a refused login, a closed port and an unknown name alike; the log line is
// what tells the outcomes apart.
TEST(FtpClientServiceTest, EveryOutcomeIsOk)
{
    BridgeLogLines log;
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start());
    struct Case
    {
        std::string address;
        k32u port;
        const char* password;
        std::string line;
    };
    // Kept in a variable because the same port has to appear in the call and in the expected line.
    k32u closed = ClosedPort();
    std::vector<Case> cases = {
        {"127.0.0.1", server.port, "secret", "FTP Client login success, user user\n"},
        {"127.0.0.1", server.port, "wrong", "FTP Client login failed, user user, Login incorrect\n"},
        {"127.0.0.1", closed, "secret", "FTP Client connected to server 127.0.0.1, " + std::to_string(closed) + " failed\n"},
        {"no such host", 21, "secret", "FTP Client reserver Server IP failed no such host, DNS not a server\n"},
    };
    for (const Case& test : cases)
    {
        // The DNS server given is unusable for each row, yet the numeric addresses still connect:
        // it matters only when a name has to be resolved.
        EXPECT_EQ(FtpClient_Test(test.address.c_str(), "not a server", test.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD,
                                 100, "user", test.password),
                  kOK);
        // The log gathers the lines of all rows, but the expected lines differ, so an earlier row
        // cannot satisfy a later one.
        EXPECT_TRUE(log.Contains(test.line)) << test.line;
    }
}
