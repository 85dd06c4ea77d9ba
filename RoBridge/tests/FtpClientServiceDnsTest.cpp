// The upload service with a server named by a host name, resolved through dnsmasq on port 53 of a
// loopback address of its own. Needs root (port 53).
#include "UploadServiceTestSupport.h"

#include <RoPeers/DnsPeers.h>
#include <RoPeers/FtpPeers.h>

#include <BasisTest/kTestClock.h>

#include <gtest/gtest.h>

using namespace RoPeers;

namespace
{
// On Linux the whole loopback block answers without set-up, so port 53 here does not collide with
// a resolver bound to another loopback address.
const char* kDnsmasqAddress = "127.53.0.1";

// The clock stands still, so a peer slowed down by a loaded machine never meets the time-outs.
#define START_DNSMASQ(dns)                                                                   \
    if (!RunningAsRoot())                                                                    \
        GTEST_SKIP() << "needs root: dnsmasq binds port 53";                                 \
    ASSERT_EQ(BasisTest_UseManualClock(1000000), kOK);                                       \
    Dnsmasq dns;                                                                             \
    ASSERT_TRUE(dns.Start(kDnsmasqAddress, {"ftp.example.test,127.0.0.1"}, {})) << dns.process.Log()
} // namespace

TEST(FtpClientServiceDns, HostNameIsResolvedThroughTheDnsServer)
{
    // The macro can skip or fail the test by returning from it, so it stands in the test body
    // itself. It also declares dns there, which keeps dnsmasq running until the test ends.
    START_DNSMASQ(dns);
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start());
    TestUploadService service;

    service.Connect("ftp.example.test", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, "user", "secret", 100,
                    kDnsmasqAddress);
    ASSERT_TRUE(service.Connected()) << service.Log();
    ASSERT_EQ(service.Archive("named.bin", "named"), kOK);
    // The wait ends on a success or a failure alike, so the successes are checked separately.
    ASSERT_TRUE(service.WaitForOutcomes(1));
    EXPECT_EQ(service.Successes(), 1u);
    EXPECT_EQ(ReadFile(server.dir / "named.bin"), "named");
}

TEST(FtpClientServiceDns, UnresolvableNameGivesItsReasonAndNoConnectAttempt)
{
    // The FTP server below does run, so the failed lookup is what keeps the connection from being
    // made.
    START_DNSMASQ(dns);
    BridgeLogLines log;
    ScriptedFtpServer server;
    ASSERT_TRUE(server.Start());
    TestUploadService service;

    service.Connect("missing.example.test", server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD, "user", "secret", 100,
                    kDnsmasqAddress);
    EXPECT_FALSE(service.Connected());
    EXPECT_EQ(service.Reason(), FTP_SERVER_FAIL_SERVER_IP);
    EXPECT_TRUE(log.Contains("FTP Client reserver Server IP failed missing.example.test, DNS 127.53.0.1\n"));
    // The reason alone would not show that no connection was tried; the server's own log does.
    EXPECT_EQ(server.process.Log().find("connection from"), std::string::npos);

    // FtpClient_Test returns kOK even though the name cannot be resolved, so the server's log is
    // checked once more.
    EXPECT_EQ(FtpClient_Test("missing.example.test", kDnsmasqAddress, server.port, FTP_CLIENT_CONNECTION_TYPE_STANDARD,
                             100, "user", "secret"),
              kOK);
    EXPECT_EQ(server.process.Log().find("connection from"), std::string::npos);
}
