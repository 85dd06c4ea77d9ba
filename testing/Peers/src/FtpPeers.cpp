#include <RoPeers/DnsPeers.h>
#include <RoPeers/FtpPeers.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace RoPeers
{
const char* const kTestUser = "rotest";
const char* const kTestPassword = "Ro-test-secret-1";

namespace
{
// Runs a program with an argument vector and waits for it; true when it exited with 0.
bool Run(const std::vector<std::string>& argv, const std::string& input = "")
{
    TempDir dir;
    std::filesystem::path inputFile = dir / "input";
    WriteFile(inputFile, input);
    pid_t pid = fork();
    if (pid == 0)
    {
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        freopen(inputFile.c_str(), "r", stdin);
        freopen("/dev/null", "w", stdout);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Process ids whose parent is `parent`, read from /proc.
std::vector<pid_t> Children(pid_t parent)
{
    std::vector<pid_t> children;
    for (const auto& entry : std::filesystem::directory_iterator("/proc"))
    {
        std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::string stat = ReadFile(entry.path() / "stat");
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
} // namespace

bool EnsureTestUser()
{
    if (!RunningAsRoot())
        return false;
    // Tests run in parallel processes; the account files take one writer at a time.
    int lock = open("/tmp/ro-peers-test-user.lock", O_CREAT | O_RDWR, 0600);
    flock(lock, LOCK_EX);
    bool ready = getpwnam(kTestUser) || Run({"/usr/sbin/useradd", "-m", "-s", "/bin/sh", kTestUser});
    ready = ready && Run({"/usr/sbin/chpasswd"}, std::string(kTestUser) + ":" + kTestPassword + "\n");
    flock(lock, LOCK_UN);
    close(lock);
    return ready;
}

TestUserDir::TestUserDir()
{
    passwd* user = getpwnam(kTestUser);
    std::string pattern = std::string(user ? user->pw_dir : "/tmp") + "/ro-upload-XXXXXX";
    path = mkdtemp(pattern.data());
    if (user)
        chown(path.c_str(), user->pw_uid, user->pw_gid);
}

TestUserDir::~TestUserDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

bool Vsftpd::Start()
{
    if (!EnsureTestUser())
        return false;
    std::filesystem::create_directories("/var/run/vsftpd/empty");
    port = FreeTcpPort();
    std::filesystem::path config = dir / "vsftpd.conf";
    WriteFile(config, "listen=YES\nlisten_address=127.0.0.1\nlisten_port=" + std::to_string(port) +
                          "\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\npasv_enable=YES\n"
                          "pasv_address=127.0.0.1\nbackground=NO\nsecure_chroot_dir=/var/run/vsftpd/empty\n"
                          "pam_service_name=vsftpd\nseccomp_sandbox=NO\nxferlog_enable=NO\n"
                          "vsftpd_log_file=" + (dir / "transfers.log").string() + "\n");
    return process.Start({"/usr/sbin/vsftpd", config.string()}, dir / "vsftpd.log") &&
           WaitForTcpListening("127.0.0.1", port);
}

void Vsftpd::KillSessions()
{
    for (pid_t session : Children(process.Pid()))
    {
        for (pid_t child : Children(session))
            kill(child, SIGKILL);
        kill(session, SIGKILL);
    }
}

bool ScriptedFtpServer::Start(const std::string& mode, const std::vector<std::string>& extra)
{
    port = FreeTcpPort();
    return Launch(mode, extra);
}

bool ScriptedFtpServer::Restart(const std::string& mode)
{
    process.Stop();
    return Launch(mode, {});
}

bool ScriptedFtpServer::Launch(const std::string& mode, const std::vector<std::string>& extra)
{
    std::vector<std::string> argv = {SystemPython(), (ScriptDir() / "ftp_scripted.py").string(), "--port",
                                     std::to_string(port), "--root", dir.Path().string(), "--password", password};
    if (!mode.empty())
        argv.insert(argv.end(), {"--mode", mode});
    argv.insert(argv.end(), extra.begin(), extra.end());
    std::filesystem::remove(dir / "server.log");
    return process.Start(argv, dir / "server.log") && WaitForLog(process, "ready");
}
} // namespace RoPeers
