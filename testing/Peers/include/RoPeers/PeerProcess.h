// Real peers for network tests: programs started by the test on addresses and ports it chose, and
// stopped by it. Only loopback addresses are ever used.
#ifndef RO_PEERS_PEER_PROCESS_H
#define RO_PEERS_PEER_PROCESS_H

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace RoPeers
{
// Folder of the peer scripts (this component's source folder).
std::filesystem::path ScriptDir();
// The system interpreter, which has the Debian Python packages the scripts use.
const char* SystemPython();
bool RunningAsRoot();

// A temporary folder removed with everything in it at the end.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

private:
    std::filesystem::path path;
};

// A program started with an argument vector (never a shell); standard output and error go to a log
// file. Stopped (SIGTERM, then SIGKILL) when destroyed.
class PeerProcess
{
public:
    PeerProcess() = default;
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    // False when the program could not be started.
    bool Start(const std::vector<std::string>& argv, const std::filesystem::path& logFile);
    void Stop();
    void Kill();
    bool Running();
    // Waits (real time, at most timeoutMs) for the program to end on its own: its wait status (as
    // waitpid gives it), after which the process is forgotten; -1 while it still runs.
    int Wait(int timeoutMs);
    pid_t Pid() const { return pid; }
    std::string Log() const;

private:
    pid_t pid = -1;
    std::filesystem::path log;
};

// Waits (real time, at most timeoutMs) until something is bound to the UDP address and port, or
// accepts TCP connections there.
bool WaitForUdpBound(const std::string& address, uint16_t port, int timeoutMs = 5000);
bool WaitForTcpListening(const std::string& address, uint16_t port, int timeoutMs = 5000);
// A TCP port of the address that is free now.
uint16_t FreeTcpPort(const std::string& address = "127.0.0.1");
// Runs a program with an argument vector, input on its standard input, and waits; true when it exited
// with 0.
bool RunProgram(const std::vector<std::string>& argv, const std::string& input = "");
// Process ids whose parent is `parent`; KillDescendants kills the whole tree below it.
std::vector<pid_t> ChildProcesses(pid_t parent);
void KillDescendants(pid_t parent);
// Kills a server that forks its sessions: the listener is stopped first so that it forks no more,
// then its sessions and the listener itself are killed.
void KillServerTree(PeerProcess& process);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);
} // namespace RoPeers

#endif
