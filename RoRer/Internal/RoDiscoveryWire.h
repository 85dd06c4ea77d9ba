// What the discovery datagrams share: port, signature, request and reply ids, and the reading of a
// reply's status. Every field is little-endian.
#ifndef RO_RER_INTERNAL_RO_DISCOVERY_WIRE_H
#define RO_RER_INTERNAL_RO_DISCOVERY_WIRE_H

#include <Basis/Basis.h>

namespace RoDiscoveryWire
{
constexpr k32u port = 3220;                  // requests go to it, replies come from it
constexpr k64u signature = 0x5044554C564E;   // "NVLUDP" in the low six bytes
constexpr k64u replyOffset = 0x1000;         // reply id = request id + this

constexpr k64u getAddress = 1;
constexpr k64u setAddress = 2;
constexpr k64u getExtendedInfo = 5;
constexpr k64u setAddressTest = 0xE00;

// A reply's status other than 1 as the failure it reports. A value that a status cannot hold, and
// that would read as success once cut to 32 bits, is kERROR.
inline kStatus FailingStatus(k64s status)
{
    kStatus cut = (kStatus)status;

    return (cut == kOK || (k64s)cut != status) ? kERROR : cut;
}
} // namespace RoDiscoveryWire

#endif
