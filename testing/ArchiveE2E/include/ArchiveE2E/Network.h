// The network rules of the archive's end-to-end runs: a private network namespace when the kernel gives
// one, and a guard that keeps every address the bridge is given on loopback.
#ifndef ARCHIVE_E2E_NETWORK_H
#define ARCHIVE_E2E_NETWORK_H

#include <map>
#include <string>

namespace ArchiveE2E
{
// True for a dotted-quad IPv4 address in 127.0.0.0/8.
bool IsLoopback(const std::string& address);

// The guard: the first of the archive tool's parameters (name to value) that would send the bridge beyond
// loopback, as "name=value", or "" when there is none. The server address must be given (the tool's
// default names a private network); a host name needs a loopback DNS server; the sensor address counts
// while the custom sensor configuration is on (else the tool uses 127.0.0.1).
std::string RefusedAddress(const std::map<std::string, std::string>& params);

// Moves the calling process (its threads and children made from now on) into a network namespace of its
// own with loopback up. Needs root; false when not root or the kernel refuses, and then the platform's
// loopback seam (switched on by the common test main) is what keeps the process on loopback.
bool EnterPrivateNetwork();
} // namespace ArchiveE2E

#endif
