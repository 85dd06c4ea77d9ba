/*
 * Starts, watches and ends child processes, and holds the file, port and process helpers the peers
 * are built from. PeerProcess and RunProgram both start programs through Spawn; a positive pid in
 * PeerProcess means a child that has not been collected yet, and the methods that collect it set
 * pid back to -1. Waiting with a time limit is done by polling in WaitFor.
 */
#include <RoPeers/PeerProcess.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace RoPeers
{
namespace
{
sockaddr_in Address(const std::string& address, uint16_t port)
{
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = htons(port);
    inet_pton(AF_INET, address.c_str(), &in.sin_addr);
    return in;
}

// Starts the program (never through a shell) with standard input read from `input` and standard output
// appended to `output`, standard error too unless `keepErrors` leaves it the test's; -1 when it cannot be
// started. posix_spawn, not fork: the tests run threads, and the child of a threaded process may call
// nothing but async-signal-safe functions before exec.
pid_t Spawn(const std::vector<std::string>& argv, const std::filesystem::path& input,
            const std::filesystem::path& output, bool keepErrors)
{
    // The pointers refer to the strings in argv, which outlive the call; the null pointer ends the
    // list.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // File actions run in the order they were added, so descriptor 1 is already the output file
    // when it is duplicated to 2.
    if (!keepErrors)
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so argv[0] has to be a path. It returns the error number
    // instead of setting errno.
    int result = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

// Calls the probe about every 20 ms until it returns true or the time is up. With a timeoutMs of 0
// the probe is not called at all and the result is false.
template <typename Probe>
bool WaitFor(int timeoutMs, Probe probe)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (probe())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
} // namespace

std::filesystem::path ScriptDir()
{
    return RO_PEERS_SCRIPT_DIR;
}

const char* SystemPython()
{
    return "/usr/bin/python3";
}

bool RunningAsRoot()
{
    return geteuid() == 0;
}

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ro-peer-XXXXXX").string();
    path = mkdtemp(pattern.data());
    // mkdtemp makes the folder with mode 0700. This sets 0777 without 0020 and 0002, which is
    // 0755, so that servers running as the test user can enter and read it.
    std::filesystem::permissions(path, std::filesystem::perms::all & ~std::filesystem::perms::group_write &
                                           ~std::filesystem::perms::others_write);
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

PeerProcess::~PeerProcess()
{
    Stop();
}

bool PeerProcess::Start(const std::vector<std::string>& argv, const std::filesystem::path& logFile)
{
    log = logFile;
    pid = Spawn(argv, "/dev/null", logFile, false);
    return pid > 0;
}

// A child that has ended is collected here and its status dropped, so a later Wait returns -1.
bool PeerProcess::Running()
{
    if (pid <= 0)
        return false;
    if (waitpid(pid, nullptr, WNOHANG) == 0)
        return true;
    // Collected (or not ours): the id may be given to another process, so it is never signalled again.
    pid = -1;
    return false;
}

int PeerProcess::Wait(int timeoutMs)
{
    int status = -1;
    // After a timeout pid is kept, so Wait can be called again or the process stopped.
    if (pid <= 0 || !WaitFor(timeoutMs, [&] { return waitpid(pid, &status, WNOHANG) == pid; }))
        return -1;
    pid = -1;
    return status;
}

void PeerProcess::Stop()
{
    // kill with -1 would signal every process the caller may signal, so a forgotten process must
    // not get that far.
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    // Anything but 0 ends the wait: the child was collected, or waitpid failed because there is no
    // such child.
    bool ended = WaitFor(3000, [&] { return waitpid(pid, nullptr, WNOHANG) != 0; });
    if (!ended)
    {
        kill(pid, SIGKILL);
        // SIGKILL cannot be ignored, so this wait needs no time limit; it also removes the zombie.
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

void PeerProcess::Kill()
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

std::string PeerProcess::Log() const
{
    return ReadFile(log);
}

bool WaitForUdpBound(const std::string& address, uint16_t port, int timeoutMs)
{
    sockaddr_in in = Address(address, port);
    return WaitFor(timeoutMs, [&] {
        int probe = socket(AF_INET, SOCK_DGRAM, 0);
        // Only EADDRINUSE shows that a peer has the port. Another failure, such as missing rights
        // for port 53, keeps the polling going until the timeout.
        bool inUse = bind(probe, reinterpret_cast<sockaddr*>(&in), sizeof(in)) != 0 && errno == EADDRINUSE;
        close(probe);
        return inUse;
    });
}

bool WaitForTcpListening(const std::string& address, uint16_t port, int timeoutMs)
{
    sockaddr_in in = Address(address, port);
    return WaitFor(timeoutMs, [&] {
        int probe = socket(AF_INET, SOCK_STREAM, 0);
        // The server sees this as a real connection that is closed straight away.
        bool accepted = connect(probe, reinterpret_cast<sockaddr*>(&in), sizeof(in)) == 0;
        close(probe);
        return accepted;
    });
}

uint16_t FreeTcpPort(const std::string& address)
{
    // Port 0 lets the kernel choose; getsockname then tells which port it was. The socket is
    // closed again, so the port is free but not reserved.
    sockaddr_in in = Address(address, 0);
    socklen_t size = sizeof(in);
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    bind(probe, reinterpret_cast<sockaddr*>(&in), sizeof(in));
    getsockname(probe, reinterpret_cast<sockaddr*>(&in), &size);
    close(probe);
    return ntohs(in.sin_port);
}

// A file that cannot be opened gives an empty string; Log and ChildProcesses rely on that.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}
// Runs a program with an argument vector and waits for it; true when it exited with 0.
bool RunProgram(const std::vector<std::string>& argv, const std::string& input)
{
    // The input goes through a file, so nothing has to be fed to the program while it runs. Its
    // standard output is discarded; its errors appear among those of the test.
    TempDir dir;
    std::filesystem::path inputFile = dir / "input";
    WriteFile(inputFile, input);
    pid_t pid = Spawn(argv, inputFile, "/dev/null", true);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Process ids whose parent is `parent`, read from /proc.
std::vector<pid_t> ChildProcesses(pid_t parent)
{
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process may end during the scan; its stat then reads as empty and the entry is
        // skipped.
        std::string stat = ReadFile(entry.path() / "stat");
        // The program name stands in parentheses and may itself contain ")". For "42 (a) b) S 17"
        // the text after the last one is " S 17", which gives state S and parent 17.
        size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        int ppid = 0;
        char state = 0;
        if (sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
            children.push_back(std::stoi(name));
    }
    return children;
}

void KillDescendants(pid_t parent)
{
    for (pid_t child : ChildProcesses(parent))
    {
        // Deepest first: once a process is dead, its children get another parent and could no
        // longer be found through it.
        KillDescendants(child);
        kill(child, SIGKILL);
    }
}

void KillServerTree(PeerProcess& process)
{
    if (process.Pid() <= 0)
        return;
    // A stopped process can still be killed by SIGKILL, so Kill works without a SIGCONT.
    kill(process.Pid(), SIGSTOP);
    KillDescendants(process.Pid());
    process.Kill();
}
} // namespace RoPeers
