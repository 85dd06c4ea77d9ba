// The server named by a host name, resolved through dnsmasq: by an address record, then through an alias.
// A name the DNS server does not know gives reason 1 and no connection at the server.
#include "ArchiveRun.h"

#include <RoPeers/DnsPeers.h>

#include <thread>

using namespace ArchiveE2E;

namespace
{
const char* const dnsAddress = "127.53.0.1";

class ArchiveDnsRoad : public ArchiveRun
{
protected:
    void StartPeers()
    {
        ASSERT_TRUE(dns.Start(dnsAddress, {"ftp.example.test,127.0.0.1"}, {"alias.example.test,ftp.example.test"}))
            << dns.process.Log();
        ASSERT_TRUE(vsftpd.Start()) << vsftpd.process.Log();
        ASSERT_NO_FATAL_FAILURE(StartSensor());
        UseVsftpd(vsftpd, folder.Path());
        params["ftpServerDnsIp"] = dnsAddress;
    }

    RoPeers::Dnsmasq dns;
    RoPeers::Vsftpd vsftpd;
    RoPeers::TestUserDir folder;
};
} // namespace

TEST_F(ArchiveDnsRoad, AddressRecordThenAlias)
{
    ASSERT_NO_FATAL_FAILURE(StartPeers());
    params["ftpServerIp"] = "ftp.example.test";
    ASSERT_NO_FATAL_FAILURE(OpenArchive());
    Dashboard dashboard;
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    SendGenerated(1, 2);
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();

    Change({{"ftpServerIp", "alias.example.test"}});
    ASSERT_TRUE(RoPeers::WaitForLog(dns.process, "alias.example.test", 10000)) << dns.process.Log();
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    SendGenerated(3, 2);
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();

    const Verification verification = VerifyServer();
    EXPECT_TRUE(verification.Ok()) << verification.Text();
    EXPECT_EQ(verification.found, 4u);
}

TEST_F(ArchiveDnsRoad, UnknownNameGivesReasonOneAndNoConnection)
{
    ASSERT_NO_FATAL_FAILURE(StartPeers());
    params["ftpServerIp"] = "nothing.example.test";
    // The starter's own check that the server listens is a connection (logged by the session process);
    // none may follow it.
    const std::filesystem::path connections = vsftpd.dir / "transfers.log";
    for (int i = 0; i < 200 && RoPeers::ReadFile(connections).find("CONNECT") == std::string::npos; ++i)
        std::this_thread::sleep_for(10ms);
    const size_t before = RoPeers::ReadFile(connections).size();
    ASSERT_NO_FATAL_FAILURE(OpenArchive());
    Dashboard dashboard;
    ASSERT_TRUE(WaitForDashboard(
        [](const Dashboard& d) { return d[Dashboard::FtpState] == Disconnected && d[Dashboard::FtpStateReason] == 1; },
        20s, &dashboard))
        << dashboard.Text();
    ASSERT_TRUE(RoPeers::WaitForLog(dns.process, "nothing.example.test", 5000)) << dns.process.Log();
    const std::string log = RoPeers::ReadFile(connections);
    EXPECT_EQ(log.find("CONNECT", before), std::string::npos) << log;
}
