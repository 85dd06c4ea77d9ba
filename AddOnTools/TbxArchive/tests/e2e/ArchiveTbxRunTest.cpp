// The archive run from the command line, as a user runs it: tbx-run applies each --param as one update,
// so all but the first come within the tool's drop window. Whatever their order, the configuration they
// make reaches the bridge when that window ends, before any frame, and the bridge logs in to the server;
// and with --json, standard output is one JSON document even though the DNS resolver prints its dump
// while the archive connects.
#include "ArchiveRun.h"

#include <RoPeers/DnsPeers.h>

#include <algorithm>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ArchiveE2E;

namespace
{
const char* const dnsAddress = "127.53.0.1";

struct TbxRunOutput
{
    int exitCode = -1;
    std::string out, err;
};

class ArchiveTbxRun : public ArchiveRun
{
protected:
    void StartPeers()
    {
        ASSERT_TRUE(ftp.Start()) << ftp.process.Log();
        ASSERT_NO_FATAL_FAILURE(StartSensor());
        UseScriptedFtp(ftp, "/up");
    }

    // tbx-run on the archive with the run's parameters, `last` after all others in its order. By default
    // it waits past the drop window before its frames, which last long enough for the bridge to log in.
    TbxRunOutput Run(const std::vector<std::string>& last, const std::string& waitMs = "1500",
                     const std::string& frames = "4000")
    {
        std::vector<std::string> argv = {TBX_RUN_PROGRAM, ARCHIVE_PLUGIN, "--json",    "--loopback", "--input",
                                         "dome",          "--wait",       waitMs,      "--frames",   frames};
        for (const auto& [name, value] : params)
            if (std::find(last.begin(), last.end(), name) == last.end())
                argv.insert(argv.end(), {"--param", name + "=" + value});
        for (const std::string& name : last)
            argv.insert(argv.end(), {"--param", name + "=" + params.at(name)});
        const std::filesystem::path out = work / "out", err = work / "err";

        // The child only opens, duplicates and executes: the test's other threads may hold the heap's locks.
        std::vector<char*> args;
        for (std::string& arg : argv)
            args.push_back(arg.data());
        args.push_back(nullptr);
        TbxRunOutput run;
        const pid_t child = fork();
        if (child == 0)
        {
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (outFd < 0 || errFd < 0 || dup2(outFd, STDOUT_FILENO) < 0 || dup2(errFd, STDERR_FILENO) < 0)
                _exit(126);
            execv(args[0], args.data());
            _exit(127);
        }
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
        run.out = RoPeers::ReadFile(out);
        run.err = RoPeers::ReadFile(err);
        return run;
    }

    // The value of the output in the first or the last frame of tbx-run's JSON.
    static double FrameValue(const nlohmann::json& frame, const std::string& output)
    {
        for (const nlohmann::json& value : frame.at("outputs"))
            if (value.at("name") == output)
                return value.at("value").get<double>();
        return -1;
    }
    static double FirstFrameValue(const nlohmann::json& report, const std::string& output)
    {
        return FrameValue(report.at("frames").front(), output);
    }
    static double LastFrameValue(const nlohmann::json& report, const std::string& output)
    {
        return FrameValue(report.at("frames").back(), output);
    }

    RoPeers::ScriptedFtpServer ftp;
};
} // namespace

// Uploads are switched on by the last two parameters in either order: the second is held at first and
// posted when the window ends.
TEST_F(ArchiveTbxRun, TheLastTwoParametersSwitchUploadsOnInEitherOrder)
{
    ASSERT_NO_FATAL_FAILURE(StartPeers());
    const std::vector<std::vector<std::string>> orders = {{"ftpServerIp", "ftpEnable"}, {"ftpEnable", "ftpServerIp"}};
    for (size_t i = 0; i < orders.size(); ++i)
    {
        SCOPED_TRACE(orders[i][0] + " then " + orders[i][1]);
        const TbxRunOutput run = Run(orders[i]);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(RoPeers::CountInLog(ftp.process, "received b'PASS"), i + 1) << ftp.process.Log();
        const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << run.out.substr(0, 400);
        EXPECT_EQ(LastFrameValue(report, "FTP State"), Connected);
    }
}

// The configuration the last two parameters make reaches the bridge while tbx-run waits, with no frame
// yet: the first frame, 3 s after the start, shows uploads on and the server connected.
TEST_F(ArchiveTbxRun, UploadsAreOnAtTheFirstFrameAfterTheWait)
{
    ASSERT_NO_FATAL_FAILURE(StartPeers());
    const std::vector<std::vector<std::string>> orders = {{"ftpServerIp", "ftpEnable"}, {"ftpEnable", "ftpServerIp"}};
    for (size_t i = 0; i < orders.size(); ++i)
    {
        SCOPED_TRACE(orders[i][0] + " then " + orders[i][1]);
        const TbxRunOutput run = Run(orders[i], std::to_string(3000 * slowdown), "1");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_FALSE(report.is_discarded()) << run.out.substr(0, 400);
        ASSERT_EQ(report.at("frames").size(), 1u);
        EXPECT_EQ(FirstFrameValue(report, "FTP State"), Connected) << run.err;
        EXPECT_EQ(FirstFrameValue(report, "FTP State Reason"), 0);
    }
}

// The server named by a host name: the resolver's dump goes to standard error, and standard output parses
// as one JSON document whose last frame shows the server connected.
TEST_F(ArchiveTbxRun, JsonIsOneDocumentWhileTheArchiveConnects)
{
    RoPeers::Dnsmasq dns;
    ASSERT_TRUE(dns.Start(dnsAddress, {"ftp.example.test,127.0.0.1"}, {})) << dns.process.Log();
    ASSERT_NO_FATAL_FAILURE(StartPeers());
    params["ftpServerIp"] = "ftp.example.test";
    params["ftpServerDnsIp"] = dnsAddress;

    const TbxRunOutput run = Run({});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Sending DNS Query"), std::string::npos) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run.out.substr(0, 400);
    EXPECT_EQ(report.at("tool").at("typeName"), "ArchiveTool");
    EXPECT_EQ(LastFrameValue(report, "FTP State"), Connected);
    EXPECT_EQ(LastFrameValue(report, "FTP State Reason"), 0);
}
