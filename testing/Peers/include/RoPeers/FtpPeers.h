// FTP peers on loopback: vsftpd with a local test user, and a scripted server with fault modes
// (ftp_scripted.py).
#ifndef RO_PEERS_FTP_PEERS_H
#define RO_PEERS_FTP_PEERS_H

#include <RoPeers/PeerProcess.h>

namespace RoPeers
{
// The local account that the FTP and SSH peers log in with.
extern const char* const kTestUser;
extern const char* const kTestPassword;
// Creates the account (once) and sets its password. Needs root; false when that failed.
bool EnsureTestUser();
// A folder of the test user's own below its home, removed at the end. Needs root. With a size, the
// folder is a file system of that many bytes of its own (tmpfs), so the servers writing into it meet a
// full disk; OnTmpfs tells whether that mount succeeded.
class TestUserDir
{
public:
    explicit TestUserDir(size_t tmpfsBytes = 0);
    ~TestUserDir();
    TestUserDir(const TestUserDir&) = delete;
    TestUserDir& operator=(const TestUserDir&) = delete;
    const std::filesystem::path& Path() const { return path; }
    bool OnTmpfs() const { return mounted; }

private:
    std::filesystem::path path;
    bool mounted = false;
};

// vsftpd in the foreground on 127.0.0.1 and a port of its own; local users log in. Needs root.
class Vsftpd
{
public:
    bool Start();
    // Kills the session processes (the children of the listener), not the listener.
    void KillSessions();
    // Kills the listener with its sessions; Restart starts it again on the same port.
    void Kill();
    bool Restart();
    uint16_t port = 0;
    PeerProcess process;
    TempDir dir;

private:
    bool Launch();
};

// ftp_scripted.py on 127.0.0.1 and a port of its own; the files it receives land in dir.
class ScriptedFtpServer
{
public:
    // extra: more options of the script (--delay, --cut-after, --fault-count, --rate).
    bool Start(const std::string& mode = "", const std::vector<std::string>& extra = {});
    // Starts it again on the same port and folder (after a kill), with this mode and options.
    bool Restart(const std::string& mode = "", const std::vector<std::string>& extra = {});
    uint16_t port = 0;
    PeerProcess process;
    TempDir dir;
    const std::string password = "secret";

private:
    bool Launch(const std::string& mode, const std::vector<std::string>& extra);
};
} // namespace RoPeers

#endif
