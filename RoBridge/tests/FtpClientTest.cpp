// The FTP half of the transfer client: replies read from memory, the passive-mode end point, the log
// text, and the wire against the scripted FTP server (loopback, a port per test).
#include "RoBridgeTestSupport.h"

#include <RoPeers/DnsPeers.h>
#include <RoPeers/FtpPeers.h>

#include <BasisTest/kFaultInjection.h>
#include <BasisTest/kTestClock.h>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>

using namespace RoPeers;

namespace
{
// One reply as the parser delivered it, copied out by value so that the stream it came from can be
// destroyed before the checks run.
struct ReplyRead
{
    kStatus status;
    k32u code;
    std::string text;
};

// Runs the reply parser on a memory stream, so that malformed and cut-off replies can be tested
// without a server. The text buffer holds 255 characters and a terminator, which is why a longer
// reply text is expected back as 255 characters.
ReplyRead ReadReplyOf(const std::string& bytes)
{
    kMemory memory = kNULL;
    kMemory_Construct(&memory, kNULL);
    kStream_Write(memory, bytes.data(), bytes.size());
    kStream_Flush(memory);
    // Writing leaves the position at the end of the data. Without the rewind the parser would
    // start there and find nothing to read.
    kStream_Seek(memory, 0, kSEEK_ORIGIN_BEGIN);

    ReplyRead read{0, 0, ""};
    kText256 text = "";
    read.status = Ftp_ReadReplyFrom(memory, &read.code, text, sizeof(text));
    read.text = text;
    kObject_Destroy(memory);
    return read;
}

// The && keeps the login from being tried on a client that did not connect. The result is a plain
// bool, so a test that needs the exact status calls the two steps itself.
bool ConnectAndLogin(TestFtpClient& client, ScriptedFtpServer& server)
{
    return Ftp_Connect(client.get(), "127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100) == kOK &&
           Ftp_Login(client.get(), "user", server.password.c_str()) == kOK;
}

// Reads an upload back from the server's own directory, so name is the same relative path that was
// given to Ftp_WriteData.
std::string Stored(ScriptedFtpServer& server, const std::string& name)
{
    return ReadFile(server.dir / name);
}
} // namespace

TEST(FtpClientReply, ReadsRepliesFromAStream)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        kStatus status;
        k32u code;
        std::string text;
    };
    // The two long rows with CR LF sit on either side of the line limit: 4 + 1,017 + 2 = 1,023
    // bytes are accepted, and 4 + 1,018 + 2 = 1,024 are refused. In the failing rows the code and
    // text are fillers that are not compared.
    std::vector<Case> cases = {
        {"two-line greeting", "220-Welcome\r\n220 Ready\r\n", kOK, 220, "Ready"},
        {"continuation lines skipped", "230-a\r\n b\r\n230-c\r\n230 Done\r\n", kOK, 230, "Done"},
        {"text only past 6 characters", "200 \r\n", kOK, 200, ""},
        {"one character of text", "200 x\r\n", kOK, 200, "x"},
        {"1,021 bytes and CR LF", "200 " + std::string(1017, 't') + "\r\n", kOK, 200, std::string(255, 't')},
        {"1,023 bytes without CR LF", std::string(1023, '2'), kERROR_INCOMPLETE, 0, ""},
        {"1,022 bytes and CR LF", "200 " + std::string(1018, 't') + "\r\n", kERROR_INCOMPLETE, 0, ""},
        {"CR without LF", "200 ok\r200 ok\n", kERROR_INCOMPLETE, 0, ""},
        {"stream ends", "220-Wel", kERROR_INCOMPLETE, 0, ""},
    };
    for (const Case& test : cases)
    {
        ReplyRead read = ReadReplyOf(test.bytes);
        EXPECT_EQ(read.status, test.status) << test.name;
        if (test.status == kOK)
        {
            EXPECT_EQ(read.code, test.code) << test.name;
            EXPECT_EQ(read.text, test.text) << test.name;
        }
    }
}

TEST(FtpClientReply, PassiveModeEndPoint)
{
    struct Case
    {
        const char* reply;
        kStatus status;
        const char* address;
        k32u port;
    };
    // The last two numbers give the port as high * 256 + low: 19 * 256 + 137 = 5001, and 0 * 256 +
    // 21 = 21. The second row shows that parentheses are not required. The failing rows cover five
    // numbers instead of six, no numbers, a letter, a value too large for a byte, and an empty
    // reply.
    std::vector<Case> cases = {
        {"Entering Passive Mode (192,168,1,20,19,137).", kOK, "192.168.1.20", 5001},
        {"=127,0,0,1,0,21", kOK, "127.0.0.1", 21},
        {"Entering Passive Mode (192,168,1,20,19).", kERROR_FORMAT, "", 0},
        {"Entering Passive Mode", kERROR_FORMAT, "", 0},
        {"(1,2,3,4,5,x)", kERROR_FORMAT, "", 0},
        {"(1,2,3,256,5,6)", kERROR_FORMAT, "", 0},
        {"", kERROR_FORMAT, "", 0},
    };
    for (const Case& test : cases)
    {
        kIpEndPoint endPoint{};
        ASSERT_EQ(Ftp_ParsePasvEndPoint(test.reply, &endPoint), test.status) << test.reply;
        // After a refusal the end point is not looked at, so the empty address and port 0 in those
        // rows are fillers.
        if (test.status == kOK)
        {
            kText64 address;
            kIpAddress_Format(endPoint.address, address, sizeof(address));
            EXPECT_STREQ(address, test.address);
            EXPECT_EQ(endPoint.port, test.port);
        }
    }
}

TEST(FtpClientLog, LinesEndWithOneLineFeedAndAreTimeStamped)
{
    TestFtpClient client;
    RoBridgeLogFtp(client.get(), "first\r\n");
    RoBridgeLogFtp(client.get(), "second %s%d\n", "a", 2);
    // An empty message must add neither a stamp nor a line feed, or the size check below would
    // come out too large.
    RoBridgeLogFtp(client.get(), "%s", "");

    std::string log = client.Log();
    // "[YYYY-MM-DD hh:mm:ss] first\n[...] second a2\n"
    ASSERT_EQ(log.size(), 2 * 22 + 6 + 10) << log;
    EXPECT_EQ(log[0], '[');
    // The stamp with its trailing blank is 22 characters, so the first entry covers 0 to 27 with
    // its closing bracket at 20. The second entry starts at 28, and its text at 28 + 22 = 50.
    EXPECT_EQ(log.substr(20, 8), "] first\n");
    EXPECT_EQ(log.substr(50), "second a2\n");
}

TEST(FtpClientLog, FormatTextInArgumentsIsWrittenLiterally)
{
    TestFtpClient client;
    // The file name carries format specifiers of its own. If the finished line were passed through
    // a formatter a second time, %s and %n would be interpreted with no arguments behind them.
    RoBridgeLogFtp(client.get(), "File write complete, %s, %d\n", "dir/%s%n.rec", 3);
    EXPECT_NE(client.Log().find("File write complete, dir/%s%n.rec, 3\n"), std::string::npos);
}

TEST(FtpClientLog, KeepsItsLast204800CharactersUnderAHeadLine)
{
    TestFtpClient client;
    std::string line(200, 'x');
    // An entry takes 22 + 200 + 1 + 4 + 1 = 228 characters, so 1,100 of them make 250,800 and
    // overrun the limit, which forces the log to drop text.
    for (int i = 0; i < 1100; ++i)
        RoBridgeLogFtp(client.get(), "%s %04d\n", line.c_str(), i);

    std::string log = client.Log();
    // The head line "\n[...]\n" is 7 characters and comes on top of the limit instead of being
    // counted in it.
    ASSERT_EQ(log.size(), 7u + FTP_CLIENT_LOG_LIMIT);
    EXPECT_EQ(log.substr(0, 7), "\n[...]\n");
    // The newest entry is still complete at the end, so the text that was dropped came from the
    // front.
    EXPECT_EQ(log.substr(log.size() - 5), "1099\n");
}

TEST(FtpClientWire, AgainstTheScriptedServer)
{
    // One conversation with a server started in the given mode. act drives the client and returns
    // the status to compare; seen and unseen are then looked up in the server's log, which shows
    // what really went over the wire.
    struct Case
    {
        const char* name;
        std::string mode;
        std::function<kStatus(TestFtpClient&, ScriptedFtpServer&)> act;
        kStatus status;
        std::vector<std::string> seen;   // in the server's log
        std::vector<std::string> unseen; // never in it
    };
    // Serves as the whole act of the long-line row and as the first step of others. The rows hold
    // it by reference, so it has to outlive the table.
    auto connect = [](TestFtpClient& client, ScriptedFtpServer& server) {
        return Ftp_Connect(client.get(), "127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100);
    };
    // Where a row logs in first, the value returned for a failed login differs from the status the
    // row expects: kERROR where kOK is wanted, kOK where an error is wanted. A broken login
    // therefore cannot pass as the expected result. The log shows control characters as escapes,
    // hence the doubled backslashes.
    std::vector<Case> cases = {
        {"ping sends PWD, a blank and CR LF", "",
         [&](auto& c, auto& s) { return ConnectAndLogin(c, s) ? Ftp_Ping(c.get()) : kERROR; }, kOK,
         {"received b'PWD \\r\\n'"}, {}},
        {"greeting gives 220 and its text", "",
         [&](auto& c, auto& s) {
             kStatus status = connect(c, s);
             return status == kOK && std::string(c->lastReply) == "Ready" ? kOK : kERROR;
         },
         kOK, {}, {}},
        {"331 after USER then 230 after PASS log in", "",
         [&](auto& c, auto& s) {
             connect(c, s);
             return Ftp_Login(c.get(), "user", s.password.c_str());
         },
         kOK, {"received b'USER user\\r\\n'", "received b'TYPE I\\r\\n'"}, {}},
        {"530 fails the login", "",
         [&](auto& c, auto& s) {
             connect(c, s);
             return Ftp_Login(c.get(), "user", "wrong");
         },
         kERROR, {"received b'PASS wrong\\r\\n'"}, {"TYPE"}},
        {"550 right after STOR fails the upload", "stor-550",
         [&](auto& c, auto& s) { return ConnectAndLogin(c, s) ? Ftp_WriteData(c.get(), "abc", 3, "x.bin", 0) : kOK; },
         kERROR, {"received b'STOR x.bin\\r\\n'"}, {}},
        {"a 1,023-byte line without CR LF", "long-line", connect, kERROR_INCOMPLETE, {}, {}},
        {"a user name holding CR LF sends nothing", "",
         [&](auto& c, auto& s) {
             connect(c, s);
             // Sent as it stands, this name would reach the server as two commands, USER and DELE.
             // The check has to come before the first byte goes out, so not even USER may appear
             // in the log.
             return Ftp_Login(c.get(), "user\r\nDELE x", s.password.c_str());
         },
         kERROR_PARAMETER, {}, {"USER", "DELE"}},
        {"a password holding LF sends nothing", "",
         [&](auto& c, auto& s) {
             connect(c, s);
             // The user name is valid here, yet USER must not be sent either: both arguments are
             // checked before the login starts.
             return Ftp_Login(c.get(), "user", "pw\nDELE x");
         },
         kERROR_PARAMETER, {}, {"USER", "PASS", "DELE"}},
        {"a remote path holding CR sends nothing", "",
         [&](auto& c, auto& s) { return ConnectAndLogin(c, s) ? Ftp_WriteData(c.get(), "a", 1, "x\rDELE y", 0) : kOK; },
         kERROR_PARAMETER, {}, {"PASV", "STOR", "DELE"}},
        {"disconnect sends no QUIT", "",
         [&](auto& c, auto& s) {
             ConnectAndLogin(c, s);
             Ftp_Ping(c.get());
             return Ftp_Disconnect(c.get());
         },
         kOK, {"connection closed"}, {"QUIT"}},
        {"disconnecting a client that is not connected sends nothing", "",
         [&](auto& c, auto&) { return Ftp_Disconnect(c.get()); }, kOK, {}, {"connection from"}},
    };
    for (const Case& test : cases)
    {
        // A new server per case starts with a fresh log, so an unseen text cannot be left over
        // from an earlier row.
        ScriptedFtpServer server;
        ASSERT_TRUE(server.Start(test.mode)) << server.process.Log();
        {
            // The inner scope destroys the client before the log is searched, so whatever it sends
            // while going away is covered by the unseen texts too.
            TestFtpClient client;
            EXPECT_EQ(test.act(client, server), test.status) << test.name;
        }
        for (const std::string& text : test.seen)
            EXPECT_TRUE(WaitForLog(server.process, text)) << test.name << ": " << text << "\n" << server.process.Log();
        // The absence of a text cannot be waited for. The pause gives a stray command time to
        // reach the log before the search.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const std::string& text : test.unseen)
            EXPECT_EQ(server.process.Log().find(text), std::string::npos) << test.name << ": " << text;
    }
}

TEST(FtpClientWire, DataConnectionGoesToTheServerWhateverPasvNames)
{
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start("pasv-foreign"));
    TestFtpClient client;
    ASSERT_TRUE(ConnectAndLogin(client, server));

    // The server's PASV reply names a foreign address. The bytes can arrive intact only if the
    // client takes the port from that reply and keeps the address of its control connection.
    std::string bytes = PatternBytes(100000);
    ASSERT_EQ(Ftp_WriteData(client.get(), bytes.data(), bytes.size(), "moved.bin", 0), kOK) << client->lastReply;
    EXPECT_EQ(Stored(server, "moved.bin"), bytes);
    EXPECT_NE(client.Log().find("PASV reply names 192.168.1.20, data connection to the server's address"),
              std::string::npos)
        << client.Log();
    EXPECT_NE(client.Log().find("File write complete, moved.bin, 100000\n"), std::string::npos);
}

TEST(FtpClientWire, SilentServerFailsThePingAfter30Seconds)
{
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start("silent-after-greeting"));
    TestFtpClient client;
    ASSERT_EQ(Ftp_Connect(client.get(), "127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100), kOK);

    // The clock is taken over after the connect, so from here the ping's time-out passes only when
    // the test advances it.
    ASSERT_EQ(BasisTest_UseManualClock(1000000), kOK);
    SocketCall<kStatus> ping([&] { return Ftp_Ping(client.get()); });
    ASSERT_TRUE(WaitForLog(server.process, "received b'PWD \\r\\n'"));
    // The command must be out and the call waiting before the clock moves. Moving it earlier could
    // let the time-out be counted from the later time, and the ping would then outlast both steps.
    ASSERT_TRUE(ping.WaitsOnItsSocket()) << "the ping's wait for the reply";

    // The clock counts microseconds, so this stops 0.2 s short of the time-out and the second step
    // lands exactly on it. The durations given to Ended are real time: 200 ms to notice an early
    // end, 30 s as a bound on a hang.
    BasisTest_AdvanceClock(FTP_CLIENT_IO_TIMEOUT - 200000);
    EXPECT_FALSE(ping.Ended(std::chrono::milliseconds(200)));
    BasisTest_AdvanceClock(200000);
    ASSERT_TRUE(ping.Ended(std::chrono::seconds(30))) << "no end at the time-out";
    EXPECT_EQ(ping.Result(), kERROR_TIMEOUT);
}

TEST(FtpClientWire, LateGreetingStillConnects)
{
    ScriptedFtpServer server;
    // The delay holds the greeting back while the test sees the connect waiting and moves the
    // clock.
    ASSERT_TRUE(server.Start("late-greeting", {"--delay", "0.3"}));
    ASSERT_EQ(BasisTest_UseManualClock(1000000), kOK);
    TestFtpClient client;

    SocketCall<kStatus> connect([&] {
        return Ftp_Connect(client.get(), "127.0.0.1", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, 100);
    });
    ASSERT_TRUE(WaitForLog(server.process, "connection from"));
    ASSERT_TRUE(connect.WaitsOnItsSocket()) << "the connect's wait for the greeting";
    BasisTest_AdvanceClock(1500000); // the greeting comes 1.5 s (of the clock) after the connect
    ASSERT_TRUE(connect.Ended(std::chrono::seconds(30))) << "no end at the greeting";
    EXPECT_EQ(connect.Result(), kOK);
    EXPECT_STREQ(client->lastReply, "Ready");
}

TEST(FtpClientWire, FailedUploadsLeaveTheClientAbleToReconnect)
{
    // One way for an upload to break: through the server's mode, an action that runs beside the
    // upload, or a write fault injected into the client.
    struct Case
    {
        const char* name;
        std::string mode;
        std::function<void(ScriptedFtpServer&)> during; // runs while the upload is under way
        bool failWrite;                                   // the data connection's write fails
    };
    std::vector<Case> cases = {
        {"data connection cut mid-transfer", "cut-data", {}, false},
        {"452 after the transfer", "disk-full-452", {}, false},
        {"552 after the transfer", "disk-full-552", {}, false},
        {"server killed mid-upload", "slow-data",
         [](ScriptedFtpServer& server) {
             WaitForLog(server.process, "received b'STOR");
             // The extra pause after STOR lets data start to flow, so the kill hits the transfer
             // and not the command.
             std::this_thread::sleep_for(std::chrono::milliseconds(100));
             server.process.Kill();
         },
         false},
        {"a write to the data connection fails", "", {}, true},
    };
    std::string bytes = PatternBytes(8 << 20);
    for (const Case& test : cases)
    {
        ScriptedFtpServer server;
        ASSERT_TRUE(server.Start(test.mode));
        TestFtpClient client;
        ASSERT_TRUE(ConnectAndLogin(client, server)) << test.name;

        // Set after the login, so that the writes made by USER, PASS and TYPE do not use up the
        // two that are let through.
        if (test.failWrite)
            BasisTest_InjectFault("kTcpClient_Write", 2, kERROR_NETWORK); // PASV and STOR pass
        std::thread during;
        // An empty std::function converts to false, so rows with {} start no thread and joinable()
        // below is false for them.
        if (test.during)
            during = std::thread(test.during, std::ref(server));
        kStatus status = Ftp_WriteData(client.get(), bytes.data(), bytes.size(), "fault.bin", 0);
        if (during.joinable())
            during.join();
        // Cleared before the second upload, which would otherwise run into a fault that had not
        // yet fired.
        BasisTest_ClearFaults();
        EXPECT_NE(status, kOK) << test.name;

        ASSERT_TRUE(server.Restart()); // a server without the fault
        // The same client object is used again without a disconnect in between, so connecting has
        // to replace whatever the failed upload left behind.
        ASSERT_TRUE(ConnectAndLogin(client, server)) << test.name;
        EXPECT_EQ(Ftp_WriteData(client.get(), "ok", 2, "after.bin", 0), kOK) << test.name;
        EXPECT_EQ(Stored(server, "after.bin"), "ok") << test.name;
    }
}

// After a failed transfer the server may still send a final reply. Left unread, it would be taken
// for the answer to the next command, and later replies would be off by one.
TEST(FtpClientWire, FailedTransferLeavesTheControlConnectionInStep)
{
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start("cut-data"));
    TestFtpClient client;
    ASSERT_TRUE(ConnectAndLogin(client, server));
    std::string big = PatternBytes(32 << 20); // more than the socket buffers take: the write fails
    EXPECT_NE(Ftp_WriteData(client.get(), big.data(), big.size(), "cut.bin", 0), kOK);
    EXPECT_TRUE(WaitForLog(server.process, "data cut"));

    // The next uploads on the same connection read their own replies.
    for (const char* name : {"next1.bin", "next2.bin"})
    {
        // The file's own name serves as its content; both names are 9 characters long.
        EXPECT_EQ(Ftp_WriteData(client.get(), name, 9, name, 0), kOK) << name;
        EXPECT_EQ(Stored(server, name), std::string(name, 9));
    }
}
