// The fault switches of the test servers, tried with an independent client (Python's ftplib and
// paramiko): each fault hits what it says and the server behaves normally after it.
#include <RoPeers/SshPeers.h>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace RoPeers;

namespace
{
// One line of the client's result file. The defaults describe a failure, so an entry padded in for
// a missing line counts as a failed upload.
struct Upload
{
    bool ok = false;
    double seconds = 0;
    // The whole result line, kept for failure messages and for the fsync test, which looks for the
    // server's refusal text in it.
    std::string line;
};

// What the client needs to reach one server. The values are copies, so a Server taken before a
// kill shows whether the restarted server still answers to the same port, password and host key.
struct Server
{
    std::string protocol; // "ftp" or "sftp"
    uint16_t port;
    std::string user;
    std::string password;
    std::string knownHosts; // sftp only
};

// Uploads each name on a connection of its own; size bytes of the client's counting pattern.
std::vector<Upload> UploadFiles(const Server& server, size_t size, const std::vector<std::string>& names,
                                bool fsync = false)
{
    TempDir dir;
    // Written for FTP as well, so that one argument list serves both protocols.
    WriteFile(dir / "known_hosts", server.knownHosts);
    std::vector<std::string> argv = {SystemPython(),   RO_PEER_CLIENT,         "--result",
                                     (dir / "result").string(), "--protocol", server.protocol,
                                     "--port",         std::to_string(server.port), "--user",
                                     server.user,      "--password",           server.password,
                                     "--known-hosts",  (dir / "known_hosts").string(), "--size",
                                     std::to_string(size)};
    if (fsync)
        argv.push_back("--fsync");
    argv.insert(argv.end(), names.begin(), names.end());
    // The client must exit with success even when uploads fail: their outcomes are told by the
    // result file alone. The check is not a fatal one because those cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(RunProgram(argv));
    std::vector<Upload> uploads;
    std::istringstream lines(ReadFile(dir / "result"));
    for (std::string line; std::getline(lines, line);)
    {
        Upload upload;
        std::istringstream words(line);
        std::string outcome;
        // The line starts with the outcome and the time: "ok 0.52 ..." gives ok true and seconds
        // 0.52, and a first word other than "ok" is a failure.
        words >> outcome >> upload.seconds;
        upload.ok = outcome == "ok";
        upload.line = line;
        uploads.push_back(upload);
    }
    EXPECT_EQ(uploads.size(), names.size());
    // Keeps one entry for each name even after the count check has failed, so that callers can
    // index the result without looking at its size.
    uploads.resize(names.size());
    return uploads;
}

// The bytes the client is expected to send for a size, made here again for comparison. The values
// run from 0 to 250 and start over. As 251 does not divide the usual block sizes, a lost or
// repeated block shows: byte 4096 is 80 (4096 - 16 * 251), not 0 as at the start.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

Server Ftp(const ScriptedFtpServer& server)
{
    return {"ftp", server.port, "user", server.password, ""};
}

Server Sftp(const ScriptedSftpServer& server)
{
    return {"sftp", server.port, server.user, server.password, server.KnownHosts()};
}

// Only the outcomes, in upload order, to be compared with a table row in one check.
std::vector<bool> Outcomes(const std::vector<Upload>& uploads)
{
    std::vector<bool> ok;
    for (const Upload& upload : uploads)
        ok.push_back(upload.ok);
    return ok;
}

// What a failed upload may leave on the server.
enum class Kept
{
    Nothing,
    Prefix
};

// A failed upload leaves nothing, or a shorter start of the bytes sent.
void ExpectKept(const std::filesystem::path& path, Kept kept, const std::string& sent, const std::string& name)
{
    if (kept == Kept::Nothing)
    {
        EXPECT_FALSE(std::filesystem::exists(path)) << name;
        return;
    }
    std::string stored = ReadFile(path);
    // Strictly shorter: a file that arrived whole although its upload was reported as failed is an
    // error too.
    EXPECT_LT(stored.size(), sent.size()) << name;
    EXPECT_EQ(stored, sent.substr(0, stored.size())) << name;
}
} // namespace

// Uploads three files to a freshly started server for each row and compares the outcomes with the
// row. With a fault count of 2 the first two uploads must fail and the third must succeed, which
// shows both that the fault is used up and that the server survives it.
TEST(ScriptedServerFaults, AFaultHitsItsFirstUsesOnlyThenFilesArriveWhole)
{
    struct Case
    {
        const char* protocol;
        const char* mode;
        std::vector<std::string> extra;
        size_t size;
        std::vector<bool> ok;
        Kept kept; // by the failed uploads
    };
    // 262144 bytes, more than both cut points (4096 and 65536), so the cut falls inside the file.
    const size_t big = 256 << 10;
    std::vector<Case> cases = {
        {"ftp", "disk-full-452", {"--fault-count", "2"}, 1000, {false, false, true}, Kept::Nothing},
        {"ftp", "disk-full-552", {"--fault-count", "1"}, 1000, {false, true, true}, Kept::Nothing},
        {"ftp", "stor-550", {"--fault-count", "1"}, 1000, {false, true, true}, Kept::Nothing},
        {"ftp", "cut-data", {"--cut-after", "4096", "--fault-count", "1"}, big, {false, true, true}, Kept::Prefix},
        {"sftp", "no-space", {"--fault-count", "2"}, 1000, {false, false, true}, Kept::Prefix},
        {"sftp", "cut-write", {"--cut-after", "65536", "--fault-count", "1"}, big, {false, true, true}, Kept::Prefix},
    };
    for (const Case& test : cases)
    {
        std::string name = std::string(test.protocol) + " " + test.mode;
        // New servers for each case, so that used-up faults and stored files do not carry over to
        // the next. Only the one the case names is started.
        ScriptedFtpServer ftp;
        ScriptedSftpServer sftp;
        bool isFtp = std::string(test.protocol) == "ftp";
        ASSERT_TRUE(isFtp ? ftp.Start(test.mode, test.extra) : sftp.Start(test.mode, test.extra)) << name;
        // The two servers keep uploads in different places: FTP directly in its directory, SFTP in
        // "files" below it.
        std::filesystem::path root = isFtp ? ftp.dir.Path() : sftp.dir / "files";

        std::vector<std::string> names = {"f0.bin", "f1.bin", "f2.bin"};
        std::vector<Upload> uploads = UploadFiles(isFtp ? Ftp(ftp) : Sftp(sftp), test.size, names);
        EXPECT_EQ(Outcomes(uploads), test.ok) << name << ": " << uploads[0].line;
        std::string sent = Pattern(test.size);
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (test.ok[i])
                EXPECT_EQ(ReadFile(root / names[i]), sent) << name << " " << names[i];
            else
                ExpectKept(root / names[i], test.kept, sent, name);
        }
    }
}

// The time the client reports has to include connecting, since the delay comes before any data.
// The files are 10 bytes long, so the transfer itself adds next to nothing.
TEST(ScriptedServerFaults, ALateGreetingDelaysTheFirstConnectionOnly)
{
    ScriptedFtpServer ftp;
    ASSERT_TRUE(ftp.Start("late-greeting", {"--delay", "1.5", "--fault-count", "1"}));
    ScriptedSftpServer sftp;
    ASSERT_TRUE(sftp.Start("slow-handshake", {"--fault-count", "1"}));
    for (const Server& server : {Ftp(ftp), Sftp(sftp)})
    {
        std::vector<Upload> uploads = UploadFiles(server, 10, {"a", "b"});
        ASSERT_TRUE(uploads[0].ok && uploads[1].ok) << server.protocol << ": " << uploads[0].line;
        // Slightly under the 1.5 seconds asked of the FTP server, to allow for timer differences.
        // The SFTP server is given no delay here, so its own default has to reach this bound as
        // well.
        EXPECT_GE(uploads[0].seconds, 1.45) << server.protocol;
        EXPECT_LT(uploads[1].seconds, 1.0) << server.protocol;
    }
}

TEST(ScriptedServerFaults, RateLimitSlowsTheData)
{
    ScriptedFtpServer ftp;
    ASSERT_TRUE(ftp.Start("", {"--rate", "262144"}));
    ScriptedSftpServer sftp;
    ASSERT_TRUE(sftp.Start("", {"--rate", "262144"}));
    for (const Server& server : {Ftp(ftp), Sftp(sftp)})
    {
        std::vector<Upload> uploads = UploadFiles(server, 256 << 10, {"limited.bin"});
        ASSERT_TRUE(uploads[0].ok) << server.protocol << ": " << uploads[0].line;
        // 256 KiB at 256 KiB a second; the last chunk may come without a wait.
        EXPECT_GE(uploads[0].seconds, 0.7) << server.protocol;
        // The upper bound catches a limiter that slows the data far more than asked.
        EXPECT_LT(uploads[0].seconds, 5.0) << server.protocol;
    }
}

// The client asks for fsync in both rounds and only the server's switch differs, so the outcome
// must equal the switch.
TEST(ScriptedServerFaults, SftpFsyncIsRefusedUnlessSwitchedOn)
{
    for (bool fsync : {false, true})
    {
        ScriptedSftpServer sftp;
        ASSERT_TRUE(fsync ? sftp.Start("", {"--fsync"}) : sftp.Start());
        std::vector<Upload> uploads = UploadFiles(Sftp(sftp), 1000, {"synced.bin"}, true);
        EXPECT_EQ(uploads[0].ok, fsync) << uploads[0].line;
    }
}

TEST(ScriptedServerFaults, KilledServerRestartsOnItsPortWithItsFilesAndHostKey)
{
    ScriptedFtpServer ftp;
    ASSERT_TRUE(ftp.Start());
    ScriptedSftpServer sftp;
    ASSERT_TRUE(sftp.Start());
    struct Peer
    {
        Server server;
        // Refers to the process inside the server object, so the servers must outlive this list.
        PeerProcess& process;
        // The server classes are called through a function, so that one loop can restart either.
        std::function<bool()> restart;
        std::filesystem::path root;
    };
    std::vector<Peer> peers = {{Ftp(ftp), ftp.process, [&] { return ftp.Restart(); }, ftp.dir.Path()},
                               {Sftp(sftp), sftp.process, [&] { return sftp.Restart(); }, sftp.dir / "files"}};
    for (Peer& peer : peers)
    {
        const char* name = peer.server.protocol.c_str();
        EXPECT_TRUE(UploadFiles(peer.server, 100, {"before.bin"})[0].ok) << name;
        peer.process.Kill();
        // Shows that the server is really down. Without this, a kill that did nothing would let
        // the rest of the test pass.
        EXPECT_FALSE(UploadFiles(peer.server, 100, {"down.bin"})[0].ok) << name;
        ASSERT_TRUE(peer.restart()) << name;
        // The known-hosts line taken before the kill still matches.
        Upload after = UploadFiles(peer.server, 100, {"after.bin"})[0];
        EXPECT_TRUE(after.ok) << name << ": " << after.line;
        EXPECT_TRUE(std::filesystem::exists(peer.root / "before.bin")) << name;
        EXPECT_FALSE(std::filesystem::exists(peer.root / "down.bin")) << name;
        EXPECT_EQ(ReadFile(peer.root / "after.bin"), Pattern(100)) << name;
    }
}

namespace
{
// Both real servers with one test account. Tests must check started before they use the ports.
struct RealServers
{
    Vsftpd vsftpd;
    Sshd sshd;
    bool started = false;

    // The result is kept for the test to assert, as a fatal check cannot be used in a constructor.
    // When vsftpd fails to start, sshd is not tried.
    RealServers() { started = vsftpd.Start() && sshd.Start(); }
    Server Ftp() const { return {"ftp", vsftpd.port, kTestUser, kTestPassword, ""}; }
    Server Sftp() const { return {"sftp", sshd.port, kTestUser, kTestPassword, sshd.KnownHosts()}; }
};
} // namespace

TEST(RealServerFaults, KilledServerAndSessionsRestartOnTheirPort)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "vsftpd and sshd need root";
    RealServers servers;
    ASSERT_TRUE(servers.started);
    TestUserDir folder;
    struct Peer
    {
        Server server;
        PeerProcess& process;
        // The server's own Kill, not the process's as in the scripted test: here the sessions'
        // child processes have to end too.
        std::function<void()> kill;
        std::function<bool()> restart;
    };
    std::vector<Peer> peers = {
        {servers.Ftp(), servers.vsftpd.process, [&] { servers.vsftpd.Kill(); }, [&] { return servers.vsftpd.Restart(); }},
        {servers.Sftp(), servers.sshd.process, [&] { servers.sshd.Kill(); }, [&] { return servers.sshd.Restart(); }}};
    for (Peer& peer : peers)
    {
        const char* name = peer.server.protocol.c_str();
        // A prefix per protocol, such as "ftp-" giving "ftp-before", keeps the two servers' files
        // apart in the shared folder.
        std::string path = (folder.Path() / (peer.server.protocol + "-")).string();
        EXPECT_TRUE(UploadFiles(peer.server, 100, {path + "before"})[0].ok) << name;
        // Taken before the kill, because the process object forgets its id once the process is
        // collected, and the search for leftover children needs it.
        pid_t listener = peer.process.Pid();
        peer.kill();
        EXPECT_TRUE(ChildProcesses(listener).empty()) << name;
        EXPECT_FALSE(UploadFiles(peer.server, 100, {path + "down"})[0].ok) << name;
        ASSERT_TRUE(peer.restart()) << name;
        Upload after = UploadFiles(peer.server, 100, {path + "after"})[0];
        EXPECT_TRUE(after.ok) << name << ": " << after.line;
        EXPECT_EQ(ReadFile(path + "after"), Pattern(100)) << name;
    }
}

// The folder holds 1 MiB: an upload of 2 MiB must fail partway, and one of 100 KiB must then
// succeed.
TEST(RealServerFaults, ASmallTmpfsRefusesWhatDoesNotFit)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "vsftpd, sshd and mounting need root";
    RealServers servers;
    ASSERT_TRUE(servers.started);
    TestUserDir folder(1 << 20);
    // On an ordinary disk the big file would fit and the test would prove nothing.
    ASSERT_TRUE(folder.OnTmpfs());
    for (const Server& server : {servers.Ftp(), servers.Sftp()})
    {
        const char* name = server.protocol.c_str();
        std::filesystem::path big = folder.Path() / (server.protocol + "-big");
        Upload full = UploadFiles(server, 2 << 20, {big.string()}, true)[0];
        EXPECT_FALSE(full.ok) << name;
        ExpectKept(big, Kept::Prefix, Pattern(2 << 20), name);
        // The partial file may fill the whole tmpfs. Left in place, it would make the small upload
        // fail too.
        std::filesystem::remove(big);

        std::filesystem::path small = folder.Path() / (server.protocol + "-small");
        Upload fits = UploadFiles(server, 100 << 10, {small.string()}, true)[0];
        EXPECT_TRUE(fits.ok) << name << ": " << fits.line;
        EXPECT_EQ(ReadFile(small), Pattern(100 << 10)) << name;
    }
}

// sshd's SFTP subsystems answer fsync as each says: its own syncs; OpenSSH's SFTP server behind the wrapper
// answers "operation unsupported" and offers no fsync extension; the server with fsync banned refuses it
// ("permission denied"). The file's bytes arrive whole in every case.
TEST(RealServerFaults, SshdSftpSubsystemsAnswerFsyncAsTheySay)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "sshd needs root";
    struct Case
    {
        const char* name;
        // Gets the server that is about to start, since one of the subsystems is supplied by that
        // object. It is called before Start, which takes the result.
        std::function<std::string(Sshd&)> subsystem;
        const char* refusal; // "" when fsync succeeds
    };
    const std::vector<Case> cases = {
        {"internal-sftp", [](Sshd&) { return std::string("internal-sftp"); }, ""},
        {"without the extension", [](Sshd& sshd) { return sshd.FsyncUnsupportedSubsystem(); }, "Operation unsupported"},
        {"fsync banned", [](Sshd&) { return std::string(kSftpServerProgram) + " -P fsync"; }, "Permission denied"},
    };
    TestUserDir folder;
    for (const Case& test : cases)
    {
        // A server for each case, as the subsystem is chosen at its start.
        Sshd sshd;
        ASSERT_TRUE(sshd.Start(test.subsystem(sshd))) << test.name;
        const std::filesystem::path path = folder.Path() / (std::string(test.name) + ".bin");
        const Server server{"sftp", sshd.port, kTestUser, kTestPassword, sshd.KnownHosts()};
        const Upload upload = UploadFiles(server, 100 << 10, {path.string()}, true)[0];
        EXPECT_EQ(upload.ok, !*test.refusal) << test.name << ": " << upload.line;
        // The reason must match too, so that an upload that failed for something other than fsync
        // does not pass.
        EXPECT_NE(upload.line.find(test.refusal), std::string::npos) << test.name << ": " << upload.line;
        EXPECT_EQ(ReadFile(path), Pattern(100 << 10)) << test.name;
    }
}
