// The upload service at the end of the process. The bridge never destroys it, so when a host ends, the
// service thread may be inside libssh2 and libcrypto while libcrypto cleans up at exit. The service stops
// its thread first, within a bounded time: the process ends cleanly (under the sanitizers: nothing
// reported), libcrypto is still initialised when the thread ends, and a stalled server cannot hold the
// exit. The processes are FtpClientServiceExitProbe against the scripted SFTP server.
#include "UploadServiceTestSupport.h"

#include <RoBridge/FtpClientServiceExit.h>
#include <RoPeers/DnsPeers.h>
#include <RoPeers/SshPeers.h>

#include <gtest/gtest.h>

#include <regex>
#include <sys/wait.h>

using namespace RoPeers;

namespace
{
const int graceMs = FTP_CLIENT_EXIT_GRACE / 1000;
const int cutWaitMs = FTP_CLIENT_EXIT_CUT_WAIT / 1000;

struct ExitCase
{
    const char* scenario;
    const char* serverMode;
    std::vector<std::string> serverOptions;
    int minMs; // when the thread ends, counted from the end of main
    int maxMs;
    int runs;
};

void PrintTo(const ExitCase& c, std::ostream* out)
{
    *out << c.scenario;
}

// A scripted SFTP server whose host key is in the known-hosts file of the drive the probes inherit.
struct KnownScriptedServer
{
    TestDrive drive;
    ScriptedSftpServer server;
    bool started;

    KnownScriptedServer(const std::string& mode, const std::vector<std::string>& options)
        : started(server.Start(mode, options))
    {
        drive.Write("C:/ViZovar/Settings/known_hosts", server.KnownHosts());
    }
};

class FtpClientServiceExit : public testing::TestWithParam<ExitCase>
{
};

TEST_P(FtpClientServiceExit, TheThreadEndsBeforeLibcryptoCleansUp)
{
    const ExitCase& c = GetParam();
    KnownScriptedServer peer(c.serverMode, c.serverOptions);
    ASSERT_TRUE(peer.started) << peer.server.process.Log();

    for (int run = 0; run < c.runs; ++run)
    {
        TempDir dir;
        PeerProcess probe;
        ASSERT_TRUE(probe.Start({FTP_EXIT_PROBE, c.scenario, std::to_string(peer.server.port)}, dir / "probe.log"));
        int status = probe.Wait(120000);
        std::string log = probe.Log();
        ASSERT_NE(status, -1) << "the probe did not end\n" << log;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "run " << run << ", status " << status << "\n"
                                                                   << log;

        std::smatch ended;
        std::regex line("exiting\nthread ended after ([0-9]+) ms, libcrypto initialised: ([0-9]+)\n");
        ASSERT_TRUE(std::regex_search(log, ended, line)) << "run " << run << "\n" << log;
        int ms = std::stoi(ended[1]);
        EXPECT_GE(ms, c.minMs) << log;
        EXPECT_LT(ms, c.maxMs) << log;
        EXPECT_EQ(ended[2], "1") << log;
    }
}

// Every thread ends within the bound; one in an upload to a slow server (64 KiB/s, 4 MiB) or in the
// handshake with a silent server is cut off once the grace has passed. (An idle or pinging one normally
// ends at once; a loaded machine may slow a ping past the grace.) The pinging case is the one where
// libcrypto's clean-up used to meet the thread, crashing the process: it is run again and again.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, FtpClientServiceExit,
    testing::Values(ExitCase{"idle", "", {}, 0, graceMs + cutWaitMs, 1},
                    ExitCase{"ping", "", {}, 0, graceMs + cutWaitMs, 12},
                    ExitCase{"upload", "", {"--rate", "65536"}, graceMs, graceMs + cutWaitMs, 1},
                    ExitCase{"stall", "stall", {}, graceMs, graceMs + cutWaitMs, 1}),
    [](const testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.scenario); });

// The command in hand finishes within the grace; the commands queued behind it are not handled (the one
// the thread takes next is dropped, the others stay queued), and posting still works after the stop.
TEST(FtpClientServiceStop, TheCommandInHandFinishesAndTheQueuedOnesWait)
{
    KnownScriptedServer peer("", {"--rate", "262144", "--fsync"}); // the first upload takes 2 s
    ASSERT_TRUE(peer.started) << peer.server.process.Log();
    TestUploadService service;
    service.Connect("127.0.0.1", peer.server.port, FTP_CLIENT_CONNECTION_TYPE_SFTP, "user", "secret");
    ASSERT_TRUE(service.Connected()) << service.Log();

    ASSERT_EQ(service.Archive("/first.bin", PatternBytes(512 << 10)), kOK);
    ASSERT_EQ(service.Archive("/second.bin", PatternBytes(16)), kOK);
    ASSERT_TRUE(WaitForLog(peer.server.process, "open /first.bin")) << peer.server.process.Log();

    EXPECT_EQ(FtpClient_StopThread(service.get(), 20000000, 1000000), kOK);
    EXPECT_EQ(service.Successes(), 1u) << service.Log();
    EXPECT_EQ(service.Failures(), 0u) << service.Log();
    EXPECT_EQ(service.Archive("/third.bin", PatternBytes(16)), kOK);
    k32u queued = 0;
    FtpClient_QueueCount(service.get(), &queued);
    EXPECT_EQ(queued, 2u); // the stop's wake-up and the third upload
    EXPECT_EQ(peer.server.process.Log().find("/second.bin"), std::string::npos);
}
} // namespace
