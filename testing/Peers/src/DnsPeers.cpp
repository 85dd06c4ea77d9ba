/*
 * Starts DNS peers on port 53 and watches their logs. Both Start methods take the same path:
 * acquire the port, build the argument vector, start the process with its log in dir, then wait
 * for a sign of readiness in that log. The holds of one process share a count and one lock file,
 * guarded by port53Mutex.
 */
#include <RoPeers/DnsPeers.h>

#include <chrono>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace RoPeers
{
namespace
{
std::mutex port53Mutex;
int port53Holds = 0;
int port53File = -1;
} // namespace

void Port53Hold::Acquire()
{
    if (held)
        return;
    std::lock_guard<std::mutex> guard(port53Mutex);
    // With two holds the count goes 0, 1, 2 and only the first opens and locks the file. flock
    // blocks while another process has the lock, and other threads calling Acquire meanwhile wait
    // on the mutex. O_CLOEXEC matters: a peer that inherited the descriptor would keep the lock
    // alive after this process closed it.
    if (port53Holds++ == 0)
    {
        port53File = open("/tmp/ro-tests-port53.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (port53File >= 0)
            flock(port53File, LOCK_EX);
    }
    held = true;
}

// In the peer classes port is declared before process, so it is destroyed after it: the peer has
// ended before the port is given up.
Port53Hold::~Port53Hold()
{
    if (!held)
        return;
    std::lock_guard<std::mutex> guard(port53Mutex);
    if (--port53Holds == 0 && port53File >= 0)
    {
        // Closing the only descriptor releases the flock.
        close(port53File);
        port53File = -1;
    }
}

bool Dnsmasq::Start(const std::string& address, const std::vector<std::string>& hostRecords,
                    const std::vector<std::string>& cnames)
{
    port.Acquire();
    std::vector<std::string> argv = {"/usr/sbin/dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--no-resolv",
                                     "--no-hosts", "--bind-interfaces", "--listen-address=" + address, "--port=53",
                                     "--user=root", "--group=root", "--pid-file=", "--log-queries",
                                     "--local=/example.test/"};
    for (const std::string& record : hostRecords)
        argv.push_back("--host-record=" + record);
    for (const std::string& cname : cnames)
        argv.push_back("--cname=" + cname);
    return process.Start(argv, dir / "dnsmasq.log") && WaitForLog(process, "cleared cache") &&
           WaitForUdpBound(address, 53);
}

bool DnsResponder::Start(const std::string& address, const std::filesystem::path& replyFile, uint16_t fromPort)
{
    port.Acquire();
    std::vector<std::string> argv = {SystemPython(), (ScriptDir() / "dns_responder.py").string(), "--address",
                                     address};
    if (replyFile.empty())
        argv.push_back("--silent");
    else
        argv.insert(argv.end(), {"--reply", replyFile.string()});
    if (fromPort)
        argv.insert(argv.end(), {"--from-port", std::to_string(fromPort)});
    return process.Start(argv, dir / "responder.log") && WaitForLog(process, "ready");
}

size_t CountInLog(const PeerProcess& process, const std::string& text)
{
    const std::string log = process.Log();
    size_t count = 0;
    // Continues behind each match, so matches do not overlap: "aa" is found twice in "aaaa".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

bool WaitForLog(const PeerProcess& process, const std::string& text, int timeoutMs, size_t times)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        // The whole log is counted each time, so text written before the call counts too. To wait
        // for a second occurrence, pass times = 2.
        if (CountInLog(process, text) >= times)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
} // namespace RoPeers
