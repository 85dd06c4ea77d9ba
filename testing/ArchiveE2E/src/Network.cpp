/*
 * Decides from the archive tool's parameters whether a run would leave loopback, and isolates the
 * process at kernel level where it can. The address checks only parse text; no name is resolved.
 */
#include <ArchiveE2E/Network.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace ArchiveE2E
{
bool IsLoopback(const std::string& address)
{
    in_addr parsed{};
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1 && (ntohl(parsed.s_addr) >> 24) == 127;
}

std::string RefusedAddress(const std::map<std::string, std::string>& params)
{
    auto value = [&](const std::string& name) {
        auto found = params.find(name);
        return found == params.end() ? std::string() : found->second;
    };
    auto refused = [&](const std::string& name) { return name + "=" + value(name); };
    if (value("customSensorConfiguration") == "1" && !IsLoopback(value("sensorIp")))
        return refused("sensorIp");
    const std::string server = value("ftpServerIp");
    in_addr parsed{};
    if (inet_pton(AF_INET, server.c_str(), &parsed) == 1)
        return IsLoopback(server) ? "" : refused("ftpServerIp");
    if (server.empty())
        return refused("ftpServerIp");
    return IsLoopback(value("ftpServerDnsIp")) ? "" : refused("ftpServerDnsIp");
}

bool EnterPrivateNetwork()
{
    if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0)
        return false;
    // Opened after unshare, so the requests reach the new namespace's "lo", which starts out down.
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    // The current flags are read first so that the write below only adds to them.
    bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP | IFF_RUNNING;
    up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return up;
}
} // namespace ArchiveE2E
