// The machine's local interfaces, as the loopback seam lets the process see them.
#include "Network.h"

#include <Basis/Data/kArrayList.h>

#include <ifaddrs.h>
#include <net/if.h>

// Fills the caller's list with the IPv4 interfaces that are up and that ShowsInterface admits, one
// entry with address and name for each.
kStatus kNetwork_LocalIpInterfacesEx(kArrayList list, k32u options)
{
    ifaddrs* interfaces = kNULL;
    kStatus status = kOK;

    if (options != 0 || !kObject_Is(list, kTypeOf(kArrayList)) || kArrayList_ItemType(list) != kTypeOf(kIpEntry))
        return kERROR_PARAMETER;
    if (getifaddrs(&interfaces) != 0)
        return kERROR_NETWORK;

    // Cleared only once the system's list is at hand, so the earlier failures keep the old
    // content.
    kArrayList_Clear(list);
    for (ifaddrs* at = interfaces; at && kSuccess(status); at = at->ifa_next)
    {
        kIpEntry entry = {};

        // getifaddrs can report an interface without an address.
        if (!at->ifa_addr || at->ifa_addr->sa_family != AF_INET || (at->ifa_flags & IFF_UP) == 0)
            continue;

        BasisLib::FromSockAddr(*(const sockaddr_storage*)at->ifa_addr, &entry.address, kNULL);
        if (!BasisLib::ShowsInterface(entry.address))
            continue;

        kStrCopy(entry.name, sizeof(entry.name), at->ifa_name);
        status = kArrayList_Add(list, &entry);
    }
    // Reached after a failed addition too.
    freeifaddrs(interfaces);
    return status;
}
