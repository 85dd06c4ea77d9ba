/*
 * Runs the FTP peers and prepares the account and upload folders they use. Start picks a port once
 * and keeps it in the object, so that Launch, which Start and Restart share, can bring the server
 * back on the same port. vsftpd is ready when it accepts a connection, the scripted server when
 * its log says so.
 */
#include <RoPeers/DnsPeers.h>
#include <RoPeers/FtpPeers.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace RoPeers
{
const char* const kTestUser = "rotest";
const char* const kTestPassword = "Ro-test-secret-1";


bool EnsureTestUser()
{
    if (!RunningAsRoot())
        return false;
    // Tests run in parallel processes; the account files take one writer at a time.
    int lock = open("/tmp/ro-peers-test-user.lock", O_CREAT | O_RDWR, 0600);
    flock(lock, LOCK_EX);
    // useradd runs only when the account is missing, but the password is set on each call, so an
    // account left by an earlier run gets the expected one. chpasswd reads "user:password" from
    // its standard input.
    bool ready = getpwnam(kTestUser) || RunProgram({"/usr/sbin/useradd", "-m", "-s", "/bin/sh", kTestUser});
    ready = ready && RunProgram({"/usr/sbin/chpasswd"}, std::string(kTestUser) + ":" + kTestPassword + "\n");
    flock(lock, LOCK_UN);
    close(lock);
    return ready;
}

TestUserDir::TestUserDir(size_t tmpfsBytes)
{
    // Without the account the folder goes below /tmp, is never mounted and keeps its owner.
    passwd* user = getpwnam(kTestUser);
    std::string pattern = std::string(user ? user->pw_dir : "/tmp") + "/ro-upload-XXXXXX";
    path = mkdtemp(pattern.data());
    if (user && tmpfsBytes)
    {
        // The owner is given as mount options, for example
        // "size=65536,mode=0755,uid=1001,gid=1001", because the root of the new file system hides
        // the folder made by mkdtemp.
        std::string options = "size=" + std::to_string(tmpfsBytes) + ",mode=0755,uid=" +
                              std::to_string(user->pw_uid) + ",gid=" + std::to_string(user->pw_gid);
        mounted = mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    }
    // Also reached when the mount failed: the plain folder belongs to root and must be handed to
    // the user.
    if (user && !mounted)
        chown(path.c_str(), user->pw_uid, user->pw_gid);
}

TestUserDir::~TestUserDir()
{
    // Unmounted before the removal, since a mount point cannot be removed. MNT_DETACH succeeds
    // even while a server still has files open there.
    if (mounted)
        umount2(path.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

bool Vsftpd::Start()
{
    if (!EnsureTestUser())
        return false;
    std::filesystem::create_directories("/var/run/vsftpd/empty");
    port = FreeTcpPort();
    WriteFile(dir / "vsftpd.conf", "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(port) +
                          "\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\npasv_enable=YES\n"
                          "pasv_address=127.0.0.1\nbackground=NO\nsecure_chroot_dir=/var/run/vsftpd/empty\n"
                          "pam_service_name=vsftpd\nseccomp_sandbox=NO\nxferlog_enable=YES\n"
                          "vsftpd_log_file=" + (dir / "transfers.log").string() + "\n");
    return Launch();
}

bool Vsftpd::Launch()
{
    return process.Start({"/usr/sbin/vsftpd", (dir / "vsftpd.conf").string()}, dir / "vsftpd.log") &&
           WaitForTcpListening("127.0.0.1", port);
}

void Vsftpd::KillSessions()
{
    KillDescendants(process.Pid());
}

void Vsftpd::Kill()
{
    KillServerTree(process);
}

bool Vsftpd::Restart()
{
    Kill();
    return Launch();
}

bool ScriptedFtpServer::Start(const std::string& mode, const std::vector<std::string>& extra)
{
    port = FreeTcpPort();
    return Launch(mode, extra);
}

bool ScriptedFtpServer::Restart(const std::string& mode, const std::vector<std::string>& extra)
{
    // Start overwrites the stored process id, so the old process has to be ended and collected
    // first.
    process.Stop();
    return Launch(mode, extra);
}

bool ScriptedFtpServer::Launch(const std::string& mode, const std::vector<std::string>& extra)
{
    std::vector<std::string> argv = {SystemPython(), (ScriptDir() / "ftp_scripted.py").string(), "--port",
                                     std::to_string(port), "--root", dir.Path().string(), "--password", password};
    if (!mode.empty())
        argv.insert(argv.end(), {"--mode", mode});
    argv.insert(argv.end(), extra.begin(), extra.end());
    // The log is opened for appending. Without the removal, the "ready" of the previous run would
    // satisfy WaitForLog at once.
    std::filesystem::remove(dir / "server.log");
    return process.Start(argv, dir / "server.log") && WaitForLog(process, "ready");
}
} // namespace RoPeers
