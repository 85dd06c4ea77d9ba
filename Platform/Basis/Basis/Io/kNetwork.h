/* IP addresses, end points and the machine's local interfaces. */
#ifndef BASIS_K_NETWORK_H
#define BASIS_K_NETWORK_H

#include <Basis/kValue.h>

kBeginHeader()

/* Versions of kIpAddress (Basis/kValue.h), whose IPv4 addresses use address bytes 0-3, first octet
   first, and leave the others zero. */
#define kIP_VERSION_4 ((kIpVersion)4)
#define kIP_VERSION_6 ((kIpVersion)6)

typedef struct kIpEndPoint
{
    kIpAddress address;
    k32u port;
} kIpEndPoint;

/* One address of a local interface, with the interface's name. */
typedef struct kIpEntry
{
    kIpAddress address;
    kText128 name;
} kIpEntry;

extern kExportData(kType) xxkIpEndPoint_type;
extern kExportData(kType) xxkIpEntry_type;

kExportFx(kIpAddress) kIpAddress_AnyV4(void);
kExportFx(kIpAddress) kIpAddress_LoopbackV4(void);
kExportFx(kIpAddress) kIpAddress_BroadcastV4(void);
kExportFx(kIpAddress) kIpAddress_AnyV6(void);
kExportFx(kIpAddress) kIpAddress_LoopbackV6(void);

/* Reads a dotted IPv4 address ("192.168.1.10") or an IPv6 address in its text form; host names are
   not resolved. kERROR_FORMAT for any other text, leaving the address unchanged. */
kExportFx(kStatus) kIpAddress_Parse(kIpAddress* address, const kChar* text);
/* Writes the address's text form (at most 15 characters for IPv4); kERROR_INCOMPLETE when it was
   cut to the capacity. */
kExportFx(kStatus) kIpAddress_Format(kIpAddress address, kChar* text, kSize capacity);
/* Same version and same 16 address bytes. */
kExportFx(kBool) kIpAddress_Equals(kIpAddress address, kIpAddress other);
/* 127.0.0.0/8 or ::1. */
kExportFx(kBool) kIpAddress_IsLoopback(kIpAddress address);
/* 0.0.0.0 or ::. */
kExportFx(kBool) kIpAddress_IsAny(kIpAddress address);

/* Replaces the items of a list of kIpEntry items with one entry per IPv4 address of each local
   interface that is up, loopback included. `options` must be 0. */
kExportFx(kStatus) kNetwork_LocalIpInterfacesEx(kArrayList list, k32u options);

kEndHeader()

#include <Basis/Io/kNetwork.x.h>

#endif
