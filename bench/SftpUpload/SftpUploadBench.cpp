// Upload throughput of Ftp_WriteData over SFTP beside OpenSSH's `sftp -b` and `scp` (which log in with a
// key the benchmark makes, as batch mode takes no password), to the same sshd on loopback: one 64 MB
// file, and 1,000 files of 4 KB (one session for each anchor run, as ours keeps one). Bytes processed
// are the bytes uploaded; times are wall-clock times.
#include <RoBridge/FtpClient.h>
#include <RoPeers/SshPeers.h>

#include <benchmark/benchmark.h>
#include <libssh2.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace RoPeers;

namespace
{
// Starts one sshd, with a client key and known_hosts files, on first use and shares it among all
// the benchmarks. Ours uploads from memory over a session opened before timing, while Sftp and Scp
// start a program in each iteration to send files from disk. Each passes its upload to Measure as
// a function, which checks that the server is ready, times the calls and counts the bytes. When
// the setup stops early, server and target stay null, so code that uses them has to check ready
// first.
struct Peer
{
    std::unique_ptr<Sshd> server;
    std::unique_ptr<TestUserDir> target;
    TempDir local;
    bool ready = false;

    Peer()
    {
        if (!RunningAsRoot() || libssh2_init(0) != 0)
            return;
        server = std::make_unique<Sshd>();
        ready = server->Start() && MakeKey(local.Path(), "client") && server->AuthorizeKey(local / "client.pub");
        target = std::make_unique<TestUserDir>();
        setenv("RO_DRIVE_ROOT", (local / "drives").c_str(), 1);
        std::filesystem::create_directories(local / "drives/C/ViZovar/Settings");
        WriteFile(local / "drives/C/ViZovar/Settings/known_hosts", server->KnownHosts());
        WriteFile(local / "known_hosts", server->KnownHosts());
    }
};

Peer& ThePeer()
{
    static Peer peer;
    return peer;
}

// The pattern repeats every 251 bytes, so byte 250 is 250, byte 251 is 0 again and byte 256 is 5;
// blocks of 256 bytes therefore differ from their neighbours.
std::string Bytes(size_t size)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (char)(i % 251);
    return bytes;
}

// The local files the anchors upload: f0 ... f<files-1>.
std::filesystem::path LocalFiles(size_t size, int files)
{
    // Size and count are both in the name, as in files-4096-1000, so the two cases keep separate
    // directories. An existing one is reused, since the library may call a benchmark function
    // several times while it settles the iteration count.
    std::filesystem::path dir = ThePeer().local / ("files-" + std::to_string(size) + "-" + std::to_string(files));
    if (!std::filesystem::exists(dir))
    {
        std::filesystem::create_directories(dir);
        std::string bytes = Bytes(size);
        for (int i = 0; i < files; ++i)
            WriteFile(dir / ("f" + std::to_string(i)), bytes);
    }
    return dir;
}

std::vector<std::string> SshOptions()
{
    // Reads server->port, so it may run only once the peer is ready; both callers call it inside
    // the function that Measure runs after its check. The port option is a capital -P for sftp and
    // scp alike.
    return {"-i", (ThePeer().local / "client").string(), "-o", "BatchMode=yes", "-o",
            "UserKnownHostsFile=" + (ThePeer().local / "known_hosts").string(), "-P",
            std::to_string(ThePeer().server->port)};
}

void Measure(benchmark::State& state, size_t size, int files, const std::function<bool()>& run)
{
    if (!ThePeer().ready)
    {
        state.SkipWithError("needs root and sshd");
        return;
    }
    // One iteration uploads the whole group of files. SkipWithError does not leave the loop by
    // itself, hence the return.
    for (auto _ : state)
        if (!run())
        {
            state.SkipWithError("upload failed");
            return;
        }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(size * files));
}

void Ours(benchmark::State& state, size_t size, int files)
{
    FtpClient client{};
    std::string bytes = Bytes(size);
    // The order matters: ready is tested first, so a null server is not dereferenced. Connecting
    // and logging in stay outside the timed loop.
    bool ready = ThePeer().ready &&
                 Ftp_Connect(&client, "127.0.0.1", ThePeer().server->port, FTP_CLIENT_CONNECTION_TYPE_SFTP, 100) == kOK &&
                 Ftp_Login(&client, kTestUser, kTestPassword) == kOK;
    Measure(state, size, files, [&] {
        for (int i = 0; ready && i < files; ++i)
        {
            std::string remote = (ThePeer().target->Path() / ("ours" + std::to_string(i))).string();
            if (Ftp_WriteData(&client, bytes.data(), bytes.size(), remote.c_str(), kTRUE) != kOK)
                return false;
        }
        // False here means that the connection or login failed, as the loop above was then
        // skipped; Measure reports it as a failed upload.
        return ready;
    });
    Ftp_Disconnect(&client);
}

void Sftp(benchmark::State& state, size_t size, int files)
{
    std::filesystem::path dir = ThePeer().ready ? LocalFiles(size, files) : std::filesystem::path();
    std::filesystem::path batch = ThePeer().local / ("batch-" + std::to_string(files));
    std::string commands;
    // One put line per file, such as "put <dir>/f0 <target>/sftp0", lets a single sftp process
    // send them all. The lines are built even without a ready peer, so the null target is guarded
    // here too.
    for (int i = 0; i < files; ++i)
        commands += "put " + (dir / ("f" + std::to_string(i))).string() + " " +
                    (ThePeer().ready ? ThePeer().target->Path().string() : "") + "/sftp" + std::to_string(i) + "\n";
    WriteFile(batch, commands);
    Measure(state, size, files, [&] {
        std::vector<std::string> argv = {"/usr/bin/sftp", "-q", "-b", batch.string()};
        std::vector<std::string> options = SshOptions();
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(std::string(kTestUser) + "@127.0.0.1");
        // Process start, login and transfer all fall within the timed iteration.
        return RunProgram(argv);
    });
}

void Scp(benchmark::State& state, size_t size, int files)
{
    std::filesystem::path dir = ThePeer().ready ? LocalFiles(size, files) : std::filesystem::path();
    Measure(state, size, files, [&] {
        std::vector<std::string> argv = {"/usr/bin/scp", "-q"};
        std::vector<std::string> options = SshOptions();
        argv.insert(argv.end(), options.begin(), options.end());
        for (int i = 0; i < files; ++i)
            argv.push_back((dir / ("f" + std::to_string(i))).string());
        // The trailing slash names a directory, into which scp puts every file under its own name,
        // f0, f1 and so on.
        argv.push_back(std::string(kTestUser) + "@127.0.0.1:" + ThePeer().target->Path().string() + "/");
        return RunProgram(argv);
    });
}
} // namespace

// Wall-clock time is needed because the anchors work in child processes, whose CPU time this
// process's own would miss. The size is 64 * 1,048,576 = 67,108,864 bytes.
BENCHMARK_CAPTURE(Ours, OneFile64MB, size_t(64) << 20, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Sftp, OneFile64MB, size_t(64) << 20, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Scp, OneFile64MB, size_t(64) << 20, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
// An iteration here moves 4096 * 1000 = 4,096,000 bytes, about a sixteenth of the single file, so
// the cost of each file weighs far more.
BENCHMARK_CAPTURE(Ours, Files1000x4KB, size_t(4096), 1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Sftp, Files1000x4KB, size_t(4096), 1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Scp, Files1000x4KB, size_t(4096), 1000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
