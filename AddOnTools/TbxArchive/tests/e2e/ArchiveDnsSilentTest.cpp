// The server named by a host name whose DNS server never answers: reason 1 (address not found) on the
// dashboard, no connection at the upload server, the frames' files failed and counted; named by its
// address instead, the server gets the next frames, and no accepted file is lost.
#include "ServerFaults.h"

using namespace ArchiveE2E;

namespace
{
const char* const dnsAddress = "127.53.0.1";

class ArchiveDnsSilent : public ScenarioRun
{
protected:
    RoPeers::DnsResponder dns;
    RoPeers::ScriptedFtpServer ftp;
};
} // namespace

TEST_F(ArchiveDnsSilent, ReasonOneThenUploadsByAddress)
{
    ASSERT_TRUE(dns.Start(dnsAddress, {})) << dns.process.Log(); // silent
    ASSERT_TRUE(ftp.Start()) << ftp.process.Log();
    ASSERT_NO_FATAL_FAILURE(StartSensor());
    UseScriptedFtp(ftp, "/up");
    params["ftpServerIp"] = "archive.example.test";
    params["ftpServerDnsIp"] = dnsAddress;
    ASSERT_NO_FATAL_FAILURE(OpenArchive());

    Dashboard dashboard;
    ASSERT_TRUE(WaitForDashboard(
        [](const Dashboard& d) { return d[Dashboard::FtpState] == Disconnected && d[Dashboard::FtpStateReason] == 1; },
        20s, &dashboard))
        << dashboard.Text();
    EXPECT_TRUE(RoPeers::WaitForLog(dns.process, "query ", 5000)) << dns.process.Log();
    ASSERT_TRUE(sensor.WaitForDataClient(10s));
    for (uint64_t index = 1; index <= 2; ++index)
        Send(SmallFrame(index));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::FailCount], 2) << dashboard.Text();
    EXPECT_EQ(RoPeers::CountInLog(ftp.process, "connection from"), 0u) << ftp.process.Log();

    ASSERT_NO_FATAL_FAILURE(Change({{"ftpServerIp", "127.0.0.1"}}));
    ASSERT_TRUE(WaitUntilReady(&dashboard)) << dashboard.Text();
    for (uint64_t index = 3; index <= 5; ++index)
        Send(SmallFrame(index));
    ASSERT_TRUE(WaitForUploads(20s, &dashboard)) << dashboard.Text();
    EXPECT_EQ(dashboard[Dashboard::SuccessCount], 3) << dashboard.Text();
    ExpectNoAcceptedFileLost(Accounted({ftp.dir / "up"}));
}
