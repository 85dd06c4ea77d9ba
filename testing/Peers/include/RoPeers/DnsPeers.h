// DNS peers on port 53 of a loopback address of their own (the resolver's port is fixed): dnsmasq,
// and a scripted responder that answers with the bytes of a file.
#ifndef RO_PEERS_DNS_PEERS_H
#define RO_PEERS_DNS_PEERS_H

#include <RoPeers/PeerProcess.h>

namespace RoPeers
{
// Port 53 of the loopback addresses is one for the whole machine: test programs of several build trees
// running at once take turns through a file lock. Holds of one process share the lock (a test may run
// two DNS peers at once); it is released with the last of them.
class Port53Hold
{
public:
    Port53Hold() = default;
    ~Port53Hold();
    Port53Hold(const Port53Hold&) = delete;
    Port53Hold& operator=(const Port53Hold&) = delete;
    void Acquire();

private:
    bool held = false;
};

// dnsmasq in the foreground on address:53, answering only from its command line: hostRecords are
// "name,address" pairs, cnames "alias,target"; names of example.test that it does not know are
// NXDOMAIN. Needs root.
class Dnsmasq
{
public:
    bool Start(const std::string& address, const std::vector<std::string>& hostRecords,
               const std::vector<std::string>& cnames);
    Port53Hold port;
    PeerProcess process;
    TempDir dir;
};

// testing/Peers/dns_responder.py on address:53. replyFile empty: it stays silent. fromPort non-zero:
// answers come from that port. Needs root.
class DnsResponder
{
public:
    bool Start(const std::string& address, const std::filesystem::path& replyFile, uint16_t fromPort = 0);
    Port53Hold port;
    PeerProcess process;
    TempDir dir;
};

// Waits until the log file of a peer holds the text (at least `times` times).
bool WaitForLog(const PeerProcess& process, const std::string& text, int timeoutMs = 15000, size_t times = 1);
// How often the log file of a peer holds the text.
size_t CountInLog(const PeerProcess& process, const std::string& text);
} // namespace RoPeers

#endif
