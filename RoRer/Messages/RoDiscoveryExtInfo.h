/*
 * RoDiscoveryExtInfo: what a sensor reports about itself in its reply to a get-extended-information
 * discovery request (reply id 0x1005): device id, firmware version, uptime, network settings, its five
 * service ports, named text properties, its operation mode and the address of the sensor it
 * accelerates.
 *
 * Reply, little-endian, offsets from the start of the datagram:
 *   0 size (u64, counts the whole reply) · 8 reply id (u64, 0x1005) · 16 status (s64, 1) ·
 *   24 signature (u64, "NVLUDP" in the low six bytes) · 32 format version (u16, 65) · 34 device id (u32) ·
 *   38 firmware version (u32) · 42 uptime (u64) · 50 DHCP flag (u8) · 51 address IP version (u8) ·
 *   52 address (16 bytes, IPv4 in the first four) · 68 subnet prefix length (u32) · 72 gateway IP
 *   version (u8) · 73 gateway (16 bytes) · 89 ports (u16 each): control, upgrade, health, data, web ·
 *   99 property count (u8) · 100 properties: name length (u8), name, value length (u8), value ·
 *   then, optionally: op mode (u8), accelerated-sensor IP version (u8), its address (16 bytes).
 */
#ifndef RO_RER_MESSAGES_RO_DISCOVERY_EXT_INFO_H
#define RO_RER_MESSAGES_RO_DISCOVERY_EXT_INFO_H

#include <Basis/Data/kArrayList.h>
#include <Basis/Io/kSerializer.h>
#include <RoRer/RoClass.h>
#include <RoRer/RoDef.h>

kBeginHeader()

/* One named text property of an extended reply; both texts null-terminated. */
typedef struct RoDiscoveryProperty
{
    kText256 name;
    kText256 value;
} RoDiscoveryProperty;

extern kType xxRoDiscoveryProperty_type;
kStatus xxRoDiscoveryProperty_Register(kAssembly assembly, const kChar* name);

typedef kObject RoDiscoveryExtInfo;

typedef struct RoDiscoveryExtInfoClass
{
    kObjectClass base;
    k32u id;
    RoAddressInfo address;
    RoPortInfo ports;
    kVersion version;
    k64u uptime;
    kArrayList properties; /* kArrayList of RoDiscoveryProperty, owned; null until a reply holds one */
    RoDiscoveryOpMode opMode;
    kIpAddress accelSensorIpAddress;
} RoDiscoveryExtInfoClass;

RO_DECLARE_CLASS(RoDiscoveryExtInfo, kObject)

/* Index that RoDiscoveryExtInfo_FindProperty gives when no property has the name. */
#define RO_DISCOVERY_EXT_INFO_NO_PROPERTY ((kSize)-1)

/* An object in the empty state: numbers, addresses and ports zero, no properties, op mode 0 and the
   accelerated-sensor address 0.0.0.0 (version 4). A null allocator means the application's. */
kStatus RoDiscoveryExtInfo_Construct(RoDiscoveryExtInfo* info, kAlloc allocator);
kStatus RoDiscoveryExtInfo_Init(RoDiscoveryExtInfo info, kType type, kAlloc alloc);
kStatus RoDiscoveryExtInfo_VInitClone(RoDiscoveryExtInfo info, RoDiscoveryExtInfo source, kAlloc alloc);
kStatus RoDiscoveryExtInfo_VRelease(RoDiscoveryExtInfo info);
kSize RoDiscoveryExtInfo_VSize(RoDiscoveryExtInfo info);

/*
 * Reads one reply, the serializer positioned at its size field, inside a read section that the size
 * bounds. Fails with kERROR_COMMAND (-998) for another reply id, with the status for a status other
 * than 1, with kERROR (0) for another signature or format version, and with the section's or the
 * parser's status for a reply that is short or whose "OpMode", "AccelSensorIpVersion" or accepted
 * "AccelSensorIp" property does not parse. A failed read leaves the object partly filled.
 */
kStatus RoDiscoveryExtInfo_Read(RoDiscoveryExtInfo info, kSerializer serializer, kAlloc alloc);

k32u RoDiscoveryExtInfo_Id(RoDiscoveryExtInfo info);
RoAddressInfo RoDiscoveryExtInfo_Address(RoDiscoveryExtInfo info);
RoPortInfo RoDiscoveryExtInfo_Ports(RoDiscoveryExtInfo info);
kVersion RoDiscoveryExtInfo_Version(RoDiscoveryExtInfo info);
k64u RoDiscoveryExtInfo_UpTime(RoDiscoveryExtInfo info);
RoDiscoveryOpMode RoDiscoveryExtInfo_OpMode(RoDiscoveryExtInfo info);
kIpAddress RoDiscoveryExtInfo_AccelSensorIpAddress(RoDiscoveryExtInfo info);

/* Number of properties (0 without a list); the property at index, or null past the count. */
kSize RoDiscoveryExtInfo_PropertyCount(RoDiscoveryExtInfo info);
const RoDiscoveryProperty* RoDiscoveryExtInfo_PropertyAt(RoDiscoveryExtInfo info, kSize index);
/* Index of the first property with that name (compared over at most 256 characters), or
   RO_DISCOVERY_EXT_INFO_NO_PROPERTY. */
kSize RoDiscoveryExtInfo_FindProperty(RoDiscoveryExtInfo info, const kChar* name);

/* Texts copied into the caller's buffer (bounded, always terminated; kERROR_INCOMPLETE when cut):
   PartNumber and CompleteModel "FullModel", else "PartNumber"; ModelNumber "ModelNumber", else "Model";
   ModelDisplayName "ModelDisplayName", else as ModelNumber; Family "Family". Empty when missing. */
kStatus RoDiscoveryExtInfo_PartNumber(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity);
kStatus RoDiscoveryExtInfo_CompleteModel(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity);
kStatus RoDiscoveryExtInfo_ModelNumber(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity);
kStatus RoDiscoveryExtInfo_ModelDisplayName(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity);
kStatus RoDiscoveryExtInfo_Family(RoDiscoveryExtInfo info, kChar* buffer, kSize capacity);

kEndHeader()

#endif
