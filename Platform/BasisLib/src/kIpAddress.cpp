// IP addresses: constants, text forms, comparisons, and the registration of the address value types.
#include "ThreadsNetwork.h"

#include <Basis/Io/kNetwork.h>

#include <arpa/inet.h>
#include <cstddef>

// Keeps an IP address as a version plus 16 bytes in network order, and converts, compares and
// describes it to the type system. An IPv4 address uses the first four bytes and leaves the other
// twelve zero; the comparisons cover all 16, so code that builds an address must keep that tail
// clear. Registration fills the type handles and has to handle the address type first, because the
// other two structures contain it.
kType xxkIpAddress_type = kNULL;
kType xxkIpEndPoint_type = kNULL;
kType xxkIpEntry_type = kNULL;

namespace
{
kIpAddress V4(k8u a, k8u b, k8u c, k8u d)
{
    // The twelve bytes not listed are zeroed by the initialiser.
    return {kIP_VERSION_4, {a, b, c, d}};
}

const k8u zeroBytes[16] = {};
} // namespace

namespace BasisLib
{
kStatus RegisterNetworkTypes(kAssembly assembly)
{
    kCheck(xkAssembly_AddValue(assembly, &xxkIpAddress_type, "kIpAddress", xxkValue_type, "kValue",
                               sizeof(kIpAddress), 0));
    kCheck(xkType_AddField(xxkIpAddress_type, xxk32s_type, "k32s", sizeof(k32s), offsetof(kIpAddress, version), 1,
                           "version"));
    kCheck(xkType_AddField(xxkIpAddress_type, xxkByte_type, "kByte", sizeof(kByte), offsetof(kIpAddress, address),
                           16, "address"));

    kCheck(xkAssembly_AddValue(assembly, &xxkIpEndPoint_type, "kIpEndPoint", xxkValue_type, "kValue",
                               sizeof(kIpEndPoint), 0));
    kCheck(xkType_AddField(xxkIpEndPoint_type, xxkIpAddress_type, "kIpAddress", sizeof(kIpAddress),
                           offsetof(kIpEndPoint, address), 1, "address"));
    kCheck(xkType_AddField(xxkIpEndPoint_type, xxk32u_type, "k32u", sizeof(k32u), offsetof(kIpEndPoint, port), 1,
                           "port"));

    kCheck(xkAssembly_AddValue(assembly, &xxkIpEntry_type, "kIpEntry", xxkValue_type, "kValue", sizeof(kIpEntry),
                               0));
    kCheck(xkType_AddField(xxkIpEntry_type, xxkIpAddress_type, "kIpAddress", sizeof(kIpAddress),
                           offsetof(kIpEntry, address), 1, "address"));
    // No type handle is passed for this field, only its type name and size.
    return xkType_AddField(xxkIpEntry_type, kNULL, "kText128", sizeof(kText128), offsetof(kIpEntry, name), 1,
                           "name");
}
} // namespace BasisLib

kIpAddress kIpAddress_AnyV4(void)
{
    return V4(0, 0, 0, 0);
}

kIpAddress kIpAddress_LoopbackV4(void)
{
    return V4(127, 0, 0, 1);
}

kIpAddress kIpAddress_BroadcastV4(void)
{
    return V4(255, 255, 255, 255);
}

kIpAddress kIpAddress_AnyV6(void)
{
    return {kIP_VERSION_6, {}};
}

kIpAddress kIpAddress_LoopbackV6(void)
{
    kIpAddress address = {kIP_VERSION_6, {}};

    // The last byte in network order, which makes the address ::1.
    address.address[15] = 1;
    return address;
}

kStatus kIpAddress_Parse(kIpAddress* address, const kChar* text)
{
    kIpAddress parsed = {};

    if (!address || !text)
        return kERROR_PARAMETER;

    if (inet_pton(AF_INET, text, parsed.address) == 1)
        parsed.version = kIP_VERSION_4;
    else if (inet_pton(AF_INET6, text, parsed.address) == 1)
        parsed.version = kIP_VERSION_6;
    else
        return kERROR_FORMAT;

    *address = parsed;
    return kOK;
}

kStatus kIpAddress_Format(kIpAddress address, kChar* text, kSize capacity)
{
    char formatted[INET6_ADDRSTRLEN] = {};
    // Any version other than 6 selects AF_INET here, but unknown versions are turned away before
    // the family is used.
    int family = (address.version == kIP_VERSION_6) ? AF_INET6 : AF_INET;

    if (!text || capacity == 0)
        return kERROR_PARAMETER;
    if (address.version != kIP_VERSION_4 && address.version != kIP_VERSION_6)
        return kERROR_PARAMETER;

    // The local buffer holds the longest IPv6 text with its terminator, so the caller's capacity
    // matters only to the copy that follows.
    inet_ntop(family, address.address, formatted, sizeof(formatted));
    return kStrCopy(text, capacity, formatted);
}

kBool kIpAddress_Equals(kIpAddress address, kIpAddress other)
{
    return (address.version == other.version && kMemEquals(address.address, other.address, 16)) ? kTRUE : kFALSE;
}

kBool kIpAddress_IsLoopback(kIpAddress address)
{
    if (address.version == kIP_VERSION_4)
        return (address.address[0] == 127) ? kTRUE : kFALSE;

    return kIpAddress_Equals(address, kIpAddress_LoopbackV6());
}

kBool kIpAddress_IsAny(kIpAddress address)
{
    // Zero bytes alone are not enough: a structure with an unknown version is not an "any"
    // address.
    bool knownVersion = (address.version == kIP_VERSION_4 || address.version == kIP_VERSION_6);

    return (knownVersion && kMemEquals(address.address, zeroBytes, 16)) ? kTRUE : kFALSE;
}
